// The item screen as a player meets it: the grid's columns opening with the story score, the
// closed items' question marks, the equipped mark, the hero's stats in the character table,
// and a run from the hub into the screen, equipping by click, taking off with the right
// button, and back to the hub and into a save with the item kept; its art in both sets and a
// screenshot of what must be on it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/kit/sprite.h"
#include "core/page_file.h"
#include "core/text.h"
#include "core/tokens.h"
#include "core_test_device.h"
#include "data/characters.h"
#include "data/items.h"
#include "data/profile.h"
#include "platform/files.h"
#include "platform/trace.h"
#include "story/item_screen.h"
#include "tests/runner_util.h"
#include "tests/sound_lines.h"
#include "tests/test_globals.h"

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

constexpr int32_t kBaseStats[9] = {60, 50, 40, 30, 20, 45, 35, 25, 55};

bool HasPrefix(const std::string& line, const std::string& prefix) { return line.rfind(prefix, 0) == 0; }

bool Drawn(const std::string& prefix) {
    for (const std::string& l : TraceLastFrameDraws())
        if (HasPrefix(l, prefix)) return true;
    return false;
}

// One frame of the screen with the typed texts already whole.
class ItemScreen : public ::testing::Test {
protected:
    void SetUp() override {
        std::memcpy(g_heroBaseStats, kBaseStats, sizeof kBaseStats);
        g_traceOn = true;
        TraceTakeMissingFiles();
        g_fading = 0;
        g_nextToken = 0;
        g_mouseX = g_mouseY = 0;
        g_leftButton = 0;
    }
    void Frame(int row, int column) {
        cursorRow_ = (int16_t)row;
        cursorColumn_ = (int16_t)column;
        g_typewriterCount = 100000;
        FrameItemScreen();
    }
    ScopedWorkDir dataSet_{VN_DATA_DIR};
    int16_t& cursorRow_ = Global<int16_t>("g_itemCursorRow");
    int16_t& cursorColumn_ = Global<int16_t>("g_itemCursorColumn");
    int16_t& cursorFrame_ = Global<int16_t>("g_itemCursorFrame");
    int16_t (&faceFrames_)[16] = Global<int16_t[16]>("g_itemFaceFrame");
    Sprite* (&art_)[kItemArtCount] = Global<Sprite* [kItemArtCount]>("g_itemArt");
    Sprite* (&sheets_)[kItemRows] = Global<Sprite* [kItemRows]>("g_itemSheets");
};

}  // namespace

// Both sets load every picture and page; the pages' notes have their blanks.
TEST_F(ItemScreen, LoadsBothSetsWithEveryPictureAndPage) {
    ASSERT_NE(CoreTestDevice(), nullptr);
    ASSERT_TRUE(dataSet_.ok());
    for (int big5 : {1, 0}) {
        g_big5FileSet = big5;
        ReleaseItemScreenArt();
        LoadItemScreen();
        EXPECT_EQ(TraceTakeMissingFiles(), Lines{}) << "set " << big5;
        for (int r = 0; r < kItemRows; ++r) {
            ASSERT_NE(sheets_[r], nullptr);
            for (int c = 0; c < kItemColumns; ++c) EXPECT_NE(sheets_[r]->extraTextures[c], nullptr) << r << "," << c;
        }
        for (int slot = 0; slot < 5; ++slot) EXPECT_NE(art_[kItemFace]->extraTextures[slot], nullptr) << slot;
        EXPECT_NE(art_[kItemCursor]->extraTextures[1], nullptr);
        EXPECT_EQ(art_[kItemCursor]->extraTextures[2], nullptr) << "the blink's third picture is the sheet's own";
        for (int row = 7; row <= 10; ++row) {
            const std::string note = g_pageLines[row];
            EXPECT_NE(note.find(' '), std::string::npos) << row;
            EXPECT_EQ(note.find('%'), std::string::npos) << row;
        }
        for (int row = 0; row < 64; ++row) EXPECT_NE(g_pageWords[row][0], 0) << "item_help row " << row;
        for (int row = 12; row <= 20; ++row) EXPECT_NE(g_pageLines[row][0], 0) << "stat label " << row;
    }
    EXPECT_EQ(faceFrames_[4], 5) << "item 4 shows the face sheet's own picture";
    EXPECT_EQ(faceFrames_[15], 3);
}

