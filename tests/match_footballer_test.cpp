// The footballer: speeds from his abilities and hit points, the movement and animation
// steps, facing a point, and the action machine's reconcile rules.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/kit/mesh_part.h"
#include "core/kit/model.h"
#include "match/ball.h"
#include "match/footballer.h"

namespace {

// Angles here are radians about the y axis: 0 faces +z and a quarter turn faces +x, so a step of
// length d adds d * sin to x and d * cos to z.
constexpr float kPi = 3.14159265358979f;

// A footballer with given abilities (CharacterRecord order), full hit points and a
// one-part figure with a hundred keyframes, so the selected keyframe can be read back.
struct Player {
    Footballer f;
    // The defaults yield the numbers expected further down: run speed 4.25, dribble speed 3.2,
    // kick range 600, kick speed 11, impact 30 and 40 * 400 = 16000 full hit points. Changing one
    // of them shifts distances and kick results in many tests.
    explicit Player(int32_t id = 2, int32_t speed = 50, int32_t dribble = 80, int32_t stamina = 40) {
        const int32_t stats[kStatCount] = {speed, dribble, 60, 70, 50, 40, 30, 20, stamina};
        f.SetStats(stats);
        // Must follow SetStats, since it works from the stats just stored. Without it runSpeed
        // would stay at 0 and a run would cover no ground.
        f.DeriveStats();
        f.SetId(id);
        f.hp = stamina * kHpPerStamina;
        MeshPart* part = new MeshPart();
        part->keyframeCount = 100;
        // The size has to agree with keyframeCount and cover the highest frame the tests select,
        // 96, the keeper's ready stance.
        part->keyframes.assign(100, Matrix{});
        f.model->parts[0] = part;
        f.model->partCount = 1;
    }
    // Reads what the model shows, which can differ from f.frame: SetReadyPose changes the one and
    // leaves the other.
    uint32_t ShownKeyframe() const { return f.model->parts[0]->currentKeyframe; }
    Vec3 At() const { return f.GetPosition(); }
};

TEST(MatchFootballer, StartsBlankOutsideEveryTeam) {
    Footballer f;
    EXPECT_EQ(f.slot, 1);
    EXPECT_EQ(f.id, -1);
    EXPECT_EQ(f.frame, 0);
    EXPECT_EQ(f.runSpeed, 0.0f);
    EXPECT_FALSE(f.IsMoving() || f.IsKicking() || f.IsSliding() || f.IsDodging() || f.IsDown());
    EXPECT_NE(f.model, nullptr);
}

TEST(MatchFootballer, StatsComeAndGoInCharacterRecordOrder) {
    Footballer f;
    // Nine different values, so two stats swapped on the way in show up as a mismatch, and reading
    // them back checks that GetStats keeps the same order.
    const int32_t stats[kStatCount] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    f.SetStats(stats);
    EXPECT_EQ(f.speed, 1);
    EXPECT_EQ(f.dribble, 2);
    EXPECT_EQ(f.pass, 3);
    EXPECT_EQ(f.agility, 4);
    EXPECT_EQ(f.strength, 5);
    EXPECT_EQ(f.shooting, 6);
    EXPECT_EQ(f.impact, 7);
    EXPECT_EQ(f.catching, 8);
    EXPECT_EQ(f.stamina, 9);
    int32_t back[kStatCount] = {};
    f.GetStats(back);
    for (int i = 0; i < kStatCount; ++i) EXPECT_EQ(back[i], stats[i]);
}

TEST(MatchFootballer, DerivedSpeedsAndKickValues) {
    struct Case {
        int32_t speed, dribble, strength, shooting;
        float run, dribbleSpeed, range, kick;
    };
    // The rows fit straight lines: run 3.5 + 0.015 * speed, dribble 2 + 0.015 * dribble, range 400
    // + 4 * strength, kick 5 + 0.15 * shooting. In the second row dribble 120 would give 3.8, but
    // the run speed is 3.5, so the dribble is held to 3.5.
    const Case cases[] = {
        {50, 80, 50, 40, 4.25f, 3.2f, 600.0f, 11.0f},
        {0, 120, 0, 0, 3.5f, 3.5f, 400.0f, 5.0f},  // dribbling never outpaces running
        {100, 100, 100, 100, 5.0f, 3.5f, 800.0f, 20.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        Footballer f;
        // Pass, agility, impact and catching are expected back unscaled, and their distinct
        // numbers expose a getter that reads its neighbour.
        const int32_t stats[kStatCount] = {c.speed, c.dribble, 61, 72, c.strength, c.shooting, 33, 44, 40};
        f.SetStats(stats);
        f.DeriveStats();
        EXPECT_FLOAT_EQ(f.runSpeed, c.run);
        EXPECT_FLOAT_EQ(f.dribbleSpeed, c.dribbleSpeed);
        EXPECT_FLOAT_EQ(f.GetKickRange(), c.range);
        EXPECT_FLOAT_EQ(f.kickSpeed, c.kick);
        EXPECT_FLOAT_EQ(f.GetPass(), 61.0f);
        EXPECT_FLOAT_EQ(f.GetAgility(), 72.0f);
        EXPECT_FLOAT_EQ(f.impactValue, 33.0f);
        EXPECT_FLOAT_EQ(f.GetCatching(), 44.0f);
        // The tired and exhausted speeds are shares of the final speeds, so the dribble cap
        // carries over: the second row dribbles at 3.5 * 0.7 = 2.45 when tired.
        EXPECT_FLOAT_EQ(f.runSpeedTired, c.run * 0.7f);
        EXPECT_FLOAT_EQ(f.dribbleSpeedTired, c.dribbleSpeed * 0.7f);
        EXPECT_FLOAT_EQ(f.runSpeedExhausted, c.run * 0.35f);
        EXPECT_FLOAT_EQ(f.dribbleSpeedExhausted, c.dribbleSpeed * 0.35f);
    }
}

TEST(MatchFootballer, RunAndDribbleSpeedFollowHitPoints) {
    // Stamina 40: full hit points 16000, half 8000.
    struct Case {
        int32_t hp;
        float share;
    };
    // The values sit on both sides of the two limits: exactly half is already tired, and 1 already
    // counts as exhausted. At 8000 a run step is 4.25 * 0.7 = 2.975. The limits are given in hit
    // points before the call, because the step itself takes one.
    const Case cases[] = {{16000, 1.0f}, {8001, 1.0f}, {8000, 0.7f}, {2, 0.7f}, {1, 0.35f}, {0, 0.35f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hp);
        Player run;
        run.f.hp = c.hp;
        // With no ball passed in, a move is a plain run, and the heading puts the whole step into
        // x.
        run.f.Act(kActMove, true, kPi / 2, 0.0f, 0.0f, nullptr);
        EXPECT_NEAR(run.At().x, 4.25f * c.share, 1e-5);
        EXPECT_EQ(run.f.hp, c.hp > 0 ? c.hp - 1 : 0);
        EXPECT_TRUE(run.f.IsMoving());
        EXPECT_FLOAT_EQ(run.f.GetRotation().y, kPi / 2);

        Player carrier;
        Ball ball;
        // Possession is matched by id: the same move request becomes a dribble once the ball names
        // him as owner, so the full step is 3.2 instead of 4.25.
        ball.SetOwner(carrier.f.id);
        carrier.f.hp = c.hp;
        carrier.f.Act(kActMove, true, 0.0f, 0.0f, 0.0f, &ball);
        EXPECT_NEAR(carrier.At().z, 3.2f * c.share, 1e-5);
        EXPECT_EQ(carrier.f.frame, 1) << "the dribble steps one frame at a time";
    }
}

TEST(MatchFootballer, RunAndDribbleCycles) {
    Player p;
    std::vector<int32_t> run;
    // A run advances two frames a call, so from 0 call n shows frame 2n and the twentieth reaches
    // 40. The wrap goes to 1, not 0, which puts the next lap on odd frames; 22 calls are enough to
    // see both.
    for (int i = 0; i < 22; ++i) {
        p.f.Act(kActMove, true, 0.0f, 0.0f, 0.0f, nullptr);
        run.push_back(p.f.frame);
    }
    EXPECT_EQ(run[0], 2);
    EXPECT_EQ(run[19], 40);
    EXPECT_EQ(run[20], 1) << "back to the start of the cycle from 40";
    EXPECT_EQ(run[21], 3);
    EXPECT_EQ(p.ShownKeyframe(), 3u);

    Player d;
    // The dribble advances by one but wraps at the same place, 40 to 1.
    d.f.frame = 39;
    d.f.AnimateDribble();
    EXPECT_EQ(d.f.frame, 40);
    d.f.AnimateDribble();
    EXPECT_EQ(d.f.frame, 1);
}

TEST(MatchFootballer, StandingFinishesAStrideThenRestsAndRecovers) {
    Player p;
    // He stops in mid-stride, so the cycle plays on by two frames a call, 40 then 42, before it
    // drops to 0. The two calls that finish the stride move him 2.125 each, which makes the 4.25
    // checked at the end.
    p.f.frame = 38;
    // Far below half, yet the finishing steps are measured against the untired 4.25 and not the
    // tired 2.975. The low value also leaves room to see the recovery of one point.
    p.f.hp = 100;
    p.f.Act(kActMove, false, 0.0f, 0.0f, 0.0f, nullptr);
    EXPECT_EQ(p.f.frame, 40);
    EXPECT_FLOAT_EQ(p.At().z, 4.25f / 2) << "half a stride at half the run speed";
    EXPECT_FALSE(p.f.IsMoving());
    EXPECT_EQ(p.f.hp, 101);
    p.f.Act(kActMove, false, 0.0f, 0.0f, 0.0f, nullptr);
    EXPECT_EQ(p.f.frame, 42);
    p.f.Act(kActMove, false, 0.0f, 0.0f, 0.0f, nullptr);
    EXPECT_EQ(p.f.frame, 0);
    EXPECT_FLOAT_EQ(p.At().z, 4.25f) << "stands still once the stride is done";
    EXPECT_EQ(p.ShownKeyframe(), 0u);

    p.f.hp = 16000;
    p.f.Act(kActMove, false, 0.0f, 0.0f, 0.0f, nullptr);
    EXPECT_EQ(p.f.hp, 16000) << "never above full";
}

TEST(MatchFootballer, KeeperStandingShowsHisReadyStanceEveryFrame) {
    for (int32_t keeper : {kKeeperA, kKeeperB}) {
        Player k(keeper);
        // From this frame an outfield player would finish his stride first; a keeper goes to 96 on
        // the first call, and the further calls show that the stance is held and not stepped on.
        k.f.frame = 10;
        for (int i = 0; i < 5; ++i) {
            k.f.Act(kActMove, false, 0.0f, 0.0f, 0.0f, nullptr);
            EXPECT_EQ(k.f.frame, 96);
            EXPECT_EQ(k.ShownKeyframe(), 96u);
        }
    }
}

// A footballer holding the ball at the origin, running.
struct Kicker : Player {
    Ball ball;
    Kicker() {
        // Without possession a kick request turns into a run, so no kick could start.
        ball.SetOwner(f.id);
        f.frame = 10;
    }
};

TEST(MatchFootballer, KickShowsItsFramesAndReleasesTheBallAt57) {
    Kicker k;
    std::vector<int32_t> frames;
    int releasedAt = -1;
    // Call n shows frame 42 + n: 43 on the first, 57 with the release on the fifteenth, 58 on the
    // sixteenth. The seventeenth ends the kick and sets the frame to 1.
    for (int call = 1; call <= 17; ++call) {
        // After the first call the request may be anything: the kick runs on.
        k.f.Act(call == 1 ? kActKick : kActMove, call == 1, 0.3f, call == 1 ? 0.5f : 0.9f,
                call == 1 ? 1.0f : 2.0f, &k.ball);
        frames.push_back(k.f.frame);
        EXPECT_FALSE(k.f.IsMoving());
        // The ball stays free after the release, so only the first call that finds it free is
        // recorded.
        if (releasedAt < 0 && k.ball.IsFree()) releasedAt = call;
        EXPECT_EQ(k.f.IsKicking(), call < 17) << call;
    }
    for (int i = 0; i < 16; ++i) EXPECT_EQ(frames[i], 43 + i);
    EXPECT_EQ(frames[16], 1);
    EXPECT_FALSE(k.f.IsKicking()) << "ends on the seventeenth step";
    EXPECT_EQ(releasedAt, 15);
    EXPECT_EQ(k.ball.lastKicker, k.f.id);
    EXPECT_FLOAT_EQ(k.ball.GetSpeed(), 11.0f);
    EXPECT_FLOAT_EQ(k.ball.GetDirection(), 1.0f) << "the running kick keeps its own direction";
    // Lift is range * power / kick speed / 20, about 1.36 here. Had the 0.9 of the later move
    // calls replaced the first power of 0.5, it would be about 2.45.
    EXPECT_FLOAT_EQ(k.ball.verticalSpeed, 600.0f * 0.5f / 11.0f / 20.0f);
    EXPECT_EQ(k.ball.GetImp(), 30);
    EXPECT_EQ(k.At().z, 0.0f) << "a kick does not move him";
}

TEST(MatchFootballer, FirstKickFrameDependsOnThePoseItStartsFrom) {
    struct Case {
        int32_t from;
        int32_t first;
        bool kicking;
    };
    const Case cases[] = {
        {0, 43, true},    // standing
        {39, 43, true},   // running
        {41, 42, true},   // the end of the run cycle steps on into the kick
        {58, 1, false},   // asked for at the end of a kick: it ends at once
        {60, 1, false},
        {61, 44, true},   // from a slide, fall or dodge pose it starts over
        {96, 44, true},   // the keeper's stance
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        Kicker k;
        k.f.frame = c.from;
        k.f.Act(kActKick, false, 0.0f, 1.0f, 0.0f, &k.ball);
        EXPECT_EQ(k.f.frame, c.first);
        EXPECT_EQ(k.f.IsKicking(), c.kicking);
        // The release belongs to frame 57, which none of these first steps lands on, so he still
        // has the ball even where the kick ends at once.
        EXPECT_FALSE(k.ball.IsFree());
    }
}

TEST(MatchFootballer, SpecialShotAddsItsBonusesAndCostsMagic) {
    Kicker k;
    k.f.specialShotArmed = true;
    k.f.kickSpeedBonus = 4.0f;
    k.f.impactBonus = 50;
    k.f.mp = 10000;
    // Fifteen calls bring the kick to frame 57. Repeating the request does not restart it while he
    // still has the ball; the kick steps on.
    for (int call = 0; call < 15; ++call) k.f.Act(kActKick, false, 0.0f, 1.0f, 0.0f, &k.ball);
    EXPECT_TRUE(k.ball.IsFree());
    // The bonuses add to his own values: 11 + 4 = 15 for speed and 30 + 50 = 80 for impact. The
    // shot takes 3000 magic points and clears the armed flag, so it is spent once.
    EXPECT_FLOAT_EQ(k.ball.GetSpeed(), 15.0f);
    EXPECT_EQ(k.ball.GetImp(), 80);
    EXPECT_EQ(k.f.mp, 7000);
    EXPECT_FALSE(k.f.specialShotArmed);
}

TEST(MatchFootballer, KickFrameOnAFreeBallStillRecordsTheKickerAndCosts) {
    Kicker k;
    k.f.specialShotArmed = true;
    k.f.mp = 10000;
    // Fourteen calls stop at frame 56, one short of the foot meeting the ball.
    for (int call = 0; call < 14; ++call) k.f.Act(kActKick, false, 0.0f, 1.0f, 0.0f, &k.ball);
    k.ball.SetOwner(-1);  // the ball left him before the foot reached it
    k.ball.SetPosition(7.0f, 0.0f, 7.0f);
    // This has to be a move: with the ball gone, another kick request would break off the kick
    // into a run and frame 57 would not be reached.
    k.f.Act(kActMove, false, 0.0f, 0.0f, 0.0f, &k.ball);
    EXPECT_EQ(k.f.frame, 57);
    EXPECT_EQ(k.ball.lastKicker, k.f.id);
    EXPECT_EQ(k.f.mp, 7000);
    EXPECT_EQ(k.ball.GetSpeed(), 0.0f);
    EXPECT_EQ(k.ball.GetPosition().y, 0.0f);
}

TEST(MatchFootballer, SlideRunsThirtyOneFramesAlongItsOwnDirection) {
    Player p;
    p.f.hp = 1000;
    p.f.Act(kActSlide, true, 0.0f, 0.0f, 0.0f, nullptr);
    int frames = 1;
    // The bound turns a slide that fails to end into a wrong count instead of a test that hangs.
    while (p.f.IsSliding() && frames < 100) {
        p.f.Act(kActMove, true, kPi / 2, 0.0f, 0.0f, nullptr);  // steering does nothing
        ++frames;
    }
    EXPECT_EQ(frames, 31);
    // Over 31 calls this is an average of 2.5 a call, all along the angle given when the slide
    // began. Each of those calls also costs one hit point.
    EXPECT_NEAR(p.At().z, 77.5f, 0.01f);
    EXPECT_NEAR(p.At().x, 0.0f, 1e-4);
    EXPECT_EQ(p.f.frame, 70) << "held at the last slide frame";
    EXPECT_EQ(p.f.hp, 1000 - 31);
    EXPECT_FALSE(p.f.IsMoving());
    EXPECT_EQ(p.f.slideSpeed, 0.0f);

    p.f.Act(kActMove, true, kPi / 2, 0.0f, 0.0f, nullptr);
    EXPECT_TRUE(p.f.IsMoving()) << "runs again once the slide is over";
}

TEST(MatchFootballer, FallLastsOneHundredAndOneFrames) {
    Player p;
    p.f.frame = 20;
    p.f.Act(kActDown, false, 0.0f, 0.0f, 0.0f, nullptr);
    EXPECT_EQ(p.f.frame, 72);
    int frames = 1;
    while (p.f.IsDown() && frames < 300) {
        p.f.Act(kActKick, true, 0.0f, 0.0f, 0.0f, nullptr);  // dropped meanwhile
        ++frames;
    }
    // The fall outlasts its pictures: 72 to 81 are ten frames, while he is down for 101 calls.
    // Whether it is over must therefore be asked of IsDown, not read from the frame.
    EXPECT_EQ(frames, 101);
    EXPECT_EQ(p.f.frame, 81) << "lies on the last fall frame";
    EXPECT_EQ(p.At().z, 0.0f);
    EXPECT_EQ(p.f.hp, 16000) << "lying costs nothing";
}

TEST(MatchFootballer, DodgeRunsElevenStepsAtFullSpeedSteeredEachCall) {
    Player p;
    Ball ball;
    // A dodge, like a kick, starts only with the ball at his feet; otherwise the request becomes a
    // run.
    ball.SetOwner(p.f.id);
    p.f.hp = 1;  // exhausted: a dodge goes at full speed all the same
    std::vector<int32_t> frames;
    p.f.Act(kActDodge, true, 0.0f, 0.0f, 0.0f, &ball);
    frames.push_back(p.f.frame);
    while (p.f.IsDodging() && frames.size() < 50) {
        // The move flag is false, yet the running dodge still takes its step and follows the new
        // angle. Only the first call went along z, which leaves ten steps, 42.5, along x; at the
        // exhausted speed they would come to about 14.9.
        p.f.Act(kActMove, false, kPi / 2, 0.0f, 0.0f, &ball);
        frames.push_back(p.f.frame);
    }
    ASSERT_EQ(frames.size(), 11u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(frames[i], 84 + i);
    // The last call resets the frame but still moves him, so eleven calls make eleven steps.
    EXPECT_EQ(frames[10], 0);
    EXPECT_FLOAT_EQ(p.At().z, 4.25f);
    EXPECT_NEAR(p.At().x, 10 * 4.25f, 1e-3);
    EXPECT_TRUE(p.f.IsMoving());
    EXPECT_EQ(p.f.hp, 0);
}

// The four reconcile rules: what a request turns into beside a running action.
TEST(MatchFootballer, RequestsGiveWayToRunningActions) {
    enum Running { kNone, kKick, kSlide, kDown, kDodge };
    struct Case {
        const char* what;
        Running running;
        bool owner;
        int32_t request;
        Running after;  // the action running after the call
        bool moving;    // took a run, dribble or dodge step (along the angle asked)
    };
    // A slide or fall drops what is asked beside it. A running kick goes on unless another kick is
    // asked for after the ball has gone. A dodge goes on under a move, or while he holds the ball,
    // and otherwise gives way to a run. With nothing running, kick and dodge need the ball and
    // fall back to a run; slide and fall do not.
    const Case cases[] = {
        {"kick without the ball runs", kNone, false, kActKick, kNone, true},
        {"kick with the ball starts", kNone, true, kActKick, kKick, false},
        {"kick during a slide is dropped", kSlide, false, kActKick, kSlide, false},
        {"kick during a fall is dropped", kDown, true, kActKick, kDown, false},
        {"kick during a dodge keeps the dodge while he holds the ball", kDodge, true, kActKick, kDodge, true},
        {"kick during a dodge after losing the ball runs", kDodge, false, kActKick, kNone, true},
        {"running kick goes on under a move", kKick, true, kActMove, kKick, false},
        {"running kick stops for a kick once the ball has gone", kKick, false, kActKick, kNone, true},
        {"running kick goes on under a slide", kKick, false, kActSlide, kKick, false},
        {"running kick goes on under a fall", kKick, false, kActDown, kKick, false},
        {"running kick goes on under a dodge", kKick, true, kActDodge, kKick, false},
        {"slide starts", kNone, false, kActSlide, kSlide, false},
        {"slide during a fall is dropped", kDown, false, kActSlide, kDown, false},
        {"slide during a dodge keeps the dodge with the ball", kDodge, true, kActSlide, kDodge, true},
        {"slide during a dodge without the ball runs", kDodge, false, kActSlide, kNone, true},
        {"fall starts", kNone, false, kActDown, kDown, false},
        {"fall during a slide is dropped", kSlide, true, kActDown, kSlide, false},
        {"fall during a dodge without the ball runs", kDodge, false, kActDown, kNone, true},
        {"dodge without the ball runs", kNone, false, kActDodge, kNone, true},
        {"dodge with the ball starts", kNone, true, kActDodge, kDodge, true},
        {"dodge during a slide is dropped", kSlide, true, kActDodge, kSlide, false},
        {"dodge during a fall is dropped", kDown, true, kActDodge, kDown, false},
        {"move during a fall is dropped", kDown, false, kActMove, kDown, false},
        {"move during a dodge keeps the dodge", kDodge, false, kActMove, kDodge, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player p;
        Ball ball;
        if (c.owner) ball.SetOwner(p.f.id);
        ball.SetPosition(0.0f, 0.0f, 15.0f);
        // Each action is set up by hand in mid-course, so one call shows the outcome. The kick at
        // 45 is well short of its release at 57, and a timer of 50 keeps the fall from ending on
        // this call.
        switch (c.running) {
        case kNone: p.f.frame = 10; break;
        case kKick: p.f.kicking = true, p.f.frame = 45; break;
        case kSlide: p.f.sliding = true, p.f.slideSpeed = 3.0f, p.f.frame = 62; break;
        case kDown: p.f.down = true, p.f.downTimer = 50, p.f.frame = 75; break;
        case kDodge: p.f.dodging = true, p.f.frame = 86; break;
        }
        // Asking for +x keeps new steps apart from a running slide, which goes on along z.
        p.f.Act(c.request, true, kPi / 2, 1.0f, 0.0f, &ball);
        EXPECT_EQ(p.f.IsKicking(), c.after == kKick);
        EXPECT_EQ(p.f.IsSliding(), c.after == kSlide);
        EXPECT_EQ(p.f.IsDown(), c.after == kDown);
        EXPECT_EQ(p.f.IsDodging(), c.after == kDodge);
        EXPECT_EQ(p.f.IsMoving(), c.moving);
        if (c.moving) {
            // A full run or dodge step is 4.25, so this proves a step along the requested angle
            // without pinning the speed.
            EXPECT_GT(p.At().x, 1.0f);
        }
        if (c.running == kSlide) {
            EXPECT_FLOAT_EQ(p.At().z, 3.0f) << "the slide keeps its direction";
        }
    }
}

TEST(MatchFootballer, KickRequestKeepsTheRunningKicksPowerOtherwise) {
    Kicker k;
    k.f.Act(kActKick, false, 0.0f, 0.25f, 1.5f, &k.ball);
    // The running kick ignores the power and direction that come with a move. If they were stored,
    // ordinary steering before frame 57 would bend the shot.
    k.f.Act(kActMove, false, 0.0f, 0.9f, 3.0f, &k.ball);
    EXPECT_FLOAT_EQ(k.f.kickPower, 0.25f);
    EXPECT_FLOAT_EQ(k.f.kickDirection, 1.5f);
    k.f.Act(kActKick, false, 0.0f, 0.75f, 2.5f, &k.ball);  // a kick request sets them anew
    EXPECT_FLOAT_EQ(k.f.kickPower, 0.75f);
    EXPECT_FLOAT_EQ(k.f.kickDirection, 2.5f);
}

TEST(MatchFootballer, FacePoint) {
    struct Case {
        float x, z;     // the point, from a footballer at (10, 20)
        float facing;
    };
    // The sign of both differences counts: (110, 120) lies +100 off on each axis and gives kPi /
    // 4, while (-90, -80) lies -100 off on each and gives -3 * kPi / 4, although the ratio is the
    // same.
    const Case cases[] = {
        {10.0f, 120.0f, 0.0f},          // ahead along +z
        {110.0f, 20.0f, kPi / 2},       // along +x
        {-90.0f, 20.0f, -kPi / 2},      // along -x
        {10.0f, -80.0f, kPi},           // along -z
        {110.0f, 120.0f, kPi / 4},
        {-90.0f, -80.0f, -3 * kPi / 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
        Footballer f;
        f.SetPosition(10.0f, 0.0f, 20.0f);
        f.FacePoint(c.x, c.z);
        EXPECT_NEAR(f.GetRotation().y, c.facing, 1e-5);
        const float step = 5.0f;  // moving along the facing heads for the point
        const float dx = std::sin(f.GetRotation().y) * step, dz = std::cos(f.GetRotation().y) * step;
        // For a point 100 away, a step of 5 leaves 95, while facing the wrong way would leave 105.
        EXPECT_LT(std::hypot(c.x - 10.0f - dx, c.z - 20.0f - dz), std::hypot(c.x - 10.0f, c.z - 20.0f));
    }
}

TEST(MatchFootballer, FacePointAtHisOwnSpotKeepsHisFacing) {
    Footballer f;
    f.SetPosition(10.0f, 0.0f, 20.0f);
    f.SetRotation(0.0f, 1.25f, 0.0f);
    // A zero offset has no direction, so the earlier rotation has to survive.
    f.FacePoint(10.0f, 20.0f);
    EXPECT_EQ(f.GetRotation().y, 1.25f);

    // On the centre line a target at x -0 is still straight ahead, not behind him.
    Footballer g;
    // Negative zero compares equal to zero but carries a sign, which can throw an angle half a
    // turn off when it is worked out from signs.
    g.FacePoint(-0.0f, 50.0f);
    EXPECT_EQ(g.GetRotation().y, 0.0f);

    // A run toward his own spot moves nowhere odd.
    Player p;
    p.f.SetPosition(3.0f, 0.0f, 4.0f);
    p.f.FacePoint(3.0f, 4.0f);
    p.f.Act(kActMove, true, p.f.GetRotation().y, 0.0f, 0.0f, nullptr);
    // An angle from 0 / 0 would be NaN and spread through sine and cosine into the position.
    EXPECT_TRUE(std::isfinite(p.At().x) && std::isfinite(p.At().z));
}

TEST(MatchFootballer, LoseHpStopsAtZero) {
    Player p;
    p.f.hp = 50;
    p.f.LoseHp(20);
    EXPECT_EQ(p.f.hp, 30);
    p.f.LoseHp(100);
    EXPECT_EQ(p.f.hp, 0);
}

TEST(MatchFootballer, SetFrameSelectsTheKeyframeAndReadyPoseLeavesTheFrame) {
    Player p;
    p.f.SetFrame(57);
    EXPECT_EQ(p.ShownKeyframe(), 57u);
    // The ready pose changes only the keyframe on show; the frame that the animation steps count
    // from stays at 57.
    p.f.SetReadyPose();
    EXPECT_EQ(p.ShownKeyframe(), 96u);
    EXPECT_EQ(p.f.frame, 57);
}

}  // namespace
