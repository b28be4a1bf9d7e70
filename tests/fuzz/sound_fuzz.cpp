// Fuzzes the game's own checks of sound and music files (the decoding is SDL_mixer's): the
// input as a WAV file whole, and as the start of an MP3 file whose whole size is the input's
// or, by its last byte, larger.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/sound_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Copies of exactly the input's size, so any read past it is caught.
    const std::vector<uint8_t> bytes(data, data + size);
    WaveFileFault(bytes.data(), bytes.size());
    const uint64_t fileSize = size + (size ? (uint64_t)data[size - 1] * 4096 : 0);
    Mp3FileFault(bytes.data(), bytes.size(), fileSize);
    Mp3StartsWithAFrame(bytes.data(), bytes.size());
    return 0;
}
