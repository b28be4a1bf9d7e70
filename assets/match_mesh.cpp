// Triangles, boxes, limbs and spheres for the match's models and world pictures.
#include "assets/match_mesh.h"

#include <algorithm>
#include <cmath>

namespace {

// Appends unindexed triangles to a part's vertex list and supplies the base matrices, colour
// scaling and texture options that go with them. Boxes and limbs are built from quads, quads from
// triangles, while ellipsoids and discs make their triangles directly, so AddTriangle is the one
// place that stores vertices. Neighbouring facets share no vertices, which lets each keep its own
// flat normal. Corner order decides which way a face looks, so every shape must pass its corners
// counter-clockwise.
Vec3 Sub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

ZefVertex V(Vec3 p, Vec3 n, Uv t) {
    ZefVertex v;
    v.position = p;
    v.normal = n;
    v.u = t.u;
    v.v = -t.v;
    return v;
}

}  // namespace

void AddTriangle(ZefPart& part, Vec3 a, Vec3 b, Vec3 c, Uv ta, Uv tb, Uv tc) {
    // The winding sets the direction: (0,0,0), (1,0,0), (0,1,0) gives +z, and swapping b and c
    // gives -z.
    Vec3 n = Vec3Cross(Sub(b, a), Sub(c, a));
    float len = std::sqrt(Vec3Dot(n, n));
    // Returning before the first push keeps the list in whole triples, and avoids dividing by a
    // zero length below.
    if (len < 1e-9f) return;  // a degenerate facet adds nothing
    n = {n.x / len, n.y / len, n.z / len};
    part.vertices.push_back(V(a, n, ta));
    part.vertices.push_back(V(b, n, tb));
    part.vertices.push_back(V(c, n, tc));
}

void AddQuad(ZefPart& part, Vec3 a, Vec3 b, Vec3 c, Vec3 d, const UvRect& uv) {
    // Since v runs down the picture, the bottom corners a and b take v1 and the top ones v0.
    Uv ta{uv.u0, uv.v1}, tb{uv.u1, uv.v1}, tc{uv.u1, uv.v0}, td{uv.u0, uv.v0};
    AddTriangle(part, a, b, c, ta, tb, tc);
    AddTriangle(part, a, c, d, ta, tc, td);
}

