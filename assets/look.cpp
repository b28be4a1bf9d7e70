// The palette, the type styles and the recurring picture elements of the game's art.
#include "assets/look.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <vector>

#include "assets/out_files.h"

namespace {

// Holds the palette shared by the generator's pictures, and the text styles and drawing routines
// built on it. LoadPalette must succeed before anything that asks Pal for a colour, because an
// unknown name ends the program. The style functions return a TextStyle that callers may change
// before drawing, and the point functions return outlines for FillPolygon. The ball and the panel
// are composed on a layer of their own and then placed, so their masking leaves the picture
// beneath alone, while the sky, skyline and pitch paint straight onto the picture.
std::map<std::string, Argb> g_palette;

constexpr float kPi = 3.14159265f;

// Takes "#RRGGBB", which becomes opaque, or "#AARRGGBB", which keeps its alpha: "#102030" gives
// 0xff102030 and "#80102030" gives 0x80102030. On failure *out is left untouched.
bool ParseColour(const std::string& text, Argb* out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    char* end = nullptr;
    unsigned long v = std::strtoul(text.c_str() + 1, &end, 16);
    // strtoul stops at the first character that is not a hex digit, so anything left over means a
    // bad colour.
    if (*end) return false;
    *out = text.size() == 7 ? (Argb)(0xff000000u | v) : (Argb)v;
    return true;
}

}  // namespace

bool LoadPalette(const AssetContext& ctx) {
    std::vector<std::string> lines;
    if (!ReadSourceLines(ctx, "palette.txt", &lines)) return false;
    // Cleared only once the file has been read, so a failed read keeps the earlier palette; a bad
    // line further on leaves just the entries before it.
    g_palette.clear();
    for (size_t i = 0; i < lines.size(); ++i) {
        std::istringstream in(lines[i]);
        std::string name, colour;
        // Skips blank lines and comments. The '#' of a colour does not clash with this, as the
        // colour is the second word of its line.
        if (!(in >> name) || name[0] == '#') continue;
        Argb c;
        if (!(in >> colour) || !ParseColour(colour, &c))
            return Fail("palette.txt line " + std::to_string(i + 1) + ": bad colour");
        // A name given twice keeps its last colour.
        g_palette[name] = c;
    }
    return true;
}

// Looks up with find because operator[] would add a missing name as 0, a fully transparent colour,
// and the mistake would go unnoticed in the art.
Argb Pal(const std::string& name) {
    auto it = g_palette.find(name);
    if (it == g_palette.end()) {
        Fail("no palette colour '" + name + "'");
        std::exit(1);
    }
    return it->second;
}

// The alpha replaces the palette's own rather than scaling it. It must lie in 0..255, as WithAlpha
// keeps only the low eight bits.
Argb Pal(const std::string& name, int alpha) { return WithAlpha(Pal(name), alpha); }

// MixArgb mixes alpha too, so the black here is given the alpha of c, and only the colour channels
// move. Lighter does the same with white.
Argb Darker(Argb c, float t) { return MixArgb(c, WithAlpha(0xff000000, AlphaOf(c)), t); }
Argb Lighter(Argb c, float t) { return MixArgb(c, WithAlpha(0xffffffff, AlphaOf(c)), t); }

