// The match's LAN messages on one machine: the receivers against every size and random bytes
// at every screen, what each message does on each side, the host's use of the peer's input,
// the client's own controls, and the waits against a peer that has answered, one that is
// not there, and a player who gives up.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/helpers.h"
#include "core/transition.h"
#include "lan/lan_net.h"
#include "lan_screens/lan_client_view.h"
#include "match/carrier_ai.h"
#include "match/lan_match.h"
#include "match/match_hud.h"
#include "match/team_ai.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/random.h"
#include "platform/window.h"
#include "tests/fuzz/lan_receivers_harness.h"
#include "tests/lan_message_bytes.h"
#include "tests/match_test_pitch.h"
#include "tests/runner_util.h"
#include "tests/test_globals.h"

namespace {

constexpr float kPi = 3.14159265f;
using lan_receivers::FeedAndCheck;
using lan_receivers::kScreens;


// The line-up counts up from first, so one slot shows both who was copied and in what order: with
// first at 40, slot 9 holds 49. Formation 4 differs from the 1 that the client test expects to
// stay in g_formationB, so a wrong copy would show there.
ArrangementMessage Arrangement(int32_t first, int phase, bool lineupReady, bool loadReady) {
    ArrangementMessage m{};
    for (int i = 0; i < kLanLineupSize; ++i) m.lineup[i] = first + i;
    m.formation = 4;
    m.phase = (uint8_t)phase;
    m.lineupReady = lineupReady;
    m.loadReady = loadReady;
    return m;
}

// A zeroed snapshot asks for no screen change, restart, cut-in or goal. Only the owner needs
// another value, since 0 would give the ball to footballer 0, and the emotions are filled as well.
// Tests set just the fields they are about.
SnapshotMessage QuietSnapshot() {
    SnapshotMessage m{};
    m.ballOwner = -1;
    for (int32_t& e : m.emotion) e = 6;
    return m;
}

// The pass target is -1 for "none", because 0 would name footballer 0. Tests that need a target
// overwrite it.
InputMessage Input(int32_t player) {
    InputMessage m{};
    m.player = player;
    m.actionRequest = 1;
    m.passTarget = -1;
    return m;
}

// A valid message of the screen's kind with a few of its bytes made random.
std::vector<uint8_t> MutatedValid(int32_t token, uint32_t seed) {
    // The byte count stays that of a whole message, so the receiver cannot turn the payload down
    // for its size and has to judge the field values themselves.
    std::vector<uint8_t> b;
    if (token == kTeamSetup) {
        b = Bytes(Arrangement(0, 0, true, false));
    } else if (token == kMatch) {
        b = Bytes(Input(7));
    } else if (token == kHostLobby || token == kJoinLobby) {
        LineupMessage l{};
        b = Bytes(l);
        // These four bytes go in front of the line-up, so the join lobby's payload is four bytes
        // longer than the host lobby's.
        if (token == kJoinLobby) b.insert(b.begin(), {1, 0, 0, 0});  // the lobby state: start set
    } else {
        b = Bytes(QuietSnapshot());
    }
    // Seeding here makes the changes depend on the seed alone, so the token and seed printed by a
    // failed assertion are enough to rebuild the payload.
    SeedRandom(seed);
    const int changes = RandomRange(1, 4);
    // The same position can be drawn twice, and a drawn value can equal the old one, so one to
    // four draws change at most four bytes and sometimes none.
    for (int k = 0; k < changes; ++k) b[(size_t)RandomRange(0, (int)b.size() - 1)] = (uint8_t)RandomRange(0, 255);
    return b;
}

}  // namespace

// ---- The receivers against anything ----

TEST(LanReceivers, EverySizeAndRandomBytesAtEveryScreenStayInRangeAndOnlyTheExactSizeActs) {
    for (bool host : {true, false}) {
        for (int32_t token : kScreens) {
            // Sizes run from the empty payload to eight bytes past a snapshot, which covers
            // messages cut short, the exact snapshot size and ones that are too long.
            for (size_t size = 0; size <= kSnapshotMessageBytes + 8; ++size) {
                // The seed is worked out from the size, the screen and the role, so a failing
                // payload comes out the same on the next run, whatever ran before it.
                SeedRandom((uint32_t)(size * 131 + (size_t)(token + 20) * 7 + host));
                std::vector<uint8_t> payload(size);
                for (uint8_t& b : payload) b = (uint8_t)RandomRange(0, 255);
                const char* fault = FeedAndCheck(host, token, payload.data(), payload.size());
                // FeedAndCheck answers null when nothing went wrong and otherwise a text naming
                // the fault. The text is streamed only when the assertion fails, so a null is
                // never printed.
                ASSERT_EQ(fault, nullptr) << fault << " at Token " << token << ", " << size << " bytes";
            }
            // Wholly random bytes rarely look like a plausible message, so this second pass starts
            // from valid ones and damages them slightly.
            for (uint32_t seed = 1; seed <= 400; ++seed) {
                const std::vector<uint8_t> payload = MutatedValid(token, seed);
                const char* fault = FeedAndCheck(host, token, payload.data(), payload.size());
                ASSERT_EQ(fault, nullptr) << fault << " at Token " << token << ", seed " << seed;
            }
        }
    }
}

