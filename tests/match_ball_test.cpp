// The match ball: the kick's flight, friction and landing, the goal frames, the carry and
// the pickup lock that only drawn frames count down.
#include <gtest/gtest.h>

#include <cmath>

#include "core_test_device.h"
#include "match/ball.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// A ball held by footballer 3 at a spot on the ground.
struct HeldBall {
    Ball ball;
    // The ball is placed first and then given its owner. A new ball has no pickup lock, so
    // SetOwner(3) is accepted; it also leaves the roll on frame 1, which the FollowOwner test
    // counts from.
    HeldBall(float x, float z) {
        ball.SetPosition(x, 0.0f, z);
        ball.SetOwner(3);
    }
};

// A free ball placed with a speed and direction, as after a kick.
void Launch(Ball& b, float x, float y, float z, float speed, float direction, float vertical) {
    // Writes the fields directly instead of going through Kick or SetOwner, so the pickup lock,
    // the impact and the airborne flag stay as they were. A test that wants a landing sets
    // airborne itself.
    b.SetPosition(x, y, z);
    b.free = true;
    b.owner = -1;
    b.speed = speed;
    b.direction = direction;
    b.verticalSpeed = vertical;
}

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST(MatchBall, StartsFreeAtRestWithNobodyHavingKickedIt) {
    Ball b;
    EXPECT_TRUE(b.IsFree());
    EXPECT_FALSE(b.IsAirborne());
    EXPECT_EQ(b.GetOwner(), -1);
    EXPECT_EQ(b.lastKicker, -1);
    EXPECT_EQ(b.pickupLock, 0);
    for (bool latch : b.postLatch) EXPECT_FALSE(latch);
}

