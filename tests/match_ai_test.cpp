// The computer's players as a match shows them: the chase of a loose ball, the support
// shape and its clamps, the zone defence and its edges, marking, challenges, slide tackles
// and dodges by difficulty, the carrier's passes, dribbles and shots, the human's pass
// cone, and the keepers' place between ball and goal.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "core/helpers.h"
#include "core/kit/sprite.h"
#include "data/profile.h"
#include "match/carrier_ai.h"
#include "match/match_load.h"
#include "match/team_ai.h"
#include "tests/match_test_pitch.h"
#include "tests/runner_util.h"
#include "tests/sound_lines.h"
#include "tests/test_globals.h"

namespace {

constexpr float kPi = 3.14159265f;

// The generator's constants, to seed it so that its next draw is a chosen one.
uint32_t Inverse(uint32_t a) {
    uint32_t x = a;
    for (int i = 0; i < 5; ++i) x *= 2u - a * x;
    return x;
}
// Seeds spread over the generator's states (small seeds all start with small draws).
void SeedNumber(uint32_t n) { SeedRandom(n * 2654435761u); }
void SeedForDraw(uint32_t v) { SeedRandom(((v << 16) - 2531011u) * Inverse(214013u)); }

// Seeds so that the next RandomRange (a, b) gives r.
void NextRoll(int a, int b, int r) {
    for (uint32_t v = 0; v <= 32767; ++v) {
        SeedForDraw(v);
        if (RandomRange(a, b) != r) continue;
        SeedForDraw(v);
        return;
    }
    ADD_FAILURE() << "no draw gives " << r << " in " << a << ".." << b;
}

class MatchAi : public MatchPitchTest {
protected:
    PutBack<Sprite*> foundMarker_{g_matchUiSprites[kUiFreeBallMarker]};

    void SetUp() override {
        MatchPitchTest::SetUp();
        g_matchUiSprites[kUiFreeBallMarker] = nullptr;
        g_exhibitionMatch = 1;
        SetDifficulty(0);
        supportOwner_ = supportPlannedOwner_ = kNobody;
        supportTimer_ = 0;
        for (int i = 0; i < 12; ++i) {
            wanderTimer_[i] = returnTimer_[i] = 0;
            dribbleTargetX_[i] = dribbleTargetZ_[i] = 0;
        }
        dribbleTimer_ = 0;
        dribbleCarrier_ = -1;
        dribbleArrived_ = false;
        for (int i = 0; i < 10; ++i) slotOffsetX_[i] = slotOffsetZ_[i] = 0;
        PlaceBall(0, 0, 0);
    }
    void TearDown() override {
        delete g_matchUiSprites[kUiFreeBallMarker];
        MatchPitchTest::TearDown();
    }
    static void SetDifficulty(int32_t d) { g_optionDifficulty = d; }
    // A fresh kick-off, with the difficulty read from the options as in an exhibition.
    void Reset() {
        MatchPitchTest::Reset();
        g_exhibitionMatch = 1;
    }
    // Everyone back on his formation spot, standing still with nothing under way.
    void Fresh() {
        PlaceFormation();
        for (Footballer* f : g_footballers) {
            f->frame = 0;
            f->kicking = f->sliding = f->dodging = f->down = false;
            f->SetRotation(0, 0, 0);
            f->hp = f->stamina * kHpPerStamina;
        }
    }
    // Two facings alike, whatever turn they are counted in.
    static void ExpectSameDirection(float a, float b) {
        EXPECT_NEAR(std::cos(a), std::cos(b), 1e-4f);
        EXPECT_NEAR(std::sin(a), std::sin(b), 1e-4f);
    }
    Footballer* F(int i) { return g_footballers[i]; }
    float Facing(int i) { return F(i)->GetRotation().y; }
    void SetAgility(int i, int32_t a) {
        F(i)->agility = a;
        F(i)->DeriveStats();
    }

    // The facing that looks from player i toward (x, z), as FacePoint gives it.
    float FacingToward(int i, float x, float z) {
        Footballer probe;
        const Vec3 at = At(i);
        probe.SetPosition(at.x, 0, at.z);
        probe.FacePoint(x, z);
        return probe.GetRotation().y;
    }
    // One stride from `before` straight toward (x, z).
    void ExpectStrideToward(int i, Vec3 before, float x, float z) {
        const Vec3 now = At(i);
        const float mx = now.x - before.x, mz = now.z - before.z;
        const float tx = x - before.x, tz = z - before.z;
        ASSERT_GT(std::hypot(mx, mz), 0.1f) << "player " << i << " stood";
        EXPECT_NEAR(mx * tz - mz * tx, 0.0f, 0.01f * std::hypot(tx, tz)) << "player " << i << " off the line";
        EXPECT_GT(mx * tx + mz * tz, 0.0f) << "player " << i << " ran away";
    }
    void ExpectStood(int i, Vec3 before) {
        EXPECT_EQ(At(i).x, before.x) << "player " << i;
        EXPECT_EQ(At(i).z, before.z) << "player " << i;
    }
    std::vector<Vec3> Positions() {
        std::vector<Vec3> v;
        for (int i = 0; i < kFootballerCount; ++i) v.push_back(At(i));
        return v;
    }

    // The support plan of the side with the ball.
    int32_t (&slotOffsetX_)[10] = Global<int32_t[10]>("g_slotOffsetX");
    int32_t (&slotOffsetZ_)[10] = Global<int32_t[10]>("g_slotOffsetZ");
    int32_t& supportOwner_ = Global<int32_t>("g_supportOwner");
    int32_t& supportPlannedOwner_ = Global<int32_t>("g_supportPlannedOwner");
    int32_t& supportTimer_ = Global<int32_t>("g_supportTimer");
    bool& ballLoose_ = Global<bool>("g_ballLoose");
    // Each defender's wander and return points and how long he keeps them.
    int32_t (&wanderTimer_)[12] = Global<int32_t[12]>("g_wanderTimer");
    int32_t (&wanderTargetX_)[12] = Global<int32_t[12]>("g_wanderTargetX");
    int32_t (&wanderTargetZ_)[12] = Global<int32_t[12]>("g_wanderTargetZ");
    int32_t (&returnTimer_)[12] = Global<int32_t[12]>("g_returnTimer");
    int32_t (&returnTargetX_)[12] = Global<int32_t[12]>("g_returnTargetX");
    int32_t (&returnTargetZ_)[12] = Global<int32_t[12]>("g_returnTargetZ");
    // The computer carrier's dribble, and the point each keeper runs to.
    int32_t& dribbleTimer_ = Global<int32_t>("g_dribbleTimer");
    int32_t& dribbleCarrier_ = Global<int32_t>("g_dribbleCarrier");
    int32_t (&dribbleTargetX_)[12] = Global<int32_t[12]>("g_dribbleTargetX");
    int32_t (&dribbleTargetZ_)[12] = Global<int32_t[12]>("g_dribbleTargetZ");
    bool& dribbleArrived_ = Global<bool>("g_dribbleArrived");
    float (&keeperTargetX_)[12] = Global<float[12]>("g_keeperTargetX");
    float (&keeperTargetZ_)[12] = Global<float[12]>("g_keeperTargetZ");
};

// ---- The chase ----

TEST_F(MatchAi, ALooseBallIsChasedAtItsPointClampedIntoThePitch) {
    struct Case {
        float bx, bz, px, pz;
    };
    const Case cases[] = {
        {600, 1100, 490, 990},    {-600, -1100, -490, -990}, {500, 1000, 500, 1000},
        {-500, -1000, -500, -1000}, {-500.5f, 999, -490, 999}, {120, -1000.5f, 120, -990},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bx << ", " << c.bz);
        Fresh();
        PlaceBall(c.bx, 0, c.bz);
        g_peerPlayer = 7;
        Put(3, c.px - 10, c.pz);  // within 15 of the point: he stands
        const std::vector<Vec3> before = Positions();
        ChaseFreeBall();
        for (int i = 0; i < kFootballerCount; ++i) {
            if (i == 0 || i == kKeeperA || i == 7 || i == kKeeperB || i == 3) ExpectStood(i, before[i]);
            else ExpectStrideToward(i, before[i], c.px, c.pz);
        }
    }
}

