// The art and pages of team select and team setup: the ten teams' marks, the grid and its
// cursors, the captain panels, the roster, stat and formation sheets, and the portraits of
// every character the character table names.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "assets/generator.h"
#include "assets/look.h"
#include "assets/match_cast.h"
#include "assets/out_files.h"
#include "assets/page_writer.h"
#include "assets/sprite_writer.h"
#include "assets/text_encoding.h"
#include "assets/zef_writer.h"
#include "data/characters.h"
#include "data/rosters.h"

namespace {

constexpr float kPi = 3.14159265f;

// ---- Sources ------------------------------------------------------------------------------

using Team = TeamColours;

struct PortraitRow {
    std::string file;
    int team = -1;  // -1: the team whose roster holds the character
    std::string kind, hair, extra;
    unsigned seed = 0;
};

bool LoadPortraitRows(const AssetContext& ctx, std::vector<PortraitRow>* rows) {
    std::vector<std::string> lines;
    if (!ReadSourceLines(ctx, "portraits.txt", &lines)) return Fail("the portraits need assets/src/portraits.txt");
    for (size_t i = 0; i < lines.size(); ++i) {
        std::istringstream in(lines[i]);
        PortraitRow r;
        std::string team;
        if (!(in >> r.file) || r.file[0] == '#') continue;
        if (!(in >> team >> r.kind >> r.hair >> r.extra))
            return Fail("portraits.txt line " + std::to_string(i + 1) + " is malformed");
        r.team = team == "-" ? -1 : std::atoi(team.c_str());
        r.seed = (unsigned)rows->size() * 7919u + 17u;
        rows->push_back(r);
    }
    return true;
}

// ---- Drawing helpers --------------------------------------------------------------------

Argb Darker(Argb c, float t) { return MixArgb(c, WithAlpha(0xff000000, AlphaOf(c)), t); }
Argb Lighter(Argb c, float t) { return MixArgb(c, WithAlpha(0xffffffff, AlphaOf(c)), t); }

std::vector<PointF> EllipsePoints(float cx, float cy, float rx, float ry, int n = 48) {
    std::vector<PointF> p;
    for (int i = 0; i < n; ++i) {
        float a = 2.0f * kPi * (float)i / (float)n;
        p.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return p;
}

void FillEllipse(Image& img, float cx, float cy, float rx, float ry, Argb c) {
    img.FillPolygon(EllipsePoints(cx, cy, rx, ry), c);
}

// An arc of the ellipse from angle a0 to a1 (radians, y down) as a stroked polyline.
void Arc(Image& img, float cx, float cy, float rx, float ry, float a0, float a1, float width, Argb c) {
    const int n = 16;
    float px = cx + rx * std::cos(a0), py = cy + ry * std::sin(a0);
    for (int i = 1; i <= n; ++i) {
        float a = a0 + (a1 - a0) * (float)i / (float)n;
        float x = cx + rx * std::cos(a), y = cy + ry * std::sin(a);
        img.Line(px, py, x, y, width, c);
        px = x;
        py = y;
    }
}

std::vector<PointF> StarPoints(float cx, float cy, float outer, float inner, int spikes, float turn = -kPi / 2) {
    std::vector<PointF> p;
    for (int i = 0; i < spikes * 2; ++i) {
        float r = i % 2 ? inner : outer;
        float a = turn + kPi * (float)i / (float)spikes;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return p;
}

// A shield outline scaled into the box (left, top, size).
std::vector<PointF> ShieldPoints(float left, float top, float w, float h) {
    std::vector<PointF> p = {{left, top}, {left + w, top}, {left + w, top + h * 0.55f}};
    const int n = 12;
    for (int i = 1; i < n; ++i) {  // the curved lower half to the point
        float t = (float)i / (float)n;
        p.push_back({left + w - w * 0.5f * t, top + h * 0.55f + h * 0.45f * std::sin(t * kPi / 2)});
    }
    p.push_back({left + w * 0.5f, top + h});
    for (int i = n - 1; i >= 1; --i) {
        float t = (float)i / (float)n;
        p.push_back({left + w * 0.5f * t, top + h * 0.55f + h * 0.45f * std::sin(t * kPi / 2)});
    }
    p.push_back({left, top + h * 0.55f});
    return p;
}

std::vector<PointF> Offset(std::vector<PointF> p, float dx, float dy, float scale, float cx, float cy) {
    for (PointF& q : p) q = {cx + (q.x - cx) * scale + dx, cy + (q.y - cy) * scale + dy};
    return p;
}

TextStyle Label(int px, Argb colour, Align align = Align::Left) {
    TextStyle s = BodyStyle(px);
    s.colour = colour;
    s.align = align;
    return s;
}

bool Say(Image& img, const std::string& text, int x, int y, const TextStyle& s) {
    if (!img.Text(text, x, y, s)) return Fail("cannot render '" + text + "'");
    return true;
}

// A texture by its own name, written directly (for the sheets that are not laid-out quads).
bool WriteOwnTexture(const AssetContext& ctx, const std::string& file, const Image& picture, Argb key) {
    TextureOptions opts;
    opts.colourKey = key;
    return WriteTexture(ctx, file, picture, opts);
}

// ---- Team marks -------------------------------------------------------------------------

void DrawEmblem(Image& img, const std::string& emblem, float cx, float cy, float r, Argb c, Argb back) {
    if (emblem == "star") {
        img.FillPolygon(StarPoints(cx, cy, r, r * 0.42f, 5), c);
    } else if (emblem == "sun") {
        for (int i = 0; i < 12; ++i) {
            float a = 2 * kPi * (float)i / 12.0f;
            img.Line(cx + r * 0.55f * std::cos(a), cy + r * 0.55f * std::sin(a), cx + r * std::cos(a),
                     cy + r * std::sin(a), r * 0.16f, c);
        }
        img.FillCircle(cx, cy, r * 0.5f, c);
        img.FillCircle(cx, cy, r * 0.28f, back);
    } else if (emblem == "crown") {
        float w = r * 1.8f, h = r * 1.3f, l = cx - w / 2, t = cy - h / 2;
        img.FillPolygon({{l, t + h}, {l, t + h * 0.25f}, {l + w * 0.25f, t + h * 0.6f}, {cx, t}, {l + w * 0.75f, t + h * 0.6f},
                         {l + w, t + h * 0.25f}, {l + w, t + h}},
                        c);
        for (float x : {l, cx, l + w}) img.FillCircle(x, x == cx ? t : t + h * 0.25f, r * 0.14f, c);
        img.FillRect((int)l, (int)(t + h * 0.82f), (int)(l + w), (int)(t + h * 0.9f), back);
    } else if (emblem == "heart") {
        img.FillCircle(cx - r * 0.45f, cy - r * 0.25f, r * 0.5f, c);
        img.FillCircle(cx + r * 0.45f, cy - r * 0.25f, r * 0.5f, c);
        img.FillPolygon({{cx - r * 0.93f, cy - r * 0.05f}, {cx + r * 0.93f, cy - r * 0.05f}, {cx, cy + r * 0.95f}}, c);
    } else if (emblem == "diamond") {
        img.FillPolygon({{cx, cy - r}, {cx + r * 0.75f, cy}, {cx, cy + r}, {cx - r * 0.75f, cy}}, c);
        img.FillPolygon({{cx, cy - r * 0.5f}, {cx + r * 0.37f, cy}, {cx, cy + r * 0.5f}, {cx - r * 0.37f, cy}}, back);
    } else if (emblem == "bolt") {
        img.FillPolygon({{cx + r * 0.2f, cy - r}, {cx - r * 0.6f, cy + r * 0.15f}, {cx - r * 0.05f, cy + r * 0.15f},
                         {cx - r * 0.25f, cy + r}, {cx + r * 0.6f, cy - r * 0.2f}, {cx + r * 0.05f, cy - r * 0.2f}},
                        c);
    } else if (emblem == "flame") {
        std::vector<PointF> p;
        for (int i = 0; i <= 24; ++i) {
            float t = (float)i / 24.0f, a = kPi * t;
            float rr = r * (0.62f + 0.08f * std::sin(t * 5 * kPi));
            p.push_back({cx - rr * std::cos(a), cy + r * 0.35f + rr * std::sin(a) * 0.9f});
        }
        p.push_back({cx + r * 0.5f, cy - r * 0.35f});
        p.push_back({cx + r * 0.2f, cy - r * 0.1f});
        p.push_back({cx + r * 0.05f, cy - r});
        p.push_back({cx - r * 0.25f, cy - r * 0.3f});
        p.push_back({cx - r * 0.45f, cy - r * 0.55f});
        img.FillPolygon(p, c);
        FillEllipse(img, cx, cy + r * 0.45f, r * 0.28f, r * 0.35f, back);
    } else if (emblem == "wave") {  // a serpent
        float px = cx - r, py = cy;
        for (int i = 1; i <= 24; ++i) {
            float t = (float)i / 24.0f;
            float x = cx - r + 2 * r * t, y = cy + r * 0.45f * std::sin(t * 2.2f * kPi);
            img.Line(px, py, x, y, r * 0.34f * (1.0f - 0.5f * t) + 2, c);
            px = x;
            py = y;
        }
        img.FillCircle(cx - r, cy, r * 0.24f, c);
        img.FillCircle(cx - r * 1.05f, cy - r * 0.06f, r * 0.06f, back);
    } else if (emblem == "sword") {
        img.FillPolygon({{cx, cy - r}, {cx + r * 0.16f, cy - r * 0.8f}, {cx + r * 0.16f, cy + r * 0.35f},
                         {cx - r * 0.16f, cy + r * 0.35f}, {cx - r * 0.16f, cy - r * 0.8f}},
                        c);
        img.FillRect((int)(cx - r * 0.6f), (int)(cy + r * 0.35f), (int)(cx + r * 0.6f), (int)(cy + r * 0.5f), c);
        img.FillRect((int)(cx - r * 0.1f), (int)(cy + r * 0.5f), (int)(cx + r * 0.1f), (int)(cy + r * 0.9f), c);
        img.FillCircle(cx, cy + r * 0.95f, r * 0.14f, c);
    } else {  // spiral
        float px = cx, py = cy;
        for (int i = 1; i <= 60; ++i) {
            float t = (float)i / 60.0f, a = t * 4.2f * kPi;
            float x = cx + r * t * std::cos(a), y = cy + r * t * std::sin(a);
            img.Line(px, py, x, y, r * 0.16f, c);
            px = x;
            py = y;
        }
    }
}

// A shield in the team's colours with its emblem and name: one per team, 128 by 128.
Image TeamMark(const Team& t) {
    Image img(128, 128, 0);
    std::vector<PointF> shield = ShieldPoints(14, 6, 100, 112);
    img.FillPolygon(Offset(shield, 2, 3, 1.0f, 64, 62), Pal("shade", 140));
    img.FillPolygon(Offset(shield, 0, 0, 1.06f, 64, 62), t.trim);
    img.FillPolygon(shield, t.primary);
    // A sash of the second colour behind the emblem.
    img.FillPolygon({{14, 36}, {114, 36}, {114, 58}, {14, 58}}, WithAlpha(t.secondary, 90));
    img.FillPolygon(Offset(shield, 0, 0, 0.86f, 64, 62), WithAlpha(Lighter(t.primary, 0.15f), 120));
    DrawEmblem(img, t.emblem, 64, 52, 26, t.secondary, t.primary);
    // The name on a ribbon across the shield's lower half.
    img.FillRoundedRect(6, 82, 122, 102, 5, t.secondary);
    img.StrokeRoundedRect(6, 82, 122, 102, 5, 1.5f, t.trim);
    // Dark letters on a light ribbon, light ones on a dark ribbon.
    const float lum = (0.3f * RedOf(t.secondary) + 0.59f * GreenOf(t.secondary) + 0.11f * BlueOf(t.secondary)) / 255.0f;
    TextStyle s = Label(13, lum > 0.55f ? Darker(t.primary, 0.45f) : Pal("cream"), Align::Center);
    s.shadow = 0;
    s.boldness = 1;
    img.Text(t.name, 64, 84, s);
    return img;
}

// The look of a team that cannot be picked yet: a grey shield with a padlock.
Image LockedMark() {
    Image img(128, 128, 0);
    std::vector<PointF> shield = ShieldPoints(14, 6, 100, 112);
    img.FillPolygon(Offset(shield, 0, 0, 1.06f, 64, 62), Pal("panelLine", 160));
    img.FillPolygon(shield, Pal("panel", 230));
    img.StrokeCircle(64, 50, 15, 5, Pal("cream", 150));
    img.FillRoundedRect(42, 52, 86, 84, 5, Pal("cream", 170));
    img.FillCircle(64, 64, 5, Pal("panel"));
    img.FillRect(62, 64, 66, 76, Pal("panel"));
    return img;
}

// ---- Portraits ----------------------------------------------------------------------------

// The expressions beyond a row's own three (smile 0, straight 1, open 2).
constexpr int kMoodAngry = 3, kMoodSad = 4, kMoodSurprised = 5;

struct FaceLook {
    Argb skin, skinShade, hair, eye, shirt, collar, trim;
    std::string kind, hair_style, extra;
    DetailRng* rng;
};

void DrawHair(Image& img, const FaceLook& f, bool back) {
    const std::string& s = f.hair_style;
    const Argb h = f.hair, hs = Darker(f.hair, 0.3f);
    if (back) {
        if (s == "long") img.FillRoundedRect(48, 40, 144, 168, 40, hs);
        if (s == "mane") img.FillPolygon(StarPoints(96, 86, 72, 52, 14, 0.1f), hs);
        if (s == "ponytail") {
            FillEllipse(img, 148, 96, 16, 40, hs);
            img.FillCircle(140, 62, 8, f.trim);
        }
        if (s == "bob") img.FillRoundedRect(50, 36, 142, 132, 34, hs);
        return;
    }
    if (s == "bald") return;
    if (s == "short" || s == "bob" || s == "long" || s == "ponytail" || s == "mane") {
        // A cap of hair over the crown with a fringe.
        img.FillPolygon({{56, 74}, {60, 46}, {80, 30}, {112, 30}, {132, 46}, {136, 74}, {124, 58}, {104, 62},
                         {86, 56}, {68, 64}},
                        h);
        if (s == "bob") img.FillRoundedRect(54, 48, 70, 116, 7, h), img.FillRoundedRect(122, 48, 138, 116, 7, h);
        if (s == "long") img.FillRoundedRect(50, 52, 66, 150, 8, h), img.FillRoundedRect(126, 52, 142, 150, 8, h);
    } else if (s == "spiky") {
        std::vector<PointF> p = {{56, 76}};
        for (int i = 0; i <= 7; ++i) {
            float x = 54 + 84 * (float)i / 7.0f;
            p.push_back({x, 46 + 4 * std::fabs(3.5f - (float)i)});
            p.push_back({x + 6, 18 + f.rng->Range(0, 10) + 3 * std::fabs(3.5f - (float)i)});
        }
        p.push_back({138, 76});
        p.push_back({118, 56});
        p.push_back({96, 62});
        p.push_back({74, 56});
        img.FillPolygon(p, h);
    } else if (s == "mohawk") {
        img.FillPolygon({{86, 64}, {82, 30}, {90, 10}, {102, 10}, {110, 30}, {106, 64}}, h);
        img.FillRoundedRect(58, 50, 134, 60, 5, WithAlpha(hs, 120));
    } else if (s == "slick") {
        img.FillPolygon({{56, 72}, {58, 44}, {84, 28}, {120, 30}, {136, 50}, {136, 72}, {130, 52}, {96, 44}, {64, 56}}, h);
        img.Line(70, 44, 128, 40, 2, Lighter(h, 0.3f));
    } else if (s == "curly") {
        for (int i = 0; i < 13; ++i) {
            float a = kPi + kPi * (float)i / 12.0f;
            img.FillCircle(96 + 44 * std::cos(a), 70 + 40 * std::sin(a), 13, h);
        }
    } else if (s == "cap") {
        img.FillRoundedRect(56, 30, 136, 64, 26, f.shirt);
        img.FillPolygon({{96, 58}, {146, 58}, {150, 66}, {96, 66}}, Darker(f.shirt, 0.3f));
        img.FillCircle(96, 32, 5, f.collar);
    }
}

void DrawExtra(Image& img, const FaceLook& f, float eyeY) {
    const std::string& e = f.extra;
    if (e == "glasses" || e == "shades") {
        Argb lens = e == "shades" ? Pal("shade", 235) : WithAlpha(Pal("cream"), 60);
        for (float x : {80.0f, 112.0f}) {
            img.FillRoundedRect(x - 13, eyeY - 9, x + 13, eyeY + 9, 5, lens);
            img.StrokeRoundedRect(x - 13, eyeY - 9, x + 13, eyeY + 9, 5, 2, Pal("shade"));
        }
        img.Line(93, eyeY - 2, 99, eyeY - 2, 2, Pal("shade"));
    } else if (e == "mask") {
        img.FillRoundedRect(60, eyeY - 12, 132, eyeY + 12, 10, Pal("shade", 240));
        for (float x : {80.0f, 112.0f}) FillEllipse(img, x, eyeY, 8, 4, Pal("teamRed"));
    } else if (e == "headband") {
        img.FillRect(57, 58, 136, 68, f.trim);
    } else if (e == "scar") {
        img.Line(114, eyeY - 16, 124, eyeY + 14, 2.5f, Darker(f.skin, 0.45f));
    } else if (e == "horns") {
        img.FillPolygon({{62, 50}, {48, 14}, {76, 42}}, Pal("cream"));
        img.FillPolygon({{130, 50}, {144, 14}, {116, 42}}, Pal("cream"));
    } else if (e == "spikes") {
        for (int i = 0; i < 4; ++i) img.FillPolygon({{70.0f + 16 * i, 40}, {78.0f + 16 * i, 14}, {86.0f + 16 * i, 40}}, f.skinShade);
    } else if (e == "earring") {
        img.FillCircle(58, 104, 4, Pal("gold"));
        img.FillCircle(134, 104, 4, Pal("gold"));
    } else if (e == "freckles") {
        for (int i = 0; i < 10; ++i)
            img.FillCircle((i % 2 ? 108.0f : 72.0f) + f.rng->Range(-8, 8), eyeY + 16 + f.rng->Range(-4, 4), 1.4f,
                           Darker(f.skin, 0.35f));
    }
}

// moodShown: -1 the row's own mood; otherwise one of the PortraitMood expressions, drawn over
// the same face (the seed draws everything else the same way).
Image Portrait(const PortraitRow& row, const Team& team, int moodShown = -1) {
    DetailRng rng(row.seed);
    static const Argb kSkins[] = {0xfff1c9a5, 0xffe0ac86, 0xffc68a60, 0xff9a6440, 0xfff6d8bf, 0xffd8a078};
    static const Argb kHairs[] = {0xff1c1410, 0xff4a2c18, 0xff8a5a2a, 0xffe0c060, 0xffa03020, 0xffd8d8e0,
                                  0xff3050c0, 0xffd060a0, 0xff202838};
    static const Argb kEyes[] = {0xff3a2a1a, 0xff2a5aa0, 0xff3a8a50, 0xff7a4a20, 0xff5a3a8a};
    FaceLook f;
    f.rng = &rng;
    f.kind = row.kind;
    f.hair_style = row.hair;
    f.extra = row.extra;
    f.skin = kSkins[rng.Range(0, 5)];
    f.hair = kHairs[rng.Range(0, 8)];
    f.eye = kEyes[rng.Range(0, 4)];
    if (row.kind == "reptile") f.skin = 0xff5a9a48;
    if (row.kind == "serpent") f.skin = 0xff7a9a3a, f.eye = 0xffe0c020;
    if (row.kind == "alien") f.skin = 0xffa8b4b8;
    if (row.kind == "demon") f.skin = 0xffc0443a, f.hair = 0xff141010;
    if (row.kind == "clown") f.skin = 0xfff4f0ec, f.hair = 0xff30a040;
    f.skinShade = Darker(f.skin, 0.18f);
    f.shirt = team.primary;
    f.collar = team.secondary;
    f.trim = team.trim;

    Image img(192, 192, 0);
    // The backing card: the team's colour under a night gradient, rounded.
    img.FillRoundedRect(2, 2, 190, 190, 14, Darker(team.primary, 0.55f));
    for (int y = 4; y < 188; ++y) {
        float t = (float)(y - 4) / 184.0f;
        img.FillRect(4, y, 188, y + 1, WithAlpha(MixArgb(Pal("night"), Darker(team.primary, 0.2f), t), 200));
    }
    img.RadialGlow(96, 80, 90, WithAlpha(Lighter(team.primary, 0.4f), 110));
    img.StrokeRoundedRect(3, 3, 189, 189, 13, 2, WithAlpha(team.trim, 200));

    DrawHair(img, f, true);
    // Shoulders and shirt with the collar of the second colour and a trim stripe.
    img.FillRoundedRect(22, 150, 170, 230, 44, f.shirt);
    img.FillPolygon({{72, 150}, {120, 150}, {96, 178}}, f.collar);
    img.Line(30, 176, 70, 160, 4, f.trim);
    img.Line(162, 176, 122, 160, 4, f.trim);
    // Neck and head.
    img.FillRoundedRect(80, 118, 112, 160, 8, f.skinShade);
    FillEllipse(img, 58, 92, 8, 13, f.skinShade);
    FillEllipse(img, 134, 92, 8, 13, f.skinShade);
    const bool alien = row.kind == "alien", serpent = row.kind == "serpent", reptile = row.kind == "reptile";
    if (reptile)
        img.FillRoundedRect(54, 40, 140, 140, 30, f.skin), FillEllipse(img, 96, 122, 36, 22, Lighter(f.skin, 0.2f));
    else if (alien)
        FillEllipse(img, 96, 78, 46, 52, f.skin), FillEllipse(img, 96, 118, 22, 22, f.skin);
    else
        FillEllipse(img, 96, 88, 38 + (float)rng.Range(0, 4), 48 + (float)rng.Range(-2, 4), f.skin);
    if (serpent)
        for (int i = 0; i < 9; ++i) img.FillCircle(72.0f + 6 * (i % 3) + 18 * (i / 3), 50.0f + 9 * (i % 3), 3, f.skinShade);

    const float eyeY = alien ? 84.0f : 84.0f + (float)rng.Range(-3, 3);
    const float eyeGap = 15.0f + (float)rng.Range(0, 3);
    // Eyes, brows, nose and mouth.
    for (int side : {-1, 1}) {
        float ex = 96 + side * eyeGap;
        if (alien) {
            img.FillPolygon(EllipsePoints(ex, eyeY, 14, 8), Pal("shade"));
            img.FillCircle(ex - side * 4, eyeY - 3, 2.5f, Pal("cream", 200));
            continue;
        }
        FillEllipse(img, ex, eyeY, 8, 5.5f, Pal("cream"));
        img.FillCircle(ex, eyeY + 0.5f, 4.2f, f.eye);
        if (serpent)
            FillEllipse(img, ex, eyeY + 0.5f, 1.2f, 4, Pal("shade"));
        else
            img.FillCircle(ex, eyeY + 0.5f, 2, Pal("shade"));
        img.FillCircle(ex + 1.5f, eyeY - 1.5f, 1.1f, Pal("cream"));
        float tilt = (float)rng.Range(-3, 4);
        // Angry brows fall to the nose, worried ones rise there, surprised ones lift whole.
        float inner = 0, lift = 0;
        if (moodShown == kMoodAngry) inner = 5, tilt = 0;
        if (moodShown == kMoodSad) inner = -5, tilt = 0;
        if (moodShown == kMoodSurprised) lift = -5;
        const float innerY = eyeY - 10 + lift + inner, outerY = eyeY - 10 + lift - inner * 0.4f;
        Argb brow = row.kind == "demon" || row.kind == "human" ? Darker(f.hair, 0.1f) : f.skinShade;
        if (moodShown >= 0)
            img.Line(ex - 9, side < 0 ? outerY : innerY, ex + 9, side < 0 ? innerY : outerY, 3, brow);
        else
            img.Line(ex - 9, eyeY - 10 + (side < 0 ? tilt : 0), ex + 9, eyeY - 10 + (side > 0 ? tilt : 0), 3, brow);
    }
    if (!alien) {
        img.Line(96, eyeY + 6, 92 + (float)rng.Range(0, 3), eyeY + 20, 2, f.skinShade);
        img.Line(92, eyeY + 20, 98, eyeY + 21, 2, f.skinShade);
    }
    const float mouthY = eyeY + 34;
    const int ownMood = rng.Range(0, 2);
    const int mood = moodShown < 0 ? ownMood : moodShown;
    if (row.kind == "clown") {
        Arc(img, 96, mouthY - 10, 26, 14, 0.2f, kPi - 0.2f, 5, Pal("teamRed"));
        img.FillCircle(96, eyeY + 16, 6, Pal("teamRed"));
        for (int side : {-1, 1})
            img.Line(96 + side * eyeGap, eyeY - 16, 96 + side * eyeGap, eyeY + 14, 2, Pal("teamBlue"));
    } else if (mood == 0) {
        Arc(img, 96, mouthY - 8, 14, 9, 0.4f, kPi - 0.4f, 2.5f, Darker(f.skin, 0.5f));
    } else if (mood == 1) {
        img.Line(84, mouthY, 108, mouthY - 1, 2.5f, Darker(f.skin, 0.5f));
    } else if (mood == kMoodAngry) {
        img.FillPolygon({{82, mouthY - 2}, {110, mouthY - 2}, {106, mouthY + 3}, {86, mouthY + 3}}, Darker(f.skin, 0.6f));
        img.FillRect(86, (int)mouthY - 2, 106, (int)mouthY, Pal("cream"));
    } else if (mood == kMoodSad) {
        Arc(img, 96, mouthY + 6, 12, 7, kPi + 0.5f, 2 * kPi - 0.5f, 2.5f, Darker(f.skin, 0.5f));
    } else if (mood == kMoodSurprised) {
        FillEllipse(img, 96, mouthY - 1, 6, 8, Darker(f.skin, 0.65f));
    } else {
        img.FillPolygon(EllipsePoints(96, mouthY - 2, 11, 6), Darker(f.skin, 0.6f));
        img.FillRect(88, (int)mouthY - 6, 104, (int)mouthY - 3, Pal("cream"));
    }
    if (row.extra == "beard") img.FillPolygon({{62, 100}, {70, 124}, {96, 140}, {122, 124}, {130, 100}, {120, 118},
                                               {96, 128}, {72, 118}},
                                              f.hair);
    if (row.extra == "moustache") {
        img.FillPolygon({{80, mouthY - 6}, {96, mouthY - 11}, {112, mouthY - 6}, {106, mouthY - 3}, {96, mouthY - 6},
                         {86, mouthY - 3}},
                        f.hair);
    }
    DrawHair(img, f, false);
    DrawExtra(img, f, eyeY);
    return img;
}

// The captain sheet's own picture: an empty place for a team not yet chosen.
Image CaptainPlaceholder(int w, int h) {
    Image img(w, h, 0);
    img.FillRoundedRect(1, 1, (float)w - 1, (float)h - 1, 12, Pal("panel", 230));
    img.StrokeRoundedRect(2, 2, (float)w - 2, (float)h - 2, 11, 2, Pal("panelLine", 200));
    FillEllipse(img, w / 2.0f, h * 0.42f, w * 0.2f, h * 0.25f, Pal("dusk"));
    img.FillRoundedRect(w * 0.18f, h * 0.72f, w * 0.82f, (float)h + 20, 30, Pal("dusk"));
    TextStyle q = TitleStyle(44);
    q.align = Align::Center;
    img.Text("?", w / 2, (int)(h * 0.22f), q);
    return img;
}

// ---- Team select --------------------------------------------------------------------------

// Shared with the LAN lobbies, which draw their role, the waiting line, "V.S." and the
// line-up panels over the two team frames: the frames carry no words of their own, only a
// small side badge in the corners the lobbies leave free, and frame A reaches far enough
// left for "CLIENT".
bool WriteTeamSelectBackground(const AssetContext& ctx) {
    Image img;
    if (!BlankPictureFor(ctx, "ui\\tk2bg.zef", &img, Pal("ink"))) return false;
    DrawNightSky(img, 360, 23);
    DrawSkyline(img, 360, 400, 23);
    img.VerticalGradient(0, 360, 800, 600, Pal("stand"), Pal("ink"));
    // The two captain panels and the grid's frame.
    DrawPanel(img, 30, 22, 362, 356, 12, 200);
    DrawPanel(img, 370, 22, 702, 356, 12, 200);
    DrawPanel(img, 112, 362, 648, 584, 14, 170);
    // The sides' badges: A in the top right corner of its frame, B in the top left of its.
    TextStyle tag = Label(18, Pal("ink"), Align::Center);
    const struct {
        float cx;
        Argb fill;
        const char* letter;
    } badges[2] = {{338, Pal("gold"), "A"}, {394, Pal("teamBlue"), "B"}};
    for (const auto& b : badges) {
        img.FillCircle(b.cx, 42, 13, b.fill);
        img.StrokeCircle(b.cx, 42, 13, 1.5f, Pal("shade", 200));
        if (!Say(img, b.letter, (int)b.cx, 32, tag)) return false;
    }
    // The grade rows' bands on both panels.
    for (int r = 0; r < 3; ++r) {
        img.FillRoundedRect(72, 264.0f + 30 * r, 226, 288.0f + 30 * r, 6, Pal("ink", 150));
        img.FillRoundedRect(506, 264.0f + 30 * r, 680, 288.0f + 30 * r, 6, Pal("ink", 150));
    }
    return WriteSprite(ctx, "ui\\tk2bg.zef", "ui/tk2bg.dds", img);
}

// The box behind the grid: a cage of grid lines, drawn in wireframe as it turns. Small
// enough that, turning at its place below the eye, it stays under the team frames (whose
// grades, and in the lobbies "V.S." and the line-ups, are written above y 360) and between
// the lobbies' line-up columns.
bool WriteTeamBox(const AssetContext& ctx) {
    const float hx = 15, hy = 7, hz = 15;
    const int nx = 4, ny = 2, nz = 4;
    ZefPart part;
    part.name = "box";
    part.material.diffuse = {0.05f, 0.05f, 0.1f};
    part.material.ambient = {0.05f, 0.05f, 0.1f};
    // A face as a grid of quads (two triangles each) between corner o and edges u and v.
    auto face = [&](Vec3 o, Vec3 u, Vec3 v, int nu, int nv, Vec3 n) {
        for (int i = 0; i < nu; ++i)
            for (int j = 0; j < nv; ++j) {
                auto at = [&](int a, int b) {
                    float s = (float)a / (float)nu, t = (float)b / (float)nv;
                    return Vec3{o.x + u.x * s + v.x * t, o.y + u.y * s + v.y * t, o.z + u.z * s + v.z * t};
                };
                Vec3 p[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
                for (int k : {0, 1, 2, 0, 2, 3}) part.vertices.push_back({p[k], n, 0, 0});
            }
    };
    face({-hx, -hy, hz}, {2 * hx, 0, 0}, {0, 2 * hy, 0}, nx, ny, {0, 0, 1});
    face({hx, -hy, -hz}, {-2 * hx, 0, 0}, {0, 2 * hy, 0}, nx, ny, {0, 0, -1});
    face({-hx, -hy, -hz}, {0, 0, 2 * hz}, {0, 2 * hy, 0}, nz, ny, {-1, 0, 0});
    face({hx, -hy, hz}, {0, 0, -2 * hz}, {0, 2 * hy, 0}, nz, ny, {1, 0, 0});
    face({-hx, hy, hz}, {2 * hx, 0, 0}, {0, 0, -2 * hz}, nx, nz, {0, 1, 0});
    face({-hx, -hy, -hz}, {2 * hx, 0, 0}, {0, 0, 2 * hz}, nx, nz, {0, -1, 0});
    part.base = UprightBase();
    ZefFile zef;
    zef.parts.push_back(part);
    return WriteZef(ctx, "ui\\tk2box1.zef", zef);
}

bool WriteGridPictures(const AssetContext& ctx, const std::vector<Team>& teams) {
    // The tile behind each mark.
    Image tile;
    if (!BlankPictureFor(ctx, "ui\\teambg.zef", &tile)) return false;
    const float tw = (float)tile.Width(), th = (float)tile.Height();
    tile.FillRoundedRect(1, 1, tw - 1, th - 1, 10, Pal("panelLine", 230));
    tile.FillRoundedRect(3, 3, tw - 3, th - 3, 9, Pal("panel"));
    tile.RadialGlow(tw / 2, th / 2, tw * 0.6f, Pal("panelLight", 200));
    if (!WriteSprite(ctx, "ui\\teambg.zef", "ui/teambg.dds", tile)) return false;

    // The marks: the sheet's own picture is the locked look, the ten marks its slots.
    if (!WriteSprite(ctx, "ui\\teammark.zef", "ui/teammark.dds", LockedMark())) return false;
    for (const Team& t : teams)
        if (!WriteFrame(ctx, "ui/team" + std::to_string(t.id + 1) + ".dds", TeamMark(t), 0xff191919)) return false;

    // The cursors: a ring in the pick's colour, bright, half and dim (the sheet's own).
    struct Cursor {
        const char* zef;
        const char* own;
        const char* frames[2];
        Argb colour;
        const char* tag;
    } cursors[] = {
        {"ui\\teamse.zef", "ui/teamse.dds", {"ui/teamse2.bmp", "ui/teamse3.bmp"}, Pal("gold"), "A"},
        {"ui\\teamse2.zef", "ui/teamse4.dds", {"ui/teamse5.bmp", "ui/teamse6.bmp"}, Pal("teamBlue"), "B"},
    };
    for (const Cursor& c : cursors) {
        Image base;
        if (!BlankPictureFor(ctx, c.zef, &base)) return false;
        const float w = (float)base.Width(), h = (float)base.Height();
        const float strength[3] = {1.0f, 0.7f, 0.4f};
        for (int k = 0; k < 3; ++k) {
            Image img(base.Width(), base.Height(), 0);
            const Argb col = WithAlpha(c.colour, (int)(255 * strength[k]));
            img.StrokeRoundedRect(3, 3, w - 3, h - 3, 12, 4 + 2 * (2 - k) * 0.5f, col);
            img.StrokeRoundedRect(8, 8, w - 8, h - 8, 9, 1.5f, WithAlpha(c.colour, (int)(120 * strength[k])));
            // Corner tag with the pick's letter.
            const bool a = c.tag[0] == 'A';
            const float tx = a ? 4 : w - 26;
            img.FillRoundedRect(tx, 4, tx + 22, 24, 6, col);
            TextStyle s = Label(16, Pal("ink"), Align::Center);
            s.shadow = 0;
            img.Text(c.tag, (int)(tx + 11), 5, s);
            bool ok = k == 2 ? WriteSprite(ctx, c.zef, c.own, img)
                             : WriteFrame(ctx, c.frames[k], img, 0xff090909);
            if (!ok) return false;
        }
    }
    return true;
}

// The captain sheet's own picture; the captains themselves are portraits (slots 0 to 4).
bool WriteCaptainSheet(const AssetContext& ctx) {
    Image own;
    if (!BlankPictureFor(ctx, "ui\\tface.zef", &own)) return false;
    return WriteSprite(ctx, "ui\\tface.zef", "ui/tface.dds", CaptainPlaceholder(own.Width(), own.Height()));
}

// ---- Team setup ---------------------------------------------------------------------------

// The tiled background of the story-style screens: one 160 by 120 unit tile, centred on its
// position, which the screens draw four times as it drifts.
bool WriteStoryBackground(const AssetContext& ctx) {
    Image img(256, 192, Pal("night"));
    img.VerticalGradient(0, 0, 256, 192, Pal("night"), Pal("dusk"));
    // A diagonal lattice of faint pitch lines that meets itself across the tile's edges.
    for (int k = -4; k <= 8; ++k) {
        float x = 32.0f * (float)k;
        img.Line(x, 0, x + 192, 192, 1.5f, Pal("panelLine", 50));
        img.Line(x + 192, 0, x, 192, 1.5f, Pal("panelLine", 35));
    }
    for (int i = 0; i < 4; ++i)
        img.StrokeCircle(64.0f + 128 * (i % 2), 48.0f + 96 * (i / 2), 20, 1.5f, Pal("chalk", 40));
    if (!WriteOwnTexture(ctx, "ui/storybg.dds", img, 0xff000000)) return false;
    ZefFile zef;
    zef.parts.push_back(PictureQuad(-80, 80, -60, 60, "ui/storybg.dds"));
    return WriteZef(ctx, "ui/storybg.zef", zef);
}

bool WriteSetupBackdrop(const AssetContext& ctx) {
    Image img;
    if (!BlankPictureFor(ctx, "UI/tk3bg2.zef", &img)) return false;
    // Translucent panels over the scrolling background: the top bar, the roster column and a
    // frame for the portrait.
    img.FillRect(0, 0, 800, 66, Pal("ink", 190));
    img.FillRect(0, 64, 800, 67, Pal("gold", 200));
    DrawPanel(img, 28, 112, 260, 530, 12, 170);
    DrawPanel(img, 258, 120, 356, 226, 10, 220);
    img.StrokeRoundedRect(259, 125, 355, 221, 8, 2, Pal("gold", 220));
    return WriteSprite(ctx, "UI/tk3bg2.zef", "UI/tk3bg2.dds", img);
}

bool WriteRosterPictures(const AssetContext& ctx) {
    Image bar;
    if (!BlankPictureFor(ctx, "ui/tk3name.zef", &bar)) return false;
    const float w = (float)bar.Width(), h = (float)bar.Height();
    Image normal = bar, lit = bar;
    normal.FillRoundedRect(1, 1, w - 1, h - 1, 13, Pal("panelLine", 230));
    normal.FillRoundedRect(2, 2, w - 2, h - 2, 12, Pal("panel"));
    normal.VerticalGradient(4, 3, (int)w - 4, (int)(h / 2), Pal("panelLight", 160), Pal("panel", 0));
    lit.FillRoundedRect(1, 1, w - 1, h - 1, 13, Pal("goldDeep"));
    lit.FillRoundedRect(2, 2, w - 2, h - 2, 12, Pal("gold"));
    lit.VerticalGradient(4, 3, (int)w - 4, (int)(h / 2), Pal("cream", 180), Pal("gold", 0));
    if (!WriteSprite(ctx, "ui/tk3name.zef", "ui/tk3name.dds", normal)) return false;
    if (!WriteFrame(ctx, "ui/tk3name2.bmp", lit, 0xff090909)) return false;

    Image plate;
    if (!BlankPictureFor(ctx, "ui/tk3defp.zef", &plate)) return false;
    const float pw = (float)plate.Width(), ph = (float)plate.Height();
    plate.FillRoundedRect(1, 1, pw - 1, ph - 1, 7, Pal("panelLine"));
    // A middle blue: the screen writes "1P" to "6P" on it in white, "Off" in black.
    plate.FillRoundedRect(2, 2, pw - 2, ph - 2, 6, 0xff4682c8);
    if (!WriteSprite(ctx, "ui/tk3defp.zef", "ui/tk3defp.dds", plate)) return false;

    // The swap marker: a pulsing ring round the bar (slot 2 is left empty: the dim own picture).
    Image ring;
    if (!BlankPictureFor(ctx, "UI/tk3first.zef", &ring)) return false;
    const float rw = (float)ring.Width(), rh = (float)ring.Height();
    const float alphas[3] = {255, 170, 90};
    for (int k = 0; k < 3; ++k) {
        Image img(ring.Width(), ring.Height(), 0);
        const Argb c = WithAlpha(Pal("teamRed"), (int)alphas[k]);
        img.StrokeRoundedRect(2, 2, rw - 2, rh - 2, 16, 3, c);
        img.FillPolygon({{0, rh / 2 - 7}, {9, rh / 2}, {0, rh / 2 + 7}}, c);
        img.FillPolygon({{rw, rh / 2 - 7}, {rw - 9, rh / 2}, {rw, rh / 2 + 7}}, c);
        bool ok = k == 2 ? WriteSprite(ctx, "UI/tk3first.zef", "UI/tk3first.dds", img)
                         : WriteFrame(ctx, k == 0 ? "ui/tk3first1.bmp" : "ui/tk3first2.bmp", img, 0xff090909);
        if (!ok) return false;
    }
    return true;
}

const char* const kStatLabels[9] = {"速度", "盘带", "传球", "敏捷", "力量", "射门", "冲击", "扑救", "耐力"};
const char* const kSkillHeadings[3] = {"特殊射门", "普通技能", "守门技能"};

bool WriteStatPictures(const AssetContext& ctx) {
    // The panel under the stats and skills (both sets): row bands and the skill boxes.
    Image panel;
    if (!BlankPictureFor(ctx, "UI/pdata.zef", &panel)) return false;
    const int ox = 356, oy = 104;  // the panel's top-left pixel on screen
    DrawPanel(panel, 0, 0, (float)panel.Width(), (float)panel.Height(), 12, 215);
    for (int i = 0; i < 5; ++i) {
        const float y = 120.0f + 30 * i - oy;
        panel.FillRoundedRect(364.0f - ox, y, 502.0f - ox, y + 30, 5, Pal("ink", 110));
        if (i < 4) panel.FillRoundedRect(514.0f - ox, y, 646.0f - ox, y + 30, 5, Pal("ink", 110));
    }
    for (int k = 0; k < 3; ++k) {
        const float y = 123.0f + 60 * k - oy;
        panel.FillRoundedRect(652.0f - ox, y, 790.0f - ox, y + 26, 6, Pal("ink", 200));
        panel.StrokeRoundedRect(652.0f - ox, y, 790.0f - ox, y + 26, 6, 1.2f, Pal("gold", 160));
    }
    Image alt = panel;
    alt.FillRect(0, 0, alt.Width(), alt.Height(), 0);
    DrawPanel(alt, 0, 0, (float)alt.Width(), (float)alt.Height(), 12, 235);
    if (!WriteSprite(ctx, "UI/pdata.zef", "UI/pdata.dds", panel)) return false;
    if (!WriteFrame(ctx, "ui/pdata4.dds", alt, 0xffff0000)) return false;

    // The labels, in each set's script: the nine stats over the help hover areas and the
    // headings of the three skills.
    for (TextSet set : {TextSet::Simplified, TextSet::Traditional}) {
        const bool gb = set == TextSet::Simplified;
        const std::string zef = gb ? "GBUI/pdata3.zef" : "UI/pdata3.zef";
        Image img;
        if (!BlankPictureFor(ctx, zef, &img)) return false;
        TextStyle s = Label(15, Pal("cream"), Align::Center);
        for (int i = 0; i < 9; ++i) {
            std::string text;
            if (!TextForSet(ctx, set, kStatLabels[i], &text)) return false;
            const int cx = (i < 5 ? 388 : 538) - ox;
            const int top = 124 + 30 * (i < 5 ? i : i - 5) - oy;
            if (!Say(img, text, cx, top, s)) return false;
        }
        TextStyle hs = Label(12, Pal("gold"));
        for (int k = 0; k < 3; ++k) {
            std::string text;
            if (!TextForSet(ctx, set, kSkillHeadings[k], &text)) return false;
            if (!Say(img, text, 656 - ox, 108 + 60 * k - oy, hs)) return false;
        }
        if (!WriteSprite(ctx, zef, gb ? "GBUI/pdata3.dds" : "UI/pdata3.dds", img)) return false;
    }

    // The bar's slot, and the bar itself, which the screen scales to the stat.
    Image back;
    if (!BlankPictureFor(ctx, "UI/pbar2.zef", &back)) return false;
    back.FillRoundedRect(0, 0, (float)back.Width(), (float)back.Height(), 4, Pal("shade", 230));
    back.StrokeRoundedRect(0.5f, 0.5f, back.Width() - 0.5f, back.Height() - 0.5f, 4, 1, Pal("panelLine", 200));
    if (!WriteSprite(ctx, "UI/pbar2.zef", "UI/pbar2.dds", back)) return false;

    SpriteLayout l;
    if (!FindSpriteLayout(ctx, "UI/pbar.zef", &l)) return false;
    Image bar(128, 8, 0);
    for (int x = 0; x < 128; ++x) {
        Argb c = MixArgb(Pal("pitch"), Pal("gold"), (float)x / 127.0f);
        bar.FillRect(x, 0, x + 1, 8, c);
    }
    bar.FillRect(0, 0, 128, 2, Pal("cream", 150));
    if (!WriteOwnTexture(ctx, "UI/pbar.dds", bar, l.colourKey)) return false;
    QuadExtents q = QuadForPixelRect(l.camera, l.rect, l.position, l.scale);
    ZefFile zef;
    // One unit wide about its position, so the screen's shift keeps its left end in place
    // at every scale.
    zef.parts.push_back(PictureQuad(-0.5f, 0.5f, q.bottom, q.top, "UI/pbar.dds"));
    return WriteZef(ctx, "UI/pbar.zef", zef);
}

bool WriteSetupPanels(const AssetContext& ctx) {
    // The portrait frame: drawn with the member's portrait bound, its own picture unseen.
    Image frame;
    if (!BlankPictureFor(ctx, "UI/tk3face.zef", &frame, Pal("panel"))) return false;
    if (!WriteSprite(ctx, "UI/tk3face.zef", "UI/tk3face.dds", frame)) return false;

    Image state;
    if (!BlankPictureFor(ctx, "UI/tk3state.zef", &state)) return false;
    DrawPanel(state, 0, 0, (float)state.Width(), (float)state.Height(), 10, 215);
    state.FillRect(190, 8, 192, state.Height() - 8, Pal("panelLine", 160));
    state.FillRoundedRect(196, 14, 404, 40, 6, Pal("ink", 150));
    if (!WriteSprite(ctx, "UI/tk3state.zef", "UI/tk3state.dds", state)) return false;

    // The formation diagram: our half on the left, attacking to the right.
    Image fo;
    if (!BlankPictureFor(ctx, "UI/tk3fo.zef", &fo)) return false;
    const int ox = 356, oy = 382;
    DrawPanel(fo, 0, 0, (float)fo.Width(), (float)fo.Height(), 12, 215);
    const float l = 362.0f - ox, r = 790.0f - ox, t = 416.0f - oy, b = 586.0f - oy;
    for (int i = 0; i < 8; ++i)
        fo.FillRect((int)(l + (r - l) * i / 8), (int)t, (int)(l + (r - l) * (i + 1) / 8), (int)b,
                    MixArgb(i % 2 ? Pal("pitch") : Pal("pitchDark"), Pal("ink"), 0.82f));
    // A pitch at night, dark enough for the players' names the screen writes on it in red;
    // its lines faint enough to stay out of the names' way.
    const Argb chalk = Pal("chalk", 70);
    fo.StrokeRoundedRect(l + 2, t + 2, r - 2, b - 2, 2, 2, chalk);
    const float mid = (l + r) / 2, cy = (t + b) / 2;
    fo.Line(mid, t + 2, mid, b - 2, 2, chalk);
    fo.StrokeCircle(mid, cy, 26, 2, chalk);
    fo.StrokeRoundedRect(l + 2, cy - 40, l + 42, cy + 40, 1, 2, chalk);
    fo.StrokeRoundedRect(r - 42, cy - 40, r - 2, cy + 40, 1, 2, chalk);
    fo.FillRect((int)l - 4, (int)cy - 14, (int)l + 2, (int)cy + 14, Pal("cream"));
    fo.FillRect((int)r - 2, (int)cy - 14, (int)r + 4, (int)cy + 14, Pal("cream"));
    fo.FillRoundedRect(236, 6, 434, 32, 6, Pal("ink", 170));
    if (!WriteSprite(ctx, "UI/tk3fo.zef", "UI/tk3fo.dds", fo)) return false;

    // The two top buttons (both sets): start, and the formation button in slot 0.
    Image io;
    if (!BlankPictureFor(ctx, "UI/tk3io.zef", &io)) return false;
    const float w = (float)io.Width(), h = (float)io.Height();
    Image start = io, form = io;
    for (Image* img : {&start, &form}) {
        img->FillRoundedRect(1, 2, w - 1, h - 1, 10, Pal("shade", 160));
        DrawPanel(*img, 0, 0, w - 2, h - 3, 10, 250);
        img->StrokeRoundedRect(2, 2, w - 4, h - 5, 8, 1.5f, Pal("gold", 220));
    }
    // Each label as large as fits beside its icon.
    auto label = [&](Image& img, const std::string& text) {
        TextStyle s = HeadingStyle(20);
        s.colour = Pal("gold");
        int tw = 0, th = 0;
        while (s.pixelHeight > 12 && img.MeasureText(text, s, &tw, &th) && 42 + tw > (int)w - 10) --s.pixelHeight;
        return Say(img, text, 42, (int)(h - 3 - s.pixelHeight) / 2 - 1, s);
    };
    start.FillPolygon({{16, 12}, {32, 20}, {16, 28}}, Pal("gold"));
    if (!label(start, "KICK OFF")) return false;
    form.StrokeCircle(24, 20, 9, 2.5f, Pal("gold"));
    form.FillPolygon({{28, 6}, {36, 11}, {28, 15}}, Pal("gold"));
    if (!label(form, "FORMATION")) return false;
    if (!WriteSprite(ctx, "UI/tk3io.zef", "UI/tk3io.dds", start)) return false;
    if (!WriteFrame(ctx, "ui/tk3io2.dds", form, 0xff090909)) return false;

    // The quad the team's mark is bound to (its own picture unseen).
    Image tm;
    if (!BlankPictureFor(ctx, "UI/tk3tm.zef", &tm, Pal("panel"))) return false;
    if (!WriteSprite(ctx, "UI/tk3tm.zef", "UI/tk3tm.dds", tm)) return false;

    // The LAN button (and the join lobby's cancel button).
    Image cancel;
    if (!BlankPictureFor(ctx, "UI/cancel.zef", &cancel)) return false;
    const float cw = (float)cancel.Width(), ch = (float)cancel.Height();
    DrawPanel(cancel, 0, 0, cw, ch, 10, 250);
    cancel.StrokeRoundedRect(2, 2, cw - 2, ch - 2, 8, 1.5f, Pal("teamRed"));
    TextStyle cs = HeadingStyle(18);
    cs.align = Align::Center;
    if (!Say(cancel, "CANCEL", (int)cw / 2, 9, cs)) return false;
    if (!WriteSprite(ctx, "UI/cancel.zef", "UI/cancel.dds", cancel)) return false;

    // The stat help panel: a plain quad one unit square, scaled and tinted by the screen.
    ZefFile panel;
    panel.parts.push_back(PictureQuad(-0.5f, 0.5f, -0.5f, 0.5f, ""));
    return WriteZef(ctx, "UI/unit_P.zef", panel);
}

// ---- Portraits ----------------------------------------------------------------------------

// The team a character plays for: the first roster (opponents first, then the hero's team and
// the all-stars) that holds a character with this face.
int TeamOfFace(const std::string& face) {
    static const int kOrder[] = {1, 3, 4, 5, 6, 7, 8, 9, 0, 2};
    for (int t : kOrder)
        for (int e = 0; e < kRosterSize; ++e) {
            const int c = g_teamRosters[t][e];
            if (c >= 0 && c < kCharacterCount && g_characters[c].facePath && face == g_characters[c].facePath)
                return t;
        }
    return 0;
}

bool WritePortraits(const AssetContext& ctx, const std::vector<Team>& teams) {
    std::vector<PortraitRow> rows;
    if (!LoadPortraitRows(ctx, &rows)) return false;
    std::set<std::string> listed;
    for (const PortraitRow& r : rows) listed.insert(r.file);
    // Every face the character table names must have its portrait.
    BuildTeamRosters();
    BuildCharacterTable();
    for (const CharacterRecord& c : g_characters)
        if (c.facePath && !listed.count(c.facePath))
            return Fail(std::string("portraits.txt has no row for ") + c.facePath);
    for (const PortraitRow& r : rows) {
        const int team = r.team >= 0 ? r.team : TeamOfFace(r.file);
        if (team < 0 || team > 9) return Fail("portraits.txt: bad team for " + r.file);
        if (!WriteFrame(ctx, r.file, Portrait(r, teams[(size_t)team]), 0xff090909)) return false;
    }
    return true;
}

}  // namespace

bool DrawMoodPortrait(const AssetContext& ctx, const std::string& file, int number, Image* picture) {
    // "dlg/<folder>/<name><number>.bmp": the character is the first row in that folder.
    const size_t slash = file.rfind('/');
    if (slash == std::string::npos) return Fail("not a portrait file: " + file);
    const std::string folder = file.substr(0, slash + 1);
    std::vector<PortraitRow> rows;
    std::vector<Team> teams;
    if (!LoadPortraitRows(ctx, &rows) || !LoadTeamColours(ctx, &teams)) return false;
    for (const PortraitRow& r : rows) {
        if (r.file.compare(0, folder.size(), folder) != 0) continue;
        BuildTeamRosters();
        BuildCharacterTable();
        const int team = r.team >= 0 ? r.team : TeamOfFace(r.file);
        if (team < 0 || team > 9) return Fail("portraits.txt: bad team for " + r.file);
        // Pictures 1 to 6: the row's own face, smiling, laughing, angry, sad, surprised.
        static const int kMoodOfNumber[] = {-1, -1, 0, 2, kMoodAngry, kMoodSad, kMoodSurprised};
        *picture = Portrait(r, teams[(size_t)team], number >= 0 && number <= 6 ? kMoodOfNumber[number] : -1);
        return true;
    }
    return Fail("portraits.txt has no character in " + folder + " for " + file);
}

bool GenerateTeamScreens(const AssetContext& ctx) {
    if (!LoadPalette(ctx)) return false;
    std::vector<Team> teams;
    if (!LoadTeamColours(ctx, &teams)) return false;
    for (const char* page : {"tk2_help", "p_help", "tk3_help"})
        if (!WritePage(ctx, page)) return false;
    return WriteTeamSelectBackground(ctx) && WriteTeamBox(ctx) && WriteGridPictures(ctx, teams) &&
           WriteCaptainSheet(ctx) && WritePortraits(ctx, teams) && WriteStoryBackground(ctx) &&
           WriteSetupBackdrop(ctx) && WriteRosterPictures(ctx) && WriteStatPictures(ctx) &&
           WriteSetupPanels(ctx);
}
