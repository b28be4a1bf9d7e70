// The footballer figures: one ten-part figure a figure file, built from a small skeleton and
// posed into the keyframes the match plays (standing, the run, the kick, the slide, the fall,
// the dodge and the keeper's stance). Part 0 (the body) carries the kit picture that the eight
// limbs share; part 9 (the head) carries the face. Build, hair, skin and kit follow each
// character's portrait; the kit is a picture of its own for each team and kind (home, away,
// keeper), over which the match lays each figure's skin and shirt number.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "assets/generator.h"
#include "assets/look.h"
#include "assets/match_cast.h"
#include "assets/match_mesh.h"
#include "assets/out_files.h"
#include "assets/texture_writer.h"
#include "assets/zef_writer.h"
#include "core/kit/colour_keys.h"
#include "match/team_kits.h"

namespace {

float Deg(float d) { return d * kMatchPi / 180.0f; }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
float Ease(float t) { return t * t * (3.0f - 2.0f * t); }

// ---- The figure's measures --------------------------------------------------------------

struct Build {
    float height = 1.0f;  // scales every length
    float width = 1.0f;   // scales the shoulders, hips and limb thickness
    float head = 1.0f;
    // Lengths in units (a figure stands about 70 tall; the feet rest on y = -5, where the
    // match lays its grass).
    float thigh() const { return 16.5f * height; }
    float shin() const { return 16.5f * height; }
    float torso() const { return 22.0f * height; }
    float upperArm() const { return 12.0f * height; }
    float forearm() const { return 12.0f * height; }
    float hipX() const { return 3.6f * width; }
    float shoulderX() const { return 7.2f * width; }
};

Build BuildOf(const CastMember& m) {
    DetailRng rng(m.seed + 101u);
    Build b;
    b.height = 0.93f + 0.14f * rng.Unit();
    b.width = 0.92f + 0.2f * rng.Unit();
    if (m.keeper) b.height += 0.04f, b.width += 0.06f;
    if (m.kind == "reptile" || m.kind == "heavy") b.width = 1.32f, b.height = 1.08f, b.head = 1.15f;
    if (m.kind == "alien") b.width = 0.8f, b.height = 0.95f, b.head = 1.35f;
    if (m.kind == "serpent") b.width = 0.82f, b.height = 1.06f;
    if (m.kind == "demon") b.width = 1.12f;
    if (m.kind == "clown") b.head = 1.1f;
    return b;
}

// ---- The pictures -------------------------------------------------------------------------

// The kit picture (64 by 64): where each piece of the body takes its colours.
const UvRect kShirtFront{0.0f, 0.0f, 0.5f, 0.5f};
const UvRect kShirtBack{0.5f, 0.0f, 1.0f, 0.5f};
const UvRect kSleeve{0.0f, 0.5f, 0.25f, 0.75f};
const UvRect kForearm{0.25f, 0.5f, 0.5f, 0.75f};
const UvRect kThigh{0.5f, 0.5f, 0.75f, 0.75f};
const UvRect kShin{0.75f, 0.5f, 1.0f, 0.75f};
const UvRect kShirtPlain{0.0f, 0.75f, 0.25f, 1.0f};
const UvRect kShortsPlain{0.25f, 0.75f, 0.5f, 1.0f};
const UvRect kSkinPlain{0.5f, 0.75f, 0.75f, 1.0f};
const UvRect kBootPlain{0.75f, 0.75f, 1.0f, 1.0f};

struct Kit {
    Argb shirt, shirtDark, trim, shorts, socks, boots, gloves;
    bool keeper;  // long sleeves and gloves
};

// A team's kit of one kind: the shirt from the match's table, the rest from the team's colours.
// Away, the team's shirt colour goes to the trim and the shorts; the keeper's bright shirt
// goes over dark shorts with white gloves.
Kit KitOf(const TeamColours& t, KitKind kind) {
    const TeamKit& colours = kTeamKits[t.id];
    Kit k;
    k.keeper = kind == kKeeperKit;
    k.shirt = kind == kHomeKit ? colours.homeShirt : kind == kAwayKit ? colours.awayShirt : colours.keeperShirt;
    k.trim = kind == kHomeKit ? t.trim : kind == kAwayKit ? colours.homeShirt : 0xff202430;
    k.shorts = kind == kHomeKit ? t.secondary : kind == kAwayKit ? colours.homeShirt : 0xff262a30;
    k.socks = kind == kAwayKit ? t.secondary : k.shirt;
    k.shirtDark = Shade(k.shirt, 0.78f);
    k.boots = 0xff1e1e24;
    k.gloves = 0xfff4f4f0;
    return k;
}

void Rect(Image& img, const UvRect& r, Argb c) {
    img.FillRect((int)(r.u0 * img.Width()), (int)(r.v0 * img.Height()), (int)(r.u1 * img.Width()),
                 (int)(r.v1 * img.Height()), c);
}

// The kit picture (64 by 64) without the wearer: shirt, shorts, socks and boots where each
// piece of the body takes its colours; a keeper's sleeves run to the gloves.
Image KitPicture(const Kit& k) {
    Image img(64, 64, k.shirt);
    // Shirt front: a collar in the trim, a stripe down the side.
    Rect(img, kShirtFront, k.shirt);
    img.FillPolygon({{10, 0}, {22, 0}, {16, 7}}, k.trim);
    img.FillRect(0, 0, 3, 32, k.shirtDark);
    img.FillRect(29, 0, 32, 32, k.shirtDark);
    img.FillRect(0, 26, 32, 32, k.shorts);  // the waistband where the shorts begin
    Rect(img, kShirtBack, k.shirt);
    img.FillRect(32, 0, 64, 3, k.trim);
    img.FillRect(32, 26, 64, 32, k.shorts);
    // Upper arm: the sleeve with its band; forearm: the keeper's sleeve and glove.
    Rect(img, kSleeve, k.shirt);
    img.FillRect(0, 32 + 7, 16, 32 + 9, k.trim);
    Rect(img, kForearm, k.shirt);
    img.FillRect(16, 32 + 11, 32, 48, k.gloves);
    // Thigh: shorts with a side stripe.
    Rect(img, kThigh, k.shorts);
    img.FillRect(44, 32, 48, 32 + 9, Shade(k.trim, 0.95f));
    // Shin: sock with a band, the boot below.
    Rect(img, kShin, k.socks);
    img.FillRect(48, 32 + 2, 64, 32 + 4, k.trim);
    img.FillRect(48, 32 + 12, 64, 48, k.boots);
    img.FillRect(48, 32 + 15, 64, 48, 0xfff0f0f0);  // studs line
    Rect(img, kShirtPlain, k.shirt);
    Rect(img, kShortsPlain, k.shorts);
    Rect(img, kBootPlain, k.boots);
    return img;
}

// What of one figure shows over any kit (64 by 64, transparent elsewhere): the skin of the
// neck and knees, of the arms below short sleeves, and the shirt number, light with a dark
// edge so it reads on every shirt.
Image SkinPicture(const CastMember& m, bool keeper) {
    Image img(64, 64, 0);
    Rect(img, kSkinPlain, m.skin);
    img.FillRect(32, 32 + 10, 48, 48, m.skin);  // above the knee
    if (!keeper) {
        img.FillRect(0, 32 + 9, 16, 48, m.skin);  // below the sleeve
        Rect(img, kForearm, m.skin);
    }
    TextStyle num;
    num.pixelHeight = 18;
    num.colour = 0xfff6f6f0;
    num.outline = 0xff181820;
    num.align = Align::Center;
    num.boldness = 1;
    img.Text(std::to_string(m.shirtNumber), 48, 5, num);
    TextStyle small = num;
    small.pixelHeight = 9;
    small.boldness = 0;
    img.Text(std::to_string(m.shirtNumber), 22, 9, small);
    return img;
}

// The skin laid over the kit, as the match dresses a footballer.
Image Dressed(const Image& kit, const Image& skin) {
    Image out = kit;
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x) {
            const Argb over = skin.At(x, y);
            const float a = AlphaOf(over) / 255.0f;
            if (a > 0.0f) out.Set(x, y, MixArgb(out.At(x, y), over | 0xff000000u, a));
        }
    return out;
}

