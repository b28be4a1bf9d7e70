// The local human's controls as a player meets them: kick aiming with its error, the
// arrows and the lines that stop them, the pass charge, the shot and its aim, pickup and
// carrying, the slide steal, the choice of the controlled player, the keepers' timers and the
// pause's Enter.
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>

#include "core/tokens.h"
#include "core/transition.h"
#include "match/match_frame.h"
#include "match/pause_screen.h"
#include "match/team_ai.h"
#include "tests/core_test_device.h"
#include "tests/match_test_pitch.h"
#include "tests/sound_lines.h"
#include "tests/test_globals.h"

namespace {

using Sounds = std::vector<std::string>;
constexpr float kPi = 3.14159265f;

class MatchControls : public MatchPitchTest {
protected:
    // The controls' part of one match frame: input, the charge, the pass, the shot, the
    // controlled player's action, the carry.
    void Frame() {
        MatchPlayerInput();
        UpdatePassCharge();
        if (g_passRequest) ExecuteControlledPass();
        if (g_shotRequest) {
            g_shotRequest = false;
            ShootAtGoal();
        }
        ApplyControlledActions();
        CheckSlideSteal();
        UpdateBallCarry();
        CachePlayerPositions();
    }
    void Hold(int key, bool down) { g_keyDown[key] = down ? 1 : 0; }
    // Player 0 holds the ball at the centre, facing +z.
    void ControlledHolds() {
        Put(0, 0, 0);
        g_footballers[0]->SetRotation(0, 0, 0);
        PlaceBall(0, 0, 15);
        Give(0);
        g_controlled = 0;
    }
};

float Wrap(float a) {
    while (a < 0) a += 2 * kPi;
    while (a >= 2 * kPi) a -= 2 * kPi;
    return a;
}

// ---- Aiming ----

TEST_F(MatchControls, AimKickWithPass100AimsExactlyAndScalesThePowerByTheRange) {
    SetPass(0, 100);
    Put(0, 0, 0);
    const float range = g_footballers[0]->GetKickRange();  // 600 at strength 50
    struct Case {
        float tx, tz, angle, power;
    };
    const Case cases[] = {
        {0, 300, 0, 300 / range},      {300, 0, kPi / 2, 300 / range}, {0, -300, kPi, 300 / range},
        {-300, 0, 3 * kPi / 2, 300 / range}, {2000, 2000, kPi / 4, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tx << ", " << c.tz);
        float angle = -1, power = -1;
        AimKick(0, c.tx, 0, c.tz, &angle, &power);
        EXPECT_NEAR(Wrap(angle), c.angle, 1e-5);
        EXPECT_NEAR(power, c.power, 1e-6);
    }
}

TEST_F(MatchControls, AimKickWithPass0ErrsUpTo078RadiansAndAFifthOfPower) {
    SetPass(0, 0);
    Put(0, 0, 0);
    float widest = 0, widestPower = 0;
    for (int seed = 0; seed < 400; ++seed) {
        SeedRandom(seed);
        float angle, power;
        AimKick(0, 0, 0, 300, &angle, &power);
        float err = Wrap(angle);
        if (err > kPi) err -= 2 * kPi;
        EXPECT_LE(std::fabs(err), 0.78f + 1e-5f);
        EXPECT_LE(std::fabs(power - 0.5f), 0.2f + 1e-5f);
        widest = std::max(widest, std::fabs(err));
        widestPower = std::max(widestPower, std::fabs(power - 0.5f));
    }
    EXPECT_GT(widest, 0.7f);
    EXPECT_GT(widestPower, 0.18f);
}

// A target on the kicker's own spot has no direction (0 / 0): he aims along his facing
// and nothing downstream sees a NaN.
TEST_F(MatchControls, AimKickAtTheKickersOwnSpotAimsAlongHisFacing) {
    SetPass(0, 100);
    Put(0, 120, -40);
    g_footballers[0]->SetRotation(0, 1.2f, 0);
    float angle = -1, power = -1;
    AimKick(0, 120, 0, -40, &angle, &power);
    EXPECT_FALSE(std::isnan(angle));
    EXPECT_NEAR(Wrap(angle), 1.2f, 1e-5);
    EXPECT_EQ(power, 0.0f);

    // Played through: the controlled holder passes with no direction asked (the point ahead
    // is his own when he has no run speed) and the ball flies along his facing.
    SetPass(0, 0);
    ControlledHolds();
    g_footballers[0]->SetRotation(0, 1.2f, 0);
    AimKick(0, 0, 0, 0, &angle, &power);
    EXPECT_FALSE(std::isnan(angle));
    EXPECT_FALSE(std::isnan(power));
    g_kickAngle = angle;
    g_kickPower = 0.5f;
    controlledAction_ = kActKick;
    for (int i = 0; i < 20; ++i) {
        ApplyControlledActions();
        UpdateBallCarry();
        g_ball->Update();
        controlledAction_ = kActMove;
    }
    const Vec3 b = g_ball->GetPosition();
    EXPECT_FALSE(std::isnan(b.x) || std::isnan(b.y) || std::isnan(b.z));
    EXPECT_FALSE(std::isnan(g_ball->direction));
    EXPECT_TRUE(g_ball->IsFree());
}

// Where on team B's goal line a shooter at (x, z) faces.
float AimedX(const Footballer* f) {
    const Vec3 p = f->GetPosition();
    const float facing = f->GetRotation().y;
    return p.x + std::tan(facing) * (1050 - p.z);
}

TEST_F(MatchControls, AShotFromTheRightAimsAtTheCentreOrTheLeftPost) {
    SetPass(0, 100);
    int seen[3] = {};
    SeedRandom(11);
    for (int shot = 0; shot < 300; ++shot) {
        Put(0, 150, 600);
        g_controlled = 0;
        ShootAtGoal();
        EXPECT_EQ(g_kickPower, 1.0f);
        const float x = AimedX(g_footballers[0]);
        const int k = std::fabs(x - 80) < 0.1f ? 0 : std::fabs(x) < 0.1f ? 1 : std::fabs(x + 80) < 0.1f ? 2 : -1;
        ASSERT_GE(k, 0) << x;
        ++seen[k];
        // With pass 100 the kick goes exactly where he faces.
        EXPECT_NEAR(Wrap(g_footballers[0]->GetRotation().y), Wrap(g_kickAngle), 1e-4);
    }
    EXPECT_EQ(seen[0], 0) << "never the far post";
    EXPECT_GT(seen[1], 50);
    EXPECT_GT(seen[2], 50);

    SetPass(0, 55);  // below 60: always the centre, wherever he stands
    for (float x : {-300.0f, -20.0f, 0.0f, 250.0f}) {
        for (int shot = 0; shot < 20; ++shot) {
            Put(0, x, 600);
            ShootAtGoal();
            EXPECT_NEAR(AimedX(g_footballers[0]), 0.0f, 0.1f) << x;
        }
    }
}

// ---- Arrows ----

TEST_F(MatchControls, OnlyTheEightArrowCombinationsSteer) {
    struct Case {
        bool up, down, left, right;
        bool steers;
        float angle;
    };
    const Case cases[] = {
        {1, 0, 0, 0, true, 1.5707964f},  {0, 1, 0, 0, true, 4.712389f},  {0, 0, 1, 0, true, 3.1415927f},
        {0, 0, 0, 1, true, 0.0f},        {1, 0, 0, 1, true, 0.7853982f}, {1, 0, 1, 0, true, 2.3561945f},
        {0, 1, 1, 0, true, 3.926991f},   {0, 1, 0, 1, true, 5.4977875f}, {1, 1, 0, 0, false, 0},
        {0, 0, 1, 1, false, 0},          {1, 1, 1, 0, false, 0},         {1, 1, 1, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.up << c.down << c.left << c.right);
        Reset();
        inputMoving_ = true;
        g_inputAngle = 9.0f;  // an earlier request
        controlledAction_ = kActSlide;
        g_pickTarget.running = true;
        g_pickTarget.targetX = 400;
        g_pickTarget.targetZ = 400;
        Hold(kKeyUp, c.up);
        Hold(kKeyDown, c.down);
        Hold(kKeyLeft, c.left);
        Hold(kKeyRight, c.right);
        MatchPlayerInput();
        if (c.steers) {
            EXPECT_TRUE(inputMoving_);
            EXPECT_EQ(g_inputAngle, c.angle);
            EXPECT_EQ(controlledAction_, kActMove);
            EXPECT_FALSE(g_pickTarget.running);
        } else {
            // The run to the point took over the input this frame; the arrows left it so.
            EXPECT_TRUE(g_pickTarget.running);
            EXPECT_EQ(controlledAction_, kActMove);
        }
    }
    // Opposite arrows without a run leave the earlier request in force.
    Reset();
    inputMoving_ = true;
    g_inputAngle = 2.0f;
    controlledAction_ = kActSlide;
    Hold(kKeyUp, true);
    Hold(kKeyDown, true);
    MatchPlayerInput();
    EXPECT_TRUE(inputMoving_);
    EXPECT_EQ(g_inputAngle, 2.0f);
    EXPECT_EQ(controlledAction_, kActSlide);
    // Nothing held: he stands.
    Hold(kKeyUp, false);
    Hold(kKeyDown, false);
    MatchPlayerInput();
    EXPECT_FALSE(inputMoving_);
    EXPECT_EQ(controlledAction_, kActMove);
}

// Nothing but the human (or the LAN peer) steers his player, so his steps stop at the lines:
// x 500 across, z 1000 along; along a line a diagonal still runs on.
TEST_F(MatchControls, TheHumanSteeredPlayersStepsStopAtTheLines) {
    struct Case {
        float x, z, angle;
        float wantX, wantZ;  // where the lines stop him after 3 steps of 4.25; 0: that one runs free
    };
    const Case cases[] = {
        {498, 0, kAngleUp, 500, 0},          {-497, 0, kAngleDown, -500, 0},
        {0, 997, kAngleRight, 0, 1000},      {0, -999, kAngleLeft, 0, -1000},
        {499, 300, kAngleUpRight, 500, 0},   {-499, -999, kAngleDownLeft, -500, -1000},
        {300, 300, kAngleUpRight, 0, 0},     // well inside: moves freely
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.z << " at angle " << c.angle);
        Reset();
        Put(0, c.x, c.z);
        inputMoving_ = true;
        g_inputAngle = c.angle;
        for (int k = 0; k < 3; ++k) ApplyControlledActions();
        const float freeX = c.x + 3 * 4.25f * std::sin(c.angle), freeZ = c.z + 3 * 4.25f * std::cos(c.angle);
        EXPECT_NEAR(At(0).x, c.wantX != 0 ? c.wantX : freeX, 1e-3f);
        EXPECT_NEAR(At(0).z, c.wantZ != 0 ? c.wantZ : freeZ, 1e-3f);
    }

