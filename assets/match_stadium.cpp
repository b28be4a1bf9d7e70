// The ground the match is played on and everything around it: the ball with its twenty
// rolling frames and its shadow, the players' shadow, the seven pitches (mown stripes, chalk
// lines and goal frames), the stands and the crowd on them, the skyline walls behind, the
// advertising boards, the goal nets and the team marks painted on the grass.
//
// The match lays the pitch at y = -5 (x -500 to 500, z -1000 to 1000, goals 200 wide at
// z = +-1000) and draws the nets, boards and walls where the stadium drawing places them, so
// every model here is authored in those world units.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "assets/generator.h"
#include "assets/look.h"
#include "assets/match_mesh.h"
#include "assets/out_files.h"
#include "assets/texture_writer.h"
#include "assets/zef_writer.h"
#include "core/kit/colour_keys.h"

namespace {

constexpr float kPi = kMatchPi;

bool WriteTex(const AssetContext& ctx, const std::string& file, const Image& img, Argb key,
              DdsFormat format = DdsFormat::Auto) {
    TextureOptions o = Uncompressed(img, key);
    if (format != DdsFormat::Auto) o.format = format;
    return WriteTexture(ctx, file, img, o);
}

ZefPart TexturedPart(const std::string& name, const std::string& texture) {
    ZefPart p;
    p.name = name;
    p.textureFile = texture;
    return p;
}

// ---- The ball ------------------------------------------------------------------------------

// The twelve patch centres of a classic ball (the corners of an icosahedron).
std::vector<Vec3> PatchCentres() {
    const float g = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::vector<Vec3> v;
    for (float a : {-1.0f, 1.0f})
        for (float b : {-g, g}) {
            v.push_back(Vec3Normalize({0, a, b}));
            v.push_back(Vec3Normalize({a, b, 0}));
            v.push_back(Vec3Normalize({b, 0, a}));
        }
    return v;
}

Image BallPicture() {
    const int w = 128, h = 64;
    Image img(w, h, Pal("chalk"));
    const std::vector<Vec3> patches = PatchCentres();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float a = 2.0f * kPi * (((float)x + 0.5f) / (float)w - 0.5f), p = kPi * ((float)y + 0.5f) / (float)h;
            Vec3 d{std::sin(p) * std::sin(a), std::cos(p), std::sin(p) * std::cos(a)};
            float best = -1.0f;
            for (const Vec3& c : patches) best = std::max(best, Vec3Dot(d, c));
            // Dark pentagon-like patches with a thin seam ring round each.
            if (best > 0.935f) img.Set(x, y, 0xff1c2230);
            else if (best > 0.905f && best < 0.915f) img.Set(x, y, 0xffb8c0c8);
        }
    return img;
}

bool WriteBall(const AssetContext& ctx) {
    const std::string tex = "ball/ball0.dds";
    if (!WriteTex(ctx, tex, BallPicture(), kRedKey, DdsFormat::Rgb24)) return false;
    ZefPart p = TexturedPart("ball", tex);
    AddEllipsoid(p, {0, 0, 0}, {5, 5, 5}, 12, 8);
    // Twenty frames of one turn forward about x: the carried ball rolls one a frame.
    for (int k = 0; k < 20; ++k) p.keyframes.push_back(Then(MatrixRotationX(2.0f * kPi * (float)k / 20.0f), WorldAxesBase()));
    p.base = p.keyframes[0];
    p.material.power = 8.0f;
    ZefFile zef;
    zef.parts.push_back(p);
    return WriteZef(ctx, "ball\\ball0.zef", zef);
}

Image SoftDisc(int size, Argb colour, int alpha) {
    Image img(size, size, 0);
    const float c = (float)size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float r = std::hypot((float)x + 0.5f - c, (float)y + 0.5f - c) / c;
            float t = std::clamp(1.0f - r, 0.0f, 1.0f);
            int a = (int)std::lround(alpha * std::min(1.0f, t * 2.2f));
            if (a > 0) img.Set(x, y, WithAlpha(colour, a));
        }
    return img;
}