// The head picture (64 by 64): the top half wraps round the head (the face in the middle,
// v from the crown down); the bottom half holds flat swatches for hair pieces and extras.
const UvRect kHeadWrap{0.0f, 0.0f, 1.0f, 0.5f};
const UvRect kHairSwatch{0.0f, 0.5f, 0.25f, 1.0f};
const UvRect kCapSwatch{0.25f, 0.5f, 0.5f, 1.0f};
const UvRect kHornSwatch{0.5f, 0.5f, 0.75f, 1.0f};
const UvRect kSkinSwatch{0.75f, 0.5f, 1.0f, 1.0f};

Image HeadPicture(const CastMember& m, const TeamColours& t) {
    Image img(64, 64, m.skin);
    const Argb hair = m.hair, shadeSkin = Shade(m.skin, 0.82f);
    const std::string& s = m.hairStyle;
    // Hair over the crown (rows 0..), down the back for the long styles.
    int crown = s == "bald" ? 0 : (s == "mohawk" ? 3 : 9);
    if (crown) img.FillRect(0, 0, 64, crown, hair);
    if (s == "mohawk") img.FillRect(0, 0, 64, 3, hair);
    if (s == "long" || s == "bob" || s == "mane" || s == "ponytail" || s == "curly" || s == "short" || s == "spiky" ||
        s == "slick") {
        int down = s == "long" || s == "mane" ? 28 : (s == "bob" ? 22 : 16);
        img.FillRect(0, 0, 14, down, hair);   // the back of the head (u near 0 and 1)
        img.FillRect(50, 0, 64, down, hair);
        img.FillRect(14, 0, 22, down - 6, hair);  // over the ears
        img.FillRect(42, 0, 50, down - 6, hair);
    }
    if (s == "cap") img.FillRect(0, 0, 64, 9, t.primary), img.FillRect(28, 7, 36, 9, t.trim);
    // The face, centred on u = 0.5.
    const Argb eye = m.kind == "serpent" ? 0xffe0c020 : 0xff20222a;
    for (int side : {-1, 1}) {
        int ex = 32 + side * 4;
        if (m.kind == "alien") {
            img.FillRect(ex - 2, 13, ex + 2, 17, 0xff101014);
            continue;
        }
        img.FillRect(ex - 1, 14, ex + 1, 16, 0xfff4f4f0);
        img.Set(ex, 15, eye);
        img.Set(ex - side, 15, eye);
        img.FillRect(ex - 2, 12, ex + 2, 13, m.kind == "human" || m.kind == "heavy" ? Shade(hair, 0.9f) : shadeSkin);
    }
    img.FillRect(31, 16, 33, 20, shadeSkin);            // nose
    img.FillRect(29, 22, 35, 23, Shade(m.skin, 0.55f));  // mouth
    const std::string& e = m.extra;
    if (e == "glasses" || e == "shades") img.FillRect(26, 13, 38, 16, e == "shades" ? 0xff14161c : 0xffa0b8d0);
    if (e == "mask") img.FillRect(24, 11, 40, 17, 0xff16161c), img.Set(28, 14, 0xffd8514a), img.Set(36, 14, 0xffd8514a);
    if (e == "headband") img.FillRect(0, 8, 64, 10, t.trim);
    if (e == "beard") img.FillRect(24, 19, 40, 28, hair), img.FillRect(29, 22, 35, 23, Shade(m.skin, 0.55f));
    if (e == "moustache") img.FillRect(28, 20, 36, 22, hair);
    if (e == "scar") img.FillRect(36, 11, 37, 19, Shade(m.skin, 0.6f));
    if (m.kind == "clown") img.FillRect(30, 17, 34, 20, 0xffd8514a);
    if (m.kind == "serpent" || m.kind == "reptile")
        for (int i = 0; i < 12; ++i) img.Set((i * 11) % 64, 4 + (i * 7) % 24, shadeSkin);
    img.FillRect(0, 28, 64, 32, shadeSkin);  // under the chin
    Rect(img, kHairSwatch, hair);
    Rect(img, kCapSwatch, t.primary);
    Rect(img, kHornSwatch, m.kind == "demon" ? 0xfff0e8d0 : shadeSkin);
    Rect(img, kSkinSwatch, m.skin);
    return img;
}