TEST_F(MatchAi, ALoftedBallPutsTheMarkerOnItsLandingPointEvenOffThePitch) {
    g_matchUiSprites[kUiFreeBallMarker] = new Sprite();
    PlaceBall(0, 5, 0);
    g_ball->airborne = true;
    g_ball->targetX = 700;
    g_ball->targetZ = 1200;
    const std::vector<Vec3> before = Positions();
    ChaseFreeBall();
    const Vec3 marker = g_matchUiSprites[kUiFreeBallMarker]->GetPosition();
    EXPECT_EQ(marker.x, 700);
    EXPECT_EQ(marker.z, 1200);
    ExpectStrideToward(2, before[2], 490, 990);
    ExpectStrideToward(8, before[8], 490, 990);

    g_ball->airborne = false;  // a ball on the ground leaves the marker where it was
    PlaceBall(-30, 0, 40);
    ChaseFreeBall();
    EXPECT_EQ(g_matchUiSprites[kUiFreeBallMarker]->GetPosition().x, 700);
}

// ---- The support shape ----

TEST_F(MatchAi, SupportTargetsAreClampedAndTeamBStopsTenShortOfTeamA) {
    struct Case {
        bool teamA;
        float tx, tz;  // the unclamped target
        float ex, ez;  // where the mate runs
    };
    const Case cases[] = {
        {true, 0, 960, 0, 950},   {false, 0, 960, 0, 940},   {true, 0, 945, 0, 945},
        {false, 0, 945, 0, 945},  {true, 0, -960, 0, -950},  {false, 0, -960, 0, -950},
        {true, 520, 0, 490, 0},   {false, -520, 0, -490, 0}, {false, 500, 0, 500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.teamA ? "A " : "B ") << c.tx << ", " << c.tz);
        Fresh();
        const int carrier = c.teamA ? 1 : 7, mate = c.teamA ? 3 : 9;  // mates in slot 7
        Put(carrier, 0, 0);
        Put(mate, 100, c.tz > 0 ? -300 : 300);
        Give(carrier);
        supportPlannedOwner_ = carrier;  // planned already: the offsets stand
        supportTimer_ = 0;
        slotOffsetX_[5] = 10;
        slotOffsetZ_[5] = -20;
        slotOffsetX_[7] = (int32_t)c.tx - 10;
        slotOffsetZ_[7] = (int32_t)c.tz + 20;
        const Vec3 before = At(mate);
        if (c.teamA) SupportAttackTeamA();
        else SupportAttackTeamB();
        ExpectStrideToward(mate, before, c.ex, c.ez);
    }
}

TEST_F(MatchAi, TheShapeIsReplannedWhenTheCountPassesSixtyForTeamAAndEightyForTeamB) {
    struct Case {
        int carrier, timer;
        bool replans;
    };
    const Case cases[] = {{1, 59, false}, {1, 60, true}, {7, 60, false}, {7, 79, false}, {7, 80, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.carrier << " at " << c.timer);
        Give(c.carrier);
        supportPlannedOwner_ = c.carrier;
        supportTimer_ = c.timer;
        if (c.carrier < 5) SupportAttackTeamA();
        else SupportAttackTeamB();
        EXPECT_EQ(supportOwner_, c.carrier);
        EXPECT_EQ(supportTimer_, c.replans ? 0 : c.timer + 1);
        EXPECT_EQ(supportPlannedOwner_, c.replans ? kNobody : c.carrier);
    }
    // A new owner is planned for at once, and the count runs on.
    supportTimer_ = 33;
    slotOffsetX_[1] = 9999;
    Give(2);
    SupportAttackTeamA();
    EXPECT_EQ(supportPlannedOwner_, 2);
    EXPECT_EQ(supportTimer_, 33);
    EXPECT_NE(slotOffsetX_[1], 9999);
}

TEST_F(MatchAi, ThePlannedOffsetsLieInTheirRangesAndTeamBsAreNotAllMirrors) {
    struct Range {
        int lo, hi;
    };
    // slot: x, z of team A, z of team B
    const Range slotX[10] = {{}, {150, 250}, {-50, 50}, {-250, -150}, {200, 350}, {}, {-350, -200},
                             {200, 350}, {-100, 100}, {-350, -200}};
    const Range slotZA[10] = {{}, {450, 650}, {450, 650}, {450, 650}, {0, 200}, {}, {0, 200},
                              {-350, -250}, {-350, -250}, {-350, -250}};
    const Range slotZB[10] = {{}, {-650, -450}, {-650, -450}, {-550, -450}, {-100, 100}, {}, {-100, 100},
                              {250, 350}, {250, 350}, {250, 350}};
    int lowestB3 = 0, highestB4 = -1000;
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        SeedNumber(seed);
        const bool teamA = seed % 2 == 0;
        slotOffsetX_[0] = slotOffsetZ_[0] = 77;
        slotOffsetX_[5] = slotOffsetZ_[5] = 55;
        if (teamA) PlanSlotOffsetsTeamA();
        else PlanSlotOffsetsTeamB();
        for (int s = 1; s <= 9; ++s) {
            if (s == 5) continue;
            const Range z = teamA ? slotZA[s] : slotZB[s];
            EXPECT_GE(slotOffsetX_[s], slotX[s].lo) << s;
            EXPECT_LE(slotOffsetX_[s], slotX[s].hi) << s;
            EXPECT_GE(slotOffsetZ_[s], z.lo) << s;
            EXPECT_LE(slotOffsetZ_[s], z.hi) << s;
        }
        EXPECT_EQ(slotOffsetX_[0], 77);
        EXPECT_EQ(slotOffsetZ_[5], 55) << "the centre is not the slot plan's";
        if (!teamA) {
            lowestB3 = std::min(lowestB3, slotOffsetZ_[3]);
            highestB4 = std::max(highestB4, slotOffsetZ_[4]);
        }
    }
    EXPECT_GT(highestB4, 50) << "team B's slot 4 reaches up to 100, not only to 0";
    EXPECT_LT(lowestB3, -500);
}

