// The window's messages (keys with their codes, clicks and double clicks, releases that wait
// for a frame, mouse moves, close and quit, the headless idle hook) and the letterbox.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/clock.h"
#include "platform/gl_window.h"
#include "platform/window.h"

namespace {

// Feeds synthetic input into the window layer and checks the messages that come out of its queue.
// The fixture opens one headless window for the suite, and each test begins with an empty
// g_dispatched, no idle hook and the fake clock at 1000. Tests push events or post messages, then
// read them back through Drain, which marks a frame after each message, or BeforeAFrame, which
// marks none and so shows where a held release stops the queue. RecordingProc stores what
// DispatchMsg hands to the window procedure. The letterbox test needs no window.
std::vector<Msg> g_dispatched;
intptr_t RecordingProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    g_dispatched.push_back({message, wParam, lParam});
    // A fixed result that lets a test see DispatchMsg pass back what the window procedure
    // returned.
    return 7;
}

class WindowMessages : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SetHeadless(true);
        // Has to be read before CreateGameWindow: a window that already exists was opened by
        // someone else, and TearDownTestSuite must leave it open.
        ownWindow = GameSdlWindow() == nullptr;
        ok = CreateGameWindow("VRN", "messages", 800, 600);
    }
    static void TearDownTestSuite() {
        SetIdleHook(nullptr);
        if (ownWindow) DestroyGameWindow();
    }
    void SetUp() override {
        if (!ok) GTEST_SKIP() << "no window (the reason is logged above)";
        RegisterWindowClass("VRN", RecordingProc);
        g_dispatched.clear();
        // Cleared before the loop below, because a hook runs on an empty queue and could post
        // input into it.
        SetIdleHook(nullptr);
        UseFakeClock(1000);
        Msg m;
        while (PeekMessageRemove(&m)) {
        }
        // The loop ends on an empty peek, which moves the fake clock on by 25 in a headless run,
        // so the clock is put back for tests that check exact times.
        UseFakeClock(1000);
    }
    void TearDown() override { UnregisterWindowClass("VRN"); }

    // Every message in the queue, as if a frame ran after each one (a release is held
    // until a frame has seen its press).
    static std::vector<Msg> Drain() {
        std::vector<Msg> out;
        Msg m;
        while (PeekMessageRemove(&m)) {
            out.push_back(m);
            MarkFrameRun();
        }
        return out;
    }
    // What the queue hands out before the next frame runs.
    static std::vector<uint32_t> BeforeAFrame() {
        std::vector<uint32_t> out;
        Msg m;
        while (PeekMessageRemove(&m)) out.push_back(m.message);
        return out;
    }
    static inline bool ok = false;
    static inline bool ownWindow = false;
};

