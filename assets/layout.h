// Laying pictures out on the screen: the game places each sprite at a position under a
// camera and tests the mouse against pixel rectangles, so the generator sizes each quad from
// the same camera and matrix code until its picture covers exactly its pixel rectangle.
#pragma once
#include <string>

#include "assets/generator.h"
#include "assets/image.h"
#include "platform/math3d.h"

// Right-handed, up (0, 1, 0), vertical field of view pi/4, aspect 4/3, near plane 1, as the
// game's cameras.
struct CameraSpec {
    Vec3 eye;
    Vec3 at;
    float farPlane = 10000.0f;
};

CameraSpec OverlayCamera();                                   // eye (0, 0, 50) on the origin
CameraSpec LookAtCamera(Vec3 eye, Vec3 at);                   // far plane 10000
CameraSpec LookAtCameraNear(Vec3 at, Vec3 eye);               // far plane 1000 (target first, as the game's)
// By the names the layout table uses: "overlay", "loading" (the match loading frames and
// LAN waits: eye (0, 0, 30) on the origin, far 1000), "hud" (eye (0, 100, 10) on (0, 100, 0)),
// "cutin" (eye (0, 0, 10) on the origin).
bool CameraByName(const std::string& name, CameraSpec* camera);

Matrix CameraViewProjection(const CameraSpec& camera);
// A world point in window pixels of the 800 by 600 picture (x right, y down).
PointF ProjectToPixels(const CameraSpec& camera, const Vec3& world);
// The world point on the plane z = depth that shows at pixel (x, y).
Vec3 PixelToWorldAtDepth(const CameraSpec& camera, float x, float y, float depth);

// Pixel edges: a picture from left to right covers the pixels left .. right - 1.
struct PixelRect {
    float left, top, right, bottom;
    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
};

// A quad's corners in the part's own units, relative to the sprite's position and before
// its scale (the world corner is position + scale * corner).
struct QuadExtents {
    float left, right, bottom, top;
};

// The quad that, drawn with rotation 0 at `position` and `scale` under `camera`, covers
// exactly `rect` (the game's world transform with UprightBase() in the file).
QuadExtents QuadForPixelRect(const CameraSpec& camera, const PixelRect& rect, const Vec3& position,
                             const Vec3& scale = {1.0f, 1.0f, 1.0f});

// One row of assets/src/layout.txt: where the game draws a sprite file and the rectangle
// its picture is made to cover.
struct SpriteLayout {
    std::string file;
    std::string cameraName;
    CameraSpec camera;
    Vec3 position{0, 0, 0};
    Vec3 scale{1, 1, 1};
    PixelRect rect{0, 0, 0, 0};
    Argb colourKey = 0;
};
bool FindSpriteLayout(const AssetContext& ctx, const std::string& file, SpriteLayout* layout);