// A flat shadow on the grass: identity base, so the disc (x-y in the file) lies in x-z.
bool WriteShadow(const AssetContext& ctx, const std::string& zefName, const std::string& tex, float radius, float depth,
                 int keyframes) {
    if (!WriteTex(ctx, tex, SoftDisc(32, 0xff10161c, 150), kBlackKey)) return false;
    ZefPart p = TexturedPart("shadow", tex);
    AddDisc(p, radius, depth, 16);
    for (int k = 0; k < keyframes; ++k) p.keyframes.push_back(MatrixIdentity());
    ZefFile zef;
    zef.parts.push_back(p);
    return WriteZef(ctx, zefName, zef);
}

// ---- The pitches -------------------------------------------------------------------------

enum class Mowing { Bands, WideBands, Checks, Diagonal, Rings, Lengthwise, Waves };

struct PitchStyle {
    const char* file;
    Mowing mowing;
    Argb light, dark;
};

// One pitch a home ground: the match picks the file by the visiting team's id.
const PitchStyle kPitches[] = {
    {"stadium\\gd1.zef", Mowing::Bands, 0xff3a9a50, 0xff2c8442},
    {"stadium\\gd.zef", Mowing::Checks, 0xff3e9c56, 0xff2e8446},
    {"stadium\\gd2.zef", Mowing::Diagonal, 0xff46a24e, 0xff36893e},
    {"stadium\\gd3.zef", Mowing::WideBands, 0xff37964c, 0xff2a7e3e},
    {"stadium\\gd4.zef", Mowing::Rings, 0xff3c9852, 0xff2d8044},
    {"stadium\\gd6.zef", Mowing::Lengthwise, 0xff41a057, 0xff318745},
    {"stadium\\gd7.zef", Mowing::Waves, 0xff4a9e48, 0xff388638},
};

// The grass picture laid over the whole pitch (x across, z along; 128 by 256 texels for
// 1000 by 2000 units), with a fine grain so the stripes do not look painted.
Image GrassPicture(const PitchStyle& s, unsigned seed) {
    const int w = 128, h = 256;
    Image img(w, h, s.light);
    DetailRng rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float px = ((float)x + 0.5f) / w * 1000.0f - 500.0f, pz = ((float)y + 0.5f) / h * 2000.0f - 1000.0f;
            bool dark = false;
            switch (s.mowing) {
                case Mowing::Bands: dark = ((int)std::floor((pz + 1000.0f) / 125.0f)) % 2; break;
                case Mowing::WideBands: dark = ((int)std::floor((pz + 1000.0f) / 250.0f)) % 2; break;
                case Mowing::Checks:
                    dark = (((int)std::floor((pz + 1000.0f) / 200.0f)) + ((int)std::floor((px + 500.0f) / 200.0f))) % 2;
                    break;
                case Mowing::Diagonal: dark = ((int)std::floor((pz + px + 3000.0f) / 180.0f)) % 2; break;
                case Mowing::Rings: dark = ((int)std::floor(std::hypot(px, pz) / 110.0f)) % 2; break;
                case Mowing::Lengthwise: dark = ((int)std::floor((px + 500.0f) / 125.0f)) % 2; break;
                case Mowing::Waves: dark = ((int)std::floor((pz + 1000.0f + 60.0f * std::sin(px / 90.0f)) / 150.0f)) % 2; break;
            }
            Argb c = dark ? s.dark : s.light;
            float grain = 0.94f + 0.1f * rng.Unit();
            img.Set(x, y, Shade(c, grain));
        }
    return img;
}

Image RunOffPicture() {
    Image img(32, 32, 0xff2a7a40);
    DetailRng rng(77);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) img.Set(x, y, Shade(0xff2a7a40, 0.9f + 0.14f * rng.Unit()));
    return img;
}

// A flat strip on the ground from a to b (x-z), `width` wide, at height y.
void Strip(ZefPart& p, float ax, float az, float bx, float bz, float width, float y) {
    float dx = bx - ax, dz = bz - az, len = std::hypot(dx, dz);
    if (len < 1e-4f) return;
    float nx = -dz / len * width / 2, nz = dx / len * width / 2;
    Vec3 a{ax - nx, y, az - nz}, b{bx - nx, y, bz - nz}, c{bx + nx, y, bz + nz}, d{ax + nx, y, az + nz};
    // Facing up whichever way the strip runs.
    Vec3 n = Vec3Cross({b.x - a.x, 0, b.z - a.z}, {d.x - a.x, 0, d.z - a.z});
    if (n.y > 0) AddQuad(p, a, b, c, d);
    else AddQuad(p, a, d, c, b);
}

