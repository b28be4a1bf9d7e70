// Loading sprites and their extra textures, and the three blended draws.
#include "core/kit/sprite.h"

#include <cstdio>
#include <cstdlib>

#include "core/kit/token_reader.h"
#include "platform/files.h"
#include "platform/gfx.h"
#include "platform/trace.h"

namespace {

// Texels with alpha below this are not drawn, so colour-keyed pixels leave no fringe.
constexpr uint8_t kAlphaRef = 8;

}  // namespace

Sprite::Sprite() = default;

// The extra textures belong to this class, so they are released here, through the same device that
// made them; that device must still exist when the sprite goes.
Sprite::~Sprite() {
    for (Texture*& t : extraTextures) {
        if (t && device) device->ReleaseTexture(t);
        t = nullptr;
    }
}

bool Sprite::LoadFromText(const char* name, Device* dev, uint32_t colorKey) {
    FILE* f = OpenRequiredGameFile(name, "r");  // the art is required data
    TokenReader file(f);
    // Closing this early is fine because the reader has already copied the whole file into memory.
    fclose(f);
    traceName = name;

    char word[51];
    file.ReadWord(word, sizeof word);  // header
    // The value is dropped, but the read must stay: without it the part name and triangle count
    // would be taken from the wrong tokens.
    file.ReadInt();                    // part count: a sprite is its first part
    file.ReadWord(word, sizeof word);  // part name
    int64_t triangles = file.ReadInt();
    LoadPartFromText(file, triangles, dev, colorKey);
    // A short or damaged file shows what it holds (or nothing).
    if (file.Failed()) ReportDamagedGameFile(name, file.FailReason());
    return true;
}

void Sprite::LoadPartFromText(TokenReader& file, int64_t triangles, Device* dev,
                              uint32_t colorKey) {
    LoadPart(file, triangles, dev, true, colorKey);
}

void Sprite::LoadExtraTexture(Device* dev, const char* name, int slot, uint32_t colorKey) {
    if (slot < 0 || slot >= kSpriteExtraSlots || extraTextures[slot] || !dev) return;
    // The destructor releases through this field, so a sprite that has no device yet must take
    // this one or the texture would never be freed.
    if (!device) device = dev;
    extraTextures[slot] = dev->CreateTextureFromFile(name, 0, colorKey);
}

// With bind false, stage 0 keeps whatever texture was set before; with bind true and a null
// texture, it is cleared.
void Sprite::DrawBlendedWith(Device* dev, BlendFactor src, BlendFactor dst, bool bind,
                             Texture* bound, int traceSlot) {
    ApplyWorldTransform(dev);
    dev->SetAlphaBlend(true);
    dev->SetBlendFactors(src, dst);
    dev->SetAlphaTest(true);
    dev->SetAlphaRef(kAlphaRef);
    dev->SetCullMode(CullMode::None);
    dev->SetMaterial(material);
    if (bind) dev->SetTexture(bound);
    if (vertexBuffer) {
        dev->SetStreamSource(vertexBuffer);
        dev->DrawTriangleList(0, triangleCount);
    }
    // These three states go to fixed values, not to those found on entry. Blend factors, alpha
    // reference, material and texture stay as set here.
    dev->SetAlphaTest(false);
    dev->SetCullMode(CullMode::Clockwise);
    dev->SetAlphaBlend(false);
    int box[4];
    // The box is filled only while tracing and after a real draw; otherwise the trace gets null,
    // never the unset array.
    const bool placed = g_traceOn && vertexBuffer && dev->PictureBox(box);
    TraceDraw(traceName.c_str(), traceSlot, position.x, position.y, position.z, material.diffuse.a,
              placed ? box : nullptr);
}

// Additive here ignores source alpha: 0.5 over 0.25 gives 0.75 at any alpha, so lowering alpha
// does not fade the picture gradually.
void Sprite::DrawBlended(Device* dev, bool additive) {
    DrawBlendedWith(dev, additive ? BlendFactor::One : BlendFactor::SrcAlpha,
                    additive ? BlendFactor::One : BlendFactor::InvSrcAlpha, true,
                    hasTexture ? texture : nullptr, -1);
}

void Sprite::DrawBlendedFrame(Device* dev, bool additive, int slot) {
    // Without a main texture the extra slots are never shown.
    Texture* bound = nullptr;
    int shown = -1;
    if (hasTexture && texture) {
        bound = texture;
        if (slot >= 0 && slot < kSpriteExtraSlots && extraTextures[slot]) {
            bound = extraTextures[slot];
            shown = slot;
        }
    }
    // Unlike DrawBlended, additive is weighted by alpha here: 0.5 at alpha 0.5 over 0.25 gives
    // 0.5.
    DrawBlendedWith(dev, BlendFactor::SrcAlpha,
                    additive ? BlendFactor::One : BlendFactor::InvSrcAlpha, true, bound, shown);
}

void Sprite::DrawBlendedKeepTexture(Device* dev, bool additive) {
    DrawBlendedWith(dev, additive ? BlendFactor::One : BlendFactor::SrcAlpha,
                    additive ? BlendFactor::One : BlendFactor::InvSrcAlpha, false, nullptr, -1);
}

// Alpha is left alone, so a fade set through SetAlpha survives a colour change. The next draw
// passes the material to the device.
void Sprite::SetColor(float r, float g, float b) {
    material.diffuse.r = material.ambient.r = r;
    material.diffuse.g = material.ambient.g = g;
    material.diffuse.b = material.ambient.b = b;
}

void Sprite::SetEmissive(float r, float g, float b) {
    material.emissive.r = r;
    material.emissive.g = g;
    material.emissive.b = b;
}
