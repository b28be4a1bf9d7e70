// The item screen's art and pages: the background with the grid's board, the hero's face
// sheet (its reactions are his dialogue portraits "dlg/host/host1.bmp" to "host5.bmp", the
// sheet's own picture a sixth), the speech box with the stat board, the sixteen item pictures (boots,
// socks, headbands and gloves in the grades C, B, A and S) and the closed look, the cursor
// in its three blink pictures, the equipped mark and the button panel in both sets.
#include <cmath>
#include <string>
#include <vector>

#include "assets/generator.h"
#include "assets/image.h"
#include "assets/look.h"
#include "assets/out_files.h"
#include "assets/page_writer.h"
#include "assets/sprite_writer.h"
#include "assets/text_encoding.h"
#include "assets/texture_writer.h"
#include "core/kit/colour_keys.h"

namespace {

constexpr int kItemSize = 144;  // twice the grid cell, so the enlarged item stays sharp
constexpr float kPi = 3.14159265f;

// The ranks' colours as the hub shows the letters.
constexpr Argb kRankColour[4] = {0xff00ff22, 0xffffff00, 0xffff6600, 0xffff78c7};
constexpr const char* kRankLetter[4] = {"C", "B", "A", "S"};

// Tier looks: the tile behind the item and the item's main and accent colours.
struct Tier {
    Argb tileTop, tileBottom, rim;
};
constexpr Tier kTiers[4] = {
    {0xff5a3a22, 0xff3a2414, 0xffc8894a},  // C: bronze
    {0xff4a5668, 0xff2a3240, 0xffd8e0ec},  // B: silver
    {0xff6a4e14, 0xff3e2c08, 0xfff2c14e},  // A: gold
    {0xff4a2468, 0xff24103a, 0xffff9ae0},  // S: rainbow rim on violet
};

std::vector<PointF> Ellipse(float cx, float cy, float rx, float ry, int steps, bool reverse = false) {
    std::vector<PointF> p;
    for (int i = 0; i <= steps; ++i) {
        const float a = 2 * kPi * (float)(reverse ? steps - i : i) / (float)steps;
        p.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return p;
}

// A ring as one contour (outer round, then the inner one back), for the non-zero fill.
std::vector<PointF> EllipseRing(float cx, float cy, float rx, float ry, float thickness) {
    std::vector<PointF> p = Ellipse(cx, cy, rx, ry, 48);
    std::vector<PointF> in = Ellipse(cx, cy, rx - thickness, ry - thickness, 48, true);
    p.insert(p.end(), in.begin(), in.end());
    return p;
}

void Tile(Image& img, int tier) {
    const Tier& t = kTiers[tier];
    const float s = (float)img.Width();
    img.FillRoundedRect(0, 0, s, s, 16, t.rim);
    Image inner((int)s - 8, (int)s - 8, 0);
    inner.VerticalGradient(0, 0, inner.Width(), inner.Height(), t.tileTop, t.tileBottom);
    Image clip((int)s - 8, (int)s - 8, 0);
    clip.FillRoundedRect(0, 0, s - 8, s - 8, 12, 0xffffffff);
    for (int y = 0; y < inner.Height(); ++y)
        for (int x = 0; x < inner.Width(); ++x) inner.Set(x, y, WithAlpha(inner.At(x, y), AlphaOf(clip.At(x, y))));
    img.Draw(inner, 4, 4);
    img.RadialGlow(s / 2, s * 0.45f, s * 0.45f, WithAlpha(t.rim, tier == 3 ? 110 : 70));
    if (tier == 3) {
        // The S grade's rim in the colours of a rainbow.
        static const Argb kBands[] = {0xffff5050, 0xffffa040, 0xfffff060, 0xff60e070, 0xff50a0ff, 0xffb070ff};
        for (int i = 0; i < 6; ++i) img.StrokeRoundedRect(1.5f + i * 0.5f, 1.5f + i * 0.5f, s - 1.5f - i * 0.5f, s - 1.5f - i * 0.5f, 16, 0.8f, kBands[i]);
    }
}

// The grade letter in a badge at the bottom left.
bool GradeBadge(Image& img, int tier) {
    img.FillCircle(22, (float)img.Height() - 22, 15, Pal("shade", 220));
    img.StrokeCircle(22, (float)img.Height() - 22, 15, 2, kTiers[tier].rim);
    TextStyle st = BodyStyle(20);
    st.colour = kRankColour[tier];
    st.align = Align::Center;
    st.boldness = 1;
    return img.Text(kRankLetter[tier], 22, img.Height() - 34, st);
}

// Boots, toe to the right: the upper, the sole and its studs, the laces and the grade's mark.
void Boot(Image& img, int tier) {
    static const Argb kUpper[4] = {0xffe8e8e0, 0xff3a8ee8, 0xff202020, 0xfff2c14e};
    static const Argb kAccent[4] = {0xff909090, 0xffd8f0ff, 0xffffe040, 0xffffffff};
    const Argb upper = kUpper[tier], accent = kAccent[tier];
    const std::vector<PointF> shape = {{28, 44}, {60, 40}, {66, 56}, {96, 66}, {120, 76}, {128, 92}, {124, 100}, {26, 100}, {24, 70}};
    img.FillPolygon({{30, 48}, {62, 44}, {68, 60}, {98, 70}, {122, 80}, {130, 96}, {126, 104}, {28, 104}}, Pal("shade", 160));
    img.FillPolygon(shape, upper);
    img.FillPolygon({{28, 44}, {60, 40}, {62, 46}, {30, 50}}, MixArgb(upper, 0xff000000, 0.35f));  // the collar
    img.FillRoundedRect(22, 98, 130, 108, 4, MixArgb(upper, 0xff000000, 0.6f));
    for (float x : {36.0f, 56.0f, 92.0f, 114.0f}) img.FillRoundedRect(x, 106, x + 8, 116, 2, 0xffd0d0d0);
    for (int i = 0; i < 4; ++i) img.Line(66.0f + 8 * i, 58.0f + 3 * i, 72.0f + 8 * i, 70.0f + 3 * i, 2.5f, accent);
    if (tier == 1) {  // wind
        for (int i = 0; i < 3; ++i) img.Line(8, 62.0f + 12 * i, 24, 62.0f + 12 * i, 3, WithAlpha(0xffd8f0ff, 200));
    } else if (tier == 2) {  // a lightning bolt on the side
        img.FillPolygon({{52, 62}, {70, 62}, {60, 78}, {74, 78}, {46, 98}, {56, 82}, {44, 82}}, accent);
    } else if (tier == 3) {  // a wing at the heel
        for (int i = 0; i < 3; ++i)
            img.FillPolygon({{30, 58.0f + 10 * i}, {6, 44.0f + 12 * i}, {12, 56.0f + 12 * i}, {30, 66.0f + 10 * i}}, 0xffffffff);
    } else {
        img.Line(34, 86, 118, 86, 3, accent);
    }
}

// A long sock, foot to the right: the cuff, its stripes and the grade's pattern.
void Sock(Image& img, int tier) {
    static const Argb kBody[4] = {0xfff0efe8, 0xff2e8a55, 0xffd8514a, 0xff3a2a8a};
    static const Argb kStripe[4] = {0xffc0c0b8, 0xffffffff, 0xfff6f0dd, 0xfff2c14e};
    const Argb body = kBody[tier], stripe = kStripe[tier];
    const std::vector<PointF> shape = {{48, 16}, {90, 16}, {90, 84}, {114, 88}, {128, 102}, {120, 122}, {64, 124}, {46, 110}};
    std::vector<PointF> shadow = shape;
    for (PointF& p : shadow) p.x += 3, p.y += 3;
    img.FillPolygon(shadow, Pal("shade", 150));
    img.FillPolygon(shape, body);
    img.FillRect(48, 16, 90, 32, MixArgb(body, 0xff000000, 0.25f));
    img.FillRect(48, 40, 90, 46, stripe);
    img.FillRect(48, 52, 90, 58, stripe);
    img.FillCircle(118, 110, 6, MixArgb(body, 0xff000000, 0.3f));  // the toe
    img.FillCircle(54, 114, 7, MixArgb(body, 0xff000000, 0.3f));   // the heel
    if (tier == 1) {  // grip dots under the foot
        for (int i = 0; i < 6; ++i) img.FillCircle(66.0f + 9 * i, 118, 2, 0xffffffff);
    } else if (tier == 2) {  // a whirl
        for (int i = 0; i < 3; ++i) img.StrokeCircle(69, 72, 5.0f + 5 * i, 2, WithAlpha(stripe, 220 - 50 * i));
    } else if (tier == 3) {  // stars
        for (auto [x, y] : {std::pair{60.0f, 70.0f}, {78.0f, 92.0f}, {100.0f, 106.0f}, {74.0f, 66.0f}}) {
            std::vector<PointF> star;
            for (int k = 0; k < 10; ++k) {
                const float a = kPi / 5 * (float)k - kPi / 2, r = k % 2 ? 2.5f : 6.0f;
                star.push_back({x + r * std::cos(a), y + r * std::sin(a)});
            }
            img.FillPolygon(star, stripe);
        }
    }
}

// A headband seen from the front and a little above, its knot and tails on the right.
void Headband(Image& img, int tier) {
    static const Argb kBand[4] = {0xfff0efe8, 0xffd8514a, 0xff4f9be8, 0xff9ad8ff};
    const Argb band = kBand[tier], dark = MixArgb(band, 0xff000000, 0.35f);
    img.FillPolygon(EllipseRing(72, 70, 54, 30, 14), Pal("shade", 120));
    img.FillPolygon(EllipseRing(70, 66, 54, 30, 14), band);
    img.FillPolygon(EllipseRing(70, 66, 40, 16, 3), dark);  // the inside of the band
    // Knot and tails.
    img.FillCircle(122, 70, 8, dark);
    img.FillPolygon({{122, 70}, {134, 108}, {126, 112}, {116, 76}}, band);
    img.FillPolygon({{122, 70}, {116, 116}, {106, 114}, {114, 72}}, band);
    if (tier == 1) {
        img.FillCircle(70, 90, 7, 0xffffffff);
    } else if (tier == 2) {  // an eye
        img.FillPolygon(Ellipse(70, 88, 14, 7, 24), 0xffffffff);
        img.FillCircle(70, 88, 5, 0xff1c3c6c);
        img.FillCircle(71, 87, 1.5f, 0xffffffff);
    } else if (tier == 3) {  // a cloud and a wing
        for (auto [x, r] : {std::pair{60.0f, 7.0f}, {70.0f, 9.0f}, {80.0f, 7.0f}}) img.FillCircle(x, 89, r, 0xffffffff);
        img.FillPolygon({{20, 62}, {4, 48}, {10, 64}, {2, 66}, {20, 74}}, 0xffffffff);
    }
}

// A keeper's glove, fingers up: palm, fingers, thumb, the cuff and its strap.
void Glove(Image& img, int tier) {
    static const Argb kPalm[4] = {0xffd8c8a0, 0xff3a9a50, 0xff8a96a6, 0xfff2c14e};
    static const Argb kCuff[4] = {0xffa89870, 0xffffffff, 0xff4a5668, 0xffb9801c};
    const Argb palm = kPalm[tier], cuff = kCuff[tier];
    img.FillRoundedRect(47, 57, 103, 115, 10, Pal("shade", 150));
    static const float kTop[4] = {30, 20, 24, 34};
    for (int i = 0; i < 4; ++i) img.FillRoundedRect(44.0f + 14 * i, kTop[i], 57.0f + 14 * i, 70, 6, palm);
    img.FillRoundedRect(44, 52, 100, 112, 10, palm);
    img.FillPolygon({{46, 82}, {22, 62}, {26, 52}, {34, 52}, {54, 70}}, palm);
    for (int i = 1; i < 4; ++i) img.Line(44.0f + 14 * i, 40, 44.0f + 14 * i, 66, 1.5f, MixArgb(palm, 0xff000000, 0.3f));
    img.FillRoundedRect(42, 104, 102, 128, 5, cuff);
    img.FillRect(42, 112, 102, 118, MixArgb(cuff, 0xff000000, 0.35f));
    if (tier == 1) {
        img.FillRoundedRect(58, 78, 88, 92, 4, 0xffffffff);
    } else if (tier == 2) {  // rivets
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) img.FillCircle(56.0f + 16 * c, 70.0f + 18 * r, 3, 0xffd8e0ec);
    } else if (tier == 3) {  // the glow of the hand of god
        img.RadialGlow(72, 76, 40, WithAlpha(0xfffff4d6, 150));
        img.StrokeCircle(72, 80, 14, 2, 0xffffffff);
    }
}

bool WriteItemPictures(const AssetContext& ctx) {
    void (*const kDraw[4])(Image&, int) = {Boot, Sock, Headband, Glove};
    TextureOptions opts;
    opts.matte = Pal("panel");
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            Image img(kItemSize, kItemSize, 0);
            Tile(img, column);
            kDraw[row](img, column);
            if (!GradeBadge(img, column)) return Fail("cannot render an item's grade");
            if (!WriteFrame(ctx, "item/" + std::to_string(4 * row + column + 1) + ".bmp", img, kArtKey, opts)) return false;
        }
    // The sheet's own picture: the closed look, a padlock on a dark tile.
    Image closed(kItemSize, kItemSize, 0);
    const float s = (float)kItemSize;
    closed.FillRoundedRect(0, 0, s, s, 16, Pal("panelLine", 200));
    closed.FillRoundedRect(4, 4, s - 4, s - 4, 12, Pal("ink", 245));
    closed.StrokeCircle(s / 2, 58, 20, 8, Pal("panelLine"));
    closed.FillRoundedRect(40, 58, s - 40, 112, 8, Pal("panelLight"));
    closed.StrokeRoundedRect(40, 58, s - 40, 112, 8, 2, Pal("panelLine"));
    TextStyle q = HeadingStyle(40);
    q.align = Align::Center;
    q.colour = Pal("cream", 230);
    if (!closed.Text("?", (int)(s / 2), 63, q)) return Fail("cannot render the closed item's mark");
    return WriteSprite(ctx, "item\\item.zef", "item/item.dds", closed);
}

