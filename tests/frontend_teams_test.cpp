// Team select and team setup: the picks, hover bands, latches and sounds, the grade line,
// the swaps, formation cycling, exits and help hover, driven through the screens' input
// steps; and the skill-name pages read at start-up.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "audio/sound_bank.h"
#include "core/app.h"
#include "core/page_file.h"
#include "data/characters.h"
#include "data/profile.h"
#include "data/rosters.h"
#include "frontend/team_select.h"
#include "frontend/team_setup.h"
#include "lan/lan_state.h"
#include "match/match_load.h"
#include "match/match_state.h"
#include "core/text.h"
#include "platform/font.h"
#include "platform/trace.h"
#include "story/player_creation.h"
#include "tests/core_test_device.h"
#include "tests/runner_util.h"
#include "tests/sound_lines.h"
#include "tests/test_globals.h"

namespace {

// A silent bank whose calls land in the trace, so the tests can hear what the screens play.
class ScreenInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_soundBank = &bank_;
        g_traceOn = true;
        Reset();
    }
    // The screens' input state as a fresh frame finds it; a test may call it again.
    virtual void Reset() {
        TraceTakeSounds();
        std::memset(g_keyDown, 0, sizeof g_keyDown);
        std::memset(g_keyArmed, 1, sizeof g_keyArmed);
        g_leftClickArmed = g_rightClickArmed = g_f1Armed = g_oArmed = 1;
        g_leftButton = g_rightButton = 0;
        g_mouseX = g_mouseY = 0;
        g_fading = 0;
        g_nextToken = 0;
        g_exhibitionMatch = g_friendlyMatch = g_chapterMatch = 0;
        g_lanHost = g_lanClient = false;
        g_halfFlags.halfTime = g_halfFlags.fullTime = false;
        g_firstHalf = true;
    }
    std::vector<std::string> Heard() { return TraceTakeSounds(); }
    void Mouse(int x, int y) {
        g_mouseX = x;
        g_mouseY = y;
    }

    PutBack<SoundBank*> keepBank_{g_soundBank};
    SoundBank bank_;
};

using Sounds = std::vector<std::string>;

// ---- Team select ----

class TeamSelectInput : public ScreenInputTest {
protected:
    void Reset() override {
        ScreenInputTest::Reset();
        g_exhibitionMatch = 1;
        SetAvailableTeams();
        g_pickingFirstTeam = 1;
        g_teamCursor[0] = g_teamCursor[1] = 0;
        cursorBRow_ = 1;
        cursorBColumn_ = 0;
    }
    // Which teams may be picked, and the second pick's cursor.
    uint8_t (&available_)[kSelectableTeams] = Global<uint8_t[kSelectableTeams]>("g_teamAvailable");
    int16_t& cursorBRow_ = Global<int16_t>("g_teamCursorBRow");
    int16_t& cursorBColumn_ = Global<int16_t>("g_teamCursorBColumn");
};

TEST(TeamSelectGrades, GradeLineKeepsTheLetterAndCutsLongLabelsAtWholeCharacters) {
    const std::string gbk2 = "\xcb\xd9\xb6\xc8";  // two GBK characters, 4 bytes
    struct Case {
        std::string label;
        char grade;
        std::string expected;
    } cases[] = {
        {gbk2, 'S', gbk2 + "   S "},
        {"", '?', "   ? "},
        {"ABCDEFGHIJKLMN", 'A', "ABCDEFGHIJKLMN   A "},           // 14 bytes: exactly fits
        {"ABCDEFGHIJKLMNOPQRS", 'B', "ABCDEFGHIJKLMN   B "},      // cut to 14
        {"ABCDEFGHIJKLM" + gbk2, 'C', "ABCDEFGHIJKLM   C "},      // a character never split
        {gbk2 + gbk2 + gbk2 + gbk2, 'D', gbk2 + gbk2 + gbk2 + "\xcb\xd9   D "},
    };
    for (const Case& c : cases) {
        char line[20];
        std::memset(line, 'x', sizeof line);
        FormatGradeLine(line, sizeof line, c.label.c_str(), c.grade);
        EXPECT_EQ(std::string(line), c.expected) << "label " << c.label;
        EXPECT_LT(std::strlen(line), sizeof line);
    }
}

// The three grade letters of every team as the first pick shows them under its three labels,
// written out apart from the code's table; team 0, the hero's own, is ungraded.
TEST(TeamSelectGrades, EveryTeamShowsItsThreeGradeLetters) {
    if (!CoreTestDevice()) GTEST_SKIP() << "no OpenGL here";
    PutBack fonts{g_fonts};
    Font* font = CreateGameFont(g_device, "Arial", 16);
    ASSERT_NE(font, nullptr);
    for (Font*& f : g_fonts) f = font;
    g_traceOn = true;
    g_typewriterCount = 1000;  // every typed text whole
    const char* const labels[3] = {"Power", "Speed", "Skill"};
    for (int r = 0; r < 3; ++r) std::strcpy(g_pageWords[r], labels[r]);
    const char* const rows[3] = {"?ESDCBBAAS", "?EADDCCBAS", "?ESDDDBASS"};
    g_pickingFirstTeam = 1;
    for (int team = 0; team < 10; ++team) {
        g_teamAId = team;
        g_device->Clear(0xff000000, 1.0f, 0);
        g_device->BeginScene();
        DrawTeamGrades();
        g_device->EndScene();
        g_device->Present();
        for (int r = 0; r < 3; ++r) {
            const std::string line = std::string("text ") + labels[r] + "   " + rows[r][team] + "  at ";
            int shown = 0;  // the line and its shadow
            for (const std::string& d : TraceLastFrameDraws()) shown += d.rfind(line, 0) == 0;
            EXPECT_EQ(shown, 2) << "team " << team << ", grade row " << r;
        }
    }
    ReleaseGameFont(font);
}

