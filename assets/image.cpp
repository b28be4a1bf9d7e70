// The generator's RGBA canvas: straight-alpha compositing, shapes with coverage from the
// distance to their edge, and text through the game's own font rasteriser.
#include "assets/image.h"

#include <algorithm>
#include <cmath>

#include "platform/font.h"

namespace {

// Blend and MixArgb pass their weights through here, so callers may hand them values outside 0 to
// 1 without upsetting the arithmetic.
float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// Coverage of a pixel whose centre lies at signed distance d from an edge (negative inside).
float EdgeCoverage(float d) { return Clamp01(0.5f - d); }

// Signed distance from p to a rounded rectangle given by its centre, half extents and radius.
float RoundedRectDistance(float px, float py, float cx, float cy, float hx, float hy, float r) {
    // Measured against the inner rectangle that joins the corner centres: negative while the point
    // is within it on that axis, positive once it enters the rounded margin.
    float qx = std::fabs(px - cx) - (hx - r);
    float qy = std::fabs(py - cy) - (hy - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    // The square root serves points beyond the inner rectangle, the min term points within it.
    // With half extents of 10 and radius 4, the centre gives 0 - 6 - 4 = -10, and the middle of
    // the right edge gives 4 + 0 - 4 = 0.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// Splits UTF-8 text into its characters.
std::vector<std::string> Utf8Chars(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = (unsigned char)s[i];
        // The length comes from the lead byte alone: 110xxxxx means two bytes, 1110xxxx three, any
        // other non-ASCII byte four. The text must therefore be valid UTF-8, as continuation bytes
        // are not checked.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// Keeps only the alpha byte of each RGBA pixel, since the colour is chosen later when the mask is
// stamped. On failure the mask is left as it was.
bool RasterizeMask(const std::string& utf8, int pixelHeight, TextMask* mask) {
    int w = 0, h = 0;
    unsigned char* rgba = nullptr;
    if (!RasterizeText(utf8.c_str(), pixelHeight, &w, &h, &rgba) || !rgba) return false;
    mask->width = w;
    mask->height = h;
    mask->alpha.assign((size_t)w * (size_t)h, 0);
    for (size_t i = 0; i < mask->alpha.size(); ++i) mask->alpha[i] = rgba[i * 4 + 3];
    // The rasteriser's buffer belongs to this function once the call succeeds, so it must be
    // released after the copy.
    delete[] rgba;
    return true;
}

}  // namespace

// Mixes the four channels separately, alpha included. Rounding is to nearest, so 0 and 255 at t =
// 0.5 give 128.
Argb MixArgb(Argb a, Argb b, float t) {
    t = Clamp01(t);
    auto mix = [t](int x, int y) { return (int)std::lround(x + (y - x) * t); };
    return MakeArgb(mix(AlphaOf(a), AlphaOf(b)), mix(RedOf(a), RedOf(b)), mix(GreenOf(a), GreenOf(b)),
                    mix(BlueOf(a), BlueOf(b)));
}

Image::Image(int width, int height, Argb fill)
    : width_(width), height_(height), pixels_((size_t)width * (size_t)height, fill) {}

// The shapes, Draw and Text all write through here, and points off the canvas are ignored, so they
// may hang over any edge without clipping themselves.
void Image::Blend(int x, int y, Argb c, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    float sa = AlphaOf(c) / 255.0f * Clamp01(coverage);
    // Besides saving work, this keeps oa above zero for the division below.
    if (sa <= 0.0f) return;
    Argb& d = pixels_[(size_t)y * (size_t)width_ + (size_t)x];
    float da = AlphaOf(d) / 255.0f;
    // Source-over with straight alpha. Half-covered white on opaque black gives oa = 1 and
    // channels of 128; on a fully transparent pixel the source colour is kept unchanged and only
    // its alpha is scaled.
    float oa = sa + da * (1.0f - sa);
    auto channel = [&](int s, int dc) {
        return (int)std::lround((s * sa + dc * da * (1.0f - sa)) / oa);
    };
    d = MakeArgb((int)std::lround(oa * 255.0f), channel(RedOf(c), RedOf(d)), channel(GreenOf(c), GreenOf(d)),
                 channel(BlueOf(c), BlueOf(d)));
}

// Replaces pixels outright, alpha included, so unlike FillRect it can make the canvas transparent
// again.
void Image::Fill(Argb c) { std::fill(pixels_.begin(), pixels_.end(), c); }

// Right and bottom are exclusive, and an empty or inverted rectangle draws nothing.
void Image::FillRect(int left, int top, int right, int bottom, Argb c) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width_);
    bottom = std::min(bottom, height_);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) Blend(x, y, c);
}

