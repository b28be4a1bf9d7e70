// Header checks of the sound and music files, each read no further than its bytes go.
#include "platform/sound_file.h"

#include <cstring>

namespace {

uint32_t Le32(const uint8_t* p) {
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}
uint32_t Be32(const uint8_t* p) {
    return ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | (uint32_t)p[3];
}

}  // namespace

std::string WaveFileFault(const uint8_t* b, size_t size) {
    if (size == 0) return "empty";
    if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0)
        return "not a WAV file";
    bool format = false;
    for (size_t at = 12; at + 8 <= size;) {
        const uint32_t length = Le32(b + at + 4);
        const size_t left = size - at - 8;
        if (std::memcmp(b + at, "fmt ", 4) == 0) format = true;
        if (std::memcmp(b + at, "data", 4) == 0) {
            if (!format) return "its sound data comes before its format";
            if (length > left)
                return "cut short: " + std::to_string(left) + " of its " + std::to_string(length) + " bytes of sound";
            return "";
        }
        if (length > left) break;
        at += 8 + (size_t)length + (length & 1);  // chunks are padded to an even size
    }
    return "no sound data";
}

namespace {

// Where the first frame should start: after an ID3v2 tag of ten bytes and a size of 7 bits
// a byte (ten more with a footer), if there is one.
size_t FirstFrameAt(const uint8_t* b, size_t size) {
    if (size < 10 || std::memcmp(b, "ID3", 3) != 0) return 0;
    size_t at = 10 + ((size_t)(b[6] & 0x7f) << 21 | (size_t)(b[7] & 0x7f) << 14 | (size_t)(b[8] & 0x7f) << 7 |
                      (size_t)(b[9] & 0x7f));
    if (b[5] & 0x10) at += 10;
    return at;
}

}  // namespace

bool Mp3StartsWithAFrame(const uint8_t* b, size_t size) {
    const size_t at = FirstFrameAt(b, size);
    return at + 4 <= size && b[at] == 0xff && (b[at + 1] & 0xe0) == 0xe0;
}

std::string Mp3FileFault(const uint8_t* b, size_t size, uint64_t fileSize) {
    if (fileSize == 0) return "empty";
    // The first frame's header, and in it the encoder's "Xing" or "Info" tag, which may give
    // the stream's length in bytes (the tag's frame included).
    const size_t at = FirstFrameAt(b, size);
    if (!Mp3StartsWithAFrame(b, size)) return "";
    const size_t end = size < at + 200 ? size : at + 200;
    for (size_t p = at + 4; p + 12 <= end; ++p) {
        if (std::memcmp(b + p, "Xing", 4) != 0 && std::memcmp(b + p, "Info", 4) != 0) continue;
        const uint32_t flags = Be32(b + p + 4);
        if (!(flags & 2)) return "";
        const size_t bytesAt = p + 8 + ((flags & 1) ? 4 : 0);
        if (bytesAt + 4 > size) return "";
        const uint64_t stream = Be32(b + bytesAt);
        if (fileSize - at < stream)
            return "cut short: " + std::to_string(fileSize - at) + " of its " + std::to_string(stream) + " bytes";
        return "";
    }
    return "";
}