void AddBox(ZefPart& part, Vec3 lo, Vec3 hi, const UvRect& uv) {
    const float x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
    AddQuad(part, {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, uv);  // +z
    AddQuad(part, {x1, y0, z0}, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, uv);  // -z
    AddQuad(part, {x1, y0, z1}, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, uv);  // +x
    AddQuad(part, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, uv);  // -x
    AddQuad(part, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {x0, y1, z0}, uv);  // +y
    AddQuad(part, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, uv);  // -y
}

void AddLimb(ZefPart& part, float length, float topX, float topZ, float bottomX, float bottomZ, float bottomShiftZ,
             const LimbLook& look, float topY) {
    const float yt = topY, yb = topY - length, s = bottomShiftZ;
    // Both rings run front left, front right, back right, back left, so equal indices lie on the
    // same edge of the limb.
    Vec3 t[4] = {{-topX, yt, topZ}, {topX, yt, topZ}, {topX, yt, -topZ}, {-topX, yt, -topZ}};
    Vec3 b[4] = {{-bottomX, yb, bottomZ + s}, {bottomX, yb, bottomZ + s}, {bottomX, yb, -bottomZ + s},
                 {-bottomX, yb, -bottomZ + s}};
    AddQuad(part, b[0], b[1], t[1], t[0], look.front);  // front (+z)
    AddQuad(part, b[2], b[3], t[3], t[2], look.back);   // back
    AddQuad(part, b[1], b[2], t[2], t[1], look.sides);  // +x
    AddQuad(part, b[3], b[0], t[0], t[3], look.sides);  // -x
    AddQuad(part, t[0], t[1], t[2], t[3], look.ends);   // top
    // Taken in reverse, unlike the top, so that this face looks down.
    AddQuad(part, b[3], b[2], b[1], b[0], look.ends);   // bottom
}

void AddEllipsoid(ZefPart& part, Vec3 c, Vec3 r, int lon, int lat, const UvRect& uv) {
    auto point = [&](int i, int j) {
        float a = 2.0f * kMatchPi * (float)i / (float)lon;  // 0 at the front (+z)
        float p = kMatchPi * (float)j / (float)lat;          // 0 at the top
        return Vec3{c.x + r.x * std::sin(p) * std::sin(a), c.y + r.y * std::cos(p), c.z + r.z * std::sin(p) * std::cos(a)};
    };
    auto tex = [&](int i, int j) {
        // u runs round with the front in the middle of the picture.
        float u = 0.5f + (float)i / (float)lon;
        // The tolerance keeps the back at 1 despite rounding: with lon 8, i = 4 stays 1.0 while i
        // = 5 wraps from 1.125 to 0.125.
        if (u > 1.0f + 1e-6f) u -= 1.0f;
        return Uv{uv.u0 + (uv.u1 - uv.u0) * u, uv.v0 + (uv.v1 - uv.v0) * (float)j / (float)lat};
    };
    for (int i = 0; i < lon; ++i)
        for (int j = 0; j < lat; ++j) {
            Vec3 p00 = point(i, j), p10 = point(i + 1, j), p01 = point(i, j + 1), p11 = point(i + 1, j + 1);
            Uv t00 = tex(i, j), t10 = tex(i + 1, j), t01 = tex(i, j + 1), t11 = tex(i + 1, j + 1);
            if (i + 1 == lon / 2) t10.u = uv.u1, t11.u = uv.u1;  // the seam at the back closes on the edge
            // The column past the back starts at the left edge; left at 1.0, it would run
            // backwards to 0.125 and squeeze most of the picture into one strip.
            if (i == lon / 2) t00.u = uv.u0, t01.u = uv.u0;
            // Seen from outside, going round toward +x and down is counter-clockwise.
            if (j > 0) AddTriangle(part, p00, p01, p10, t00, t01, t10);
            // At either pole two corners of the cell meet, so the end rows give one triangle each:
            // 8 by 4 facets make 48 triangles.
            if (j + 1 < lat) AddTriangle(part, p10, p01, p11, t10, t01, t11);
        }
}

void AddDisc(ZefPart& part, float radius, float z, int segments) {
    for (int i = 0; i < segments; ++i) {
        float a0 = 2.0f * kMatchPi * (float)i / (float)segments, a1 = 2.0f * kMatchPi * (float)(i + 1) / (float)segments;
        Vec3 c{0, 0, z}, p0{radius * std::cos(a0), radius * std::sin(a0), z}, p1{radius * std::cos(a1), radius * std::sin(a1), z};
        // Maps x from -r..r to u 0..1 and flips y, so the disc's top edge reads v = 0.
        auto tex = [](Vec3 p, float r) { return Uv{0.5f + 0.5f * p.x / r, 0.5f - 0.5f * p.y / r}; };
        AddTriangle(part, c, p0, p1, tex(c, radius), tex(p0, radius), tex(p1, radius));
    }
}

Matrix WorldAxesBase() { return UprightBase(); }

Matrix FacingCameraSideBase() { return Then(MatrixRotationY(-kMatchPi / 2), UprightBase()); }

Argb Shade(Argb c, float f) {
    // Rounds, then clamps, so brightening saturates: 230 at 1.2 is 276 and becomes 255.
    auto ch = [f](int v) { return std::clamp((int)std::lround((float)v * f), 0, 255); };
    return MakeArgb(AlphaOf(c), ch(RedOf(c)), ch(GreenOf(c)), ch(BlueOf(c)));
}

TextureOptions Uncompressed(const Image& picture, Argb colourKey) {
    TextureOptions o;
    o.colourKey = colourKey;
    o.format = DdsFormat::Rgb24;
    // One pixel that is not fully opaque is enough to need the alpha channel.
    for (Argb c : picture.Pixels())
        if (AlphaOf(c) != 255) {
            o.format = DdsFormat::Argb32;
            break;
        }
    return o;
}
