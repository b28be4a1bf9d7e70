// ".zef" files: the text form of every model and picture the game draws. A file is a header
// word and its parts; each part a triangle list with normals, a material, an optional texture
// with coordinates, a base matrix and keyframe matrices.
#pragma once
#include <string>
#include <vector>

#include "assets/generator.h"
#include "platform/math3d.h"

struct ZefColour {
    float r, g, b;
};

struct ZefMaterial {
    ZefColour diffuse{1.0f, 1.0f, 1.0f};
    ZefColour ambient{1.0f, 1.0f, 1.0f};
    ZefColour specular{0.0f, 0.0f, 0.0f};
    float power = 4.0f;  // kept by sprites; model parts use 1 whatever the file says
};

struct ZefVertex {
    Vec3 position;
    Vec3 normal;
    float u = 0.0f, v = 0.0f;  // v as the file holds it: the reader negates it for drawing
};

struct ZefPart {
    std::string name = "part";
    std::vector<ZefVertex> vertices;  // three per triangle, in drawing order
    ZefMaterial material;
    std::string textureFile;  // empty: untextured
    Matrix base = MatrixIdentity();
    std::vector<Matrix> keyframes;
};

struct ZefFile {
    std::string header = "VarneliaZef";
    std::vector<ZefPart> parts;
};

// The limits of the reader: at most 100 parts, words and the texture name at most 50
// characters without blanks, whole triangles. False (after saying why) when broken.
bool CheckZef(const ZefFile& zef, const std::string& name);
std::string FormatZef(const ZefFile& zef);
bool WriteZef(const AssetContext& ctx, const std::string& gameName, const ZefFile& zef);

// The base matrix of a part authored upright in the x-y plane facing +z: the reader turns
// every part by -pi/2 about x after its base matrix, and this quarter turn the other way
// undoes it, so the part faces an overlay camera when drawn with rotation 0.
Matrix UprightBase();

// Texture coordinates of a sub-rectangle of the texture, in texels of a w by h texture.
struct UvRect {
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;  // top-left and bottom-right, v down
};

// A picture quad of two triangles in the x-y plane from (left, bottom) to (right, top), in
// model units, normals (0, 0, 1), the texture's uv rectangle upright on it, white material,
// base matrix UprightBase().
ZefPart PictureQuad(float left, float right, float bottom, float top, const std::string& textureFile,
                    const UvRect& uv = {});
