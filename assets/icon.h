// The game's desktop icon: drawn afresh at each size of the icon theme, in the title's look.
#pragma once
#include <string>

#include "assets/image.h"

// The sizes of the hicolor icon theme the game ships, in pixels a side.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The icon at one size (the palette loaded): the title logo's ball in its gold ring on a
// rounded tile of the night sky over the floodlit pitch, clear outside the tile.
Image DrawGameIcon(int size);

// Writes iconDir/hicolor/NxN/apps/varnelia.png for every size; false (after saying why)
// when a file cannot be written.
bool GenerateIcons(const std::string& iconDir);