// Both halves hand a receiver the bytes of another message, filled with values that would leave a
// visible trace if they were read at the wrong offsets. The flags and the fade must stay as
// ResetState left them.
TEST(LanReceivers, ALineUpReadAtTeamSetupSetsNoReadyFlagAndAnInputIsNoSnapshot) {
    LineupMessage l{};
    for (int i = 0; i < kLanLineupSize; ++i) l.lineup[i] = 1;  // would read as "ready" bytes
    const std::vector<uint8_t> lineup = Bytes(l);
    lan_receivers::ResetState(true);
    ReceiveArrangement(lineup.data(), lineup.size());
    EXPECT_FALSE(g_clientLineupReady);
    EXPECT_FALSE(g_clientLoadReady);

    InputMessage in = Input(6);
    in.player = 13;  // would read as a next Token at the client's goal screen
    const std::vector<uint8_t> input = Bytes(in);
    lan_receivers::ResetState(false);
    ReceiveMatchSnapshot(input.data(), input.size());
    EXPECT_EQ(g_fading, 0);
    EXPECT_EQ(g_nextToken, 0);
}

// ---- Arrangement ----

TEST(LanArrangement, TheHostTakesTheClientsSideFormationAndFlagsWhateverThePhase) {
    for (int phase : {0, 1}) {
        // Resetting in each round keeps the ready flags set by phase 0 from satisfying the checks
        // of phase 1.
        lan_receivers::ResetState(true);
        const std::vector<uint8_t> b = Bytes(Arrangement(40, phase, true, phase == 1));
        ReceiveArrangement(b.data(), b.size());
        EXPECT_EQ(g_lineupB[0], 40) << phase;
        EXPECT_EQ(g_lineupB[9], 49) << phase;
        EXPECT_EQ(g_formationB, 4) << phase;
        EXPECT_TRUE(g_clientLineupReady) << phase;
        EXPECT_EQ(g_clientLoadReady, phase == 1) << phase;
        EXPECT_FALSE(g_hostLineupReady);  // its own flags are not the peer's to set
    }
}

// On the client, the phase decides what is taken: phase 0 fills team B with the host's line-up,
// while phase 1 brings only the ready flags. Copying the line-up again would undo the swap that
// the client has made in between.
TEST(LanArrangement, TheHostsSecondMessageLeavesTheClientsTeamBAndItsFormationIsNeverTaken) {
    lan_receivers::ResetState(false);
    std::vector<uint8_t> b = Bytes(Arrangement(40, 0, true, false));
    ReceiveArrangement(b.data(), b.size());
    EXPECT_EQ(g_lineupB[0], 40);
    EXPECT_TRUE(g_hostLineupReady);
    EXPECT_FALSE(g_hostLoadReady);
    EXPECT_EQ(g_formationB, 1);

    // The values from 100 up cannot be confused with the message's 40 to 49, so slot 0 tells
    // whether the second message wrote over them.
    for (int i = 0; i < kRosterSize; ++i) g_lineupB[i] = 100 + i;  // the client's side after the swap
    b = Bytes(Arrangement(40, 1, true, true));
    ReceiveArrangement(b.data(), b.size());
    EXPECT_EQ(g_lineupB[0], 100);
    EXPECT_TRUE(g_hostLoadReady);
}

// ---- Snapshot ----

class LanSnapshot : public MatchPitchTest {
protected:
    void SetUp() override {
        MatchPitchTest::SetUp();
        g_lanClient = true;
        // In state 1 a snapshot's next token can start a change at once. The test of a held token
        // uses 3 for a change that is still running.
        g_transitionState = 1;
    }
    void TearDown() override {
        g_lanClient = false;
        // The triggers are globals and outlive the test, so one left set by a received cut-in byte
        // would show up in the next test.
        g_cutIn = {};
        MatchPitchTest::TearDown();
    }
    // The message goes through its byte form and the real receiver, so the layout and the size
    // check are exercised along with the fields.
    void Receive(const SnapshotMessage& m) {
        const std::vector<uint8_t> b = Bytes(m);
        ReceiveMatchSnapshot(b.data(), b.size());
    }
};

