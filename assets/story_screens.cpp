// The art and page of the story's own screens: new-player creation (its background, the
// name plate, the shirt-number and player-type pictures with their panels, the re-roll
// panel and the help box), the nine chapter cards and the ending picture.
#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "assets/generator.h"
#include "assets/look.h"
#include "assets/out_files.h"
#include "assets/page_writer.h"
#include "assets/sprite_writer.h"
#include "assets/text_encoding.h"
#include "core/kit/colour_keys.h"

namespace {

constexpr float kPi = 3.14159265f;

struct SetFolders {
    TextSet set;
    const char* folder;  // as the game names the sheets of the set
};
constexpr SetFolders kSets[2] = {{TextSet::Simplified, "GBUI/"}, {TextSet::Traditional, "UI/"}};

TextStyle Styled(TextStyle s, Argb colour, Align align) {
    s.colour = colour;
    s.align = align;
    return s;
}

bool Say(Image& img, const std::string& text, int x, int y, const TextStyle& s) {
    if (!img.Text(text, x, y, s)) return Fail("cannot render '" + text + "'");
    return true;
}

bool SayInSet(const AssetContext& ctx, TextSet set, Image& img, const std::string& simplified, int x, int y,
              const TextStyle& s) {
    std::string text;
    return TextForSet(ctx, set, simplified, &text) && Say(img, text, x, y, s);
}

// The picture's pixel origin on the screen, for drawing in screen pixels.
struct Origin {
    float x = 0, y = 0;
};
bool OriginOf(const AssetContext& ctx, const std::string& sheet, Origin* o) {
    SpriteLayout l;
    if (!FindSpriteLayout(ctx, sheet, &l)) return false;
    o->x = l.rect.left;
    o->y = l.rect.top;
    return true;
}

// A pitch seen from above, drawn into a box: the lines the type pictures mark their zone on.
void DrawPitchFromAbove(Image& img, float l, float t, float r, float b) {
    img.FillRoundedRect(l, t, r, b, 6, Pal("pitchDark"));
    for (int k = 0; k < 6; ++k)
        if (k % 2) img.FillRect((int)(l + (r - l) * k / 6), (int)t + 2, (int)(l + (r - l) * (k + 1) / 6), (int)b - 2, Pal("pitch", 120));
    const Argb line = Pal("chalk", 200);
    img.StrokeRoundedRect(l + 4, t + 4, r - 4, b - 4, 2, 1.5f, line);
    const float cx = (l + r) / 2, cy = (t + b) / 2, h = b - t;
    img.Line(cx, t + 4, cx, b - 4, 1.5f, line);
    img.StrokeCircle(cx, cy, h * 0.18f, 1.5f, line);
    for (float side : {-1.0f, 1.0f}) {
        const float goalX = side < 0 ? l + 4 : r - 4;
        const float boxX = goalX - side * (r - l) * 0.14f;
        img.Line(goalX, cy - h * 0.25f, boxX, cy - h * 0.25f, 1.5f, line);
        img.Line(boxX, cy - h * 0.25f, boxX, cy + h * 0.25f, 1.5f, line);
        img.Line(boxX, cy + h * 0.25f, goalX, cy + h * 0.25f, 1.5f, line);
    }
}

// ---- New-player creation ------------------------------------------------------------------

// The stadium at night behind the registration desk: the title's look, with quiet bands where
// the rows and the stat panel sit and small English tags over each row.
bool WriteCreationBackground(const AssetContext& ctx) {
    Image img;
    if (!BlankPictureFor(ctx, "UI/tk49bg.zef", &img, Pal("ink"))) return false;
    DrawNightSky(img, 230, 49);
    DrawSkyline(img, 230, 160, 57);
    img.FillRect(0, 230, 800, 600, Pal("pitchDark"));
    DrawPitchPerspective(img, 248);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            const float dx = (x - 400) / 400.0f, dy = (y - 300) / 300.0f;
            img.Blend(x, y, Pal("ink"), std::min(0.8f, 0.35f + std::max(0.0f, dx * dx + dy * dy - 0.4f) * 0.5f));
        }
    // The hero's corner: a spotlight on the face card.
    img.RadialGlow(203, 300, 170, Pal("floodlight", 60));
    DrawPanel(img, 305, 86, 790, 312, 12, 120);
    img.StrokeRoundedRect(108, 205, 298, 395, 10, 2, Pal("gold", 160));
    return WriteSprite(ctx, "UI/tk49bg.zef", "UI/tk49bg.dds", img);
}

