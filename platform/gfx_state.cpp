// The graphics device made and released, the states the game sets on it, and GL handed a
// draw's states: only whatever differs from what GL already has.
#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/gfx_internal.h"
#include "platform/gl_window.h"

GlApi g_gl;

bool Alive(const Device::State& s) { return GameGlContextAlive(s.contextSerial); }

namespace {

std::vector<Device*> liveDevices;

// The device whose framebuffer the GL context holds. The game makes one device, but tests
// may make several on one context: a device that finds another one current forgets what
// it knew of the context's states and binds its own framebuffer.
const Device* currentDevice = nullptr;
void ApplyFixedStates(Device::State& s);

}  // namespace

bool Use(const Device* d) {
    Device::State& s = *d->state;
    if (!Alive(s)) return false;
    if (currentDevice != d) {
        currentDevice = d;
        ApplyFixedStates(s);
    }
    return true;
}

bool Same(const void* a, const void* b, size_t n) { return memcmp(a, b, n) == 0; }

namespace {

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

void SetEnabled(GLenum cap, bool on) {
    if (on) glEnable(cap);
    else glDisable(cap);
}

// Enables or disables a capability unless GL already has it so.
void Switch(int* known, GLenum cap, bool on) {
    if (*known == (int)on) return;
    SetEnabled(cap, on);
    *known = on;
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

struct SamplerValues {
    GLint minFilter, magFilter, wrapS;
};

SamplerValues SamplerOf(const DrawState& d) {
    SamplerValues v;
    bool linearMin = d.minFilter == TexFilter::Linear;
    switch (d.mipFilter) {
    case TexFilter::None: v.minFilter = linearMin ? GL_LINEAR : GL_NEAREST; break;
    case TexFilter::Point:
        v.minFilter = linearMin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
        break;
    case TexFilter::Linear:
    default:
        v.minFilter = linearMin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
        break;
    }
    v.magFilter = d.magFilter == TexFilter::Linear ? GL_LINEAR : GL_NEAREST;
    v.wrapS = d.clampU ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    return v;
}

// Filters and addressing are sampler states of the device but parameters of each GL
// texture: a draw hands the bound texture whatever changed since it was last drawn.
void ApplySampler(Texture* t, GLint minFilter, GLint magFilter, GLint wrapS, GLint wrapT) {
    if (t->minFilter != minFilter) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
        t->minFilter = minFilter;
    }
    if (t->magFilter != magFilter) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
        t->magFilter = magFilter;
    }
    if (t->wrapS != wrapS) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapS);
        t->wrapS = wrapS;
    }
    if (t->wrapT != wrapT) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapT);
        t->wrapT = wrapT;
    }
}

