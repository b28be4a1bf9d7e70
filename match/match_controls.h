// The local human's control of team A in the match: keys and mouse, the controlled
// player's action each frame, ball pickup and carrying, the slide steal, kick aiming, the
// pass and the shot, the keepers' decision timers and the choice of the controlled player.
#pragma once
#include <cstdint>

#include "match/match_state.h"  // g_controlled, g_dodgePending, g_fallFlag

constexpr int kMatchPlayers = 12;

// The run to a clicked point and the pitch point under the cursor.
struct PickTarget {
    bool running;             // a run to a clicked point is under way
    float targetX, targetZ;   // that point
    float pointX, pointY, pointZ;  // the pitch point under the cursor this frame (z negated)
};

extern int32_t g_peerPlayer;        // team-B footballer steered by the LAN peer, -1 otherwise
extern float g_inputAngle;          // radians, 0 = +z
extern PickTarget g_pickTarget;
extern float g_kickAngle;
extern float g_kickPower;
extern float g_kickCharge;          // the pass charge 0 to 1
extern bool g_passRequest;
extern bool g_shotRequest;
extern int32_t g_passTarget;        // team-A player the next pass aims at, -1 none
extern bool g_actionRunning;        // a kick effect runs
extern int32_t g_actionActor;       // and who makes it
extern bool g_specialActive;        // a special shot is under way
extern float g_playerX[kMatchPlayers], g_playerZ[kMatchPlayers];  // the last cached positions
extern int32_t g_emotion[kMatchPlayers], g_emotionTimer[kMatchPlayers];
extern bool g_aiOff;                // developer switch that stops the AI

// The LAN peer's input: on the host as the last input message left it, on the client as
// its own controls set it for the next message.
extern int32_t g_peerActionRequest;  // 1 move, 3 slide, 4 dodge, 5 fall
extern float g_peerInputAngle;
extern bool g_peerInputMoving;
extern bool g_peerVPressed, g_peerXPressed, g_peerCPressed, g_peerEnterPressed;
extern int32_t g_peerPassTarget;     // host: the client's pass target, -1 none
extern uint8_t g_peerSaveKeyArmed;   // host: the peer's Enter was up since it last acted
// The peer's input as at the start of a LAN half: player 6 standing, no key pressed. Nothing
// of an earlier half (or of a match on this machine alone, which sets the player to -1) is
// left to act before the first input message.
void ResetPeerInput();

// The eight steering directions of the arrow keys.
constexpr float kAngleUp = 1.5707964f, kAngleDown = 4.712389f, kAngleLeft = 3.1415927f, kAngleRight = 0.0f;
constexpr float kAngleUpRight = 0.7853982f, kAngleUpLeft = 2.3561945f;
constexpr float kAngleDownLeft = 3.926991f, kAngleDownRight = 5.4977875f;

// The steering direction of the arrows held: only the eight combinations of one arrow or two
// neighbouring ones steer; false for any other (the input stays as it was).
bool ArrowAngle(float* angle);
bool AnyArrowHeld();

void MatchPlayerInput();
// The pass charge of the frame: +0.1 a frame up to 1, ended by the second X press, the cap
// or the ball leaving the controlled player.
void UpdatePassCharge();
void ApplyControlledActions();
void UpdateBallCarry();
void CheckSlideSteal();
void CachePlayerPositions();
// Direction and power fraction of a kick from player i to (x, z), with the kicker's random
// error; y is not used. A target on the kicker's own spot aims along his facing.
void AimKick(int32_t player, float targetX, float targetY, float targetZ, float* angle, float* power);
void ExecuteControlledPass();
void ShootAtGoal();
void UpdateKeepers();
void ChooseControlledPlayer();
