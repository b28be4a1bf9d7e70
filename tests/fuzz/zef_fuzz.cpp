// Fuzzes the ".zef" reader: the input as a model file and as a sprite file, read without a
// device (data only), then checks that every part holds what its counts say.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/kit/mesh_part.h"
#include "core/kit/model.h"
#include "core/kit/sprite.h"
#include "tests/fuzz/fuzz_util.h"

namespace {

void CheckPart(const MeshPart& part) {
    if (part.vertices.size() != (size_t)part.triangleCount * 3) std::abort();
    if (part.keyframes.size() != part.keyframeCount) std::abort();
    if (memchr(part.textureFile, 0, sizeof part.textureFile) == nullptr) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BeginFuzzInput("vn_zef_fuzz_");
    PutFuzzFile("fuzz.zef", data, size);

    Model model;
    model.LoadFromText("fuzz.zef", nullptr);
    if (model.partCount > kMaxModelParts) std::abort();
    for (uint32_t i = 0; i < model.partCount; ++i) {
        if (!model.parts[i]) std::abort();
        CheckPart(*model.parts[i]);
    }
    // Keyframe selection is pure bookkeeping on what was read.
    for (uint32_t k : {0u, 1u, 7u, 0xffffffffu}) model.SetKeyframe(k);
    model.UseKeyframeAll();

    Sprite sprite;
    sprite.LoadFromText("fuzz.zef", nullptr, 0xff000000);
    CheckPart(sprite);
    sprite.SetKeyframe(3);
    return 0;
}
