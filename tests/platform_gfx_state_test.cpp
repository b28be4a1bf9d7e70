// The graphics device's states drawn and read back: clear, blending, the alpha test, stage
// 0's operations, lights, culling, depth, screen quads, scenes, two devices on one context,
// and the shortcuts that leave every pixel as it was.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gfx.h"
#include "platform/math3d.h"
#include "tests/gfx_test_device.h"

namespace {

using namespace gfx_test;

TEST_F(GfxDevice, ClearColourReadsBackTopRowFirst) {
    d->Clear(0xff336699, 1.0f, 0);
    // The upper half of the clip square is the top of the picture.
    d->SetLighting(false);
    DrawRect(-1, 0, 1, 1, 0.5f);  // white
    Frame();
    ExpectAt(400, 100, 255, 255, 255, 0);
    ExpectAt(0, 0, 255, 255, 255, 0);
    ExpectAt(400, 500, 0x33, 0x66, 0x99, 0);
    ExpectAt(799, 599, 0x33, 0x66, 0x99, 0);
}

TEST_F(GfxDevice, AlphaBlendingHalvesTheColour) {
    // Lit, untextured: emissive red, the material's diffuse alpha one half.
    d->SetLighting(true);
    d->SetAmbient(0);
    Material m{};
    m.emissive = {1, 0, 0, 1};
    m.diffuse = {0, 0, 0, 0.5f};
    d->SetMaterial(m);
    d->SetAlphaBlend(true);
    d->SetBlendFactors(BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
    d->Clear(0xffffffff, 1.0f, 0);
    DrawFull();
    Frame();
    ExpectAt(400, 300, 255, 128, 128);
    // One and one adds.
    d->SetBlendFactors(BlendFactor::One, BlendFactor::One);
    d->Clear(0xff004000, 1.0f, 0);
    DrawFull();
    Frame();
    ExpectAt(400, 300, 255, 0x40, 0);
    EXPECT_TRUE(d->GetAlphaBlend());
}

TEST_F(GfxDevice, AlphaTestPassesAtTheReferenceAndCutsBelowIt) {
    Texture* t = Pixels(2, 1, {255, 255, 255, 7, 255, 255, 255, 8});
    ASSERT_NE(t, nullptr);
    d->SetAlphaTest(true);
    d->SetAlphaRef(8);
    d->Clear(0xff000000, 1.0f, 0);
    d->SetTexture(t);
    DrawFull();
    Frame();
    ExpectAt(200, 300, 0, 0, 0, 0);
    ExpectAt(600, 300, 255, 255, 255, 0);
}

TEST_F(GfxDevice, TextureOperationsOfStageZero) {
    Texture* t = Pixels(1, 1, {255, 128, 0, 255});
    d->SetTexture(t);
    d->SetLighting(true);
    Material m{};
    m.emissive = {0.5f, 1, 1, 1};
    m.diffuse = {0, 0, 0, 1};
    d->SetMaterial(m);
    struct Case {
        TexOp op;
        Rgb expected;
    } cases[] = {
        {TexOp::SelectTexture, {255, 128, 0}},
        {TexOp::SelectDiffuse, {128, 255, 255}},
        {TexOp::Modulate, {128, 128, 0}},
    };
    for (const Case& c : cases) {
        d->SetColorOp(c.op);
        EXPECT_EQ(d->GetColorOp(), c.op);
        d->Clear(0xff000000, 1.0f, 0);
        DrawFull();
        Frame();
        ExpectAt(400, 300, c.expected.r, c.expected.g, c.expected.b);
    }
    // Without a texture the lit colour is drawn whatever the operation says.
    d->SetColorOp(TexOp::SelectTexture);
    d->SetTexture(nullptr);
    d->Clear(0xff000000, 1.0f, 0);
    DrawFull();
    Frame();
    ExpectAt(400, 300, 128, 255, 255);
}

TEST_F(GfxDevice, DirectionalLightsTravelAlongTheirDirectionInWorldSpace) {
    d->SetLighting(true);
    d->SetAmbient(0);
    Material m{};
    m.diffuse = {1, 0, 0, 1};
    d->SetMaterial(m);
    Light l{};
    l.type = LightType::Directional;
    l.diffuse = {1, 1, 1, 1};
    l.direction = {0, 0, -1};  // travels toward -z: lights surfaces facing +z
    l.range = 10000;
    l.attenuation0 = 1;
    d->SetLight(3, l);
    d->LightEnable(3, true);
    EXPECT_TRUE(d->IsLightEnabled(3));
    d->Clear(0xff000000, 1.0f, 0);
    DrawRect(-1, -1, 0, 1, 0.5f, {0, 0, 1});
    DrawRect(0, -1, 1, 1, 0.5f, {0, 0, -1});
    Frame();
    ExpectAt(200, 300, 255, 0, 0);
    ExpectAt(600, 300, 0, 0, 0);

    // A half turn of the world undone by a half turn of the view: the same picture, but in
    // the world the normals are flipped, so the lit side swaps.
    d->SetTransform(TransformKind::World, MatrixRotationY(3.14159265f));
    d->SetTransform(TransformKind::View, MatrixRotationY(3.14159265f));
    d->Clear(0xff000000, 1.0f, 0);
    DrawRect(-1, -1, 0, 1, 0.5f, {0, 0, 1});
    DrawRect(0, -1, 1, 1, 0.5f, {0, 0, -1});
    Frame();
    ExpectAt(200, 300, 0, 0, 0);
    ExpectAt(600, 300, 255, 0, 0);

    // Half-strength light plus a quarter of global ambient on a white material.
    d->SetTransform(TransformKind::World, MatrixIdentity());
    d->SetTransform(TransformKind::View, MatrixIdentity());
    l.diffuse = {0.5f, 0.5f, 0.5f, 0};
    d->SetLight(3, l);
    m.diffuse = {1, 1, 1, 1};
    m.ambient = {1, 1, 1, 1};
    d->SetMaterial(m);
    d->SetAmbient(0xff404040);
    d->Clear(0xff000000, 1.0f, 0);
    DrawRect(-1, -1, 1, 1, 0.5f, {0, 0, 1});
    Frame();
    ExpectAt(400, 300, 128 + 64, 128 + 64, 128 + 64, 3);
    d->LightEnable(3, false);
}

TEST_F(GfxDevice, SpecularAddsOnlyWhenSwitchedOn) {
    d->SetLighting(true);
    d->SetAmbient(0);
    Material m{};
    m.diffuse = {0, 0, 0, 1};
    m.specular = {1, 1, 1, 1};
    m.power = 1;
    d->SetMaterial(m);
    Light l{};
    l.type = LightType::Directional;
    l.specular = {1, 1, 1, 1};
    l.direction = {0, 0, 1};  // toward the viewer side's normal below
    d->SetLight(0, l);
    d->LightEnable(0, true);
    d->SetSpecular(false);
    d->Clear(0xff000000, 1.0f, 0);
    DrawRect(-1, -1, 1, 1, 0.5f, {0, 0, -1});
    Frame();
    ExpectAt(400, 300, 0, 0, 0, 0);
    d->SetSpecular(true);
    d->Clear(0xff000000, 1.0f, 0);
    DrawRect(-1, -1, 1, 1, 0.5f, {0, 0, -1});
    Frame();
    EXPECT_GT(At(400, 300).r, 100);
    d->SetSpecular(false);
    d->LightEnable(0, false);
}

TEST_F(GfxDevice, CullModesJudgeWindingAsSeenOnScreen) {
    struct Case {
        CullMode mode;
        bool clockwiseShown, counterShown;
    } cases[] = {
        {CullMode::None, true, true},
        {CullMode::Clockwise, false, true},
        {CullMode::CounterClockwise, true, false},
    };
    for (const Case& c : cases) {
        d->SetCullMode(c.mode);
        d->Clear(0xff000000, 1.0f, 0);
        // Left: clockwise on screen (top, right, left); right: the same reversed.
        Vertex cw[3] = {{-0.5f, 0.5f, 0.5f, 0, 0, -1, 0, 0}, {-0.1f, -0.5f, 0.5f, 0, 0, -1, 0, 0},
                        {-0.9f, -0.5f, 0.5f, 0, 0, -1, 0, 0}};
        Vertex ccw[3] = {{0.5f, 0.5f, 0.5f, 0, 0, -1, 0, 0}, {0.1f, -0.5f, 0.5f, 0, 0, -1, 0, 0},
                         {0.9f, -0.5f, 0.5f, 0, 0, -1, 0, 0}};
        VertexBuffer* a = d->CreateVertexBuffer(cw, 3);
        VertexBuffer* b = d->CreateVertexBuffer(ccw, 3);
        buffers.push_back(a);
        buffers.push_back(b);
        d->SetStreamSource(a);
        d->DrawTriangleList(0, 1);
        d->SetStreamSource(b);
        d->DrawTriangleList(0, 1);
        Frame();
        EXPECT_EQ(At(200, 350).r, c.clockwiseShown ? 255 : 0) << (int)c.mode;
        EXPECT_EQ(At(600, 350).r, c.counterShown ? 255 : 0) << (int)c.mode;
    }
}

TEST_F(GfxDevice, ClipDepthRunsFromZeroToOneAndTestsLessOrEqual) {
    struct Case {
        float z;
        bool shown;
    } cases[] = {{-0.1f, false}, {0.05f, true}, {0.95f, true}, {1.1f, false}};
    for (const Case& c : cases) {
        d->Clear(0xff000000, 1.0f, 0);
        DrawFull(c.z);
        Frame();
        EXPECT_EQ(At(400, 300).r, c.shown ? 255 : 0) << "z " << c.z;
    }
    Texture* red = Pixels(1, 1, {255, 0, 0, 255});
    Texture* blue = Pixels(1, 1, {0, 0, 255, 255});
    Texture* green = Pixels(1, 1, {0, 255, 0, 255});
    for (bool depthOn : {true, false}) {
        d->SetDepthTest(depthOn);
        d->Clear(0xff000000, 1.0f, 0);
        d->SetTexture(red);
        DrawFull(0.2f);
        d->SetTexture(blue);
        DrawFull(0.8f);
        d->SetTexture(green);
        DrawRect(-1, -1, 0, 1, 0.2f);  // equal depth passes
        Frame();
        if (depthOn) {
            ExpectAt(600, 300, 255, 0, 0, 0);
        } else {
            ExpectAt(600, 300, 0, 0, 255, 0);
        }
        ExpectAt(200, 300, 0, 255, 0, 0);
    }
}

TEST_F(GfxDevice, ProjectionFromTheCameraHelpersDrawsInFront) {
    // A right-handed camera from +z: a quad at the origin fills the middle of the picture.
    d->SetTransform(TransformKind::View, MatrixLookAtRH({0, 0, 10}, {0, 0, 0}, {0, 1, 0}));
    d->SetTransform(TransformKind::Projection,
                    MatrixPerspectiveFovRH(0.7853982f, 1.3333334f, 1.0f, 100.0f));
    d->SetDepthTest(true);
    d->Clear(0xff000000, 1.0f, 0);
    DrawRect(-1, -1, 1, 1, 0.0f);
    // Behind the near plane of the camera: not drawn.
    DrawRect(-3, -3, 3, 3, 9.5f);
    Frame();
    ExpectAt(400, 300, 255, 255, 255, 0);
    ExpectAt(10, 10, 0, 0, 0, 0);
    Matrix p = d->GetTransform(TransformKind::Projection);
    EXPECT_FLOAT_EQ(p.m[2][3], -1.0f);
}

TEST_F(GfxDevice, ScreenQuadIsClippedModulatedAndLeavesTheStatesAlone) {
    Texture* white = Pixels(1, 1, {255, 255, 255, 255});
    Texture* halfRed = Pixels(1, 1, {255, 0, 0, 128});
    d->SetDepthTest(true);
    d->SetCullMode(CullMode::Clockwise);
    d->Clear(0xff000000, 1.0f, 0);
    // Near green on the right half fills the depth buffer there.
    Texture* green = Pixels(1, 1, {0, 255, 0, 255});
    d->SetTexture(green);
    Vertex right[6] = {{0, 1, 0.2f, 0, 0, -1, 0, 0}, {0, -1, 0.2f, 0, 0, -1, 0, 0},
                       {1, 1, 0.2f, 0, 0, -1, 0, 0}, {1, 1, 0.2f, 0, 0, -1, 0, 0},
                       {0, -1, 0.2f, 0, 0, -1, 0, 0}, {1, -1, 0.2f, 0, 0, -1, 0, 0}};
    VertexBuffer* vb = d->CreateVertexBuffer(right, 6);
    buffers.push_back(vb);
    d->SetStreamSource(vb);
    d->DrawTriangleList(0, 2);  // counter-clockwise, so drawn under clockwise culling
    d->SetTexture(halfRed);

    d->DrawScreenQuad(white, 100, 100, 100, 100, 100, 100, 150, 200, 0x80ffff00);
    EXPECT_EQ(d->GetTexture(), halfRed);
    Frame();
    ExpectAt(120, 150, 128, 128, 0);  // yellow at half alpha over black
    ExpectAt(160, 150, 0, 0, 0, 0);   // outside the clip rectangle
    ExpectAt(120, 90, 0, 0, 0, 0);

    // The device's states hold: no blending, depth test on, its texture bound, and a
    // counter-clockwise quad still passes clockwise culling while a clockwise one does not.
    DrawRect(-1, -1, 1, 1, 0.5f);  // clockwise: culled
    Frame();
    ExpectAt(120, 150, 128, 128, 0);
    d->SetCullMode(CullMode::None);
    DrawRect(-1, -1, 1, 1, 0.5f);
    Frame();
    ExpectAt(200, 300, 255, 0, 0, 0);  // opaque: blending stays off
    ExpectAt(600, 300, 0, 255, 0, 0);  // behind the green: depth test stays on

    // Lighting stays on across a quad: the lit colour is the blue emissive, not white.
    d->SetLighting(true);
    Material m{};
    m.emissive = {0, 0, 1, 1};
    m.diffuse = {0, 0, 0, 1};
    d->SetMaterial(m);
    d->SetColorOp(TexOp::SelectDiffuse);
    d->DrawScreenQuad(nullptr, 0, 0, 10, 10, 0, 0, 800, 600, 0xffffffff);
    DrawRect(-1, -1, 0, 1, 0.1f);
    Frame();
    ExpectAt(200, 300, 0, 0, 255, 0);
    ExpectAt(5, 5, 0, 0, 255, 0);
}

TEST_F(GfxDevice, ScenesNestAndToleratePresentInside) {
    EXPECT_EQ(d->SceneDepth(), 0);
    d->BeginScene();
    d->Clear(0xff000000, 1.0f, 0);
    d->BeginScene();  // the transition's black frame inside the frame's own scene
    EXPECT_EQ(d->SceneDepth(), 2);
    d->EndScene();
    d->Present();
    d->EndScene();
    d->Present();
    d->EndScene();
    EXPECT_EQ(d->SceneDepth(), 0);
}

TEST_F(GfxDevice, DrawsPastTheBufferEndDrawNothing) {
    d->Clear(0xff000000, 1.0f, 0);
    Vertex v[6] = {};
    VertexBuffer* vb = d->CreateVertexBuffer(v, 6);
    buffers.push_back(vb);
    d->SetStreamSource(vb);
    d->DrawTriangleList(3, 2);
    d->DrawTriangleList(0xfffffff0u, 0x10000000u);
    d->SetStreamSource(nullptr);
    d->DrawTriangleList(0, 1);
    Frame();
    ExpectAt(400, 300, 0, 0, 0, 0);
    EXPECT_GE(d->MaxTextureWidth(), 1024);
    EXPECT_GE(d->MaxTextureHeight(), 1024);
}

TEST_F(GfxDevice, TwoDevicesOnOneContextKeepTheirOwnFramesAndStates) {
    // Suites that each make a device share the one window: neither may see the other's
    // framebuffer or states.
    Device* other = CreateDevice();
    ASSERT_NE(other, nullptr);
    other->SetLighting(false);
    other->SetCullMode(CullMode::None);
    other->SetDepthTest(false);
    other->Clear(0xff00ff00, 1.0f, 0);
    d->SetAlphaBlend(true);
    d->SetBlendFactors(BlendFactor::One, BlendFactor::One);
    d->Clear(0xff800000, 1.0f, 0);
    Vertex v[6] = {{-1, 1, 0.5f, 0, 0, -1, 0, 0}, {1, 1, 0.5f, 0, 0, -1, 0, 0},
                   {1, -1, 0.5f, 0, 0, -1, 0, 0}, {-1, 1, 0.5f, 0, 0, -1, 0, 0},
                   {1, -1, 0.5f, 0, 0, -1, 0, 0}, {-1, -1, 0.5f, 0, 0, -1, 0, 0}};
    VertexBuffer* vb = other->CreateVertexBuffer(v, 6);
    other->SetStreamSource(vb);
    Texture* blue = other->CreateTextureFromPixels(1, 1, std::vector<uint8_t>{0, 0, 255, 255}.data());
    other->SetTexture(blue);
    other->SetColorOp(TexOp::SelectTexture);
    other->DrawTriangleList(0, 2);  // opaque blue: blending is d's, not other's
    Texture* dark = Pixels(1, 1, {0, 0, 64, 255});
    d->SetTexture(dark);
    DrawFull();  // adds to d's red
    std::vector<uint8_t> otherPixels;
    other->Present();
    ASSERT_TRUE(other->ReadFramePixels(&otherPixels));
    EXPECT_EQ(otherPixels[0], 0);
    EXPECT_EQ(otherPixels[1], 0);
    EXPECT_EQ(otherPixels[2], 255);
    other->ReleaseTexture(blue);
    other->ReleaseVertexBuffer(vb);
    ReleaseDevice(other);
    Frame();
    ExpectAt(400, 300, 0x80, 0, 64, 0);
}

TEST_F(GfxDevice, PixelShortcutsLeaveEveryPixelAsItWas) {
    // Linear filtering: the shortcut to nearest may only happen where it changes nothing.
    d->SetMinFilter(TexFilter::Linear);
    d->SetMagFilter(TexFilter::Linear);
    d->SetColorOp(TexOp::Modulate);
    d->SetAlphaOp(TexOp::Modulate);
    d->SetAlphaRef(8);
    Texture* opaque = Pixels(64, 48, Noise(64, 48, true, 3));
    Texture* translucent = Pixels(64, 48, Noise(64, 48, false, 4));
    struct Case {
        const char* name;
        PixelQuad at;
    } cases[] = {
        {"one texel a pixel", {100, 100, 164, 148}},
        {"half a pixel right", {100.5f, 100, 164.5f, 148}},
        {"a quarter down", {100, 100.25f, 164, 148.25f}},
        {"scaled", {100, 100, 196, 172}},
        {"mirrored", {164, 100, 100, 148}},
        {"one texel a pixel, elsewhere", {0, 552, 64, 600}},
    };
    struct Look {
        Texture* texture;
        bool blend, alphaTest, lit;
    } looks[] = {
        {opaque, true, true, false}, {translucent, true, true, false}, {opaque, true, false, true},
        {translucent, false, true, false},
    };
    Material half{};
    half.diffuse = {1, 1, 1, 0.5f};  // lit alpha one half: an opaque texture is faded
    half.emissive = {1, 1, 1, 1};
    for (const Case& c : cases) {
        for (const Look& l : looks) {
            SCOPED_TRACE(testing::Message() << c.name << " blend " << l.blend << " test " << l.alphaTest
                                            << " lit " << l.lit << " opaque " << (l.texture == opaque));
            std::vector<uint8_t> frames[2];
            for (int shortcuts = 0; shortcuts < 2; ++shortcuts) {
                d->SetPixelShortcuts(shortcuts == 1);
                d->SetAlphaBlend(l.blend);
                d->SetBlendFactors(BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
                d->SetAlphaTest(l.alphaTest);
                d->SetLighting(l.lit);
                d->SetMaterial(half);
                d->SetTexture(l.texture);
                d->Clear(0xff336699, 1.0f, 0);
                DrawRect(c.at.left / 400 - 1, 1 - c.at.bottom / 300, c.at.right / 400 - 1, 1 - c.at.top / 300, 0.5f);
                Frame();
                frames[shortcuts] = pixels;
            }
            EXPECT_TRUE(frames[0] == frames[1]);
        }
    }
    d->SetPixelShortcuts(true);
}

}  // namespace
