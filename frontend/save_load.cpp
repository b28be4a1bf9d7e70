// The save and load screens: one design, differing in the title, in what a double click
// does, in where the right button leads and in the overwrite question (save screen only).
#include "frontend/save_load.h"

#include <cstdio>

#include "audio/music.h"
#include "audio/sound_bank.h"
#include "audio/sound_slots.h"
#include "core/app.h"
#include "core/camera.h"
#include "core/helpers.h"
#include "core/kit/colour_keys.h"
#include "core/kit/sprite.h"
#include "core/named_globals.h"
#include "core/page_file.h"
#include "core/screen_kit.h"
#include "core/text.h"
#include "core/tokens.h"
#include "core/transition.h"
#include "data/profile.h"
#include "frontend/options.h"
#include "platform/clock.h"
#include "platform/gfx.h"

namespace {

// Both screens share one frame: input is read first, then backdrop, panels, faces, texts and
// badges are drawn from the slot summary arrays and the page words. A load function has to run
// before its frames, as it makes the sheets, empties the used flags and restarts the panel intro.
// The selected slot ties the parts together: hovering sets it, and the highlight, the write and
// the read follow it. Saving over a used slot goes through the overwrite question, which holds the
// input until it is answered.
int16_t g_selectedSlot = 1;  // 1 to 4, kept between visits
uint8_t g_slotIntroRunning = 0;
float g_slotIntroScale[4] = {};
uint8_t g_overwriteConfirmOpen = 0;
int32_t g_clearPulse = 0;  // green and blue of the clear colour, 0 to 255
uint8_t g_clearPulseRising = 1;
uint32_t g_saveFailedUntil = 0;  // clock time until which the failed-save notice shows

// Sheets in this array are freed when a screen unloads, which is why the load title and the faces
// are held outside it.
enum Sheet { kBackground, kPanel, kQuestion, kQuestionBar, kFaceQuad, kSaveTitle, kSheetCount };
Sprite* g_sheets[kSheetCount] = {};
Sprite* g_loadTitle = nullptr;     // kept for the run
Texture* g_faces[10] = {};         // kept for the run
bool g_facesTried = false;

constexpr int kTrack = 5;
constexpr uint32_t kFailNoticeMs = 4000;
// Top and bottom mouse rows of each slot, both excluded: row 200 is on no slot, row 199 is on the
// first.
constexpr int kSlotBands[4][2] = {{110, 200}, {220, 310}, {328, 418}, {436, 528}};

const char* const kFaceFiles[10] = {
    "dlg/face128/host_s.bmp",     "dlg/face128/jiun_s.bmp",  "dlg/face128/victor_s.bmp",
    "dlg/face128/godzilla_s.bmp", "dlg/face128/leo_s.bmp",   "dlg/face128/febby_s.bmp",
    "dlg/face128/sakura_s.bmp",   "dlg/face128/boss_s.bmp",  "dlg/face128/wing_s.bmp",
    "dlg/face128/ken_s.bmp"};

// The argument order is left, right, top, bottom. Drawing and clicking use the same two tests, so
// the lit answer is the one a click takes.
bool InYes() { return IsMouseInRect(292, 509, 292, 348); }
bool InNo() { return IsMouseInRect(292, 509, 349, 406); }

// Hover: the slot under the mouse becomes the selected one. True when the mouse is on a slot.
bool HoverSlots() {
    // Leaving the slots keeps the last selection, so callers must also check the result before
    // acting on a double click.
    if (!(20 < g_mouseX && g_mouseX < 743)) return false;
    for (int i = 0; i < 4; ++i) {
        if (!(kSlotBands[i][0] < g_mouseY && g_mouseY < kSlotBands[i][1])) continue;
        if (g_selectedSlot != i + 1) PlaySound(kSoundTick);
        g_selectedSlot = (int16_t)(i + 1);
        return true;
    }
    return false;
}

// Turns the 1-based selection into an array index; a value outside 1 to 4 falls back to the first
// slot.
int SelectedIndex() { return g_selectedSlot >= 1 && g_selectedSlot <= 4 ? g_selectedSlot - 1 : 0; }

// A failed write keeps the old slot; the player is told so instead of seeing a success.
void WriteSelectedSlot() {
    const bool ok = SaveGameSlot(SelectedIndex());
    // The scan runs after a failure too, so the panels are refreshed whichever way the write went.
    ScanSaveSlots();
    if (!ok) {
        PlaySound(kSoundBack);
        g_saveFailedUntil = TimeGetTime() + kFailNoticeMs;
    }
}

void ReadPage(int rows) {
    // Rows 0 to 8: the chapter titles, their placeholders blanks. Row 14 the failed-save notice.
    ReadPageFile(PagePath("tk30x_help").c_str(), rows, &g_pageWords[0][0], 50,
                 {{0, "  "}, {1, "        "}, {2, "  "}, {3, "      "}, {4, "    "}, {5, "  "}, {6, "  "},
                  {7, "  "}, {8, "  "}});
}

void Make(int slot, const char* file, uint32_t key) { MakeSheet(g_sheets[slot], file, key); }

void LoadCommon() {
    g_slotIntroRunning = 1;
    for (float& s : g_slotIntroScale) s = 0.0f;
    for (uint8_t& u : g_slotUsed) u = 0;
    Make(kBackground, "UI/savebg.zef", kMagentaKey);
    // The extra texture is loaded only along with a new sheet. MakeSheet alone would skip an
    // existing one, but the texture call after it would run again.
    if (!g_sheets[kPanel]) {
        Make(kPanel, "UI/saveopt.zef", kMagentaKey);
        g_sheets[kPanel]->LoadExtraTexture(g_device, "UI/saveopt2.dds", 0, kArtKey);
    }
    Make(kQuestion, "UI/over_wt.zef", kMagentaKey);
    Make(kQuestionBar, "UI/over_br.zef", kMagentaKey);
    Make(kFaceQuad, "dlg/face128.zef", kMagentaKey);
    if (!g_difficultyBadge) {
        // The sheet and its textures come from the same folder set. Slot 0 holds easy and slot 1
        // normal; difficulty 2 uses the sheet's own texture.
        const bool t = g_big5FileSet != 0;
        MakeSheet(g_difficultyBadge, t ? "UI\\option\\easy.zef" : "GBUI\\option\\easy.zef", kArtKey);
        g_difficultyBadge->LoadExtraTexture(g_device, t ? "UI/option/easy.dds" : "GBUI/option/easy.dds", 0, kArtKey);
        g_difficultyBadge->LoadExtraTexture(g_device, t ? "UI/option/normal.dds" : "GBUI/option/normal.dds", 1, kArtKey);
    }
    if (!g_facesTried) {
        // A missing face leaves its quad untextured.
        g_facesTried = true;
        for (int b = 0; b < 10; ++b) g_faces[b] = g_device->CreateTextureFromFile(kFaceFiles[b], 0, kArtKey);
    }
}

void DrawAt(Sprite* s, float x, float y, float z, int frame = -1) {
    if (!s) return;
    s->SetPosition(x, y, z);
    s->DrawBlendedFrame(g_device, false, frame);
}

void DrawFaces() {
    Sprite* quad = g_sheets[kFaceQuad];
    if (!quad) return;
    for (int i = 0; i < 4; ++i) {
        if (!SlotShown(i)) continue;
        // At most 10, the size of g_faces, so the inner loop stays inside the array.
        const int n = SlotFaceCount(g_slotChapter[i]);
        for (int b = 0; b < n; ++b) {
            quad->SetPosition(2.0f * (float)b - 15.0f, 8.0f - 6.0f * (float)i, 11.0f);
            if (g_faces[b]) {
                g_device->SetTexture(g_faces[b]);
                quad->DrawBlendedKeepTexture(g_device, false);
            } else {
                quad->DrawBlended(g_device, false);
            }
        }
    }
}

void DrawTexts() {
    Font* f0 = g_fonts[kFontText16];
    Font* f4 = g_fonts[kFontArial40];
    char buf[64];
    for (int i = 0; i < 4; ++i) {
        const int y0 = 108 * i;
        if (SlotShown(i)) {
            const char* n = g_slotNames[i];
            std::snprintf(buf, sizeof buf, "%c%c%c%c%c%c", n[0], n[1], n[2], n[3], n[4], n[5]);
            DrawTextCentered(buf, 277, 124 + y0, 0xFF0000FF, f0);
            DrawTextCentered("SCORE = ", 291, 150 + y0, 0xFF004669, f0);
            std::snprintf(buf, sizeof buf, "%d", (int)g_slotScore[i]);
            DrawTextCentered(buf, 380, 150 + y0, 0xFF008000, f0);
            DrawTextLeft(FormatSaveDate(g_pageWords[9], g_slotSavedAt[i]).c_str(), 506, 176 + y0, 0xFF0000FF, f0);
            // SlotShown has already limited the chapter to 1 to 9, so this reads rows 0 to 8;
            // without that check a chapter of 0 would index row -1.
            const char* title = g_pageWords[g_slotChapter[i] - 1];
            DrawTextCentered(title, 1, 181 + y0, 0xFF000000, f0);
            DrawTextCentered(title, 0, 180 + y0, 0xFFFFFFFF, f0);
        }
        // The slot number is drawn for empty slots as well.
        std::snprintf(buf, sizeof buf, "%d.", i + 1);
        DrawTextCentered(buf, -190, 142 + y0, 0xFF000000, f4);
        DrawTextCentered(buf, -191, 141 + y0, 0xFFFFFF00, f4);
    }
}

void DrawQuestion() {
    SetSpriteStatesAlphaModulate();
    DrawAt(g_sheets[kQuestion], 0.0f, 0.0f, 38.0f);
    const bool yes = InYes(), no = InNo();
    if (yes) DrawAt(g_sheets[kQuestionBar], 0.0f, -0.18f, 44.0f);
    else if (no) DrawAt(g_sheets[kQuestionBar], 0.0f, -0.62f, 44.0f);
    Font* f = g_fonts[kFontText40];
    DrawTextCentered(g_pageWords[10], 153, 206, 0xFF000000, f);
    DrawTextCentered(g_pageWords[11], 153, 251, 0xFF000000, f);
    DrawTextCentered(g_pageWords[10], 152, 205, 0xFFFFFF00, f);
    DrawTextCentered(g_pageWords[11], 152, 250, 0xFFFFFF00, f);
    DrawTextCentered(g_pageWords[12], 141, 301, 0xFF000000, f);
    DrawTextCentered(g_pageWords[13], 141, 358, 0xFF000000, f);
    DrawTextCentered(g_pageWords[12], 140, 300, yes ? 0xFFFFFFFF : 0xFF8C8C8C, f);
    DrawTextCentered(g_pageWords[13], 140, 357, no ? 0xFFFFFFFF : 0xFF8C8C8C, f);
}

void DrawFailNotice() {
    if (g_saveFailedUntil == 0) return;
    // The signed difference survives the clock wrapping past 32 bits: with an end time of 0x10 and
    // a clock of 0xFFFFFFF0 it gives 32 ms left, where a plain comparison would end the notice at
    // once. Zero is kept to mean no notice.
    if ((int32_t)(g_saveFailedUntil - TimeGetTime()) <= 0) {
        g_saveFailedUntil = 0;
        return;
    }
    const char* notice = g_pageWords[14][0] ? g_pageWords[14] : "The slot could not be written.";
    Font* f = g_fonts[kFontText16];
    DrawTextCentered(notice, 1, 571, 0xFF000000, f);
    DrawTextCentered(notice, 0, 570, 0xFFFF4040, f);
}

void Frame(bool save) {
    PlayMusicTrack(kTrack, true);
    // A token request starts the fade, so from the next frame on no input is read and the same
    // request cannot be repeated.
    if (!g_fading) {
        if (!save) UpdateLoadScreenInput();
        else if (g_overwriteConfirmOpen) UpdateOverwriteConfirm();
        else UpdateSaveScreenInput();
    }
    Device* d = g_device;
    // Red stays at 0x78 while green and blue follow the pulse: 128 gives 0xFF788080. The direction
    // is turned at 0 and 255 before the step is added, which keeps the value in range.
    const uint32_t p = (uint32_t)(g_clearPulse & 0xFF);
    d->Clear(0xFF780000u | (p << 8) | p, 1.0f, 0);
    d->BeginScene();
    d->SetAmbient(0xFF808080);
    if (g_clearPulse <= 0) g_clearPulseRising = 1;
    if (g_clearPulse >= 255) g_clearPulseRising = 0;
    g_clearPulse += g_clearPulseRising ? 1 : -1;

    SetOverlayCamera();
    SetSpriteStatesAlphaModulate();
    DrawAt(g_sheets[kBackground], 0.0f, 0.0f, -58.0f);
    // The panels unfold one after another: only the first one still below 2.0 grows in a frame,
    // ten steps of 0.2 each. The frame after the fourth is full finds nothing to grow and ends the
    // intro.
    if (g_slotIntroRunning) {
        bool grew = false;
        for (float& s : g_slotIntroScale)
            if (s < 2.0f) {
                s += 0.2f;
                grew = true;
                break;
            }
        if (!grew) g_slotIntroRunning = 0;
    }
    if (Sprite* panel = g_sheets[kPanel]) {
        for (int i = 0; i < 4; ++i) {
            // One sprite draws all four panels, so its width has to be set again before each draw.
            // Frame 0 is the highlighted texture, -1 the sheet's own.
            panel->SetScale(g_slotIntroScale[i], 1.0f, 1.0f);
            DrawAt(panel, -1.0f, 8.0f - 6.0f * (float)i, 10.0f, g_selectedSlot == i + 1 ? 0 : -1);
        }
    }
    if (save) DrawAt(g_sheets[kSaveTitle], -8.0f, 7.0f, 30.0f);
    else DrawAt(g_loadTitle, -7.0f, 7.0f, 30.0f);

    SetSpriteStatesColorModulate();
    DrawFaces();
    DrawTexts();
    if (save) {
        if (g_overwriteConfirmOpen) DrawQuestion();
        // Set on every save screen frame, so the badges return to full strength once the question
        // closes.
        if (g_difficultyBadge) g_difficultyBadge->SetAlpha(g_overwriteConfirmOpen ? 0.5f : 1.0f);
        DrawFailNotice();
    }
    d->SetDepthTest(false);
    // Badges wait for the intro to end, as they would otherwise float where no panel has opened
    // yet.
    if (!g_slotIntroRunning && g_difficultyBadge)
        for (int i = 0; i < 4; ++i) {
            // An out-of-range difficulty shows as easy, like an empty slot that was never filled.
            const int32_t v = g_slotDifficulty[i];
            const int frame = v == 2 ? -1 : (v == 1 ? 1 : 0);
            DrawAt(g_difficultyBadge, 23.0f, 11.0f - 8.0f * (float)i, -3.0f, frame);
        }
    d->SetDepthTest(true);
    FinishFrame(0xFF000000);
    // Cleared even when nothing used it, so a double click made during a fade or on empty ground
    // does not fire later.
    g_doubleClick = 0;
}

}  // namespace