TEST_F(LanSnapshot, NextTokenZeroStartsNothingAndEachOtherValueFollowsTheHost) {
    g_token = kLanMatchView;
    Receive(QuietSnapshot());
    EXPECT_EQ(g_fading, 0);
    EXPECT_EQ(g_nextToken, 0);
    for (int32_t token : {kLanMatchView, kResultScreen, kTeamSetup}) {
        g_fading = 0;
        g_halfFlags.halfTime = false;
        SnapshotMessage m = QuietSnapshot();
        m.nextToken = token;
        m.minutes = 44;
        Receive(m);
        EXPECT_EQ(g_fading, 1) << token;
        EXPECT_EQ(g_nextToken, token);
        // Half time is flagged at once, even with the clock short of 45.
        EXPECT_EQ(g_halfFlags.halfTime, token == kTeamSetup) << token;
    }
}

// The host sends these fields once, so a zero means "nothing new" and not "clear". If a zero
// cleared them, the next quiet snapshot could wipe out a restart or cut-in before the client had
// acted on it.
TEST_F(LanSnapshot, ZeroRestartAndCutInBytesLeaveWhatAnEarlierSnapshotSet) {
    SnapshotMessage m = QuietSnapshot();
    m.nextToken = kLanMatchView;
    m.restartPending = m.restartEndLine = 1;
    m.cutInStarted[1] = 1;
    Receive(m);
    EXPECT_TRUE(g_restart.pending);
    EXPECT_TRUE(g_restart.endLine);
    EXPECT_EQ(g_cutIn.trigger[1], 1);
    EXPECT_EQ(g_cutIn.trigger[0], 0);
    Receive(QuietSnapshot());
    EXPECT_TRUE(g_restart.pending);
    EXPECT_TRUE(g_restart.endLine);
    EXPECT_EQ(g_cutIn.trigger[1], 1);
}

TEST_F(LanSnapshot, ItsValuesReachTheViewTheFootballersAndTheMatchState) {
    SnapshotMessage m = QuietSnapshot();
    for (int i = 0; i < 12; ++i) {
        m.footballerX[i] = 10.0f * i;
        m.footballerZ[i] = -5.0f * i;
        m.footballerFacing[i] = 0.1f * i;
        m.footballerFrame[i] = i;
        m.hp[i] = 1000 + i;
        m.mp[i] = 2000 + i;
    }
    m.camera[0] = 1.0f, m.camera[5] = 6.0f;
    m.ballPosition[1] = 7.0f;
    m.ballOwner = 8;
    m.ballFrame = 19;
    m.emotion[3] = 2;
    m.skillReady[4] = 1;
    m.minutes = 30, m.seconds = 12, m.goalsA = 2, m.goalsB = 3;
    m.keeperSkillId = 0x12345;  // only the low 16 bits are a skill id
    m.goalScored = 1;
    m.scorer = 9;
    Receive(m);
    EXPECT_FLOAT_EQ(g_snapshotView.x[11], 110.0f);
    EXPECT_FLOAT_EQ(g_snapshotView.z[2], -10.0f);
    EXPECT_EQ(g_snapshotView.frame[7], 7);
    EXPECT_EQ(g_footballers[5]->hp, 1005);
    EXPECT_EQ(g_footballers[11]->mp, 2011);
    EXPECT_FLOAT_EQ(g_snapshotView.camera[5], 6.0f);
    EXPECT_EQ(g_snapshotView.ballOwner, 8);
    EXPECT_EQ(g_emotion[3], 2);
    EXPECT_TRUE(g_skillReady[4]);
    EXPECT_EQ(g_clock.minutes, 30);
    EXPECT_EQ(g_goals.teamA, 2);  // team A's
    EXPECT_EQ(g_goals.teamB, 3);
    EXPECT_EQ(g_specialSave.skillId, 0x2345);
    EXPECT_TRUE(g_goalScored);
    EXPECT_EQ(g_scorer, 9);
}

