// The match's view: the follow camera with its five situations and eased offset, the
// adaptive frame skipping that drops the drawing of slow frames, and the pick ray from
// the cursor to the pitch.
#pragma once
#include <cstdint>

#include "platform/math3d.h"

extern float g_cameraEyeAt[6];  // eye x, y, z and focus x, y, z of the last update

struct FrameSkipState {
    uint8_t skipRender;  // this frame is simulated but not drawn
    uint8_t skipMode;    // frame skipping is in force
    uint16_t countdown;
    float frameTime;     // the last drawn frame's time, milliseconds
    uint16_t reload;     // 0: every other frame drawn; 1: one in three
};
extern FrameSkipState g_frameSkip;
extern float g_frameStartMs, g_frameEndMs;  // the clock at the match frame's start and end

// Chooses the mode, eases the offset by at most 5 a call on each axis, sets the camera.
void UpdateMatchCamera();
// The last step of every match frame: judges a drawn frame's time and sets the pattern.
void UpdateFrameSkip();

// The view the pick ray works in: the camera of g_cameraEyeAt with z negated, left-handed.
void SetMatchPickView();
// The pitch point under the cursor in that z-negated frame; (0, 0, 0) when the cursor
// is not over the pitch.
void PickPitchPointUnderCursor(float* x, float* y, float* z);
// The same for a cursor position in client pixels.
void PickPitchPoint(int cursorX, int cursorY, float* x, float* y, float* z);
// Moeller-Trumbore: a hit only in front of the ray's origin (t >= 0), with t in units of
// the direction and the barycentric u and v.
bool RayIntersectsTriangle(const Vec3& origin, const Vec3& direction, const Vec3& a, const Vec3& b,
                           const Vec3& c, float* t, float* u, float* v);
