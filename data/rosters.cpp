// The name table, rosters, line-ups with their gauges, team B's fixed order and the
// difficulty in force.
#include "data/rosters.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/app.h"
#include "core/helpers.h"
#include "core/named_globals.h"
#include "core/text.h"
#include "data/characters.h"
#include "data/profile.h"
#include "platform/code_page.h"
#include "platform/files.h"

char g_names[kNameCount][kNameBytes];
const char* g_rosterSlotLabels[kRosterSize];
int32_t g_teamRosters[kTeamCount][kRosterSize];
int32_t g_lineupA[kRosterSize];
int32_t g_lineupB[kRosterSize];
int32_t g_teamAId = 0, g_teamBId = 5;
int32_t g_formationA = 1, g_formationB = 1;
uint8_t g_exhibitionMatch = 0, g_friendlyMatch = 0, g_chapterMatch = 0;

namespace {
// Set once a names file has been read; a later read that cannot open the file keeps the
// table it has instead of ending the program.
uint8_t g_nameTableLoaded = 0;
}  // namespace

VN_GLOBALS(VN_TEXT(g_names), VN_VAR(g_rosterSlotLabels),
           // Flat: roster t entry e is element t * 10 + e.
           VarInfo{"g_teamRosters",
                   VarType::I32,
                   (void*)g_teamRosters,
                   kTeamCount* kRosterSize,
                   (int)sizeof(int32_t),
                   {}},
           VN_VAR(g_lineupA), VN_VAR(g_lineupB), VN_VAR(g_teamAId), VN_VAR(g_teamBId), VN_VAR(g_formationA),
           VN_VAR(g_formationB), VN_VAR(g_exhibitionMatch), VN_VAR(g_friendlyMatch), VN_VAR(g_chapterMatch),
           VN_VAR(g_nameTableLoaded));

namespace {

const int32_t kHeroTeamRosters[9][kRosterSize] = {
#include "data/hero_team_rosters.inc"
};

const int32_t kTeamRostersFixed[9][kRosterSize] = {
#include "data/team_rosters.inc"
};

struct OpponentLineup {
    int32_t formation;
    int32_t lineup[kRosterSize];
};
const OpponentLineup kOpponentLineups[10] = {
#include "data/opponent_lineups.inc"
};

// Skips whitespace and reads the next token; false at the end of the file.
bool ReadToken(FILE* f, std::string* token) {
    int c;
    do c = std::fgetc(f);
    while (c != EOF && std::isspace(c));
    if (c == EOF) return false;
    token->clear();
    while (c != EOF && !std::isspace(c)) {
        token->push_back((char)c);
        c = std::fgetc(f);
    }
    return true;
}

// Takes what "%d" would: whitespace, an optional sign and the digits after it; leaves
// anything else for the next read. False when there was no number.
bool SkipInteger(FILE* f) {
    int c;
    do c = std::fgetc(f);
    while (c != EOF && std::isspace(c));
    if (c == '+' || c == '-') {
        int d = std::fgetc(f);
        if (d == EOF || !std::isdigit(d)) {
            if (d != EOF) std::ungetc(d, f);
            return false;  // the sign alone is lost, as with the C library's scan
        }
        c = d;
    }
    const bool digits = c != EOF && std::isdigit(c);
    while (c != EOF && std::isdigit(c)) c = std::fgetc(f);
    if (c != EOF) std::ungetc(c, f);
    return digits;
}

// Longest prefix of at most 19 bytes that does not split a double-byte character.
size_t FitNameLength(const std::string& token) {
    return WholeCharactersThatFit(LanguageCodePage(), token.data(), token.size(), kNameBytes - 1);
}

bool ValidCharacter(int32_t c) { return c >= 0 && c < kCharacterCount; }

void FillGauges(const int32_t* lineup, bool sideA) {
    for (int e = 0; e < kRosterSize; ++e) {
        const int32_t c = lineup[e];
        if (!ValidCharacter(c)) continue;  // a bad LAN roster entry never indexes the table
        CharacterRecord& r = g_characters[c];
        (sideA ? r.teamAHp : r.teamBHp) = r.stats[kStatStamina] * 400;
        const int32_t d = GetDifficulty();
        int32_t& mp = sideA ? r.teamAMp : r.teamBMp;
        if (d == 0) mp = sideA ? RandomRange(8000, 10000) : RandomRange(0, 1000);
        else if (d == 1) mp = RandomRange(3000, 6000);
        else if (d == 2) mp = sideA ? RandomRange(0, 1000) : RandomRange(8000, 10000);
    }
}

}  // namespace