VN_GLOBALS(VN_VAR(g_selectedSlot), VN_VAR(g_slotIntroRunning), VN_VAR(g_slotIntroScale),
           VN_VAR(g_overwriteConfirmOpen), VN_VAR(g_clearPulse), VN_VAR(g_clearPulseRising),
           VN_VAR(g_saveFailedUntil));

bool SlotShown(int slot) {
    // The range test comes first because the arrays after it are indexed with the slot.
    if (slot < 0 || slot >= kSlotCount || !g_slotUsed[slot]) return false;
    return g_slotChapter[slot] >= 1 && g_slotChapter[slot] <= 9 && g_slotDifficulty[slot] >= 0 &&
           g_slotDifficulty[slot] <= 2;
}

std::string FormatSaveDate(const char* format, const SaveTime& t) {
    const int values[6] = {t.year, t.month, t.day, t.hour, t.minute, t.second};
    std::string out;
    int used = 0;
    // Numbers go in without padding: "%d-%d" with year 2004 and month 5 gives "2004-5". A "%" at
    // the very end is compared with the terminator and copied, and a seventh "%d" stays as text.
    for (const char* c = format; *c; ++c) {
        if (used < 6 && c[0] == '%' && c[1] == 'd') {
            out += std::to_string(values[used++]);
            ++c;
        } else {
            out += *c;
        }
    }
    return out;
}

