// Frames redrawn only where they changed, and parts started from the picture of the frame's
// unchanged first commands, show what frames drawn in full show.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gfx.h"
#include "platform/math3d.h"
#include "tests/gfx_test_device.h"

namespace {

using namespace gfx_test;

// Frames that differ from the one before in a few places are drawn only there: the
// pictures must be those of frames drawn in full.
TEST_F(GfxDevice, FramesRedrawnWhereTheyChangedShowWhatFullFramesShow) {
    Texture* back = Pixels(32, 32, Noise(32, 32, true, 5));
    Texture* sprite = Pixels(16, 16, Noise(16, 16, false, 6));
    Texture* sparse = Pixels(160, 96, Sparse(160, 96, 9));
    const Vertex full[6] = {{-1, 1, 0.9f, 0, 0, -1, 0, 0}, {1, 1, 0.9f, 0, 0, -1, 1, 0}, {1, -1, 0.9f, 0, 0, -1, 1, 1},
                            {-1, 1, 0.9f, 0, 0, -1, 0, 0}, {1, -1, 0.9f, 0, 0, -1, 1, 1}, {-1, -1, 0.9f, 0, 0, -1, 0, 1}};
    VertexBuffer* backQuad = d->CreateVertexBuffer(full, 6);
    buffers.push_back(backQuad);
    d->SetDepthTest(true);
    d->SetAlphaBlend(true);
    d->SetBlendFactors(BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
    d->SetMinFilter(TexFilter::Linear);
    d->SetMagFilter(TexFilter::Linear);
    // Frame k: the same background, a sprite moving, a text quad that changes colour every
    // other frame, and on frame 4 a new background colour (all of it changes).
    auto frame = [&](int k) {
        d->Clear(k == 4 ? 0xff00ff00 : 0xff000000, 1.0f, 0);
        d->SetTransform(TransformKind::World, MatrixIdentity());
        d->SetTexture(back);
        d->SetStreamSource(backQuad);
        d->DrawTriangleList(0, 2);
        d->SetTransform(TransformKind::World, MatrixTranslation(0.05f * (float)k, 0.0f, 0.0f));
        d->SetTexture(sprite);
        DrawRect(-0.5f, -0.2f, -0.3f, 0.1f, 0.5f);
        // A sparse picture turning: only where it shows does anything change.
        d->SetAlphaTest(true);
        d->SetAlphaRef(8);
        d->SetTransform(TransformKind::World, MatrixRotationZ(0.3f * (float)k));
        d->SetTexture(sparse);
        DrawRect(0.1f, -0.6f, 0.7f, 0.0f, 0.4f);
        d->SetAlphaTest(false);
        d->SetTransform(TransformKind::World, MatrixIdentity());
        d->DrawScreenQuad(sprite, 600, 50, 16, 16, 0, 0, 800, 600, k % 2 ? 0xffff0000 : 0xff0000ff);
        Frame();
        return pixels;
    };
    std::vector<std::vector<uint8_t>> parts, whole;
    for (int k = 0; k < 6; ++k) parts.push_back(frame(k));
    d->SetPixelShortcuts(false);
    for (int k = 0; k < 6; ++k) whole.push_back(frame(k));
    d->SetPixelShortcuts(true);
    for (int k = 0; k < 6; ++k) EXPECT_TRUE(parts[k] == whole[k]) << "frame " << k;
}

// Parts redrawn from the picture of the frame's unchanged first commands (colour and depth)
// show what whole frames show: a wall whose depth hides a later sprite, a sprite moving in
// front of both, a text quad; the first commands changing (the wall for three frames, then
// the clear), so the picture stops matching and is made again for fewer, then more of them.
TEST_F(GfxDevice, PartsStartedFromThePictureOfTheUnchangedFirstCommandsShowWhatFullFramesShow) {
    Texture* back = Pixels(32, 32, Noise(32, 32, true, 11));
    Texture* walls[2] = {Pixels(16, 16, Noise(16, 16, true, 12)), Pixels(16, 16, Noise(16, 16, true, 13))};
    Texture* sprite = Pixels(16, 16, Noise(16, 16, false, 14));
    Texture* front = Pixels(24, 24, Noise(24, 24, false, 15));
    d->SetDepthTest(true);
    d->SetAlphaBlend(true);
    d->SetBlendFactors(BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
    d->SetMinFilter(TexFilter::Linear);
    d->SetMagFilter(TexFilter::Linear);
    // Buffers made once: a frame's commands are alike only when they draw the same buffers.
    auto rect = [&](float x0, float y0, float x1, float y1, float z) {
        const Vertex tl{x0, y1, z, 0, 0, -1, 0, 0}, tr{x1, y1, z, 0, 0, -1, 1, 0};
        const Vertex br{x1, y0, z, 0, 0, -1, 1, 1}, bl{x0, y0, z, 0, 0, -1, 0, 1};
        const Vertex v[6] = {tl, tr, br, tl, br, bl};
        buffers.push_back(d->CreateVertexBuffer(v, 6));
        return buffers.back();
    };
    VertexBuffer* backQuad = rect(-1, -1, 1, 1, 0.9f);
    VertexBuffer* wallQuad = rect(-0.8f, -0.5f, 0.1f, 0.4f, 0.3f);
    VertexBuffer* spriteQuad = rect(-0.6f, -0.3f, -0.2f, 0.1f, 0.2f);
    VertexBuffer* frontQuad = rect(-0.1f, -0.4f, 0.5f, 0.2f, 0.6f);
    auto draw = [&](VertexBuffer* vb) {
        d->SetStreamSource(vb);
        d->DrawTriangleList(0, 2);
    };
    constexpr int kFrames = 14;
    auto frame = [&](int k) {
        d->Clear(k >= 9 ? 0xff203040 : 0xff000000, 1.0f, 0);
        d->SetTransform(TransformKind::World, MatrixIdentity());
        d->SetTexture(back);
        draw(backQuad);
        // Frames 6 to 8 give the wall another look each.
        d->SetTexture(k >= 6 && k <= 8 ? walls[k % 2] : walls[0]);
        d->SetMaterial(Material{{1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0});
        draw(wallQuad);
        // Moving: in front of the wall and the front sprite.
        d->SetTransform(TransformKind::World, MatrixTranslation(0.04f * (float)k, 0.02f * (float)k, 0.0f));
        d->SetTexture(sprite);
        draw(spriteQuad);
        // Still, behind the wall where they meet: only the restored depth hides it there.
        d->SetTransform(TransformKind::World, MatrixIdentity());
        d->SetTexture(front);
        draw(frontQuad);
        d->DrawScreenQuad(sprite, 700, 60, 16, 16, 0, 0, 800, 600, k % 2 ? 0xffff0000 : 0xff0000ff);
        Frame();
        return pixels;
    };
    std::vector<std::vector<uint8_t>> parts, whole;
    const int copiesBefore = d->PartsStartedFromPrefix();
    for (int k = 0; k < kFrames; ++k) parts.push_back(frame(k));
    const int copies = d->PartsStartedFromPrefix() - copiesBefore;
    d->SetPixelShortcuts(false);
    for (int k = 0; k < kFrames; ++k) whole.push_back(frame(k));
    d->SetPixelShortcuts(true);
    for (int k = 0; k < kFrames; ++k) EXPECT_TRUE(parts[k] == whole[k]) << "frame " << k;
    // The picture was made and used (two parts a frame in most frames), yet not where the
    // first commands had just changed.
    EXPECT_GE(copies, 12);
    EXPECT_LT(copies, 2 * (kFrames - 1));
}

}  // namespace
