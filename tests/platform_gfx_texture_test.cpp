// Texture files through the graphics device: BMP rows and the colour key, DXT1 and
// uncompressed DDS, files that hold no picture, and mip levels.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/gfx.h"
#include "tests/gfx_test_device.h"

namespace {

using namespace gfx_test;

// ---- Small files written at run time -------------------------------------------------

void PutLe16(std::vector<uint8_t>* b, uint32_t v) {
    // Low byte first; bits above the low 16 are dropped, so callers may pass a wider value.
    b->push_back((uint8_t)v);
    b->push_back((uint8_t)(v >> 8));
}
void PutLe32(std::vector<uint8_t>* b, uint32_t v) {
    // The low half goes first, so 0x12345678 is stored as 78 56 34 12.
    PutLe16(b, v & 0xffff);
    PutLe16(b, v >> 16);
}

// Overwrites four bytes in place and never grows the vector, so at + 4 must not exceed its size.
void PutLe32At(std::vector<uint8_t>* b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) (*b)[at + (size_t)i] = (uint8_t)(v >> (8 * i));
}

// A 24-bit BMP; texels are 0xRRGGBB, top row first.
std::vector<uint8_t> Bmp24(int w, int h, const std::vector<uint32_t>& texels) {
    // Rounds the row up to a multiple of four bytes: width 5 needs 15 bytes and takes 16, width 2
    // needs 6 and takes 8, width 4 stays at 12.
    int rowBytes = (w * 3 + 3) & ~3;
    std::vector<uint8_t> b;
    b.push_back('B');
    b.push_back('M');
    // 54 is the 14-byte file header plus the 40-byte info header; the texel data starts right
    // after them.
    PutLe32(&b, (uint32_t)(54 + rowBytes * h));
    PutLe32(&b, 0);
    PutLe32(&b, 54);
    PutLe32(&b, 40);
    PutLe32(&b, (uint32_t)w);
    PutLe32(&b, (uint32_t)h);
    PutLe16(&b, 1);
    PutLe16(&b, 24);
    // Zero in the first of these fields means uncompressed rows; the rest are image size,
    // resolution and palette counts.
    for (int i = 0; i < 6; ++i) PutLe32(&b, 0);
    for (int y = h - 1; y >= 0; --y) {  // bottom row first
        for (int x = 0; x < w; ++x) {
            uint32_t t = texels[(size_t)(y * w + x)];
            // BMP stores blue, green, red, which is the low byte of 0xRRGGBB first.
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
    // Height comes before width here, the reverse of the BMP header.
    PutLe32(&b, (uint32_t)h);
    PutLe32(&b, (uint32_t)w);
    // Compressed data gives its total size, uncompressed data the bytes of one row: two texels of
    // 24 bits give 6, with no padding.
    PutLe32(&b, fourCc ? (uint32_t)data.size() : (uint32_t)w * bitCount / 8);
    PutLe32(&b, 0);
    PutLe32(&b, 1);
    for (int i = 0; i < 11; ++i) PutLe32(&b, 0);
    PutLe32(&b, 32);
    // 0x4 marks a four-character code, 0x40 plain RGB masks, and 0x1 adds an alpha mask. With
    // aMask 0 the file declares no alpha, whatever the spare byte holds.
    uint32_t flags = fourCc ? 0x4 : (0x40 | (aMask ? 0x1 : 0));
    PutLe32(&b, flags);
    // The first character takes the low byte, so the code reads in order in the file.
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
    // The order of the end points selects the block mode: c0 greater than c1 gives four colours,
    // otherwise index 3 is transparent. Swapping them changes more than the colours.
    PutLe16(b, c0);
    PutLe16(b, c1);
    for (int row = 0; row < 4; ++row) {
        uint8_t v = 0;
        // The leftmost texel sits in the lowest two bits: indices 0, 1, 2, 3 pack to 0xe4.
        for (int col = 0; col < 4; ++col) v |= (uint8_t)(idx[row * 4 + col] << (2 * col));
        b->push_back(v);
    }
}

// A fresh directory that is the working directory while the object lives, so tests can name their
// files relatively. The working directory belongs to the whole process: textures must be loaded
// before the object goes out of scope, and two objects must be nested, not interleaved.
class TempDir {
public:
    TempDir() {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/vn-gfx-XXXXXX";
        path = mkdtemp(tmpl);
        char cwd[4096];
        old = getcwd(cwd, sizeof cwd) ? cwd : "/";
        if (chdir(path.c_str()) != 0) ADD_FAILURE() << "cannot enter " << path;
    }
    ~TempDir() {
        // Leave first, then delete, so that the process does not stay in a directory that no
        // longer exists.
        if (chdir(old.c_str()) != 0) ADD_FAILURE() << "cannot return to " << old;
        Run("rm -rf " + path);
    }
    static void Run(const std::string& command) {
        if (std::system(command.c_str()) != 0) ADD_FAILURE() << command;
    }
    void Write(const std::string& rel, const std::vector<uint8_t>& bytes) {
        // Without a slash rfind gives npos and substr returns the whole name, so dir == rel means
        // there is no folder to make. "Gfx/Key.bmp" gives "Gfx".
        std::string dir = rel.substr(0, rel.rfind('/'));
        if (dir != rel) Run("mkdir -p " + path + "/" + dir);
        FILE* f = fopen((path + "/" + rel).c_str(), "wb");
        // A failed ASSERT returns from Write only; the calling test runs on without the file.
        ASSERT_NE(f, nullptr);
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    std::string path, old;
};

// Odd widths pad every row to four bytes; a negative height stores the rows top down. Each
// texel lands where it belongs, in a 16-bit picture too.
TEST_F(GfxDevice, BmpRowsPaddingAndOrderGiveEveryTexelItsPlace) {
    const std::vector<uint32_t> texels = {0xff0000, 0x00ff00, 0x0000ff, 0xffff00, 0x00ffff,
                                          0xff00ff, 0x808080, 0x102030, 0xffffff, 0x000000,
                                          0x400000, 0x004000, 0x000040, 0x404000, 0x004040};
    std::vector<uint8_t> bottomUp = Bmp24(5, 3, texels), topDown = bottomUp;
    // The same picture top down: rows reversed, height negated.
    const size_t rowBytes = 16;
    // Reads from the untouched bottomUp copy; reversing within one buffer would overwrite rows
    // still to be read.
    for (int y = 0; y < 3; ++y)
        std::copy_n(bottomUp.begin() + 54 + (ptrdiff_t)(rowBytes * (size_t)(2 - y)), rowBytes,
                    topDown.begin() + 54 + (ptrdiff_t)(rowBytes * (size_t)y));
    // Offset 22 is the height field: 14 bytes of file header, then the info header's size and
    // width.
    PutLe32At(&topDown, 22, (uint32_t)-3);
    // 16 bits a texel (5, 5, 5).
    std::vector<uint8_t> b16 = {'B', 'M'};
    // Five texels of two bytes make 10, padded to 12 bytes a row.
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
            // Keeps the top five bits of each channel: 0x80 becomes 16, and 0x10 becomes 2.
            const uint16_t v = (uint16_t)(((t >> 19) & 31) << 10 | ((t >> 11) & 31) << 5 | ((t >> 3) & 31));
            PutLe16(&b16, v);
        }
        PutLe16(&b16, 0);
    }
    TempDir dir;
    dir.Write("up.bmp", bottomUp);
    dir.Write("down.bmp", topDown);
    dir.Write("b16.bmp", b16);
    // Point sampling keeps each enlarged texel one flat colour, so the exact comparisons below
    // hold.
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
        // Five-bit channels lose their low three bits, up to 7 in value; the 24-bit files must
        // match exactly.
        const int tol = std::string(name) == "b16.bmp" ? 8 : 0;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                const uint32_t e = texels[(size_t)(y * 5 + x)];
                // On the 800 by 600 target a texel covers 160 by 200 pixels, and this samples its
                // centre.
                ExpectAt(80 + 160 * x, 100 + 200 * y, (int)(e >> 16), (int)(e >> 8 & 0xff), (int)(e & 0xff), tol);
            }
    }
}

