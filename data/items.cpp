// The sixteen items' stat bonuses and the hero's stats with the equipped item.
#include "data/items.h"

#include "core/named_globals.h"
#include "data/characters.h"
#include "data/profile.h"

int32_t g_itemBonus[kItemRows][kItemColumns][9];

VN_GLOBALS(VarInfo{"g_itemBonus", VarType::I32, (void*)g_itemBonus, kItemRows * kItemColumns * 9,
                   (int)sizeof(int32_t), {}});

namespace {

struct ItemBonusRow {
    int32_t row, column;
    int32_t bonus[9];
};
const ItemBonusRow kItemBonusTable[kItemRows * kItemColumns] = {
#include "data/item_bonus_table.inc"
};

}  // namespace

bool IsValidItemPair(int64_t row, int64_t column) {
    if (row == kNoItem && column == kNoItem) return true;
    return row >= 0 && row < kItemRows && column >= 0 && column < kItemColumns;
}

void InitItemBonusTable() {
    for (const ItemBonusRow& r : kItemBonusTable)
        for (int s = 0; s < 9; ++s) g_itemBonus[r.row][r.column][s] = r.bonus[s];
}

void ApplyEquippedItem() {
    int32_t* stats = g_characters[0].stats;
    const int32_t row = g_equippedItemRow, column = g_equippedItemColumn;
    // The file readers only let valid pairs through; any other pair would index past the
    // table, so it counts as no item.
    const bool bonus = !(row == kNoItem && column == kNoItem) && IsValidItemPair(row, column);
    for (int s = 0; s < 9; ++s)
        stats[s] = g_heroBaseStats[s] + (bonus ? g_itemBonus[row][column][s] : 0);
}
