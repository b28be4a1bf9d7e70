// A mouse button that stands for a key, held across a scene change, played through the
// headless runner: its release clears that key on the next screen, so nothing is left held
// there (a right click spanning the end of the first half, the left button held from the
// story's first scene into the hub).
#include <gtest/gtest.h>

#include <string>

#include "tests/runner_util.h"

namespace {

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Team 3 against team 9 into the first half's kick-off; then the developer's F1 stops the
// computer's players, so nobody scores and the half runs to its end undisturbed.
const std::string kFirstHalfUnplayed = std::string(kRoadToTeamSelect) +
                                       "mouse 480 420\nframes 1\nclick 480 420\n"
                                       "click 580 520\n"
                                       "until g_token == 3 max 100\n"
                                       "until g_fading == 0 max 100\n"
                                       "frames 1\n"
                                       "click 300 35\n"
                                       "until g_token == 10 max 100\n"
                                       "until g_fading == 0 max 100\n"
                                       "developer on\npress 112\n";

}  // namespace

// The right button is Enter in the match. A right click of 100 ms (four frames) pressed in
// the match's last frames at minute 45 and let go in team setup clears its Enter there: no
// roster row is marked, and O or the start button starts the second half.
TEST(HeldAcrossAScreenChange, ARightClickSpanningHalfTimeLeavesTeamSetupReadyForTheSecondHalf) {
    struct Case {
        const char* start;
        std::string script;
    } cases[] = {
        {"O", "press 79\n"},
        {"the start button", "click 300 35\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        HeadlessRun r = RunHeadless(kFirstHalfUnplayed +
                                        "until g_nextToken == 3 max 9000\n"
                                        "frames 30\n"  // the fade to team setup is nearly black
                                        "mouse 790 590\n"
                                        "rdown\nframes 1\n"
                                        "print g_framesRun\nprint g_token g_keyDown[11]\n"
                                        "frames 3\n"
                                        "print g_framesRun\nprint g_token\n"
                                        "rup\n"
                                        "until g_fading == 0 max 100\n"
                                        "frames 1\n"
                                        "print g_framesRun\nprint g_keyDown[11] g_swapPending g_halfFlags\n" +
                                        c.script +
                                        "until g_token == 10 max 100\n"
                                        "until g_fading == 0 max 100\n"
                                        "print g_framesRun\nprint g_firstHalf g_clock\n",
                                    "--seed 1");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        // The press came in the match, where it is Enter; the release in team setup.
        EXPECT_TRUE(Has(Block(r, 0), "g_token=10")) << r.output;
        EXPECT_TRUE(Has(Block(r, 0), "g_keyDown[11]=1"));
        EXPECT_TRUE(Has(Block(r, 1), "g_token=3"));
        // Team setup at half time with nothing held and no row marked.
        EXPECT_TRUE(Has(Block(r, 2), "g_keyDown[11]=0"));
        EXPECT_TRUE(Has(Block(r, 2), "g_swapPending=0"));
        EXPECT_TRUE(Has(Block(r, 2), "g_halfFlags=halfTime:1 fullTime:0"));
        // The second half runs.
        EXPECT_TRUE(Has(Block(r, 3), "g_firstHalf=0")) << r.output;
    }
}

// The left button is Enter in the dialogue scenes. Held from the intro's last page (its
// press ends the scene) and let go in the story hub, it leaves Enter free: the hub holds no
// key, and in team setup, on the way to the chapter's match, the first press of Enter marks
// the row under the cursor.
TEST(HeldAcrossAScreenChange, TheLeftButtonHeldFromTheIntrosLastPageIntoTheHubLeavesEnterFree) {
    HeadlessRun r = RunHeadless(std::string(kRoadToChapterOneIntro) +
                                    // Every page but the last turned by a click.
                                    Repeat("click 790 590\n", 78) +
                                    "print g_framesRun\nprint g_dialoguePage\n"
                                    "ldown\nframes 1\n"
                                    "print g_framesRun\nprint g_token g_nextToken g_keyDown[11]\n"
                                    "until g_token == 50 max 100\n"
                                    "frames 2\n"
                                    "lup\n"
                                    "until g_fading == 0 max 100\n"
                                    "frames 1\n"
                                    "print g_framesRun\nprint g_token g_keyDown[11]\n"
                                    // The hub's match row, taken with the left button.
                                    "mouse 400 107\nldown\nframes 1\nlup\n"
                                    "until g_token == 3 max 100\n"
                                    "until g_fading == 0 max 100\n"
                                    "mouse 100 144\nframes 1\n"
                                    "press 13\n"
                                    "print g_framesRun\nprint g_swapPending g_rosterCursor\n",
                                "--seed 1");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Has(Block(r, 0), "g_dialoguePage=77")) << "the intro's last page";
    // The press ended the scene and held Enter there.
    EXPECT_TRUE(Has(Block(r, 1), "g_token=51"));
    EXPECT_TRUE(Has(Block(r, 1), "g_nextToken=50"));
    EXPECT_TRUE(Has(Block(r, 1), "g_keyDown[11]=1"));
    // Released in the hub: nothing held there.
    EXPECT_TRUE(Has(Block(r, 2), "g_token=50"));
    EXPECT_TRUE(Has(Block(r, 2), "g_keyDown[11]=0"));
    // Team setup takes the first press of Enter.
    EXPECT_TRUE(Has(Block(r, 3), "g_rosterCursor=0"));
    EXPECT_TRUE(Has(Block(r, 3), "g_swapPending=1")) << r.output;
}
