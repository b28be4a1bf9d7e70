// The shot against the keeper as a player meets it: the duel starting within reach, the
// save against the shot with its three outcomes and their costs, the human's hammering of
// Down and the button, the computer keeper's bonus by difficulty, the numbers on screen,
// and the keeper phase after a catch with its distribution by V, C or by chance.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/page_file.h"
#include "core/text.h"
#include "data/profile.h"
#include "match/match_camera.h"
#include "match/shot_duel.h"
#include "tests/match_test_pitch.h"
#include "tests/sound_lines.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// Fixture for the duel tests on top of the pitch fixture. The usual order in a test is Reset,
// PlaceFormation, ShotAt, StartShotDuel, then RunShotDuel once per frame. Values such as
// g_duel.bonus have to be set after StartShotDuel, because starting a duel clears them.
class MatchDuel : public MatchPitchTest {
protected:
    void SetUp() override {
        MatchPitchTest::SetUp();
        g_frameSkip = {};
        g_exhibitionMatch = 1;
        g_optionDifficulty = 0;
        g_noKeeperSkill = true;
        g_specialSave = {};
        // The doubled percent signs are eaten by snprintf, so the rows hold a live "%d" for the
        // duel to fill in: "Shot %d", "Save %d" and "%d%%", the last shown as for instance "100%".
        std::snprintf(g_setPieceLabels[0], 20, "Shot %%d");
        std::snprintf(g_setPieceLabels[1], 20, "Save %%d");
        std::snprintf(g_setPieceLabels[2], 20, "%%d%%%%");
        SetCatching(kKeeperA, 60);
        SetCatching(kKeeperB, 60);
        for (int k : {kKeeperA, kKeeperB}) {
            g_footballers[k]->pass = 100;
            g_footballers[k]->DeriveStats();
        }
        // Closes the current frame of the draw trace, so that nothing drawn during set-up turns up
        // in the first TextsDrawn of a test.
        TraceFramePresented();
    }
    // A fresh kick-off, with the difficulty read from the options as in an exhibition.
    void Reset() {
        MatchPitchTest::Reset();
        g_exhibitionMatch = 1;
    }
    Footballer* F(int i) { return g_footballers[i]; }
    // DeriveStats has to follow each change of a base stat, or values computed from the old one
    // would stay in use.
    void SetCatching(int k, int32_t c) {
        F(k)->catching = c;
        F(k)->DeriveStats();
    }
    int32_t FullHp(int k) { return F(k)->stamina * kHpPerStamina; }

    // A shot of player 8 (or 2 at keeper 11) flying at the keeper, in his reach.
    void ShotAt(int keeper, int32_t impact, float speed) {
        const Vec3 at = At(keeper);
        g_ball->SetOwner(-1);
        // The ball is put 10 to the side and 10 in front of the keeper, about 14.1 away over the
        // ground and so inside the reach of 30. Keeper 5 stands at the negative z end, so "in
        // front" is +z for him and -z for keeper 11.
        g_ball->SetPosition(at.x + 10, 20, at.z + (keeper == kKeeperA ? 10.0f : -10.0f));
        g_ball->airborne = true;
        g_ball->impact = impact;
        g_ball->SetSpeed(speed);
        // Direction 0 points along +z and pi along -z, so each shot flies towards its keeper's
        // end.
        g_ball->SetDirection(keeper == kKeeperA ? kPi : 0.0f);
        g_ball->lastKicker = keeper == kKeeperA ? 8 : 2;
    }
    // Runs the duel's frames until it ends; the number of frames it took.
    int RunDuel() {
        int frames = 0;
        // The cap stops a duel that never ends from hanging the run; the returned 1000 then fails
        // the frame count checks.
        while (g_duel.active && frames < 1000) {
            RunShotDuel();
            ++frames;
        }
        return frames;
    }
    std::vector<std::string> TextsDrawn() {
        // Presenting the frame moves what was drawn since the previous present into the last
        // frame's trace. Each call therefore returns only the texts drawn since the call before,
        // in drawing order.
        TraceFramePresented();
        std::vector<std::string> texts;
        // A trace line reads "text", the words, then " at " and the rest. The cut falls at the
        // first " at ", so a label containing that word would come back shortened.
        for (const std::string& line : TraceLastFrameDraws())
            if (line.rfind("text ", 0) == 0) texts.push_back(line.substr(5, line.find(" at ") - 5));
        return texts;
    }
};