bool WriteCursorAndMark(const AssetContext& ctx) {
    Image blank;
    if (!BlankPictureFor(ctx, "item\\itar.zef", &blank)) return false;
    const float w = (float)blank.Width(), h = (float)blank.Height();
    // Three pictures of one blink: bright, softer, and the sheet's own, faintest.
    auto Frame = [&](Argb rim, int glow) {
        Image img = blank;
        img.StrokeRoundedRect(3, 3, w - 3, h - 3, 12, 5, rim);
        if (glow) img.StrokeRoundedRect(1, 1, w - 1, h - 1, 14, 2, WithAlpha(Pal("floodlight"), glow));
        return img;
    };
    if (!WriteFrame(ctx, "item/itar2.bmp", Frame(Pal("gold"), 230), kArtKey) ||
        !WriteFrame(ctx, "item/itar3.bmp", Frame(MixArgb(Pal("gold"), Pal("floodlight"), 0.5f), 140), kArtKey) ||
        !WriteSprite(ctx, "item\\itar.zef", "item/itar.dds", Frame(Pal("goldDeep"), 0)))
        return false;

    Image mark;
    if (!BlankPictureFor(ctx, "item\\equ.zef", &mark)) return false;
    const float m = (float)mark.Width();
    mark.FillCircle(m / 2, m / 2, m / 2 - 0.5f, Pal("shade", 230));
    mark.FillCircle(m / 2, m / 2, m / 2 - 2.5f, Pal("teamRed"));
    TextStyle e = BodyStyle(18);
    e.align = Align::Center;
    e.colour = 0xffffffff;
    e.boldness = 1;
    if (!mark.Text("E", (int)(m / 2), 4, e)) return Fail("cannot render the equipped mark");
    return WriteSprite(ctx, "item\\equ.zef", "item/equ.dds", mark);
}

