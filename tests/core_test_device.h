// The offscreen device the engine-core tests draw on, shared with any suite that already
// made one (g_device), and small helpers to read back what a frame showed.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/app.h"
#include "platform/gfx.h"
#include "platform/window.h"

// nullptr when this machine has no OpenGL; the caller skips its test then.
inline Device* CoreTestDevice() {
    if (!g_device) {
        SetHeadless(true);
        if (CreateGameWindow("VRN", "Varnelia", 800, 600)) g_device = CreateDevice();
    }
    return g_device;
}

// Draws one frame on a background colour and returns its pixels.
template <class F>
std::vector<uint8_t> DrawFrame(Device* d, uint32_t background, F draw) {
    d->Clear(background, 1.0f, 0);
    d->BeginScene();
    draw();
    d->EndScene();
    d->Present();
    std::vector<uint8_t> rgb;
    EXPECT_TRUE(d->ReadFramePixels(&rgb));
    return rgb;
}

struct Rgb {
    int r, g, b;
};

inline Rgb PixelAt(const std::vector<uint8_t>& rgb, int x, int y) {
    const uint8_t* p = &rgb[((size_t)y * Device::kWidth + x) * 3];
    return {p[0], p[1], p[2]};
}

inline bool Near(Rgb a, Rgb b, int tolerance = 3) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Runs a test body with the working directory set to a folder, as the game runs in its
// data folder.
class ScopedWorkDir {
public:
    explicit ScopedWorkDir(const std::string& dir) {
        char buf[4096];
        if (getcwd(buf, sizeof buf)) old_ = buf;
        ok_ = chdir(dir.c_str()) == 0;
    }
    ~ScopedWorkDir() {
        if (!old_.empty() && chdir(old_.c_str()) != 0) std::abort();
    }
    bool ok() const { return ok_; }

private:
    std::string old_;
    bool ok_ = false;
};
