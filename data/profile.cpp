// The profile and the four save slots: text files of "%d " values, one file for the
// hero's six name bytes and one "par" file for the rest of the hero and the story.
#include "data/profile.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/named_globals.h"
#include "data/characters.h"
#include "data/items.h"
#include "platform/clock.h"
#include "platform/files.h"

char g_heroName[6];
int32_t g_heroBaseStats[9];
int16_t g_heroSpecialShot = 0;
int16_t g_heroNormalSkill = 0;
int16_t g_heroKeeperSkill = 0;
int32_t g_heroPosition = 0;
int32_t g_storyScore = 9999;
int32_t g_equippedItemRow = 0;
int32_t g_equippedItemColumn = 0;
int32_t g_chapterId = 1;
int32_t g_optionDifficulty = 1;
int32_t g_storyDifficulty = 1;
int32_t g_lanOwnLineup[10];

uint8_t g_slotUsed[kSlotCount];
char g_slotNames[kSlotCount][10];
int32_t g_slotScore[kSlotCount];
int32_t g_slotChapter[kSlotCount];
int32_t g_slotDifficulty[kSlotCount];
SaveTime g_slotSavedAt[kSlotCount];

uint8_t g_profileSaveFailed = 0;

namespace {
uint8_t g_slotDamaged[kSlotCount];  // both files there but unreadable: listed as empty
}  // namespace

VN_GLOBALS(VN_VAR(g_profileSaveFailed), VN_VAR(g_heroName), VN_VAR(g_heroBaseStats),
           VN_VAR(g_heroSpecialShot), VN_VAR(g_heroNormalSkill), VN_VAR(g_heroKeeperSkill),
           VN_VAR(g_heroPosition), VN_VAR(g_storyScore), VN_VAR(g_equippedItemRow),
           VN_VAR(g_equippedItemColumn), VN_VAR(g_chapterId), VN_VAR(g_optionDifficulty),
           VN_VAR(g_storyDifficulty), VN_VAR(g_lanOwnLineup), VN_VAR(g_slotUsed), VN_VAR(g_slotDamaged),
           VN_TEXT(g_slotNames), VN_VAR(g_slotScore), VN_VAR(g_slotChapter), VN_VAR(g_slotDifficulty),
           VN_RECORD(g_slotSavedAt, VN_FIELD(SaveTime, year), VN_FIELD(SaveTime, month),
                     VN_FIELD(SaveTime, dayOfWeek), VN_FIELD(SaveTime, day), VN_FIELD(SaveTime, hour),
                     VN_FIELD(SaveTime, minute), VN_FIELD(SaveTime, second),
                     VN_FIELD(SaveTime, milliseconds)));

