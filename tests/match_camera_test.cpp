// The match's view: frame skipping by measured frame time, the follow camera's modes and
// easing, the pick ray on the pitch and on the sky, and the drawing of the stadium and the
// figures.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/camera.h"
#include "core/kit/model.h"
#include "core/kit/sprite.h"
#include "core/tokens.h"
#include "data/rosters.h"
#include "match/ball.h"
#include "match/footballer.h"
#include "match/match_camera.h"
#include "match/match_load.h"
#include "match/match_state.h"
#include "match/stadium.h"
#include "platform/gfx.h"
#include "platform/trace.h"
#include "tests/core_test_device.h"
#include "tests/test_globals.h"

namespace {

// ---- Frame skipping ----

class FrameSkip : public ::testing::Test {
protected:
    void SetUp() override {
        // The skipping state is global and outlives a test, so it is cleared on both sides, along
        // with the 24 ms frame interval.
        g_frameSkip = {};
        g_frameInterval = 24.0f;
    }
    void TearDown() override {
        g_frameSkip = {};
        g_frameInterval = 24.0f;
    }
    // Runs match frames: each drawn frame takes the next of the times (the last one
    // repeats), an undrawn frame is not timed. "D" a drawn frame, "U" an undrawn one.
    std::string Run(const std::vector<float>& drawnTimes, int frames) {
        // The list of times must not be empty, since the index is clamped to its last element. The
        // result has one letter per frame, and the intervals member gains one entry per frame
        // beside it.
        std::string pattern;
        size_t next = 0;
        for (int i = 0; i < frames; ++i) {
            // Whether this frame is drawn was decided by the UpdateFrameSkip call of the frame
            // before, so the flag is read before the next call changes it.
            const bool drawn = !g_frameSkip.skipRender;
            pattern += drawn ? 'D' : 'U';
            if (drawn) {
                const float ms = drawnTimes[std::min(next, drawnTimes.size() - 1)];
                ++next;
                g_frameStartMs = 1000.0f;
                g_frameEndMs = 1000.0f + ms;
            } else {
                // Equal stamps would measure as 0 ms, a very fast frame that ends the skipping. If
                // undrawn frames were timed, the patterns would break.
                g_frameStartMs = g_frameEndMs = 5000.0f;  // not looked at
            }
            UpdateFrameSkip();
            // The interval is recorded before it is put back to 24, otherwise the 0 of a skipping
            // frame would be lost.
            intervals.push_back(g_frameInterval);
            g_frameInterval = 24.0f;  // as the frame loop sets it before every test
        }
        return pattern;
    }
    // SetUp does not clear this list, so a test that runs several patterns finds them all in it,
    // one after another.
    std::vector<float> intervals;
};

TEST_F(FrameSkip, DrawnFrameTimesSetTheDrawingPattern) {
    struct Case {
        const char* what;
        std::vector<float> drawnTimes;
        int frames;
        const char* pattern;
    };
    // Above 50 ms two frames are left out after each drawn one, above 33 one is, and below 33
    // none. Both limits are strict: a time of exactly 33 or 50 keeps whatever pattern is running,
    // which is why the rows come in pairs with different times before the limit.
    const Case cases[] = {
        {"fast frames draw every frame", {20}, 6, "DDDDDD"},
        {"40 ms draws every other frame", {40}, 8, "DUDUDUDU"},
        {"a 20 ms frame after 40 ms ones draws every frame again", {40, 40, 20}, 8, "DUDUDDDD"},
        {"60 ms draws one frame in three", {60}, 9, "DUUDUUDUU"},
        {"exactly 50 after 40 keeps every other frame", {40, 50}, 8, "DUDUDUDU"},
        {"exactly 50 after 60 keeps one in three", {60, 50}, 9, "DUUDUUDUU"},
        {"exactly 50 from the start changes nothing", {50}, 5, "DDDDD"},
        {"exactly 33 after 40 keeps skipping", {40, 33}, 6, "DUDUDU"},
        {"exactly 33 from the start changes nothing", {33}, 5, "DDDDD"},
        {"60 then 40 turns to every other frame", {60, 40}, 8, "DUUDUDUD"},
    };
    for (const Case& c : cases) {
        // All rows run inside one test, so the state is reset by hand; a skip left by one row
        // would change the first letters of the next.
        SetUp();
        EXPECT_EQ(Run(c.drawnTimes, c.frames), c.pattern) << c.what;
    }
}

TEST_F(FrameSkip, AnUndrawnFrameIsNotPacedAndTheLastDrawnTimeIsKept) {
    EXPECT_EQ(Run({40}, 4), "DUDU");
    // The frame that sets the skip lets the undrawn one follow at once.
    EXPECT_EQ(intervals, (std::vector<float>{0.0f, 24.0f, 0.0f, 24.0f}));
    // The fourth frame was undrawn and had equal stamps, yet the time is still the 40 of the
    // third. Mode 1 is one undrawn frame per drawn one, and that frame is already used up, so the
    // reload count is back at 0.
    EXPECT_EQ(g_frameSkip.frameTime, 40.0f);
    EXPECT_EQ(g_frameSkip.skipMode, 1);
    EXPECT_EQ(g_frameSkip.reload, 0);
}

// ---- Camera ----

// A ball and twelve bare footballers, with the run's own put aside.
class MatchWorld : public ::testing::Test {
protected:
    PutBack<Ball*> foundBall_{g_ball};
    PutBack<decltype(g_footballers)> foundFootballers_{g_footballers};

