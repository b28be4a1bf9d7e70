// The match state shared with the screens and the scene changes around the match.
#include "match/match_state.h"

#include "core/named_globals.h"

MatchGoals g_goals = {0, 0};
bool g_goalScored = false;
bool g_goalToShow = false;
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
// CheckGoal credits this footballer when a keeper was the last to touch a free ball.
int32_t g_duelShooter = 0;
int32_t g_pendingToken = 0;

VN_GLOBALS(VN_RECORD(g_goals, VN_FIELD(MatchGoals, teamA), VN_FIELD(MatchGoals, teamB)), VN_VAR(g_goalScored),
           VN_VAR(g_goalToShow),
           VN_RECORD(g_restart, VN_FIELD(RestartState, pending), VN_FIELD(RestartState, endLine),
                     VN_FIELD(RestartState, lastToucher), VN_FIELD(RestartState, spotX),
                     VN_FIELD(RestartState, spotZ), VN_FIELD(RestartState, taker)),
           VN_VAR(g_goalLine), VN_VAR(g_goalSceneRolls),
           VN_RECORD(g_cutIn, VN_FIELD(CutInState, frameCounter), VN_FIELD(CutInState, trigger)),
           VN_VAR(g_lastPrize),
           VN_RECORD(g_clock, VN_FIELD(MatchClock, frame), VN_FIELD(MatchClock, seconds),
                     VN_FIELD(MatchClock, minutes)),
           VN_VAR(g_firstHalf),
           VN_RECORD(g_halfFlags, VN_FIELD(HalfFlags, halfTime), VN_FIELD(HalfFlags, fullTime)),
           VN_VAR(g_controlled), VN_VAR(g_dodgePending), VN_VAR(g_fallFlag),
           VN_RECORD(g_duel, VN_FIELD(DuelState, active), VN_FIELD(DuelState, frozen),
                     VN_FIELD(DuelState, keeper), VN_FIELD(DuelState, timer), VN_FIELD(DuelState, bonus),
                     VN_FIELD(DuelState, peerBonus)));

VN_GLOBALS(VN_VAR(g_keeperPause),
           VN_RECORD(g_specialSave, VN_FIELD(SpecialSaveState, armed), VN_FIELD(SpecialSaveState, reduction),
                     VN_FIELD(SpecialSaveState, costPending), VN_FIELD(SpecialSaveState, mpCost),
                     VN_FIELD(SpecialSaveState, hpCost), VN_FIELD(SpecialSaveState, skillId)),
           VN_VAR(g_scorer), VN_VAR(g_duelShooter), VN_VAR(g_pendingToken));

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
    g_goalToShow = false;
    g_pendingToken = 0;  // a change the last match asked for, never sent to a LAN client
    g_restart = {};
    g_duel = {};
    g_keeperPause = 0;
    g_specialSave = {};
}