namespace {

const char* const kProfileNameFile = "save/ini/name.sav";
const char* const kProfileParFile = "save/ini/par.sav";
const char* const kSlotNameFiles[kSlotCount] = {"save/name.sav", "save/name2.sav", "save/name3.sav",
                                                "save/name4.sav"};
const char* const kSlotParFiles[kSlotCount] = {"save/par.sav", "save/par2.sav", "save/par3.sav",
                                               "save/par4.sav"};

constexpr int kNameValues = 6, kProfileValues = 28, kSlotValues = 24;

// ---- Reading ----------------------------------------------------------------------

enum class ReadResult { Missing, Damaged, Ok };

// A name or par file is a few hundred bytes at most; a larger one is no save of ours, and
// reading it through would stall the screen that lists the slots.
constexpr uint64_t kMaxSaveFileBytes = 4096;

// Reads up to maxCount whitespace-separated decimal integers into full 64-bit values.
// Fewer values than asked is a short file, not a damaged one; anything that is not a
// decimal integer (or one too long to be one of ours), a file larger than any save, or a
// folder in its place makes the file damaged (*why says how; nothing is taken then).
ReadResult ReadValues(const char* name, int maxCount, std::vector<int64_t>* values, std::string* why) {
    values->clear();
    uint64_t size = 0;
    if (!GameFileSize(name, &size)) {
        if (!GameFileExists(name)) return ReadResult::Missing;
        *why = "not a file";
        return ReadResult::Damaged;
    }
    if (size > kMaxSaveFileBytes) {
        *why = std::to_string(size) + " bytes, more than any save (" + std::to_string(kMaxSaveFileBytes) + ")";
        return ReadResult::Damaged;
    }
    FILE* f = OpenGameFile(name, "r");
    if (!f) return ReadResult::Missing;
    ReadResult result = ReadResult::Ok;
    while ((int)values->size() < maxCount) {
        int c;
        do c = std::fgetc(f);
        while (c != EOF && std::isspace(c));
        if (c == EOF) break;
        std::string token;
        while (c != EOF && !std::isspace(c) && token.size() <= 20) {
            token.push_back((char)c);
            c = std::fgetc(f);
        }
        size_t i = (token[0] == '-' || token[0] == '+') ? 1 : 0;
        const size_t digits = token.size() - i;
        bool number = digits > 0 && digits <= 18;
        int64_t v = 0;
        for (; number && i < token.size(); ++i) {
            if (!std::isdigit((unsigned char)token[i])) number = false;
            else v = v * 10 + (token[i] - '0');
        }
        if (!number) {
            *why = "value " + std::to_string(values->size() + 1) + " is no whole number";
            result = ReadResult::Damaged;
            break;
        }
        values->push_back(token[0] == '-' ? -v : v);
    }
    std::fclose(f);
    return result;
}

bool InRange(int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; }

std::string ValueCountFault(size_t held, int count) {
    if (held == 0) return "empty";
    return "cut short: " + std::to_string(held) + " of its " + std::to_string(count) + " values";
}

// Stats bounded well below anything that overflows stamina x 400 or the match's sums.
constexpr int64_t kMaxStoredStat = 999;

// Checks the values a par file holds against the ranges the game assumes. Values 1 to 17
// are shared by profile and slot; value 18 is the difficulty of either; the profile's 19 to
// 28 are line-up entries, the slot's 19 to 24 time fields (kept to their low 16 bits).
// The item row and column are one pair: a file cut between them is damaged too.
bool ParValuesValid(const std::vector<int64_t>& v, bool profile, std::string* why) {
    struct Range {
        int64_t lo, hi;
        const char* what;
    };
    const size_t n = v.size();
    for (size_t i = 0; i < n; ++i) {
        Range r = {INT32_MIN, INT32_MAX, "a time of saving"};
        if (i < 9) r = {0, kMaxStoredStat, "a stat"};
        else if (i == 9 || i == 10) r = {0, 10, "a skill"};
        else if (i == 11) r = {0, 4, "the keeper skill"};
        else if (i == 12) r = {0, 4, "the position"};
        else if (i == 13) r = {INT32_MIN, INT32_MAX, "the story score"};
        else if (i == 14 || i == 15) r = {0, 4, "the item"};
        else if (i == 16) r = {1, 9, "the chapter"};
        else if (i == 17) r = {0, 2, "the difficulty"};
        else if (profile) r = {0, kCharacterCount - 1, "a LAN line-up entry"};
        if (!InRange(v[i], r.lo, r.hi)) {
            *why = "value " + std::to_string(i + 1) + " (" + r.what + ") is " + std::to_string(v[i]) + ", outside " +
                   std::to_string(r.lo) + " to " + std::to_string(r.hi);
            return false;
        }
    }
    // The pair as it stands after reading: a file cut after the row keeps the column.
    if ((n == 15 && !IsValidItemPair(v[14], g_equippedItemColumn)) || (n >= 16 && !IsValidItemPair(v[14], v[15]))) {
        *why = "values 15 and 16 (the item) are no item";
        return false;
    }
    return true;
}

// Values 1 to 17 of a par file into the hero and story globals (as many as there are).
void TakeHeroValues(const std::vector<int64_t>& v) {
    const size_t n = v.size();
    for (size_t i = 0; i < 9 && i < n; ++i) g_heroBaseStats[i] = (int32_t)v[i];
    if (n > 9) g_heroSpecialShot = (int16_t)v[9];
    if (n > 10) g_heroNormalSkill = (int16_t)v[10];
    if (n > 11) g_heroKeeperSkill = (int16_t)v[11];
    if (n > 12) g_heroPosition = (int32_t)v[12];
    if (n > 13) g_storyScore = (int32_t)v[13];
    if (n > 14) g_equippedItemRow = (int32_t)v[14];
    if (n > 15) g_equippedItemColumn = (int32_t)v[15];
    if (n > 16) g_chapterId = (int32_t)v[16];
}

// Name bytes keep their low 8 bits; "_" (95) stands for a blank.
void TakeNameBytes(const std::vector<int64_t>& v, char* bytes) {
    for (size_t i = 0; i < v.size() && i < kNameValues; ++i) {
        const uint8_t b = (uint8_t)(v[i] & 0xFF);
        bytes[i] = (char)(b == 95 ? 32 : b);
    }
}

// ---- Writing ----------------------------------------------------------------------

void AppendValue(std::string* text, int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d ", v);
    *text += buf;
}

std::string NameText() {
    std::string text;
    for (int i = 0; i < kNameValues; ++i) AppendValue(&text, (int8_t)g_heroName[i]);
    return text;
}

// Values 1 to 17, shared by the profile and the slots.
void AppendHeroValues(std::string* text) {
    for (int i = 0; i < 9; ++i) AppendValue(text, g_heroBaseStats[i]);
    AppendValue(text, g_heroSpecialShot);
    AppendValue(text, g_heroNormalSkill);
    AppendValue(text, g_heroKeeperSkill);
    AppendValue(text, g_heroPosition);
    AppendValue(text, g_storyScore);
    AppendValue(text, g_equippedItemRow);
    AppendValue(text, g_equippedItemColumn);
    AppendValue(text, g_chapterId);
}

// A profile or slot is a pair of files that must change together. A save writes both
// to temporaries and flushes them; then a small commit file beside them records the two
// renames, and only then are the renames made and the commit file removed. A kill before
// the commit file is complete leaves the old pair (its temporaries are cleared later); a
// kill after it is finished by the next start-up or slot scan. Never one of each.
struct FilePair {
    const char* nameFile;
    const char* parFile;
};

const FilePair kProfilePair = {kProfileNameFile, kProfileParFile};

FilePair SlotPair(int slot) { return {kSlotNameFiles[slot], kSlotParFiles[slot]}; }

std::string TempOf(const char* file) { return std::string(file) + ".tmp"; }
std::string CommitOf(const FilePair& p) { return std::string(p.parFile) + ".commit"; }

std::string BaseName(const std::string& file) {
    const size_t slash = file.rfind('/');
    return slash == std::string::npos ? file : file.substr(slash + 1);
}

// What the commit file says: the two renames, temporary then target, one a line.
std::string CommitText(const FilePair& p) {
    std::string text;
    for (const char* file : {p.nameFile, p.parFile})
        text += BaseName(TempOf(file)) + " " + BaseName(file) + "\n";
    return text;
}

bool ReadSmallFile(const std::string& name, std::string* text) {
    if (!GameFileExists(name.c_str())) return false;  // the usual case, and no failed open to trace
    FILE* f = OpenGameFile(name.c_str(), "r");
    if (!f) return false;
    char buf[256];
    const size_t n = std::fread(buf, 1, sizeof buf, f);
    std::fclose(f);
    text->assign(buf, n);
    return true;
}

// Finishes the renames of a committed save that was cut short. False when a rename still
// fails; the commit file then stays for the next try.
bool FinishCommittedSave(const FilePair& p) {
    const std::string commit = CommitOf(p);
    std::string text;
    if (!ReadSmallFile(commit, &text)) return true;  // nothing committed
    // Anything but the exact record is a commit file never completed: not committed.
    if (text == CommitText(p)) {
        for (const char* file : {p.nameFile, p.parFile}) {
            const std::string temp = TempOf(file);
            if (GameFileExists(temp.c_str()) && !GameFileRename(temp.c_str(), file)) return false;
        }
        SyncGameFolder(p.parFile);
    }
    GameFileRemove(commit.c_str());
    SyncGameFolder(p.parFile);
    return true;
}

// At start-up and before a scan: finish a committed save, or clear what an uncommitted one
// left behind (the old pair is then still in place).
void RecoverPair(const FilePair& p) {
    if (!FinishCommittedSave(p)) return;
    for (const char* file : {p.nameFile, p.parFile}) {
        const std::string temp = TempOf(file);
        if (GameFileExists(temp.c_str())) GameFileRemove(temp.c_str());
    }
}

bool ReplaceFilePair(const FilePair& p, const std::string& nameText, const std::string& parText) {
    // An earlier committed save must end first, or its renames could mix with this one's.
    if (!FinishCommittedSave(p)) return false;
    // Both renames must be able to go through before the save commits to them: a folder
    // standing in a file's place would take the first and refuse the second, leaving one
    // new file and one old. Such a save fails with the old pair untouched.
    for (const char* file : {p.nameFile, p.parFile}) {
        if (!GameFileReplaceable(file)) {
            ReportDamagedGameFile(file, "not a file, so nothing can be saved in its place");
            return false;
        }
    }
    const std::string nameTemp = TempOf(p.nameFile), parTemp = TempOf(p.parFile), commit = CommitOf(p);
    const bool written = WriteGameFileDurably(nameTemp.c_str(), nameText) &&
                         WriteGameFileDurably(parTemp.c_str(), parText) &&
                         WriteGameFileDurably(commit.c_str(), CommitText(p)) &&
                         SyncGameFolder(p.parFile);
    if (!written) {
        GameFileRemove(commit.c_str());
        GameFileRemove(nameTemp.c_str());
        GameFileRemove(parTemp.c_str());
        return false;
    }
    // Committed: from here on the new pair is the saved one, now or after the next start.
    return FinishCommittedSave(p);
}

// Before a file is rewritten: make it readable and writable when it is not writable (a
// missing file simply stays missing).
void MakeWritable(const char* name) {
    if (!GameFileAccess(name, 2)) GameFileMakeReadWrite(name);
}

bool ValidSlot(int32_t slot) { return slot >= 0 && slot < kSlotCount; }

// Reads and checks both files of a slot without taking anything; a damaged one is reported.
bool ReadSlotFiles(int32_t slot, ReadResult* nameResult, std::vector<int64_t>* name,
                   ReadResult* parResult, std::vector<int64_t>* par) {
    std::string nameWhy, parWhy;
    *nameResult = ReadValues(kSlotNameFiles[slot], kNameValues, name, &nameWhy);
    *parResult = ReadValues(kSlotParFiles[slot], kSlotValues, par, &parWhy);
    // A slot holds a whole summary or is damaged: an emptied or cut-off file would
    // otherwise list as a game that loads nothing.
    if (*nameResult == ReadResult::Ok && name->size() < (size_t)kNameValues) {
        *nameResult = ReadResult::Damaged;
        nameWhy = ValueCountFault(name->size(), kNameValues);
    }
    if (*parResult == ReadResult::Ok) {
        if (par->size() < (size_t)kSlotValues) {
            *parResult = ReadResult::Damaged;
            parWhy = ValueCountFault(par->size(), kSlotValues);
        } else if (!ParValuesValid(*par, false, &parWhy)) {
            *parResult = ReadResult::Damaged;
        }
    }
    if (*nameResult == ReadResult::Damaged) ReportDamagedGameFile(kSlotNameFiles[slot], nameWhy);
    if (*parResult == ReadResult::Damaged) ReportDamagedGameFile(kSlotParFiles[slot], parWhy);
    return *nameResult != ReadResult::Damaged && *parResult != ReadResult::Damaged;
}

}  // namespace