void Ring(ZefPart& p, float cx, float cz, float r, float a0, float a1, int segments, float width, float y) {
    for (int i = 0; i < segments; ++i) {
        float t0 = a0 + (a1 - a0) * (float)i / (float)segments, t1 = a0 + (a1 - a0) * (float)(i + 1) / (float)segments;
        Strip(p, cx + r * std::cos(t0), cz + r * std::sin(t0), cx + r * std::cos(t1), cz + r * std::sin(t1), width, y);
    }
}

// The chalk: touchlines, goal lines, halfway line and circle, the two areas with their spots
// and arcs, and the corner arcs.
ZefPart PitchLines(const std::string& tex) {
    ZefPart p = TexturedPart("lines", tex);
    const float y = 0.5f, w = 5.0f;
    Strip(p, -500, -1000 - w / 2, -500, 1000 + w / 2, w, y);
    Strip(p, 500, -1000 - w / 2, 500, 1000 + w / 2, w, y);
    Strip(p, -500, -1000, 500, -1000, w, y);
    Strip(p, -500, 1000, 500, 1000, w, y);
    Strip(p, -500, 0, 500, 0, w, y);
    Ring(p, 0, 0, 120, 0, 2 * kPi, 40, w, y);
    Ring(p, 0, 0, 3, 0, 2 * kPi, 8, 6, y);
    for (float end : {-1.0f, 1.0f}) {
        const float gz = 1000.0f * end;
        // Penalty area 520 wide and 220 deep, goal area 300 wide and 70 deep.
        Strip(p, -260, gz, -260, gz - end * 220, w, y);
        Strip(p, 260, gz, 260, gz - end * 220, w, y);
        Strip(p, -260 - w / 2, gz - end * 220, 260 + w / 2, gz - end * 220, w, y);
        Strip(p, -150, gz, -150, gz - end * 70, w, y);
        Strip(p, 150, gz, 150, gz - end * 70, w, y);
        Strip(p, -150 - w / 2, gz - end * 70, 150 + w / 2, gz - end * 70, w, y);
        Ring(p, 0, gz - end * 160, 3, 0, 2 * kPi, 8, 6, y);
        // The arc outside the area, 90 round the spot.
        const float c = std::acos(60.0f / 90.0f);
        if (end > 0) Ring(p, 0, gz - 160, 90, -kPi / 2 - c, -kPi / 2 + c, 12, w, y);
        else Ring(p, 0, gz + 160, 90, kPi / 2 - c, kPi / 2 + c, 12, w, y);
        for (float side : {-1.0f, 1.0f}) {
            const float a = side > 0 ? (end > 0 ? kPi : kPi / 2) : (end > 0 ? 1.5f * kPi : 0.0f);
            Ring(p, 500 * side, gz, 18, a, a + kPi / 2, 5, w * 0.8f, y);
        }
    }
    return p;
}

// The two goal frames: posts at x = +-100 on the goal lines, the bar 100 up, and the frame
// that holds the nets back to 80 behind the line.
ZefPart GoalFrames(const std::string& tex) {
    ZefPart p = TexturedPart("goals", tex);
    for (float end : {-1.0f, 1.0f}) {
        const float z0 = 1000.0f * end, z1 = 1080.0f * end;
        const float zlo = std::min(z0, z1), zhi = std::max(z0, z1);
        for (float side : {-1.0f, 1.0f}) {
            AddBox(p, {side * 100 - 3, 0, z0 - 3}, {side * 100 + 3, 103, z0 + 3});     // post
            AddBox(p, {side * 100 - 1, 0, z1 - 1}, {side * 100 + 1, 100, z1 + 1});     // back stanchion
            AddBox(p, {side * 100 - 1, 99, zlo}, {side * 100 + 1, 101, zhi});          // top side bar
            AddBox(p, {side * 100 - 1, 0, zlo}, {side * 100 + 1, 1.5f, zhi});          // ground bar
        }
        AddBox(p, {-103, 97, z0 - 3}, {103, 103, z0 + 3});  // crossbar
        AddBox(p, {-101, 99, z1 - 1}, {101, 101, z1 + 1});
        AddBox(p, {-101, 0, z1 - 1}, {101, 1.5f, z1 + 1});
    }
    return p;
}

