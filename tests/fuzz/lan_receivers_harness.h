// The LAN receivers fed one payload at one screen through the session's own hand-over by
// Token, with the checks of what they may write: only a payload of exactly the size that
// screen expects changes anything, and whatever it changes stays in range. Shared by the
// fuzz harness and the seeded loop of the tests.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/app.h"
#include "core/tokens.h"
#include "data/rosters.h"
#include "lan/lan_net.h"
#include "lan/lan_state.h"
#include "lan_screens/lan_lobby.h"
#include "match/footballer.h"
#include "match/lan_match.h"
#include "match/match_controls.h"
#include "match/match_state.h"
#include "match/shot_duel.h"
#include "match/skills.h"

namespace lan_receivers {

// The screens a payload can reach: the lobbies, the match's own, and some that take none.
constexpr int32_t kScreens[] = {kTeamSetup, kLanMatchView, kGoalScreen, kMatch, kTitleMenu,
                                kPause,     kHostLobby,    kJoinLobby,  kResultScreen, kLanMenu};

// Everything the three receivers write, copied for comparison.
struct Written {
    int32_t lineupB[kRosterSize];
    int32_t peerLineup[kRosterSize];
    int32_t formationB;
    // Filled by Now() in the order host line-up, host load, client line-up, client load.
    bool ready[4];
    SnapshotView view;
    int32_t emotion[12];
    bool skillReady[12];
    MatchClock clock;
    MatchGoals goals;
    bool goalScored, halfFlag;
    RestartState restart;
    DuelState duel;
    int32_t nextToken;
    uint8_t fading;
    int32_t peerPlayer, peerPassTarget, peerActionRequest;
    float peerAngle;
    // Slot 0 is the moving flag, then the V, X, C and Enter presses in that order.
    bool peerKeys[5];
    int32_t duelGauge[3];
    int32_t scorer;