// The board behind the grid with the grade of each column above it, the case of the
// enlarged item, the title; the face's back and the boxes are sprites of their own.
bool WriteBackground(const AssetContext& ctx) {
    Image img;
    if (!BlankPictureFor(ctx, "UI\\sbg.zef", &img, Pal("night"))) return false;
    const int w = img.Width(), h = img.Height();
    img.VerticalGradient(0, 0, w, h, Pal("night"), Pal("dusk"));
    for (int x = -h; x < w; x += 28) img.Line((float)x, (float)h, (float)(x + h), 0, 1, WithAlpha(Pal("panelLine"), 22));
    img.VerticalGradient(0, 0, w, 54, Pal("ink", 230), WithAlpha(Pal("ink"), 0));
    TextStyle title = TitleStyle(36);
    title.letterSpacing = 6;
    if (!img.Text("ITEMS", 34, 10, title)) return Fail("cannot render the item screen's title");
    DrawPanel(img, 428, 30, 758, 378, 12, 230);
    for (int c = 0; c < 4; ++c) {
        const int x = 477 + 77 * c;
        TextStyle g = HeadingStyle(20);
        g.align = Align::Center;
        g.colour = kRankColour[c];
        g.boldness = 1;
        if (!img.Text(kRankLetter[c], x, 35, g)) return Fail("cannot render a column's grade");
        for (int r = 0; r < 4; ++r) {
            const float top = 65.0f + 76.7f * (float)r;
            img.FillRoundedRect((float)x - 36, top, (float)x + 36, top + 72, 10, Pal("ink", 200));
        }
    }
    // The case of the enlarged item.
    img.FillRoundedRect(268, 130, 428, 290, 14, Pal("ink", 150));
    img.RadialGlow(347, 210, 90, WithAlpha(Pal("floodlight"), 60));
    img.StrokeRoundedRect(268, 130, 428, 290, 14, 2, Pal("goldDeep", 200));
    return WriteSprite(ctx, "UI\\sbg.zef", "UI/sbg.dds", img);
}

