// The options screen: loader, unloader, input and frame.
#include "frontend/options.h"

#include <string>

#include "audio/music.h"
#include "audio/sound_bank.h"
#include "audio/sound_slots.h"
#include "core/app.h"
#include "core/camera.h"
#include "core/helpers.h"
#include "core/kit/colour_keys.h"
#include "core/kit/sprite.h"
#include "core/named_globals.h"
#include "core/screen_kit.h"
#include "core/text.h"
#include "core/tokens.h"
#include "core/transition.h"
#include "data/profile.h"
#include "frontend/side_strips.h"
#include "frontend/title_menu.h"
#include "platform/clock.h"
#include "platform/gfx.h"

namespace {
// Shows five option rows and turns the mouse into settings or a change of screen. FrameOptions
// first runs UpdateOptionsInput, unless a transition is fading, and then draws from the state it
// left, so a click shows in the same frame. The row under the mouse is drawn bright and the others
// dimmed; clicks set the difficulty or the letter, or request one of the help screens. LoadOptions
// must have filled g_optionSprites for the pictures to appear, as empty slots are skipped.
int32_t g_optionRow = 0;     // the row under the mouse, kept between visits
int16_t g_optionChoice = 0;  // A, B or C: shown here only, never saved
Sprite* g_optionSprites[kOptSheetCount] = {};
}  // namespace

// Another name for the badge's slot, not a second pointer: loading or freeing the slot shows
// through it at once, and it must not be freed on its own.
Sprite*& g_difficultyBadge = g_optionSprites[kOptBadge];

VN_GLOBALS(VN_VAR(g_optionRow), VN_VAR(g_optionChoice), VN_VAR(g_optionSprites));

namespace {

constexpr int kOptionsTrack = 5;

struct Span {
    int lo, hi;  // strict bounds
};
// Heights of the five rows on the screen. Row 0 takes y 83 to 164; between the bands, at y 175 for
// example, no row is hit and the last one stays lit.
constexpr Span kRowBands[5] = {{82, 165}, {185, 268}, {287, 370}, {390, 473}, {492, 576}};
constexpr Span kDifficultyX[3] = {{339, 409}, {464, 534}, {589, 659}};
// The boxes and letters are placed by separate numbers in FrameOptions, so moving a choice means
// changing all three.
constexpr Span kChoiceX[3] = {{296, 362}, {386, 453}, {477, 543}};
constexpr int kButtonsTop = 412, kButtonsBottom = 452;
constexpr Span kControlsButtonX = {496, 667}, kBookButtonX = {315, 486};

bool In(int v, Span s) { return s.lo < v && v < s.hi; }

// The two sets name their text pictures in different folders; the two help buttons take
// their files the other way round (the controls help and the help book pair them alike).
std::string Ui(const char* name) { return std::string(g_big5FileSet ? "UI" : "GBUI") + name; }

// Fills only an empty slot, so a second load keeps what is there. Extra textures get slots 0, 1, 2
// in list order, which are the frame numbers passed to Draw.
void Make(int slot, const std::string& file, std::initializer_list<std::string> frames = {}) {
    Sprite*& s = g_optionSprites[slot];
    if (s) return;
    MakeSheet(s, file.c_str(), kArtKey);
    int k = 0;
    for (const std::string& f : frames) s->LoadExtraTexture(g_device, f.c_str(), k++, kArtKey);
}

// Position and alpha are set on every call because one sheet is drawn several times a frame in
// different places and strengths. Frame -1 is the sheet's own texture.
void Draw(int slot, float x, float y, float z, float alpha, int frame = -1) {
    Sprite* s = g_optionSprites[slot];
    if (!s) return;
    s->SetPosition(x, y, z);
    s->SetAlpha(alpha);
    s->DrawBlendedFrame(g_device, false, frame);
}

bool MouseInButton(Span x) { return IsMouseInRect(x.lo, x.hi, kButtonsTop, kButtonsBottom); }

}  // namespace

