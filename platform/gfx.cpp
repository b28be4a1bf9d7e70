// The graphics device over OpenGL's fixed-function pipeline: the game draws into an
// 800 by 600 offscreen framebuffer, which Present scales into the window.
#include "platform/gfx.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/gfx_internal.h"
#include "platform/gl_window.h"
#include "platform/trace.h"
#include "platform/window.h"

GlApi g_gl;

struct Device::State {
    unsigned contextSerial = 0;
    GLuint fbo = 0, colorBuffer = 0, depthBuffer = 0;
    int maxTextureSize = 0;
    int sceneDepth = 0;

    Matrix world, view, projection;
    bool modelViewDirty = true;

    Light lights[8];
    bool lightOn[8] = {};
    bool lightsDirty = true;  // positions must be given again under the current view
    Material material;
    bool lighting = true;
    bool specular = false;

    TexOp colorOp = TexOp::Modulate, alphaOp = TexOp::SelectTexture;
    TexFilter minFilter = TexFilter::Point, magFilter = TexFilter::Point, mipFilter = TexFilter::None;
    bool clampU = false;
    GLint glMinFilter = GL_NEAREST, glMagFilter = GL_NEAREST, glWrapS = GL_REPEAT;

    CullMode cull = CullMode::CounterClockwise;
    FillMode fill = FillMode::Solid;
    bool depthTest = true;
    bool alphaBlend = false;
    BlendFactor blendSrc = BlendFactor::One, blendDst = BlendFactor::Zero;
    bool alphaTest = false;
    uint8_t alphaRef = 0;
    bool dither = false;
    uint32_t ambient = 0;

    Texture* texture = nullptr;
    VertexBuffer* stream = nullptr;
};

