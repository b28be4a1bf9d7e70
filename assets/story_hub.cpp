// The story hub's art and page: the five buttons in their plain, highlighted and locked
// looks, for both sets (the locked pair is shared). The host's faces are his dialogue
// portraits, the background, text box and speaker mark the dialogue scenes' own.
#include <string>

#include "assets/generator.h"
#include "assets/image.h"
#include "assets/look.h"
#include "assets/out_files.h"
#include "assets/page_writer.h"
#include "assets/sprite_writer.h"
#include "assets/text_encoding.h"
#include "core/kit/colour_keys.h"

namespace {

constexpr const char* kLabels[5] = {"章节比赛", "道具", "友谊赛", "保存进度", "返回标题"};
constexpr const char* kNotes[5] = {"MATCH", "ITEMS", "FRIENDLY", "SAVE", "TITLE"};

// Each row's picture is one quad, laid out on row 0 (its button on the hit band x 213-585,
// y 83-131) and drawn 1.5 units, 72 pixels, lower a row; it is far larger than the button
// so that two rows carry the plates the screen writes its black and coloured words on:
// row 0 the chapter title's banner at the top, row 4 the card of the rank and the score at
// the right. The quad's top left on the screen for row 0, and the button inside it:
constexpr int kQuadLeft = 160, kQuadTop = -47;
constexpr int kButtonLeft = 213 - kQuadLeft, kButtonTop = 83 - kQuadTop, kButtonWidth = 372, kButtonHeight = 48;
constexpr float kRowStep = 72.5f;

// One button: the plain look is a dark plate, the highlighted one a gold plate with a ball.
Image ButtonPlate(bool highlighted, bool locked) {
    Image img(kButtonWidth, kButtonHeight, 0);
    const float w = (float)img.Width(), h = (float)img.Height();
    img.FillRoundedRect(1, 1, w - 1, h - 1, 12, Pal("shade", 200));
    img.FillRoundedRect(3, 3, w - 3, h - 3, 10, locked ? Pal("panel", 200) : highlighted ? Pal("gold") : Pal("panelLight"));
    img.StrokeRoundedRect(3, 3, w - 3, h - 3, 10, 2, highlighted ? Pal("cream") : Pal("panelLine"));
    if (highlighted && !locked) DrawBall(img, 28, h / 2, 14);
    return img;
}

// The banner under the chapter title (written black, centred on x 414 from y 22, 40 pixels
// high) and the card under "评价", the rank letter (centred on x 707, y 285 to 325, in its
// rank's colour over a dark disc), "Score :" (black) and the score (red), at the right.
void TitleBanner(Image& img) {
    const float l = 170 - kQuadLeft, t = 16 - kQuadTop, r = 658 - kQuadLeft, b = 74 - kQuadTop;
    img.FillRoundedRect(l, t, r, b, 14, Pal("goldDeep"));
    img.FillRoundedRect(l + 3, t + 3, r - 3, b - 3, 11, Pal("cream"));
}

void ScoreCard(Image& img) {
    const float top = (float)kQuadTop + 4 * kRowStep;  // row 4's quad on the screen
    const float l = 604 - kQuadLeft, t = 244 - top, r = 766 - kQuadLeft, b = 437 - top;
    img.FillRoundedRect(l, t, r, b, 14, Pal("goldDeep"));
    img.FillRoundedRect(l + 3, t + 3, r - 3, b - 3, 11, Pal("cream"));
    img.FillCircle(707.0f - kQuadLeft, 310.0f - top, 25, Pal("ink"));
    img.StrokeCircle(707.0f - kQuadLeft, 310.0f - top, 25, 2, Pal("goldDeep"));
}

bool Button(const AssetContext& ctx, TextSet set, int row, bool highlighted, bool locked, Image* out) {
    Image img;
    if (!BlankPictureFor(ctx, "ui/sm.zef", &img)) return false;
    Image plate = ButtonPlate(highlighted, locked);
    const float w = (float)plate.Width();
    TextStyle label = HeadingStyle(26);
    label.colour = locked ? Pal("cream", 120) : highlighted ? Pal("shade") : Pal("cream");
    label.align = Align::Center;
    label.letterSpacing = 6;
    std::string text;
    if (!TextForSet(ctx, set, locked ? "未开放" : kLabels[row], &text) || !plate.Text(text, (int)(w / 2), 9, label))
        return Fail("cannot render the hub's button " + std::to_string(row));
    TextStyle note = BodyStyle(11);
    note.colour = locked ? Pal("cream", 90) : highlighted ? Pal("shade", 200) : Pal("gold", 200);
    note.align = Align::Right;
    note.letterSpacing = 2;
    if (!plate.Text(locked ? "LOCKED" : kNotes[row], (int)w - 16, 17, note)) return Fail("cannot render a button note");
    if (locked) {
        // A padlock on the left.
        plate.FillRoundedRect(18, 20, 38, 38, 3, Pal("cream", 140));
        plate.StrokeCircle(28, 19, 6, 3, Pal("cream", 140));
    }
    if (!locked && row == 0) TitleBanner(img);
    if (!locked && row == 4) ScoreCard(img);
    img.Draw(plate, kButtonLeft, kButtonTop);
    *out = img;
    return true;
}

bool WriteButtons(const AssetContext& ctx, TextSet set, const std::string& folder) {
    for (bool highlighted : {true, false}) {
        const std::string sheet = folder + (highlighted ? "sm.zef" : "sm2.zef");
        Image img;
        if (!Button(ctx, set, 4, highlighted, false, &img) ||
            !WriteSprite(ctx, sheet, folder + (highlighted ? "sm.dds" : "sm2.dds"), img))
            return false;
        for (int row = 0; row < 4; ++row) {
            const std::string frame = folder + "sm" + std::to_string(row + 1) + (highlighted ? "" : "2") + ".bmp";
            if (!Button(ctx, set, row, highlighted, false, &img) || !WriteFrame(ctx, frame, img, kArtKey)) return false;
        }
    }
    return true;
}

}  // namespace

bool GenerateStoryHub(const AssetContext& ctx) {
    if (!WriteButtons(ctx, TextSet::Traditional, "ui/") || !WriteButtons(ctx, TextSet::Simplified, "gbui/")) return false;
    // The locked buttons are one pair for both sets.
    Image img;
    if (!Button(ctx, TextSet::Simplified, 1, true, true, &img) || !WriteFrame(ctx, "ui/sm6.bmp", img, kArtKey) ||
        !Button(ctx, TextSet::Simplified, 1, false, true, &img) || !WriteFrame(ctx, "ui/sm66.bmp", img, kArtKey))
        return false;
    return WritePage(ctx, "tk50_help");
}
