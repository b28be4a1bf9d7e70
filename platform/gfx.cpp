// The graphics device over OpenGL's fixed-function pipeline: the game draws into an
// 800 by 600 offscreen framebuffer, which a show scales into the window (or, on a software
// rasteriser showing it one to one, reads back only its changed parts and hands them to X,
// or copies them into the window's back buffer, which keeps the rest). Setters only keep
// the device's states; a draw hands GL whatever differs from what GL already has. With
// pixels off, clears, draws and presents are recorded instead and drawn only when a read of
// the frame needs them.
#include "platform/gfx.h"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/clock.h"
#include "platform/gfx_internal.h"
#include "platform/gl_window.h"
#include "platform/trace.h"
#include "platform/window.h"
#include "platform/x11_picture.h"

GlApi g_gl;

namespace {

constexpr int kW = Device::kWidth;
constexpr int kH = Device::kHeight;
// The offscreen framebuffer's formats.
constexpr GLenum kColorFormat = GL_RGBA8, kDepthFormat = GL_DEPTH_COMPONENT16;
// A presented frame waits for the next frame's start to be shown, unless none was shown for
// this long (almost two frames).
constexpr uint32_t kShowAtOnceAfterMs = 40;

// Everything a triangle-list draw depends on, as the game set it.
struct DrawState {
    Matrix world, view, projection;
    Material material;
    bool lighting = true;
    bool specular = false;
    TexOp colorOp = TexOp::Modulate, alphaOp = TexOp::SelectTexture;
    TexFilter minFilter = TexFilter::Point, magFilter = TexFilter::Point, mipFilter = TexFilter::None;
    bool clampU = false;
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

struct LightSet {
    Light lights[8];
    bool on[8] = {};
};

// What the GL context was last given by this device; `known` false means nothing is.
struct GlCache {
    bool known = false;
    bool projection = false, modelView = false, lightPositions = false, material = false;
    bool quadMatrices = false;  // the screen quads' orthographic projection and identity
    Matrix projectionValue, world, view, lightView;
    uint32_t lightSerial = 0, lightPositionSerial = 0;
    bool lightsKnown = false;
    LightSet lights;
    Material materialValue;
    bool specular = false;
    int64_t ambient = -1;
    int lighting = -1, depthTest = -1, blend = -1, alphaTest = -1, dither = -1, scissor = -1;
    int textureOn = -1, cull = -1, fill = -1, colorOp = -1, alphaOp = -1;
    int combine = -1;  // texture environment: 1 the combiner of the device, 0 the quads' modulate
    GLenum blendSrc = 0xffff, blendDst = 0xffff;
    float alphaRef = -1.0f;
    GLuint boundTexture = ~0u, pointerBuffer = ~0u;
    int scissorBox[4] = {-1, -1, -1, -1};
};

// One recorded step of an undrawn frame.
struct Command {
    enum Kind : uint8_t { Clear, Triangles, Quad } kind;
    uint64_t serial;      // counts every command the device recorded
    uint32_t lightIndex;  // Triangles: the lights in force, in Record::lights
    uint32_t a = 0, b = 0;  // Clear: colour; Triangles: start vertex, triangle count
    float depth = 1.0f;
    DrawState state;  // Triangles
    Texture* texture = nullptr;  // Quad
    int quad[8] = {};            // Quad: x, y, w, h, clip left, top, right, bottom
    // What the command showed as, to tell an unchanged command from a changed one: the
    // serials of its texture and buffer, and the pixels it can touch (made at present time).
    uint64_t textureSerial = 0, streamSerial = 0;
    int box[4] = {0, 0, 0, 0};  // left, top, right, bottom pixel edges, y down
};

struct Record {
    std::vector<Command> commands;
    size_t presented = 0;  // the first `presented` commands end with the last Present
    struct Lights {
        uint32_t serial;
        LightSet set;
    };
    std::vector<Lights> lights;
    uint64_t nextSerial = 0;
    // Released while recorded commands may still draw them: freed once those are gone.
    struct Deferred {
        uint64_t serial;  // commands before this one may use it
        Texture* texture;
        VertexBuffer* buffer;
    };
    std::vector<Deferred> deferred;
};

// Pixel rectangles, y down.
struct Box {
    int left, top, right, bottom;
    int64_t Area() const { return (int64_t)(right - left) * (bottom - top); }
};

constexpr Box kScreen = {0, 0, kW, kH};

// A frame's undrawn commands are drawn anyway once this many pile up without a clear.
constexpr size_t kMaxRecordedCommands = 20000;

}  // namespace

// The last frame drawn with pixels on, as commands: the next one redraws only where it differs.
struct ShownFrame {
    bool valid = false;  // the framebuffer holds exactly what these commands draw
    std::vector<Command> commands;
    std::vector<Record::Lights> lights;
};

// The picture of a frame's first commands alone (its clear and the layers that stay still),
// over the whole screen, in buffers of the framebuffer's own formats. A frame that begins
// with the same commands starts each part it redraws from a copy of it, which the rasteriser
// makes at the cost of a memory copy, and draws only the commands after them: the layers
// under whatever moves are not shaded again every frame.
struct PrefixPicture {
    GLuint fbo = 0, color = 0, depth = 0;
    bool failed = false;      // the buffers cannot be made: frames are drawn as before
    bool valid = false;       // the buffers hold what `commands` draw
    std::vector<Command> commands;
    std::vector<Record::Lights> lights;
    size_t lastSame = 0;      // the frame before: how many of its first commands were unchanged
    int copies = 0;           // parts started from it so far (for tests)
};

struct Device::State {
    unsigned contextSerial = 0;
    GLuint fbo = 0, colorBuffer = 0, depthBuffer = 0;
    // The window's back buffer keeps what was last shown in it (a software rasteriser's swap
    // copies it out and keeps it) and shows the picture one to one. Frames drawn whole are
    // then drawn straight into it (`direct`): that saves copying the whole picture every
    // frame. Frames redrawn in parts are drawn into the offscreen buffer, each part started
    // from the kept picture of the still layers (which cannot be copied back into the
    // window's buffer as memory: it keeps its rows the other way up, its colour as sRGB),
    // and a show copies only the parts drawn since into the window's buffer. Each way is
    // taken once the frames have been drawn that way for a while (a switch redraws one whole).
    bool backBufferKept = false;
    bool direct = false;
    // Better still, on X: the changed parts are read back (a memory copy for the rasteriser)
    // and handed to X, and the window is never swapped, so nothing is copied into the
    // window's buffer at all. Then `backBufferKept` is false.
    std::unique_ptr<WindowPicture> picture;
    unsigned exposures = 0;  // the window's exposures seen at the last show
    int wholeRun = 0, partsRun = 0;  // the last frames drawn whole, or in parts, in a row
    std::vector<Box> unshown;  // drawn since the last show
    bool unshownAll = true;    // or all of it
    int shownSize[2] = {0, 0};  // the drawable's size at the last show
    bool frameQueued = false;  // presented, to be shown when the next frame begins
    bool everShown = false;
    uint32_t lastShownMs = 0;
    int maxTextureSize = 0;
    int sceneDepth = 0;
    bool pixelsOn = true;
    bool shortcuts = true;

    DrawState draw;
    LightSet lights;
    uint32_t lightSerial = 1;  // changes whenever a light or its switch does