TEST(TeamSelectAvailability, FriendlyMatchOpensTeamsByChapter) {
    uint8_t (&available)[kSelectableTeams] = Global<uint8_t[kSelectableTeams]>("g_teamAvailable");
    struct Case {
        int chapter;
        const char* open;  // teams 0 to 9
    } cases[] = {
        {4, "1101000000"}, {5, "1101100000"}, {6, "1101110000"}, {7, "1101111000"},
        {8, "1101111100"}, {2, "1101111110"}, {9, "1111111110"},
    };
    g_exhibitionMatch = 0;
    g_friendlyMatch = 1;
    for (const Case& c : cases) {
        std::memset(available, 1, sizeof available);
        g_chapterId = c.chapter;
        SetAvailableTeams();
        std::string got;
        for (uint8_t a : available) got += a ? '1' : '0';
        EXPECT_EQ(got, c.open) << "chapter " << c.chapter;
    }
    // Chapters 1 and 3 have no friendly match: the other teams keep what they had, but team 9
    // is never open.
    std::memset(available, 0, sizeof available);
    available[5] = 1;
    g_chapterId = 3;
    SetAvailableTeams();
    EXPECT_EQ(available[5], 1);
    EXPECT_EQ(available[2], 0);
    EXPECT_EQ(available[3], 1);
}

TEST(TeamSelectAvailability, ExhibitionOpensAllAndNoKindLeavesTheTable) {
    uint8_t (&available)[kSelectableTeams] = Global<uint8_t[kSelectableTeams]>("g_teamAvailable");
    g_friendlyMatch = 0;
    g_exhibitionMatch = 1;
    std::memset(available, 0, sizeof available);
    SetAvailableTeams();
    for (uint8_t a : available) EXPECT_EQ(a, 1);
    g_exhibitionMatch = 0;
    available[4] = 0;
    SetAvailableTeams();
    EXPECT_EQ(available[4], 0);
}

TEST_F(TeamSelectInput, HoverFollowsStrictBandsAndSoundsEachChange) {
    struct Case {
        int x, y;
        int row, column;
        Sounds sounds;
    } steps[] = {
        {180, 420, 0, 0, {}},                                        // already there
        {280, 420, 0, 1, {Played(kSoundTick)}},                      // next column
        {228, 420, 0, 1, {}},                                        // column gap 227 to 230
        {227, 420, 0, 1, {}},                                        // the edge is outside
        {228, 520, 1, 1, {Played(kSoundTick)}},                      // row band with x in a gap: row only
        {380, 470, 1, 1, {}},                                        // row gap 467 to 474
        {380, 371, 1, 1, {}},                                        // edge of row 0
        {580, 372, 0, 4, {Played(kSoundTick), Played(kSoundTick)}},  // row and column in one frame
        {629, 500, 1, 4, {Played(kSoundTick)}},                      // x past the last column
        {100, 300, 1, 4, {}},                                        // above the grid
    };
    for (const Case& s : steps) {
        Mouse(s.x, s.y);
        UpdateTeamSelectFirst();
        EXPECT_EQ(g_teamCursor[0], s.row) << s.x << "," << s.y;
        EXPECT_EQ(g_teamCursor[1], s.column) << s.x << "," << s.y;
        EXPECT_EQ(Heard(), s.sounds) << s.x << "," << s.y;
    }
    EXPECT_EQ(g_fading, 0);
}

TEST_F(TeamSelectInput, FirstPickTakesAnAvailableTeamOnlyWhenTheMouseIsOnIt) {
    // A click in a gap consumes the press and picks nothing.
    Mouse(228, 420);
    g_leftButton = 1;
    UpdateTeamSelectFirst();
    EXPECT_EQ(g_pickingFirstTeam, 1);
    EXPECT_EQ(g_leftClickArmed, 0);
    // Held and moved onto a team: the first pick does not take it.
    Mouse(380, 420);
    UpdateTeamSelectFirst();
    EXPECT_EQ(g_pickingFirstTeam, 1);
    Heard();
    g_leftButton = 0;
    UpdateTeamSelectFirst();
    EXPECT_EQ(g_leftClickArmed, 1);
    // An unavailable team consumes the press too.
    available_[2] = 0;
    g_leftButton = 1;
    UpdateTeamSelectFirst();
    EXPECT_EQ(g_pickingFirstTeam, 1);
    EXPECT_EQ(g_leftClickArmed, 0);
    EXPECT_EQ(Heard(), Sounds{});
    g_leftButton = 0;
    UpdateTeamSelectFirst();
    available_[2] = 1;
    g_leftButton = 1;
    UpdateTeamSelectFirst();
    EXPECT_EQ(g_pickingFirstTeam, 0);
    EXPECT_EQ(Heard(), Sounds{Played(kSoundPick)});
    EXPECT_EQ(g_fading, 0);
}