// Each column shows its pictures from its band on, the closed look below it; the enlarged
// cursor item follows its column.
TEST_F(ItemScreen, GridOpensItsColumnsByTheScoreBand) {
    ASSERT_NE(CoreTestDevice(), nullptr);
    ASSERT_TRUE(dataSet_.ok());
    LoadItemScreen();
    struct Case {
        int32_t score;
        int open;  // columns open, from the left
    };
    const Case cases[] = {{99, 0}, {100, 1}, {1499, 1}, {1500, 2}, {3999, 2}, {4000, 3}, {9998, 3}, {9999, 4}, {-5, 0}};
    for (const Case& k : cases) {
        g_storyScore = k.score;
        Frame(1, 2);
        int cells = 0;
        for (const std::string& l : TraceLastFrameDraws()) {
            int slot = 0;
            float x = 0, y = 0, z = 0;
            if (std::sscanf(l.c_str(), "sprite item\\item.zef slot %d pos %f %f %f", &slot, &x, &y, &z) != 4 || z != -17.0f)
                continue;
            const int column = (int)(x - 5.0f) / 5;
            ++cells;
            EXPECT_EQ(slot, column < k.open ? column : -1) << "score " << k.score << " cell at " << x << "," << y;
        }
        EXPECT_EQ(cells, 16) << k.score;
        EXPECT_TRUE(Drawn(std::string("sprite item\\item.zef slot ") + (k.open > 2 ? "2" : "-1") + " pos -1.75 3 6 "))
            << "the enlarged item, score " << k.score;
    }
}

// A closed item: the closed name of its row, the closed description, and "?" for every
// bonus and result; an open one its own name, bonus and sum over the hero's base stats.
TEST_F(ItemScreen, ClosedItemPreviewsQuestionMarksOpenItemItsBonus) {
    ASSERT_NE(CoreTestDevice(), nullptr);
    ASSERT_TRUE(dataSet_.ok());
    LoadItemScreen();
    g_storyScore = 99;
    Frame(2, 0);
    EXPECT_TRUE(Drawn(std::string("text ") + g_pageLines[2] + " at 39 407 colour ff00a9e1"));
    EXPECT_TRUE(Drawn(std::string("text ") + g_pageLines[4] + " at 39 427 colour ff000000"));
    EXPECT_FALSE(Drawn(std::string("text ") + g_pageWords[8] + " at 39 407"));
    EXPECT_TRUE(Drawn(std::string("text ") + g_pageLines[7] + " at 39 487 colour ffff0000"));
    int questions = 0;
    for (const std::string& l : TraceLastFrameDraws()) {
        questions += HasPrefix(l, "text ?= at ") && l.find("colour ffffff00") != std::string::npos;
        questions += HasPrefix(l, "text ? at ") && l.find("colour ffff0000") != std::string::npos;
    }
    EXPECT_EQ(questions, 18) << "nine bonuses and nine results";
    EXPECT_TRUE(Drawn("text 60+ at ")) << "the base stats still show";

    g_storyScore = 9999;
    Frame(0, 3);  // speed +65 on a base of 60: the sum is not limited
    EXPECT_TRUE(Drawn(std::string("text ") + g_pageWords[12] + " at 39 407 colour ff00a9e1"));
    EXPECT_TRUE(Drawn(std::string("text ") + g_pageWords[13] + " at 39 427 colour ff000000"));
    EXPECT_TRUE(Drawn("text 65= at 275 411 colour ffffff00"));
    EXPECT_TRUE(Drawn("text 125 at 304 411 colour ffff0000"));
    EXPECT_TRUE(Drawn("text 50= at 475 411 colour ffffff00")) << "shooting, the right block's first line";
    EXPECT_TRUE(Drawn("text 95 at 504 411 colour ffff0000"));
    EXPECT_TRUE(Drawn(std::string("text ") + g_pageLines[16] + " at 386 491 colour ffffffff")) << "strength's label";
    EXPECT_FALSE(Drawn("text ? at "));
    EXPECT_TRUE(Drawn("text Score: 9999 at 365 541 colour ffffffff"));
}

