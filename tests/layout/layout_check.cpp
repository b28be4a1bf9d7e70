// The layout check's reading of the runner's boxes and of its table, and the three rules.
#include "tests/layout/layout_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "platform/font.h"

namespace layout {

namespace {

constexpr int kWidth = 800, kHeight = 600;
// Two draws of one text this close are the text and its shadow (the game offsets shadows by
// one pixel; two pixels leave room for a shadow drawn from a rounded place).
constexpr int kShadowReach = 2;
// The ring of pixels a text's contrast is measured against: from just outside its glyphs'
// box (the pixel next to it takes the glyphs' own edge smoothing) to three pixels out, no
// farther than the gap between lines set 20 pixels apart in the 16-pixel fonts.
constexpr int kRingInner = 1, kRingOuter = 3;
// A text stands out when nine tenths of the pixels around it give it the least contrast, so
// that a few stray pixels (another picture's corner) neither hide nor fake a fault.
constexpr double kRingShare = 0.9;
// Two texts overlap when their glyph boxes cross by at least this much both ways: a box
// holds its line's empty corners too, so lines set at their font's own height (16-pixel
// Chinese 15 pixels apart) touch by a row or two without a glyph over another.
constexpr int kLeastOverlap = 3;

bool Overlap(const Box& a, const Box& b) {
    const int w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const int h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w >= kLeastOverlap && h >= kLeastOverlap;
}

std::string Quote(const TextDraw& t) { return "\"" + t.text + "\""; }

std::string Anchor(const TextDraw& t) { return std::to_string(t.x) + " " + std::to_string(t.y); }

std::string BoxText(const Box& b) {
    return std::to_string(b.left) + " " + std::to_string(b.top) + " " + std::to_string(b.right) + " " +
           std::to_string(b.bottom);
}

bool ReadRange(const std::string& word, Range* r) {
    if (word == "*") {
        *r = Range{};
        return true;
    }
    const size_t dots = word.find("..");
    char* end = nullptr;
    r->any = false;
    r->low = (int)std::strtol(word.c_str(), &end, 10);
    if (dots == std::string::npos) {
        r->high = r->low;
        return end && *end == 0 && end != word.c_str();
    }
    if (end != word.c_str() + dots) return false;
    const char* second = word.c_str() + dots + 2;
    r->high = (int)std::strtol(second, &end, 10);
    return end && *end == 0 && end != second && r->low <= r->high;
}

// A text drawn in front, with the shadows drawn under it.
struct TextUnit {
    const TextDraw* front;
    Box box;  // the front's glyphs joined with its shadows'
    // Shadows on every side of the front make a rim: the text then stands on its rim,
    // whatever lies beyond it.
    bool rimmed = false;
    uint32_t rim = 0;
};

std::vector<TextUnit> Units(const std::vector<TextDraw>& texts) {
    std::vector<bool> shadow(texts.size(), false);
    std::vector<TextUnit> units;
    for (size_t i = texts.size(); i-- > 0;) {
        if (shadow[i]) continue;
        TextUnit u{&texts[i], texts[i].ink};
        bool left = false, right = false, above = false, below = false, oneColour = true;
        for (size_t j = 0; j < i; ++j) {
            if (shadow[j] || texts[j].text != texts[i].text) continue;
            const int dx = texts[j].x - texts[i].x, dy = texts[j].y - texts[i].y;
            if (std::abs(dx) > kShadowReach || std::abs(dy) > kShadowReach) continue;
            shadow[j] = true;
            u.box = u.box.Joined(texts[j].ink);
            left = left || dx < 0, right = right || dx > 0, above = above || dy < 0, below = below || dy > 0;
            if (!(left || right || above || below)) continue;
            if (u.rim == 0) u.rim = texts[j].colour;
            oneColour = oneColour && texts[j].colour == u.rim;
        }
        u.rimmed = left && right && above && below && oneColour;
        units.push_back(u);
    }
    std::reverse(units.begin(), units.end());
    return units;
}

const TextRow* RowFor(const Rules& rules, const std::string& screen, const TextDraw& t) {
    for (const TextRow& r : rules.texts)
        if (r.screen == screen && r.x.Has(t.x) && r.y.Has(t.y)) return &r;
    return nullptr;
}

// The panel's box on this capture; false when the panel is not drawn.
bool PanelBox(const Capture& c, const Rules& rules, const std::string& name, Box* box, bool* known) {
    *known = false;
    for (const PanelRow& p : rules.panels) {
        if (p.screen != c.Screen() || p.name != name) continue;
        *known = true;
        switch (p.kind) {
        case PanelRow::Kind::Screen: *box = {0, 0, kWidth, kHeight}; return true;
        case PanelRow::Kind::Rect: *box = p.rect; return true;
        case PanelRow::Kind::Sprite:
            for (const PictureDraw& d : c.pictures) {
                if (d.file != p.file || d.alpha <= 0.01f) continue;
                if (p.placed && (std::fabs(d.x - p.x) > 0.01f || std::fabs(d.y - p.y) > 0.01f)) continue;
                *box = d.box;
                return true;
            }
            break;  // another row of the same name may name the picture of the other set
        }
    }
    return false;
}

// How many pixels a pixel lies outside a box (0 inside it), along the farther axis.
int Distance(const Box& b, int x, int y) {
    const int dx = x < b.left ? b.left - x : x >= b.right ? x - b.right + 1 : 0;
    const int dy = y < b.top ? b.top - y : y >= b.bottom ? y - b.bottom + 1 : 0;
    return std::max(dx, dy);
}

double Luminance(const uint8_t* p) { return RelativeLuminance(p[0], p[1], p[2]); }

// The contrast that nine tenths of the ring round the text reach, or a negative number when
// no ring pixel is free of other texts.
double RingContrast(const Capture& c, const TextUnit& u, const std::vector<TextUnit>& units, bool fullStrength) {
    const uint32_t argb = u.front->colour;
    const double a = fullStrength ? 1.0 : (double)(argb >> 24) / 255.0;
    const double cr = (argb >> 16) & 0xff, cg = (argb >> 8) & 0xff, cb = argb & 0xff;
    if (u.rimmed && a >= 1.0 && (u.rim >> 24) == 0xff)
        return ContrastRatio(RelativeLuminance((uint8_t)cr, (uint8_t)cg, (uint8_t)cb),
                             RelativeLuminance((uint8_t)(u.rim >> 16), (uint8_t)(u.rim >> 8), (uint8_t)u.rim));
    const Box outer = u.box.Grown(kRingOuter), inner = u.box.Grown(kRingInner);
    std::vector<double> ratios;
    for (int y = std::max(outer.top, 0); y < std::min(outer.bottom, kHeight); ++y)
        for (int x = std::max(outer.left, 0); x < std::min(outer.right, kWidth); ++x) {
            if (x >= inner.left && x < inner.right && y >= inner.top && y < inner.bottom) continue;
            // A pixel as near another text belongs to that text's surroundings as much as to
            // this one's: lines set close together may stand on different grounds.
            const int own = Distance(u.box, x, y);
            bool other = false;
            for (const TextUnit& o : units)
                if (&o != &u && Distance(o.box, x, y) <= own) other = true;
            if (other) continue;
            const uint8_t* p = &c.rgb[((size_t)y * kWidth + (size_t)x) * 3];
            // The glyphs' colour over this pixel, as the blend lays it.
            auto mix = [&](double fg, uint8_t bg) { return (uint8_t)std::lround(a * fg + (1.0 - a) * bg); };
            const double glyph = RelativeLuminance(mix(cr, p[0]), mix(cg, p[1]), mix(cb, p[2]));
            ratios.push_back(ContrastRatio(glyph, Luminance(p)));
        }
    if (ratios.empty()) return -1.0;
    std::sort(ratios.begin(), ratios.end());
    const size_t at = (size_t)std::floor((1.0 - kRingShare) * (double)(ratios.size() - 1));
    return ratios[at];
}

}  // namespace

Box Box::Joined(const Box& o) const {
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
}

std::vector<Capture> ReadCaptures(const std::string& runnerOutput) {
    std::vector<Capture> out;
    std::istringstream in(runnerOutput);
    std::string line;
    Capture* open = nullptr;
    while (std::getline(in, line)) {
        if (line.rfind("layout ", 0) == 0) {
            const std::string name = line.substr(7);
            if (name == "end") {
                open = nullptr;
            } else {
                out.push_back(Capture{});
                out.back().name = name;
                open = &out.back();
            }
            continue;
        }
        if (!open) continue;
        std::istringstream words(line);
        std::string kind, word;
        words >> kind;
        if (kind == "text") {
            TextDraw t;
            std::string colour;
            words >> t.ink.left >> t.ink.top >> t.ink.right >> t.ink.bottom >> word >> t.x >> t.y >> word >> colour;
            if (!words) continue;
            t.colour = (uint32_t)std::strtoul(colour.c_str(), nullptr, 16);
            // The bytes after "colour C " as they stand, blanks included.
            const size_t at = line.find(" colour ") + 8 + colour.size() + 1;
            const std::string bytes = at <= line.size() ? line.substr(at) : "";
            std::string utf8(bytes.size() * 2 + 4, '\0');
            CodePageToUtf8(CodePage::Gbk, bytes.c_str(), (int)bytes.size(), utf8.data(), (int)utf8.size());
            t.text = utf8.c_str();
            open->texts.push_back(t);
        } else if (kind == "sprite") {
            PictureDraw p;
            words >> p.box.left >> p.box.top >> p.box.right >> p.box.bottom >> word >> p.alpha >> word >> p.slot >>
                word >> p.x >> p.y >> p.z >> p.file;
            if (words || !p.file.empty()) open->pictures.push_back(p);
        }
    }
    return out;
}

bool ReadRules(const std::string& text, Rules* rules, std::string* error) {
    *rules = Rules{};
    std::istringstream in(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        *error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        if (w[0] == "panel") {
            if (w.size() < 4) return fail("a panel row is: panel SCREEN NAME screen | rect L T R B | sprite FILE [at X Y]");
            PanelRow p;
            p.screen = w[1];
            p.name = w[2];
            if (w[3] == "screen" && w.size() == 4) {
                p.kind = PanelRow::Kind::Screen;
            } else if (w[3] == "rect" && w.size() == 8) {
                p.kind = PanelRow::Kind::Rect;
                p.rect = {std::atoi(w[4].c_str()), std::atoi(w[5].c_str()), std::atoi(w[6].c_str()), std::atoi(w[7].c_str())};
                if (p.rect.Empty()) return fail("empty rectangle");
            } else if (w[3] == "sprite" && (w.size() == 5 || (w.size() == 8 && w[5] == "at"))) {
                p.kind = PanelRow::Kind::Sprite;
                p.file = w[4];
                if (w.size() == 8) {
                    p.placed = true;
                    p.x = std::strtof(w[6].c_str(), nullptr);
                    p.y = std::strtof(w[7].c_str(), nullptr);
                }
            } else {
                return fail("unknown panel kind \"" + w[3] + "\" or wrong number of words");
            }
            rules->panels.push_back(p);
        } else if (w[0] == "text") {
            if (w.size() < 5) return fail("a text row is: text SCREEN X Y PANEL [dim|blinks]");
            TextRow r;
            r.screen = w[1];
            if (!ReadRange(w[2], &r.x) || !ReadRange(w[3], &r.y)) return fail("bad place " + w[2] + " " + w[3]);
            r.panel = w[4];
            for (size_t i = 5; i < w.size(); ++i) {
                if (w[i] == "dim") r.dim = true;
                else if (w[i] == "blinks") r.blinks = true;
                else return fail("unknown word \"" + w[i] + "\"");
            }
            r.line = number;
            rules->texts.push_back(r);
        } else {
            return fail("a row starts with panel or text");
        }
    }
    for (const TextRow& r : rules->texts) {
        bool found = false;
        for (const PanelRow& p : rules->panels) found = found || (p.screen == r.screen && p.name == r.panel);
        if (!found) {
            number = r.line;
            return fail("no panel " + r.panel + " on " + r.screen);
        }
    }
    return true;
}

double RelativeLuminance(uint8_t r, uint8_t g, uint8_t b) {
    auto lin = [](uint8_t v) {
        const double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

double ContrastRatio(double l1, double l2) { return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05); }

std::vector<std::string> CheckCapture(const Capture& c, const Rules& rules) {
    std::vector<std::string> findings;
    const std::vector<TextUnit> units = Units(c.texts);
    const std::string& name = c.name;
    for (size_t i = 0; i < units.size(); ++i)
        for (size_t j = i + 1; j < units.size(); ++j)
            if (Overlap(units[i].box, units[j].box))
                findings.push_back(name + " overlap " + Anchor(*units[i].front) + " " + Quote(*units[i].front) +
                                   " and " + Anchor(*units[j].front) + " " + Quote(*units[j].front));
    for (const TextUnit& u : units) {
        const TextDraw& t = *u.front;
        const TextRow* row = RowFor(rules, c.Screen(), t);
        if (!row) {
            findings.push_back(name + " unplaced " + Anchor(t) + " " + Quote(t));
        } else {
            Box panel;
            bool known = false;
            if (!PanelBox(c, rules, row->panel, &panel, &known)) {
                findings.push_back(name + " undrawn " + Anchor(t) + " " + Quote(t) + " " + row->panel);
            } else if (!panel.Holds(u.box)) {
                findings.push_back(name + " outside " + Anchor(t) + " " + Quote(t) + " box " + BoxText(u.box) +
                                   ", not inside " + row->panel + " " + BoxText(panel));
            }
        }
        if (c.rgb.empty() || (row && row->dim && (t.colour >> 24) < 0xff)) continue;
        const double ratio = RingContrast(c, u, units, row && row->blinks);
        if (ratio >= 0.0 && ratio < kLeastContrast) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.2f:1", ratio);
            findings.push_back(name + " contrast " + Anchor(t) + " " + Quote(t) + " " + buf);
        }
    }
    return findings;
}

std::string FindingKey(const std::string& finding) {
    std::istringstream in(finding);
    std::string w, key;
    for (int i = 0; i < 4 && in >> w; ++i) key += (i ? " " : "") + w;
    return key;
}

std::vector<KnownFinding> ReadKnownFindings(const std::string& text) {
    std::vector<KnownFinding> out;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        const std::string key = FindingKey(line);
        if (key.empty()) continue;
        std::istringstream words(line);
        std::string w, note;
        for (int i = 0; words >> w; ++i)
            if (i >= 4) note += (note.empty() ? "" : " ") + w;
        out.push_back(KnownFinding{key, note, number});
    }
    return out;
}

}  // namespace layout
