// The layout check of the game's screens: from a frame's draw trace, no two texts overlap (a
// text and its own shadow aside) and every text lies inside the panel it belongs to; from the
// frame's picture, every text stands out from the pixels around it by a contrast of at least
// 3:1. Which panel a text belongs to is a table (tests/layout/panels.txt), one row a line.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace layout {

// Pixels of the 800 by 600 picture: left, top, right, bottom (right and bottom exclusive).
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Empty() const { return left >= right || top >= bottom; }
    bool Meets(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
    bool Holds(const Box& o) const { return left <= o.left && top <= o.top && o.right <= right && o.bottom <= bottom; }
    Box Joined(const Box& o) const;
    Box Grown(int by) const { return {left - by, top - by, right + by, bottom + by}; }
};

struct TextDraw {
    Box ink;              // the pixels its glyphs touch
    int x = 0, y = 0;     // where the game drew it (its text box's top left)
    uint32_t colour = 0;  // ARGB
    std::string text;     // UTF-8
};

struct PictureDraw {
    Box box;  // where its at least half-opaque texels land
    float alpha = 1.0f;
    int slot = -1;
    float x = 0, y = 0, z = 0;  // the position the game gave it
    std::string file;
};

// One screen as the runner caught it: its texts and pictures, and the picture itself.
struct Capture {
    std::string name;  // "screen" or "screen.variant"; the screen's rows apply to each variant
    std::vector<TextDraw> texts;
    std::vector<PictureDraw> pictures;
    std::vector<uint8_t> rgb;  // 800 x 600, rows top first; empty when there is no picture
    std::string Screen() const { return name.substr(0, name.find('.')); }
};

// The captures among the runner's output: each "layout NAME" line, the "text" and "sprite"
// lines after it, up to "layout end". Texts are read in the game's code page (GBK).
std::vector<Capture> ReadCaptures(const std::string& runnerOutput);

// A number, an inclusive range "A..B" or "*" (anything).
struct Range {
    bool any = true;
    int low = 0, high = 0;
    bool Has(int v) const { return any || (low <= v && v <= high); }
};

struct PanelRow {
    std::string screen, name;
    enum class Kind { Screen, Rect, Sprite } kind = Kind::Screen;
    Box rect;               // Rect
    std::string file;       // Sprite: the picture's file as the game names it
    bool placed = false;    // Sprite: only the draw at this position
    float x = 0, y = 0;
};

struct TextRow {
    std::string screen;
    Range x, y;  // the text's anchor, where the game drew it
    std::string panel;
    bool dim = false;     // drawn faint on purpose (a row not under the mouse): no contrast rule while faint
    bool blinks = false;  // fades in and out: its contrast is measured at full strength
    int line = 0;
};

struct Rules {
    std::vector<PanelRow> panels;
    std::vector<TextRow> texts;
};

// Reads the table; false with a message naming the line of the first row it cannot read.
bool ReadRules(const std::string& text, Rules* rules, std::string* error);

// WCAG's relative luminance of an sRGB colour, and the contrast of two luminances.
double RelativeLuminance(uint8_t r, uint8_t g, uint8_t b);
double ContrastRatio(double l1, double l2);

constexpr double kLeastContrast = 3.0;

// Every finding on one capture, one line each:
//   SCREEN overlap X Y "TEXT" and X Y "TEXT"
//   SCREEN outside X Y "TEXT" box L T R B, not inside PANEL L T R B
//   SCREEN contrast X Y "TEXT" R:1
//   SCREEN unplaced X Y "TEXT"            (no row of the table names its panel)
//   SCREEN undrawn X Y "TEXT" PANEL       (its panel is not on the screen)
// where SCREEN is the capture's name and X Y the text's anchor.
std::vector<std::string> CheckCapture(const Capture& capture, const Rules& rules);

// The known findings: "SCREEN KIND X Y  who fixes it" rows; a finding is known when its first
// four words are a row's.
struct KnownFinding {
    std::string key, note;
    int line = 0;
};
std::vector<KnownFinding> ReadKnownFindings(const std::string& text);
std::string FindingKey(const std::string& finding);

}  // namespace layout
