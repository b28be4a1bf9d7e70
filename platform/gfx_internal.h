// Inside the graphics device: the OpenGL entry points beyond version 1.1 and the GL
// objects behind Texture and VertexBuffer, shared by the device and the texture loaders.
#pragma once
#include <SDL_opengl.h>

#include <cstdint>
#include <vector>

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

class Texture {
public:
    GLuint id = 0;
    int width = 0, height = 0;
    int levels = 1;
    // Sampler values last given to this texture, so a draw sets only what changed.
    GLint minFilter = -1, magFilter = -1, wrapS = -1;
};

class VertexBuffer {
public:
    GLuint id = 0;
    uint32_t count = 0;
};

// RGBA bytes, top row first, as read from a texture file before the upload.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// Reads a ".bmp" or ".dds" file (by its game name) into *image; false when it cannot.
bool LoadImageFile(const char* path, Image* image);
// Texels whose ARGB equals key become (0, 0, 0, 0); key 0 disables the key.
void ApplyColorKey(Image* image, uint32_t key);
// Uploads the image with `levels` mip levels (0: the full chain), box-filtered.
Texture* UploadTexture(const Image& image, int levels);
