// The desktop icon the generator draws: at every size a rounded tile, clear outside it, with
// the title logo's ball at its centre inside a gold ring.
#include <gtest/gtest.h>

#include <string>

#include "assets/icon.h"
#include "assets/look.h"

namespace {

// Gold, or gold blended into the tile at the smallest sizes: warm, red well above blue.
bool Gold(Argb c) { return RedOf(c) >= 150 && GreenOf(c) >= 100 && RedOf(c) >= BlueOf(c) + 70; }

TEST(AssetsIcon, EverySizeIsARoundedTileWithTheBallInAGoldRing) {
    AssetContext ctx;
    ctx.srcDir = std::string(VN_SOURCE_DIR) + "/assets/src";
    ASSERT_TRUE(LoadPalette(ctx));
    for (int size : kIconSizes) {
        SCOPED_TRACE(size);
        const Image icon = DrawGameIcon(size);
        ASSERT_EQ(icon.Width(), size);
        ASSERT_EQ(icon.Height(), size);
        // The rounded corners are see-through; the tile's middle is solid.
        for (int x : {0, size - 1})
            for (int y : {0, size - 1}) EXPECT_EQ(AlphaOf(icon.At(x, y)), 0) << x << "," << y;
        EXPECT_EQ(AlphaOf(icon.At(size / 2, size / 8)), 255);
        // The ball: light at the centre's left, off the centre's dark patch.
        const Argb ball = icon.At(size * 3 / 8, size / 2);
        EXPECT_EQ(AlphaOf(ball), 255);
        EXPECT_GT(RedOf(ball) + GreenOf(ball) + BlueOf(ball), 300) << std::hex << ball;
        // The ring, between the tile's edge and the ball on the middle row.
        bool ring = false;
        for (int x = 1; x < size / 4; ++x) ring = ring || Gold(icon.At(x, size / 2));
        EXPECT_TRUE(ring);
    }
}

}  // namespace
