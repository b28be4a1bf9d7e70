// The graphics device: a small fixed-function state machine over OpenGL with the
// states, transforms, lights, materials, textures and triangle lists the game draws with.
// Matrices follow math3d.h (row vectors); projections map depth to 0..1.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/math3d.h"

enum class TransformKind { World, View, Projection };
enum class TexOp { Modulate, SelectTexture, SelectDiffuse };  // stage 0: texture x diffuse, texture, diffuse
enum class TexFilter { None, Point, Linear };
enum class CullMode { None, Clockwise, CounterClockwise };
enum class FillMode { Solid, Wireframe };
enum class BlendFactor { Zero, One, SrcAlpha, InvSrcAlpha };
enum class LightType { Point = 1, Spot = 2, Directional = 3 };

struct ColorValue {
    float r, g, b, a;
};

struct Material {
    ColorValue diffuse, ambient, specular, emissive;
    float power;
};

struct Light {
    LightType type;
    ColorValue diffuse, specular, ambient;
    Vec3 position, direction;
    float range, falloff, attenuation0, attenuation1, attenuation2, theta, phi;
};

// The one vertex layout of the game: position, normal, one texture coordinate (32 bytes).
struct Vertex {
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
static_assert(sizeof(Vertex) == 32);

class Texture;
class VertexBuffer;

class Device {
public:
    // The back buffer is always 800 by 600.
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 600;

    void Clear(uint32_t argb, float depth, uint32_t stencil);
    void BeginScene();
    void EndScene();
    // Ends the frame: it is kept for ReadFramePixels and, in a window, shown by the next
    // ShowQueuedFrame (or the next Present), without vsync.
    void Present();
    // Shows the presented frame in the window; the frame loop calls it as each frame begins,
    // so frames appear at the steady pace frames begin at, not when their drawing ends.
    void ShowQueuedFrame();

    void SetTransform(TransformKind kind, const Matrix& m);
    Matrix GetTransform(TransformKind kind) const;

    void SetLight(int index, const Light& light);  // 0 to 7
    void LightEnable(int index, bool on);
    bool IsLightEnabled(int index) const;
    void SetMaterial(const Material& material);
    void SetAmbient(uint32_t argb);  // global ambient light

    void SetColorOp(TexOp op);
    void SetAlphaOp(TexOp op);
    TexOp GetColorOp() const;
    TexOp GetAlphaOp() const;
    void SetMinFilter(TexFilter f);
    void SetMagFilter(TexFilter f);
    void SetMipFilter(TexFilter f);
    TexFilter GetMipFilter() const;
    void SetAddressUClamp(bool clamp);

    void SetCullMode(CullMode mode);
    void SetFillMode(FillMode mode);
    void SetDepthTest(bool on);
    bool GetDepthTest() const;
    void SetAlphaBlend(bool on);
    bool GetAlphaBlend() const;
    void SetBlendFactors(BlendFactor src, BlendFactor dst);
    void SetAlphaTest(bool on);
    void SetAlphaRef(uint8_t ref);  // the test passes when alpha >= ref
    void SetLighting(bool on);
    void SetSpecular(bool on);
    void SetDither(bool on);

    // Stage 0 texture; nullptr draws with the lit material colour and alpha alone.
    void SetTexture(Texture* texture);
    Texture* GetTexture() const;
    // Where the next draw of the bound texture on the stream's quad (two triangles) would
    // show its at least half-opaque texels: their screen box in pixels (left, top, right,
    // bottom, exclusive), for the test trace. False for anything but a flat textured quad
    // in front of the eye.
    bool PictureBox(int box[4]) const;

    // A static buffer holding a copy of `count` vertices.
    VertexBuffer* CreateVertexBuffer(const Vertex* vertices, uint32_t count);
    void ReleaseVertexBuffer(VertexBuffer* vb);
    void SetStreamSource(VertexBuffer* vb);
    // Draws triangleCount triangles from the stream source, starting at startVertex.
    void DrawTriangleList(uint32_t startVertex, uint32_t triangleCount);

