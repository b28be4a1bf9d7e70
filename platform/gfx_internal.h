// Inside the graphics device: the OpenGL entry points beyond version 1.1, the GL objects
// behind Texture and VertexBuffer, and the device's own state with the steps its files share
// (the fonts use it too, to free the textures of their texts).
//
// The device works over OpenGL's fixed-function pipeline: the game draws into an
// 800 by 600 offscreen framebuffer, which a show scales into the window (or, on a software
// rasteriser showing it one to one, reads back only its changed parts and hands them to X,
// or copies them into the window's back buffer, which keeps the rest). Setters only keep
// the device's states; a draw hands GL whatever differs from what GL already has. With
// pixels off, clears, draws and presents are recorded instead and drawn only when a read of
// the frame needs them. Its files:
//   gfx_state.cpp    the device made and released, its states, and GL given them at a draw
//   gfx_content.cpp  where on the screen a sprite's picture shows anything
//   gfx_record.cpp   the record of undrawn frames: clears, draws, reads and releases
//   gfx_redraw.cpp   a presented frame drawn only where it differs from the frame on show
//   gfx_show.cpp     present, and the frame shown in the window or handed to X
//   gfx_pages.cpp    the shared pages of the text pictures
//   gfx_texture.cpp  texture files read, keyed and uploaded, and their mip levels
#pragma once
#include <SDL_opengl.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/gfx.h"
#include "platform/image_file.h"
#include "platform/x11_picture.h"

struct GlApi {
    PFNGLGENBUFFERSPROC genBuffers;
    PFNGLDELETEBUFFERSPROC deleteBuffers;
    PFNGLBINDBUFFERPROC bindBuffer;
    PFNGLBUFFERDATAPROC bufferData;
    PFNGLGENFRAMEBUFFERSPROC genFramebuffers;
    PFNGLDELETEFRAMEBUFFERSPROC deleteFramebuffers;
    PFNGLBINDFRAMEBUFFERPROC bindFramebuffer;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC framebufferRenderbuffer;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC checkFramebufferStatus;
    PFNGLBLITFRAMEBUFFERPROC blitFramebuffer;
    PFNGLGENRENDERBUFFERSPROC genRenderbuffers;
    PFNGLDELETERENDERBUFFERSPROC deleteRenderbuffers;
    PFNGLBINDRENDERBUFFERPROC bindRenderbuffer;
    PFNGLRENDERBUFFERSTORAGEPROC renderbufferStorage;
};
extern GlApi g_gl;

// Textures and vertex buffers alive now, counted by their constructors and destructors.
extern int g_liveTextures, g_liveVertexBuffers;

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

class Texture {
public:
    Texture() { ++g_liveTextures; }
    ~Texture() { --g_liveTextures; }
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    uint64_t serial = 0;  // unique for the run, unlike the address (a frame compares by it)
    GLuint id = 0;
    int width = 0, height = 0;
    int levels = 1;       // mip levels asked for
    int builtLevels = 1;  // levels made so far: the rest wait for a draw that samples them
    bool opaque = false;  // every texel's alpha is 255
    // Where the picture shows anything at all: cells of kContentCell texels, each set when a
    // texel within one texel of it (round the edges too, for repeated and filtered reads)
    // has alpha above 0. Empty when every cell is set.
    static constexpr int kContentCell = 16;
    int cellsX = 0, cellsY = 0;
    std::vector<uint8_t> cells;  // cellsY rows of cellsX, top row first
    int contentCells[4] = {0, 0, 0, 0};  // the set cells' bounds: x0, y0, x1, y1 (exclusive)
    // The convex hull of the set cells, in texels: turned on the screen, its box is far
    // tighter than the bounds' box (a ring in a square).
    std::vector<std::pair<float, float>> contentHull;
    // The box of the texels at least half opaque (x0, y0, x1, y1, exclusive): where the
    // picture is seen, for the test trace. The whole texture when it is opaque.
    int solidBox[4] = {0, 0, 0, 0};
    // A picture for screen quads kept in a shared page: `page` is that page's texture (whose
    // GL name `id` repeats), x and y where the picture sits in it. A page counts the
    // pictures in it, keeps the map of its free room (`room`: a picture's room is free again
    // once the picture is freed), and goes once it holds none and takes no more (`retired`).
    Texture* page = nullptr;
    int pageX = 0, pageY = 0;
    int pictures = 0;
    bool retired = false;
    QuadPageRoom* room = nullptr;
    // Sampler values last given to this texture, so a draw sets only what changed.
    GLint minFilter = -1, magFilter = -1, wrapS = -1, wrapT = -1;
};

class VertexBuffer {
public:
    VertexBuffer() { ++g_liveVertexBuffers; }
    ~VertexBuffer() { --g_liveVertexBuffers; }
    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;

    uint64_t serial = 0;
    GLuint id = 0;
    uint32_t count = 0;
    // Small buffers (a sprite's quad) keep their vertices, so a draw can tell whether its
    // texels land on pixels one to one.
    std::vector<Vertex> copy;
};