bool SaveCurrentProfile() {
    std::string par;
    AppendHeroValues(&par);
    AppendValue(&par, g_optionDifficulty);
    for (int i = 0; i < 10; ++i) AppendValue(&par, g_lanOwnLineup[i]);
    return ReplaceFilePair(kProfilePair, NameText(), par);
}

void RecoverInterruptedSaves() {
    RecoverPair(kProfilePair);
    for (int i = 0; i < kSlotCount; ++i) RecoverPair(SlotPair(i));
}

bool LoadCurrentProfile() {
    RecoverInterruptedSaves();
    MakeWritable(kProfileNameFile);
    MakeWritable(kProfileParFile);
    std::memset(g_heroName, '?', sizeof g_heroName);  // the profile's name is never taken back

    std::vector<int64_t> v;
    std::string why;
    const ReadResult read = ReadValues(kProfileParFile, kProfileValues, &v, &why);
    if (read == ReadResult::Missing) return false;
    if (read == ReadResult::Damaged || !ParValuesValid(v, true, &why)) {
        ReportDamagedGameFile(kProfileParFile, why);
        return false;
    }
    // A short profile fills the values it has; it is reported all the same.
    if (v.size() < (size_t)kProfileValues) ReportDamagedGameFile(kProfileParFile, ValueCountFault(v.size(), kProfileValues));
    TakeHeroValues(v);
    if (v.size() > 17) g_optionDifficulty = (int32_t)v[17];
    for (size_t i = 18; i < v.size(); ++i) g_lanOwnLineup[i - 18] = (int32_t)v[i];
    return true;
}

