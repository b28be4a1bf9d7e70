// The follow camera, frame skipping and the pick ray of the match.
#include "match/match_camera.h"

#include "core/app.h"
#include "core/camera.h"
#include "core/named_globals.h"
#include "match/ball.h"
#include "match/footballer.h"
#include "match/match_state.h"
#include "platform/gfx.h"
#include "platform/window.h"

float g_cameraEyeAt[6] = {};
FrameSkipState g_frameSkip = {};
float g_frameStartMs = 0.0f, g_frameEndMs = 0.0f;

namespace {
// The camera's situation this frame: 0 a team-A outfield player holds the ball, 2 the
// controlled player kicks, 3 the ball is loose or team B holds it, 4 the keeper phase,
// 5 the shot-against-keeper duel.
int32_t g_cameraMode = 0;
float g_cameraOffset[3] = {0.0f, 0.0f, 0.0f};        // the eye's offset from the focus; never reset
float g_cameraTargetOffset[3] = {0.0f, 0.0f, 0.0f};  // the offset the mode aims at
}  // namespace

VN_GLOBALS(VN_VAR(g_cameraMode), VN_VAR(g_cameraOffset), VN_VAR(g_cameraTargetOffset), VN_VAR(g_cameraEyeAt),
           VN_RECORD(g_frameSkip, VN_FIELD(FrameSkipState, skipRender), VN_FIELD(FrameSkipState, skipMode),
                     VN_FIELD(FrameSkipState, countdown), VN_FIELD(FrameSkipState, frameTime),
                     VN_FIELD(FrameSkipState, reload)),
           VN_VAR(g_frameStartMs), VN_VAR(g_frameEndMs));

namespace {

constexpr float kEaseStep = 5.0f;
// A drawn frame slower than these (ms) draws every other frame, or one in three.
constexpr float kAlternateMs = 33.0f;
constexpr float kOneInThreeMs = 50.0f;
constexpr float kPacingMs = 24.0f;

// The single-precision pi / 4 and 4 / 3 of every projection of the game.
constexpr float kFieldOfView = 0.7853982f;
constexpr float kAspect = 1.3333334f;

Footballer* Player(int i) { return (i >= 0 && i < 12) ? g_footballers[i] : nullptr; }

int32_t ChooseMode(int32_t mode, bool ballFree, int32_t owner) {
    if (ballFree || owner > 5) mode = 3;
    if (owner >= 0 && owner <= 4) mode = 0;  // with the keeper 5 the mode stays
    const Footballer* controlled = Player(g_controlled);
    if (controlled && controlled->IsKicking()) mode = 2;
    if (g_duel.frozen && !g_duel.active) mode = 4;
    if (g_duel.frozen && g_duel.active) mode = 5;
    return mode;
}

void SetTarget(float x, float y, float z) {
    g_cameraTargetOffset[0] = x;
    g_cameraTargetOffset[1] = y;
    g_cameraTargetOffset[2] = z;
}

void AimForMode(int32_t mode, int32_t owner) {
    switch (mode) {
    case 0: SetTarget(-200.0f, 100.0f, 0.0f); break;
    case 2: SetTarget(-50.0f, 25.0f, 45.0f); break;
    case 3: SetTarget(-300.0f, 150.0f, 0.0f); break;
    case 4: SetTarget(0.0f, 50.0f, owner == 5 ? -150.0f : 150.0f); break;
    case 5: SetTarget(-60.0f, 50.0f, g_duel.keeper == 5 ? 200.0f : -200.0f); break;
    default: break;  // no other mode is ever chosen
    }
}

}  // namespace

void UpdateMatchCamera() {
    if (!g_ball) return;
    const bool ballFree = g_ball->IsFree();
    const int32_t owner = g_ball->GetOwner();
    Vec3 focus = g_ball->GetPosition();
    if (!ballFree) {
        // An owner outside the twelve (never set by the game) keeps the ball as the focus.
        if (const Footballer* f = Player(owner)) focus = f->GetPosition();
    }

    g_cameraMode = ChooseMode(g_cameraMode, ballFree, owner);
    AimForMode(g_cameraMode, owner);
    for (int axis = 0; axis < 3; ++axis) {
        if (g_cameraOffset[axis] < g_cameraTargetOffset[axis]) g_cameraOffset[axis] += kEaseStep;
        if (g_cameraOffset[axis] > g_cameraTargetOffset[axis]) g_cameraOffset[axis] -= kEaseStep;
    }

    const Vec3 eye = {focus.x + g_cameraOffset[0], focus.y + g_cameraOffset[1], focus.z + g_cameraOffset[2]};
    if (g_device) SetLookAtCamera(eye.x, eye.y, eye.z, focus.x, focus.y, focus.z);
    g_cameraEyeAt[0] = eye.x;
    g_cameraEyeAt[1] = eye.y;
    g_cameraEyeAt[2] = eye.z;
    g_cameraEyeAt[3] = focus.x;
    g_cameraEyeAt[4] = focus.y;
    g_cameraEyeAt[5] = focus.z;
}

