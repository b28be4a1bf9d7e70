// The item screen: its art and pages, the grid's cells, the confirm button and the C, V and
// Backspace keys, and the drawing of grid, description and stat preview.
#include "story/item_screen.h"

#include <cstdint>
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
#include "data/characters.h"
#include "data/items.h"
#include "data/profile.h"
#include "platform/gfx.h"

namespace {
int16_t g_itemCursorRow = 0, g_itemCursorColumn = 0;  // the item under the cursor, kept between visits
int16_t g_itemFaceFrame[16] = {};  // the hero's face slot per item (4 row + column); 5 the sheet's own
int16_t g_itemCursorFrame = 0;     // 0 to 11: the grid cursor's blink
// The screen's art (see ItemArt), made on its first entry and kept for the run.
Sprite* g_itemArt[kItemArtCount] = {};
Sprite* g_itemSheets[4] = {};  // "item\item.zef" once per grid row, its four pictures in slots 0 to 3
}  // namespace

VN_GLOBALS(VN_VAR(g_itemCursorRow), VN_VAR(g_itemCursorColumn), VN_VAR(g_itemFaceFrame),
           VN_VAR(g_itemCursorFrame), VN_VAR(g_itemArt), VN_VAR(g_itemSheets));

namespace {

constexpr int kItemTrack = 7;
constexpr uint32_t kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kYellow = 0xFFFFFF00, kRed = 0xFFFF0000;
constexpr uint32_t kNameBlue = 0xFF00A9E1;

// tk100_help, in g_pageLines: the closed names by grid row, the closed description, the
// column notes, and the nine stat labels.
constexpr int kClosedNameRow = 0, kClosedTextRow = 4, kColumnNoteRow = 7, kStatLabelRow = 12;
// Stats 0 to 4 stand in the left block and 5 to 8 in the right.
constexpr int kStats = 9, kLeftBlockStats = 5;

// Where cell (row, column) and everything laid on it stand under the screen's camera.
float CellX(int column) { return 5.0f * (float)column + 5.0f; }
// Rows go down the screen as y falls: row 0 is at 13 and row 3 at -2, while columns run from x 5
// to 20.
float CellY(int row) { return 13.0f - 5.0f * (float)row; }

bool CursorInGrid() {
    return g_itemCursorRow >= 0 && g_itemCursorRow < kItemRows && g_itemCursorColumn >= 0 &&
           g_itemCursorColumn < kItemColumns;
}
// True only with both indices in range, so callers may use the cursor pair as an index into the
// bonus table once this holds.
bool CursorItemOpen() { return CursorInGrid() && ItemColumnOpen(g_itemCursorColumn); }

void Make(Sprite*& sheet, const char* file, uint32_t key = kArtKey) {
    if (!sheet) MakeSheet(sheet, file, key);
}

// A text first in black one pixel right and down, then in its colour.
void Shadowed(void (*draw)(const char*, int, int, uint32_t), const char* text, int x, int y, uint32_t colour) {
    draw(text, x + 1, y + 1, kBlack);
    draw(text, x, y, colour);
}

// The base stat is centred on its column: the text routine centres in a box 500 wide that
// starts at x, so the box starts half of that to the left.
void CentredOn(const char* text, int x, int y, uint32_t colour) {
    // For x 241 the box runs from -9 to 491, whose middle is 241.
    DrawTextCentered(text, x - 250, y, colour, g_fonts[kFontArial16]);
}

// The cells' strict bands (the first column's left edge counts as inside).
constexpr int kColumnLeft[kItemColumns] = {440, 518, 595, 672};
constexpr int kColumnRight[kItemColumns] = {513, 590, 667, 744};
constexpr int kRowTop[kItemRows] = {65, 141, 218, 295};
// The bands leave gaps: a mouse at y 138 lies between rows 0 and 1, matches no cell and leaves the
// cursor where it was.
constexpr int kRowBottom[kItemRows] = {136, 213, 290, 367};

}  // namespace

