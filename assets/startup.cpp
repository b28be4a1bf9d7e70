// The files the game needs before its first screen: the settings file, a new player's profile, the names files, the start-up pages, the help button, the fade mask, the loading
// background and the four pictures of the start-up logos.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "assets/generator.h"
#include "assets/look.h"
#include "assets/out_files.h"
#include "assets/page_writer.h"
#include "assets/sprite_writer.h"
#include "assets/text_encoding.h"
#include "core/kit/colour_keys.h"

namespace {

constexpr int kNameCount = 93;
constexpr int kNameBytes = 19;  // a name entry holds 20 bytes with its terminating zero

bool WriteSetupIni(const AssetContext& ctx) {
    // Three pairs of a word and a number: windowed, developer mode, language set. The game
    // forces all three to 0 after reading them, so these are the values it runs with anyway.
    return WriteFileText(ctx, "ini/setup.ini", "windowed 0\ndeveloper 0\nbig5 0\n");
}

// The profile a new player's save folder starts from: the values the game starts with, and
// a LAN side that is a whole team with its keeper in the sixth place.
bool WriteDefaultProfile(const AssetContext& ctx) {
    const int values[28] = {0, 0, 0, 0, 0, 0, 0, 0, 0,  // the hero's stats
                            0, 0, 0, 0,                 // special shot, skill, keeper skill, position
                            9999, 0, 0, 1, 1,           // score, item row and column, chapter, difficulty
                            72, 79, 71, 76, 74, 70, 73, 75, 77, 78};
    std::string text;
    for (int v : values) text += std::to_string(v) + " ";
    return WriteFileText(ctx, "ini/profile.sav", text);
}

bool WriteNamesFiles(const AssetContext& ctx) {
    std::vector<std::string> lines, names;
    if (!ReadSourceLines(ctx, "names.txt", &lines)) return Fail("the names file needs assets/src/names.txt");
    for (const std::string& l : lines)
        if (l.find_first_not_of(" \t") != std::string::npos) names.push_back(l);
    if ((int)names.size() != kNameCount)
        return Fail("names.txt holds " + std::to_string(names.size()) + " names; the game reads " +
                    std::to_string(kNameCount));
    struct Twin {
        TextSet set;
        const char* file;
    };
    for (Twin t : {Twin{TextSet::Simplified, "pl_data/namedataGB.par"}, Twin{TextSet::Traditional, "pl_data/namedata.par"}}) {
        std::string out;
        for (int k = 1; k <= kNameCount; ++k) {
            const std::string& name = names[(size_t)k - 1];
            std::string where = std::string(t.file) + " name " + std::to_string(k), bytes;
            if (name.find_first_of(" \t") != std::string::npos) return Fail(where + ": a name cannot hold blanks");
            if (!EncodeForSet(ctx, t.set, name, where, &bytes)) return false;
            if ((int)bytes.size() > kNameBytes)
                return Fail(where + ": '" + name + "' takes " + std::to_string(bytes.size()) + " bytes; an entry holds " +
                            std::to_string(kNameBytes));
            out += std::to_string(k) + " " + bytes + "\n";
        }
        if (!WriteFileText(ctx, t.file, out)) return false;
    }
    return true;
}

// ---- Pictures ------------------------------------------------------------------------------

// The help button: a small rounded key with a question mark, the same in both sets.
bool WriteHelpButton(const AssetContext& ctx) {
    Image img;
    if (!BlankPictureFor(ctx, "UI\\onhelp.zef", &img)) return false;
    float w = (float)img.Width(), h = (float)img.Height();
    img.FillRoundedRect(2, 3, w, h, 11, Pal("shade", 150));  // drop shadow
    DrawPanel(img, 0.5f, 0.5f, w - 2.5f, h - 2.5f, 10, 255);
    img.StrokeRoundedRect(3, 3, w - 5, h - 5, 8, 1.5f, Pal("gold", 200));
    TextStyle q = TitleStyle(32);
    q.align = Align::Center;
    q.outlineWidth = 2;
    if (!img.Text("?", (int)(w - 2.5f) / 2, 4, q)) return Fail("cannot render the help button's mark");
    return WriteSprite(ctx, "UI\\onhelp.zef", "UI/onhelp.dds", img);
}

// The fade mask: one flat colour over the whole screen. It shows in its own colour only
// while the first logo comes up; the logos then turn it black.
bool WriteFadeMask(const AssetContext& ctx) {
    Image img(8, 8, Pal("ink"));
    return WriteSprite(ctx, "skyline\\mask.zef", "skyline/mask.dds", img);
}

// The stadium at night seen from the stands, with a dark band where the loading frames write
// "Loading..... N %" (x 300, y 300) and the LAN waits their line (x 200, y 300), both in yellow.
bool WriteLoadingBackground(const AssetContext& ctx) {
    Image img;
    if (!BlankPictureFor(ctx, "ui\\loadbg.zef", &img, Pal("ink"))) return false;
    DrawNightSky(img, 250, 11);
    for (float x : {90.0f, 710.0f}) {
        img.RadialGlow(x, 70, 150, Pal("glow", 90));
        img.RadialGlow(x, 70, 60, Pal("floodlight", 160));
        img.FillRect((int)x - 26, 62, (int)x + 26, 76, Pal("floodlight"));
        img.Line(x, 76, x, 250, 4, Pal("stand"));
    }
    // The far stand in tiers with its crowd, the advertising boards, then the pitch.
    img.VerticalGradient(0, 200, 800, 322, Pal("stand"), MixArgb(Pal("stand"), Pal("dusk"), 0.6f));
    for (int tier = 0; tier < 5; ++tier) img.FillRect(0, 222 + tier * 20, 800, 224 + tier * 20, Pal("night", 200));
    DetailRng crowd(5);
    for (int i = 0; i < 1400; ++i) {
        const int x = crowd.Range(0, 799), row = crowd.Range(0, 5), y = 206 + 20 * row + crowd.Range(0, 12);
        const char* colour = crowd.Unit() < 0.6f ? "cream" : crowd.Unit() < 0.5f ? "teamRed" : "teamBlue";
        img.FillRect(x, y, x + 2, y + 3, Pal(colour, crowd.Range(30, 90)));
    }
    img.FillRect(0, 316, 800, 330, Pal("panel"));
    for (int x = 0; x < 800; x += 100) img.FillRect(x + 6, 318, x + 94, 328, Pal(x % 200 ? "teamBlue" : "teamRed", 110));
    img.FillRect(0, 330, 800, 600, Pal("pitchDark"));
    img.FillRect(0, 330, 800, 600, Pal("ink", 90));
    DrawPitchPerspective(img, 330);
    // Vignette to keep the eye on the middle.
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) {
            float dx = (x - 400) / 400.0f, dy = (y - 300) / 300.0f;
            float v = std::max(0.0f, dx * dx + dy * dy - 0.35f) * 0.5f;
            img.Blend(x, y, Pal("ink"), std::min(0.8f, v));
        }
    // The band for the text.
    img.FillRoundedRect(170, 284, 630, 330, 10, Pal("ink", 200));
    img.StrokeRoundedRect(170, 284, 630, 330, 10, 1.5f, Pal("panelLine", 160));
    DrawBall(img, 146, 307, 15);
    TextStyle mark = BodyStyle(16);
    mark.colour = Pal("cream", 170);
    mark.letterSpacing = 4;
    mark.align = Align::Right;
    if (!img.Text("VARNELIA", 780, 572, mark)) return Fail("cannot render the loading background's mark");
    return WriteSprite(ctx, "ui\\loadbg.zef", "UI/loadbg.dds", img);
}

