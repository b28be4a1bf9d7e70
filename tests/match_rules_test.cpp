// The match's rules as tables: the ball out of play and the restart it places, the goal
// boxes and who is credited, the clock's pace, half time and full time by match kind, the
// goal screen's way back, the kick-off, and the result screen's way out.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include <algorithm>
#include <filesystem>

#include "core/kit/sprite.h"
#include "data/profile.h"
#include "match/goal_screen.h"
#include "match/match_load.h"
#include "match/match_rules.h"
#include "match/result_screen.h"
#include "tests/core_test_device.h"
#include "tests/match_test_pitch.h"
#include "tests/scratch_dir.h"
#include "tests/sound_lines.h"
#include "tests/test_globals.h"

namespace {

using Sounds = std::vector<std::string>;

// The table is bound by reference to the program's own global, not copied, so the expected home
// spots come from the same data the placement code is tested against. A player finds his entry
// through GetSlot(); team B keeps the entry's x and flips the sign of its z.
class MatchRules : public MatchPitchTest {
protected:
    // Team A's home spots; team B's mirror them.
    const FormationSlot (&formationSlots_)[kFormationSlotCount] =
        Global<FormationSlot[kFormationSlotCount]>("g_formationSlots");
};

// ---- Out of play ----

struct OutCase {
    const char* what;
    float x, z;
    // A holder wins over lastKicker: with owner 8 and lastKicker -1 the last toucher is 8, so team
    // A gets the throw-in.
    int owner;       // -1: the ball is free and lastKicker touched it last
    int lastKicker;
    // The fields from endLine to takerHigh are compared only in rows where out is true; whistles
    // is compared in every row.
    bool out, endLine;
    float spotX, spotZ;
    int takerLow, takerHigh;  // the taker, or the range it is drawn from
    int whistles;
};

// Footballers 0 to 5 are team A with keeper 5, 6 to 11 team B with keeper 11, and team B's goal
// lies at positive z. The lines run at x 500 and z 1000, and a ball exactly on one is still in. A
// side exit keeps z and moves x in to 450: (520, 300) restarts at (450, 300). An end exit goes to
// the 450, 950 mark of that corner: (150, 1020) off player 3 gives keeper 11 the ball at (450,
// 950).
const OutCase kOutCases[] = {
    {"throw-in for team B after team A", 520, 300, -1, 2, true, false, 450, 300, 6, 10, 1},
    {"throw-in for team A after team B", -505, -200, -1, 7, true, false, -450, -200, 0, 4, 1},
    {"a carried ball over the side line", 501, 0, 8, -1, true, false, 450, 0, 0, 4, 1},
    {"nobody kicked yet counts as team A", -600, 10, -1, -1, true, false, -450, 10, 6, 10, 1},
    {"goal kick for team B", 150, 1020, -1, 3, true, true, 450, 950, 11, 11, 1},
    {"corner for team B", 150, -1020, -1, 3, true, true, 450, -950, 6, 10, 1},
    {"goal kick for team A", -150, -1020, -1, 7, true, true, -450, -950, 5, 5, 1},
    {"corner for team A", -150, 1020, -1, 8, true, true, -450, 950, 0, 4, 1},
    {"between the posts the goal test decides", 95, 1020, -1, 3, false, false, 0, 0, 0, 0, 0},
    {"exactly on the side line is in", 500, 0, -1, 3, false, false, 0, 0, 0, 0, 0},
    {"exactly on the end line is in", 300, 1000, -1, 3, false, false, 0, 0, 0, 0, 0},
    {"over both lines: the end line wins, two whistles", -520, 1100, -1, -1, true, true, -450, 950, 11, 11, 2},
};

TEST_F(MatchRules, TheBallOutOfPlayPicksTheRestartSpotAndTaker) {
    for (const OutCase& c : kOutCases) {
        SCOPED_TRACE(c.what);
        // Rows that stay in play expect no fade and no pending restart, so nothing may be left
        // over from an earlier row that went out.
        Reset();
        g_ball->lastKicker = c.lastKicker;
        if (c.owner >= 0) Give(c.owner);
        PlaceBall(c.x, 0, c.z);
        CheckBallOutOfPlay();
        EXPECT_EQ(g_restart.pending, c.out);
        // The parentheses pick the vector's count constructor: two whistles give two equal entries
        // and zero gives an empty list, which also covers the rows that stay in play.
        EXPECT_EQ(Heard(), Sounds(c.whistles, Played(kSoundWhistle)));
        if (!c.out) {
            EXPECT_EQ(g_fading, 0);
            continue;
        }
        EXPECT_EQ(g_restart.endLine, c.endLine);
        EXPECT_EQ(g_fading, 1);
        EXPECT_EQ(g_nextToken, 10);
        EXPECT_EQ(g_pendingToken, -10);
        // With nobody having kicked, the last toucher is recorded as -1 even though the restart
        // treats it as team A and picks a taker from 6 to 10.
        EXPECT_EQ(g_restart.lastToucher, c.owner >= 0 ? c.owner : c.lastKicker);
        EXPECT_EQ(g_restart.spotX, c.spotX);
        EXPECT_EQ(g_restart.spotZ, c.spotZ);
        // A field player is drawn from a range of five, so only the bounds can be checked; for a
        // goal kick both bounds are equal and pin the keeper.
        EXPECT_GE(g_restart.taker, c.takerLow);
        EXPECT_LE(g_restart.taker, c.takerHigh);
    }
}

TEST_F(MatchRules, AThrowInPutsTheTakerOnTheBallAndHisMatesAroundTheSpot) {
    // In field order: not pending, not over the end line, last touched by 2, spot (450, 300),
    // taker 8.
    g_restart = {false, false, 2, 450.0f, 300.0f, 8};
    // The ball starts moving, airborne and locked, so the checks below show that the placement
    // clears each of these states.
    g_ball->speed = 6.0f;
    g_ball->airborne = true;
    g_ball->pickupLock = 4;
    PlaceSetPiece();
    EXPECT_TRUE(g_ball->IsFree());
    EXPECT_EQ(g_ball->pickupLock, 0);
    EXPECT_EQ(g_ball->speed, 0.0f);
    EXPECT_FALSE(g_ball->airborne);
    const Vec3 b = g_ball->GetPosition();
    EXPECT_EQ(b.x, 450.0f);
    EXPECT_EQ(b.z, 300.0f);
    EXPECT_EQ(At(8).x, 450.0f);
    EXPECT_EQ(At(8).z, 300.0f);
    // These are team B's field players without taker 8. They land on the spot's half of the pitch,
    // at most 250 from its z: 300 gives 50 to 550.
    for (int i : {6, 7, 9, 10}) {
        EXPECT_GE(At(i).x, 0.0f) << i;
        EXPECT_LE(At(i).x, 480.0f) << i;
        EXPECT_GE(At(i).z, 50.0f) << i;
        EXPECT_LE(At(i).z, 550.0f) << i;
        EXPECT_EQ(At(i).z, std::floor(At(i).z)) << "whole numbers";
    }
    // The other side and both keepers stand on their formation spots.
    for (int i : {0, 1, 2, 3, 4, 5, 11}) {
        const FormationSlot& s = formationSlots_[g_footballers[i]->GetSlot()];
        EXPECT_EQ(At(i).x, s.x) << i;
        EXPECT_EQ(At(i).z, i <= 5 ? s.z : -s.z) << i;
    }
}

TEST_F(MatchRules, ACornerKeepsTheMatesOnThePitch) {
    // Last touched by 8, so team A's player 2 takes the corner at negative x and his mates belong
    // between x -480 and 0.
    g_restart = {false, true, 8, -450.0f, 950.0f, 2};
    PlaceSetPiece();
    EXPECT_EQ(At(2).x, -450.0f);
    for (int i : {0, 1, 3, 4}) {
        EXPECT_LE(At(i).x, 0.0f) << i;
        EXPECT_GE(At(i).x, -480.0f) << i;
        EXPECT_GE(At(i).z, 700.0f) << i;
        // The reach of 250 around z 950 would run to 1200; the end line cuts it off at 1000, while
        // the lower end stays at 700.
        EXPECT_LE(At(i).z, 1000.0f) << i;
    }
}

TEST_F(MatchRules, AGoalKickPutsTheBallBeforeTheKeeperAndEveryoneHome) {
    for (int taker : {5, 11}) {
        // Both keepers get the same stored spot, which shows that for a goal kick the ball's place
        // follows from the taker: x 0 and z -980 for keeper 5, 980 for keeper 11.
        g_restart = {false, true, 3, 450.0f, 950.0f, taker};
        // Moved away from home first, so that the check on player 2 proves he was sent back and
        // not merely left standing.
        Put(2, 300, 300);
        PlaceSetPiece();
        const Vec3 b = g_ball->GetPosition();
        EXPECT_EQ(b.x, 0.0f);
        EXPECT_EQ(b.z, taker == 5 ? -980.0f : 980.0f);
        const Vec3 keeper = At(taker);
        EXPECT_EQ(std::fabs(keeper.z - b.z), 20.0f) << "within the duel's reach";
        EXPECT_EQ(At(2).z, formationSlots_[g_footballers[2]->GetSlot()].z);
    }
}

// ---- Goals ----

struct GoalCase {
    float x, y, z;
    int scoringSide;  // -1 none, 0 team B (into team A's goal), 1 team A
};

TEST_F(MatchRules, TheGoalBoxesCountOnlyABallInsideTheMouth) {
    // A goal needs |x| below 89, y below 100 and |z| between 1010 and 1080, with the limits
    // themselves outside: 88.9 counts and 89 does not, 1079 counts and 1080 does not. The sign of
    // z picks the side that scores.
    const GoalCase cases[] = {
        {0, 0, 1050, 1},    {0, 0, -1050, 0},   {88.9f, 0, 1050, 1}, {-88.9f, 99, -1079, 0},
        {89, 0, 1050, -1},  {95, 0, 1020, -1},  {0, 100, 1050, -1},  {0, 0, 1010, -1},
        {0, 0, 1080, -1},   {0, 0, -1010, -1},  {0, 0, 900, -1},     {-89, 0, -1050, -1},
    };
    for (const GoalCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.z);
        Reset();
        PlaceBall(c.x, c.y, c.z);
        CheckGoal();
        EXPECT_EQ(g_goalScored, c.scoringSide >= 0);
        // A scoringSide of -1 matches neither comparison, so both scores are expected to stay 0.
        EXPECT_EQ(g_goals.teamB, c.scoringSide == 0 ? 1 : 0);
        EXPECT_EQ(g_goals.teamA, c.scoringSide == 1 ? 1 : 0);
        EXPECT_EQ(Heard(), c.scoringSide >= 0 ? Sounds{Played(kSoundGoalCheer)} : Sounds{});
    }
    // The ball at x 95, z 1020 is not out of play either: the posts decide.
    Reset();
    PlaceBall(95, 0, 1020);
    CheckBallOutOfPlay();
    EXPECT_FALSE(g_restart.pending);
}

