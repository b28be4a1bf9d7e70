// The graphics device drawn into and read back (clear, colour key, blending, alpha test,
// texture files, lights, culling, depth, screen quads), the window messages, and the PNG writer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/gfx.h"
#include "platform/gl_window.h"
#include "platform/math3d.h"
#include "platform/window.h"

namespace {

// ---- Small files written at run time -------------------------------------------------

void PutLe16(std::vector<uint8_t>* b, uint32_t v) {
    b->push_back((uint8_t)v);
    b->push_back((uint8_t)(v >> 8));
}
void PutLe32(std::vector<uint8_t>* b, uint32_t v) {
    PutLe16(b, v & 0xffff);
    PutLe16(b, v >> 16);
}

void PutLe32At(std::vector<uint8_t>* b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) (*b)[at + (size_t)i] = (uint8_t)(v >> (8 * i));
}

// A 24-bit BMP; texels are 0xRRGGBB, top row first.
std::vector<uint8_t> Bmp24(int w, int h, const std::vector<uint32_t>& texels) {
    int rowBytes = (w * 3 + 3) & ~3;
    std::vector<uint8_t> b;
    b.push_back('B');
    b.push_back('M');
    PutLe32(&b, (uint32_t)(54 + rowBytes * h));
    PutLe32(&b, 0);
    PutLe32(&b, 54);
    PutLe32(&b, 40);
    PutLe32(&b, (uint32_t)w);
    PutLe32(&b, (uint32_t)h);
    PutLe16(&b, 1);
    PutLe16(&b, 24);
    for (int i = 0; i < 6; ++i) PutLe32(&b, 0);
    for (int y = h - 1; y >= 0; --y) {  // bottom row first
        for (int x = 0; x < w; ++x) {
            uint32_t t = texels[(size_t)(y * w + x)];
            b.push_back((uint8_t)t);
            b.push_back((uint8_t)(t >> 8));
            b.push_back((uint8_t)(t >> 16));
        }
        for (int p = w * 3; p < rowBytes; ++p) b.push_back(0);
    }
    return b;
}

