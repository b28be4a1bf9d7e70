// The profile and the four save slots: exact bytes, round trips, damaged and short files,
// and saves that fail part-way.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "data/items.h"
#include "data/profile.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "tests/save_test_util.h"
#include "tests/scratch_dir.h"
#include "tests/test_globals.h"

namespace fs = std::filesystem;

namespace {

// Puts a story into the profile globals, runs the save and load calls on real files in a scratch
// folder, and compares the bytes on disk and the globals afterwards. Story carries the state:
// Restore writes it into the globals, Capture reads it back. A slot and the profile are each a
// pair of files, name and par, and much of the checking is that a pair is taken or replaced as a
// whole. Bad input is made from good fixtures with Edit or written by hand. Later tests make
// writes fail, run as an ordinary user, and lay out the remains of an interrupted save.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    // A file that cannot be opened gives an empty string, so a comparison with expected text fails
    // instead of throwing.
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary that closes at the end of the statement, so the bytes are in the file
// before the next call reads it. Opening it drops any earlier content.
void WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

std::string Fixture(const char* name) { return ReadFile(fs::path(VN_FIXTURE_DIR) / "data" / name); }

// Every global the files carry, to set and compare states.
struct Story {
    // Six raw bytes with no terminating zero, hence the memcpy and memcmp with a length of 6
    // instead of string calls.
    char name[6];
    int32_t stats[9];
    int16_t special, normal, keeper;
    int32_t position, score, row, column, chapter, optionDifficulty, storyDifficulty;
    // The LAN line-up and the options difficulty are carried by the profile but not by a slot.
    int32_t lan[10];

    static Story Capture() {
        Story s;
        std::memcpy(s.name, g_heroName, 6);
        std::memcpy(s.stats, g_heroBaseStats, sizeof s.stats);
        s.special = g_heroSpecialShot;
        s.normal = g_heroNormalSkill;
        s.keeper = g_heroKeeperSkill;
        s.position = g_heroPosition;
        s.score = g_storyScore;
        s.row = g_equippedItemRow;
        s.column = g_equippedItemColumn;
        s.chapter = g_chapterId;
        s.optionDifficulty = g_optionDifficulty;
        s.storyDifficulty = g_storyDifficulty;
        std::memcpy(s.lan, g_lanOwnLineup, sizeof s.lan);
        return s;
    }
    // Serves both to put back the state from before a test and to set up the state a test wants. A
    // field added to Story has to be added to Capture, here and to the comparison, or it leaks
    // between tests unnoticed.
    void Restore() const {
        std::memcpy(g_heroName, name, 6);
        std::memcpy(g_heroBaseStats, stats, sizeof stats);
        g_heroSpecialShot = special;
        g_heroNormalSkill = normal;
        g_heroKeeperSkill = keeper;
        g_heroPosition = position;
        g_storyScore = score;
        g_equippedItemRow = row;
        g_equippedItemColumn = column;
        g_chapterId = chapter;
        g_optionDifficulty = optionDifficulty;
        g_storyDifficulty = storyDifficulty;
        std::memcpy(g_lanOwnLineup, lan, sizeof lan);
    }
    // Compares field by field because the struct has padding, for example two bytes between the
    // 6-byte name and the 4-byte-aligned stats. Capture leaves those bytes unset, so a memcmp of
    // the whole struct could call equal stories different.
    bool operator==(const Story& o) const {
        return std::memcmp(name, o.name, 6) == 0 && std::memcmp(stats, o.stats, sizeof stats) == 0 &&
               special == o.special && normal == o.normal && keeper == o.keeper &&
               position == o.position && score == o.score && row == o.row && column == o.column &&
               chapter == o.chapter && optionDifficulty == o.optionDifficulty &&
               storyDifficulty == o.storyDifficulty && std::memcmp(lan, o.lan, sizeof lan) == 0;
    }
};

// The story behind the fixtures slot_known_name.sav and slot_known_par.sav.
Story KnownStory() {
    Story s{};
    // 0xA4 is above 127, so the casts are needed where char is signed: braces refuse a narrowing
    // constant. As a signed char the byte is -92, the form it takes in the name file.
    const char name[6] = {(char)0xA4, (char)0x40, 'L', 'e', 'o', ' '};
    std::memcpy(s.name, name, 6);
    const int32_t stats[9] = {60, 20, 30, 40, 50, 60, 70, 80, 90};
    std::memcpy(s.stats, stats, sizeof stats);
    s.special = 3;
    s.normal = 10;
    s.keeper = 4;
    s.position = 1;
    s.score = 1234;
    s.row = 0;
    s.column = 3;
    s.chapter = 4;
    s.optionDifficulty = 0;
    // Differs from the options difficulty above, so a mix-up of the two would show.
    s.storyDifficulty = 2;
    for (int i = 0; i < 10; ++i) s.lan[i] = 100 + i;
    return s;
}

// Some other valid story, to see what a read changes.
Story OtherStory() {
    // Every field differs from KnownStory, so a field that a load skips, or one that a refused
    // load changes, shows up in the comparison.
    Story s{};
    std::memcpy(s.name, "Zed   ", 6);
    for (int i = 0; i < 9; ++i) s.stats[i] = 5 + i;
    s.special = 1;
    s.normal = 2;
    s.keeper = 0;
    s.position = 4;
    // A negative score is valid; loads must not refuse it.
    s.score = -50;
    // Row and column both 4 stand for no item, the one valid pair outside 0 to 3.
    s.row = 4;
    s.column = 4;
    s.chapter = 7;
    s.optionDifficulty = 2;
    s.storyDifficulty = 0;
    for (int i = 0; i < 10; ++i) s.lan[i] = 40 + i;
    return s;
}

class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const LocalTime t = KnownSaveTime();
        SetFakeLocalTime(&t);
    }
    static bool NoTemporariesLeft() {
        for (const auto& dir : {fs::path("save"), fs::path("save/ini")})
            for (const auto& e : fs::directory_iterator(dir))
                if (e.path().extension() == ".tmp") return false;
        return true;
    }
    ScratchDir dir_{"vn_data_profile_", "save/ini"};
    // Which slots have both files but could not be read.
    uint8_t (&slotDamaged_)[kSlotCount] = Global<uint8_t[kSlotCount]>("g_slotDamaged");
};