TEST_F(MatchDuel, ABallWithinThirtyOfAKeeperStartsTheDuelWhateverItsHeightOrOwner) {
    const Vec3 k = At(kKeeperA);
    struct Case {
        float dx, dz, y;
        int owner;
        bool starts;
    };
    // The limit is exclusive: 29.9 starts a duel, 30 does not. The third case is about 25.5 away
    // on the ground (18 by 18) and 90 high, and still starts, so only x and z count.
    const Case cases[] = {{29.9f, 0, 0, -1, true}, {30, 0, 0, -1, false}, {18, 18, 90, -1, true},
                          {0, 20, 0, 8, true},     {0, 31, 0, 8, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dz);
        Reset();
        g_ball->SetPosition(k.x + c.dx, c.y, k.z + c.dz);
        if (c.owner >= 0) Give(c.owner);
        // A leftover bonus, there to prove that starting a duel resets it to 0.
        g_duel.bonus = 9;
        StartShotDuel();
        EXPECT_EQ(g_duel.active, c.starts);
        EXPECT_EQ(g_duel.frozen, c.starts);
        if (!c.starts) continue;
        EXPECT_EQ(g_duel.keeper, kKeeperA);
        EXPECT_EQ(g_duel.timer, 120);
        EXPECT_EQ(g_duel.bonus, 0);
        EXPECT_EQ(Heard(), (std::vector<std::string>{Played(kSoundShing)}));
    }
    // Both keepers in reach: keeper 11's duel replaces keeper 5's, the sound plays twice.
    Reset();
    // The keepers stand 20 apart with the ball midway, 10 from each. Both checks succeed one after
    // the other, and the later one, for keeper 11, keeps the duel.
    Put(kKeeperB, k.x + 20, k.z);
    g_ball->SetPosition(k.x + 10, 0, k.z);
    StartShotDuel();
    EXPECT_EQ(g_duel.keeper, kKeeperB);
    EXPECT_EQ(Heard(), (std::vector<std::string>{Played(kSoundShing), Played(kSoundShing)}));
}