namespace {

constexpr int kW = Device::kWidth;
constexpr int kH = Device::kHeight;

bool Alive(const Device::State& s) { return GameGlContextAlive(s.contextSerial); }

// The device whose framebuffer and states the GL context holds. The game makes one device,
// but tests may make several on one context: a device that finds another one current
// gives the context all of its own states again before it touches it.
const Device* currentDevice = nullptr;
void ApplyAllStates(Device::State& s);

bool Use(const Device* d) {
    Device::State& s = *d->state;
    if (!Alive(s)) return false;
    if (currentDevice != d) {
        currentDevice = d;
        ApplyAllStates(s);
    }
    return true;
}

template <class F>
bool LoadProc(F* fn, const char* name) {
    *fn = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    return *fn != nullptr;
}

bool LoadGlApi() {
    bool ok = true;
    ok &= LoadProc(&g_gl.genBuffers, "glGenBuffers");
    ok &= LoadProc(&g_gl.deleteBuffers, "glDeleteBuffers");
    ok &= LoadProc(&g_gl.bindBuffer, "glBindBuffer");
    ok &= LoadProc(&g_gl.bufferData, "glBufferData");
    ok &= LoadProc(&g_gl.genFramebuffers, "glGenFramebuffers");
    ok &= LoadProc(&g_gl.deleteFramebuffers, "glDeleteFramebuffers");
    ok &= LoadProc(&g_gl.bindFramebuffer, "glBindFramebuffer");
    ok &= LoadProc(&g_gl.framebufferRenderbuffer, "glFramebufferRenderbuffer");
    ok &= LoadProc(&g_gl.checkFramebufferStatus, "glCheckFramebufferStatus");
    ok &= LoadProc(&g_gl.blitFramebuffer, "glBlitFramebuffer");
    ok &= LoadProc(&g_gl.genRenderbuffers, "glGenRenderbuffers");
    ok &= LoadProc(&g_gl.deleteRenderbuffers, "glDeleteRenderbuffers");
    ok &= LoadProc(&g_gl.bindRenderbuffer, "glBindRenderbuffer");
    ok &= LoadProc(&g_gl.renderbufferStorage, "glRenderbufferStorage");
    return ok;
}

void ArgbToFloats(uint32_t argb, float out[4]) {
    out[0] = (float)((argb >> 16) & 0xff) / 255.0f;
    out[1] = (float)((argb >> 8) & 0xff) / 255.0f;
    out[2] = (float)(argb & 0xff) / 255.0f;
    out[3] = (float)(argb >> 24) / 255.0f;
}

GLenum BlendOf(BlendFactor f) {
    switch (f) {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
    case BlendFactor::InvSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    }
    return GL_ONE;
}

// Stage 0 as a combiner: the chosen operation on the texture and the primary colour.
void SetCombine(GLenum combine, GLenum src0, GLenum src1, TexOp op) {
    switch (op) {
    case TexOp::Modulate:
        glTexEnvi(GL_TEXTURE_ENV, combine, GL_MODULATE);
        glTexEnvi(GL_TEXTURE_ENV, src0, GL_TEXTURE);
        glTexEnvi(GL_TEXTURE_ENV, src1, GL_PRIMARY_COLOR);
        break;
    case TexOp::SelectTexture:
        glTexEnvi(GL_TEXTURE_ENV, combine, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, src0, GL_TEXTURE);
        break;
    case TexOp::SelectDiffuse:
        glTexEnvi(GL_TEXTURE_ENV, combine, GL_REPLACE);
        glTexEnvi(GL_TEXTURE_ENV, src0, GL_PRIMARY_COLOR);
        break;
    }
}

void UpdateSamplerValues(Device::State& s) {
    bool linearMin = s.minFilter == TexFilter::Linear;
    switch (s.mipFilter) {
    case TexFilter::None: s.glMinFilter = linearMin ? GL_LINEAR : GL_NEAREST; break;
    case TexFilter::Point:
        s.glMinFilter = linearMin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        break;
    case TexFilter::Linear:
        s.glMinFilter = linearMin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        break;
    }
    s.glMagFilter = s.magFilter == TexFilter::Linear ? GL_LINEAR : GL_NEAREST;
    s.glWrapS = s.clampU ? GL_CLAMP_TO_EDGE : GL_REPEAT;
}

// Filters and addressing are sampler states of the device but parameters of each GL
// texture: a draw hands the bound texture whatever changed since it was last drawn.
void ApplySampler(const Device::State& s, Texture* t) {
    if (t->minFilter != s.glMinFilter) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, s.glMinFilter);
        t->minFilter = s.glMinFilter;
    }
    if (t->magFilter != s.glMagFilter) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, s.glMagFilter);
        t->magFilter = s.glMagFilter;
    }
    if (t->wrapS != s.glWrapS) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, s.glWrapS);
        t->wrapS = s.glWrapS;
    }
}

// Light positions and spot directions are taken through the modelview matrix when they
// are given, so they are given under the view alone: the lights live in world space.
void ApplyLightPositions(Device::State& s) {
    glLoadMatrixf(&s.view.m[0][0]);
    for (int i = 0; i < 8; ++i) {
        if (!s.lightOn[i]) continue;
        const Light& l = s.lights[i];
        GLenum id = GL_LIGHT0 + (GLenum)i;
        if (l.type == LightType::Directional) {
            // The light travels along its direction; GL wants the way toward the light.
            float p[4] = {-l.direction.x, -l.direction.y, -l.direction.z, 0.0f};
            glLightfv(id, GL_POSITION, p);
        } else {
            float p[4] = {l.position.x, l.position.y, l.position.z, 1.0f};
            glLightfv(id, GL_POSITION, p);
            if (l.type == LightType::Spot) {
                float d[3] = {l.direction.x, l.direction.y, l.direction.z};
                glLightfv(id, GL_SPOT_DIRECTION, d);
            }
        }
    }
    s.lightsDirty = false;
    s.modelViewDirty = true;
}

void ApplyMaterial(const Device::State& s) {
    const Material& m = s.material;
    float d[4] = {m.diffuse.r, m.diffuse.g, m.diffuse.b, m.diffuse.a};
    float a[4] = {m.ambient.r, m.ambient.g, m.ambient.b, m.ambient.a};
    float e[4] = {m.emissive.r, m.emissive.g, m.emissive.b, m.emissive.a};
    // Specular off leaves the term out altogether.
    float sp[4] = {0, 0, 0, 0};
    if (s.specular) {
        sp[0] = m.specular.r;
        sp[1] = m.specular.g;
        sp[2] = m.specular.b;
        sp[3] = m.specular.a;
    }
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, d);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, a);
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, e);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, sp);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(m.power, 0.0f, 128.0f));
}