bool SaveGameSlot(int32_t slot) {
    if (!ValidSlot(slot)) return false;
    MakeWritable(kSlotNameFiles[slot]);
    MakeWritable(kSlotParFiles[slot]);
    const std::string name = NameText();
    const LocalTime now = GetLocalTimeNow();
    std::string par;
    AppendHeroValues(&par);
    AppendValue(&par, g_storyDifficulty);
    // The date by field name; each an unsigned 16-bit number.
    for (int v : {now.year, now.month, now.day, now.hour, now.minute, now.second})
        AppendValue(&par, (uint16_t)v);
    return ReplaceFilePair(SlotPair(slot), name, par);
}

void ScanSaveSlots() {
    for (int i = 0; i < kSlotCount; ++i) RecoverPair(SlotPair(i));
    for (int i = 0; i < kSlotCount; ++i) {
        bool used = false;
        if (FILE* f = OpenGameFile(kSlotNameFiles[i], "r")) {
            std::fclose(f);
            if (FILE* g = OpenGameFile(kSlotParFiles[i], "r")) {
                std::fclose(g);
                used = true;
            }
        }
        bool damaged = false;
        if (used) {
            ReadResult nr, pr;
            std::vector<int64_t> name, par;
            damaged = !ReadSlotFiles(i, &nr, &name, &pr, &par);
        }
        g_slotUsed[i] = used && !damaged;
        g_slotDamaged[i] = damaged;
    }
    for (int i = 0; i < kSlotCount; ++i)
        if (g_slotUsed[i]) ReadSaveSlotSummary(i);
}