// The save here is 60 * (20 + 80) / 100 = 60. An impact of at least the save beats the keeper, one
// of at most half of it (30) is caught, and anything between is parried. The cases sit on both
// sides of each limit: 30 and 31, 59 and 60.
TEST_F(MatchDuel, CatchingSixtyAtFullHitPointsParriesFortyFiveCatchesThirtyAndIsBeatenBySixty) {
    enum Outcome { kBeaten, kParried, kCaught };
    struct Case {
        int keeper;
        int32_t impact;
        Outcome outcome;
    };
    const Case cases[] = {{5, 45, kParried}, {5, 30, kCaught}, {5, 60, kBeaten}, {5, 31, kParried},
                          {5, 59, kParried}, {5, 0, kCaught},  {5, 200, kBeaten}, {11, 45, kParried}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keeper << " against " << c.impact);
        Reset();
        PlaceFormation();
        // At this difficulty keeper 11 draws a bonus from 15 to 25, so his save lies between 57
        // and 63 and half of it between 28 and 31. An impact of 45 is a parry whatever he draws.
        g_optionDifficulty = 1;
        F(c.keeper)->hp = FullHp(c.keeper);
        ShotAt(c.keeper, c.impact, 12);
        StartShotDuel();
        ASSERT_TRUE(g_duel.active);
        g_duel.bonus = 20;
        // Throws away the sound of the duel's start, so that the parry case below hears only its
        // own.
        Heard();
        const float direction = g_ball->GetDirection();
        int frames = 0;
        if (c.keeper == kKeeperA) {
            frames = RunDuel();
            EXPECT_EQ(g_duelGauge[0], 60) << "save";
            EXPECT_EQ(g_duelGauge[2], 20);
        } else {
            // The computer's keeper draws a new bonus every frame; the last frame decides.
            while (g_duel.active && frames < 1000) {
                RunShotDuel();
                ++frames;
            }
            // The gauge still holds the bonus of the deciding frame, so the save can be recomputed
            // from it in whole numbers: a bonus of 17 gives 60 * 97 / 100 = 58.
            const int32_t save = 60 * (g_duelGauge[2] + 80) / 100;
            EXPECT_EQ(g_duelGauge[0], save);
        }
        // The timer starts at 120 and the first frame leaves 119, so it reaches 0 after 120 frames
        // and the outcome falls on the next.
        EXPECT_EQ(frames, 121) << "a full duel is decided on its 121st frame";
        EXPECT_EQ(g_duelGauge[1], c.impact);
        EXPECT_EQ(g_duelShooter, c.keeper == kKeeperA ? 8 : 2);
        // The keeper becomes the last kicker in all three outcomes, even when beaten; the shooter
        // survives only in g_duelShooter.
        EXPECT_EQ(g_ball->lastKicker, c.keeper);
        EXPECT_FALSE(g_ball->IsAirborne());
        EXPECT_FALSE(g_duel.active);
        const int32_t lost = FullHp(c.keeper) - F(c.keeper)->hp;
        switch (c.outcome) {
        case kBeaten:
            EXPECT_FALSE(g_duel.frozen);
            EXPECT_EQ(g_keeperPause, 60);
            EXPECT_EQ(g_emotion[c.keeper], 3);
            EXPECT_EQ(g_emotionTimer[c.keeper], 40);
            EXPECT_EQ(lost, 750);
            EXPECT_EQ(g_ball->GetDirection(), direction) << "the ball flies on";
            EXPECT_EQ(g_ball->GetOwner(), -1);
            break;
        case kParried:
            EXPECT_FALSE(g_duel.frozen);
            EXPECT_EQ(g_keeperPause, 30);
            EXPECT_EQ(g_emotion[c.keeper], 1);
            EXPECT_EQ(g_emotionTimer[c.keeper], 100);
            EXPECT_EQ(lost, 750);
            // Pi minus the direction mirrors the flight in z and keeps its x part: a shot at pi
            // returns at 0. The speed of 12 is halved to 6.
            EXPECT_FLOAT_EQ(g_ball->GetDirection(), kPi - direction);
            EXPECT_FLOAT_EQ(g_ball->GetSpeed(), 6.0f);
            EXPECT_EQ(Heard(), (std::vector<std::string>{Played(kSoundShing)}));
            break;
        case kCaught:
            // Only a catch leaves the match frozen, and it costs twice the hit points of a parry
            // or a goal-bound miss.
            EXPECT_TRUE(g_duel.frozen) << "the keeper phase";
            EXPECT_EQ(g_keeperPause, 0);
            EXPECT_EQ(g_ball->GetOwner(), c.keeper);
            EXPECT_EQ(g_emotion[c.keeper], 5);
            EXPECT_EQ(g_emotionTimer[c.keeper], 100);
            EXPECT_EQ(lost, 1500);
            break;
        }
    }
}