TEST_F(MatchRules, TheScorerIsTheHolderTheLastKickerOrTheDuelShooter) {
    struct Case {
        int owner, lastKicker, duelShooter, scorer;
    };
    // The order of credit is the holder, then the last kicker, and the duel's shooter when a free
    // ball was last kicked by a keeper, 5 or 11. With owner -1, lastKicker 11 and duelShooter 2
    // the goal goes to 2; with lastKicker 8 the shooter is ignored.
    const Case cases[] = {
        {3, 1, 4, 3},     // carried in
        {-1, 8, 2, 8},    // an own goal by team B still credits its kicker
        {-1, 11, 2, 2},   // the keeper who faced the shot in a duel: the shooter scored
        {-1, 5, 9, 9},
        {11, 11, 2, 11},  // a keeper carrying the ball in is credited himself
        {-1, -1, 2, -1},  // nobody kicked yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "owner " << c.owner << " lastKicker " << c.lastKicker);
        Reset();
        g_ball->lastKicker = c.lastKicker;
        if (c.owner >= 0) Give(c.owner);
        g_duelShooter = c.duelShooter;
        PlaceBall(0, 0, 1040);
        CheckGoal();
        EXPECT_EQ(g_scorer, c.scorer);
        // The ball is in the goal at positive z in each row, so team A gets the point whoever is
        // credited, even when that is nobody.
        EXPECT_EQ(g_goals.teamA, 1);
    }
}

