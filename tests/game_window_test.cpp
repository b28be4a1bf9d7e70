// The real game in a real X window: it starts, fills the screen, plays its sound, and ends
// cleanly on SIGTERM; and what X shows of a window is every frame as the device drew it.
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

#include "platform/gfx.h"
#include "platform/window.h"
#include "tests/x11_cover.h"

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

// ---- The picture a software rasteriser's window shows ---------------------------------------

std::vector<uint8_t> NoisePicture(int w, int h, uint32_t seed, bool opaque) {
    std::vector<uint8_t> rgba((size_t)w * (size_t)h * 4);
    for (uint8_t& b : rgba) {
        seed = seed * 1103515245u + 12345u;
        b = (uint8_t)(seed >> 16);
    }
    if (opaque)
        for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return rgba;
}

// Lets SDL take what X sent (the window's map and exposures) for a while.
void PumpFor(int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    Msg m;
    while (std::chrono::steady_clock::now() < end) {
        while (PeekMessageRemove(&m)) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Run under its own X server: frames whose parts change, each shown, and the screen read
// back by xwd must be the frame the device holds, pixel for pixel; after another window has
// covered the game's and gone, a frame that changed only a little must still bring back all
// of it.
void ShowEveryFrameExactlyInX() {
    ASSERT_TRUE(CreateGameWindow("VRN", "picture test", 800, 600));
    ShowGameWindow();
    PumpFor(300);
    Device* d = CreateDevice();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->ShowsThroughX()) << "an llvmpipe window under Xvfb is shown through X";
    d->SetTransform(TransformKind::World, MatrixIdentity());
    d->SetTransform(TransformKind::View, MatrixIdentity());
    d->SetTransform(TransformKind::Projection, MatrixIdentity());
    d->SetLighting(false);
    d->SetCullMode(CullMode::None);
    d->SetDepthTest(true);
    d->SetAlphaTest(false);
    d->SetAlphaBlend(true);
    d->SetBlendFactors(BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
    d->SetColorOp(TexOp::SelectTexture);
    d->SetAlphaOp(TexOp::SelectTexture);
    d->SetMinFilter(TexFilter::Linear);
    d->SetMagFilter(TexFilter::Linear);
    d->SetMipFilter(TexFilter::None);
    const std::vector<uint8_t> backPixels = NoisePicture(40, 30, 3, true), spritePixels = NoisePicture(16, 16, 4, false);
    Texture* back = d->CreateTextureFromPixels(40, 30, backPixels.data());
    Texture* sprite = d->CreateTextureFromPixels(16, 16, spritePixels.data());
    ASSERT_TRUE(back && sprite);
    auto quad = [&](float x0, float y0, float x1, float y1, float z) {
        const Vertex v[6] = {{x0, y1, z, 0, 0, -1, 0, 0}, {x1, y1, z, 0, 0, -1, 1, 0}, {x1, y0, z, 0, 0, -1, 1, 1},
                             {x0, y1, z, 0, 0, -1, 0, 0}, {x1, y0, z, 0, 0, -1, 1, 1}, {x0, y0, z, 0, 0, -1, 0, 1}};
        return d->CreateVertexBuffer(v, 6);
    };
    VertexBuffer* backQuad = quad(-1, -1, 1, 1, 0.9f);
    VertexBuffer* spriteQuad = quad(-0.5f, -0.2f, -0.3f, 0.1f, 0.5f);
    const std::string dir = std::string("/tmp/vn-picture-") + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    std::vector<uint8_t> frame;
    auto showAndCompare = [&](int k) {
        d->Clear(0xff000000, 1.0f, 0);
        d->SetTransform(TransformKind::World, MatrixIdentity());
        d->SetTexture(back);
        d->SetStreamSource(backQuad);
        d->DrawTriangleList(0, 2);
        // A sprite moving, at the frame's edge for the last frames, and a text-like quad.
        d->SetTransform(TransformKind::World, MatrixTranslation(k < 6 ? 0.07f * (float)k : 1.2f, 0.03f * (float)k, 0.0f));
        d->SetTexture(sprite);
        d->SetStreamSource(spriteQuad);
        d->DrawTriangleList(0, 2);
        d->DrawScreenQuad(sprite, 700, 20 + 3 * k, 16, 16, 0, 0, 800, 600, k % 2 ? 0xffff0000 : 0xff0000ff);
        d->Present();
        d->ShowQueuedFrame();
        ASSERT_TRUE(d->ReadFramePixels(&frame));
        const std::string file = dir + "/shot" + std::to_string(k) + ".xwd";
        ASSERT_EQ(std::system(("xwd -root -silent > '" + file + "'").c_str()), 0);
        Shot s;
        ASSERT_TRUE(ReadXwd(file, &s));
        ASSERT_EQ(s.width, 800);
        ASSERT_EQ(s.height, 600);
        int wrong = 0, firstX = -1, firstY = -1;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                const uint8_t* p = &frame[((size_t)y * 800 + (size_t)x) * 3];
                const uint32_t want = (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2];
                if (s.pixels[(size_t)y * 800 + (size_t)x] != want && wrong++ == 0) {
                    firstX = x;
                    firstY = y;
                }
            }
        EXPECT_EQ(wrong, 0) << "frame " << k << ": first at " << firstX << "," << firstY;
    };
    for (int k = 0; k < 8; ++k) showAndCompare(k);

    // Another window over the game's, filled magenta, then gone: X asks the game's window
    // for its picture again.
    ASSERT_TRUE(CoverTheScreenForAWhile(0xFF00FF, 200));
    PumpFor(300);
    showAndCompare(8);

    d->ReleaseVertexBuffer(backQuad);
    d->ReleaseVertexBuffer(spriteQuad);
    d->ReleaseTexture(back);
    d->ReleaseTexture(sprite);
    ReleaseDevice(d);
    DestroyGameWindow();
    if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir);
}

TEST(GameWindow, WhatXShowsOfASoftwareRasterisersWindowIsEveryFrameAsDrawn) {
    if (getenv("VN_IN_OWN_X_SERVER")) {
        // The test program asks for offscreen video unless told otherwise; this run is on X.
        setenv("SDL_VIDEODRIVER", "x11", 1);
        ShowEveryFrameExactlyInX();
        return;
    }
    if (std::system("command -v Xvfb >/dev/null && command -v xwd >/dev/null") != 0)
        GTEST_SKIP() << "Xvfb or xwd missing";
    const std::string log = std::string("/tmp/vn-picture-") + std::to_string(getpid()) + ".log";
    const std::string cmd = "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy VN_IN_OWN_X_SERVER=1 sh '" VN_SOURCE_DIR
                            "/tests/with_xvfb.sh' 800x600x24 /proc/" +
                            std::to_string(getpid()) +
                            "/exe --gtest_filter=GameWindow.WhatXShowsOfASoftwareRasterisersWindowIsEveryFrameAsDrawn >" +
                            log + " 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream in(log);
    const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
    std::filesystem::remove(log);
}

}  // namespace