void BindTexture(GlCache& g, const Texture* t) {
    GLuint id = t ? t->id : 0;
    if (g.boundTexture != id) {
        glBindTexture(GL_TEXTURE_2D, id);
        g.boundTexture = id;
    }
    // No texture: the lit colour and alpha alone, whatever stage 0's operations say.
    Switch(&g.textureOn, GL_TEXTURE_2D, t != nullptr);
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

// Colours, attenuation and cone of a light; its position is given under the view.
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

// Light positions and spot directions are taken through the modelview matrix when they
// are given, so they are given under the view alone: the lights live in world space.
void ApplyLightPositions(const Matrix& view, const LightSet& ls) {
    glLoadMatrixf(&view.m[0][0]);
    for (int i = 0; i < 8; ++i) {
        if (!ls.on[i]) continue;
        const Light& l = ls.lights[i];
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
}

void ApplyMaterial(const Material& m, bool specular) {
    float d[4] = {m.diffuse.r, m.diffuse.g, m.diffuse.b, m.diffuse.a};
    float a[4] = {m.ambient.r, m.ambient.g, m.ambient.b, m.ambient.a};
    float e[4] = {m.emissive.r, m.emissive.g, m.emissive.b, m.emissive.a};
    // Specular off leaves the term out altogether.
    float sp[4] = {0, 0, 0, 0};
    if (specular) {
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

void ApplyCull(GlCache& g, CullMode mode) {
    if (g.cull == (int)mode) return;
    // Winding is judged as seen on screen in both APIs, so clockwise culling is GL's
    // back-face culling with counter-clockwise front faces (set once with the fixed states).
    if (mode == CullMode::None) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(mode == CullMode::Clockwise ? GL_BACK : GL_FRONT);
    }
    g.cull = (int)mode;
}

void ApplyFill(GlCache& g, FillMode mode) {
    if (g.fill == (int)mode) return;
    glPolygonMode(GL_FRONT_AND_BACK, mode == FillMode::Wireframe ? GL_LINE : GL_FILL);
    g.fill = (int)mode;
}

void ApplyBlend(GlCache& g, bool on, GLenum src, GLenum dst) {
    Switch(&g.blend, GL_BLEND, on);
    if (on && (g.blendSrc != src || g.blendDst != dst)) {
        glBlendFunc(src, dst);
        g.blendSrc = src;
        g.blendDst = dst;
    }
}

}  // namespace

void ApplyScissor(GlCache& g, bool on, int x, int y, int w, int h) {
    Switch(&g.scissor, GL_SCISSOR_TEST, on);
    if (!on) return;
    int box[4] = {x, y, w, h};
    if (!Same(box, g.scissorBox, sizeof box)) {
        glScissor(x, y, w, h);
        memcpy(g.scissorBox, box, sizeof box);
    }
}

namespace {

// The parts of the pipeline the device never changes, set whenever it takes the context.
void ApplyFixedStates(Device::State& s) {
    g_gl.bindFramebuffer(GL_FRAMEBUFFER, s.direct ? 0 : s.fbo);
    glViewport(0, 0, kW, kH);
    glDepthRange(0.0, 1.0);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glShadeModel(GL_SMOOTH);
    glFrontFace(GL_CCW);
    glDisable(GL_NORMALIZE);
    glDisable(GL_COLOR_MATERIAL);
    glDisable(GL_FOG);
    glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PRIMARY_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, GL_PRIMARY_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    s.gl = GlCache{};
    s.gl.known = true;
}

// ---- Shortcuts that leave every pixel as it was ------------------------------------------

// True when the draw puts the texture's texels on pixels one to one, texel centres on pixel
// centres: linear filtering then reads each texel alone, as nearest sampling does. Only
// small buffers keep the vertices this needs (a sprite's quad).
bool TexelsOnPixels(const DrawState& d, const Texture* t) {
    const std::vector<Vertex>& v = d.stream->copy;
    const size_t n = v.size();
    if (n < 3 || n > 6) return false;
    const Matrix m = MatrixMultiply(MatrixMultiply(d.world, d.view), d.projection);
    float sx[6], sy[6], tu[6], tv[6], w0 = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const Vertex& p = v[i];
        const float cw = ToScreen(m, p.x, p.y, p.z, &sx[i], &sy[i]);
        if (!(cw > 0.0f)) return false;
        if (i == 0) w0 = cw;
        // The same depth at every corner: no perspective bends the mapping inside.
        else if (std::fabs(cw - w0) > 1e-6f * w0) return false;
        tu[i] = p.u * (float)t->width;  // texels: centres at k + 0.5
        tv[i] = p.v * (float)t->height;
    }
    // The direction of each texture axis along its screen axis, from the farthest corner.
    size_t fx = 0, fy = 0;
    for (size_t i = 1; i < n; ++i) {
        if (std::fabs(sx[i] - sx[0]) > std::fabs(sx[fx] - sx[0])) fx = i;
        if (std::fabs(sy[i] - sy[0]) > std::fabs(sy[fy] - sy[0])) fy = i;
    }
    if (std::fabs(sx[fx] - sx[0]) < 1.0f || std::fabs(sy[fy] - sy[0]) < 1.0f) return false;
    const float signU = (tu[fx] - tu[0]) * (sx[fx] - sx[0]) > 0.0f ? 1.0f : -1.0f;
    const float signV = (tv[fy] - tv[0]) * (sy[fy] - sy[0]) > 0.0f ? 1.0f : -1.0f;
    // u = signU * x + a and v = signV * y + b at every corner (so inside too, the mapping
    // being affine), with whole-number offsets: texel centres on pixel centres. Misplacement
    // this small moves no filter weight.
    constexpr float kEps = 1.0f / 1024.0f;
    const float a = tu[0] - signU * sx[0], b = tv[0] - signV * sy[0];
    for (size_t i = 1; i < n; ++i)
        if (std::fabs(tu[i] - signU * sx[i] - a) > kEps || std::fabs(tv[i] - signV * sy[i] - b) > kEps)
            return false;
    return std::fabs(a - std::round(a)) <= kEps && std::fabs(b - std::round(b)) <= kEps;
}

// The alpha every fragment of the draw gets is 1 (so blending it over anything with
// source alpha gives the fragment itself, and any alpha test passes).
bool FragmentAlphaIsOne(const DrawState& d) {
    bool diffuseOne = !d.lighting || d.material.diffuse.a >= 1.0f;
    if (!d.texture) return diffuseOne;
    switch (d.alphaOp) {
    case TexOp::SelectTexture: return d.texture->opaque;
    case TexOp::Modulate: return d.texture->opaque && diffuseOne;
    case TexOp::SelectDiffuse: return diffuseOne;
    }
    return false;
}

// ---- Giving GL a draw's states -----------------------------------------------------------

void SyncLights(GlCache& g, const LightSet& ls, uint32_t serial) {
    if (g.lightsKnown && g.lightSerial == serial) return;
    for (int i = 0; i < 8; ++i) {
        if (!g.lightsKnown || !Same(&g.lights.lights[i], &ls.lights[i], sizeof(Light)))
            ApplyLightParams(ls.lights[i], i);
        if (!g.lightsKnown || g.lights.on[i] != ls.on[i]) SetEnabled(GL_LIGHT0 + (GLenum)i, ls.on[i]);
    }
    g.lights = ls;
    g.lightSerial = serial;
    g.lightsKnown = true;
}

void SyncTriangleStates(Device::State& s, const DrawState& d, const LightSet& ls, uint32_t lightSerial) {
    GlCache& g = s.gl;
    ApplyScissor(g, s.clipOn, s.clip[0], s.clip[1], s.clip[2], s.clip[3]);
    if (g.combine != 1) {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        g.combine = 1;
    }
    if (!g.projection || !Same(&g.projectionValue, &d.projection, sizeof(Matrix))) {
        ApplyProjection(d.projection);
        g.projectionValue = d.projection;
        g.projection = true;
        g.quadMatrices = false;
    }
    SyncLights(g, ls, lightSerial);
    if (d.lighting && (!g.lightPositions || g.lightPositionSerial != lightSerial ||
                       !Same(&g.lightView, &d.view, sizeof(Matrix)))) {
        ApplyLightPositions(d.view, ls);
        g.lightPositions = true;
        g.lightPositionSerial = lightSerial;
        g.lightView = d.view;
        g.modelView = false;
    }
    if (!g.modelView || !Same(&g.world, &d.world, sizeof(Matrix)) || !Same(&g.view, &d.view, sizeof(Matrix))) {
        Matrix mv = MatrixMultiply(d.world, d.view);
        glLoadMatrixf(&mv.m[0][0]);
        g.world = d.world;
        g.view = d.view;
        g.modelView = true;
        g.quadMatrices = false;
    }
    if (!g.material || g.specular != d.specular || !Same(&g.materialValue, &d.material, sizeof(Material))) {
        ApplyMaterial(d.material, d.specular);
        g.materialValue = d.material;
        g.specular = d.specular;
        g.material = true;
    }
    if (g.ambient != (int64_t)d.ambient) {
        float c[4];
        ArgbToFloats(d.ambient, c);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, c);
        g.ambient = d.ambient;
    }
    Switch(&g.lighting, GL_LIGHTING, d.lighting);
    if (g.colorOp != (int)d.colorOp) {
        SetCombine(GL_COMBINE_RGB, GL_SOURCE0_RGB, GL_SOURCE1_RGB, d.colorOp);
        g.colorOp = (int)d.colorOp;
    }
    if (g.alphaOp != (int)d.alphaOp) {
        SetCombine(GL_COMBINE_ALPHA, GL_SOURCE0_ALPHA, GL_SOURCE1_ALPHA, d.alphaOp);
        g.alphaOp = (int)d.alphaOp;
    }
    ApplyCull(g, d.cull);
    ApplyFill(g, d.fill);
    Switch(&g.depthTest, GL_DEPTH_TEST, d.depthTest);

    BindTexture(g, d.texture);
    if (Texture* t = d.texture) {
        SamplerValues v = SamplerOf(d);
        if (d.mipFilter != TexFilter::None) {
            if (t->builtLevels < t->levels) BuildMipLevels(t);
        } else if (s.shortcuts && (v.minFilter == GL_LINEAR || v.magFilter == GL_LINEAR) &&
                   TexelsOnPixels(d, t)) {
            v.minFilter = v.magFilter = GL_NEAREST;
        }
        ApplySampler(t, v.minFilter, v.magFilter, v.wrapS, GL_REPEAT);
    }

    bool blend = d.alphaBlend, alphaTest = d.alphaTest;
    GLenum src = BlendOf(d.blendSrc), dst = BlendOf(d.blendDst);
    if (s.shortcuts && (blend || alphaTest) && d.fill == FillMode::Solid && FragmentAlphaIsOne(d)) {
        // Source-alpha blending of an opaque fragment is the fragment, and the test passes.
        if (src == GL_SRC_ALPHA && dst == GL_ONE_MINUS_SRC_ALPHA) blend = false;
        alphaTest = false;
    }
    if (blend && src == GL_ONE && dst == GL_ZERO) blend = false;
    ApplyBlend(g, blend, src, dst);
    Switch(&g.alphaTest, GL_ALPHA_TEST, alphaTest);
    float ref = (float)d.alphaRef / 255.0f;
    if (alphaTest && g.alphaRef != ref) {
        glAlphaFunc(GL_GEQUAL, ref);
        g.alphaRef = ref;
    }
    Switch(&g.dither, GL_DITHER, d.dither);

    if (g.pointerBuffer != d.stream->id) {
        g_gl.bindBuffer(GL_ARRAY_BUFFER, d.stream->id);
        glVertexPointer(3, GL_FLOAT, sizeof(Vertex), (const void*)offsetof(Vertex, x));
        glNormalPointer(GL_FLOAT, sizeof(Vertex), (const void*)offsetof(Vertex, nx));
        glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), (const void*)offsetof(Vertex, u));
        g.pointerBuffer = d.stream->id;
    }
    // Unlit vertices without a colour of their own are opaque white.
    if (!d.lighting) glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
}

}  // namespace