int32_t ItemColumnOpenScore(int column) {
    constexpr int32_t kOpen[kItemColumns] = {kRankCMinScore, kRankBMinScore, kRankAMinScore, kRankSMinScore};
    return column >= 0 && column < kItemColumns ? kOpen[column] : INT32_MAX;
}

bool ItemColumnOpen(int column) {
    // The bounds are tested here as well, because a score of INT32_MAX would otherwise pass even
    // for a column that does not exist. A score of 1500 opens columns 0 and 1; 99 opens none.
    return column >= 0 && column < kItemColumns && g_storyScore >= ItemColumnOpenScore(column);
}

void HandleItemGridMouse() {
    for (int r = 0; r < kItemRows; ++r)
        for (int c = 0; c < kItemColumns; ++c) {
            if (!IsMouseInRect(kColumnLeft[c], kColumnRight[c], kRowTop[r], kRowBottom[r])) continue;
            if (g_itemCursorRow != r || g_itemCursorColumn != c) PlaySound(kSoundTick);
            g_itemCursorRow = (int16_t)r;
            g_itemCursorColumn = (int16_t)c;
        }
    if (PressEdge(g_leftClickArmed, g_leftButton) && IsMouseInRect(241, 448, 549, 575)) {
        PlaySound(kSoundWhooshDown);
        RequestToken(kStoryHub);
    }
}

void HandleItemScreenKeys() {
    if (g_keyDown[kKeyZ]) g_debugXyz[2] += 1.0f;
    if (g_keyDown[kKeyX]) g_debugXyz[2] -= 1.0f;
    if (PressEdge(g_keyArmed[kArmC], g_keyDown[kKeyC])) {
        if (ItemColumnOpen(g_itemCursorColumn) && g_itemCursorRow >= 0 && g_itemCursorRow < kItemRows) {
            PlaySound(kSoundShing);
            g_equippedItemRow = g_itemCursorRow;
            g_equippedItemColumn = g_itemCursorColumn;
        }
        ApplyEquippedItem();
    }
    if (PressEdge(g_keyArmed[kArmV], g_keyDown[kKeyV])) {
        PlaySound(kSoundBack);
        g_equippedItemRow = g_equippedItemColumn = kNoItem;
        ApplyEquippedItem();
    }
    if (g_keyDown[kKeyBackspace]) {
        PlaySound(kSoundWhooshDown);
        RequestToken(kStoryHub);
    }
}

void LoadItemScreen() {
    InitItemBonusTable();
    static const int16_t kFaces[16] = {0, 1, 1, 4, 5, 1, 0, 3, 3, 3, 5, 2, 5, 2, 4, 3};
    for (int i = 0; i < 16; ++i) g_itemFaceFrame[i] = kFaces[i];

    Make(g_itemArt[kItemBackground], "UI\\sbg.zef", kGreenKey);
    Make(g_itemArt[kItemFaceBack], "UI\\facebg.zef");
    if (!g_itemArt[kItemFace]) {
        Sprite* face = MakeSheet(g_itemArt[kItemFace], "UI\\kface.zef", kArtKey);
        // The hero's own face reacting: his portraits (character 0's face file and its moods:
        // his own face, smiling, laughing, angry, sad; the sheet's own picture is his surprise).
        const char* const faces[5] = {"dlg/host/host1.bmp", "dlg/host/host2.bmp", "dlg/host/host3.bmp",
                                      "dlg/host/host4.bmp", "dlg/host/host5.bmp"};
        for (int i = 0; i < 5; ++i) face->LoadExtraTexture(g_device, faces[i], i, kArtKey);
    }
    Make(g_itemArt[kItemSpeechBox], "UI\\kdlg.zef");
    for (int r = 0; r < kItemRows; ++r) {
        if (g_itemSheets[r]) continue;
        Sprite* sheet = MakeSheet(g_itemSheets[r], "item\\item.zef", kArtKey);
        for (int c = 0; c < kItemColumns; ++c) {
            char file[24];
            std::snprintf(file, sizeof file, "item/%d.bmp", 4 * r + c + 1);
            sheet->LoadExtraTexture(g_device, file, c, kArtKey);
        }
    }
    if (!g_itemArt[kItemCursor]) {
        Sprite* cursor = MakeSheet(g_itemArt[kItemCursor], "item\\itar.zef", kArtKey);
        cursor->LoadExtraTexture(g_device, "item/itar2.bmp", 0, kArtKey);
        cursor->LoadExtraTexture(g_device, "item/itar3.bmp", 1, kArtKey);
    }
    Make(g_itemArt[kItemEquipMark], "item\\equ.zef");
    Make(g_itemArt[kItemButtons], g_big5FileSet ? "item\\tk100io.zef" : "GBUI\\tk100io.zef");

    ReadPageFile(PagePath("tk100_help").c_str(), 21, &g_pageLines[0][0], 50,
                 {{7, " "}, {8, " "}, {9, " "}, {10, " "}});
    ReadPageFile(PagePath("item_help").c_str(), 64, &g_pageWords[0][0], 50);
}