TEST_F(WindowMessages, KeysArriveWithTheOriginalKeyCodes) {
    struct Case {
        const char* position;
        const char* key;
        // The wParam expected on both press and release. Letters use their uppercase ASCII value
        // (X is 88), and Keypad Enter shares 13 with Return.
        uint32_t code;
    } cases[] = {
        {"Up", "Up", 38},           {"Down", "Down", 40},         {"Left", "Left", 37},
        {"Right", "Right", 39},     {"X", "X", 88},               {"Y", "Y", 89},
        {"Z", "Z", 90},             {"C", "C", 67},               {"V", "V", 86},
        {"F1", "F1", 112},          {"F2", "F2", 113},            {"Return", "Return", 13},
        {"Keypad Enter", "Keypad Enter", 13},                     {"Backspace", "Backspace", 8},
        {"Keypad 0", "Keypad 0", 96}, {"Keypad 1", "Keypad 1", 97}, {"Keypad 3", "Keypad 3", 99},
        {"F5", "F5", 116},          {"F6", "F6", 117},            {"O", "O", 79},
        {"Escape", "Escape", 27},
        // A German layout's Z sits where QWERTY has Y: the layout's letter counts.
        {"Y", "Z", 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        PushTestKeyEvent(c.position, c.key, true, false);
        PushTestKeyEvent(c.position, c.key, false, false);
        // Drain, not BeforeAFrame: the release follows its press with no frame between, so it
        // comes out only once a frame is marked.
        std::vector<Msg> msgs = Drain();
        ASSERT_EQ(msgs.size(), 2u);
        EXPECT_EQ(msgs[0].message, kMsgKeyDown);
        EXPECT_EQ(msgs[0].wParam, c.code);
        EXPECT_EQ(msgs[1].message, kMsgKeyUp);
        EXPECT_EQ(msgs[1].wParam, c.code);
    }
}

TEST_F(WindowMessages, HeldKeyRepeatsKeyDown) {
    PushTestKeyEvent("Left", "Left", true, false);
    PushTestKeyEvent("Left", "Left", true, true);
    PushTestKeyEvent("Left", "Left", true, true);
    std::vector<Msg> msgs = Drain();
    ASSERT_EQ(msgs.size(), 3u);
    for (const Msg& m : msgs) {
        EXPECT_EQ(m.message, kMsgKeyDown);
        EXPECT_EQ(m.wParam, (uintptr_t)kVkLeft);
    }
}

TEST_F(WindowMessages, SecondPressOfADoubleClickIsOnlyADoubleClick) {
    const int left = 1, middle = 2, right = 3;
    PushTestMouseButton(left, true, 1, 10, 20);
    PushTestMouseButton(left, false, 1, 10, 20);
    // The third argument is the click count. At 2 the press becomes a double click message in
    // place of the button-down, while its release stays an ordinary button-up.
    PushTestMouseButton(left, true, 2, 10, 20);
    PushTestMouseButton(left, false, 2, 10, 20);
    PushTestMouseButton(left, true, 3, 10, 20);  // a third press starts over
    PushTestMouseButton(left, false, 3, 10, 20);
    PushTestMouseButton(right, true, 1, 10, 20);
    PushTestMouseButton(right, false, 1, 10, 20);
    // The middle button gives no message: nine events go in and eight ids are expected.
    PushTestMouseButton(middle, true, 1, 10, 20);
    std::vector<Msg> msgs = Drain();
    std::vector<uint32_t> ids;
    for (const Msg& m : msgs) ids.push_back(m.message);
    std::vector<uint32_t> expected = {kMsgLButtonDown, kMsgLButtonUp,   kMsgLButtonDblClk,
                                      kMsgLButtonUp,   kMsgLButtonDown, kMsgLButtonUp,
                                      kMsgRButtonDown, kMsgRButtonUp};
    EXPECT_EQ(ids, expected);
}

// A tap or a quick click that starts and ends between two frames is still seen: its
// release waits, with everything behind it, until a frame has run.
TEST_F(WindowMessages, AReleaseBeforeAnyFrameSawItsPressWaitsForOneFrame) {
    // Starts from a frame boundary, so that only presses made below count as unseen.
    MarkFrameRun();
    const int left = 1, right = 3;
    PushTestMouseButton(left, true, 1, 10, 20);
    PushTestMouseButton(left, false, 1, 10, 20);
    // This press is not held for its own sake; it waits because it stands behind the held left
    // release.
    PushTestKeyEvent("Return", "Return", true, false);
    EXPECT_EQ(BeforeAFrame(), std::vector<uint32_t>{kMsgLButtonDown});
    MarkFrameRun();
    EXPECT_EQ(BeforeAFrame(), (std::vector<uint32_t>{kMsgLButtonUp, kMsgKeyDown}));

    // Posted input (the runner's) and the right button follow the same rule.
    MarkFrameRun();
    PostInputMsg({kMsgKeyDown, kVkC, 0});
    PostInputMsg({kMsgKeyUp, kVkC, 0});
    PushTestMouseButton(right, true, 1, 10, 20);
    PushTestMouseButton(right, false, 1, 10, 20);
    EXPECT_EQ(BeforeAFrame(), std::vector<uint32_t>{kMsgKeyDown});
    MarkFrameRun();
    // The key release and the right press behind it come out together, but the right release stops
    // again: its own press has only now been handed out, and no frame has run since.
    EXPECT_EQ(BeforeAFrame(), (std::vector<uint32_t>{kMsgKeyUp, kMsgRButtonDown}));
    MarkFrameRun();
    EXPECT_EQ(BeforeAFrame(), std::vector<uint32_t>{kMsgRButtonUp});

    // A release whose press a frame has seen, and a release of another key, pass at once;
    // anything behind a held release, the quit message too, keeps its place.
    PushTestKeyEvent("Up", "Up", true, false);
    EXPECT_EQ(BeforeAFrame(), std::vector<uint32_t>{kMsgKeyDown});
    MarkFrameRun();
    PushTestKeyEvent("Up", "Up", false, false);
    PushTestKeyEvent("Down", "Down", true, false);
    // No press of Left is waiting for a frame, so this release has nothing to wait for.
    PushTestKeyEvent("Left", "Left", false, false);
    EXPECT_EQ(BeforeAFrame(), (std::vector<uint32_t>{kMsgKeyUp, kMsgKeyDown, kMsgKeyUp}));
    PushTestKeyEvent("Down", "Down", false, false);
    EXPECT_EQ(BeforeAFrame(), std::vector<uint32_t>{});
    // Posted messages normally overtake pushed events, but not a release that is already held.
    PostQuitMsg(0);
    EXPECT_EQ(BeforeAFrame(), std::vector<uint32_t>{});
    MarkFrameRun();
    EXPECT_EQ(BeforeAFrame(), (std::vector<uint32_t>{kMsgKeyUp, kMsgQuit}));
    MarkFrameRun();
    // Lets go of the Return pressed near the top, so the key does not stay down after this test.
    PushTestKeyEvent("Return", "Return", false, false);
    Drain();
}

TEST_F(WindowMessages, MouseMovesCarryClientPixelsInLParam) {
    PushTestMouseMove(123, 456);
    std::vector<Msg> msgs = Drain();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].message, kMsgMouseMove);
    // The low 16 bits hold x and the next 16 hold y.
    EXPECT_EQ(msgs[0].lParam & 0xffff, 123);
    EXPECT_EQ((msgs[0].lParam >> 16) & 0xffff, 456);
    // In headless runs the cursor is where the script's last move put it.
    PostInputMsg({kMsgMouseMove, 0, (intptr_t)((300 << 16) | 250)});
    int x = 0, y = 0;
    // The posted move is still in the queue here, so posting alone is enough to move the cursor.
    EXPECT_TRUE(GetCursorClientPos(&x, &y));
    EXPECT_EQ(x, 250);
    EXPECT_EQ(y, 300);
    Drain();
}

