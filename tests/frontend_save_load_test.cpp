// The save and load screens' input and slot texts, as a player works them: hover and double
// click, the overwrite question, a save that fails, loading a slot, and what a slot shows.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/app.h"
#include "core/page_file.h"
#include "core/tokens.h"
#include "data/profile.h"
#include "frontend/save_load.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/font.h"
#include "tests/runner_util.h"
#include "tests/save_test_util.h"
#include "tests/scratch_dir.h"
#include "tests/sound_lines.h"
#include "tests/test_globals.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened comes back as an empty string, not as an error.
std::string ReadAll(const char* path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// The story in play when the player saves.
void SetStory(const char* name, int32_t score, int32_t chapter, int32_t difficulty, int32_t row, int32_t column) {
    // Exactly six bytes are copied and no terminator is written, so a name needs at least six
    // characters ("Other_" is padded for this) and the tests read it back as std::string(name, 6).
    std::memcpy(g_heroName, name, 6);
    for (int i = 0; i < 9; ++i) g_heroBaseStats[i] = 20 + i;
    g_heroSpecialShot = 3;
    g_heroNormalSkill = 4;
    g_heroKeeperSkill = 4;
    g_heroPosition = 1;
    g_storyScore = score;
    g_chapterId = chapter;
    g_storyDifficulty = difficulty;
    g_equippedItemRow = row;
    g_equippedItemColumn = column;
}

// Each test works the real input functions on the game's globals, so whatever one test changes
// must be reset in SetUp or it leaks into the next.
class SlotScreens : public ::testing::Test {
protected:
    void SetUp() override {
        const LocalTime t = KnownSaveTime();
        SetFakeLocalTime(&t);
        // Starting the clock above 0 lets a saveFailedUntil_ of 0 count as already past.
        UseFakeClock(1000);
        g_fading = 0;
        g_nextToken = 0;
        overwriteConfirmOpen_ = 0;
        saveFailedUntil_ = 0;
        selectedSlot_ = 1;
        Release();
        // Scanned last, so the slot tables match this test's own folder and not what an earlier
        // test saved.
        ScanSaveSlots();
    }
    static void Release() {
        g_leftButton = g_rightButton = g_doubleClick = 0;
    }
    // The mouse over slot 1 to 4 (its panel's middle), then one frame's double click.
    static void DoubleClickSlot(int slot, void (*input)()) {
        // Slots count from 1 here and there is no range check: slot 2 gives middle[1], y 265.
        const int middle[4] = {155, 265, 373, 482};
        g_mouseX = 400;
        g_mouseY = middle[slot - 1];
        g_doubleClick = 1;
        input();
        // Nothing else lowers the flag here; left up, the next input call would see a second
        // double click.
        g_doubleClick = 0;
    }
    // Runs only the overwrite question's update, not the save screen's, so a press here tests the
    // answers alone.
    static void PressAt(int x, int y) {
        g_mouseX = x;
        g_mouseY = y;
        g_leftButton = 1;
        UpdateOverwriteConfirm();
        g_leftButton = 0;
    }
    ScratchDir dir_{"vn_save_load_", "save/ini"};
    // The screens' own state: the slot picked, the overwrite question, the failed-save notice.
    int16_t& selectedSlot_ = Global<int16_t>("g_selectedSlot");
    uint8_t& overwriteConfirmOpen_ = Global<uint8_t>("g_overwriteConfirmOpen");
    // A time on the TimeGetTime clock, not a flag: the notice is due while this is later than now.
    uint32_t& saveFailedUntil_ = Global<uint32_t>("g_saveFailedUntil");
};

TEST_F(SlotScreens, DoubleClickOnAnEmptySlotSavesAtOnceWithoutAQuestion) {
    SetStory("Abcdef", 1234, 4, 1, 0, 2);
    DoubleClickSlot(3, UpdateSaveScreenInput);
    EXPECT_EQ(selectedSlot_, 3);
    EXPECT_EQ(overwriteConfirmOpen_, 0);
    EXPECT_EQ(saveFailedUntil_, 0u);
    // The tables count from 0 while the picked slot and the file name count from 1: slot 3 is
    // index 2 and par3.sav. Slot 1's file is plain par.sav.
    ASSERT_TRUE(SlotShown(2));
    EXPECT_EQ(std::string(g_slotNames[2], 6), "Abcdef");
    EXPECT_EQ(g_slotScore[2], 1234);
    EXPECT_EQ(g_slotChapter[2], 4);
    EXPECT_EQ(g_slotDifficulty[2], 1);
    EXPECT_TRUE(fs::exists("save/par3.sav"));
    EXPECT_FALSE(SlotShown(0));
}

TEST_F(SlotScreens, DoubleClickOffTheSlotsOrWithoutItSavesNothing) {
    SetStory("Abcdef", 1, 1, 0, 4, 4);
    g_mouseX = 10;  // left of the panels
    g_mouseY = 155;
    g_doubleClick = 1;
    UpdateSaveScreenInput();
    g_mouseX = 400;
    g_mouseY = 205;  // between slots 1 and 2
    // The double click from the first call is still set, so this call has both a click and a place
    // between panels.
    UpdateSaveScreenInput();
    g_doubleClick = 0;
    g_mouseY = 155;  // hover alone
    UpdateSaveScreenInput();
    EXPECT_EQ(selectedSlot_, 1);
    EXPECT_FALSE(fs::exists("save/par.sav"));
    EXPECT_FALSE(fs::exists("save/par2.sav"));
}

TEST_F(SlotScreens, OverwriteAsksAndYesWritesWhileNoKeepsTheOldSlot) {
    SetStory("Oldone", 100, 2, 0, 4, 4);
    // Slot 2 is empty at first, so this save goes straight through and gives the next double click
    // something to overwrite.
    DoubleClickSlot(2, UpdateSaveScreenInput);
    SetStory("Newone", 777, 5, 2, 1, 1);

    DoubleClickSlot(2, UpdateSaveScreenInput);
    ASSERT_EQ(overwriteConfirmOpen_, 1);
    UpdateOverwriteConfirm();  // the double click alone does not answer
    EXPECT_EQ(overwriteConfirmOpen_, 1);
    g_rightButton = 1;  // nor does the right button
    UpdateOverwriteConfirm();
    g_rightButton = 0;
    EXPECT_EQ(overwriteConfirmOpen_, 1);
    // The right button must not leave the screen either while the question is open.
    EXPECT_EQ(g_fading, 0);

    PressAt(400, 380);  // no
    EXPECT_EQ(overwriteConfirmOpen_, 0);
    // Reading the folder again makes the check below speak for the file on disk, not just for the
    // table in memory.
    ScanSaveSlots();
    EXPECT_EQ(std::string(g_slotNames[1], 6), "Oldone");

    DoubleClickSlot(2, UpdateSaveScreenInput);
    ASSERT_EQ(overwriteConfirmOpen_, 1);
    // The height is that of yes, so only x puts this press outside.
    PressAt(600, 320);  // outside both answers
    EXPECT_EQ(overwriteConfirmOpen_, 1);
    PressAt(400, 320);  // yes
    EXPECT_EQ(overwriteConfirmOpen_, 0);
    // There is no rescan this time: answering yes has to refresh the slot's summary by itself.
    EXPECT_EQ(std::string(g_slotNames[1], 6), "Newone");
    EXPECT_EQ(g_slotScore[1], 777);
    EXPECT_EQ(saveFailedUntil_, 0u);
}

TEST_F(SlotScreens, AFailedSaveShowsTheNoticeAndTheSlotKeepsItsOldSummary) {
    SetStory("Oldone", 100, 2, 0, 4, 4);
    DoubleClickSlot(1, UpdateSaveScreenInput);
    const std::string oldPar = ReadAll("save/par.sav");
    // Opening the link for writing leads to /dev/full, where every write fails for lack of space.
    // This relies on the save going through par.sav.tmp, and the link must come after the first
    // save or that one would fail too.
    fs::create_symlink("/dev/full", "save/par.sav.tmp");  // the disk takes no more bytes

    SetStory("Newone", 777, 5, 2, 1, 1);
    DoubleClickSlot(1, UpdateSaveScreenInput);
    PressAt(400, 320);  // yes
    EXPECT_EQ(overwriteConfirmOpen_, 0);
    EXPECT_GT(saveFailedUntil_, TimeGetTime());
    EXPECT_EQ(ReadAll("save/par.sav"), oldPar);
    ASSERT_TRUE(SlotShown(0));
    EXPECT_EQ(std::string(g_slotNames[0], 6), "Oldone");
    EXPECT_EQ(g_slotScore[0], 100);

    // Into an empty slot of a folder that cannot be written: the same notice.
    saveFailedUntil_ = 0;
    // Slot 4 was never written, so the double click tries to save at once and no answer is
    // pressed.
    fs::remove_all("save");
    DoubleClickSlot(4, UpdateSaveScreenInput);
    EXPECT_GT(saveFailedUntil_, TimeGetTime());
    EXPECT_FALSE(SlotShown(3));
}

TEST_F(SlotScreens, RightButtonLeavesTheSaveScreenForTheHubAndTheLoadScreenForTheTitle) {
    g_rightButton = 1;
    UpdateSaveScreenInput();
    EXPECT_EQ(g_nextToken, kStoryHub);
    // The right button is still down; the fade is cleared so the load screen starts as if nothing
    // were leaving yet.
    g_fading = 0;
    UpdateLoadScreenInput();
    EXPECT_EQ(g_nextToken, kTitleMenu);
}

TEST_F(SlotScreens, LoadingASlotRestoresTheStoryAndAsksForTheHub) {
    SetStory("Loaded", 4321, 6, 2, 2, 1);
    DoubleClickSlot(4, UpdateSaveScreenInput);
    // Every value differs from the saved story, so the checks below cannot pass on leftovers.
    SetStory("Other_", 5, 1, 0, 4, 4);

    ScanSaveSlots();
    DoubleClickSlot(1, UpdateLoadScreenInput);  // empty: nothing
    EXPECT_EQ(g_fading, 0);
    DoubleClickSlot(4, UpdateLoadScreenInput);
    EXPECT_EQ(g_fading, 1);
    EXPECT_EQ(g_nextToken, kStoryHub);
    EXPECT_EQ(std::string(g_heroName, 6), "Loaded");
    EXPECT_EQ(g_storyScore, 4321);
    EXPECT_EQ(g_chapterId, 6);
    EXPECT_EQ(g_storyDifficulty, 2);
    EXPECT_EQ(g_equippedItemRow, 2);
    EXPECT_EQ(g_equippedItemColumn, 1);
}

TEST(SlotTexts, DateRowTakesTheSixNumbersAndShowsEverythingElseAsItStands) {
    // Of these eight numbers one 3 and the 456 are never shown. Each "%d" takes the next of the
    // six, a seventh stays as text, and "%%d" is no escape: the first % stands and "%d" becomes
    // 2004.
    const SaveTime t{2004, 3, 3, 3, 9, 5, 7, 456};
    const struct {
        const char* row;
        const char* shown;
    } cases[] = {
        {"%d/%d/%d_%d:%d:%d", "2004/3/3_9:5:7"},
        {"100%_%d-%d-%d_%d:%d:%d%", "100%_2004-3-3_9:5:7%"},
        {"%s%n%x%d.%d.%d.%d.%d.%d", "%s%n%x2004.3.3.9.5.7"},
        {"%d%d%d%d%d%d%d", "2004339" "57%d"},
        {"%d", "2004"},
        {"", ""},
        {"%%d", "%2004"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatSaveDate(c.row, t), c.shown) << c.row;
}

// The slot's date as the data set writes it reads as a person writes a date and a time of
// day, in both sets: the six numbers have no leading zeros, so each carries its own word.
TEST(SlotTexts, TheSavedDateReadsAsADateAndATimeOfDayInBothSets) {
    ScopedWorkDir dataSet(VN_DATA_DIR);
    ASSERT_TRUE(dataSet.ok());
    const int32_t set = g_big5FileSet;
    const SaveTime t{2004, 3, 3, 3, 9, 5, 7, 456};
    for (int big5 : {0, 1}) {
        g_big5FileSet = big5;
        // Cleared on each pass, so a failed read cannot show the other set's row.
        char rows[15][50] = {};
        ReadPageFile(PagePath("tk30x_help").c_str(), 15, &rows[0][0], 50, {});
        const std::string shown = FormatSaveDate(rows[9], t);
        char utf8[200];
        ASSERT_TRUE(CodePageToUtf8(big5 ? CodePage::Big5 : CodePage::Gbk, shown.c_str(), -1, utf8, sizeof utf8));
        EXPECT_STREQ(utf8, big5 ? "2004年3月3日9時5分7秒" : "2004年3月3日9时5分7秒");
    }
    // The global outlives this test, so the set found at the start is put back.
    g_big5FileSet = set;
}

TEST(SlotTexts, FacesFollowTheChapterAlongThePlayOrder) {
    // Indexed by chapter id, and not rising with it: chapter 2 has 10 faces but chapter 3 only 6.
    // Ids outside 1 to 9 have none.
    const int counts[11] = {0, 4, 10, 6, 7, 8, 9, 10, 10, 10, 0};
    for (int id = 0; id <= 10; ++id) EXPECT_EQ(SlotFaceCount(id), counts[id]) << id;
    EXPECT_EQ(SlotFaceCount(-1), 0);
}

TEST(SlotTexts, ASlotWithAnOutOfRangeChapterOrDifficultyShowsEmpty) {
    const struct {
        int32_t chapter, difficulty;
        bool shown;
    } cases[] = {{1, 0, true}, {9, 2, true}, {0, 1, false}, {10, 1, false}, {-3, 0, false},
                 {5, 3, false}, {5, -1, false}};
    // Chapters 1 to 9 and difficulties 0 to 2 are shown; the cases sit on both sides of each
    // limit.
    for (const auto& c : cases) {
        g_slotUsed[0] = 1;
        g_slotChapter[0] = c.chapter;
        g_slotDifficulty[0] = c.difficulty;
        EXPECT_EQ(SlotShown(0), c.shown) << c.chapter << " " << c.difficulty;
    }
    g_slotUsed[0] = 0;
    // Chapter and difficulty are valid here, so only the cleared used flag can hide the slot.
    g_slotChapter[0] = 1;
    g_slotDifficulty[0] = 0;
    EXPECT_FALSE(SlotShown(0));
    // Indices run from 0 to 3; one outside them answers false.
    EXPECT_FALSE(SlotShown(4));
    EXPECT_FALSE(SlotShown(-1));
}

// From the title's load item into the load screen, a slot loaded by double click, into the hub.
TEST(SlotScreensRun, ASlotLoadedFromTheTitleRestoresTheStory) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path saves = fs::temp_directory_path() / ("vn_load_run_" + std::to_string(::getpid()));
    fs::create_directories(saves / "save" / "ini");
    SetSaveFolder(saves.string());
    SetStory("Runner", 2468, 3, 2, 1, 2);
    // Index 1 is the second slot, which the script then finds under the mouse at y 265 and reports
    // as g_selectedSlot 2.
    ASSERT_TRUE(SaveGameSlot(1));
    SetSaveFolder("");
    // The frame between the mouse move and the double click lets the hover sound on its own,
    // before the load's chime.
    const HeadlessRun run = RunHeadless(
        std::string(kRoadToLoadScreen) +
        "print g_slotUsed[1] g_slotScore[1]\n"
        "mouse 400 265\n"
        "frames 1\n"
        "sounds\n"
        "dblclick\n"
        "frames 1\n"
        "sounds\n"
        "until g_token == 50 max 200\n"
        "print g_storyScore g_chapterId g_storyDifficulty g_equippedItemRow g_equippedItemColumn g_selectedSlot\n",
        "--saves " + saves.string());
    // Removed before the first assertion on the run, since a failed ASSERT leaves the test at once
    // and would leave the folder behind.
    fs::remove_all(saves);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.Value("g_slotUsed[1]"), "1");
    EXPECT_EQ(run.Value("g_slotScore[1]"), "2468");
    EXPECT_TRUE(run.HasLine(Played(kSoundTick))) << run.output;  // the hover onto slot 2
    EXPECT_TRUE(run.HasLine(Played(kSoundPageChime))) << run.output;  // the load
    EXPECT_EQ(run.Value("g_selectedSlot"), "2");
    EXPECT_EQ(run.Value("g_storyScore"), "2468");
    EXPECT_EQ(run.Value("g_chapterId"), "3");
    EXPECT_EQ(run.Value("g_storyDifficulty"), "2");
    EXPECT_EQ(run.Value("g_equippedItemRow"), "1");
    EXPECT_EQ(run.Value("g_equippedItemColumn"), "2");
}

}  // namespace
