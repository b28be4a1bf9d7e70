// The shell's input rules and frame pacing, driven directly through WndProc and RunFrame.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/app.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/gfx.h"
#include "platform/window.h"
#include "tests/core_test_device.h"
#include "tests/test_globals.h"

namespace {

// Calls the window procedure directly, past the message queue, so the effect on the globals can be
// checked on the next line.
intptr_t Send(uint32_t msg, uintptr_t w = 0, intptr_t l = 0) { return WndProc(msg, w, l); }
// Packs x into the low 16 bits and y into the high 16, the layout of a mouse message: (799, 599)
// becomes 599 * 65536 + 799 = 39256863.
intptr_t MouseAt(int x, int y) { return (intptr_t)((y << 16) | x); }

class ShellInput : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(g_keyDown, 0, sizeof g_keyDown);
        g_leftButton = g_rightButton = g_doubleClick = 0;
        g_developerMode = 0;
        overlayOn_ = 0;
        g_token = 1;
        // Drain anything a previous test queued (a quit message).
        Msg m;
        while (PeekMessageRemove(&m)) {
        }
    }
    bool QuitPosted() {
        Msg m;
        bool quit = false;
        while (PeekMessageRemove(&m)) quit |= m.message == kMsgQuit;
        return quit;
    }
    uint8_t& overlayOn_ = Global<uint8_t>("g_debugOverlayOn");
};

TEST_F(ShellInput, KeysSetAndClearTheirFlagsAndOthersAreIgnored) {
    struct {
        uintptr_t vk;
        int index;
    } keys[] = {{38, kKeyUp},       {40, kKeyDown},     {37, kKeyLeft},    {39, kKeyRight},
                {88, kKeyX},        {89, kKeyY},        {90, kKeyZ},       {67, kKeyC},
                {86, kKeyV},        {112, kKeyF1},      {113, kKeyF2},     {13, kKeyEnter},
                {8, kKeyBackspace}, {96, kKeyNumpad0},  {97, kKeyNumpad1}, {99, kKeyNumpad3},
                {116, kKeyF5},      {117, kKeyF6},      {79, kKeyO}};
    for (auto k : keys) {
        EXPECT_EQ(Send(kMsgKeyDown, k.vk), 0);
        EXPECT_EQ(g_keyDown[k.index], 1) << "key " << k.vk;
        Send(kMsgKeyUp, k.vk);
        EXPECT_EQ(g_keyDown[k.index], 0) << "key " << k.vk;
    }
    // The whole table is compared, so a key that wrongly set some other key's flag would be
    // noticed too.
    uint8_t before[kKeyCount];
    std::memcpy(before, g_keyDown, sizeof before);
    Send(kMsgKeyDown, 65);  // A is not a game key
    EXPECT_EQ(std::memcmp(before, g_keyDown, sizeof before), 0);
}

TEST_F(ShellInput, MouseMoveTakesUnsignedHalvesOfTheParameter) {
    Send(kMsgMouseMove, 0, MouseAt(799, 599));
    EXPECT_EQ(g_mouseX, 799);
    EXPECT_EQ(g_mouseY, 599);
}

TEST_F(ShellInput, DoubleClickSetsItsFlagButNotTheButton) {
    Send(kMsgLButtonDown);
    Send(kMsgLButtonUp);
    Send(kMsgLButtonDblClk);  // the second press arrives only as this
    EXPECT_EQ(g_leftButton, 0);
    EXPECT_EQ(g_doubleClick, 1);
    Send(kMsgLButtonUp);
    Send(kMsgLButtonDown);
    Send(kMsgLButtonUp);
    EXPECT_EQ(g_doubleClick, 1) << "only the screens that use it clear it";
}