TEST_F(MatchAi, ACarrierInSlotFiveCentresTheShapeOnHimAndAMateInSlotFiveTakesTheCentre) {
    // Formation 1: players 0 to 4 in slots 1, 3, 5, 7, 9.
    Put(2, 0, 0);
    Give(2);  // slot 5
    SeedRandom(3);
    SupportAttackTeamA();
    EXPECT_EQ(slotOffsetX_[5], 0);
    EXPECT_EQ(slotOffsetZ_[5], 0);

    PlaceFormation();
    Put(1, 100, 0);  // carrier in slot 3
    Give(1);
    supportPlannedOwner_ = 1;
    slotOffsetX_[5] = 40;
    slotOffsetZ_[5] = -300;
    slotOffsetX_[9] = 100;
    slotOffsetZ_[9] = 100;
    const Vec3 mate5 = At(2), mate9 = At(4);
    SupportAttackTeamA();
    ExpectStrideToward(2, mate5, 140, -300);
    ExpectStrideToward(4, mate9, 240, -200);
}

// ---- Zone defence ----

TEST_F(MatchAi, WithTheBallExactlyOnAZoneEdgeNoDefenderIsGivenAnAction) {
    for (Footballer* f : g_footballers) f->hp -= 10;  // standing would give hit points back
    for (bool teamADefends : {true, false}) {
        for (float z : {-500.0f, 0.0f, 500.0f, -499.0f, 1.0f, 501.0f}) {
            SCOPED_TRACE(testing::Message() << (teamADefends ? "A" : "B") << " at " << z);
            const int carrier = teamADefends ? 7 : 1;
            Put(carrier, 0, z - 15);
            PlaceBall(0, 0, z);
            Give(carrier);
            const int first = teamADefends ? 0 : 6;
            int32_t hp[5];
            for (int k = 0; k < 5; ++k) hp[k] = F(first + k)->hp;
            if (teamADefends) DefendZoneTeamA();
            else DefendZoneTeamB();
            int acted = 0;
            for (int k = 0; k < 5; ++k) acted += F(first + k)->hp != hp[k];
            const bool edge = z == -500.0f || z == 0.0f || z == 500.0f;
            // Team A's human (player 0) is never given a role either.
            EXPECT_EQ(acted, edge ? 0 : teamADefends ? 4 : 5);
        }
    }
}

TEST_F(MatchAi, EachZoneGivesItsDefendersTheirRolesByTheCarrier) {
    using Fn = void (*)();
    enum What { kFaces, kWanders, kReturns };
    struct Case {
        Fn zone;
        int carrier, defender;
        What what;
        int faced;  // the man he turns to
    };
    const Case cases[] = {
        {DefendTeamAFarHalf, 6, 1, kFaces, 7},   // mark 7
        {DefendTeamAFarHalf, 7, 1, kFaces, 7},   // challenge the carrier 7
        {DefendTeamAFarHalf, 9, 2, kFaces, 6},   // mark 6
        {DefendTeamAFarHalf, 6, 2, kFaces, 6},   // challenge 6
        {DefendTeamAOwnHalf, 6, 1, kFaces, 7},   // mark 7
        {DefendTeamAOwnHalf, 8, 1, kFaces, 8},   // challenge
        {DefendTeamAOwnQuarter, 10, 3, kFaces, 6},
        {DefendTeamAOwnQuarter, 10, 4, kFaces, 10},
        {DefendTeamAFarQuarter, 9, 1, kWanders, 0},
        {DefendTeamAFarQuarter, 9, 3, kReturns, 0},
        {DefendTeamBFarHalf, 1, 6, kFaces, 2},   // mark 2 when the carrier is 0 or 1
        {DefendTeamBFarHalf, 3, 6, kFaces, 3},   // else challenge
        {DefendTeamBFarHalf, 1, 7, kFaces, 1},
        {DefendTeamBFarHalf, 4, 8, kFaces, 0},
        {DefendTeamBOwnHalf, 0, 7, kFaces, 1},
        {DefendTeamBOwnQuarter, 2, 7, kFaces, 2},
        {DefendTeamBOwnQuarter, 3, 9, kFaces, 0},
        {DefendTeamBOwnQuarter, 3, 6, kReturns, 0},
        {DefendTeamBFarQuarter, 3, 8, kWanders, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << n++);
        Fresh();
        // Spread everyone out so that each faces a distinct direction.
        for (int i = 0; i < kFootballerCount; ++i) Put(i, (float)(i * 37 % 300) - 150, (float)(i * 91 % 700) - 350);
        g_controlled = c.defender < 5 ? (c.defender + 1) % 5 : 0;
        Give(c.carrier);
        for (int i = 0; i < 12; ++i) wanderTimer_[i] = returnTimer_[i] = 5;
        c.zone();
        if (c.what == kFaces) {
            const Vec3 t = At(c.faced);
            EXPECT_NEAR(std::cos(Facing(c.defender)), std::cos(FacingToward(c.defender, t.x, t.z)), 0.02f);
            EXPECT_NEAR(std::sin(Facing(c.defender)), std::sin(FacingToward(c.defender, t.x, t.z)), 0.02f);
        } else {
            EXPECT_EQ(wanderTimer_[c.defender], c.what == kWanders ? 4 : 5);
            EXPECT_EQ(returnTimer_[c.defender], c.what == kReturns ? 4 : 5);
        }
    }
}

// ---- The defenders' roles ----

TEST_F(MatchAi, WanderAndReturnPointsComeFromTheColumnAndRowAndLastAHundredFrames) {
    // Formation 1: team A 0..4 and team B 6..10 in slots 1, 3, 5, 7, 9.
    struct Case {
        int player;
        int xlo, xhi, zlo, zhi;  // return point
    };
    const Case ret[] = {
        {0, 200, 300, -150, -50}, {1, -300, -200, -150, -50}, {2, -50, 50, -550, -450},
        {3, 200, 300, -850, -750}, {6, 200, 300, 50, 150},    {8, -50, 50, 450, 550},
        {10, -300, -200, 750, 850},
    };
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        for (const Case& c : ret) {
            SeedNumber(seed);
            returnTimer_[c.player] = 0;
            ReturnToSlot(c.player);
            EXPECT_EQ(returnTimer_[c.player], 100);
            EXPECT_GE(returnTargetX_[c.player], c.xlo);
            EXPECT_LE(returnTargetX_[c.player], c.xhi);
            EXPECT_GE(returnTargetZ_[c.player], c.zlo) << c.player;
            EXPECT_LE(returnTargetZ_[c.player], c.zhi) << c.player;

            wanderTimer_[c.player] = 0;
            WanderNearSlot(c.player);
            const int column = (F(c.player)->GetSlot() - 1) % 3;
            const int lo[3] = {150, -100, -350}, hi[3] = {350, 100, -150};
            EXPECT_GE(wanderTargetX_[c.player], lo[column]);
            EXPECT_LE(wanderTargetX_[c.player], hi[column]);
            EXPECT_GE(wanderTargetZ_[c.player], -100);  // the same band for both teams
            EXPECT_LE(wanderTargetZ_[c.player], 100);
        }
    }
    // The point is kept while the timer runs.
    const int32_t x = wanderTargetX_[6], z = wanderTargetZ_[6];
    for (int frame = 0; frame < 100; ++frame) WanderNearSlot(6);
    EXPECT_EQ(wanderTimer_[6], 0);
    EXPECT_EQ(wanderTargetX_[6], x);
    EXPECT_EQ(wanderTargetZ_[6], z);
}

