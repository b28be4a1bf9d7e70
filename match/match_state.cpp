// The match state shared with the screens and the scene changes around the match.
#include "match/match_state.h"

#include "core/named_globals.h"

// Holds the one copy of the match state that the rules, the duel, the goal and result screens and
// the scene changes pass between them. The values here are those at program start; nothing in
// these definitions sets them back between matches. The two lists below register each variable
// under its own name, records field by field.
int32_t g_goals[2] = {0, 0};
bool g_goalScored = false;
RestartState g_restart = {};
int32_t g_goalLine = 0;
int32_t g_goalSceneRolls[4] = {0, 0, 0, 0};
CutInState g_cutIn = {};
int32_t g_lastPrize = 0;
// UpdateMatchClock carries from [0] upwards: three frames make a second and 180 a minute, so
// minute 45 comes after 8100 counted frames.
int32_t g_clock[3] = {0, 0, 0};
bool g_firstHalf = true;
// Latches: the minute test stays true on later frames, and the flag keeps the whistle and the
// scene request to one. Full time also needs [0] false, so it must be cleared for the second half.
bool g_halfFlags[2] = {false, false};
int32_t g_controlled = 0;
bool g_dodgePending[12] = {};
bool g_fallFlag[12] = {};
DuelState g_duel = {};
int32_t g_keeperPause = 0;
SpecialSaveState g_specialSave = {};
int32_t g_scorer = 0;
// CheckGoal credits this footballer when a keeper was the last to touch a free ball.
int32_t g_duelShooter = 0;
int32_t g_pendingToken = 0;

// The quoted names are plain text the compiler does not compare with the variables, so a rename
// must change both.
VN_GLOBALS(Var("g_goals", g_goals), Var("g_goalScored", g_goalScored),
           RecordVar("g_restart", &g_restart, 1,
                     {Field("pending", &RestartState::pending), Field("endLine", &RestartState::endLine),
                      Field("lastToucher", &RestartState::lastToucher),
                      Field("spotX", &RestartState::spotX), Field("spotZ", &RestartState::spotZ),
                      Field("taker", &RestartState::taker)}),
           Var("g_goalLine", g_goalLine), Var("g_goalSceneRolls", g_goalSceneRolls),
           RecordVar("g_cutIn", &g_cutIn, 1,
                     {Field("frameCounter", &CutInState::frameCounter),
                      Field("trigger", &CutInState::trigger)}),
           Var("g_lastPrize", g_lastPrize), Var("g_clock", g_clock), Var("g_firstHalf", g_firstHalf),
           Var("g_halfFlags", g_halfFlags), Var("g_controlled", g_controlled),
           Var("g_dodgePending", g_dodgePending), Var("g_fallFlag", g_fallFlag),
           RecordVar("g_duel", &g_duel, 1,
                     {Field("active", &DuelState::active), Field("frozen", &DuelState::frozen),
                      Field("keeper", &DuelState::keeper), Field("timer", &DuelState::timer),
                      Field("bonus", &DuelState::bonus), Field("peerBonus", &DuelState::peerBonus)}));

VN_GLOBALS(Var("g_keeperPause", g_keeperPause),
           RecordVar("g_specialSave", &g_specialSave, 1,
                     {Field("armed", &SpecialSaveState::armed), Field("reduction", &SpecialSaveState::reduction),
                      Field("costPending", &SpecialSaveState::costPending),
                      Field("mpCost", &SpecialSaveState::mpCost), Field("hpCost", &SpecialSaveState::hpCost),
                      Field("skillId", &SpecialSaveState::skillId)}),
           Var("g_scorer", g_scorer), Var("g_duelShooter", g_duelShooter),
           Var("g_pendingToken", g_pendingToken));