// ---- The parts ----------------------------------------------------------------------------

enum Part { kBody = 0, kUpperArmL, kForearmL, kUpperArmR, kForearmR, kThighL, kShinL, kThighR, kShinR, kHead, kParts };

LimbLook Look(const UvRect& front, const UvRect& back, const UvRect& sides, const UvRect& ends) {
    return LimbLook{front, back, sides, ends};
}

// The ten meshes in their own frames: each limb hangs from its joint down -y, the body rises
// from the hips, the head from the neck.
std::vector<ZefPart> FigureMeshes(const CastMember& m, const Build& b, const std::string& kitFile,
                                  const std::string& headFile) {
    std::vector<ZefPart> parts(kParts);
    const float w = b.width;
    const float bulk = m.keeper ? 1.08f : 1.0f;
    {
        // The body: shoulders to hips, a little deeper at the chest.
        ZefPart& p = parts[kBody];
        AddLimb(p, b.torso(), 8.2f * w, 3.9f * w, 6.0f * w, 3.4f * w, 0.0f,
                Look(kShirtFront, kShirtBack, kShirtPlain, kShirtPlain), b.torso());
        // The neck.
        AddLimb(p, 2.5f * b.height, 1.6f * w, 1.6f * w, 1.8f * w, 1.8f * w, 0.0f,
                Look(kSkinPlain, kSkinPlain, kSkinPlain, kSkinPlain), b.torso() + 2.5f * b.height);
    }
    const LimbLook sleeve = Look(kSleeve, kSleeve, kSleeve, kShirtPlain);
    const LimbLook arm = Look(kForearm, kForearm, kForearm, kSkinPlain);
    const LimbLook thigh = Look(kThigh, kThigh, kThigh, kShortsPlain);
    const LimbLook shin = Look(kShin, kShin, kShin, kBootPlain);
    for (Part p : {kUpperArmL, kUpperArmR}) AddLimb(parts[p], b.upperArm(), 1.9f * w * bulk, 1.9f * w, 1.5f * w, 1.5f * w, 0.0f, sleeve);
    for (Part p : {kForearmL, kForearmR}) AddLimb(parts[p], b.forearm(), 1.5f * w, 1.5f * w, 1.6f * w * bulk, 1.1f * w, 0.3f, arm);
    for (Part p : {kThighL, kThighR}) AddLimb(parts[p], b.thigh(), 2.7f * w, 2.8f * w, 2.0f * w, 2.1f * w, 0.0f, thigh);
    for (Part p : {kShinL, kShinR}) AddLimb(parts[p], b.shin(), 2.0f * w, 2.1f * w, 1.9f * w, 3.3f, 2.0f, shin);
    {
        ZefPart& p = parts[kHead];
        const float r = 4.3f * b.head;
        const Vec3 c{0.0f, r * 1.05f, 0.4f};
        AddEllipsoid(p, c, {r * 0.92f, r * 1.12f, r}, 10, 7, kHeadWrap);
        const std::string& s = m.hairStyle;
        const float top = c.y + r * 1.12f;
        if (s == "spiky")
            for (int i = 0; i < 5; ++i) {
                float x = -2.8f + 1.4f * (float)i, z = (i % 2 ? -1.0f : 0.6f);
                Vec3 tip{x * 1.2f, top + 2.4f, z - 0.6f};
                Vec3 a{x - 1.2f, top - 1.0f, z + 1.2f}, bb{x + 1.2f, top - 1.0f, z + 1.2f}, cc{x, top - 1.0f, z - 1.8f};
                AddTriangle(p, a, bb, tip, {0.05f, 0.95f}, {0.2f, 0.95f}, {0.12f, 0.55f});
                AddTriangle(p, bb, cc, tip, {0.05f, 0.95f}, {0.2f, 0.95f}, {0.12f, 0.55f});
                AddTriangle(p, cc, a, tip, {0.05f, 0.95f}, {0.2f, 0.95f}, {0.12f, 0.55f});
            }
        if (s == "mohawk") AddBox(p, {-0.6f, top - 2.0f, -r}, {0.6f, top + 2.2f, r * 0.8f}, kHairSwatch);
        if (s == "ponytail") {
            // A tail hanging from the back of the crown.
            ZefPart tail;
            AddLimb(tail, 7.0f, 1.0f, 1.0f, 0.6f, 0.6f, -1.0f, Look(kHairSwatch, kHairSwatch, kHairSwatch, kHairSwatch));
            for (ZefVertex& v : tail.vertices) v.position = {v.position.x, v.position.y + top - 1.5f, v.position.z - r - 0.4f};
            p.vertices.insert(p.vertices.end(), tail.vertices.begin(), tail.vertices.end());
        }
        if (s == "long" || s == "mane")
            AddBox(p, {-r * 0.9f, c.y - r * 1.4f, -r - 0.6f}, {r * 0.9f, c.y + r * 0.6f, -r * 0.35f}, kHairSwatch);
        if (s == "mane") AddEllipsoid(p, {0.0f, c.y + 0.5f, -0.8f}, {r * 1.25f, r * 1.2f, r * 1.05f}, 8, 5, kHairSwatch);
        if (s == "bob" || s == "curly")
            AddEllipsoid(p, {0.0f, c.y + r * 0.35f, -0.2f}, {r * 1.05f, r * 0.95f, r * 1.02f}, 8, 4, kHairSwatch);
        if (s == "cap") AddBox(p, {-r * 0.8f, top - 2.4f, r * 0.4f}, {r * 0.8f, top - 1.8f, r + 3.0f}, kCapSwatch);
        if (m.extra == "horns")
            for (int side : {-1, 1}) {
                Vec3 base0{side * r * 0.5f, top - 1.5f, 0.8f}, base1{side * r * 0.75f, top - 2.5f, -0.6f};
                Vec3 base2{side * r * 0.3f, top - 2.2f, -0.4f}, tip{side * r * 1.1f, top + 3.0f, 0.2f};
                AddTriangle(p, base0, base1, tip, {0.55f, 0.9f}, {0.7f, 0.9f}, {0.62f, 0.6f});
                AddTriangle(p, base1, base2, tip, {0.55f, 0.9f}, {0.7f, 0.9f}, {0.62f, 0.6f});
                AddTriangle(p, base2, base0, tip, {0.55f, 0.9f}, {0.7f, 0.9f}, {0.62f, 0.6f});
            }
        if (m.extra == "spikes")
            for (int i = 0; i < 4; ++i) {
                float z = 1.5f - 1.6f * (float)i;
                AddTriangle(p, {-0.8f, top - 1.0f, z + 0.8f}, {0.8f, top - 1.0f, z + 0.8f}, {0.0f, top + 1.8f, z - 0.4f},
                            {0.55f, 0.9f}, {0.7f, 0.9f}, {0.62f, 0.6f});
                AddTriangle(p, {0.8f, top - 1.0f, z + 0.8f}, {-0.8f, top - 1.0f, z + 0.8f}, {0.0f, top + 1.8f, z - 0.4f},
                            {0.55f, 0.9f}, {0.7f, 0.9f}, {0.62f, 0.6f});
            }
    }
    const char* names[kParts] = {"body", "upperarm_l", "forearm_l", "upperarm_r", "forearm_r",
                                 "thigh_l", "shin_l", "thigh_r", "shin_r", "head"};
    for (int i = 0; i < kParts; ++i) {
        ZefPart& p = parts[(size_t)i];
        p.name = names[i];
        // Lit, not flat: the match's ambient light is white, so a lower ambient share leaves the
        // five stadium lights some modelling.
        p.material.diffuse = {0.85f, 0.85f, 0.85f};
        p.material.ambient = {0.5f, 0.5f, 0.5f};
        p.material.power = 1.0f;
        // The limbs hold the kit picture's coordinates; the figure draw shows them with the body's.
        p.textureFile = i == kHead ? headFile : kitFile;
    }
    return parts;
}