TEST_F(ShellInput, MouseStandsForKeysByToken) {
    // Tokens 50 and 78 sit just outside 51 and 77, where the left button does stand for Enter, and
    // 11 lies between the right-button tokens 10 and 12. These neighbours catch a limit that is
    // off by one.
    struct Case {
        int32_t token;
        uint32_t down, up;
        int key;
        bool maps;
    } cases[] = {
        {51, kMsgLButtonDown, kMsgLButtonUp, kKeyEnter, true},
        {77, kMsgLButtonDown, kMsgLButtonUp, kKeyEnter, true},
        {50, kMsgLButtonDown, kMsgLButtonUp, kKeyEnter, false},
        {78, kMsgLButtonDown, kMsgLButtonUp, kKeyEnter, false},
        {10, kMsgRButtonDown, kMsgRButtonUp, kKeyEnter, true},
        {12, kMsgRButtonDown, kMsgRButtonUp, kKeyEnter, true},
        {13, kMsgRButtonDown, kMsgRButtonUp, kKeyEnter, true},
        {-10, kMsgRButtonDown, kMsgRButtonUp, kKeyEnter, true},
        {11, kMsgRButtonDown, kMsgRButtonUp, kKeyEnter, false},
        {100, kMsgRButtonDown, kMsgRButtonUp, kKeyV, true},
        {1, kMsgRButtonDown, kMsgRButtonUp, kKeyV, false},
    };
    // The token is set before the press because the mapping is chosen when the message arrives.
    // After the release the key must be up whether or not the press was mapped.
    for (const Case& c : cases) {
        g_token = c.token;
        Send(c.down);
        EXPECT_EQ(g_keyDown[c.key], c.maps ? 1 : 0) << "token " << c.token;
        Send(c.up);
        EXPECT_EQ(g_keyDown[c.key], 0) << "token " << c.token;
    }
}

TEST_F(ShellInput, ItemScreenLeftPressIsCOnlyInsideTheGridButAnyReleaseClearsIt) {
    g_token = 100;
    // The first two points are opposite corners still inside the grid. Each of the other four is
    // one pixel beyond one side: x 440 and 744, y 65 and 367.
    struct {
        int x, y;
        bool inside;
    } points[] = {{441, 66, true}, {743, 366, true}, {440, 200, false}, {744, 200, false},
                  {600, 65, false}, {600, 367, false}};
    for (auto p : points) {
        Send(kMsgMouseMove, 0, MouseAt(p.x, p.y));
        Send(kMsgLButtonDown);
        EXPECT_EQ(g_keyDown[kKeyC], p.inside ? 1 : 0) << p.x << "," << p.y;
        Send(kMsgLButtonUp);
    }
    // Press inside, drag out, release outside. If the release were tested against the grid as the
    // press is, C would stay held after the button came up.
    Send(kMsgMouseMove, 0, MouseAt(500, 100));
    Send(kMsgLButtonDown);
    Send(kMsgMouseMove, 0, MouseAt(10, 10));
    Send(kMsgLButtonUp);
    EXPECT_EQ(g_keyDown[kKeyC], 0);
}