TEST_F(MatchRules, TheGoalScreensEnterClearsTheGoalAndAsksForTheKickOff) {
    g_goalScored = true;
    g_keyDown[kKeyEnter] = 1;
    g_keyArmed[kArmEnter] = 0;  // held since before: no press
    GoalSceneInput();
    EXPECT_EQ(g_fading, 0);
    // The key must be seen up for one call before it counts again; the call after this line arms
    // it, and the next key down is the press.
    g_keyDown[kKeyEnter] = 0;
    GoalSceneInput();
    g_keyDown[kKeyEnter] = 1;
    GoalSceneInput();
    EXPECT_EQ(g_fading, 1);
    EXPECT_EQ(g_nextToken, 10);
    EXPECT_FALSE(g_goalScored);

    // The LAN client waits for the host to clear the goal.
    Reset();
    g_lanClient = true;
    g_goalScored = true;
    g_keyDown[kKeyEnter] = 1;
    GoalSceneInput();
    EXPECT_EQ(g_fading, 0);
    // Stands for the host's update: the cleared flag, not the Enter still held, starts the
    // client's change, and its token is -10 where the host's side uses 10.
    g_goalScored = false;
    GoalSceneInput();
    EXPECT_EQ(g_fading, 1);
    EXPECT_EQ(g_nextToken, -10);
}

