// Reading and drawing multi-part ".zef" models.
#include "core/kit/model.h"

#include <cstdio>
#include <string>

#include "core/kit/mesh_part.h"
#include "core/kit/token_reader.h"
#include "platform/files.h"
#include "platform/gfx.h"
#include "platform/trace.h"

namespace {

// Body parts in drawing order; only the first and last bind a texture, the others use
// part 0's, so the figure binds two textures for ten parts.
constexpr uint32_t kFigureOrder[kFigurePartCount] = {0, 1, 4, 2, 3, 5, 6, 7, 8, 9};

}  // namespace

Model::Model() = default;

Model::~Model() { FreeParts(); }

// Walks all 100 slots rather than the first partCount, so parts beyond a lowered count are freed
// too. Cleared pointers let a reload and the destructor both call it.
void Model::FreeParts() {
    for (MeshPart*& p : parts) {
        delete p;
        p = nullptr;
    }
    partCount = 0;
}

bool Model::LoadFromText(const char* name, Device* device) {
    FreeParts();
    fileName = name;
    FILE* f = OpenGameFile(name, "r");
    if (!f) return false;
    TokenReader file(f);
    fclose(f);

    char word[51];
    file.ReadWord(word, sizeof word);
    int64_t count = file.ReadInt();
    if (count < 0 || count > (int64_t)kMaxModelParts) {
        ReportDamagedGameFile(name, "a count of " + std::to_string(count) + " parts, where a model has at most " +
                                        std::to_string(kMaxModelParts));
        return false;
    }
    for (uint32_t i = 0; i < (uint32_t)count; ++i) {
        MeshPart* part = new MeshPart();
        parts[i] = part;
        partCount = i + 1;
        file.ReadWord(word, sizeof word);
        int64_t triangles = file.ReadInt();
        part->LoadFromText(file, triangles, device);
    }
    // A short or damaged file loads as far as it goes.
    if (file.Failed()) ReportDamagedGameFile(name, file.FailReason());
    return true;
}

// Each part builds its world matrix from its own fields, so the shared placement is copied in
// before every draw and overwrites what a part had. Part scale is left alone.
void Model::Draw(Device* device) {
    for (uint32_t i = 0; i < partCount; ++i) {
        parts[i]->SetRotation(rotation.x, rotation.y, rotation.z);
        parts[i]->SetPosition(position.x, position.y, position.z);
        parts[i]->Draw(device);
    }
    Trace();
}

void Model::DrawFigure(Device* device) { DrawFigureParts(device, false); }

void Model::DrawFigureWireframe(Device* device) { DrawFigureParts(device, true); }

// Lowering partCount lasts beyond this draw: a 12-part model counts ten parts from then on, in
// Draw and the keyframe calls as well.
void Model::DrawFigureParts(Device* device, bool wireframe) {
    // A figure is ten parts; a model whose file was missing or short draws what it has.
    if (partCount > kFigurePartCount) partCount = kFigurePartCount;
    if (wireframe) device->SetFillMode(FillMode::Wireframe);
    bool solidAgain = !wireframe;
    for (uint32_t index : kFigureOrder) {
        if (index >= partCount) continue;
        MeshPart* part = parts[index];
        if (index == 9 && !solidAgain) {
            device->SetFillMode(FillMode::Solid);
            solidAgain = true;
        }
        part->SetRotation(rotation.x, rotation.y, rotation.z);
        part->SetPosition(position.x, position.y, position.z);
        // Parts 1 to 8 rely on part 0's texture still being bound, so part 0 has to be drawn
        // first.
        if (index == 0 || index == 9)
            part->Draw(device);
        else
            part->DrawKeepTexture(device);
    }
    // Reached still in wireframe only when part 9 is absent, for example with seven parts; later
    // draws must not inherit the mode.
    if (!solidAgain) device->SetFillMode(FillMode::Solid);
    Trace();
}

void Model::Trace() const {
    if (partCount == 0) return;
    TraceDraw(fileName.c_str(), -1, position.x, position.y, position.z, parts[0]->GetAlpha());
}

// Each part wraps by its own count: with five keyframes, a part at 3 takes k, while one at 4 goes
// to 0. The next draw uses up the selection.
void Model::SetKeyframe(uint32_t k) {
    for (uint32_t i = 0; i < partCount; ++i) parts[i]->SetKeyframe(k);
}

void Model::UseKeyframeAll() {
    for (uint32_t i = 0; i < partCount; ++i) parts[i]->UseKeyframe();
}
