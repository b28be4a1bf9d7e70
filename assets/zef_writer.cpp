// Writing ".zef" text: positions, normals, material, texture, coordinates, base matrix and
// keyframes of each part, in the order the reader takes them.
#include "assets/zef_writer.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "assets/out_files.h"

namespace {

// Up to six decimals, trailing zeros dropped: readable, and the same text on every run.
void Num(std::string& out, float v) {
    if (std::fabs(v) < 5e-7f) v = 0.0f;  // no "-0"
    char buf[48];
    snprintf(buf, sizeof buf, "%.6f", (double)v);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    out += s;
}

void Row(std::string& out, std::initializer_list<float> values) {
    bool first = true;
    for (float v : values) {
        if (!first) out += ' ';
        first = false;
        Num(out, v);
    }
    out += '\n';
}

void MatrixText(std::string& out, const Matrix& m) {
    for (int r = 0; r < 4; ++r) Row(out, {m.m[r][0], m.m[r][1], m.m[r][2], m.m[r][3]});
}

bool GoodWord(const std::string& w) {
    if (w.empty() || w.size() > 50) return false;
    for (char c : w)
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') return false;
    return true;
}

}  // namespace

bool CheckZef(const ZefFile& zef, const std::string& name) {
    if (!GoodWord(zef.header)) return Fail(name + ": bad header word");
    if (zef.parts.empty() || zef.parts.size() > 100) return Fail(name + ": needs 1 to 100 parts");
    for (const ZefPart& p : zef.parts) {
        if (!GoodWord(p.name)) return Fail(name + ": bad part name '" + p.name + "'");
        if (p.vertices.empty() || p.vertices.size() % 3) return Fail(name + ": part " + p.name + " is not whole triangles");
        if (!p.textureFile.empty() && !GoodWord(p.textureFile))
            return Fail(name + ": texture name '" + p.textureFile + "' longer than 50 characters or with blanks");
    }
    return true;
}

std::string FormatZef(const ZefFile& zef) {
    std::string out = zef.header + "\n" + std::to_string(zef.parts.size()) + "\n";
    for (const ZefPart& p : zef.parts) {
        out += p.name + "\n" + std::to_string(p.vertices.size() / 3) + "\n";
        for (const ZefVertex& v : p.vertices) Row(out, {v.position.x, v.position.y, v.position.z});
        for (const ZefVertex& v : p.vertices) Row(out, {v.normal.x, v.normal.y, v.normal.z});
        const ZefMaterial& m = p.material;
        Row(out, {m.diffuse.r, m.diffuse.g, m.diffuse.b});
        Row(out, {m.ambient.r, m.ambient.g, m.ambient.b});
        Row(out, {m.specular.r, m.specular.g, m.specular.b});
        Row(out, {m.power});
        if (p.textureFile.empty()) {
            out += "NoTexture\nnone\n";
        } else {
            out += "HaveTexture\n" + p.textureFile + "\n";
            for (const ZefVertex& v : p.vertices) Row(out, {v.u, v.v});
        }
        MatrixText(out, p.base);
        out += "Keyframes\n" + std::to_string(p.keyframes.size()) + "\n";
        for (const Matrix& k : p.keyframes) MatrixText(out, k);
    }
    return out;
}

bool WriteZef(const AssetContext& ctx, const std::string& gameName, const ZefFile& zef) {
    if (!CheckZef(zef, gameName)) return false;
    return WriteFileText(ctx, gameName, FormatZef(zef));
}

Matrix UprightBase() {
    // Rotation by +pi/2 about x, written out exactly (row vectors: y goes to z, z to -y).
    Matrix m = MatrixIdentity();
    m.m[1][1] = 0.0f;
    m.m[1][2] = 1.0f;
    m.m[2][1] = -1.0f;
    m.m[2][2] = 0.0f;
    return m;
}

ZefPart PictureQuad(float left, float right, float bottom, float top, const std::string& textureFile,
                    const UvRect& uv) {
    // The reader draws with v negated, so the file holds -v: the texture's top row (v 0)
    // at the quad's top edge.
    auto corner = [&](float x, float y, float u, float v) {
        ZefVertex c;
        c.position = {x, y, 0.0f};
        c.normal = {0.0f, 0.0f, 1.0f};
        c.u = u;
        c.v = -v;
        return c;
    };
    ZefVertex bl = corner(left, bottom, uv.u0, uv.v1), br = corner(right, bottom, uv.u1, uv.v1);
    ZefVertex tr = corner(right, top, uv.u1, uv.v0), tl = corner(left, top, uv.u0, uv.v0);
    ZefPart p;
    p.name = "picture";
    p.vertices = {bl, br, tr, bl, tr, tl};  // counter-clockwise as the camera sees them
    p.textureFile = textureFile;
    p.base = UprightBase();
    return p;
}
