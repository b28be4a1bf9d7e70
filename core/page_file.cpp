// The one page-file reader every screen's loader uses, and the row tables it fills.
#include "core/page_file.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/app.h"
#include "core/named_globals.h"
#include "core/kit/token_reader.h"
#include "core/text.h"
#include "platform/code_page.h"
#include "platform/files.h"

char g_pageWords[70][50] = {};
char g_pageLines[30][50] = {};
char g_topicRows[50][100] = {};
int32_t g_topicRowCount = 0;
char g_setPieceLabels[3][20] = {};
char g_storyCaptions[4][20] = {};
char g_helpButtonTexts[2][20] = {};
char g_specialShotNames[11][20] = {};
char g_normalSkillNames[11][20] = {};
char g_keeperSkillNames[11][20] = {};

VN_GLOBALS(VN_TEXT(g_pageWords), VN_TEXT(g_pageLines), VN_TEXT(g_topicRows), VN_VAR(g_topicRowCount),
           VN_TEXT(g_setPieceLabels), VN_TEXT(g_storyCaptions), VN_TEXT(g_helpButtonTexts),
           VN_TEXT(g_specialShotNames), VN_TEXT(g_normalSkillNames), VN_TEXT(g_keeperSkillNames));

namespace {

constexpr int kTopicRows = 50;
constexpr int kTopicWidth = 100;

// Copies a token into a row of `width` bytes; what does not fit is dropped at a
// character boundary, so a row never ends in half a character.
void CopyToken(char* row, int width, const char* token, size_t length) {
    const size_t used = WholeCharactersThatFit(LanguageCodePage(), token, length, (size_t)width - 1);
    memcpy(row, token, used);
    row[used] = '\0';
}

// Each "%c" becomes the next listed character; once the list is used up, and for any
// other "%" sequence, the row is shown as it stands.
void FixUpRow(char* row, const char* chars) {
    size_t next = 0, available = strlen(chars);
    char* out = row;
    for (const char* in = row; *in;) {
        if (in[0] == '%' && in[1] == 'c' && next < available) {
            *out++ = chars[next++];
            in += 2;
        } else {
            *out++ = *in++;
        }
    }
    *out = '\0';
}

// Reads rows 0 to count - 1; rows past the end of the file (or without one) become empty.
// Returns how many rows the file held.
int ReadRows(TokenReader* file, int count, char* table, int width) {
    int held = 0;
    for (int i = 0; i < count; ++i) {
        char* row = table + (size_t)i * width;
        const char* token;
        size_t length;
        if (file && file->NextToken(&token, &length)) {
            CopyToken(row, width, token, length);
            ++held;
        } else {
            row[0] = '\0';
        }
    }
    return held;
}

// A page that is no text, or holds fewer rows than its screen shows, is damaged: the
// screen still shows what there is.
void CheckPage(const char* fileName, const TokenReader& file, int held, int count) {
    if (file.Size() == 0) {
        ReportDamagedGameFile(fileName, "empty");
        return;
    }
    const std::string notText = NonTextFault(LanguageCodePage(), file.Text().data(), file.Size());
    if (!notText.empty()) ReportDamagedGameFile(fileName, notText);
    else if (held < count)
        ReportDamagedGameFile(fileName, "cut short: " + std::to_string(held) + " of its " + std::to_string(count) + " rows");
}

}  // namespace

std::string PagePath(const char* pageName) {
    return std::string("p_help/") + pageName + (g_big5FileSet ? "" : "2") + ".vrn";
}

void ReadPageFile(const char* fileName, int count, char* table, int width,
                  const PageFixUp* fixUps, int fixUpCount) {
    if (count <= 0 || width <= 0) return;
    FILE* f = OpenGameFile(fileName, "r");
    if (f) {
        TokenReader file(f);
        fclose(f);
        CheckPage(fileName, file, ReadRows(&file, count, table, width), count);
    } else {
        ReadRows(nullptr, count, table, width);
    }
    for (int i = 0; i < fixUpCount; ++i) {
        const PageFixUp& fix = fixUps[i];
        if (fix.row >= 0 && fix.row < count && fix.chars)
            FixUpRow(table + (size_t)fix.row * width, fix.chars);
    }
}

void ReadTopicPage(const char* fileName) {
    FILE* f = OpenGameFile(fileName, "r");
    if (!f) {
        g_topicRowCount = 0;
        return;
    }
    TokenReader file(f);
    fclose(f);
    int64_t count = file.ReadInt();
    const bool countFailed = file.Failed();
    const int64_t given = count;
    if (count < 0) count = 0;
    if (count > kTopicRows) count = kTopicRows;
    g_topicRowCount = (int32_t)count;
    const int held = ReadRows(&file, g_topicRowCount, &g_topicRows[0][0], kTopicWidth);
    if (countFailed && file.Size() > 0)
        ReportDamagedGameFile(fileName, file.FailReason() + " (its row count)");
    else if (!countFailed && given != count)
        ReportDamagedGameFile(fileName, "a count of " + std::to_string(given) + " rows, where a topic has 0 to " +
                                            std::to_string(kTopicRows));
    else
        CheckPage(fileName, file, held, g_topicRowCount);
}

void LoadStartupPages() {
    ReadPageFile(PagePath("story").c_str(), 4, &g_storyCaptions[0][0], 20);
    ReadPageFile(PagePath("onlinehelp").c_str(), 2, &g_helpButtonTexts[0][0], 20);
}
