// Picture files decoded into texels: every kind of BMP Windows writes gives its picture,
// the DDS channel masks keep to their texel's bytes, and a damaged picture (cut short,
// claiming more than it holds, bytes of something else) is refused with what is wrong, at
// no cost beyond its own bytes.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/image_file.h"

namespace {

using Bytes = std::vector<uint8_t>;

void Le16(Bytes* b, uint32_t v) {
    b->push_back((uint8_t)v);
    b->push_back((uint8_t)(v >> 8));
}
void Le32(Bytes* b, uint32_t v) {
    Le16(b, v & 0xffff);
    Le16(b, v >> 16);
}
void Append(Bytes* b, const Bytes& more) { b->insert(b->end(), more.begin(), more.end()); }

Bytes ReadFixture(const char* name) {
    std::ifstream f(std::filesystem::path(VN_FIXTURE_DIR) / "pictures" / name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

// The pictures the cases encode, 0xAARRGGBB, top row first.
constexpr int kW = 4, kH = 2;
const uint32_t kColours[kW * kH] = {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff,
                                    0xff000000, 0xffffff00, 0xff00ffff, 0xffff00ff};
const uint32_t kTwoTone[kW * kH] = {0xffffffff, 0xff000000, 0xffffffff, 0xff000000,
                                    0xff000000, 0xffffffff, 0xff000000, 0xffffffff};

// A BMP of the 40-byte header (or `headerSize`, whose extra bytes hold the masks as the
// later headers do), with `between` after the header (masks or palette) and the texels.
Bytes Bmp(int width, int height, int bits, uint32_t compression, const Bytes& between, const Bytes& texels,
          uint32_t headerSize = 40, const Bytes& laterFields = {}, uint32_t colours = 0) {
    Bytes info;
    Le32(&info, headerSize);
    Le32(&info, (uint32_t)width);
    Le32(&info, (uint32_t)height);
    Le16(&info, 1);
    Le16(&info, (uint32_t)bits);
    Le32(&info, compression);
    Le32(&info, (uint32_t)texels.size());
    Le32(&info, 2835);
    Le32(&info, 2835);
    Le32(&info, colours);
    Le32(&info, 0);
    Append(&info, laterFields);
    info.resize(headerSize, 0);
    Bytes b = {'B', 'M'};
    const uint32_t offset = 14 + headerSize + (uint32_t)between.size();
    Le32(&b, offset + (uint32_t)texels.size());
    Le32(&b, 0);
    Le32(&b, offset);
    Append(&b, info);
    Append(&b, between);
    Append(&b, texels);
    return b;
}

// Rows bottom first (or top first), each padded to four bytes, from a per-texel writer.
template <class Put>
Bytes Rows(const uint32_t* picture, int bitsPerTexel, bool bottomUp, Put put) {
    Bytes out;
    for (int r = 0; r < kH; ++r) {
        const int y = bottomUp ? kH - 1 - r : r;
        Bytes row;
        uint32_t acc = 0;
        int accBits = 0;
        for (int x = 0; x < kW; ++x) {
            const uint32_t v = put(picture[y * kW + x]);
            if (bitsPerTexel >= 8) {
                for (int k = 0; k < bitsPerTexel / 8; ++k) row.push_back((uint8_t)(v >> (8 * k)));
            } else {
                acc = (acc << bitsPerTexel) | v;
                accBits += bitsPerTexel;
                if (accBits == 8) {
                    row.push_back((uint8_t)acc);
                    acc = 0;
                    accBits = 0;
                }
            }
        }
        if (accBits) row.push_back((uint8_t)(acc << (8 - accBits)));
        while (row.size() % 4) row.push_back(0);
        Append(&out, row);
    }
    return out;
}

// A palette of the picture's colours in order of first use, 4 (or 3) bytes an entry.
Bytes Palette(const uint32_t* picture, std::vector<uint32_t>* entries, size_t entryBytes = 4, size_t size = 0) {
    entries->clear();
    for (int i = 0; i < kW * kH; ++i) {
        bool seen = false;
        for (uint32_t e : *entries) seen = seen || e == picture[i];
        if (!seen) entries->push_back(picture[i]);
    }
    Bytes b;
    for (size_t i = 0; i < std::max(size, entries->size()); ++i) {
        const uint32_t c = i < entries->size() ? (*entries)[i] : 0;
        b.push_back((uint8_t)c);
        b.push_back((uint8_t)(c >> 8));
        b.push_back((uint8_t)(c >> 16));
        if (entryBytes == 4) b.push_back(0);
    }
    return b;
}

uint32_t IndexOf(const std::vector<uint32_t>& entries, uint32_t c) {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == c) return (uint32_t)i;
    return 0;
}

uint32_t Bgr(uint32_t c) { return c & 0xffffff; }
uint32_t Rgb555(uint32_t c) {
    return ((c >> 19) & 31) << 10 | ((c >> 11) & 31) << 5 | ((c >> 3) & 31);
}
uint32_t Rgb565(uint32_t c) {
    return ((c >> 19) & 31) << 11 | ((c >> 10) & 63) << 5 | ((c >> 3) & 31);
}

Bytes Masks(std::vector<uint32_t> masks) {
    Bytes b;
    for (uint32_t m : masks) Le32(&b, m);
    return b;
}

// The texels of a decoded picture as 0xAARRGGBB.
std::vector<uint32_t> Argb(const TexelImage& image) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4)
        out.push_back((uint32_t)image.rgba[i + 3] << 24 | (uint32_t)image.rgba[i] << 16 |
                      (uint32_t)image.rgba[i + 1] << 8 | image.rgba[i + 2]);
    return out;
}