    void SetUp() override {
        g_ball = new Ball();
        for (int i = 0; i < 12; ++i) {
            g_footballers[i] = new Footballer();
            g_footballers[i]->SetPosition(10.0f * i, 0.0f, 100.0f - 20.0f * i);
        }
        g_duel = {};
        g_controlled = 0;
        cameraMode_ = 0;
        for (int a = 0; a < 3; ++a) cameraOffset_[a] = cameraTarget_[a] = 0.0f;
    }
    void TearDown() override {
        delete g_ball;
        for (Footballer* f : g_footballers) delete f;
    }
    void SetOffset(float x, float y, float z) {
        cameraOffset_[0] = x;
        cameraOffset_[1] = y;
        cameraOffset_[2] = z;
    }
    std::vector<float> Offset() const { return {cameraOffset_[0], cameraOffset_[1], cameraOffset_[2]}; }
    std::vector<float> Target() const { return {cameraTarget_[0], cameraTarget_[1], cameraTarget_[2]}; }

    // The camera's situation, its eased offset and the offset the situation aims at.
    int32_t& cameraMode_ = Global<int32_t>("g_cameraMode");
    float (&cameraOffset_)[3] = Global<float[3]>("g_cameraOffset");
    float (&cameraTarget_)[3] = Global<float[3]>("g_cameraTargetOffset");
};

using MatchCamera = MatchWorld;

TEST_F(MatchCamera, APassToATeamAPlayerEasesFromTheLooseBallViewInTwentyCalls) {
    SetOffset(-300.0f, 150.0f, 0.0f);
    g_ball->SetOwner(2);
    for (int call = 1; call <= 20; ++call) {
        UpdateMatchCamera();
        EXPECT_EQ(cameraMode_, 0);
        if (call == 10) {
            EXPECT_EQ(Offset(), (std::vector<float>{-250.0f, 100.0f, 0.0f}));
        }
        if (call == 19) {
            EXPECT_EQ(Offset(), (std::vector<float>{-205.0f, 100.0f, 0.0f}));
        }
    }
    EXPECT_EQ(Offset(), (std::vector<float>{-200.0f, 100.0f, 0.0f}));
    UpdateMatchCamera();
    EXPECT_EQ(Offset(), (std::vector<float>{-200.0f, 100.0f, 0.0f}));
}

TEST_F(MatchCamera, TheModeFollowsTheBallTheKickAndTheDuelWithItsTargetOffset) {
    struct Case {
        const char* what;
        int32_t owner;  // -1 free
        bool kicking, frozen, active;
        int32_t duelKeeper;
        int32_t modeBefore;
        int32_t mode;
        std::vector<float> target;
    };
    const Case cases[] = {
        {"a loose ball", -1, false, false, false, 5, 0, 3, {-300, 150, 0}},
        {"team B holds it", 8, false, false, false, 5, 0, 3, {-300, 150, 0}},
        {"team B's keeper holds it", 11, false, false, false, 5, 0, 3, {-300, 150, 0}},
        {"a team-A outfield player holds it", 4, false, false, false, 5, 3, 0, {-200, 100, 0}},
        {"team A's keeper keeps the mode before", 5, false, false, false, 5, 3, 3, {-300, 150, 0}},
        {"team A's keeper keeps the mode before", 5, false, false, false, 5, 0, 0, {-200, 100, 0}},
        {"the controlled player kicks", 0, true, false, false, 5, 0, 2, {-50, 25, 45}},
        {"keeper phase, keeper 5 holds it", 5, true, true, false, 5, 0, 4, {0, 50, -150}},
        {"keeper phase, keeper 11 holds it", 11, false, true, false, 11, 0, 4, {0, 50, 150}},
        {"the duel against keeper 5", -1, true, true, true, 5, 0, 5, {-60, 50, 200}},
        {"the duel against keeper 11", -1, false, true, true, 11, 0, 5, {-60, 50, -200}},
    };
    for (const Case& c : cases) {
        g_ball->pickupLock = 0;
        g_ball->SetOwner(c.owner);
        g_footballers[g_controlled]->kicking = c.kicking;
        g_duel.frozen = c.frozen;
        g_duel.active = c.active;
        g_duel.keeper = c.duelKeeper;
        cameraMode_ = c.modeBefore;
        UpdateMatchCamera();
        EXPECT_EQ(cameraMode_, c.mode) << c.what;
        EXPECT_EQ(Target(), c.target) << c.what;
    }
}

TEST_F(MatchCamera, TheEyeStandsAtTheOffsetFromTheOwnerOrTheFreeBall) {
    // This already is the target with a team-A outfield player on the ball, so the update does not
    // move the offset and the expected values are exact.
    SetOffset(-200.0f, 100.0f, 0.0f);
    g_ball->SetOwner(3);
    g_ball->SetPosition(1.0f, 2.0f, 3.0f);  // a carried ball is not the focus
    UpdateMatchCamera();
    const Vec3 p = g_footballers[3]->GetPosition();
    // The first three numbers are the eye and the last three the point looked at. Footballer 3
    // stands at (30, 0, 40), which puts the eye at (-170, 100, 40).
    const float expected[6] = {p.x - 200.0f, p.y + 100.0f, p.z, p.x, p.y, p.z};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(g_cameraEyeAt[i], expected[i]) << i;

    g_ball->SetOwner(-1);
    g_ball->SetPosition(50.0f, 7.0f, -60.0f);
    UpdateMatchCamera();  // mode 3: the offset moves 5 toward (-300, 150, 0)
    // The eye comes to (-155, 112, -60): the height of a free ball is part of the focus, so the
    // eye goes up with it.
    const float loose[6] = {50.0f - 205.0f, 7.0f + 105.0f, -60.0f, 50.0f, 7.0f, -60.0f};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(g_cameraEyeAt[i], loose[i]) << i;
}

// ---- Pick ray ----

class PickRay : public MatchWorld {
protected:
    void SetUp() override {
        ASSERT_NE(CoreTestDevice(), nullptr);
        MatchWorld::SetUp();
    }
    // The camera of a free ball at the centre, its offset already where the mode aims.
    void Camera(float ox, float oy, float oz) {
        // With the ball at the centre the offset is also the eye's position, which keeps the
        // expected points easy to work out.
        g_ball->SetPosition(0.0f, 0.0f, 0.0f);
        SetOffset(ox, oy, oz);
        UpdateMatchCamera();
        // An offset that differs from the mode's target would be eased by 5 during the update, and
        // the eye would not stand where the test asked. The assertion catches a wrong offset or a
        // wrong mode.
        ASSERT_EQ(Offset(), Target());
        // The two matrices are copied before SetMatchPickView puts its own view in place, because
        // Project has to show points as the match camera sees them.
        view_ = g_device->GetTransform(TransformKind::View);
        projection_ = g_device->GetTransform(TransformKind::Projection);
        SetMatchPickView();
    }
    // Where a pitch point shows on the screen through the match camera (not the pick's).
    void Project(float x, float y, float z, float* sx, float* sy) const {
        // Vec3TransformCoord also divides by w, so the result runs from -1 to 1 across the screen.
        // The next lines spread that over 800 by 600 with y downward: (0, 0) becomes (400, 300)
        // and (-1, 1) the top left corner.
        const Vec3 clip = Vec3TransformCoord(Vec3TransformCoord({x, y, z}, view_), projection_);
        *sx = (clip.x + 1.0f) * 400.0f;
        *sy = (1.0f - clip.y) * 300.0f;
    }
    Matrix view_, projection_;
};

TEST_F(PickRay, APointUnderTheCursorIsOnThePitchWhereTheMatchCameraShowsIt) {
    Camera(-300.0f, 150.0f, 0.0f);
    // The cursors cover the centre, both sides and the bottom edge. Each is picked and then
    // projected back, so an error in either scale or in the sign of z moves the result by more
    // than half a pixel.
    const int cursors[][2] = {{400, 300}, {200, 450}, {650, 500}, {400, 590}, {100, 250}};
    for (const auto& c : cursors) {
        float x, y, z;
        PickPitchPoint(c[0], c[1], &x, &y, &z);
        EXPECT_NEAR(y, -5.0f, 1e-3f) << c[0] << "," << c[1];
        // The point is in the frame with z negated: the match stores x and -z.
        float sx, sy;
        Project(x, y, -z, &sx, &sy);
        EXPECT_NEAR(sx, c[0], 0.5f) << c[0] << "," << c[1];
        EXPECT_NEAR(sy, c[1], 0.5f) << c[0] << "," << c[1];
    }
    float x, y, z;
    PickPitchPoint(400, 300, &x, &y, &z);  // straight at the ball, a little beyond it
    // The eye at (-300, 150) looks at the origin and so falls 1 for every 2 along x. The pitch
    // lies at -5, which the ray reaches 10 past the ball.
    EXPECT_NEAR(x, 10.0f, 0.01f);
    EXPECT_NEAR(z, 0.0f, 0.01f);
}

// From a low camera behind one goal (the keeper phase's view) the top of the screen is sky,
// and the line of its ray, taken backwards, meets the pitch behind the eye.
TEST_F(PickRay, TheSkyGivesTheOriginNotAPointBehindTheCamera) {
    g_duel.frozen = true;  // the keeper phase with nobody on the ball
    Camera(0.0f, 50.0f, 150.0f);
    // The outputs start at 1, so the zeros checked below must have been written by the call.
    float x = 1, y = 1, z = 1;
    PickPitchPoint(400, 0, &x, &y, &z);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(z, 0.0f);

    // The backward line does cross the pitch, so the test shows the behind-the-eye case.
    const Matrix v = g_device->GetTransform(TransformKind::View);
    Matrix m;
    float det;
    // The inverse of the view takes camera space back to the world, and its last row holds the
    // position of the eye, used as the ray's origin below.
    ASSERT_TRUE(MatrixInverse(&m, &det, v));
    const Matrix p = g_device->GetTransform(TransformKind::Projection);
    // In camera space the middle of the top edge is (0, 1 / p.m[1][1], 1): the projection
    // multiplies y by that element, which gives 1 at depth 1. Transforming it as a normal leaves
    // out the eye's position, as a direction needs.
    const Vec3 ray = Vec3TransformNormal({0.0f, 1.0f / p.m[1][1], 1.0f}, m);
    const Vec3 back = {-ray.x, -ray.y, -ray.z};
    const Vec3 origin = {m.m[3][0], m.m[3][1], m.m[3][2]};
    float t, u, w;
    // Two triangles with a common diagonal make up the pitch, x from -500 to 500 and z from -1000
    // to 1000 at height -5. The backward line may meet either of them.
    EXPECT_TRUE(RayIntersectsTriangle(origin, back, {-500, -5, 1000}, {-500, -5, -1000}, {500, -5, 1000}, &t, &u, &w) ||
                RayIntersectsTriangle(origin, back, {500, -5, -1000}, {-500, -5, -1000}, {500, -5, 1000}, &t, &u, &w));

    // Lower on the same screen the pitch is there.
    PickPitchPoint(400, 590, &x, &y, &z);
    // The same camera does find the pitch here, so the zeros above come from the cursor and not
    // from a view that sees no ground at all.
    EXPECT_NEAR(y, -5.0f, 1e-3f);
}

TEST_F(PickRay, OffThePitchGivesTheOrigin) {
    Camera(-300.0f, 150.0f, 0.0f);
    float x = 1, y = 1, z = 1;
    // Here the ray does meet the ground plane, unlike the sky case, but outside the pitch
    // rectangle, and the answer is the same origin.
    PickPitchPoint(400, 5, &x, &y, &z);  // the ground far beyond the side line
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(z, 0.0f);
}

TEST(RayTriangle, HitsInsideAndInFrontOnly) {
    // The corner a is the origin and both edges are 10 long, so u is x / 10 and v is z / 10: a hit
    // at (2, 0, 3) gives 0.2 and 0.3.
    const Vec3 a = {0, 0, 0}, b = {10, 0, 0}, c = {0, 0, 10};
    struct Case {
        const char* what;
        Vec3 origin, direction;
        bool hit;
        // t counts in lengths of the direction, not in units of distance. With the direction (0,
        // 2, 0) a height of 5 is reached at 2.5.
        float t, u, v;
    };
    // The point (6, 6) lies past the long edge because u + v = 1.2 is more than 1, though each
    // alone is in range. Edges and corners count as hits, and so does a ray from either face.
    const Case cases[] = {
        {"straight down inside", {2, 5, 3}, {0, -1, 0}, true, 5.0f, 0.2f, 0.3f},
        {"from below, the other winding", {2, -5, 3}, {0, 2, 0}, true, 2.5f, 0.2f, 0.3f},
        {"outside past the long edge", {6, 5, 6}, {0, -1, 0}, false, 0, 0, 0},
        {"outside on the u side", {-1, 5, 3}, {0, -1, 0}, false, 0, 0, 0},
        {"outside on the v side", {3, 5, -1}, {0, -1, 0}, false, 0, 0, 0},
        {"parallel to the triangle", {2, 5, 3}, {1, 0, 0}, false, 0, 0, 0},
        {"behind the origin", {2, 5, 3}, {0, 1, 0}, false, 0, 0, 0},
        {"on a corner", {0, 5, 0}, {0, -1, 0}, true, 5.0f, 0.0f, 0.0f},
    };
    for (const Case& k : cases) {
        float t = -1, u = -1, v = -1;
        const bool hit = RayIntersectsTriangle(k.origin, k.direction, a, b, c, &t, &u, &v);
        EXPECT_EQ(hit, k.hit) << k.what;
        // The distances are compared just for a hit that was expected; a miss makes no promise
        // about them.
        if (hit && k.hit) {
            EXPECT_NEAR(t, k.t, 1e-5f) << k.what;
            EXPECT_NEAR(u, k.u, 1e-5f) << k.what;
            EXPECT_NEAR(v, k.v, 1e-5f) << k.what;
        }
    }
}

}  // namespace

