// The game's desktop icon, drawn at every size the icon theme asks for rather than scaled
// from one picture, so the small ones stay sharp.
#include "assets/icon.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "assets/look.h"
#include "assets/out_files.h"
#include "platform/gfx.h"

// Draws the game icon for each size in kIconSizes and writes it as a PNG in the icon theme's
// folder tree. DrawGameIcon paints night sky, grass, ball and ring on a square layer, multiplies
// the layer's alpha by that of a rounded white tile, then strokes the border. Measurements scale
// with the size, with minimum widths for the smallest icons. The palette must be loaded first,
// since GenerateIcons does not load it.
Image DrawGameIcon(int size) {
    const float s = (float)size, c = s / 2.0f;
    // Everything is drawn on a square layer, then cut to the rounded tile.
    Image layer(size, size);
    layer.VerticalGradient(0, 0, size, size, Pal("night"), Pal("dusk"));
    const int grassTop = (int)(s * 0.68f);
    layer.FillRect(0, grassTop, size, size, Pal("pitch"));
    for (int stripe = 1; stripe < 4; stripe += 2) {
        // Stripes 1 and 3 are the second and fourth quarters of the grass: at size 256 it starts
        // at row 174, so the first runs from row 194 to 214.
        const int top = grassTop + (size - grassTop) * stripe / 4, bottom = grassTop + (size - grassTop) * (stripe + 1) / 4;
        layer.FillRect(0, top, size, bottom, Pal("pitchDark"));
    }
    layer.RadialGlow(c, grassTop, s * 0.55f, Pal("floodlight", 60));
    layer.RadialGlow(c, c, s * 0.45f, Pal("gold", 80));
    DrawBall(layer, c, c, s * 0.29f);
    layer.StrokeCircle(c, c, s * 0.36f, std::max(1.0f, s * 0.045f), Pal("gold"));

    const float margin = std::max(0.5f, s / 32.0f), radius = s * 0.2f;
    Image tile(size, size);
    tile.FillRoundedRect(margin, margin, s - margin, s - margin, radius, 0xffffffff);
    Image icon(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Argb p = layer.At(x, y);
            icon.Set(x, y, WithAlpha(p, AlphaOf(p) * AlphaOf(tile.At(x, y)) / 255));
        }
    // Stroked after the cut, so the tile's mask does not thin the border.
    icon.StrokeRoundedRect(margin, margin, s - margin, s - margin, radius, std::max(1.0f, s / 40.0f),
                           Pal("goldDeep"));
    return icon;
}

bool GenerateIcons(const std::string& iconDir) {
    namespace fs = std::filesystem;
    for (int size : kIconSizes) {
        const Image icon = DrawGameIcon(size);
        std::vector<uint8_t> rgba;
        rgba.reserve((size_t)size * (size_t)size * 4);
        for (Argb p : icon.Pixels()) {
            rgba.push_back((uint8_t)RedOf(p));
            rgba.push_back((uint8_t)GreenOf(p));
            rgba.push_back((uint8_t)BlueOf(p));
            rgba.push_back((uint8_t)AlphaOf(p));
        }
        const fs::path dir = fs::path(iconDir) / "hicolor" / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::error_code ec;
        // The error code keeps this from throwing; the result checked is that of the PNG write.
        fs::create_directories(dir, ec);
        const std::string file = (dir / "varnelia.png").string();
        if (!WritePngRgba(file.c_str(), size, size, rgba.data())) return Fail("cannot write " + file);
    }
    return true;
}
