// Camera projections of the game's screens and the quad sizes that make a picture cover
// its pixel rectangle; the layout table of the sprites.
#include "assets/layout.h"

#include <cstdlib>
#include <map>
#include <sstream>

#include "assets/out_files.h"

namespace {

// The game's single-precision constants for its cameras.
constexpr float kFieldOfView = 0.7853982f;
constexpr float kAspect = 1.3333334f;
constexpr float kNearPlane = 1.0f;
constexpr float kWidth = 800.0f, kHeight = 600.0f;

// Gives the table key for a file name: backslashes turn into slashes and A to Z into small
// letters, so "UI\Ball.x" and "ui/ball.x" meet on one row.
std::string NormalName(const std::string& name) {
    std::string s = name;
    for (char& c : s) {
        if (c == '\\') c = '/';
        if (c >= 'A' && c <= 'Z') c = (char)(c - 'A' + 'a');
    }
    return s;
}

// Reads thirteen fields split on white space, so neither a file name nor a camera name can contain
// a space. The order is file, camera, position, scale, rectangle, colour key.
bool ParseLayout(const std::string& line, SpriteLayout* l) {
    std::istringstream in(line);
    std::string key;
    if (!(in >> l->file >> l->cameraName >> l->position.x >> l->position.y >> l->position.z >> l->scale.x >>
          l->scale.y >> l->scale.z >> l->rect.left >> l->rect.top >> l->rect.right >> l->rect.bottom >> key))
        return false;
    // The key is read as hexadecimal, with or without a leading 0x.
    l->colourKey = (Argb)std::strtoul(key.c_str(), nullptr, 16);
    // Resolving the name here makes an unknown camera fail the whole row when the table is loaded,
    // not when the sprite is drawn.
    return CameraByName(l->cameraName, &l->camera);
}

}  // namespace

CameraSpec OverlayCamera() { return {{0.0f, 0.0f, 50.0f}, {0.0f, 0.0f, 0.0f}, 10000.0f}; }
CameraSpec LookAtCamera(Vec3 eye, Vec3 at) { return {eye, at, 10000.0f}; }
// The target comes first here and the eye second, the reverse of LookAtCamera; both are Vec3, so
// the compiler will not notice a swap.
CameraSpec LookAtCameraNear(Vec3 at, Vec3 eye) { return {eye, at, 1000.0f}; }

bool CameraByName(const std::string& name, CameraSpec* camera) {
    if (name == "overlay") *camera = OverlayCamera();
    else if (name == "loading") *camera = LookAtCameraNear({0, 0, 0}, {0, 0, 30});
    else if (name == "hud") *camera = LookAtCamera({0, 100, 10}, {0, 100, 0});
    else if (name == "cutin") *camera = LookAtCamera({0, 0, 10}, {0, 0, 0});
    else return Fail("unknown camera '" + name + "'");
    return true;
}

Matrix CameraViewProjection(const CameraSpec& camera) {
    Matrix view = MatrixLookAtRH(camera.eye, camera.at, {0.0f, 1.0f, 0.0f});
    Matrix proj = MatrixPerspectiveFovRH(kFieldOfView, kAspect, kNearPlane, camera.farPlane);
    return MatrixMultiply(view, proj);
}

PointF ProjectToPixels(const CameraSpec& camera, const Vec3& world) {
    // After the divide x and y run from -1 to 1 with y up, so (0, 0) lands on pixel (400, 300) and
    // y = 1 on row 0.
    Vec3 ndc = Vec3TransformCoord(world, CameraViewProjection(camera));
    return {(ndc.x + 1.0f) * kWidth / 2, (1.0f - ndc.y) * kHeight / 2};
}

// Turns the pixel into a ray from the near to the far plane and walks it to z = depth. The ray
// must not run parallel to that plane, or a.z equals b.z and the division has no answer.
Vec3 PixelToWorldAtDepth(const CameraSpec& camera, float x, float y, float depth) {
    Matrix inv;
    float det = 0.0f;
    MatrixInverse(&inv, &det, CameraViewProjection(camera));
    float nx = x / (kWidth / 2) - 1.0f, ny = 1.0f - y / (kHeight / 2);
    Vec3 a = Vec3TransformCoord({nx, ny, 0.0f}, inv);  // on the near plane
    Vec3 b = Vec3TransformCoord({nx, ny, 1.0f}, inv);  // on the far plane
    // With the overlay camera the near plane is at z 49 and the far one at -9950, so depth 0 gives
    // t = 49 / 9999.
    float t = (depth - a.z) / (b.z - a.z);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, depth};
}

QuadExtents QuadForPixelRect(const CameraSpec& camera, const PixelRect& rect, const Vec3& position,
                             const Vec3& scale) {
    Vec3 topLeft = PixelToWorldAtDepth(camera, rect.left, rect.top, position.z);
    Vec3 bottomRight = PixelToWorldAtDepth(camera, rect.right, rect.bottom, position.z);
    return {(topLeft.x - position.x) / scale.x, (bottomRight.x - position.x) / scale.x,
            (bottomRight.y - position.y) / scale.y, (topLeft.y - position.y) / scale.y};
}

bool FindSpriteLayout(const AssetContext& ctx, const std::string& file, SpriteLayout* layout) {
    // Each folder's table is parsed once and kept for the run, so later edits to layout.txt are
    // not picked up.
    static std::map<std::string, std::map<std::string, SpriteLayout>> tables;  // by source folder
    auto found = tables.find(ctx.srcDir);
    if (found == tables.end()) {
        std::vector<std::string> lines;
        if (!ReadSourceLines(ctx, "layout.txt", &lines)) return false;
        std::map<std::string, SpriteLayout> table;
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string& l = lines[i];
            if (l.find_first_not_of(" \t") == std::string::npos || l[l.find_first_not_of(" \t")] == '#') continue;
            SpriteLayout row;
            if (!ParseLayout(l, &row)) return Fail("layout.txt line " + std::to_string(i + 1) + " is malformed");
            // The test uses the normalised name, so rows differing only in case or slash direction
            // count as duplicates.
            if (!table.emplace(NormalName(row.file), row).second)
                return Fail("layout.txt lists " + row.file + " twice");
        }
        // Stored only after all rows have passed, so a malformed file leaves no partial table
        // behind.
        found = tables.emplace(ctx.srcDir, std::move(table)).first;
    }
    auto it = found->second.find(NormalName(file));
    if (it == found->second.end()) return Fail("layout.txt has no row for " + file);
    *layout = it->second;
    return true;
}