// The points start at the right and, with y growing downwards, run clockwise on the screen. The
// first point is not repeated at the end.
std::vector<PointF> EllipsePoints(float cx, float cy, float rx, float ry, int n) {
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

// Draws the arc as 16 straight pieces, each starting where the last one ended. Angles are in
// radians, and a1 may be smaller than a0 to run the other way.
void StrokeArc(Image& img, float cx, float cy, float rx, float ry, float a0, float a1, float width, Argb c) {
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

// Outer and inner corners alternate, half a spike apart: 5 spikes give 10 points at steps of 36
// degrees. With turn 0 the first spike points right; -pi/2 points it up.
std::vector<PointF> StarPoints(float cx, float cy, float outer, float inner, int spikes, float turn) {
    std::vector<PointF> p;
    for (int i = 0; i < spikes * 2; ++i) {
        float r = i % 2 ? inner : outer;
        float a = turn + kPi * (float)i / (float)spikes;
        p.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return p;
}

TextStyle TitleStyle(int pixelHeight) {
    TextStyle s;
    s.pixelHeight = pixelHeight;
    s.colour = Pal("gold");
    // Large titles, from 40 pixels up, get a heavier stroke and a wider outline.
    s.boldness = pixelHeight >= 40 ? 2 : 1;
    s.outline = Pal("shade", 220);
    s.outlineWidth = pixelHeight >= 40 ? 3 : 2;
    return s;
}

TextStyle HeadingStyle(int pixelHeight) {
    TextStyle s;
    s.pixelHeight = pixelHeight;
    s.colour = Pal("cream");
    s.boldness = 1;
    s.shadow = Pal("shade", 230);
    s.shadowOffset = 2;
    return s;
}

TextStyle BodyStyle(int pixelHeight) {
    TextStyle s;
    s.pixelHeight = pixelHeight;
    s.colour = Pal("cream");
    s.shadow = Pal("shade", 230);
    s.shadowOffset = 1;
    return s;
}

void FillRoundedGradient(Image& img, float left, float top, float right, float bottom, float radius, Argb topColour,
                         Argb bottomColour) {
    // The mask has the size of the whole picture, so both share the same coordinates.
    Image shape(img.Width(), img.Height());
    shape.FillRoundedRect(left, top, right, bottom, radius, 0xffffffff);
    for (int y = 0; y < img.Height(); ++y) {
        // The clamp holds the end colours on rows outside the shape, and the minimum height of 1
        // avoids a division by zero. With top 3 and bottom 43, row 23 gets t 0.5.
        const float t = std::clamp((y - top) / std::max(1.0f, bottom - top), 0.0f, 1.0f);
        const Argb c = MixArgb(topColour, bottomColour, t);
        for (int x = 0; x < img.Width(); ++x) {
            const int cover = AlphaOf(shape.At(x, y));
            if (cover) img.Blend(x, y, c, cover / 255.0f);
        }
    }
}

// The lit plate is inset 3 pixels and the unlit one 6 by 5, so the selected item also looks
// slightly larger. The glow goes down first and shows only around and through the plate.
void DrawMenuItemPlate(Image& img, bool lit) {
    const float w = (float)img.Width(), h = (float)img.Height();
    if (lit) {
        img.RadialGlow(w / 2, h / 2, w * 0.55f, Pal("gold", 90));
        FillRoundedGradient(img, 3, 3, w - 3, h - 3, 12, Pal("gold"), Pal("goldDeep"));
        img.StrokeRoundedRect(3, 3, w - 3, h - 3, 12, 2, Pal("floodlight"));
    } else {
        FillRoundedGradient(img, 6, 5, w - 6, h - 5, 10, Pal("panelLight", 220), Pal("panel", 220));
        img.StrokeRoundedRect(6, 5, w - 6, h - 5, 10, 1.5f, Pal("panelLine", 200));
    }
}

// The name is centred on nameX, and the tag ends 16 pixels from the right edge. When this returns
// false the name may already be on the picture, so the caller should discard it, as ItemPicture
// does.
bool DrawMenuItemTexts(Image& img, const std::string& name, int nameX, const std::string& tag, bool lit) {
    TextStyle title = HeadingStyle(28);
    title.align = Align::Center;
    title.letterSpacing = 4;
    if (lit) {
        title.colour = Pal("shade");
        title.shadow = Pal("floodlight", 160);
    } else {
        title.colour = Pal("cream", 225);
    }
    if (!img.Text(name, nameX, 6, title)) return false;
    TextStyle small = BodyStyle(12);
    small.align = Align::Right;
    small.letterSpacing = 2;
    small.colour = lit ? Pal("shade", 200) : Pal("panelLine");
    small.shadow = 0;
    return img.Text(tag, img.Width() - 16, img.Height() - 20, small);
}

void DrawPanel(Image& img, float left, float top, float right, float bottom, float radius, int alpha) {
    // The gradient fill, cut to the rounded shape through a layer of its own.
    int w = (int)std::ceil(right - left) + 2, h = (int)std::ceil(bottom - top) + 2;
    // The two extra pixels each way leave a one-pixel border for the soft edge, which is why the
    // layer is placed one pixel up and left of the panel.
    Image layer(w, h);
    layer.FillRoundedRect(1, 1, right - left + 1, bottom - top + 1, radius, 0xffffffff);
    for (int y = 0; y < h; ++y) {
        // The gradient ends at 60 percent of the height; below that the panel has one flat colour.
        Argb c = MixArgb(Pal("panelLight"), Pal("panel"), std::min(1.0f, (float)y / (h * 0.6f)));
        for (int x = 0; x < w; ++x) {
            // Coverage times the requested alpha; the palette colours' own alpha is not used. Full
            // coverage at alpha 215 gives 215, and a rim pixel of coverage 128 gives 107.
            int a = AlphaOf(layer.At(x, y)) * alpha / 255;
            layer.Set(x, y, WithAlpha(c, a));
        }
    }
    int ox = (int)std::floor(left) - 1, oy = (int)std::floor(top) - 1;
    img.Draw(layer, ox, oy);
    img.StrokeRoundedRect(left, top, right, bottom, radius, 2.0f, Pal("panelLine"));
}

void DrawBall(Image& img, float cx, float cy, float r) {
    // Leaves about two pixels around the ball: radius 38 gives a layer 80 pixels wide with its
    // centre at 40.
    int size = (int)std::ceil(r * 2) + 4;
    float c = size / 2.0f;
    Image ball(size, size);
    ball.FillCircle(c, c, r, Pal("chalk"));
    // Patches: a pentagon at the centre and five cut by the rim, then the seams between them.
    auto pentagon = [&](float px, float py, float pr, float turn) {
        std::vector<PointF> pts;
        for (int i = 0; i < 5; ++i) {
            // Measured from straight up, so turn 0 puts the first corner at the top.
            float a = turn + i * 2 * kPi / 5;
            pts.push_back({px + pr * std::sin(a), py - pr * std::cos(a)});
        }
        return pts;
    };
    Image patches(size, size);
    patches.FillPolygon(pentagon(c, c, r * 0.36f, 0.0f), Pal("shade"));
    for (int i = 0; i < 5; ++i) {
        // The rim patches sit at 36, 108, 180 degrees and so on, halfway between the corners of
        // the centre patch, and the added half turn points each one inwards.
        float a = kPi / 5 + i * 2 * kPi / 5;
        float px = c + r * 0.98f * std::sin(a), py = c - r * 0.98f * std::cos(a);
        patches.FillPolygon(pentagon(px, py, r * 0.32f, a + kPi), Pal("shade"));
        // The opposite direction always meets a corner of the centre patch: 36 + 180 is 216, three
        // steps of 72. The seam therefore starts at that corner and runs outwards to 0.72 of the
        // radius.
        float sx = c + r * 0.36f * std::sin(a + kPi), sy = c - r * 0.36f * std::cos(a + kPi);
        float ex = c + r * 0.72f * std::sin(a + kPi), ey = c - r * 0.72f * std::cos(a + kPi);
        patches.Line(sx, sy, ex, ey, std::max(1.0f, r * 0.04f), Pal("shade", 200));
    }
    // Keep the patches inside the ball.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Argb p = patches.At(x, y);
            int inside = AlphaOf(ball.At(x, y));
            // The ball's alpha serves as coverage, so the rim patches, which reach to 1.3 radii,
            // vanish outside it and fade along its soft edge.
            if (AlphaOf(p)) ball.Blend(x, y, p, inside / 255.0f);
        }
    // Shading: darker to the lower right, a highlight to the upper left.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int inside = AlphaOf(ball.At(x, y));
            if (!inside) continue;
            float dx = (x + 0.5f - c) / r, dy = (y + 0.5f - c) / r;
            // In units of the radius, the centre gives -0.1 and stays unshaded, the upper left rim
            // is negative too, and the lower right rim reaches about 0.645, which the next line
            // caps at 0.55.
            float dark = std::max(0.0f, (dx + dy) * 0.35f + std::hypot(dx, dy) * 0.25f - 0.1f);
            ball.Blend(x, y, Pal("night", 255), std::min(0.55f, dark) * inside / 255.0f);
        }
    ball.RadialGlow(c - r * 0.35f, c - r * 0.4f, r * 0.5f, WithAlpha(0xffffffff, 110));
    ball.StrokeCircle(c, c, r - 0.5f, std::max(1.0f, r * 0.03f), Pal("shade", 160));
    // The layer lands on whole pixels, so a fractional centre is rounded.
    img.Draw(ball, (int)std::lround(cx - c), (int)std::lround(cy - c));
}

void DrawNightSky(Image& img, int horizonY, unsigned seed) {
    img.VerticalGradient(0, 0, img.Width(), horizonY, Pal("night"), Pal("dusk"));
    DetailRng rng(seed);
    // One star per 900 pixels of sky: 800 by 250 gives 222.
    int stars = img.Width() * horizonY / 900;
    for (int i = 0; i < stars; ++i) {
        // Position, brightness and kind come from one random sequence, so adding or reordering a
        // draw changes the stars after it. Heights stop at 85 percent of the way down, which keeps
        // the fade at 0.15 or more.
        float x = rng.Unit() * img.Width(), y = rng.Unit() * horizonY * 0.85f;
        float bright = 0.3f + 0.7f * rng.Unit();
        float fade = 1.0f - y / horizonY;  // fewer and fainter towards the city's haze
        int a = (int)(255 * bright * fade);
        if (rng.Unit() < 0.08f) img.FillCircle(x, y, 1.3f, WithAlpha(Pal("cream"), a));
        else img.Blend((int)x, (int)y, WithAlpha(Pal("cream"), a));
    }
}

// Paints from back to front: glow, far row, near row, stadium, then water. The water comes last
// because it copies the finished rows above baseY, so the sky must also be drawn before this call.
// Everything from baseY down is overwritten.
void DrawSkyline(Image& img, int baseY, float stadiumX, unsigned seed) {
    DetailRng rng(seed);
    // The stadium's light on the sky first, so the city stands in front of it.
    img.RadialGlow(stadiumX, (float)baseY - 40, 260, Pal("glow", 120));
    img.RadialGlow(stadiumX, (float)baseY - 60, 140, Pal("floodlight", 70));
    // Two rows of buildings: the far one lighter and lower.
    for (int row = 0; row < 2; ++row) {
        Argb body = row == 0 ? MixArgb(Pal("stand"), Pal("dusk"), 0.45f) : Pal("stand");
        // Starts up to 30 pixels left of the picture, so the first building can be cut by the
        // edge.
        int x = -rng.Range(0, 30);
        while (x < img.Width()) {
            int w = rng.Range(26, 70);
            int h = row == 0 ? rng.Range(40, 120) : rng.Range(60, 170);
            // Keep the stadium's site clear in the near row.
            if (row == 1 && std::fabs(x + w / 2.0f - stadiumX) < 150) h = rng.Range(20, 45);
            int top = baseY - h;
            img.FillRect(x, top, x + w, baseY, body);
            // About a quarter of the buildings carry a mast two pixels wide.
            if (rng.Unit() < 0.25f) img.FillRect(x + w / 2 - 1, top - rng.Range(8, 26), x + w / 2 + 1, top, body);
            if (row == 1) {
                for (int wy = top + 6; wy < baseY - 6; wy += 9)
                    for (int wx = x + 5; wx < x + w - 5; wx += 8)
                        if (rng.Unit() < 0.22f) img.FillRect(wx, wy, wx + 3, wy + 4, Pal("window", rng.Range(120, 230)));
            }
            x += w + rng.Range(0, 6);
        }
    }
    // The stadium: a bowl whose inner rim glows, with four floodlight towers.
    float bw = 140, top = (float)baseY - 58;
    std::vector<PointF> bowl = {{stadiumX - bw, (float)baseY}, {stadiumX - bw + 26, top},
                                {stadiumX + bw - 26, top}, {stadiumX + bw, (float)baseY}};
    img.FillPolygon(bowl, Pal("stand"));
    for (int tier = 0; tier < 3; ++tier) {
        // Insets of 30, 24 and 18 keep the tiers inside the bowl's slanted sides, which at those
        // heights are about 21.5, 15 and 9 pixels in.
        float y = top + 10 + tier * 14, inset = 30 - tier * 6;
        img.Line(stadiumX - bw + inset, y, stadiumX + bw - inset, y, 2, Pal("glow", 150 - tier * 40));
    }
    img.Line(stadiumX - bw + 26, top, stadiumX + bw - 26, top, 3, Pal("floodlight", 220));
    for (int i = 0; i < 4; ++i) {
        float tx = stadiumX - bw + 16 + i * (2 * bw - 32) / 3.0f;
        // The two inner towers stand 18 pixels taller than the outer ones.
        float head = (float)baseY - 150 + (i == 0 || i == 3 ? 10 : -8);
        img.Line(tx, top + 8, tx, head, 3, Pal("stand"));
        img.RadialGlow(tx, head - 4, 70, Pal("floodlight", 120));
        img.FillRect((int)tx - 11, (int)head - 10, (int)tx + 11, (int)head, Pal("stand"));
        for (int ly = 0; ly < 2; ++ly)
            for (int lx = 0; lx < 4; ++lx)
                img.FillRect((int)tx - 9 + lx * 5, (int)head - 9 + ly * 5, (int)tx - 6 + lx * 5,
                             (int)head - 6 + ly * 5, Pal("floodlight"));
    }
    // Still water in front of the city, holding a rippled reflection of it.
    const int h = img.Height();
    for (int y = baseY; y < h; ++y) {
        int depth = y - baseY;
        // Mirrors about the shoreline: row baseY reads baseY - 1, and ten rows lower reads baseY -
        // 11. The source is always above baseY, so water already painted is never reflected again.
        int src = baseY - 1 - depth;
        float fade = 0.55f * (1.0f - (float)depth / (h - baseY));
        // Moves the whole row sideways by up to 3 pixels, which makes the ripple; the column is
        // clamped below so that At stays within the picture.
        int shift = (int)std::lround(3.0f * std::sin(depth * 0.7f));
        for (int x = 0; x < img.Width(); ++x) {
            Argb water = MixArgb(Pal("stand"), Pal("ink"), (float)depth / (h - baseY));
            img.Set(x, y, water);
            // Where the water is deeper than the picture above it, there is nothing to mirror and
            // the plain water colour stays.
            if (src >= 0) {
                int sx = std::min(img.Width() - 1, std::max(0, x + shift));
                img.Blend(x, y, img.At(sx, src), fade);
            }
        }
    }
    img.Line(0, (float)baseY, (float)img.Width(), (float)baseY, 1, Pal("glow", 90));
}

void DrawPitchPerspective(Image& img, int topY) {
    // Ground points (x across, z away from the eye) seen from a raised eye: the pitch is
    // 1000 units wide and runs from z 600 at the picture's bottom edge to 2600 at topY.
    const float zNear = 600.0f, zFar = 2600.0f, h = (float)img.Height();
    // Solves horizon + k / z so that zNear falls on the bottom edge and zFar on topY. With height
    // 600 and topY 268, k is 258960 and the horizon 168.4: z 600 gives 600 and z 2600 gives 268.
    // topY must be above the bottom edge.
    const float k = (h - topY) / (1.0f / zNear - 1.0f / zFar);
    const float horizon = topY - k / zFar;
    const float cx = img.Width() / 2.0f, spread = 560.0f;
    auto at = [&](float x, float z) { return PointF{cx + x * spread / z, horizon + k / z}; };
    const int stripes = 10;
    for (int i = 0; i < stripes; ++i) {
        // Each stripe is 200 units deep on the ground, so on the screen they grow towards the
        // viewer: in that example from about 8 pixels for the farthest to 108 for the nearest.
        float z0 = zFar - (zFar - zNear) * i / stripes, z1 = zFar - (zFar - zNear) * (i + 1) / stripes;
        img.FillPolygon({at(-520, z0), at(520, z0), at(520, z1), at(-520, z1)}, Pal(i % 2 ? "pitch" : "pitchDark"));
    }
    auto groundLine = [&](float x0, float z0, float x1, float z1) {
        PointF a = at(x0, z0), b = at(x1, z1);
        // The nearer end sets the width of the whole line: 3 pixels at z 600, never under 1 in the
        // distance.
        float width = std::max(1.0f, 3.0f * zNear / std::min(z0, z1));
        img.Line(a.x, a.y, b.x, b.y, width, Pal("chalk", 220));
    };
    // The lines lie 40 units inside the grass, at the far end and at both sides.
    groundLine(-480, zFar - 40, 480, zFar - 40);
    groundLine(-480, zFar - 40, -480, zNear);
    groundLine(480, zFar - 40, 480, zNear);
    float mid = (zFar + zNear) / 2;
    groundLine(-480, mid, 480, mid);
    const int segments = 48;
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments;
        // Each short piece of the centre circle is projected on its own, so the circle flattens
        // with the perspective and its line thickens towards the viewer.
        groundLine(150 * std::cos(a0), mid + 150 * std::sin(a0), 150 * std::cos(a1), mid + 150 * std::sin(a1));
    }
    // The far penalty area.
    groundLine(-220, zFar - 40, -220, zFar - 300);
    groundLine(220, zFar - 40, 220, zFar - 300);
    groundLine(-220, zFar - 300, 220, zFar - 300);
}