void LoadNameTable() {
    static const char* const kLabels[kRosterSize] = {"1P", "2P", "3P", "4P", "5P", "6P",
                                                     "Off", "Off", "Off", "Off"};
    for (int i = 0; i < kRosterSize; ++i) g_rosterSlotLabels[i] = kLabels[i];

    std::snprintf(g_names[0], kNameBytes, "%c%c%c%c%c%c", g_heroName[0], g_heroName[1],
                  g_heroName[2], g_heroName[3], g_heroName[4], g_heroName[5]);

    const char* file = g_big5FileSet ? "pl_data/namedata.par" : "pl_data/namedataGB.par";
    FILE* f = OpenGameFile(file, "r");
    if (!f) {
        if (!g_nameTableLoaded) ExitForMissingFile(file);
        return;  // read again on a later screen change: keep the names already loaded
    }
    // Each name follows its number; a file that breaks that, holds bytes that are no text or
    // ends before the last name is damaged (the names it holds are taken all the same).
    std::string token, why;
    int k = 1;
    for (; k < kNameCount; ++k) {
        const bool numbered = SkipInteger(f);
        if (!ReadToken(f, &token)) break;  // a short file leaves the rest as it was
        if (why.empty() && !numbered) why = "name " + std::to_string(k) + " has no number before it";
        if (why.empty()) {
            const std::string notText = NonTextFault(LanguageCodePage(), token.data(), token.size());
            if (!notText.empty()) why = "name " + std::to_string(k) + ": " + notText;
        }
        const size_t n = FitNameLength(token);
        std::memcpy(g_names[k], token.data(), n);
        g_names[k][n] = 0;
    }
    std::fclose(f);
    if (k == 1) why = "empty";
    else if (why.empty() && k < kNameCount)
        why = "cut short: " + std::to_string(k - 1) + " of its " + std::to_string(kNameCount - 1) + " names";
    if (!why.empty()) ReportDamagedGameFile(file, why);
    g_nameTableLoaded = 1;
}

void BuildTeamRosters() {
    if (g_chapterId >= 1 && g_chapterId <= 9)
        std::memcpy(g_teamRosters[0], kHeroTeamRosters[g_chapterId - 1], sizeof g_teamRosters[0]);
    for (int t = 1; t <= 9; ++t)
        std::memcpy(g_teamRosters[t], kTeamRostersFixed[t - 1], sizeof g_teamRosters[t]);
}

void SetupTeamALineup(int32_t teamId) {
    if (teamId < 0 || teamId >= kTeamCount) return;
    std::memcpy(g_lineupA, g_teamRosters[teamId], sizeof g_lineupA);
    FillGauges(g_lineupA, true);
}

void SetupTeamBLineup(int32_t teamId) {
    if (teamId < 0 || teamId >= kTeamCount) return;
    std::memcpy(g_lineupB, g_teamRosters[teamId], sizeof g_lineupB);
    FillGauges(g_lineupB, false);
}

void SetupOpponentLineup() {
    if (g_teamBId < 0 || g_teamBId > 9) return;
    const OpponentLineup& o = kOpponentLineups[g_teamBId];
    std::memcpy(g_lineupB, o.lineup, sizeof g_lineupB);
    g_formationB = o.formation;
}

void StoreGaugesToRecords(const int32_t hp[12], const int32_t mp[12]) {
    for (int i = 0; i < 6; ++i) {
        if (ValidCharacter(g_lineupA[i])) {
            g_characters[g_lineupA[i]].teamAHp = hp[i];
            g_characters[g_lineupA[i]].teamAMp = mp[i];
        }
    }
    for (int i = 0; i < 6; ++i) {
        if (ValidCharacter(g_lineupB[i])) {
            g_characters[g_lineupB[i]].teamBHp = hp[6 + i];
            g_characters[g_lineupB[i]].teamBMp = mp[6 + i];
        }
    }
}

int32_t GetDifficulty() { return g_exhibitionMatch ? g_optionDifficulty : g_storyDifficulty; }