TEST_F(SaveFileTest, KnownSlotIsWrittenByteForByte) {
    KnownStory().Restore();
    ASSERT_TRUE(SaveGameSlot(0));
    EXPECT_EQ(ReadFile("save/name.sav"), Fixture("slot_known_name.sav"));  // 0xA4 as -92
    const std::string par = ReadFile("save/par.sav");
    EXPECT_EQ(par, Fixture("slot_known_par.sav"));
    // The six time fields are year, month, day, hour, minute and second, without leading zeros and
    // each followed by a blank, which makes 15 characters.
    EXPECT_EQ(par.substr(par.size() - 15), "2004 3 3 9 5 7 ");
    EXPECT_TRUE(NoTemporariesLeft());
}

// Slots count from 0 but the names count from 1, and the first slot has no number: slot 0 is
// name.sav, slot 1 is name2.sav.
TEST_F(SaveFileTest, SlotFileNamesByNumber) {
    KnownStory().Restore();
    const char* files[4][2] = {{"save/name.sav", "save/par.sav"}, {"save/name2.sav", "save/par2.sav"},
                               {"save/name3.sav", "save/par3.sav"}, {"save/name4.sav", "save/par4.sav"}};
    for (int slot = 0; slot < 4; ++slot) {
        ASSERT_TRUE(SaveGameSlot(slot));
        EXPECT_TRUE(fs::exists(files[slot][0]));
        EXPECT_TRUE(fs::exists(files[slot][1]));
    }
    // A slot number outside 0 to 3 must be refused by saving, loading and the summary alike.
    EXPECT_FALSE(SaveGameSlot(4));
    EXPECT_FALSE(SaveGameSlot(-1));
    EXPECT_FALSE(LoadGameFromSlot(4));
    EXPECT_FALSE(ReadSaveSlotSummary(-1));
}

TEST_F(SaveFileTest, SlotRoundTripAndSummary) {
    const Story known = KnownStory();
    known.Restore();
    ASSERT_TRUE(SaveGameSlot(2));
    const Story other = OtherStory();
    other.Restore();
    ASSERT_TRUE(LoadGameFromSlot(2));
    Story expect = known;  // the slot leaves the options difficulty and the LAN line-up alone
    expect.optionDifficulty = other.optionDifficulty;
    std::memcpy(expect.lan, other.lan, sizeof expect.lan);
    EXPECT_TRUE(Story::Capture() == expect);

    ScanSaveSlots();
    EXPECT_EQ(g_slotUsed[2], 1);
    EXPECT_EQ(slotDamaged_[2], 0);
    EXPECT_EQ(std::memcmp(g_slotNames[2], known.name, 6), 0);
    EXPECT_EQ(g_slotScore[2], 1234);
    EXPECT_EQ(g_slotChapter[2], 4);
    EXPECT_EQ(g_slotDifficulty[2], 2);
    const SaveTime& t = g_slotSavedAt[2];
    EXPECT_EQ(t.year, 2004);
    EXPECT_EQ(t.month, 3);
    EXPECT_EQ(t.day, 3);
    EXPECT_EQ(t.hour, 9);
    EXPECT_EQ(t.minute, 5);
    EXPECT_EQ(t.second, 7);
    EXPECT_EQ(g_slotUsed[0] | g_slotUsed[1] | g_slotUsed[3], 0);
}

