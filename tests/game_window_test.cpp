// The real game in a real X window: it starts, fills the screen, plays its sound, and ends
// cleanly on SIGTERM.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

uint32_t Be32(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t)b[at] << 24 | (uint32_t)b[at + 1] << 16 | (uint32_t)b[at + 2] << 8 | b[at + 3];
}

struct Shot {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB
};

// Reads a 24/32-bit TrueColor XWD dump as xwd writes it.
bool ReadXwd(const std::string& path, Shot* shot) {
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (b.size() < 100) return false;
    uint32_t headerSize = Be32(b, 0), width = Be32(b, 16), height = Be32(b, 20);
    uint32_t byteOrder = Be32(b, 28), bpp = Be32(b, 44), bytesPerLine = Be32(b, 48);
    uint32_t ncolors = Be32(b, 76);
    size_t data = headerSize + (size_t)ncolors * 12;
    if (bpp != 32 || b.size() < data + (size_t)bytesPerLine * height) return false;
    shot->width = (int)width;
    shot->height = (int)height;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = &b[data + (size_t)y * bytesPerLine + x * 4];
            uint32_t v = byteOrder == 0 ? (uint32_t)p[0] | p[1] << 8 | p[2] << 16
                                        : (uint32_t)p[1] << 16 | p[2] << 8 | p[3];
            shot->pixels.push_back(v & 0xffffff);
        }
    return true;
}

// The studio emblem of the first logo has a gold ring; sampled on a 10-pixel grid.
int GoldSamples(const Shot& s) {
    int gold = 0;
    for (int y = 0; y < s.height; y += 10)
        for (int x = 0; x < s.width; x += 10) {
            uint32_t p = s.pixels[(size_t)y * s.width + x];
            int r = p >> 16 & 0xff, g = p >> 8 & 0xff, b = p & 0xff;
            gold += r > 120 && g > 90 && b < 110;
        }
    return gold;
}

TEST(GameWindow, ShowsTheLogosFullScreenUnderXAndEndsWithCodeZeroOnSigterm) {
    if (std::system("command -v Xvfb >/dev/null && command -v xwd >/dev/null") != 0)
        GTEST_SKIP() << "Xvfb or xwd missing";
    std::string dir = std::string("/tmp/vn-xvfb-") + std::to_string(getpid());
    std::string status = dir + "/status";
    const int kShots = 24;
    std::system(("mkdir -p " + dir).c_str());
    {
        // The X screen is dumped twice a second while the logos run, then the game is asked
        // to end as a session manager would.
        std::ofstream sh(dir + "/run.sh");
        sh << "cd '" VN_DATA_DIR "' || exit 9\n"
           << "timeout 120 '" VN_GAME_BIN "' --saves '" << dir << "/saves' & pid=$!\n"
           << "for i in $(seq 1 " << kShots << "); do sleep 0.5; xwd -root -silent > '" << dir
           << "'/shot$i.xwd; done\n"
           << "kill -TERM $pid\n"
           << "wait $pid\n"
           << "echo $? > '" << status << "'\n";
    }
    std::string cmd = "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy sh '" VN_SOURCE_DIR "/tests/with_xvfb.sh' 800x600x24 sh " +
                      dir + "/run.sh >" + dir + "/log 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "see " << dir << "/log";

    std::ifstream st(status);
    int code = -1;
    st >> code;
    EXPECT_EQ(code, 0) << "SIGTERM must take the destroy path and end the loop normally";

    int bestGold = 0;
    for (int i = 1; i <= kShots; ++i) {
        Shot s;
        ASSERT_TRUE(ReadXwd(dir + "/shot" + std::to_string(i) + ".xwd", &s)) << i;
        ASSERT_EQ(s.width, 800);
        ASSERT_EQ(s.height, 600);
        // Xvfb's bare root window is a black and white weave; the game's picture covers it.
        size_t white = 0;
        for (uint32_t p : s.pixels) white += p == 0xffffff;
        EXPECT_LT(white, s.pixels.size() / 10) << "shot " << i << " shows the bare root window";
        bestGold = std::max(bestGold, GoldSamples(s));
    }
    EXPECT_GT(bestGold, 40) << "the emblem never showed";
    std::system(("rm -rf " + dir).c_str());
}