TEST(MatchBall, KickFliesToItsTargetAndLandsNearIt) {
    struct Case {
        float speed, power, direction, range;
        // The launch follows from the time to the target: the ball covers range * power at speed
        // per frame while gravity takes 0.1 a frame. In the first case that is 600 * 0.5 = 300, so
        // 300 / 12 = 25 frames, and 0.1 * 25 / 2 = 1.25 brings it down again in that time. The
        // third gives 480 / 8 = 60 frames and 3.0.
        float vertical;  // expected launch
        // Direction 0 points along +z and a quarter turn along +x, so x goes with the sine of the
        // direction and z with the cosine.
        float aheadX, aheadZ;
    };
    const Case cases[] = {
        {12.0f, 0.5f, 0.0f, 600.0f, 1.25f, 0.0f, 300.0f},
        {12.0f, 0.5f, kPi / 2, 600.0f, 1.25f, 300.0f, 0.0f},
        {8.0f, 1.0f, kPi, 480.0f, 3.0f, 0.0f, -480.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        HeldBall h(10.0f, -20.0f);
        h.ball.Kick(c.speed, c.power, c.direction, c.range, 37.9f);
        Ball& b = h.ball;
        EXPECT_TRUE(b.IsFree());
        EXPECT_TRUE(b.IsAirborne());
        EXPECT_EQ(b.GetOwner(), -1);
        EXPECT_EQ(b.pickupLock, 10);
        EXPECT_EQ(b.GetImp(), 37) << "the impact is truncated";
        EXPECT_FLOAT_EQ(b.verticalSpeed, c.vertical);
        EXPECT_FLOAT_EQ(b.GetSpeed(), c.speed);
        float tx, tz;
        b.GetTarget(&tx, &tz);
        EXPECT_NEAR(tx, 10.0f + c.aheadX, 1e-3);
        EXPECT_NEAR(tz, -20.0f + c.aheadZ, 1e-3);
        Vec3 at = b.GetPosition();
        EXPECT_FLOAT_EQ(at.y, 0.1f);
        EXPECT_FLOAT_EQ(at.x, 10.0f);

        int frames = 0;
        // The cap ends the loop if the ball never lands; the longest flight here takes about 60
        // frames.
        while (b.IsAirborne() && frames < 1000) {
            b.Update();
            ++frames;
        }
        at = b.GetPosition();
        EXPECT_NEAR(at.x, tx, 2.0f * c.speed) << "within a frame or two of the target";
        EXPECT_NEAR(at.z, tz, 2.0f * c.speed);
        EXPECT_EQ(at.y, 0.0f);
    }
}

TEST(MatchBall, KickAtPowerZeroDropsOffTheFootAndLandsOnTheSecondFrame) {
    HeldBall h(0.0f, 0.0f);
    Ball& b = h.ball;
    // At power 0 the target is the spot of the kick itself, so there is no flight time and no
    // launch speed.
    b.Kick(10.0f, 0.0f, 0.0f, 600.0f, 0.0f);
    EXPECT_EQ(b.verticalSpeed, 0.0f);

    b.Update();  // lifted to 0.1, it falls to the ground without landing yet
    EXPECT_EQ(b.GetPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(b.verticalSpeed, -0.1f);
    EXPECT_TRUE(b.IsAirborne());
    EXPECT_FLOAT_EQ(b.GetSpeed(), 10.0f) << "no friction off the ground";
    EXPECT_FLOAT_EQ(b.GetPosition().z, 10.0f);

    b.Update();  // friction and the landing both apply
    EXPECT_FALSE(b.IsAirborne());
    EXPECT_EQ(b.verticalSpeed, 0.0f) << "0.03 is too small to bounce";
    // Friction takes 10 to 9.5, the ball moves by that 9.5, and the landing then leaves four
    // fifths of it, 7.6. The position checked next fixes this order: with the landing loss taken
    // before the move it would be 17.6, not 19.5.
    EXPECT_FLOAT_EQ(b.GetSpeed(), 10.0f * 0.95f * 0.8f);
    EXPECT_FLOAT_EQ(b.GetPosition().z, 10.0f + 9.5f);
    EXPECT_EQ(b.GetPosition().y, 0.0f);
}

TEST(MatchBall, KickOfAFreeBallChangesNothing) {
    Ball b;
    b.SetPosition(5.0f, 0.0f, 6.0f);
    // A lock of 3 is neither the start value 0 nor the 10 that a kick sets, so a write of either
    // would show.
    b.pickupLock = 3;
    b.Kick(12.0f, 0.5f, 1.0f, 600.0f, 50.0f);
    EXPECT_EQ(b.pickupLock, 3);
    EXPECT_EQ(b.GetSpeed(), 0.0f);
    EXPECT_FALSE(b.IsAirborne());
    EXPECT_EQ(b.GetImp(), 0);
    EXPECT_EQ(b.GetPosition().y, 0.0f);
}

TEST(MatchBall, KickWithoutHorizontalSpeedDropsTheBallInsteadOfMakingNaN) {
    // Distance over speed would be 0 / 0 at power 0 and 300 / 0 at power 0.5, so the two powers
    // cover both NaN and infinity. The updates that follow would carry such a value into the
    // position and the rotation.
    for (float power : {0.0f, 0.5f}) {
        HeldBall h(0.0f, 0.0f);
        h.ball.Kick(0.0f, power, 0.0f, 600.0f, 0.0f);
        EXPECT_EQ(h.ball.verticalSpeed, 0.0f);
        for (int i = 0; i < 5; ++i) h.ball.Update();
        EXPECT_TRUE(Finite(h.ball.GetPosition()));
        EXPECT_TRUE(Finite(h.ball.GetRotation()));
        EXPECT_FALSE(h.ball.IsAirborne());
    }
}

TEST(MatchBall, RollingFrictionAndTheStop) {
    struct Case {
        float y, speed;
        float speedAfter;
        float moved;
    };
    const Case cases[] = {
        {0.0f, 0.105f, 0.0f, 0.0f},      // 0.09975 after friction: stopped in the same frame
        {0.0f, 1.0f, 0.95f, 0.95f},      // rolling
        {0.0f, -0.105f, 0.0f, 0.0f},     // a ball sent back stops the same way
        {50.0f, 1.0f, 1.0f, 1.0f},       // no friction in the air
        {50.0f, 0.05f, 0.0f, 0.0f},      // the stop applies in the air too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        Ball b;
        Launch(b, 0.0f, c.y, 100.0f, c.speed, 0.0f, 0.0f);
        // From 40 the two outcomes can be told apart: a moving ball loses one point of impact per
        // frame and shows 39, while a ball that stops drops it to 0 at once.
        b.impact = 40;
        b.Update();
        EXPECT_FLOAT_EQ(b.GetSpeed(), c.speedAfter);
        EXPECT_FLOAT_EQ(b.GetPosition().z, 100.0f + c.moved);
        EXPECT_EQ(b.GetImp(), c.speedAfter == 0.0f ? 0 : 39);
    }
}

TEST(MatchBall, LandingBouncesOnlyFromAQuarterUp) {
    struct Case {
        float y, vertical;  // before the frame; gravity takes 0.1 first
        float after;
        // The flag falls at the first touch of the ground, even in the second case, where the ball
        // goes up again at 0.3.
        bool airborneAfter;
    };
    const Case cases[] = {
        {0.5f, -0.7f, 0.0f, false},   // comes down at -0.8: 0.24 does not bounce
        {0.5f, -0.9f, 0.3f, false},   // comes down at -1.0: bounces at 0.3
        {0.5f, -0.2f, -0.3f, true},   // still above the ground: no landing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vertical);
        Ball b;
        Launch(b, 0.0f, c.y, 0.0f, 5.0f, 0.0f, c.vertical);
        // Launch leaves this flag alone, and a ball that is not airborne does not land, as
        // RestingBallDoesNotLandAgain shows.
        b.airborne = true;
        b.Update();
        EXPECT_NEAR(b.verticalSpeed, c.after, 1e-5);
        EXPECT_EQ(b.IsAirborne(), c.airborneAfter);
        if (!c.airborneAfter) {
            EXPECT_EQ(b.GetPosition().y, 0.0f);
            EXPECT_FLOAT_EQ(b.GetSpeed(), 4.0f) << "a landing costs a fifth of the speed";
        }
    }
}

TEST(MatchBall, RestingBallDoesNotLandAgain) {
    Ball b;
    // On the ground and not airborne, the ball gets 2.0 * 0.95 = 1.9. A landing on top of that
    // would leave 1.52.
    Launch(b, 0.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f);
    b.Update();
    EXPECT_FLOAT_EQ(b.GetSpeed(), 1.9f) << "friction only, no landing";
}

TEST(MatchBall, RollsItsPictureWithTheDistanceAndTurnsItToItsDirection) {
    Ball b;
    // The speed is 5 pi, the circumference of a ball of radius 2.5, so one frame makes exactly one
    // full turn. The height of 10 keeps friction out, which would shorten the distance.
    Launch(b, 0.0f, 10.0f, 0.0f, 15.707964f, 1.0f, 0.0f);
    b.SetRotation(0.5f, 3.0f, 0.25f);
    b.Update();
    Vec3 r = b.GetRotation();
    EXPECT_NEAR(r.x, 0.5f + 2.0f * kPi, 1e-4) << "one turn per circumference rolled";
    EXPECT_FLOAT_EQ(r.y, 1.0f);
    EXPECT_FLOAT_EQ(r.z, 0.25f);
    EXPECT_NEAR(b.GetPosition().x, std::sin(1.0f) * 15.707964f, 1e-3);
}

TEST(MatchBall, CarriedBallIsLeftToItsOwner) {
    HeldBall h(30.0f, 40.0f);
    // Speed and impact are set so that a frame of free flight would show: the ball would move
    // along z and the impact would fall to 8.
    h.ball.speed = 5.0f;
    h.ball.impact = 9;
    h.ball.Update();
    EXPECT_EQ(h.ball.GetPosition().z, 40.0f);
    EXPECT_EQ(h.ball.GetImp(), 9);
}

TEST(MatchBall, GoalFrameBoxesBounceOnceOnEntry) {
    struct Case {
        float x, y, z;
        int box;  // -1: outside every box
    };
    const Case cases[] = {
        {100.0f, 50.0f, -1040.0f, 0},  {-100.0f, 50.0f, -1040.0f, 1},
        {100.0f, 50.0f, 1040.0f, 2},   {95.0f, 0.0f, 1020.0f, 2},
        {-100.0f, 50.0f, 1040.0f, 3},  {0.0f, 50.0f, -1100.0f, 4},
        {0.0f, 50.0f, 1100.0f, 5},     {99.0f, 99.9f, 1500.0f, 5},
        {0.0f, 50.0f, 1040.0f, -1},     // the goal's mouth
        {100.0f, 100.0f, 1040.0f, -1},  // above the crossbar: strict bounds
        {90.0f, 50.0f, 1040.0f, -1},    {110.0f, 50.0f, 1040.0f, -1},
        {100.0f, 50.0f, 1000.0f, -1},   {100.0f, 50.0f, 1080.0f, -1},
        {100.0f, 50.0f, 1100.0f, -1},   {0.0f, 50.0f, 1080.0f, -1},
    };
    // CollideGoalFrame is called without Update, so the position tested is the one in the table,
    // untouched by movement or gravity. A hit multiplies both speeds by -0.3: 20 becomes -6 and -2
    // becomes 0.6.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << ", " << c.z);
        Ball b;
        Launch(b, c.x, c.y, c.z, 20.0f, 0.0f, -2.0f);
        b.CollideGoalFrame();
        for (int i = 0; i < kGoalFrameBoxes; ++i) EXPECT_EQ(b.postLatch[i], i == c.box);
        EXPECT_FLOAT_EQ(b.GetSpeed(), c.box >= 0 ? -6.0f : 20.0f);
        EXPECT_FLOAT_EQ(b.verticalSpeed, c.box >= 0 ? 0.6f : -2.0f);
    }
}

TEST(MatchBall, PostLatchHoldsUntilTheBallLeavesTheBox) {
    // Toward the +x post of team B's goal at height 80.
    Ball b;
    Launch(b, 100.0f, 80.0f, 990.0f, 20.0f, 0.0f, 0.0f);
    b.Update();
    EXPECT_FLOAT_EQ(b.GetPosition().z, 1010.0f);
    EXPECT_TRUE(b.postLatch[2]);
    EXPECT_FLOAT_EQ(b.GetSpeed(), -6.0f);

    b.Update();  // still inside: no second bounce
    EXPECT_FLOAT_EQ(b.GetPosition().z, 1004.0f);
    EXPECT_TRUE(b.postLatch[2]);
    // Without the latch this frame would bounce the ball again, -6 * -0.3 = 1.8, and send it back
    // into the post.
    EXPECT_FLOAT_EQ(b.GetSpeed(), -6.0f);

    b.Update();  // out again: the latch clears
    EXPECT_FLOAT_EQ(b.GetPosition().z, 998.0f);
    EXPECT_FALSE(b.postLatch[2]);
    EXPECT_FLOAT_EQ(b.GetSpeed(), -6.0f);
}

TEST(MatchBall, FollowOwnerKeepsTheBallAtHisFeetAndRollsIt) {
    HeldBall h(0.0f, 0.0f);
    Ball& b = h.ball;
    b.impact = 30;
    // The height of 7 must be gone afterwards: the ball takes the height given to FollowOwner,
    // here 0.
    b.SetPosition(0.0f, 7.0f, 0.0f);
    b.FollowOwner(100.0f, 0.0f, 200.0f, kPi / 2, 3);
    Vec3 at = b.GetPosition();
    // The ball is carried 15 ahead of its owner in the direction he faces, here along +x: 100 +
    // 15.
    EXPECT_NEAR(at.x, 115.0f, 1e-4);
    EXPECT_EQ(at.y, 0.0f);
    EXPECT_NEAR(at.z, 200.0f, 1e-4);
    EXPECT_FLOAT_EQ(b.GetRotation().y, kPi / 2 + 4.71f);
    EXPECT_EQ(b.GetImp(), 0);
    EXPECT_EQ(b.GetFrame(), 2) << "SetOwner left it at 1";
    // The roll stands at 2, so 18 more steps reach 20, which is one past the last frame, 19, and
    // returns to 0.
    for (int i = 0; i < 18; ++i) b.FollowOwner(100.0f, 0.0f, 200.0f, 0.0f, 3);
    EXPECT_EQ(b.GetFrame(), 0) << "twenty frames, then round again";

    // A ball without an owner is left alone, position and roll both.
    Ball loose;
    loose.SetPosition(1.0f, 0.0f, 2.0f);
    loose.FollowOwner(100.0f, 0.0f, 200.0f, 0.0f, 3);
    EXPECT_EQ(loose.GetPosition().x, 1.0f);
    EXPECT_EQ(loose.GetFrame(), 0);
}

TEST(MatchBall, SetOwnerWritesFreeAndOwnerTogether) {
    Ball b;
    b.SetOwner(7);
    EXPECT_FALSE(b.IsFree());
    EXPECT_EQ(b.GetOwner(), 7);
    EXPECT_EQ(b.GetFrame(), 1);
    b.SetOwner(-1);
    EXPECT_TRUE(b.IsFree());
    EXPECT_EQ(b.GetOwner(), -1);
}

TEST(MatchBall, SetFrameKeepsTheRollInRange) {
    Ball b;
    for (int32_t k : {5, 19}) {
        b.SetFrame(k);
        EXPECT_EQ(b.GetFrame(), k);
    }
    // A frame out of range goes to 0 and is not wrapped: 25 gives 0, not 5.
    for (int32_t k : {20, 25, -1}) {
        b.SetFrame(k);
        EXPECT_EQ(b.GetFrame(), 0);
    }
}

TEST(MatchBall, PickupLockCountsOnlyDrawnFrames) {
    Device* d = CoreTestDevice();
    ASSERT_NE(d, nullptr) << "no OpenGL device";
    HeldBall h(0.0f, 0.0f);
    Ball& b = h.ball;
    b.Kick(12.0f, 0.5f, 0.0f, 600.0f, 0.0f);
    // Thirty updates are three times the lock, so a count kept in Update would have run out long
    // before the SetOwner below.
    for (int frame = 0; frame < 30; ++frame) b.Update();  // undrawn frames do not count
    b.SetOwner(3);
    EXPECT_EQ(b.GetOwner(), -1) << "the kicker himself is refused";
    for (int drawn = 1; drawn <= 10; ++drawn) {
        b.Update();
        DrawFrame(d, 0xff000000, [&] { b.Draw(d); });
        // Each pass asks for the ball after its draw. The first nine requests meet a lock of 9
        // down to 1 and are refused; the tenth finds it at 0, and footballer 4 gets the ball, so
        // the lock holds off everyone and not just the kicker.
        b.SetOwner(drawn < 10 ? 3 : 4);
        if (drawn < 10) {
            EXPECT_EQ(b.GetOwner(), -1) << drawn;
            b.SetOwner(-1);  // refused too
            EXPECT_EQ(b.pickupLock, 10 - drawn);
        }
    }
    EXPECT_EQ(b.GetOwner(), 4) << "taken after ten drawn frames";
    EXPECT_FALSE(b.IsFree());
    DrawFrame(d, 0xff000000, [&] { b.Draw(d); });
    EXPECT_EQ(b.pickupLock, 0) << "not below 0";
}

}  // namespace
