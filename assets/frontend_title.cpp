// The art and page of the title menu: its background, sliding logo, side strips, turning
// emblem, the six items in their selected and unselected looks for both language sets, the
// frame with the help panel, and the help lines of each item.
#include <algorithm>
#include <cmath>
#include <string>

#include "assets/generator.h"
#include "assets/look.h"
#include "assets/out_files.h"
#include "assets/page_writer.h"
#include "assets/sprite_writer.h"
#include "assets/text_encoding.h"
#include "assets/zef_writer.h"
#include "core/kit/colour_keys.h"

namespace {

constexpr float kPi = 3.14159265f;

// The items in menu order: name as shown in the Simplified set, and a small English tag
// that both sets share.
struct MenuItem {
    const char* name;
    const char* tag;
};
constexpr MenuItem kItems[6] = {
    {"表演赛", "EXHIBITION"}, {"新的故事", "NEW STORY"}, {"读取进度", "LOAD GAME"},
    {"局域网对战", "LAN GAME"}, {"游戏设置", "OPTIONS"},  {"离开游戏", "QUIT"},
};
// The file of each item's picture in the sheet's extra slots (items 0 to 4); item 5 is the
// sheet's own texture.
const char* const kSelectedFrames[5] = {"mm1.bmp", "mm2.bmp", "mm3.bmp", "mm8.bmp", "mm5.bmp"};
const char* const kOtherFrames[5] = {"mm11.bmp", "mm22.bmp", "mm33.bmp", "mm88.bmp", "mm55.bmp"};

struct SetFolders {
    TextSet set;
    const char* gameFolder;  // as the game names the files: "gbui\" or "ui\"
    const char* diskFolder;  // the texture names the sheets carry
};
constexpr SetFolders kSets[2] = {
    {TextSet::Simplified, "gbui\\", "GBUI/"},
    {TextSet::Traditional, "ui\\", "UI/"},
};

// ---- Background and logo ----------------------------------------------------------------

// The stadium at night from high in the stands, darker down the middle where the items are.
bool WriteBackground(const AssetContext& ctx) {
    Image img;
    if (!BlankPictureFor(ctx, "UI\\mm_bg.zef", &img, Pal("ink"))) return false;
    DrawNightSky(img, 250, 21);
    DrawSkyline(img, 250, 640, 29);
    img.FillRect(0, 250, 800, 600, Pal("pitchDark"));
    DrawPitchPerspective(img, 268);
    // Floodlight beams from the two near towers down onto the pitch.
    for (float side : {-1.0f, 1.0f}) {
        float x = 400 + side * 380;
        img.FillPolygon({{x, 20}, {x - side * 40, 20}, {400 - side * 60, 600}, {400 + side * 140, 600}}, Pal("floodlight", 18));
        img.RadialGlow(x, 30, 120, Pal("floodlight", 120));
        img.RadialGlow(x, 30, 40, Pal("floodlight", 230));
    }
    // The items' column sinks into shadow; the edges stay lit for the strips.
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) {
            float dx = std::fabs(x - 400.0f) / 230.0f;
            float column = std::max(0.0f, 1.0f - dx * dx) * (y > 100 ? 0.62f : 0.62f * y / 100.0f);
            float dy = (y - 300) / 300.0f, ex = (x - 400) / 400.0f;
            float vignette = std::max(0.0f, ex * ex + dy * dy - 0.45f) * 0.6f;
            img.Blend(x, y, Pal("ink"), std::min(0.85f, column + vignette));
        }
    return WriteSprite(ctx, "UI\\mm_bg.zef", "UI/mm_bg.dds", img);
}

// The game's name with a ball, laid out where the slide ends; it starts eight units left.
bool WriteLogo(const AssetContext& ctx) {
    Image img;
    if (!BlankPictureFor(ctx, "UI\\mm_t.zef", &img)) return false;
    const float h = (float)img.Height();
    img.RadialGlow(78, h / 2, 70, Pal("gold", 70));
    DrawBall(img, 78, h / 2, 38);
    img.StrokeCircle(78, h / 2, 46, 3, Pal("gold"));
    TextStyle name = TitleStyle(64);
    name.letterSpacing = 6;
    name.boldness = 3;
    name.outlineWidth = 4;
    if (!img.Text("VARNELIA", 140, 10, name)) return Fail("cannot render the title logo");
    TextStyle tag = BodyStyle(16);
    tag.letterSpacing = 7;
    tag.colour = Pal("cream", 230);
    img.Line(142, 84, 540, 84, 2, Pal("goldDeep"));
    if (!img.Text("SIX-A-SIDE FOOTBALL", 144, 88, tag)) return Fail("cannot render the title logo's tag");
    return WriteSprite(ctx, "UI\\mm_t.zef", "UI/mm_t.dds", img);
}