// ---- Poses --------------------------------------------------------------------------------

struct Pose {
    Vec3 lift{0, 0, 0};                // added to the root after the feet are put on the ground
    float pitch = 0, roll = 0, yaw = 0;  // the whole figure (forward lean positive)
    float spine = 0, twist = 0, neck = 0;
    float shoulder[2] = {0, 0}, spread[2] = {Deg(8), Deg(8)}, elbow[2] = {Deg(12), Deg(12)};
    float hip[2] = {0, 0}, hipSpread[2] = {Deg(2), Deg(2)}, knee[2] = {Deg(4), Deg(4)};
};

Pose Standing() { return Pose{}; }

Pose Running(float phase) {
    Pose p;
    const float s = std::sin(phase);
    p.pitch = Deg(4);
    p.spine = Deg(10);
    p.twist = Deg(7) * s;
    p.lift = {0, 1.4f * std::fabs(std::cos(phase)), 0};
    for (int side = 0; side < 2; ++side) {
        const float ph = phase + (side ? kMatchPi : 0.0f);
        p.hip[side] = Deg(38) * std::sin(ph) + Deg(6);
        p.knee[side] = Deg(14) + Deg(78) * std::pow(std::max(0.0f, std::cos(ph)), 1.5f);
        p.shoulder[side] = -Deg(38) * std::sin(ph);
        p.elbow[side] = Deg(85);
        p.spread[side] = Deg(10);
    }
    return p;
}