TEST_F(MatchDuel, TheSaveScalesWithHitPointsAndTheBonusAndAKeeperOfStaminaZeroCountsAsFresh) {
    struct Case {
        int32_t catching, stamina, hp, bonus, save;
    };
    // The save is worked out in two steps, each cut to a whole number: catching * hp / full hit
    // points, then times (bonus + 80) / 100. The case with 19999 of 20000 shows the order: 99
    // becomes 98, and 98 * 80 / 100 gives 78, where a single cut at the end would give 79. With
    // stamina 0 full hit points are 0 too, so the first step leaves catching unreduced: 60 * 80 /
    // 100 = 48.
    const Case cases[] = {
        {60, 50, 20000, 20, 60}, {60, 50, 10000, 20, 30}, {60, 50, 10000, 0, 24},
        {60, 50, 10000, 40, 36}, {60, 50, 1, 20, 0},      {99, 50, 19999, 0, 78},
        {60, 0, 0, 20, 60},      {60, 0, 5000, 0, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stamina " << c.stamina << " hp " << c.hp << " bonus " << c.bonus);
        Reset();
        PlaceFormation();
        SetCatching(kKeeperA, c.catching);
        F(kKeeperA)->stamina = c.stamina;
        F(kKeeperA)->hp = c.hp;
        ShotAt(kKeeperA, 1000, 12);
        StartShotDuel();
        g_duel.bonus = c.bonus;
        // One frame is enough, since the gauges are filled on every frame of the duel and not just
        // on the deciding one.
        RunShotDuel();
        EXPECT_EQ(g_duelGauge[0], c.save);
        EXPECT_EQ(g_duel.timer, 119);
    }
}

TEST_F(MatchDuel, ASlowBallOrADribblersBallIsTakenAtOnceWithoutCost) {
    struct Case {
        float speed;
        int owner;
        bool atOnce;
    };
    // A free ball is taken at once only below speed 5; exactly 5 already runs the full duel. An
    // owned ball is taken at once at any speed, as the case with speed 12 shows.
    const Case cases[] = {{4, -1, true}, {4.99f, -1, true}, {5, -1, false}, {12, 8, true}, {0, 9, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " owner " << c.owner);
        Reset();
        PlaceFormation();
        ShotAt(kKeeperA, 500, c.speed);  // a shot that would beat him
        if (c.owner >= 0) {
            // The dribbler stands 10 by 25 from the keeper, about 26.9 away and so still within
            // the reach of 30.
            Put(c.owner, At(kKeeperA).x + 10, At(kKeeperA).z + 25);
            Give(c.owner);
        }
        StartShotDuel();
        ASSERT_TRUE(g_duel.active);
        RunShotDuel();
        EXPECT_EQ(!g_duel.active, c.atOnce);
        if (!c.atOnce) continue;
        EXPECT_EQ(g_ball->GetOwner(), kKeeperA);
        EXPECT_TRUE(g_duel.frozen);
        EXPECT_EQ(F(kKeeperA)->hp, FullHp(kKeeperA)) << "no hit points for a ball no shot drove";
        EXPECT_EQ(g_emotion[kKeeperA], 5);
    }
}

TEST_F(MatchDuel, TheHumansKeeperGainsOnlyByPressesAndTheComputersDrawsByDifficulty) {
    // Keeper 5: RunShotDuel leaves the bonus to the presses.
    ShotAt(kKeeperA, 45, 12);
    StartShotDuel();
    // No input is fed in these frames, so a bonus other than 0 could only come from RunShotDuel
    // itself.
    for (int frame = 0; frame < 30; ++frame) RunShotDuel();
    EXPECT_EQ(g_duel.bonus, 0);

    struct Case {
        int32_t difficulty, lo, hi;
    };
    const Case cases[] = {{0, 5, 10}, {1, 15, 25}, {2, 25, 35}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        Reset();
        PlaceFormation();
        g_optionDifficulty = c.difficulty;
        ShotAt(kKeeperB, 45, 12);
        StartShotDuel();
        int lo = 1000, hi = -1000;
        // The 100 frames stay below the 121 of a full duel, so each one draws a bonus. They are
        // also enough for both ends of the widest range, 11 values, to be expected; the checks
        // demand the exact limits, both included.
        for (int frame = 0; frame < 100; ++frame) {
            RunShotDuel();
            lo = std::min(lo, g_duel.bonus);
            hi = std::max(hi, g_duel.bonus);
        }
        EXPECT_EQ(lo, c.lo);
        EXPECT_EQ(hi, c.hi);
    }
    // On a LAN host keeper 11's bonus is the peer's.
    Reset();
    PlaceFormation();
    g_lanHost = true;
    g_duel.peerBonus = 17;
    ShotAt(kKeeperB, 45, 12);
    StartShotDuel();
    // Set again after the start, so the check does not depend on what starting a duel does to the
    // peer's bonus.
    g_duel.peerBonus = 17;
    RunShotDuel();
    EXPECT_EQ(g_duel.bonus, 17);
    g_lanHost = false;
}

TEST_F(MatchDuel, DownAndTheButtonEachCountOncePerPressAndTogetherNothing) {
    struct Step {
        bool down, left;
        int32_t bonus;  // after the frame
    };
    // A press of Down adds 1 and a press of the button adds 2, and holding either adds nothing
    // more. A frame with both held adds nothing but counts as a release: in the ninth step the
    // button, never let go, scores again and takes the bonus from 4 to 6.
    const Step steps[] = {
        {true, false, 1},  {true, false, 1},  {false, false, 1}, {true, false, 2}, {false, true, 4},
        {false, true, 4},  {true, true, 4},   {true, true, 4},   {false, true, 6}, {true, false, 7},
        {false, false, 7}, {false, true, 9},
    };
    ShotAt(kKeeperA, 45, 12);
    StartShotDuel();
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(n++);
        g_keyDown[kKeyDown] = s.down;
        g_leftButton = s.left;
        DuelInput();
        EXPECT_EQ(g_duel.bonus, s.bonus);
    }
}

