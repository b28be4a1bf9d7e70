// Fuzzes the picture reader: the input as a texture file, read as the device reads one
// (whole, then by its first bytes a BMP or a DDS, DXT blocks included).
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/image_file.h"
#include "tests/fuzz/fuzz_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BeginFuzzInput("vn_texture_fuzz_");
    PutFuzzFile("ui/picture.bmp", data, size);

    TexelImage image;
    if (LoadImageFile("ui/picture.bmp", &image)) {
        // A picture read is one the game takes, with every texel there.
        if (image.width <= 0 || image.height <= 0 || image.width > kMaxImageSide || image.height > kMaxImageSide ||
            (uint64_t)image.width * (uint64_t)image.height > kMaxImageTexels ||
            image.rgba.size() != (size_t)image.width * (size_t)image.height * 4)
            std::abort();
    } else if (!image.rgba.empty()) {
        std::abort();  // a refused picture leaves nothing behind
    }
    return 0;
}