// The equipped mark sits on the equipped cell wherever the cursor is, and not at all with
// nothing on.
TEST_F(ItemScreen, EquippedMarkSitsOnTheEquippedCell) {
    ASSERT_NE(CoreTestDevice(), nullptr);
    ASSERT_TRUE(dataSet_.ok());
    LoadItemScreen();
    g_storyScore = 9999;
    g_equippedItemRow = 1;
    g_equippedItemColumn = 2;
    Frame(3, 0);
    EXPECT_TRUE(Drawn("sprite item\\equ.zef slot -1 pos 15 8 -16.9 "));
    bool cursorOnItsCell = false;
    for (const std::string& l : TraceLastFrameDraws())
        cursorOnItsCell |= HasPrefix(l, "sprite item\\itar.zef slot ") && l.find(" pos 5 -2 -16.9 ") != std::string::npos;
    EXPECT_TRUE(cursorOnItsCell) << "the cursor stays on the cursor's cell";
    g_equippedItemRow = g_equippedItemColumn = kNoItem;
    Frame(3, 0);
    EXPECT_FALSE(Drawn("sprite item\\equ.zef "));
}

// The cursor blinks through its two pictures and the sheet's own, four frames each.
TEST_F(ItemScreen, CursorBlinksThroughThreePicturesInTwelveFrames) {
    ASSERT_NE(CoreTestDevice(), nullptr);
    ASSERT_TRUE(dataSet_.ok());
    LoadItemScreen();
    int shown[3] = {};
    for (int frame = 0; frame < 24; ++frame) {
        Frame(0, 0);
        int slot = -2;
        for (const std::string& l : TraceLastFrameDraws()) std::sscanf(l.c_str(), "sprite item\\itar.zef slot %d", &slot);
        ASSERT_GE(slot, -1) << "frame " << frame;
        ++shown[slot < 0 ? 2 : slot];
        EXPECT_GE(cursorFrame_, 0);
        EXPECT_LE(cursorFrame_, 11);
    }
    EXPECT_EQ(shown[0], 8);
    EXPECT_EQ(shown[1], 8);
    EXPECT_EQ(shown[2], 8);
}

// Equipping rewrites the hero's record in the character table from his base stats and the
// item's bonus; taking it off gives the base stats back; the base stats themselves stay.
TEST_F(ItemScreen, HeroStatsInTheCharacterTableFollowTheItem) {
    InitItemBonusTable();
    g_storyScore = 1500;
    auto Press = [](int key) {
        g_keyDown[key] = 1;
        HandleItemScreenKeys();
        g_keyDown[key] = 0;
        HandleItemScreenKeys();
    };
    g_keyArmed[kArmC] = g_keyArmed[kArmV] = 1;
    g_equippedItemRow = g_equippedItemColumn = kNoItem;
    cursorRow_ = 3;
    cursorColumn_ = 1;
    Press(kKeyC);
    for (int s = 0; s < 9; ++s) {
        EXPECT_EQ(g_characters[0].stats[s], kBaseStats[s] + g_itemBonus[3][1][s]) << "stat " << s;
        EXPECT_EQ(g_heroBaseStats[s], kBaseStats[s]) << "stat " << s;
    }
    EXPECT_EQ(g_characters[0].stats[kStatCatching], 25 + 30);
    // A closed column refuses, yet the stats are recomputed from what is worn.
    g_characters[0].stats[0] = 0;
    cursorColumn_ = 2;
    Press(kKeyC);
    EXPECT_EQ(g_equippedItemColumn, 1);
    EXPECT_EQ(g_characters[0].stats[0], 60 + 20);
    Press(kKeyV);
    for (int s = 0; s < 9; ++s) EXPECT_EQ(g_characters[0].stats[s], kBaseStats[s]) << "stat " << s;
}