void DrawTrianglesNow(Device::State& s, const DrawState& d, const LightSet& ls, uint32_t lightSerial,
                      uint32_t startVertex, uint32_t triangleCount) {
    SyncTriangleStates(s, d, ls, lightSerial);
    QuadMap q;
    Box content;
    if (!s.shortcuts || !MapQuad(d, startVertex, triangleCount, &q) || !ContentBox(q, &content)) {
        glDrawArrays(GL_TRIANGLES, (GLint)startVertex, (GLsizei)(triangleCount * 3));
        return;
    }
    // Only where the picture has anything, each piece under its own scissor (inside the
    // part of the screen being redrawn, if any) -- when that saves more than the scissors
    // cost: the rasteriser takes a new scissor dearly, about as dearly as some thousands of
    // pixels.
    constexpr int64_t kPixelsAScissorCosts = 5000;
    static std::vector<Box> rects, clipped;
    ContentRects(q, content, &rects);
    const Box screen = s.clipOn ? Box{s.clip[0], kH - s.clip[1] - s.clip[3], s.clip[0] + s.clip[2], kH - s.clip[1]} : kScreen;
    auto inside = [&](const Box& b) {
        return Box{std::max(b.left, screen.left), std::max(b.top, screen.top), std::min(b.right, screen.right),
                   std::min(b.bottom, screen.bottom)};
    };
    clipped.clear();
    int64_t kept = 0;
    for (const Box& b : rects) {
        const Box c = inside(b);
        if (c.left >= c.right || c.top >= c.bottom) continue;
        clipped.push_back(c);
        kept += c.Area();
    }
    Box whole;
    QuadScreenBox(d, &whole);
    const Box all = inside(whole);
    const int64_t wholeArea = all.left < all.right && all.top < all.bottom ? all.Area() : 0;
    if (wholeArea - kept < kPixelsAScissorCosts * (int64_t)(clipped.size() + 1)) {
        glDrawArrays(GL_TRIANGLES, (GLint)startVertex, (GLsizei)(triangleCount * 3));
        return;
    }
    for (const Box& c : clipped) {
        ApplyScissor(s.gl, true, c.left, kH - c.bottom, c.right - c.left, c.bottom - c.top);
        glDrawArrays(GL_TRIANGLES, (GLint)startVertex, (GLsizei)(triangleCount * 3));
    }
}