TEST_F(MatchAi, AMarkerRunsOnlyWhenHisManIsBeyondTheDifficultysDistance) {
    struct Case {
        int32_t difficulty;
        float distance;
        bool runs;
    };
    const Case cases[] = {{0, 200, false}, {0, 201, true}, {1, 160, false},
                          {1, 161, true},  {2, 80, false}, {2, 81, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.difficulty << " " << c.distance);
        SetDifficulty(c.difficulty);
        Fresh();
        Put(2, 0, 0);
        Put(7, c.distance * 0.6f, c.distance * 0.8f);
        const Vec3 before = At(2);
        MarkPlayer(2, 7);
        EXPECT_NEAR(Facing(2), FacingToward(2, At(7).x, At(7).z), 1e-5f) << "he always turns to his man";
        if (c.runs) ExpectStrideToward(2, before, At(7).x, At(7).z);
        else ExpectStood(2, before);
    }
}

TEST_F(MatchAi, TheSlideTackleChanceGrowsCloserAndTheRollLimitWithEasierDifficulty) {
    struct Case {
        int32_t difficulty, limit;
        float distance;
        int32_t chance;
    };
    const Case cases[] = {
        {0, 3500, 20, 180}, {0, 3500, 30, 70}, {0, 3500, 29.5f, 170}, {1, 2500, 0, 200},
        {2, 1500, 99.5f, 0}, {2, 1500, 100, 0}, {1, 2500, 64.9f, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.difficulty << " at " << c.distance);
        SetDifficulty(c.difficulty);
        if (c.chance > 0) {
            NextRoll(0, c.limit, c.chance - 1);
            EXPECT_TRUE(DecideSlideTackle(c.distance));
        }
        NextRoll(0, c.limit, c.chance);
        EXPECT_FALSE(DecideSlideTackle(c.distance));
        // The roll's range by difficulty: the same seeds decide as a roll up to the limit.
        for (uint32_t seed = 1; seed <= 1500; ++seed) {
            SeedNumber(seed);
            const bool expected = RandomRange(0, c.limit) < c.chance;
            SeedNumber(seed);
            ASSERT_EQ(DecideSlideTackle(c.distance), expected) << "seed " << seed;
        }
    }
}

TEST_F(MatchAi, TheDodgeThresholdFavoursTheHumanOnEasyAndTheComputerOnHard) {
    struct Case {
        int tackler;
        int32_t difficulty, tacklerAgility, holderAgility, threshold;
    };
    const Case cases[] = {
        {0, 0, 50, 50, 100}, {0, 1, 50, 50, 50},  {0, 2, 50, 50, 0},   {7, 0, 50, 50, 0},
        {7, 1, 50, 50, 50},  {7, 2, 50, 50, 100}, {3, 1, 70, 40, 80},  {8, 2, 20, 90, 30},
        {1, 2, 10, 60, -50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tackler << " on " << c.difficulty);
        SetDifficulty(c.difficulty);
        const int holder = c.tackler < 5 ? 8 : 2;
        SetAgility(c.tackler, c.tacklerAgility);
        SetAgility(holder, c.holderAgility);
        if (c.threshold >= 1 && c.threshold <= 101) {
            NextRoll(0, 100, c.threshold - 1);
            EXPECT_FALSE(RollDodge(c.tackler, holder));
        }
        if (c.threshold <= 100) {
            NextRoll(0, 100, std::max(c.threshold, 0));
            EXPECT_TRUE(RollDodge(c.tackler, holder));
        }
        NextRoll(0, 100, 0);
        EXPECT_EQ(RollDodge(c.tackler, holder), c.threshold <= 0) << "the lowest roll dodges only at 0";
    }
}

TEST_F(MatchAi, AChallengerRunsInTacklesWithTheDodgeRolledOrStandsAtThirty) {
    // Far: he runs at the carrier, no roll.
    Put(6, 0, 0);
    Put(1, 0, 150);
    Give(1);
    Vec3 before = At(6);
    ChallengeCarrier(6, 1);
    ExpectStrideToward(6, before, 0, 150);
    EXPECT_FALSE(F(6)->IsSliding());

    // Near: the tackle and the dodge as the rolls fall.
    SetDifficulty(0);
    const float d = 25.0f;  // chance 175 of 0..3500
    int tackles = 0, stands = 0, dodges = 0;
    for (uint32_t seed = 1; seed <= 400; ++seed) {
        Put(6, 0, 0);
        Put(1, 0, d);
        F(6)->sliding = false;
        F(6)->frame = 0;
        F(6)->SetRotation(0, 2.0f, 0);
        g_dodgePending[1] = false;
        SeedNumber(seed);
        const bool tackle = RandomRange(0, 3500) < 175;
        const bool dodge = RandomRange(0, 100) >= 0;  // equal agility, team B's tackler on easy
        SeedNumber(seed);
        before = At(6);
        ChallengeCarrier(6, 1);
        ASSERT_EQ(F(6)->IsSliding(), tackle) << seed;
        EXPECT_NEAR(Facing(6), 0.0f, 1e-5f) << "he turns to the carrier either way";
        if (tackle) {
            ++tackles;
            EXPECT_EQ(g_dodgePending[1], dodge);
            dodges += g_dodgePending[1];
        } else {
            ++stands;
            ExpectStood(6, before);  // within 30 he stands facing the carrier
            EXPECT_FALSE(g_dodgePending[1]);
        }
    }
    EXPECT_GT(tackles, 5);
    EXPECT_GT(stands, 300);
    EXPECT_EQ(dodges, tackles) << "team B's tackler on easy: the holder always dodges";
}

// ---- The carrier ----

TEST_F(MatchAi, AMarkedCarrierPassesByChanceOfHisRowAndNeverDeepInTheOpponentsHalf) {
    // Formation 1 for team B: 6..10 in slots 1, 3, 5, 7, 9.
    struct Case {
        int carrier;
        int32_t bound;
    };
    const Case cases[] = {{6, 150}, {7, 150}, {8, 100}, {9, 50}, {10, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.carrier);
        Fresh();
        Put(c.carrier, 0, 100);
        Put(2, 30, 100);  // one opponent within 50: pressure 2
        NextRoll(0, c.bound, 1);
        EXPECT_TRUE(DecidePassUnderPressure(c.carrier));
        NextRoll(0, c.bound, 2);
        EXPECT_FALSE(DecidePassUnderPressure(c.carrier));
    }
    Put(8, 0, -700);
    Put(2, 20, -700);
    Put(3, -20, -700);  // two opponents, but beyond z -650: pressure 0
    NextRoll(0, 100, 0);
    EXPECT_FALSE(DecidePassUnderPressure(8));
    EXPECT_EQ(CountOpponentsWithin(8, 50), 2);
}

