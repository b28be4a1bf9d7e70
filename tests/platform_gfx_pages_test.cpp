// Text pictures in shared pages: each drawn as from a texture of its own, and a long run's
// texts coming and going in the same few pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gfx.h"
#include "tests/gfx_test_device.h"

namespace {

using namespace gfx_test;

// Text pictures share pages: each drawn from its page shows exactly what it shows from a
// texture of its own, across several pages and after others were released and replaced.
TEST_F(GfxDevice, ScreenQuadPicturesInSharedPagesLookAsInTheirOwnTextures) {
    constexpr int kW = 60, kH = 30, kCount = 300;
    std::vector<Texture*> shared(kCount, nullptr);
    for (int i = 0; i < kCount; ++i) shared[i] = d->CreateQuadTexture(kW, kH, Noise(kW, kH, false, 100 + i).data());
    // Every other one goes and new ones take their room.
    for (int i = 0; i < kCount; i += 2) {
        d->ReleaseTexture(shared[i]);
        shared[i] = d->CreateQuadTexture(kW, kH, Noise(kW, kH, false, 1000 + i).data());
    }
    // A large picture gets a texture of its own, and draws the same way.
    Texture* wide = d->CreateQuadTexture(400, 40, Noise(400, 40, false, 5000).data());
    ASSERT_NE(wide, nullptr);
    auto seedOf = [](int i) { return (uint32_t)(i % 2 == 0 ? 1000 + i : 100 + i); };
    const int samples[] = {0, 1, 2, 127, 128, 129, 200, 255, 256, 298, 299};
    for (int i : samples) {
        SCOPED_TRACE(i);
        ASSERT_NE(shared[i], nullptr);
        EXPECT_EQ(d->TextureWidth(shared[i]), kW);
        EXPECT_EQ(d->TextureHeight(shared[i]), kH);
        std::vector<uint8_t> frames[2];
        Texture* own = Pixels(kW, kH, Noise(kW, kH, false, seedOf(i)));
        for (int k = 0; k < 2; ++k) {
            d->Clear(0xff204060, 1.0f, 0);
            d->DrawScreenQuad(k ? shared[i] : own, 100, 100, kW, kH, 0, 0, 800, 600, 0xffffffff);
            // Clipped, and tinted: the clip and the colour apply the same way.
            d->DrawScreenQuad(k ? shared[i] : own, 300, 200, kW, kH, 310, 205, 340, 220, 0x80ff8040);
            Frame();
            frames[k] = pixels;
        }
        EXPECT_TRUE(frames[0] == frames[1]);
    }
    Texture* wideOwn = Pixels(400, 40, Noise(400, 40, false, 5000));
    std::vector<uint8_t> frames[2];
    for (int k = 0; k < 2; ++k) {
        d->Clear(0xff204060, 1.0f, 0);
        d->DrawScreenQuad(k ? wide : wideOwn, 10, 500, 400, 40, 0, 0, 800, 600, 0xffffffff);
        Frame();
        frames[k] = pixels;
    }
    EXPECT_TRUE(frames[0] == frames[1]);
    for (Texture* t : shared) d->ReleaseTexture(t);
    d->ReleaseTexture(wide);
}

// A long run's texts: a new line every frame in a few heights (a clock ticking, a typed
// text growing), each drawn for a while and let go, and now and then one kept for good (a
// score, a name). However many come and go, they keep taking the same few pages; once all
// are gone, one page at most stays for the next screen.
TEST_F(GfxDevice, TextPicturesComingAndGoingKeepReusingTheSamePages) {
    d->SetPixelsOn(false);
    struct Shown {
        Texture* picture;
        int until;
    };
    std::vector<Shown> shown;
    std::vector<Texture*> keptForGood;
    const int heights[] = {19, 46, 25, 19};
    int mostPages = 0;
    for (int frame = 0; frame < 4000; ++frame) {
        const int w = 20 + (frame * 37) % 220, h = heights[frame % 4];
        Texture* t = d->CreateQuadTexture(w, h, Noise(w, h, false, (uint32_t)frame).data());
        ASSERT_NE(t, nullptr);
        if (frame % 400 == 0) keptForGood.push_back(t);
        else shown.push_back({t, frame + 30 + frame % 17});
        for (size_t i = 0; i < shown.size();) {
            if (shown[i].until > frame) {
                ++i;
                continue;
            }
            d->ReleaseTexture(shown[i].picture);
            shown.erase(shown.begin() + (ptrdiff_t)i);
        }
        d->Clear(0xff000000, 1.0f, 0);
        d->Present();
        mostPages = std::max(mostPages, d->QuadPageCount());
    }
    EXPECT_LE(mostPages, 2);
    d->SetPixelsOn(true);

    // The first kept for good was placed before thousands came and went around it: it
    // still shows as it did.
    std::vector<uint8_t> frames[2];
    const int w = 20, h = heights[0];
    Texture* own = Pixels(w, h, Noise(w, h, false, 0));
    for (int k = 0; k < 2; ++k) {
        d->Clear(0xff204060, 1.0f, 0);
        d->DrawScreenQuad(k ? keptForGood[0] : own, 100, 100, w, h, 0, 0, 800, 600, 0xffffffff);
        Frame();
        frames[k] = pixels;
    }
    EXPECT_TRUE(frames[0] == frames[1]);

    for (const Shown& s : shown) d->ReleaseTexture(s.picture);
    for (Texture* t : keptForGood) d->ReleaseTexture(t);
    d->Present();
    EXPECT_LE(d->QuadPageCount(), 1);
}

}  // namespace