// A goal reaches the client's goal screen however its two snapshots arrive: the goal and its
// end in one pump, or the end while the change to the goal screen runs (a change that holds
// only while a goal is scored, and would leave the screen black otherwise). Once the goal
// screen is up, the end of the goal ends it, and a match started afresh owes none.
TEST_F(LanSnapshot, AGoalReachesTheClientsGoalScreenEvenWhenItsEndArrivesFirst) {
    SnapshotMessage goal = QuietSnapshot();
    goal.goalScored = 1;
    const SnapshotMessage over = QuietSnapshot();
    struct {
        const char* what;
        bool changeRunning;  // the change to the goal screen has begun when the end arrives
    } cases[] = {{"goal and its end in one pump", false}, {"the end during the change", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetMatchState();
        g_token = kLanMatchView;
        g_fading = 0;
        g_nextToken = 0;
        Receive(goal);
        if (c.changeRunning) {
            g_fading = 1;
            g_nextToken = kGoalScreen;
        }
        Receive(over);
        EXPECT_TRUE(g_goalScored) << "the goal screen is still owed";
        g_token = kGoalScreen;  // the change ran
        g_fading = 0;
        g_nextToken = 0;
        Receive(over);
        EXPECT_FALSE(g_goalScored) << "on the goal screen, the goal's end ends it";
        Receive(over);
        EXPECT_FALSE(g_goalScored);
    }
    // A goal still owed when the match was left is gone at the next one.
    g_token = kLanMatchView;
    Receive(goal);
    Receive(over);
    ResetMatchState();
    Receive(over);
    EXPECT_FALSE(g_goalScored);
}

// A token that arrives during a running change is kept aside, neither dropped nor allowed to
// replace the current target. ApplyHeldHostToken starts it once the fade has ended and the state
// is back at 1.
TEST_F(LanSnapshot, AHostChangeArrivingWhileTheClientsOwnChangeFadesInIsFollowedAfterIt) {
    g_fading = 1;
    g_transitionState = 3;
    g_nextToken = kLanMatchView;
    SnapshotMessage m = QuietSnapshot();
    m.nextToken = kTeamSetup;
    Receive(m);
    EXPECT_EQ(g_nextToken, kLanMatchView);  // the running change is left alone
    g_fading = 0;                           // it ended
    g_transitionState = 1;
    ApplyHeldHostToken();
    EXPECT_EQ(g_fading, 1);
    EXPECT_EQ(g_nextToken, kTeamSetup);
}

// Building a snapshot also consumes: the pending token and the cut-in notice are cleared as they
// are copied. A second call therefore yields zeros, so a snapshot that is built and not sent would
// lose them.
TEST_F(LanSnapshot, TheHostsSnapshotTakesEachOneShotFieldOnce) {
    // The fixture sets up a client, so this test swaps the roles. It must clear g_lanHost itself
    // at the end, because the fixture's TearDown clears only the client flag.
    g_lanClient = false;
    g_lanHost = true;
    g_pendingToken = kLanMatchView;
    g_restart.pending = true;
    g_cutInNotify[0] = 1;
    Give(3);
    SnapshotMessage m = BuildMatchSnapshot();
    EXPECT_EQ(m.nextToken, kLanMatchView);
    EXPECT_EQ(m.restartPending, 1);
    EXPECT_EQ(m.cutInStarted[0], 1);
    EXPECT_EQ(m.ballOwner, 3);
    m = BuildMatchSnapshot();
    EXPECT_EQ(m.nextToken, 0);
    EXPECT_EQ(m.restartPending, 0);  // only with the next Token of a ball out
    EXPECT_EQ(m.cutInStarted[0], 0);
    g_lanHost = false;
}

// ---- Input on the host ----

class LanRemoteInput : public MatchPitchTest {
protected:
    void SetUp() override {
        MatchPitchTest::SetUp();
        g_lanHost = true;
        g_peerPlayer = 8;
        g_peerPassTarget = -1;
        g_peerVPressed = g_peerXPressed = g_peerCPressed = g_peerEnterPressed = false;
        // Armed from the start, so the first frame with Enter down can shoot without a release
        // before it.
        g_peerSaveKeyArmed = true;
        g_peerActionRequest = 1;
    }
    void TearDown() override {
        g_lanHost = false;
        g_peerVPressed = g_peerXPressed = g_peerCPressed = g_peerEnterPressed = false;
        MatchPitchTest::TearDown();
    }
    // The peer's player holds the ball at the centre, facing along +x.
    void PeerHolds() {
        Put(8, 0, 0);
        g_footballers[8]->SetRotation(0, kPi / 2, 0);
        // The ball lies 15 ahead of him along his facing, and he is then made its owner.
        PlaceBall(15, 0, 0);
        Give(8);
    }
    // True when he faces (x, z) from where he stands.
    bool Faces(float x, float z) {
        // Comparing sine and cosine instead of the angles makes 3/2 pi and -pi/2 count as the same
        // direction. For example, facing pi/2 toward (50, 0) gives a sine of 1 and a cosine of 0.
        // The target must not be his own spot: the length would be 0 and the result false.
        const Vec3 p = At(8);
        const float f = g_footballers[8]->GetRotation().y;
        const float dx = x - p.x, dz = z - p.z, len = std::sqrt(dx * dx + dz * dz);
        return std::fabs(std::sin(f) - dx / len) < 1e-3f && std::fabs(std::cos(f) - dz / len) < 1e-3f;
    }
};

TEST_F(LanRemoteInput, AnInputMessageLandsInThePeerGlobals) {
    InputMessage in = Input(9);
    in.inputAngle = 1.25f;
    in.moving = 1;
    in.cPressed = 1;
    in.passTarget = 7;
    in.duelBonus = 14;
    const std::vector<uint8_t> b = Bytes(in);
    ReceiveInput(b.data(), b.size());
    EXPECT_EQ(g_peerPlayer, 9);
    EXPECT_FLOAT_EQ(g_peerInputAngle, 1.25f);
    EXPECT_TRUE(g_peerInputMoving);
    EXPECT_TRUE(g_peerCPressed);
    EXPECT_EQ(g_peerPassTarget, 7);
    EXPECT_EQ(g_duel.peerBonus, 14);
    EXPECT_EQ(g_passTarget, -1);  // the host's own pass target is another

    // One value out of range rejects the whole message: the player stays 9 although 6 would be
    // valid, and the bonus stays 14.
    in.duelBonus = INT32_MAX;  // would overflow the save's sum
    in.player = 6;
    const std::vector<uint8_t> big = Bytes(in);
    ReceiveInput(big.data(), big.size());
    EXPECT_EQ(g_peerPlayer, 9);
    EXPECT_EQ(g_duel.peerBonus, 14);
}

TEST_F(LanRemoteInput, XWithoutAPassTargetPassesFiftyAheadAndWithOneTowardHim) {
    PeerHolds();
    g_peerXPressed = true;
    ApplyRemoteInput();
    EXPECT_TRUE(g_footballers[8]->IsKicking());
    EXPECT_TRUE(Faces(50.0f, 0.0f));

    // The second case must start from a footballer who is not kicking, or the check after it would
    // pass on the first kick. His mate at (-40, 70) is well away from his facing, so he has to
    // turn for the pass.
    Reset();
    g_peerPlayer = 8;
    PeerHolds();
    Put(9, -40, 70);
    g_peerXPressed = true;
    g_peerPassTarget = 9;
    ApplyRemoteInput();
    EXPECT_TRUE(g_footballers[8]->IsKicking());
    EXPECT_TRUE(Faces(-40.0f, 70.0f));
}

TEST_F(LanRemoteInput, AHeldEnterShootsOnceAndAReleaseArmsItAgain) {
    PeerHolds();
    int shots = 0;
    // Each call plays one host frame and then undoes the kick, so neither a running kick nor a
    // running action can hold back the next shot. Only the arming is left to do that: four held
    // frames give one shot, and a release followed by a press gives the second.
    auto frame = [&](bool enter) {
        g_peerEnterPressed = enter;
        ApplyRemoteInput();
        if (g_footballers[8]->IsKicking()) ++shots;
        g_footballers[8]->kicking = false;  // as if the kick had not yet begun
        g_actionRunning = false;
    };
    for (int k = 0; k < 4; ++k) frame(true);
    EXPECT_EQ(shots, 1);
    frame(false);
    frame(true);
    EXPECT_EQ(shots, 2);
}

TEST_F(LanRemoteInput, VRequestsASlideEveryFrameAndAClosingTeamACarrierRollsHisDodge) {
    Put(8, 0, 0);
    Put(2, 0, 60);
    PlaceBall(0, 0, 75);
    Give(2);
    g_peerVPressed = true;
    // Seeds far apart, so the first draws differ (neighbouring seeds start alike): the
    // carrier gets away from some of the slides and not from others.
    int dodges = 0;
    for (uint32_t k = 1; k <= 20; ++k) {
        const uint32_t seed = k * 7919u;
        SeedRandom(seed);
        const bool expected = RollDodge(8, 2);
        dodges += expected;
        SeedRandom(seed);
        g_peerActionRequest = 1;
        g_dodgePending[2] = false;
        ApplyRemoteInput();
        EXPECT_EQ(g_peerActionRequest, kActSlide);
        EXPECT_EQ(g_dodgePending[2], expected) << seed;
    }
    EXPECT_GT(dodges, 0);
    EXPECT_LT(dodges, 20);
    Put(2, 0, 150);  // too far to be troubled
    g_dodgePending[2] = false;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        SeedRandom(seed);
        ApplyRemoteInput();
        EXPECT_FALSE(g_dodgePending[2]);
    }
}