// t from 0 (wind-up starts) to 1; the foot meets the ball at 14/15.
Pose Kicking(float t) {
    Pose p;
    const float strike = 14.0f / 15.0f;
    float hip, knee;
    if (t < 0.55f) {
        float u = Ease(t / 0.55f);
        hip = Lerp(0, Deg(-48), u), knee = Lerp(Deg(5), Deg(100), u);
        p.spine = Lerp(Deg(5), Deg(-6), u);
    } else if (t <= strike) {
        float u = (t - 0.55f) / (strike - 0.55f);
        hip = Lerp(Deg(-48), Deg(48), u * u), knee = Lerp(Deg(100), Deg(8), u);
        p.spine = Lerp(Deg(-6), Deg(12), u);
    } else {
        float u = (t - strike) / (1.0f - strike);
        hip = Lerp(Deg(48), Deg(72), u), knee = Lerp(Deg(8), Deg(18), u);
        p.spine = Deg(14);
    }
    p.hip[1] = hip, p.knee[1] = knee;  // the right foot kicks
    p.hip[0] = Deg(12), p.knee[0] = Deg(24);
    p.shoulder[0] = Deg(35), p.spread[0] = Deg(55), p.elbow[0] = Deg(30);
    p.shoulder[1] = Deg(-30), p.spread[1] = Deg(35), p.elbow[1] = Deg(25);
    p.twist = -hip * 0.25f;
    return p;
}