TEST_F(GfxDevice, ColourKeyedBmpIsTransparentWhereTheKeyMatches) {
    TempDir dir;
    // The file is asked for below with other letter case and with either slash; both names must
    // find it.
    dir.Write("Gfx/Key.bmp", Bmp24(2, 2, {0x090909, 0xff0000, 0x00ff00, 0x090909}));
    Texture* keyed = Keep(d->CreateTextureFromFile("gfx\\KEY.bmp", 0, 0xff090909));
    Texture* unkeyed = Keep(d->CreateTextureFromFile("gfx/key.bmp", 1, 0));
    ASSERT_NE(keyed, nullptr);
    ASSERT_NE(unkeyed, nullptr);
    EXPECT_EQ(d->TextureWidth(keyed), 2);
    EXPECT_EQ(d->TextureHeight(keyed), 2);

    ShowBlendedOver(keyed, 0xff0000ff);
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
    ShowBlendedOver(t, 0xff0000ff);
    ExpectAt(200, 300, 9, 9, 9, 0);
    ExpectAt(600, 300, 10, 9, 9, 0);
}

TEST_F(GfxDevice, Dxt1DecodesBothBlockModes) {
    // Block 1: red above blue (four-colour mode); block 2: blue below red, so index 3 is
    // transparent black (three-colour mode).
    const uint8_t first[16] = {0, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // One index per row, so a single column of samples at x 450 sees all four entries of the
    // three-colour palette.
    const uint8_t second[16] = {3, 3, 3, 3, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2};
    std::vector<uint8_t> blocks;
    PutDxt1Block(&blocks, 0xf800, 0x001f, first);
    PutDxt1Block(&blocks, 0x001f, 0xf800, second);
    TempDir dir;
    dir.Write("t.dds", Dds(8, 4, "DXT1", 0, 0, 0, 0, 0, blocks));
    Texture* t = Keep(d->CreateTextureFromFile("t.dds", 1, 0));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(d->TextureWidth(t), 8);
    ShowBlendedOver(t, 0xff00ff00);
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
        // Texel bytes are little endian: under these masks red is 0, 0, 255 in the file, followed
        // by alpha or a spare byte where there is one.
        uint32_t bits, r, g, b, a;
        std::vector<uint8_t> texels;  // red, then the key colour 0x090909
        // False for 16 bits: 0x0841 decodes to 8, 8, 8, which differs from the key's 9, 9, 9, so
        // the texel stays visible.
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
        ShowBlendedOver(t, 0xff0000ff);
        ExpectAt(200, 300, 255, 0, 0, 0);
        if (c.keyApplies) ExpectAt(600, 300, 0, 0, 255, 0);
        else ExpectAt(600, 300, 8, 8, 8, 0);  // 0x0841: 1, 2, 1 widened to 8 bits
    }
}

