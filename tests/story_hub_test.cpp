// The story hub as a player meets it: its rows by hover and held button inside their strict
// rectangles, the locked rows of the story's first two chapters, the match state it clears
// every frame, the rank letter at the bands' edges, and its art and page in both sets.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/app.h"
#include "core/kit/sprite.h"
#include "core/page_file.h"
#include "core/text.h"
#include "core/tokens.h"
#include "core/transition.h"
#include "core_test_device.h"
#include "data/characters.h"
#include "data/items.h"
#include "data/profile.h"
#include "data/rosters.h"
#include "match/match_state.h"
#include "platform/trace.h"
#include "story/item_screen.h"
#include "story/story_hub.h"
#include "tests/runner_util.h"
#include "tests/test_globals.h"

namespace {

using Lines = std::vector<std::string>;

constexpr int kRowMidX = 400;
constexpr int RowMidY(int row) { return (kHubRowTop[row] + kHubRowBottom[row]) / 2; }

class StoryHub : public ::testing::Test {
protected:
    void SetUp() override {
        g_traceOn = true;
        TraceTakeMissingFiles();
        Idle();
    }
    void TearDown() override { UnloadStoryHub(); }
    static void Idle() {
        g_fading = 0;
        g_nextToken = 0;
        g_leftButton = 0;
        g_openSaveScreen = 0;
        g_mouseX = g_mouseY = 0;
    }
    static void Hover(int x, int y, bool held = false) {
        g_mouseX = x;
        g_mouseY = y;
        g_leftButton = held ? 1 : 0;
        HandleStoryHubMouse();
    }
    ScopedWorkDir dataSet_{VN_DATA_DIR};
    int16_t& hubSelection_ = Global<int16_t>("g_hubSelection");
    Sprite*& hubButtons_ = Global<Sprite*>("g_hubButtons");
    Sprite*& hubPlainButtons_ = Global<Sprite*>("g_hubPlainButtons");
};

}  // namespace

TEST(StoryHubRank, LetterAndColourByBand) {
    struct Case {
        int32_t score;
        char letter;
        uint32_t colour;
    };
    const Case cases[] = {{-1, 'D', 0xFF0000FF},   {99, 'D', 0xFF0000FF},   {100, 'C', 0xFF00FF22},
                          {1499, 'C', 0xFF00FF22}, {1500, 'B', 0xFFFFFF00}, {3999, 'B', 0xFFFFFF00},
                          {4000, 'A', 0xFFFF6600}, {9998, 'A', 0xFFFF6600}, {9999, 'S', 0xFFFF78C7},
                          {2147483647, 'S', 0xFFFF78C7}};
    for (const Case& c : cases) {
        EXPECT_EQ(RankLetter(c.score), c.letter) << c.score;
        EXPECT_EQ(RankColour(c.score), c.colour) << c.score;
    }
}

// Hovering picks the row and restarts the typed help; the held button then takes the row.
TEST_F(StoryHub, EachRowByHoverThenHeldButton) {
    g_chapterId = 4;
    struct Case {
        int row;
        int32_t token;
    };
    const Case cases[] = {{kHubMatch, kTeamSetup}, {kHubItems, kItemScreen}, {kHubFriendly, kTeamSelect},
                          {kHubSave, kSaveScreen}, {kHubTitle, kTitleMenu}};
    for (const Case& c : cases) {
        Idle();
        g_chapterMatch = g_friendlyMatch = 0;
        hubSelection_ = (int16_t)((c.row + 1) % kHubRowCount);
        g_typewriterCount = 17;
        Hover(kRowMidX, RowMidY(c.row));
        EXPECT_EQ(hubSelection_, c.row);
        EXPECT_EQ(g_typewriterCount, 0u) << "row " << c.row;
        EXPECT_EQ(g_fading, 0) << "hover alone takes nothing, row " << c.row;
        Hover(kRowMidX, RowMidY(c.row), true);
        EXPECT_EQ(g_fading, 1) << "row " << c.row;
        EXPECT_EQ(g_nextToken, c.token) << "row " << c.row;
        EXPECT_EQ(g_chapterMatch, c.row == kHubMatch ? 1 : 0) << "row " << c.row;
        EXPECT_EQ(g_friendlyMatch, c.row == kHubFriendly ? 1 : 0) << "row " << c.row;
        EXPECT_EQ(g_openSaveScreen, c.row == kHubSave ? 1 : 0) << "row " << c.row;
    }
    // The chapter match is the hero's team against the chapter's.
    Idle();
    g_teamAId = 7;
    g_teamBId = 7;
    Hover(kRowMidX, RowMidY(kHubMatch), true);
    EXPECT_EQ(g_teamAId, 0);
    EXPECT_EQ(g_teamBId, 4);
}

