// Item bonuses and the hero's effective stats.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "data/characters.h"
#include "data/items.h"
#include "data/profile.h"

namespace {

class ItemBonusTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memcpy(saved_, g_heroBaseStats, sizeof saved_);
        savedRow_ = g_equippedItemRow;
        savedColumn_ = g_equippedItemColumn;
        InitItemBonusTable();
    }
    void TearDown() override {
        std::memcpy(g_heroBaseStats, saved_, sizeof saved_);
        g_equippedItemRow = savedRow_;
        g_equippedItemColumn = savedColumn_;
        ApplyEquippedItem();
    }
    int32_t saved_[9];
    int32_t savedRow_, savedColumn_;
};

TEST_F(ItemBonusTest, TableHoldsAllHundredFortyFourValues) {
    int64_t weighted = 0;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            for (int s = 0; s < 9; ++s) weighted += g_itemBonus[r][c][s] * (r * 36 + c * 9 + s + 1);
    EXPECT_EQ(weighted, 299636);
    EXPECT_EQ(g_itemBonus[0][0][kStatSpeed], 15);
    EXPECT_EQ(g_itemBonus[1][3][kStatDribble], 65);
    EXPECT_EQ(g_itemBonus[3][3][kStatCatching], 60);
    EXPECT_EQ(g_itemBonus[2][1][kStatImpact], 7);
}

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
        EXPECT_EQ(g_characters[0].stats[c.stat], c.expected) << c.row << "," << c.column;
        EXPECT_EQ(g_heroBaseStats[c.stat], c.base) << "the base stats stay without the bonus";
    }
}

TEST_F(ItemBonusTest, OnlyBothFourMeansNoItem) {
    EXPECT_TRUE(IsValidItemPair(4, 4));
    EXPECT_TRUE(IsValidItemPair(0, 0));
    EXPECT_TRUE(IsValidItemPair(3, 3));
    EXPECT_FALSE(IsValidItemPair(4, 0));
    EXPECT_FALSE(IsValidItemPair(0, 4));
    EXPECT_FALSE(IsValidItemPair(-1, 2));
    EXPECT_FALSE(IsValidItemPair(5, 5));
}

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
    CharacterRecord before = g_characters[1];
    g_equippedItemRow = 2;
    g_equippedItemColumn = 2;
    ApplyEquippedItem();
    for (int s = 0; s < 9; ++s) EXPECT_EQ(g_characters[1].stats[s], before.stats[s]);
}

}  // namespace