// ---- Stadium and figures ----

// The stadium's pictures as plain quads named for the trace, with both extra frames where
// the stadium shows them; the run's own art is put aside.
class Stadium : public ::testing::Test {
protected:
    PutBack<StadiumArt> foundArt_{g_stadiumArt};
    PutBack<Sprite*> foundMarker_{g_matchUiSprites[kUiFreeBallMarker]};

    void SetUp() override {
        ASSERT_NE(CoreTestDevice(), nullptr);
        ASSERT_TRUE(work_.ok());
        g_stadiumArt = {};
        g_stadiumArt.viewer = Quad("viewer");
        g_stadiumArt.outside2 = Quad("outside2");
        g_stadiumArt.outside1 = Quad("outside1");
        g_stadiumArt.pitch = Ground("pitch");
        g_stadiumArt.sdout = Ground("sdout");
        g_stadiumArt.logo = Quad("logo", 2);
        g_stadiumArt.goalMarks = Quad("marks", 2);
        g_stadiumArt.topNet = Quad("tnet");
        g_stadiumArt.sideNet = Quad("snet");
        g_matchUiSprites[kUiFreeBallMarker] = Quad("ftg");
        g_traceOn = true;
    }
    void TearDown() override {
        for (Sprite* s : {g_stadiumArt.viewer, g_stadiumArt.outside2, g_stadiumArt.outside1, g_stadiumArt.logo,
                          g_stadiumArt.goalMarks, g_stadiumArt.topNet, g_stadiumArt.sideNet,
                          g_matchUiSprites[kUiFreeBallMarker]})
            delete s;
        delete g_stadiumArt.pitch;
        delete g_stadiumArt.sdout;
    }
    static Sprite* Quad(const char* name, int frames = 0) {
        Sprite* s = new Sprite();
        s->LoadFromText("quad.zef", g_device, 0);
        for (int i = 0; i < frames; ++i) s->LoadExtraTexture(g_device, "quad.bmp", i, 0);
        s->traceName = name;
        return s;
    }
    static Model* Ground(const char* name) {
        Model* m = new Model();
        m->LoadFromText("quad.zef", g_device);
        m->fileName = name;
        return m;
    }
    // The draws of one frame.
    template <class F>
    std::vector<std::string> Draws(F draw) {
        g_device->Clear(0xFF000000, 1.0f, 0);
        g_device->BeginScene();
        SetOverlayCamera();
        draw();
        g_device->EndScene();
        g_device->Present();
        return TraceLastFrameDraws();
    }
    static std::string At(const char* name, int slot, float x, float y, float z) {
        char buf[160];
        snprintf(buf, sizeof buf, "sprite %s slot %d pos %.6g %.6g %.6g alpha 1", name, slot, x, y, z);
        return buf;
    }