void Image::VerticalGradient(int left, int top, int right, int bottom, Argb topColour, Argb bottomColour) {
    // One less than the row count, so the last row reaches bottomColour exactly: ten rows divide
    // by 9. The floor of 1 lets a single row take topColour without dividing by zero.
    int span = std::max(1, bottom - top - 1);
    for (int y = std::max(top, 0); y < std::min(bottom, height_); ++y) {
        // Measured from the unclipped top, so a gradient that starts above the canvas keeps its
        // shading.
        Argb c = MixArgb(topColour, bottomColour, (float)(y - top) / span);
        for (int x = std::max(left, 0); x < std::min(right, width_); ++x) Blend(x, y, c);
    }
}

void Image::RadialGlow(float cx, float cy, float radius, Argb c) {
    int x0 = (int)std::floor(cx - radius), x1 = (int)std::ceil(cx + radius);
    int y0 = (int)std::floor(cy - radius), y1 = (int)std::ceil(cy + radius);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
            if (d >= 1.0f) continue;
            float k = 1.0f - d;
            // Squaring makes the glow fade fast from its centre: at half the radius only a quarter
            // of the colour's alpha remains.
            Blend(x, y, c, k * k);
        }
}

void Image::FillRoundedRect(float left, float top, float right, float bottom, float radius, Argb c) {
    float cx = (left + right) / 2, cy = (top + bottom) / 2, hx = (right - left) / 2, hy = (bottom - top) / 2;
    // A radius larger than the shape allows is cut to the shorter half extent, which gives fully
    // round ends: a 30 by 10 box asked for 20 gets 5.
    radius = std::min({radius, hx, hy});
    // Pixels are sampled at their centres, so an edge on a whole coordinate lies half a pixel from
    // the nearest one and stays crisp.
    for (int y = (int)std::floor(top); y < (int)std::ceil(bottom); ++y)
        for (int x = (int)std::floor(left); x < (int)std::ceil(right); ++x)
            Blend(x, y, c, EdgeCoverage(RoundedRectDistance(x + 0.5f, y + 0.5f, cx, cy, hx, hy, radius)));
}

void Image::StrokeRoundedRect(float left, float top, float right, float bottom, float radius, float width,
                              Argb c) {
    float cx = (left + right) / 2, cy = (top + bottom) / 2, hx = (right - left) / 2, hy = (bottom - top) / 2;
    radius = std::min({radius, hx, hy});
    for (int y = (int)std::floor(top - 1); y < (int)std::ceil(bottom + 1); ++y)
        for (int x = (int)std::floor(left - 1); x < (int)std::ceil(right + 1); ++x) {
            float d = RoundedRectDistance(x + 0.5f, y + 0.5f, cx, cy, hx, hy, radius);
            // The band from the edge inwards by `width`.
            Blend(x, y, c, EdgeCoverage(std::fabs(d + width / 2) - width / 2));
        }
}

void Image::FillCircle(float cx, float cy, float r, Argb c) {
    for (int y = (int)std::floor(cy - r - 1); y <= (int)std::ceil(cy + r + 1); ++y)
        for (int x = (int)std::floor(cx - r - 1); x <= (int)std::ceil(cx + r + 1); ++x)
            Blend(x, y, c, EdgeCoverage(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - r));
}

