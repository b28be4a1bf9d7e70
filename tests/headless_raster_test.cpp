// The runner skips making pixels for frames nobody reads: the game must not notice (the
// same globals, sounds and draws as a run that rasterises every frame) and the frames a
// screenshot reads must show what a rasterised run shows.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/named_globals.h"
#include "tests/runner_util.h"

namespace {

// Every global the runner can print, and the frame's draws and the sounds since the last look.
std::string Checkpoint() {
    std::string names;
    // (The test program registers some of its own, which the game does not have.)
    for (const VarInfo& v : AllVars())
        if (std::string(v.name).rfind("g_", 0) == 0) names += ' ' + std::string(v.name);
    return "print" + names + "\ndraws\nsounds\n";
}

// The main road: the logos, the title, team select's two picks, team setup with a swap and
// a formation change, kick-off into the black screen that waits for the match.
std::string MainRoad(const std::string& at) {
    return "frames 1\n" + at +
           "frames 300\n" + at +                           // a logo fading in
           "until g_token == 1 max 1200\n" + at +
           "until g_titleIntro == 0 max 300\n"
           "until g_fading == 0 max 100\n" + at +
           "mouse 400 270\nframes 3\n" + at +              // hovering another item
           "click 400 150\nframes 10\n" + at +             // mid-fade
           "until g_token == 2 max 100\n"
           "until g_fading == 0 max 100\nframes 1\n" + at +
           "mouse 480 420\nframes 1\nclick 480 420\n" + at +
           "click 580 520\n"
           "until g_token == 3 max 100\n"
           "until g_fading == 0 max 100\nframes 20\n" + at +
           "click 100 224\nclick 100 424\npress 112\nframes 5\n" + at +
           "mouse 500 30\nframes 60\n" + at;
}

TEST(HeadlessRaster, SkippedPixelsLeaveTheGlobalsSoundsAndDrawsOfTheWholeRoadAsTheyWere) {
    const std::string script = MainRoad(Checkpoint());
    HeadlessRun skipped = RunHeadless(script);
    HeadlessRun drawn = RunHeadless(script, "--raster-all");
    ASSERT_EQ(skipped.exitCode, 0) << skipped.output;
    ASSERT_EQ(drawn.exitCode, 0) << drawn.output;
    // The road reached team setup and drew there.
    EXPECT_EQ(drawn.Value("g_token"), "3");
    EXPECT_GT(drawn.lines.size(), 200u);
    ASSERT_EQ(skipped.lines.size(), drawn.lines.size());
    for (size_t i = 0; i < drawn.lines.size(); ++i) ASSERT_EQ(skipped.lines[i], drawn.lines[i]) << "line " << i;
}

TEST(HeadlessRaster, AScreenshotAfterSkippedFramesShowsWhatARasterisedRunShows) {
    const std::string base = "/tmp/vn-raster-" + std::to_string(getpid());
    int shots = 0;
    // Each checkpoint writes one picture per run; the second of a pair reads the same frame
    // again, and a stretch with pixels switched on and off again sits in the middle.
    auto script = [&](const std::string& run) {
        int n = 0;
        std::string s;
        auto at = [&]() {
            std::string p = base + "-" + run + "-" + std::to_string(n++) + ".png";
            return "screenshot " + p + "\n";
        };
        s += "frames 300\n" + at();
        s += "until g_token == 1 max 1200\n" + at() + at();
        s += "raster on\nframes 7\nraster off\nframes 5\n" + at();
        s += "until g_titleIntro == 0 max 300\nuntil g_fading == 0 max 100\nclick 400 150\nframes 20\n" + at();
        s += "until g_token == 2 max 100\nuntil g_fading == 0 max 100\nframes 1\nmouse 480 420\nframes 1\n"
             "click 480 420\nclick 580 520\nuntil g_token == 3 max 100\nuntil g_fading == 0 max 100\n"
             "frames 20\n" + at();
        shots = n;
        return s;
    };
    HeadlessRun skipped = RunHeadless(script("skipped"));
    HeadlessRun drawn = RunHeadless(script("drawn"), "--raster-all");
    ASSERT_EQ(skipped.exitCode, 0) << skipped.output;
    ASSERT_EQ(drawn.exitCode, 0) << drawn.output;
    ASSERT_GT(shots, 0);
    for (int i = 0; i < shots; ++i) {
        const std::string a = base + "-skipped-" + std::to_string(i) + ".png";
        const std::string b = base + "-drawn-" + std::to_string(i) + ".png";
        Screenshot sa, sb;
        ASSERT_TRUE(sa.Load(a)) << a;
        ASSERT_TRUE(sb.Load(b)) << b;
        // The last one, team setup, is a full picture: the frame was drawn at all.
        if (i == shots - 1) {
            EXPECT_GT(sb.Count(0, 0, 800, 600, [](Rgb c) { return c.r + c.g + c.b > 60; }), 100000);
        }
        EXPECT_TRUE(sa.rgb == sb.rgb) << "screenshot " << i << " differs";
        std::remove(a.c_str());
        std::remove(b.c_str());
    }
}

}  // namespace
