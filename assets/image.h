// An RGBA canvas for the generator's pictures: fills, gradients, anti-aliased shapes,
// rounded panels and lines of rasterised text, composited with straight alpha.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// 0xAARRGGBB, as the game writes its colours and colour keys.
using Argb = uint32_t;

constexpr Argb MakeArgb(int a, int r, int g, int b) {
    return ((Argb)(a & 255) << 24) | ((Argb)(r & 255) << 16) | ((Argb)(g & 255) << 8) | (Argb)(b & 255);
}
constexpr int AlphaOf(Argb c) { return (int)(c >> 24); }
constexpr int RedOf(Argb c) { return (int)((c >> 16) & 255); }
constexpr int GreenOf(Argb c) { return (int)((c >> 8) & 255); }
constexpr int BlueOf(Argb c) { return (int)(c & 255); }
constexpr Argb WithAlpha(Argb c, int a) { return (c & 0x00ffffffu) | ((Argb)(a & 255) << 24); }
// a + (b - a) * t per channel, alpha included.
Argb MixArgb(Argb a, Argb b, float t);

struct PointF {
    float x, y;
};

enum class Align { Left, Center, Right };

// How a line of text is set: the face is the game's own (Latin face with the CJK fallback).
struct TextStyle {
    int pixelHeight = 16;
    Argb colour = 0xffffffff;
    Align align = Align::Left;
    int boldness = 0;             // extra pixels of horizontal smear for a heavier stroke
    int letterSpacing = 0;        // extra pixels between characters (spaced titles)
    Argb shadow = 0;              // drawn first, offset below right, when its alpha is not 0
    int shadowOffset = 1;
    Argb outline = 0;             // a ring of this colour around the glyphs, when not 0
    int outlineWidth = 1;
};

class Image {
public:
    Image() = default;
    Image(int width, int height, Argb fill = 0);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Argb At(int x, int y) const { return pixels_[(size_t)y * (size_t)width_ + (size_t)x]; }
    void Set(int x, int y, Argb c) { pixels_[(size_t)y * (size_t)width_ + (size_t)x] = c; }
    const std::vector<Argb>& Pixels() const { return pixels_; }
    // Straight-alpha "over" of one colour, its alpha scaled by coverage 0..1.
    void Blend(int x, int y, Argb c, float coverage = 1.0f);

    void Fill(Argb c);
    void FillRect(int left, int top, int right, int bottom, Argb c);  // right, bottom exclusive
    void VerticalGradient(int left, int top, int right, int bottom, Argb topColour, Argb bottomColour);
    // A soft round light: alpha falls from the colour's own at the centre to 0 at radius.
    void RadialGlow(float cx, float cy, float radius, Argb c);

    // Anti-aliased shapes (coverage from the distance to the edge).
    void FillRoundedRect(float left, float top, float right, float bottom, float radius, Argb c);
    void StrokeRoundedRect(float left, float top, float right, float bottom, float radius,
                           float width, Argb c);
    void FillCircle(float cx, float cy, float r, Argb c);
    void StrokeCircle(float cx, float cy, float r, float width, Argb c);
    void Line(float x0, float y0, float x1, float y1, float width, Argb c);
    // Non-zero winding fill, 4 x 4 samples a pixel.
    void FillPolygon(const std::vector<PointF>& points, Argb c);

    // Places another picture with its alpha (over), top-left at x, y.
    void Draw(const Image& src, int x, int y);

    // A line of UTF-8 text with its top at y; x is the left edge, centre or right edge by
    // the style's alignment. Returns false when the text could not be rasterised.
    bool Text(const std::string& utf8, int x, int y, const TextStyle& style);
    // Width and height the same call would cover (without shadow and outline).
    bool MeasureText(const std::string& utf8, const TextStyle& style, int* width, int* height) const;

private:
    int width_ = 0, height_ = 0;
    std::vector<Argb> pixels_;
};

// The white-on-transparent coverage of a text line as an alpha mask (0..255 per pixel).
struct TextMask {
    int width = 0, height = 0;
    std::vector<uint8_t> alpha;
};
bool RenderTextMask(const std::string& utf8, const TextStyle& style, TextMask* mask);