    ScopedWorkDir work_{std::string(VN_FIXTURE_DIR) + "/zef"};
};

TEST_F(Stadium, SurroundingsDrawThePitchGroundStandsAndSpectatorsInOrder) {
    // The spectators are drawn where they stand, while the other pictures are moved by the draw
    // itself. A position unlike all the others shows that this one is left alone.
    g_stadiumArt.viewer->SetPosition(1.0f, 2.0f, 3.0f);  // where its loader put it
    const std::vector<std::string> expected = {
        At("pitch", -1, 0, -5, 0),    At("sdout", -1, 0, -5, 0),       At("outside1", -1, 0, -5, 0),
        At("outside1", -1, 2000, -5, 0), At("outside2", -1, 0, -5, 0), At("outside2", -1, 0, -5, -2800),
        At("viewer", -1, 1, 2, 3)};
    // Comparing the whole list fixes the order and the number of draws as well as the places;
    // outside1 and outside2 each appear twice.
    EXPECT_EQ(Draws(DrawStadiumSurroundings), expected);
}

std::vector<std::string> BoardsAt(float netY, float markY) {
    // The sixteen boards: the own picture, frame 0 from the eighth, frame 1 from the twelfth.
    const float boards[16][3] = {{600, 0, -1},     {-600, 350, -1}, {-600, -350, -1}, {600, -700, -1},
                                 {600, 700, -1},    {350, -1100, -1}, {-350, 1100, -1}, {-600, 0, 0},
                                 {600, -350, -1},   {0, 1100, -1},   {-350, -1100, -1}, {0, -1100, 1},
                                 {350, 1100, -1},   {600, 350, -1},  {-600, 700, -1},  {-600, -700, -1}};
    std::vector<std::string> out;
    char buf[160];
    // The third number in the table is the slot, not a coordinate. The boards stay at height 0
    // whatever netY is.
    for (const auto& b : boards) {
        snprintf(buf, sizeof buf, "sprite logo slot %d pos %.6g 0 %.6g alpha 1", (int)b[2], b[0], b[1]);
        out.push_back(buf);
    }
    for (float x : {0.0f, -200.0f, 200.0f, 0.0f}) {
        snprintf(buf, sizeof buf, "sprite snet slot -1 pos %.6g %.6g 0 alpha 1", x, netY);
        out.push_back(buf);
    }
    // The two top nets share one position and differ in their turn, which the trace line does not
    // carry, so the expected lines are the same.
    for (int i = 0; i < 2; ++i) {
        snprintf(buf, sizeof buf, "sprite tnet slot -1 pos 0 %.6g 0 alpha 1", netY);
        out.push_back(buf);
    }
    // Team A's picture in team B's half, team B's in team A's.
    const float marks[6][3] = {{0, -500, 0}, {350, 500, -1}, {-350, 500, -1},
                               {0, 500, 1},  {350, -500, -1}, {-350, -500, -1}};
    for (const auto& m : marks) {
        snprintf(buf, sizeof buf, "sprite marks slot %d pos %.6g %.6g %.6g alpha 1", (int)m[2], m[0], markY, m[1]);
        out.push_back(buf);
    }
    return out;
}