TEST_F(TeamSelectInput, RightButtonInTheFirstPickGoesBackToTheTitle) {
    g_rightButton = 1;
    UpdateTeamSelectFirst();
    EXPECT_EQ(g_fading, 1);
    EXPECT_EQ(g_nextToken, 1);
    EXPECT_EQ(g_rightClickArmed, 0);
    EXPECT_EQ(Heard(), Sounds{});
}

TEST_F(TeamSelectInput, HelpButtonOpensTheControlsHelpWithoutASound) {
    Mouse(728, 56);
    g_leftButton = 1;
    UpdateTeamSelectFirst();
    EXPECT_EQ(g_nextToken, 201);
    EXPECT_EQ(g_fading, 1);
    EXPECT_EQ(Heard(), Sounds{});
    // Its rectangle is strict.
    Reset();
    Mouse(704, 56);
    g_leftButton = 1;
    UpdateTeamSelectFirst();
    EXPECT_EQ(g_fading, 0);
}

TEST_F(TeamSelectInput, SecondPickHeldButtonPicksOnReachingAnAvailableTeam) {
    g_pickingFirstTeam = 0;
    available_[6] = 0;
    Mouse(300, 470);  // row gap
    g_leftButton = 1;
    UpdateTeamSelectSecond();
    EXPECT_EQ(g_fading, 0);
    EXPECT_EQ(g_leftClickArmed, 1);  // a press elsewhere leaves the latch set
    Mouse(280, 520);                 // team 6, not available
    UpdateTeamSelectSecond();
    EXPECT_EQ(g_fading, 0);
    Heard();
    Mouse(380, 520);  // team 7
    UpdateTeamSelectSecond();
    EXPECT_EQ(g_fading, 1);
    EXPECT_EQ(g_nextToken, 3);
    EXPECT_EQ(g_leftClickArmed, 0);
    EXPECT_EQ(Heard(), (Sounds{Played(kSoundTick), Played(kSoundPick)}));
    EXPECT_EQ(cursorBRow_ * 5 + cursorBColumn_, 7);
}

TEST_F(TeamSelectInput, RightButtonInTheSecondPickReturnsToTheFirstInAnExhibition) {
    g_pickingFirstTeam = 0;
    g_teamCursor[0] = 0;
    g_teamCursor[1] = 3;
    g_teamAId = 3;
    Mouse(480, 520);
    g_rightButton = 1;
    UpdateTeamSelectSecond();
    EXPECT_EQ(g_pickingFirstTeam, 1);
    EXPECT_EQ(g_fading, 0);
    EXPECT_EQ(g_rightClickArmed, 0);
    EXPECT_EQ(g_teamCursor[0], 0);
    EXPECT_EQ(g_teamCursor[1], 3);
    EXPECT_EQ(g_teamAId, 3);
    // The same held press is not seen again by the first pick.
    UpdateTeamSelectFirst();
    EXPECT_EQ(g_fading, 0);
}

TEST_F(TeamSelectInput, RightButtonInAFriendlyMatchReturnsToTheHub) {
    g_exhibitionMatch = 0;
    g_friendlyMatch = 1;
    g_pickingFirstTeam = 0;
    g_rightButton = 1;
    UpdateTeamSelectSecond();
    EXPECT_EQ(g_nextToken, 50);
    EXPECT_EQ(g_fading, 1);
    EXPECT_EQ(g_rightClickArmed, 1);
    EXPECT_EQ(Heard(), Sounds{});
}

// ---- Team setup ----

class TeamSetupInput : public ScreenInputTest {
protected:
    void Reset() override {
        ScreenInputTest::Reset();
        for (int i = 0; i < 10; ++i) g_lineupA[i] = 20 + i;
        rosterCursor_ = 0;
        swapPending_ = 0;
        g_formationA = 1;
        helpShown_ = 0;
    }
    // One frame of the screen's input with the mouse at a row of the roster.
    void HoverRow(int row) { Mouse(100, 144 + 40 * row); }
    void Frame() {
        UpdateTeamSetupInput();
        UpdateTeamSetupHelpHover();
    }
    void Click() {
        g_leftButton = 1;
        Frame();
        g_leftButton = 0;
        Frame();
    }
    void Press(int key) {
        g_keyDown[key] = 1;
        Frame();
        g_keyDown[key] = 0;
        Frame();
    }
    // The roster's cursor and swap mark, and the stat help panel.
    int32_t& rosterCursor_ = Global<int32_t>("g_rosterCursor");
    uint8_t& swapPending_ = Global<uint8_t>("g_swapPending");
    int32_t& swapRow_ = Global<int32_t>("g_swapRow");
    int32_t& swapCharacter_ = Global<int32_t>("g_swapCharacter");
    uint8_t& helpShown_ = Global<uint8_t>("g_setupHelpShown");
    int32_t& helpRow_ = Global<int32_t>("g_setupHelpRow");
    int32_t& helpX_ = Global<int32_t>("g_setupHelpX");
    int32_t& helpY_ = Global<int32_t>("g_setupHelpY");
    float& helpAlpha_ = Global<float>("g_setupHelpAlpha");
};