void ReleaseItemScreenArt() {
    for (Sprite*& s : g_itemArt) FreeSheet(s);
    for (Sprite*& s : g_itemSheets) FreeSheet(s);
}

void FrameItemScreen() {
    PlayMusicTrack(kItemTrack, true);
    // Input waits while a fade runs, but the drawing below goes on.
    if (!g_fading) {
        HandleItemGridMouse();
        HandleItemScreenKeys();
    }
    Device* d = g_device;
    d->Clear(0xFF78DDFF, 1.0f, 0);
    d->BeginScene();
    d->SetMipFilter(TexFilter::None);
    SetLookAtCameraNear(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 30.0f);
    DrawItemGrid();
    DrawItemDescription();
    DrawItemStatPreview();
    // A pair outside the grid stands for no item, so the test below draws no mark then.
    const int row = g_equippedItemRow, column = g_equippedItemColumn;
    if (Sprite* mark = g_itemArt[kItemEquipMark];
        mark && row >= 0 && row < kItemRows && column >= 0 && column < kItemColumns) {
        // Lies 0.1 in front of the item pictures at -17, so the mark shows on top of its cell.
        mark->SetPosition(CellX(column), CellY(row), -16.9f);
        mark->DrawBlended(d, false);
    }
    if (Sprite* buttons = g_itemArt[kItemButtons]) {
        buttons->SetPosition(-3.0f, -5.0f, 16.0f);
        buttons->DrawBlended(d, false);
    }
    char score[24];
    std::snprintf(score, sizeof score, "Score: %d", (int)g_storyScore);
    // The shadow is drawn by hand here because CentredOn is tied to the 16 point font.
    DrawTextCentered(score, 366, 542, kBlack, g_fonts[kFontArial40]);
    DrawTextCentered(score, 365, 541, kWhite, g_fonts[kFontArial40]);
    FinishFrame(0xFF0000FF);
}