TEST_F(SaveFileTest, NameBytesKeepLowEightBitsAndUnderscoreIsABlank) {
    WriteFile("save/name3.sav", Fixture("name_bytes.sav"));  // -92 95 65 -1 164 95
    WriteFile("save/par3.sav", Fixture("slot_known_par.sav"));
    // The file's numbers are cut to a byte: -92 and 164 both give 0xA4, and -1 gives 0xFF. The
    // value 95 is an underscore and becomes a blank.
    const unsigned char expect[6] = {0xA4, ' ', 'A', 0xFF, 0xA4, ' '};
    ASSERT_TRUE(LoadGameFromSlot(2));
    EXPECT_EQ(std::memcmp(g_heroName, expect, 6), 0);
    // The slot list reads the name on its own path into g_slotNames, so the same conversion is
    // checked there too.
    ScanSaveSlots();
    ASSERT_EQ(g_slotUsed[2], 1);
    EXPECT_EQ(std::memcmp(g_slotNames[2], expect, 6), 0);
}

TEST_F(SaveFileTest, SlotWithOnlyOneOfItsFilesIsEmpty) {
    for (const char* only : {"save/par3.sav", "save/name3.sav"}) {
        fs::remove("save/par3.sav");
        fs::remove("save/name3.sav");
        WriteFile(only, Fixture(std::string(only).find("par") != std::string::npos
                                    ? "slot_known_par.sav"
                                    : "slot_known_name.sav"));
        g_slotUsed[2] = 1;
        ScanSaveSlots();
        EXPECT_EQ(g_slotUsed[2], 0) << only;
        EXPECT_EQ(slotDamaged_[2], 0) << only;
    }
}

// Replaces value i (0-based) of a par text, or cuts the text to i values when value is null.
std::string Edit(const std::string& text, size_t i, const char* value) {
    // Reading by words and joining with one blank after each value gives back the layout the saves
    // write, so only the chosen value differs from the fixture.
    std::istringstream in(text);
    std::vector<std::string> v;
    for (std::string t; in >> t;) v.push_back(t);
    if (value) v[i] = value;
    else v.resize(i);
    std::string out;
    for (const std::string& t : v) out += t + " ";
    return out;
}

TEST_F(SaveFileTest, DamagedSlotIsRejectedAndTheStateKept) {
    const struct {
        size_t index;
        const char* value;
    } cases[] = {
        {0, "1000"},  {8, "-1"},   {9, "11"},  {10, "-1"},         {11, "5"},
        {12, "5"},    {12, "-1"},  {13, "2147483648"},             {14, "4"},   // (4, 3)
        {15, "4"},    {14, "-1"},  {16, "0"},  {16, "10"},         {17, "3"},   {17, "-1"},
        {3, "abc"},   {5, "12x"},  {0, "99999999999999999999999"}, {15, nullptr},  // cut inside the pair
    };
    const std::string good = Fixture("slot_known_par.sav");
    const Story before = OtherStory();
    for (const auto& c : cases) {
        WriteFile("save/name.sav", Fixture("slot_known_name.sav"));
        WriteFile("save/par.sav", Edit(good, c.index, c.value));
        before.Restore();
        g_slotScore[0] = -7;
        EXPECT_FALSE(LoadGameFromSlot(0)) << c.index << " " << (c.value ? c.value : "cut");
        EXPECT_TRUE(Story::Capture() == before) << c.index;
        ScanSaveSlots();
        EXPECT_EQ(g_slotUsed[0], 0) << c.index;
        EXPECT_EQ(slotDamaged_[0], 1) << c.index;
        EXPECT_FALSE(ReadSaveSlotSummary(0));
        EXPECT_EQ(g_slotScore[0], -7) << c.index;
    }
    // A damaged name file spoils the slot too.
    WriteFile("save/par.sav", good);
    WriteFile("save/name.sav", "65 66 x7 ");
    before.Restore();
    EXPECT_FALSE(LoadGameFromSlot(0));
    EXPECT_TRUE(Story::Capture() == before);
    ScanSaveSlots();
    EXPECT_EQ(slotDamaged_[0], 1);
}

// A slot that cannot give a whole summary lists as empty and loads nothing: emptied files,
// a cut-off name or par file.
TEST_F(SaveFileTest, EmptyOrCutOffSlotIsDamagedAndListsAsEmpty) {
    const std::string name = Fixture("slot_known_name.sav"), par = Fixture("slot_known_par.sav");
    const std::string par23 = Edit(par, 23, nullptr);
    const struct {
        const char* what;
        std::string name, par;
    } cases[] = {
        {"both files empty", "", ""},
        {"name file empty", "", par},
        {"par file empty", name, ""},
        {"name cut to two values", "65 66 ", par},
        {"par cut to three values", name, "70 71 72 "},
        {"par without its last time field", name, par23},
        {"blanks only", "  \n ", " \t "},
    };
    const Story before = OtherStory();
    for (const auto& c : cases) {
        WriteFile("save/name.sav", c.name);
        WriteFile("save/par.sav", c.par);
        before.Restore();
        g_slotScore[0] = -7;
        EXPECT_FALSE(LoadGameFromSlot(0)) << c.what;
        EXPECT_TRUE(Story::Capture() == before) << c.what;
        ScanSaveSlots();
        EXPECT_EQ(g_slotUsed[0], 0) << c.what;
        EXPECT_EQ(slotDamaged_[0], 1) << c.what;
        EXPECT_EQ(g_slotScore[0], -7) << c.what;
    }
    // The whole pair is a used slot again.
    WriteFile("save/name.sav", name);
    WriteFile("save/par.sav", par);
    ScanSaveSlots();
    EXPECT_EQ(g_slotUsed[0], 1);
    EXPECT_EQ(g_slotScore[0], 1234);
}