bool WritePitches(const AssetContext& ctx) {
    const std::string chalk = "stadium/chalk.bmp", runoff = "stadium/runoff.bmp";
    if (!WriteTex(ctx, chalk, Image(8, 8, 0xfff2f6f0), kBlackKey)) return false;
    if (!WriteTex(ctx, runoff, RunOffPicture(), kBlackKey)) return false;
    unsigned seed = 1;
    for (const PitchStyle& s : kPitches) {
        std::string base = s.file;  // "stadium\gd1.zef" -> "stadium/gd1_grass.bmp"
        base = "stadium/" + base.substr(8, base.size() - 12) + "_grass.bmp";
        if (!WriteTex(ctx, base, GrassPicture(s, seed++), kBlackKey)) return false;
        ZefFile zef;
        ZefPart grass = TexturedPart("grass", base);
        AddQuad(grass, {-500, 0, 1000}, {500, 0, 1000}, {500, 0, -1000}, {-500, 0, -1000}, {0, 0, 1, 1});
        // The grass beyond the lines, out to the stands, in 64-unit tiles of its own picture.
        ZefPart apron = TexturedPart("apron", runoff);
        const float ox = 660, oz = 1180, t = 64;
        AddQuad(apron, {-ox, 0, -oz}, {-500, 0, -oz}, {-500, 0, oz}, {-ox, 0, oz}, {0, 0, (ox - 500) / t, 2 * oz / t});
        AddQuad(apron, {500, 0, -oz}, {ox, 0, -oz}, {ox, 0, oz}, {500, 0, oz}, {0, 0, (ox - 500) / t, 2 * oz / t});
        AddQuad(apron, {-500, 0, 1000}, {500, 0, 1000}, {500, 0, oz}, {-500, 0, oz}, {0, 0, 1000 / t, (oz - 1000) / t});
        AddQuad(apron, {-500, 0, -oz}, {500, 0, -oz}, {500, 0, -1000}, {-500, 0, -1000}, {0, 0, 1000 / t, (oz - 1000) / t});
        for (ZefPart* p : {&grass, &apron}) {
            // Ground faces up: the quads above run x then -z, so turn them to face +y.
            for (size_t i = 0; i + 2 < p->vertices.size(); i += 3)
                if (Vec3Cross({p->vertices[i + 1].position.x - p->vertices[i].position.x, 0,
                               p->vertices[i + 1].position.z - p->vertices[i].position.z},
                              {p->vertices[i + 2].position.x - p->vertices[i].position.x, 0,
                               p->vertices[i + 2].position.z - p->vertices[i].position.z})
                        .y < 0) {
                    std::swap(p->vertices[i + 1], p->vertices[i + 2]);
                    for (int k = 0; k < 3; ++k) p->vertices[i + (size_t)k].normal = {0, 1, 0};
                }
        }
        zef.parts = {grass, apron, PitchLines(chalk), GoalFrames(chalk)};
        for (ZefPart& p : zef.parts) {
            p.base = WorldAxesBase();
            p.material.diffuse = {0.8f, 0.8f, 0.8f};
            p.material.ambient = {0.75f, 0.75f, 0.75f};
        }
        if (!WriteZef(ctx, s.file, zef)) return false;
    }
    return true;
}

// ---- Stands, walls and crowd ----------------------------------------------------------------

Image SeatsPicture() {
    Image img(64, 32, 0xff5a6478);
    for (int y = 0; y < 32; ++y) {
        Argb row = (y % 16) < 10 ? 0xff3a6ab0 : 0xff6a7486;  // seats, then the step
        img.FillRect(0, y, 64, y + 1, row);
    }
    for (int x = 0; x < 64; x += 8) img.FillRect(x, 0, x + 1, 10, 0xff2a4a80), img.FillRect(x, 16, x + 1, 26, 0xff2a4a80);
    return img;
}

Image ConcretePicture() {
    Image img(32, 32, 0xff6e747c);
    DetailRng rng(91);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) img.Set(x, y, Shade(0xff6e747c, 0.9f + 0.15f * rng.Unit()));
    img.FillRect(0, 0, 32, 2, 0xff8a9098);
    return img;
}

struct StandSide {
    // The stand's foot and top as two corners along its length: from (x0, z0) to (x1, z1) at
    // the front, rising toward `out` by `depth`.
    float ax, az, bx, bz, outX, outZ;
};

const float kStandFront = 20.0f, kStandTop = 230.0f, kStandDepth = 290.0f;