    // Already past the line (a computer-steered slide took him there before he became the
    // human's): no further out, and straight back in.
    Reset();
    Put(0, 520, 0);
    inputMoving_ = true;
    g_inputAngle = kAngleUp;
    ApplyControlledActions();
    EXPECT_FLOAT_EQ(At(0).x, 520);
    g_inputAngle = kAngleDown;
    ApplyControlledActions();
    EXPECT_NEAR(At(0).x, 520 - 4.25f, 1e-3f);

    // A slide toward the line stops on it, and runs its course there.
    Reset();
    Put(0, 470, 0);
    g_inputAngle = kAngleUp;
    controlledAction_ = kActSlide;
    for (int k = 0; k < 40; ++k) {
        ApplyControlledActions();
        controlledAction_ = kActMove;
        inputMoving_ = false;
        ASSERT_LE(At(0).x, 500.0f) << "step " << k;
    }
    EXPECT_FLOAT_EQ(At(0).x, 500);
    EXPECT_FALSE(g_footballers[0]->IsSliding());

    // The LAN peer's player on the host, the same.
    Reset();
    ResetPeerInput();
    g_peerPlayer = 7;
    Put(7, -498, 40);
    g_peerInputMoving = true;
    g_peerInputAngle = kAngleDown;
    for (int k = 0; k < 3; ++k) ApplyControlledActions();
    EXPECT_FLOAT_EQ(At(7).x, -500);
    EXPECT_NEAR(At(7).z, 40, 1e-3f);
}

