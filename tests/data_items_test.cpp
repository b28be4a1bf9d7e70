// Item bonuses and the hero's effective stats.
#include <gtest/gtest.h>

#include <cstdint>

#include "data/characters.h"
#include "data/items.h"
#include "data/profile.h"

namespace {

class ItemBonusTest : public ::testing::Test {
protected:
    // ApplyEquippedItem takes its bonuses from this table, so it is filled before each test.
    void SetUp() override { InitItemBonusTable(); }
};

// All 144 bonuses against a second copy of the table written out apart from the code's: row,
// column, then speed, dribble, pass, agility, strength, shooting, impact, catching, stamina.
TEST_F(ItemBonusTest, TableHoldsAllHundredFortyFourValues) {
    // The first two numbers of a row are the item's row and column, which is why stat s is found
    // at 2 + s. Sixteen items with nine stats each make the 144 values.
    const int want[16][11] = {
        {0, 0, 15, 10, 5, 5, 7, 12, 13, 0, 8},     {0, 1, 30, 20, 12, 15, 15, 20, 25, 0, 18},
        {0, 2, 40, 30, 22, 30, 25, 31, 35, 0, 25},  {0, 3, 65, 45, 40, 40, 47, 50, 55, 0, 45},
        {1, 0, 10, 20, 13, 17, 15, 15, 10, 5, 10},  {1, 1, 25, 35, 27, 25, 25, 24, 20, 10, 22},
        {1, 2, 38, 50, 35, 37, 30, 30, 30, 15, 34}, {1, 3, 55, 65, 40, 48, 47, 40, 45, 20, 45},
        {2, 0, 10, 10, 20, 30, 15, 10, 5, 10, 5},   {2, 1, 20, 25, 30, 40, 25, 20, 7, 15, 10},
        {2, 2, 38, 40, 40, 50, 35, 30, 10, 20, 20}, {2, 3, 48, 55, 50, 65, 40, 40, 25, 30, 35},
        {3, 0, 10, 5, 15, 15, 10, 10, 0, 15, 10},   {3, 1, 20, 6, 20, 25, 20, 20, 0, 30, 20},
        {3, 2, 40, 10, 30, 35, 40, 30, 5, 45, 30},  {3, 3, 55, 40, 45, 60, 55, 40, 45, 60, 50},
    };
    for (const auto& row : want)
        for (int s = 0; s < 9; ++s)
            EXPECT_EQ(g_itemBonus[row[0]][row[1]][s], row[2 + s]) << "item " << row[0] << "," << row[1] << " stat " << s;
}

// The result is base plus bonus: 60 speed with item (0, 3) gives 60 + 65 = 125.
TEST_F(ItemBonusTest, EquippedItemAddsItsBonusWithoutLimit) {
    const struct {
        int32_t row, column, stat, base, expected;
    } cases[] = {
        {4, 4, kStatSpeed, 60, 60},      // no item: the base stats exactly
        {4, 4, kStatStamina, 77, 77},
        {0, 3, kStatSpeed, 60, 125},     // past 100: nothing clamps the sum
        {0, 3, kStatCatching, 30, 30},   // that item gives no catching
        {3, 3, kStatCatching, 90, 150},
        {2, 0, kStatAgility, 1, 31},
        {1, 2, kStatStamina, 40, 74},
        {0, 0, kStatImpact, 0, 13},
    };
    for (const auto& c : cases) {
        for (int s = 0; s < 9; ++s) g_heroBaseStats[s] = c.base;
        g_equippedItemRow = c.row;
        g_equippedItemColumn = c.column;
        ApplyEquippedItem();
        // The sum goes to record 0 and replaces what the previous case left there, so bonuses do
        // not pile up.
        EXPECT_EQ(g_characters[0].stats[c.stat], c.expected) << c.row << "," << c.column;
        EXPECT_EQ(g_heroBaseStats[c.stat], c.base) << "the base stats stay without the bonus";
    }
}

// A valid pair has both numbers from 0 to 3, or is exactly (4, 4). A single 4 is refused, since it
// names no item and does not mean "none" either.
TEST_F(ItemBonusTest, OnlyBothFourMeansNoItem) {
    EXPECT_TRUE(IsValidItemPair(4, 4));
    EXPECT_TRUE(IsValidItemPair(0, 0));
    EXPECT_TRUE(IsValidItemPair(3, 3));
    EXPECT_FALSE(IsValidItemPair(4, 0));
    EXPECT_FALSE(IsValidItemPair(0, 4));
    EXPECT_FALSE(IsValidItemPair(-1, 2));
    EXPECT_FALSE(IsValidItemPair(5, 5));
}

// A refused pair acts like no item: the hero gets the plain base stats, 50 here, whether the
// numbers are negative, just past the end or huge.
TEST_F(ItemBonusTest, PairOutsideTheTableNeverIndexesIt) {
    for (int s = 0; s < 9; ++s) g_heroBaseStats[s] = 50;
    for (auto [row, column] : {std::pair{4, 0}, {0, 4}, {7, 1}, {-1, -1}, {1000000, 2}}) {
        g_equippedItemRow = row;
        g_equippedItemColumn = column;
        ApplyEquippedItem();
        for (int s = 0; s < 9; ++s) EXPECT_EQ(g_characters[0].stats[s], 50);
    }
}

TEST_F(ItemBonusTest, EquippingTouchesOnlyTheHero) {
    BuildCharacterTable();
    // A copy, not a reference: a reference would follow any change and compare the record with
    // itself.
    CharacterRecord before = g_characters[1];
    g_equippedItemRow = 2;
    g_equippedItemColumn = 2;
    ApplyEquippedItem();
    for (int s = 0; s < 9; ++s) EXPECT_EQ(g_characters[1].stats[s], before.stats[s]);
}

}  // namespace