Pose Sliding(float t) {
    const float u = Ease(std::min(1.0f, t));
    Pose p;
    p.pitch = Lerp(0, Deg(-68), u);
    p.roll = Lerp(0, Deg(-12), u);
    p.spine = Lerp(0, Deg(22), u);
    p.neck = Lerp(0, Deg(25), u);
    p.hip[1] = Lerp(0, Deg(12), u), p.knee[1] = Lerp(Deg(5), 0, u);             // the right leg leads
    p.hip[0] = Lerp(0, Deg(4), u), p.knee[0] = Lerp(Deg(5), Deg(40), u);        // the left bent beside it
    p.shoulder[0] = Lerp(0, Deg(-35), u), p.spread[0] = Lerp(Deg(8), Deg(35), u);  // a hand to the grass
    p.shoulder[1] = Lerp(0, Deg(70), u), p.elbow[1] = Deg(30);
    return p;
}

Pose Falling(float t) {
    const float u = Ease(std::min(1.0f, t)), arc = std::sin(kMatchPi * std::min(1.0f, t));
    Pose p;
    p.pitch = Lerp(0, Deg(-90), u);
    p.roll = Deg(10) * arc;
    p.neck = Deg(20) * u;
    for (int side = 0; side < 2; ++side) {
        p.shoulder[side] = Lerp(0, Deg(side ? 150 : 120), u) + Deg(25) * arc;
        p.spread[side] = Lerp(Deg(8), Deg(45), u);
        p.elbow[side] = Deg(20) + Deg(30) * arc;
        p.hip[side] = Deg(side ? 25 : 10) * arc + Deg(side ? 12 : 4) * u;
        p.knee[side] = Deg(side ? 45 : 25) * arc + Deg(side ? 30 : 6) * u;
    }
    return p;
}

