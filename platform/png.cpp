// Screenshots and icons as PNG files, written without a compression library: the image data goes
// into stored (uncompressed) deflate blocks, with the CRC-32 and Adler-32 checksums.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/gfx.h"

namespace {

// Encodes an RGB image as a PNG in memory and writes it to disk in one go. WritePng lays out the
// scanlines, wraps them in a zlib stream, then has PutChunk frame header, data and end marker with
// length and checksum. The checksum table is the one state kept between calls, filled on first
// use.
uint32_t crcTable[256];
bool crcTableReady = false;

void BuildCrcTable() {
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        // Runs one byte through eight shift steps, low bit first. For n = 128 seven shifts leave
        // 1, and the eighth yields 0xedb88320.
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
        crcTable[n] = c;
    }
    crcTableReady = true;
}

uint32_t Crc32(const uint8_t* p, size_t n) {
    if (!crcTableReady) BuildCrcTable();
    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) c = crcTable[(c ^ p[i]) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

void PutBe32(std::vector<uint8_t>* out, uint32_t v) {
    out->push_back((uint8_t)(v >> 24));
    out->push_back((uint8_t)(v >> 16));
    out->push_back((uint8_t)(v >> 8));
    out->push_back((uint8_t)v);
}

void PutChunk(std::vector<uint8_t>* out, const char type[4], const std::vector<uint8_t>& data) {
    PutBe32(out, (uint32_t)data.size());
    // Taken after the length field, because the CRC covers type and data but not the length. An
    // offset survives the reallocations that inserting may cause.
    size_t start = out->size();
    out->insert(out->end(), type, type + 4);
    out->insert(out->end(), data.begin(), data.end());
    PutBe32(out, Crc32(out->data() + start, out->size() - start));
}

// channels: 3 (RGB, PNG colour type 2) or 4 (RGBA, colour type 6).
bool WritePngChannels(const char* path, int width, int height, const uint8_t* pixels, int channels) {
    if (!path || !pixels || width <= 0 || height <= 0 || width > 65535 || height > 65535) return false;

    // The raw scanlines: filter type 0 (none) and the row's bytes.
    size_t rowBytes = (size_t)width * (size_t)channels;
    std::vector<uint8_t> raw;
    raw.reserve((rowBytes + 1) * (size_t)height);
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const uint8_t* row = pixels + rowBytes * (size_t)y;
        raw.insert(raw.end(), row, row + rowBytes);
    }

    // zlib stream: header (deflate, 32K window, no dictionary), stored blocks, Adler-32.
    std::vector<uint8_t> z;
    z.reserve(raw.size() + raw.size() / 65535 * 5 + 16);
    z.push_back(0x78);
    z.push_back(0x01);
    size_t pos = 0;
    do {
        size_t len = raw.size() - pos;
        if (len > 65535) len = 65535;
        bool last = pos + len == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back((uint8_t)len);
        z.push_back((uint8_t)(len >> 8));
        z.push_back((uint8_t)~len);
        z.push_back((uint8_t)(~len >> 8));
        z.insert(z.end(), raw.begin() + (ptrdiff_t)pos, raw.begin() + (ptrdiff_t)(pos + len));
        pos += len;
    } while (pos < raw.size());
    uint32_t a = 1, b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    PutBe32(&z, (b << 16) | a);

    std::vector<uint8_t> ihdr;
    PutBe32(&ihdr, (uint32_t)width);
    PutBe32(&ihdr, (uint32_t)height);
    ihdr.push_back(8);                      // bits per channel
    ihdr.push_back(channels == 4 ? 6 : 2);  // truecolour, with alpha or without
    ihdr.push_back(0);  // deflate
    ihdr.push_back(0);  // adaptive filtering
    ihdr.push_back(0);  // no interlace

    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> file(signature, signature + 8);
    PutChunk(&file, "IHDR", ihdr);
    PutChunk(&file, "IDAT", z);
    PutChunk(&file, "IEND", {});

    FILE* f = fopen(path, "wb");
    if (!f) return false;
    bool ok = fwrite(file.data(), 1, file.size(), f) == file.size();
    ok = fclose(f) == 0 && ok;
    return ok;
}

}  // namespace

bool WritePng(const char* path, int width, int height, const uint8_t* rgb) {
    return WritePngChannels(path, width, height, rgb, 3);
}

bool WritePngRgba(const char* path, int width, int height, const uint8_t* rgba) {
    return WritePngChannels(path, width, height, rgba, 4);
}