// A press may start on one screen and end on the next (a click across a scene change): its
// release clears the keys that press set, and no key it did not set, whatever screen shows.
TEST_F(ShellInput, AButtonReleaseClearsExactlyTheKeysItsPressSetOnAnyScreen) {
    struct Case {
        const char* what;
        int32_t pressToken, releaseToken;
        int x, y;
        uint32_t down, up;
        int key;
        bool heldByKeyboard;  // the key was down on the keyboard before the press
        bool heldAfter;
    } cases[] = {
        {"right click from the match into team setup", 10, 3, 10, 10, kMsgRButtonDown, kMsgRButtonUp, kKeyEnter, false, false},
        {"right click from the result screen into the title", 13, 1, 10, 10, kMsgRButtonDown, kMsgRButtonUp, kKeyEnter, false, false},
        {"left button from a dialogue into the hub", 51, 50, 10, 10, kMsgLButtonDown, kMsgLButtonUp, kKeyEnter, false, false},
        {"left button on an item into the hub", 100, 50, 500, 100, kMsgLButtonDown, kMsgLButtonUp, kKeyC, false, false},
        {"right button on the item screen into the hub", 100, 50, 10, 10, kMsgRButtonDown, kMsgRButtonUp, kKeyV, false, false},
        {"left button from the hub into a dialogue, Enter on the keyboard", 50, 51, 10, 10, kMsgLButtonDown, kMsgLButtonUp, kKeyEnter, true, true},
        {"right button from team setup into the match, Enter on the keyboard", 3, 10, 10, 10, kMsgRButtonDown, kMsgRButtonUp, kKeyEnter, true, true},
        {"left button outside the item grid, C on the keyboard", 100, 100, 10, 10, kMsgLButtonDown, kMsgLButtonUp, kKeyC, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(g_keyDown, 0, sizeof g_keyDown);
        if (c.heldByKeyboard) g_keyDown[c.key] = 1;
        Send(kMsgMouseMove, 0, MouseAt(c.x, c.y));
        g_token = c.pressToken;
        Send(c.down);
        g_token = c.releaseToken;
        Send(c.up);
        EXPECT_EQ(g_keyDown[c.key], c.heldAfter ? 1 : 0);
    }
}

// The settings file: three words each with a whole number. A damaged one is named once with
// what is wrong; either way every run is full screen, without developer mode, Simplified.
TEST(SetupIni, ADamagedSettingsFileIsNamedAndTheSettingsEndAsEver) {
    const struct {
        const char* what;
        std::string bytes;
        const char* why;  // empty: nothing is wrong
    } cases[] = {
        {"whole", "windowed 1\ndeveloper 1\nbig5 1\n", ""},
        {"empty", "", "empty"},
        {"cut in its second line", "windowed 1\ndevelo", "1 of its 3 settings"},
        {"bytes of something else", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "0 of its 3 settings"},
    };
    int32_t& windowed = Global<int32_t>("g_windowed");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetMemoryGameFile("ini/setup.ini", c.bytes.data(), c.bytes.size());
        TakeDamagedFileReports();
        windowed = g_developerMode = g_big5FileSet = 5;
        ReadSetupIni();
        const std::vector<std::string> reports = TakeDamagedFileReports();
        ClearMemoryGameFiles();
        EXPECT_EQ(windowed, 0);
        EXPECT_EQ(g_developerMode, 0);
        EXPECT_EQ(g_big5FileSet, 0);
        if (!*c.why) {
            EXPECT_TRUE(reports.empty());
            continue;
        }
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].rfind(std::string("damaged file ini/setup.ini: ") + c.why, 0), 0u) << reports[0];
    }
}

TEST_F(ShellInput, F6TogglesTheOverlayOncePerPressOnlyInDeveloperMode) {
    Send(kMsgKeyDown, kVkF6);
    Send(kMsgKeyUp, kVkF6);
    EXPECT_EQ(overlayOn_, 0);
    g_developerMode = 1;
    Send(kMsgKeyDown, kVkF6);
    Send(kMsgKeyDown, kVkF6);  // held: repeats do not toggle again
    Send(kMsgKeyDown, kVkF6);
    EXPECT_EQ(overlayOn_, 1);
    Send(kMsgKeyUp, kVkF6);
    Send(kMsgKeyDown, kVkF6);
    EXPECT_EQ(overlayOn_, 0);
    Send(kMsgKeyUp, kVkF6);
}

TEST_F(ShellInput, EscapeQuitsOnlyInDeveloperMode) {
    // QuitPosted also empties the queue, so the second check can only see a quit posted after
    // developer mode went on.
    Send(kMsgKeyDown, kVkEscape);
    EXPECT_FALSE(QuitPosted());
    g_developerMode = 1;
    Send(kMsgKeyDown, kVkEscape);
    EXPECT_TRUE(QuitPosted());
}

TEST_F(ShellInput, DestroyPostsQuit) {
    EXPECT_EQ(Send(kMsgDestroy), 0);
    EXPECT_TRUE(QuitPosted());
}

