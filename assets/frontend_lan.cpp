// The art of the LAN menu and the two lobbies: the menu's three items in their hovered and
// quiet looks for both language sets, the host lobby's start and back buttons (both sets),
// its line-up panel button and panel, and the join lobby's host row plates, join and
// refresh buttons. The lobbies' background, box and team marks are team select's.
#include <algorithm>
#include <cmath>
#include <string>

#include "assets/generator.h"
#include "assets/look.h"
#include "assets/out_files.h"
#include "assets/sprite_writer.h"
#include "assets/text_encoding.h"
#include "assets/zef_writer.h"
#include "core/kit/colour_keys.h"

namespace {

struct SetFolders {
    TextSet set;
    const char* sheetFolder;    // as the game names the item sheets
    const char* pictureFolder;  // as the game names their pictures and the lobby buttons
    const char* diskFolder;     // the sheets' own textures
};
constexpr SetFolders kSets[2] = {
    {TextSet::Simplified, "GBUI\\", "gbui\\", "GBUI/"},
    {TextSet::Traditional, "UI\\", "ui\\", "UI/"},
};

bool Say(Image& img, const std::string& text, int x, int y, const TextStyle& s) {
    if (!img.Text(text, x, y, s)) return Fail("cannot render '" + text + "'");
    return true;
}

// A text of the set, largest first until it fits the width.
bool SayFitted(Image& img, const std::string& text, int x, int y, int width, TextStyle s) {
    int tw = 0, th = 0;
    while (s.pixelHeight > 10 && img.MeasureText(text, s, &tw, &th) && tw > width) --s.pixelHeight;
    return Say(img, text, x, y, s);
}

// ---- LAN menu items ------------------------------------------------------------------

struct MenuItem {
    const char* name;  // Simplified; the Traditional form comes from the generator's table
    const char* tag;
};
constexpr MenuItem kItems[3] = {{"主持对战", "HOST"}, {"加入对战", "CLIENT"}, {"对战球队", "TEAM EDIT"}};
const char* const kHoveredFrames[2] = {"ntmm1.bmp", "ntmm2.bmp"};
const char* const kQuietFrames[2] = {"ntmm11.bmp", "ntmm22.bmp"};

// The item's little sign at the left of its band: two machines facing each other for Host,
// one reaching towards the other for Client, a shirt for the team.
void DrawItemSign(Image& img, int item, float cx, float cy, Argb c) {
    if (item == 0) {
        img.StrokeRoundedRect(cx - 14, cy - 9, cx - 3, cy + 5, 2, 2, c);
        img.StrokeRoundedRect(cx + 3, cy - 9, cx + 14, cy + 5, 2, 2, c);
        img.Line(cx - 8, cy + 9, cx + 8, cy + 9, 2, c);
        img.FillCircle(cx, cy - 2, 2.5f, c);
    } else if (item == 1) {
        img.StrokeRoundedRect(cx + 2, cy - 9, cx + 14, cy + 5, 2, 2, c);
        img.Line(cx - 14, cy - 2, cx - 1, cy - 2, 2.5f, c);
        img.FillPolygon({{cx - 2, cy - 7}, {cx + 3, cy - 2}, {cx - 2, cy + 3}}, c);
    } else {
        img.FillPolygon({{cx - 6, cy - 10}, {cx + 6, cy - 10}, {cx + 15, cy - 4}, {cx + 11, cy + 1}, {cx + 7, cy - 2},
                         {cx + 7, cy + 11}, {cx - 7, cy + 11}, {cx - 7, cy - 2}, {cx - 11, cy + 1}, {cx - 15, cy - 4}},
                        c);
    }
}

// As the title's items: hovered gold with dark text, quiet a panel with cream text.
bool ItemPicture(const AssetContext& ctx, TextSet set, int item, bool hovered, const Image& blank, Image* out) {
    Image img = blank;
    const float w = (float)img.Width(), h = (float)img.Height();
    DrawMenuItemPlate(img, hovered);
    DrawItemSign(img, item, 34, h / 2, hovered ? Pal("shade") : Pal("panelLine"));
    std::string name;
    if (!TextForSet(ctx, set, kItems[item].name, &name)) return false;
    if (!DrawMenuItemTexts(img, name, (int)(w / 2), kItems[item].tag, hovered))
        return Fail(std::string("cannot render the item ") + kItems[item].tag);
    *out = img;
    return true;
}

bool WriteMenuItems(const AssetContext& ctx, const SetFolders& f) {
    for (bool hovered : {true, false}) {
        const std::string sheet = std::string(f.sheetFolder) + (hovered ? "ntmms1.zef" : "ntmms2.zef");
        Image blank;
        if (!BlankPictureFor(ctx, sheet, &blank)) return false;
        TextureOptions opts;
        opts.matte = Pal("ink");  // a ".bmp" has no alpha: soft edges over the background's blue
        for (int item = 0; item < 3; ++item) {
            Image img;
            if (!ItemPicture(ctx, f.set, item, hovered, blank, &img)) return false;
            const bool ok =
                item == 2 ? WriteSprite(ctx, sheet, std::string(f.diskFolder) + (hovered ? "ntmms1.dds" : "ntmms2.dds"), img)
                          : WriteFrame(ctx, std::string(f.pictureFolder) + (hovered ? kHoveredFrames : kQuietFrames)[item],
                                       img, kArtKey, opts);
            if (!ok) return false;
        }
    }
    return true;
}

// ---- Host lobby ------------------------------------------------------------------------

// A wide button: lit gold when hovered, a panel otherwise, its label centred.
Image WideButton(const Image& blank, const std::string& label, bool lit, bool* ok) {
    Image img = blank;
    const float w = (float)img.Width(), h = (float)img.Height();
    if (lit) {
        img.RadialGlow(w / 2, h / 2, w * 0.5f, Pal("gold", 80));
        FillRoundedGradient(img, 3, 3, w - 3, h - 3, 12, Pal("gold"), Pal("goldDeep"));
        img.StrokeRoundedRect(3, 3, w - 3, h - 3, 12, 2, Pal("floodlight"));
    } else {
        DrawPanel(img, 5, 4, w - 5, h - 4, 10, 240);
    }
    TextStyle s = HeadingStyle(26);
    s.align = Align::Center;
    s.letterSpacing = 6;
    if (lit) {
        s.colour = Pal("shade");
        s.shadow = Pal("floodlight", 160);
    }
    *ok = Say(img, label, (int)(w / 2), (int)(h - 30) / 2, s);
    return img;
}

// Own texture: start while hovered; slot 0 start, slot 1 back hovered, slot 2 back.
bool WriteLobbyButtons(const AssetContext& ctx, const SetFolders& f) {
    const std::string sheet = std::string(f.pictureFolder) + "tk401sel.zef";
    Image blank;
    if (!BlankPictureFor(ctx, sheet, &blank)) return false;
    std::string start, back;
    if (!TextForSet(ctx, f.set, "开始对战", &start) || !TextForSet(ctx, f.set, "返回", &back)) return false;
    bool ok = true;
    const Image startLit = WideButton(blank, start, true, &ok);
    if (!ok) return false;
    const Image startQuiet = WideButton(blank, start, false, &ok);
    if (!ok) return false;
    const Image backLit = WideButton(blank, back, true, &ok);
    if (!ok) return false;
    const Image backQuiet = WideButton(blank, back, false, &ok);
    if (!ok) return false;
    TextureOptions opts;
    opts.matte = Pal("ink");
    const std::string frames = std::string(f.set == TextSet::Simplified ? "gbui/" : "ui/");
    return WriteSprite(ctx, sheet, std::string(f.diskFolder) + "tk401sel.dds", startLit) &&
           WriteFrame(ctx, frames + "tk401sel11.bmp", startQuiet, kArtKey, opts) &&
           WriteFrame(ctx, frames + "tk401sel2.bmp", backLit, kArtKey, opts) &&
           WriteFrame(ctx, frames + "tk401sel22.bmp", backQuiet, kArtKey, opts);
}

// The line-up panel's button: a list sign and "LINE-UP"; the open look (slot 0) is lit.
bool WritePanelButton(const AssetContext& ctx) {
    Image blank;
    if (!BlankPictureFor(ctx, "ui\\tk401_list.zef", &blank)) return false;
    Image closed = blank, open = blank;
    for (Image* img : {&closed, &open}) {
        const bool lit = img == &open;
        const float w = (float)img->Width(), h = (float)img->Height();
        if (lit)
            FillRoundedGradient(*img, 2, 2, w - 2, h - 2, 9, Pal("gold"), Pal("goldDeep"));
        else
            DrawPanel(*img, 2, 2, w - 2, h - 2, 9, 245);
        const Argb ink = lit ? Pal("shade") : Pal("gold");
        for (int k = 0; k < 3; ++k) {
            img->FillCircle(16, 10 + 7.5f * k, 2, ink);
            img->Line(22, 10 + 7.5f * k, 36, 10 + 7.5f * k, 2, ink);
        }
        TextStyle s = HeadingStyle(16);
        s.colour = ink;
        s.shadow = lit ? 0 : Pal("shade");
        s.letterSpacing = 2;
        if (!SayFitted(*img, "LINE-UP", 44, (int)(h - 18) / 2, (int)w - 50, s)) return false;
    }
    return WriteSprite(ctx, "ui\\tk401_list.zef", "UI/tk401_list.dds", closed) &&
           WriteFrame(ctx, "ui/tk401_list2.dds", open, kGreenKey);
}

// The line-up panel, which the screen draws a quarter turn about z: its picture looks the
// same turned either way (symmetric both ways), so it is drawn as laid out, unturned.
bool WritePanelBackground(const AssetContext& ctx) {
    Image img;
    if (!BlankPictureFor(ctx, "ui\\tk401_listBG.zef", &img)) return false;
    const float w = (float)img.Width(), h = (float)img.Height();
    img.FillRoundedRect(2, 2, w - 2, h - 2, 14, Pal("panel", 230));
    img.StrokeRoundedRect(2, 2, w - 2, h - 2, 14, 2.0f, Pal("panelLine"));
    img.StrokeRoundedRect(8, 8, w - 8, h - 8, 10, 1.5f, Pal("gold", 200));
    img.RadialGlow(w / 2, h / 2, std::min(w, h) * 0.45f, Pal("panelLine", 40));
    return WriteSprite(ctx, "ui\\tk401_listBG.zef", "UI/tk401_listBG.dds", img);
}

// ---- Join lobby ------------------------------------------------------------------------

// A host row's plate; the alternate rows (slot 0) a shade lighter. The row's text starts
// 14 pixels in, its status at 337.
bool WriteRowPlates(const AssetContext& ctx) {
    Image blank;
    if (!BlankPictureFor(ctx, "UI/emuhost.zef", &blank)) return false;
    Image plate = blank, alternate = blank;
    const float w = (float)blank.Width(), h = (float)blank.Height();
    // Dark enough for the row's red text and its white status.
    FillRoundedGradient(plate, 1, 2, w - 1, h - 2, 8, Pal("ink", 245), Pal("ink", 235));
    plate.StrokeRoundedRect(1, 2, w - 1, h - 2, 8, 1.5f, Pal("panelLine"));
    FillRoundedGradient(alternate, 1, 2, w - 1, h - 2, 8, Pal("night", 250), Pal("night", 240));
    alternate.StrokeRoundedRect(1, 2, w - 1, h - 2, 8, 1.5f, Pal("panelLine"));
    for (Image* img : {&plate, &alternate}) {
        img->Line(326, 8, 326, h - 8, 1.5f, Pal("panelLine", 180));
        img->FillCircle(7, h / 2, 2.5f, Pal("gold"));
    }
    TextureOptions opts;
    opts.matte = Pal("ink");
    return WriteSprite(ctx, "UI/emuhost.zef", "UI/emuhost.dds", plate) &&
           WriteFrame(ctx, "UI/emuhost2.bmp", alternate, kArtKey, opts);
}

bool WriteSmallButton(const AssetContext& ctx, const std::string& name, const std::string& texture,
                      const std::string& label, Argb rim) {
    Image img;
    if (!BlankPictureFor(ctx, name, &img)) return false;
    const float w = (float)img.Width(), h = (float)img.Height();
    DrawPanel(img, 0, 0, w, h, 10, 250);
    img.StrokeRoundedRect(2, 2, w - 2, h - 2, 8, 1.5f, rim);
    TextStyle s = HeadingStyle(18);
    s.align = Align::Center;
    s.letterSpacing = 2;
    if (!Say(img, label, (int)w / 2, (int)(h - 20) / 2, s)) return false;
    return WriteSprite(ctx, name, texture, img);
}

}  // namespace

bool GenerateLanScreens(const AssetContext& ctx) {
    for (const SetFolders& f : kSets)
        if (!WriteMenuItems(ctx, f) || !WriteLobbyButtons(ctx, f)) return false;
    return WritePanelButton(ctx) && WritePanelBackground(ctx) && WriteRowPlates(ctx) &&
           WriteSmallButton(ctx, "UI/join.zef", "UI/join.dds", "JOIN", Pal("gold")) &&
           WriteSmallButton(ctx, "UI/reflash.zef", "UI/reflash.dds", "REFRESH", Pal("teamBlue"));
}