void ApplyCull(CullMode mode) {
    // Winding is judged as seen on screen in both APIs, so clockwise culling is GL's
    // back-face culling with counter-clockwise front faces.
    glFrontFace(GL_CCW);
    if (mode == CullMode::None) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(mode == CullMode::Clockwise ? GL_BACK : GL_FRONT);
    }
}

void SetEnabled(GLenum cap, bool on) {
    if (on) glEnable(cap);
    else glDisable(cap);
}

void ApplyProjection(const Matrix& m) {
    // Clip depth 0..1 becomes GL's -1..1: z' = 2z - w.
    Matrix toGl = MatrixIdentity();
    toGl.m[2][2] = 2.0f;
    toGl.m[3][2] = -1.0f;
    Matrix p = MatrixMultiply(m, toGl);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(&p.m[0][0]);
    glMatrixMode(GL_MODELVIEW);
}

// Colours, attenuation and cone of a light; its position waits for the next draw.
void ApplyLightParams(const Light& light, int index) {
    GLenum id = GL_LIGHT0 + (GLenum)index;
    float d[4] = {light.diffuse.r, light.diffuse.g, light.diffuse.b, light.diffuse.a};
    float sp[4] = {light.specular.r, light.specular.g, light.specular.b, light.specular.a};
    float a[4] = {light.ambient.r, light.ambient.g, light.ambient.b, light.ambient.a};
    glLightfv(id, GL_DIFFUSE, d);
    glLightfv(id, GL_SPECULAR, sp);
    glLightfv(id, GL_AMBIENT, a);
    float a0 = light.attenuation0, a1 = light.attenuation1, a2 = light.attenuation2;
    // All three zero would divide by zero; such a light is taken as unattenuated.
    if (a0 == 0.0f && a1 == 0.0f && a2 == 0.0f) a0 = 1.0f;
    glLightf(id, GL_CONSTANT_ATTENUATION, a0);
    glLightf(id, GL_LINEAR_ATTENUATION, a1);
    glLightf(id, GL_QUADRATIC_ATTENUATION, a2);
    if (light.type == LightType::Spot) {
        // The outer cone's half angle in degrees; the falloff stands in for the exponent.
        float cutoff = light.phi * 0.5f * 57.29578f;
        glLightf(id, GL_SPOT_CUTOFF, std::clamp(cutoff, 0.0f, 90.0f));
        glLightf(id, GL_SPOT_EXPONENT, std::clamp(light.falloff, 0.0f, 128.0f));
    } else {
        glLightf(id, GL_SPOT_CUTOFF, 180.0f);
        glLightf(id, GL_SPOT_EXPONENT, 0.0f);
    }
}

void ApplyStreamPointers(const VertexBuffer* vb) {
    g_gl.bindBuffer(GL_ARRAY_BUFFER, vb ? vb->id : 0);
    if (!vb) return;
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), (const void*)offsetof(Vertex, x));
    glNormalPointer(GL_FLOAT, sizeof(Vertex), (const void*)offsetof(Vertex, nx));
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), (const void*)offsetof(Vertex, u));
}