// A profile cut off after the item row keeps the column it had: taken when the pair as it
// then stands is valid, rejected when it is not.
TEST_F(SaveFileTest, ProfileCutAfterTheItemRowKeepsTheColumn) {
    const std::string cut = Edit(Fixture("profile_par.sav"), 15, nullptr);  // row 2 is the last value
    WriteFile("save/ini/par.sav", cut);
    // Row 2 from the file joins column 3 from the globals, and (2, 3) is a valid item, so the cut
    // profile is accepted. The options difficulty and the line-up come after the cut and keep
    // their values.
    Story start = KnownStory();  // item (0, 3)
    start.Restore();
    ASSERT_TRUE(LoadCurrentProfile());
    EXPECT_EQ(g_equippedItemRow, 2);
    EXPECT_EQ(g_equippedItemColumn, 3);
    EXPECT_EQ(g_storyScore, 4321);
    EXPECT_EQ(g_optionDifficulty, KnownStory().optionDifficulty);
    EXPECT_EQ(g_lanOwnLineup[0], KnownStory().lan[0]);

    OtherStory().Restore();  // no item, (4, 4): row 2 with column 4 is no pair
    EXPECT_FALSE(LoadCurrentProfile());
    EXPECT_EQ(g_equippedItemRow, 4);
    // The score stands before the cut and was readable, but it must not be taken once the pair is
    // refused.
    EXPECT_EQ(g_storyScore, OtherStory().score);
}

TEST_F(SaveFileTest, TimeFieldsKeepTheirLowSixteenBits) {
    WriteFile("save/name.sav", Fixture("slot_known_name.sav"));
    // Value 18 is the year and 19 the month. Time fields are not range-checked: 70000 becomes
    // 70000 - 65536 = 4464, -1 becomes 65535, and the slot still counts as used.
    WriteFile("save/par.sav", Edit(Edit(Fixture("slot_known_par.sav"), 18, "70000"), 19, "-1"));
    ScanSaveSlots();
    ASSERT_EQ(g_slotUsed[0], 1);
    EXPECT_EQ(g_slotSavedAt[0].year, 70000 & 0xFFFF);
    EXPECT_EQ(g_slotSavedAt[0].month, 0xFFFF);
}

TEST_F(SaveFileTest, ProfileIsReadWithTheNameAlwaysQuestionMarks) {
    WriteFile("save/ini/par.sav", Fixture("profile_par.sav"));
    // Codes for the letters A to F, which must not turn up in the name after the load.
    WriteFile("save/ini/name.sav", "65 66 67 68 69 70 ");
    OtherStory().Restore();
    ASSERT_TRUE(LoadCurrentProfile());
    EXPECT_EQ(std::memcmp(g_heroName, "??????", 6), 0);
    EXPECT_EQ(g_heroBaseStats[0], 61);
    EXPECT_EQ(g_heroBaseStats[8], 91);
    EXPECT_EQ(g_heroSpecialShot, 2);
    EXPECT_EQ(g_heroNormalSkill, 5);
    EXPECT_EQ(g_heroKeeperSkill, 4);
    EXPECT_EQ(g_heroPosition, 3);
    EXPECT_EQ(g_storyScore, 4321);
    EXPECT_EQ(g_equippedItemRow, 2);
    EXPECT_EQ(g_equippedItemColumn, 1);
    EXPECT_EQ(g_chapterId, 6);
    EXPECT_EQ(g_optionDifficulty, 1);
    EXPECT_EQ(g_storyDifficulty, OtherStory().storyDifficulty);  // not in the profile
    // The line-up fills the last ten of the profile's 28 values, indexes 18 to 27.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(g_lanOwnLineup[i], 11 + i);

    // Written back: six 63s for the name and the same 28 values.
    ASSERT_TRUE(SaveCurrentProfile());
    EXPECT_EQ(ReadFile("save/ini/name.sav"), "63 63 63 63 63 63 ");
    EXPECT_EQ(ReadFile("save/ini/par.sav"), Fixture("profile_par.sav"));
    EXPECT_TRUE(NoTemporariesLeft());
}

// With no profile on disk the load reports failure and keeps the globals, except for the name,
// which becomes question marks even then.
TEST_F(SaveFileTest, MissingProfileKeepsEveryValue) {
    OtherStory().Restore();
    EXPECT_FALSE(LoadCurrentProfile());
    Story expect = OtherStory();
    std::memcpy(expect.name, "??????", 6);
    EXPECT_TRUE(Story::Capture() == expect);
}

