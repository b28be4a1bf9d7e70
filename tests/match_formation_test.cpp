// The formations: each type's slots for both sides, the home positions with team B
// mirrored along the pitch, and the control switch to team A's carrier.
#include <gtest/gtest.h>

#include <vector>

#include "match/ball.h"
#include "match/footballer.h"
#include "match/formation.h"
#include "match/match_state.h"
#include "tests/runner_util.h"
#include "tests/test_globals.h"

namespace {

// Twelve footballers and a ball in the match globals for the length of a test, in place of
// any a match left there.
class MatchFormation : public ::testing::Test {
protected:
    // Fixture members are built before SetUp and destroyed after TearDown. TearDown therefore
    // still finds the test's own footballers and ball in the globals when it deletes them, and the
    // earlier pointers return only afterwards.
    PutBack<decltype(g_footballers)> foundFootballers_{g_footballers};
    PutBack<Ball*> foundBall_{g_ball};

    void SetUp() override {
        InitFormationSlots();
        for (int i = 0; i < kFootballerCount; ++i) {
            g_footballers[i] = new Footballer();
            // The id equals the array index, the same number the tests use for owners and for
            // g_controlled.
            g_footballers[i]->SetId(i);
        }
        g_ball = new Ball();
    }
    void TearDown() override {
        for (Footballer* f : g_footballers) delete f;
        delete g_ball;
    }
    // Reads five slots in index order and leaves the keeper out: from 0 it covers players 0 to 4,
    // from 6 players 6 to 10.
    static std::vector<int32_t> Slots(int first) {
        std::vector<int32_t> s;
        for (int i = first; i < first + 5; ++i) s.push_back(g_footballers[i]->GetSlot());
        return s;
    }
};

TEST_F(MatchFormation, EachTypeGivesItsSlotsToEitherSide) {
    // Row type - 1 holds the slots of that type, in the order of the players' indices.
    const std::vector<int32_t> expected[6] = {
        {1, 3, 5, 7, 9}, {1, 2, 3, 5, 8}, {2, 4, 5, 6, 8},
        {2, 5, 7, 8, 9}, {2, 4, 6, 7, 9}, {1, 3, 4, 6, 8},
    };
    for (int32_t type = 1; type <= 6; ++type) {
        SCOPED_TRACE(type);
        AssignFormation(type, true);
        // Team B gets the opposite type, so the two sides never share one and a call that wrote to
        // the wrong side would show. With type 2, team A must match expected[1], while team B has
        // type 5 and must match expected[4], which is 6 - 2.
        AssignFormation(7 - type, false);
        EXPECT_EQ(Slots(0), expected[type - 1]);
        EXPECT_EQ(Slots(6), expected[6 - type]);
        EXPECT_EQ(g_footballers[kKeeperA]->GetSlot(), 0);
        EXPECT_EQ(g_footballers[kKeeperB]->GetSlot(), 0);
    }
}

TEST_F(MatchFormation, TypeOutsideOneToSixKeepsTheSlotsButStillSetsTheKeepers) {
    AssignFormation(3, true);
    AssignFormation(5, false);
    for (int32_t bad : {0, 7, -1, 100}) {
        // Slot 4 is a wrong value for a keeper, so the 0 checked below can only come from the
        // calls with the bad type.
        g_footballers[kKeeperA]->SetSlot(4);
        g_footballers[kKeeperB]->SetSlot(4);
        AssignFormation(bad, true);
        AssignFormation(bad, false);
        EXPECT_EQ(Slots(0), (std::vector<int32_t>{2, 4, 5, 6, 8}));
        EXPECT_EQ(Slots(6), (std::vector<int32_t>{2, 4, 6, 7, 9}));
        EXPECT_EQ(g_footballers[kKeeperA]->GetSlot(), 0);
        EXPECT_EQ(g_footballers[kKeeperB]->GetSlot(), 0);
    }
}

TEST_F(MatchFormation, PlaceFormationMirrorsTeamBAlongThePitch) {
    AssignFormation(1, true);
    AssignFormation(2, false);
    // The height of 5 matters: the check for y 0 below passes only if PlaceFormation sets the
    // height as well.
    for (Footballer* f : g_footballers) f->SetPosition(1.0f, 5.0f, 1.0f);
    PlaceFormation();
    struct Where {
        float x, z;
    };
    // Only z changes sign for team B; x keeps its side. Player 1 has slot 3 of type 1, so he
    // stands at (-250, -100); player 10 has slot 8 of type 2, so he stands at (0, 800).
    const Where expected[kFootballerCount] = {
        {250.0f, -100.0f}, {-250.0f, -100.0f}, {0.0f, -500.0f}, {250.0f, -800.0f}, {-250.0f, -800.0f},
        {0.0f, -1000.0f},
        {250.0f, 100.0f},  {0.0f, 100.0f},     {-250.0f, 100.0f}, {0.0f, 500.0f},   {0.0f, 800.0f},
        {0.0f, 1000.0f},
    };
    for (int i = 0; i < kFootballerCount; ++i) {
        SCOPED_TRACE(i);
        Vec3 at = g_footballers[i]->GetPosition();
        EXPECT_EQ(at.x, expected[i].x);
        EXPECT_EQ(at.y, 0.0f);
        EXPECT_EQ(at.z, expected[i].z);
    }
}

TEST_F(MatchFormation, EverySlotHasItsHomeOnTheThreeByThreeGrid) {
    // Slot s of team A at column (s - 1) % 3 and row (s - 1) / 3; team B mirrored.
    const float columnX[3] = {250.0f, 0.0f, -250.0f};
    const float rowZ[3] = {-100.0f, -500.0f, -800.0f};
    // Slot 0 is left out because it is the keepers' home, off the grid at z 1000 or -1000. Slot 6
    // gives column 5 % 3 = 2 and row 5 / 3 = 1, so x is -250 and z is -500 for team A, 500 for
    // team B.
    for (int32_t s = 1; s <= 9; ++s) {
        SCOPED_TRACE(s);
        g_footballers[0]->SetSlot(s);
        g_footballers[6]->SetSlot(s);
        PlaceFormation();
        EXPECT_EQ(g_footballers[0]->GetPosition().x, columnX[(s - 1) % 3]);
        EXPECT_EQ(g_footballers[0]->GetPosition().z, rowZ[(s - 1) / 3]);
        EXPECT_EQ(g_footballers[6]->GetPosition().x, columnX[(s - 1) % 3]);
        EXPECT_EQ(g_footballers[6]->GetPosition().z, -rowZ[(s - 1) / 3]);
    }
}

TEST_F(MatchFormation, PlayerWithoutAHomeSlotStaysWhereHeIs) {
    AssignFormation(1, true);
    // 10 lies just past the last grid slot and -1 just below the keepers' slot 0, so both ends of
    // the range are tried.
    g_footballers[3]->SetSlot(10);
    g_footballers[8]->SetSlot(-1);
    g_footballers[3]->SetPosition(12.0f, 0.0f, 34.0f);
    g_footballers[8]->SetPosition(56.0f, 0.0f, 78.0f);
    PlaceFormation();
    EXPECT_EQ(g_footballers[3]->GetPosition().z, 34.0f);
    EXPECT_EQ(g_footballers[8]->GetPosition().z, 78.0f);
    EXPECT_EQ(g_footballers[5]->GetPosition().z, -1000.0f) << "the others are placed";
}

TEST_F(MatchFormation, AutoSwitchHandsControlToTeamAsCarrierOnly) {
    struct Case {
        int32_t owner;
        int32_t controlled;  // from 4
    };
    // An expected 4 means control did not move. Owner 0 shows that index zero counts as a real
    // carrier, and -1 is a ball nobody holds.
    const Case cases[] = {{2, 2}, {0, 0}, {kKeeperA, 4}, {7, 4}, {kKeeperB, 4}, {-1, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owner);
        // Set again for each case, since a case that switches leaves its carrier in control.
        g_controlled = 4;
        g_ball->pickupLock = 0;
        g_ball->SetOwner(c.owner);
        AutoSwitchPlayer();
        EXPECT_EQ(g_controlled, c.controlled);
    }
}

// Does not use the fixture, whose SetUp would fill the table and create the objects itself; here
// the values come from the game's own start-up.
TEST(MatchFormationStartUp, TheGameStartsWithItsSlotTableAndNoMatchObjects) {
    HeadlessRun r = RunHeadless("frames 1\nprint g_formationSlots[0] g_formationSlots[6] g_ball g_footballers[11]\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.Value("g_formationSlots[0]"), "x:0 z:-1000");
    EXPECT_EQ(r.Value("g_formationSlots[6]"), "x:-250 z:-500");
    EXPECT_EQ(r.Value("g_ball"), "none");
    EXPECT_EQ(r.Value("g_footballers[11]"), "none");
}

}  // namespace