TEST(ShellDebug, NudgeMovesByHeldKeysAndOppositeKeysCancel) {
    std::memset(g_keyDown, 0, sizeof g_keyDown);
    g_debugXyz[0] = g_debugXyz[1] = g_debugXyz[2] = 0;
    // Three keys, one for each axis: the step of 2 shows up once in each coordinate, negative in
    // the third.
    g_keyDown[kKeyUp] = g_keyDown[kKeyRight] = g_keyDown[kKeyX] = 1;
    NudgeDebugCamera(2.0f);
    EXPECT_FLOAT_EQ(g_debugXyz[0], 2.0f);
    EXPECT_FLOAT_EQ(g_debugXyz[1], 2.0f);
    EXPECT_FLOAT_EQ(g_debugXyz[2], -2.0f);
    // With the opposite keys held as well, all six are down and each axis gets equal moves both
    // ways. The values must stay put whatever step DebugNudgeStep uses.
    g_keyDown[kKeyDown] = g_keyDown[kKeyLeft] = g_keyDown[kKeyZ] = 1;
    DebugNudgeStep();
    EXPECT_FLOAT_EQ(g_debugXyz[0], 2.0f);
    EXPECT_FLOAT_EQ(g_debugXyz[1], 2.0f);
    EXPECT_FLOAT_EQ(g_debugXyz[2], -2.0f);
    // This test has no fixture to clean up after it, so it lets go of the keys itself.
    std::memset(g_keyDown, 0, sizeof g_keyDown);
}

// Frame pacing needs a device (RunFrame sets the mip filter every call).
class ShellPacing : public ::testing::Test {
protected:
    PutBack<decltype(g_frameFunctions)> foundFrames_{g_frameFunctions};

    static void SetUpTestSuite() { CoreTestDevice(); }
    void SetUp() override {
        if (!g_device) GTEST_SKIP() << "no OpenGL device in this environment";
        // Pacing is tested without the screens: each test plugs in what it needs.
        for (FrameEntry& e : g_frameFunctions) e.frame = nullptr;
        UseFakeClock(1000);
        g_lastFrameMs = 0;
        g_frameDue = 0;
        RunFrame();  // the first call is due at once
        g_frameDue = 0;
    }
};

int g_calls10 = 0, g_calls11 = 0;
// The fakes clear g_frameDue themselves because RunFrame leaves it at 1 after a due frame.
void FakePause() {  // switches straight back to the match, as the pause screen does
    ++g_calls11;
    g_token = 10;
    g_frameDue = 0;
}
void FakeMatch() {
    ++g_calls10;
    g_frameDue = 0;
}

TEST_F(ShellPacing, A24MsGapIsNotDueAnd25MsIs) {
    uint64_t before = g_framesRun;
    // The gap has to exceed the interval of 24, not just reach it. At 24 ms nothing runs, and one
    // more millisecond makes the frame due.
    AdvanceFakeClock(24);
    RunFrame();
    EXPECT_EQ(g_framesRun, before);
    EXPECT_EQ(g_frameDue, 0);
    AdvanceFakeClock(1);
    RunFrame();
    EXPECT_EQ(g_framesRun, before + 1);
    EXPECT_EQ(g_frameDue, 1);
}

// The clock readings at which frames came due while a clock stepping 1 ms at a time ran on
// for `ms` milliseconds.
std::vector<uint32_t> DueFramesOverMs(int ms) {
    std::vector<uint32_t> due;
    for (int i = 0; i < ms; ++i) {
        AdvanceFakeClock(1);
        uint64_t before = g_framesRun;
        RunFrame();
        g_frameDue = 0;
        if (g_framesRun != before) due.push_back(g_lastFrameMs);
    }
    return due;
}

TEST_F(ShellPacing, OnAOneMillisecondClockDueFramesCome25MsApart) {
    std::vector<uint32_t> due = DueFramesOverMs(200);
    ASSERT_GE(due.size(), 7u);
    for (size_t i = 1; i < due.size(); ++i) EXPECT_EQ(due[i] - due[i - 1], 25u);
}