// The profile's par file matches a slot's up to the chapter at index 16. Then come the options
// difficulty (17) and the ten line-up entries (18 to 27), where 121 is one past the last character
// record. Row 4 with the fixture's column 1 is not a valid pair. As with a missing profile, only
// the name changes.
TEST_F(SaveFileTest, DamagedProfileIsRejected) {
    const struct {
        size_t index;
        const char* value;
    } cases[] = {{18, "121"}, {27, "-1"}, {17, "3"}, {0, "1000"}, {14, "4"}, {16, "12"}, {20, "z"}};
    for (const auto& c : cases) {
        WriteFile("save/ini/par.sav", Edit(Fixture("profile_par.sav"), c.index, c.value));
        OtherStory().Restore();
        EXPECT_FALSE(LoadCurrentProfile()) << c.index;
        Story expect = OtherStory();
        std::memcpy(expect.name, "??????", 6);
        EXPECT_TRUE(Story::Capture() == expect) << c.index;
    }
}

// In the second pass the temporary for name2.sav takes its bytes and the one for par2.sav does
// not. The old name file must stay even so, since a new name beside an old par would mix two
// stories.
TEST_F(SaveFileTest, FailedWriteLeavesTheOldSlotIntact) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to fail writes on";
    KnownStory().Restore();
    ASSERT_TRUE(SaveGameSlot(1));
    const std::string oldName = ReadFile("save/name2.sav"), oldPar = ReadFile("save/par2.sav");
    // A temporary that cannot take its bytes: each file of the pair in turn.
    for (const char* temp : {"save/name2.sav.tmp", "save/par2.sav.tmp"}) {
        OtherStory().Restore();
        // /dev/full can be opened but refuses every write as if the disk were full. A link under
        // the temporary's name sends the save's bytes there.
        fs::create_symlink("/dev/full", temp);
        EXPECT_FALSE(SaveGameSlot(1)) << temp;
        // A save that missed the failure would have moved the link over the slot.
        ASSERT_FALSE(fs::is_symlink(fs::symlink_status("save/name2.sav")));
        // An ASSERT, because reading /dev/full gives zero bytes without end: if the slot were a
        // link to it, ReadFile below would never return.
        ASSERT_FALSE(fs::is_symlink(fs::symlink_status("save/par2.sav")));
        EXPECT_EQ(ReadFile("save/name2.sav"), oldName) << temp;
        EXPECT_EQ(ReadFile("save/par2.sav"), oldPar) << temp;
        // symlink_status looks at the link itself and not at the device it points to.
        EXPECT_FALSE(fs::exists(fs::symlink_status(temp))) << "temporary left behind: " << temp;
        EXPECT_TRUE(NoTemporariesLeft());
    }
    // The old pair must still load as a whole, not just have the same bytes.
    ASSERT_TRUE(LoadGameFromSlot(1));
    EXPECT_EQ(g_storyScore, 1234);
}

TEST_F(SaveFileTest, FailedProfileWriteKeepsTheOldProfile) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full to fail writes on";
    WriteFile("save/ini/name.sav", "63 63 63 63 63 63 ");
    WriteFile("save/ini/par.sav", Fixture("profile_par.sav"));
    OtherStory().Restore();
    // Only the second file of the pair fails, after the name's temporary could be written without
    // trouble.
    fs::create_symlink("/dev/full", "save/ini/par.sav.tmp");
    EXPECT_FALSE(SaveCurrentProfile());
    // Stops before ReadFile could follow a link into the endless device.
    ASSERT_FALSE(fs::is_symlink(fs::symlink_status("save/ini/par.sav")));
    EXPECT_EQ(ReadFile("save/ini/par.sav"), Fixture("profile_par.sav"));
    EXPECT_TRUE(NoTemporariesLeft());
}

// Both saves must report failure by their return value and must not create the folder themselves.
TEST_F(SaveFileTest, MissingSaveFolderFailsWithoutEndingTheProgram) {
    fs::remove_all("save");
    KnownStory().Restore();
    EXPECT_FALSE(SaveGameSlot(0));
    EXPECT_FALSE(SaveCurrentProfile());
    EXPECT_FALSE(fs::exists("save"));  // the folders belong to the installation
}

