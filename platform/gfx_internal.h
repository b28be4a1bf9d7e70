// Inside the graphics device: the OpenGL entry points beyond version 1.1 and the GL
// objects behind Texture and VertexBuffer, shared by the device and the texture loaders.
#pragma once
#include <SDL_opengl.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/gfx.h"
#include "platform/image_file.h"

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

struct QuadPageRoom;  // gfx.cpp: a text page's shelves and their free stretches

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