// C is set once and stays down for both calls, so holding the ball is the only thing that lets the
// second one shoot.
TEST_F(LanRemoteInput, CShootsOnlyWithTheBall) {
    Put(8, 0, 0);
    g_peerCPressed = true;
    ApplyRemoteInput();
    EXPECT_FALSE(g_footballers[8]->IsKicking());
    PeerHolds();
    ApplyRemoteInput();
    EXPECT_TRUE(g_footballers[8]->IsKicking());
}

// ---- The client's controls ----

class LanClientControls : public MatchPitchTest {
protected:
    void SetUp() override {
        MatchPitchTest::SetUp();
        g_lanClient = true;
        g_peerPlayer = 7;
        g_token = kLanMatchView;
        g_peerEnterPressed = g_peerVPressed = g_peerXPressed = g_peerCPressed = false;
        std::memset(&g_snapshotView, 0, sizeof g_snapshotView);
        // After the memset the owner would be 0, which is a footballer, so the free ball has to be
        // set explicitly.
        g_snapshotView.ballOwner = -1;
    }
    void TearDown() override {
        g_lanClient = false;
        MatchPitchTest::TearDown();
    }
    // The end of a client frame: the double click and V's key-down act once.
    void EndFrame() {
        g_doubleClick = 0;
        g_keyDown[kKeyV] = 0;
    }
    // The client's controls read positions and facings from the snapshot view, so the tests place
    // footballers there and not on the pitch.
    void See(int i, float x, float z, float facing = 0.0f) {
        g_snapshotView.x[i] = x;
        g_snapshotView.z[i] = z;
        g_snapshotView.facing[i] = facing;
    }
};