void ApplyTexture(const Texture* t) {
    if (t) {
        glBindTexture(GL_TEXTURE_2D, t->id);
        glEnable(GL_TEXTURE_2D);
    } else {
        // No texture: the lit colour and alpha alone, whatever stage 0's operations say.
        glDisable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
}

void ApplyAllStates(Device::State& s) {
    g_gl.bindFramebuffer(GL_FRAMEBUFFER, s.fbo);
    // Fixed parts of the pipeline.
    glViewport(0, 0, kW, kH);
    glDepthRange(0.0, 1.0);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glShadeModel(GL_SMOOTH);
    glDisable(GL_NORMALIZE);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_FOG);
    glDisable(GL_SCISSOR_TEST);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PRIMARY_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, GL_PRIMARY_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);

    // The device's own states.
    ApplyProjection(s.projection);
    for (int i = 0; i < 8; ++i) {
        ApplyLightParams(s.lights[i], i);
        SetEnabled(GL_LIGHT0 + (GLenum)i, s.lightOn[i]);
    }
    s.lightsDirty = true;
    s.modelViewDirty = true;
    ApplyMaterial(s);
    float ambient[4];
    ArgbToFloats(s.ambient, ambient);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    SetEnabled(GL_LIGHTING, s.lighting);
    SetCombine(GL_COMBINE_RGB, GL_SOURCE0_RGB, GL_SOURCE1_RGB, s.colorOp);
    SetCombine(GL_COMBINE_ALPHA, GL_SOURCE0_ALPHA, GL_SOURCE1_ALPHA, s.alphaOp);
    ApplyCull(s.cull);
    glPolygonMode(GL_FRONT_AND_BACK, s.fill == FillMode::Wireframe ? GL_LINE : GL_FILL);
    SetEnabled(GL_DEPTH_TEST, s.depthTest);
    SetEnabled(GL_BLEND, s.alphaBlend);
    glBlendFunc(BlendOf(s.blendSrc), BlendOf(s.blendDst));
    SetEnabled(GL_ALPHA_TEST, s.alphaTest);
    glAlphaFunc(GL_GEQUAL, (float)s.alphaRef / 255.0f);
    SetEnabled(GL_DITHER, s.dither);
    ApplyTexture(s.texture);
    ApplyStreamPointers(s.stream);
}

}  // namespace

void Device::Clear(uint32_t argb, float depth, uint32_t stencil) {
    if (!Use(this)) return;
    float c[4];
    ArgbToFloats(argb, c);
    glClearColor(c[0], c[1], c[2], c[3]);
    glClearDepth(depth);
    glClearStencil((GLint)stencil);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Device::BeginScene() { ++state->sceneDepth; }

void Device::EndScene() {
    if (state->sceneDepth > 0) --state->sceneDepth;
}

void Device::Present() {
    State& s = *state;
    if (Use(this)) {
        if (IsHeadless()) {
            // Nobody sees a headless window: the frame stays in the offscreen buffer.
            glFlush();
        } else {
            SDL_Window* w = GameSdlWindow();
            int dw = kW, dh = kH;
            SDL_GL_GetDrawableSize(w, &dw, &dh);
            int lx, ly, lw, lh;
            LetterboxRect(dw, dh, &lx, &ly, &lw, &lh);
            g_gl.bindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
            g_gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            g_gl.blitFramebuffer(0, 0, kW, kH, lx, ly, lx + lw, ly + lh, GL_COLOR_BUFFER_BIT,
                                 (lw == kW && lh == kH) ? GL_NEAREST : GL_LINEAR);
            SDL_GL_SwapWindow(w);
            g_gl.bindFramebuffer(GL_FRAMEBUFFER, s.fbo);
        }
    }
    TraceFramePresented();
}

void Device::SetTransform(TransformKind kind, const Matrix& m) {
    State& s = *state;
    switch (kind) {
    case TransformKind::World:
        s.world = m;
        s.modelViewDirty = true;
        break;
    case TransformKind::View:
        s.view = m;
        s.modelViewDirty = true;
        s.lightsDirty = true;
        break;
    case TransformKind::Projection:
        s.projection = m;
        if (Use(this)) ApplyProjection(m);
        break;
    }
}

Matrix Device::GetTransform(TransformKind kind) const {
    switch (kind) {
    case TransformKind::World: return state->world;
    case TransformKind::View: return state->view;
    case TransformKind::Projection: return state->projection;
    }
    return state->world;
}

void Device::SetLight(int index, const Light& light) {
    if (index < 0 || index > 7) return;
    state->lights[index] = light;
    state->lightsDirty = true;
    if (Use(this)) ApplyLightParams(light, index);
}

void Device::LightEnable(int index, bool on) {
    if (index < 0 || index > 7) return;
    state->lightOn[index] = on;
    state->lightsDirty = true;
    if (Use(this)) SetEnabled(GL_LIGHT0 + (GLenum)index, on);
}

bool Device::IsLightEnabled(int index) const {
    if (index < 0 || index > 7) return false;
    return state->lightOn[index];
}

void Device::SetMaterial(const Material& material) {
    state->material = material;
    if (Use(this)) ApplyMaterial(*state);
}

void Device::SetAmbient(uint32_t argb) {
    state->ambient = argb;
    if (!Use(this)) return;
    float c[4];
    ArgbToFloats(argb, c);
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, c);
}