TEST_F(MatchAi, TheTwoNearestMatesTieToTheEarlierExceptBetweenTheFirstTwo) {
    struct Case {
        int carrier;
        float d[5];  // distance of candidates 6..10 (or 0..4) from the carrier along x
        int nearest, second;
    };
    const Case cases[] = {
        {8, {100, 100, 0, 300, 400}, 7, 6},   // first two tie: the second
        {8, {100, 200, 0, 100, 400}, 6, 9},   // otherwise the earlier
        {10, {300, 200, 200, 200, 0}, 7, 8},
        {6, {0, 50, 50, 10, 10}, 9, 10},
        {2, {100, 100, 0, 100, 100}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.carrier);
        const int first = c.carrier < 5 ? 0 : 6;
        for (int k = 0; k < 5; ++k) Put(first + k, c.d[k], 0);
        Put(c.carrier, 0, 0);
        int32_t nearest = -1, second = -1;
        FindTwoNearestTeammates(c.carrier, &nearest, &second);
        EXPECT_EQ(nearest, c.nearest);
        EXPECT_EQ(second, c.second);
    }
}

TEST_F(MatchAi, APassGoesToTheFreeMateOrWhenBothAreAlikeToTheOneNearerTheGoal) {
    struct Case {
        int carrier;
        float z1, z2;      // the nearest and the second mate's z
        bool mark1, mark2;  // an opponent within 40 of each
        int target;         // 0 the nearest, 1 the second
    };
    const Case cases[] = {
        {8, 100, 50, true, false, 1}, {8, 100, 50, false, true, 0}, {8, 100, 50, true, true, 1},
        {8, -50, 100, false, false, 0}, {8, 60, 60, false, false, 1}, {2, 100, 50, true, true, 0},
        {2, 60, 60, false, false, 0}, {2, 50, 100, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.carrier << " " << c.z1 << " " << c.z2);
        Fresh();
        const int first = c.carrier < 5 ? 0 : 6, other = c.carrier < 5 ? 6 : 0;
        for (int k = 0; k < 5; ++k) Put(first + k, -400, 900);  // far away
        for (int k = 0; k < 6; ++k) Put(other + k, 400, -900);
        const int m1 = first + (c.carrier - first + 1) % 5, m2 = first + (c.carrier - first + 2) % 5;
        Put(c.carrier, 0, 0);
        Put(m1, -100, c.z1);
        Put(m2, 200, c.z2);
        if (c.mark1) Put(other, -100, c.z1 + 30);
        if (c.mark2) Put(other + 1, 200, c.z2 + 30);
        Give(c.carrier);
        PassToFreerTeammate(c.carrier);
        const int target = c.target == 0 ? m1 : m2;
        EXPECT_NEAR(Facing(c.carrier), FacingToward(c.carrier, At(target).x, At(target).z), 1e-5f);
        EXPECT_TRUE(F(c.carrier)->IsKicking());
    }
}

TEST_F(MatchAi, TheShotScoreAddsUpByDistanceRowPressureAndTheDribblesEnd) {
    // Strength 50: kick range 600; 0.7 of it is 420, 0.4 is 240.
    struct Case {
        int carrier;
        float x, z;
        bool arrived, pressed;
        int32_t score;
    };
    const Case cases[] = {
        {8, 0, 0, false, false, 0},           // 1000 from the goal
        {8, 0, -585, false, false, 1},        // 415: within 0.7
        {6, 0, -585, false, false, 5},        // front row +4
        {9, 0, -585, false, false, 0},        // back row -1
        {8, 0, -585, true, false, 51},        // at the dribble's end +50
        {8, 300, -700, false, false, 5},      // 424 from the goal: only deep
        {8, 0, -770, false, false, 1 + 2 + 10 + 5},
        {8, 0, -770, false, true, 1 + 2 + 3 + 10 + 5},
        {2, 0, 770, false, true, 1 + 2 + 3 + 10 + 5},
        {8, 0, -655, false, false, 1 + 10 + 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.carrier << " at " << c.x << ", " << c.z);
        Fresh();
        Put(c.carrier, c.x, c.z);
        if (c.pressed) Put(c.carrier < 5 ? 7 : 1, c.x + 20, c.z);
        dribbleArrived_ = c.arrived;
        const float d = std::hypot(c.x, c.z - (c.carrier < 5 ? 1000.0f : -1000.0f));
        const int32_t score = c.score;
        if (score > 0) {
            NextRoll(0, 400, score - 1);
            EXPECT_TRUE(DecideShot(c.carrier)) << "d " << d;
        }
        NextRoll(0, 400, std::max(score, 0));
        EXPECT_FALSE(DecideShot(c.carrier)) << "d " << d;
    }
}

TEST_F(MatchAi, AShotAimsByTheShootersSideAndAWeakPasserAlwaysAtTheCentre) {
    struct Case {
        float x;
        int lo, hi, roll;
        int32_t pass;
        float aimX;
    };
    const Case cases[] = {
        {150, 2, 3, 2, 100, 0},   {150, 2, 3, 3, 100, -80}, {-150, 1, 2, 1, 100, 80},
        {-150, 1, 2, 2, 100, 0},  {100, 1, 3, 1, 100, 80},  {-100, 1, 3, 3, 100, -80},
        {150, 2, 3, 3, 59, 0},    {-150, 1, 2, 1, 59, 0},   {0, 1, 3, 3, 60, -80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " roll " << c.roll << " pass " << c.pass);
        Reset();
        Fresh();
        SetPass(7, c.pass);
        Put(7, c.x, -400);
        PlaceBall(c.x, 0, -415);
        Give(7);
        NextRoll(c.lo, c.hi, c.roll);
        ShootAtGoalPlain(7);
        EXPECT_NEAR(Facing(7), FacingToward(7, c.aimX, -1030), 1e-5f);
        ASSERT_TRUE(F(7)->IsKicking());
        EXPECT_EQ(F(7)->kickPower, 1.0f);
        if (c.pass == 100) ExpectSameDirection(F(7)->kickDirection, FacingToward(7, c.aimX, -1030));
        EXPECT_TRUE(g_actionRunning);
        EXPECT_EQ(g_actionActor, 7);
    }
}

TEST_F(MatchAi, AShotDuringARunningEffectKeepsItsActorAndAShotWithoutTheBallDoesNothing) {
    Put(8, 0, -400);
    PlaceBall(0, 0, -415);
    Give(8);
    g_actionRunning = true;
    g_actionActor = 3;
    ShootAtGoalWithSpecial(8);
    EXPECT_TRUE(F(8)->IsKicking());
    EXPECT_EQ(g_actionActor, 3);

    g_actionRunning = false;
    ShootAtGoalPlain(9);  // 9 has no ball
    EXPECT_FALSE(F(9)->IsKicking());
    EXPECT_FALSE(g_actionRunning);
    ShootAtGoalPlain(8);  // already kicking: nothing new
    EXPECT_FALSE(g_actionRunning);
}