TEST_F(LanClientControls, TheArrowsSteerAndReleasingThemStops) {
    g_keyDown[kKeyUp] = 1;
    g_keyDown[kKeyRight] = 1;
    UpdateLanClientInput();
    EXPECT_TRUE(g_peerInputMoving);
    EXPECT_FLOAT_EQ(g_peerInputAngle, kAngleUpRight);
    EXPECT_EQ(g_peerActionRequest, kActMove);
    g_keyDown[kKeyUp] = g_keyDown[kKeyRight] = 0;
    UpdateLanClientInput();
    EXPECT_FALSE(g_peerInputMoving);
    EXPECT_FLOAT_EQ(g_peerInputAngle, kAngleUpRight);  // kept for the next start
}

TEST_F(LanClientControls, ADoubleClickIsOneVAndCAndEnterStayPressedWhileHeld) {
    g_doubleClick = 1;
    UpdateLanClientInput();
    EXPECT_TRUE(g_peerVPressed);
    EndFrame();
    UpdateLanClientInput();
    EXPECT_FALSE(g_peerVPressed);

    g_keyDown[kKeyC] = g_keyDown[kKeyEnter] = 1;
    for (int k = 0; k < 3; ++k) {
        UpdateLanClientInput();
        EXPECT_TRUE(g_peerCPressed);
        EXPECT_TRUE(g_peerEnterPressed);
        EndFrame();
    }
    g_keyDown[kKeyC] = g_keyDown[kKeyEnter] = 0;
    UpdateLanClientInput();
    EXPECT_FALSE(g_peerCPressed);
    EXPECT_FALSE(g_peerEnterPressed);
}

TEST_F(LanClientControls, TheReceivedGoalFlagLeavesForTheGoalScreen) {
    g_goalScored = true;
    UpdateLanClientInput();
    EXPECT_EQ(g_fading, 1);
    EXPECT_EQ(g_nextToken, kGoalScreen);
}

// Only a fresh press counts, so holding adds nothing. The running total goes 1, 1, 1, 2 for the
// Down key, then 4 for a click. Pressing both at once leaves it at 4, and after a release the last
// click alone makes it 6.
TEST_F(LanClientControls, TheDuelBonusCountsOnePerDownPressTwoPerClickNeverBoth) {
    struct Step {
        bool down, left;
        int32_t bonusAfter;
    };
    const Step steps[] = {{true, false, 1}, {true, false, 1}, {false, false, 1}, {true, false, 2},
                          {false, true, 4}, {false, true, 4}, {false, false, 4}, {true, true, 4},
                          {false, false, 4}, {false, true, 6}};
    g_duel.peerBonus = 0;
    for (const Step& s : steps) {
        g_keyDown[kKeyDown] = s.down;
        g_leftButton = s.left;
        UpdateClientDuelInput();
        EXPECT_EQ(g_duel.peerBonus, s.bonusAfter);
    }
}