void UpdateFrameSkip() {
    FrameSkipState& s = g_frameSkip;
    // Only a drawn frame is timed, so the mode is judged once per drawn frame; exactly 33
    // or 50 changes nothing.
    if (!s.skipRender) {
        s.frameTime = g_frameEndMs - g_frameStartMs;
        if (s.frameTime > kAlternateMs && s.frameTime < kOneInThreeMs) {
            s.skipMode = 1;
            s.reload = 0;
        }
        if (s.frameTime > kOneInThreeMs) {
            s.skipMode = 1;
            s.reload = 1;
        }
        if (s.frameTime < kAlternateMs) {
            s.skipMode = 0;
            s.skipRender = 0;
        }
    }
    if (s.skipMode) {
        if (s.countdown == 0) {
            s.skipRender = !s.skipRender;
            if (s.skipRender) s.countdown = s.reload;
        } else {
            s.countdown -= 1;
        }
        // An undrawn frame follows at once instead of waiting for the pace.
        g_frameInterval = s.skipRender ? 0.0f : kPacingMs;
    } else {
        s.skipRender = 0;
    }
}

void SetMatchPickView() {
    const Vec3 eye = {g_cameraEyeAt[0], g_cameraEyeAt[1], -g_cameraEyeAt[2]};
    const Vec3 at = {g_cameraEyeAt[3], g_cameraEyeAt[4], -g_cameraEyeAt[5]};
    g_device->SetTransform(TransformKind::View, MatrixLookAtLH(eye, at, Vec3{0.0f, 1.0f, 0.0f}));
    g_device->SetTransform(TransformKind::Projection,
                           MatrixPerspectiveFovLH(kFieldOfView, kAspect, 1.0f, 10000.0f));
}

void PickPitchPointUnderCursor(float* x, float* y, float* z) {
    int cx = 0, cy = 0;
    GetCursorClientPos(&cx, &cy);
    PickPitchPoint(cx, cy, x, y, z);
}

void PickPitchPoint(int cursorX, int cursorY, float* x, float* y, float* z) {
    *x = *y = *z = 0.0f;
    if (!g_device) return;
    const Matrix p = g_device->GetTransform(TransformKind::Projection);
    const Matrix view = g_device->GetTransform(TransformKind::View);
    const Vec3 v = {(2.0f * cursorX / 800.0f - 1.0f) / p.m[0][0], -(2.0f * cursorY / 600.0f - 1.0f) / p.m[1][1],
                    1.0f};
    Matrix m;
    float det = 0.0f;
    if (!MatrixInverse(&m, &det, view)) return;
    const Vec3 dir = {v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
                      v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
                      v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]};
    const Vec3 origin = {m.m[3][0], m.m[3][1], m.m[3][2]};

    // The pitch at y = -5 as two triangles.
    static const Vec3 kTriangles[2][3] = {
        {{-500.0f, -5.0f, 1000.0f}, {-500.0f, -5.0f, -1000.0f}, {500.0f, -5.0f, 1000.0f}},
        {{500.0f, -5.0f, -1000.0f}, {-500.0f, -5.0f, -1000.0f}, {500.0f, -5.0f, 1000.0f}},
    };
    for (const auto& tri : kTriangles) {
        float t, u, w;
        if (RayIntersectsTriangle(origin, dir, tri[0], tri[1], tri[2], &t, &u, &w)) {
            *x = g_cameraEyeAt[0] + t * dir.x;
            *y = g_cameraEyeAt[1] + t * dir.y;
            *z = -g_cameraEyeAt[2] + t * dir.z;
            return;
        }
        *x = *y = *z = 0.0f;
    }
}

bool RayIntersectsTriangle(const Vec3& origin, const Vec3& direction, const Vec3& a, const Vec3& b,
                           const Vec3& c, float* t, float* u, float* v) {
    const Vec3 edge1 = {b.x - a.x, b.y - a.y, b.z - a.z};
    const Vec3 edge2 = {c.x - a.x, c.y - a.y, c.z - a.z};
    const Vec3 p = Vec3Cross(direction, edge2);
    float det = Vec3Dot(edge1, p);
    Vec3 tv;
    if (det > 0.0f) {
        tv = {origin.x - a.x, origin.y - a.y, origin.z - a.z};
    } else {
        tv = {a.x - origin.x, a.y - origin.y, a.z - origin.z};
        det = -det;
    }
    if (det < 0.0001f) return false;
    *u = Vec3Dot(tv, p);
    if (*u < 0.0f || *u > det) return false;
    const Vec3 w = Vec3Cross(tv, edge1);
    *v = Vec3Dot(direction, w);
    if (*v < 0.0f || *u + *v > det) return false;
    *t = Vec3Dot(edge2, w);
    const float inv = 1.0f / det;
    *t *= inv;
    *u *= inv;
    *v *= inv;
    // Behind the eye is no hit: a click on the sky would otherwise pick the pitch behind
    // the camera.
    return *t >= 0.0f;
}
