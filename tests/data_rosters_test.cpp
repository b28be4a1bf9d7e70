// The name table, rosters, line-ups with their gauges, team B's order and the difficulty.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/helpers.h"
#include "data/characters.h"
#include "data/profile.h"
#include "data/rosters.h"
#include "platform/files.h"
#include "platform/random.h"
#include "tests/scratch_dir.h"
#include "tests/test_globals.h"

namespace fs = std::filesystem;

namespace {

// Checks how the game's tables are filled from files and from the chapter, team and difficulty
// settings. The name tests put a par file into a scratch directory, call LoadNameTable and read
// g_names. The later tests build rosters first, because the line-up calls read them, then check
// the order, formation and gauges that come out. Nearly everything passes through globals that
// outlive a single test, so each test or its fixture sets what its result depends on before the
// call.
class NameTableTest : public ::testing::Test {
protected:
    // Zero selects namedataGB.par, the path most of these tests write to; a 1 left in this global
    // would send LoadNameTable to namedata.par instead.
    void SetUp() override { g_big5FileSet = 0; }
    ScratchDir dir_{"vn_data_rosters_"};
};

TEST_F(NameTableTest, FillsLabelsHeroAndTheNinetyThreeNames) {
    dir_.Put("names_gb.par", "pl_data/namedataGB.par");
    // Exactly six bytes are copied, without a terminator, so the string compared in entry 0 has to
    // be ended by LoadNameTable itself.
    std::memcpy(g_heroName, "??????", 6);
    LoadNameTable();
    const char* labels[10] = {"1P", "2P", "3P", "4P", "5P", "6P", "Off", "Off", "Off", "Off"};
    for (int i = 0; i < 10; ++i) EXPECT_STREQ(g_rosterSlotLabels[i], labels[i]);
    EXPECT_STREQ(g_names[0], "??????");
    EXPECT_STREQ(g_names[1], "\xC0\xEE\xB0\xBA");  // a GBK name
    EXPECT_STREQ(g_names[2], "gb2");
    EXPECT_STREQ(g_names[89], "gb89");
    EXPECT_STREQ(g_names[90], "\xB9\xC5\xBD\xCC\xB9\xD9");
    EXPECT_STREQ(g_names[93], "gb93");
    EXPECT_EQ(Global<uint8_t>("g_nameTableLoaded"), 1);
}

TEST_F(NameTableTest, LanguageSetPicksTheFile) {
    dir_.Put("names_gb.par", "pl_data/namedataGB.par");
    dir_.Put("names_big5.par", "pl_data/namedata.par");
    g_big5FileSet = 1;
    LoadNameTable();
    EXPECT_STREQ(g_names[1], "big5_1");
    EXPECT_STREQ(g_names[93], "big5_93");
    // The second load runs with the table already marked as loaded and must still read the other
    // file, so the loaded flag may not be used to skip a reload.
    g_big5FileSet = 0;
    LoadNameTable();
    EXPECT_STREQ(g_names[93], "gb93");
}

TEST_F(NameTableTest, HeroNameIsItsSixBytes) {
    dir_.Put("names_short.par", "pl_data/namedataGB.par");
    // The literal is split because a hex escape takes every hex digit after it: joined up, the A
    // and B would become part of \x6B. Two bytes and four bytes make the six of the hero name, the
    // inner space included.
    std::memcpy(g_heroName, "\xA4\x6B" "AB C", 6);
    LoadNameTable();
    EXPECT_STREQ(g_names[0], "\xA4\x6B" "AB C");
}

TEST_F(NameTableTest, ShortFileLeavesTheRestAsItWas) {
    dir_.Put("names_gb.par", "pl_data/namedataGB.par");
    LoadNameTable();
    // Put replaces the file at the same path, so entries 1 to 3 come from the second load while
    // entry 4 still holds gb4 from the first.
    dir_.Put("names_short.par", "pl_data/namedataGB.par");
    LoadNameTable();
    EXPECT_STREQ(g_names[1], "first");
    EXPECT_STREQ(g_names[3], "third");
    EXPECT_STREQ(g_names[4], "gb4");
    EXPECT_STREQ(g_names[93], "gb93");
}

// A names file that is damaged is named once with what is wrong; the names it holds are
// taken all the same (the rest stay as they were), and a whole file says nothing.
TEST_F(NameTableTest, ADamagedNamesFileIsNamedWithWhatIsWrong) {
    std::string whole;
    // Lines run from "1 name1" to "93 name93". Cutting the text where "41 name41" begins therefore
    // leaves exactly 40 complete lines.
    for (int k = 1; k <= 93; ++k) {
        whole += std::to_string(k);
        whole += " name";
        whole += std::to_string(k);
        whole += '\n';
    }
    std::string unnumbered = whole;
    unnumbered[whole.find("7 name7")] = 'x';
    std::string control = whole;
    control[whole.find("name9")] = '\x01';
    const struct {
        const char* what;
        std::string bytes;
        const char* why;  // empty: nothing is wrong
    } cases[] = {
        {"whole", whole, ""},
        {"empty", "", "empty"},
        {"cut after its 40th name", whole.substr(0, whole.find("41 name41")), "cut short: 40 of its 93 names"},
        {"a name without its number", unnumbered, "name 7 has no number before it"},
        {"a byte that is no text", control, "name 9: byte 0x01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories("pl_data");
        std::FILE* f = std::fopen("pl_data/namedataGB.par", "wb");
        std::fwrite(c.bytes.data(), 1, c.bytes.size(), f);
        std::fclose(f);
        // The result is dropped on purpose: taking the reports here keeps earlier ones out of the
        // count made after this load.
        TakeDamagedFileReports();
        LoadNameTable();
        const std::vector<std::string> reports = TakeDamagedFileReports();
        if (!*c.why) {
            EXPECT_TRUE(reports.empty());
            continue;
        }
        ASSERT_EQ(reports.size(), 1u);
        // rfind with position 0 can match only at the start, so this is a prefix test; the reason
        // is then looked for anywhere in the text.
        EXPECT_EQ(reports[0].rfind("damaged file pl_data/namedataGB.par: ", 0), 0u) << reports[0];
        EXPECT_NE(reports[0].find(c.why), std::string::npos) << reports[0];
    }
}

TEST_F(NameTableTest, LongNamesAreCutToNineteenBytesBetweenCharacters) {
    dir_.Put("names_long.par", "pl_data/namedataGB.par");
    LoadNameTable();
    // "A" and ten double-byte characters (21 bytes): "A" and nine of them.
    EXPECT_EQ(std::strlen(g_names[1]), 19u);
    EXPECT_EQ(g_names[1][0], 'A');
    // The pairs start at index 1, so the ninth one takes indexes 17 and 18. The cast matters where
    // char is signed, since 0xD7 would otherwise compare as a negative number.
    EXPECT_EQ((unsigned char)g_names[1][17], 0xD7);  // the ninth pair is kept whole
    EXPECT_EQ((unsigned char)g_names[1][18], 0xE3);
    // Twenty double-byte characters: nine fit, a tenth would split at byte 19.
    EXPECT_EQ(std::strlen(g_names[2]), 18u);
    EXPECT_STREQ(g_names[3], "abcdefghijklmnopqrs");
}

// 0xFF begins no character in either code page: as the 19th byte it is kept, and the byte
// after it is cut alone; a real lead byte there goes with its trail byte.
TEST_F(NameTableTest, AByteThatLeadsNothingIsCutAlone) {
    std::filesystem::create_directories("pl_data");
    {
        std::FILE* f = std::fopen("pl_data/namedataGB.par", "w");
        ASSERT_NE(f, nullptr);
        // The letters a to r are 18 bytes, which makes the next byte the 19th. The A after 0xFF is
        // written as \x41 because a plain A would be read as part of the hex escape.
        std::fputs("1 abcdefghijklmnopqr\xFF\x41\n2 abcdefghijklmnopqr\xD7\xE3\n", f);
        for (int k = 3; k <= 93; ++k) std::fprintf(f, "%d n%d\n", k, k);
        std::fclose(f);
    }
    LoadNameTable();
    EXPECT_STREQ(g_names[1], "abcdefghijklmnopqr\xFF");
    EXPECT_STREQ(g_names[2], "abcdefghijklmnopqr");
    EXPECT_STREQ(g_names[93], "n93");
}

TEST_F(NameTableTest, MissingFileAfterALoadKeepsTheTable) {
    dir_.Put("names_gb.par", "pl_data/namedataGB.par");
    LoadNameTable();
    fs::remove("pl_data/namedataGB.par");
    // The hero name changes after the file is gone, which shows that entry 0 is refreshed even
    // when there is nothing to read.
    std::memcpy(g_heroName, "Hero  ", 6);
    LoadNameTable();
    EXPECT_STREQ(g_names[0], "Hero  ");  // entry 0 still follows the hero
    EXPECT_STREQ(g_names[2], "gb2");
}

TEST_F(NameTableTest, MissingFileAtStartUpEndsTheProgram) {
    // An earlier test in the same process may have set this flag. Cleared, it makes a missing file
    // fatal, where the test above expects the old table to be kept. EXPECT_EXIT runs the call in a
    // child process, so the exit does not end the test run.
    Global<uint8_t>("g_nameTableLoaded") = 0;
    EXPECT_EXIT(LoadNameTable(), ::testing::ExitedWithCode(1), "");
}

// From chapter 3 on, newcomers take over seats one by one: 22 replaces 6 in chapter 4, 30 replaces
// 7 in chapter 5, 41 replaces 8 in chapter 6 and 52 replaces 9 from chapter 7. Chapter 2 has the
// same full roster as 7 to 9, so the ids do not follow the order in which the team grows.
TEST(TeamRosters, HeroTeamFollowsTheChapter) {
    const struct {
        int32_t chapter;
        int32_t roster[10];
    } cases[] = {
        {1, {0, 3, 4, 5, 6, 10, 11, 7, 8, 9}},      {3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {4, {0, 1, 2, 3, 4, 5, 22, 7, 8, 9}},       {5, {0, 1, 2, 3, 4, 5, 22, 30, 8, 9}},
        {6, {0, 1, 2, 3, 4, 5, 22, 30, 41, 9}},     {2, {0, 1, 2, 3, 4, 5, 22, 30, 41, 52}},
        {7, {0, 1, 2, 3, 4, 5, 22, 30, 41, 52}},    {8, {0, 1, 2, 3, 4, 5, 22, 30, 41, 52}},
        {9, {0, 1, 2, 3, 4, 5, 22, 30, 41, 52}},
    };
    for (const auto& c : cases) {
        g_chapterId = c.chapter;
        BuildTeamRosters();
        for (int e = 0; e < 10; ++e)
            EXPECT_EQ(g_teamRosters[0][e], c.roster[e]) << "chapter " << c.chapter << " entry " << e;
    }
    // Other ids leave team 0 as it was.
    for (int32_t chapter : {0, 10, -1}) {
        // Values from 100 up occur in none of the rosters above, so any write to team 0 would
        // show.
        for (int e = 0; e < 10; ++e) g_teamRosters[0][e] = 100 + e;
        g_chapterId = chapter;
        BuildTeamRosters();
        for (int e = 0; e < 10; ++e) EXPECT_EQ(g_teamRosters[0][e], 100 + e);
    }
}

TEST(TeamRosters, FixedTeamsAndTheLanSidesUntouched) {
    for (int e = 0; e < 10; ++e) g_teamRosters[18][e] = g_teamRosters[19][e] = 70 + e;
    BuildTeamRosters();
    const int32_t team1[10] = {1, 2, 12, 13, 14, 15, 16, 17, 18, 19};
    const int32_t team2[10] = {0, 93, 97, 101, 105, 109, 113, 116, 118, 120};
    for (int e = 0; e < 10; ++e) {
        EXPECT_EQ(g_teamRosters[1][e], team1[e]);
        EXPECT_EQ(g_teamRosters[2][e], team2[e]);
        // Each of these teams owns ten consecutive ids: team 3 has 20 to 29 and team 9 has 80 to
        // 89. The gauge tests below count on this when they address records as 20 + e and 30 + e.
        for (int t = 3; t <= 9; ++t) EXPECT_EQ(g_teamRosters[t][e], 10 * (t - 1) + e) << t;
        EXPECT_EQ(g_teamRosters[18][e], 70 + e);
        EXPECT_EQ(g_teamRosters[19][e], 70 + e);
    }
}

TEST(OpponentLineup, FixedOrderAndFormationByTeamBId) {
    const struct {
        int32_t team, formation;
        int32_t lineup[10];
    } cases[] = {
        {0, 3, {5, 3, 0, 7, 4, 9, 6, 8, 10, 11}},
        {2, 2, {97, 0, 109, 118, 93, 120, 101, 105, 116, 113}},
        {7, 6, {61, 65, 64, 68, 60, 62, 63, 66, 67, 69}},
        {9, 2, {81, 82, 87, 88, 80, 83, 84, 85, 86, 89}},
    };
    for (const auto& c : cases) {
        g_teamBId = c.team;
        SetupOpponentLineup();
        EXPECT_EQ(g_formationB, c.formation);
        for (int e = 0; e < 10; ++e) EXPECT_EQ(g_lineupB[e], c.lineup[e]) << c.team;
    }
    // Teams 1 to 9: a reordering of the team's roster, so the gauges stay with the players.
    BuildTeamRosters();
    // Team 0 is left out because its roster changes with the chapter while its playing order is
    // fixed. Sorting copies of both lists compares the members without regard to order.
    for (int t = 1; t <= 9; ++t) {
        g_teamBId = t;
        SetupOpponentLineup();
        int32_t a[10], b[10];
        std::copy(g_lineupB, g_lineupB + 10, a);
        std::copy(g_teamRosters[t], g_teamRosters[t] + 10, b);
        std::sort(a, a + 10);
        std::sort(b, b + 10);
        EXPECT_TRUE(std::equal(a, a + 10, b)) << "team " << t;
    }
    // The LAN side changes nothing.
    for (int e = 0; e < 10; ++e) g_lineupB[e] = 40 + e;
    g_formationB = 5;
    g_teamBId = 19;
    SetupOpponentLineup();
    EXPECT_EQ(g_formationB, 5);
    for (int e = 0; e < 10; ++e) EXPECT_EQ(g_lineupB[e], 40 + e);
}

class LineupTest : public ::testing::Test {
protected:
    // The line-up calls copy ids from the rosters and write gauges into the character records, so
    // both must exist first. Rebuilding the records also returns the gauges to zero, which the
    // checks for untouched gauges rely on.
    void SetUp() override {
        BuildTeamRosters();
        BuildCharacterTable();
    }
};

TEST_F(LineupTest, GetDifficultyPicksOptionsOnlyInAnExhibition) {
    g_optionDifficulty = 0;
    g_storyDifficulty = 2;
    g_exhibitionMatch = 1;
    EXPECT_EQ(GetDifficulty(), 0);
    g_exhibitionMatch = 0;
    EXPECT_EQ(GetDifficulty(), 2);
}

// Difficulty 0 gives team A 8000 to 10000 and team B 0 to 1000, 1 gives both 3000 to 6000, and 2
// swaps the ranges of 0. In every row the setting that should be ignored would lead to different
// ranges, so reading the wrong one fails.
TEST_F(LineupTest, GaugesByDifficultyInEntryOrder) {
    const struct {
        uint8_t exhibition;
        int32_t option, story;
        int aLo, aHi, bLo, bHi;
    } cases[] = {
        {1, 0, 2, 8000, 10000, 0, 1000}, {1, 1, 0, 3000, 6000, 3000, 6000},
        {1, 2, 0, 0, 1000, 8000, 10000}, {0, 0, 2, 0, 1000, 8000, 10000},
        {0, 2, 1, 3000, 6000, 3000, 6000}, {0, 1, 0, 8000, 10000, 0, 1000},
    };
    for (const auto& c : cases) {
        g_exhibitionMatch = c.exhibition;
        g_optionDifficulty = c.option;
        g_storyDifficulty = c.story;
        // One draw per character, in entry order: the same seed gives the same values.
        int32_t expectA[10], expectB[10];
        // The expected values are drawn first, ten for team A and then ten for team B, and the
        // seed is set again before the real calls. An extra draw, or team B set up before team A,
        // would shift the sequence and break the match.
        SeedRandom(1234);
        for (int32_t& v : expectA) v = RandomRange(c.aLo, c.aHi);
        for (int32_t& v : expectB) v = RandomRange(c.bLo, c.bHi);
        SeedRandom(1234);
        SetupTeamALineup(3);
        SetupTeamBLineup(4);
        for (int e = 0; e < 10; ++e) {
            EXPECT_EQ(g_lineupA[e], 20 + e);
            EXPECT_EQ(g_lineupB[e], 30 + e);
            const CharacterRecord& a = g_characters[20 + e];
            const CharacterRecord& b = g_characters[30 + e];
            EXPECT_EQ(a.teamAHp, a.stats[kStatStamina] * 400);
            EXPECT_EQ(b.teamBHp, b.stats[kStatStamina] * 400);
            EXPECT_EQ(a.teamAMp, expectA[e]);
            EXPECT_EQ(b.teamBMp, expectB[e]);
            EXPECT_GE(a.teamAMp, c.aLo);
            EXPECT_LE(a.teamAMp, c.aHi);
            EXPECT_GE(b.teamBMp, c.bLo);
            EXPECT_LE(b.teamBMp, c.bHi);
            EXPECT_EQ(a.teamBHp, 0);  // the other side's gauges are not touched
            EXPECT_EQ(b.teamAMp, 0);
        }
    }
}

TEST_F(LineupTest, OneCharacterOnBothSidesKeepsTwoGauges) {
    g_exhibitionMatch = 1;
    g_optionDifficulty = 0;
    // Character 0 opens both rosters. At difficulty 0 the two ranges do not overlap, so a single
    // gauge shared by both sides would fail one of the checks, while the HP agree because both
    // come from the same stamina.
    SetupTeamALineup(0);  // the hero's team
    SetupTeamBLineup(2);  // team 2 has the hero too
    const CharacterRecord& hero = g_characters[0];
    EXPECT_GE(hero.teamAMp, 8000);
    EXPECT_LE(hero.teamBMp, 1000);
    EXPECT_EQ(hero.teamAHp, hero.teamBHp);
}

TEST_F(LineupTest, BadLanRosterEntriesAreSkipped) {
    const int32_t lan[10] = {20, 500, -3, 21, 22, 23, 24, 25, 26, 121};
    std::copy(lan, lan + 10, g_teamRosters[19]);
    SetupTeamBLineup(19);
    // The bad id is still copied into the line-up; only the gauge write is skipped. Character 21
    // stands after the bad entries 500 and -3, so its gauge shows that the loop goes on past them.
    EXPECT_EQ(g_lineupB[1], 500);
    EXPECT_EQ(g_characters[20].teamBHp, g_characters[20].stats[kStatStamina] * 400);
    EXPECT_EQ(g_characters[21].teamBHp, g_characters[21].stats[kStatStamina] * 400);
}

TEST_F(LineupTest, HalfTimeStoreWritesPlayersNotBench) {
    SetupTeamALineup(3);
    SetupTeamBLineup(4);
    // The twelve slots hold team A's six players first and team B's from index 6: player 2 gets
    // 1002 HP on side A and 1008 on side B.
    int32_t hp[12], mp[12];
    for (int i = 0; i < 12; ++i) {
        hp[i] = 1000 + i;
        mp[i] = 2000 + i;
    }
    // Character 26 is entry 6 of team 3, the first one after the six players. The value is read
    // after the line-up call, which sets it, and before the store, which must leave it alone.
    const int32_t benchHp = g_characters[26].teamAHp;
    StoreGaugesToRecords(hp, mp);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(g_characters[g_lineupA[i]].teamAHp, 1000 + i);
        EXPECT_EQ(g_characters[g_lineupA[i]].teamAMp, 2000 + i);
        EXPECT_EQ(g_characters[g_lineupB[i]].teamBHp, 1006 + i);
        EXPECT_EQ(g_characters[g_lineupB[i]].teamBMp, 2006 + i);
    }
    EXPECT_EQ(g_characters[26].teamAHp, benchHp);
}

TEST_F(LineupTest, HeroTeamAsTeamBLeavesMissingPlayersAtZero) {
    g_chapterId = 5;
    // SetUp built the rosters before the chapter was changed, so they are built again; in chapter
    // 5 the seat of 7 belongs to 30.
    BuildTeamRosters();
    BuildCharacterTable();
    SetupTeamBLineup(0);
    g_teamBId = 0;
    // Gauges were handed out by roster in the call before; this one only puts the fixed order into
    // g_lineupB. Entry 3 thus becomes 7, who got no gauge, while entry 0 becomes 5, who is in the
    // roster and has one.
    SetupOpponentLineup();
    EXPECT_EQ(g_lineupB[3], 7);
    EXPECT_EQ(g_characters[7].teamBHp, 0);  // not in chapter 5's team-0 roster
    EXPECT_GT(g_characters[g_lineupB[0]].teamBHp, 0);
}

}  // namespace