TEST_F(Stadium, BoardsNetsAndMarksStandOnTheLoweredPitchInTheMatchAndAtGroundLevelElsewhere) {
    // A turn of 0.3 is one that no screen sets, so it survives only if drawing in the match leaves
    // the marks' rotation alone.
    g_stadiumArt.goalMarks->SetRotation(0.0f, 0.3f, 0.0f);
    // The match tokens have to come first: the goal and result screens turn the marks for good,
    // and the 0.3 would be gone.
    for (int32_t token : {kMatch, kLanMatchView}) {
        g_token = token;
        // The marks lie 0.1 above the level of the nets, -4.9 over -5 here and 0.1 over 0 on the
        // other two screens.
        EXPECT_EQ(Draws(DrawStadiumBoardsAndNets), BoardsAt(-5.0f, -4.9f)) << token;
        EXPECT_EQ(g_stadiumArt.goalMarks->GetRotation().y, 0.3f) << token;
    }
    for (int32_t token : {kGoalScreen, kResultScreen}) {
        g_token = token;
        EXPECT_EQ(Draws(DrawStadiumBoardsAndNets), BoardsAt(0.0f, 0.1f)) << token;
        EXPECT_EQ(g_stadiumArt.goalMarks->GetRotation().y, -1.5707964f) << token;
    }
    // Back in the match the marks keep the goal screen's turn.
    g_token = kMatch;
    Draws(DrawStadiumBoardsAndNets);
    EXPECT_EQ(g_stadiumArt.goalMarks->GetRotation().y, -1.5707964f);
    // The boards and nets lie as the last of their draws turned them.
    EXPECT_EQ(g_stadiumArt.logo->GetRotation().y, -1.5707964f);
    // Rotations stay on the shared sprite after the draw, so what is read here is the turn of the
    // last of the four side nets.
    EXPECT_EQ(g_stadiumArt.sideNet->GetRotation().y, 3.1415927f);
    EXPECT_EQ(g_stadiumArt.topNet->GetRotation().y, 3.1415927f);
}