namespace {

// From the title's load item into a chapter-4 story with a score of 2000 (columns C and B
// open), the hub's items row into the item screen, then as a player: a click on a closed
// cell, a click on an open one, the right button, the click again, a screenshot, Backspace
// back to the hub, and the hub's save row into the save screen, saving in slot 2.
class ItemScreenRun : public ::testing::Test {
protected:
    void SetUp() override {
        saves_ = fs::temp_directory_path() / ("vn_items_run_" + std::to_string(::getpid()));
        fs::create_directories(saves_ / "save" / "ini");
        InitItemBonusTable();
        std::memcpy(g_heroName, "Itemer", 6);
        std::memcpy(g_heroBaseStats, kBaseStats, sizeof kBaseStats);
        g_heroSpecialShot = 3;
        g_heroNormalSkill = 4;
        g_heroKeeperSkill = 2;
        g_heroPosition = 1;
        g_storyScore = 2000;
        g_chapterId = 4;
        g_storyDifficulty = 1;
        g_equippedItemRow = g_equippedItemColumn = kNoItem;
        SetSaveFolder(saves_.string());
        ASSERT_TRUE(SaveGameSlot(0));
        SetSaveFolder("");
    }
    void TearDown() override { fs::remove_all(saves_); }
    fs::path saves_;
};

}  // namespace

// The face that reacts to the items is the hero's own: his portraits, the pictures of his
// character record's face, and nobody else's. A data set without one of them says so on
// entering the screen.
TEST_F(ItemScreenRun, TheReactingFaceIsTheHerosOwnPortraits) {
    const std::string data = CopyDataSet();
    ASSERT_FALSE(data.empty());
    fs::remove(fs::path(data) / "dlg" / "host" / "host3.bmp");
    const HeadlessRun run = RunHeadless(std::string(kRoadToLoadScreen) +
                                            "mouse 400 155\nframes 1\ndblclick\nframes 1\n"
                                            "until g_token == 50 max 200\nuntil g_fading == 0 max 100\nfiles\n"
                                            "click 400 180\nuntil g_token == 100 max 100\nuntil g_fading == 0 max 100\n"
                                            "frames 1\nprint g_token\nfiles\n",
                                        "--saves " + saves_.string() + " --data " + data);
    fs::remove_all(data);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // What the item screen's loader looked for and did not find.
    Lines missing;
    bool inItems = false;
    for (const std::string& l : run.lines) {
        if (l == "g_token=100") inItems = true;
        if (inItems && l.rfind("missing ", 0) == 0) missing.push_back(l);
    }
    EXPECT_EQ(missing, (Lines{"missing dlg/host/host3.bmp"})) << run.output;
}