    // Loads a ".bmp" (any kind SDL reads) or ".dds" (uncompressed, DXT1, DXT3, DXT5) file by
    // its game name. Texels whose ARGB equals colorKey become transparent black (0 disables
    // the key). mipLevels 0 builds the full chain. nullptr when the file cannot be read.
    Texture* CreateTextureFromFile(const char* gameName, int mipLevels, uint32_t colorKey);
    // One texture of several pictures of one size laid over each other in order (each keyed,
    // then drawn over the ones before by its alpha). nullptr when one cannot be read or the
    // sizes differ.
    Texture* CreateTextureFromLayers(const char* const* gameNames, int count, int mipLevels, uint32_t colorKey);
    // RGBA bytes, rows top to bottom.
    Texture* CreateTextureFromPixels(int width, int height, const uint8_t* rgba);
    // The same for a picture only ever drawn by DrawScreenQuad (the font renderer's lines):
    // small ones share one texture with others, so a screen's texts draw without changing
    // textures between them. Released with ReleaseTexture like any other.
    // A picture's room in its page is taken again once it is released and no undrawn frame
    // shows it; a page left empty goes at the next present (one stays for the next texts).
    Texture* CreateQuadTexture(int width, int height, const uint8_t* rgba);
    // Pages that hold such pictures now, for tests and measurements.
    int QuadPageCount() const;
    // Frames presented so far (pixels on or off): the age of what was drawn, in frames.
    uint64_t PresentCount() const;
    void ReleaseTexture(Texture* texture);
    int TextureWidth(const Texture* texture) const;
    int TextureHeight(const Texture* texture) const;

    // A textured quad in back-buffer pixels (for text), clipped to the clip rectangle,
    // modulated by argb. Leaves every state of this class as it was.
    void DrawScreenQuad(Texture* texture, int x, int y, int w, int h, int clipLeft, int clipTop,
                        int clipRight, int clipBottom, uint32_t argb);

    int MaxTextureWidth() const;
    int MaxTextureHeight() const;

    // The last presented frame: 800 x 600 RGB, rows top to bottom. A frame presented while
    // pixels were off is drawn now, from what was recorded of it.
    bool ReadFramePixels(std::vector<uint8_t>* rgb) const;

    // Pixels off: every call keeps its states and checks as before, but clears, draws and
    // presents only record what they would have drawn (no rasterising), until a read of the
    // frame or pixels on again draws the record. On by default.
    void SetPixelsOn(bool on);
    bool PixelsOn() const;

    // Shortcuts that leave every pixel as it was (nearest sampling where texels land one to
    // one on pixels, no blending of fully opaque fragments); on by default, off for tests
    // that compare the picture with and without them.
    void SetPixelShortcuts(bool on);

    // Scene nesting depth (BeginScene minus EndScene), for tests.
    int SceneDepth() const;
    // How many redrawn parts of frames began from a copy of the picture of their frame's
    // unchanged first commands instead of drawing those again, for tests.
    int PartsStartedFromPrefix() const;
    // Whether shows hand the changed parts of frames to X themselves (a software rasteriser's
    // window shown one to one) instead of swapping the window, for tests.
    bool ShowsThroughX() const;

    struct State;
    State* state = nullptr;
};

// Draws made while one lives lie over everything drawn before them, whatever its depth (the
// depth test off); the device's depth test is put back as it was when it goes. For the
// pictures laid over a 3D scene, which a wall or a player close to the camera must not hide.
class DepthTestOff {
public:
    explicit DepthTestOff(Device* device) : device_(device), was_(device && device->GetDepthTest()) {
        if (device_) device_->SetDepthTest(false);
    }
    ~DepthTestOff() {
        if (device_) device_->SetDepthTest(was_);
    }
    DepthTestOff(const DepthTestOff&) = delete;
    DepthTestOff& operator=(const DepthTestOff&) = delete;

private:
    Device* device_;
    bool was_;
};

// Creates the device for the game window (CreateGameWindow first). nullptr on failure.
Device* CreateDevice();
// Whatever still holds textures or buffers of the device releases them first: the textures
// that outlive it are freed with it only if undrawn frames were keeping them.
void ReleaseDevice(Device* device);
// The textures and vertex buffers still alive when a device was last released, once it had
// freed what it held itself (its undrawn frames, its empty text page): what sprites, fonts
// or anything else still held. 0 and 0 when everything let go of the device first.
struct DeviceLeftovers {
    int textures = 0, vertexBuffers = 0;
};
DeviceLeftovers LeftoversAtLastDeviceRelease();
// Textures alive now (every device's, a text page and each picture in it counted), for tests.
int LiveTextureCount();

// Writes an 800 x 600 (or any size) RGB picture as PNG; false on failure.
bool WritePng(const char* path, int width, int height, const uint8_t* rgb);
// The same with straight alpha: four bytes a pixel, R, G, B, A.
bool WritePngRgba(const char* path, int width, int height, const uint8_t* rgba);
