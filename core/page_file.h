// Page files (".vrn"): the screens' texts, one whitespace-separated token per displayed
// row, read into fixed-width row tables; plus the row tables themselves.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

// A row whose "%c" placeholders stand for blanks or percent signs, which a token cannot
// hold: chars gives the character of each "%c" of the row, in order.
struct PageFixUp {
    int row;
    const char* chars;
};

extern char g_pageWords[70][50];        // the current screen's texts (the largest page fills 64)
extern char g_pageLines[30][50];        // a second page of team setup, the goal and item screens
extern char g_topicRows[50][100];       // one controls-help topic
extern int32_t g_topicRowCount;
extern char g_setPieceLabels[3][20];    // the match's gauge labels
extern char g_storyCaptions[4][20];     // the dialogue scenes' location captions
extern char g_helpButtonTexts[2][20];   // the help button's tooltips
extern char g_specialShotNames[11][20];
extern char g_normalSkillNames[11][20];
extern char g_keeperSkillNames[11][20];

// The page's file in the running language set: "p_help/tk3_help.vrn" for the Traditional
// set, "p_help/tk3_help2.vrn" for the Simplified one.
std::string PagePath(const char* pageName);

// Reads count tokens into rows 0 to count - 1 of a table of rows `width` bytes wide, then
// fixes up the listed rows. A token too long for its row keeps the whole characters that
// fit in width - 1 bytes. Rows the file does not reach (missing or short) become empty.
void ReadPageFile(const char* fileName, int count, char* table, int width,
                  const PageFixUp* fixUps, int fixUpCount);
inline void ReadPageFile(const char* fileName, int count, char* table, int width,
                         std::initializer_list<PageFixUp> fixUps = {}) {
    ReadPageFile(fileName, count, table, width, fixUps.begin(), (int)fixUps.size());
}

// A controls-help topic page: its row count, then that many rows, into g_topicRows and
// g_topicRowCount (at most 50 rows; a count that cannot be read is 0).
void ReadTopicPage(const char* fileName);

// The two pages read at start-up: the story captions and the help-button tooltips.
void LoadStartupPages();