    GlCache gl;
    // The pages that hold screen-quad pictures (the texts), in the order they were made:
    // a new picture takes the first room it fits in.
    std::vector<Texture*> quadPages;
    uint64_t presents = 0;
    Record record;
    ShownFrame shown;
    PrefixPicture prefix;
    // While a frame is redrawn in parts, the part's scissor (GL's pixels, y up).
    bool clipOn = false;
    int clip[4] = {0, 0, 0, 0};
};

// A page's room: shelves stacked from the top, each as tall as the pictures it takes
// (rounded up to 8 rows, so a font's lines share one), with the stretches still free in it.
// A picture freed gives its stretch back; a shelf left empty joins the empty ones beside it
// and can be cut to any smaller height again, so the texts of a long run, coming and going,
// keep reusing the same few pages.
struct QuadPageRoom {
    struct Stretch {
        int x, width;
    };
    struct Shelf {
        int y, rows;
        std::vector<Stretch> free;  // by x, never touching each other
    };
    std::vector<Shelf> shelves;  // by y, from 0 up to usedRows without a gap
    int usedRows = 0;
};

namespace {

bool Alive(const Device::State& s) { return GameGlContextAlive(s.contextSerial); }

std::vector<Device*> liveDevices;

// The device whose framebuffer the GL context holds. The game makes one device, but tests
// may make several on one context: a device that finds another one current forgets what
// it knew of the context's states and binds its own framebuffer.
const Device* currentDevice = nullptr;
void ApplyFixedStates(Device::State& s);

bool Use(const Device* d) {
    Device::State& s = *d->state;
    if (!Alive(s)) return false;
    if (currentDevice != d) {
        currentDevice = d;
        ApplyFixedStates(s);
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

bool Same(const void* a, const void* b, size_t n) { return memcmp(a, b, n) == 0; }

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

void ApplyScissor(GlCache& g, bool on, int x, int y, int w, int h) {
    Switch(&g.scissor, GL_SCISSOR_TEST, on);
    if (!on) return;
    int box[4] = {x, y, w, h};
    if (!Same(box, g.scissorBox, sizeof box)) {
        glScissor(x, y, w, h);
        memcpy(g.scissorBox, box, sizeof box);
    }
}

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

// An object point through the combined matrix to the screen (pixels, y down; pixel centres
// at k + 0.5). Returns the clip w: the point is in front of the eye only when it is above 0,
// and sx, sy are set only then.
float ToScreen(const Matrix& m, float x, float y, float z, float* sx, float* sy) {
    const float cx = x * m.m[0][0] + y * m.m[1][0] + z * m.m[2][0] + m.m[3][0];
    const float cy = x * m.m[0][1] + y * m.m[1][1] + z * m.m[2][1] + m.m[3][1];
    const float cw = x * m.m[0][3] + y * m.m[1][3] + z * m.m[2][3] + m.m[3][3];
    if (cw > 0.0f) {
        *sx = (cx / cw + 1.0f) * (kW / 2.0f);
        *sy = (1.0f - cy / cw) * (kH / 2.0f);
    }
    return cw;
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

// ---- Drawing only where a picture shows anything ------------------------------------------

// A sprite's quad as the screen sees it: texel (tx, ty) of its texture lies at object point
// origin + tx * ex + ty * ey, and `clip` takes object points to clip space.
struct QuadMap {
    Vec3 origin, ex, ey;
    Matrix clip;
    const Texture* texture;
};

// Whether the draw is one whole sprite quad whose fragments fail the alpha test wherever its
// texture has nothing (alpha 0 all around): there neither colour nor depth changes, so the
// draw may leave such places out. The texture is read at its top level only, its alpha
// reaching the fragment, and the quad spans at most one repeat of it.
bool LayQuad(const DrawState& d, QuadMap* q);

bool MapQuad(const DrawState& d, uint32_t start, uint32_t count, QuadMap* q) {
    const Texture* t = d.texture;
    if (!t || t->cells.empty() || !d.alphaTest || d.alphaRef == 0 || d.fill != FillMode::Solid) return false;
    if (d.alphaOp != TexOp::Modulate && d.alphaOp != TexOp::SelectTexture) return false;
    if (d.mipFilter != TexFilter::None && t->levels > 1) return false;
    if (start != 0 || count != 2) return false;
    return LayQuad(d, q);
}

// The texel-to-object map of a whole quad (two triangles, six kept vertices) that spans at
// most one repeat of its flat, evenly laid texture.
bool LayQuad(const DrawState& d, QuadMap* q) {
    const Texture* t = d.texture;
    if (!t || !d.stream || d.stream->copy.size() != 6) return false;
    const std::vector<Vertex>& v = d.stream->copy;
    constexpr float kEps = 1e-4f;
    float umin = v[0].u, umax = v[0].u, vmin = v[0].v, vmax = v[0].v;
    for (const Vertex& p : v) {
        umin = std::min(umin, p.u);
        umax = std::max(umax, p.u);
        vmin = std::min(vmin, p.v);
        vmax = std::max(vmax, p.v);
    }
    const float ku = std::floor(umin + kEps), kv = std::floor(vmin + kEps);
    if (umax > ku + 1.0f + kEps || vmax > kv + 1.0f + kEps) return false;
    if (d.clampU && ku != 0.0f) return false;  // clamped reads outside 0..1 repeat the edge
    float tx[6], ty[6];
    for (int i = 0; i < 6; ++i) {
        tx[i] = (v[i].u - ku) * (float)t->width;
        ty[i] = (v[i].v - kv) * (float)t->height;
    }
    // The affine map from texels to the object, from the first triangle.
    const float a = tx[1] - tx[0], b = tx[2] - tx[0], c = ty[1] - ty[0], e = ty[2] - ty[0];
    const float det = a * e - b * c;
    if (std::fabs(det) < 1e-3f) return false;
    const Vec3 p0 = {v[0].x, v[0].y, v[0].z};
    const Vec3 e1 = {v[1].x - p0.x, v[1].y - p0.y, v[1].z - p0.z}, e2 = {v[2].x - p0.x, v[2].y - p0.y, v[2].z - p0.z};
    // [ex ey] = [e1 e2] * inverse([[a b] [c e]])
    q->ex = {(e1.x * e - e2.x * c) / det, (e1.y * e - e2.y * c) / det, (e1.z * e - e2.z * c) / det};
    q->ey = {(e2.x * a - e1.x * b) / det, (e2.y * a - e1.y * b) / det, (e2.z * a - e1.z * b) / det};
    q->origin = {p0.x - tx[0] * q->ex.x - ty[0] * q->ey.x, p0.y - tx[0] * q->ex.y - ty[0] * q->ey.y,
                 p0.z - tx[0] * q->ex.z - ty[0] * q->ey.z};
    // Every corner on that map: a flat quad with its texture laid on evenly.
    float extent = 0.0f;
    for (const Vertex& p : v) extent = std::max({extent, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    for (int i = 3; i < 6; ++i) {
        const float x = q->origin.x + tx[i] * q->ex.x + ty[i] * q->ey.x;
        const float y = q->origin.y + tx[i] * q->ex.y + ty[i] * q->ey.y;
        const float z = q->origin.z + tx[i] * q->ex.z + ty[i] * q->ey.z;
        const float tol = 1e-4f * (1.0f + extent);
        if (std::fabs(x - v[i].x) > tol || std::fabs(y - v[i].y) > tol || std::fabs(z - v[i].z) > tol) return false;
    }
    q->clip = MatrixMultiply(MatrixMultiply(d.world, d.view), d.projection);
    q->texture = t;
    return true;
}

// Texel (tx, ty) on the screen (pixels, y down); false behind the eye.
bool ProjectTexel(const QuadMap& q, float tx, float ty, float* sx, float* sy) {
    const float x = q.origin.x + tx * q.ex.x + ty * q.ey.x, y = q.origin.y + tx * q.ex.y + ty * q.ey.y,
                z = q.origin.z + tx * q.ex.z + ty * q.ey.z;
    return ToScreen(q.clip, x, y, z, sx, sy) > 1e-6f;
}

Box ClampToScreen(Box b) {
    b = {std::max(b.left, 0), std::max(b.top, 0), std::min(b.right, kW), std::min(b.bottom, kH)};
    if (b.left >= b.right || b.top >= b.bottom) return {0, 0, 0, 0};
    return b;
}

// The pixels that can show any of the picture: the screen box of its filled cells, a pixel
// wider all round for the rasteriser's rounding. False when a corner is behind the eye.
bool ContentBox(const QuadMap& q, Box* box) {
    const Texture& t = *q.texture;
    if (t.contentHull.empty()) {
        *box = {0, 0, 0, 0};
        return true;
    }
    // The hull's corners: a flat picture's image of a convex outline is the convex outline of
    // its corners' images.
    float l = 1e9f, tp = 1e9f, r = -1e9f, bt = -1e9f;
    for (const auto& [tx, ty] : t.contentHull) {
        float sx = 0.0f, sy = 0.0f;  // written whenever the projection succeeds (-O3 cannot tell)
        if (!ProjectTexel(q, tx, ty, &sx, &sy)) return false;
        l = std::min(l, sx);
        r = std::max(r, sx);
        tp = std::min(tp, sy);
        bt = std::max(bt, sy);
    }
    *box = ClampToScreen({(int)std::floor(l) - 1, (int)std::floor(tp) - 1, (int)std::ceil(r) + 1, (int)std::ceil(bt) + 1});
    return true;
}

// The rectangles a sprite quad is drawn in, together covering every pixel that can show
// any of its picture and never one pixel twice. A quad lying square on the screen (texture
// rows along pixel rows) is cut along its cells: a band of cells a rectangle per run of
// filled cells, bands alike merged. Any other quad: its content box alone.
constexpr size_t kMaxContentRects = 48;

void ContentRects(const QuadMap& q, const Box& contentBox, std::vector<Box>* rects) {
    rects->clear();
    const Texture& t = *q.texture;
    constexpr int c = Texture::kContentCell;
    float ox, oy, ux, uy, vx, vy, wx, wy;
    const float w = (float)t.width, h = (float)t.height;
    if (!ProjectTexel(q, 0, 0, &ox, &oy) || !ProjectTexel(q, w, 0, &ux, &uy) || !ProjectTexel(q, 0, h, &vx, &vy) ||
        !ProjectTexel(q, w, h, &wx, &wy)) {
        rects->push_back(contentBox);
        return;
    }
    // Square on the screen and without perspective: x follows texel columns alone, y texel
    // rows alone, evenly.
    constexpr float kSquare = 0.01f;
    const bool square = std::fabs(uy - oy) < kSquare && std::fabs(vx - ox) < kSquare &&
                        std::fabs(wx - (ux + vx - ox)) < kSquare && std::fabs(wy - (uy + vy - oy)) < kSquare;
    if (!square) {
        rects->push_back(contentBox);
        return;
    }
    // A pixel belongs to the band or run its centre falls in; bands and runs share their
    // edges exactly, so none overlap.
    auto edge = [](float a) { return (int)std::ceil(a - 0.5f); };
    auto span = [&](float from, float to, int* lo, int* hi) {
        *lo = edge(std::min(from, to));
        *hi = edge(std::max(from, to));
    };
    const float dx = (ux - ox) / w, dy = (vy - oy) / h;
    std::vector<std::pair<int, int>> runs, lastRuns;
    for (int j = t.contentCells[1]; j < t.contentCells[3]; ++j) {
        int top, bottom;
        span(oy + dy * (float)(j * c), oy + dy * (float)std::min((j + 1) * c, t.height), &top, &bottom);
        runs.clear();
        const uint8_t* row = &t.cells[(size_t)j * (size_t)t.cellsX];
        for (int i = t.contentCells[0]; i < t.contentCells[2];) {
            if (!row[i]) {
                ++i;
                continue;
            }
            int k = i;
            while (k < t.contentCells[2] && row[k]) ++k;
            int left, right;
            span(ox + dx * (float)(i * c), ox + dx * (float)std::min(k * c, t.width), &left, &right);
            runs.emplace_back(left, right);
            i = k;
        }
        // A band like the one before it (and meeting it) extends that one's rectangles.
        const size_t first = rects->size() - lastRuns.size();
        bool extends = !runs.empty() && runs == lastRuns;
        for (size_t k = 0; extends && k < runs.size(); ++k) {
            Box& b = (*rects)[first + k];
            extends = dy > 0 ? b.bottom == top : b.top == bottom;
        }
        if (extends) {
            for (size_t k = 0; k < runs.size(); ++k) {
                Box& b = (*rects)[first + k];
                if (dy > 0) b.bottom = bottom;
                else b.top = top;
            }
        } else {
            for (const auto& [left, right] : runs) rects->push_back({left, top, right, bottom});
        }
        lastRuns = runs;
        if (rects->size() > kMaxContentRects) {
            rects->assign(1, contentBox);
            return;
        }
    }
    // A pixel wider on every side that meets no other rectangle: an edge that falls on a
    // pixel centre may go either way in the rounding, and beyond such an edge the picture
    // is empty or the quad ends, so the extra pixel can only add what the rounding left out.
    auto meets = [](const Box& a, const Box& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    std::vector<Box>& r = *rects;
    for (size_t i = 0; i < r.size(); ++i) {
        const Box sides[4] = {{r[i].left - 1, r[i].top, r[i].left, r[i].bottom},
                              {r[i].right, r[i].top, r[i].right + 1, r[i].bottom},
                              {r[i].left, r[i].top - 1, r[i].right, r[i].top},
                              {r[i].left, r[i].bottom, r[i].right, r[i].bottom + 1}};
        bool free[4] = {true, true, true, true};
        for (size_t k = 0; k < r.size(); ++k)
            for (int e = 0; e < 4 && k != i; ++e) free[e] = free[e] && !meets(sides[e], r[k]);
        r[i].left -= free[0];
        r[i].right += free[1];
        r[i].top -= free[2];
        r[i].bottom += free[3];
    }
    // Kept inside the screen.
    size_t kept = 0;
    int64_t area = 0;
    for (Box& b : r) {
        const Box clamped = ClampToScreen(b);
        if (clamped.Area() > 0) {
            r[kept++] = clamped;
            area += clamped.Area();
        }
    }
    r.resize(kept);
    // Every draw costs the rasteriser its set-up: pieces must save more pixels than that.
    constexpr int64_t kPixelsADrawCosts = 3000;
    if (r.size() > 1 && contentBox.Area() - area < (int64_t)(r.size() - 1) * kPixelsADrawCosts) r.assign(1, contentBox);
}

// The screen box of a small buffer's projected corners (the whole screen when a corner is
// behind the eye or the buffer keeps no vertices).
bool QuadScreenBox(const DrawState& d, Box* box) {
    *box = kScreen;
    if (!d.stream || d.stream->copy.empty()) return false;
    const Matrix m = MatrixMultiply(MatrixMultiply(d.world, d.view), d.projection);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vertex& p : d.stream->copy) {
        float sx = 0.0f, sy = 0.0f;  // as above
        if (!(ToScreen(m, p.x, p.y, p.z, &sx, &sy) > 1e-6f)) return false;  // behind the eye: clipping decides
        x0 = std::min(x0, sx);
        x1 = std::max(x1, sx);
        y0 = std::min(y0, sy);
        y1 = std::max(y1, sy);
    }
    // A pixel of margin for the rasteriser's rounding.
    *box = ClampToScreen({(int)std::floor(x0) - 1, (int)std::floor(y0) - 1, (int)std::ceil(x1) + 1, (int)std::ceil(y1) + 1});
    return true;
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

// ---- The record of undrawn frames ----------------------------------------------------------

Command& NewCommand(Device::State& s, Command::Kind kind) {
    Record& r = s.record;
    r.commands.emplace_back();
    Command& c = r.commands.back();
    c.kind = kind;
    c.serial = r.nextSerial++;
    c.lightIndex = r.lights.empty() ? 0 : (uint32_t)r.lights.size() - 1;
    return c;
}

void FreeTexture(Texture* t, bool glAlive);
void FreeBuffer(Device::State& s, VertexBuffer* vb, bool glAlive);
void GiveRoomBack(QuadPageRoom& room, int x, int y, int w);
void FreeSpareQuadPages(Device::State& s);
// Whether a recorded command draws the texture (a page's picture counts by itself).
bool RecordDraws(const Record& r, const Texture* texture);

// Frees what was released once no recorded command before its release remains.
void FreeDeferred(Device::State& s) {
    Record& r = s.record;
    if (r.deferred.empty()) return;
    uint64_t oldest = r.commands.empty() ? r.nextSerial : r.commands.front().serial;
    bool alive = Alive(s);
    size_t kept = 0;
    for (const Record::Deferred& d : r.deferred) {
        if (d.serial <= oldest) {
            if (d.texture) FreeTexture(d.texture, alive);
            if (d.buffer) FreeBuffer(s, d.buffer, alive);
        } else {
            r.deferred[kept++] = d;
        }
    }
    r.deferred.resize(kept);
}

// Forgets the first n commands and the light sets only they used.
void DropCommands(Device::State& s, size_t n) {
    Record& r = s.record;
    if (n == 0) return;
    r.commands.erase(r.commands.begin(), r.commands.begin() + (ptrdiff_t)n);
    r.presented = r.presented > n ? r.presented - n : 0;
    if (r.commands.empty()) {
        r.lights.clear();
    } else {
        size_t firstLight = r.commands.front().lightIndex;
        if (firstLight > 0 && firstLight <= r.lights.size()) {
            r.lights.erase(r.lights.begin(), r.lights.begin() + (ptrdiff_t)firstLight);
            for (Command& c : r.commands) c.lightIndex -= (uint32_t)firstLight;
        }
    }
    FreeDeferred(s);
}

// Draws recorded commands from..n-1 into the framebuffer (the context is the device's).
void DrawCommands(Device::State& s, size_t from, size_t n) {
    Record& r = s.record;
    for (size_t i = from; i < n; ++i) {
        const Command& c = r.commands[i];
        switch (c.kind) {
        case Command::Clear: ClearNow(s, c.a, c.depth); break;
        case Command::Triangles: {
            // Redrawing a part, a draw that cannot reach it is left out (each draw takes its
            // states whole, so nothing later depends on this one having been made).
            if (s.clipOn && (c.box[0] >= s.clip[0] + s.clip[2] || c.box[2] <= s.clip[0] ||
                             kH - c.box[3] >= s.clip[1] + s.clip[3] || kH - c.box[1] <= s.clip[1]))
                break;
            const Record::Lights& l = r.lights[c.lightIndex];
            DrawTrianglesNow(s, c.state, l.set, l.serial, c.a, c.b);
            break;
        }
        case Command::Quad: DrawQuadNow(s, c.texture, c.quad, c.a); break;
        }
    }
}

// Draws the first n recorded commands and forgets them.
void DrawRecorded(Device* d, size_t n) {
    Device::State& s = *d->state;
    n = std::min(n, s.record.commands.size());
    if (n == 0) return;
    if (Use(d)) DrawCommands(s, 0, n);
    // The framebuffer no longer holds just the last frame drawn in full.
    s.shown.valid = false;
    s.unshownAll = true;
    DropCommands(s, n);
}

// ---- Redrawing only what changed ----------------------------------------------------------

// The pixels a command can touch, as far as can be told cheaply: a quad's clipped rectangle,
// a small buffer's projected corners; anything else may touch any pixel.
Box BoxOf(const Command& c) {
    switch (c.kind) {
    case Command::Clear: return kScreen;
    case Command::Quad: {
        Box b = {std::max(c.quad[0], c.quad[4]), std::max(c.quad[1], c.quad[5]),
                 std::min(c.quad[0] + c.quad[2], c.quad[6]), std::min(c.quad[1] + c.quad[3], c.quad[7])};
        if (b.left >= b.right || b.top >= b.bottom) return {0, 0, 0, 0};
        return b;
    }
    case Command::Triangles: break;
    }
    const DrawState& d = c.state;
    if (!d.stream || d.stream->copy.empty()) return kScreen;
    // A sprite touches only the pixels where its picture has anything.
    QuadMap q;
    Box content;
    if (MapQuad(d, c.a, c.b, &q) && ContentBox(q, &content)) return content;
    Box b;
    QuadScreenBox(d, &b);
    return b;
}

bool SameMatrix(const Matrix& a, const Matrix& b) { return Same(&a, &b, sizeof(Matrix)); }

bool SameDrawState(const DrawState& a, const DrawState& b) {
    return SameMatrix(a.world, b.world) && SameMatrix(a.view, b.view) && SameMatrix(a.projection, b.projection) &&
           Same(&a.material, &b.material, sizeof(Material)) && a.lighting == b.lighting &&
           a.specular == b.specular && a.colorOp == b.colorOp && a.alphaOp == b.alphaOp &&
           a.minFilter == b.minFilter && a.magFilter == b.magFilter && a.mipFilter == b.mipFilter &&
           a.clampU == b.clampU && a.cull == b.cull && a.fill == b.fill && a.depthTest == b.depthTest &&
           a.alphaBlend == b.alphaBlend && a.blendSrc == b.blendSrc && a.blendDst == b.blendDst &&
           a.alphaTest == b.alphaTest && a.alphaRef == b.alphaRef && a.dither == b.dither &&
           a.ambient == b.ambient;
}

bool SameLights(const LightSet& a, const LightSet& b) {
    for (int i = 0; i < 8; ++i) {
        if (a.on[i] != b.on[i]) return false;
        if (a.on[i] && !Same(&a.lights[i], &b.lights[i], sizeof(Light))) return false;
    }
    return true;
}

// Whether two commands draw the same pixels (textures and buffers never change their
// contents, so the same serials mean the same pictures).
bool SameCommand(const Command& a, const std::vector<Record::Lights>& aLights, const Command& b,
                 const std::vector<Record::Lights>& bLights) {
    if (a.kind != b.kind || a.a != b.a || a.b != b.b) return false;
    switch (a.kind) {
    case Command::Clear: return a.depth == b.depth;
    case Command::Quad: return a.textureSerial == b.textureSerial && Same(a.quad, b.quad, sizeof a.quad);
    case Command::Triangles:
        return a.textureSerial == b.textureSerial && a.streamSerial == b.streamSerial &&
               SameDrawState(a.state, b.state) &&
               (!a.state.lighting || SameLights(aLights[a.lightIndex].set, bLights[b.lightIndex].set));
    }
    return false;
}

bool Overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

Box Union(const Box& a, const Box& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// The parts of the screen where the first n commands draw something else than the frame
// on show; false when the whole frame must be drawn. An empty list: nothing changed.
// *same is how many of the first commands are unchanged.
bool ChangedParts(const ShownFrame& shown, const Record& r, size_t n, std::vector<Box>* parts, size_t* same) {
    parts->clear();
    *same = 0;
    // Frames that start from a clear depend on nothing drawn before them.
    if (!shown.valid || shown.commands.size() != n || n == 0) return false;
    if (shown.commands[0].kind != Command::Clear || r.commands[0].kind != Command::Clear) return false;
    auto add = [&](Box b) {
        if (b.Area() <= 0) return;
        // Parts that meet become one; what they join may meet others in turn.
        for (bool merged = true; merged;) {
            merged = false;
            for (size_t i = 0; i < parts->size(); ++i) {
                if (Overlap((*parts)[i], b)) {
                    b = Union((*parts)[i], b);
                    parts->erase(parts->begin() + (ptrdiff_t)i);
                    merged = true;
                    break;
                }
            }
        }
        parts->push_back(b);
    };
    bool allSame = true;
    for (size_t i = 0; i < n; ++i) {
        const Command& was = shown.commands[i];
        const Command& now = r.commands[i];
        if (SameCommand(was, shown.lights, now, r.lights)) {
            *same += allSame;
            continue;
        }
        allSame = false;
        add({was.box[0], was.box[1], was.box[2], was.box[3]});
        add({now.box[0], now.box[1], now.box[2], now.box[3]});
    }
    // Many small parts or most of the screen: one pass over everything costs less.
    int64_t area = 0;
    for (const Box& b : *parts) area += b.Area();
    return parts->size() <= 8 && area * 10 < kScreen.Area() * 6;
}

// ---- The picture of a frame's unchanged first commands -------------------------------------

GLuint TargetFbo(const Device::State& s) { return s.direct ? 0 : s.fbo; }
void BindTarget(const Device::State& s) { g_gl.bindFramebuffer(GL_FRAMEBUFFER, TargetFbo(s)); }

void FreePrefixBuffers(PrefixPicture& p, bool glAlive) {
    if (glAlive && p.fbo) {
        g_gl.deleteFramebuffers(1, &p.fbo);
        g_gl.deleteRenderbuffers(1, &p.color);
        g_gl.deleteRenderbuffers(1, &p.depth);
    }
    p.fbo = p.color = p.depth = 0;
    p.valid = false;
    p.commands.clear();
    p.lights.clear();
}

// Buffers with the formats of the device's framebuffer, so what a copy brings back is
// exactly what drawing there would have left, and the copy is a plain memory copy.
bool MakePrefixBuffers(Device::State& s) {
    PrefixPicture& p = s.prefix;
    if (p.fbo) return true;
    if (p.failed || s.direct) return false;
    p.failed = true;  // until the buffers are made
    for (int i = 0; i < 8 && glGetError() != GL_NO_ERROR; ++i) {
    }
    g_gl.genRenderbuffers(1, &p.color);
    g_gl.bindRenderbuffer(GL_RENDERBUFFER, p.color);
    g_gl.renderbufferStorage(GL_RENDERBUFFER, kColorFormat, kW, kH);
    g_gl.genRenderbuffers(1, &p.depth);
    g_gl.bindRenderbuffer(GL_RENDERBUFFER, p.depth);
    g_gl.renderbufferStorage(GL_RENDERBUFFER, kDepthFormat, kW, kH);
    g_gl.genFramebuffers(1, &p.fbo);
    g_gl.bindFramebuffer(GL_FRAMEBUFFER, p.fbo);
    g_gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, p.color);
    g_gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, p.depth);
    const bool complete = g_gl.checkFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    BindTarget(s);
    if (!complete || glGetError() != GL_NO_ERROR) {
        FreePrefixBuffers(p, true);
        return false;
    }
    p.failed = false;
    return true;
}

// Whether the picture holds what the frame's first commands draw.
bool PrefixMatches(const PrefixPicture& p, const Record& r, size_t same) {
    if (!p.valid || p.commands.empty() || p.commands.size() > same) return false;
    for (size_t i = 0; i < p.commands.size(); ++i)
        if (!SameCommand(p.commands[i], p.lights, r.commands[i], r.lights)) return false;
    return true;
}

// How many of the frame's first commands the changed parts can start from the picture of
// (0: none), given that the first `same` are as in the frame on show. The picture is made
// anew, whole, once the same count of first commands has stayed unchanged for two frames in
// a row and it holds fewer of them.
size_t PrefixToStartFrom(Device::State& s, size_t same) {
    PrefixPicture& p = s.prefix;
    const Record& r = s.record;
    const bool stable = same == p.lastSame;
    p.lastSame = same;
    const bool matches = PrefixMatches(p, r, same);
    if (matches && (p.commands.size() == same || !stable)) return p.commands.size();
    if (!stable || same == 0 || !MakePrefixBuffers(s)) return matches ? p.commands.size() : 0;
    g_gl.bindFramebuffer(GL_FRAMEBUFFER, p.fbo);
    s.clipOn = false;
    DrawCommands(s, 0, same);
    BindTarget(s);
    p.commands.assign(r.commands.begin(), r.commands.begin() + (ptrdiff_t)same);
    p.lights = r.lights;
    p.valid = true;
    return same;
}

// Puts the picture's pixels (colour and depth) back in one part of the framebuffer.
void CopyFromPrefix(Device::State& s, const Box& b) {
    // A copy obeys the scissor, and the rasteriser copies memory only without one.
    ApplyScissor(s.gl, false, 0, 0, 0, 0);
    g_gl.bindFramebuffer(GL_READ_FRAMEBUFFER, s.prefix.fbo);
    g_gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, TargetFbo(s));
    const int y0 = kH - b.bottom, y1 = kH - b.top;
    g_gl.blitFramebuffer(b.left, y0, b.right, y1, b.left, y0, b.right, y1, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT,
                         GL_NEAREST);
    BindTarget(s);
    ++s.prefix.copies;
}

// Draws the frame just presented (the first `presented` commands): only the parts where it
// differs from the frame on show, each under its own scissor, or all of it.
void DrawPresentedFrame(Device* d) {
    Device::State& s = *d->state;
    Record& r = s.record;
    const size_t n = std::min(r.presented, r.commands.size());
    if (n == 0) return;  // nothing drawn since the last present: the picture stands
    if (!Use(d)) {
        s.shown.valid = false;
        DropCommands(s, n);
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        Box b = BoxOf(r.commands[i]);
        memcpy(r.commands[i].box, &b, sizeof r.commands[i].box);
    }
    // Into the window's buffer or the offscreen one, by how the last frames were drawn.
    constexpr int kFramesBeforeSwitching = 8;
    if (s.backBufferKept && (s.direct ? s.partsRun : s.wholeRun) >= kFramesBeforeSwitching) {
        s.direct = !s.direct;
        s.wholeRun = s.partsRun = 0;
        s.shown.valid = false;  // the new buffer does not hold the frame on show
        s.unshownAll = true;
        s.unshown.clear();
        BindTarget(s);
    }
    std::vector<Box> parts;
    size_t same = 0;
    if (!s.shortcuts || !ChangedParts(s.shown, r, n, &parts, &same)) {
        DrawCommands(s, 0, n);
        s.prefix.lastSame = same;
        s.unshownAll = true;
        ++s.wholeRun;
        s.partsRun = 0;
    } else if (!parts.empty()) {
        ++s.partsRun;
        s.wholeRun = 0;
        if (((s.backBufferKept && !s.direct) || s.picture) && !s.unshownAll) {
            s.unshown.insert(s.unshown.end(), parts.begin(), parts.end());
            // Many parts: the whole picture is copied at the next show.
            if (s.unshown.size() > 16) {
                s.unshown.clear();
                s.unshownAll = true;
            }
        }
        const size_t from = PrefixToStartFrom(s, same);
        for (const Box& b : parts) {
            if (from > 0) CopyFromPrefix(s, b);
            s.clipOn = true;
            s.clip[0] = b.left;
            s.clip[1] = kH - b.bottom;
            s.clip[2] = b.right - b.left;
            s.clip[3] = b.bottom - b.top;
            DrawCommands(s, from, n);
        }
        s.clipOn = false;
    }
    s.shown.commands.assign(r.commands.begin(), r.commands.begin() + (ptrdiff_t)n);
    s.shown.lights = r.lights;
    s.shown.valid = true;
    DropCommands(s, n);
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

}  // namespace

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

namespace {
bool RecordDraws(const Record& r, const Texture* texture) {
    for (const Command& c : r.commands)
        if (c.texture == texture || (c.kind == Command::Triangles && c.state.texture == texture)) return true;
    return false;
}
}  // namespace

void DeleteTextureOutsideDevice(Texture* texture, bool glAlive) {
    if (!texture) return;
    // A device's undrawn frames may show it: they are drawn first.
    for (Device* d : liveDevices)
        if (RecordDraws(d->state->record, texture)) DrawRecorded(d, d->state->record.commands.size());
    FreeTexture(texture, glAlive);
}

void Device::Clear(uint32_t argb, float depth, uint32_t stencil) {
    (void)stencil;  // the device has no stencil buffer
    State& s = *state;
    // What was drawn after the last present is wiped before anyone sees it.
    Record& r = s.record;
    if (r.commands.size() > r.presented) {
        r.commands.resize(r.presented);
        if (r.commands.empty()) r.lights.clear();
    }
    Command& c = NewCommand(s, Command::Clear);
    c.a = argb;
    c.depth = depth;
}

void Device::BeginScene() { ++state->sceneDepth; }

void Device::EndScene() {
    if (state->sceneDepth > 0) --state->sceneDepth;
}

void Device::Present() {
    State& s = *state;
    ++s.presents;
    FreeSpareQuadPages(s);
    if (!s.pixelsOn) {
        Record& r = s.record;
        r.presented = r.commands.size();
        // Nothing before the presented frame's last clear can show again.
        size_t lastClear = 0;
        for (size_t i = r.presented; i-- > 0;) {
            if (r.commands[i].kind == Command::Clear) {
                lastClear = i;
                break;
            }
        }
        DropCommands(s, lastClear);
        if (r.commands.size() > kMaxRecordedCommands) DrawRecorded(this, r.presented);
        TraceFramePresented();
        return;
    }
    // A frame still waiting to be shown goes first: this one is drawn over it.
    if (s.frameQueued) ShowQueuedFrame();
    s.record.presented = s.record.commands.size();
    DrawPresentedFrame(this);
    if (Use(this)) {
        // Headless, nobody sees the window: the frame stays in the offscreen buffer. In a
        // window it is shown when the next frame begins (ShowQueuedFrame), so frames reach
        // the screen as evenly spaced as frames begin, whatever each took to draw.
        glFlush();
        s.frameQueued = !IsHeadless();
        // With no frame shown lately (the first, or one after a long load) there is no pace
        // to keep: shown at once.
        if (s.frameQueued && (!s.everShown || TimeGetTime() - s.lastShownMs > kShowAtOnceAfterMs)) ShowQueuedFrame();
    }
    TraceFramePresented();
}

namespace {

using Pixels4 = uint32_t __attribute__((vector_size(16)));

// GL's red-first bytes as X's blue-first pixels, and back.
inline uint32_t RedBlueSwapped(uint32_t p) { return (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu); }
inline Pixels4 RedBlueSwapped(Pixels4 p) { return (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu); }

// Rows a and b of n pixels change places, each with red and blue swapped (a == b: in place).
void SwapRowsRedBlue(uint32_t* a, uint32_t* b, int n) {
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        Pixels4 pa, pb;
        memcpy(&pa, a + x, sizeof pa);
        memcpy(&pb, b + x, sizeof pb);
        pa = RedBlueSwapped(pa);
        pb = RedBlueSwapped(pb);
        memcpy(a + x, &pb, sizeof pb);
        memcpy(b + x, &pa, sizeof pa);
    }
    for (; x < n; ++x) {
        const uint32_t pa = a[x], pb = b[x];
        a[x] = RedBlueSwapped(pb);
        b[x] = RedBlueSwapped(pa);
    }
}

// Reads the parts drawn since the last show (or the whole picture, after an exposure too)
// from the offscreen buffer straight into the window's picture, at their own places, and
// hands them to X. A read in the buffer's own byte order is a plain copy; the rows arrive
// bottom up and are turned in place.
void ShowByPicture(Device::State& s) {
    const unsigned exposures = GameWindowExposures();
    std::vector<Box> parts;
    if (s.unshownAll || exposures != s.exposures) parts.push_back(kScreen);
    else parts.swap(s.unshown);
    s.exposures = exposures;
    s.unshown.clear();
    s.unshownAll = false;
    g_gl.bindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, kW);
    for (const Box& b : parts) {
        const Box c = ClampToScreen(b);
        const int w = c.right - c.left, h = c.bottom - c.top;
        if (w <= 0 || h <= 0) continue;
        glReadPixels(c.left, kH - c.bottom, w, h, GL_RGBA, GL_UNSIGNED_BYTE, s.picture->Row(c.top) + c.left);
        for (int i = 0, j = h - 1; i <= j; ++i, --j)
            SwapRowsRedBlue(s.picture->Row(c.top + i) + c.left, s.picture->Row(c.top + j) + c.left, w);
        s.picture->Put(c.left, c.top, w, h);
    }
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    s.picture->Finish();
}

}  // namespace

void Device::ShowQueuedFrame() {
    State& s = *state;
    if (!s.frameQueued) return;
    s.frameQueued = false;
    s.everShown = true;
    s.lastShownMs = TimeGetTime();
    if (!Use(this)) return;
    SDL_Window* w = GameSdlWindow();
    int dw = kW, dh = kH;
    SDL_GL_GetDrawableSize(w, &dw, &dh);
    if (s.picture && dw == kW && dh == kH) {
        ShowByPicture(s);
        return;
    }
    if (s.picture) {
        // No longer one to one: scaled through GL from now on.
        s.picture.reset();
        s.unshownAll = true;
    }
    if (s.direct) {
        SDL_GL_SwapWindow(w);
        s.shownSize[0] = dw;
        s.shownSize[1] = dh;
        // A window that no longer shows the picture one to one needs it scaled from the
        // offscreen buffer from the next frame on.
        if (dw != kW || dh != kH) {
            s.backBufferKept = s.direct = false;
            s.shown.valid = false;
            s.unshownAll = true;
            BindTarget(s);
        }
        return;
    }
    int lx, ly, lw, lh;
    LetterboxRect(dw, dh, &lx, &ly, &lw, &lh);
    ApplyScissor(s.gl, false, 0, 0, 0, 0);
    g_gl.bindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
    g_gl.bindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // One to one into a back buffer that kept the last show (of the same size): only what
    // was drawn since.
    const bool sameSize = dw == s.shownSize[0] && dh == s.shownSize[1];
    s.shownSize[0] = dw;
    s.shownSize[1] = dh;
    const bool partly = s.backBufferKept && dw == kW && dh == kH && sameSize && !s.unshownAll;
    s.unshownAll = false;
    if (partly) {
        for (const Box& b : s.unshown)
            g_gl.blitFramebuffer(b.left, kH - b.bottom, b.right, kH - b.top, b.left, kH - b.bottom, b.right, kH - b.top,
                                 GL_COLOR_BUFFER_BIT, GL_NEAREST);
        s.unshown.clear();
        SDL_GL_SwapWindow(w);
        g_gl.bindFramebuffer(GL_FRAMEBUFFER, s.fbo);
        return;
    }
    s.unshown.clear();
    // Bars only where the picture leaves some.
    if (lw != dw || lh != dh) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    g_gl.blitFramebuffer(0, 0, kW, kH, lx, ly, lx + lw, ly + lh, GL_COLOR_BUFFER_BIT,
                         (lw == kW && lh == kH) ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(w);
    g_gl.bindFramebuffer(GL_FRAMEBUFFER, s.fbo);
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

bool Device::PictureBox(int box[4]) const {
    QuadMap q;
    if (!LayQuad(state->draw, &q)) return false;
    const int* s = q.texture->solidBox;
    float l = 1e9f, t = 1e9f, r = -1e9f, b = -1e9f;
    for (int cx : {s[0], s[2]})
        for (int cy : {s[1], s[3]}) {
            float sx = 0.0f, sy = 0.0f;
            if (!ProjectTexel(q, (float)cx, (float)cy, &sx, &sy)) return false;
            l = std::min(l, sx);
            r = std::max(r, sx);
            t = std::min(t, sy);
            b = std::max(b, sy);
        }
    box[0] = (int)std::lround(l);
    box[1] = (int)std::lround(t);
    box[2] = (int)std::lround(r);
    box[3] = (int)std::lround(b);
    return true;
}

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

void Device::ReleaseVertexBuffer(VertexBuffer* vb) {
    if (!vb) return;
    State& s = *state;
    if (s.draw.stream == vb) s.draw.stream = nullptr;
    // As a texture: kept only while an undrawn frame draws from it.
    for (const Command& c : s.record.commands) {
        if (c.kind == Command::Triangles && c.state.stream == vb) {
            s.record.deferred.push_back({s.record.nextSerial, nullptr, vb});
            return;
        }
    }
    FreeBuffer(s, vb, Alive(s));
}

void Device::SetStreamSource(VertexBuffer* vb) { state->draw.stream = vb; }

void Device::DrawTriangleList(uint32_t startVertex, uint32_t triangleCount) {
    State& s = *state;
    const VertexBuffer* vb = s.draw.stream;
    if (!vb || triangleCount == 0 || !Alive(s)) return;
    // A range past the buffer's end draws nothing rather than reading beyond it.
    if (startVertex > vb->count || triangleCount > (vb->count - startVertex) / 3) return;
    Record& r = s.record;
    if (r.lights.empty() || r.lights.back().serial != s.lightSerial)
        r.lights.push_back({s.lightSerial, s.lights});
    Command& c = NewCommand(s, Command::Triangles);
    c.state = s.draw;
    c.a = startVertex;
    c.b = triangleCount;
    c.textureSerial = s.draw.texture ? s.draw.texture->serial : 0;
    c.streamSerial = vb->serial;
}

Texture* Device::CreateTextureFromFile(const char* gameName, int mipLevels, uint32_t colorKey) {
    if (!Use(this)) return nullptr;
    Image image;
    if (!LoadImageFile(gameName, &image)) return nullptr;
    ApplyColorKey(&image, colorKey);
    Texture* t = UploadTexture(image, mipLevels < 0 ? 0 : mipLevels);
    state->gl.boundTexture = t ? t->id : ~0u;
    return t;
}

Texture* Device::CreateTextureFromLayers(const char* const* gameNames, int count, int mipLevels, uint32_t colorKey) {
    if (!gameNames || count <= 0 || !Use(this)) return nullptr;
    Image image;
    for (int i = 0; i < count; ++i) {
        Image layer;
        if (!LoadImageFile(gameNames[i], &layer)) return nullptr;
        ApplyColorKey(&layer, colorKey);
        if (i == 0) {
            image = std::move(layer);
            continue;
        }
        if (layer.width != image.width || layer.height != image.height) return nullptr;
        uint8_t* to = image.rgba.data();
        const uint8_t* from = layer.rgba.data();
        for (size_t k = 0, n = image.rgba.size(); k < n; k += 4) {
            const int a = from[k + 3];
            if (a == 0) continue;
            for (int c = 0; c < 3; ++c) to[k + c] = (uint8_t)((from[k + c] * a + to[k + c] * (255 - a) + 127) / 255);
            to[k + 3] = (uint8_t)(a + to[k + 3] * (255 - a) / 255);
        }
    }
    Texture* t = UploadTexture(image, mipLevels < 0 ? 0 : mipLevels);
    state->gl.boundTexture = t ? t->id : ~0u;
    return t;
}

Texture* Device::CreateTextureFromPixels(int width, int height, const uint8_t* rgba) {
    if (!rgba || width <= 0 || height <= 0 || !Use(this)) return nullptr;
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.assign(rgba, rgba + (size_t)width * (size_t)height * 4);
    Texture* t = UploadTexture(image, 1);
    state->gl.boundTexture = t ? t->id : ~0u;
    return t;
}

// ---- Text pages ---------------------------------------------------------------------------

namespace {

constexpr int kQuadPageSize = 512;

int ShelfRows(int height) { return (height + 7) & ~7; }

bool ShelfEmpty(const QuadPageRoom::Shelf& shelf) {
    return shelf.free.size() == 1 && shelf.free[0].x == 0 && shelf.free[0].width == kQuadPageSize;
}

QuadPageRoom::Shelf EmptyShelf(int y, int rows) { return {y, rows, {{0, kQuadPageSize}}}; }

// Takes a w by h stretch of the page's room; false when the page has none.
bool TakeRoom(QuadPageRoom& room, int w, int h, int* x, int* y) {
    const int rows = ShelfRows(h);
    auto takeFrom = [&](QuadPageRoom::Shelf& shelf) {
        for (size_t k = 0; k < shelf.free.size(); ++k) {
            QuadPageRoom::Stretch& f = shelf.free[k];
            if (f.width < w) continue;
            *x = f.x;
            *y = shelf.y;
            f.x += w;
            f.width -= w;
            if (f.width == 0) shelf.free.erase(shelf.free.begin() + (ptrdiff_t)k);
            return true;
        }
        return false;
    };
    // A shelf of the picture's own height first, then an empty one cut to it, then a new one.
    for (QuadPageRoom::Shelf& shelf : room.shelves)
        if (shelf.rows == rows && takeFrom(shelf)) return true;
    for (size_t i = 0; i < room.shelves.size(); ++i) {
        QuadPageRoom::Shelf& shelf = room.shelves[i];
        if (shelf.rows < rows || !ShelfEmpty(shelf)) continue;
        if (shelf.rows > rows) {
            const QuadPageRoom::Shelf rest = EmptyShelf(shelf.y + rows, shelf.rows - rows);
            shelf.rows = rows;
            room.shelves.insert(room.shelves.begin() + (ptrdiff_t)i + 1, rest);
        }
        return takeFrom(room.shelves[i]);
    }
    if (room.usedRows + rows > kQuadPageSize) return false;
    room.shelves.push_back(EmptyShelf(room.usedRows, rows));
    room.usedRows += rows;
    return takeFrom(room.shelves.back());
}

// Gives a picture's stretch back to its shelf.
void GiveRoomBack(QuadPageRoom& room, int x, int y, int w) {
    size_t i = 0;
    while (i < room.shelves.size() && room.shelves[i].y != y) ++i;
    if (i == room.shelves.size() || w <= 0) return;
    std::vector<QuadPageRoom::Stretch>& free = room.shelves[i].free;
    size_t k = 0;
    while (k < free.size() && free[k].x < x) ++k;
    free.insert(free.begin() + (ptrdiff_t)k, {x, w});
    // Joined with the stretches it touches.
    if (k + 1 < free.size() && free[k].x + free[k].width == free[k + 1].x) {
        free[k].width += free[k + 1].width;
        free.erase(free.begin() + (ptrdiff_t)k + 1);
    }
    if (k > 0 && free[k - 1].x + free[k - 1].width == free[k].x) {
        free[k - 1].width += free[k].width;
        free.erase(free.begin() + (ptrdiff_t)k);
    }
    if (!ShelfEmpty(room.shelves[i])) return;
    // An empty shelf joins the empty ones beside it; empty shelves at the bottom of the
    // stack give their rows back to the page.
    if (i + 1 < room.shelves.size() && ShelfEmpty(room.shelves[i + 1])) {
        room.shelves[i].rows += room.shelves[i + 1].rows;
        room.shelves.erase(room.shelves.begin() + (ptrdiff_t)i + 1);
    }
    if (i > 0 && ShelfEmpty(room.shelves[i - 1])) {
        room.shelves[i - 1].rows += room.shelves[i].rows;
        room.shelves.erase(room.shelves.begin() + (ptrdiff_t)i);
    }
    if (!room.shelves.empty() && ShelfEmpty(room.shelves.back())) {
        room.usedRows = room.shelves.back().y;
        room.shelves.pop_back();
    }
}

Texture* NewQuadPage() {
    Texture* page = new Texture;
    page->serial = NextResourceSerial();
    glGenTextures(1, &page->id);
    glBindTexture(GL_TEXTURE_2D, page->id);
    // Cleared, so what shows between pictures is nothing (it never shows: quads read their
    // own texels' centres with nearest sampling).
    std::vector<uint8_t> clear((size_t)kQuadPageSize * kQuadPageSize * 4, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kQuadPageSize, kQuadPageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 clear.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    page->width = page->height = kQuadPageSize;
    page->room = new QuadPageRoom;
    return page;
}

// Empty pages beyond the first go (the first stays for the next screen's texts).
void FreeSpareQuadPages(Device::State& s) {
    bool spareKept = false;
    size_t kept = 0;
    for (Texture* page : s.quadPages) {
        if (page->pictures == 0 && spareKept) {
            FreeTexture(page, Alive(s));
            continue;
        }
        spareKept = spareKept || page->pictures == 0;
        s.quadPages[kept++] = page;
    }
    s.quadPages.resize(kept);
}

// The device takes no more pictures into its pages; each goes with its last picture.
void RetireQuadPages(Device::State& s, bool glAlive) {
    for (Texture* page : s.quadPages) {
        page->retired = true;
        if (page->pictures == 0) FreeTexture(page, glAlive);
    }
    s.quadPages.clear();
}

}  // namespace

Texture* Device::CreateQuadTexture(int width, int height, const uint8_t* rgba) {
    if (!rgba || width <= 0 || height <= 0 || !Use(this)) return nullptr;
    State& s = *state;
    // Large pictures are not worth a page's room.
    if (width > kQuadPageSize / 2 || height > kQuadPageSize / 8) return CreateTextureFromPixels(width, height, rgba);
    int x = 0, y = 0;
    Texture* page = nullptr;
    for (Texture* p : s.quadPages) {
        if (TakeRoom(*p->room, width, height, &x, &y)) {
            page = p;
            break;
        }
    }
    if (!page) {
        page = NewQuadPage();
        s.quadPages.push_back(page);
        if (!TakeRoom(*page->room, width, height, &x, &y)) return nullptr;  // cannot happen: it fits a page
    } else {
        glBindTexture(GL_TEXTURE_2D, page->id);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    s.gl.boundTexture = page->id;
    Texture* t = new Texture;
    t->serial = NextResourceSerial();
    t->id = page->id;
    t->width = width;
    t->height = height;
    t->page = page;
    t->pageX = x;
    t->pageY = y;
    ++page->pictures;
    return t;
}

int Device::QuadPageCount() const { return (int)state->quadPages.size(); }

uint64_t Device::PresentCount() const { return state->presents; }

void Device::ReleaseTexture(Texture* texture) {
    if (!texture) return;
    State& s = *state;
    if (s.draw.texture == texture) s.draw.texture = nullptr;
    // Kept while an undrawn frame draws it; otherwise it goes now, so that a screen's art is
    // gone before the next screen's is made (their sum would be the run's peak).
    if (RecordDraws(s.record, texture)) {
        s.record.deferred.push_back({s.record.nextSerial, texture, nullptr});
        return;
    }
    FreeTexture(texture, Alive(s));
}

int Device::TextureWidth(const Texture* texture) const { return texture ? texture->width : 0; }
int Device::TextureHeight(const Texture* texture) const { return texture ? texture->height : 0; }

void Device::DrawScreenQuad(Texture* texture, int x, int y, int w, int h, int clipLeft, int clipTop,
                            int clipRight, int clipBottom, uint32_t argb) {
    State& s = *state;
    if (w <= 0 || h <= 0 || !Alive(s)) return;
    int cl = std::max(clipLeft, 0), ct = std::max(clipTop, 0);
    int cr = std::min(clipRight, kW), cb = std::min(clipBottom, kH);
    if (cl >= cr || ct >= cb) return;
    const int q[8] = {x, y, w, h, cl, ct, cr, cb};
    Command& c = NewCommand(s, Command::Quad);
    c.texture = texture;
    c.textureSerial = texture ? texture->serial : 0;
    memcpy(c.quad, q, sizeof q);
    c.a = argb;
}

int Device::MaxTextureWidth() const { return state->maxTextureSize; }
int Device::MaxTextureHeight() const { return state->maxTextureSize; }

bool Device::ReadFramePixels(std::vector<uint8_t>* rgb) const {
    if (!rgb || !Alive(*state)) return false;
    // The last presented frame, if it was only recorded, is drawn now; with pixels on, also
    // what was drawn after it, as the framebuffer holds it.
    const Record& r = state->record;
    DrawRecorded(const_cast<Device*>(this), state->pixelsOn ? r.commands.size() : r.presented);
    if (!Use(this)) return false;
    ApplyScissor(state->gl, false, 0, 0, 0, 0);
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

void Device::SetPixelsOn(bool on) {
    State& s = *state;
    if (s.pixelsOn == on) return;
    // Whatever was recorded is drawn, so the framebuffer holds the picture so far.
    if (on) DrawRecorded(this, s.record.commands.size());
    s.pixelsOn = on;
}

bool Device::PixelsOn() const { return state->pixelsOn; }

void Device::SetPixelShortcuts(bool on) { state->shortcuts = on; }

int Device::SceneDepth() const { return state->sceneDepth; }

int Device::PartsStartedFromPrefix() const { return state->prefix.copies; }
bool Device::ShowsThroughX() const { return state->picture != nullptr; }

namespace {

// A renderer that draws on the CPU into a back buffer of its own and copies it out on swap.
bool SoftwareRasteriser() {
    const char* r = (const char*)glGetString(GL_RENDERER);
    return r && (strstr(r, "llvmpipe") || strstr(r, "softpipe") || strstr(r, "Software Rasterizer"));
}

bool BackBufferKeptOneToOne() {
    if (IsHeadless() || !GameSdlWindow() || !SoftwareRasteriser()) return false;
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(GameSdlWindow(), &dw, &dh);
    return dw == kW && dh == kH;
}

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
