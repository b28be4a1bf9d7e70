// The match state shared with the screens and the scene changes around the match.
#include "match/match_state.h"

#include "core/named_globals.h"

MatchGoals g_goals = {0, 0};
bool g_goalScored = false;
RestartState g_restart = {};
int32_t g_goalLine = 0;
int32_t g_goalSceneRolls[4] = {0, 0, 0, 0};
CutInState g_cutIn = {};
int32_t g_lastPrize = 0;
MatchClock g_clock = {0, 0, 0};
bool g_firstHalf = true;
HalfFlags g_halfFlags = {false, false};
int32_t g_controlled = 0;
bool g_dodgePending[12] = {};
bool g_fallFlag[12] = {};
DuelState g_duel = {};
int32_t g_keeperPause = 0;
SpecialSaveState g_specialSave = {};
int32_t g_scorer = 0;
int32_t g_duelShooter = 0;
int32_t g_pendingToken = 0;

VN_GLOBALS(RecordVar("g_goals", &g_goals, 1,
                     {Field("teamA", &MatchGoals::teamA), Field("teamB", &MatchGoals::teamB)}),
           Var("g_goalScored", g_goalScored),
           RecordVar("g_restart", &g_restart, 1,
                     {Field("pending", &RestartState::pending), Field("endLine", &RestartState::endLine),
                      Field("lastToucher", &RestartState::lastToucher),
                      Field("spotX", &RestartState::spotX), Field("spotZ", &RestartState::spotZ),
                      Field("taker", &RestartState::taker)}),
           Var("g_goalLine", g_goalLine), Var("g_goalSceneRolls", g_goalSceneRolls),
           RecordVar("g_cutIn", &g_cutIn, 1,
                     {Field("frameCounter", &CutInState::frameCounter),
                      Field("trigger", &CutInState::trigger)}),
           Var("g_lastPrize", g_lastPrize),
           RecordVar("g_clock", &g_clock, 1,
                     {Field("frame", &MatchClock::frame), Field("seconds", &MatchClock::seconds),
                      Field("minutes", &MatchClock::minutes)}),
           Var("g_firstHalf", g_firstHalf),
           RecordVar("g_halfFlags", &g_halfFlags, 1,
                     {Field("halfTime", &HalfFlags::halfTime), Field("fullTime", &HalfFlags::fullTime)}),
           Var("g_controlled", g_controlled),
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

void ResetMatchState() {
    g_goals = {0, 0};
    g_halfFlags = {false, false};
    g_firstHalf = true;
    // The frame within the game second runs on from the last match.
    g_clock.seconds = 0;
    g_clock.minutes = 0;
    // A match left midway (its LAN peer gone) leaves nothing waiting for the next one: no
    // goal for its screen, no change for a LAN client, no set piece for its placing, no
    // duel, keeper phase or armed keeper skill.
    g_goalScored = false;
    g_pendingToken = 0;  // a change the last match asked for, never sent to a LAN client
    g_restart = {};
    g_duel = {};
    g_keeperPause = 0;
    g_specialSave = {};
}