Pose Dodging(float t) {
    Pose p = Running(2.0f * kMatchPi * t * 2.0f);
    p.yaw = 2.0f * kMatchPi * Ease(t);  // a full turn past the challenge
    p.lift = {0, 4.0f * std::sin(kMatchPi * t), 0};
    p.spread[0] = p.spread[1] = Deg(50);
    p.shoulder[0] = p.shoulder[1] = Deg(10);
    p.pitch = Deg(10) * std::sin(kMatchPi * t);
    return p;
}

Pose KeeperReady() {
    Pose p;
    p.spine = Deg(28);
    p.neck = Deg(-20);
    for (int side = 0; side < 2; ++side) {
        p.hip[side] = Deg(45), p.knee[side] = Deg(70), p.hipSpread[side] = Deg(12);
        p.shoulder[side] = Deg(55), p.spread[side] = Deg(38), p.elbow[side] = Deg(45);
    }
    return p;
}

constexpr int kKeyframes = 100;  // 0 to 96 used; the rest repeat the stance

Pose PoseOfKeyframe(int k) {
    if (k >= 1 && k <= 41) return Running(2.0f * kMatchPi * (float)(k - 1) / 40.0f);
    if (k == 42) return Running(0.0f);
    if (k >= 43 && k <= 58) return Kicking((float)(k - 43) / 15.0f);
    if (k == 59) return Kicking(1.0f);
    if (k >= 60 && k <= 71) return Sliding((float)(k - 60) / 4.0f);
    if (k >= 72 && k <= 83) return Falling((float)(k - 72) / 7.0f);
    if (k >= 84 && k <= 93) return Dodging((float)(k - 84) / 9.0f);
    if (k >= 96) return KeeperReady();
    return Standing();
}

// Each part's matrix for a pose (feet, or whatever lies lowest, on y = -5).
std::vector<Matrix> PosePart(const std::vector<ZefPart>& meshes, const Build& b, const Pose& p) {
    auto place = [&](float rootY) {
        std::vector<Matrix> m(kParts);
        Matrix root = Then(Then(Then(MatrixRotationX(p.pitch), MatrixRotationZ(p.roll)), MatrixRotationY(p.yaw)),
                           MatrixTranslation(0, rootY, 0));
        m[kBody] = Then(Then(MatrixRotationX(p.spine), MatrixRotationY(p.twist)), root);
        m[kHead] = Then(Then(MatrixRotationX(p.neck), MatrixTranslation(0, b.torso() + 2.5f * b.height, 0)), m[kBody]);
        for (int side = 0; side < 2; ++side) {
            const float sx = side ? -1.0f : 1.0f;  // left (+x) then right
            const Part ua = side ? kUpperArmR : kUpperArmL, fa = side ? kForearmR : kForearmL;
            const Part th = side ? kThighR : kThighL, sh = side ? kShinR : kShinL;
            m[ua] = Then(Then(Then(MatrixRotationX(-p.shoulder[side]), MatrixRotationZ(sx * p.spread[side])),
                              MatrixTranslation(sx * b.shoulderX(), b.torso() - 1.6f * b.height, 0)),
                         m[kBody]);
            m[fa] = Then(Then(MatrixRotationX(-p.elbow[side]), MatrixTranslation(0, -b.upperArm(), 0)), m[ua]);
            m[th] = Then(Then(Then(MatrixRotationX(-p.hip[side]), MatrixRotationZ(sx * p.hipSpread[side])),
                              MatrixTranslation(sx * b.hipX(), 0, 0)),
                         root);
            m[sh] = Then(Then(MatrixRotationX(p.knee[side]), MatrixTranslation(0, -b.thigh(), 0)), m[th]);
        }
        return m;
    };
    std::vector<Matrix> m = place(0.0f);
    float lowest = 1e9f;
    for (int i = 0; i < kParts; ++i)
        for (const ZefVertex& v : meshes[(size_t)i].vertices)
            lowest = std::min(lowest, Vec3TransformCoord(v.position, m[(size_t)i]).y);
    m = place(-5.0f - lowest + p.lift.y);
    return m;
}

