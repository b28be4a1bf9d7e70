// The developer overlay's second line: the match's controlled player, its frame skipping and
// its last frame time, as the match hands them to the shell; and in a real match, the player
// the human controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app.h"
#include "platform/font.h"
#include "platform/trace.h"
#include "tests/runner_util.h"
#include "tests/test_globals.h"

namespace {

// The text an overlay line drawn at (10, top) showed, from the draws of a frame.
std::string OverlayLine(const std::vector<std::string>& draws, int top) {
    const std::string at = " at 10 " + std::to_string(top) + " ";
    for (const std::string& line : draws)
        if (line.rfind("text ", 0) == 0 && line.find(at) != std::string::npos) return line.substr(5, line.find(at) - 5);
    return "";
}

// A text as the game's code page writes it.
std::string InGameBytes(const std::string& utf8) {
    char bytes[256];
    return Utf8ToCodePage(GetTextCodePage(), utf8.c_str(), bytes, sizeof bytes) ? bytes : "";
}

OverlayMatchFacts g_facts;

class DeveloperOverlay : public ::testing::Test {
protected:
    PutBack<OverlayMatchFacts (*)()> foundHook_{g_overlayMatchFacts};

    void SetUp() override {
        Global<uint8_t>("g_debugOverlayOn") = 1;
        g_traceOn = true;
    }
    void TearDown() override { g_traceOn = false; }
    std::string SecondLine() {
        TraceFramePresented();
        DrawDebugOverlay(0xFFFFFF00);
        TraceFramePresented();
        return OverlayLine(TraceLastFrameDraws(), 60);
    }
};

TEST_F(DeveloperOverlay, TheSecondLineShowsTheControlledPlayerTheSkippingAndTheFrameTime) {
    const struct {
        OverlayMatchFacts facts;
        const char* line;
    } cases[] = {
        {{3, false, 0, 12.9f}, "玩家控制=3 P 沒有抽格 RTime=12"},
        // Reload 0: every other frame goes undrawn; reload 1: two of every three.
        {{1, true, 0, 40.5f}, "玩家控制=1 P 每2格抽1格 RTime=40"},
        {{4, true, 1, 55.2f}, "玩家控制=4 P 每3格抽2格 RTime=55"},
    };
    g_overlayMatchFacts = [] { return g_facts; };
    for (const auto& c : cases) {
        g_facts = c.facts;
        EXPECT_EQ(SecondLine(), InGameBytes(c.line)) << c.line;
    }
}

TEST_F(DeveloperOverlay, WithoutAMatchHandedOverTheSecondLineShowsZeros) {
    g_overlayMatchFacts = nullptr;
    EXPECT_EQ(SecondLine(), InGameBytes("玩家控制=0 P 沒有抽格 RTime=0"));
}

// In an exhibition the overlay (F6 in developer mode) names the player the human controls,
// whom keypad 0 hands to the team-mate nearest the ball.
TEST(DeveloperOverlayRoad, ShowsThePlayerTheHumanControlsInAMatch) {
    const std::string sample = "print g_framesRun\nprint g_controlled\ndraws\n";
    const std::string script = std::string(kRoadToTeamSelect) +
                               "mouse 480 420\nframes 1\nclick 480 420\n"
                               "click 580 520\n"
                               "until g_token == 3 max 100\n"
                               "until g_fading == 0 max 100\n"
                               "frames 1\n"
                               "click 300 35\n"  // start
                               "until g_token == 10 max 100\n"
                               "until g_fading == 0 max 100\n"
                               "developer on\n"
                               "press 117\n" +  // F6
                               sample +
                               "frames 40\npress 96\n" + sample +
                               "frames 40\npress 96\n" + sample;
    const HeadlessRun r = RunHeadless(script, "--seed 1");
    ASSERT_EQ(r.exitCode, 0) << r.output.substr(0, 2000);
    std::vector<std::string> shown;
    for (int k = 0; k < 3; ++k) {
        const Lines block = Block(r, k);
        std::string controlled;
        for (const std::string& l : block)
            if (l.rfind("g_controlled=", 0) == 0) controlled = l.substr(13);
        ASSERT_FALSE(controlled.empty()) << "sample " << k;
        const std::string line = OverlayLine(block, 60);
        EXPECT_EQ(line.rfind(InGameBytes("玩家控制=" + controlled + " P "), 0), 0u)
            << "sample " << k << ": " << line;
        shown.push_back(controlled);
    }
    // The samples are taken where keypad 0 handed the control on: not always the first player.
    EXPECT_TRUE(shown[1] != "0" || shown[2] != "0") << "the control never left player 0";
}

}  // namespace