TEST_F(TeamSetupInput, MarkingRowTwoAndChoosingRowSevenSwapsThem) {
    HoverRow(2);
    Click();
    EXPECT_EQ(swapPending_, 1);
    EXPECT_EQ(swapRow_, 2);
    EXPECT_EQ(swapCharacter_, 22);
    HoverRow(7);
    Click();
    EXPECT_EQ(swapPending_, 0);
    EXPECT_EQ(g_lineupA[2], 27);
    EXPECT_EQ(g_lineupA[7], 22);
    const Sounds expected = {Played(kSoundTick), Played(kSoundPick), Played(kSoundTick), Played(kSoundPick)};
    EXPECT_EQ(Heard(), expected);
}

TEST_F(TeamSetupInput, ChoosingTheMarkedRowAgainChangesNothing) {
    HoverRow(4);
    Click();
    g_keyDown[kKeyEnter] = 1;  // a click's mark completed by Enter
    Frame();
    EXPECT_EQ(swapPending_, 0);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(g_lineupA[i], 20 + i);
    g_keyDown[kKeyEnter] = 0;
    Frame();
    // Enter marks, a click completes.
    Press(kKeyEnter);
    EXPECT_EQ(swapPending_, 1);
    HoverRow(9);
    Click();
    EXPECT_EQ(g_lineupA[4], 29);
    EXPECT_EQ(g_lineupA[9], 24);
}

TEST_F(TeamSetupInput, FormationCyclesByButtonAndF1AlsoWithAMarkPending) {
    std::vector<int> seen;
    Mouse(500, 30);
    for (int i = 0; i < 3; ++i) {
        Click();
        seen.push_back(g_formationA);
    }
    swapPending_ = 1;
    for (int i = 0; i < 4; ++i) {
        Press(kKeyF1);
        seen.push_back(g_formationA);
    }
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 5, 6, 1, 2}));
    // Held F1 steps once.
    g_keyDown[kKeyF1] = 1;
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(g_formationA, 3);
    EXPECT_EQ(g_fading, 0);
}

TEST_F(TeamSetupInput, BackspaceAndRightButtonGoBack) {
    struct Case {
        uint8_t chapterMatch;
        bool right;
        int token;
    } cases[] = {{0, false, 2}, {1, false, 50}, {0, true, 2}, {1, true, 50}};
    for (const Case& c : cases) {
        Reset();
        g_chapterMatch = c.chapterMatch;
        if (c.right)
            g_rightButton = 1;
        else
            g_keyDown[kKeyBackspace] = 1;
        Frame();
        EXPECT_EQ(g_fading, 1);
        EXPECT_EQ(g_nextToken, c.token);
        EXPECT_EQ(Heard(), Sounds{Played(kSoundBack)});
        g_rightButton = 0;
    }
}

TEST_F(TeamSetupInput, GoingBackIsBlockedAtHalfTimeWithAMarkAndInALanGame) {
    enum Block { kHalfTime, kMark, kLan };
    for (Block b : {kHalfTime, kMark, kLan}) {
        Reset();
        if (b == kHalfTime) g_halfFlags.halfTime = true;
        if (b == kMark) swapPending_ = 1;
        if (b == kLan) g_lanHost = true;
        g_keyDown[kKeyBackspace] = 1;
        g_rightButton = 1;
        for (int i = 0; i < 3; ++i) Frame();
        EXPECT_EQ(g_fading, 0) << b;
        EXPECT_EQ(Heard(), Sounds{}) << b;
        g_rightButton = 0;
    }
}

TEST_F(TeamSetupInput, ABlockedBackspaceHeldActsOnceTheMarkIsDone) {
    swapPending_ = 1;
    swapRow_ = 0;
    swapCharacter_ = 20;
    g_keyDown[kKeyBackspace] = 1;
    Frame();
    EXPECT_EQ(g_fading, 0);
    swapPending_ = 0;
    Frame();
    EXPECT_EQ(g_fading, 1);
    EXPECT_EQ(g_nextToken, 2);
}

TEST_F(TeamSetupInput, StartLeadsToTheMatchAndEndsAHalfTimeStop) {
    struct Case {
        bool halfTime, lanClient, byO;
        int token;
    } cases[] = {
        {false, false, false, 10}, {true, false, false, 10}, {false, true, false, -10}, {true, false, true, 10},
    };
    for (const Case& c : cases) {
        Reset();
        g_halfFlags.halfTime = c.halfTime;
        g_lanClient = c.lanClient;
        if (c.byO) {
            g_keyDown[kKeyO] = 1;
            Frame();
        } else {
            Mouse(300, 30);
            Heard();
            g_leftButton = 1;
            Frame();
        }
        EXPECT_EQ(g_fading, 1);
        EXPECT_EQ(g_nextToken, c.token);
        EXPECT_FALSE(g_halfFlags.halfTime);
        EXPECT_EQ(g_firstHalf, !c.halfTime);
        EXPECT_EQ(Heard(), Sounds{Played(kSoundConfirm)});
        g_keyDown[kKeyO] = 0;
    }
}