// The button held while the cursor moves onto a row takes that row at once.
TEST_F(StoryHub, HeldButtonMovingOntoARowTakesIt) {
    g_chapterId = 5;
    hubSelection_ = kHubMatch;
    Hover(100, 300, true);  // outside every row
    EXPECT_EQ(g_fading, 0);
    Hover(kRowMidX, RowMidY(kHubTitle), true);
    EXPECT_EQ(hubSelection_, kHubTitle);
    EXPECT_EQ(g_nextToken, kTitleMenu);
}

// The rectangles are strict: their edges and the gaps between rows select nothing.
TEST_F(StoryHub, RowEdgesAndGapsSelectNothing) {
    g_chapterId = 5;
    for (int row = 0; row < kHubRowCount; ++row) {
        const int y = RowMidY(row);
        for (auto [x, yy] : {std::pair{kHubRowLeft, y}, std::pair{kHubRowRight, y}, std::pair{kRowMidX, kHubRowTop[row]},
                             std::pair{kRowMidX, kHubRowBottom[row]}}) {
            hubSelection_ = (int16_t)((row + 2) % kHubRowCount);
            Hover(x, yy, true);
            EXPECT_EQ(hubSelection_, (row + 2) % kHubRowCount) << "row " << row << " at " << x << "," << yy;
            EXPECT_EQ(g_fading, 0) << "row " << row << " at " << x << "," << yy;
        }
        hubSelection_ = (int16_t)((row + 2) % kHubRowCount);
        Hover(kHubRowLeft + 1, kHubRowTop[row] + 1);
        EXPECT_EQ(hubSelection_, row) << "just inside row " << row;
    }
    // A held button over a gap leaves the row hovered before untouched.
    hubSelection_ = kHubMatch;
    Hover(kRowMidX, 140, true);
    EXPECT_EQ(g_fading, 0);
}

// Chapters 1 and 3 lock the items and friendly rows: hover selects them, a click does
// nothing; every other chapter (and the other rows) opens them.
TEST_F(StoryHub, LockedRowsInTheFirstTwoChapters) {
    for (int32_t id = 1; id <= 9; ++id) {
        g_chapterId = id;
        const bool locked = id == 1 || id == 3;
        for (int row : {kHubItems, kHubFriendly}) {
            Idle();
            g_friendlyMatch = 0;
            EXPECT_EQ(HubRowLocked(row), locked) << "chapter " << id << " row " << row;
            Hover(kRowMidX, RowMidY(row), true);
            EXPECT_EQ(hubSelection_, row);
            EXPECT_EQ(g_fading, locked ? 0 : 1) << "chapter " << id << " row " << row;
            EXPECT_EQ(g_friendlyMatch, !locked && row == kHubFriendly ? 1 : 0) << "chapter " << id;
        }
        EXPECT_FALSE(HubRowLocked(kHubMatch));
        EXPECT_FALSE(HubRowLocked(kHubSave));
    }
}

