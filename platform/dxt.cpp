// DXT1, DXT3 and DXT5 blocks decoded as libsquish decodes them (the data generator
// compresses with it): 565 end points widened by repeating their top bits, thirds and
// halves by integer division.
#include "platform/dxt.h"

#include <cstring>

namespace {

// Turns compressed 4 x 4 blocks into RGBA texels. DecodeDxt walks the blocks, has each decoded
// into a 64-byte scratch block, colour first and then alpha, and copies the part inside the
// picture to the output.
void Unpack565(const uint8_t* p, uint8_t* rgba, int* value) {
    int v = p[0] | (p[1] << 8);
    int r = (v >> 11) & 0x1f, g = (v >> 5) & 0x3f, b = v & 0x1f;
    rgba[0] = (uint8_t)((r << 3) | (r >> 2));
    rgba[1] = (uint8_t)((g << 2) | (g >> 4));
    rgba[2] = (uint8_t)((b << 3) | (b >> 2));
    rgba[3] = 255;
    *value = v;
}

// The 16 texels of a colour block, RGBA, rows top first. DXT1 blocks whose first end point
// is not the greater have three colours and transparent black.
void DecodeColourBlock(const uint8_t* block, bool dxt1, uint8_t out[64]) {
    uint8_t codes[16];
    int a, b;
    Unpack565(block, codes, &a);
    Unpack565(block + 2, codes + 4, &b);
    // The packed 16-bit values are compared, not the widened colours. DXT3 and DXT5 use four
    // colours whatever the order.
    const bool threeColours = dxt1 && a <= b;
    for (int i = 0; i < 3; ++i) {
        int c = codes[i], d = codes[4 + i];
        if (threeColours) {
            codes[8 + i] = (uint8_t)((c + d) / 2);
            codes[12 + i] = 0;
        } else {
            // End points 255 and 0 give 170 and 85.
            codes[8 + i] = (uint8_t)((2 * c + d) / 3);
            codes[12 + i] = (uint8_t)((c + 2 * d) / 3);
        }
    }
    codes[11] = 255;
    codes[15] = threeColours ? 0 : 255;
    for (int i = 0; i < 16; ++i) {
        // One byte per row, two bits per texel, the leftmost texel in the lowest bits.
        int index = (block[4 + i / 4] >> (2 * (i % 4))) & 3;
        memcpy(out + 4 * i, codes + 4 * index, 4);
    }
}

void DecodeAlphaDxt3(const uint8_t* block, uint8_t out[64]) {
    for (int i = 0; i < 8; ++i) {
        uint8_t q = block[i];
        uint8_t lo = q & 0x0f, hi = q & 0xf0;
        // Repeating the four bits spreads 0 to 15 over 0 to 255: 0xA becomes 0xAA.
        out[8 * i + 3] = (uint8_t)(lo | (lo << 4));
        out[8 * i + 7] = (uint8_t)(hi | (hi >> 4));
    }
}

void DecodeAlphaDxt5(const uint8_t* block, uint8_t out[64]) {
    int a0 = block[0], a1 = block[1];
    uint8_t codes[8] = {(uint8_t)a0, (uint8_t)a1};
    if (a0 <= a1) {
        // Four steps between the end points leave room for exact 0 and 255: from 0 to 255 they are
        // 51, 102, 153 and 204.
        for (int i = 1; i < 5; ++i) codes[1 + i] = (uint8_t)(((5 - i) * a0 + i * a1) / 5);
        codes[6] = 0;
        codes[7] = 255;
    } else {
        for (int i = 1; i < 7; ++i) codes[1 + i] = (uint8_t)(((7 - i) * a0 + i * a1) / 7);
    }
    for (int half = 0; half < 2; ++half) {
        const uint8_t* p = block + 2 + 3 * half;
        // Eight 3-bit codes fill exactly three bytes, so each half is read on its own.
        uint32_t bits = (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16);
        for (int j = 0; j < 8; ++j) out[4 * (8 * half + j) + 3] = codes[(bits >> (3 * j)) & 7];
    }
}

}  // namespace

void DecodeDxt(const uint8_t* blocks, int width, int height, Dxt kind, uint8_t* rgba) {
    const size_t blockBytes = kind == Dxt::One ? 8 : 16;
    uint8_t texels[64];
    for (int by = 0; by < height; by += 4) {
        for (int bx = 0; bx < width; bx += 4, blocks += blockBytes) {
            // In the 16-byte kinds the alpha comes first and the colour in the last 8 bytes.
            const uint8_t* colour = kind == Dxt::One ? blocks : blocks + 8;
            DecodeColourBlock(colour, kind == Dxt::One, texels);
            // Alpha must follow colour, which writes all four bytes of each texel.
            if (kind == Dxt::Three) DecodeAlphaDxt3(blocks, texels);
            if (kind == Dxt::Five) DecodeAlphaDxt5(blocks, texels);
            // At width 6 the second block gives only its two left columns.
            for (int y = 0; y < 4 && by + y < height; ++y)
                for (int x = 0; x < 4 && bx + x < width; ++x)
                    memcpy(rgba + 4 * ((size_t)(by + y) * (size_t)width + (size_t)(bx + x)),
                           texels + 4 * (4 * y + x), 4);
        }
    }
}