void ClearNow(Device::State& s, uint32_t argb, float depth) {
    ApplyScissor(s.gl, s.clipOn, s.clip[0], s.clip[1], s.clip[2], s.clip[3]);
    float c[4];
    ArgbToFloats(argb, c);
    glClearColor(c[0], c[1], c[2], c[3]);
    glClearDepth(depth);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// A screen quad: orthographic pixels, no lighting, depth, culling or alpha test, source-alpha
// blending, the texture modulated by the colour, clipped by the scissor. Consecutive quads
// (a screen's texts) share this set-up; the next triangle draw gives back its own states.
void DrawQuadNow(Device::State& s, Texture* texture, const int q[8], uint32_t argb) {
    GlCache& g = s.gl;
    if (!g.quadMatrices) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kW, kH, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        g.quadMatrices = true;
        g.projection = g.modelView = false;
    }
    Switch(&g.lighting, GL_LIGHTING, false);
    Switch(&g.depthTest, GL_DEPTH_TEST, false);
    ApplyCull(g, CullMode::None);
    Switch(&g.alphaTest, GL_ALPHA_TEST, false);
    ApplyBlend(g, true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    ApplyFill(g, FillMode::Solid);
    int sx = q[4], sy = kH - q[7], sr = q[6], st = kH - q[5];
    if (s.clipOn) {
        sx = std::max(sx, s.clip[0]);
        sy = std::max(sy, s.clip[1]);
        sr = std::min(sr, s.clip[0] + s.clip[2]);
        st = std::min(st, s.clip[1] + s.clip[3]);
        if (sx >= sr || sy >= st) return;
    }
    // A quad inside its clip needs no scissor of its own: the part's scissor (or none) stays,
    // and the rasteriser is spared a change it takes dearly.
    const bool inside = q[0] >= q[4] && q[1] >= q[5] && q[0] + q[2] <= q[6] && q[1] + q[3] <= q[7];
    if (inside) ApplyScissor(g, s.clipOn, s.clip[0], s.clip[1], s.clip[2], s.clip[3]);
    else ApplyScissor(g, true, sx, sy, sr - sx, st - sy);
    if (g.combine != 0) {
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        g.combine = 0;
    }
    BindTexture(g, texture);
    // Text texels land on pixels one to one (a page's picture: its own texels' centres).
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (texture) {
        Texture* gl = texture->page ? texture->page : texture;
        ApplySampler(gl, GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
        if (texture->page) {
            u0 = (float)texture->pageX / (float)gl->width;
            v0 = (float)texture->pageY / (float)gl->height;
            u1 = (float)(texture->pageX + texture->width) / (float)gl->width;
            v1 = (float)(texture->pageY + texture->height) / (float)gl->height;
        }
    }
    glColor4ub((GLubyte)(argb >> 16), (GLubyte)(argb >> 8), (GLubyte)argb, (GLubyte)(argb >> 24));
    float x0 = (float)q[0], y0 = (float)q[1], x1 = (float)(q[0] + q[2]), y1 = (float)(q[1] + q[3]);
    glBegin(GL_QUADS);
    glTexCoord2f(u0, v0);
    glVertex2f(x0, y0);
    glTexCoord2f(u0, v1);
    glVertex2f(x0, y1);
    glTexCoord2f(u1, v1);
    glVertex2f(x1, y1);
    glTexCoord2f(u1, v0);
    glVertex2f(x1, y0);
    glEnd();
}

void FreeTexture(Texture* t, bool glAlive) {
    if (Texture* page = t->page) {
        // No recorded frame draws the picture any more: its room can take another.
        GiveRoomBack(*page->room, t->pageX, t->pageY, t->width);
        delete t;
        if (--page->pictures == 0 && page->retired) FreeTexture(page, glAlive);
        return;
    }
    delete t->room;
    if (glAlive) {
        glDeleteTextures(1, &t->id);
        // GL unbinds a deleted texture; whichever device thought it bound knows better now.
        for (Device* d : liveDevices)
            if (d->state->gl.boundTexture == t->id) d->state->gl.boundTexture = ~0u;
    }
    delete t;
}

void FreeBuffer(Device::State& s, VertexBuffer* vb, bool glAlive) {
    if (glAlive) {
        g_gl.deleteBuffers(1, &vb->id);
        // The vertex pointers went with it.
        for (Device* d : liveDevices)
            if (d->state->gl.pointerBuffer == vb->id) d->state->gl.pointerBuffer = ~0u;
    }
    (void)s;
    delete vb;
}

uint64_t NextResourceSerial() {
    static uint64_t next = 0;
    return ++next;
}

int g_liveTextures = 0, g_liveVertexBuffers = 0;
namespace {
DeviceLeftovers g_leftovers;
}  // namespace

DeviceLeftovers LeftoversAtLastDeviceRelease() { return g_leftovers; }

int LiveTextureCount() { return g_liveTextures; }

bool DeviceIsLive(const Device* device) {
    return device && std::find(liveDevices.begin(), liveDevices.end(), device) != liveDevices.end();
}

void DeleteTextureOutsideDevice(Texture* texture, bool glAlive) {
    if (!texture) return;
    // A device's undrawn frames may show it: they are drawn first.
    for (Device* d : liveDevices)
        if (RecordDraws(d->state->record, texture)) DrawRecorded(d, d->state->record.commands.size());
    FreeTexture(texture, glAlive);
}

void Device::BeginScene() { ++state->sceneDepth; }

void Device::EndScene() {
    if (state->sceneDepth > 0) --state->sceneDepth;
}

void Device::SetTransform(TransformKind kind, const Matrix& m) {
    switch (kind) {
    case TransformKind::World: state->draw.world = m; break;
    case TransformKind::View: state->draw.view = m; break;
    case TransformKind::Projection: state->draw.projection = m; break;
    }
}

Matrix Device::GetTransform(TransformKind kind) const {
    switch (kind) {
    case TransformKind::World: return state->draw.world;
    case TransformKind::View: return state->draw.view;
    case TransformKind::Projection: return state->draw.projection;
    }
    return state->draw.world;
}

void Device::SetLight(int index, const Light& light) {
    if (index < 0 || index > 7) return;
    state->lights.lights[index] = light;
    ++state->lightSerial;
}

void Device::LightEnable(int index, bool on) {
    if (index < 0 || index > 7) return;
    if (state->lights.on[index] == on) return;
    state->lights.on[index] = on;
    ++state->lightSerial;
}

bool Device::IsLightEnabled(int index) const {
    if (index < 0 || index > 7) return false;
    return state->lights.on[index];
}

void Device::SetMaterial(const Material& material) { state->draw.material = material; }
void Device::SetAmbient(uint32_t argb) { state->draw.ambient = argb; }
void Device::SetColorOp(TexOp op) { state->draw.colorOp = op; }
void Device::SetAlphaOp(TexOp op) { state->draw.alphaOp = op; }
TexOp Device::GetColorOp() const { return state->draw.colorOp; }
TexOp Device::GetAlphaOp() const { return state->draw.alphaOp; }
void Device::SetMinFilter(TexFilter f) { state->draw.minFilter = f; }
void Device::SetMagFilter(TexFilter f) { state->draw.magFilter = f; }
void Device::SetMipFilter(TexFilter f) { state->draw.mipFilter = f; }
TexFilter Device::GetMipFilter() const { return state->draw.mipFilter; }
void Device::SetAddressUClamp(bool clamp) { state->draw.clampU = clamp; }
void Device::SetCullMode(CullMode mode) { state->draw.cull = mode; }
void Device::SetFillMode(FillMode mode) { state->draw.fill = mode; }
void Device::SetDepthTest(bool on) { state->draw.depthTest = on; }
bool Device::GetDepthTest() const { return state->draw.depthTest; }
void Device::SetAlphaBlend(bool on) { state->draw.alphaBlend = on; }
bool Device::GetAlphaBlend() const { return state->draw.alphaBlend; }

void Device::SetBlendFactors(BlendFactor src, BlendFactor dst) {
    state->draw.blendSrc = src;
    state->draw.blendDst = dst;
}

void Device::SetAlphaTest(bool on) { state->draw.alphaTest = on; }
void Device::SetAlphaRef(uint8_t ref) { state->draw.alphaRef = ref; }
void Device::SetLighting(bool on) { state->draw.lighting = on; }
void Device::SetSpecular(bool on) { state->draw.specular = on; }
void Device::SetDither(bool on) { state->draw.dither = on; }
void Device::SetTexture(Texture* texture) { state->draw.texture = texture; }
Texture* Device::GetTexture() const { return state->draw.texture; }

VertexBuffer* Device::CreateVertexBuffer(const Vertex* vertices, uint32_t count) {
    if (!Use(this)) return nullptr;
    VertexBuffer* vb = new VertexBuffer;
    vb->serial = NextResourceSerial();
    vb->count = vertices ? count : 0;
    if (vertices && count <= 6) vb->copy.assign(vertices, vertices + count);
    g_gl.genBuffers(1, &vb->id);
    g_gl.bindBuffer(GL_ARRAY_BUFFER, vb->id);
    g_gl.bufferData(GL_ARRAY_BUFFER, (GLsizeiptr)((size_t)vb->count * sizeof(Vertex)), vertices,
                    GL_STATIC_DRAW);
    // The vertex pointers still name the buffer they were set from.
    return vb;
}

void Device::SetStreamSource(VertexBuffer* vb) { state->draw.stream = vb; }

int Device::MaxTextureWidth() const { return state->maxTextureSize; }
int Device::MaxTextureHeight() const { return state->maxTextureSize; }

void Device::SetPixelShortcuts(bool on) { state->shortcuts = on; }

int Device::SceneDepth() const { return state->sceneDepth; }

namespace {

bool MakeOffscreenBuffer(Device::State* s) {
    g_gl.genRenderbuffers(1, &s->colorBuffer);
    g_gl.bindRenderbuffer(GL_RENDERBUFFER, s->colorBuffer);
    g_gl.renderbufferStorage(GL_RENDERBUFFER, kColorFormat, kW, kH);
    g_gl.genRenderbuffers(1, &s->depthBuffer);
    g_gl.bindRenderbuffer(GL_RENDERBUFFER, s->depthBuffer);
    g_gl.renderbufferStorage(GL_RENDERBUFFER, kDepthFormat, kW, kH);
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
        s->fbo = s->colorBuffer = s->depthBuffer = 0;
    }
    return complete;
}

}  // namespace

Device* CreateDevice() {
    unsigned serial = GameGlContextSerial();
    if (!GameGlContextAlive(serial)) return nullptr;
    // The software rasteriser keeps every texture in the heap. Large blocks get pages of
    // their own, returned to the system when freed: without this the C library raises its
    // threshold for that after the first such free, and a screen's art, once gone, leaves
    // its room held in the heap under the next screen's (some ten megabytes over a match).
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    if (!LoadGlApi()) {
        SDL_Log("graphics: OpenGL lacks framebuffer objects or vertex buffers");
        return nullptr;
    }
    Device::State* s = new Device::State;
    s->contextSerial = serial;
    s->backBufferKept = BackBufferKeptOneToOne();
    if (s->backBufferKept) {
        s->picture = std::make_unique<WindowPicture>(GameSdlWindow(), kW, kH);
        if (s->picture->Ready())
            s->backBufferKept = false;
        else
            s->picture.reset();
    }
    s->direct = s->backBufferKept;
    if (!MakeOffscreenBuffer(s)) {
        delete s;
        return nullptr;
    }
    currentDevice = nullptr;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &s->maxTextureSize);

    // The states of a freshly made device of the original API: lighting and depth test on,
    // counter-clockwise culling, no blending or alpha test, point filtering without mips,
    // wrapped addressing, no lights, no ambient light.
    s->draw.world = s->draw.view = s->draw.projection = MatrixIdentity();
    for (Light& l : s->lights.lights) {
        l = Light{};
        l.type = LightType::Directional;
        l.direction = {0.0f, 0.0f, 1.0f};
    }
    s->draw.material = Material{};
    s->draw.material.diffuse = {1.0f, 1.0f, 1.0f, 1.0f};

    Device* d = new Device;
    d->state = s;
    liveDevices.push_back(d);
    Use(d);
    return d;
}