// A match started from the hub starts with no goals, at 0:00 of the first half with neither
// half time nor full time reached and nothing of the last match pending, whatever the last
// match left: on every hub frame, the one whose click starts the match and those of a fade
// too. The kinds of match are cleared on the frames that take input, before it: the click's
// own kind reaches team setup, the last match's kind does not.
TEST_F(StoryHub, AMatchStartedFromTheHubStartsAtNilNilAtNoughtMinutesWhateverTheLastLeft) {
    ASSERT_NE(CoreTestDevice(), nullptr);
    ASSERT_TRUE(dataSet_.ok());
    g_chapterId = 4;
    LoadStoryHub();
    struct Left {
        const char* what;
        int32_t goalsA, goalsB, minutes, seconds;
        bool firstHalf, halfTime, fullTime, leftMidway;
    };
    const Left leftovers[] = {
        {"a chapter match won at full time", 30, 4, 90, 0, false, false, true, false},
        {"a friendly at half time", 1, 2, 45, 0, true, true, false, false},
        {"a match left in its second half amid a goal, a ball out and a duel", 3, 3, 67, 12, false, false, false, true},
    };
    enum Frame { kIdle, kClickOnTheMatchRow, kClickOnTheFriendlyRow, kFading };
    for (const Left& l : leftovers) {
        for (Frame f : {kIdle, kClickOnTheMatchRow, kClickOnTheFriendlyRow, kFading}) {
            SCOPED_TRACE(std::string(l.what) + ", frame " + std::to_string(f));
            Idle();
            g_goals = {l.goalsA, l.goalsB};
            g_clock.minutes = l.minutes;
            g_clock.seconds = l.seconds;
            g_firstHalf = l.firstHalf;
            g_halfFlags = {l.halfTime, l.fullTime};
            g_goalScored = g_restart.pending = l.leftMidway;
            g_duel.active = g_duel.frozen = g_specialSave.armed = l.leftMidway;
            g_pendingToken = l.leftMidway ? kResultScreen : 0;
            // The last match's kind, as it comes back into the hub.
            g_chapterMatch = !l.halfTime;
            g_friendlyMatch = l.halfTime;
            if (f == kFading) g_fading = 1;
            if (f == kClickOnTheMatchRow || f == kClickOnTheFriendlyRow) {
                g_mouseX = kRowMidX;
                g_mouseY = RowMidY(f == kClickOnTheMatchRow ? kHubMatch : kHubFriendly);
                g_leftButton = 1;
            }
            FrameStoryHub();
            EXPECT_EQ(g_goals.teamA, 0);
            EXPECT_EQ(g_goals.teamB, 0);
            EXPECT_EQ(g_clock.minutes, 0);
            EXPECT_EQ(g_clock.seconds, 0);
            EXPECT_TRUE(g_firstHalf);
            EXPECT_FALSE(g_halfFlags.halfTime);
            EXPECT_FALSE(g_halfFlags.fullTime);
            EXPECT_FALSE(g_goalScored) << "no screen for the last match's goal";
            EXPECT_FALSE(g_restart.pending) << "no set piece of the last match";
            EXPECT_FALSE(g_duel.active || g_duel.frozen) << "no duel or keeper phase of the last match";
            EXPECT_FALSE(g_specialSave.armed) << "no keeper skill armed in the last match";
            EXPECT_EQ(g_pendingToken, 0) << "no screen change of the last match for a LAN client";
            switch (f) {
            case kIdle:
                EXPECT_FALSE(g_chapterMatch || g_friendlyMatch);
                break;
            case kClickOnTheMatchRow:
                EXPECT_EQ(g_fading, 1);
                EXPECT_TRUE(g_chapterMatch);
                EXPECT_FALSE(g_friendlyMatch) << "a chapter match, not the last one's friendly";
                break;
            case kClickOnTheFriendlyRow:
                EXPECT_EQ(g_fading, 1);
                EXPECT_TRUE(g_friendlyMatch);
                EXPECT_FALSE(g_chapterMatch) << "a friendly, not the last one's chapter match";
                break;
            case kFading:
                EXPECT_EQ(g_chapterMatch, !l.halfTime) << "kept while a change runs";
                EXPECT_EQ(g_friendlyMatch, l.halfTime);
                break;
            }
        }
    }
}

// The match row's help tells of a talk at half time only in the chapters that have one: the
// chapter with id 2 (the eighth) goes from its first half straight to team setup.
TEST_F(StoryHub, TheMatchRowPromisesAHalfTimeTalkOnlyWhereTheChapterHasOne) {
    ASSERT_NE(CoreTestDevice(), nullptr);
    ASSERT_TRUE(dataSet_.ok());
    LoadStoryHub();
    const std::string talk = g_pageWords[2];
    ASSERT_NE(talk.find("\xd6\xd0\xb3\xa1"), std::string::npos) << "the line speaks of half time (中场)";
    g_typewriterCount = 1000;
    for (int id = 1; id <= 9; ++id) {
        g_chapterId = id;
        hubSelection_ = kHubMatch;
        FrameStoryHub();
        Lines help;
        for (const std::string& l : TraceLastFrameDraws())
            for (int row = 0; row < 3; ++row)
                if (l.rfind(std::string("text ") + g_pageWords[row] + " at ", 0) == 0) help.push_back(g_pageWords[row]);
        const Lines all = {g_pageWords[0], g_pageWords[1], g_pageWords[2]};
        const Lines noTalk = {g_pageWords[0], g_pageWords[1]};
        EXPECT_EQ(help, id == 2 ? noTalk : all) << "chapter id " << id;
    }
}