const StandSide kStands[] = {
    {660, -1180, 660, 1180, 1, 0},    // +x
    {-660, 1180, -660, -1180, -1, 0},  // -x
    {660, 1180, -660, 1180, 0, 1},     // +z end
    {-660, -1180, 660, -1180, 0, -1},  // -z end
};

// The sloping seats of one stand, facing the pitch, with u tiles along and v tiles up.
void StandSlope(ZefPart& p, const StandSide& s, float lift, float uTiles, float vTiles) {
    Vec3 a{s.ax, kStandFront + lift, s.az}, b{s.bx, kStandFront + lift, s.bz};
    Vec3 c{s.bx + s.outX * kStandDepth, kStandTop + lift, s.bz + s.outZ * kStandDepth};
    Vec3 d{s.ax + s.outX * kStandDepth, kStandTop + lift, s.az + s.outZ * kStandDepth};
    AddQuad(p, a, b, c, d, {0, 0, uTiles, vTiles});
}

bool WriteStands(const AssetContext& ctx) {
    const std::string seats = "stadium/seats.bmp", concrete = "stadium/concrete.bmp";
    if (!WriteTex(ctx, seats, SeatsPicture(), kBlackKey)) return false;
    if (!WriteTex(ctx, concrete, ConcretePicture(), kBlackKey)) return false;
    ZefPart slope = TexturedPart("seats", seats), walls = TexturedPart("walls", concrete);
    for (const StandSide& s : kStands) {
        float len = std::hypot(s.bx - s.ax, s.bz - s.az);
        StandSlope(slope, s, 0.0f, len / 40.0f, 7.0f);
        // The front wall below the first row, facing the pitch, and the back wall.
        Vec3 fa{s.ax, 0, s.az}, fb{s.bx, 0, s.bz}, ta{s.ax, kStandFront, s.az}, tb{s.bx, kStandFront, s.bz};
        AddQuad(walls, fa, fb, tb, ta, {0, 0, len / 32.0f, 1});
        Vec3 ba{s.ax + s.outX * kStandDepth, kStandTop, s.az + s.outZ * kStandDepth};
        Vec3 bb{s.bx + s.outX * kStandDepth, kStandTop, s.bz + s.outZ * kStandDepth};
        AddQuad(walls, ba, bb, {bb.x, kStandTop + 14, bb.z}, {ba.x, kStandTop + 14, ba.z}, {0, 0, len / 32.0f, 1});
    }
    // The corners between the side stands and the ends: concrete wedges.
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            Vec3 front{660 * sx, kStandFront, 1180 * sz}, side{(660 + kStandDepth) * sx, kStandTop, 1180 * sz};
            Vec3 end{660 * sx, kStandTop, (1180 + kStandDepth) * sz}, far{(660 + kStandDepth) * sx, kStandTop, (1180 + kStandDepth) * sz};
            if (sx * sz > 0) AddTriangle(walls, front, end, side, {0, 1}, {0, 0}, {1, 1}), AddTriangle(walls, side, end, far, {1, 1}, {0, 0}, {1, 0});
            else AddTriangle(walls, front, side, end, {0, 1}, {1, 1}, {0, 0}), AddTriangle(walls, side, far, end, {1, 1}, {1, 0}, {0, 0});
        }
    ZefFile zef;
    zef.parts = {slope, walls};
    for (ZefPart& p : zef.parts) {
        p.base = WorldAxesBase();
        p.material.diffuse = {0.75f, 0.75f, 0.75f};
        p.material.ambient = {0.6f, 0.6f, 0.6f};
    }
    if (!WriteZef(ctx, "stadium\\sdout1.zef", zef)) return false;

    // The crowd: a layer of people just above the seats, gaps showing the seats through.
    Image crowd(128, 64, 0xff00ff00);
    DetailRng rng(4242);
    static const Argb kShirts[] = {0xffd8514a, 0xff4f9be8, 0xfff2c14e, 0xfff6f0dd, 0xff3aa860, 0xff8a5cd8, 0xffe06aa8, 0xff2a2a34};
    static const Argb kSkins[] = {0xfff1c9a5, 0xffe0ac86, 0xffc68a60, 0xff9a6440};
    for (int row = 0; row < 4; ++row)
        for (int x = 2; x < 128; x += 6) {
            if (rng.Range(0, 9) < 2) continue;  // an empty seat
            int cx = x + rng.Range(-1, 1), base = row * 16 + 14;
            Argb shirt = kShirts[rng.Range(0, 7)];
            crowd.FillRect(cx - 2, base - 6, cx + 3, base, shirt);
            crowd.FillRect(cx - 1, base - 10, cx + 2, base - 6, kSkins[rng.Range(0, 3)]);
            if (rng.Range(0, 5) == 0) crowd.FillRect(cx - 3, base - 12, cx - 2, base - 6, shirt);  // an arm up
        }
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x)
            if (crowd.At(x, y) == 0xff00ff00) crowd.Set(x, y, 0);
    if (!WriteTex(ctx, "stadium/viewer.dds", crowd, kGreenKey)) return false;
    ZefPart people = TexturedPart("crowd", "stadium/viewer.dds");
    for (const StandSide& s : kStands) {
        float len = std::hypot(s.bx - s.ax, s.bz - s.az);
        StandSlope(people, s, 3.0f, len / 80.0f, 7.0f * 16.0f / 64.0f * 2.0f);
    }
    people.base = WorldAxesBase();
    ZefFile viewer;
    viewer.parts.push_back(people);
    if (!WriteZef(ctx, "stadium\\viewer.zef", viewer)) return false;

    // The walls behind the stands: the city and the stadium roof against the sky, one picture
    // for the two side walls (top half) and the two end walls (bottom half). The sides stand
    // at x = -1000 and, drawn again 2000 further, at +1000; the ends at z = 1400 and -1400.
    Image sky(512, 256, 0);
    Image side(512, 128, 0), end(512, 128, 0);
    DrawSkyline(side, 128, 256.0f, 17);
    DrawSkyline(end, 128, 380.0f, 29);
    sky.Draw(side, 0, 0);
    sky.Draw(end, 0, 128);
    if (!WriteTex(ctx, "stadium/outside.dds", sky, kGreenKey)) return false;
    ZefPart wall1 = TexturedPart("side", "stadium/outside.dds");
    AddQuad(wall1, {-1000, 0, -1500}, {-1000, 0, 1500}, {-1000, 430, 1500}, {-1000, 430, -1500}, {0, 0, 1, 0.5f});
    wall1.base = WorldAxesBase();
    ZefFile outside1;
    outside1.parts.push_back(wall1);
    if (!WriteZef(ctx, "stadium\\outside1.zef", outside1)) return false;
    ZefPart wall2 = TexturedPart("end", "stadium/outside.dds");
    AddQuad(wall2, {1000, 0, 1400}, {-1000, 0, 1400}, {-1000, 400, 1400}, {1000, 400, 1400}, {0, 0.5f, 1, 1});
    wall2.base = WorldAxesBase();
    ZefFile outside2;
    outside2.parts.push_back(wall2);
    return WriteZef(ctx, "stadium\\outside2.zef", outside2);
}

