// The story hub's art and page: the five buttons in their plain, highlighted and locked
// looks, for both sets (the locked pair is shared). The host's faces are his dialogue
// portraits, the background, text box and speaker mark the dialogue scenes' own.
#include <string>

#include "assets/generator.h"
#include "assets/look.h"
#include "assets/out_files.h"
#include "assets/page_writer.h"
#include "assets/sprite_writer.h"
#include "assets/text_encoding.h"

namespace {

constexpr const char* kLabels[5] = {"章节比赛", "道具", "友谊赛", "保存进度", "返回标题"};
constexpr const char* kNotes[5] = {"MATCH", "ITEMS", "FRIENDLY", "SAVE", "TITLE"};

// One button: the plain look is a dark plate, the highlighted one a gold plate with a ball.
bool Button(const AssetContext& ctx, TextSet set, int row, bool highlighted, bool locked, Image* out) {
    Image img;
    if (!BlankPictureFor(ctx, "ui/sm.zef", &img)) return false;
    const float w = (float)img.Width(), h = (float)img.Height();
    img.FillRoundedRect(1, 1, w - 1, h - 1, 12, Pal("shade", 200));
    img.FillRoundedRect(3, 3, w - 3, h - 3, 10, locked ? Pal("panel", 200) : highlighted ? Pal("gold") : Pal("panelLight"));
    img.StrokeRoundedRect(3, 3, w - 3, h - 3, 10, 2, highlighted ? Pal("cream") : Pal("panelLine"));
    if (highlighted && !locked) DrawBall(img, 28, h / 2, 14);
    TextStyle label = HeadingStyle(26);
    label.colour = locked ? Pal("cream", 120) : highlighted ? Pal("shade") : Pal("cream");
    label.align = Align::Center;
    label.letterSpacing = 6;
    std::string text;
    if (!TextForSet(ctx, set, locked ? "未开放" : kLabels[row], &text) || !img.Text(text, (int)(w / 2), 9, label))
        return Fail("cannot render the hub's button " + std::to_string(row));
    TextStyle note = BodyStyle(11);
    note.colour = locked ? Pal("cream", 90) : highlighted ? Pal("shade", 200) : Pal("gold", 200);
    note.align = Align::Right;
    note.letterSpacing = 2;
    if (!img.Text(locked ? "LOCKED" : kNotes[row], (int)w - 16, 17, note)) return Fail("cannot render a button note");
    if (locked) {
        // A padlock on the left.
        img.FillRoundedRect(18, 20, 38, 38, 3, Pal("cream", 140));
        img.StrokeCircle(28, 19, 6, 3, Pal("cream", 140));
    }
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
            if (!Button(ctx, set, row, highlighted, false, &img) || !WriteFrame(ctx, frame, img, 0xff090909)) return false;
        }
    }
    return true;
}

}  // namespace

bool GenerateStoryHub(const AssetContext& ctx) {
    if (!WriteButtons(ctx, TextSet::Traditional, "ui/") || !WriteButtons(ctx, TextSet::Simplified, "gbui/")) return false;
    // The locked buttons are one pair for both sets.
    Image img;
    if (!Button(ctx, TextSet::Simplified, 1, true, true, &img) || !WriteFrame(ctx, "ui/sm6.bmp", img, 0xff090909) ||
        !Button(ctx, TextSet::Simplified, 1, false, true, &img) || !WriteFrame(ctx, "ui/sm66.bmp", img, 0xff090909))
        return false;
    return WritePage(ctx, "tk50_help");
}
