// The headless runner's script language, checked against the running game.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>
#include <string>

#include "tests/runner_util.h"

namespace {

TEST(HeadlessRunner, FramesAdvanceTheGameAndPrintShowsGlobals) {
    HeadlessRun r = RunHeadless("print g_framesRun\nframes 10\nprint g_framesRun g_frameInterval g_prizeByTeam[2]\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Stops the test before the indexing below could read past the end of a short output.
    ASSERT_GE(r.lines.size(), 4u) << r.output;
    EXPECT_EQ(r.lines[0], "g_framesRun=0");
    EXPECT_EQ(r.lines[1], "g_framesRun=10");
    EXPECT_EQ(r.lines[2], "g_frameInterval=24");
    EXPECT_EQ(r.lines[3], "g_prizeByTeam[2]=1800");
}

// The smallest and largest gap are both required to be 25, which leaves no room for a single
// uneven frame among the 40.
TEST(HeadlessRunner, TheFakeClockMakesEveryPassADueFrame25MsApart) {
    HeadlessRun r = RunHeadless("frames 40\nstats\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_FALSE(r.lines.empty());
    // The trailing space ends the number, so a count such as 400 would not match.
    EXPECT_NE(r.output.find("frames=40 "), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("min_gap_ms=25 max_gap_ms=25"), std::string::npos) << r.output;
}

// Each input is followed by a frame before its print, except press and click, which are printed
// straight after: their expected zeros mean the key or button is already up again when the command
// is done.
TEST(HeadlessRunner, KeysAndClicksReachTheWindowProcedure) {
    HeadlessRun r = RunHeadless(
        "keydown 38\nframes 1\nprint g_keyDown[0]\nkeyup 38\nframes 1\nprint g_keyDown[0]\n"
        "mouse 123 456\nframes 1\nprint g_mouseX g_mouseY\n"
        "ldown\nframes 1\nprint g_leftButton\nlup\nframes 1\nprint g_leftButton\n"
        "dblclick\nframes 1\nprint g_doubleClick g_leftButton\n"
        "press 13\nprint g_keyDown[11]\nclick 5 6\nprint g_mouseX g_leftButton\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // One entry per printed global, in script order. The whole vector is compared, so an extra or
    // missing line fails as well as a wrong value.
    std::vector<std::string> want = {"g_keyDown[0]=1", "g_keyDown[0]=0", "g_mouseX=123", "g_mouseY=456",
                                     "g_leftButton=1", "g_leftButton=0", "g_doubleClick=1",
                                     "g_leftButton=0", "g_keyDown[11]=0", "g_mouseX=5", "g_leftButton=0"};
    EXPECT_EQ(r.lines, want);
}

TEST(HeadlessRunner, UntilStopsWhenTheValueIsReachedOrFailsWithCode3) {
    HeadlessRun ok = RunHeadless("until g_framesRun == 30 max 100\nprint g_framesRun\n");
    EXPECT_EQ(ok.exitCode, 0) << ok.output;
    EXPECT_EQ(ok.Value("g_framesRun"), "30");

    // 500 cannot be reached in 20 frames, so the wait gives up at its limit and the output must
    // show the counter at exactly 20.
    HeadlessRun late = RunHeadless("until g_framesRun == 500 max 20\nprint g_framesRun\n");
    EXPECT_EQ(late.exitCode, 3) << late.output;
    EXPECT_NE(late.output.find("g_framesRun=20"), std::string::npos) << late.output;
}

TEST(HeadlessRunner, UnknownNamesAndCommandsExitWithCode2) {
    // One mistake per script, each in a run of its own, so that every one must give code 2 by
    // itself: an unknown global, an unknown command, a single = for the comparison, and an index
    // out of range.
    const char* scripts[] = {"print g_noSuchThing\n", "jump 3\n", "until g_token = 1 max 3\n",
                             "print g_prizeByTeam[20]\n"};
    for (const char* s : scripts) {
        HeadlessRun r = RunHeadless(s);
        EXPECT_EQ(r.exitCode, 2) << s << r.output;
    }
}

TEST(HeadlessRunner, ScreenshotWritesAn800By600Png) {
    // The process id keeps test programs running at the same time from writing to one file.
    std::string path = "/tmp/vn-runner-shot-" + std::to_string(getpid()) + ".png";
    HeadlessRun r = RunHeadless("frames 5\nscreenshot " + path + "\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream f(path, std::ios::binary);
    ASSERT_TRUE(f.good());
    // A PNG opens with an 8-byte signature, then the header chunk's 4-byte length and 4-byte type,
    // so the width starts at byte 16 and the height at byte 20.
    unsigned char head[24];
    f.read((char*)head, sizeof head);
    EXPECT_EQ(std::string((char*)head + 1, 3), "PNG");
    // Both sizes are stored high byte first: 800 comes as 0 0 3 32, and 3 * 256 + 32 = 800.
    unsigned w = head[16] << 24 | head[17] << 16 | head[18] << 8 | head[19];
    unsigned h = head[20] << 24 | head[21] << 16 | head[22] << 8 | head[23];
    EXPECT_EQ(w, 800u);
    EXPECT_EQ(h, 600u);
    std::remove(path.c_str());
}

TEST(HeadlessRunner, AMissingDataFolderIsAnError) {
    HeadlessRun r = RunHeadless("frames 1\n", "--data /nonexistent/folder");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("no data set found; looked in:\n  /nonexistent/folder\n"), std::string::npos) << r.output;
}

TEST(HeadlessRunner, AMissingHelpButtonPictureEndsTheGameWithCode1) {
    // The test deletes a file, so it works on its own copy of the data.
    std::string dir = CopyDataSet();
    ASSERT_FALSE(dir.empty());
    // Both spellings of the folder are tried, and -f makes an absent one no error, so the command
    // returns 0 whichever exists.
    ASSERT_EQ(std::system(("rm -f " + dir + "/UI/onhelp.zef " + dir + "/ui/onhelp.zef").c_str()), 0);
    HeadlessRun r = RunHeadless("frames 1\n", "--data " + dir);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    std::system(("rm -rf " + dir).c_str());
}

// Without a window (here: a video driver that cannot open) neither program runs a frame or a
// line of the script: both exit 1 and say what failed.
TEST(HeadlessRunner, WithoutAWindowTheRunnerAndTheGameExitWithCode1AndSayWhy) {
    // mkstemp writes the final name over the X's, so this must be a writable array; mkdtemp below
    // does the same.
    char script[] = "/tmp/vn-noscreen-XXXXXX";
    const int fd = mkstemp(script);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "print g_framesRun\n", 18), 18);
    close(fd);
    char saves[] = "/tmp/vn-noscreen-saves-XXXXXX";
    ASSERT_NE(mkdtemp(saves), nullptr);
    // Sound gets the dummy driver so that only the video driver can fail.
    const std::string env = "SDL_VIDEODRIVER=no_such_driver SDL_AUDIODRIVER=dummy ";
    const CommandRun runner =
        RunCommand(env + VN_HEADLESS_BIN + " --script " + script + " --saves " + saves + " 2>&1");
    // If the game did open and kept running, timeout would end it after 60 seconds with a code
    // other than 1, and the check below would fail instead of hanging.
    const CommandRun game = RunCommand(env + "timeout 60 " + VN_GAME_BIN + " --data " + VN_DATA_DIR +
                                       " --saves " + saves + " 2>&1");
    for (const CommandRun* r : {&runner, &game}) {
        EXPECT_EQ(r->exitCode, 1) << r->output;
        EXPECT_NE(r->output.find("varnelia: cannot open the game window with an OpenGL context\n"),
                  std::string::npos)
            << r->output;
        // The script's only line prints this global, so its absence shows that the script never
        // began.
        EXPECT_EQ(r->output.find("g_framesRun="), std::string::npos) << r->output;
    }
    unlink(script);
    std::system((std::string("rm -rf ") + saves).c_str());
}

TEST(HeadlessRunner, TheQuitMessagesCodeIsTheExitCode) {
    EXPECT_EQ(RunHeadless("frames 2\nquit 7\n").exitCode, 7);
    EXPECT_EQ(RunHeadless("frames 2\nquit\n").exitCode, 0);
}

// Every screen built so far leaves its art, and the fonts their cached texts, before the
// device goes: a run that has been through them all and ends on team setup leaves the device
// no texture or buffer (the runner exits 5 otherwise).
TEST(HeadlessRunner, AtTheEndTheArtAndTheFontsGoBeforeTheDevice) {
    HeadlessRun r = RunHeadless(std::string(kRoadToTeamSelect) +
                                "mouse 480 420\nframes 1\nclick 480 420\nclick 580 520\n"
                                "until g_token == 3 max 100\nuntil g_fading == 0 max 100\n"
                                "mouse 720 50\nframes 3\nquit\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output.find("outlived the graphics device"), std::string::npos) << r.output;
}

}  // namespace

namespace {

// On the real clock the loop sleeps between frames instead of spinning, and frames still
// come more than 24 ms apart.
TEST(FramePacing, RealClockFramesAreMoreThan24MsApartWithoutSpinning) {
    HeadlessRun r = RunHeadless("frames 40\nstats\n", "--real-clock");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    unsigned long long frames = 0, passes = 0;
    unsigned elapsed = 0;
    double cpu = 0, minGap = 0, maxGap = 0;
    // sscanf returns how many fields it filled; fewer than 6 means the stats line has another
    // shape, and the checks below would then read zeros.
    ASSERT_EQ(std::sscanf(r.lines.back().c_str(),
                          "stats frames=%llu idle_passes=%llu elapsed_ms=%u cpu_ms=%lf min_gap_ms=%lf "
                          "max_gap_ms=%lf",
                          &frames, &passes, &elapsed, &cpu, &minGap, &maxGap),
              6)
        << r.output;
    EXPECT_EQ(frames, 40u);
    EXPECT_GE(minGap, 25.0);
    // 40 frames have 39 gaps between them, so at least 39 * 25 = 975 ms must pass.
    EXPECT_GE(elapsed, 40u * 25u - 25u);
    // A spinning loop passes thousands of times per frame; a waiting one about once or twice.
    EXPECT_LT(passes, frames * 4) << r.output;
}

}  // namespace