TEST_F(MatchControls, TheRunToAClickedPointEndsWithinAStrideOfIt) {
    PlaceBall(300, 0, 300);
    Put(0, 0, 0);
    g_pickTarget.running = true;
    g_pickTarget.targetX = 0;
    g_pickTarget.targetZ = 40;
    int frames = 0;
    while (g_pickTarget.running && frames < 100) {
        Frame();
        ++frames;
    }
    EXPECT_FALSE(g_pickTarget.running);
    const float runSpeed = g_footballers[0]->runSpeed;
    EXPECT_LT(std::fabs(At(0).z - 40), runSpeed + 1);
    EXPECT_EQ(frames, (int)std::ceil((40 - runSpeed - 1) / runSpeed) + 1);
    EXPECT_NEAR(At(0).x, 0.0f, 1e-4);
}

// ---- Passing and shooting ----

TEST_F(MatchControls, ATapOfXPassesAtPowerPoint1AndASecondTapRaisesTheCharge) {
    ControlledHolds();
    Hold(kKeyX, true);
    Frame();
    EXPECT_NEAR(g_kickPower, 0.1f, 1e-6);
    EXPECT_TRUE(charging_);
    EXPECT_TRUE(g_footballers[0]->IsKicking());
    Hold(kKeyX, false);
    for (int i = 0; i < 5; ++i) Frame();
    Hold(kKeyX, true);  // five frames on, the ball still at his feet
    Frame();
    EXPECT_NEAR(g_kickPower, 0.6f, 1e-5);
    EXPECT_FALSE(charging_) << "the second press ends the charge";
    Hold(kKeyX, false);
    while (!g_ball->IsFree()) Frame();
    EXPECT_EQ(g_ball->lastKicker, 0);
}

