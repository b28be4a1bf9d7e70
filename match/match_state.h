// Match state that screens and scene changes outside the match engine read or write:
// the score, the goal flag, the pending set piece, the goal screen's picks, the cut-in
// banners and the prize of the last match; and the per-footballer requests and the
// controlled player that the match steps pass to each other.
#pragma once
#include <cstdint>

// A restart after the ball went out of play.
struct RestartState {
    bool pending;         // the ball went out; the change from 10 to 10 places the set piece
    bool endLine;         // it crossed an end line
    int32_t lastToucher;  // who touched it last
    float spotX, spotZ;   // the restart spot
    int32_t taker;        // the footballer who takes it
};

// The special-skill banners of both sides (0 team A, 1 team B).
constexpr int32_t kCutInIdle = 120;  // banner frame counter of a side with no banner running
struct CutInState {
    int32_t frameCounter[2];
    uint8_t trigger[2];
};

// The score: the goals of each side.
struct MatchGoals {
    int32_t teamA, teamB;
};
extern MatchGoals g_goals;
extern bool g_goalScored;
// On a LAN client: a goal the host's snapshots told of that the client's own goal screen has
// not come up for yet. It keeps the goal scored there even when the snapshot that ends the
// goal arrives first (in the same pump, or while the change to the goal screen runs).
extern bool g_goalToShow;
extern RestartState g_restart;
extern int32_t g_goalLine;           // headline row of the goal screen
extern int32_t g_goalSceneRolls[4];  // remark rows of the goal screen
extern CutInState g_cutIn;
extern int32_t g_lastPrize;  // shown on the result screen, added to the story score
// The match clock: a game second is three match frames.
struct MatchClock {
    int32_t frame;    // the frame within the game second, 0 to 2; never reset
    int32_t seconds;  // 0 to 59
    int32_t minutes;
};
extern MatchClock g_clock;
extern bool g_firstHalf;  // the first half is being played (true at start)
struct HalfFlags {
    bool halfTime;  // reached; cleared when team setup starts the second half
    bool fullTime;  // reached
};
extern HalfFlags g_halfFlags;

// The local human's team-A outfield player, 0 to 4; kept across frames and matches.
extern int32_t g_controlled;
// Requests on a footballer's next action: a dodge rolled against a tackle, a fall after
// the ball was stolen from him by a slide.
extern bool g_dodgePending[12];
extern bool g_fallFlag[12];

// The shot-against-keeper duel: `frozen` is the keeper phase (duel included), `active` the
// duel itself, `keeper` 5 or 11 the keeper who faces it.
struct DuelState {
    bool active;
    bool frozen;
    int32_t keeper;
    int32_t timer;      // frames left, 120 at the start
    int32_t bonus;      // the keeper's save bonus
    int32_t peerBonus;  // the LAN peer's bonus for keeper 11
};
extern DuelState g_duel;
extern int32_t g_keeperPause;  // frames the keepers stand still

// A keeper skill armed for the next save.
struct SpecialSaveState {
    bool armed;
    int32_t reduction;       // taken off the shot
    bool costPending;
    int32_t mpCost, hpCost;  // paid by the keeper when the duel ends
    int16_t skillId;
};
extern SpecialSaveState g_specialSave;

extern int32_t g_scorer;        // the footballer credited with the last goal
extern int32_t g_duelShooter;   // the last shooter who faced a keeper in a duel
// The Token the LAN client is sent to: -10 after a ball out, 3 at half time, 13 at full time.
extern int32_t g_pendingToken;

// Before a match: no goals, the first half from 0:00 with neither half time nor full time
// reached, and nothing of the last match still pending. Every match is started from the
// title menu, the story hub or the LAN menu, and each of them calls it every frame.
void ResetMatchState();