TEST_F(ItemScreenRun, EquipByClickInTheScreenThenKeepTheItemInTheHubAndThroughASave) {
    const std::string shot = (saves_ / "items.png").string();
    const HeadlessRun run = RunHeadless(
        std::string(kRoadToLoadScreen) +
        "mouse 400 155\n"
        "frames 1\n"
        "dblclick\n"
        "frames 1\n"
        "until g_token == 50 max 200\n"
        "until g_fading == 0 max 100\n"
        "click 400 180\n"
        "until g_token == 100 max 100\n"
        "until g_fading == 0 max 100\n"
        "frames 1\n"
        "sounds\n"
        "# row 1, column 2 is closed below 4000\n"
        "click 631 177\n"
        "print g_itemCursorRow g_itemCursorColumn g_equippedItemRow g_equippedItemColumn\n"
        "sounds\n"
        "click 554 177\n"
        "print g_equippedItemRow g_equippedItemColumn g_characters[0].stats\n"
        "sounds\n"
        "rclick 554 177\n"
        "print g_equippedItemRow g_equippedItemColumn\n"
        "sounds\n"
        "click 477 330\n"
        "mouse 700 450\n"
        "frames 30\n"
        "screenshot " + shot + "\n"
        "print g_equippedItemRow g_equippedItemColumn\n"
        "press 8\n"
        "until g_token == 50 max 100\n"
        "until g_fading == 0 max 100\n"
        "print g_token g_equippedItemRow g_equippedItemColumn g_characters[0].stats\n"
        "click 400 324\n"
        "until g_token == 300 max 100\n"
        "until g_fading == 0 max 100\n"
        "until g_slotIntroRunning == 0 max 100\n"
        "mouse 400 265\n"
        "frames 1\n"
        "dblclick\n"
        "frames 1\n"
        "print g_slotUsed[1]\n",
        "--saves " + saves_.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string out = run.output;
    // A click on the closed cell moves the cursor there and equips nothing.
    EXPECT_NE(out.find("g_itemCursorRow=1\ng_itemCursorColumn=2\ng_equippedItemRow=4\ng_equippedItemColumn=4\n"), std::string::npos) << out;
    // The click on an open cell equips it (the shing) and rewrites the hero's record.
    std::string stats;
    for (int s = 0; s < 9; ++s) stats += (s ? " " : "") + std::to_string(kBaseStats[s] + g_itemBonus[1][1][s]);
    EXPECT_NE(out.find("g_equippedItemRow=1\ng_equippedItemColumn=1\ng_characters[0].stats=" + stats + "\n" + Played(kSoundTick) + "\n" + Played(kSoundShing) + "\n"),
              std::string::npos) << out;
    // The right button takes it off (the back sound).
    EXPECT_NE(out.find("g_equippedItemRow=4\ng_equippedItemColumn=4\n" + Played(kSoundBack) + "\n"), std::string::npos) << out;
    // Back in the hub the item of row 3, column 0 is still worn, with its bonus.
    std::string worn;
    for (int s = 0; s < 9; ++s) worn += (s ? " " : "") + std::to_string(kBaseStats[s] + g_itemBonus[3][0][s]);
    EXPECT_NE(out.find("g_token=50\ng_equippedItemRow=3\ng_equippedItemColumn=0\ng_characters[0].stats=" + worn + "\n"),
              std::string::npos) << out;
    EXPECT_EQ(run.Value("g_slotUsed[1]"), "1");

    // What the screen showed with the gloves of grade C on and the cursor on them.
    Screenshot s;
    ASSERT_TRUE(s.Load(shot));
    auto Red = [](Rgb p) { return p.r > 170 && p.g < 110 && p.b < 110; };
    auto Padlock = [](Rgb p) { return Near(p, {0x28, 0x46, 0x7a}, 14); };
    auto Bright = [](Rgb p) { return p.r > 230 && p.g > 230 && p.b > 230; };
    auto Yellow = [](Rgb p) { return p.r > 200 && p.g > 200 && p.b < 80; };
    const int left[4] = {441, 518, 595, 672}, top[4] = {65, 141, 218, 295};
    EXPECT_GT(s.Count(left[0] + 42, top[3] + 1, left[0] + 71, top[3] + 30, Red), 150) << "the equipped mark on row 3, column 0";
    EXPECT_LT(s.Count(left[1] + 42, top[3] + 1, left[1] + 71, top[3] + 30, Red), 20) << "no mark on row 3, column 1";
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const int padlock = s.Count(left[c] + 18, top[r] + 28, left[c] + 54, top[r] + 56, Padlock);
            if (c < 2)
                EXPECT_LT(padlock, 60) << "open cell " << r << "," << c;
            else
                EXPECT_GT(padlock, 300) << "closed cell " << r << "," << c;
        }
    EXPECT_GT(s.Count(500, 541, 740, 585, Bright), 200) << "the score";
    EXPECT_GT(s.Count(270, 405, 300, 500, Yellow), 30) << "the bonuses";
    EXPECT_GT(s.Count(39, 407, 200, 425, [](Rgb p) { return p.b > 180 && p.r < 90; }), 20) << "the item's name in blue";

    // The slot written in the save screen carries the item.
    SetSaveFolder(saves_.string());
    g_equippedItemRow = g_equippedItemColumn = kNoItem;
    ASSERT_TRUE(LoadGameFromSlot(1));
    EXPECT_EQ(g_equippedItemRow, 3);
    EXPECT_EQ(g_equippedItemColumn, 0);
}