TEST_F(MatchRules, TheKickOffPutsAFreeBallAtTheCentreAndTheTeamsHome) {
    Give(3);
    // Player and ball are both moved away from the centre and from home, so that the reset has
    // something to undo.
    Put(3, 40, 500);
    g_ball->SetPosition(40, 0, 515);
    ResetKickOff();
    EXPECT_TRUE(g_ball->IsFree());
    const Vec3 b = g_ball->GetPosition();
    EXPECT_EQ(b.x, 0.0f);
    EXPECT_EQ(b.y, 0.0f);
    EXPECT_EQ(b.z, 0.0f);
    EXPECT_EQ(At(3).z, formationSlots_[g_footballers[3]->GetSlot()].z);
}

// ---- The clock ----

TEST_F(MatchRules, AGameMinuteIs180MatchFrames) {
    // Three frames make a second and 60 seconds a minute, 180 frames in all. After 179 the clock
    // shows 59 seconds with two frames counted, and one more call carries through to the minute.
    for (int i = 0; i < 179; ++i) UpdateMatchClock();
    EXPECT_EQ(g_clock.minutes, 0);
    EXPECT_EQ(g_clock.seconds, 59);
    UpdateMatchClock();
    EXPECT_EQ(g_clock.minutes, 1);
    EXPECT_EQ(g_clock.seconds, 0);
    EXPECT_EQ(g_clock.frame, 0);
    for (int i = 0; i < 3; ++i) UpdateMatchClock();
    EXPECT_EQ(g_clock.seconds, 1) << "a game second is three frames";
}

