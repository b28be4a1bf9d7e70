// The art and page of the save and load screens: the background, the slot panel plain and
// selected, the overwrite question window and its highlight bar, the face quad and the ten
// small faces of the hero's team, the two titles and the page of chapter titles, date
// format, question and answers (both sets).
#include <string>

#include "assets/generator.h"
#include "assets/image.h"
#include "assets/look.h"
#include "assets/out_files.h"
#include "assets/page_writer.h"
#include "assets/sprite_writer.h"
#include "assets/texture_writer.h"
#include "core/kit/colour_keys.h"

namespace {

bool Background(const AssetContext& ctx) {
    Image img;
    if (!BlankPictureFor(ctx, "UI/savebg.zef", &img, Pal("ink"))) return false;
    DrawNightSky(img, 600, 47);
    return WriteSprite(ctx, "UI/savebg.zef", "UI/savebg.dds", img);
}

Image PanelPicture(const Image& blank, bool selected) {
    Image img = blank;
    const float w = (float)img.Width(), h = (float)img.Height();
    img.FillRoundedRect(2, 2, w - 2, h - 2, 10, selected ? Pal("panelLight", 235) : Pal("panel", 215));
    img.StrokeRoundedRect(2, 2, w - 2, h - 2, 10, 2, selected ? Pal("gold") : Pal("panelLine"));
    // The slot's name, score and date are written in dark colours: they sit on a light label
    // at the right (the panel spans screen x 20 to 743; the label 488 to 737).
    const float left = (488.0f - 20.0f) * w / 723.0f, right = (737.0f - 20.0f) * w / 723.0f;
    img.FillRoundedRect(left, h * 0.06f, right, h * 0.96f, 8, Pal("cream", selected ? 245 : 225));
    return img;
}

bool Panel(const AssetContext& ctx) {
    Image blank;
    if (!BlankPictureFor(ctx, "UI/saveopt.zef", &blank)) return false;
    TextureOptions opts;
    if (!WriteFrame(ctx, "UI/saveopt2.dds", PanelPicture(blank, true), kArtKey, opts)) return false;
    return WriteSprite(ctx, "UI/saveopt.zef", "UI/saveopt.dds", PanelPicture(blank, false));
}

bool Question(const AssetContext& ctx) {
    Image img;
    if (!BlankPictureFor(ctx, "UI/over_wt.zef", &img)) return false;
    const float w = (float)img.Width(), h = (float)img.Height();
    // Opaque, and wide enough for the question's two 40-pixel lines (centred on x 402, ten
    // characters at most): nothing of the slots shows through it. Its top stays under slot
    // 1's chapter title and date.
    DrawPanel(img, 2, 2, w - 2, h - 2, 14, 255);
    if (!WriteSprite(ctx, "UI/over_wt.zef", "UI/over_wt.dds", img)) return false;
    Image bar;
    if (!BlankPictureFor(ctx, "UI/over_br.zef", &bar)) return false;
    bar.FillRoundedRect(2, 2, (float)bar.Width() - 2, (float)bar.Height() - 2, 8, Pal("gold", 110));
    return WriteSprite(ctx, "UI/over_br.zef", "UI/over_br.dds", bar);
}

bool Title(const AssetContext& ctx, const char* zef, const char* dds, const char* words) {
    Image img;
    if (!BlankPictureFor(ctx, zef, &img)) return false;
    if (!img.Text(words, 8, 4, TitleStyle(44))) return Fail(std::string("cannot render ") + words);
    return WriteSprite(ctx, zef, dds, img);
}

// A small face: a round head in the character's own colours on a plain disc.
Image Face(int w, int h, int k) {
    static const char* const kShirts[10] = {"teamBlue", "teamRed", "gold", "pitch", "glow",
                                            "panelLine", "teamRed", "goldDeep", "teamBlue", "pitchDark"};
    Image img(w, h, kArtKey);  // the key all round the disc
    const float cx = (float)w / 2, cy = (float)h / 2, r = (float)w * 0.46f;
    img.FillCircle(cx, cy, r, Pal(kShirts[k]));
    img.FillCircle(cx, cy - r * 0.12f, r * 0.62f, 0xffe8b890);
    img.FillRect((int)(cx - r * 0.62f), (int)(cy - r * 0.74f), (int)(cx + r * 0.62f), (int)(cy - r * 0.40f),
                 k % 3 == 0 ? 0xff2a1a10 : (k % 3 == 1 ? 0xff6a3a18 : 0xff101010));
    img.FillCircle(cx - r * 0.22f, cy - r * 0.14f, r * 0.07f, 0xff101010);
    img.FillCircle(cx + r * 0.22f, cy - r * 0.14f, r * 0.07f, 0xff101010);
    img.FillRect((int)(cx - r * 0.2f), (int)(cy + r * 0.2f), (int)(cx + r * 0.2f), (int)(cy + r * 0.27f), 0xff803030);
    return img;
}

bool Faces(const AssetContext& ctx) {
    Image quad;
    if (!BlankPictureFor(ctx, "dlg/face128.zef", &quad)) return false;
    if (!WriteSprite(ctx, "dlg/face128.zef", "dlg/face128.dds", Face(quad.Width(), quad.Height(), 0))) return false;
    const char* const files[10] = {"host", "jiun", "victor", "godzilla", "leo", "febby", "sakura", "boss", "wing", "ken"};
    TextureOptions opts;
    opts.matte = Pal("panel");
    for (int k = 0; k < 10; ++k)
        if (!WriteTexture(ctx, std::string("dlg/face128/") + files[k] + "_s.bmp", Face(64, 64, k), opts)) return false;
    return true;
}

}  // namespace

bool GenerateSaveLoadScreens(const AssetContext& ctx) {
    return Background(ctx) && Panel(ctx) && Question(ctx) && Faces(ctx) &&
           Title(ctx, "ui/saveti.zef", "ui/saveti.dds", "SAVE") && Title(ctx, "ui/loadti.zef", "ui/loadti.dds", "LOAD") &&
           WritePage(ctx, "tk30x_help");
}
