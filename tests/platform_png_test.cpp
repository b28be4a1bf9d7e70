// The PNG writer: a file that decodes to the pixels written, and bad arguments refused.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx.h"

namespace {

// Casting each byte before its shift keeps a top byte of 0x80 or more out of the sign bit of int.
// The Adler-32 at the end of the zlib data is read with it too.
uint32_t Be32(const uint8_t* p) {
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

// Works bit by bit without a table: 0u - (c & 1) is all ones when the low bit is set and zero
// otherwise, so the polynomial is mixed in only for set bits.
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
    // A row is 900 bytes, so i / 900 is the row number. Each row then starts 157 higher than the
    // last, modulo 256, which makes all 200 rows differ and a swapped or repeated row show up.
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
    // 12 is a chunk without its data: length, type and CRC, four bytes each. Trailing bytes too
    // few for a chunk end the loop and fail the size check after it.
    while (at + 12 <= b.size()) {
        uint32_t len = Be32(&b[at]);
        ASSERT_LE(at + 12 + len, b.size());
        std::string type(b.begin() + (long)at + 4, b.begin() + (long)at + 8);
        // The CRC covers the type and the data but not the length field, hence len + 4 bytes from
        // at + 4.
        EXPECT_EQ(Be32(&b[at + 8 + len]), BitwiseCrc(&b[at + 4], len + 4)) << type;
        if (type == "IHDR") {
            ASSERT_EQ(len, 13u);
            EXPECT_EQ(Be32(&b[at + 8]), (uint32_t)w);
            EXPECT_EQ(Be32(&b[at + 12]), (uint32_t)h);
            EXPECT_EQ(b[at + 16], 8);  // bit depth
            EXPECT_EQ(b[at + 17], 2);  // RGB
        }
        // Image data may be split over several IDAT chunks; joined in file order they form one
        // zlib stream.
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
        // Both lengths are little-endian, unlike the PNG fields, and the second is the complement
        // of the first.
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
    // Each row is a filter byte, 0 for none, and its pixels: 901 * 200 = 180200 bytes, which takes
    // at least three stored blocks of up to 65535.
    ASSERT_EQ(raw.size(), (size_t)(w * 3 + 1) * h);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = &raw[(size_t)y * (w * 3 + 1)];
        ASSERT_EQ(row[0], 0);
        ASSERT_EQ(memcmp(row + 1, &rgb[(size_t)y * w * 3], (size_t)w * 3), 0) << "row " << y;
    }
}

// One RGB pixel fits a 1 by 1 image, so each call has a single reason to fail: the path, the width
// or the null pixels.
TEST(PngWriter, RefusesBadArguments) {
    uint8_t px[3] = {1, 2, 3};
    EXPECT_FALSE(WritePng("/nonexistent-dir/x.png", 1, 1, px));
    EXPECT_FALSE(WritePng("/tmp/vn-never.png", 0, 1, px));
    EXPECT_FALSE(WritePng("/tmp/vn-never.png", 1, 1, nullptr));
}

}  // namespace