bool WriteFaceAndBoxes(const AssetContext& ctx) {
    // The sixth reaction: the hero surprised.
    Image face;
    if (!DrawMoodPortrait(ctx, "dlg/host/host6.bmp", 6, &face)) return false;
    if (!WriteSprite(ctx, "UI\\kface.zef", "UI/kface.dds", face)) return false;

    // The hero's speech bubble on the left, its tail up at his face; the stat board on the right.
    // The screen writes the item's name (in light blue, its glyphs on rows 409-423) over the
    // bubble's dark top band and the description under it in black, over cream; on the
    // board, base + bonus = result in white, yellow and red from x 227 on, over near-black.
    Image box;
    if (!BlankPictureFor(ctx, "UI\\kdlg.zef", &box)) return false;
    const float w = (float)box.Width(), h = (float)box.Height();
    constexpr float kBubbleRight = 188, kBoardLeft = 192, kTop = 22;
    constexpr float kBandBottom = 426 - 374;  // the first row of the description's cream
    box.FillPolygon({{96, kTop + 4}, {124, 1}, {132, kTop + 4}}, Pal("goldDeep"));
    box.FillRoundedRect(0, kTop, kBubbleRight, h - 2, 12, Pal("goldDeep", 240));
    box.FillPolygon({{101, kTop + 6}, {122, 7}, {127, kTop + 6}}, Pal("ink"));
    box.FillRoundedRect(3, kTop + 3, kBubbleRight - 3, h - 5, 10, Pal("cream", 250));
    box.FillRoundedRect(3, kTop + 3, kBubbleRight - 3, kBandBottom + 10, 10, Pal("ink", 250));
    box.FillRect(3, (int)kBandBottom, (int)kBubbleRight - 3, (int)kBandBottom + 12, Pal("cream", 250));
    box.FillRoundedRect(kBoardLeft, kTop, w, h - 2, 10, Pal("panelLine", 235));
    box.FillRoundedRect(kBoardLeft + 2, kTop + 2, w - 2, h - 4, 9, Pal("ink", 250));
    for (int j = 0; j < 5; j += 2) box.FillRect((int)kBoardLeft + 6, 35 + 20 * j, (int)w - 8, 55 + 20 * j, Pal("night"));
    // Each block reads base + bonus = result, then the stat's name: a rule after each name
    // (x 423 and 630 on screen) keeps a name from reading as the next block's number, and a
    // finer one before each result (x 301 and 501) keeps the results in a column of their own
    // whatever the width of the bonus.
    for (float x : {401.0f, 608.0f}) box.Line(x, kTop + 8, x, h - 10, 2, WithAlpha(Pal("panelLine"), 170));
    for (float x : {279.5f, 479.5f}) box.Line(x, kTop + 10, x, h - 12, 1, WithAlpha(Pal("panelLine"), 110));
    return WriteSprite(ctx, "UI\\kdlg.zef", "UI/kdlg.dds", box);
}