TEST_F(MatchControls, XWhileSlidingDoesNothingButHeldOnItPassesWhenTheSlideEnds) {
    ControlledHolds();
    g_ball->pickupLock = 0;
    g_ball->SetOwner(-1);  // he slides without the ball
    PlaceBall(300, 0, 300);
    Hold(kKeyV, true);
    Frame();
    Hold(kKeyV, false);
    ASSERT_TRUE(g_footballers[0]->IsSliding());
    Hold(kKeyX, true);
    Frame();
    EXPECT_FALSE(g_passRequest);
    EXPECT_TRUE(g_keyArmed[kArmX]) << "the latch stays set";
    while (g_footballers[0]->IsSliding()) Frame();
    Give(0);
    Frame();
    EXPECT_TRUE(charging_);
    EXPECT_TRUE(g_footballers[0]->IsKicking());
}

TEST_F(MatchControls, CShootsOnlyWithTheBall) {
    Put(0, 0, 0);
    Hold(kKeyC, true);
    MatchPlayerInput();
    EXPECT_FALSE(g_shotRequest);
    EXPECT_TRUE(g_keyArmed[kArmC]) << "without the ball the press keeps its latch";
    Give(0);
    MatchPlayerInput();
    EXPECT_TRUE(g_shotRequest);
    EXPECT_TRUE(g_actionRunning);
    EXPECT_EQ(g_actionActor, 0);
    EXPECT_EQ(controlledAction_, kActKick);
}

TEST_F(MatchControls, TheRightButtonShootsWithTheBallAndSwitchesWithout) {
    // The right button stands for Enter in the match; with the ball it shoots.
    ControlledHolds();
    Put(2, 0, 10);
    g_rightButton = 1;
    Hold(kKeyEnter, true);
    MatchPlayerInput();
    EXPECT_TRUE(g_shotRequest);
    EXPECT_EQ(g_controlled, 0);
    // Without it (the ball free near player 2) control goes to the player nearest the ball.
    Reset();
    g_ball->pickupLock = 0;
    g_ball->SetOwner(-1);
    PlaceBall(0, 0, 200);
    Put(2, 0, 190);
    g_rightButton = 1;
    Hold(kKeyEnter, true);
    MatchPlayerInput();
    EXPECT_FALSE(g_shotRequest);
    EXPECT_EQ(g_controlled, 2);
}

TEST_F(MatchControls, EnterOnThePauseScreenDoesNotShootInTheMatch) {
    ControlledHolds();
    g_token = kPause;
    Hold(kKeyEnter, true);
    PauseInput();
    EXPECT_EQ(g_token, kMatch);
    MatchPlayerInput();
    EXPECT_FALSE(g_shotRequest);
    Hold(kKeyEnter, false);
    MatchPlayerInput();
    Hold(kKeyEnter, true);
    MatchPlayerInput();
    EXPECT_TRUE(g_shotRequest) << "a new press shoots";
}

