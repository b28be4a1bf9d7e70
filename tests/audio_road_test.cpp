// The music a player hears along the road into a match: each screen's own track starts once,
// keeps running frame after frame, and gives way to the next screen's track.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/runner_util.h"

namespace {

// The music lines of a run's sound log, in order.
std::vector<std::string> MusicLines(const HeadlessRun& r) {
    std::vector<std::string> out;
    for (const std::string& l : r.lines)
        if (l.rfind("track", 0) == 0) out.push_back(l);
    return out;
}

TEST(AudioRoad, EachScreenStartsItsTrackOnceAndStopsTheOneBefore) {
    // Logos (no music), title menu (track 8), team select (1), team setup (13), back to
    // team select (1 again, from its beginning).
    HeadlessRun r = RunHeadless(
        "until g_token == 1 max 1200\n"
        "until g_titleIntro == 0 max 300\nuntil g_fading == 0 max 100\nframes 30\n"
        "click 400 150\n"
        "until g_token == 2 max 100\nuntil g_fading == 0 max 100\nframes 30\n"
        "mouse 480 420\nframes 1\nclick 480 420\nmouse 580 520\nframes 1\nclick 580 520\n"
        "until g_token == 3 max 100\nuntil g_fading == 0 max 100\nframes 30\n"
        "press 8\nuntil g_token == 2 max 100\nuntil g_fading == 0 max 100\nframes 10\n"
        "sounds\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Each frame walks the fourteen tracks in order, starting its own and stopping the
    // others, so a lower-numbered track's start or stop comes first.
    std::vector<std::string> want = {"track 8",     "track 1",  "trackstop 8", "trackstop 1",
                                     "track 13",    "track 1",  "trackstop 13"};
    EXPECT_EQ(MusicLines(r), want) << r.output;
}

}  // namespace