// Art and page in both sets; the drawn frame shows the score, its letter and the title.
TEST_F(StoryHub, LoadsBothSetsAndDrawsScoreRankAndTitle) {
    ASSERT_NE(CoreTestDevice(), nullptr);
    ASSERT_TRUE(dataSet_.ok());
    for (int big5 : {0, 1}) {
        g_big5FileSet = big5;
        UnloadStoryHub();
        LoadStoryHub();
        EXPECT_EQ(TraceTakeMissingFiles(), Lines{}) << "set " << big5;
        ASSERT_NE(hubButtons_, nullptr);
        ASSERT_NE(hubPlainButtons_, nullptr);
        for (int slot = 0; slot < 5; ++slot) {
            EXPECT_NE(hubButtons_->extraTextures[slot], nullptr) << slot;
            EXPECT_NE(hubPlainButtons_->extraTextures[slot], nullptr) << slot;
        }
        // The blanks of the titles are in place; chapter id 9's title is row 28.
        for (int row = 20; row <= 28; ++row) EXPECT_NE(std::string(g_pageWords[row]).find(' '), std::string::npos) << row;
        EXPECT_EQ(std::string(g_pageWords[0]).find('%'), std::string::npos);
    }
    g_big5FileSet = 0;
    g_chapterId = 9;
    g_storyScore = 4000;
    g_mouseX = g_mouseY = 0;
    FrameStoryHub();
    const std::string title = std::string("text ") + g_pageWords[28] + " at ";
    bool sawTitle = false, sawLetter = false, sawScore = false;
    for (const std::string& l : TraceLastFrameDraws()) {
        if (l.rfind(title, 0) == 0) sawTitle = true;
        if (l.find("text A at ") == 0 && l.find("colour ffff6600") != std::string::npos) sawLetter = true;
        if (l.find("text 4000 at ") == 0 && l.find("colour ffff0000") != std::string::npos) sawScore = true;
    }
    EXPECT_TRUE(sawTitle);
    EXPECT_TRUE(sawLetter);
    EXPECT_TRUE(sawScore);
}

// The road from a new story into the hub and on to the chapter match's team setup: the first
// chapter's intro leads to the hub, whose match row starts the chapter match against the
// chapter's own team; its locked items row does nothing meanwhile.
TEST(StoryHubRoad, NewStoryThroughTheIntroIntoTheHubAndOnToTeamSetup) {
    std::string script = kRoadToChapterOneIntro;
    // The intro's pages, one Enter each; Enter means nothing in the hub.
    for (int i = 0; i < 150; ++i) script += "press 13\n";
    script +=
        "until g_token == 50 max 100\n"
        "until g_fading == 0 max 100\n"
        "print g_chapterId g_hubSelection\n"
        "mouse 400 180\n"
        "ldown\n"
        "frames 3\n"
        "lup\n"
        "print g_fading g_hubSelection\n"
        "mouse 400 107\n"
        "ldown\n"
        "frames 1\n"
        "lup\n"
        "print g_chapterMatch g_nextToken\n"
        "until g_token == 3 max 100\n"
        "print g_teamAId g_teamBId g_chapterMatch g_firstHalf g_goals.teamB g_goals.teamA\n";
    HeadlessRun r = RunHeadless(script);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.Value("g_chapterId"), "1");
    const std::string out = r.output;
    EXPECT_NE(out.find("g_fading=0\ng_hubSelection=1"), std::string::npos) << "the locked items row: " << out;
    EXPECT_NE(out.find("g_chapterMatch=1\ng_nextToken=3"), std::string::npos) << out;
    EXPECT_EQ(r.Value("g_teamAId"), "0");
    EXPECT_EQ(r.Value("g_teamBId"), "1");
    EXPECT_EQ(r.Value("g_goals.teamB"), "0");
}

namespace {

// The item screen's input.
class ItemScreenInput : public ::testing::Test {
protected:
    void SetUp() override {
        InitItemBonusTable();
        Release();
    }
    static void Release() {
        g_keyDown[kKeyC] = g_keyDown[kKeyV] = g_keyDown[kKeyBackspace] = 0;
        g_keyArmed[kArmC] = g_keyArmed[kArmV] = 1;
        g_leftButton = 0;
        g_leftClickArmed = 1;
        g_fading = 0;
        g_nextToken = 0;
    }
    static void Press(int key) {
        g_keyDown[key] = 1;
        HandleItemScreenKeys();
        g_keyDown[key] = 0;
        HandleItemScreenKeys();
    }
    int16_t& cursorRow_ = Global<int16_t>("g_itemCursorRow");
    int16_t& cursorColumn_ = Global<int16_t>("g_itemCursorColumn");
};

}  // namespace

