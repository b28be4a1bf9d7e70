// Where on the screen a draw can change pixels: a sprite's quad drawn only where its
// picture shows anything, in as few rectangles as pay, and the screen box of a small buffer.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/gfx_internal.h"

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

namespace {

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

}  // namespace

// Whether the draw is one whole sprite quad whose fragments fail the alpha test wherever its
// texture has nothing (alpha 0 all around): there neither colour nor depth changes, so the
// draw may leave such places out. The texture is read at its top level only, its alpha
// reaching the fragment, and the quad spans at most one repeat of it.
bool MapQuad(const DrawState& d, uint32_t start, uint32_t count, QuadMap* q) {
    const Texture* t = d.texture;
    if (!t || t->cells.empty() || !d.alphaTest || d.alphaRef == 0 || d.fill != FillMode::Solid) return false;
    if (d.alphaOp != TexOp::Modulate && d.alphaOp != TexOp::SelectTexture) return false;
    if (d.mipFilter != TexFilter::None && t->levels > 1) return false;
    if (start != 0 || count != 2) return false;
    return LayQuad(d, q);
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