TEST_F(MatchDuel, TheNumbersAreShownWithTheRowsAsTheyStandAndDangerOnlyWhileTheShotLeads) {
    struct Case {
        const char* row;
        int32_t value;
        const char* shown;
    };
    // Only the first "%d" is replaced, "%%" becomes one percent sign, and other conversions such
    // as "%s" or "%n" stay as plain text. The row is read from left to right, so in "%%d %d" the
    // first pair is used up and its "d" is an ordinary letter.
    const Case cases[] = {
        {"Shot %d", 45, "Shot 45"},     {"%d%%", 7, "7%"},           {"100% %d", 5, "100% 5"},
        {"%s %d", 3, "%s 3"},           {"%n%d", 3, "%n3"},          {"no number", 9, "no number"},
        {"%d and %d", 1, "1 and %d"},   {"%", 2, "%"},               {"-%d-", -12, "--12-"},
        {"%%d %d", 8, "%d 8"},          {"%%%d", 6, "%6"},           {"%d%", 3, "3%"},
    };
    for (const Case& c : cases) {
        char out[64];
        FormatDuelText(c.row, 20, c.value, out, sizeof out);
        EXPECT_STREQ(out, c.shown);
    }
    // A row that fills its 20 bytes with no terminator is read up to them only.
    char row[20];
    std::memset(row, 'x', sizeof row);
    std::memcpy(row, "%d", 2);
    char out[64];
    FormatDuelText(row, sizeof row, 4, out, sizeof out);
    EXPECT_EQ(std::string(out), "4" + std::string(18, 'x'));
    // Six bytes of output hold five characters and the terminator, so the text is cut before the
    // number.
    FormatDuelText("Shot %d", 20, 123456, out, 6);
    EXPECT_STREQ(out, "Shot ");

    // In the duel: the bonus row always, the shot and save rows and the warning when drawn.
    g_typewriterCount = 1000;
    std::snprintf(g_setPieceLabels[2], 20, "%%d%% %%s");
    ShotAt(kKeeperA, 61, 12);
    StartShotDuel();
    // The row shows the bonus plus 80, the same percentage that scales the save, hence "100%" for
    // 20. The impact of 61 beats the save of 60 by one, the smallest lead that brings the warning.
    g_duel.bonus = 20;
    RunShotDuel();
    EXPECT_EQ(TextsDrawn(), (std::vector<std::string>{"100% %s", "Shot 61", "Save 60", "Danger\xa3\xa1",
                                                      "Danger\xa3\xa1"}));
    g_ball->impact = 60;  // at equality the keeper is beaten without the warning
    RunShotDuel();
    EXPECT_EQ(TextsDrawn(), (std::vector<std::string>{"100% %s", "Shot 60", "Save 60"}));
    // With rendering skipped the shot and save rows disappear, while the bonus row is still drawn.
    g_frameSkip.skipRender = 1;
    RunShotDuel();
    EXPECT_EQ(TextsDrawn(), (std::vector<std::string>{"100% %s"}));
}

