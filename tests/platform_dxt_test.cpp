// The game's own DXT decoder gives, texel for texel, what libsquish (which compressed the
// data set's textures) decodes from the same blocks.
#include <gtest/gtest.h>
#include <squish.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/dxt.h"

namespace {

TEST(PlatformDxt, DecodesEveryKindAsLibsquishDoes) {
    struct Case {
        Dxt kind;
        int flags;
        int width, height;
    } cases[] = {
        {Dxt::One, squish::kDxt1, 64, 32},   {Dxt::Three, squish::kDxt3, 32, 16},
        {Dxt::Five, squish::kDxt5, 48, 24},  {Dxt::One, squish::kDxt1, 7, 5},  // edge blocks cut
        {Dxt::Five, squish::kDxt5, 1, 9},    {Dxt::Three, squish::kDxt3, 13, 2},
    };
    std::mt19937 rng(12);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (int)c.kind << " " << c.width << "x" << c.height);
        const size_t blocks = (size_t)((c.width + 3) / 4) * (size_t)((c.height + 3) / 4);
        std::vector<uint8_t> data(blocks * (c.kind == Dxt::One ? 8 : 16));
        for (uint8_t& b : data) b = (uint8_t)rng();
        // Both orders of the end points (DXT1's three-colour blocks, DXT5's six-alpha ones),
        // and equal end points, must be among them.
        const size_t step = c.kind == Dxt::One ? 8 : 16, colour = c.kind == Dxt::One ? 0 : 8;
        if (blocks >= 3) {
            data[colour + 0] = data[colour + 2];
            data[colour + 1] = data[colour + 3];
            data[0 + step] = data[1 + step];
        }
        std::vector<uint8_t> ours((size_t)c.width * c.height * 4, 1), theirs(ours.size(), 1);
        DecodeDxt(data.data(), c.width, c.height, c.kind, ours.data());
        squish::DecompressImage(theirs.data(), c.width, c.height, data.data(), c.flags);
        ASSERT_EQ(ours, theirs);
    }
}

}  // namespace