void Device::SetColorOp(TexOp op) {
    state->colorOp = op;
    if (Use(this)) SetCombine(GL_COMBINE_RGB, GL_SOURCE0_RGB, GL_SOURCE1_RGB, op);
}

void Device::SetAlphaOp(TexOp op) {
    state->alphaOp = op;
    if (Use(this)) SetCombine(GL_COMBINE_ALPHA, GL_SOURCE0_ALPHA, GL_SOURCE1_ALPHA, op);
}

TexOp Device::GetColorOp() const { return state->colorOp; }
TexOp Device::GetAlphaOp() const { return state->alphaOp; }

void Device::SetMinFilter(TexFilter f) {
    state->minFilter = f;
    UpdateSamplerValues(*state);
}

void Device::SetMagFilter(TexFilter f) {
    state->magFilter = f;
    UpdateSamplerValues(*state);
}

void Device::SetMipFilter(TexFilter f) {
    state->mipFilter = f;
    UpdateSamplerValues(*state);
}

TexFilter Device::GetMipFilter() const { return state->mipFilter; }

void Device::SetAddressUClamp(bool clamp) {
    state->clampU = clamp;
    UpdateSamplerValues(*state);
}

void Device::SetCullMode(CullMode mode) {
    state->cull = mode;
    if (Use(this)) ApplyCull(mode);
}

void Device::SetFillMode(FillMode mode) {
    state->fill = mode;
    if (Use(this)) glPolygonMode(GL_FRONT_AND_BACK, mode == FillMode::Wireframe ? GL_LINE : GL_FILL);
}

void Device::SetDepthTest(bool on) {
    state->depthTest = on;
    if (Use(this)) SetEnabled(GL_DEPTH_TEST, on);
}

void Device::SetAlphaBlend(bool on) {
    state->alphaBlend = on;
    if (Use(this)) SetEnabled(GL_BLEND, on);
}

bool Device::GetAlphaBlend() const { return state->alphaBlend; }

void Device::SetBlendFactors(BlendFactor src, BlendFactor dst) {
    state->blendSrc = src;
    state->blendDst = dst;
    if (Use(this)) glBlendFunc(BlendOf(src), BlendOf(dst));
}

void Device::SetAlphaTest(bool on) {
    state->alphaTest = on;
    if (Use(this)) SetEnabled(GL_ALPHA_TEST, on);
}

void Device::SetAlphaRef(uint8_t ref) {
    state->alphaRef = ref;
    if (Use(this)) glAlphaFunc(GL_GEQUAL, (float)ref / 255.0f);
}

void Device::SetLighting(bool on) {
    state->lighting = on;
    if (Use(this)) SetEnabled(GL_LIGHTING, on);
}

void Device::SetSpecular(bool on) {
    state->specular = on;
    if (Use(this)) ApplyMaterial(*state);
}

void Device::SetDither(bool on) {
    state->dither = on;
    if (Use(this)) SetEnabled(GL_DITHER, on);
}

void Device::SetTexture(Texture* texture) {
    state->texture = texture;
    if (Use(this)) ApplyTexture(texture);
}

Texture* Device::GetTexture() const { return state->texture; }

VertexBuffer* Device::CreateVertexBuffer(const Vertex* vertices, uint32_t count) {
    if (!Use(this)) return nullptr;
    VertexBuffer* vb = new VertexBuffer;
    vb->count = vertices ? count : 0;
    g_gl.genBuffers(1, &vb->id);
    g_gl.bindBuffer(GL_ARRAY_BUFFER, vb->id);
    g_gl.bufferData(GL_ARRAY_BUFFER, (GLsizeiptr)((size_t)vb->count * sizeof(Vertex)), vertices,
                    GL_STATIC_DRAW);
    g_gl.bindBuffer(GL_ARRAY_BUFFER, state->stream ? state->stream->id : 0);
    return vb;
}

