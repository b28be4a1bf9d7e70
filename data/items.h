// The item bonus table and the hero's effective stats (base stats plus the equipped item).
#pragma once
#include <cstdint>

constexpr int kItemRows = 4, kItemColumns = 4;
constexpr int kNoItem = 4;  // row and column both 4: no item equipped

// [row][column][stat], stats in CharacterRecord order.
extern int32_t g_itemBonus[kItemRows][kItemColumns][9];

// True for the pairs the game knows: row and column each 0 to 3, or both 4.
bool IsValidItemPair(int64_t row, int64_t column);

void InitItemBonusTable();
// Record 0's stats := g_heroBaseStats plus the bonus of the equipped item.
void ApplyEquippedItem();