TEST_F(WindowMessages, ClosingTheWindowDispatchesDestroyAndQuitIsNotDispatched) {
    PushTestCloseRequest();
    Msg m;
    ASSERT_TRUE(PeekMessageRemove(&m));
    EXPECT_EQ(m.message, kMsgDestroy);
    TranslateMsg(&m);
    EXPECT_EQ(DispatchMsg(&m), 7);
    ASSERT_EQ(g_dispatched.size(), 1u);
    EXPECT_EQ(g_dispatched[0].message, kMsgDestroy);

    PostQuitMsg(3);
    ASSERT_TRUE(PeekMessageRemove(&m));
    EXPECT_EQ(m.message, kMsgQuit);
    EXPECT_EQ(m.wParam, 3u);
    // The quit message never reaches RecordingProc, so the count stays at the one destroy message
    // from before.
    DispatchMsg(&m);
    EXPECT_EQ(g_dispatched.size(), 1u);
}

TEST_F(WindowMessages, PostedMessagesComeBeforeSdlEvents) {
    PushTestKeyEvent("Up", "Up", true, false);
    PostInputMsg({kMsgKeyDown, kVkDown, 0});
    PostQuitMsg(0);
    // The key was pushed first but comes out last. A quit message does not end the queue either:
    // the event behind it is still delivered.
    std::vector<Msg> msgs = Drain();
    ASSERT_EQ(msgs.size(), 3u);
    EXPECT_EQ(msgs[0].wParam, (uintptr_t)kVkDown);
    EXPECT_EQ(msgs[1].message, kMsgQuit);
    EXPECT_EQ(msgs[2].wParam, (uintptr_t)kVkUp);
}

// The tighter side sets the scale and the rest is split evenly. At 1280x720 the height limits: 720
// * 4 / 3 = 960 wide, leaving (1280 - 960) / 2 = 160 on the left. At 1024x1024 the width limits:
// 768 high, 128 above.
TEST(Letterbox, FitsTheFourByThreePictureCentred) {
    struct Case {
        int w, h, x, y, lw, lh;
    } cases[] = {
        {800, 600, 0, 0, 800, 600},      {1280, 720, 160, 0, 960, 720},
        {1920, 1080, 240, 0, 1440, 1080}, {1024, 1024, 0, 128, 1024, 768},
        {1600, 1200, 0, 0, 1600, 1200},
    };
    for (const Case& c : cases) {
        int x, y, w, h;
        LetterboxRect(c.w, c.h, &x, &y, &w, &h);
        EXPECT_EQ(x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(y, c.y) << c.w << "x" << c.h;
        EXPECT_EQ(w, c.lw) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.lh) << c.w << "x" << c.h;
    }
}

int g_hookCalls = 0;
void PostOnceHook() {
    // Posts on the first call only, so the next empty peek finds the queue still empty after the
    // hook has run.
    if (g_hookCalls++ == 0) PostInputMsg({kMsgKeyDown, kVkReturn, 0});
}

TEST_F(WindowMessages, HeadlessIdleHookRunsOnEmptyQueueThenTheFakeClockAdvances) {
    g_hookCalls = 0;
    SetIdleHook(PostOnceHook);
    Msg m;
    // The hook's message is returned by the same peek that found the queue empty, and the clock
    // stays at 1000. Only a peek that still has nothing after the hook adds 25.
    ASSERT_TRUE(PeekMessageRemove(&m));
    EXPECT_EQ(m.wParam, (uintptr_t)kVkReturn);
    EXPECT_EQ(g_hookCalls, 1);
    EXPECT_EQ(TimeGetTime(), 1000u);
    EXPECT_FALSE(PeekMessageRemove(&m));
    EXPECT_EQ(g_hookCalls, 2);
    EXPECT_EQ(TimeGetTime(), 1025u);
    EXPECT_FALSE(PeekMessageRemove(&m));
    EXPECT_EQ(TimeGetTime(), 1050u);
    // On a fake clock nothing waits.
    WaitForMessageUntil(TimeGetTime() + 60000);
    SetIdleHook(nullptr);
}

}  // namespace
