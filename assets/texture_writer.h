// Texture files as the game loads them with a colour key: 24-bit ".bmp", and ".dds" as DXT1
// (hard transparency), DXT5 (soft transparency) or uncompressed (opaque pictures).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "assets/generator.h"
#include "assets/image.h"
#include "core/kit/colour_keys.h"

enum class DdsFormat {
    Auto,   // by the picture's alpha: all opaque -> Rgb24, only 0 and 255 -> Dxt1, else Dxt5
    Dxt1,
    Dxt5,
    Rgb24,
    Argb32,
};

// The loader turns every texel equal to the key (alpha included) into transparent black.
// So the writers keep the key off every opaque texel (nudged by one step, checked again
// after compression) and put the exact key colour where the picture is transparent.
struct TextureOptions {
    Argb colourKey = kArtKey;
    DdsFormat format = DdsFormat::Auto;
    // A ".bmp" has no alpha: soft edges are blended over this colour, and texels with less
    // than half coverage become the key. Pictures drawn additively use black.
    Argb matte = 0xff000000;
};

// The pictures a writer would produce, for checks: the texels as the game's loader reads
// them back (after DXT decoding), before the key is applied.
bool EncodeBmp(const Image& picture, const TextureOptions& opts, std::vector<uint8_t>* bytes);
bool EncodeDds(const Image& picture, const TextureOptions& opts, std::vector<uint8_t>* bytes,
               DdsFormat* chosen = nullptr);
// Decodes what EncodeDds and EncodeBmp write (top row first).
bool DecodeTexture(const std::vector<uint8_t>& bytes, Image* picture);

// Writes the picture under its game name; the extension (".bmp" or ".dds") picks the format.
bool WriteTexture(const AssetContext& ctx, const std::string& gameName, const Image& picture,
                  const TextureOptions& opts);
