// ".bmp" and ".dds" files into RGBA texels, by one reader each. Every size a header gives is
// checked against the bytes that follow it and against the largest picture taken before
// anything is allocated, so a short file claiming a huge picture costs nothing.
#include "platform/image_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/dxt.h"
#include "platform/files.h"

namespace {

// Built byte by byte, so the address needs no alignment and the machine's byte order does not
// matter: 0x34, 0x12 gives 0x1234. The caller must have checked that the bytes are there.
uint16_t Le16(const uint8_t* p) { return (uint16_t)(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) {
    // Each byte is widened before it is shifted; as a plain int, a high byte of 0x80 or more would
    // run into the sign bit.
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

// Returns false in every case, so a reader can store its reason and leave in one statement. A
// caller that wants no reason passes null.
bool Fail(std::string* why, const std::string& text) {
    if (why) *why = text;
    return false;
}

std::string Num(uint64_t v) { return std::to_string(v); }

// Sides and texel count within what the game takes.
bool CheckSides(int64_t width, int64_t height, std::string* why) {
    // The sides come as 64-bit values so that both a negated 32-bit BMP height and an unsigned DDS
    // side arrive unchanged.
    if (width <= 0 || height <= 0)
        return Fail(why, "a picture of " + std::to_string(width) + " x " + std::to_string(height) + " texels");
    if (width > kMaxImageSide || height > kMaxImageSide || (uint64_t)width * (uint64_t)height > kMaxImageTexels)
        return Fail(why, Num((uint64_t)width) + " x " + Num((uint64_t)height) +
                             " texels, more than any picture (at most " + Num(kMaxImageSide) + " a side, " +
                             Num(kMaxImageTexels) + " in all)");
    return true;
}

// Meant to come after CheckSides and after the file is known to hold enough texel bytes, as the
// size is taken on trust here.
void Allocate(TexelImage* image, int width, int height) {
    image->width = width;
    image->height = height;
    image->rgba.assign((size_t)width * (size_t)height * 4, 0);
}

// One channel of a texel by its bit mask, widened to 8 bits. Mask bits beyond the texel's
// own width are dropped (a 24-bit texel has no fourth byte to take alpha from).
struct MaskChannel {
    // For the mask 0x03e0 the shift is 5 and maxValue 31, the largest value the channel can hold
    // and the one that becomes 255.
    uint32_t mask = 0;
    int shift = 0;
    uint64_t maxValue = 0;

    MaskChannel(uint32_t m, int texelBits) {
        // The test is needed because shifting a 32-bit value by 32 is undefined; a 32-bit texel
        // keeps its mask whole.
        if (texelBits < 32) m &= (1u << texelBits) - 1;
        mask = m;
        // A channel without a mask must leave here, since the loop below runs until it meets a set
        // bit.
        if (!m) return;
        while (!((m >> shift) & 1)) ++shift;
        maxValue = m >> shift;
    }
    // A missing channel gives `absent`, which the readers set to 0 for colours and 0xff for alpha.
    uint8_t Get(uint32_t texel, uint8_t absent) const {
        if (!mask) return absent;
        const uint64_t v = (texel & mask) >> shift;
        // Scaled with rounding: 16 of 31 gives (4080 + 15) / 31 = 132, and 31 gives 255. The
        // 64-bit value leaves room for the product when a mask is wide.
        return maxValue == 255 ? (uint8_t)v : (uint8_t)((v * 255 + maxValue / 2) / maxValue);
    }
};

// ---- BMP ----------------------------------------------------------------------------

constexpr uint32_t kBmpRgb = 0, kBmpRle8 = 1, kBmpRle4 = 2, kBmpBitFields = 3, kBmpAlphaBitFields = 6;

// Filled by ReadBmpHeader and then only read. The defaults matter: a 12-byte header sets neither
// compression nor colour count, which leaves plain rows and a full palette. Both offsets count
// from the start of the file.
struct BmpHeader {
    int64_t width = 0, height = 0;  // height > 0: rows bottom up
    int bits = 0;
    uint32_t compression = kBmpRgb;
    uint32_t masks[4] = {};         // red, green, blue, alpha
    bool masksGiven = false;
    size_t paletteAt = 0, paletteEntry = 4, colours = 0;
    size_t texelsAt = 0;
};

// On true the sides are within limits, depth and compression go together, the palette lies inside
// the file and texelsAt is not past its end. The texel readers rely on that last point when they
// subtract it from size.
bool ReadBmpHeader(const uint8_t* b, size_t size, BmpHeader* h, std::string* why) {
    // 18 bytes are the 14-byte file header and the 4-byte length of the header after it, which is
    // read next.
    if (size < 18) return Fail(why, "cut short in its header (" + Num(size) + " bytes)");
    const uint32_t headerSize = Le32(b + 14);
    if (headerSize != 12 && (headerSize < 40 || headerSize > 124))
        return Fail(why, "a header of " + Num(headerSize) + " bytes, of no kind of BMP");
    // The subtraction is on the side known to be large enough, so nothing can wrap. It also covers
    // the fixed fields read below, the furthest of which ends at byte 50.
    if (size - 14 < headerSize) return Fail(why, "cut short in its header (" + Num(size) + " bytes)");
    h->texelsAt = Le32(b + 10);
    size_t after = 14 + headerSize;
    if (headerSize == 12) {  // the old OS/2 header: 16-bit sides, 3-byte palette entries
        h->width = Le16(b + 18);
        h->height = Le16(b + 20);
        h->bits = Le16(b + 24);
        h->paletteEntry = 3;
    } else {
        h->width = (int32_t)Le32(b + 18);
        // Read as signed, since a negative height marks rows stored top down.
        h->height = (int32_t)Le32(b + 22);
        h->bits = Le16(b + 28);
        h->compression = Le32(b + 30);
        h->colours = Le32(b + 46);
        if (h->compression == kBmpBitFields || h->compression == kBmpAlphaBitFields) {
            const size_t count = h->compression == kBmpAlphaBitFields ? 4 : 3;
            // A plain 40-byte header is followed by the masks; the later ones hold them.
            const size_t at = headerSize >= 52 ? 54 : after;
            if (headerSize < 52) after += 4 * count;
            // For a 40-byte header the masks lie behind the part already checked, so their bytes
            // need a check of their own.
            if (size < at + 4 * count) return Fail(why, "cut short in its colour masks");
            for (size_t i = 0; i < count; ++i) h->masks[i] = Le32(b + at + 4 * i);
            // A header of 56 bytes or more has the alpha mask right after the other three, at 54 +
            // 12, even when the compression promises only three.
            if (headerSize >= 56) h->masks[3] = Le32(b + 66);
            h->masksGiven = true;
        }
    }
    // Negated in 64 bits, where even the lowest 32-bit height has a positive counterpart.
    const int64_t rows = h->height < 0 ? -h->height : h->height;
    if (!CheckSides(h->width, rows, why)) return false;
    const int bits = h->bits;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return Fail(why, Num((uint64_t)bits) + " bits a texel, of no kind of BMP");
    const uint32_t c = h->compression;
    const bool fits = c == kBmpRgb || (c == kBmpRle8 && bits == 8) || (c == kBmpRle4 && bits == 4) ||
                      ((c == kBmpBitFields || c == kBmpAlphaBitFields) && (bits == 16 || bits == 32));
    if (!fits) return Fail(why, "compression " + Num(c) + " with " + Num((uint64_t)bits) + " bits a texel, which is not read");
    // The run-length reader below counts its rows from the bottom only.
    if ((c == kBmpRle8 || c == kBmpRle4) && h->height < 0) return Fail(why, "compressed rows stored top down");
    if (bits <= 8) {
        const size_t most = (size_t)1 << bits;
        // A count of 0 stands for the full palette, 16 colours at 4 bits, and a larger count is
        // cut to that.
        if (h->colours == 0 || h->colours > most) h->colours = most;
        h->paletteAt = after;
        // Dividing the bytes that are left, instead of multiplying the count, avoids any overflow.
        if (size < after || (size - after) / h->paletteEntry < h->colours)
            return Fail(why, "cut short in its palette of " + Num(h->colours) + " colours");
    }
    if (h->texelsAt > size)
        return Fail(why, "texels said to start at byte " + Num(h->texelsAt) + ", past its end (" + Num(size) + " bytes)");
    return true;
}

// Texels by palette index, rows top first, from the file's rows (uncompressed or RLE).
bool ReadBmpIndices(const uint8_t* b, size_t size, const BmpHeader& h, std::vector<uint8_t>* indices,
                    std::string* why) {
    const size_t width = (size_t)h.width, rows = (size_t)(h.height < 0 ? -h.height : h.height);
    const bool bottomUp = h.height > 0;
    indices->assign(width * rows, 0);  // what an RLE picture skips shows colour 0
    if (h.compression == kBmpRgb) {
        // Rows are padded to whole 32-bit words: 10 texels of 4 bits are 40 bits, (40 + 31) / 32 =
        // 2 words, 8 bytes.
        const size_t rowBytes = (width * (size_t)h.bits + 31) / 32 * 4;
        if ((size - h.texelsAt) / rowBytes < rows)
            return Fail(why, "cut short: " + Num((size - h.texelsAt) / rowBytes) + " of its " + Num(rows) + " rows");
        const int perByte = 8 / h.bits;
        const int mask = (1 << h.bits) - 1;
        for (size_t y = 0; y < rows; ++y) {
            // Output rows run from the top, so a bottom-up file is read from its last row
            // backwards.
            const uint8_t* row = b + h.texelsAt + rowBytes * (bottomUp ? rows - 1 - y : y);
            uint8_t* out = indices->data() + width * y;
            for (size_t x = 0; x < width; ++x) {
                // The leftmost texel sits in the highest bits: at 4 bits the shifts are 4 then 0,
                // at 1 bit they run from 7 down to 0.
                const int shift = 8 - h.bits * (int)(x % (size_t)perByte + 1);
                out[x] = (uint8_t)((row[x / (size_t)perByte] >> shift) & mask);
            }
        }
        return true;
    }
    // Run-length pairs: a count and a colour (two for RLE4, alternating), or 0 and a code:
    // 0 ends the row, 1 the picture, 2 moves by the next two bytes, more gives that many
    // colours as they stand, padded to a whole 16-bit word.
    const bool rle4 = h.compression == kBmpRle4;
    // pos never passes size, as each advance follows a check of the bytes it skips; that keeps
    // size - pos from wrapping.
    size_t pos = h.texelsAt, x = 0, y = 0;  // y counts rows from the bottom
    auto put = [&](uint8_t colour) {
        // Colours outside the picture are dropped but still move x, so a run that is too long does
        // not spill into the next row.
        if (x < width && y < rows) (*indices)[width * (rows - 1 - y) + x] = colour;
        ++x;
    };
    for (;;) {
        // Each round takes at least this pair, so the loop ends even when no closing code comes.
        if (size - pos < 2) {
            if (y >= rows) return true;  // every row is there; only the closing code is missing
            return Fail(why, "compressed texels cut short at row " + Num(y) + " of " + Num(rows));
        }
        const uint8_t n = b[pos], code = b[pos + 1];
        pos += 2;
        if (n > 0) {
            // In RLE4 the high half comes first: a count of 3 with 0x5a puts 5, 10, 5.
            for (int i = 0; i < n; ++i) put(rle4 ? (uint8_t)(i % 2 ? code & 15 : code >> 4) : code);
        } else if (code == 0) {
            x = 0;
            ++y;
        } else if (code == 1) {
            return true;
        } else if (code == 2) {
            if (size - pos < 2) return Fail(why, "compressed texels cut short in a move");
            // A move only goes right and up, and the texels it passes over keep colour 0.
            x += b[pos];
            y += b[pos + 1];
            pos += 2;
        } else {
            // Five RLE4 colours take 3 bytes, padded to 4; three RLE8 colours also take 3 and 4.
            // The padding has to be skipped too, or the next pair would be read one byte early.
            const size_t bytes = rle4 ? ((size_t)code + 1) / 2 : code;
            const size_t padded = (bytes + 1) & ~(size_t)1;
            if (size - pos < padded) return Fail(why, "compressed texels cut short at row " + Num(y) + " of " + Num(rows));
            for (int i = 0; i < code; ++i) {
                const uint8_t byte = b[pos + (size_t)(rle4 ? i / 2 : i)];
                put(rle4 ? (uint8_t)(i % 2 ? byte & 15 : byte >> 4) : byte);
            }
            pos += padded;
        }
        // Being exactly at `rows` is normal: the last row's end code leads there and the closing
        // code may still follow.
        if (y > rows) return true;  // a move past the top ends the picture
    }
}

}  // namespace

// Up to 8 bits a texel goes through palette indices, deeper texels through channel masks. On
// failure the image is left empty.
bool DecodeBmp(const uint8_t* b, size_t size, TexelImage* image, std::string* why) {
    *image = TexelImage();
    if (size < 2 || b[0] != 'B' || b[1] != 'M') return Fail(why, "not a BMP file");
    BmpHeader h;
    if (!ReadBmpHeader(b, size, &h, why)) return false;
    const int width = (int)h.width, rows = (int)(h.height < 0 ? -h.height : h.height);

    if (h.bits <= 8) {
        std::vector<uint8_t> indices;
        if (!ReadBmpIndices(b, size, h, &indices, why)) return false;
        Allocate(image, width, rows);
        const uint8_t* palette = b + h.paletteAt;
        uint8_t* out = image->rgba.data();
        for (uint8_t index : indices) {
            // The palette may hold fewer colours than the depth allows, and only that many entries
            // were checked to be in the file: index 200 with 16 colours would read past them.
            if (index >= h.colours) {
                *image = TexelImage();
                return Fail(why, "a texel of colour " + Num(index) + " outside its palette of " + Num(h.colours));
            }
            const uint8_t* p = palette + h.paletteEntry * index;
            // Entries are stored blue, green, red. A fourth byte, where there is one, is not used,
            // so each texel is opaque.
            out[0] = p[2];
            out[1] = p[1];
            out[2] = p[0];
            out[3] = 0xff;
            out += 4;
        }
        return true;
    }

    const size_t texelBytes = (size_t)h.bits / 8;
    // Padded to a multiple of 4 bytes: 3 texels of 24 bits are 9 bytes, stored as 12.
    const size_t rowBytes = ((size_t)width * texelBytes + 3) & ~(size_t)3;
    if ((size - h.texelsAt) / rowBytes < (size_t)rows)
        return Fail(why, "cut short: " + Num((size - h.texelsAt) / rowBytes) + " of its " + Num((uint64_t)rows) + " rows");
    uint32_t masks[4] = {0, 0, 0, 0};
    bool guessAlpha = false;  // 32-bit texels say nothing of their fourth byte
    if (h.masksGiven) {
        std::memcpy(masks, h.masks, sizeof masks);
    } else if (h.bits == 16) {
        // 16-bit texels without masks have 5 bits a channel. The top bit belongs to none, so alpha
        // falls back to 0xff.
        masks[0] = 0x7c00;
        masks[1] = 0x03e0;
        masks[2] = 0x001f;
    } else {
        masks[0] = 0xff0000;
        masks[1] = 0xff00;
        masks[2] = 0xff;
        masks[3] = h.bits == 32 ? 0xff000000u : 0;
        // The fourth byte is read as alpha for now and judged once all rows are in. Masks from the
        // file are taken at their word, even if every alpha turns out 0.
        guessAlpha = h.bits == 32;
    }
    const MaskChannel r(masks[0], h.bits), g(masks[1], h.bits), bl(masks[2], h.bits), a(masks[3], h.bits);
    Allocate(image, width, rows);
    uint8_t* out = image->rgba.data();
    bool anyAlpha = false;
    for (int y = 0; y < rows; ++y) {
        const uint8_t* p = b + h.texelsAt + rowBytes * (size_t)(h.height > 0 ? rows - 1 - y : y);
        for (int x = 0; x < width; ++x, p += texelBytes, out += 4) {
            uint32_t texel = 0;
            // Gathers the texel lowest byte first, as the masks expect, and takes no more bytes
            // than it has: three at 24 bits.
            for (size_t k = 0; k < texelBytes; ++k) texel |= (uint32_t)p[k] << (8 * k);
            out[0] = r.Get(texel, 0);
            out[1] = g.Get(texel, 0);
            out[2] = bl.Get(texel, 0);
            out[3] = a.Get(texel, 0xff);
            anyAlpha = anyAlpha || out[3] != 0;
        }
    }
    // Most 32-bit pictures leave the fourth byte 0: then it is no alpha, and all is opaque.
    if (guessAlpha && !anyAlpha)
        for (size_t i = 3; i < image->rgba.size(); i += 4) image->rgba[i] = 0xff;
    return true;
}

// ---- DDS ----------------------------------------------------------------------------

bool DecodeDds(const uint8_t* bytes, size_t size, TexelImage* image, std::string* why) {
    *image = TexelImage();
    // The 4-byte mark and the 124-byte header after it. Once the size has passed this check, all
    // header fields read below are inside the file.
    constexpr size_t kHeaderEnd = 4 + 124;
    if (size < 4 || std::memcmp(bytes, "DDS ", 4) != 0) return Fail(why, "not a DDS file");
    if (size < kHeaderEnd) return Fail(why, "cut short in its header (" + Num(size) + " bytes)");
    const uint8_t* h = bytes + 4;
    const uint32_t height = Le32(h + 8), width = Le32(h + 12);
    const uint8_t* pf = h + 72;
    const uint32_t pfFlags = Le32(pf + 4), fourCc = Le32(pf + 8), bitCount = Le32(pf + 12);
    if (!CheckSides(width, height, why)) return false;
    const uint8_t* data = bytes + kHeaderEnd;
    const size_t available = size - kHeaderEnd;
    constexpr uint32_t kFourCcFlag = 0x4, kAlphaPixels = 0x1, kAlphaOnly = 0x2, kRgb = 0x40,
                       kLuminance = 0x20000;
    if (pfFlags & kFourCcFlag) {
        Dxt kind;
        // The name in the code goes through the same Le32 as the one in the file, so the two
        // compare alike on any machine.
        if (fourCc == Le32((const uint8_t*)"DXT1")) kind = Dxt::One;
        else if (fourCc == Le32((const uint8_t*)"DXT3")) kind = Dxt::Three;
        else if (fourCc == Le32((const uint8_t*)"DXT5")) kind = Dxt::Five;
        else return Fail(why, "compression " + std::string((const char*)pf + 8, 4) + ", which is not read");
        // Texels come in blocks of 4 by 4, and a partly used block is stored whole: 5 by 3 takes 2
        // blocks, 16 bytes for DXT1 and 32 for the others.
        const size_t blocks = (size_t)((width + 3) / 4) * ((height + 3) / 4);
        const size_t need = blocks * (kind == Dxt::One ? 8 : 16);
        // More bytes than needed are accepted: only the first picture is decoded, and smaller
        // levels stored behind it are ignored.
        if (available < need)
            return Fail(why, "cut short: " + Num(available) + " of the " + Num(need) + " bytes of its texels");
        Allocate(image, (int)width, (int)height);
        DecodeDxt(data, (int)width, (int)height, kind, image->rgba.data());
        return true;
    }
    if (!(pfFlags & (kRgb | kLuminance | kAlphaOnly))) return Fail(why, "texels of no kind that is read");
    if (bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return Fail(why, Num(bitCount) + " bits a texel, which is not read");
    const size_t texelBytes = bitCount / 8;
    // Rows are taken as packed without padding; the header's own row size is not consulted. The
    // pitch cannot be 0 here, since the width is at least 1 and a texel at least one byte.
    const size_t pitch = texelBytes * width;
    if (available / pitch < height)
        return Fail(why, "cut short: " + Num(available / pitch) + " of its " + Num(height) + " rows");
    const int bits = (int)bitCount;
    const MaskChannel r(Le32(pf + 16), bits), g(Le32(pf + 20), bits), b(Le32(pf + 24), bits);
    // The alpha mask counts only when the flags announce alpha. Otherwise it is 0 and each texel
    // becomes opaque.
    const MaskChannel a((pfFlags & (kAlphaPixels | kAlphaOnly)) ? Le32(pf + 28) : 0, bits);
    // Grey pictures carry their one value under the red mask, and the slow loop copies it to all
    // three colours.
    const bool luminance = (pfFlags & kLuminance) != 0;
    Allocate(image, (int)width, (int)height);
    uint8_t* out = image->rgba.data();
    // The usual byte order (blue, green, red and maybe alpha) without the per-channel work:
    // the start-up pictures are full-screen ones of this kind.
    const bool alpha = a.mask == 0xff000000u;  // only a 32-bit texel keeps such a mask
    if (!luminance && (bitCount == 24 || bitCount == 32) && r.mask == 0xff0000u && g.mask == 0xff00u &&
        b.mask == 0xffu && (alpha || a.mask == 0)) {
        for (uint32_t y = 0; y < height; ++y) {
            const uint8_t* p = data + pitch * y;
            for (uint32_t x = 0; x < width; ++x, p += texelBytes, out += 4) {
                out[0] = p[2];
                out[1] = p[1];
                out[2] = p[0];
                out[3] = alpha ? p[3] : 0xff;
            }
        }
        return true;
    }
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = data + pitch * y;
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t texel = 0;
            for (size_t k = 0; k < texelBytes; ++k) texel |= (uint32_t)row[x * texelBytes + k] << (8 * k);
            const uint8_t red = r.Get(texel, 0);
            out[0] = red;
            out[1] = luminance ? red : g.Get(texel, 0);
            out[2] = luminance ? red : b.Get(texel, 0);
            // Unlike the BMP reader, this one keeps an announced alpha even when it is 0
            // throughout.
            out[3] = a.Get(texel, 0xff);
            out += 4;
        }
    }
    return true;
}

namespace {

// The whole file, read in one go into a buffer of its size. False for a missing file, and
// for one larger than any picture, which is reported without being read.
bool ReadPictureFile(const char* gameName, std::vector<uint8_t>* bytes) {
    // A file that cannot be opened is not reported here; the failures further down are.
    FILE* f = OpenGameFile(gameName, "rb");
    if (!f) return false;
    bytes->clear();
    // Stays -1 when the file cannot seek, and ftell also gives -1 on failure; both lead to the
    // reading loop below.
    long size = -1;
    if (fseek(f, 0, SEEK_END) == 0) size = ftell(f);
    if (size >= 0 && (uint64_t)size > kMaxImageFileBytes) {
        fclose(f);
        ReportDamagedGameFile(gameName, std::to_string(size) + " bytes, more than any picture");
        return false;
    }
    if (size > 0 && fseek(f, 0, SEEK_SET) == 0) {
        bytes->resize((size_t)size);
        // Cut to what really arrived, so the decoders measure against real bytes and not the zeros
        // the first resize put there.
        bytes->resize(fread(bytes->data(), 1, (size_t)size, f));
    } else {
        // A file that cannot tell its size: read on up to the limit.
        fseek(f, 0, SEEK_SET);
        uint8_t buf[65536];
        size_t n;
        // Stops once the limit is passed, so at most one buffer too much is held, and the size
        // test after the loop then refuses the file.
        while ((n = fread(buf, 1, sizeof buf, f)) > 0 && bytes->size() <= kMaxImageFileBytes)
            bytes->insert(bytes->end(), buf, buf + n);
    }
    // Has to be asked before fclose, after which f may not be used.
    const bool readError = ferror(f) != 0;
    fclose(f);
    if (readError) {
        ReportDamagedGameFile(gameName, "cannot be read");
        return false;
    }
    if (bytes->size() > kMaxImageFileBytes) {
        ReportDamagedGameFile(gameName, "more bytes than any picture");
        return false;
    }
    return true;
}

}  // namespace

// Ties reading to decoding and passes a decoder's reason on to the damage report. If the file
// cannot be read the image stays as it was; if it cannot be decoded the image is empty.
bool LoadImageFile(const char* gameName, TexelImage* image) {
    std::vector<uint8_t> bytes;
    if (!gameName || !ReadPictureFile(gameName, &bytes)) return false;
    std::string why;
    if (DecodeImageFile(bytes.data(), bytes.size(), image, &why)) return true;
    ReportDamagedGameFile(gameName, why);
    return false;
}

// The first bytes decide the format, not the name, so a DDS picture under a ".bmp" name still
// loads. The decoders can also be called directly, as they check the mark again.
bool DecodeImageFile(const uint8_t* bytes, size_t size, TexelImage* image, std::string* why) {
    *image = TexelImage();
    // Comes before any look at the bytes, since an empty vector may hand over a null pointer.
    if (size == 0) return Fail(why, "empty");
    if (size >= 4 && std::memcmp(bytes, "DDS ", 4) == 0) return DecodeDds(bytes, size, image, why);
    if (size >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return DecodeBmp(bytes, size, image, why);
    return Fail(why, "neither a BMP nor a DDS picture");
}