TEST_F(MatchAi, TheDribbleHeadsForTheColumnsLaneAndIsReplannedAfterFiftyOneFrames) {
    // Player 7 is in slot 3 (x -350..-250), team B runs to z -800.
    Put(7, 0, 0);
    Give(7);
    AiDribble(7);
    EXPECT_EQ(dribbleCarrier_, 7);
    EXPECT_EQ(dribbleTimer_, 50);
    EXPECT_GE(dribbleTargetX_[7], -350);
    EXPECT_LE(dribbleTargetX_[7], -250);
    EXPECT_EQ(dribbleTargetZ_[7], -800);
    EXPECT_FALSE(dribbleArrived_);
    for (int frame = 0; frame < 50; ++frame) AiDribble(7);
    EXPECT_EQ(dribbleTimer_, 0);
    AiDribble(7);
    EXPECT_EQ(dribbleTimer_, 50) << "re-drawn on the 51st frame";
    // Arrived: he stands and the shot score learns it.
    Put(7, (float)dribbleTargetX_[7] + 5, -800);
    F(7)->frame = 0;
    const Vec3 before = At(7);
    AiDribble(7);
    EXPECT_TRUE(dribbleArrived_);
    ExpectStood(7, before);
    // A new carrier re-plans at once.
    Give(-1);
    Give(1);
    AiDribble(1);
    EXPECT_EQ(dribbleCarrier_, 1);
    EXPECT_EQ(dribbleTargetZ_[1], 800);
}

TEST_F(MatchAi, KeeperFiveWindingUpHisKickIsNotReaimedByTeamBsCarrierAi) {
    // Team A crowds its keeper: team B's pass-under-pressure rule would fire often.
    for (uint32_t seed = 1; seed <= 150; ++seed) {
        Reset();
        Fresh();
        for (int i = 0; i < 5; ++i) Put(i, (float)(10 * i), -980);
        Put(kKeeperA, 0, -990);
        Give(kKeeperA);
        Footballer* k = F(kKeeperA);
        k->kicking = true;
        k->frame = 50;
        k->kickDirection = 0.3f;
        k->kickPower = 0.7f;
        SeedNumber(seed);
        UpdateMatchAi();
        ASSERT_EQ(k->kickDirection, 0.3f) << "seed " << seed;
        ASSERT_EQ(k->kickPower, 0.7f);
        EXPECT_EQ(supportOwner_, kKeeperA) << "team B's support still runs";
    }
}

TEST_F(MatchAi, TheDispatcherChasesSupportsAndDefendsByWhoHoldsTheBall) {
    Give(-1);
    PlaceBall(100, 0, 100);
    UpdateMatchAi();
    EXPECT_TRUE(ballLoose_);
    EXPECT_EQ(supportOwner_, kNobody);

    Put(3, 0, 200);
    Give(3);
    UpdateMatchAi();
    EXPECT_FALSE(ballLoose_);
    EXPECT_EQ(supportOwner_, 3);
    EXPECT_EQ(dribbleCarrier_, 3) << "team A's computer carrier dribbles";

    g_controlled = 3;
    dribbleCarrier_ = -1;
    UpdateMatchAi();
    EXPECT_EQ(dribbleCarrier_, -1) << "the human's carrier is left to him";
}

// ---- The human's pass target ----

TEST_F(MatchAi, ThePassConeTakesTheNearestMateWithinItAndWrapsPastTwoPi) {
    struct Case {
        float angle;
        float mx, mz;  // the mate relative to the controlled player
        bool inCone;
    };
    const Case cases[] = {
        {0, 10, 200, true},           // ahead, slightly to +x: direction just above 0
        {0, -10, 200, true},          // ahead, slightly to -x: just under 2π, by the wrap-around
        {4.712389f, -200, 0, true},   // facing 3π/2 with the mate at 3π/2
        {1.5707964f, 200, 0, true},
        {0, 200, 0, false},
        {3.1415927f, 0, -200, true},
        {0, 200, 200.5f, false},      // just beyond 0.78
        {0, 200, 205, true},          // just within
        {5.4977875f, -100, 100, true},
        {0.7853982f, -100, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << ": " << c.mx << ", " << c.mz);
        for (int i = 0; i < 5; ++i) Put(i, 300 + 60.0f * i, 600);  // farther than mate 3
        g_controlled = 1;
        g_inputAngle = c.angle;
        Put(1, 0, 0);
        Put(3, c.mx, c.mz);
        SelectPassTarget();
        EXPECT_EQ(g_passInCone[3], c.inCone);
        EXPECT_FALSE(g_passInCone[1]);
        EXPECT_EQ(g_passTarget == 3, c.inCone);
        EXPECT_NEAR(g_passDistance[3], std::hypot(c.mx, c.mz), 1e-3f);
    }
    // Of two in the cone the nearer; at equal distance the first.
    g_inputAngle = 0;
    Put(0, 20, 300);
    Put(3, -20, 200);
    Put(4, 0.5f, 350);
    SelectPassTarget();
    EXPECT_EQ(g_passTarget, 3);
    Put(3, -20, 300);
    SelectPassTarget();
    EXPECT_EQ(g_passTarget, 0);
}

// ---- The keepers ----

class MatchKeeper : public MatchAi {
protected:
    // The keeper's target for a ball at (x, z): loose on the ground, loose in the air along
    // a direction, or at the feet of a team-B (for keeper 5) or team-A player.
    Vec3 TargetFor(int keeper, float x, float z, int how, float direction = 0) {
        Reset();
        Fresh();
        PlaceBall(x, how == 1 ? 10.0f : 0.0f, z);
        g_ball->airborne = how == 1;
        g_ball->SetRotation(0, direction, 0);
        if (how == 2) {
            const int carrier = keeper == kKeeperA ? 8 : 2;
            Put(carrier, x, z);
            Give(carrier);
        }
        ComputeKeeperTarget(keeper);
        return {keeperTargetX_[keeper], 0, keeperTargetZ_[keeper]};
    }
};
constexpr int kLoose = 0, kLofted = 1, kOwned = 2;

TEST_F(MatchKeeper, TheKeeperStandsOnTheBallsLineAtARadiusThatShrinksNearHisGoal) {
    struct Case {
        int keeper;
        float x, z, radius;
    };
    const Case cases[] = {
        {5, 300, 0, 200},     {5, -300, -100, 200}, {5, 200, -350, 150}, {5, 0, -500, 120},
        {11, 300, 0, 200},    {11, -300, 100, 200}, {11, 200, 350, 150}, {11, 50, 500, 120},
        {5, 400, -600, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keeper << " " << c.x << ", " << c.z);
        const float gz = c.keeper == 5 ? -1000.0f : 1000.0f;
        const Vec3 t = TargetFor(c.keeper, c.x, c.z, kOwned);
        if (c.radius == 100) {
            EXPECT_EQ(t.x, 0);  // owned deep in his quarter: the goal centre
            EXPECT_EQ(t.z, gz);
            continue;
        }
        EXPECT_NEAR(std::hypot(t.x, t.z - gz), c.radius, 0.01f);
        // On the line from the goal centre to the ball, toward the pitch.
        EXPECT_NEAR(t.x * (c.z - gz) - (t.z - gz) * c.x, 0.0f, 0.5f);
        EXPECT_GT((t.z - gz) * (c.z - gz), 0.0f);
    }
    // Loose deep in his quarter: on the goal line, x along the ball's line.
    const Vec3 t = TargetFor(5, 300, -700, kLoose);
    EXPECT_EQ(t.z, -1000);
    EXPECT_NEAR(t.x, 100 * 300 / std::hypot(300.0f, 300.0f), 0.01f);
    const Vec3 u = TargetFor(11, -300, 700, kLoose);
    EXPECT_EQ(u.z, 1000);
    EXPECT_NEAR(u.x, -100 * 300 / std::hypot(300.0f, 300.0f), 0.01f);
}