// RGBA bytes, top row first, as read from a texture file before the upload.
using Image = TexelImage;

// The next serial for a texture or vertex buffer.
uint64_t NextResourceSerial();

// Texels whose ARGB equals key become (0, 0, 0, 0); key 0 disables the key.
void ApplyColorKey(Image* image, uint32_t key);
// Uploads the image's top level; `levels` mip levels (0: the full chain) are made,
// box-filtered, by BuildMipLevels when a draw first samples them. Leaves the new texture
// bound to GL_TEXTURE_2D.
Texture* UploadTexture(const Image& image, int levels);
// Makes the texture's missing mip levels from its top level (the texture is bound).
void BuildMipLevels(Texture* texture);
// Deletes a texture that no device owns (the fonts' cached texts) once no device's record
// of undrawn frames can still draw it; glAlive says whether its GL context still exists.
void DeleteTextureOutsideDevice(Texture* texture, bool glAlive);
// Whether the device is made and not yet released.
bool DeviceIsLive(const Device* device);

// ---- The device's own state ------------------------------------------------------------------

constexpr int kW = Device::kWidth;
constexpr int kH = Device::kHeight;
// The offscreen framebuffer's formats.
constexpr GLenum kColorFormat = GL_RGBA8, kDepthFormat = GL_DEPTH_COMPONENT16;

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

// ---- What the device's files share ----------------------------------------------------------

// gfx_state.cpp
// Whether the GL context the device was made on still exists.
bool Alive(const Device::State& s);
// Makes the GL context the device's (its framebuffer bound); false once the context is gone.
bool Use(const Device* d);
bool Same(const void* a, const void* b, size_t n);
// The scissor test and its box (GL's pixels, y up), set unless GL already has them.
void ApplyScissor(GlCache& g, bool on, int x, int y, int w, int h);
// A recorded command drawn now, into the bound framebuffer.
void DrawTrianglesNow(Device::State& s, const DrawState& d, const LightSet& ls, uint32_t lightSerial,
                      uint32_t startVertex, uint32_t triangleCount);
void ClearNow(Device::State& s, uint32_t argb, float depth);
void DrawQuadNow(Device::State& s, Texture* texture, const int q[8], uint32_t argb);
// Freed now (a page's picture gives its room back), and forgotten by every device that
// thought it bound.
void FreeTexture(Texture* t, bool glAlive);
void FreeBuffer(Device::State& s, VertexBuffer* vb, bool glAlive);

// gfx_content.cpp
// A sprite's quad as the screen sees it: texel (tx, ty) of its texture lies at object point
// origin + tx * ex + ty * ey, and `clip` takes object points to clip space.
struct QuadMap {
    Vec3 origin, ex, ey;
    Matrix clip;
    const Texture* texture;
};
// An object point to the screen (pixels, y down); returns the clip w, above 0 in front of
// the eye (only then are sx and sy set).
float ToScreen(const Matrix& m, float x, float y, float z, float* sx, float* sy);
// Whether the draw is one whole sprite quad that may leave out where its picture has nothing.
bool MapQuad(const DrawState& d, uint32_t start, uint32_t count, QuadMap* q);
Box ClampToScreen(Box b);
// The pixels that can show any of the quad's picture; false when a corner is behind the eye.
bool ContentBox(const QuadMap& q, Box* box);
// Rectangles that together cover every pixel of the content box that can show the picture.
void ContentRects(const QuadMap& q, const Box& contentBox, std::vector<Box>* rects);
// The screen box of a small buffer's projected corners (false, and the whole screen, when
// that cannot be told).
bool QuadScreenBox(const DrawState& d, Box* box);

// gfx_record.cpp
// Forgets the first n recorded commands, freeing what only they kept.
void DropCommands(Device::State& s, size_t n);
// Draws recorded commands from..n-1 into the bound framebuffer.
void DrawCommands(Device::State& s, size_t from, size_t n);
// Draws the first n recorded commands and forgets them.
void DrawRecorded(Device* d, size_t n);
// Whether a recorded command draws the texture (a page's picture counts by itself).
bool RecordDraws(const Record& r, const Texture* texture);

// gfx_redraw.cpp
// Binds the framebuffer frames are drawn into (the window's own when drawn straight there).
void BindTarget(const Device::State& s);
void FreePrefixBuffers(PrefixPicture& p, bool glAlive);
// Draws the frame just presented, only where it differs from the frame on show.
void DrawPresentedFrame(Device* d);

// gfx_show.cpp
// Whether the window's back buffer keeps the last show and shows the picture one to one (a
// software rasteriser's window of the picture's size).
bool BackBufferKeptOneToOne();

// gfx_pages.cpp
void GiveRoomBack(QuadPageRoom& room, int x, int y, int w);
void FreeSpareQuadPages(Device::State& s);
void RetireQuadPages(Device::State& s, bool glAlive);