int SlotFaceCount(int32_t chapterId) {
    static const int kCounts[10] = {0, 4, 10, 6, 7, 8, 9, 10, 10, 10};
    return chapterId >= 1 && chapterId <= 9 ? kCounts[chapterId] : 0;
}

void LoadSaveScreen() {
    LoadCommon();
    MakeSheet(g_sheets[kSaveTitle], "ui/saveti.zef", kMagentaKey);
    ReadPage(15);
    g_overwriteConfirmOpen = 0;
    g_saveFailedUntil = 0;
}

void LoadLoadScreen() {
    LoadCommon();
    MakeSheet(g_loadTitle, "ui/loadti.zef", kMagentaKey);
    ReadPage(10);
}

void UnloadSaveLoadScreen() {
    // FreeSheet nulls each pointer, so the next visit makes the sheets anew.
    for (Sprite*& s : g_sheets) FreeSheet(s);
    FreeSheet(g_difficultyBadge);
}

void UpdateSaveScreenInput() {
    if (g_rightButton) RequestToken(kStoryHub);
    NudgeDebugCameraMirrored(1.0f);  // developer tuning, x the other way round
    const bool over = HoverSlots();
    if (!g_doubleClick || !over) return;
    // A used slot only opens the question here; the write waits for UpdateOverwriteConfirm in a
    // later frame.
    if (SlotShown(SelectedIndex())) g_overwriteConfirmOpen = 1;
    else WriteSelectedSlot();
}