// The band is centred on r, unlike StrokeRoundedRect's, which lies inside the edge: radius 118
// with width 6 covers 115 to 121.
void Image::StrokeCircle(float cx, float cy, float r, float width, Argb c) {
    for (int y = (int)std::floor(cy - r - width); y <= (int)std::ceil(cy + r + width); ++y)
        for (int x = (int)std::floor(cx - r - width); x <= (int)std::ceil(cx + r + width); ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - r;
            Blend(x, y, c, EdgeCoverage(std::fabs(d) - width / 2));
        }
}

void Image::Line(float x0, float y0, float x1, float y1, float width, Argb c) {
    float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy, hw = width / 2;
    int left = (int)std::floor(std::min(x0, x1) - hw - 1), right = (int)std::ceil(std::max(x0, x1) + hw + 1);
    int top = (int)std::floor(std::min(y0, y1) - hw - 1), bottom = (int)std::ceil(std::max(y0, y1) + hw + 1);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            float px = x + 0.5f - x0, py = y + 0.5f - y0;
            // The nearest point on the segment, as a fraction of its length. Clamping it gives
            // round caps half the width beyond each end, and a zero-length line becomes a dot.
            float t = len2 > 0 ? Clamp01((px * dx + py * dy) / len2) : 0.0f;
            Blend(x, y, c, EdgeCoverage(std::hypot(px - t * dx, py - t * dy) - hw));
        }
}

void Image::FillPolygon(const std::vector<PointF>& pts, Argb c) {
    if (pts.size() < 3) return;
    float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (const PointF& p : pts) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Non-zero winding, so the points may run in either direction and overlapping parts stay
    // filled.
    auto inside = [&](float sx, float sy) {
        int winding = 0;
        for (size_t i = 0; i < pts.size(); ++i) {
            const PointF& a = pts[i];
            const PointF& b = pts[(i + 1) % pts.size()];
            // Counting one end of the edge but not the other makes a ray through a shared corner
            // count properly, and skips horizontal edges.
            if ((a.y <= sy) != (b.y <= sy)) {
                // The sign, read with the edge's direction, tells whether the edge crosses to the
                // right of the sample; only those crossings count.
                float cross = (b.x - a.x) * (sy - a.y) - (sx - a.x) * (b.y - a.y);
                if (b.y > a.y && cross > 0) ++winding;
                if (b.y <= a.y && cross < 0) --winding;
            }
        }
        return winding != 0;
    };
    for (int y = (int)std::floor(minY); y <= (int)std::ceil(maxY); ++y)
        for (int x = (int)std::floor(minX); x <= (int)std::ceil(maxX); ++x) {
            int hits = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) hits += inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4);
            // Sixteen samples in a 4 by 4 grid set the coverage, so 8 hits give 0.5. Blending once
            // per pixel keeps translucent colours even.
            if (hits) Blend(x, y, c, hits / 16.0f);
        }
}

void Image::Draw(const Image& src, int x, int y) {
    for (int sy = 0; sy < src.Height(); ++sy)
        for (int sx = 0; sx < src.Width(); ++sx) {
            Argb c = src.At(sx, sy);
            if (AlphaOf(c)) Blend(x + sx, y + sy, c);
        }
}