    // Copies the globals as they stand at the call, so a later change to them cannot reach a
    // snapshot already taken. A global that a receiver starts to write needs a field and a copy
    // here, or the size check in CheckAfter cannot notice it.
    static Written Now() {
        Written w;
        std::memset(&w, 0, sizeof w);  // padding too, so memcmp compares values only
        std::memcpy(w.lineupB, g_lineupB, sizeof w.lineupB);
        std::memcpy(w.peerLineup, g_lanPeerLineup, sizeof w.peerLineup);
        w.formationB = g_formationB;
        w.ready[0] = g_hostLineupReady, w.ready[1] = g_hostLoadReady;
        w.ready[2] = g_clientLineupReady, w.ready[3] = g_clientLoadReady;
        std::memcpy(&w.view, &g_snapshotView, sizeof w.view);
        std::memcpy(w.emotion, g_emotion, sizeof w.emotion);
        std::memcpy(w.skillReady, g_skillReady, sizeof w.skillReady);
        w.clock = g_clock;
        w.goals = g_goals;
        w.goalScored = g_goalScored;
        w.halfFlag = g_halfFlags.halfTime;
        std::memcpy(&w.restart, &g_restart, sizeof w.restart);
        std::memcpy(&w.duel, &g_duel, sizeof w.duel);
        w.nextToken = g_nextToken;
        w.fading = g_fading;
        w.peerPlayer = g_peerPlayer;
        w.peerPassTarget = g_peerPassTarget;
        w.peerActionRequest = g_peerActionRequest;
        w.peerAngle = g_peerInputAngle;
        w.peerKeys[0] = g_peerInputMoving, w.peerKeys[1] = g_peerVPressed, w.peerKeys[2] = g_peerXPressed;
        w.peerKeys[3] = g_peerCPressed, w.peerKeys[4] = g_peerEnterPressed;
        std::memcpy(w.duelGauge, g_duelGauge, sizeof w.duelGauge);
        w.scorer = g_scorer;
        return w;
    }
    // Compares bytes, not numbers: a NaN with the same bits counts as unchanged, while 0.0 turning
    // into -0.0 counts as a change.
    bool operator==(const Written& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};

// A quiet start: every value in range, no scene change asked for.
inline void ResetState(bool host) {
    // Exactly one role is set, whichever way the flag goes.
    g_lanHost = host;
    g_lanClient = !host;
    // Each line-up becomes 0, 1, 2 and so on, which differs from slot to slot.
    for (int i = 0; i < kRosterSize; ++i) g_lineupA[i] = g_lineupB[i] = g_lanPeerLineup[i] = i;
    g_formationA = g_formationB = 1;
    g_hostLineupReady = g_hostLoadReady = g_clientLineupReady = g_clientLoadReady = false;
    std::memset(&g_snapshotView, 0, sizeof g_snapshotView);
    // Set after the memset, which would have left 0 here; -1 is the lowest owner CheckAfter
    // accepts.
    g_snapshotView.ballOwner = -1;
    for (int i = 0; i < 12; ++i) {
        // The top of the accepted range 0 to 6.
        g_emotion[i] = 6;
        g_skillReady[i] = false;
    }
    g_clock.frame = g_clock.seconds = g_clock.minutes = 0;
    g_goals.teamB = g_goals.teamA = 0;
    g_goalScored = false;
    g_halfFlags.halfTime = g_halfFlags.fullTime = false;
    g_restart = {};
    g_duel = {};
    g_nextToken = 0;
    g_fading = 0;
    // Must start within 6 to 10: CheckAfter tests it after every payload, even one that was
    // ignored, so a zero here would fail every run.
    g_peerPlayer = 6;
    // The one accepted value outside 6 to 10.
    g_peerPassTarget = -1;
    g_peerActionRequest = 1;
    g_peerInputAngle = 0.0f;
    g_peerInputMoving = g_peerVPressed = g_peerXPressed = g_peerCPressed = g_peerEnterPressed = false;
    g_duelGauge[0] = g_duelGauge[1] = g_duelGauge[2] = 0;
    g_scorer = 0;
}

// Depends on the screen alone, not on the role. Screens that take no payload give 0, so there any
// payload of one byte or more must leave the state untouched.
inline size_t ExpectedSize(int32_t token) {
    switch (token) {
    case kHostLobby: return kLineupMessageBytes;
    case kJoinLobby: return kLobbyStateMessageBytes;
    case kTeamSetup: return kArrangementMessageBytes;
    case kLanMatchView:
    case kGoalScreen: return kSnapshotMessageBytes;
    case kMatch: return kInputMessageBytes;
    default: return 0;
    }
}

// The count is the caller's to get right, as the pointer carries no length. Stops at the first NaN
// or infinity.
inline bool Finite(const float* a, int n) {
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(a[i])) return false;
    return true;
}

// Empty when the state after the payload is allowed; else what went wrong.
inline const char* CheckAfter(int32_t token, size_t n, const Written& before) {
    const Written after = Written::Now();
    // A payload of the right size may be taken or refused, so both outcomes pass here and only the
    // ranges below still apply. With one byte more or less, a single changed byte in the snapshot
    // is enough to fail.
    if (n != ExpectedSize(token) && !(after == before)) return "a payload of another size changed the state";
    for (int32_t c : g_lineupB)
        if (c < 0 || c > 120) return "line-up entry out of range";
    for (int32_t c : g_lanPeerLineup)
        if (c < 0 || c > 120) return "peer's line-up entry out of range";
    if (g_formationB < 1 || g_formationB > 6) return "formation out of range";
    const SnapshotView& v = g_snapshotView;
    if (!Finite(v.camera, 6) || !Finite(v.x, 12) || !Finite(v.z, 12) || !Finite(v.facing, 12) ||
        !Finite(v.ballPosition, 3) || !Finite(v.ballRotation, 3) || !std::isfinite(v.ballShadowRotation))
        return "a float that is not finite";
    for (int i = 0; i < 12; ++i) {
        // The keyframe count itself is already out of range, unlike the ball frame's limit of 19
        // below, which is allowed.
        if (v.frame[i] < 0 || v.frame[i] >= kLanFigureKeyframes) return "figure frame out of range";
        if (g_emotion[i] < 0 || g_emotion[i] > 6) return "emotion out of range";
    }
    if (v.ballFrame < 0 || v.ballFrame > 19) return "ball frame out of range";
    if (v.ballOwner < -1 || v.ballOwner > 11) return "ball owner out of range";
    if (g_duel.keeper != 0 && g_duel.keeper != kKeeperA && g_duel.keeper != kKeeperB) return "duel keeper";
    // Both ends are allowed: 0 and 1048576 pass, 1048577 fails.
    if (g_duel.peerBonus < 0 || g_duel.peerBonus > (1 << 20)) return "duel bonus out of range";
    // An unchanged value passes whatever it is, which the starting 0 relies on, since only a
    // change has to land on one of the three screens.
    if (g_nextToken != before.nextToken && g_nextToken != kLanMatchView && g_nextToken != kTeamSetup &&
        g_nextToken != kResultScreen)
        return "next Token out of range";
    if (g_peerPlayer < 6 || g_peerPlayer > 10) return "peer player out of range";
    if (g_peerPassTarget != -1 && (g_peerPassTarget < 6 || g_peerPassTarget > 10)) return "pass target";
    if (!std::isfinite(g_peerInputAngle)) return "input angle not finite";
    return nullptr;
}

// One payload at one screen, in a buffer of exactly its size: the checks' verdict.
inline const char* FeedAndCheck(bool host, int32_t token, const uint8_t* data, size_t size) {
    // Comes before the snapshot, so each payload is judged from the same start and nothing carries
    // over from the last one.
    ResetState(host);
    std::vector<uint8_t> buffer(data, data + size);
    const int32_t savedToken = g_token;
    // The hand-over picks the receiver by this global, so it must be set before the dispatch. It
    // is not part of the snapshot, so switching it does not count as a change.
    g_token = token;
    const Written before = Written::Now();
    // An empty payload goes in as a null pointer with size 0.
    DispatchLanPayload(buffer.empty() ? nullptr : buffer.data(), buffer.size());
    g_token = savedToken;
    // Uses the token passed in, as the global has already been put back.
    return CheckAfter(token, size, before);
}

}  // namespace lan_receivers