void LoadOptions() {
    const bool t = g_big5FileSet != 0;
    Make(kOptBackground, "UI/opt_bg.zef");
    // Placed once here, because FrameOptions draws the background directly and not through Draw.
    if (g_optionSprites[kOptBackground]) g_optionSprites[kOptBackground]->SetPosition(0.0f, 0.0f, -22.0f);
    Make(kOptRowHighlight, "UI/option/tk200sel.zef");
    Make(kOptLabels, Ui("/option/opt.zef"),
         {Ui("/option/diff.dds"), Ui("/option/sd.dds"), Ui("/option/id.dds"), Ui("/option/tu.dds")});
    Make(kOptLabelsHovered, Ui("/option/opt2.zef"),
         {Ui("/option/diff2.dds"), Ui("/option/sd2.dds"), Ui("/option/id2.dds"), Ui("/option/tu2.dds")});
    Make(kOptBall, "ball\\ball0.zef");
    Make(kOptBadge, Ui("\\option\\easy.zef"), {Ui("/option/easy.dds"), Ui("/option/normal.dds")});
    // Slot 0 of both help buttons is the picture shown while the mouse is over them.
    Make(kOptControlsButton, t ? "UI\\option\\ophelp.zef" : "GBUI\\option\\prhelp.zef",
         {t ? "UI/option/ophelp2.dds" : "GBUI/option/prhelp2.dds"});
    Make(kOptBookButton, t ? "UI\\option\\prhelp.zef" : "GBUI\\option\\ophelp.zef",
         {t ? "UI/option/prhelp2.dds" : "GBUI/option/ophelp2.dds"});
    Make(kOptChoiceBox, "UI\\option\\cb.zef", {"UI/option/cb2.dds"});
    Make(kOptRow1Picture, Ui("\\option\\sp.zef"));
    Make(kOptRow1Marks, "UI\\option\\play.zef", {"UI/option/play2.dds", "UI/option/play3.dds", "UI/option/play4.dds"});
    Make(kOptRow2Picture, Ui("\\option\\view.zef"), {Ui("/option/view2.dds")});
    Make(kOptRow2Mark, Ui("\\option\\get.zef"));
}

void UnloadOptions() {
    for (Sprite*& s : g_optionSprites) FreeSheet(s);
}

void UpdateOptionsInput() {
    if (PressEdge(g_rightClickArmed, g_rightButton)) RequestToken(kTitleMenu);

    // Leaving the rows does not clear the selection, and the tick sounds only when the row
    // changes, not on every frame over it.
    if (72 < g_mouseX && g_mouseX < 765) {
        for (int r = 0; r < 5; ++r) {
            if (!In(g_mouseY, kRowBands[r])) continue;
            if (r != g_optionRow) PlaySound(kSoundTick);
            g_optionRow = r;
        }
    }

    if (PressEdge(g_leftClickArmed, g_leftButton)) {
        // This range lies inside row 0's band (82 to 165), so row 0 is already the lit one when a
        // difficulty is clicked. The sound plays only if the value changes.
        if (88 < g_mouseY && g_mouseY < 160)
            for (int d = 0; d < 3; ++d)
                if (In(g_mouseX, kDifficultyX[d])) {
                    if (g_optionDifficulty != d) PlaySound(kSoundPick);
                    g_optionDifficulty = d;
                }
        // The two buttons share their height but not their x ranges (315 to 486 and 496 to 667),
        // so one click can request only one help screen.
        if (MouseInButton(kControlsButtonX)) {
            PlaySound(kSoundWhistle);
            RequestToken(kControlsHelp);
        }
        if (MouseInButton(kBookButtonX)) {
            PlaySound(kSoundWhistle);
            RequestToken(kHelpParameters);
        }
        // Inside row 4's band (492 to 576), in the same way as the difficulties in row 0.
        if (501 < g_mouseY && g_mouseY < 568)
            for (int c = 0; c < 3; ++c)
                if (In(g_mouseX, kChoiceX[c])) {
                    if (g_optionChoice != c) PlaySound(kSoundPop);
                    g_optionChoice = (int16_t)c;
                }
    }

    NudgeDebugCameraMirrored(1.0f);  // developer tuning, x the other way round
}