TEST_F(TeamSetupInput, AMarkPendingBlocksStartingButNotHelpOrLan) {
    swapPending_ = 1;
    Mouse(300, 30);
    Click();
    g_keyDown[kKeyO] = 1;
    Frame();
    EXPECT_EQ(g_fading, 0);
    g_keyDown[kKeyO] = 0;
    Frame();
    g_lanHost = true;
    Mouse(140, 560);
    Click();
    EXPECT_EQ(g_nextToken, 400);
    EXPECT_EQ(Heard(), Sounds{});
    g_fading = 0;
    Mouse(728, 56);
    Click();
    EXPECT_EQ(g_nextToken, 201);
    EXPECT_EQ(Heard(), Sounds{Played(kSoundWhistle)});
}

TEST_F(TeamSetupInput, LanButtonDoesNothingOutsideALanGame) {
    Mouse(140, 560);
    Click();
    EXPECT_EQ(g_fading, 0);
}

// In a LAN game each side keeps one mark on both machines: team setup shows the host its own
// side under the host's mark and the client its own side under the client's, the marks their
// lobbies and their kits show; an exhibition shows team A's own.
TEST_F(TeamSetupInput, EachMachineSeesItsOwnSideUnderTheMarkItPlaysUnder) {
    struct Case {
        const char* who;
        bool host, client;
        int32_t teamA;
        const char* mark;
    } cases[] = {
        {"the host", true, false, kLanOwnTeam, "ui/team3.dds"},
        {"the client", false, true, kLanOwnTeam, "ui/team10.dds"},
        {"an exhibition with the Lions", false, false, 1, "ui/team2.dds"},
    };
    for (const Case& c : cases) {
        g_lanHost = c.host;
        g_lanClient = c.client;
        g_teamAId = c.teamA;
        const char* mark = TeamPictureFile(TeamSetupMarkTeam());
        EXPECT_STREQ(mark ? mark : "(none)", c.mark) << c.who;
    }
}

// The nine hover areas over the stat labels (every edge strict) and where each puts the panel.
TEST_F(TeamSetupInput, HelpHoverPlacesThePanelOverEachStatLabel) {
    struct Area {
        int left, right, top, bottom;  // exclusive bounds
        int px, py;
    } areas[9] = {
        {370, 405, 125, 140, 55, 70},  {370, 405, 155, 170, 55, 56},  {370, 405, 185, 200, 55, 42},
        {370, 405, 215, 230, 55, 27},  {370, 405, 245, 260, 55, 13},  {520, 555, 125, 140, 125, 70},
        {520, 555, 155, 170, 125, 56}, {520, 555, 185, 200, 125, 42}, {520, 555, 215, 230, 125, 27},
    };
    for (int stat = 0; stat < 9; ++stat) {
        const Area& a = areas[stat];
        for (auto [x, y] : {std::pair{a.left + 1, a.top + 1}, {a.right - 1, a.bottom - 1}, {(a.left + a.right) / 2, (a.top + a.bottom) / 2}}) {
            Mouse(x, y);
            UpdateTeamSetupHelpHover();
            EXPECT_EQ(helpShown_, 1) << x << "," << y;
            EXPECT_EQ(helpRow_, 3 * stat) << x << "," << y;
            EXPECT_EQ(helpX_, a.px) << x << "," << y;
            EXPECT_EQ(helpY_, a.py) << x << "," << y;
        }
        for (auto [x, y] : {std::pair{a.left, a.top + 1}, {a.right, a.top + 1}, {a.left + 1, a.top}, {a.left + 1, a.bottom}}) {
            Mouse(x, y);
            UpdateTeamSetupHelpHover();
            EXPECT_EQ(helpShown_, 0) << "on the edge " << x << "," << y;
        }
    }
    // The right column has no fifth band.
    Mouse(530, 250);
    UpdateTeamSetupHelpHover();
    EXPECT_EQ(helpShown_, 0);
}

TEST_F(TeamSetupInput, HelpPanelFadesInFromZeroOnlyWhenItAppears) {
    Mouse(380, 130);
    helpAlpha_ = 0.7f;
    UpdateTeamSetupHelpHover();
    EXPECT_EQ(helpAlpha_, 0.0f);
    helpAlpha_ = 0.5f;
    Mouse(530, 160);  // moving to another label keeps the fade
    UpdateTeamSetupHelpHover();
    EXPECT_EQ(helpAlpha_, 0.5f);
}

