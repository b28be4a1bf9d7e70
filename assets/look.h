// The look shared by every screen's art: the palette (assets/src/palette.txt), the type
// styles, and the recurring elements (panels, buttons, the ball emblem, the night sky, the
// skyline and the stadium) that screens compose their pictures from.
#pragma once
#include <string>
#include <vector>

#include "assets/generator.h"
#include "assets/image.h"

bool LoadPalette(const AssetContext& ctx);
// A colour of the palette by name; an unknown name ends the generator (a typo in our code).
Argb Pal(const std::string& name);
Argb Pal(const std::string& name, int alpha);

// Type styles: titles 40 px in gold with a dark outline, headings 28 px cream, body 16 px cream,
// each with the one-pixel dark shadow the game's own text drawing uses.
TextStyle TitleStyle(int pixelHeight = 40);
TextStyle HeadingStyle(int pixelHeight = 28);
TextStyle BodyStyle(int pixelHeight = 16);

// A panel: rounded, filled with a gradient from panelLight to panel, with a panelLine border.
void DrawPanel(Image& img, float left, float top, float right, float bottom, float radius = 8.0f,
               int alpha = 235);
// A rounded shape filled with a vertical gradient, cut through a layer of its own.
void FillRoundedGradient(Image& img, float left, float top, float right, float bottom, float radius, Argb topColour,
                         Argb bottomColour);
// A menu item's plate over the whole picture: lit gold when it is the one under the cursor,
// a quiet see-through panel otherwise.
void DrawMenuItemPlate(Image& img, bool lit);
// The item's name centred on nameX at the top and its small tag at the bottom right, dark on
// the lit plate, cream and grey on the quiet one; false if a text cannot be rendered.
bool DrawMenuItemTexts(Image& img, const std::string& name, int nameX, const std::string& tag, bool lit);
// A round football of the given radius: chalk with dark patches and a rim light.
void DrawBall(Image& img, float cx, float cy, float r);
// Sky from night (top) to dusk (at horizonY) with stars above it; `seed` places the stars.
void DrawNightSky(Image& img, int horizonY, unsigned seed);
// A city skyline silhouette standing on baseY with lit windows, and a stadium bowl with its
// floodlights at stadiumX.
void DrawSkyline(Image& img, int baseY, float stadiumX, unsigned seed);
// A pitch in perspective from the horizon at topY to the bottom of the picture.
void DrawPitchPerspective(Image& img, int topY);

// Shapes that several pictures draw: a colour towards black or white, ellipses, an arc of an
// ellipse stroked as a polyline (angles in radians, y down) and a star's outline.
Argb Darker(Argb c, float t);
Argb Lighter(Argb c, float t);
std::vector<PointF> EllipsePoints(float cx, float cy, float rx, float ry, int n = 48);
void FillEllipse(Image& img, float cx, float cy, float rx, float ry, Argb c);
void StrokeArc(Image& img, float cx, float cy, float rx, float ry, float a0, float a1, float width, Argb c);
std::vector<PointF> StarPoints(float cx, float cy, float outer, float inner, int spikes, float turn = -1.5707963f);

// A small deterministic generator for scattered details (stars, windows).
class DetailRng {
public:
    explicit DetailRng(unsigned seed) : state_(seed * 2654435761u + 1u) {}
    unsigned Next() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    float Unit() { return (Next() & 0xffff) / 65536.0f; }
    int Range(int lo, int hi) { return lo + (int)(Next() % (unsigned)(hi - lo + 1)); }

private:
    unsigned state_;
};