TEST_F(MatchRules, TheClockStandsStillInADuelAndTheKeeperPhase) {
    // Two frames short of minute 11, so a clock that ran during the 50 calls below would be caught
    // at once. The two calls after the duel is cleared complete the minute.
    g_clock.frame = 1;
    g_clock.seconds = 59;
    g_clock.minutes = 10;
    // Pass 0 sets the active flag alone and pass 1 the frozen flag alone, so each must stop the
    // clock by itself.
    for (int phase = 0; phase < 2; ++phase) {
        g_duel = {};
        (phase ? g_duel.frozen : g_duel.active) = true;
        for (int i = 0; i < 50; ++i) UpdateMatchClock();
        EXPECT_EQ(g_clock.frame, 1);
        EXPECT_EQ(g_clock.seconds, 59);
        EXPECT_EQ(g_clock.minutes, 10);
    }
    g_duel = {};
    UpdateMatchClock();
    UpdateMatchClock();
    EXPECT_EQ(g_clock.minutes, 11);
}

struct HalfTimeCase {
    const char* what;
    bool exhibition, friendly, chapter, lanHost;
    int teamBId;
    bool fading;
    int nextToken, pendingToken;
};

TEST_F(MatchRules, HalfTimeLeadsWhereTheMatchKindGoes) {
    // For a chapter match the next token depends on teamBId; exhibition and friendly matches go to
    // 3 whatever the id. The LAN host also sets the pending token to 3, where the other rows leave
    // it 0.
    const HalfTimeCase cases[] = {
        {"exhibition", true, false, false, false, 5, true, 3, 0},
        {"friendly", false, true, false, false, 5, true, 3, 0},
        {"chapter against id 1", false, false, true, false, 1, true, 52, 0},
        {"chapter against id 3", false, false, true, false, 3, true, 55, 0},
        {"chapter against id 2", false, false, true, false, 2, true, 73, 0},
        {"chapter against id 9", false, false, true, false, 9, true, 76, 0},
        {"an exhibition flag overrides the chapter", true, false, true, false, 3, true, 3, 0},
        {"LAN host", false, false, false, true, 19, true, 3, 3},
    };
    for (const HalfTimeCase& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        g_exhibitionMatch = c.exhibition;
        g_friendlyMatch = c.friendly;
        g_chapterMatch = c.chapter;
        g_lanHost = c.lanHost;
        g_teamBId = c.teamBId;
        // One frame before minute 45: the next call carries frame 2 and second 59 over into it.
        g_clock.frame = 2;
        g_clock.seconds = 59;
        g_clock.minutes = 44;
        UpdateMatchClock();
        EXPECT_EQ(g_clock.minutes, 45);
        EXPECT_TRUE(g_halfFlags.halfTime);
        EXPECT_FALSE(g_halfFlags.fullTime);
        EXPECT_EQ(g_fading, c.fading);
        EXPECT_EQ(g_nextToken, c.nextToken);
        EXPECT_EQ(g_pendingToken, c.pendingToken);
        // Heard() hands over the sounds since its last call and forgets them, which is why the
        // second check below expects an empty list.
        EXPECT_EQ(Heard(), Sounds{Played(kSoundWhistle)});
        // Once only.
        g_fading = 0;
        UpdateMatchClock();
        EXPECT_EQ(g_fading, 0);
        EXPECT_EQ(Heard(), Sounds{});
    }
}

TEST_F(MatchRules, HalfTimeStoresTheGaugesForTheSecondHalf) {
    // The two sides get separate id ranges, 20 to 29 and 80 to 89, so no record is shared and a
    // value stored under the wrong side would be visible.
    for (int i = 0; i < 10; ++i) {
        g_lineupA[i] = 20 + i;
        g_lineupB[i] = 80 + i;
    }
    for (int i = 0; i < kFootballerCount; ++i) {
        g_footballers[i]->hp = 1000 + i;
        g_footballers[i]->mp = 200 + i;
    }
    g_exhibitionMatch = 1;
    g_clock.frame = 2;
    g_clock.seconds = 59;
    g_clock.minutes = 44;
    UpdateMatchClock();
    // Record 22 is g_lineupA[2], footballer 2 with 1002 hit points. For team B the lineup index
    // starts again at 0: record 80 is footballer 6 with 1006, and record 85 is keeper 11 with 206
    // + 5 = 211 magic points.
    EXPECT_EQ(g_characters[22].teamAHp, 1002);
    EXPECT_EQ(g_characters[25].teamAMp, 205);
    EXPECT_EQ(g_characters[80].teamBHp, 1006);
    EXPECT_EQ(g_characters[85].teamBMp, 211);
}