void Device::ReleaseVertexBuffer(VertexBuffer* vb) {
    if (!vb) return;
    if (state->stream == vb) state->stream = nullptr;
    if (Use(this)) {
        g_gl.deleteBuffers(1, &vb->id);
        g_gl.bindBuffer(GL_ARRAY_BUFFER, state->stream ? state->stream->id : 0);
    }
    delete vb;
}

void Device::SetStreamSource(VertexBuffer* vb) {
    state->stream = vb;
    if (vb && Use(this)) ApplyStreamPointers(vb);
}

void Device::DrawTriangleList(uint32_t startVertex, uint32_t triangleCount) {
    State& s = *state;
    if (!s.stream || triangleCount == 0 || !Use(this)) return;
    // A range past the buffer's end draws nothing rather than reading beyond it.
    if (startVertex > s.stream->count || triangleCount > (s.stream->count - startVertex) / 3) return;
    if (s.texture) ApplySampler(s, s.texture);
    if (s.lighting && s.lightsDirty) ApplyLightPositions(s);
    if (s.modelViewDirty) {
        Matrix mv = MatrixMultiply(s.world, s.view);
        glLoadMatrixf(&mv.m[0][0]);
        s.modelViewDirty = false;
    }
    // Unlit vertices without a colour of their own are opaque white.
    if (!s.lighting) glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glDrawArrays(GL_TRIANGLES, (GLint)startVertex, (GLsizei)(triangleCount * 3));
}

Texture* Device::CreateTextureFromFile(const char* gameName, int mipLevels, uint32_t colorKey) {
    if (!Use(this)) return nullptr;
    Image image;
    if (!LoadImageFile(gameName, &image)) return nullptr;
    ApplyColorKey(&image, colorKey);
    return UploadTexture(image, mipLevels < 0 ? 0 : mipLevels);
}

Texture* Device::CreateTextureFromPixels(int width, int height, const uint8_t* rgba) {
    if (!rgba || width <= 0 || height <= 0 || !Use(this)) return nullptr;
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.assign(rgba, rgba + (size_t)width * (size_t)height * 4);
    return UploadTexture(image, 1);
}

void Device::ReleaseTexture(Texture* texture) {
    if (!texture) return;
    if (state->texture == texture) SetTexture(nullptr);
    if (Use(this)) glDeleteTextures(1, &texture->id);
    delete texture;
}

int Device::TextureWidth(const Texture* texture) const { return texture ? texture->width : 0; }
int Device::TextureHeight(const Texture* texture) const { return texture ? texture->height : 0; }

void Device::DrawScreenQuad(Texture* texture, int x, int y, int w, int h, int clipLeft, int clipTop,
                            int clipRight, int clipBottom, uint32_t argb) {
    State& s = *state;
    if (w <= 0 || h <= 0 || !Use(this)) return;
    int cl = std::max(clipLeft, 0), ct = std::max(clipTop, 0);
    int cr = std::min(clipRight, kW), cb = std::min(clipBottom, kH);
    if (cl >= cr || ct >= cb) return;

    // Everything touched here is saved and restored by GL, so the device's own states
    // (and its cached view of them) hold afterwards.
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_SCISSOR_BIT |
                 GL_TEXTURE_BIT | GL_CURRENT_BIT | GL_POLYGON_BIT);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, kW, kH, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();

    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_ALPHA_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glEnable(GL_SCISSOR_TEST);
    glScissor(cl, kH - cb, cr - cl, cb - ct);
    if (texture) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture->id);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        // Text texels land on pixels one to one.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    glColor4ub((GLubyte)(argb >> 16), (GLubyte)(argb >> 8), (GLubyte)argb, (GLubyte)(argb >> 24));
    float x0 = (float)x, y0 = (float)y, x1 = (float)(x + w), y1 = (float)(y + h);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(x0, y0);
    glTexCoord2f(0, 1);
    glVertex2f(x0, y1);
    glTexCoord2f(1, 1);
    glVertex2f(x1, y1);
    glTexCoord2f(1, 0);
    glVertex2f(x1, y0);
    glEnd();

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    if (texture) {
        // Its parameters are now the quad's (or, when it is also the device's texture,
        // whatever the restore gave back): the next draw sets them again.
        glBindTexture(GL_TEXTURE_2D, texture->id);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glBindTexture(GL_TEXTURE_2D, s.texture ? s.texture->id : 0);
        texture->minFilter = texture->magFilter = texture->wrapS = -1;
    }
}

