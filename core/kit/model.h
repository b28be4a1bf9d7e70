// A drawable of up to 100 mesh parts read from one ".zef" file, sharing one position and
// rotation: the footballer figures, the stadium surroundings, the help screen's figure.
#pragma once
#include <cstdint>
#include <string>

#include "platform/math3d.h"

class Device;
class MeshPart;

constexpr uint32_t kMaxModelParts = 100;
constexpr uint32_t kFigurePartCount = 10;

class Model {
public:
    Model();
    ~Model();
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    // False when the file cannot be opened or lists more than 100 parts; the model then
    // has no parts.
    bool LoadFromText(const char* fileName, Device* device);

    void Draw(Device* device);
    // The ten-part figure: part 0's texture serves parts 1 to 8, part 9 has its own.
    void DrawFigure(Device* device);
    // The same with parts 0 to 8 in wireframe.
    void DrawFigureWireframe(Device* device);

    void SetPosition(float x, float y, float z) { position = {x, y, z}; }
    Vec3 GetPosition() const { return position; }
    void SetRotation(float x, float y, float z) { rotation = {x, y, z}; }
    Vec3 GetRotation() const { return rotation; }
    void SetKeyframe(uint32_t k);
    void UseKeyframeAll();

    MeshPart* parts[kMaxModelParts] = {};
    uint32_t partCount = 0;
    Vec3 position{0.0f, 0.0f, 0.0f};
    Vec3 rotation{0.0f, 0.0f, 0.0f};
    std::string fileName;  // named in the draw trace

private:
    void FreeParts();
    void DrawFigureParts(Device* device, bool wireframe);
    void Trace() const;
};