// ---- Boards, nets, marks --------------------------------------------------------------------

// The boards are dark with bright lettering: the goal screen writes the scorer's name in
// yellow, the time in white and the score in red over whatever stands behind them.

Image BoardPicture(const std::string& brand, const std::string& tag, Argb back, Argb ink, Argb accent) {
    Image img(512, 48, back);
    img.VerticalGradient(0, 0, 512, 48, Shade(back, 1.15f), Shade(back, 0.85f));
    img.FillRect(0, 0, 512, 3, accent);
    img.FillRect(0, 45, 512, 48, accent);
    TextStyle big;
    big.pixelHeight = 30;
    big.colour = ink;
    big.boldness = 1;
    big.letterSpacing = 2;
    big.align = Align::Center;
    img.Text(brand, 170, 8, big);
    TextStyle small = big;
    small.pixelHeight = 18;
    small.boldness = 0;
    small.letterSpacing = 1;
    small.colour = accent;
    img.Text(tag, 412, 15, small);
    return img;
}

// The board as an A-frame seen from both sides: the match turns the same board to face the
// pitch from either side, so each face carries the picture the right way round. The faces
// lean apart (a flat board with two faces would fight in the match's 16-bit depth buffer);
// the face away from the pitch is drawn first, so where the two meet at the top the front wins.
bool WriteBoards(const AssetContext& ctx) {
    if (!WriteTex(ctx, "stadium/logo.dds", BoardPicture("VARNELIA", "SIX-A-SIDE", 0xff1e3a80, 0xfff6f0dd, 0xfff2c14e),
                  0xFF0FFF00, DdsFormat::Rgb24))
        return false;
    if (!WriteTex(ctx, "stadium/2.bmp", BoardPicture("STAR COLA", "ICE COLD", 0xff22141a, 0xffe8483a, 0xfff6f0dd), kArtKey))
        return false;
    if (!WriteTex(ctx, "stadium/3.bmp", BoardPicture("GOAL FM", "98.7", 0xff141c2c, 0xfff2c14e, 0xfff6f0dd), kArtKey))
        return false;
    ZefPart p = TexturedPart("board", "stadium/logo.dds");
    const float hw = 165, y0 = -5, y1 = 27, foot = (y1 - y0) * std::tan(18.0f * kPi / 180.0f);
    AddQuad(p, {hw, y0, -foot}, {-hw, y0, -foot}, {-hw, y1, 0}, {hw, y1, 0});  // back (-z)
    AddQuad(p, {-hw, y0, foot}, {hw, y0, foot}, {hw, y1, 0}, {-hw, y1, 0});    // front (+z)
    p.base = WorldAxesBase();
    ZefFile zef;
    zef.parts.push_back(p);
    return WriteZef(ctx, "stadium\\logo.zef", zef);
}