TEST_F(ItemScreenInput, CellsByMouseInsideTheirBands) {
    struct Case {
        int x, y, row, column;
    };
    const Case cases[] = {{441, 66, 0, 0}, {512, 135, 0, 0}, {519, 142, 1, 1}, {589, 212, 1, 1},
                          {596, 219, 2, 2}, {743, 366, 3, 3}, {700, 100, 0, 3}, {460, 300, 3, 0}};
    for (const Case& c : cases) {
        cursorRow_ = cursorColumn_ = (int16_t)((c.row + 1) % 4);
        g_mouseX = c.x;
        g_mouseY = c.y;
        HandleItemGridMouse();
        EXPECT_EQ(cursorRow_, c.row) << c.x << "," << c.y;
        EXPECT_EQ(cursorColumn_, c.column) << c.x << "," << c.y;
    }
    // The gaps between cells and the grid's edges keep the cursor.
    for (auto [x, y] : {std::pair{440, 100}, std::pair{515, 100}, std::pair{600, 138}, std::pair{744, 100},
                        std::pair{600, 367}}) {
        cursorRow_ = 2;
        cursorColumn_ = 1;
        g_mouseX = x;
        g_mouseY = y;
        HandleItemGridMouse();
        EXPECT_EQ(cursorRow_, 2) << x << "," << y;
        EXPECT_EQ(cursorColumn_, 1) << x << "," << y;
    }
}

// C equips only in an open column; V takes off whatever is worn, even nothing.
TEST_F(ItemScreenInput, CEquipsAnOpenItemVTakesItOffAClosedColumnRefuses) {
    struct Case {
        int32_t score;
        int column;
        bool open;
    };
    const Case cases[] = {{99, 0, false},   {100, 0, true},   {1499, 1, false}, {1500, 1, true},
                          {3999, 2, false}, {4000, 2, true},  {9998, 3, false}, {9999, 3, true}};
    for (const Case& c : cases) {
        g_storyScore = c.score;
        g_equippedItemRow = g_equippedItemColumn = kNoItem;
        cursorRow_ = 2;
        cursorColumn_ = (int16_t)c.column;
        Press(kKeyC);
        EXPECT_EQ(g_equippedItemRow, c.open ? 2 : kNoItem) << c.score;
        EXPECT_EQ(g_equippedItemColumn, c.open ? c.column : kNoItem) << c.score;
    }
    // The hero's stats follow the equipment.
    g_storyScore = 9999;
    g_equippedItemRow = g_equippedItemColumn = kNoItem;
    ApplyEquippedItem();
    const CharacterRecord bare = g_characters[0];
    cursorRow_ = 0;
    cursorColumn_ = 3;
    Press(kKeyC);
    EXPECT_EQ(g_equippedItemColumn, 3);
    EXPECT_NE(std::memcmp(bare.stats, g_characters[0].stats, sizeof bare.stats), 0) << "worn, the item adds its bonus";
    Press(kKeyV);
    EXPECT_EQ(g_equippedItemRow, kNoItem);
    EXPECT_EQ(g_equippedItemColumn, kNoItem);
    EXPECT_EQ(std::memcmp(bare.stats, g_characters[0].stats, sizeof bare.stats), 0) << "taken off, the stats are the bare ones";
    Press(kKeyV);
    EXPECT_EQ(g_equippedItemRow, kNoItem) << "V with nothing on";
    // A held C equips once.
    g_keyDown[kKeyC] = 1;
    HandleItemScreenKeys();
    cursorColumn_ = 2;
    HandleItemScreenKeys();
    EXPECT_EQ(g_equippedItemColumn, 3);
}

TEST_F(ItemScreenInput, BackspaceAndTheConfirmButtonGoBackToTheHub) {
    g_keyDown[kKeyBackspace] = 1;
    HandleItemScreenKeys();
    EXPECT_EQ(g_nextToken, kStoryHub);
    Release();
    g_mouseX = 300;
    g_mouseY = 560;
    g_leftButton = 1;
    HandleItemGridMouse();
    EXPECT_EQ(g_nextToken, kStoryHub);
    g_nextToken = 0;
    g_fading = 0;
    HandleItemGridMouse();
    EXPECT_EQ(g_nextToken, 0) << "a held button leaves once";
    Release();
    g_mouseX = 300;
    g_mouseY = 549;  // the button's edge
    g_leftButton = 1;
    HandleItemGridMouse();
    EXPECT_EQ(g_nextToken, 0);
}
