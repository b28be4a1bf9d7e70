// Decoding the block-compressed texture formats of ".dds" files.
#pragma once
#include <cstdint>

enum class Dxt { One, Three, Five };

// Decodes width x height texels from 4 x 4 blocks (8 bytes each for DXT1, 16 for DXT3 and
// DXT5), left to right, top to bottom, into RGBA rows top first; the blocks' texels past
// the picture's edge are dropped. The caller makes sure that all blocks are there.
void DecodeDxt(const uint8_t* blocks, int width, int height, Dxt kind, uint8_t* rgba);