// The switch goes to the footballer nearest the ball, which lies at the origin: 8 and 9 are both
// about 70.7 away, 6 is 100 and 7 is 300. Owners -1, 0 and 4 allow it, while 5, 7 and 11 leave the
// client on 7.
TEST_F(LanClientControls, TheRightClickSwitchOnlyForAFreeBallOrATeamAFieldPlayersBall) {
    See(6, 100, 0);
    See(7, 0, 300);
    See(8, 50, 50);
    See(9, 50, -50);  // as near as 8: the lower number keeps it
    See(10, 400, 400);
    g_snapshotView.ballPosition[0] = 0.0f;
    g_snapshotView.ballPosition[2] = 0.0f;
    struct Case {
        int32_t owner, expected;
    };
    for (const Case& c : {Case{-1, 8}, Case{0, 8}, Case{4, 8}, Case{5, 7}, Case{7, 7}, Case{11, 7}}) {
        // Set again for each case, since an allowed switch leaves 8 behind and the cases expecting
        // no switch would then fail.
        g_peerPlayer = 7;
        g_snapshotView.ballOwner = c.owner;
        SwitchClientPlayer();
        EXPECT_EQ(g_peerPlayer, c.expected) << "ball with " << c.owner;
    }
}

TEST_F(LanClientControls, APassTargetStraightAheadIsFoundWithAnArrowsFacingAndAFacePointFacing) {
    // Player 7 at the origin, mate 9 straight down the -x side (dx above 0): facing 3/2 pi
    // from the Down arrow, or -pi/2 as FacePoint gives it.
    See(7, 0, 0);
    See(9, -80, 0);
    See(8, 300, 300);
    See(6, -10, 400);
    See(10, 0, -400);
    // The two facings are the same direction but differ by a full turn, so a plain subtraction of
    // angles would miss the mate for one of them. The cone and distance arrays are indexed from
    // player 6: slot 3 is player 9 and slot 1 is player 7 himself.
    for (float facing : {kAngleDown, -kPi / 2}) {
        g_snapshotView.facing[7] = facing;
        SelectClientPassTarget();
        EXPECT_EQ(g_passTarget, 9) << facing;
        EXPECT_TRUE(g_passInCone[3]) << facing;
        EXPECT_FALSE(g_passInCone[1]) << "himself, " << facing;
        EXPECT_FLOAT_EQ(g_passDistance[3], 80.0f);
    }
    // Facing away from everybody: no target.
    g_snapshotView.facing[7] = kAngleUp;
    See(9, 80, -80);
    SelectClientPassTarget();
    EXPECT_EQ(g_passTarget, -1);
}

// ---- The waits ----

class LanWaits : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is a fake one because a test below lets the ten-second limit run out.
        UseFakeClock(5000);
        g_lanPeerLost = false;
        g_lanHost = true;
        g_hostLineupReady = g_hostLoadReady = g_clientLineupReady = g_clientLoadReady = false;
    }
    void TearDown() override {
        // A wait that gave up asked for the LAN menu: the next pump takes that request.
        g_fading = 0;
        // The fade is cleared before the pump so that the request can be taken, and again after it
        // so that the change it starts does not reach the next test.
        PumpLanSession();
        g_fading = 0;
        g_nextToken = 0;
        g_lanHost = g_lanClient = false;
        g_lanPeerLost = false;
        g_hostLineupReady = g_hostLoadReady = g_clientLineupReady = g_clientLoadReady = false;
    }
};

// Each wait sets this side's own flag and passes as soon as the peer's matching flag is up. The
// line-up wait also drops the old load flag, which would otherwise tell the peer that this side
// had already loaded for the new half.
TEST_F(LanWaits, APeerAlreadyArrangedPassesAtOnceAndTheOwnFlagsAreSet) {
    g_clientLineupReady = true;
    g_hostLoadReady = true;  // left over from an earlier half
    EXPECT_TRUE(WaitForPeerLineup());
    EXPECT_TRUE(g_hostLineupReady);
    EXPECT_FALSE(g_hostLoadReady);
    g_clientLoadReady = true;
    EXPECT_TRUE(WaitForPeerLoaded());
    EXPECT_TRUE(g_hostLoadReady);
    EXPECT_FALSE(g_lanPeerLost);
}

// No other machine in the session (never joined, or gone before the wait began): there is
// nobody to wait for.
TEST_F(LanWaits, AWaitWithNobodyInTheSessionEndsAtOnceAsLost) {
    g_lanHost = false;
    g_lanClient = true;
    EXPECT_FALSE(WaitForPeerLineup());
    EXPECT_TRUE(g_lanPeerLost);
    EXPECT_EQ(g_lanEndReason, kLanEndPeerLost);
    EXPECT_TRUE(g_clientLineupReady);
}