// A faint registration stamp in the top right corner: drawn adding its light, so it is kept
// dark (black adds nothing and is its key).
bool WriteForm(const AssetContext& ctx) {
    Image img;
    if (!BlankPictureFor(ctx, "UI/form.zef", &img)) return false;
    const float w = (float)img.Width(), h = (float)img.Height();
    img.StrokeCircle(w / 2, h / 2, h * 0.45f, 4, Pal("floodlight"));
    img.StrokeCircle(w / 2, h / 2, h * 0.36f, 2, Pal("gold"));
    DrawBall(img, w / 2, h / 2, h * 0.22f);
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
            if (AlphaOf(img.At(x, y)) < 128) img.Set(x, y, 0);
            else img.Set(x, y, MixArgb(WithAlpha(img.At(x, y), 255), 0xff000000, 0.82f));
    return WriteSprite(ctx, "UI/form.zef", "UI/form.dds", img);
}

// The plate the six letters stand on, 35 pixels apart from x 498.
bool WriteNamePlate(const AssetContext& ctx) {
    Image img;
    if (!BlankPictureFor(ctx, "UI/nameio.zef", &img)) return false;
    Origin o;
    if (!OriginOf(ctx, "UI/nameio.zef", &o)) return false;
    const float w = (float)img.Width(), h = (float)img.Height();
    img.FillRoundedRect(2, 2, w - 2, h - 2, 10, Pal("cream", 235));
    img.StrokeRoundedRect(2, 2, w - 2, h - 2, 10, 2.5f, Pal("goldDeep"));
    for (int i = 0; i < 6; ++i) {
        const float x = 498 + 35.0f * i - o.x;
        img.FillRoundedRect(x - 3, 14, x + 31, h - 10, 4, Pal("chalk", 250));
        img.Line(x, h - 14, x + 28, h - 14, 2, Pal("panelLine"));
    }
    return WriteSprite(ctx, "UI/nameio.zef", "UI/nameio.dds", img);
}

// The panel behind the shirt number and the one behind the type: the same sheet twice.
bool WriteRowPanel(const AssetContext& ctx) {
    Image img;
    if (!BlankPictureFor(ctx, "UI/dfbg.zef", &img)) return false;
    const float w = (float)img.Width(), h = (float)img.Height();
    img.RadialGlow(w / 2, h / 2, w * 0.6f, Pal("gold", 110));
    DrawPanel(img, 6, 6, w - 6, h - 6, 10, 240);
    img.StrokeRoundedRect(6, 6, w - 6, h - 6, 10, 2.5f, Pal("gold"));
    return WriteSprite(ctx, "UI/dfbg.zef", "UI/dfbg.dds", img);
}

// A shirt with its number (an empty label for the star shirt).
Image ShirtPicture(const Image& blank, const std::string& number, Argb body) {
    Image img = blank;
    const float w = (float)img.Width(), h = (float)img.Height(), cx = w / 2;
    const float top = 8, bottom = h - 6, half = h * 0.42f;
    img.FillPolygon({{cx - half * 0.55f, top}, {cx - half * 1.2f, top + 16}, {cx - half * 1.05f, top + 36},
                     {cx - half * 0.8f, top + 32}, {cx - half * 0.8f, bottom}, {cx + half * 0.8f, bottom},
                     {cx + half * 0.8f, top + 32}, {cx + half * 1.05f, top + 36}, {cx + half * 1.2f, top + 16},
                     {cx + half * 0.55f, top}, {cx, top + 10}},
                    body);
    img.Line(cx - half * 0.55f, top, cx, top + 10, 3, Pal("chalk"));
    img.Line(cx, top + 10, cx + half * 0.55f, top, 3, Pal("chalk"));
    if (number.empty()) {
        std::vector<PointF> star;
        for (int k = 0; k < 10; ++k) {
            const float a = k * kPi / 5, r = k % 2 ? 9.0f : 22.0f;
            star.push_back({cx + r * std::sin(a), h * 0.58f - r * std::cos(a)});
        }
        img.FillPolygon(star, Pal("gold"));
    } else {
        TextStyle s = Styled(TitleStyle(40), Pal("chalk"), Align::Center);
        s.outline = Pal("shade");
        s.outlineWidth = 2;
        img.Text(number, (int)cx, (int)(h * 0.3f), s);
    }
    return img;
}

