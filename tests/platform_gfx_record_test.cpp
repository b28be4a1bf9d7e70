// Frames recorded with pixels off read back as drawn ones, and what an undrawn frame shows
// stays until the frame is drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gfx.h"
#include "tests/gfx_test_device.h"

namespace {

using namespace gfx_test;

TEST_F(GfxDevice, FramesRecordedWithPixelsOffReadBackAsDrawnOnes) {
    Texture* translucent = Pixels(16, 16, Noise(16, 16, false, 1));
    const Vertex quad[6] = {{-0.5f, 0.5f, 0.5f, 0, 0, -1, 0, 0}, {0.5f, 0.5f, 0.5f, 0, 0, -1, 1, 0},
                            {0.5f, -0.5f, 0.5f, 0, 0, -1, 1, 1}, {-0.5f, 0.5f, 0.5f, 0, 0, -1, 0, 0},
                            {0.5f, -0.5f, 0.5f, 0, 0, -1, 1, 1}, {-0.5f, -0.5f, 0.5f, 0, 0, -1, 0, 1}};
    // Each present is read; a texture and a buffer are released between their draw and the
    // present that shows them; frame 3 draws over frame 2 without a clear; two presents
    // come before one read; a frame is read twice.
    auto frames = [&](std::vector<std::vector<uint8_t>>* reads) {
        auto read = [&]() {
            std::vector<uint8_t> rgb;
            ASSERT_TRUE(d->ReadFramePixels(&rgb));
            reads->push_back(rgb);
        };
        d->SetAlphaBlend(true);
        d->SetBlendFactors(BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
        d->Clear(0xff204060, 1.0f, 0);
        d->SetTexture(translucent);
        DrawRect(-1, -1, 0, 1, 0.5f);
        d->DrawScreenQuad(translucent, 500, 100, 64, 64, 0, 0, 800, 600, 0x80ffff00);
        d->DrawScreenQuad(nullptr, 600, 300, 50, 50, 610, 0, 800, 600, 0xff00ff00);
        d->Present();
        read();

        Texture* passing = d->CreateTextureFromPixels(16, 16, Noise(16, 16, true, 2).data());
        VertexBuffer* vb = d->CreateVertexBuffer(quad, 6);
        d->Clear(0xff000000, 1.0f, 0);
        d->SetTexture(passing);
        d->SetStreamSource(vb);
        d->SetAlphaBlend(false);
        d->DrawTriangleList(0, 2);
        d->ReleaseTexture(passing);
        d->ReleaseVertexBuffer(vb);
        d->Present();
        read();

        d->SetLighting(true);
        d->SetAmbient(0xff808080);
        Material m{};
        m.ambient = {1, 0.5f, 0, 1};
        m.diffuse = {0, 0, 0, 0.5f};
        d->SetMaterial(m);
        d->SetTexture(nullptr);
        d->SetAlphaBlend(true);
        DrawRect(-0.2f, -0.9f, 0.9f, 0.2f, 0.3f);
        d->Present();
        d->SetLighting(false);
        d->SetTexture(translucent);
        DrawRect(0.6f, 0.6f, 0.8f, 0.8f, 0.3f);
        d->Present();
        read();
        read();
    };
    std::vector<std::vector<uint8_t>> drawn, recorded;
    frames(&drawn);
    d->SetPixelsOn(false);
    EXPECT_FALSE(d->PixelsOn());
    frames(&recorded);
    // What comes after the last present is not part of the frame that was shown.
    d->Clear(0xff000000, 1.0f, 0);
    d->SetTexture(nullptr);
    d->SetAlphaBlend(false);
    DrawRect(-1, -1, 0, 1, 0.5f);  // white on the left half
    std::vector<uint8_t> afterClear;
    ASSERT_TRUE(d->ReadFramePixels(&afterClear));
    // Switched on again, the picture so far is there to draw over.
    d->SetPixelsOn(true);
    ASSERT_EQ(drawn.size(), recorded.size());
    for (size_t i = 0; i < drawn.size(); ++i) EXPECT_TRUE(drawn[i] == recorded[i]) << "read " << i;
    EXPECT_TRUE(afterClear == drawn.back());
    Frame();
    ExpectAt(10, 590, 255, 255, 255, 0);  // the clear and the half drawn when switched on
    ExpectAt(790, 590, 0, 0, 0, 0);
}

// Let go of, a texture that no undrawn frame draws is freed at once (so one screen's art
// is gone before the next screen's is made); one that an undrawn frame draws stays until
// that frame has been drawn, and its room in a text page is not given to another picture
// before then.
TEST_F(GfxDevice, AReleasedTextureGoesAtOnceUnlessAnUndrawnFrameStillShowsIt) {
    d->SetPixelsOn(false);
    const std::vector<uint8_t> red(32 * 16 * 4, 0xff);
    std::vector<uint8_t> green(32 * 16 * 4, 0xff);
    for (size_t i = 0; i < green.size(); i += 4) green[i] = green[i + 2] = 0;
    Texture* shownPicture = d->CreateQuadTexture(32, 16, red.data());
    Texture* unused = d->CreateTextureFromPixels(32, 16, red.data());
    d->Clear(0xff000000, 1.0f, 0);
    d->DrawScreenQuad(shownPicture, 100, 100, 32, 16, 0, 0, 800, 600, 0xffffffff);
    d->Present();

    const int before = LiveTextureCount();
    d->ReleaseTexture(unused);
    EXPECT_EQ(LiveTextureCount(), before - 1) << "nothing draws it: gone now";
    d->ReleaseTexture(shownPicture);
    EXPECT_EQ(LiveTextureCount(), before - 1) << "the undrawn frame shows it";
    // A new picture of the same size must not take the room the undrawn frame reads.
    Texture* next = d->CreateQuadTexture(32, 16, green.data());
    ASSERT_TRUE(d->ReadFramePixels(&pixels));
    ExpectAt(110, 105, 255, 255, 255, 0);
    EXPECT_EQ(LiveTextureCount(), before - 1) << "drawn: the released picture went, the new one came";
    d->ReleaseTexture(next);
    d->SetPixelsOn(true);
}

}  // namespace