TEST_F(MatchControls, F5AndTheHelpButtonPauseAtOnce) {
    Hold(kKeyF5, true);
    MatchPlayerInput();
    EXPECT_EQ(g_token, kPause);
    EXPECT_EQ(g_fading, 0);
    Reset();
    g_mouseX = 728;
    g_mouseY = 56;
    g_leftButton = 1;
    MatchPlayerInput();
    EXPECT_EQ(g_token, kPause);
    // A click anywhere on the pause screen asks for the controls help.
    g_leftButton = 0;
    PauseInput();
    g_mouseX = 100;
    g_leftButton = 1;
    PauseInput();
    EXPECT_EQ(g_fading, 1);
    EXPECT_EQ(g_nextToken, kControlsHelp);
    EXPECT_EQ(Heard(), Sounds{Played(kSoundWhistle)});
}

// ---- Pickup, carrying and stealing ----

TEST_F(MatchControls, AFreeBallGoesToTheHighestIndexWithinReachButNeverToAKeeper) {
    PlaceBall(0, 0, 0);
    Put(1, -19.9f, 0);
    Put(3, 19.9f, 0);
    Put(5, 0, 0);
    Put(7, 0, 20);  // exactly 20: out of reach
    UpdateBallCarry();
    EXPECT_EQ(g_ball->GetOwner(), 3);

    Reset();
    g_ball->pickupLock = 0;
    g_ball->SetOwner(-1);
    g_ball->pickupLock = 3;  // just kicked
    UpdateBallCarry();
    EXPECT_TRUE(g_ball->IsFree());

    g_ball->pickupLock = 0;
    Put(1, 100, 100);
    Put(3, 100, 100);
    UpdateBallCarry();
    EXPECT_TRUE(g_ball->IsFree()) << "the keeper on the ball does not take it";
}

TEST_F(MatchControls, ACarriedBallStaysAheadOfItsOwner) {
    Put(2, 100, 200);
    g_footballers[2]->SetRotation(0, kPi / 2, 0);
    PlaceBall(100, 0, 200);
    Give(2);
    g_footballers[2]->moving = true;
    UpdateBallCarry();
    const Vec3 b = g_ball->GetPosition();
    EXPECT_NEAR(b.x, 115.0f, 1e-3);
    EXPECT_NEAR(b.z, 200.0f, 1e-3);
}

struct StealCase {
    const char* what;
    int carrier;
    float sliderDistance;
    bool carrierKicking;
    bool steals;
};

TEST_F(MatchControls, ASlidingPlayerTakesTheBallFromACarrierHeTouches) {
    const StealCase cases[] = {
        {"team B carrier, 14.9 away", 7, 14.9f, false, true},
        {"exactly 15 away", 7, 15.0f, false, false},
        {"a kicking carrier keeps it", 7, 5.0f, true, false},
        {"a keeper is never robbed", 11, 5.0f, false, false},
        {"team-mates steal from each other too", 1, 5.0f, false, true},
    };
    for (const StealCase& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        Put(c.carrier, 0, 300);
        Put(0, c.sliderDistance, 300);
        Put(4, 400, -400);
        g_footballers[c.carrier]->kicking = c.carrierKicking;
        g_footballers[c.carrier]->sliding = false;
        g_footballers[0]->sliding = true;
        Give(c.carrier);
        CachePlayerPositions();
        CheckSlideSteal();
        EXPECT_EQ(g_ball->GetOwner(), c.steals ? 0 : c.carrier);
        EXPECT_EQ(g_fallFlag[c.carrier], c.steals);
        EXPECT_EQ(Heard(), c.steals ? Sounds{Played(kSoundBack)} : Sounds{});
        if (c.steals) {
            EXPECT_EQ(g_emotion[0], 2);
            EXPECT_EQ(g_emotionTimer[0], 100);
            EXPECT_EQ(g_emotion[c.carrier], 0);
        }
    }
    // Two sliders in reach: the last in index order ends with the ball, the sound twice.
    Reset();
    Put(8, 0, 0);
    Put(1, 5, 0);
    Put(3, -5, 0);
    g_footballers[1]->sliding = g_footballers[3]->sliding = true;
    Give(8);
    CachePlayerPositions();
    CheckSlideSteal();
    EXPECT_EQ(g_ball->GetOwner(), 3);
    EXPECT_EQ(Heard(), (Sounds{Played(kSoundBack), Played(kSoundBack)}));
}

