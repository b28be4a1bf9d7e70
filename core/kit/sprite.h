// A one-part ".zef" picture with five extra texture slots: every image, sprite sheet,
// billboard and button of the game, drawn alpha-blended or additive.
#pragma once
#include <cstdint>

#include "core/kit/mesh_part.h"

constexpr int kSpriteExtraSlots = 5;

class Sprite : public MeshPart {
public:
    Sprite();
    ~Sprite();

    // A file that cannot be opened ends the program with exit code 1; only the file's
    // first part is read.
    bool LoadFromText(const char* fileName, Device* device, uint32_t colorKey);
    void LoadPartFromText(TokenReader& file, int64_t triangleCount, Device* device,
                          uint32_t colorKey);
    // Fills an empty slot 0 to 4; a filled slot keeps its first texture.
    void LoadExtraTexture(Device* device, const char* fileName, int slot, uint32_t colorKey);

    void DrawBlended(Device* device, bool additive);
    // Draws the given slot's texture, or the main one when the slot is empty or not 0 to 4.
    void DrawBlendedFrame(Device* device, bool additive, int slot);
    void DrawBlendedKeepTexture(Device* device, bool additive);

    void SetColor(float r, float g, float b);
    void SetEmissive(float r, float g, float b);

    Texture* extraTextures[kSpriteExtraSlots] = {};

private:
    void DrawBlendedWith(Device* device, BlendFactor src, BlendFactor dst, bool bind,
                         Texture* bound, int traceSlot);
};
