// The character table: the transcribed fixed records, the score ranks, the rank upgrades
// and the hero's record.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "core/named_globals.h"
#include "data/characters.h"
#include "data/items.h"
#include "data/profile.h"

namespace {

// Tests set the globals BuildCharacterTable reads freely: the test program puts them back.
class CharacterTableTest : public ::testing::Test {
protected:
    // The hero's record is built with the equipped item's bonus added, so the bonus table has to
    // be filled before a test calls BuildCharacterTable.
    void SetUp() override { InitItemBonusTable(); }
};

// Records count from 1 and the array from 0, so Fixed(90) reads g_fixedCharacters[89]. There is no
// range check: pass 1 to 120 only.
const FixedCharacter& Fixed(int record) { return g_fixedCharacters[record - 1]; }

// A second, independent copy of some rows of the fixed data, in the column order
// # name spd dri pas agi str sho imp cat sta asset face pos special normal keeper cut-in.
const char* const kSampleRows[] = {
    "1 1 20 26 40 29 35 35 28 18 41 leo 1 3 10 3 4 -1",
    "5 5 29 10 37 2 36 48 40 1 47 godzilla 1 1 0 2 4 17",
    "6 6 22 11 36 10 31 34 17 25 41 KK 1 4 10 10 0 -1",
    "19 19 28 12 40 27 26 26 11 3 34 KK 1 3 10 10 4 -1",
    "22 22 27 16 46 25 32 39 25 33 48 sakura 5 4 10 7 1 3",
    "41 41 55 58 67 48 56 59 67 21 60 wing 1 2 5 9 4 2",
    "52 52 42 51 57 54 61 37 13 60 30 ken 1 4 10 7 2 4",
    "61 61 72 37 49 32 69 78 79 3 72 tarzan 2 1 8 4 4 12",
    "82 82 96 52 61 52 90 99 94 3 95 pestaro 2 1 9 4 4 14",
    "88 88 88 99 92 100 72 87 85 50 79 s 1 2 3 9 3 -1",
    "89 89 50 3 97 100 98 70 6 100 100 s 1 4 10 7 1 -1",
    "90 1 34 38 55 40 47 48 28 18 48 leo 1 3 10 3 4 -1",
    "97 2 92 51 67 60 87 91 94 10 89 febby 1 1 1 4 4 1",
    "113 22 85 52 78 89 70 69 30 90 90 sakura 5 4 10 7 1 3",
    "116 30 78 59 97 87 95 90 50 35 100 boss 1 3 10 6 4 -1",
    "120 52 89 52 82 100 86 59 15 99 55 ken 1 4 10 7 2 4",
};

// Fixed finds a row by its place alone, so a row out of order would hand the wrong character to
// the tests below.
TEST(CharacterFixedTable, HasOneRowPerRecordInOrder) {
    ASSERT_EQ(kFixedCharacterCount, 120);
    for (int i = 0; i < kFixedCharacterCount; ++i) EXPECT_EQ(g_fixedCharacters[i].record, i + 1);
    // Up to record 89 a character has its own name. Later rows reuse one: record 90 carries name
    // 1, and record 113 carries name 22.
    for (int r = 1; r <= 89; ++r) EXPECT_EQ(Fixed(r).nameIndex, r) << "record " << r;
}

TEST(CharacterFixedTable, SampleRowsMatchAnIndependentCopy) {
    for (const char* row : kSampleRows) {
        // Fields are split at blanks, so an asset name in a sample row must not contain one.
        std::istringstream in(row);
        int record, name, stats[9], face, pos, special, normal, keeper, cutIn;
        std::string asset;
        in >> record >> name;
        for (int& s : stats) in >> s;
        in >> asset >> face >> pos >> special >> normal >> keeper >> cutIn;
        // Checked once after all the reads, because a failed read leaves the stream failed. A row
        // with a missing or non-numeric field stops here instead of comparing values that were
        // never read.
        ASSERT_TRUE(in) << row;
        const FixedCharacter& f = Fixed(record);
        EXPECT_EQ(f.nameIndex, name) << row;
        for (int s = 0; s < 9; ++s) EXPECT_EQ(f.stats[s], stats[s]) << row << " stat " << s;
        EXPECT_STREQ(f.asset, asset.c_str()) << row;
        EXPECT_EQ(f.face, face) << row;
        EXPECT_EQ(f.position, pos) << row;
        EXPECT_EQ(f.specialShot, special) << row;
        EXPECT_EQ(f.normalSkill, normal) << row;
        EXPECT_EQ(f.keeperSkill, keeper) << row;
        EXPECT_EQ(f.cutInPicture, cutIn) << row;
    }
}

// Catches a slip anywhere in the 2,040 values: a position-weighted sum of the 16 numeric
// columns of every row, and the asset of every row as runs. The two sums and the runs were
// worked out from a separate transcription of the character table by a script of its own, not
// from the code's table, so a value copied wrong into the code makes them differ.
TEST(CharacterFixedTable, WholeTableChecksumAndAssets) {
    int64_t weighted = 0, plain = 0;
    for (const FixedCharacter& f : g_fixedCharacters) {
        // The record number is not among the 16 columns; it enters the sum through the weight.
        const int64_t nums[16] = {f.nameIndex, f.stats[0], f.stats[1], f.stats[2], f.stats[3],
                                  f.stats[4], f.stats[5], f.stats[6], f.stats[7], f.stats[8],
                                  f.face, f.position, f.specialShot, f.normalSkill,
                                  f.keeperSkill, f.cutInPicture};
        for (int c = 0; c < 16; ++c) {
            // Within a row the weights rise by 1 per column, and the next row starts 31 higher:
            // record 1 has 32 to 47, record 2 has 63 to 78. No two cells share a weight, so
            // swapping two unequal values changes this sum although the plain one stays the same.
            weighted += nums[c] * (f.record * 31 + c + 1);
            plain += nums[c];
        }
    }
    EXPECT_EQ(plain, 56670);
    EXPECT_EQ(weighted, 123194311);

    // Each pair is an asset and the number of consecutive records that use it. Order matters, and
    // a name may come back: leo is record 1 and again records 90 to 93.
    const std::vector<std::pair<std::string, int>> runs = {
        {"leo", 1}, {"febby", 1}, {"jiun", 1}, {"victor", 1}, {"godzilla", 1}, {"KK", 14},
        {"venus", 1}, {"kamera", 1}, {"sakura", 1}, {"girl", 7}, {"boss", 1}, {"joker", 1},
        {"killer", 1}, {"hero", 7}, {"jack", 1}, {"wing", 1}, {"rock", 1}, {"sports", 7},
        {"satan", 1}, {"bellun", 1}, {"ken", 1}, {"art", 7}, {"snake", 1}, {"tarzan", 1},
        {"aoi", 1}, {"et", 7}, {"adam", 1}, {"arthur", 1}, {"amazon", 1}, {"soccer", 7},
        {"mirelo", 1}, {"hollimb", 1}, {"pestaro", 1}, {"gorv", 1}, {"s", 6}, {"leo", 4},
        {"febby", 4}, {"jiun", 4}, {"victor", 4}, {"godzilla", 4}, {"sakura", 4}, {"boss", 3},
        {"wing", 2}, {"ken", 2}};
    int record = 1;
    for (const auto& [asset, count] : runs)
        for (int i = 0; i < count; ++i, ++record)
            EXPECT_STREQ(Fixed(record).asset, asset.c_str()) << "record " << record;
    // One past the last record. Run lengths that add up to less than 120 would leave rows at the
    // end unchecked.
    EXPECT_EQ(record, 121);
}

// Each rank starts exactly on its limit: C at 100, B at 1500, A at 4000, S at 9999. Read as
// unsigned, -1 and INT32_MIN would land in the top rank, so both are listed as D.
TEST(ScoreRank, BoundariesCompareAsSignedIntegers) {
    const struct {
        int32_t score;
        ScoreRank rank;
    } cases[] = {
        {INT32_MIN, kRankD}, {-1, kRankD}, {0, kRankD},      {99, kRankD},
        {100, kRankC},       {1499, kRankC}, {1500, kRankB}, {3999, kRankB},
        {4000, kRankA},      {9998, kRankA}, {9999, kRankS}, {INT32_MAX, kRankS},
    };
    for (const auto& c : cases) EXPECT_EQ(RankOfScore(c.score), c.rank) << "score " << c.score;
}

// Bases 1 to 5 and 22 have a stronger row for each rank from C up, so base 1 takes 90, 91, 92,
// then 93. Base 30 starts at B with 114, while 41 and 52 start at A with 117 and 119.
TEST_F(CharacterTableTest, UpgradesFollowTheRank) {
    const int bases[9] = {1, 2, 3, 4, 5, 22, 30, 41, 52};
    // The record whose stats each base carries, per rank; 0 = its own fixed stats.
    const struct {
        int32_t score;
        int source[9];
    } cases[] = {
        {99, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {-5, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {100, {90, 94, 98, 102, 106, 110, 0, 0, 0}},
        {1499, {90, 94, 98, 102, 106, 110, 0, 0, 0}},
        {1500, {91, 95, 99, 103, 107, 111, 114, 0, 0}},
        {3999, {91, 95, 99, 103, 107, 111, 114, 0, 0}},
        {4000, {92, 96, 100, 104, 108, 112, 115, 117, 119}},
        {9998, {92, 96, 100, 104, 108, 112, 115, 117, 119}},
        {9999, {93, 97, 101, 105, 109, 113, 116, 118, 120}},
    };
    for (const auto& c : cases) {
        // The build reads the score to choose the rank, so it must be set first; changing it later
        // needs another build.
        g_storyScore = c.score;
        BuildCharacterTable();
        for (int i = 0; i < 9; ++i) {
            // Zero can stand for "no upgrade" because no fixed record has that number.
            const int from = c.source[i] ? c.source[i] : bases[i];
            for (int s = 0; s < 9; ++s)
                EXPECT_EQ(g_characters[bases[i]].stats[s], Fixed(from).stats[s])
                    << "score " << c.score << " record " << bases[i] << " stat " << s;
            // An upgrade changes the stats, but the record keeps its own name.
            EXPECT_EQ(g_characters[bases[i]].nameIndex, bases[i]);
        }
        // The sources stay as they are.
        for (int r = 90; r <= 120; ++r)
            EXPECT_EQ(g_characters[r].stats[0], Fixed(r).stats[0]) << "record " << r;
    }
}

TEST_F(CharacterTableTest, RebuildZeroesEveryGauge) {
    BuildCharacterTable();
    // A non-zero value in every gauge, the hero's included, so that a gauge the second build
    // skipped would still show 7.
    for (CharacterRecord& r : g_characters) r.teamAHp = r.teamAMp = r.teamBHp = r.teamBMp = 7;
    BuildCharacterTable();
    for (int i = 0; i < kCharacterCount; ++i) {
        const CharacterRecord& r = g_characters[i];
        // The OR of the four is zero only when each of them is zero.
        EXPECT_EQ(r.teamAHp | r.teamAMp | r.teamBHp | r.teamBMp, 0) << "record " << i;
    }
}

TEST_F(CharacterTableTest, RecordsTakeTheirPathsAndCutIns) {
    // Score 0 is rank D, so no upgrade is in play while the paths are compared.
    g_storyScore = 0;
    BuildCharacterTable();
    // The large face path ends in the row's face number: record 22 has face 5, giving sakura5.bmp.
    // The small one ends in 10 whatever the face is. KK keeps its capitals in the face paths but
    // not in the model path.
    const struct {
        int record;
        const char *model, *face, *smallFace;
        int cutIn;
    } cases[] = {
        {1, "Story\\leo.zef", "dlg/leo/leo1.bmp", "dlg/leo/leo10.bmp", -1},
        {6, "Story\\kk.zef", "dlg/KK/KK1.bmp", "dlg/KK/KK10.bmp", -1},
        {22, "Story\\sakura.zef", "dlg/sakura/sakura5.bmp", "dlg/sakura/sakura10.bmp", 3},
        {82, "Story\\pestaro.zef", "dlg/pestaro/pestaro2.bmp", "dlg/pestaro/pestaro10.bmp", 14},
        {118, "Story\\wing.zef", "dlg/wing/wing1.bmp", "dlg/wing/wing10.bmp", 2},
    };
    for (const auto& c : cases) {
        const CharacterRecord& r = g_characters[c.record];
        EXPECT_STREQ(r.modelPath, c.model);
        EXPECT_STREQ(r.facePath, c.face);
        EXPECT_STREQ(r.smallFacePath, c.smallFace);
        EXPECT_EQ(r.cutInPicture, c.cutIn);
    }
}

TEST_F(CharacterTableTest, HeroRecordComesFromTheProfileGlobals) {
    for (int position : {0, 4}) {
        // Nine different values, 10 to 18, so that two stats stored in each other's place would be
        // noticed.
        for (int s = 0; s < 9; ++s) g_heroBaseStats[s] = 10 + s;
        g_heroPosition = position;
        // With both set to kNoItem no bonus is added, and the hero's stats must equal the base
        // stats.
        g_equippedItemRow = g_equippedItemColumn = kNoItem;
        BuildCharacterTable();
        const CharacterRecord& hero = g_characters[0];
        EXPECT_EQ(hero.nameIndex, 0);
        EXPECT_EQ(hero.cutInPicture, 0);
        EXPECT_EQ(hero.position, position);
        EXPECT_STREQ(hero.modelPath, "Story\\host.zef");
        EXPECT_STREQ(hero.facePath, "dlg/host/host1.bmp");
        EXPECT_STREQ(hero.smallFacePath, "dlg/host/host10.bmp");
        for (int s = 0; s < 9; ++s) EXPECT_EQ(hero.stats[s], 10 + s);
    }
    // With the start's row 0 and column 0 the hero wears that item's bonus.
    g_equippedItemRow = g_equippedItemColumn = 0;
    // The item globals do not reach the table by themselves; the rebuild adds the bonus, here 10 +
    // 15 = 25 for speed.
    BuildCharacterTable();
    EXPECT_EQ(g_characters[0].stats[kStatSpeed], 10 + 15);
}

TEST_F(CharacterTableTest, RecordFieldsCanBePrintedByName) {
    BuildCharacterTable();
    // Set after the build, which would have cleared the gauge to 0.
    g_characters[61].teamAHp = 28800;
    std::string line;
    ASSERT_TRUE(FormatVar("g_characters[61].teamAHp", &line)) << line;
    // Only the text after the first equals sign is compared. Without one, find gives npos, adding
    // 1 wraps to 0, and the whole line is compared.
    EXPECT_EQ(line.substr(line.find('=') + 1), "28800");
    // From here on only the lookup is tested, not the value: a plain global, array elements and a
    // field inside an array element.
    ASSERT_TRUE(FormatVar("g_storyScore", &line)) << line;
    ASSERT_TRUE(FormatVar("g_lineupB[5]", &line)) << line;
    ASSERT_TRUE(FormatVar("g_names[1]", &line)) << line;
    ASSERT_TRUE(FormatVar("g_slotSavedAt[2].year", &line)) << line;
}

}  // namespace