bool WriteShirtNumbers(const AssetContext& ctx) {
    Image blank;
    if (!BlankPictureFor(ctx, "UI/no.zef", &blank)) return false;
    const char* const numbers[5] = {"1", "5", "7", "10", "18"};
    const char* const files[5] = {"UI/no1.bmp", "UI/no5.bmp", "UI/no7.bmp", "UI/no10.bmp", "UI/no18.bmp"};
    TextureOptions opts;
    opts.matte = Pal("panel");
    for (int k = 0; k < 5; ++k)
        if (!WriteFrame(ctx, files[k], ShirtPicture(blank, numbers[k], Pal(k % 2 ? "teamRed" : "teamBlue")), kBlackKey, opts))
            return false;
    return WriteSprite(ctx, "UI/no.zef", "UI/no.dds", ShirtPicture(blank, "", Pal("teamBlue")));
}

// A type's zone on the pitch with its tag (both sets: the tags are the game's own letters).
Image TypePicture(const Image& blank, int type) {
    Image img = blank;
    const float w = (float)img.Width(), h = (float)img.Height();
    const float l = 12, t = 8, r = w - 12, b = h - 26;
    DrawPitchFromAbove(img, l, t, r, b);
    // Attack is to the right, as on the match screen.
    const float zoneLeft[4] = {0.62f, 0.36f, 0.12f, 0.0f}, zoneRight[4] = {0.92f, 0.66f, 0.42f, 0.14f};
    const float zl = l + (r - l) * zoneLeft[type], zr = l + (r - l) * zoneRight[type];
    img.FillRoundedRect(zl, t + 4, zr, b - 4, 5, Pal("gold", 120));
    img.StrokeRoundedRect(zl, t + 4, zr, b - 4, 5, 2, Pal("gold"));
    img.FillCircle((zl + zr) / 2, (t + b) / 2, 6, Pal("teamRed"));
    img.StrokeCircle((zl + zr) / 2, (t + b) / 2, 6, 1.5f, Pal("chalk"));
    const char* const tags[4] = {"FORWARD", "MIDFIELDER", "DEFENDER", "KEEPER"};
    TextStyle s = Styled(BodyStyle(14), Pal("cream"), Align::Center);
    s.letterSpacing = 2;
    s.boldness = 1;
    img.Text(tags[type], (int)(w / 2), (int)(h - 22), s);
    return img;
}

bool WriteTypePictures(const AssetContext& ctx) {
    Image blank;
    if (!BlankPictureFor(ctx, "UI/defpos.zef", &blank)) return false;
    const char* const files[3] = {"UI/dffw.bmp", "UI/dfmf.bmp", "UI/dfdf.bmp"};
    TextureOptions opts;
    opts.matte = Pal("panel");
    for (int k = 0; k < 3; ++k)
        if (!WriteFrame(ctx, files[k], TypePicture(blank, k), kBlackKey, opts)) return false;
    return WriteSprite(ctx, "UI/defpos.zef", "UI/defpos.dds", TypePicture(blank, 3));
}

// The re-roll row's glow round the stat panel, with the dice that say what Left and Right do.
bool WriteRerollPanel(const AssetContext& ctx) {
    Image img;
    if (!BlankPictureFor(ctx, "UI/pdata2.zef", &img)) return false;
    const float w = (float)img.Width(), h = (float)img.Height();
    img.FillRoundedRect(0, 0, w, h, 16, Pal("gold", 150));
    img.FillRoundedRect(4, 4, w - 4, h - 4, 13, Pal("goldDeep", 230));
    return WriteSprite(ctx, "UI/pdata2.zef", "UI/pdata2.dds", img);
}

