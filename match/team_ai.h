// The team AI: every footballer no human steers, once a frame. A loose ball is chased;
// the side with the ball spreads into a randomised shape around its carrier; the other
// side defends by zones of the pitch with marking, challenges and slide tackles.
#pragma once
#include <cstdint>

constexpr int32_t kNobody = 100;  // the support plan's "no owner"

// The dispatcher: chase a loose ball, or support, defend and drive the carrier.
void UpdateMatchAi();
void ChaseFreeBall();
void SupportAttackTeamA();
void SupportAttackTeamB();
void PlanCentreOffsetTeamA(int32_t slot);
void PlanCentreOffsetTeamB(int32_t slot);
void PlanSlotOffsetsTeamA();
void PlanSlotOffsetsTeamB();
void DefendZoneTeamA();
void DefendZoneTeamB();
void DefendTeamAFarQuarter();
void DefendTeamAFarHalf();
void DefendTeamAOwnHalf();
void DefendTeamAOwnQuarter();
void DefendTeamBFarQuarter();
void DefendTeamBFarHalf();
void DefendTeamBOwnHalf();
void DefendTeamBOwnQuarter();

// The defenders' roles.
void WanderNearSlot(int32_t player);
void ReturnToSlot(int32_t player);
void MarkPlayer(int32_t marker, int32_t marked);
void ChallengeCarrier(int32_t challenger, int32_t carrier);
// Rolled afresh every frame a challenger is within 100 of the carrier.
bool DecideSlideTackle(float distance);
// True when the holder dodges the tackle.
bool RollDodge(int32_t tackler, int32_t holder);

// Shared by the AI roles: turn toward (x, z) and run while farther than threshold in the
// pitch plane, else stand with the facing he has.
void RunTowardPoint(int32_t player, float x, float z, float threshold);
// Planar distance (x and z) between two footballers, and from one to a point.
float PlayerDistance(int32_t a, int32_t b);
float DistanceToPoint(int32_t player, float x, float z);
// The difficulty in force as a row of the tables by difficulty: easy (0), normal (1) or
// hard (2); any other value counts as the nearest of them, so no table is read past its rows.
int32_t DifficultyRow();