TEST_F(MatchKeeper, ABallWithinRadiusAndFiftyDrawsTheKeeperStraightAtIt) {
    struct Case {
        int keeper, how;
        float x, z;
        bool straight;
    };
    const Case cases[] = {
        {5, kOwned, 0, -880, true},     // 120 from the goal centre, R 100
        {5, kOwned, 0, -851, true},
        {5, kOwned, 0, -840, false},    // 160: R 100 + 50 is not reached
        {11, kOwned, 72, 904, true},    // 120
        {5, kLoose, 90, -910, true},
        {11, kLoose, 0, 700, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keeper << " " << c.x << ", " << c.z);
        const Vec3 t = TargetFor(c.keeper, c.x, c.z, c.how);
        if (c.straight) {
            EXPECT_EQ(t.x, c.x);
            EXPECT_EQ(t.z, c.z);
        } else {
            EXPECT_FALSE(t.x == c.x && t.z == c.z);
        }
    }
}

TEST_F(MatchKeeper, ALoftedBallIsMetOnTheGoalLineWithTheInterceptClampedToFifty) {
    struct Case {
        int keeper;
        float crossX;  // where the flight line crosses the goal line
        float expected;
    };
    const Case cases[] = {{5, 150, 50}, {5, -150, -50}, {5, 60, 60}, {5, -99, -99},
                          {11, 150, 50}, {11, -101, -50}, {11, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keeper << " crossing at " << c.crossX);
        const float gz = c.keeper == 5 ? -1000.0f : 1000.0f;
        const float bx = 20, bz = c.keeper == 5 ? -400.0f : 400.0f;
        // The direction from the ball to the crossing point (0 = +z).
        const float direction = std::atan2(c.crossX - bx, gz - bz);
        const Vec3 t = TargetFor(c.keeper, bx, bz, kLofted, direction);
        EXPECT_EQ(t.z, gz);
        EXPECT_NEAR(t.x, c.expected, 0.05f);
    }
    // A flight along the goal line (tan of π/2): far out, clamped like any other.
    const Vec3 t = TargetFor(5, 20, -400, kLofted, 1.5707964f);
    EXPECT_TRUE(t.x == 50 || t.x == -50) << t.x;
    EXPECT_TRUE(std::isfinite(TanF(1.5707964f)));
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(ClampInterceptX(inf), 50.0f);
    EXPECT_EQ(ClampInterceptX(-inf), -50.0f);
    EXPECT_EQ(ClampInterceptX(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_EQ(ProjectAlongAngle(10, 400, 1000, 0.0f), 10.0f);
    EXPECT_NEAR(ProjectAlongAngle(10, 400, 1000, kPi / 4), 610.0f, 0.01f);
    EXPECT_NEAR(ProjectAlongAngle(10, -400, -1000, kPi / 4), -590.0f, 0.01f);
}

TEST_F(MatchKeeper, NoBallPositionGivesAKeeperATargetThatIsNotANumber) {
    // The ball on the goal line's own z once divided by zero.
    const Vec3 centre = TargetFor(5, 300, -1000, kLoose);
    EXPECT_EQ(centre.x, 0);
    EXPECT_EQ(centre.z, -1000);
    for (int keeper : {5, 11}) {
        for (int how : {kLoose, kLofted, kOwned}) {
            for (float z : {-1200.0f, -1000.0f, -999.0f, -600.0f, 0.0f, 600.0f, 999.5f, 1000.0f, 1150.0f}) {
                for (float x : {-600.0f, -100.0f, 0.0f, 0.25f, 333.0f}) {
                    for (float direction : {0.0f, 1.5707964f, 3.1415927f, 4.712389f}) {
                        const Vec3 t = TargetFor(keeper, x, z, how, direction);
                        ASSERT_TRUE(std::isfinite(t.x) && std::isfinite(t.z))
                            << keeper << " " << how << " " << x << ", " << z << " " << direction;
                        ASSERT_LE(std::fabs(t.z), 1000.0f + (how == kOwned || how == kLoose ? 200.0f : 0.0f));
                        MoveKeeperToTarget(keeper);
                        const Vec3 at = At(keeper);
                        ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.z) &&
                                    std::isfinite(F(keeper)->GetRotation().y));
                    }
                }
            }
        }
    }
}

TEST_F(MatchKeeper, AKeeperRunsToHisTargetThenFacesTheBall) {
    Put(kKeeperA, 0, -1000);
    keeperTargetX_[kKeeperA] = 100;
    keeperTargetZ_[kKeeperA] = -900;
    Vec3 before = At(kKeeperA);
    MoveKeeperToTarget(kKeeperA);
    ExpectStrideToward(kKeeperA, before, 100, -900);

    Put(kKeeperA, 95, -905);  // within 15
    F(kKeeperA)->frame = 0;
    PlaceBall(-200, 0, 0);
    before = At(kKeeperA);
    MoveKeeperToTarget(kKeeperA);
    ExpectStood(kKeeperA, before);
    EXPECT_NEAR(Facing(kKeeperA), FacingToward(kKeeperA, -200, 0), 1e-5f);
}

}  // namespace

// ---- Whole matches, played ----