// The panel under the boxes: the keys, the confirm button and the plate under the score.
bool WriteButtons(const AssetContext& ctx, TextSet set, const char* zef, const char* dds) {
    Image img;
    if (!BlankPictureFor(ctx, zef, &img)) return false;
    const float h = (float)img.Height(), w = (float)img.Width();
    DrawPanel(img, 0, 2, 214, h - 2, 10, 225);
    TextStyle keys = BodyStyle(16);
    keys.colour = Pal("cream");
    std::string line1, line2, confirm;
    if (!TextForSet(ctx, set, "C 装备    V 卸下", &line1) || !TextForSet(ctx, set, "Backspace 返回", &line2) ||
        !TextForSet(ctx, set, "确 定", &confirm))
        return false;
    if (!img.Text(line1, 14, 10, keys) || !img.Text(line2, 14, 34, keys)) return Fail("cannot render the item keys");
    // The confirm button fills its hit band, x 241-448 and y 549-575 on screen.
    img.FillRoundedRect(221, 19, 428, 45, 8, Pal("goldDeep"));
    img.FillRoundedRect(223, 21, 426, 43, 7, Pal("gold"));
    TextStyle label = HeadingStyle(20);
    label.colour = Pal("shade");
    label.shadow = 0;
    label.align = Align::Center;
    if (!img.Text(confirm, 324, 21, label)) return Fail("cannot render the confirm button");
    DrawPanel(img, 440, 2, w - 10, h - 2, 12, 235);
    return WriteSprite(ctx, zef, dds, img);
}

}  // namespace

bool GenerateItemScreen(const AssetContext& ctx) {
    return WriteBackground(ctx) && WriteFaceAndBoxes(ctx) && WriteItemPictures(ctx) && WriteCursorAndMark(ctx) &&
           WriteButtons(ctx, TextSet::Simplified, "GBUI\\tk100io.zef", "GBUI/tk100io.dds") &&
           WriteButtons(ctx, TextSet::Traditional, "item\\tk100io.zef", "item/tk100io.dds") &&
           WritePage(ctx, "tk100_help") && WritePage(ctx, "item_help");
}
