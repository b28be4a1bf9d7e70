// Sprites drawn only where their picture shows anything look exactly as when drawn whole.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gfx.h"
#include "platform/math3d.h"
#include "tests/gfx_test_device.h"

namespace {

using namespace gfx_test;

// Sprites drawn only where their picture has anything, in pieces, must look exactly as when
// drawn whole: square on the screen at any offset and scale, mirrored, turned, in perspective.
TEST_F(GfxDevice, SpritesDrawnOnlyWhereTheirPictureShowsLookAsDrawnWhole) {
    d->SetMinFilter(TexFilter::Linear);
    d->SetMagFilter(TexFilter::Linear);
    d->SetColorOp(TexOp::Modulate);
    d->SetAlphaOp(TexOp::Modulate);
    d->SetAlphaRef(8);
    // Stays on for every draw in the loops below, the background included, so a texel whose alpha
    // falls short of the reference leaves neither colour nor depth.
    d->SetAlphaTest(true);
    d->SetDepthTest(true);
    Texture* sparse = Pixels(160, 96, Sparse(160, 96, 7));
    Texture* back = Pixels(64, 48, Noise(64, 48, true, 8));
    const Matrix perspective = MatrixPerspectiveFovLH(0.9f, 800.0f / 600.0f, 0.5f, 10.0f);
    const Matrix away = MatrixMultiply(MatrixRotationY(0.6f), MatrixTranslation(0.0f, 0.0f, 2.5f));
    struct Case {
        const char* name;
        // In pixels of an 800 by 600 screen, y growing downwards. Left may exceed right and top
        // exceed bottom, which is how the mirrored case flips the picture on both axes.
        PixelQuad at;
        Matrix world, projection;
    } cases[] = {
        {"one texel a pixel", {100, 100, 260, 196}, MatrixIdentity(), MatrixIdentity()},
        {"half a pixel off", {100.5f, 99.5f, 260.5f, 195.5f}, MatrixIdentity(), MatrixIdentity()},
        {"scaled up", {50, 60, 537, 353}, MatrixIdentity(), MatrixIdentity()},
        {"scaled down", {300, 300, 361.3f, 337}, MatrixIdentity(), MatrixIdentity()},
        {"tiny", {400, 400, 409, 405}, MatrixIdentity(), MatrixIdentity()},
        {"mirrored", {700, 500, 380, 308}, MatrixIdentity(), MatrixIdentity()},
        {"past the screen's edge", {-60, 520, 260, 712}, MatrixIdentity(), MatrixIdentity()},
        {"turned", {200, 150, 600, 390}, MatrixRotationZ(0.5f), MatrixIdentity()},
        {"in perspective", {200, 150, 600, 390}, away, perspective},
    };
    struct Look {
        bool blend, lit;
    } looks[] = {{true, false}, {false, false}, {true, true}};
    Material half{};
    // White emissive keeps the lit sprite at full colour with no light set up, while the diffuse
    // alpha halves its opacity: with Modulate, a texel of alpha 12 comes out near 6, under the
    // reference of 8.
    half.diffuse = {1, 1, 1, 0.5f};
    half.emissive = {1, 1, 1, 1};
    for (const Case& c : cases) {
        for (const Look& l : looks) {
            SCOPED_TRACE(testing::Message() << c.name << " blend " << l.blend << " lit " << l.lit);
            // Index 0 holds the frame drawn with shortcuts off, the reference; index 1 the same
            // commands with them on.
            std::vector<uint8_t> frames[2];
            for (int shortcuts = 0; shortcuts < 2; ++shortcuts) {
                d->SetPixelShortcuts(shortcuts == 1);
                d->Clear(0xff336699, 1.0f, 0);
                // The sprite's draw leaves its own lighting, blending and matrices set, so the
                // background has to reset them or it would differ from one look to the next.
                d->SetLighting(false);
                d->SetAlphaBlend(false);
                d->SetTransform(TransformKind::World, MatrixIdentity());
                d->SetTransform(TransformKind::Projection, MatrixIdentity());
                d->SetTexture(back);
                DrawRect(-1, -1, 1, 1, 0.8f);
                d->SetAlphaBlend(l.blend);
                d->SetBlendFactors(BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
                d->SetLighting(l.lit);
                d->SetMaterial(half);
                d->SetTransform(TransformKind::World, c.world);
                d->SetTransform(TransformKind::Projection, c.projection);
                d->SetTexture(sparse);
                // Pixels become clip coordinates, with y turned over: for the first case x runs
                // from 100 / 400 - 1 = -0.75 to -0.35, and y from 1 - 196 / 300 = 0.35 up to 0.67.
                DrawRect(c.at.left / 400 - 1, 1 - c.at.bottom / 300, c.at.right / 400 - 1, 1 - c.at.top / 300, 0.5f);
                // Something behind it afterwards: the depth it leaves must be the same too.
                d->SetTransform(TransformKind::World, MatrixIdentity());
                d->SetTransform(TransformKind::Projection, MatrixIdentity());
                d->SetAlphaBlend(false);
                d->SetLighting(false);
                d->SetTexture(back);
                // With the identity projection, 0.7 lies between the sprite at 0.5 and the
                // background at 0.8: it covers the background but fails wherever the sprite wrote
                // depth, so a wrong depth shows up as a wrong colour.
                DrawRect(-0.9f, -0.9f, 0.9f, 0.9f, 0.7f);
                Frame();
                frames[shortcuts] = pixels;
            }
            size_t differing = 0;
            // Counts bytes, not pixels, so one wrong pixel can add more than one.
            for (size_t i = 0; i < frames[0].size(); ++i) differing += frames[0][i] != frames[1][i];
            EXPECT_EQ(differing, 0u);
        }
    }
    d->SetPixelShortcuts(true);
    d->SetAlphaTest(false);
    d->SetTransform(TransformKind::World, MatrixIdentity());
    d->SetTransform(TransformKind::Projection, MatrixIdentity());
}

}  // namespace