// Runs `body` as a player would: root may write any file whatever its permission, so under
// root it runs in a child that has handed the scratch folder to "nobody" and become that user.
// Returns what the body found wrong, one line each.
std::string AsPlainUser(const std::function<void(std::string*)>& body) {
    // After the fork the child works on its own copy of memory, so a failed check there would not
    // be seen by the parent. The body therefore collects text, and the pipe brings it back.
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    const pid_t child = fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        close(out[0]);
        std::string failures;
        if (geteuid() == 0) {
            const uid_t nobody = 65534;
            const fs::path here = fs::current_path();
            // Ownership is handed over while still root, the folder itself first and then
            // everything in it. lchown changes a link itself and not its target.
            bool handed = chown(here.c_str(), nobody, nobody) == 0;
            for (const auto& e : fs::recursive_directory_iterator(here))
                handed = handed && lchown(e.path().c_str(), nobody, nobody) == 0;
            // The order matters: dropping the extra groups and changing the group need root's
            // rights, which setuid gives up. The last check makes sure that root is really gone,
            // since as root the permission tests would pass without showing anything.
            if (!handed || setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0 ||
                geteuid() == 0)
                failures = "cannot become an ordinary user\n";
        }
        if (failures.empty()) body(&failures);
        // A write that does not take all the text ends with status 2, which the parent reports, so
        // lost failures do not look like success.
        if (write(out[1], failures.data(), failures.size()) != (ssize_t)failures.size()) _exit(2);
        // _exit ends the child without destructors or exit handlers, so it neither goes on with
        // the test run nor cleans up what the parent still uses.
        _exit(0);
    }
    // The parent's own copy of the write end has to be closed, or read would never see the end of
    // the data and the loop below would hang.
    close(out[1]);
    std::string failures;
    char buf[512];
    // The pipe is emptied before the wait: a child blocked on a full pipe could not exit while the
    // parent waited for it.
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) failures.append(buf, (size_t)n);
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal or ending with a non-zero status counts as a failure, even if it
    // sent no text.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failures += "the child did not finish\n";
    return failures;
}

// Looks at the owner's permission bits themselves instead of trying to open the file. A missing
// file gives false.
bool OwnerMayReadAndWrite(const char* file) {
    struct stat st;
    return stat(file, &st) == 0 && (st.st_mode & S_IRUSR) && (st.st_mode & S_IWUSR);
}

// Reading the profile makes its files readable and writable, so that leaving the options
// screen can rewrite them; an unreadable profile is read all the same.
TEST_F(SaveFileTest, ReadingTheProfileMakesItsFilesReadableAndWritable) {
    WriteFile("save/ini/name.sav", "63 63 63 63 63 63 ");
    WriteFile("save/ini/par.sav", Fixture("profile_par.sav"));
    const std::string failures = AsPlainUser([](std::string* failed) {
        chmod("save/ini/name.sav", 0444);
        // With no permissions at all, even the owner cannot open the file, so the load has to
        // change the mode before it opens it. The owner may do that without being root.
        chmod("save/ini/par.sav", 0);
        if (!LoadCurrentProfile()) *failed += "the profile was not read\n";
        for (const char* f : {"save/ini/name.sav", "save/ini/par.sav"})
            if (!OwnerMayReadAndWrite(f)) *failed += std::string(f) + " was not made readable and writable\n";
    });
    EXPECT_EQ(failures, "");
}

// A read-only slot is made writable before it is rewritten: a save that then fails leaves it
// writable with its old bytes, and a save that succeeds replaces it.
TEST_F(SaveFileTest, AReadOnlySlotIsMadeWritableBeforeItIsRewritten) {
    OtherStory().Restore();
    ASSERT_TRUE(SaveGameSlot(3));
    const std::string oldPar = ReadFile("save/par4.sav");
    // Read while still root: the plain user may not reach the source tree (a clone in a
    // private temporary folder).
    const std::string knownPar = Fixture("slot_known_par.sav");
    const std::string failures = AsPlainUser([&](std::string* failed) {
        // Set inside the child, so the parent's globals keep the other story.
        KnownStory().Restore();
        for (const char* f : {"save/par4.sav", "save/name4.sav"}) chmod(f, 0444);
        // Makes the first save fail, so that the change of permission can be seen apart from a
        // replaced file.
        if (symlink("/dev/full", "save/par4.sav.tmp") != 0) *failed += "no link to /dev/full\n";
        if (SaveGameSlot(3)) *failed += "a save into /dev/full succeeded\n";
        for (const char* f : {"save/par4.sav", "save/name4.sav"})
            if (!OwnerMayReadAndWrite(f)) *failed += std::string(f) + " was not made writable\n";
        if (ReadFile("save/par4.sav") != oldPar) *failed += "the failed save changed the slot\n";
        // Read-only once more for the second save. That save also depends on the failed one having
        // removed the link, or it would run into /dev/full again.
        for (const char* f : {"save/par4.sav", "save/name4.sav"}) chmod(f, 0444);
        if (!SaveGameSlot(3)) *failed += "the save over a read-only slot failed\n";
        // The replaced file can be compared with the fixture because the child inherits the fixed
        // clock along with the rest of the memory.
        if (ReadFile("save/par4.sav") != knownPar) *failed += "the slot was not replaced\n";
    });
    EXPECT_EQ(failures, "");
}