// ---- Strips and emblem: sheets drawn in units, not laid out on pixels ---------------------

// Both are drawn adding their colour, so black adds nothing: their black ground is made
// transparent, which also keeps it out of the depth buffer and lets the game leave it undrawn.
void ClearBlack(Image* img) {
    for (int y = 0; y < img->Height(); ++y)
        for (int x = 0; x < img->Width(); ++x)
            if (img->At(x, y) == 0xff000000u) img->Set(x, y, 0);
}

// One side strip: 3 by 16 units, drawn five times a side 16 units apart while it scrolls, so
// its pattern repeats exactly once over its height. Additive: black adds nothing.
bool WriteStrips(const AssetContext& ctx) {
    const int w = 48, h = 256;
    Image img(w, h, 0xff000000);
    for (int y = 0; y < h; ++y) {
        float pulse = 0.5f + 0.5f * std::cos(2 * kPi * y / h);
        img.FillRect(w / 2 - 1, y, w / 2 + 1, y + 1, MixArgb(Pal("panelLine"), Pal("teamBlue"), pulse));
    }
    for (int k = 0; k < 4; ++k) {  // chevrons pointing up, a quarter of the height apart
        float cy = 32 + 64.0f * k;
        img.Line(8, cy + 10, w / 2.0f, cy - 6, 3, Pal("panelLine"));
        img.Line(w - 8.0f, cy + 10, w / 2.0f, cy - 6, 3, Pal("panelLine"));
        img.FillCircle(w / 2.0f, cy + 20, 2.5f, Pal("gold"));
    }
    ClearBlack(&img);
    if (!WriteFrame(ctx, "UI/ht.dds", img, kBlackKey)) return false;
    ZefFile zef;
    zef.parts.push_back(PictureQuad(-1.5f, 1.5f, -8.0f, 8.0f, "UI/ht.dds"));
    return WriteZef(ctx, "UI\\ht.zef", zef);
}

// The emblem turned behind the menu: a ring of twelve marks about a ball, lit only by its
// glow (a fifth and a tenth of its colour), so it is drawn bright. The near one stands in
// front of the menu's frame in depth, so it is kept to 14 units, inside the frame's corners.
bool WriteEmblem(const AssetContext& ctx) {
    const int s = 256;
    const float c = s / 2.0f;
    Image img(s, s, 0xff000000);
    img.StrokeCircle(c, c, 118, 6, Pal("floodlight"));
    img.StrokeCircle(c, c, 100, 2, Pal("gold"));
    for (int i = 0; i < 12; ++i) {
        float a = i * kPi / 6;
        float x = c + 109 * std::sin(a), y = c - 109 * std::cos(a);
        img.FillCircle(x, y, 5, Pal(i % 2 ? "teamBlue" : "teamRed"));
        img.Line(c + 60 * std::sin(a), c - 60 * std::cos(a), c + 92 * std::sin(a), c - 92 * std::cos(a), 2,
                 Pal("chalk", 200));
    }
    DrawBall(img, c, c, 50);
    ClearBlack(&img);
    if (!WriteFrame(ctx, "UI/cr.dds", img, kBlackKey)) return false;
    ZefFile zef;
    zef.parts.push_back(PictureQuad(-7.0f, 7.0f, -7.0f, 7.0f, "UI/cr.dds"));
    return WriteZef(ctx, "UI\\cr.zef", zef);
}

// ---- Items -------------------------------------------------------------------------------

