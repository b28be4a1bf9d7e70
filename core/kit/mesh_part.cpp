// Reading, placing and drawing one ".zef" part.
#include "core/kit/mesh_part.h"

#include <cstring>
#include <string>

#include "core/kit/colour_keys.h"
#include "core/kit/token_reader.h"
#include "platform/trace.h"

namespace {

// The x rotation is offset by a quarter turn so that the files' upright parts stand up;
// the value is the single-precision pi / 2 the figures were posed with.
constexpr float kHalfPi = 1.5707963705062866f;

// A triangle or a keyframe takes many bytes of text; a count above the bytes left in the
// file is garbage, not a file cut short (which loads as far as it goes).
bool CountIsImpossible(int64_t count, const TokenReader& file) {
    return count < 0 || (uint64_t)count > file.Remaining();
}

constexpr int kModelMipLevels = 3;

void ReadColor(TokenReader& file, ColorValue* c) {
    c->r = file.ReadFloat();
    c->g = file.ReadFloat();
    c->b = file.ReadFloat();
}

void ReadMatrix(TokenReader& file, Matrix* m) {
    for (auto& row : m->m)
        for (float& v : row) v = file.ReadFloat();
}

}  // namespace

MeshPart::MeshPart() : baseMatrix(MatrixIdentity()) {}

MeshPart::~MeshPart() { Release(); }

void MeshPart::Release() {
    if (device) {
        if (vertexBuffer) device->ReleaseVertexBuffer(vertexBuffer);
        if (texture) device->ReleaseTexture(texture);
    }
    vertexBuffer = nullptr;
    texture = nullptr;
}

void MeshPart::LoadFromText(TokenReader& file, int64_t count, Device* dev) {
    LoadPart(file, count, dev, false, kBlackKey);
}

void MeshPart::LoadPart(TokenReader& file, int64_t count, Device* dev, bool spriteRules,
                        uint32_t colorKey) {
    Release();
    if (dev) device = dev;
    if (CountIsImpossible(count, file)) {
        // Nothing after such a count can be trusted: the part stays empty.
        file.Fail("a count of " + std::to_string(count) + " triangles, more than the file holds");
        count = 0;
    }
    triangleCount = (uint32_t)count;
    const size_t n = (size_t)count * 3;
    vertices.assign(n, Vertex{});
    for (Vertex& v : vertices) {
        v.x = file.ReadFloat();
        v.y = file.ReadFloat();
        v.z = file.ReadFloat();
    }
    for (Vertex& v : vertices) {
        v.nx = file.ReadFloat();
        v.ny = file.ReadFloat();
        v.nz = file.ReadFloat();
    }

    ReadColor(file, &material.diffuse);
    ReadColor(file, &material.ambient);
    ReadColor(file, &material.specular);
    float power = file.ReadFloat();
    material.diffuse.a = material.ambient.a = material.specular.a = 1.0f;
    material.power = spriteRules ? power : 1.0f;

    char tag[51];
    file.ReadWord(tag, sizeof tag);
    hasTexture = strcmp(tag, "HaveTexture") == 0;
    file.ReadWord(textureFile, sizeof textureFile);
    if (hasTexture) {
        for (Vertex& v : vertices) {
            v.u = file.ReadFloat();
            v.v = file.ReadFloat();
        }
    }

    ReadMatrix(file, &baseMatrix);
    char label[51];
    file.ReadWord(label, sizeof label);
    LoadKeyframes(file, file.ReadInt());

    if (!device) return;
    if (n > 0) {
        // The files' v runs upward; the buffer takes it the way the device samples.
        std::vector<Vertex> flipped(vertices);
        for (Vertex& v : flipped) v.v = -v.v;
        vertexBuffer = device->CreateVertexBuffer(flipped.data(), (uint32_t)n);
    }
    if (hasTexture) {
        // The device filters each mip level from the one above as it builds them.
        texture = spriteRules ? device->CreateTextureFromFile(textureFile, 0, colorKey)
                              : device->CreateTextureFromFile(textureFile, kModelMipLevels, colorKey);
        if (!texture) hasTexture = 0;
    }
}

void MeshPart::LoadKeyframes(TokenReader& file, int64_t count) {
    if (CountIsImpossible(count, file)) {
        file.Fail("a count of " + std::to_string(count) + " keyframes, more than the file holds");
        count = 0;
    }
    keyframeCount = (uint32_t)count;
    keyframes.assign((size_t)count, Matrix{});
    for (Matrix& m : keyframes) ReadMatrix(file, &m);
}

void MeshPart::ApplyWorldTransform(Device* dev) {
    // A keyframe shows for one draw only, unless it is selected again.
    const Matrix& shape =
        useKeyframe && currentKeyframe < keyframeCount ? keyframes[currentKeyframe] : baseMatrix;
    useKeyframe = 0;
    Matrix world = MatrixMultiply(MatrixScaling(scale.x, scale.y, scale.z), shape);
    world = MatrixMultiply(world, MatrixRotationX(rotation.x - kHalfPi));
    world = MatrixMultiply(world, MatrixRotationY(rotation.y));
    world = MatrixMultiply(world, MatrixRotationZ(rotation.z));
    world = MatrixMultiply(world, MatrixTranslation(position.x, position.y, position.z));
    dev->SetTransform(TransformKind::World, world);
}

void MeshPart::DrawTriangles(Device* dev) {
    dev->SetMaterial(material);
    if (vertexBuffer) {
        dev->SetStreamSource(vertexBuffer);
        dev->DrawTriangleList(0, triangleCount);
    }
    if (!traceName.empty())
        TraceDraw(traceName.c_str(), -1, position.x, position.y, position.z, material.diffuse.a);
}

void MeshPart::Draw(Device* dev) {
    ApplyWorldTransform(dev);
    dev->SetTexture(hasTexture ? texture : nullptr);
    DrawTriangles(dev);
}

void MeshPart::DrawKeepTexture(Device* dev) {
    ApplyWorldTransform(dev);
    DrawTriangles(dev);
}

void MeshPart::SetAlpha(float a) {
    material.diffuse.a = a;
    material.ambient.a = a;
    material.specular.a = a;
}

void MeshPart::SetKeyframe(uint32_t k) {
    // A part without keyframes stays on its base matrix.
    if (keyframeCount == 0) return;
    useKeyframe = 1;
    // Wraps to the first keyframe once the last one is current, whatever k is.
    currentKeyframe = currentKeyframe < keyframeCount - 1 ? k : 0;
}
