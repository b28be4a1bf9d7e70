// The page-file reader: tokens into fixed-width rows, the "%c" fix-ups, over-long tokens,
// missing and short files, the twin names and the start-up pages.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/app.h"
#include "core/page_file.h"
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
    const int32_t saved = g_big5FileSet;
    g_big5FileSet = 0;
    EXPECT_EQ(PagePath("tk3_help"), "p_help/tk3_help2.vrn");
    g_big5FileSet = 1;
    EXPECT_EQ(PagePath("tk3_help"), "p_help/tk3_help.vrn");
    g_big5FileSet = saved;
}

TEST(CorePageFile, StartUpReadsTheCaptionsAndTheHelpTooltipsOfTheRunningSet) {
    ScopedWorkDir work(kPages);
    ASSERT_TRUE(work.ok());
    const int32_t saved = g_big5FileSet;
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
    g_big5FileSet = saved;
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

}  // namespace