// Fixture for what follows a catch, when the ball is the keeper's and the match stays frozen until
// he kicks it out.
class MatchKeeperPhase : public MatchDuel {
protected:
    // A shot caught by the keeper: the keeper phase begins.
    void Catch(int keeper) {
        Reset();
        PlaceFormation();
        // Clears what an earlier round in the same test left behind, such as the keeper's kick,
        // and restores full hit points so the save below is at its full strength.
        for (Footballer* f : g_footballers) {
            f->frame = 0;
            f->kicking = f->sliding = f->dodging = f->down = false;
            f->hp = f->stamina * kHpPerStamina;
        }
        // An impact of 10 is caught for certain: keeper 5 without presses saves 48 and keeper 11
        // at difficulty 0 at least 51, so half the save is never below 24.
        ShotAt(keeper, 10, 12);
        StartShotDuel();
        RunDuel();
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on and may report more failures.
        ASSERT_EQ(g_ball->GetOwner(), keeper);
        ASSERT_TRUE(g_duel.frozen);
        ASSERT_FALSE(g_duel.active);
    }
    // One frame of the keeper phase as the match runs it: the restart, then the carry.
    void PhaseFrame() {
        RunKeeperRestart();
        UpdateBallCarry();
        // The pause is counted down in the same frame as the kick that sets it, which is why the
        // tests read 19 after a kick and not 20.
        if (g_keeperPause > 0) g_keeperPause -= 1;
    }
    void ExpectAtRestartPoints() {
        // Restart points of team A as x and z, indexed by slot and not by player number. Team B,
        // the players above 5, uses the same table with z negated, so its slot 0 belongs at (0,
        // 900).
        const float a[10][2] = {{0, -900},   {250, 150},  {0, 150},    {-250, 150}, {250, -100},
                                {0, -100},   {-250, -100}, {250, -500}, {0, -500},   {-250, -500}};
        for (int i = 0; i < kFootballerCount; ++i) {
            const int32_t s = F(i)->GetSlot();
            const float x = a[s][0], z = i > kKeeperA ? -a[s][1] : a[s][1];
            EXPECT_LE(std::hypot(At(i).x - x, At(i).z - z), 25.0f) << "player " << i;
        }
    }
    // Compares cosine and sine because angles a full turn apart are the same direction: pi and -pi
    // would fail a plain comparison.
    static void ExpectSameDirection(float a, float b) {
        EXPECT_NEAR(std::cos(a), std::cos(b), 1e-4f);
        EXPECT_NEAR(std::sin(a), std::sin(b), 1e-4f);
    }
    float DirectionTo(int from, int to) {
        const Vec3 a = At(from), b = At(to);
        // The x difference comes first, so the angle is 0 along +z, as for the ball's direction.
        return std::atan2(b.x - a.x, b.z - a.z);
    }
};

TEST_F(MatchKeeperPhase, AfterKeeperFivesCatchTheMatchWaitsAtTheRestartPointsForVOrC) {
    for (int key : {kKeyV, kKeyC}) {
        SCOPED_TRACE(key == kKeyV ? "V" : "C");
        Catch(kKeeperA);
        // Long enough for everyone to walk home, and no key is down, so the wait must still be on
        // at the end.
        for (int frame = 0; frame < 600; ++frame) PhaseFrame();
        EXPECT_TRUE(g_duel.frozen) << "without a key the phase never ends";
        ExpectAtRestartPoints();
        EXPECT_EQ(g_ball->GetOwner(), kKeeperA) << "he carries the ball to his point";
        EXPECT_LT(std::hypot(g_ball->GetPosition().x - At(kKeeperA).x, g_ball->GetPosition().z - At(kKeeperA).z),
                  16.0f);

        g_keyDown[key] = 1;
        PhaseFrame();
        g_keyDown[key] = 0;
        EXPECT_FALSE(g_duel.frozen);
        EXPECT_EQ(g_keeperPause, 19);
        EXPECT_TRUE(F(kKeeperA)->IsKicking());
        // V sends the ball to player 1 and C to player 4.
        const int mate = key == kKeyV ? 1 : 4;
        ExpectSameDirection(F(kKeeperA)->kickDirection, DirectionTo(kKeeperA, mate));
    }
}

