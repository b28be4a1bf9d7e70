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
#include "assets/portraits.h"
#include "assets/sprite_writer.h"
#include "assets/text_encoding.h"
#include "assets/zef_writer.h"
#include "core/kit/colour_keys.h"
#include "data/characters.h"
#include "data/rosters.h"

namespace {

constexpr float kPi = 3.14159265f;

using Team = TeamColours;

// ---- Drawing helpers --------------------------------------------------------------------

// A shield outline scaled into the box (left, top, size).
std::vector<PointF> ShieldPoints(float left, float top, float w, float h) {
    // The outline runs clockwise from the top left corner, with straight sides for the first 55
    // percent of the height. For the box 14, 6, 100, 112 used by the marks, the right side ends at
    // (114, 67.6) and the tip is at (64, 118).
    std::vector<PointF> p = {{left, top}, {left + w, top}, {left + w, top + h * 0.55f}};
    const int n = 12;
    // Across the curve x moves in evenly while y follows a sine, which drops quickly at first and
    // flattens towards the tip, so the sides bulge outwards. Halfway, at t = 0.5, the mark's
    // outline passes through about (89, 103). Steps 0 and n are left out because the side's end
    // and the tip are added on their own.
    for (int i = 1; i < n; ++i) {  // the curved lower half to the point
        float t = (float)i / (float)n;
        p.push_back({left + w - w * 0.5f * t, top + h * 0.55f + h * 0.45f * std::sin(t * kPi / 2)});
    }
    p.push_back({left + w * 0.5f, top + h});
    // The left half mirrors the right but is walked from the tip upwards, which keeps the outline
    // going round in one direction. Counting i up here would make the polygon jump to the far side
    // and cross itself.
    for (int i = n - 1; i >= 1; --i) {
        float t = (float)i / (float)n;
        p.push_back({left + w * 0.5f * t, top + h * 0.55f + h * 0.45f * std::sin(t * kPi / 2)});
    }
    p.push_back({left, top + h * 0.55f});
    return p;
}

// Scales about (cx, cy) first and shifts afterwards, so dx and dy are plain pixels whatever the
// scale. With centre 64 and scale 1.06 a point at x = 14 moves to 11. The points are taken by
// value, so the caller's shape can be reused for the next layer.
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

// Draws text and turns a failure into a reported error that quotes the words, so a writer can stop
// before it saves a picture with its lettering absent.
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
    // The shapes are sized from r about (cx, cy). Holes and inner details are painted in back
    // rather than cut out, so the caller must pass the colour that lies behind the emblem. Names
    // are compared exactly, and one that matches none of the branches ends up as the spiral.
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
        // The balls sit on the crown's three peaks, the middle one at the top and the outer two a
        // quarter of the height lower. Comparing floats with == works here because the middle x is
        // a plain copy of cx and not a recomputed value.
        for (float x : {l, cx, l + w}) img.FillCircle(x, x == cx ? t : t + h * 0.25f, r * 0.14f, c);
        img.FillRect((int)l, (int)(t + h * 0.82f), (int)(l + w), (int)(t + h * 0.9f), back);
    } else if (emblem == "heart") {
        // The two lobes have radius 0.5 r but centres only 0.45 r from the middle, so they overlap
        // by a tenth of r and leave no slit. The triangle starts just inside the lobes' height,
        // where it is about as wide as they are, and hides the join.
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
        // These 25 points form the rounded base from left to right, with the radius rippling by
        // 0.08 r. The five points added after the loop return from right to left as the tongues,
        // the tallest reaching cy - r, so together they make one closed outline.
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
        // Draws the body as 24 short strokes along 1.1 periods of a sine, thinning from head to
        // tail. With r = 26 the width falls from about 10.8 pixels at the left to 6.4 at the
        // right. The extra 2 keeps the tail from vanishing on a small mark.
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
        // Radius and angle both grow with t, so the line winds out from the centre and reaches r
        // after 2.1 turns.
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
    // The shield is layered from the back: shadow, trim, field. The point (64, 62) is the middle
    // of the shield's box, so the copy scaled by 1.06 sticks out about 3 pixels on each side and
    // remains visible as a rim once the field is painted over it. Changing the order would hide
    // the field or the rim.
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
    // The weights follow how bright each channel looks to the eye. A ribbon of red 200, green 180,
    // blue 40 gives 170.6 / 255, about 0.67, which is over 0.55 and so takes dark letters. These
    // are a darkened primary colour, so the name still belongs to the team.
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
    // The shackle is a full ring from y 35 to 65; the lock's body starts at y 52 and is drawn over
    // its lower part, which leaves the arch standing out above.
    img.StrokeCircle(64, 50, 15, 5, Pal("cream", 150));
    img.FillRoundedRect(42, 52, 86, 84, 5, Pal("cream", 170));
    img.FillCircle(64, 64, 5, Pal("panel"));
    img.FillRect(62, 64, 66, 76, Pal("panel"));
    return img;
}

// The captain sheet's own picture: an empty place for a team not yet chosen.
Image CaptainPlaceholder(int w, int h) {
    // Apart from the border and the lettering, the figure is placed by fractions of w and h, so it
    // follows the size of the quad the caller measured.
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
        if (!WriteFrame(ctx, "ui/team" + std::to_string(t.id + 1) + ".dds", TeamMark(t), kMarkKey)) return false;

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
                             : WriteFrame(ctx, c.frames[k], img, kArtKey);
            if (!ok) return false;
        }
    }
    return true;
}

// The captain sheet's own picture; the captains themselves are portraits (slots 0 to 4).
bool WriteCaptainSheet(const AssetContext& ctx) {
    // Loaded only for its width and height; the picture that gets written is the placeholder drawn
    // at that size.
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
    if (!WriteOwnTexture(ctx, "ui/storybg.dds", img, kBlackKey)) return false;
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
    // The ring encloses a square of 96 pixels, in proportion with the square portraits, which are
    // 192 on a side.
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
    if (!WriteFrame(ctx, "ui/tk3name2.bmp", lit, kArtKey)) return false;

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
                         : WriteFrame(ctx, k == 0 ? "ui/tk3first1.bmp" : "ui/tk3first2.bmp", img, kArtKey);
        if (!ok) return false;
    }
    return true;
}

const char* const kStatLabels[9] = {"速度", "盘带", "传球", "敏捷", "力量", "射门", "冲击", "扑救", "耐力"};
const char* const kSkillHeadings[3] = {"必杀射门", "普通特技", "门将绝技"};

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
    if (!WriteFrame(ctx, "ui/pdata4.dds", alt, kRedKey)) return false;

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
    if (!WriteFrame(ctx, "ui/tk3io2.dds", form, kArtKey)) return false;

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

}  // namespace

bool GenerateTeamScreens(const AssetContext& ctx) {
    if (!LoadPalette(ctx)) return false;
    std::vector<Team> teams;
    if (!LoadTeamColours(ctx, &teams)) return false;
    for (const char* page : {"tk2_help", "p_help", "tk3_help"})
        if (!WritePage(ctx, page)) return false;
    return WriteTeamSelectBackground(ctx) && WriteTeamBox(ctx) && WriteGridPictures(ctx, teams) &&
           WriteCaptainSheet(ctx) && WritePortraits(ctx) && WriteStoryBackground(ctx) &&
           WriteSetupBackdrop(ctx) && WriteRosterPictures(ctx) && WriteStatPictures(ctx) &&
           WriteSetupPanels(ctx);
}