bool WriteNets(const AssetContext& ctx) {
    // A mesh of white cord on nothing; 16-unit squares.
    Image net(32, 32, 0);
    for (int i = 0; i < 32; ++i) {
        for (int k : {0, 1, 16, 17}) net.Set(i, k, 0xfff0f4f0), net.Set(k, i, 0xfff0f4f0);
    }
    if (!WriteTex(ctx, "stadium/net.dds", net, kBlackKey)) return false;
    const float cell = 32.0f;  // units a picture repeat
    // The side net of the +x post of the goal at +z; the match draws it four times.
    ZefPart side = TexturedPart("side", "stadium/net.dds");
    AddQuad(side, {100, 0, 1000}, {100, 0, 1080}, {100, 100, 1080}, {100, 100, 1000}, {0, 0, 80 / cell, 100 / cell});
    side.base = WorldAxesBase();
    ZefFile snet;
    snet.parts.push_back(side);
    if (!WriteZef(ctx, "stadium\\snet.zef", snet)) return false;
    // The roof and back of the goal at +z; drawn turned half round for the other goal.
    ZefPart top = TexturedPart("top", "stadium/net.dds");
    AddQuad(top, {-100, 100, 1000}, {100, 100, 1000}, {100, 100, 1080}, {-100, 100, 1080}, {0, 0, 200 / cell, 80 / cell});
    AddQuad(top, {100, 0, 1080}, {-100, 0, 1080}, {-100, 100, 1080}, {100, 100, 1080}, {0, 0, 200 / cell, 100 / cell});
    top.base = WorldAxesBase();
    ZefFile tnet;
    tnet.parts.push_back(top);
    return WriteZef(ctx, "stadium\\tnet.zef", tnet);
}

bool WriteGoalMark(const AssetContext& ctx) {
    // The own picture shows only when a team has no mark: a plain chalk roundel.
    Image img(64, 64, 0);
    img.StrokeCircle(32, 32, 28, 4, WithAlpha(Pal("chalk"), 200));
    img.FillCircle(32, 32, 8, WithAlpha(Pal("chalk"), 200));
    if (!WriteTex(ctx, "stadium/gdmark.dds", img, kMarkKey)) return false;
    // Flat on the grass (identity base: the file's x and y become the ground's x and -z), laid
    // so that from the match camera's side (-x, looking across) the picture stands upright:
    // its top toward +x, its right toward +z.
    ZefPart p = TexturedPart("mark", "stadium/gdmark.dds");
    AddQuad(p, {-55, 55, 0}, {-55, -55, 0}, {55, -55, 0}, {55, 55, 0});
    ZefFile zef;
    zef.parts.push_back(p);
    return WriteZef(ctx, "stadium\\gdmark.zef", zef);
}

}  // namespace

bool GenerateMatchStadium(const AssetContext& ctx) {
    return WriteBall(ctx) && WriteShadow(ctx, "ball\\bsd.zef", "ball/bsd.dds", 4.5f, 0.0f, 20) &&
           WriteShadow(ctx, "shadow\\sd1.zef", "shadow/sd1.dds", 7.0f, -1.7f, 0) && WritePitches(ctx) &&
           WriteStands(ctx) && WriteBoards(ctx) && WriteNets(ctx) && WriteGoalMark(ctx);
}