int Device::MaxTextureWidth() const { return state->maxTextureSize; }
int Device::MaxTextureHeight() const { return state->maxTextureSize; }

bool Device::ReadFramePixels(std::vector<uint8_t>* rgb) const {
    if (!rgb || !Use(this)) return false;
    constexpr size_t kRow = (size_t)kW * 3;
    rgb->resize(kRow * kH);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kW, kH, GL_RGB, GL_UNSIGNED_BYTE, rgb->data());
    // GL's rows run bottom to top.
    uint8_t tmp[kRow];
    for (int y = 0; y < kH / 2; ++y) {
        uint8_t* a = rgb->data() + kRow * (size_t)y;
        uint8_t* b = rgb->data() + kRow * (size_t)(kH - 1 - y);
        memcpy(tmp, a, kRow);
        memcpy(a, b, kRow);
        memcpy(b, tmp, kRow);
    }
    return true;
}

int Device::SceneDepth() const { return state->sceneDepth; }

Device* CreateDevice() {
    unsigned serial = GameGlContextSerial();
    if (!GameGlContextAlive(serial)) return nullptr;
    if (!LoadGlApi()) {
        SDL_Log("graphics: OpenGL lacks framebuffer objects or vertex buffers");
        return nullptr;
    }
    Device::State* s = new Device::State;
    s->contextSerial = serial;

    g_gl.genRenderbuffers(1, &s->colorBuffer);
    g_gl.bindRenderbuffer(GL_RENDERBUFFER, s->colorBuffer);
    g_gl.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kW, kH);
    g_gl.genRenderbuffers(1, &s->depthBuffer);
    g_gl.bindRenderbuffer(GL_RENDERBUFFER, s->depthBuffer);
    g_gl.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, kW, kH);
    g_gl.genFramebuffers(1, &s->fbo);
    g_gl.bindFramebuffer(GL_FRAMEBUFFER, s->fbo);
    g_gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s->colorBuffer);
    g_gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s->depthBuffer);
    bool complete = g_gl.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Whatever device was current, its framebuffer is no longer bound.
    currentDevice = nullptr;
    if (!complete) {
        SDL_Log("graphics: the offscreen framebuffer is incomplete");
        g_gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
        g_gl.deleteFramebuffers(1, &s->fbo);
        g_gl.deleteRenderbuffers(1, &s->colorBuffer);
        g_gl.deleteRenderbuffers(1, &s->depthBuffer);
        delete s;
        return nullptr;
    }
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &s->maxTextureSize);

    // The states of a freshly made device of the original API: lighting and depth test on,
    // counter-clockwise culling, no blending or alpha test, point filtering without mips,
    // wrapped addressing, no lights, no ambient light.
    s->world = s->view = s->projection = MatrixIdentity();
    for (Light& l : s->lights) {
        l = Light{};
        l.type = LightType::Directional;
        l.direction = {0.0f, 0.0f, 1.0f};
    }
    s->material = Material{};
    s->material.diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    UpdateSamplerValues(*s);

    Device* d = new Device;
    d->state = s;
    Use(d);
    return d;
}

void ReleaseDevice(Device* device) {
    if (!device) return;
    Device::State* s = device->state;
    if (s && Alive(*s)) {
        if (currentDevice == device) {
            g_gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
            currentDevice = nullptr;
        }
        g_gl.deleteFramebuffers(1, &s->fbo);
        g_gl.deleteRenderbuffers(1, &s->colorBuffer);
        g_gl.deleteRenderbuffers(1, &s->depthBuffer);
    }
    if (currentDevice == device) currentDevice = nullptr;
    delete s;
    delete device;
}
