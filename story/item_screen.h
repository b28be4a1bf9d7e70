// The item screen (Token 100): a 4 by 4 grid of items whose columns open at the story
// score's bands; C (or a left click in the grid) equips the item under the cursor when its
// column is open, V (or a right click) takes it off, Backspace or the confirm button goes
// back to the hub. Beside the grid: the cursor item enlarged, its name and description, the
// hero's nine stats with its bonus, and the hero's face reacting to it.
#pragma once
#include <cstdint>

// The screen's art, made on its first entry and kept for the run.
enum ItemArt : int {
    kItemBackground,  // "UI\sbg.zef"
    kItemFaceBack,    // "UI\facebg.zef"
    kItemFace,        // "UI\kface.zef", the reactions in slots 0 to 4
    kItemSpeechBox,   // "UI\kdlg.zef"
    kItemCursor,      // "item\itar.zef"
    kItemEquipMark,   // "item\equ.zef"
    kItemButtons,     // "item\tk100io.zef" (Simplified "GBUI\tk100io.zef")
    kItemArtCount
};

// The score from which a column opens: the least score of rank C, B, A or S.
int32_t ItemColumnOpenScore(int column);
bool ItemColumnOpen(int column);

// The bonus table, the face table, the art (first entry only) and both pages (every entry).
void LoadItemScreen();
// The art, at shutdown: leaving the screen keeps it.
void ReleaseItemScreenArt();
void FrameItemScreen();

// The cell under the mouse moves the cursor (kSoundTick on a change); a left press on the
// confirm button leaves for the hub.
void HandleItemGridMouse();
// C equips an open cursor item (kSoundShing), V takes the item off (kSoundBack), both then
// recompute the hero's stats; a held Backspace leaves for the hub.
void HandleItemScreenKeys();

// Background, face, speech box, the grid with its closed columns, the cursor and the cursor
// item enlarged.
void DrawItemGrid();
// The cursor item's name, description and the note of its column (a closed item shows only
// the closed name of its row).
void DrawItemDescription();
// The nine stats as base + bonus = result; a closed item shows "?" for bonus and result.
void DrawItemStatPreview();