bool WriteFigure(const AssetContext& ctx, const CastMember& m, const TeamColours& team) {
    std::string lower = m.asset;
    for (char& c : lower) c = (char)std::tolower((unsigned char)c);
    const std::string kitFile = "Story/" + lower + "_kit.bmp", headFile = "Story/" + lower + "_head.bmp";
    TextureOptions opts;
    opts.colourKey = kBlackKey;  // the model reader's own key
    // The figure's own picture: its team's home kit (or keeper kit), as it looks outside a
    // match; a match dresses it from the kit and skin pictures by the place it plays.
    const Image kit = KitPicture(KitOf(team, m.keeper ? kKeeperKit : kHomeKit));
    if (!WriteTexture(ctx, kitFile, Dressed(kit, SkinPicture(m, m.keeper)), opts)) return false;
    for (bool keeper : {false, true}) {
        const Image skin = SkinPicture(m, keeper);
        if (!WriteTexture(ctx, FigureSkinFile(m.modelFile.c_str(), keeper), skin, Uncompressed(skin, opts.colourKey)))
            return false;
    }
    if (!WriteTexture(ctx, headFile, HeadPicture(m, team), opts)) return false;
    const Build b = BuildOf(m);
    ZefFile zef;
    zef.parts = FigureMeshes(m, b, kitFile, headFile);
    for (int k = 0; k < kKeyframes; ++k) {
        std::vector<Matrix> pose = PosePart(zef.parts, b, PoseOfKeyframe(k));
        for (int i = 0; i < kParts; ++i) zef.parts[(size_t)i].keyframes.push_back(Then(pose[(size_t)i], WorldAxesBase()));
    }
    for (ZefPart& p : zef.parts) p.base = p.keyframes[0];
    return WriteZef(ctx, m.modelFile, zef);
}

// Each team's three kits, which the match dresses its footballers in.
bool WriteTeamKits(const AssetContext& ctx, const std::vector<TeamColours>& teams) {
    TextureOptions opts;
    opts.colourKey = kBlackKey;
    for (const TeamColours& t : teams) {
        if (t.primary != kTeamKits[t.id].homeShirt)
            return Fail("teams.txt: " + t.name + "'s colour is not its home shirt in match/team_kits.inc");
        for (KitKind kind : {kHomeKit, kAwayKit, kKeeperKit})
            if (!WriteTexture(ctx, KitPictureFile(t.id, kind), KitPicture(KitOf(t, kind)), opts)) return false;
    }
    return true;
}

}  // namespace

bool GenerateMatchFigures(const AssetContext& ctx) {
    std::vector<TeamColours> teams;
    std::vector<CastMember> cast;
    if (!LoadTeamColours(ctx, &teams) || !LoadCast(ctx, &cast)) return false;
    for (const CastMember& m : cast)
        if (!WriteFigure(ctx, m, teams[(size_t)m.team])) return false;
    return WriteTeamKits(ctx, teams);
}
