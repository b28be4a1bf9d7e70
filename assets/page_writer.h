// Page files (".vrn"): one token a displayed row, in both twins. The rows come from
// assets/src/pages/<page>.txt as shown on screen; assets/src/pages.txt lists each page's
// files, row count, row width and the reading screen's fix-up list.
#pragma once
#include <string>
#include <vector>

#include "assets/generator.h"

struct PageSpec {
    std::string page;
    std::string traditionalFile;
    std::string simplifiedFile;
    int rows = 0;       // tokens the screen reads (the most a counted page may hold)
    int width = 0;      // bytes of a row in the screen's table, the terminating zero included
    bool counted = false;  // the file starts with its row count (the controls-help topics)
    // Per row, the characters its "%c" become, in order: ' ' or '%'. Rows not listed are
    // shown as read.
    std::vector<std::string> fixups;
};

bool FindPageSpec(const AssetContext& ctx, const std::string& page, PageSpec* spec);

// The stored token of a displayed row: each blank or percent sign of a listed row becomes
// "%c"; the row's blanks and percents must be exactly its fix-up list, and a row not listed
// may hold no blank. False (after saying why) otherwise.
bool RowToToken(const std::string& shown, const std::string& fixup, const std::string& where, std::string* token);

// Writes both twins of a page from its source rows; every token must fit its row in both
// code pages.
bool WritePage(const AssetContext& ctx, const std::string& page);