// Logo 1: the game's emblem, a ball in a gold ring over the name.
Image LogoEmblem() {
    Image img(800, 600, Pal("ink"));
    img.RadialGlow(400, 250, 330, Pal("dusk", 150));
    img.StrokeCircle(400, 240, 118, 7, Pal("gold"));
    img.StrokeCircle(400, 240, 104, 2, Pal("goldDeep"));
    for (int i = 0; i < 12; ++i) {  // twelve marks around the ring: the two sides of six
        float a = i * 3.14159265f / 6;
        img.FillCircle(400 + 131 * std::sin(a), 240 - 131 * std::cos(a), 4.5f, Pal(i % 2 ? "teamBlue" : "teamRed"));
    }
    DrawBall(img, 400, 240, 78);
    TextStyle name = TitleStyle(48);
    name.align = Align::Center;
    name.letterSpacing = 10;
    img.Text("VARNELIA", 400, 392, name);
    img.Line(250, 462, 550, 462, 2, Pal("goldDeep"));
    TextStyle sub = BodyStyle(16);
    sub.align = Align::Center;
    sub.letterSpacing = 6;
    img.Text("SIX-A-SIDE FOOTBALL", 400, 476, sub);
    return img;
}

// Logo 2: the six-a-side board, two sides of six around the pitch, with the game's kind.
Image LogoSixASide() {
    Image img(800, 600, Pal("ink"));
    const float l = 230, t = 120, r = 570, b = 340;
    img.FillRoundedRect(l, t, r, b, 14, Pal("pitchDark"));
    for (int i = 0; i < 8; i += 2) img.FillRect((int)l + 10 + i * 40, (int)t + 2, (int)l + 50 + i * 40, (int)b - 2, Pal("pitch", 150));
    img.StrokeRoundedRect(l + 8, t + 8, r - 8, b - 8, 6, 2.5f, Pal("chalk"));
    img.Line(400, t + 8, 400, b - 8, 2.5f, Pal("chalk"));
    img.StrokeCircle(400, (t + b) / 2, 34, 2.5f, Pal("chalk"));
    img.StrokeRoundedRect(l + 8, (t + b) / 2 - 45, l + 58, (t + b) / 2 + 45, 2, 2.5f, Pal("chalk"));
    img.StrokeRoundedRect(r - 58, (t + b) / 2 - 45, r - 8, (t + b) / 2 + 45, 2, 2.5f, Pal("chalk"));
    const PointF sideA[6] = {{250, 230}, {300, 170}, {300, 290}, {350, 200}, {350, 260}, {385, 230}};
    for (const PointF& p : sideA) {
        img.FillCircle(p.x, p.y, 9, Pal("teamRed"));
        img.StrokeCircle(p.x, p.y, 9, 2, Pal("shade", 180));
        float mx = 800 - p.x;  // side B mirrors side A
        img.FillCircle(mx, p.y, 9, Pal("teamBlue"));
        img.StrokeCircle(mx, p.y, 9, 2, Pal("shade", 180));
    }
    DrawBall(img, 400, 230, 7);
    TextStyle title = TitleStyle(48);
    title.align = Align::Center;
    title.colour = Pal("cream");
    title.letterSpacing = 12;
    img.Text("六人制足球", 400, 384, title);
    TextStyle vs = TitleStyle(28);
    vs.align = Align::Center;
    vs.letterSpacing = 6;
    img.Text("6  VS  6", 400, 454, vs);
    return img;
}