// A save that a kill cut short after its commit record is finished on the next start-up or
// slot scan; one cut short before it leaves the old pair. The files are laid out by hand as
// each moment of a save would leave them.
TEST_F(SaveFileTest, ACommittedSaveIsFinishedAndAnUncommittedOneLeavesTheOldPair) {
    // Two real saves give the old and the new bytes of both pairs, which are then put together by
    // hand below.
    OtherStory().Restore();
    ASSERT_TRUE(SaveGameSlot(1));
    ASSERT_TRUE(SaveCurrentProfile());
    const std::string oldName = ReadFile("save/name2.sav"), oldPar = ReadFile("save/par2.sav");
    const std::string oldProfileName = ReadFile("save/ini/name.sav"), oldProfilePar = ReadFile("save/ini/par.sav");
    KnownStory().Restore();
    ASSERT_TRUE(SaveGameSlot(1));
    ASSERT_TRUE(SaveCurrentProfile());
    const std::string newName = ReadFile("save/name2.sav"), newPar = ReadFile("save/par2.sav");
    const std::string newProfileName = ReadFile("save/ini/name.sav"), newProfilePar = ReadFile("save/ini/par.sav");
    // If old and new were the same, the checks below could not tell which pair survived.
    ASSERT_NE(oldPar, newPar);
    // One line per file, the temporary and then its final name, both without a folder. The slot
    // and the profile each have their own record, named after the par file.
    const std::string commit = "name2.sav.tmp name2.sav\npar2.sav.tmp par2.sav\n";
    const std::string profileCommit = "name.sav.tmp name.sav\npar.sav.tmp par.sav\n";

    // The first four follow the order of a save and are compared by value below. BadRecord sorts
    // last without being a later moment, so it has to be named separately in those comparisons.
    enum Moment { TemporariesOnly, Committed, NameRenamed, BothRenamed, BadRecord };
    const struct {
        Moment moment;
        bool endsNew;
    } cases[] = {{TemporariesOnly, false}, {Committed, true}, {NameRenamed, true}, {BothRenamed, true},
                 {BadRecord, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE((int)c.moment);
        // Each moment is laid out for the slot in save and for the profile in save/ini at once,
        // since each load has to recover its own folder.
        for (const auto& [dir, name, par, nameOld, parOld, nameNew, parNew, record] :
             {std::tuple{std::string("save/"), std::string("name2.sav"), std::string("par2.sav"), oldName, oldPar,
                         newName, newPar, commit},
              std::tuple{std::string("save/ini/"), std::string("name.sav"), std::string("par.sav"), oldProfileName,
                         oldProfilePar, newProfileName, newProfilePar, profileCommit}}) {
            WriteFile(dir + name, c.moment >= NameRenamed && c.moment != BadRecord ? nameNew : nameOld);
            WriteFile(dir + par, c.moment == BothRenamed ? parNew : parOld);
            // A rename uses up the temporary, so the name's is there only until the name has been
            // moved. The par file's, on the next line, stays until both have been.
            if (c.moment <= Committed || c.moment == BadRecord) WriteFile(dir + name + ".tmp", nameNew);
            if (c.moment != BothRenamed) WriteFile(dir + par + ".tmp", parNew);
            // The bad record is cut to 10 characters, "name2.sav." for the slot, so not even its
            // first line is whole. It must count as no commit, and the old pair stays.
            if (c.moment != TemporariesOnly)
                WriteFile(dir + par + ".commit", c.moment == BadRecord ? record.substr(0, 10) : record);
        }
        // Start-up reads the profile first; the save screens scan the slots.
        OtherStory().Restore();
        LoadCurrentProfile();
        ScanSaveSlots();
        EXPECT_EQ(ReadFile("save/name2.sav"), c.endsNew ? newName : oldName);
        EXPECT_EQ(ReadFile("save/par2.sav"), c.endsNew ? newPar : oldPar);
        EXPECT_EQ(ReadFile("save/ini/name.sav"), c.endsNew ? newProfileName : oldProfileName);
        EXPECT_EQ(ReadFile("save/ini/par.sav"), c.endsNew ? newProfilePar : oldProfilePar);
        // The list and the globals must show the same story as the files, so recovery has to come
        // before the reading: 1234 for the new pair, -50 for the old one.
        EXPECT_EQ(g_slotScore[1], c.endsNew ? KnownStory().score : OtherStory().score);
        EXPECT_EQ(g_storyScore, c.endsNew ? KnownStory().score : OtherStory().score);
        EXPECT_TRUE(NoTemporariesLeft());
        // NoTemporariesLeft looks only for .tmp, so the records are checked by name. One left
        // behind would also spoil the next case's layout.
        EXPECT_FALSE(fs::exists("save/par2.sav.commit"));
        EXPECT_FALSE(fs::exists("save/ini/par.sav.commit"));
    }
}

// A save file larger than any save the game writes (a few hundred bytes) is damaged and
// not read at all, even when it starts with good values; a folder in a file's place is
// damaged too. Either is named on standard error.
TEST_F(SaveFileTest, AFileLargerThanAnySaveOrAFolderIsDamagedAndNotRead) {
    const std::string name = Fixture("slot_known_name.sav"), par = Fixture("slot_known_par.sav");
    const std::string padding(5000, ' ');
    const struct {
        const char* what;
        const char* file;  // the file made oversized, or a folder
        bool folder;
    } cases[] = {
        {"slot name file padded past any save", "save/name.sav", false},
        {"slot par file padded past any save", "save/par.sav", false},
        {"slot par file a folder", "save/par.sav", true},
        {"profile par file padded past any save", "save/ini/par.sav", false},
        {"profile par file a folder", "save/ini/par.sav", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* f : {"save/name.sav", "save/par.sav", "save/ini/par.sav"}) fs::remove_all(f);
        WriteFile("save/name.sav", name);
        WriteFile("save/par.sav", par);
        WriteFile("save/ini/par.sav", Fixture("profile_par.sav"));
        fs::remove(c.file);
        if (c.folder) fs::create_directory(c.file);
        else WriteFile(c.file, ReadFile(fs::path(VN_FIXTURE_DIR) / "data" /
                                        (std::string(c.file) == "save/name.sav" ? "slot_known_name.sav"
                                         : std::string(c.file) == "save/par.sav" ? "slot_known_par.sav"
                                                                                 : "profile_par.sav")) +
                                   padding);
        TakeDamagedFileReports();
        const Story before = OtherStory();
        before.Restore();
        if (std::string(c.file).rfind("save/ini/", 0) == 0) {
            EXPECT_FALSE(LoadCurrentProfile());
            Story expect = before;
            std::memcpy(expect.name, "??????", 6);
            EXPECT_TRUE(Story::Capture() == expect);
        } else {
            g_slotScore[0] = -7;
            ScanSaveSlots();
            EXPECT_EQ(g_slotUsed[0], 0);
            EXPECT_EQ(slotDamaged_[0], 1);
            EXPECT_EQ(g_slotScore[0], -7);
            EXPECT_FALSE(LoadGameFromSlot(0));
            EXPECT_TRUE(Story::Capture() == before);
        }
        const std::vector<std::string> reports = TakeDamagedFileReports();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].rfind(std::string("damaged file ") + c.file + ": ", 0), 0u) << reports[0];
        EXPECT_NE(reports[0].find(c.folder ? "not a file" : "more than any save"), std::string::npos) << reports[0];
    }
}

