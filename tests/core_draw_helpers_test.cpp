// The shared screen services: the typewriter, the mouse hit test, the random range, the
// scrolling background, the cameras and the lights.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app.h"
#include "core/background.h"
#include "core/camera.h"
#include "core/helpers.h"
#include "core/text.h"
#include "core_test_device.h"
#include "platform/random.h"
#include "platform/trace.h"
#include "tests/test_globals.h"

namespace {

// The bytes each text draw of the frame showed, from the draw trace.
std::vector<std::string> DrawnTexts() {
    // Presenting closes the traced frame, so each call returns just the texts drawn since the
    // frame was last presented. The tests also call it with the result unused, to throw away draws
    // they don't want to compare.
    TraceFramePresented();
    std::vector<std::string> texts;
    for (const std::string& line : TraceLastFrameDraws()) {
        if (line.rfind("text ", 0) != 0) continue;
        // A trace line reads "text ", the bytes shown, then " at " and more. The bytes start at
        // index 5 and end at the first " at ", so a test string must not contain " at " itself. An
        // empty text puts " at " directly at index 5 and gives "".
        texts.push_back(line.substr(5, line.find(" at ") - 5));
    }
    return texts;
}

class CoreTypewriter : public ::testing::Test {
protected:
    void SetUp() override {
        g_traceOn = true;
        TraceFramePresented();
        g_typewriterCount = 0;
    }
};

TEST_F(CoreTypewriter, ShowsOneMoreByteEachCallAndStopsOnePastTheLength) {
    // Each call shows as many bytes as the counter says and then raises it, as long as the counter
    // is not past the length. With 4 bytes the counter goes 0, 1, 2, 3, 4 and then 5. The sixth
    // call finds 5, shows the whole text and leaves the counter there.
    const char* shown[] = {"", "a", "ab", "abc", "abcd", "abcd"};
    for (const char* expected : shown) {
        DrawTextTyped("abcd", 10, 20, 0xff000000);
        EXPECT_EQ(DrawnTexts(), std::vector<std::string>{expected});
    }
    EXPECT_EQ(g_typewriterCount, 5u);
}

TEST_F(CoreTypewriter, TwoTypedTextsInOneFrameShareTheCounter) {
    // Two typed draws a frame raise the one counter twice, so three frames bring it to 6 and each
    // text appears to type at double speed.
    for (int frame = 0; frame < 3; ++frame) {
        DrawTextTyped("first", 0, 0, 0);
        DrawDialogueText("second", 0, 50, 0, true);
    }
    EXPECT_EQ(g_typewriterCount, 6u);
    // This drops the draws of the three frames above, so the comparison below sees one frame only.
    // In that frame "first" (5 bytes) is already complete at 6 and adds nothing, while "second" (6
    // bytes) shows all its bytes at 6 and moves the counter to 7.
    DrawnTexts();
    DrawTextTyped("first", 0, 0, 0);
    DrawDialogueText("second", 0, 50, 0, true);
    EXPECT_EQ(DrawnTexts(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(g_typewriterCount, 7u) << "the whole first text leaves the counter as it is";
}

// Lengths 1 and 3 are half characters: the typed text is cut at a byte, not at a character
// boundary.
TEST_F(CoreTypewriter, CountsBytesSoADoubleByteCharacterTakesTwoCalls) {
    const std::string text = "\xd6\xd0\xce\xc4";  // two GB characters
    std::vector<size_t> lengths;
    for (int i = 0; i < 6; ++i) {
        DrawTextTyped(text.c_str(), 0, 0, 0);
        lengths.push_back(DrawnTexts().at(0).size());
    }
    EXPECT_EQ(lengths, (std::vector<size_t>{0, 1, 2, 3, 4, 4}));
}

TEST_F(CoreTypewriter, UntypedTextsLeaveTheCounterAlone) {
    // Starting from 2 rather than 0 makes a reset show up as well as an advance. It also proves
    // that the untyped dialogue text ignores the counter, as "whole" comes out uncut.
    g_typewriterCount = 2;
    DrawDialogueText("whole", 0, 0, 0, false);
    DrawTextLeft("left", 0, 0, 0, nullptr);
    DrawTextCentered("centred", 0, 0, 0, nullptr);
    DrawTextArial16("arial", 0, 0, 0);
    DrawCentredLine("line", 0, 0, 0);
    EXPECT_EQ(g_typewriterCount, 2u);
    EXPECT_EQ(DrawnTexts(), (std::vector<std::string>{"whole", "left", "centred", "arial", "line"}));
}

TEST(CoreMouseRect, InsideOnlyStrictly) {
    // Each case holds one axis at 15, well inside, and moves the other across a limit, so a wrong
    // answer points to a single edge. The limits 10 and 20 themselves count as outside.
    struct Case {
        int x, y;
        bool inside;
    } cases[] = {{10, 15, false}, {11, 15, true}, {19, 15, true}, {20, 15, false},
                 {15, 10, false}, {15, 11, true}, {15, 19, true}, {15, 20, false}};
    for (const Case& c : cases) {
        g_mouseX = c.x;
        g_mouseY = c.y;
        EXPECT_EQ(IsMouseInRect(10, 20, 10, 20), c.inside) << c.x << "," << c.y;
    }
}

// Frame by frame: a press counts once however long it is held, again only after a release;
// one that comes while it cannot be taken counts on the first frame it can, if still held.
TEST(CorePressEdge, OnePressPerPushAndAPressNotYetTakenWaitsWhileHeld) {
    struct Frame {
        bool down, taken, pressed;
    } frames[] = {
        {false, true, false},
        {true, true, true},    // pushed
        {true, true, false},   // held
        {false, true, false},  // released
        {true, true, true},    // pushed again
        {false, true, false},
        {true, false, false},  // pushed while it cannot be taken
        {true, false, false},
        {true, true, true},    // taken, still held
        {true, true, false},
        {false, false, false},
        {true, true, true},
    };
    uint8_t latch = 1;
    int n = 0;
    for (const Frame& f : frames) EXPECT_EQ(PressEdge(latch, f.down, f.taken), f.pressed) << "frame " << n++;
}

// The latches are shared: a press the screen before used up is not seen by the next screen
// until the input has been up for a frame.
TEST(CorePressEdge, APressUsedUpBeforeIsNotSeenUntilReleased) {
    uint8_t latch = 1;
    ASSERT_TRUE(PressEdge(latch, true));  // the press that changed the screen
    for (int held = 0; held < 5; ++held) EXPECT_FALSE(PressEdge(latch, true)) << "held " << held;
    EXPECT_FALSE(PressEdge(latch, false));
    EXPECT_TRUE(PressEdge(latch, true));
}

// RandomRange takes one draw of the game's generator per call, so a replay of the same
// seed shows which draw gave which result.
TEST(CoreRandomRange, StaysInItsBoundsTruncatesTowardZeroAndMapsTheTopDrawToB) {
    // One particular value out of 32768 turns up about twelve times in 400000 draws, enough for
    // the rare ends 0 and 32767 to be met.
    const int kDraws = 400000;
    std::vector<int> raw(kDraws);
    SeedRandom(12345);
    for (int& r : raw) r = Random15();
    bool sawTop = false, sawZero = false;
    struct Range {
        int a, b;
    } ranges[] = {{0, 5}, {-5, 5}, {0, 19}, {3, 3}};
    for (const Range& range : ranges) {
        SeedRandom(12345);
        for (int i = 0; i < kDraws; ++i) {
            int v = RandomRange(range.a, range.b);
            ASSERT_GE(v, range.a);
            ASSERT_LE(v, range.b) << "draw " << raw[i];
            if (raw[i] == 32767) {
                sawTop = true;
                EXPECT_EQ(v, range.b);
            }
            // The range from -5 is the one that tells truncation from rounding down: a value such
            // as -4.9 becomes -4, not -5.
            if (range.a == -5) {
                if (raw[i] == 0) sawZero = true;
                // Truncation toward zero: only a draw of 0 reaches -5.
                EXPECT_EQ(v == -5, raw[i] == 0) << "draw " << raw[i];
            }
        }
    }
    // The checks on the two end draws sit behind conditions, so without these lines the test could
    // pass having never run them.
    EXPECT_TRUE(sawTop);
    EXPECT_TRUE(sawZero);
}

TEST(CoreScrollingBackground, WrapsOnThe321stCall) {
    float& scrollX = Global<float>("g_scrollX");
    float& scrollY = Global<float>("g_scrollY");
    scrollX = scrollY = 0.0f;
    for (int i = 0; i < 320; ++i) DrawScrollingBackground();
    EXPECT_EQ(scrollX, -160.0f);
    EXPECT_EQ(scrollY, 120.0f);
    DrawScrollingBackground();
    EXPECT_EQ(scrollX, -0.5f);
    EXPECT_EQ(scrollY, 0.375f);
}

class CoreCameraLights : public ::testing::Test {
protected:
    void SetUp() override {
        if (!CoreTestDevice()) GTEST_SKIP() << "no OpenGL device in this environment";
    }
    // Depth of a point in clip space after view and projection (0 near to 1 far).
    static float ClipDepth(const Vec3& p) {
        // The matrices are read back from the device, so the result depends on whichever camera
        // function was called last. A depth above 1 lies beyond the far plane.
        Matrix vp = MatrixMultiply(g_device->GetTransform(TransformKind::View),
                                   g_device->GetTransform(TransformKind::Projection));
        return Vec3TransformCoord(p, vp).z;
    }
};

TEST_F(CoreCameraLights, NearCameraTakesTheTargetFirstAndEndsAt1000) {
    // The eye is at z 100 looking at the origin. The second call passes the same two points in the
    // opposite order and must give the same view matrix, so only the far plane differs between
    // them: z -1400 is 1500 ahead and z -800 is 900 ahead.
    SetLookAtCamera(0.0f, 0.0f, 100.0f, 0.0f, 0.0f, 0.0f);
    Matrix view = g_device->GetTransform(TransformKind::View);
    EXPECT_LT(ClipDepth({0.0f, 0.0f, -1400.0f}), 1.0f);  // 1500 ahead: inside 10000
    SetLookAtCameraNear(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 100.0f);
    Matrix nearView = g_device->GetTransform(TransformKind::View);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_FLOAT_EQ(view.m[r][c], nearView.m[r][c]);
    EXPECT_GT(ClipDepth({0.0f, 0.0f, -1400.0f}), 1.0f);  // beyond the far plane 1000
    EXPECT_LT(ClipDepth({0.0f, 0.0f, -800.0f}), 1.0f);
}

TEST_F(CoreCameraLights, DefaultLightAndStadiumLights) {
    for (int i = 0; i < 8; ++i) g_device->LightEnable(i, false);
    SetupDefaultLight();
    const Light& light = Global<Light>("g_defaultLight");
    EXPECT_EQ(light.type, LightType::Directional);
    EXPECT_FLOAT_EQ(light.direction.z, -1.0f);
    EXPECT_FLOAT_EQ(light.diffuse.r, 0.5f);
    EXPECT_FLOAT_EQ(light.ambient.g, 0.5f);
    EXPECT_FLOAT_EQ(light.diffuse.a, 0.0f);
    EXPECT_FLOAT_EQ(light.range, 10000.0f);
    EXPECT_FLOAT_EQ(light.attenuation0, 1.0f);
    EXPECT_TRUE(g_device->IsLightEnabled(0));
    g_device->LightEnable(0, false);
    SetupStadiumLights();
    for (int i = 0; i <= 5; ++i) EXPECT_TRUE(g_device->IsLightEnabled(i)) << "light " << i;
    EXPECT_FALSE(g_device->IsLightEnabled(6));
    for (int i = 1; i <= 5; ++i) g_device->LightEnable(i, false);
    SetupDefaultLight();
}

}  // namespace
