// The art of the options screen: its background, the row highlight, the row labels plain
// and hovered, the three difficulty badges, the two help buttons, the A, B and C boxes and
// the pictures of the two rows that only show something, in both language sets.
#include <string>
#include <vector>

#include "assets/generator.h"
#include "assets/look.h"
#include "assets/out_files.h"
#include "assets/sprite_writer.h"
#include "assets/text_encoding.h"

namespace {

constexpr Argb kKey = 0xff090909;

struct SetNames {
    TextSet set;
    const char* ui;  // the folder of the pictures that carry words
};
constexpr SetNames kSets[2] = {{TextSet::Simplified, "GBUI"}, {TextSet::Traditional, "UI"}};

bool Words(const AssetContext& ctx, Image& img, TextSet set, const char* utf8, int x, int y, TextStyle style) {
    std::string text;
    if (!TextForSet(ctx, set, utf8, &text)) return false;
    if (!img.Text(text, x, y, style)) return Fail(std::string("cannot render ") + utf8);
    return true;
}

TextStyle Centred(TextStyle s) {
    s.align = Align::Center;
    return s;
}

bool Background(const AssetContext& ctx) {
    Image img;
    if (!BlankPictureFor(ctx, "UI/opt_bg.zef", &img, Pal("ink"))) return false;
    DrawNightSky(img, 600, 31);
    DrawPanel(img, 60, 70, 778, 588, 14, 150);
    TextStyle t = TitleStyle(30);
    if (!img.Text("OPTIONS", 84, 20, t)) return Fail("cannot render the options title");
    return WriteSprite(ctx, "UI/opt_bg.zef", "UI/opt_bg.dds", img);
}

bool RowHighlight(const AssetContext& ctx) {
    Image img;
    if (!BlankPictureFor(ctx, "UI/option/tk200sel.zef", &img)) return false;
    const float w = (float)img.Width(), h = (float)img.Height();
    img.FillRoundedRect(2, 2, w - 2, h - 2, 12, Pal("panelLight", 200));
    img.StrokeRoundedRect(2, 2, w - 2, h - 2, 12, 2, Pal("gold"));
    return WriteSprite(ctx, "UI/option/tk200sel.zef", "UI/option/tk200sel.dds", img);
}

// Row r's label: difficulty, controls, profile, help, and the spare choice.
constexpr const char* kRowLabels[5] = {"比赛难度", "操作方式", "档案编号", "游戏说明", "备用选项"};
constexpr const char* kRowFrames[4] = {"diff", "sd", "id", "tu"};

bool Labels(const AssetContext& ctx, const SetNames& s, bool hovered) {
    const std::string folder = std::string(s.ui) + "/option/";
    const std::string sheet = folder + (hovered ? "opt2.zef" : "opt.zef");
    Image blank;
    if (!BlankPictureFor(ctx, sheet, &blank)) return false;
    TextStyle style = HeadingStyle(30);
    style.colour = hovered ? Pal("gold") : Pal("cream", 200);
    for (int r = 0; r < 5; ++r) {
        Image img = blank;
        if (!Words(ctx, img, s.set, kRowLabels[r], 6, 10, style)) return false;
        bool ok = r == 4 ? WriteSprite(ctx, sheet, folder + (hovered ? "opt2.dds" : "opt.dds"), img)
                         : WriteFrame(ctx, folder + kRowFrames[r] + (hovered ? "2.dds" : ".dds"), img, kKey);
        if (!ok) return false;
    }
    return true;
}

// The badge's own texture is hard; its two frames easy and normal.
bool Badges(const AssetContext& ctx, const SetNames& s) {
    const std::string folder = std::string(s.ui) + "/option/";
    const std::string sheet = std::string(s.ui) + "\\option\\easy.zef";
    Image blank;
    if (!BlankPictureFor(ctx, sheet, &blank)) return false;
    static const char* const kNames[3] = {"简单", "普通", "困难"};
    static const char* const kColours[3] = {"teamBlue", "gold", "teamRed"};
    for (int d = 0; d < 3; ++d) {
        Image img = blank;
        const float w = (float)img.Width(), h = (float)img.Height();
        img.FillRoundedRect(2, 2, w - 2, h - 2, 10, Pal(kColours[d]));
        img.StrokeRoundedRect(2, 2, w - 2, h - 2, 10, 2, Pal("chalk"));
        for (int k = 0; k <= d; ++k) DrawBall(img, w / 2 - 12.0f * (float)d + 24.0f * (float)k, 20, 8);
        TextStyle t = Centred(HeadingStyle(20));
        if (!Words(ctx, img, s.set, kNames[d], (int)(w / 2), (int)h - 34, t)) return false;
        bool ok = d == 2 ? WriteSprite(ctx, sheet, folder + "hard.dds", img)
                         : WriteFrame(ctx, folder + (d == 0 ? "easy.dds" : "normal.dds"), img, kKey);
        if (!ok) return false;
    }
    return true;
}

// A button with its words; the hovered frame is lit.
bool Button(const AssetContext& ctx, const SetNames& s, const std::string& sheet, const std::string& base,
            const char* words) {
    Image blank;
    if (!BlankPictureFor(ctx, sheet, &blank)) return false;
    for (bool lit : {false, true}) {
        Image img = blank;
        const float w = (float)img.Width(), h = (float)img.Height();
        img.FillRoundedRect(2, 2, w - 2, h - 2, 10, lit ? Pal("gold") : Pal("panel"));
        img.StrokeRoundedRect(2, 2, w - 2, h - 2, 10, 2, Pal("panelLine"));
        TextStyle t = Centred(HeadingStyle(22));
        if (lit) t.colour = Pal("shade");
        if (!Words(ctx, img, s.set, words, (int)(w / 2), (int)(h / 2) - 13, t)) return false;
        bool ok = lit ? WriteFrame(ctx, base + "2.dds", img, kKey) : WriteSprite(ctx, sheet, base + ".dds", img);
        if (!ok) return false;
    }
    return true;
}

bool ChoiceBoxes(const AssetContext& ctx) {
    Image blank;
    if (!BlankPictureFor(ctx, "UI\\option\\cb.zef", &blank)) return false;
    for (bool chosen : {false, true}) {
        Image img = blank;
        const float w = (float)img.Width(), h = (float)img.Height();
        img.FillRoundedRect(3, 3, w - 3, h - 3, 8, chosen ? Pal("teamBlue") : Pal("panel", 200));
        img.StrokeRoundedRect(3, 3, w - 3, h - 3, 8, 3, chosen ? Pal("gold") : Pal("panelLine"));
        bool ok = chosen ? WriteFrame(ctx, "UI/option/cb2.dds", img, kKey)
                         : WriteSprite(ctx, "UI\\option\\cb.zef", "UI/option/cb.dds", img);
        if (!ok) return false;
    }
    return true;
}

// Row 1 tells the two ways to steer; its marks are the keys' signs.
bool RowOne(const AssetContext& ctx, const SetNames& s) {
    const std::string sheet = std::string(s.ui) + "\\option\\sp.zef";
    Image img;
    if (!BlankPictureFor(ctx, sheet, &img)) return false;
    if (!Words(ctx, img, s.set, "键盘与鼠标", 8, 14, BodyStyle(24))) return false;
    if (!WriteSprite(ctx, sheet, std::string(s.ui) + "/option/sp.dds", img)) return false;
    return true;
}

bool Marks(const AssetContext& ctx) {
    Image blank;
    if (!BlankPictureFor(ctx, "UI\\option\\play.zef", &blank)) return false;
    static const char* const kSigns[4] = {"<>", "X", "V", "C"};
    for (int k = 0; k < 4; ++k) {
        Image img = blank;
        const float w = (float)img.Width(), h = (float)img.Height();
        img.FillRoundedRect(2, 2, w - 2, h - 2, 6, Pal("chalk"));
        TextStyle t = Centred(HeadingStyle(20));
        t.colour = Pal("shade");
        t.shadow = 0;
        if (!img.Text(kSigns[k], (int)(w / 2), (int)(h / 2) - 12, t)) return Fail("cannot render a key sign");
        bool ok = k == 0 ? WriteSprite(ctx, "UI\\option\\play.zef", "UI/option/play.dds", img)
                         : WriteFrame(ctx, "UI/option/play" + std::to_string(k + 1) + ".dds", img, kKey);
        if (!ok) return false;
    }
    return true;
}

// Row 2: the profile the settings are kept in; the number is drawn by the screen on the mark.
bool RowTwo(const AssetContext& ctx, const SetNames& s) {
    const std::string folder = std::string(s.ui) + "/option/";
    const std::string sheet = std::string(s.ui) + "\\option\\view.zef";
    Image blank;
    if (!BlankPictureFor(ctx, sheet, &blank)) return false;
    for (bool lit : {false, true}) {
        Image img = blank;
        TextStyle t = BodyStyle(22);
        if (lit) t.colour = Pal("gold");
        if (!Words(ctx, img, s.set, "设置存于档案", 6, 8, t)) return false;
        bool ok = lit ? WriteFrame(ctx, folder + "view2.dds", img, kKey) : WriteSprite(ctx, sheet, folder + "view.dds", img);
        if (!ok) return false;
    }
    const std::string mark = std::string(s.ui) + "\\option\\get.zef";
    Image img;
    if (!BlankPictureFor(ctx, mark, &img)) return false;
    img.StrokeRoundedRect(2, 2, (float)img.Width() - 2, (float)img.Height() - 2, 6, 2, Pal("gold"));
    return WriteSprite(ctx, mark, folder + "get.dds", img);
}

}  // namespace

bool GenerateHelpScreens(const AssetContext& ctx) {
    if (!Background(ctx) || !RowHighlight(ctx) || !ChoiceBoxes(ctx) || !Marks(ctx)) return false;
    for (const SetNames& s : kSets) {
        const bool t = s.set == TextSet::Traditional;
        const std::string ui = s.ui;
        if (!Labels(ctx, s, false) || !Labels(ctx, s, true) || !Badges(ctx, s) || !RowOne(ctx, s) || !RowTwo(ctx, s))
            return false;
        // The controls-help button and the help-book button, named the other way round in
        // the Simplified set.
        if (!Button(ctx, s, ui + (t ? "\\option\\ophelp.zef" : "\\option\\prhelp.zef"),
                    ui + (t ? "/option/ophelp" : "/option/prhelp"), "操作说明"))
            return false;
        if (!Button(ctx, s, ui + (t ? "\\option\\prhelp.zef" : "\\option\\ophelp.zef"),
                    ui + (t ? "/option/prhelp" : "/option/ophelp"), "说明书"))
            return false;
    }
    return true;
}