// The label targets of the six formations, written out apart from the code's table (x then y for
// slots 0 to 5). From (570, 496) each label glides 4 pixels a frame and rests on its target,
// or 2 pixels below it where the distance is no multiple of 4.
TEST(TeamSetupDiagram, LabelsGlideFourPixelsAFrameToEachFormationsPlaces) {
    const int targets[6][6][2] = {
        {{670, 446}, {670, 546}, {570, 496}, {470, 446}, {470, 546}, {380, 496}},
        {{670, 446}, {670, 496}, {670, 546}, {570, 496}, {470, 496}, {380, 496}},
        {{670, 496}, {570, 446}, {570, 496}, {570, 546}, {470, 496}, {380, 496}},
        {{670, 496}, {570, 496}, {470, 446}, {470, 496}, {470, 546}, {380, 496}},
        {{670, 496}, {570, 446}, {570, 546}, {470, 446}, {470, 546}, {380, 496}},
        {{670, 446}, {670, 546}, {570, 446}, {570, 546}, {470, 496}, {380, 496}},
    };
    auto rest = [](int from, int target) { return (target - from) % 4 == 0 ? target : target - 2; };
    int32_t (&labelX)[6] = Global<int32_t[6]>("g_formationLabelX");
    int32_t (&labelY)[6] = Global<int32_t[6]>("g_formationLabelY");
    for (int formation = 1; formation <= 6; ++formation) {
        g_formationA = formation;
        for (int i = 0; i < 6; ++i) {
            labelX[i] = 570;
            labelY[i] = 496;
        }
        DrawFormationDiagram();
        for (int i = 0; i < 6; ++i) {  // one frame: one step of 4 toward each target
            const int* t = targets[formation - 1][i];
            const int dx = t[0] > 570 ? 4 : t[0] < 570 ? -4 : 0, dy = t[1] > 496 ? 4 : t[1] < 496 ? -4 : 0;
            EXPECT_EQ(labelX[i], 570 + dx) << "formation " << formation << " slot " << i;
            EXPECT_EQ(labelY[i], 496 + dy) << "formation " << formation << " slot " << i;
        }
        for (int f = 0; f < 100; ++f) DrawFormationDiagram();
        for (int i = 0; i < 6; ++i) {
            const int* t = targets[formation - 1][i];
            EXPECT_EQ(labelX[i], rest(570, t[0])) << "formation " << formation << " slot " << i;
            EXPECT_EQ(labelY[i], rest(496, t[1])) << "formation " << formation << " slot " << i;
        }
    }
}

TEST(TeamSetupDiagram, SelectedLabelBlinksInStepsOf25) {
    int32_t& labelBlink = Global<int32_t>("g_labelBlink");
    labelBlink = 225;
    DrawFormationDiagram();
    EXPECT_EQ(labelBlink, 250);
    DrawFormationDiagram();
    EXPECT_EQ(labelBlink, 0);
}

// A skill id read from a damaged save names no row of the tables: the member shows the
// "none" row instead of text from past the table.
TEST(TeamSetupStats, SkillIdsOutsideTheTablesShowTheNoSkillRows) {
    if (!CoreTestDevice()) GTEST_SKIP() << "no OpenGL here";
    PutBack fonts{g_fonts};
    Font* font = CreateGameFont(g_device, "Arial", 16);
    ASSERT_NE(font, nullptr);
    g_fonts[0] = g_fonts[2] = font;
    g_traceOn = true;
    std::strcpy(g_specialShotNames[10], "NoShot");
    std::strcpy(g_normalSkillNames[10], "NoSkill");
    std::strcpy(g_keeperSkillNames[4], "NoKeeper");
    g_lineupA[0] = 0;
    Global<int32_t>("g_rosterCursor") = 0;
    g_characters[0].specialShot = 500;
    g_characters[0].normalSkill = -3;
    g_characters[0].keeperSkill = 11;
    g_typewriterCount = 1000;  // every typed text whole
    g_device->Clear(0xff000000, 1.0f, 0);
    g_device->BeginScene();
    DrawStatPanel();
    g_device->EndScene();
    g_device->Present();
    const std::vector<std::string>& draws = TraceLastFrameDraws();
    auto drawn = [&](const std::string& text) {
        for (const std::string& d : draws)
            if (d.rfind("text " + text + " at ", 0) == 0) return true;
        return false;
    };
    EXPECT_TRUE(drawn("NoShot"));
    EXPECT_TRUE(drawn("NoSkill"));
    EXPECT_TRUE(drawn("NoKeeper"));
    ReleaseGameFont(font);
}

// ---- The skill-name pages ----

TEST(SkillNames, PagesAreReadWithTheirBlanks) {
    ScopedWorkDir dir(std::string(VN_FIXTURE_DIR) + "/frontend_teams");
    ASSERT_TRUE(dir.ok());
    LoadSkillNames();
    EXPECT_STREQ(g_specialShotNames[0], "Shot%c0");  // special shots keep their "%c"
    EXPECT_STREQ(g_specialShotNames[10], "none");
    for (int r = 0; r < 10; ++r)
        EXPECT_EQ(std::string(g_normalSkillNames[r]), "N " + std::to_string(r) + " x") << r;
    EXPECT_STREQ(g_normalSkillNames[10], "N%c10%cx");
    EXPECT_STREQ(g_keeperSkillNames[0], "K 0 x");
    EXPECT_STREQ(g_keeperSkillNames[1], "K 1 x");
    EXPECT_STREQ(g_keeperSkillNames[2], "K%c2%cx");
    EXPECT_STREQ(g_keeperSkillNames[3], "K 3 x");
    EXPECT_STREQ(g_keeperSkillNames[4], "Knone");
}