// Hovering is not read while the question is open, so the selection stays on the slot that was
// double-clicked. A click outside both answers leaves the question open.
void UpdateOverwriteConfirm() {
    if (!g_leftButton) return;
    if (InYes()) {
        // Closed before the write, so a failure also returns to the slot list, with the notice
        // showing.
        g_overwriteConfirmOpen = 0;
        const bool ok = SaveGameSlot(SelectedIndex());
        ScanSaveSlots();
        if (ok) {
            PlaySound(kSoundPageChime);
        } else {
            PlaySound(kSoundBack);
            g_saveFailedUntil = TimeGetTime() + kFailNoticeMs;
        }
    } else if (InNo()) {
        g_overwriteConfirmOpen = 0;
        PlaySound(kSoundBack);
    }
}

void UpdateLoadScreenInput() {
    if (g_rightButton) RequestToken(kTitleMenu);
    const bool over = HoverSlots();
    if (!g_doubleClick || !over || !SlotShown(SelectedIndex())) return;
    if (!LoadGameFromSlot(SelectedIndex())) return;  // damaged since the scan: stays here
    RequestToken(kStoryHub);
    PlaySound(kSoundPageChime);
}

// Needs g_device still alive to release the faces. Clearing g_facesTried lets a later load try the
// files again.
void ReleaseSaveLoadArt() {
    FreeSheet(g_loadTitle);
    for (Texture*& t : g_faces) {
        if (t) g_device->ReleaseTexture(t);
        t = nullptr;
    }
    g_facesTried = false;
}

void FrameSaveScreen() { Frame(true); }
void FrameLoadScreen() { Frame(false); }
