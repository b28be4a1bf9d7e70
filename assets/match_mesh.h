// Building the match's models and world pictures: triangles with flat normals and texture
// coordinates, boxes, tapered limbs, low spheres and flat discs, and the few base matrices
// the match's drawings need.
#pragma once
#include <string>
#include <vector>

#include "assets/image.h"
#include "assets/texture_writer.h"
#include "assets/zef_writer.h"
#include "platform/math3d.h"

constexpr float kMatchPi = 3.14159265f;

struct Uv {
    float u, v;  // v down the picture, as drawn (the writer stores it negated)
};

// A triangle a, b, c counter-clockwise seen from its front; the normal is its own.
void AddTriangle(ZefPart& part, Vec3 a, Vec3 b, Vec3 c, Uv ta, Uv tb, Uv tc);
// A quad a, b, c, d counter-clockwise seen from its front, the picture's rectangle upright
// on it (a bottom left, b bottom right, c top right, d top left).
void AddQuad(ZefPart& part, Vec3 a, Vec3 b, Vec3 c, Vec3 d, const UvRect& uv = {});
// An axis-aligned box, every face with the same texture rectangle.
void AddBox(ZefPart& part, Vec3 lo, Vec3 hi, const UvRect& uv = {});
// A limb hanging from the origin down to y = -length: its cross-section shrinks from
// (topX, topZ) half extents to (bottomX, bottomZ), shifted forward by bottomShiftZ at the
// bottom (feet, hands). Each side takes its own rectangle of the texture.
struct LimbLook {
    UvRect front, back, sides, ends;
};
void AddLimb(ZefPart& part, float length, float topX, float topZ, float bottomX, float bottomZ, float bottomShiftZ,
             const LimbLook& look, float topY = 0.0f);
// An ellipsoid of lon by lat facets, u round from the front (+z) and v from the top.
void AddEllipsoid(ZefPart& part, Vec3 centre, Vec3 radii, int lon, int lat, const UvRect& uv = {});
// A flat disc facing +z at depth z, the texture's square laid over it.
void AddDisc(ZefPart& part, float radius, float z, int segments);

// Row-vector matrices, applied left first.
inline Matrix Then(const Matrix& a, const Matrix& b) { return MatrixMultiply(a, b); }
// The base of a part authored in world axes (y up): the reader's quarter turn undone.
Matrix WorldAxesBase();
// The base of a picture authored upright facing +z that should face the match camera's side
// of the pitch (-x), its right edge toward +z.
Matrix FacingCameraSideBase();

Argb Shade(Argb c, float factor);  // channels times factor, alpha kept

// The match's ".dds" pictures are small: they are written uncompressed (32-bit where they
// have transparency, 24-bit where not), which keeps their edges exact and spares the
// generator the compressor's many short runs.
TextureOptions Uncompressed(const Image& picture, Argb colourKey);