TEST(SkillNames, MissingPagesLeaveEmptyRows) {
    ScopedWorkDir dir(std::string(VN_FIXTURE_DIR) + "/zef");
    ASSERT_TRUE(dir.ok());
    LoadSkillNames();
    for (int r = 0; r < 11; ++r) {
        EXPECT_STREQ(g_specialShotNames[r], "");
        EXPECT_STREQ(g_keeperSkillNames[r], "");
    }
}

}  // namespace

// ---- The road through the running game (the headless runner) ----

namespace {

std::string ShotPath(const std::string& name) {
    return "/tmp/vn-teams-" + std::to_string(getpid()) + "-" + name + ".png";
}

// From start-up through the logos and the title's exhibition item to team select's first pick.
const std::string kToTeamSelect = std::string(kRoadToTeamSelect) + "sounds\n";

// On to team setup with team 3 against team 9. Team A is the team the cursor showed on the
// frame before the click, so the mouse rests on it first.
const std::string kToTeamSetup = kToTeamSelect +
    "mouse 480 420\nframes 1\nclick 480 420\n"
    "click 580 520\n"
    "until g_token == 3 max 100\n"
    "until g_fading == 0 max 100\n"
    "frames 1\n"
    "sounds\n";

// A marked block of the sound trace: the script prints g_framesRun, then its sounds.
const std::string kSoundBlock = "print g_framesRun\nsounds\n";

// The sounds played in the k-th marked block (music calls left out).
Sounds SoundBlock(const HeadlessRun& r, int k) {
    Sounds out;
    int block = -1;
    bool on = false;
    for (const std::string& l : r.lines) {
        if (l.rfind("g_framesRun=", 0) == 0) {
            on = ++block == k;
            continue;
        }
        if (!on) continue;
        const bool sound = l.rfind("play ", 0) == 0 || l.rfind("stop", 0) == 0 || l.rfind("track", 0) == 0 ||
                           l.rfind("load ", 0) == 0;
        if (!sound) break;
        if (l.rfind("play ", 0) == 0) out.push_back(l);
    }
    return out;
}

bool Pinkish(Rgb c) { return c.r > 150 && c.b > c.g + 20; }
bool Greenish(Rgb c) { return c.g > c.r + 30 && c.g > c.b + 30; }
bool Goldish(Rgb c) { return c.r > 180 && c.g > 130 && c.b < 120; }

}  // namespace

TEST(TeamSelectRun, FirstPickFollowsTheBandsPicksATeamAndTheRightButtonComesBack) {
    const std::string first = ShotPath("first"), second = ShotPath("second");
    HeadlessRun r = RunHeadless(kToTeamSelect +
                                "mouse 480 420\nframes 1\nprint g_teamCursor[1]\n" + kSoundBlock +
                                "mouse 480 470\nframes 1\nmouse 428 520\nframes 1\n"
                                "print g_teamCursor[0] g_teamCursor[1]\n" + kSoundBlock +
                                "mouse 480 420\nframes 20\nscreenshot " + first + "\n"
                                "click 480 420\nprint g_pickingFirstTeam g_teamAId\n" + kSoundBlock +
                                "print g_teamBId\nmouse 180 520\nframes 20\nscreenshot " + second + "\n"
                                "sounds\nrclick 300 300\nprint g_pickingFirstTeam g_teamAId g_token g_fading\n"
                                "click 728 56\nprint g_nextToken g_fading\n" + kSoundBlock);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.Value("g_teamCursor[1]"), "3") << r.output;
    EXPECT_EQ(SoundBlock(r, 0), (Sounds{Played(kSoundTick)}));
    EXPECT_EQ(r.Value("g_teamCursor[0]"), "1");  // the row band moved the row with x in a gap
    EXPECT_EQ(SoundBlock(r, 1), (Sounds{Played(kSoundTick)}));
    // The second pick's cursor takes over the hover at once: from team 5 onto team 3.
    EXPECT_EQ(SoundBlock(r, 2), (Sounds{Played(kSoundTick), Played(kSoundPick), Played(kSoundTick), Played(kSoundTick)}));
    EXPECT_EQ(r.Value("g_teamBId"), "3");
    EXPECT_EQ(r.Value("g_pickingFirstTeam"), "1");
    EXPECT_EQ(r.Value("g_teamAId"), "3");
    EXPECT_EQ(r.Value("g_token"), "2");
    EXPECT_EQ(r.Value("g_nextToken"), "201");
    EXPECT_EQ(SoundBlock(r, 3), Sounds{});

    // The first pick: team 3's mark in its cell, its mark large in team A's panel, team B's
    // panel still the locked placeholder.
    Screenshot a, b;
    ASSERT_TRUE(a.Load(first)) << first;
    ASSERT_TRUE(b.Load(second)) << second;
    EXPECT_TRUE(Pinkish(a.At(480, 446))) << "team 3's mark in the grid";
    EXPECT_TRUE(Pinkish(a.At(193, 211))) << "team 3's mark in team A's panel";
    EXPECT_FALSE(Pinkish(a.At(555, 211)) || Greenish(a.At(555, 211))) << "team B's panel before the second pick";
    // The second pick: team B's panel shows team 5 under the cursor.
    EXPECT_TRUE(Greenish(b.At(555, 211))) << "team 5's mark in team B's panel";
    EXPECT_TRUE(Pinkish(b.At(193, 211)));
    std::remove(first.c_str());
    std::remove(second.c_str());
}