TEST_F(MatchRules, FullTimeComesAtMinute90OfTheSecondHalfOnly) {
    g_exhibitionMatch = 1;
    g_clock.frame = 2;
    g_clock.seconds = 59;
    g_clock.minutes = 89;
    g_firstHalf = true;
    // With half time already marked, neither the 45 nor the 90 minute rule may fire while
    // g_firstHalf is still set.
    g_halfFlags.halfTime = true;  // the first half that ran on (its change still fading)
    UpdateMatchClock();
    EXPECT_FALSE(g_halfFlags.fullTime);
    EXPECT_EQ(g_fading, 0);

    Reset();
    g_exhibitionMatch = 1;
    g_firstHalf = false;
    g_clock.frame = 2;
    g_clock.seconds = 59;
    g_clock.minutes = 44;
    UpdateMatchClock();
    // In the second half minute 45 passes without a flag or a fade; the clock is then moved on to
    // just before minute 90 in the same match.
    EXPECT_FALSE(g_halfFlags.halfTime) << "no second half time";
    EXPECT_EQ(g_fading, 0);
    g_clock.frame = 2;
    g_clock.seconds = 59;
    g_clock.minutes = 89;
    UpdateMatchClock();
    EXPECT_TRUE(g_halfFlags.fullTime);
    EXPECT_EQ(g_fading, 1);
    EXPECT_EQ(g_nextToken, 13);
    EXPECT_EQ(g_pendingToken, 13);
    EXPECT_EQ(Heard(), Sounds{Played(kSoundWhistle)});
    g_fading = 0;
    UpdateMatchClock();
    EXPECT_EQ(g_fading, 0) << "once only";
}

// ---- The result screen's way out ----

struct ResultCase {
    const char* what;
    bool exhibition, friendly, chapter, lanHost, lanClient;
    int teamBId, goalsA, goalsB;
    // The billboard's frame is 4 for a win, 2 for a draw and 3 for a defeat, seen from the local
    // player's side.
    int nextToken, scoreGain, frame;
};

TEST_F(MatchRules, TheResultScreensEnterLeadsWhereTheMatchKindGoes) {
    // The prize of 700 is added here for the friendly and for the drawn chapter match, taking the
    // score from 1000 to 1700. The won chapter match adds nothing and goes to token 56. For the
    // LAN client the frame is turned round: 1 to 0 for team A is shown as 3.
    const ResultCase cases[] = {
        {"exhibition win", true, false, false, false, false, 5, 3, 1, 1, 0, 4},
        {"exhibition draw", true, false, false, false, false, 5, 2, 2, 1, 0, 2},
        {"friendly defeat adds the prize", false, true, false, false, false, 5, 0, 1, 50, 700, 3},
        {"won chapter against id 3: the dialogue adds it later", false, false, true, false, false, 3, 2, 0, 56, 0, 4},
        {"drawn chapter: the prize, the title menu", false, false, true, false, false, 3, 1, 1, 1, 700, 2},
        {"LAN host", false, false, false, true, false, 19, 1, 0, 1, 0, 4},
        {"LAN client sees the host's win as a defeat", false, false, false, false, true, 18, 1, 0, 1, 0, 3},
    };
    for (const ResultCase& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        g_exhibitionMatch = c.exhibition;
        g_friendlyMatch = c.friendly;
        g_chapterMatch = c.chapter;
        g_lanHost = c.lanHost;
        g_lanClient = c.lanClient;
        g_teamBId = c.teamBId;
        g_goals.teamA = c.goalsA;
        g_goals.teamB = c.goalsB;
        g_lastPrize = 700;
        g_storyScore = 1000;
        EXPECT_EQ(ResultBillboardFrame(), c.frame);
        g_keyDown[kKeyEnter] = 1;
        HandleResultScreenKeys();
        EXPECT_EQ(g_fading, 1);
        EXPECT_EQ(g_nextToken, c.nextToken);
        EXPECT_EQ(g_storyScore, 1000 + c.scoreGain);
    }
}

