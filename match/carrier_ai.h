// The computer's ball carriers (pass under pressure, shoot or dribble on), the shots of
// team B's carriers, the target of the local human's pass, and the two goalkeepers'
// place between the ball and their goal.
#pragma once
#include <cstdint>

// Distances from the controlled player to each team-A outfield player and who of them lies
// in the cone of his input direction, recomputed every frame outside the keeper phase.
extern float g_passDistance[5];
extern bool g_passInCone[5];

void AiCarrierTeamA();
void AiCarrierTeamB();
void AiDribble(int32_t carrier);

bool DecidePassUnderPressure(int32_t carrier);
// Opponents (keepers included) nearer than radius in the pitch plane.
int32_t CountOpponentsWithin(int32_t player, float radius);
void FindTwoNearestTeammates(int32_t player, int32_t* nearest, int32_t* second);
void PassToFreerTeammate(int32_t carrier);

bool DecideShot(int32_t carrier);
// Both shoot at team A's goal: team B's carriers and the LAN peer's player.
void ShootAtGoalWithSpecial(int32_t shooter);
void ShootAtGoalPlain(int32_t shooter);

// The local human's pass target into g_passTarget.
void SelectPassTarget();

void ComputeKeeperTarget(int32_t keeper);
void MoveKeeperToTarget(int32_t keeper);
// Where a line from (a, b) along angle crosses z = c, as the keeper's intercept uses it.
float ProjectAlongAngle(float a, float b, float c, float angle);
// The tangent in double precision, returned as float.
float TanF(float x);
// The intercept's x on the goal line: beyond ±100 it comes back to ±50, whatever its size;
// a point that is no number at all gives the goal's centre.
float ClampInterceptX(float x);
