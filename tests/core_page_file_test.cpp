// The page-file reader: tokens into fixed-width rows, the "%c" fix-ups, over-long tokens,
// missing and short files, the twin names and the start-up pages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/page_file.h"
#include "platform/files.h"
#include "core_test_device.h"

namespace {

const std::string kPages = std::string(VN_FIXTURE_DIR) + "/pages/";

std::string Page(const char* name) { return kPages + name; }

TEST(CorePageFile, FixUpsReplaceEachPlaceholderWithItsListedCharacter) {
    char rows[8][20];
    ReadPageFile(Page("fixups.vrn").c_str(), 6, rows[0], 20,
                 {{0, " "}, {1, "%"}, {3, " %"}, {4, " "}, {5, "  "}});
    struct Case {
        int row;
        const char* shown;
    } cases[] = {
        {0, "ab cd"},      // a blank
        {1, "ab%cd"},      // a percent sign
        {2, "ab%ccd"},     // not listed: as read
        {3, "100 %"},      // two, in the list's order
        {4, "x%dy%s%n"},   // no "%c": other sequences stand as they are
        {5, "  %c"},       // a list shorter than the row's placeholders leaves the rest
    };
    for (const Case& c : cases) EXPECT_STREQ(rows[c.row], c.shown) << "row " << c.row;
}

TEST(CorePageFile, ALongTokenKeepsTheWholeCharactersThatFitAndTheNextTokenIsRead) {
    char rows[5][20];
    memset(rows, 'x', sizeof rows);
    ReadPageFile(Page("long.vrn").c_str(), 5, rows[0], 20);
    EXPECT_STREQ(rows[0], "abcdefghijklmnopqrs");  // 19 bytes and the terminator
    EXPECT_STREQ(rows[1], "next");
    EXPECT_EQ(strlen(rows[2]), 19u);  // "a" and nine double-byte characters fill it exactly
    EXPECT_EQ(strlen(rows[3]), 18u) << "a character split at byte 19 is left out whole";
    std::string nine;
    for (int i = 0; i < 9; ++i) nine += "\xd6\xd0";
    EXPECT_EQ(std::string(rows[3]), nine);
    EXPECT_STREQ(rows[4], "after");
}

TEST(CorePageFile, RowsAMissingOrShortFileDoesNotReachBecomeEmpty) {
    char rows[6][20];
    for (auto& r : rows) strcpy(r, "stale");
    ReadPageFile(Page("short.vrn").c_str(), 4, rows[0], 20, {{3, " "}});
    EXPECT_STREQ(rows[0], "one");
    EXPECT_STREQ(rows[1], "two");
    EXPECT_STREQ(rows[2], "");
    EXPECT_STREQ(rows[3], "");
    EXPECT_STREQ(rows[4], "stale") << "rows past the page's count are not touched";

    for (auto& r : rows) strcpy(r, "stale");
    ReadPageFile(Page("no_such_page.vrn").c_str(), 3, rows[0], 20);
    EXPECT_STREQ(rows[0], "");
    EXPECT_STREQ(rows[2], "");
    EXPECT_STREQ(rows[3], "stale");
}

TEST(CorePageFile, TwinNamesFollowTheFileSet) {
    g_big5FileSet = 0;
    EXPECT_EQ(PagePath("tk3_help"), "p_help/tk3_help2.vrn");
    g_big5FileSet = 1;
    EXPECT_EQ(PagePath("tk3_help"), "p_help/tk3_help.vrn");
}

TEST(CorePageFile, StartUpReadsTheCaptionsAndTheHelpTooltipsOfTheRunningSet) {
    ScopedWorkDir work(kPages);
    ASSERT_TRUE(work.ok());
    g_big5FileSet = 0;
    LoadStartupPages();
    EXPECT_STREQ(g_storyCaptions[0], "Harbour");
    EXPECT_STREQ(g_storyCaptions[3], "Castle");
    EXPECT_STREQ(g_helpButtonTexts[0], "Help");
    EXPECT_STREQ(g_helpButtonTexts[1], "HelpInMatch");
    g_big5FileSet = 1;
    LoadStartupPages();
    EXPECT_STREQ(g_storyCaptions[1], "TradStadium");
    EXPECT_STREQ(g_helpButtonTexts[1], "TradHelpInMatch");
}

TEST(CorePageFile, TopicPagesReadTheirCountAndAtMostFiftyRows) {
    ReadTopicPage(Page("topic.vrn").c_str());
    EXPECT_EQ(g_topicRowCount, 3);
    EXPECT_STREQ(g_topicRows[0], "first");
    EXPECT_STREQ(g_topicRows[2], "third");
    ReadTopicPage(Page("topic_big.vrn").c_str());  // says 80
    EXPECT_EQ(g_topicRowCount, 50);
    EXPECT_STREQ(g_topicRows[49], "r49");
    ReadTopicPage(Page("no_such_topic.vrn").c_str());
    EXPECT_EQ(g_topicRowCount, 0);
}

// A page that is empty, holds fewer rows than its screen shows or bytes that are no text is
// named once with what is wrong, and shows what it holds; a whole page says nothing. The
// same for a topic page and its row count.
TEST(CorePageFile, ADamagedPageIsNamedWithWhatIsWrong) {
    const struct {
        const char* what;
        std::string bytes;
        bool topic;
        const char* why;  // empty: nothing is wrong
    } cases[] = {
        {"whole", "one two three four\n", false, ""},
        {"more rows than shown", "one two three four five\n", false, ""},
        {"empty", "", false, "empty"},
        {"cut after two rows", "one two", false, "cut short: 2 of its 4 rows"},
        {"a control byte", "one t\x02o three four\n", false, "byte 0x02 at offset 5 is no GBK text"},
        {"half a character at its end", "one two three \xb4", false, "byte 0xB4 at offset 14 is no GBK text"},
        {"a whole topic", "3 a b c\n", true, ""},
        {"a topic cut short", "3 a b", true, "cut short: 2 of its 3 rows"},
        {"a topic without its count", "a b c", true, "'a' where a number belongs (its row count)"},
        {"a topic counting too many rows", "60 a b", true, "a count of 60 rows, where a topic has 0 to 50"},
        {"an empty topic", "", true, "empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const char* name = c.topic ? "p_help/topic_case.vrn" : "p_help/page_case.vrn";
        SetMemoryGameFile(name, c.bytes.data(), c.bytes.size());
        TakeDamagedFileReports();
        char rows[4][20];
        if (c.topic) ReadTopicPage(name);
        else ReadPageFile(name, 4, rows[0], 20);
        const std::vector<std::string> reports = TakeDamagedFileReports();
        ClearMemoryGameFiles();
        if (!*c.why) {
            EXPECT_TRUE(reports.empty()) << reports[0];
            continue;
        }
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0], std::string("damaged file ") + name + ": " + c.why);
    }
}

}  // namespace