void DrawItemGrid() {
    Device* d = g_device;
    d->SetAmbient(0xFF000000);
    // Slot -1 selects the sheet's own picture. A sheet that is null is passed over, so one missing
    // picture does not stop the rest of the grid.
    auto DrawAt = [d](Sprite* s, float x, float y, float z, int slot) {
        if (!s) return;
        s->SetPosition(x, y, z);
        s->DrawBlendedFrame(d, false, slot);
    };
    DrawAt(g_itemArt[kItemBackground], 0.0f, 0.0f, -114.0f, -1);
    if (Sprite* back = g_itemArt[kItemFaceBack]) {
        back->SetAlpha(0.3f);
        DrawAt(back, -6.0f, 1.0f, 13.0f, -1);
    }
    // Slot 5 is past the sheet's slots: the face's own picture.
    const int item = CursorInGrid() ? 4 * g_itemCursorRow + g_itemCursorColumn : 0;
    // With the cursor outside the grid, item 0 picks the face, which keeps the index within 0 to
    // 15.
    DrawAt(g_itemArt[kItemFace], -6.0f, 1.5f, 13.1f, g_itemFaceFrame[item]);
    DrawAt(g_itemArt[kItemSpeechBox], -3.0f, -2.0f, 20.0f, -1);

    // A closed column shows the sheet's own picture, the closed look.
    for (int r = 0; r < kItemRows; ++r)
        for (int c = 0; c < kItemColumns; ++c) DrawAt(g_itemSheets[r], CellX(c), CellY(r), -17.0f, ItemColumnOpen(c) ? c : -1);

    // A 12-frame blink: slots 0, 1, then the sheet's own picture (slot 2 is empty).
    if (++g_itemCursorFrame > 11) g_itemCursorFrame = 0;
    // Dividing by 4 holds each picture for four frames: counts 0 to 3 give slot 0, 4 to 7 slot 1,
    // and 8 to 11 slot 2.
    if (CursorInGrid())
        DrawAt(g_itemArt[kItemCursor], CellX(g_itemCursorColumn), CellY(g_itemCursorRow), -16.9f, g_itemCursorFrame / 4);

    // The cursor item again near the camera, enlarged.
    if (CursorInGrid())
        DrawAt(g_itemSheets[g_itemCursorRow], -1.75f, 3.0f, 6.0f, CursorItemOpen() ? g_itemCursorColumn : -1);
}

void DrawItemDescription() {
    // The page rows below are computed from the cursor, so a cursor outside the grid has to stop
    // here.
    if (!CursorInGrid()) return;
    const int r = g_itemCursorRow, c = g_itemCursorColumn, item = 4 * r + c;
    constexpr int kX = 39, kNameY = 407, kLineY = 427, kLineStep = 20, kNoteY = 487;
    if (CursorItemOpen()) {
        // Item 5 reads rows 20 to 23: its name from 20 and its description from 21 to 23.
        DrawTextTyped(g_pageWords[4 * item], kX, kNameY, kNameBlue);
        for (int i = 0; i < 3; ++i) DrawTextTyped(g_pageWords[4 * item + 1 + i], kX, kLineY + kLineStep * i, kBlack);
    } else {
        // The closed name depends on the row, but the three lines under it are the same for all
        // closed items.
        DrawTextTyped(g_pageLines[kClosedNameRow + r], kX, kNameY, kNameBlue);
        for (int i = 0; i < 3; ++i) DrawTextTyped(g_pageLines[kClosedTextRow + i], kX, kLineY + kLineStep * i, kBlack);
    }
    // Drawn for open and closed items alike; column 2 takes row 9.
    DrawTextTyped(g_pageLines[kColumnNoteRow + c], kX, kNoteY, kRed);
}

void DrawItemStatPreview() {
    const bool open = CursorItemOpen();
    for (int i = 0; i < kStats; ++i) {
        const bool left = i < kLeftBlockStats;
        const int j = left ? i : i - kLeftBlockStats, y = 411 + 20 * j;
        Shadowed(DrawTextArial16, g_pageLines[kStatLabelRow + i], left ? 386 : 590, y, kWhite);
        char text[16];
        const int base = g_heroBaseStats[i];
        std::snprintf(text, sizeof text, "%d+", base);
        Shadowed(CentredOn, text, left ? 241 : 441, y, kWhite);
        // The table is read only for an open item, which also means that the cursor is inside the
        // grid.
        const int bonus = open ? g_itemBonus[g_itemCursorRow][g_itemCursorColumn][i] : 0;
        if (open)
            std::snprintf(text, sizeof text, "%d=", bonus);
        else
            std::snprintf(text, sizeof text, "%c=", '?');
        Shadowed(DrawTextArial16, text, left ? 275 : 475, y, kYellow);
        // The sum is made in 64 bits, so two large values cannot overflow an int, and the result
        // still fits the 16 bytes.
        if (open)
            std::snprintf(text, sizeof text, "%lld", (long long)base + bonus);
        else
            std::snprintf(text, sizeof text, "%c", '?');
        Shadowed(DrawTextArial16, text, left ? 304 : 504, y, kRed);
    }
}