// The computer picks player 7 or player 10 by chance, so the catch is repeated with different
// seeds and each target must come up at least once.
TEST_F(MatchKeeperPhase, TheComputersKeeperKicksOutOnceTeamBIsHome) {
    int toSeven = 0, toTen = 0;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        Catch(kKeeperB);
        // Seeded after the catch, because the duel draws a random bonus on every frame and would
        // otherwise use up part of the sequence.
        SeedRandom(seed * 2654435761u);
        g_keyDown[kKeyV] = 1;  // the human's keys do nothing for keeper 11
        int frames = 0;
        bool teamBHome = false;
        while (g_duel.frozen && frames < 2000) {
            // Worked out before the frame is run, so when the loop ends it tells where team B
            // stood as the keeper decided to kick.
            teamBHome = true;
            for (int i = 6; i <= 11; ++i) {
                const int32_t s = F(i)->GetSlot();
                // Team B's restart points by slot, with z already mirrored.
                const float rx[10] = {0, 250, 0, -250, 250, 0, -250, 250, 0, -250};
                const float rz[10] = {900, -150, -150, -150, 100, 100, 100, 500, 500, 500};
                teamBHome &= std::hypot(At(i).x - rx[s], At(i).z - rz[s]) <= 25.0f;
            }
            PhaseFrame();
            ++frames;
        }
        g_keyDown[kKeyV] = 0;
        ASSERT_FALSE(g_duel.frozen);
        EXPECT_TRUE(teamBHome) << "he kicked in the frame team B stood home";
        EXPECT_GT(frames, 20);
        EXPECT_EQ(g_keeperPause, 19);
        ASSERT_TRUE(F(kKeeperB)->IsKicking());
        const float d = F(kKeeperB)->kickDirection;
        const float to7 = DirectionTo(kKeeperB, 7), to10 = DirectionTo(kKeeperB, 10);
        // A cosine above 0.9999 means within about 0.8 degrees, and it needs no care about angles
        // that wrap round.
        const bool seven = std::cos(d - to7) > 0.9999f, ten = std::cos(d - to10) > 0.9999f;
        EXPECT_TRUE(seven || ten);
        toSeven += seven;
        toTen += ten;
    }
    EXPECT_GT(toSeven, 0);
    EXPECT_GT(toTen, 0);
}

// On a LAN host keeper 11 is the peer's: he waits for its V (to player 7) or C (to player
// 10) as keeper 5 waits for the local human's.
TEST_F(MatchKeeperPhase, OnALanHostKeeperElevenKicksOutOnThePeersVOrC) {
    for (bool v : {true, false}) {
        SCOPED_TRACE(v ? "V" : "C");
        Catch(kKeeperB);
        g_lanHost = true;  // after the catch's fresh start
        g_peerVPressed = g_peerCPressed = false;
        // Neither peer key is set, so keeper 11 must go on waiting; unlike the computer's keeper
        // he does not kick out once his team is home.
        for (int frame = 0; frame < 300; ++frame) PhaseFrame();
        EXPECT_TRUE(g_duel.frozen) << "without the peer's key the phase never ends";
        (v ? g_peerVPressed : g_peerCPressed) = true;
        PhaseFrame();
        g_peerVPressed = g_peerCPressed = false;
        EXPECT_FALSE(g_duel.frozen);
        ASSERT_TRUE(F(kKeeperB)->IsKicking());
        ExpectSameDirection(F(kKeeperB)->kickDirection, DirectionTo(kKeeperB, v ? 7 : 10));
    }
    g_lanHost = false;
}

TEST_F(MatchKeeperPhase, NoKeyDistributesABallThatNoKeeperHolds) {
    Catch(kKeeperA);
    // The keeper gives up the ball before player 2 gets it, while the phase stays frozen as after
    // a normal catch.
    Give(-1);
    Give(2);
    g_keyDown[kKeyV] = g_keyDown[kKeyC] = 1;
    // Called directly with both keys down, so the only thing left to stop the kick is that no
    // keeper has the ball.
    KeeperDistributeByKey();
    EXPECT_TRUE(g_duel.frozen);
    EXPECT_FALSE(F(kKeeperA)->IsKicking());
    EXPECT_EQ(g_keeperPause, 0);
}

}  // namespace