// The words of the screen: its heading, the rows' names, the keys, and the help panel with
// its tab where the selected row's two help lines are typed at (433, 556) and (433, 576).
bool WriteCreationHelpBox(const AssetContext& ctx, const SetFolders& f) {
    const std::string sheet = std::string(f.folder) + "tk49io.zef";
    Image img;
    if (!BlankPictureFor(ctx, sheet, &img)) return false;
    Origin o;
    if (!OriginOf(ctx, sheet, &o)) return false;
    auto X = [&](float x) { return x - o.x; };
    auto Y = [&](float y) { return y - o.y; };
    TextStyle title = TitleStyle(34);
    title.letterSpacing = 4;
    if (!SayInSet(ctx, f.set, img, "创建新球员", (int)X(36), (int)Y(24), title)) return false;
    TextStyle sub = Styled(BodyStyle(14), Pal("cream", 220), Align::Left);
    if (!SayInSet(ctx, f.set, img, "你的故事从这里开始", (int)X(40), (int)Y(70), sub)) return false;
    TextStyle label = Styled(HeadingStyle(16), Pal("gold"), Align::Left);
    for (auto [text, x, y] : {std::tuple{"名字", 320, 132}, std::tuple{"背号", 380, 176},
                              std::tuple{"类型", 578, 176}, std::tuple{"能力", 386, 316}}) {
        if (!SayInSet(ctx, f.set, img, text, (int)X((float)x), (int)Y((float)y), label)) return false;
    }
    // The keys, under the hero's card.
    TextStyle keys = Styled(BodyStyle(14), Pal("cream"), Align::Left);
    DrawPanel(img, X(18), Y(452), X(300), Y(592), 8, 200);
    int y = 462;
    for (const char* line : {"上下键  选择项目", "左右键  改变选择", "V C 键  改变字母", "Enter 开始故事", "退格键  返回标题"}) {
        if (!SayInSet(ctx, f.set, img, line, (int)X(32), (int)Y((float)y), keys)) return false;
        y += 25;
    }
    const float pl = X(424), pt = Y(551), pr = X(796), pb = Y(598);
    DrawPanel(img, pl, pt, pr, pb, 8, 215);
    // The tab stops on the panel's border: the first line's yellow starts 6 pixels under it.
    FillRoundedGradient(img, pl + 6, pt - 22, pl + 78, pt + 1, 6, Pal("gold"), Pal("goldDeep"));
    TextStyle tab = Styled(HeadingStyle(16), Pal("shade"), Align::Center);
    tab.shadow = 0;
    tab.letterSpacing = 6;
    if (!SayInSet(ctx, f.set, img, "说明", (int)(pl + 42), (int)(pt - 20), tab)) return false;
    return WriteSprite(ctx, sheet, std::string(f.folder) + "tk49io.dds", img);
}

// ---- Chapter cards and the ending -----------------------------------------------------------

// A chapter's name: its number in words and its title. The Simplified set has its own
// pictures for the first three chapters; the later ones serve both sets, so their titles use
// characters that both scripts write alike.
struct ChapterCard {
    const char* number;
    const char* title;
    const char* english;
};
constexpr ChapterCard kCards[9] = {
    {"第一章", "新的开始", "CHAPTER ONE"},   {"第二章", "并肩作战", "CHAPTER TWO"},
    {"第三章", "全力以赴", "CHAPTER THREE"}, {"第四章", "流星", "CHAPTER FOUR"},
    {"第五章", "信任", "CHAPTER FIVE"},      {"第六章", "午夜", "CHAPTER SIX"},
    {"第七章", "K的秘密", "CHAPTER SEVEN"},  {"第八章", "明天的自己", "CHAPTER EIGHT"},
    {"第九章", "走向世界", "CHAPTER NINE"},
};

// The stadium at night with the chapter's name on a banner; each chapter its own sky.
bool CardPicture(const AssetContext& ctx, TextSet set, int chapter, const Image& blank, Image* out) {
    Image img = blank;
    img.Fill(Pal("ink"));
    DrawNightSky(img, 360, 100 + chapter);
    DrawSkyline(img, 360, 120.0f + 70.0f * chapter, 200 + chapter);
    img.FillRect(0, 360, 800, 600, Pal("pitchDark"));
    DrawPitchPerspective(img, 378);
    img.RadialGlow(400, 300, 380, Pal(chapter % 2 ? "dusk" : "night", 120));
    img.VerticalGradient(0, 176, 800, 236, Pal("shade", 0), Pal("shade", 190));
    img.VerticalGradient(0, 364, 800, 424, Pal("shade", 190), Pal("shade", 0));
    img.FillRect(0, 236, 800, 364, Pal("shade", 190));
    img.FillRect(0, 236, 800, 239, Pal("gold"));
    img.FillRect(0, 361, 800, 364, Pal("gold"));
    DrawBall(img, 150, 300, 42);
    img.StrokeCircle(150, 300, 50, 3, Pal("gold"));
    TextStyle eng = Styled(BodyStyle(16), Pal("gold"), Align::Left);
    eng.letterSpacing = 8;
    if (!Say(img, kCards[chapter].english, 230, 250, eng)) return false;
    TextStyle number = TitleStyle(52);
    number.letterSpacing = 6;
    std::string text;
    if (!TextForSet(ctx, set, kCards[chapter].number, &text) || !Say(img, text, 228, 276, number)) return false;
    TextStyle title = Styled(HeadingStyle(36), Pal("cream"), Align::Left);
    title.letterSpacing = 4;
    // A title of five characters starts a little further left, to stay clear of the edge.
    const bool longTitle = std::string(kCards[chapter].title).size() >= 15;
    if (!TextForSet(ctx, set, kCards[chapter].title, &text) || !Say(img, text, 420 + (longTitle ? 0 : 20), 288, title))
        return false;
    *out = img;
    return true;
}

