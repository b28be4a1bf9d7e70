// Fuzzes the DXT block decoder directly: the first two bytes are the picture's width and
// height (1 to 256), the third picks DXT1, DXT3 or DXT5, and the rest are its blocks, handed
// over in a buffer of exactly the blocks' size so any read past them is caught.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/dxt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const int width = data[0] + 1, height = data[1] + 1;
    const Dxt kind = data[2] % 3 == 0 ? Dxt::One : data[2] % 3 == 1 ? Dxt::Three : Dxt::Five;
    const size_t blocks = (size_t)((width + 3) / 4) * (size_t)((height + 3) / 4);
    const size_t need = blocks * (kind == Dxt::One ? 8 : 16);
    if (size - 3 < need) return 0;
    std::vector<uint8_t> input(data + 3, data + 3 + need);
    std::vector<uint8_t> rgba((size_t)width * (size_t)height * 4);
    DecodeDxt(input.data(), width, height, kind, rgba.data());
    return 0;
}