std::vector<uint32_t> Picture(const uint32_t* p) { return std::vector<uint32_t>(p, p + kW * kH); }

// The eight-colour picture run-length coded, bottom row first: a run, then the rest of the
// row as it stands, the end of each row and of the picture.
Bytes Rle8(const std::vector<uint32_t>& entries) {
    Bytes b;
    const uint32_t* rows[2] = {kColours + kW, kColours};
    for (const uint32_t* row : rows) {
        b.push_back(1);
        b.push_back((uint8_t)IndexOf(entries, row[0]));
        b.push_back(0);
        b.push_back(3);  // three texels as they stand, padded to a word
        for (int x = 1; x < kW; ++x) b.push_back((uint8_t)IndexOf(entries, row[x]));
        b.push_back(0);
        b.push_back(0);
        b.push_back(0);  // end of the row
    }
    b.back() = 1;  // the last end of a row is the end of the picture
    return b;
}

Bytes Rle4(const std::vector<uint32_t>& entries) {
    Bytes b;
    const uint32_t* rows[2] = {kColours + kW, kColours};
    for (const uint32_t* row : rows) {
        b.push_back(1);  // a run of one texel: the first of the byte's two colours
        b.push_back((uint8_t)(IndexOf(entries, row[0]) << 4));
        b.push_back(0);
        b.push_back(3);  // three texels as they stand, in two bytes
        b.push_back((uint8_t)(IndexOf(entries, row[1]) << 4 | IndexOf(entries, row[2])));
        b.push_back((uint8_t)(IndexOf(entries, row[3]) << 4));
        b.push_back(0);
        b.push_back(0);
    }
    b.back() = 1;
    return b;
}

}  // namespace