TEST(TeamSelectRun, HoldingTheButtonOntoATeamPicksTheOpponentAndTeamSetupBuildsTheLineUps) {
    HeadlessRun r = RunHeadless(kToTeamSelect +
                                "mouse 480 420\nframes 1\nclick 480 420\n"
                                "mouse 580 470\nldown\nframes 3\nprint g_fading\n"
                                "mouse 580 520\nframes 1\nprint g_nextToken g_fading\nlup\n"
                                "until g_token == 3 max 100\nuntil g_fading == 0 max 100\nframes 20\n"
                                "print g_teamAId g_teamBId g_lineupA g_lineupB g_characters[20].teamAHp "
                                "g_characters[20].teamAMp g_characters[80].teamBHp g_formationLabelX[5]\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("g_fading=0\n"), std::string::npos) << "a press in a gap picks nothing";
    EXPECT_EQ(r.Value("g_nextToken"), "3");
    EXPECT_EQ(r.Value("g_teamAId"), "3");
    EXPECT_EQ(r.Value("g_teamBId"), "9");
    EXPECT_EQ(r.Value("g_lineupA"), "20 21 22 23 24 25 26 27 28 29");
    EXPECT_EQ(r.Value("g_lineupB"), "80 81 82 83 84 85 86 87 88 89");
    EXPECT_EQ(r.Value("g_characters[20].teamAHp"), "15600");  // stamina 39 x 400
    const int mp = std::atoi(r.Value("g_characters[20].teamAMp").c_str());
    EXPECT_TRUE(mp >= 0 && mp <= 10000) << mp;
    EXPECT_NE(r.Value("g_characters[80].teamBHp"), "0");
    EXPECT_EQ(r.Value("g_formationLabelX[5]"), "378");  // glided from 570, resting 2 below 380
}

TEST(TeamSetupRun, SwapsCyclesTheFormationShowsHelpAndGoesBack) {
    const std::string shot = ShotPath("setup");
    HeadlessRun r = RunHeadless(kToTeamSetup +
                                "click 100 224\nprint g_swapPending g_swapRow\n"
                                "click 100 424\nprint g_lineupA[2] g_lineupA[7]\n"
                                "click 100 304\nclick 100 304\nprint g_lineupA[4]\n" + kSoundBlock +
                                "click 500 30\npress 112\nprint g_formationA\n"
                                "mouse 380 130\nframes 12\nprint g_setupHelpShown g_setupHelpRow\ndraws\n"
                                "screenshot " + shot + "\n"
                                "sounds\npress 8\nprint g_nextToken\n" + kSoundBlock +
                                "until g_token == 2 max 100\nprint g_pickingFirstTeam\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.Value("g_swapRow"), "2");
    EXPECT_EQ(r.Value("g_lineupA[2]"), "27");
    EXPECT_EQ(r.Value("g_lineupA[7]"), "22");
    EXPECT_EQ(r.Value("g_lineupA[4]"), "24");  // marked and chosen again: unchanged
    EXPECT_EQ(r.Value("g_swapPending"), "1");  // the first print, after the mark
    const Sounds swaps = {Played(kSoundTick), Played(kSoundPick), Played(kSoundTick), Played(kSoundPick), Played(kSoundTick), Played(kSoundPick), Played(kSoundPick)};
    EXPECT_EQ(SoundBlock(r, 0), swaps);
    EXPECT_EQ(r.Value("g_formationA"), "3");
    EXPECT_EQ(r.Value("g_setupHelpShown"), "1");
    EXPECT_EQ(r.Value("g_setupHelpRow"), "0");
    EXPECT_TRUE(r.HasLine("sprite UI/unit_P.zef slot -1 pos 5.5 7 -4 alpha 1")) << r.output;
    EXPECT_EQ(r.Value("g_nextToken"), "2");
    EXPECT_EQ(SoundBlock(r, 1), Sounds{Played(kSoundBack)});
    EXPECT_EQ(r.Value("g_pickingFirstTeam"), "0");  // back to the second pick

    Screenshot s;
    ASSERT_TRUE(s.Load(shot)) << shot;
    EXPECT_TRUE(Goldish(s.At(60, 304))) << "the cursor row's bar is lit (row 4, the last one chosen)";
    EXPECT_TRUE(Goldish(s.At(615, 150))) << "the help panel over the stats";
    std::remove(shot.c_str());
}