// A newcomer starts the built game from wherever they are: it finds the data set next to
// itself, shows the logos, and makes its save folder in the user's data folder.
TEST(GameWindow, StartedFromAnyFolderItFindsItsDataAndShowsTheLogos) {
    if (std::system("command -v Xvfb >/dev/null && command -v xwd >/dev/null") != 0)
        GTEST_SKIP() << "Xvfb or xwd missing";
    const std::string dir = std::string("/tmp/vn-xvfb-start-") + std::to_string(getpid());
    const std::string bin = VN_GAME_BIN;
    const std::string buildDir = bin.substr(0, bin.rfind('/'));
    const std::vector<std::string> starts = {VN_SOURCE_DIR, buildDir, "/"};
    std::system(("rm -rf " + dir + " && mkdir -p " + dir).c_str());
    {
        std::ofstream sh(dir + "/run.sh");
        sh << "unset VARNELIA_DATA VARNELIA_SAVES\n";
        for (size_t i = 0; i < starts.size(); ++i) {
            // Each start has a user data folder of its own, as on a fresh machine.
            sh << "export XDG_DATA_HOME='" << dir << "/xdg" << i << "'\n"
               << "(cd '" << starts[i] << "' && exec timeout 60 '" << bin << "') 2>'" << dir << "/err" << i
               << "' & pid=$!\n"
               << "for k in 1 2 3 4 5 6 7 8 9 10 11 12; do sleep 0.5; xwd -root -silent > '" << dir << "/shot" << i
               << "_'$k.xwd; done\n"
               << "kill -TERM $pid; wait $pid; echo $? > '" << dir << "/status" << i << "'\n";
        }
    }
    const std::string cmd = "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy sh '" VN_SOURCE_DIR "/tests/with_xvfb.sh' 800x600x24 sh " +
                            dir + "/run.sh >" + dir + "/log 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "see " << dir << "/log";
    bool allGood = true;
    for (size_t i = 0; i < starts.size(); ++i) {
        SCOPED_TRACE("started in " + starts[i]);
        int code = -1;
        std::ifstream(dir + "/status" + std::to_string(i)) >> code;
        EXPECT_EQ(code, 0) << "see " << dir << "/err" << i;
        // On a loaded machine the first logo may take a moment: the best of six seconds' shots.
        int gold = 0;
        for (int k = 1; k <= 12; ++k) {
            Shot s;
            ASSERT_TRUE(ReadXwd(dir + "/shot" + std::to_string(i) + "_" + std::to_string(k) + ".xwd", &s));
            gold = std::max(gold, GoldSamples(s));
        }
        EXPECT_GT(gold, 40) << "the logos did not show";
        const bool folder = std::filesystem::is_directory(dir + "/xdg" + std::to_string(i) + "/varnelia/save/ini");
        EXPECT_TRUE(folder) << "the save folder was not made";
        allGood = allGood && code == 0 && gold > 40 && folder;
    }
    if (allGood) std::system(("rm -rf " + dir).c_str());
}