namespace {

// The road from start-up to the kick-off of team a against team b (0 to 9), then a human
// who keeps C held (he shoots whenever he has the ball, and his keeper kicks out at once),
// runs about, passes, slides and taps Down for his keeper, and presses Enter and O now and
// then (the goal screens, half time, the result screen); every 40 blocks he also holds an
// arrow or a diagonal (each in turn) for 300 frames, far enough to reach any line from
// anywhere. Every 13 to 25 frames the state is printed.
std::string WholeMatchScript(int a, int b, int blocks) {
    const int column[5] = {180, 280, 380, 480, 580};
    auto x = [&](int t) { return std::to_string(column[t % 5]); };
    auto y = [&](int t) { return std::string(t < 5 ? "420" : "520"); };
    std::string s = std::string(kRoadToTeamSelect) + "mouse " + x(a) + " " + y(a) + "\nframes 1\nclick " + x(a) +
                    " " + y(a) + "\nmouse " + x(b) + " " + y(b) + "\nframes 1\nclick " + x(b) + " " + y(b) +
                    "\nuntil g_token == 3 max 100\nuntil g_fading == 0 max 100\nframes 1\nclick 300 35\n"
                    "until g_token == 10 max 100\nuntil g_fading == 0 max 100\nmouse 0 0\n";
    std::string sample = "print g_fading g_restart.pending g_goalScored g_token g_goals g_clock g_halfFlags g_duel.active g_duel.frozen g_emotion[5] "
                         "g_emotion[11] g_ball.position g_ball.speed g_ball.direction g_ball.targetX g_ball.targetZ";
    for (int i = 0; i < kFootballerCount; ++i) {
        const std::string f = " g_footballers[" + std::to_string(i) + "].";
        sample += f + "position" + f + "rotation";
    }
    sample += "\n";
    // The left button held a little right of the centre of the screen runs him to a point
    // just on from the ball toward team B's goal; the camera follows the ball, so he chases
    // it and, with it, carries it on.
    const std::vector<std::vector<int>> arrows = {{38}, {40}, {37}, {39}, {38, 39}, {38, 37}, {40, 37}, {40, 39}};
    for (int i = 0; i < blocks; ++i) {
        s += "mouse 470 300\nldown\nframes 13\n" + sample + "frames 13\nlup\n" + sample;
        s += i % 3 == 2 ? "press 88\n" : "press 67\n";
        s += "press 86\npress 40\npress 13\npress 79\n";
        if (i % 40 != 39) continue;
        const std::vector<int>& held = arrows[i / 40 % 8];
        s += "keydown 67\n";
        for (int key : held) s += "keydown " + std::to_string(key) + "\n";
        for (int k = 0; k < 12; ++k) s += "frames 25\n" + sample;
        for (int key : held) s += "keyup " + std::to_string(key) + "\n";
        s += "keyup 67\n";
    }
    return s + "print g_token g_halfFlags\nsounds\n";
}

// What one whole match showed.
struct MatchSeen {
    int samples = 0;
    bool fullTime = false, halfTime = false;
    int goalsA = 0, goalsB = 0;
    bool parried[2] = {}, caught[2] = {}, beaten[2] = {}, distributed[2] = {};
    int duels = 0;
    std::string bad;  // the first value not a number or off the pitch
};

MatchSeen Watch(const HeadlessRun& r) {
    MatchSeen m;
    bool frozen = false, active = false, outOfPlay = false;
    int keeperOfPhase = -1, lastEmotion[2] = {0, 0};
    for (const std::string& l : r.lines) {
        const size_t eq = l.find('=');
        if (l == Played(kSoundShing)) ++m.duels;
        if (eq == std::string::npos) continue;
        const std::string name = l.substr(0, eq), value = l.substr(eq + 1);
        std::istringstream in(value);
        std::vector<double> v;
        std::string word;
        while (in >> word) {
            if (word.find("nan") != std::string::npos || word.find("inf") != std::string::npos) {
                if (m.bad.empty()) m.bad = l;
            }
            const size_t colon = word.find(':');
            v.push_back(std::atof(word.substr(colon == std::string::npos ? 0 : colon + 1).c_str()));
        }
        if (name == "g_fading") outOfPlay = value == "1";
        if (name == "g_restart.pending" || name == "g_goalScored") outOfPlay = outOfPlay || value == "1";
        if (name == "g_token") outOfPlay = outOfPlay || value != "10";
        // A ball out of play or in the net rolls on while the screen fades to the set piece
        // or the goal screen, and stays where it was while that screen shows.
        const bool where = name.find("position") != std::string::npos && !(name == "g_ball.position" && outOfPlay);
        if (where && v.size() == 3 && (std::fabs(v[0]) > 600 || std::fabs(v[2]) > 1200) && m.bad.empty()) m.bad = l;
        if (name == "g_token") ++m.samples;
        if (name == "g_halfFlags" && value == "halfTime:1 fullTime:0") m.halfTime = true;
        if (name == "g_halfFlags" && value == "halfTime:0 fullTime:1") m.fullTime = true;
        if (name == "g_goals" && v.size() == 2 && !m.fullTime) {
            m.goalsA = std::max(m.goalsA, (int)v[0]);
            m.goalsB = std::max(m.goalsB, (int)v[1]);
        }
        if (name == "g_duel.active") active = value == "1";
        if (name == "g_duel.frozen") {
            const bool now = value == "1";
            // A keeper phase (frozen without a duel) that ends is a kick-out.
            if (frozen && !active && !now && keeperOfPhase >= 0) m.distributed[keeperOfPhase] = true;
            if (now && !active) keeperOfPhase = lastEmotion[0] == 5 ? 0 : 1;
            frozen = now;
        }
        for (int k = 0; k < 2; ++k) {
            if (name != (k == 0 ? "g_emotion[5]" : "g_emotion[11]")) continue;
            const int e = (int)v[0];
            lastEmotion[k] = e;
            m.parried[k] |= e == 1;
            m.beaten[k] |= e == 3;
            m.caught[k] |= e == 5;
        }
    }
    return m;
}

// A profile of the given difficulty in a fresh save folder.
std::string SavesWithDifficulty(int difficulty) {
    char dir[] = "/tmp/vn-soak-XXXXXX";
    if (!mkdtemp(dir)) return "";
    std::filesystem::create_directories(std::string(dir) + "/save/ini");
    std::ofstream(std::string(dir) + "/save/ini/par.sav") << "40 40 40 40 40 40 40 40 40 0 0 0 0 0 0 0 1 "
                                                          << difficulty << " ";
    return dir;
}

}  // namespace

// Whole exhibitions against the computer at each difficulty: every value stays a number on
// the pitch, each match reaches full time, and over the matches both keepers duel, parry,
// catch and kick out, and both teams score.
TEST(MatchSoak, WholeMatchesStayOnThePitchReachFullTimeAndShowEveryOutcome) {
    struct Case {
        int a, b;
        uint32_t seed;
        int difficulty;
    };
    const Case cases[] = {{9, 4, 2, 2}, {6, 1, 11, 0}, {5, 0, 5, 1}, {3, 9, 3, 2}, {9, 4, 3, 2}};
    MatchSeen all;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " against " << c.b << " seed " << c.seed << " difficulty "
                                        << c.difficulty);
        const std::string saves = SavesWithDifficulty(c.difficulty);
        ASSERT_FALSE(saves.empty());
        HeadlessRun r = RunHeadless(WholeMatchScript(c.a, c.b, 750),
                                    "--seed " + std::to_string(c.seed) + " --saves " + saves);
        std::filesystem::remove_all(saves);
        ASSERT_EQ(r.exitCode, 0) << r.output.substr(0, 2000);
        const MatchSeen m = Watch(r);
        EXPECT_TRUE(m.bad.empty()) << m.bad;
        EXPECT_GT(m.samples, 1000);
        EXPECT_TRUE(m.halfTime);
        EXPECT_TRUE(m.fullTime);
        EXPECT_GT(m.duels, 0);
        all.goalsA += m.goalsA;
        all.goalsB += m.goalsB;
        all.duels += m.duels;
        for (int k = 0; k < 2; ++k) {
            all.parried[k] |= m.parried[k];
            all.caught[k] |= m.caught[k];
            all.beaten[k] |= m.beaten[k];
            all.distributed[k] |= m.distributed[k];
        }
    }
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k == 0 ? "keeper 5" : "keeper 11");
        EXPECT_TRUE(all.parried[k]);
        EXPECT_TRUE(all.caught[k]);
        EXPECT_TRUE(all.beaten[k]);
        EXPECT_TRUE(all.distributed[k]);
    }
    EXPECT_GT(all.goalsA, 0);
    EXPECT_GT(all.goalsB, 0);
}

// The same seed and script play the same whole match: the same score and positions.
TEST(MatchSoak, AReplayedMatchEndsAsTheFirst) {
    const std::string script = WholeMatchScript(4, 7, 750);
    HeadlessRun a = RunHeadless(script, "--seed 9");
    HeadlessRun b = RunHeadless(script, "--seed 9");
    ASSERT_EQ(a.exitCode, 0) << a.output.substr(0, 2000);
    ASSERT_EQ(b.exitCode, 0);
    EXPECT_TRUE(Watch(a).fullTime);
    EXPECT_EQ(a.output, b.output);
}