void FrameOptions() {
    PlayMusicTrack(kOptionsTrack, true);
    // During a transition neither clicks nor row changes are taken, but the rows are still drawn.
    if (!g_fading) UpdateOptionsInput();
    Device* d = g_device;
    d->Clear(0xFF78DDFF, 1.0f, 0);
    d->BeginScene();
    d->SetAmbient(0xFF808080);

    SetOverlayCamera();
    if (Sprite* bg = g_optionSprites[kOptBackground]) bg->DrawBlended(d, false);
    SetSpriteStatesAlphaModulate();

    for (int r = 0; r < 5; ++r) {
        const float a = r == g_optionRow ? 1.0f : 0.5f;
        Draw(kOptRowHighlight, 1.0f, 10.0f - 5.8f * (float)r, 9.0f, a);
        Draw(r == g_optionRow ? kOptLabelsHovered : kOptLabels, -4.0f, 2.9f - 1.7f * (float)r, 38.0f, 1.0f, r);
    }
    // Badges at x -1.4, 5.3 and 12.0. The chosen one is at full strength and the others at a
    // quarter, whichever row the mouse is on.
    for (int k = 0; k < 3; ++k)
        Draw(kOptBadge, 6.7f * (float)k - 1.4f, 9.5f, 11.0f, k == g_optionDifficulty ? 1.0f : 0.25f, k);

    // The buttons brighten with row 3 as a whole; the one under the mouse also changes its
    // picture.
    const float buttons = g_optionRow == 3 ? 1.0f : 0.5f;
    Draw(kOptBookButton, 0.0f, -2.9f, 34.0f, buttons, MouseInButton(kBookButtonX) ? 0 : -1);
    Draw(kOptControlsButton, 4.0f, -2.9f, 34.0f, buttons, MouseInButton(kControlsButtonX) ? 0 : -1);

    const float a = g_optionRow == 4 ? 1.0f : 0.5f;
    // Boxes at x -4, 1 and 6; the chosen one takes the extra texture, cb2.dds.
    for (int k = 0; k < 3; ++k) Draw(kOptChoiceBox, 5.0f * (float)k - 4.0f, -12.9f, 10.0f, a, k == g_optionChoice ? 0 : -1);
    static const char* const kLetters[3] = {"A", "B", "C"};
    static const int kLetterX[3] = {314, 405, 495};
    for (int k = 0; k < 3; ++k) {
        // The alpha byte from the row's dimming; the chosen letter is white on it.
        uint32_t colour = (uint32_t)(255.0 * (double)a * 16777216.0);
        if (k == g_optionChoice) colour += 0x00FFFFFF;
        DrawTextLeft(kLetters[k], kLetterX[k], 513, colour, g_fonts[kFontArial40]);
    }

    const float a1 = g_optionRow == 1 ? 1.0f : 0.5f;
    Draw(kOptRow1Picture, 0.5f, 0.9f, 41.0f, a1);
    Draw(kOptRow1Marks, 11.2f, 3.6f, 13.7f, a1);
    // The marks share one sheet: its own texture first, then slot 2 (play4.dds), then slot 1
    // (play3.dds).
    Draw(kOptRow1Marks, 13.6f, 3.6f, 13.7f, a1, 2);
    Draw(kOptRow1Marks, 16.0f, 3.6f, 13.7f, a1, 1);

    const float a2 = g_optionRow == 2 ? 1.0f : 0.5f;
    Draw(kOptRow2Picture, 0.0f, -0.6f, 34.3f, a2, IsMouseInRect(314, 489, 309, 350) ? 0 : -1);
    Draw(kOptRow2Mark, 3.7f, -0.4f, 39.6f, a2);
    // The text has no sprite alpha, so the dimming is in the colour's top byte: 0xFF when row 2 is
    // lit, 0x80 otherwise.
    DrawTextCentered("0", 403, 311, g_optionRow == 2 ? 0xFFFFFF00 : 0x80FFFF00, g_fonts[kFontArial40]);

    SetSpriteStatesColorModulate();
    d->SetAmbient(0xFFFFFFFF);
    if (Sprite* ball = g_optionSprites[kOptBall]) {
        ball->SetPosition(18.0f, -13.0f, 3.0f);
        // The angle comes from the clock and not from a step per frame, so the ball turns at the
        // same speed at any frame rate: 300 ms add 1.0 to it.
        ball->SetRotation(0.0f, 0.0f, (float)TimeGetTime() / 300.0f);
        ball->SetAlpha(1.0f);
        ball->DrawBlended(d, false);
    }
    // The strips are one of the title menu's sheets, not loaded by LoadOptions, so they are drawn
    // only if present.
    if (g_menuSprites[kMenuSheetStrips]) DrawSideStrips();
    FinishFrame(0xFF000000);
}
