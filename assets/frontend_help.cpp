// The art and pages of the help screens. The options screen: its background, the row
// highlight, the row labels plain and hovered, the three difficulty badges, the two help
// buttons, the A, B and C boxes and the pictures of the two rows that only show something.
// The controls help: the ten topic pictures, the text area, the bars and the list panel, the
// corner banners, the demo figure and the topic pages. The help book: the title-and-tab
// sheet, the description panel and its four pages. Both language sets.
#include <string>
#include <vector>

#include <cmath>
#include <fstream>
#include <iterator>

#include "assets/generator.h"
#include "assets/look.h"
#include "assets/match_cast.h"
#include "assets/out_files.h"
#include "assets/page_writer.h"
#include "assets/sprite_writer.h"
#include "assets/text_encoding.h"
#include "assets/zef_writer.h"
#include "core/kit/colour_keys.h"

namespace {

// GenerateHelpScreens runs the functions here in turn and stops at the first that returns false.
// Most of them follow one path: take a blank picture for a sheet, copy it for each variant, draw
// shapes and words, and write it, with WriteSprite for the picture that belongs to the sheet and
// WriteFrame for further pictures that go with it. Functions that take a SetNames run once for
// each language set, and the rest run once. DemoFigure works differently: it reads back the model
// file of a footballer, so that file must already be in the output.
struct SetNames {
    TextSet set;
    const char* ui;  // the folder of the pictures that carry words
};
// Corner and TitleTabs do not build all their paths from `ui`: they choose a folder spelling of
// their own from `set`, so a changed folder name has to be changed there too.
constexpr SetNames kSets[2] = {{TextSet::Simplified, "GBUI"}, {TextSet::Traditional, "UI"}};

// Callers pass one UTF-8 string for both language sets, and TextForSet turns it into the text for
// `set` before it is drawn. Callers stop on false, so a label that cannot be converted or rendered
// ends the whole run and is not left blank.
bool Words(const AssetContext& ctx, Image& img, TextSet set, const char* utf8, int x, int y, TextStyle style) {
    std::string text;
    if (!TextForSet(ctx, set, utf8, &text)) return false;
    if (!img.Text(text, x, y, style)) return Fail(std::string("cannot render ") + utf8);
    return true;
}

// Takes a copy, so the caller's style is unchanged. With it, the x given to Text is the middle of
// the line, which is why callers pass half the width.
TextStyle Centred(TextStyle s) {
    s.align = Align::Center;
    return s;
}

bool Background(const AssetContext& ctx) {
    Image img;
    if (!BlankPictureFor(ctx, "UI/opt_bg.zef", &img, Pal("ink"))) return false;
    // The order is the layering: sky first, then the panel over it, then the title.
    DrawNightSky(img, 600, 31);
    DrawPanel(img, 60, 70, 778, 588, 14, 150);
    TextStyle t = TitleStyle(30);
    // Drawn directly and not through Words: the title is the same in both sets, so one background
    // serves both.
    if (!img.Text("OPTIONS", 84, 20, t)) return Fail("cannot render the options title");
    return WriteSprite(ctx, "UI/opt_bg.zef", "UI/opt_bg.dds", img);
}

bool RowHighlight(const AssetContext& ctx) {
    Image img;
    if (!BlankPictureFor(ctx, "UI/option/tk200sel.zef", &img)) return false;
    const float w = (float)img.Width(), h = (float)img.Height();
    // Fill and outline share one rectangle, 2 pixels in from the picture's edge, so the line
    // covers the edge of the fill. The other buttons and bars are built in the same way.
    img.FillRoundedRect(2, 2, w - 2, h - 2, 12, Pal("panelLight", 200));
    img.StrokeRoundedRect(2, 2, w - 2, h - 2, 12, 2, Pal("gold"));
    return WriteSprite(ctx, "UI/option/tk200sel.zef", "UI/option/tk200sel.dds", img);
}

// Row r's label: difficulty, controls, profile, help, and the spare choice.
constexpr const char* kRowLabels[5] = {"比赛难度", "操作方式", "档案编号", "游戏说明", "备用选项"};
// Four names for five rows: the last row uses the sheet's own texture and must not index this
// array.
constexpr const char* kRowFrames[4] = {"diff", "sd", "id", "tu"};

// Called once for the plain and once for the hovered labels, each with a sheet of its own. The
// five labels of a call are copies of one blank, so they all have the same size.
bool Labels(const AssetContext& ctx, const SetNames& s, bool hovered) {
    const std::string folder = std::string(s.ui) + "/option/";
    const std::string sheet = folder + (hovered ? "opt2.zef" : "opt.zef");
    Image blank;
    if (!BlankPictureFor(ctx, sheet, &blank)) return false;
    TextStyle style = HeadingStyle(30);
    // The plain labels are slightly see-through and the hovered ones opaque gold.
    style.colour = hovered ? Pal("gold") : Pal("cream", 200);
    for (int r = 0; r < 5; ++r) {
        Image img = blank;
        if (!Words(ctx, img, s.set, kRowLabels[r], 6, 10, style)) return false;
        // Row 0 hovered becomes diff2.dds and plain diff.dds; row 4 becomes opt2.dds or opt.dds.
        // Only the chosen branch runs, so kRowFrames is not read for row 4.
        bool ok = r == 4 ? WriteSprite(ctx, sheet, folder + (hovered ? "opt2.dds" : "opt.dds"), img)
                         : WriteFrame(ctx, folder + kRowFrames[r] + (hovered ? "2.dds" : ".dds"), img, kArtKey);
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
        // Starting from a copy keeps the previous badge's colour and balls out of this one.
        Image img = blank;
        const float w = (float)img.Width(), h = (float)img.Height();
        img.FillRoundedRect(2, 2, w - 2, h - 2, 10, Pal(kColours[d]));
        img.StrokeRoundedRect(2, 2, w - 2, h - 2, 10, 2, Pal("chalk"));
        // Draws d + 1 balls, 24 pixels apart and centred as a group: one in the middle for d = 0,
        // two at 12 pixels either side for d = 1, and three at -24, 0 and 24 for d = 2.
        for (int k = 0; k <= d; ++k) DrawBall(img, w / 2 - 12.0f * (float)d + 24.0f * (float)k, 20, 8);
        TextStyle t = Centred(HeadingStyle(20));
        if (!Words(ctx, img, s.set, kNames[d], (int)(w / 2), (int)h - 34, t)) return false;
        bool ok = d == 2 ? WriteSprite(ctx, sheet, folder + "hard.dds", img)
                         : WriteFrame(ctx, folder + (d == 0 ? "easy.dds" : "normal.dds"), img, kArtKey);
        if (!ok) return false;
    }
    return true;
}

// The ball the screen turns at (18, -13, 3) in front of its last two rows: its disc on the
// screen, which the controls-help button beside it leaves open (the ball sits behind it).
constexpr float kBallX = 675, kBallY = 499, kBallRadius = 80;

// A button with its words; the hovered frame is lit. Beside the ball, the picture (whose top
// left is at left, top on the screen) leaves the ball's disc open.
bool Button(const AssetContext& ctx, const SetNames& s, const std::string& sheet, const std::string& base,
            const char* words, bool besideBall = false, float left = 0, float top = 0) {
    // `base` is a path without its ending: the plain picture becomes base.dds and the lit one
    // base2.dds. The left and top values only count when besideBall is set.
    Image blank;
    if (!BlankPictureFor(ctx, sheet, &blank)) return false;
    for (bool lit : {false, true}) {
        Image img = blank;
        const float w = (float)img.Width(), h = (float)img.Height();
        img.FillRoundedRect(2, 2, w - 2, h - 2, 10, lit ? Pal("gold") : Pal("panel"));
        img.StrokeRoundedRect(2, 2, w - 2, h - 2, 10, 2, Pal("panelLine"));
        TextStyle t = Centred(HeadingStyle(22));
        // The lit button is gold, so its words change to the dark colour to stay readable.
        if (lit) t.colour = Pal("shade");
        if (!Words(ctx, img, s.set, words, (int)(w / 2), (int)(h / 2) - 13, t)) return false;
        // Cut last, after the panel, outline and words, so that nothing drawn earlier is left
        // inside the disc.
        if (besideBall) {
            // From screen to picture coordinates: for a button at (496, 412) the ball's centre
            // lies at (179, 87) in the picture. If the button moves on the screen, the caller's
            // numbers must move with it.
            const float cx = kBallX - left, cy = kBallY - top;
            for (int y = 0; y < img.Height(); ++y)
                for (int x = 0; x < img.Width(); ++x)
                    if (std::hypot((float)x + 0.5f - cx, (float)y + 0.5f - cy) < kBallRadius) img.Set(x, y, 0);
        }
        bool ok = lit ? WriteFrame(ctx, base + "2.dds", img, kArtKey) : WriteSprite(ctx, sheet, base + ".dds", img);
        if (!ok) return false;
    }
    return true;
}

bool ChoiceBoxes(const AssetContext& ctx) {
    Image blank;
    if (!BlankPictureFor(ctx, "UI\\option\\cb.zef", &blank)) return false;
    // One box is made for each state, and the one that is not chosen is the sheet's own texture.
    for (bool chosen : {false, true}) {
        Image img = blank;
        const float w = (float)img.Width(), h = (float)img.Height();
        // The screen writes the chosen letter in white and the others in black (or, with the
        // row not under the mouse, faint): the chosen box is dark, the others light.
        img.FillRoundedRect(3, 3, w - 3, h - 3, 8, chosen ? Pal("ink") : Pal("chalk"));
        img.StrokeRoundedRect(3, 3, w - 3, h - 3, 8, 3, chosen ? Pal("gold") : Pal("panelLine"));
        bool ok = chosen ? WriteFrame(ctx, "UI/option/cb2.dds", img, kArtKey)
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
    // This row has a single picture per set, with no lit variant.
    if (!Words(ctx, img, s.set, "键盘与鼠标", 8, 14, BodyStyle(24))) return false;
    if (!WriteSprite(ctx, sheet, std::string(s.ui) + "/option/sp.dds", img)) return false;
    return true;
}

bool Marks(const AssetContext& ctx) {
    Image blank;
    if (!BlankPictureFor(ctx, "UI\\option\\play.zef", &blank)) return false;
    // Signs and letters read the same in both languages, so the marks are made once, under UI.
    static const char* const kSigns[4] = {"<>", "X", "V", "C"};
    for (int k = 0; k < 4; ++k) {
        Image img = blank;
        const float w = (float)img.Width(), h = (float)img.Height();
        img.FillRoundedRect(2, 2, w - 2, h - 2, 6, Pal("chalk"));
        TextStyle t = Centred(HeadingStyle(20));
        t.colour = Pal("shade");
        // The sign is dark on a light cap, so the style's shadow is switched off.
        t.shadow = 0;
        if (!img.Text(kSigns[k], (int)(w / 2), (int)(h / 2) - 12, t)) return Fail("cannot render a key sign");
        // The first mark is play.dds and the others are numbered from 2, so k = 3 writes
        // play4.dds.
        bool ok = k == 0 ? WriteSprite(ctx, "UI\\option\\play.zef", "UI/option/play.dds", img)
                         : WriteFrame(ctx, "UI/option/play" + std::to_string(k + 1) + ".dds", img, kArtKey);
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
    // The same words twice, in the body colour and in gold; only the plain picture is written with
    // the sheet.
    for (bool lit : {false, true}) {
        Image img = blank;
        TextStyle t = BodyStyle(22);
        if (lit) t.colour = Pal("gold");
        if (!Words(ctx, img, s.set, "设置存于档案", 6, 8, t)) return false;
        bool ok = lit ? WriteFrame(ctx, folder + "view2.dds", img, kArtKey) : WriteSprite(ctx, sheet, folder + "view.dds", img);
        if (!ok) return false;
    }
    const std::string mark = std::string(s.ui) + "\\option\\get.zef";
    Image img;
    if (!BlankPictureFor(ctx, mark, &img)) return false;
    // A dark box round the number, which the screen draws in yellow in its 28-pixel font.
    img.FillRoundedRect(2, 2, (float)img.Width() - 2, (float)img.Height() - 2, 6, Pal("ink", 220));
    img.StrokeRoundedRect(2, 2, (float)img.Width() - 2, (float)img.Height() - 2, 6, 2, Pal("gold"));
    return WriteSprite(ctx, mark, folder + "get.dds", img);
}


// ---- Controls help -----------------------------------------------------------------------


// A key cap with its label, as on a keyboard.
void KeyCap(Image& img, float x, float y, float w, const char* label, bool lit = true) {
    // The height is fixed and only the width varies, so caps placed at the same y line up in a
    // row.
    const float h = 34;
    // The shadow, 2 pixels right and 3 down, has to come before the cap that covers most of it.
    img.FillRoundedRect(x + 2, y + 3, x + w + 2, y + h + 3, 6, Pal("shade", 160));
    img.FillRoundedRect(x, y, x + w, y + h, 6, lit ? Pal("chalk") : Pal("panelLight"));
    img.StrokeRoundedRect(x, y, x + w, y + h, 6, 2, Pal("panelLine"));
    // label[1] is the terminator for a one-character label, which gets the larger type; "F1" and
    // "Enter" get the smaller. The label must have at least one character for this test to hold.
    TextStyle t = Centred(HeadingStyle(label[1] ? 16 : 20));
    t.colour = Pal("shade");
    t.shadow = 0;
    img.Text(label, (int)(x + w / 2), (int)(y + h / 2 - (label[1] ? 10 : 12)), t);
}

// A mouse with its left (or right) button lit.
void Mouse(Image& img, float x, float y, bool left) {
    img.FillRoundedRect(x, y, x + 40, y + 58, 18, Pal("chalk"));
    img.StrokeRoundedRect(x, y, x + 40, y + 58, 18, 2, Pal("panelLine"));
    // The left button spans x + 3 to x + 19 and the right one x + 21 to x + 37, on either side of
    // the dividing line at x + 20.
    img.FillRoundedRect(left ? x + 3 : x + 21, y + 3, left ? x + 19 : x + 37, y + 24, 8, Pal("gold"));
    img.Line(x + 20, y, x + 20, y + 24, 2, Pal("panelLine"));
}

void Arrow(Image& img, float x0, float y0, float x1, float y1, Argb c) {
    img.Line(x0, y0, x1, y1, 4, c);
    const float a = std::atan2(y1 - y0, x1 - x0);
    // The tip lies 8 pixels past the end point and the two back corners 9 pixels from it, at 2.2
    // radians either side of the direction. An arrow pointing right and ending at (100, 50) has
    // its tip at (108, 50) and its corners near (95, 57) and (95, 43). A caller must leave room
    // for the tip.
    img.FillPolygon({{x1 + 8 * std::cos(a), y1 + 8 * std::sin(a)},
                     {x1 + 9 * std::cos(a + 2.2f), y1 + 9 * std::sin(a + 2.2f)},
                     {x1 + 9 * std::cos(a - 2.2f), y1 + 9 * std::sin(a - 2.2f)}},
                    c);
}

void Gauge(Image& img, float x, float y, float w, float full, Argb c) {
    img.FillRoundedRect(x, y, x + w, y + 16, 5, Pal("shade", 200));
    // `full` runs from 0 to 1 and is not clamped here. The bar keeps 2 pixels to each side, so a
    // gauge 220 wide at 0.7 is filled for 216 * 0.7 = 151 pixels.
    img.FillRoundedRect(x + 2, y + 2, x + 2 + (w - 4) * full, y + 14, 4, c);
    img.StrokeRoundedRect(x, y, x + w, y + 16, 5, 1.5f, Pal("chalk"));
}

void Rings(Image& img, float cx, float cy, Argb c) {
    // Radii of 18, 30 and 42 pixels, each ring mixed further towards transparent white, by 0, 0.2
    // and 0.4.
    for (int k = 0; k < 3; ++k) img.StrokeCircle(cx, cy, 18.0f + 12.0f * (float)k, 3, MixArgb(c, 0x00ffffff, 0.2f * (float)k));
}

// The topic's picture: the keys that play it and a sketch of what they do.
void TopicPicture(Image& img, int topic) {
    const float w = (float)img.Width(), h = (float)img.Height();
    img.FillRoundedRect(3, 3, w - 3, h - 3, 12, Pal("pitchDark", 235));
    img.StrokeRoundedRect(3, 3, w - 3, h - 3, 12, 2, Pal("gold"));
    // Faint lines behind the sketch, 60, 120 and 180 pixels right of 45 percent of the width. They
    // are drawn first so that the keys and figures lie over them.
    for (int k = 1; k < 4; ++k) img.Line(w * 0.45f + 60.0f * (float)k, 8, w * 0.45f + 60.0f * (float)k, h - 8, 1, Pal("chalk", 40));
    // Keys start at this corner on the left, while most of the sketch is placed from the ball's
    // spot as a share of the picture's size, so it follows a change of size and the keys do not.
    const float kx = 20, ky = 20;
    const float bx = w * 0.62f, by = h * 0.55f;  // where the sketch's ball is
    // Topics 0 to 5 belong to the first sheet that TopicPictures writes and 6 to 9 to the second.
    // Topic 9 is drawn by the default branch, so a new topic needs a case before it.
    switch (topic) {
    case 0:
        KeyCap(img, kx + 42, ky, 38, "^");
        KeyCap(img, kx, ky + 40, 38, "<");
        KeyCap(img, kx + 42, ky + 40, 38, "v");
        KeyCap(img, kx + 84, ky + 40, 38, ">");
        Mouse(img, kx + 140, ky + 14, true);
        for (int k = 0; k < 8; ++k) {
            // Eight directions, an eighth of a turn apart. The arrows start 12 pixels from the
            // centre, outside the ball of radius 10.
            const float a = (float)k * 0.785f;
            Arrow(img, bx + 12 * std::cos(a), by + 12 * std::sin(a), bx + 44 * std::cos(a), by + 44 * std::sin(a), Pal("gold"));
        }
        DrawBall(img, bx, by, 10);
        break;
    case 1:
        KeyCap(img, kx, ky + 20, 44, "X");
        // The same key again with its cap unlit, beside the lit one.
        KeyCap(img, kx + 54, ky + 20, 44, "X", false);
        DrawBall(img, w * 0.5f, by + 30, 9);
        for (int k = 0; k < 12; ++k) {
            const float t = (float)k / 11.0f;
            // Twelve dots along half a sine wave: it starts at the ball, rises 70 pixels in the
            // middle and comes down 150 pixels to the right. Subtracting moves up, as y grows
            // downwards.
            img.FillCircle(w * 0.5f + 150 * t, by + 30 - 70 * std::sin(3.14159f * t), 2.5f, Pal("chalk", 200));
        }
        Arrow(img, w * 0.5f + 20, by + 40, w * 0.5f + 120, by + 40, Pal("gold"));
        break;
    case 2:
        KeyCap(img, kx, ky + 20, 44, "V");
        Mouse(img, kx + 60, ky + 10, true);
        img.Line(bx - 100, by + 30, bx - 10, by + 30, 8, Pal("teamBlue"));
        Arrow(img, bx - 100, by + 10, bx - 20, by + 10, Pal("gold"));
        DrawBall(img, bx + 10, by + 26, 10);
        img.FillCircle(bx + 40, by, 12, Pal("teamRed"));
        break;
    case 3:
        KeyCap(img, kx, ky + 20, 44, "C");
        KeyCap(img, kx + 54, ky + 20, 70, "Enter");
        Mouse(img, kx + 134, ky + 10, false);
        img.StrokeRoundedRect(w - 90, by - 40, w - 30, by + 40, 2, 4, Pal("chalk"));
        Arrow(img, bx - 40, by + 10, w - 60, by - 20, Pal("gold"));
        DrawBall(img, bx - 50, by + 14, 10);
        break;
    case 4:
        KeyCap(img, kx, ky + 20, 70, "Enter");
        Gauge(img, kx, ky + 70, 160, 1.0f, Pal("gold"));
        // The wide red glow goes down before the smaller gold one, and the ball comes last, so
        // each stays visible on top of the one before.
        img.RadialGlow(bx, by, 60, Pal("teamRed", 160));
        img.RadialGlow(bx, by, 30, Pal("gold", 220));
        DrawBall(img, bx, by, 12);
        break;
    case 5:
        KeyCap(img, kx, ky + 20, 38, "v");
        Mouse(img, kx + 50, ky + 10, true);
        KeyCap(img, kx + 110, ky + 20, 38, "V");
        KeyCap(img, kx + 152, ky + 20, 38, "C");
        img.StrokeRoundedRect(w - 110, by - 40, w - 30, by + 40, 2, 4, Pal("chalk"));
        img.FillCircle(w - 70, by, 14, Pal("gold"));
        DrawBall(img, w - 70, by - 22, 9);
        break;
    case 6:
        KeyCap(img, kx, ky + 20, 70, "Enter");
        Gauge(img, kx, ky + 70, 160, 1.0f, Pal("gold"));
        Rings(img, bx + 40, by, Pal("teamBlue"));
        img.FillCircle(bx + 40, by, 12, Pal("gold"));
        break;
    case 7:
        Gauge(img, kx, ky + 20, 220, 0.7f, Pal("teamRed"));
        Gauge(img, kx, ky + 50, 220, 1.0f, Pal("teamBlue"));
        img.Text("HP", (int)(kx + 230), (int)(ky + 16), BodyStyle(16));
        img.Text("MP", (int)(kx + 230), (int)(ky + 46), BodyStyle(16));
        break;
    case 8:
        KeyCap(img, kx, ky + 20, 44, "F1");
        KeyCap(img, kx + 54, ky + 20, 44, "O");
        // k % 3 is the column and k / 3 the row, so the five dots stand as three above two.
        for (int k = 0; k < 5; ++k) img.FillCircle(bx - 40 + 30.0f * (float)(k % 3), by - 30 + 40.0f * (float)(k / 3), 9, Pal("teamBlue"));
        img.FillCircle(bx - 80, by, 9, Pal("gold"));
        break;
    default:
        Gauge(img, kx, ky + 30, 160, 1.0f, Pal("gold"));
        Rings(img, bx, by, Pal("teamBlue"));
        img.FillCircle(bx, by, 12, Pal("chalk"));
        break;
    }
}

bool TopicPictures(const AssetContext& ctx) {
    static const char* const kMoveFrames[5] = {"pass", "slid", "shoot", "sskill", "catch"};
    static const char* const kKeeperFrames[3] = {"hpmp", "fo", "style"};
    // The first pass makes six pictures and the second four; both run the same steps with other
    // names.
    for (int sheet = 0; sheet < 2; ++sheet) {
        const std::string zef = sheet == 0 ? "p_help/move.zef" : "p_help/gkskill.zef";
        Image blank;
        if (!BlankPictureFor(ctx, zef, &blank)) return false;
        // `first` turns a place within a sheet into a topic number: the second sheet's k = 2 draws
        // topic 8.
        const int first = sheet == 0 ? 0 : 6, count = sheet == 0 ? 6 : 4;
        for (int k = 0; k < count; ++k) {
            Image img = blank;
            TopicPicture(img, first + k);
            const std::string own = sheet == 0 ? "p_help/move.dds" : "p_help/gkskill.dds";
            // The first topic of each sheet is the sheet's own texture, so the frame lists begin
            // with the second.
            if (k == 0) {
                if (!WriteSprite(ctx, zef, own, img)) return false;
                continue;
            }
            // The index is k - 1 for that reason: topic 3 is written as shoot.dds, and topic 8 as
            // fo.dds.
            const std::string frame = std::string("p_help/") + (sheet == 0 ? kMoveFrames[k - 1] : kKeeperFrames[k - 1]) + ".dds";
            const bool ok = WriteFrame(ctx, frame, img, kArtKey);
            if (!ok) return false;
        }
    }
    return true;
}

// None of these panels carries words, so one set of pictures serves both languages.
bool HelpPanels(const AssetContext& ctx) {
    Image area;
    if (!BlankPictureFor(ctx, "ui/tk201_rbg.zef", &area)) return false;
    {
        const float w = (float)area.Width(), h = (float)area.Height();
        // A light, almost opaque panel, unlike the dark one that DrawPanel gives the topic list
        // further down.
        area.FillRoundedRect(4, 4, w - 4, h - 4, 14, Pal("cream", 235));
        area.StrokeRoundedRect(4, 4, w - 4, h - 4, 14, 3, Pal("goldDeep"));
    }
    if (!WriteSprite(ctx, "ui/tk201_rbg.zef", "ui/tk201_rbg.dds", area)) return false;

    Image bar;
    if (!BlankPictureFor(ctx, "p_help/tk201_sel.zef", &bar)) return false;
    // Here the selected bar is the sheet's own texture and the other is the extra frame, the
    // reverse of the buttons above.
    for (bool selected : {true, false}) {
        Image img = bar;
        const float w = (float)img.Width(), h = (float)img.Height();
        img.FillRoundedRect(1, 1, w - 1, h - 1, 8, selected ? Pal("gold") : Pal("teamBlue", 220));
        img.StrokeRoundedRect(1, 1, w - 1, h - 1, 8, 1.5f, selected ? Pal("floodlight") : Pal("panelLine"));
        bool ok = selected ? WriteSprite(ctx, "p_help/tk201_sel.zef", "p_help/tk201_sel.dds", img)
                           : WriteFrame(ctx, "p_help/tk201_sel2.dds", img, kArtKey);
        if (!ok) return false;
    }

    Image list;
    if (!BlankPictureFor(ctx, "p_help/tk201_selbg.zef", &list)) return false;
    DrawPanel(list, 2, 2, (float)list.Width() - 2, (float)list.Height() - 2, 12, 200);
    if (!WriteSprite(ctx, "p_help/tk201_selbg.zef", "p_help/tk201_selbg.dds", list)) return false;
    return true;
}

// The banner over the topic list and, in its slot, the one over the last three topics.
bool Corner(const AssetContext& ctx, const SetNames& s) {
    const bool t = s.set == TextSet::Traditional;
    // The first banner is written beside this sheet, in the lower-case folder, while the second
    // goes to the set's `ui` folder.
    const std::string zef = t ? "ui/common.zef" : "gbui/common.zef";
    Image blank;
    if (!BlankPictureFor(ctx, zef, &blank)) return false;
    for (int k = 0; k < 2; ++k) {
        Image img = blank;
        const float w = (float)img.Width(), h = (float)img.Height();
        img.FillRoundedRect(2, 2, w - 2, h - 2, 10, k ? Pal("teamBlue") : Pal("goldDeep"));
        img.StrokeRoundedRect(2, 2, w - 2, h - 2, 10, 2, Pal("chalk"));
        TextStyle style = Centred(HeadingStyle(24));
        if (!Words(ctx, img, s.set, k ? "比赛知识" : "操作说明", (int)(w / 2), (int)(h / 2) - 15, style)) return false;
        bool ok;
        if (k == 0) {
            ok = WriteSprite(ctx, zef, std::string(t ? "ui" : "gbui") + "/common.dds", img);
        } else {
            // The Simplified set's slot is read with black as its key: the picture has none.
            TextureOptions opts;
            // Ink is given as the matte for both sets, although the key differs: kArtKey for the
            // Traditional set and kBlackKey for the Simplified one.
            opts.matte = Pal("ink");
            ok = WriteFrame(ctx, std::string(s.ui) + "/tk201_adv.bmp", img, t ? kArtKey : kBlackKey, opts);
        }
        if (!ok) return false;
    }
    return true;
}

// Reads a ".zef" text back as FormatZef wrote it.
bool ParseZef(std::istream& in, ZefFile* zef) {
    size_t parts = 0;
    // Counts are checked before anything is resized by them, so a damaged file cannot ask for a
    // huge amount of memory. There must be at least one part.
    if (!(in >> zef->header >> parts) || parts == 0 || parts > 100) return false;
    // Reads a matrix row by row and stops at the first value that fails.
    auto matrix = [&](Matrix* m) {
        for (auto& row : m->m)
            for (float& v : row)
                if (!(in >> v)) return false;
        return true;
    };
    zef->parts.resize(parts);
    for (ZefPart& p : zef->parts) {
        size_t triangles = 0;
        if (!(in >> p.name >> triangles) || triangles == 0 || triangles > 100000) return false;
        // Three vertices for each triangle, with no index list: shared corners are stored again
        // for each triangle.
        p.vertices.resize(triangles * 3);
        // The file holds all positions of a part, then all normals, and later all texture
        // coordinates, so each needs a pass of its own. Reading vertex by vertex would mix them
        // up.
        for (ZefVertex& v : p.vertices) in >> v.position.x >> v.position.y >> v.position.z;
        for (ZefVertex& v : p.vertices) in >> v.normal.x >> v.normal.y >> v.normal.z;
        ZefMaterial& m = p.material;
        in >> m.diffuse.r >> m.diffuse.g >> m.diffuse.b >> m.ambient.r >> m.ambient.g >> m.ambient.b >> m.specular.r >>
            m.specular.g >> m.specular.b >> m.power;
        // Both words are read whether or not there is a texture, so the file must hold a second
        // word either way. Texture coordinates follow only after HaveTexture; reading them in the
        // other case would swallow the base matrix.
        std::string have, texture;
        in >> have >> texture;
        if (have == "HaveTexture") {
            p.textureFile = texture;
            for (ZefVertex& v : p.vertices) in >> v.u >> v.v;
        }
        std::string word;
        size_t count = 0;
        // The unchecked reads above are caught here: once a read fails, the stream fails on every
        // later one, and if the reading has slipped by some values the expected word does not turn
        // up. A count of 0 keyframes is accepted.
        if (!matrix(&p.base) || !(in >> word >> count) || word != "Keyframes" || count > 1000) return false;
        p.keyframes.resize(count);
        for (Matrix& k : p.keyframes)
            if (!matrix(&k)) return false;
    }
    return (bool)in;
}

// The demo figure turns in the controls help: a footballer of the match, whose keyframes
// hold the stance, the run, the kick, the slide and the keeper's stance the demo plays,
// made smaller to stand in the corner of the text area beside the topic's picture.
bool DemoFigure(const AssetContext& ctx) {
    constexpr float kDemoScale = 0.42f;
    std::vector<CastMember> cast;
    // Only the first member of the cast is used, so an empty cast is an error here.
    if (!LoadCast(ctx, &cast) || cast.empty()) return Fail("no footballer for the demo figure");
    std::string path;
    if (!OutputPath(ctx, cast.front().modelFile, &path)) return false;
    std::ifstream in(path);
    ZefFile zef;
    if (!in || !ParseZef(in, &zef)) return Fail("cannot read " + cast.front().modelFile + " for the demo figure");
    // Positions and the matrices' translations scaled alike scale the whole posed figure.
    for (ZefPart& p : zef.parts) {
        // The normals are left alone because an equal scale on all axes does not change
        // directions.
        for (ZefVertex& v : p.vertices) v.position = {v.position.x * kDemoScale, v.position.y * kDemoScale, v.position.z * kDemoScale};
        // Row 3 holds the translation. The rotation rows stay unscaled, since the vertices already
        // carry the factor and it would count twice: (0.42 v)R + 0.42 T equals 0.42 (vR + T).
        for (Matrix* m : {&p.base}) for (int c = 0; c < 3; ++c) m->m[3][c] *= kDemoScale;
        for (Matrix& k : p.keyframes)
            for (int c = 0; c < 3; ++c) k.m[3][c] *= kDemoScale;
    }
    // Only the copy in memory was scaled; it goes out under a name of its own.
    return WriteZef(ctx, "Story\\gs.zef", zef);
}

// ---- Help book ---------------------------------------------------------------------------

bool TitleTabs(const AssetContext& ctx, const SetNames& s) {
    const bool t = s.set == TextSet::Traditional;
    const std::string folder = t ? "ui/" : "GBui/";
    const std::string zef = folder + "norpar.zef";
    Image blank;
    if (!BlankPictureFor(ctx, zef, &blank)) return false;
    static const char* const kTitles[4] = {"球员能力", "必杀射门", "普通特技", "门将绝技"};
    static const char* const kFrames[3] = {"opss.dds", "opns.dds", "opgks.dds"};
    // The first title is the sheet's own texture and the other three are frames, so the frame
    // index is k - 1.
    for (int k = 0; k < 4; ++k) {
        Image img = blank;
        const float w = (float)img.Width(), h = (float)img.Height();
        img.FillRoundedRect(2, 2, w - 2, h - 2, 10, Pal("panel", 230));
        img.StrokeRoundedRect(2, 2, w - 2, h - 2, 10, 2, Pal("gold"));
        DrawBall(img, 22, h / 2, 10);
        // The words are centred 12 pixels right of the middle to make up for the ball at the left
        // edge.
        if (!Words(ctx, img, s.set, kTitles[k], (int)(w / 2) + 12, (int)(h / 2) - 15, Centred(HeadingStyle(24)))) return false;
        bool ok = k == 0 ? WriteSprite(ctx, zef, folder + "norpar.dds", img) : WriteFrame(ctx, folder + kFrames[k - 1], img, kArtKey);
        if (!ok) return false;
    }
    return true;
}

bool DescriptionPanel(const AssetContext& ctx) {
    Image img;
    if (!BlankPictureFor(ctx, "ui/tk202_rbg.zef", &img)) return false;
    const float w = (float)img.Width(), h = (float)img.Height();
    DrawPanel(img, 4, 4, w - 4, h - 4, 14, 225);
    // The rule stops 40 pixels short of each side and sets off the top 60 pixels of the panel. It
    // is drawn after the panel so that it shows.
    img.Line(40, 60, w - 40, 60, 2, Pal("gold", 200));
    return WriteSprite(ctx, "ui/tk202_rbg.zef", "ui/tk202_rbg.dds", img);
}

// Names handed to WritePage one by one. A page is written only if it is listed here.
const char* const kHelpPages[] = {"tk201_help", "tk201-1", "tk201-2", "tk201-3", "tk201-4", "tk201-5", "tk201-6",
                                  "tk201-7", "tk201-8", "tk201-9", "tk201-10", "tk202_help", "tk203_help",
                                  "tk204_help", "tk205_help"};

}  // namespace

bool GenerateHelpScreens(const AssetContext& ctx) {
    // The pictures shared by both sets come first, each made once. The || chain stops at the first
    // failure, and what was written before it stays in the output.
    if (!Background(ctx) || !RowHighlight(ctx) || !ChoiceBoxes(ctx) || !Marks(ctx)) return false;
    for (const SetNames& s : kSets) {
        const bool t = s.set == TextSet::Traditional;
        const std::string ui = s.ui;
        if (!Labels(ctx, s, false) || !Labels(ctx, s, true) || !Badges(ctx, s) || !RowOne(ctx, s) || !RowTwo(ctx, s))
            return false;
        // The controls-help button and the help-book button, named the other way round in
        // the Simplified set.
        if (!Button(ctx, s, ui + (t ? "\\option\\ophelp.zef" : "\\option\\prhelp.zef"),
                    ui + (t ? "/option/ophelp" : "/option/prhelp"), "操作说明", true, 496, 412))
            return false;
        // Without the last three arguments this button keeps its full picture, as no ball disc is
        // cut from it.
        if (!Button(ctx, s, ui + (t ? "\\option\\prhelp.zef" : "\\option\\ophelp.zef"),
                    ui + (t ? "/option/prhelp" : "/option/ophelp"), "说明书"))
            return false;
        if (!Corner(ctx, s) || !TitleTabs(ctx, s)) return false;
    }
    if (!TopicPictures(ctx) || !HelpPanels(ctx) || !DescriptionPanel(ctx) || !DemoFigure(ctx)) return false;
    // The pages come last, after all pictures of both sets; one that fails ends the run, and the
    // pages after it are not written.
    for (const char* page : kHelpPages)
        if (!WritePage(ctx, page)) return false;
    return true;
}