bool WriteChapterCards(const AssetContext& ctx) {
    Image blank;
    if (!BlankPictureFor(ctx, "UI/chapter.zef", &blank)) return false;
    // The card's own picture is never shown (every chapter draws its slot 0).
    Image own = blank;
    own.Fill(Pal("ink"));
    if (!WriteSprite(ctx, "UI/chapter.zef", "UI/chapter.dds", own) ||
        !WriteSprite(ctx, "GBUI/chapter.zef", "GBUI/chapter.dds", own))
        return false;
    for (int k = 0; k < 9; ++k) {
        Image img;
        const std::string name = "ch" + std::to_string(k + 1) + ".bmp";
        if (k < 3) {
            if (!CardPicture(ctx, TextSet::Simplified, k, blank, &img) || !WriteFrame(ctx, "gbui/" + name, img, kMagentaKey))
                return false;
        }
        if (!CardPicture(ctx, k < 3 ? TextSet::Traditional : TextSet::Simplified, k, blank, &img) ||
            !WriteFrame(ctx, "ui/" + name, img, kMagentaKey))
            return false;
    }
    return true;
}

// The last picture: the trophy under the floodlights, and the end.
bool WriteEnding(const AssetContext& ctx) {
    Image img;
    if (!BlankPictureFor(ctx, "UI\\tk999bg.zef", &img, Pal("ink"))) return false;
    DrawNightSky(img, 330, 999);
    DrawSkyline(img, 330, 400, 998);
    img.FillRect(0, 330, 800, 600, Pal("pitchDark"));
    DrawPitchPerspective(img, 348);
    for (float side : {-1.0f, 1.0f}) {
        const float x = 400 + side * 360;
        img.FillPolygon({{x, 10}, {x - side * 40, 10}, {400 - side * 40, 470}, {400 + side * 90, 470}}, Pal("floodlight", 22));
    }
    img.RadialGlow(400, 300, 200, Pal("floodlight", 90));
    // The cup.
    img.FillPolygon({{340, 170}, {460, 170}, {448, 250}, {420, 285}, {380, 285}, {352, 250}}, Pal("gold"));
    img.StrokeCircle(335, 205, 22, 7, Pal("goldDeep"));
    img.StrokeCircle(465, 205, 22, 7, Pal("goldDeep"));
    img.FillRect(390, 285, 410, 330, Pal("goldDeep"));
    img.FillRoundedRect(360, 330, 440, 356, 4, Pal("gold"));
    img.FillRoundedRect(350, 356, 450, 378, 4, Pal("shade"));
    img.FillPolygon({{352, 176}, {372, 176}, {368, 240}, {358, 232}}, Pal("floodlight", 160));
    DrawBall(img, 400, 214, 22);
    TextStyle end = TitleStyle(64);
    end.letterSpacing = 12;
    end.align = Align::Center;
    if (!Say(img, "完", 400, 410, end)) return false;
    TextStyle tag = Styled(BodyStyle(18), Pal("cream"), Align::Center);
    tag.letterSpacing = 8;
    if (!Say(img, "THE END", 400, 490, tag)) return false;
    tag.colour = Pal("cream", 190);
    tag.shadow = Pal("shade", 220);
    tag.letterSpacing = 3;
    if (!Say(img, "THANK YOU FOR PLAYING  -  PRESS ENTER", 400, 560, tag)) return false;
    return WriteSprite(ctx, "UI\\tk999bg.zef", "UI/tk999bg.dds", img);
}

}  // namespace

bool GenerateStoryScreens(const AssetContext& ctx) {
    if (!WriteCreationBackground(ctx) || !WriteForm(ctx) || !WriteNamePlate(ctx) || !WriteRowPanel(ctx) ||
        !WriteShirtNumbers(ctx) || !WriteTypePictures(ctx) || !WriteRerollPanel(ctx))
        return false;
    for (const SetFolders& f : kSets)
        if (!WriteCreationHelpBox(ctx, f)) return false;
    return WriteChapterCards(ctx) && WriteEnding(ctx) && WritePage(ctx, "tk49_help");
}