using PlayerFigures = MatchWorld;

TEST_F(PlayerFigures, TheFreeBallMarkerIsDrawnWhereItWasLastPut) {
    ASSERT_NE(CoreTestDevice(), nullptr);
    ScopedWorkDir work(std::string(VN_FIXTURE_DIR) + "/zef");
    PutBack foundMarker{g_matchUiSprites[kUiFreeBallMarker]};
    Sprite* marker = new Sprite();
    marker->LoadFromText("quad.zef", g_device, 0);
    marker->traceName = "ftg";
    marker->SetPosition(120.0f, 0.0f, -340.0f);
    g_matchUiSprites[kUiFreeBallMarker] = marker;
    g_traceOn = true;
    g_device->Clear(0xFF000000, 1.0f, 0);
    g_device->BeginScene();
    DrawPlayerModels();
    g_device->EndScene();
    g_device->Present();
    EXPECT_EQ(TraceLastFrameDraws(), std::vector<std::string>{"sprite ftg slot -1 pos 120 0 -340 alpha 1"});
    delete marker;
}

// Team id 2 plays as wire figures: the same figure covers far fewer pixels.
TEST_F(PlayerFigures, TeamIdTwoDrawsItsFiguresInWireframe) {
    ASSERT_NE(CoreTestDevice(), nullptr);
    ScopedWorkDir work(std::string(VN_FIXTURE_DIR) + "/zef");
    PutBack foundMarker{g_matchUiSprites[kUiFreeBallMarker]};
    g_matchUiSprites[kUiFreeBallMarker] = nullptr;
    // Lit by the default light alone, both faces drawn: the figure's own colours.
    g_device->SetLighting(true);
    g_device->SetAmbient(0);
    g_device->SetDepthTest(true);
    g_device->SetAlphaBlend(false);
    g_device->SetCullMode(CullMode::None);
    for (int i = 1; i < 8; ++i) g_device->LightEnable(i, false);
    SetupDefaultLight();
    SetSpriteStatesColorModulate();
    g_footballers[0]->LoadModel("figure.zef", g_device);
    g_footballers[7]->LoadModel("figure.zef", g_device);
    auto lit = [](int32_t a, int32_t b, int who) {
        g_teamAId = a;
        g_teamBId = b;
        for (int i = 0; i < 12; ++i) g_footballers[i]->SetPosition(i == who ? 0.0f : 5000.0f, 0.0f, 0.0f);
        const std::vector<uint8_t> rgb = DrawFrame(g_device, 0xFF000000, [] {
            SetLookAtCamera(0.0f, 0.0f, 60.0f, 0.0f, 0.0f, 0.0f);
            DrawPlayerModels();
        });
        int n = 0;
        for (size_t p = 0; p + 2 < rgb.size(); p += 3) n += (rgb[p] | rgb[p + 1] | rgb[p + 2]) > 40;
        return n;
    };
    const int solidA = lit(0, 0, 0), wireA = lit(2, 0, 0);
    const int solidB = lit(2, 0, 7), wireB = lit(0, 2, 7);
    EXPECT_GT(solidA, 500);
    EXPECT_LT(wireA * 3, solidA);
    EXPECT_EQ(solidB, solidA);
    EXPECT_LT(wireB * 3, solidB);
}
