// Sprites as the screens use them: a picture quad laid out by assets/src/layout.txt with
// its own texture, and the frames that screens load into its extra texture slots.
#pragma once
#include <string>

#include "assets/generator.h"
#include "assets/image.h"
#include "assets/layout.h"
#include "assets/texture_writer.h"

// A blank picture of the size of the sprite's layout rectangle (one texel a pixel).
bool BlankPictureFor(const AssetContext& ctx, const std::string& zefName, Image* picture, Argb fill = 0);

// Writes zefName as a quad that covers its layout rectangle under its camera, textured by
// `picture` saved as textureFile with the layout's colour key (opts.colourKey is replaced).
// Every sprite has a texture file of its own: a name already written fails.
bool WriteSprite(const AssetContext& ctx, const std::string& zefName, const std::string& textureFile,
                 const Image& picture, TextureOptions opts = {});

// A frame for an extra texture slot of a sprite, with the key its loader passes.
bool WriteFrame(const AssetContext& ctx, const std::string& textureFile, const Image& picture, Argb colourKey,
                TextureOptions opts = {});