// One item in its band: the selected look is lit gold with dark text, the others a quiet
// panel with cream text. The picture covers item 0's band; the sheet is drawn 1.5 units
// lower for each next item, which lands on that item's band.
bool ItemPicture(const AssetContext& ctx, TextSet set, int item, bool selected, const Image& blank, Image* out) {
    Image img = blank;
    const float w = (float)img.Width(), h = (float)img.Height();
    DrawMenuItemPlate(img, selected);
    if (selected) DrawBall(img, 26, h / 2, 12);
    std::string name;
    if (!TextForSet(ctx, set, kItems[item].name, &name)) return false;
    if (!DrawMenuItemTexts(img, name, (int)(w / 2) - 20, kItems[item].tag, selected))
        return Fail(std::string("cannot render the item ") + kItems[item].tag);
    *out = img;
    return true;
}

bool WriteItemSheets(const AssetContext& ctx, const SetFolders& f) {
    for (bool selected : {true, false}) {
        const std::string sheet = std::string(f.gameFolder) + (selected ? "mms1.zef" : "mms2.zef");
        Image blank;
        if (!BlankPictureFor(ctx, sheet, &blank)) return false;
        // A ".bmp" has no alpha: its soft edges are set over the background's dark blue.
        TextureOptions opts;
        opts.matte = Pal("ink");
        for (int item = 0; item < 6; ++item) {
            Image img;
            if (!ItemPicture(ctx, f.set, item, selected, blank, &img)) return false;
            bool ok = item == 5
                          ? WriteSprite(ctx, sheet, std::string(f.diskFolder) + (selected ? "mms1.dds" : "mms2.dds"), img)
                          : WriteFrame(ctx, std::string(f.gameFolder) + (selected ? kSelectedFrames : kOtherFrames)[item],
                                       img, kArtKey, opts);
            if (!ok) return false;
        }
    }
    return true;
}

// ---- Frame -------------------------------------------------------------------------------

// Corner brackets around the menu's column (the LAN menu's items sit inside it too) and the
// panel that holds the selected item's two help lines, drawn at (433, 556) and (433, 576).
bool WriteFrameSheet(const AssetContext& ctx, const SetFolders& f) {
    const std::string sheet = std::string(f.gameFolder) + "tk1io.zef";
    Image img;
    if (!BlankPictureFor(ctx, sheet, &img)) return false;
    SpriteLayout l;
    if (!FindSpriteLayout(ctx, sheet, &l)) return false;
    auto px = [&](float x) { return x - l.rect.left; };
    auto py = [&](float y) { return y - l.rect.top; };
    const float left = px(206), right = px(592), top = py(123), bottom = py(528), arm = 40;
    for (float x : {left, right})
        for (float y : {top, bottom}) {
            float sx = x == left ? 1.0f : -1.0f, sy = y == top ? 1.0f : -1.0f;
            img.Line(x, y, x + sx * arm, y, 3, Pal("gold", 220));
            img.Line(x, y, x, y + sy * arm, 3, Pal("gold", 220));
            img.FillCircle(x, y, 4, Pal("floodlight"));
        }
    // The help panel with its tab.
    const float pl = px(424), pt = py(551), pr = px(796), pb = py(598);
    DrawPanel(img, pl, pt, pr, pb, 8, 215);
    // The tab stops on the panel's border: the first line's yellow starts 6 pixels under it.
    FillRoundedGradient(img, pl + 6, pt - 22, pl + 78, pt + 1, 6, Pal("gold"), Pal("goldDeep"));
    std::string label;
    if (!TextForSet(ctx, f.set, "说明", &label)) return false;
    TextStyle tab = HeadingStyle(16);
    tab.colour = Pal("shade");
    tab.shadow = 0;
    tab.align = Align::Center;
    tab.letterSpacing = 6;
    if (!img.Text(label, (int)(pl + 42), (int)(pt - 20), tab)) return Fail("cannot render the help panel's tab");
    return WriteSprite(ctx, sheet, std::string(f.diskFolder) + "tk1io.dds", img);
}

}  // namespace

bool GenerateTitleMenu(const AssetContext& ctx) {
    if (!LoadPalette(ctx)) return false;
    if (!WriteBackground(ctx) || !WriteLogo(ctx) || !WriteStrips(ctx) || !WriteEmblem(ctx)) return false;
    for (const SetFolders& f : kSets)
        if (!WriteItemSheets(ctx, f) || !WriteFrameSheet(ctx, f)) return false;
    return WritePage(ctx, "tk1_help");
}
