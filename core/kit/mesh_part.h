// One part of a ".zef" file: a triangle list in a static vertex buffer with its material,
// optional texture, placement and keyframe matrices.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx.h"
#include "platform/math3d.h"

class TokenReader;

class MeshPart {
public:
    MeshPart();
    ~MeshPart();
    MeshPart(const MeshPart&) = delete;
    MeshPart& operator=(const MeshPart&) = delete;

    // Reads the rest of a part (positions to keyframes) from a file positioned after the
    // part's name and triangle count, and builds its buffer and texture. Without a device
    // only the data is read.
    void LoadFromText(TokenReader& file, int64_t triangleCount, Device* device);
    void LoadKeyframes(TokenReader& file, int64_t count);
    void Release();

    void ApplyWorldTransform(Device* device);
    void Draw(Device* device);
    // As Draw, but stage 0 keeps the texture the previous draw bound.
    void DrawKeepTexture(Device* device);

    void SetPosition(float x, float y, float z) { position = {x, y, z}; }
    Vec3 GetPosition() const { return position; }
    void SetRotation(float x, float y, float z) { rotation = {x, y, z}; }
    Vec3 GetRotation() const { return rotation; }
    void SetScale(float x, float y, float z) { scale = {x, y, z}; }
    Vec3 GetScale() const { return scale; }
    void SetAlpha(float a);
    float GetAlpha() const { return material.diffuse.a; }
    void SetKeyframe(uint32_t k);
    void UseKeyframe() { useKeyframe = 1; }

    VertexBuffer* vertexBuffer = nullptr;
    Texture* texture = nullptr;
    Material material{};
    std::vector<Vertex> vertices;  // as read: v as in the file
    Vec3 position{0.0f, 0.0f, 0.0f};
    Matrix baseMatrix;
    Vec3 rotation{0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f, 1.0f, 1.0f};
    uint8_t hasTexture = 0;
    char textureFile[51] = {};
    std::vector<Matrix> keyframes;
    uint8_t useKeyframe = 0;
    uint32_t keyframeCount = 0;
    uint32_t currentKeyframe = 0;
    uint32_t triangleCount = 0;

    Device* device = nullptr;  // holds the buffer and textures, for Release
    std::string traceName;     // the ".zef" file of a sprite, named in the draw trace

protected:
    // Sprites keep the specular power they read and load their texture with the full mip
    // chain and their own colour key; model parts use power 1 and three mip levels.
    void LoadPart(TokenReader& file, int64_t triangleCount, Device* device, bool spriteRules,
                  uint32_t colorKey);
    void DrawTriangles(Device* device);
};