bool ReadSaveSlotSummary(int32_t slot) {
    if (!ValidSlot(slot)) return false;
    ReadResult nr, pr;
    std::vector<int64_t> name, par;
    if (!ReadSlotFiles(slot, &nr, &name, &pr, &par)) return false;

    if (nr == ReadResult::Ok) TakeNameBytes(name, g_slotNames[slot]);
    else std::memset(g_slotNames[slot], '?', kNameValues);
    if (pr == ReadResult::Ok) {
        const size_t n = par.size();
        if (n > 13) g_slotScore[slot] = (int32_t)par[13];
        if (n > 16) g_slotChapter[slot] = (int32_t)par[16];
        if (n > 17) g_slotDifficulty[slot] = (int32_t)par[17];
        SaveTime& t = g_slotSavedAt[slot];
        uint16_t* fields[6] = {&t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second};
        for (size_t i = 18; i < n; ++i) *fields[i - 18] = (uint16_t)(par[i] & 0xFFFF);
    }
    return true;
}

bool LoadGameFromSlot(int32_t slot) {
    if (!ValidSlot(slot)) return false;
    RecoverPair(SlotPair(slot));
    ReadResult nr, pr;
    std::vector<int64_t> name, par;
    if (!ReadSlotFiles(slot, &nr, &name, &pr, &par)) return false;

    if (nr == ReadResult::Ok) TakeNameBytes(name, g_heroName);
    else std::memset(g_heroName, '?', sizeof g_heroName);
    if (pr != ReadResult::Ok) return false;
    if (par.size() > 18) par.resize(18);  // the time of saving is not read back
    TakeHeroValues(par);
    if (par.size() > 17) g_storyDifficulty = (int32_t)par[17];
    return true;
}