// Logos 3 and 4: the city at night with its stadium lit; the fourth adds the title.
Image LogoSkyline(bool withTitle) {
    Image img(800, 600, Pal("ink"));
    DrawNightSky(img, 430, 3);
    DrawSkyline(img, 430, 560, 7);
    if (withTitle) {
        img.RadialGlow(330, 170, 300, Pal("ink", 120));
        TextStyle title = TitleStyle(84);
        title.align = Align::Center;
        title.letterSpacing = 8;
        title.boldness = 3;
        title.outlineWidth = 4;
        img.Text("VARNELIA", 330, 110, title);
        TextStyle sub = HeadingStyle(28);
        sub.align = Align::Center;
        sub.letterSpacing = 10;
        img.Text("六人制足球", 330, 222, sub);
    }
    return img;
}

bool WriteLogos(const AssetContext& ctx) {
    // Drawn additively over black: the dark parts of each picture leave the screen dark.
    if (!WriteSprite(ctx, "skyline\\uj.zef", "skyline/uj.dds", LogoEmblem())) return false;
    if (!WriteFrame(ctx, "skyline/JH.bmp", LogoSixASide(), kBlackKey)) return false;
    if (!WriteSprite(ctx, "skyline\\skyline.zef", "skyline/skyline0.dds", LogoSkyline(false))) return false;
    return WriteFrame(ctx, "skyline/skyline.bmp", LogoSkyline(true), kBlackKey);
}

}  // namespace

bool GenerateStartupFiles(const AssetContext& ctx) {
    if (!LoadPalette(ctx)) return false;
    if (!WriteSetupIni(ctx) || !WriteDefaultProfile(ctx)) return false;
    if (!WriteNamesFiles(ctx)) return false;
    for (const char* page : {"story", "onlinehelp", "sskill", "nskill", "gkskill"})
        if (!WritePage(ctx, page)) return false;
    return WriteHelpButton(ctx) && WriteFadeMask(ctx) && WriteLoadingBackground(ctx) && WriteLogos(ctx);
}
