// Cameras, the start-up and stadium lights, and the sprite texture-stage presets.
#include "core/camera.h"

#include <cstddef>

#include "core/app.h"
#include "core/named_globals.h"

namespace {
// All zeros until SetupDefaultLight runs; the stadium lights are passed to the device as
// temporaries and leave no copy here.
Light g_defaultLight = {};  // light 0, as SetupDefaultLight left it
}  // namespace

// The last two numbers are the count of floats and the bytes in each: four for a colour, three for
// a vector. offsetof follows a reordered Light, but these counts must be changed by hand.
VN_GLOBALS(VN_RECORD(g_defaultLight, VN_FIELD(Light, type),
                     {"diffuse", VarType::F32, offsetof(Light, diffuse), 4, 4},
                     {"specular", VarType::F32, offsetof(Light, specular), 4, 4},
                     {"ambient", VarType::F32, offsetof(Light, ambient), 4, 4},
                     {"position", VarType::F32, offsetof(Light, position), 3, 4},
                     {"direction", VarType::F32, offsetof(Light, direction), 3, 4}, VN_FIELD(Light, range),
                     VN_FIELD(Light, attenuation0)));

namespace {

// The single-precision values of pi / 4 and 4 / 3 the projections were tuned with.
constexpr float kFieldOfView = 0.7853982f;
constexpr float kAspect = 1.3333334f;
constexpr float kNearPlane = 1.0f;

// Needs g_device to exist. Up is fixed at +Y, so an eye straight above or below its target gives
// no usable view matrix.
void SetCamera(const Vec3& eye, const Vec3& at, float farPlane) {
    g_device->SetTransform(TransformKind::View, MatrixLookAtRH(eye, at, Vec3{0.0f, 1.0f, 0.0f}));
    g_device->SetTransform(TransformKind::Projection,
                           MatrixPerspectiveFovRH(kFieldOfView, kAspect, kNearPlane, farPlane));
}

// A directional light shining from `from` toward the origin.
Light DirectionalLight(const Vec3& from, ColorValue diffuse, ColorValue specular, ColorValue ambient) {
    Light l = {};
    l.type = LightType::Directional;
    l.diffuse = diffuse;
    l.specular = specular;
    l.ambient = ambient;
    l.position = from;
    // A light at (0, 0, 100) shines along (0, 0, -1); `from` must not be the origin, which has no
    // direction to normalise.
    l.direction = Vec3Normalize(Vec3{-from.x, -from.y, -from.z});
    l.range = 10000.0f;
    l.attenuation0 = 1.0f;
    return l;
}

}  // namespace

// At z = 0 the view is 2 x 50 x tan(pi / 8), about 41.4 units high and 55.2 wide.
void SetOverlayCamera() { SetCamera({0.0f, 0.0f, 50.0f}, {0.0f, 0.0f, 0.0f}, 10000.0f); }

void SetLookAtCamera(float eyeX, float eyeY, float eyeZ, float atX, float atY, float atZ) {
    SetCamera({eyeX, eyeY, eyeZ}, {atX, atY, atZ}, 10000.0f);
}

// All six arguments are floats, so the compiler cannot catch a call that uses SetLookAtCamera's
// eye-first order.
void SetLookAtCameraNear(float atX, float atY, float atZ, float eyeX, float eyeY, float eyeZ) {
    SetCamera({eyeX, eyeY, eyeZ}, {atX, atY, atZ}, 1000.0f);
}

void SetupDefaultLight() {
    const ColorValue grey = {0.5f, 0.5f, 0.5f, 0.0f};
    g_defaultLight = DirectionalLight({0.0f, 0.0f, 100.0f}, grey, grey, grey);
    g_device->SetLight(0, g_defaultLight);
    g_device->LightEnable(0, true);
}

void SetupStadiumLights() {
    const ColorValue grey = {0.5f, 0.5f, 0.5f, 0.0f};
    const ColorValue none = {0.0f, 0.0f, 0.0f, 0.0f};
    const Vec3 from[5] = {
        {0.0f, 100.0f, 0.0f}, {-500.0f, 0.0f, 0.0f}, {500.0f, 0.0f, 0.0f},
        {0.0f, 0.0f, 1500.0f}, {0.0f, 0.0f, -1500.0f},
    };
    for (int i = 1; i <= 5; ++i) {
        // Slot 0 belongs to the default light, hence from[i - 1]. These lights add diffuse only;
        // ambient and specular come from light 0.
        g_device->SetLight(i, DirectionalLight(from[i - 1], grey, none, none));
        g_device->LightEnable(i, true);
        // Light 0 is switched on again after each of the last three.
        if (i >= 3) g_device->LightEnable(0, true);
    }
}

void SetSpriteStatesAlphaModulate() {
    g_device->SetColorOp(TexOp::SelectTexture);
    g_device->SetAlphaOp(TexOp::Modulate);
}

// Under this preset the material's alpha is ignored, so SetAlpha fades nothing until
// SetSpriteStatesAlphaModulate is called.
void SetSpriteStatesColorModulate() {
    g_device->SetColorOp(TexOp::Modulate);
    g_device->SetAlphaOp(TexOp::SelectTexture);
}