// Text and MeasureText share this, so measured and drawn sizes agree. The result is written only
// at the end, so a failure leaves the mask untouched.
bool RenderTextMask(const std::string& utf8, const TextStyle& style, TextMask* mask) {
    TextMask plain;
    if (style.letterSpacing == 0) {
        if (!RasterizeMask(utf8, style.pixelHeight, &plain)) return false;
    } else {
        // Spaced titles: each character rasterised alone and set with the extra gap.
        std::vector<TextMask> glyphs;
        int width = 0, height = 0;
        for (const std::string& ch : Utf8Chars(utf8)) {
            TextMask g;
            if (!RasterizeMask(ch, style.pixelHeight, &g)) return false;
            // The gap goes between characters, not after the last: three glyphs 10 wide with
            // spacing 6 make 42.
            width += g.width + (glyphs.empty() ? 0 : style.letterSpacing);
            height = std::max(height, g.height);
            glyphs.push_back(std::move(g));
        }
        plain.width = width;
        plain.height = height;
        plain.alpha.assign((size_t)width * (size_t)height, 0);
        int x = 0;
        for (const TextMask& g : glyphs) {
            // Glyphs are aligned by their tops; shorter ones leave empty rows below.
            for (int y = 0; y < g.height; ++y)
                for (int gx = 0; gx < g.width; ++gx)
                    plain.alpha[(size_t)y * width + x + gx] = g.alpha[(size_t)y * g.width + gx];
            x += g.width + style.letterSpacing;
        }
    }
    // A heavier stroke: each pixel takes the strongest coverage of the `boldness` pixels left of it.
    int b = std::max(0, style.boldness);
    // Widened by the boldness so the last column's smear fits. With boldness 3, a stem one pixel
    // wide becomes four.
    mask->width = plain.width + b;
    mask->height = plain.height;
    mask->alpha.assign((size_t)mask->width * (size_t)mask->height, 0);
    for (int y = 0; y < plain.height; ++y)
        for (int x = 0; x < plain.width; ++x) {
            uint8_t a = plain.alpha[(size_t)y * plain.width + x];
            for (int k = 0; k <= b; ++k) {
                uint8_t& o = mask->alpha[(size_t)y * mask->width + x + k];
                o = std::max(o, a);
            }
        }
    return true;
}

// Renders the whole mask to measure it. The size includes boldness but not the shadow or outline,
// which reach beyond it.
bool Image::MeasureText(const std::string& utf8, const TextStyle& style, int* width, int* height) const {
    TextMask m;
    if (!RenderTextMask(utf8, style, &m)) return false;
    *width = m.width;
    *height = m.height;
    return true;
}

bool Image::Text(const std::string& utf8, int x, int y, const TextStyle& style) {
    TextMask m;
    if (!RenderTextMask(utf8, style, &m)) return false;
    // x is the left edge, the middle or the right edge of the text according to the alignment; y
    // is the top in each case.
    int left = style.align == Align::Left ? x : style.align == Align::Center ? x - m.width / 2 : x - m.width;
    auto stamp = [&](int ox, int oy, Argb c) {
        for (int py = 0; py < m.height; ++py)
            for (int px = 0; px < m.width; ++px) {
                uint8_t a = m.alpha[(size_t)py * m.width + px];
                if (a) Blend(left + px + ox, y + py + oy, c, a / 255.0f);
            }
    };
    // Layers go down from back to front: shadow, outline, then the letters. A shadow or outline
    // colour with zero alpha switches that layer off.
    if (AlphaOf(style.shadow)) stamp(style.shadowOffset, style.shadowOffset, style.shadow);
    if (AlphaOf(style.outline)) {
        // A dilated copy: the strongest coverage within the outline's radius.
        int r = std::max(1, style.outlineWidth);
        // Starts and ends r pixels outside the mask, because the outline spreads past the letters.
        for (int py = -r; py < m.height + r; ++py)
            for (int px = -r; px < m.width + r; ++px) {
                int best = 0;
                for (int dy = -r; dy <= r; ++dy)
                    for (int dx = -r; dx <= r; ++dx) {
                        // The extra r rounds the disc out. For r = 4 the limit is 20, so offset
                        // (4, 2) counts and (4, 3) does not; for r = 1 the diagonals count too.
                        if (dx * dx + dy * dy > r * r + r) continue;
                        int sx = px + dx, sy = py + dy;
                        if (sx < 0 || sy < 0 || sx >= m.width || sy >= m.height) continue;
                        best = std::max(best, (int)m.alpha[(size_t)sy * m.width + sx]);
                    }
                // One blend with the strongest coverage, rather than a stamp per offset, keeps a
                // translucent outline from building up.
                if (best) Blend(left + px, y + py, style.outline, best / 255.0f);
            }
    }
    stamp(0, 0, style.colour);
    return true;
}