void ReleaseDevice(Device* device) {
    if (!device) return;
    Device::State* s = device->state;
    liveDevices.erase(std::remove(liveDevices.begin(), liveDevices.end(), device), liveDevices.end());
    if (s) {
        bool alive = Alive(*s);
        // A text page stays as long as the pictures in it (a font released after the device).
        RetireQuadPages(*s, alive);
        // Undrawn frames are dropped; what they kept alive goes with them.
        for (const Record::Deferred& d : s->record.deferred) {
            if (d.texture) FreeTexture(d.texture, alive);
            if (d.buffer) FreeBuffer(*s, d.buffer, alive);
        }
        if (alive) {
            if (currentDevice == device) {
                g_gl.bindFramebuffer(GL_FRAMEBUFFER, 0);
                currentDevice = nullptr;
            }
            g_gl.deleteFramebuffers(1, &s->fbo);
            g_gl.deleteRenderbuffers(1, &s->colorBuffer);
            g_gl.deleteRenderbuffers(1, &s->depthBuffer);
        }
        FreePrefixBuffers(s->prefix, alive);
        // Without the context the window may be gone, and its display with it.
        if (!alive) (void)s->picture.release();
    }
    if (currentDevice == device) currentDevice = nullptr;
    delete s;
    delete device;
    g_leftovers = {g_liveTextures, g_liveVertexBuffers};
}