// A DDS header followed by `data`: fourCc nonzero for DXT, else masks for uncompressed.
std::vector<uint8_t> Dds(int w, int h, const char* fourCc, uint32_t bitCount, uint32_t rMask,
                         uint32_t gMask, uint32_t bMask, uint32_t aMask,
                         const std::vector<uint8_t>& data) {
    std::vector<uint8_t> b = {'D', 'D', 'S', ' '};
    PutLe32(&b, 124);
    PutLe32(&b, 0x1 | 0x2 | 0x4 | 0x1000);
    PutLe32(&b, (uint32_t)h);
    PutLe32(&b, (uint32_t)w);
    PutLe32(&b, fourCc ? (uint32_t)data.size() : (uint32_t)w * bitCount / 8);
    PutLe32(&b, 0);
    PutLe32(&b, 1);
    for (int i = 0; i < 11; ++i) PutLe32(&b, 0);
    PutLe32(&b, 32);
    uint32_t flags = fourCc ? 0x4 : (0x40 | (aMask ? 0x1 : 0));
    PutLe32(&b, flags);
    PutLe32(&b, fourCc ? (uint32_t)fourCc[0] | (uint32_t)fourCc[1] << 8 | (uint32_t)fourCc[2] << 16 |
                             (uint32_t)fourCc[3] << 24
                       : 0);
    PutLe32(&b, fourCc ? 0 : bitCount);
    PutLe32(&b, rMask);
    PutLe32(&b, gMask);
    PutLe32(&b, bMask);
    PutLe32(&b, aMask);
    PutLe32(&b, 0x1000);
    for (int i = 0; i < 4; ++i) PutLe32(&b, 0);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// A DXT1 block: two RGB565 end points and sixteen 2-bit indices, rows top first.
void PutDxt1Block(std::vector<uint8_t>* b, uint16_t c0, uint16_t c1, const uint8_t idx[16]) {
    PutLe16(b, c0);
    PutLe16(b, c1);
    for (int row = 0; row < 4; ++row) {
        uint8_t v = 0;
        for (int col = 0; col < 4; ++col) v |= (uint8_t)(idx[row * 4 + col] << (2 * col));
        b->push_back(v);
    }
}

class TempDir {
public:
    TempDir() {
        char tmpl[] = "/tmp/vn-gfx-XXXXXX";
        path = mkdtemp(tmpl);
        char cwd[4096];
        old = getcwd(cwd, sizeof cwd) ? cwd : "/";
        if (chdir(path.c_str()) != 0) ADD_FAILURE() << "cannot enter " << path;
    }
    ~TempDir() {
        if (chdir(old.c_str()) != 0) ADD_FAILURE() << "cannot return to " << old;
        Run("rm -rf " + path);
    }
    static void Run(const std::string& command) {
        if (std::system(command.c_str()) != 0) ADD_FAILURE() << command;
    }
    void Write(const std::string& rel, const std::vector<uint8_t>& bytes) {
        std::string dir = rel.substr(0, rel.rfind('/'));
        if (dir != rel) Run("mkdir -p " + path + "/" + dir);
        FILE* f = fopen((path + "/" + rel).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    std::string path, old;
};

// ---- The device, shared by the drawing tests -------------------------------------------

Device* g_testDevice = nullptr;
std::string g_noDeviceReason;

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

// Odd widths pad every row to four bytes; a negative height stores the rows top down. Each
// texel lands where it belongs, in a 16-bit picture too.
TEST_F(GfxDevice, BmpRowsPaddingAndOrderGiveEveryTexelItsPlace) {
    const std::vector<uint32_t> texels = {0xff0000, 0x00ff00, 0x0000ff, 0xffff00, 0x00ffff,
                                          0xff00ff, 0x808080, 0x102030, 0xffffff, 0x000000,
                                          0x400000, 0x004000, 0x000040, 0x404000, 0x004040};
    std::vector<uint8_t> bottomUp = Bmp24(5, 3, texels), topDown = bottomUp;
    // The same picture top down: rows reversed, height negated.
    const size_t rowBytes = 16;
    for (int y = 0; y < 3; ++y)
        std::copy_n(bottomUp.begin() + 54 + (ptrdiff_t)(rowBytes * (size_t)(2 - y)), rowBytes,
                    topDown.begin() + 54 + (ptrdiff_t)(rowBytes * (size_t)y));
    PutLe32At(&topDown, 22, (uint32_t)-3);
    // 16 bits a texel (5, 5, 5).
    std::vector<uint8_t> b16 = {'B', 'M'};
    PutLe32(&b16, 54 + 12 * 3);
    PutLe32(&b16, 0);
    PutLe32(&b16, 54);
    PutLe32(&b16, 40);
    PutLe32(&b16, 5);
    PutLe32(&b16, 3);
    PutLe16(&b16, 1);
    PutLe16(&b16, 16);
    for (int i = 0; i < 6; ++i) PutLe32(&b16, 0);
    for (int y = 2; y >= 0; --y) {
        for (int x = 0; x < 5; ++x) {
            const uint32_t t = texels[(size_t)(y * 5 + x)];
            const uint16_t v = (uint16_t)(((t >> 19) & 31) << 10 | ((t >> 11) & 31) << 5 | ((t >> 3) & 31));
            PutLe16(&b16, v);
        }
        PutLe16(&b16, 0);
    }
    TempDir dir;
    dir.Write("up.bmp", bottomUp);
    dir.Write("down.bmp", topDown);
    dir.Write("b16.bmp", b16);
    d->SetMinFilter(TexFilter::Point);
    d->SetMagFilter(TexFilter::Point);
    for (const char* name : {"up.bmp", "down.bmp", "b16.bmp"}) {
        SCOPED_TRACE(name);
        Texture* t = Keep(d->CreateTextureFromFile(name, 1, 0));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(d->TextureWidth(t), 5);
        EXPECT_EQ(d->TextureHeight(t), 3);
        d->Clear(0xff000000, 1.0f, 0);
        d->SetTexture(t);
        DrawFull();
        Frame();
        const int tol = std::string(name) == "b16.bmp" ? 8 : 0;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                const uint32_t e = texels[(size_t)(y * 5 + x)];
                ExpectAt(80 + 160 * x, 100 + 200 * y, (int)(e >> 16), (int)(e >> 8 & 0xff), (int)(e & 0xff), tol);
            }
    }
}

TEST_F(GfxDevice, ColourKeyedBmpIsTransparentWhereTheKeyMatches) {
    TempDir dir;
    dir.Write("Gfx/Key.bmp", Bmp24(2, 2, {0x090909, 0xff0000, 0x00ff00, 0x090909}));
    Texture* keyed = Keep(d->CreateTextureFromFile("gfx\\KEY.bmp", 0, 0xff090909));
    Texture* unkeyed = Keep(d->CreateTextureFromFile("gfx/key.bmp", 1, 0));
    ASSERT_NE(keyed, nullptr);
    ASSERT_NE(unkeyed, nullptr);
    EXPECT_EQ(d->TextureWidth(keyed), 2);
    EXPECT_EQ(d->TextureHeight(keyed), 2);

    d->SetAlphaBlend(true);
    d->SetBlendFactors(BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
    d->Clear(0xff0000ff, 1.0f, 0);
    d->SetTexture(keyed);
    DrawFull();
    Frame();
    ExpectAt(200, 150, 0, 0, 255, 0);  // keyed: the blue behind shows
    ExpectAt(600, 150, 255, 0, 0, 0);
    ExpectAt(200, 450, 0, 255, 0, 0);
    ExpectAt(600, 450, 0, 0, 255, 0);

    // Key 0 keeps every texel.
    d->Clear(0xff0000ff, 1.0f, 0);
    d->SetTexture(unkeyed);
    DrawFull();
    Frame();
    ExpectAt(200, 150, 9, 9, 9, 0);
}

TEST_F(GfxDevice, KeyMatchesTheFullArgbOnly) {
    TempDir dir;
    dir.Write("k.bmp", Bmp24(2, 1, {0x090909, 0x0a0909}));
    // Opaque texels of a 24-bit file have alpha ff: a key with alpha 0 matches none.
    Texture* t = Keep(d->CreateTextureFromFile("k.bmp", 1, 0x00090909));
    ASSERT_NE(t, nullptr);
    d->SetAlphaBlend(true);
    d->SetBlendFactors(BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
    d->Clear(0xff0000ff, 1.0f, 0);
    d->SetTexture(t);
    DrawFull();
    Frame();
    ExpectAt(200, 300, 9, 9, 9, 0);
    ExpectAt(600, 300, 10, 9, 9, 0);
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

TEST_F(GfxDevice, Dxt1DecodesBothBlockModes) {
    // Block 1: red above blue (four-colour mode); block 2: blue below red, so index 3 is
    // transparent black (three-colour mode).
    const uint8_t first[16] = {0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const uint8_t second[16] = {3, 3, 3, 3, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2};
    std::vector<uint8_t> blocks;
    PutDxt1Block(&blocks, 0xf800, 0x001f, first);
    PutDxt1Block(&blocks, 0x001f, 0xf800, second);
    TempDir dir;
    dir.Write("t.dds", Dds(8, 4, "DXT1", 0, 0, 0, 0, 0, blocks));
    Texture* t = Keep(d->CreateTextureFromFile("t.dds", 1, 0));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(d->TextureWidth(t), 8);
    d->SetAlphaBlend(true);
    d->SetBlendFactors(BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
    d->Clear(0xff00ff00, 1.0f, 0);
    d->SetTexture(t);
    DrawFull();
    Frame();
    // Each texel covers 100 by 150 pixels.
    ExpectAt(50, 75, 255, 0, 0, 0);
    ExpectAt(150, 75, 0, 0, 255, 0);
    ExpectAt(250, 75, 170, 0, 85, 4);  // two thirds red
    ExpectAt(350, 75, 85, 0, 170, 4);
    ExpectAt(450, 75, 0, 255, 0, 0);   // transparent: the green behind
    ExpectAt(450, 225, 0, 0, 255, 0);
    ExpectAt(450, 375, 255, 0, 0, 0);
    ExpectAt(450, 525, 128, 0, 128, 4);  // the midpoint of three-colour mode
}

TEST_F(GfxDevice, UncompressedDdsWithChannelMasks) {
    struct Case {
        const char* name;
        uint32_t bits, r, g, b, a;
        std::vector<uint8_t> texels;  // red, then the key colour 0x090909
        bool keyApplies;
    } cases[] = {
        {"a8r8g8b8", 32, 0xff0000, 0xff00, 0xff, 0xff000000, {0, 0, 255, 255, 9, 9, 9, 255}, true},
        {"x8r8g8b8", 32, 0xff0000, 0xff00, 0xff, 0, {0, 0, 255, 0, 9, 9, 9, 0}, true},
        {"r8g8b8", 24, 0xff0000, 0xff00, 0xff, 0, {0, 0, 255, 9, 9, 9}, true},
        {"r5g6b5", 16, 0xf800, 0x07e0, 0x1f, 0, {0x00, 0xf8, 0x41, 0x08}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        dir.Write("u.dds", Dds(2, 1, nullptr, c.bits, c.r, c.g, c.b, c.a, c.texels));
        Texture* t = Keep(d->CreateTextureFromFile("u.dds", 0, 0xff090909));
        ASSERT_NE(t, nullptr);
        d->SetAlphaBlend(true);
        d->SetBlendFactors(BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
        d->Clear(0xff0000ff, 1.0f, 0);
        d->SetTexture(t);
        DrawFull();
        Frame();
        ExpectAt(200, 300, 255, 0, 0, 0);
        if (c.keyApplies) ExpectAt(600, 300, 0, 0, 255, 0);
        else ExpectAt(600, 300, 8, 8, 8, 0);  // 0x0841: 1, 2, 1 widened to 8 bits
    }
}

TEST_F(GfxDevice, UnreadableTextureFilesGiveNull) {
    TempDir dir;
    std::vector<uint8_t> shortDxt(8, 0);
    dir.Write("short.dds", Dds(64, 64, "DXT5", 0, 0, 0, 0, 0, shortDxt));
    dir.Write("zero.dds", Dds(0, 4, "DXT1", 0, 0, 0, 0, 0, std::vector<uint8_t>(8, 0)));
    dir.Write("huge.dds", Dds(1 << 20, 1 << 20, nullptr, 32, 0xff0000, 0xff00, 0xff, 0, {}));
    dir.Write("odd.dds", Dds(2, 2, "ATI2", 0, 0, 0, 0, 0, std::vector<uint8_t>(16, 0)));
    dir.Write("garbage.bmp", {'B', 'M', 1, 2, 3});
    dir.Write("header.dds", {'D', 'D', 'S', ' ', 124, 0});
    std::vector<uint8_t> bmp = Bmp24(16, 16, std::vector<uint32_t>(256, 0xffffff));
    bmp.resize(60);
    dir.Write("cut.bmp", bmp);
    dir.Write("empty.dds", {});
    TakeDamagedFileReports();
    // A missing file says nothing (the surface is left untextured); each one that is there
    // but holds no picture is reported once, by name, however often it is asked for.
    struct {
        const char* name;
        bool damaged;
    } files[] = {{"missing.bmp", false}, {"short.dds", true},  {"zero.dds", true},
                 {"huge.dds", true},     {"odd.dds", true},    {"garbage.bmp", true},
                 {"header.dds", true},   {"cut.bmp", true},    {"empty.dds", true}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(d->CreateTextureFromFile(f.name, 0, 0xff090909), nullptr);
        EXPECT_EQ(d->CreateTextureFromFile(f.name, 1, 0), nullptr);
        const std::vector<std::string> reports = TakeDamagedFileReports();
        if (!f.damaged) {
            EXPECT_TRUE(reports.empty());
            continue;
        }
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].rfind(std::string("damaged file ") + f.name + ": ", 0), 0u) << reports[0];
    }
}

TEST_F(GfxDevice, MipLevelsFollowTheRequestedCount) {
    // Red and blue columns, drawn into a single pixel: the full chain's last level is the
    // average; a one-level texture shows one of the two.
    std::vector<uint32_t> texels;
    for (int i = 0; i < 16; ++i) texels.push_back((i % 4) < 2 ? 0xff0000 : 0x0000ff);
    TempDir dir;
    dir.Write("m.bmp", Bmp24(4, 4, texels));
    Texture* full = Keep(d->CreateTextureFromFile("m.bmp", 0, 0));
    Texture* single = Keep(d->CreateTextureFromFile("m.bmp", 1, 0));
    ASSERT_NE(full, nullptr);
    ASSERT_NE(single, nullptr);
    d->SetMipFilter(TexFilter::Point);
    EXPECT_EQ(d->GetMipFilter(), TexFilter::Point);
    const float px = 2.0f / 800, py = 2.0f / 600;
    d->Clear(0xff000000, 1.0f, 0);
    d->SetTexture(full);
    DrawRect(-1, 1 - py, -1 + px, 1, 0.5f);
    d->SetTexture(single);
    DrawRect(-1 + 2 * px, 1 - py, -1 + 3 * px, 1, 0.5f);
    Frame();
    ExpectAt(0, 0, 128, 0, 128, 2);
    Rgb one = At(2, 0);
    EXPECT_TRUE((one.r == 255 && one.b == 0) || (one.r == 0 && one.b == 255)) << one.r << "," << one.b;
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

// ---- Pixels off and pixel-neutral shortcuts --------------------------------------------

std::vector<uint8_t> Noise(int w, int h, bool opaque, uint32_t seed) {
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

// A picture with nothing in most of it: noise in a few blobs, one touching the right edge (a
// repeated read wraps it round to the left), alpha 0 everywhere else.
std::vector<uint8_t> Sparse(int w, int h, uint32_t seed) {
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

// Sprites drawn only where their picture has anything, in pieces, must look exactly as when
// drawn whole: square on the screen at any offset and scale, mirrored, turned, in perspective.
TEST_F(GfxDevice, SpritesDrawnOnlyWhereTheirPictureShowsLookAsDrawnWhole) {
    d->SetMinFilter(TexFilter::Linear);
    d->SetMagFilter(TexFilter::Linear);
    d->SetColorOp(TexOp::Modulate);
    d->SetAlphaOp(TexOp::Modulate);
    d->SetAlphaRef(8);
    d->SetAlphaTest(true);
    d->SetDepthTest(true);
    Texture* sparse = Pixels(160, 96, Sparse(160, 96, 7));
    Texture* back = Pixels(64, 48, Noise(64, 48, true, 8));
    const Matrix perspective = MatrixPerspectiveFovLH(0.9f, 800.0f / 600.0f, 0.5f, 10.0f);
    const Matrix away = MatrixMultiply(MatrixRotationY(0.6f), MatrixTranslation(0.0f, 0.0f, 2.5f));
    struct Case {
        const char* name;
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
    half.diffuse = {1, 1, 1, 0.5f};
    half.emissive = {1, 1, 1, 1};
    for (const Case& c : cases) {
        for (const Look& l : looks) {
            SCOPED_TRACE(testing::Message() << c.name << " blend " << l.blend << " lit " << l.lit);
            std::vector<uint8_t> frames[2];
            for (int shortcuts = 0; shortcuts < 2; ++shortcuts) {
                d->SetPixelShortcuts(shortcuts == 1);
                d->Clear(0xff336699, 1.0f, 0);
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
                DrawRect(c.at.left / 400 - 1, 1 - c.at.bottom / 300, c.at.right / 400 - 1, 1 - c.at.top / 300, 0.5f);
                // Something behind it afterwards: the depth it leaves must be the same too.
                d->SetTransform(TransformKind::World, MatrixIdentity());
                d->SetTransform(TransformKind::Projection, MatrixIdentity());
                d->SetAlphaBlend(false);
                d->SetLighting(false);
                d->SetTexture(back);
                DrawRect(-0.9f, -0.9f, 0.9f, 0.9f, 0.7f);
                Frame();
                frames[shortcuts] = pixels;
            }
            size_t differing = 0;
            for (size_t i = 0; i < frames[0].size(); ++i) differing += frames[0][i] != frames[1][i];
            EXPECT_EQ(differing, 0u);
        }
    }
    d->SetPixelShortcuts(true);
    d->SetAlphaTest(false);
    d->SetTransform(TransformKind::World, MatrixIdentity());
    d->SetTransform(TransformKind::Projection, MatrixIdentity());
}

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

// ---- Window messages ---------------------------------------------------------------------

std::vector<Msg> g_dispatched;
intptr_t RecordingProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    g_dispatched.push_back({message, wParam, lParam});
    return 7;
}

class WindowMessages : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SetHeadless(true);
        ownWindow = GameSdlWindow() == nullptr;
        ok = CreateGameWindow("VRN", "messages", 800, 600);
    }
    static void TearDownTestSuite() {
        SetIdleHook(nullptr);
        if (ownWindow) DestroyGameWindow();
    }
    void SetUp() override {
        if (!ok) GTEST_SKIP() << "no window (the reason is logged above)";
        RegisterWindowClass("VRN", RecordingProc);
        g_dispatched.clear();
        SetIdleHook(nullptr);
        UseFakeClock(1000);
        Msg m;
        while (PeekMessageRemove(&m)) {
        }
        UseFakeClock(1000);
    }
    void TearDown() override { UnregisterWindowClass("VRN"); }

    // Every message in the queue, as if a frame ran after each one (a release is held
    // until a frame has seen its press).
    static std::vector<Msg> Drain() {
        std::vector<Msg> out;
        Msg m;
        while (PeekMessageRemove(&m)) {
            out.push_back(m);
            MarkFrameRun();
        }
        return out;
    }
    // What the queue hands out before the next frame runs.
    static std::vector<uint32_t> BeforeAFrame() {
        std::vector<uint32_t> out;
        Msg m;
        while (PeekMessageRemove(&m)) out.push_back(m.message);
        return out;
    }
    static inline bool ok = false;
    static inline bool ownWindow = false;
};

TEST_F(WindowMessages, KeysArriveWithTheOriginalKeyCodes) {
    struct Case {
        const char* position;
        const char* key;
        uint32_t code;
    } cases[] = {
        {"Up", "Up", 38},           {"Down", "Down", 40},         {"Left", "Left", 37},
        {"Right", "Right", 39},     {"X", "X", 88},               {"Y", "Y", 89},
        {"Z", "Z", 90},             {"C", "C", 67},               {"V", "V", 86},
        {"F1", "F1", 112},          {"F2", "F2", 113},            {"Return", "Return", 13},
        {"Keypad Enter", "Keypad Enter", 13},                     {"Backspace", "Backspace", 8},
        {"Keypad 0", "Keypad 0", 96}, {"Keypad 1", "Keypad 1", 97}, {"Keypad 3", "Keypad 3", 99},
        {"F5", "F5", 116},          {"F6", "F6", 117},            {"O", "O", 79},
        {"Escape", "Escape", 27},
        // A German layout's Z sits where QWERTY has Y: the layout's letter counts.
        {"Y", "Z", 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        PushTestKeyEvent(c.position, c.key, true, false);
        PushTestKeyEvent(c.position, c.key, false, false);
        std::vector<Msg> msgs = Drain();
        ASSERT_EQ(msgs.size(), 2u);
        EXPECT_EQ(msgs[0].message, kMsgKeyDown);
        EXPECT_EQ(msgs[0].wParam, c.code);
        EXPECT_EQ(msgs[1].message, kMsgKeyUp);
        EXPECT_EQ(msgs[1].wParam, c.code);
    }
}

TEST_F(WindowMessages, HeldKeyRepeatsKeyDown) {
    PushTestKeyEvent("Left", "Left", true, false);
    PushTestKeyEvent("Left", "Left", true, true);
    PushTestKeyEvent("Left", "Left", true, true);
    std::vector<Msg> msgs = Drain();
    ASSERT_EQ(msgs.size(), 3u);
    for (const Msg& m : msgs) {
        EXPECT_EQ(m.message, kMsgKeyDown);
        EXPECT_EQ(m.wParam, (uintptr_t)kVkLeft);
    }
}

TEST_F(WindowMessages, SecondPressOfADoubleClickIsOnlyADoubleClick) {
    const int left = 1, middle = 2, right = 3;
    PushTestMouseButton(left, true, 1, 10, 20);
    PushTestMouseButton(left, false, 1, 10, 20);
    PushTestMouseButton(left, true, 2, 10, 20);
    PushTestMouseButton(left, false, 2, 10, 20);
    PushTestMouseButton(left, true, 3, 10, 20);  // a third press starts over
    PushTestMouseButton(left, false, 3, 10, 20);
    PushTestMouseButton(right, true, 1, 10, 20);
    PushTestMouseButton(right, false, 1, 10, 20);
    PushTestMouseButton(middle, true, 1, 10, 20);
    std::vector<Msg> msgs = Drain();
    std::vector<uint32_t> ids;
    for (const Msg& m : msgs) ids.push_back(m.message);
    std::vector<uint32_t> expected = {kMsgLButtonDown, kMsgLButtonUp,   kMsgLButtonDblClk,
                                      kMsgLButtonUp,   kMsgLButtonDown, kMsgLButtonUp,
                                      kMsgRButtonDown, kMsgRButtonUp};
    EXPECT_EQ(ids, expected);
}

// A tap or a quick click that starts and ends between two frames is still seen: its
// release waits, with everything behind it, until a frame has run.
TEST_F(WindowMessages, AReleaseBeforeAnyFrameSawItsPressWaitsForOneFrame) {
    MarkFrameRun();
    const int left = 1, right = 3;
    PushTestMouseButton(left, true, 1, 10, 20);
    PushTestMouseButton(left, false, 1, 10, 20);
    PushTestKeyEvent("Return", "Return", true, false);
    EXPECT_EQ(BeforeAFrame(), std::vector<uint32_t>{kMsgLButtonDown});
    MarkFrameRun();
    EXPECT_EQ(BeforeAFrame(), (std::vector<uint32_t>{kMsgLButtonUp, kMsgKeyDown}));

    // Posted input (the runner's) and the right button follow the same rule.
    MarkFrameRun();
    PostInputMsg({kMsgKeyDown, kVkC, 0});
    PostInputMsg({kMsgKeyUp, kVkC, 0});
    PushTestMouseButton(right, true, 1, 10, 20);
    PushTestMouseButton(right, false, 1, 10, 20);
    EXPECT_EQ(BeforeAFrame(), std::vector<uint32_t>{kMsgKeyDown});
    MarkFrameRun();
    EXPECT_EQ(BeforeAFrame(), (std::vector<uint32_t>{kMsgKeyUp, kMsgRButtonDown}));
    MarkFrameRun();
    EXPECT_EQ(BeforeAFrame(), std::vector<uint32_t>{kMsgRButtonUp});

    // A release whose press a frame has seen, and a release of another key, pass at once;
    // anything behind a held release, the quit message too, keeps its place.
    PushTestKeyEvent("Up", "Up", true, false);
    EXPECT_EQ(BeforeAFrame(), std::vector<uint32_t>{kMsgKeyDown});
    MarkFrameRun();
    PushTestKeyEvent("Up", "Up", false, false);
    PushTestKeyEvent("Down", "Down", true, false);
    PushTestKeyEvent("Left", "Left", false, false);
    EXPECT_EQ(BeforeAFrame(), (std::vector<uint32_t>{kMsgKeyUp, kMsgKeyDown, kMsgKeyUp}));
    PushTestKeyEvent("Down", "Down", false, false);
    EXPECT_EQ(BeforeAFrame(), std::vector<uint32_t>{});
    PostQuitMsg(0);
    EXPECT_EQ(BeforeAFrame(), std::vector<uint32_t>{});
    MarkFrameRun();
    EXPECT_EQ(BeforeAFrame(), (std::vector<uint32_t>{kMsgKeyUp, kMsgQuit}));
    MarkFrameRun();
    PushTestKeyEvent("Return", "Return", false, false);
    Drain();
}

TEST_F(WindowMessages, MouseMovesCarryClientPixelsInLParam) {
    PushTestMouseMove(123, 456);
    std::vector<Msg> msgs = Drain();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].message, kMsgMouseMove);
    EXPECT_EQ(msgs[0].lParam & 0xffff, 123);
    EXPECT_EQ((msgs[0].lParam >> 16) & 0xffff, 456);
    // In headless runs the cursor is where the script's last move put it.
    PostInputMsg({kMsgMouseMove, 0, (intptr_t)((300 << 16) | 250)});
    int x = 0, y = 0;
    EXPECT_TRUE(GetCursorClientPos(&x, &y));
    EXPECT_EQ(x, 250);
    EXPECT_EQ(y, 300);
    Drain();
}

TEST_F(WindowMessages, ClosingTheWindowDispatchesDestroyAndQuitIsNotDispatched) {
    PushTestCloseRequest();
    Msg m;
    ASSERT_TRUE(PeekMessageRemove(&m));
    EXPECT_EQ(m.message, kMsgDestroy);
    TranslateMsg(&m);
    EXPECT_EQ(DispatchMsg(&m), 7);
    ASSERT_EQ(g_dispatched.size(), 1u);
    EXPECT_EQ(g_dispatched[0].message, kMsgDestroy);

    PostQuitMsg(3);
    ASSERT_TRUE(PeekMessageRemove(&m));
    EXPECT_EQ(m.message, kMsgQuit);
    EXPECT_EQ(m.wParam, 3u);
    DispatchMsg(&m);
    EXPECT_EQ(g_dispatched.size(), 1u);
}

TEST_F(WindowMessages, PostedMessagesComeBeforeSdlEvents) {
    PushTestKeyEvent("Up", "Up", true, false);
    PostInputMsg({kMsgKeyDown, kVkDown, 0});
    PostQuitMsg(0);
    std::vector<Msg> msgs = Drain();
    ASSERT_EQ(msgs.size(), 3u);
    EXPECT_EQ(msgs[0].wParam, (uintptr_t)kVkDown);
    EXPECT_EQ(msgs[1].message, kMsgQuit);
    EXPECT_EQ(msgs[2].wParam, (uintptr_t)kVkUp);
}

TEST(Letterbox, FitsTheFourByThreePictureCentred) {
    struct Case {
        int w, h, x, y, lw, lh;
    } cases[] = {
        {800, 600, 0, 0, 800, 600},      {1280, 720, 160, 0, 960, 720},
        {1920, 1080, 240, 0, 1440, 1080}, {1024, 1024, 0, 128, 1024, 768},
        {1600, 1200, 0, 0, 1600, 1200},
    };
    for (const Case& c : cases) {
        int x, y, w, h;
        LetterboxRect(c.w, c.h, &x, &y, &w, &h);
        EXPECT_EQ(x, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(y, c.y) << c.w << "x" << c.h;
        EXPECT_EQ(w, c.lw) << c.w << "x" << c.h;
        EXPECT_EQ(h, c.lh) << c.w << "x" << c.h;
    }
}

int g_hookCalls = 0;
void PostOnceHook() {
    if (g_hookCalls++ == 0) PostInputMsg({kMsgKeyDown, kVkReturn, 0});
}

TEST_F(WindowMessages, HeadlessIdleHookRunsOnEmptyQueueThenTheFakeClockAdvances) {
    g_hookCalls = 0;
    SetIdleHook(PostOnceHook);
    Msg m;
    ASSERT_TRUE(PeekMessageRemove(&m));
    EXPECT_EQ(m.wParam, (uintptr_t)kVkReturn);
    EXPECT_EQ(g_hookCalls, 1);
    EXPECT_EQ(TimeGetTime(), 1000u);
    EXPECT_FALSE(PeekMessageRemove(&m));
    EXPECT_EQ(g_hookCalls, 2);
    EXPECT_EQ(TimeGetTime(), 1025u);
    EXPECT_FALSE(PeekMessageRemove(&m));
    EXPECT_EQ(TimeGetTime(), 1050u);
    // On a fake clock nothing waits.
    WaitForMessageUntil(TimeGetTime() + 60000);
    SetIdleHook(nullptr);
}

// ---- PNG ---------------------------------------------------------------------------------

uint32_t Be32(const uint8_t* p) {
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

uint32_t BitwiseCrc(const uint8_t* p, size_t n) {
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1)));
    }
    return ~c;
}

TEST(PngWriter, WritesAFileThatDecodesToTheSamePixels) {
    const int w = 300, h = 200;  // more than one stored block
    std::vector<uint8_t> rgb((size_t)w * h * 3);
    for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = (uint8_t)(i * 7 + i / 900);
    char path[] = "/tmp/vn-png-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    ASSERT_TRUE(WritePng(path, w, h, rgb.data()));
    FILE* f = fopen(path, "rb");
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> b;
    int ch;
    while ((ch = fgetc(f)) != EOF) b.push_back((uint8_t)ch);
    fclose(f);
    unlink(path);

    const uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    ASSERT_GE(b.size(), 8u);
    ASSERT_EQ(memcmp(b.data(), sig, 8), 0);
    std::vector<std::string> order;
    std::vector<uint8_t> idat;
    size_t at = 8;
    while (at + 12 <= b.size()) {
        uint32_t len = Be32(&b[at]);
        ASSERT_LE(at + 12 + len, b.size());
        std::string type(b.begin() + (long)at + 4, b.begin() + (long)at + 8);
        EXPECT_EQ(Be32(&b[at + 8 + len]), BitwiseCrc(&b[at + 4], len + 4)) << type;
        if (type == "IHDR") {
            ASSERT_EQ(len, 13u);
            EXPECT_EQ(Be32(&b[at + 8]), (uint32_t)w);
            EXPECT_EQ(Be32(&b[at + 12]), (uint32_t)h);
            EXPECT_EQ(b[at + 16], 8);  // bit depth
            EXPECT_EQ(b[at + 17], 2);  // RGB
        }
        if (type == "IDAT") idat.insert(idat.end(), b.begin() + (long)at + 8, b.begin() + (long)(at + 8 + len));
        order.push_back(type);
        at += 12 + len;
    }
    EXPECT_EQ(at, b.size());
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order.front(), "IHDR");
    EXPECT_EQ(order.back(), "IEND");

    // zlib: header, stored deflate blocks, Adler-32.
    ASSERT_GE(idat.size(), 6u);
    EXPECT_EQ(idat[0] & 0x0f, 8);
    EXPECT_EQ((idat[0] * 256 + idat[1]) % 31, 0);
    std::vector<uint8_t> raw;
    size_t p = 2;
    bool last = false;
    while (!last) {
        ASSERT_LE(p + 5, idat.size());
        last = idat[p] & 1;
        ASSERT_EQ((idat[p] >> 1) & 3, 0);  // stored
        uint32_t len = idat[p + 1] | idat[p + 2] << 8, nlen = idat[p + 3] | idat[p + 4] << 8;
        ASSERT_EQ(len ^ 0xffffu, nlen);
        p += 5;
        ASSERT_LE(p + len, idat.size());
        raw.insert(raw.end(), idat.begin() + (long)p, idat.begin() + (long)(p + len));
        p += len;
    }
    ASSERT_EQ(p + 4, idat.size());
    uint32_t a = 1, s = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        s = (s + a) % 65521;
    }
    EXPECT_EQ(Be32(&idat[p]), s << 16 | a);
    ASSERT_EQ(raw.size(), (size_t)(w * 3 + 1) * h);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = &raw[(size_t)y * (w * 3 + 1)];
        ASSERT_EQ(row[0], 0);
        ASSERT_EQ(memcmp(row + 1, &rgb[(size_t)y * w * 3], (size_t)w * 3), 0) << "row " << y;
    }
}

TEST(PngWriter, RefusesBadArguments) {
    uint8_t px[3] = {1, 2, 3};
    EXPECT_FALSE(WritePng("/nonexistent-dir/x.png", 1, 1, px));
    EXPECT_FALSE(WritePng("/tmp/vn-never.png", 0, 1, px));
    EXPECT_FALSE(WritePng("/tmp/vn-never.png", 1, 1, nullptr));
}

}  // namespace
