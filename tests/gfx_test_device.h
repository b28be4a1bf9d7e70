// The graphics tests' device: one offscreen window and device for the whole suite, reset
// to plain states before each test, and the pictures the tests draw with.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx.h"
#include "platform/gl_window.h"
#include "platform/math3d.h"
#include "platform/window.h"

namespace gfx_test {

inline Device* g_testDevice = nullptr;
inline std::string g_noDeviceReason;

struct Rgb {
    int r, g, b;
};

class GfxDevice : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SetHeadless(true);
        // Another suite's window is shared, and left to it.
        ownWindow = GameSdlWindow() == nullptr;
        if (!CreateGameWindow("VRN", "gfx test", 800, 600)) {
            g_noDeviceReason = "no window or OpenGL context (the reason is logged above)";
            return;
        }
        g_testDevice = CreateDevice();
        if (!g_testDevice) g_noDeviceReason = "the OpenGL context lacks framebuffer objects";
    }
    static void TearDownTestSuite() {
        ReleaseDevice(g_testDevice);
        g_testDevice = nullptr;
        if (ownWindow) DestroyGameWindow();
    }
    void SetUp() override {
        if (!g_testDevice) GTEST_SKIP() << g_noDeviceReason;
        d = g_testDevice;
        // Identity transforms put the quads straight into clip space.
        d->SetTransform(TransformKind::World, MatrixIdentity());
        d->SetTransform(TransformKind::View, MatrixIdentity());
        d->SetTransform(TransformKind::Projection, MatrixIdentity());
        d->SetLighting(false);
        d->SetCullMode(CullMode::None);
        d->SetDepthTest(false);
        d->SetAlphaBlend(false);
        d->SetAlphaTest(false);
        d->SetColorOp(TexOp::SelectTexture);
        d->SetAlphaOp(TexOp::SelectTexture);
        d->SetMinFilter(TexFilter::Point);
        d->SetMagFilter(TexFilter::Point);
        d->SetMipFilter(TexFilter::None);
        d->SetTexture(nullptr);
        for (int i = 0; i < 8; ++i) d->LightEnable(i, false);
    }
    void TearDown() override {
        for (VertexBuffer* vb : buffers) d->ReleaseVertexBuffer(vb);
        for (Texture* t : textures) d->ReleaseTexture(t);
    }

    // A rectangle in clip space (y up), u across and v down, wound clockwise on screen.
    void DrawRect(float x0, float y0, float x1, float y1, float z, Vec3 n = {0, 0, -1}) {
        Vertex tl{x0, y1, z, n.x, n.y, n.z, 0, 0}, tr{x1, y1, z, n.x, n.y, n.z, 1, 0};
        Vertex br{x1, y0, z, n.x, n.y, n.z, 1, 1}, bl{x0, y0, z, n.x, n.y, n.z, 0, 1};
        Vertex v[6] = {tl, tr, br, tl, br, bl};
        VertexBuffer* vb = d->CreateVertexBuffer(v, 6);
        buffers.push_back(vb);
        d->SetStreamSource(vb);
        d->DrawTriangleList(0, 2);
    }
    void DrawFull(float z = 0.5f) { DrawRect(-1, -1, 1, 1, z); }
    // A texture over the whole frame, blended by its alpha over a cleared colour, then shown.
    void ShowBlendedOver(Texture* t, uint32_t clearColour) {
        d->SetAlphaBlend(true);
        d->SetBlendFactors(BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
        d->Clear(clearColour, 1.0f, 0);
        d->SetTexture(t);
        DrawFull();
        Frame();
    }

    void Frame() {
        d->Present();
        ASSERT_TRUE(d->ReadFramePixels(&pixels));
        ASSERT_EQ(pixels.size(), 800u * 600u * 3u);
    }
    Rgb At(int x, int y) const {
        const uint8_t* p = &pixels[((size_t)y * 800 + (size_t)x) * 3];
        return {p[0], p[1], p[2]};
    }
    void ExpectAt(int x, int y, int r, int g, int b, int tol = 2) const {
        Rgb c = At(x, y);
        EXPECT_NEAR(c.r, r, tol) << "at " << x << "," << y;
        EXPECT_NEAR(c.g, g, tol) << "at " << x << "," << y;
        EXPECT_NEAR(c.b, b, tol) << "at " << x << "," << y;
    }
    Texture* Keep(Texture* t) {
        if (t) textures.push_back(t);
        return t;
    }
    Texture* Pixels(int w, int h, const std::vector<uint8_t>& rgba) {
        return Keep(d->CreateTextureFromPixels(w, h, rgba.data()));
    }

    static inline bool ownWindow = false;
    Device* d = nullptr;
    std::vector<uint8_t> pixels;
    std::vector<VertexBuffer*> buffers;
    std::vector<Texture*> textures;
};

inline std::vector<uint8_t> Noise(int w, int h, bool opaque, uint32_t seed) {
    std::vector<uint8_t> rgba((size_t)w * h * 4);
    for (size_t i = 0; i < rgba.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        rgba[i] = (uint8_t)(seed >> 16);
        if (i % 4 == 3 && opaque) rgba[i] = 255;
    }
    return rgba;
}

// Pixel edges to the clip-space rectangle DrawRect takes (u from left to right edge).
struct PixelQuad {
    float left, top, right, bottom;
};

// A picture with nothing in most of it: noise in a few blobs, one touching the right edge (a
// repeated read wraps it round to the left), alpha 0 everywhere else.
inline std::vector<uint8_t> Sparse(int w, int h, uint32_t seed) {
    std::vector<uint8_t> rgba = Noise(w, h, false, seed);
    const struct {
        int x, y, r;
    } blobs[] = {{12, 10, 6}, {w - 2, h / 2, 5}, {w / 2, h - 8, 4}, {40, 20, 1}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool in = false;
            for (const auto& b : blobs) in = in || (x - b.x) * (x - b.x) + (y - b.y) * (y - b.y) <= b.r * b.r;
            uint8_t& a = rgba[((size_t)y * (size_t)w + (size_t)x) * 4 + 3];
            if (!in) a = 0;
            else if (a < 9) a = 9;  // what shows passes the test, so leaving things out would show
        }
    return rgba;
}

}  // namespace gfx_test
