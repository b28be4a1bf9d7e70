// The item screen's input: the grid's cells, the confirm button and the C, V and Backspace
// keys.
#include "story/item_screen.h"

#include <cstdint>

#include "core/app.h"
#include "core/helpers.h"
#include "core/named_globals.h"
#include "core/tokens.h"
#include "data/items.h"
#include "data/profile.h"
#include "frontend/screen_kit.h"

int16_t g_itemCursorRow = 0, g_itemCursorColumn = 0;

VN_GLOBALS(Var("g_itemCursorRow", g_itemCursorRow), Var("g_itemCursorColumn", g_itemCursorColumn));

namespace {

constexpr int kSoundBack = 2, kSoundTakeOff = 6, kSoundEquip = 7, kSoundMove = 8;

// The cells' strict bands (the first column's left edge counts as inside).
constexpr int kColumnLeft[kItemColumns] = {440, 518, 595, 672};
constexpr int kColumnRight[kItemColumns] = {513, 590, 667, 744};
constexpr int kRowTop[kItemRows] = {65, 141, 218, 295};
constexpr int kRowBottom[kItemRows] = {136, 213, 290, 367};

}  // namespace

int32_t ItemColumnOpenScore(int column) {
    constexpr int32_t kOpen[kItemColumns] = {100, 1500, 4000, 9999};
    return column >= 0 && column < kItemColumns ? kOpen[column] : INT32_MAX;
}

bool ItemColumnOpen(int column) {
    return column >= 0 && column < kItemColumns && g_storyScore >= ItemColumnOpenScore(column);
}

void HandleItemGridMouse() {
    for (int r = 0; r < kItemRows; ++r)
        for (int c = 0; c < kItemColumns; ++c) {
            if (!IsMouseInRect(kColumnLeft[c], kColumnRight[c], kRowTop[r], kRowBottom[r])) continue;
            if (g_itemCursorRow != r || g_itemCursorColumn != c) PlaySound(kSoundMove);
            g_itemCursorRow = (int16_t)r;
            g_itemCursorColumn = (int16_t)c;
        }
    if (g_leftButton && g_leftClickArmed) {
        g_leftClickArmed = 0;
        if (IsMouseInRect(241, 448, 549, 575)) {
            PlaySound(kSoundBack);
            RequestToken(kStoryHub);
        }
    } else if (!g_leftButton) {
        g_leftClickArmed = 1;
    }
}

void HandleItemScreenKeys() {
    if (g_keyDown[kKeyC] && g_keyArmed[kArmC]) {
        g_keyArmed[kArmC] = 0;
        if (ItemColumnOpen(g_itemCursorColumn) && g_itemCursorRow >= 0 && g_itemCursorRow < kItemRows) {
            PlaySound(kSoundEquip);
            g_equippedItemRow = g_itemCursorRow;
            g_equippedItemColumn = g_itemCursorColumn;
        }
        ApplyEquippedItem();
    } else if (!g_keyDown[kKeyC]) {
        g_keyArmed[kArmC] = 1;
    }
    if (g_keyDown[kKeyV] && g_keyArmed[kArmV]) {
        g_keyArmed[kArmV] = 0;
        PlaySound(kSoundTakeOff);
        g_equippedItemRow = g_equippedItemColumn = kNoItem;
        ApplyEquippedItem();
    } else if (!g_keyDown[kKeyV]) {
        g_keyArmed[kArmV] = 1;
    }
    if (g_keyDown[kKeyBackspace]) {
        PlaySound(kSoundBack);
        RequestToken(kStoryHub);
    }
}