// Hours and days into one run the pace is the pace of the first second: 40 frames a second,
// 25 ms apart, and the same across the moment the 32-bit millisecond clock wraps to zero.
TEST_F(ShellPacing, HoursIntoARunDueFramesStillCome25MsApart) {
    struct {
        const char* when;
        uint32_t clockMs;
    } cases[] = {
        {"after 4.7 hours", 1u << 24},
        {"after 18.6 hours", 1u << 26},
        {"after 24.9 days", 1u << 31},
        {"as the clock wraps after 49.7 days", 0xffffffffu - 300},
    };
    for (auto c : cases) {
        UseFakeClock(c.clockMs);
        g_lastFrameMs = c.clockMs - 25;  // a frame ran 25 ms ago
        RunFrame();
        g_frameDue = 0;
        ASSERT_EQ(g_lastFrameMs, c.clockMs) << c.when << ": the frame a 25 ms gap makes due";
        std::vector<uint32_t> due = DueFramesOverMs(1000);
        EXPECT_EQ(due.size(), 40u) << c.when;
        for (size_t i = 0; i < due.size(); ++i) {
            const uint32_t previous = i == 0 ? c.clockMs : due[i - 1];
            EXPECT_EQ(due[i] - previous, 25u) << c.when << ", frame " << i + 1;
        }
    }
}

// A clock that reads less than the last frame (set back) never stalls the frames: one is due
// at once and the pace goes on from there.
TEST_F(ShellPacing, AClockSetBackBehindTheLastFrameNeverStopsTheFrames) {
    UseFakeClock(5000);
    g_lastFrameMs = 6000;
    std::vector<uint32_t> due = DueFramesOverMs(100);
    ASSERT_EQ(due.size(), 4u);
    EXPECT_EQ(due[0], 5001u);
    for (size_t i = 1; i < due.size(); ++i) EXPECT_EQ(due[i] - due[i - 1], 25u);
}

TEST_F(ShellPacing, AnIntervalStoredElsewhereNeverChangesThePacing) {
    // If the stored 0 were used, the 10 ms gap below would already be due. RunFrame writes 24 back
    // before it decides, so the frame waits.
    g_frameInterval = 0.0f;  // frame skipping writes it during a match
    uint64_t before = g_framesRun;
    AdvanceFakeClock(10);
    RunFrame();
    EXPECT_EQ(g_framesRun, before);
    EXPECT_FLOAT_EQ(g_frameInterval, 24.0f);
}

TEST_F(ShellPacing, AFrameThatSwitchesTokenDoesNotRunTheNewTokensFrameInTheSameCall) {
    for (FrameEntry& e : g_frameFunctions) {
        if (e.token == 11) e.frame = FakePause;
        if (e.token == 10) e.frame = FakeMatch;
    }
    g_calls10 = g_calls11 = 0;
    // FakePause sets g_token to 10 before it returns. If RunFrame read the token afresh while
    // going through the table, FakeMatch could run in the same call. It has to wait for the next
    // due frame.
    g_token = 11;
    AdvanceFakeClock(25);
    RunFrame();
    EXPECT_EQ(g_calls11, 1);
    EXPECT_EQ(g_calls10, 0);
    EXPECT_EQ(g_token, 10);
    AdvanceFakeClock(25);
    RunFrame();
    EXPECT_EQ(g_calls10, 1);
}

TEST_F(ShellPacing, MipFilterIsLinearOnlyInTheMatchViews) {
    struct {
        int32_t token;
        TexFilter filter;
    } cases[] = {{10, TexFilter::Linear}, {-10, TexFilter::Linear}, {1, TexFilter::None}, {11, TexFilter::None}};
    for (auto c : cases) {
        g_token = c.token;
        // The clock is not moved here, so these calls are not due, yet the filter must already
        // follow the token.
        RunFrame();
        g_frameDue = 0;
        EXPECT_EQ(g_device->GetMipFilter(), c.filter) << "token " << c.token;
    }
}

}  // namespace