TEST_F(GfxDevice, UnreadableTextureFilesGiveNull) {
    TempDir dir;
    std::vector<uint8_t> shortDxt(8, 0);
    // 64 by 64 DXT5 needs 256 blocks of 16 bytes, 4096 in all; only 8 are there.
    dir.Write("short.dds", Dds(64, 64, "DXT5", 0, 0, 0, 0, 0, shortDxt));
    dir.Write("zero.dds", Dds(0, 4, "DXT1", 0, 0, 0, 0, 0, std::vector<uint8_t>(8, 0)));
    // The claimed size is 2^42 bytes, past what 32-bit arithmetic can hold, and no data follows.
    dir.Write("huge.dds", Dds(1 << 20, 1 << 20, nullptr, 32, 0xff0000, 0xff00, 0xff, 0, {}));
    // 16 bytes are enough for one block, so here the format itself is what gets refused.
    dir.Write("odd.dds", Dds(2, 2, "ATI2", 0, 0, 0, 0, 0, std::vector<uint8_t>(16, 0)));
    dir.Write("garbage.bmp", {'B', 'M', 1, 2, 3});
    dir.Write("header.dds", {'D', 'D', 'S', ' ', 124, 0});
    std::vector<uint8_t> bmp = Bmp24(16, 16, std::vector<uint32_t>(256, 0xffffff));
    // Leaves the 54 header bytes and two of the 256 texels.
    bmp.resize(60);
    dir.Write("cut.bmp", bmp);
    dir.Write("empty.dds", {});
    // Drops reports left from before, so that the first file's count is its own.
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
        // Two failed loads with different level counts and keys precede this, yet one report is
        // expected.
        const std::vector<std::string> reports = TakeDamagedFileReports();
        if (!f.damaged) {
            EXPECT_TRUE(reports.empty());
            continue;
        }
        // Has to stop the test on failure, since reports[0] is read next.
        ASSERT_EQ(reports.size(), 1u);
        // rfind from position 0 can match only at the start, which makes this a prefix test.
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
    // Level count 0 asks for the full chain, 4x4, 2x2 and 1x1; count 1 keeps the top level alone.
    Texture* full = Keep(d->CreateTextureFromFile("m.bmp", 0, 0));
    Texture* single = Keep(d->CreateTextureFromFile("m.bmp", 1, 0));
    ASSERT_NE(full, nullptr);
    ASSERT_NE(single, nullptr);
    d->SetMipFilter(TexFilter::Point);
    EXPECT_EQ(d->GetMipFilter(), TexFilter::Point);
    // Clip space spans 2 units over 800 by 600 pixels, so these are the sides of one pixel.
    const float px = 2.0f / 800, py = 2.0f / 600;
    d->Clear(0xff000000, 1.0f, 0);
    d->SetTexture(full);
    DrawRect(-1, 1 - py, -1 + px, 1, 0.5f);
    d->SetTexture(single);
    // Pixel column 2, with one untouched column between the two samples.
    DrawRect(-1 + 2 * px, 1 - py, -1 + 3 * px, 1, 0.5f);
    Frame();
    // Half red and half blue average 127.5, hence the small tolerance.
    ExpectAt(0, 0, 128, 0, 128, 2);
    // Which column the single sample hits is left open; only a mixture would fail.
    Rgb one = At(2, 0);
    EXPECT_TRUE((one.r == 255 && one.b == 0) || (one.r == 0 && one.b == 255)) << one.r << "," << one.b;
}

}  // namespace