// Under a window manager the game asks for full screen and gets it: the window covers a
// screen larger than its picture, which is scaled into it.
TEST(GameWindow, UnderAWindowManagerItGoesFullScreenAndScalesThePicture) {
    if (std::system("command -v Xvfb >/dev/null && command -v xwd >/dev/null && command -v openbox "
                    ">/dev/null && command -v xwininfo >/dev/null") != 0)
        GTEST_SKIP() << "Xvfb, xwd, xwininfo or openbox missing";
    const std::string dir = std::string("/tmp/vn-xvfb-wm-") + std::to_string(getpid());
    std::system(("rm -rf " + dir + " && mkdir -p " + dir).c_str());
    {
        std::ofstream sh(dir + "/run.sh");
        sh << "openbox >/dev/null 2>&1 & wm=$!\n"
           << "sleep 1\n"
           << "timeout 90 '" VN_GAME_BIN "' --saves '" << dir << "/saves' & pid=$!\n"
           // On a loaded machine the window can take seconds to show: the shots start with it.
           << "for k in $(seq 60); do xwininfo -name Varnelia >/dev/null 2>&1 && break; sleep 0.5; done\n"
           << "for k in 1 2 3 4 5 6 7 8 9 10 11 12; do sleep 0.5; xwd -root -silent > '" << dir
           << "/shot'$k.xwd; done\n"
           << "xwininfo -root -tree > '" << dir << "/tree'\n"
           << "xprop -name Varnelia _NET_WM_STATE > '" << dir << "/state'\n"
           << "kill -TERM $pid; wait $pid; echo $? > '" << dir << "/status'\n"
           << "kill $wm\n";
    }
    const std::string cmd = "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy sh '" VN_SOURCE_DIR "/tests/with_xvfb.sh' 1024x768x24 sh " +
                            dir + "/run.sh >" + dir + "/log 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "see " << dir << "/log";
    int code = -1;
    std::ifstream(dir + "/status") >> code;
    EXPECT_EQ(code, 0);
    std::ifstream treeFile(dir + "/tree");
    const std::string tree((std::istreambuf_iterator<char>(treeFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(tree.find("\"Varnelia\": (\"varnelia\" \"varnelia\")  1024x768+0+0"), std::string::npos) << tree;
    std::ifstream stateFile(dir + "/state");
    const std::string state((std::istreambuf_iterator<char>(stateFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(state.find("_NET_WM_STATE_FULLSCREEN"), std::string::npos) << state;
    // The picture fills the 4:3 screen: the emblem's gold shows, scaled up.
    int gold = 0;
    for (int k = 1; k <= 12; ++k) {
        Shot s;
        ASSERT_TRUE(ReadXwd(dir + "/shot" + std::to_string(k) + ".xwd", &s));
        ASSERT_EQ(s.width, 1024);
        gold = std::max(gold, GoldSamples(s));
    }
    EXPECT_GT(gold, 60) << "see " << dir;
    if (code == 0 && gold > 60) std::system(("rm -rf " + dir).c_str());
}

// The loudest sample so far of a disk-driver recording (signed 16-bit).
int LoudestSample(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::vector<char> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    int loudest = 0;
    for (size_t i = 0; i + 1 < b.size(); i += 2) {
        int v = (int16_t)((uint8_t)b[i] | (uint8_t)b[i + 1] << 8);
        loudest = std::max(loudest, v < 0 ? -v : v);
    }
    return loudest;
}

// After the logos the title menu's music starts; SDL's disk driver records what the game
// sends to the sound device.
TEST(GameWindow, TheTitleMenusMusicReachesTheSoundDevice) {
    if (std::system("command -v Xvfb >/dev/null") != 0) GTEST_SKIP() << "Xvfb missing";
    std::string dir = std::string("/tmp/vn-xvfb-audio-") + std::to_string(getpid());
    std::string raw = dir + "/out.raw", pidFile = dir + "/pid", status = dir + "/status";
    std::system(("rm -rf " + dir + " && mkdir -p " + dir).c_str());
    {
        // The game ends itself after two minutes should this test stop early.
        std::ofstream sh(dir + "/run.sh");
        sh << "cd '" VN_DATA_DIR "' || exit 9\n"
           << "timeout 120 '" VN_GAME_BIN "' --saves '" << dir << "/saves' & echo $! > '" << pidFile << "'\n"
           << "wait $!\n"
           << "echo $? > '" << status << "'\n";
    }
    std::string cmd = "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + raw +
                      "' sh '" VN_SOURCE_DIR "/tests/with_xvfb.sh' 800x600x24 sh " + dir + "/run.sh >" + dir +
                      "/log 2>&1 &";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    // The logos take about twenty seconds; give a loaded machine three times that.
    int loudest = 0;
    auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        loudest = LoudestSample(raw);
        if (loudest > 1000) break;
    }
    int pid = 0;
    std::ifstream(pidFile) >> pid;
    ASSERT_GT(pid, 0) << "see " << dir << "/log";
    kill(pid, SIGTERM);
    int code = -1;
    for (int i = 0; i < 100 && code < 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::ifstream(status) >> code;
    }
    EXPECT_EQ(code, 0);
    EXPECT_GT(loudest, 1000) << "no sound reached the device; see " << dir;
    if (code == 0 && loudest > 1000) std::system(("rm -rf " + dir).c_str());
}

}  // namespace