// A host waits for a client that is there but has not arranged its side: Backspace or the
// right button gives up at once, the session closes, the LAN menu will say why, and the
// client learns that the host gave up (not that the connection broke). The session keeps
// real time here: were the press not taken, the silent test peer would end the wait as lost
// within seconds.
TEST_F(LanWaits, BackspaceOrTheRightButtonGivesUpAndThePeerIsToldWhy) {
    const struct {
        const char* what;
        Msg press, release;
    } cases[] = {
        {"Backspace", {kMsgKeyDown, kVkBack, 0}, {kMsgKeyUp, kVkBack, 0}},
        {"the right button", {kMsgRButtonDown, 0, 0}, {kMsgRButtonUp, 0, 0}},
    };
    RegisterWindowClass("VRN", WndProc);
    UseRealLanClock(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const uint16_t port = FreeLanPort();
        setenv("VARNELIA_LAN_PORT", std::to_string(port).c_str(), 1);
        g_token = kTeamSetup;
        g_lanPlayerCount = 0;  // as the host lobby starts it
        LanInit();
        LanHost();
        unsetenv("VARNELIA_LAN_PORT");
        LanSession client;
        ASSERT_TRUE(client.Connect({LanSessionForTests().Instance(), 1, {kLanLoopbackIp, port}}));
        std::vector<LanEvent> clientEvents;
        auto pumpClient = [&] {
            client.Pump(1);
            for (LanEvent e; client.PollEvent(e);) clientEvents.push_back(std::move(e));
        };
        for (int i = 0; i < 200 && (!client.HasPeer() || g_lanPlayerCount < 2); ++i) {
            pumpClient();
            PumpLanSession();
        }
        ASSERT_TRUE(client.HasPeer());
        ASSERT_EQ(g_lanPlayerCount, 2);

        g_keyArmed[kArmBackspace] = 1;
        g_rightClickArmed = 1;
        PostInputMsg(c.press);
        EXPECT_FALSE(WaitForPeerLineup());
        EXPECT_TRUE(g_lanPeerLost);
        EXPECT_EQ(g_lanEndReason, kLanEndGaveUp);
        EXPECT_FALSE(LanSessionForTests().IsOpen());
        EXPECT_FALSE(Global<bool>("g_lanWaiting"));

        for (int i = 0; i < 200 && client.HasPeer(); ++i) pumpClient();
        bool toldWhy = false;
        for (const LanEvent& e : clientEvents)
            toldWhy = toldWhy || (e.type == LanEventType::DestroyPlayer && e.leaveReason == kLanLeaveGaveUp);
        EXPECT_TRUE(toldWhy);

        // The press goes up again, as the next test expects to find the input.
        PostInputMsg(c.release);
        for (Msg m; PeekMessageRemove(&m);) DispatchMsg(&m);
        TearDown();
        SetUp();
    }
    UnregisterWindowClass("VRN");
}

TEST_F(LanWaits, APeerAlreadyLostEndsTheWaitAtOnce) {
    g_lanPeerLost = true;
    EXPECT_FALSE(WaitForPeerLoaded());
}

TEST(LanWaitTexts, EachSetHasItsOwnEncoding) {
    g_big5FileSet = 1;
    const std::string big5 = PeerLineupWaitText(), big5Load = PeerLoadWaitText();
    g_big5FileSet = 0;
    const std::string gbk = PeerLineupWaitText(), gbkLoad = PeerLoadWaitText();
    char utf8[128];
    ASSERT_TRUE(CodePageToUtf8(CodePage::Gbk, gbk.c_str(), (int)gbk.size(), utf8, sizeof utf8));
    EXPECT_STREQ(utf8, "等待对战玩家安排上场球员... ");
    ASSERT_TRUE(CodePageToUtf8(CodePage::Gbk, gbkLoad.c_str(), (int)gbkLoad.size(), utf8, sizeof utf8));
    EXPECT_STREQ(utf8, "等待对战玩家读取... ");
    ASSERT_TRUE(CodePageToUtf8(CodePage::Big5, big5.c_str(), (int)big5.size(), utf8, sizeof utf8));
    EXPECT_STREQ(utf8, "等待對戰玩家安排上場球員... ");
    ASSERT_TRUE(CodePageToUtf8(CodePage::Big5, big5Load.c_str(), (int)big5Load.size(), utf8, sizeof utf8));
    EXPECT_STREQ(utf8, "等待對戰玩家讀取... ");
}