// V near a team-B carrier rolls his dodge against the slide; a carrier out of reach, or one
// of our own, rolls nothing.
TEST_F(MatchControls, VCloseToATeamBCarrierRollsHisDodgeAndOnlyThen) {
    Put(0, 0, 0);
    g_controlled = 0;
    Hold(kKeyV, true);
    const struct {
        const char* what;
        int carrier;
        float z;
        bool rolls;
    } cases[] = {
        {"a team-B carrier close by", 8, 60, true},
        {"a team-B carrier out of reach", 8, 150, false},
        {"a team-mate with the ball", 2, 60, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Put(c.carrier, 0, c.z);
        PlaceBall(0, 0, c.z + 15);
        Give(c.carrier);
        // Seeds far apart, so the first draws differ: he dodges some slides and not others.
        int dodges = 0;
        for (uint32_t k = 1; k <= 20; ++k) {
            const uint32_t seed = k * 7919u;
            SeedRandom(seed);
            const bool expected = c.rolls && RollDodge(0, c.carrier);
            dodges += expected;
            SeedRandom(seed);
            g_dodgePending[c.carrier] = false;
            controlledAction_ = kActMove;
            MatchPlayerInput();
            EXPECT_EQ(controlledAction_, kActSlide);
            EXPECT_EQ(g_dodgePending[c.carrier], expected) << seed;
        }
        if (c.rolls) {
            EXPECT_GT(dodges, 0);
            EXPECT_LT(dodges, 20);
        }
        Put(c.carrier, 300, 300);
    }
}

TEST_F(MatchControls, AFallFlagOverridesADodgeForTheControlledPlayer) {
    ControlledHolds();
    g_dodgePending[0] = true;
    g_fallFlag[0] = true;
    controlledAction_ = kActMove;
    ApplyControlledActions();
    EXPECT_EQ(controlledAction_, kActDown);
    EXPECT_TRUE(g_footballers[0]->IsDown());
    EXPECT_FALSE(g_dodgePending[0]);
    EXPECT_FALSE(g_fallFlag[0]);
    // Another player's fall is acted at once.
    g_fallFlag[8] = true;
    ApplyControlledActions();
    EXPECT_TRUE(g_footballers[8]->IsDown());
}

// ---- Who is controlled ----

TEST_F(MatchControls, ChooseControlledPlayerPicksTheNearestUnlessTeamAHoldsTheBall) {
    for (int i = 0; i < 5; ++i) Put(i, -400 + 200.0f * i, 0);
    PlaceBall(100, 0, 0);  // 100 from players 2 and 3: the lower index wins
    ChooseControlledPlayer();
    EXPECT_EQ(g_controlled, 2);
    PlaceBall(390, 0, 0);
    Give(9);
    ChooseControlledPlayer();
    EXPECT_EQ(g_controlled, 4) << "team B holds it";
    Give(5);
    PlaceBall(-400, 0, 0);
    ChooseControlledPlayer();
    EXPECT_EQ(g_controlled, 4) << "team A's keeper holds it: no change";
}

TEST_F(MatchControls, AKeeperDecidesEvery21FramesAtAgility60AndEveryFrameAbove100) {
    g_footballers[5]->agility = 60;
    g_footballers[11]->agility = 130;
    int zeroes[2] = {};
    for (int frame = 0; frame < 63; ++frame) {
        for (int k = 0; k < 2; ++k) zeroes[k] += keeperTimer_[k] == 0;
        UpdateKeepers();
    }
    EXPECT_EQ(zeroes[0], 3);
    EXPECT_EQ(zeroes[1], 63);
}

}  // namespace

// A match frame with no match built (a load that never ran) draws nothing of the match and
// still carries a scene change on, so the game can leave.
TEST(MatchFrameWithoutAMatch, OnlyTheSceneChangeRuns) {
    ASSERT_NE(CoreTestDevice(), nullptr);
    PutBack foundFootballers{g_footballers};
    PutBack foundBall{g_ball};
    std::fill(g_footballers, g_footballers + kFootballerCount, nullptr);
    g_ball = nullptr;
    g_token = kMatch;
    g_fading = 1;
    g_nextToken = kTitleMenu;
    g_transitionState = 1;
    float& fadeAlpha = Global<float>("g_fadeAlpha");
    fadeAlpha = 0.0f;
    g_frameDue = 1;
    FrameMatch();
    EXPECT_EQ(g_frameDue, 0);
    EXPECT_NEAR(fadeAlpha, 0.03f, 1e-6f) << "the fade went on";
}