// ---- The goal screen's faces ----

// The goal screen on the offscreen device with a plain picture for each face sheet: the
// scorer's face first, his side's other field players below it in index order.
class GoalScreenFaces : public MatchPitchTest {
protected:
    // Built before SetUp fills the table and destroyed after TearDown has deleted the two sheets,
    // so it spans the whole time the test's sprites are in g_matchUiSprites.
    PutBack<decltype(g_matchUiSprites)> foundUi_{g_matchUiSprites};

    void SetUp() override {
        MatchPitchTest::SetUp();
        ASSERT_NE(CoreTestDevice(), nullptr);
        // The sheet names its texture relative to the data folder: a scratch one here.
        const std::filesystem::path fixtures = std::filesystem::path(VN_FIXTURE_DIR) / "zef";
        // Both sheets are copies of one picture; the different file names are what lets a traced
        // draw be told apart as team A's or team B's.
        std::filesystem::copy_file(fixtures / "quad.zef", "a.zef");
        std::filesystem::copy_file(fixtures / "quad.zef", "b.zef");
        std::filesystem::copy_file(fixtures / "quad.bmp", "quad.bmp");
        for (int slot : {kUiFacesA, kUiFacesB}) {
            g_matchUiSprites[slot] = new Sprite();
            g_matchUiSprites[slot]->LoadFromText(slot == kUiFacesA ? "a.zef" : "b.zef", g_device, 0);
            // One texture slot for each of a side's five field players, so the slot number in a
            // traced draw is the player's index within his team.
            for (int face = 0; face < 5; ++face) g_matchUiSprites[slot]->LoadExtraTexture(g_device, "quad.bmp", face, 0);
        }
    }
    void TearDown() override {
        for (int slot : {kUiFacesA, kUiFacesB}) delete g_matchUiSprites[slot];
        MatchPitchTest::TearDown();
    }
    // The face draws of one goal-screen frame: "sheet slot x y" each, sheet a or b.
    std::vector<std::string> Faces() {
        FrameGoal();
        std::vector<std::string> out;
        for (const std::string& l : TraceLastFrameDraws()) {
            std::istringstream in(l);
            std::string kind, file, word, slot, x, y;
            in >> kind >> file >> word >> slot >> word >> x >> y;
            // The labels read into word are thrown away and the numbers stay text, so the expected
            // strings must match the trace's spelling exactly. Draws from other sheets are left
            // out.
            if (file == "a.zef" || file == "b.zef") out.push_back(file.substr(0, 1) + " " + slot + " " + x + " " + y);
        }
        return out;
    }
    ScratchDir scratch_{"vn-goal-faces-"};
};

TEST_F(GoalScreenFaces, TeamBsScorerComesFirstAndHisMatesFollowBelow) {
    // Player 8 is index 2 of team B, 8 - 6, so his face comes first at x 5. Mates 0, 1, 3 and 4
    // follow at x -11, each 5 lower than the one before, with no gap where the scorer is skipped.
    g_scorer = 8;
    EXPECT_EQ(Faces(), (Sounds{"b 2 5 108", "b 0 -11 108", "b 1 -11 103", "b 3 -11 98", "b 4 -11 93"}));
    g_scorer = 3;
    EXPECT_EQ(Faces(), (Sounds{"a 3 5 108", "a 0 -11 108", "a 1 -11 103", "a 2 -11 98", "a 4 -11 93"}));
    g_scorer = -1;  // nobody kicked: the first player is shown
    EXPECT_EQ(Faces(), (Sounds{"a 0 5 108", "a 1 -11 108", "a 2 -11 103", "a 3 -11 98", "a 4 -11 93"}));
    // Drawing the frame writes the fallback back: the scorer of -1 has become player 0.
    EXPECT_EQ(g_scorer, 0);
}

}  // namespace
