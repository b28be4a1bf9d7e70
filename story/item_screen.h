// The item screen (Token 100): a 4 by 4 grid of items whose columns open at the story
// score's bands; C (or a left click in the grid) equips the item under the cursor when its
// column is open, V (or a right click) takes it off, Backspace or the confirm button goes
// back to the hub. Its input is here; its art, pages and drawing are still to come.
#pragma once
#include <cstdint>

extern int16_t g_itemCursorRow, g_itemCursorColumn;  // the item under the cursor, kept between visits

// The score from which a column opens: 100, 1500, 4000, 9999 (the ranks C, B, A, S).
int32_t ItemColumnOpenScore(int column);
bool ItemColumnOpen(int column);

// The cell under the mouse moves the cursor (sound 8 on a change); a left press on the
// confirm button leaves for the hub.
void HandleItemGridMouse();
// C equips an open cursor item (sound 7), V takes the item off (sound 6), both then
// recompute the hero's stats; a held Backspace leaves for the hub.
void HandleItemScreenKeys();