// A folder standing where one file of a pair goes: the save cannot replace it, so it fails
// before it commits to anything. The old pair stays as it was (never one new file and one
// old), nothing of the save is left behind, and once the folder is gone a save goes through.
TEST_F(SaveFileTest, AFolderInPlaceOfASaveFileFailsTheSaveAndLeavesTheOldPairAndNoDebris) {
    const struct {
        const char* what;
        const char* folder;
        bool profile;
    } cases[] = {
        {"slot par file", "save/par2.sav", false},
        {"slot name file", "save/name2.sav", false},
        {"profile par file", "save/ini/par.sav", true},
        {"profile name file", "save/ini/name.sav", true},
    };
    auto debris = [] {
        std::vector<std::string> left;
        for (const auto& dir : {fs::path("save"), fs::path("save/ini")})
            for (const auto& e : fs::directory_iterator(dir))
                if (e.path().extension() == ".tmp" || e.path().extension() == ".commit") left.push_back(e.path());
        return left;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string nameFile = c.profile ? "save/ini/name.sav" : "save/name2.sav";
        const std::string parFile = c.profile ? "save/ini/par.sav" : "save/par2.sav";
        KnownStory().Restore();
        ASSERT_TRUE(c.profile ? SaveCurrentProfile() : SaveGameSlot(1));
        ASSERT_TRUE(SaveGameSlot(3));  // another slot, which nothing may touch
        const std::string otherSlot = ReadFile("save/par4.sav");
        fs::remove(c.folder);
        fs::create_directories(fs::path(c.folder) / "inside");
        const std::string oldName = ReadFile(nameFile), oldPar = ReadFile(parFile);

        OtherStory().Restore();
        TakeDamagedFileReports();
        EXPECT_FALSE(c.profile ? SaveCurrentProfile() : SaveGameSlot(1));
        EXPECT_TRUE(fs::is_directory(c.folder));
        EXPECT_EQ(ReadFile(nameFile), oldName) << "the old pair as it was";
        EXPECT_EQ(ReadFile(parFile), oldPar);
        EXPECT_EQ(debris(), std::vector<std::string>{});
        EXPECT_EQ(ReadFile("save/par4.sav"), otherSlot);
        const std::vector<std::string> reports = TakeDamagedFileReports();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].rfind(std::string("damaged file ") + c.folder + ": ", 0), 0u) << reports[0];

        // The next scan or start-up finds nothing to finish; with the folder gone, saving works.
        if (c.profile) LoadCurrentProfile();
        else ScanSaveSlots();
        EXPECT_EQ(ReadFile(nameFile), oldName);
        fs::remove_all(c.folder);
        OtherStory().Restore();
        EXPECT_TRUE(c.profile ? SaveCurrentProfile() : SaveGameSlot(1));
        EXPECT_EQ(debris(), std::vector<std::string>{});
        if (!c.profile) {
            KnownStory().Restore();
            ASSERT_TRUE(LoadGameFromSlot(1));
            EXPECT_EQ(g_storyScore, OtherStory().score);
        }
    }
}

}  // namespace