TEST(PictureFiles, EveryKindOfBmpGivesItsPicture) {
    std::vector<uint32_t> entries;
    const Bytes palette8 = Palette(kColours, &entries);
    const std::vector<uint32_t> colourEntries = entries;
    std::vector<uint32_t> twoEntries;
    const Bytes palette1 = Palette(kTwoTone, &twoEntries);
    const Bytes palette16 = Palette(kColours, &entries, 4, 16);
    const Bytes palette3 = Palette(kColours, &entries, 3);
    auto index = [&](uint32_t c) { return IndexOf(colourEntries, c); };
    auto twoIndex = [&](uint32_t c) { return IndexOf(twoEntries, c); };

    // 32-bit texels whose fourth byte is alpha: the first texel half transparent.
    std::vector<uint32_t> halfAlpha = Picture(kColours);
    halfAlpha[0] = 0x80ff0000;
    Bytes alpha32 = Rows(kColours, 32, true, [](uint32_t c) { return c; });
    alpha32[(size_t)(kW * 4) + 3] = 0x80;  // top row, first texel (rows are bottom first)

    struct Case {
        const char* kind;
        Bytes file;
        std::vector<uint32_t> picture;
    } cases[] = {
        {"24 bits, rows bottom up", Bmp(kW, kH, 24, 0, {}, Rows(kColours, 24, true, Bgr)), Picture(kColours)},
        {"24 bits, rows top down", Bmp(kW, -kH, 24, 0, {}, Rows(kColours, 24, false, Bgr)), Picture(kColours)},
        {"32 bits, the fourth byte unused", Bmp(kW, kH, 32, 0, {}, Rows(kColours, 32, true, Bgr)), Picture(kColours)},
        {"32 bits with alpha in the fourth byte", Bmp(kW, kH, 32, 0, {}, alpha32), halfAlpha},
        {"16 bits, 5 5 5", Bmp(kW, kH, 16, 0, {}, Rows(kColours, 16, true, Rgb555)), Picture(kColours)},
        {"16 bits, masks 5 6 5", Bmp(kW, kH, 16, 3, Masks({0xf800, 0x07e0, 0x001f}), Rows(kColours, 16, true, Rgb565)),
         Picture(kColours)},
        {"32 bits, masks and alpha in a version 4 header",
         Bmp(kW, kH, 32, 3, {}, alpha32, 108, Masks({0xff0000, 0xff00, 0xff, 0xff000000})), halfAlpha},
        {"8-bit palette", Bmp(kW, kH, 8, 0, palette8, Rows(kColours, 8, true, index), 40, {}, 8), Picture(kColours)},
        {"4-bit palette of 16", Bmp(kW, kH, 4, 0, palette16, Rows(kColours, 4, true, index)), Picture(kColours)},
        {"1-bit palette", Bmp(kW, kH, 1, 0, palette1, Rows(kTwoTone, 1, true, twoIndex), 40, {}, 2), Picture(kTwoTone)},
        {"8 bits run-length coded", Bmp(kW, kH, 8, 1, palette8, Rle8(colourEntries), 40, {}, 8), Picture(kColours)},
        {"4 bits run-length coded", Bmp(kW, kH, 4, 2, palette16, Rle4(colourEntries)), Picture(kColours)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TexelImage image;
        std::string why;
        ASSERT_TRUE(DecodeImageFile(c.file.data(), c.file.size(), &image, &why)) << why;
        EXPECT_EQ(image.width, kW);
        EXPECT_EQ(image.height, kH);
        EXPECT_EQ(Argb(image), c.picture);
    }

    // The old OS/2 header: 16-bit sides, 3-byte palette entries.
    Bytes os2 = {'B', 'M'};
    const Bytes texels = Rows(kColours, 8, true, index);
    Le32(&os2, (uint32_t)(26 + 256 * 3 + texels.size()));
    Le32(&os2, 0);
    Le32(&os2, 26 + 256 * 3);
    Le32(&os2, 12);
    Le16(&os2, kW);
    Le16(&os2, kH);
    Le16(&os2, 1);
    Le16(&os2, 8);
    Bytes fullPalette = palette3;
    fullPalette.resize(256 * 3, 0);
    Append(&os2, fullPalette);
    Append(&os2, texels);
    TexelImage image;
    std::string why;
    ASSERT_TRUE(DecodeImageFile(os2.data(), os2.size(), &image, &why)) << why;
    EXPECT_EQ(Argb(image), Picture(kColours));
}

// What a run-length picture moves over or never reaches shows its palette's first colour.
TEST(PictureFiles, TexelsARunLengthBmpSkipsShowTheFirstColour) {
    std::vector<uint32_t> entries;
    const Bytes palette = Palette(kColours, &entries);
    // Bottom row: a run of two texels of colour 3, then a move of one right and one up, one
    // texel of colour 1 there (the top row's second from the right), and the end.
    const Bytes rle = {2, 3, 0, 2, 1, 1, 1, 1, 0, 1};
    const Bytes file = Bmp(kW, kH, 8, 1, palette, rle, 40, {}, 8);
    TexelImage image;
    std::string why;
    ASSERT_TRUE(DecodeImageFile(file.data(), file.size(), &image, &why)) << why;
    const uint32_t first = entries[0], c1 = entries[1], c3 = entries[3];
    EXPECT_EQ(Argb(image), (std::vector<uint32_t>{first, first, first, c1, c3, c3, first, first}));
}

TEST(PictureFiles, DamagedBmpsAreRefusedWithWhatIsWrong) {
    std::vector<uint32_t> entries;
    const Bytes palette = Palette(kColours, &entries);
    const Bytes good = Bmp(kW, kH, 24, 0, {}, Rows(kColours, 24, true, Bgr));
    Bytes cutRows = good;
    cutRows.resize(good.size() - 4);
    Bytes hugeWidth = good;
    hugeWidth[19] = 0x01;  // 4 becomes 260 texels a row: the file holds far fewer
    Bytes badIndex = Bmp(kW, kH, 8, 0, palette, Rows(kColours, 8, true, [](uint32_t) { return 9u; }), 40, {}, 8);
    Bytes cutPalette = Bmp(kW, kH, 8, 0, palette, {}, 40, {}, 8);
    cutPalette.resize(54 + 12);
    Bytes cutRle = Bmp(kW, kH, 8, 1, palette, {1, 0, 0}, 40, {}, 8);
    Bytes farOffset = good;
    farOffset[10] = 0xff;
    farOffset[11] = 0xff;
    Bytes seven = Bmp(kW, kH, 7, 0, {}, Bytes(64, 0));
    Bytes jpeg = Bmp(kW, kH, 24, 4, {}, Bytes(64, 0));
    Bytes oddHeader = good;
    oddHeader[14] = 30;
    Bytes randomBytes = {'B', 'M'};
    for (int i = 0; i < 200; ++i) randomBytes.push_back((uint8_t)(i * 73 + 11));

    struct Case {
        const char* what;
        Bytes file;
        const char* why;  // a phrase of the reason given
    } cases[] = {
        {"empty", {}, "empty"},
        {"two letters", {'B', 'M'}, "cut short in its header"},
        {"its last row cut off", cutRows, "cut short: 1 of its 2 rows"},
        {"more texels claimed than it holds", hugeWidth, "cut short: 0 of its 2 rows"},
        {"a texel outside the palette", badIndex, "outside its palette of 8"},
        {"its palette cut off", cutPalette, "cut short in its palette"},
        {"its run-length texels cut off", cutRle, "compressed texels cut short"},
        {"texels said to start past its end", farOffset, "past its end"},
        {"7 bits a texel", seven, "7 bits a texel"},
        {"a compression that is not read", jpeg, "compression 4"},
        {"a header of no known size", oddHeader, "a header of 30 bytes"},
        {"random bytes after its mark", randomBytes, ""},
        {"no picture at all", {'G', 'I', 'F', '8'}, "neither a BMP nor a DDS"},
        {"the 363-byte file claiming 44,739,242 x 16 texels", ReadFixture("huge_claim.bmp"), "more than any picture"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TexelImage image;
        std::string why;
        EXPECT_FALSE(DecodeImageFile(c.file.data(), c.file.size(), &image, &why));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_FALSE(why.empty());
        EXPECT_TRUE(image.rgba.empty());
    }
}

// A header claiming a huge picture is checked before anything is made: reading the 363-byte
// file costs no more memory than a few pages.
TEST(PictureFiles, AHugeClaimInASmallFileCostsNoMemory) {
    const Bytes file = ReadFixture("huge_claim.bmp");
    ASSERT_EQ(file.size(), 363u);
    rusage before, after;
    getrusage(RUSAGE_SELF, &before);
    TexelImage image;
    std::string why;
    EXPECT_FALSE(DecodeImageFile(file.data(), file.size(), &image, &why));
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 16 * 1024) << "kilobytes";
}

// A 24-bit texel has three bytes: an alpha mask over a fourth byte takes nothing (the last
// texel's would lie past the file's end), and the picture is opaque.
TEST(PictureFiles, A24BitDdsWithAnAlphaMaskReadsOnlyItsOwnBytes) {
    const Bytes file = ReadFixture("rgb24_alpha_mask.dds");
    ASSERT_EQ(file.size(), 128u + 12u) << "exactly its four texels after the header";
    TexelImage image;
    std::string why;
    ASSERT_TRUE(DecodeImageFile(file.data(), file.size(), &image, &why)) << why;
    EXPECT_EQ(Argb(image), (std::vector<uint32_t>{0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff}));
}

TEST(PictureFiles, DamagedDdsFilesAreRefusedWithWhatIsWrong) {
    const Bytes good = ReadFixture("rgb24_alpha_mask.dds");
    Bytes cut = good;
    cut.resize(good.size() - 6);
    Bytes headerOnly = good;
    headerOnly.resize(64);
    Bytes huge = good;
    huge[12] = huge[13] = huge[14] = 0x7f;  // the height
    Bytes fourCc = good;
    fourCc[80] = 0x4;                        // compressed, as ATI2
    std::memcpy(&fourCc[84], "ATI2", 4);
    Bytes dxtCut = fourCc;
    std::memcpy(&dxtCut[84], "DXT5", 4);    // one 16-byte block needed, 12 there
    Bytes bits = good;
    bits[88] = 12;
    struct Case {
        const char* what;
        Bytes file;
        const char* why;
    } cases[] = {
        {"cut in its last row", cut, "cut short: 1 of its 2 rows"},
        {"cut in its header", headerOnly, "cut short in its header"},
        {"a height beyond any picture", huge, "more than any picture"},
        {"a compression that is not read", fourCc, "ATI2"},
        {"DXT5 blocks cut short", dxtCut, "cut short: 12 of the 16 bytes"},
        {"12 bits a texel", bits, "12 bits a texel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TexelImage image;
        std::string why;
        EXPECT_FALSE(DecodeImageFile(c.file.data(), c.file.size(), &image, &why));
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_TRUE(image.rgba.empty());
    }
}
