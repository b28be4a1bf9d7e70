// The match's pictures besides the ground and the figures: the HUD (face, power and pass
// gauges, minimap with its dots, clock panel), the prompts and signs (keeper's restart, duel,
// out of play, the half-time, full-time, goal and result billboards), the goal screen's text
// box, the special-skill banners and cut-ins, the markers and effects drawn in the world
// (control arrow, emotion icons, pass arrow, free-ball and cursor markers, shot ring, smoke,
// auras, save rings), the small faces of the pass gauge and the match's pages.
//
// Words on these pictures are the few the match shows in Latin type in both sets ("GOAL!",
// "FULL TIME"): the pictures have no twin per set.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "assets/generator.h"
#include "assets/look.h"
#include "assets/match_cast.h"
#include "assets/match_mesh.h"
#include "assets/out_files.h"
#include "assets/page_writer.h"
#include "assets/sprite_writer.h"
#include "assets/texture_writer.h"
#include "assets/zef_writer.h"
#include "core/kit/colour_keys.h"
#include "data/characters.h"
#include "match/match_load.h"
#include "match/team_kits.h"

namespace {

constexpr float kPi = kMatchPi;

TextStyle Words(int px, Argb colour, Align align = Align::Center) {
    TextStyle s;
    s.pixelHeight = px;
    s.colour = colour;
    s.align = align;
    s.boldness = px >= 24 ? 2 : 1;
    s.outline = Pal("shade", 230);
    s.outlineWidth = px >= 24 ? 3 : 2;
    return s;
}

bool Say(Image& img, const std::string& text, int x, int y, const TextStyle& s) {
    if (!img.Text(text, x, y, s)) return Fail("cannot set the text '" + text + "'");
    return true;
}

// A text centred in the picture, vertically too.
bool SayCentred(Image& img, const std::string& text, const TextStyle& s, int dy = 0) {
    int w = 0, h = 0;
    if (!img.MeasureText(text, s, &w, &h)) return Fail("cannot measure '" + text + "'");
    return Say(img, text, img.Width() / 2, (img.Height() - h) / 2 + dy, s);
}

bool WriteTex(const AssetContext& ctx, const std::string& file, const Image& img, Argb key,
              DdsFormat format = DdsFormat::Auto) {
    TextureOptions o = Uncompressed(img, key);
    if (format != DdsFormat::Auto) o.format = format;
    return WriteTexture(ctx, file, img, o);
}

bool PlainSprite(const AssetContext& ctx, const std::string& zefName, const std::string& textureFile,
                 const Image& picture) {
    return WriteSprite(ctx, zefName, textureFile, picture, Uncompressed(picture, 0));
}

bool WriteOneQuadSprite(const AssetContext& ctx, const std::string& zefName, ZefPart part) {
    ZefFile zef;
    zef.parts.push_back(std::move(part));
    return WriteZef(ctx, zefName, zef);
}

// ---- The HUD --------------------------------------------------------------------------------

bool WriteHud(const AssetContext& ctx) {
    Image img;
    // The face frame: its own picture is an empty card; the match shows each player's face in
    // its slots.
    if (!BlankPictureFor(ctx, "dlg\\face.zef", &img)) return false;
    img.FillRoundedRect(1, 1, (float)img.Width() - 1, (float)img.Height() - 1, 8, Pal("panel", 230));
    img.FillCircle(img.Width() / 2.0f, img.Height() * 0.42f, img.Width() * 0.2f, Pal("dusk"));
    img.FillRoundedRect(img.Width() * 0.22f, img.Height() * 0.66f, img.Width() * 0.78f, img.Height() - 4.0f, 10, Pal("dusk"));
    img.StrokeRoundedRect(2, 2, (float)img.Width() - 2, (float)img.Height() - 2, 7, 2, Pal("panelLine", 220));
    if (!PlainSprite(ctx, "dlg\\face.zef", "dlg/face.dds", img)) return false;

    if (!BlankPictureFor(ctx, "ui\\sface.zef", &img)) return false;
    img.FillCircle(img.Width() / 2.0f, img.Height() / 2.0f, img.Width() / 2.0f - 1, Pal("panel", 230));
    img.StrokeCircle(img.Width() / 2.0f, img.Height() / 2.0f, img.Width() / 2.0f - 2, 2, Pal("gold"));
    if (!PlainSprite(ctx, "ui\\sface.zef", "ui/sface.dds", img)) return false;

    // The gauge panel: the power bar's slot at its top (x 114 to 265, y 495 to 505 of the
    // screen) and the labels of the hit and magic points, whose values the match writes at
    // x 110, y 520 and 540; above the face, the plate of the player's name (written at x 50,
    // y 345, up to nine wide characters). The picture starts at (24, 336); the panel proper
    // at y 482.
    if (!BlankPictureFor(ctx, "ui\\pg.zef", &img)) return false;
    const int top = 482 - 336;
    // Nearly opaque: a pitch line behind a half see-through panel would cut through its numbers.
    DrawPanel(img, 1, top + 1, (float)img.Width() - 1, (float)img.Height() - 1, 10, 245);
    img.FillRoundedRect(1, 2, 182, 38, 8, Pal("ink", 245));
    img.StrokeRoundedRect(1.5f, 2.5f, 181.5f, 37.5f, 8, 1.5f, Pal("panelLine", 220));
    img.FillRoundedRect(114 - 24 - 3, top + 495 - 482 - 3, 265 - 24 + 3, top + 505 - 482 + 3, 4, Pal("shade", 230));
    for (int x = 114 - 24; x < 265 - 24; x += 15)
        img.FillRect(x, top + 495 - 482 - 3, x + 1, top + 495 - 482, Pal("panelLine"));
    TextStyle label = BodyStyle(13);
    label.colour = Pal("gold");
    if (!Say(img, "KICK", 8, top + 492 - 482, label)) return false;
    label.colour = Pal("cream");
    if (!Say(img, "HP", 54, top + 521 - 482, label) || !Say(img, "MP", 54, top + 541 - 482, label)) return false;
    if (!Say(img, "%", 144 - 24, top + 521 - 482, label)) return false;  // after a value of up to three digits
    if (!PlainSprite(ctx, "ui\\pg.zef", "ui/pg.dds", img)) return false;

    if (!BlankPictureFor(ctx, "ui\\pgb.zef", &img)) return false;
    for (int x = 0; x < img.Width(); ++x) {
        Argb c = MixArgb(0xff3cce5a, 0xffff5040, (float)x / (float)(img.Width() - 1));
        img.VerticalGradient(x, 0, x + 1, img.Height(), Shade(c, 1.2f), Shade(c, 0.8f));
    }
    if (!PlainSprite(ctx, "ui\\pgb.zef", "ui/pgb.dds", img)) return false;

    // The minimap's left half: team A's half of the pitch, its length across (the goal at the
    // left edge), the halfway line on the right edge; the match draws it at half alpha.
    if (!BlankPictureFor(ctx, "stadium\\map.zef", &img)) return false;
    {
        const float l = 4.5f, r = (float)img.Width(), t = 6.8f, b = (float)img.Height() - 6.8f, cy = img.Height() / 2.0f;
        img.FillRect((int)l, (int)t, (int)r, (int)b, 0xff2e8a55);
        for (int s = 0; s < 4; ++s)
            if (s % 2) img.FillRect((int)(l + (r - l) * s / 4), (int)t, (int)(l + (r - l) * (s + 1) / 4), (int)b, 0xff287a4a);
        const Argb chalk = Pal("chalk");
        img.Line(l, t, r, t, 1.5f, chalk);
        img.Line(l, b, r, b, 1.5f, chalk);
        img.Line(l, t, l, b, 1.5f, chalk);
        img.Line(r - 0.75f, t, r - 0.75f, b, 1.5f, chalk);
        // The area (220 deep, 520 wide) and the goal (200 wide) at the left.
        const float unitX = (r - l) / 1000.0f, unitY = (b - t) / 1000.0f;
        img.StrokeRoundedRect(l - 2, cy - 260 * unitY, l + 220 * unitX, cy + 260 * unitY, 0, 1.5f, chalk);
        img.FillRect((int)l - 4, (int)(cy - 100 * unitY), (int)l, (int)(cy + 100 * unitY), chalk);
        img.StrokeCircle(r, cy, 120 * unitY, 1.5f, chalk);
    }
    if (!PlainSprite(ctx, "stadium\\map.zef", "stadium/map.dds", img)) return false;

    // The dots: the sprite's own picture is the ball's, the frames the teams' and the
    // controlled player's.
    if (!BlankPictureFor(ctx, "ui\\mapind.zef", &img)) return false;
    img.FillCircle(5, 5, 3.2f, Pal("chalk"));
    img.StrokeCircle(5, 5, 3.4f, 1, Pal("shade"));
    if (!PlainSprite(ctx, "ui\\mapind.zef", "ui/mapind.dds", img)) return false;
    return true;
}

// The map markers by team id, in the dot colours of the teams' kits (the LAN sides' those of
// teams 2 and 9, whose kits they wear), and of the away kits; the controlled player's is gold.
bool WriteMapMarkers(const AssetContext& ctx) {
    auto dot = [](Argb fill) {
        // A dark dot gets a light ring, any other a dark one, so each stands off the map.
        const int lum = RedOf(fill) * 3 + GreenOf(fill) * 6 + BlueOf(fill);
        Image img(16, 16, 0);
        img.FillCircle(8, 8, 6.5f, lum < 700 ? Pal("chalk") : Pal("shade"));
        img.FillCircle(8, 8, 5, fill);
        return img;
    };
    const struct {
        const char* file;
        int team;
    } markers[] = {{"ui/mapind.bmp", 0},    {"ui/mapind10.bmp", 1}, {"ui/mapind11.bmp", 2}, {"ui/mapind4.bmp", 3},
                   {"ui/mapind5.bmp", 4},   {"ui/mapind6.bmp", 5},  {"ui/mapind7.bmp", 6},  {"ui/mapind8.bmp", 7},
                   {"ui/mapind2.bmp", 8},   {"ui/mapind9.bmp", 9},  {"ui/mapind18.bmp", 2}, {"ui/mapind19.bmp", 9}};
    for (const auto& m : markers)
        if (!WriteFrame(ctx, m.file, dot(kTeamKits[m.team].homeDot), kArtKey)) return false;
    for (int t = 0; t < kKitTeamCount; ++t)
        if (!WriteFrame(ctx, AwayMapMarkerFile(t), dot(kTeamKits[t].awayDot), kArtKey)) return false;
    Image me = dot(Pal("gold"));
    me.FillCircle(8, 8, 6.5f, Pal("cream"));
    me.FillCircle(8, 8, 5, Pal("gold"));
    me.StrokeCircle(8, 8, 7.3f, 1.2f, Pal("shade"));
    return WriteFrame(ctx, "ui/mapind3.bmp", me, kArtKey);
}

// ---- Prompts, signs and billboards ------------------------------------------------------------

// A sign: a rounded panel with a bright rim and one or two lines of words.
Image Sign(int w, int h, Argb rim, const std::string& big, const std::string& small, int bigPx, Argb bigColour) {
    Image img(w, h, 0);
    DrawPanel(img, 3, 3, (float)w - 3, (float)h - 3, 12, 230);
    img.StrokeRoundedRect(3, 3, (float)w - 3, (float)h - 3, 12, 3, rim);
    TextStyle s = Words(bigPx, bigColour);
    int bw = 0, bh = 0, sw = 0, sh = 0;
    img.MeasureText(big, s, &bw, &bh);
    TextStyle t = Words(std::max(12, bigPx / 2), Pal("cream"));
    if (!small.empty()) img.MeasureText(small, t, &sw, &sh);
    int top = (h - bh - (small.empty() ? 0 : sh + 4)) / 2;
    img.Text(big, w / 2, top, s);
    if (!small.empty()) img.Text(small, w / 2, top + bh + 4, t);
    return img;
}

bool WriteSigns(const AssetContext& ctx) {
    Image img;
    // The out-of-play sign: a throw-in on its own picture, the end line in its frame.
    if (!BlankPictureFor(ctx, "ui\\foul.zef", &img)) return false;
    Image sign = Sign(img.Width(), img.Height(), Pal("gold"), "THROW-IN", "OUT OF PLAY", 34, Pal("gold"));
    if (!PlainSprite(ctx, "ui\\foul.zef", "ui/foul.dds", sign)) return false;
    if (!WriteFrame(ctx, "ui/conner.bmp", Sign(img.Width(), img.Height(), Pal("gold"), "GOAL LINE", "CORNER OR GOAL KICK", 34, Pal("gold")),
                    kArtKey))
        return false;

    // The billboard: half time on its own picture; full time, goal, draw, defeat and win. Its
    // quad runs from y -50 to 410 in the match, the sign on 240 to 360; the result screen
    // shows it 2 units lower (104 pixels), where its pictures back the prize's line ("Got
    // Score", centred at x 400 from y 58) above the sign and the score (from y 466) below it.
    if (!BlankPictureFor(ctx, "ui\\bill.zef", &img)) return false;
    const int bw = img.Width(), signTop = 240 - -50, signHeight = 120;
    auto billboard = [&](const Image& sign, bool result) {
        Image out(bw, img.Height(), 0);
        for (int y = 0; y < signHeight; ++y)
            for (int x = 0; x < bw; ++x) out.Set(x, signTop + y, sign.At(x, y));
        if (result) {
            const int shift = 104 - 50;  // the result screen's pixel y of the picture's row 0
            DrawPanel(out, 40, 54 - shift, (float)bw - 40, 104 - shift, 12, 225);
            DrawPanel(out, 140, 462 - shift, (float)bw - 140, 512 - shift, 12, 225);
        }
        return out;
    };
    if (!PlainSprite(ctx, "ui\\bill.zef", "ui/bill.dds",
                     billboard(Sign(bw, signHeight, Pal("panelLine"), "HALF TIME", "", 56, Pal("cream")), false)))
        return false;
    const struct {
        const char* file;
        const char* big;
        const char* small;
        Argb rim, colour;
        bool result;
    } bills[] = {{"ui/bill2.bmp", "FULL TIME", "", 0xff5a8cd0, 0xfff6f0dd, false},
                 {"ui/bill3.bmp", "GOAL!", "", 0xfff2c14e, 0xfff2c14e, false},
                 {"ui/draw.bmp", "DRAW", "A POINT APIECE", 0xff5a8cd0, 0xfff6f0dd, true},
                 {"ui/lose.bmp", "DEFEAT", "NEXT TIME", 0xffd8514a, 0xffd8514a, true},
                 {"ui/win.bmp", "VICTORY!", "WELL PLAYED", 0xfff2c14e, 0xfff2c14e, true}};
    for (const auto& b : bills) {
        Image sign = Sign(bw, signHeight, b.rim, b.big, b.small, 56, b.colour);
        if (std::string(b.big) == "GOAL!" || std::string(b.big) == "VICTORY!") {
            DrawBall(sign, 44, signHeight / 2.0f, 22);
            DrawBall(sign, (float)bw - 44, signHeight / 2.0f, 22);
        }
        if (!WriteFrame(ctx, b.file, billboard(sign, b.result), kArtKey)) return false;
    }

    // The keeper's restart: V passes to the left back, C to the right (frames 0 and 1 light
    // each key in turn; the own picture shows both quiet).
    if (!BlankPictureFor(ctx, "ui\\gfp.zef", &img)) return false;
    auto keys = [&](int lit) {
        Image k(img.Width(), img.Height(), 0);
        DrawPanel(k, 2, 2, (float)k.Width() - 2, (float)k.Height() - 2, 10, 220);
        const char* caps[2] = {"V", "C"};
        for (int i = 0; i < 2; ++i) {
            float x0 = 10.0f + 80.0f * i;
            Argb face = lit == i ? Pal("gold") : Pal("panelLight");
            k.FillRoundedRect(x0, 10, x0 + 30, (float)k.Height() - 10, 5, face);
            k.StrokeRoundedRect(x0, 10, x0 + 30, (float)k.Height() - 10, 5, 2, Pal("shade"));
            TextStyle s = Words(20, lit == i ? Pal("shade") : Pal("cream"));
            s.outline = 0;
            k.Text(caps[i], (int)x0 + 15, 14, s);
            TextStyle t = Words(12, Pal("cream"), Align::Left);
            k.Text("PASS", (int)x0 + 35, 19, t);
        }
        return k;
    };
    if (!PlainSprite(ctx, "ui\\gfp.zef", "ui/gfp.dds", keys(-1))) return false;
    // The frames are added over the picture: their key is black.
    if (!WriteFrame(ctx, "ui/gfp2.bmp", keys(0), kBlackKey) || !WriteFrame(ctx, "ui/gfp3.bmp", keys(1), kBlackKey)) return false;

    // The duel: a bright prompt that pulses (frame 0 lit, the own picture dim).
    if (!BlankPictureFor(ctx, "ui\\pd.zef", &img)) return false;
    auto duel = [&](bool lit) {
        Image d(img.Width(), img.Height(), 0);
        DrawPanel(d, 2, 2, (float)d.Width() - 2, (float)d.Height() - 2, 14, lit ? 235 : 180);
        d.StrokeRoundedRect(2, 2, (float)d.Width() - 2, (float)d.Height() - 2, 14, 3, lit ? Pal("gold") : Pal("panelLine"));
        SayCentred(d, "ONE ON ONE!", Words(30, lit ? Pal("gold") : Pal("cream")));
        return d;
    };
    if (!PlainSprite(ctx, "ui\\pd.zef", "ui/pd.dds", duel(false))) return false;
    if (!WriteFrame(ctx, "ui/pd2.bmp", duel(true), kBlackKey)) return false;

    // The clock panel: the score on the left, the half in blue, the clock on the right.
    if (!BlankPictureFor(ctx, "ui\\tbar.zef", &img)) return false;
    DrawPanel(img, 1, 1, (float)img.Width() - 1, (float)img.Height() - 1, 12, 220);
    // The picture starts at x 176: "1st" or "2nd" in blue on a light card (the half is written
    // from x 194; "2nd", the wider, ends by x 262), then the score, then the clock.
    img.FillRoundedRect(188 - 176, 8, 276 - 176, 50, 8, WithAlpha(0xffe8f0ff, 235));
    img.Line(286 - 176, 10, 286 - 176, 52, 2, Pal("panelLine"));
    img.Line(488 - 176, 10, 488 - 176, 52, 2, Pal("panelLine"));
    if (!PlainSprite(ctx, "ui\\tbar.zef", "ui/tbar.dds", img)) return false;

    // The goal screen's text box: typed black text on a light card whose right end fades (the
    // headline's box runs off the screen's right edge).
    if (!BlankPictureFor(ctx, "ui\\tk10dlg.zef", &img)) return false;
    {
        Image card(img.Width(), img.Height(), 0);
        card.FillRoundedRect(1, 1, (float)img.Width() + 20, (float)img.Height() - 1, 10, 0xfff6f0dd);
        card.FillRect(0, 0, 8, img.Height(), 0);
        card.FillRoundedRect(1, 1, 14, (float)img.Height() - 1, 6, Pal("gold"));
        for (int x = 0; x < img.Width(); ++x)
            for (int y = 0; y < img.Height(); ++y) {
                Argb c = card.At(x, y);
                float fade = std::clamp((float)(img.Width() - x) / 40.0f, 0.0f, 1.0f);
                if (AlphaOf(c)) img.Set(x, y, WithAlpha(c, (int)(AlphaOf(c) * fade)));
            }
    }
    if (!PlainSprite(ctx, "ui\\tk10dlg.zef", "ui/tk10dlg.dds", img)) return false;

    // The special-shot and special-save banner behind the skill's name (centred at x 400).
    if (!BlankPictureFor(ctx, "ui\\ssdlg.zef", &img)) return false;
    {
        const float w = (float)img.Width(), h = (float)img.Height();
        img.FillPolygon({{30, 2}, {w - 2, 2}, {w - 30, h - 2}, {2, h - 2}}, WithAlpha(0xffb02a20, 230));
        img.FillPolygon({{36, 6}, {w - 10, 6}, {w - 36, h - 6}, {10, h - 6}}, WithAlpha(0xffe04a2a, 230));
        img.Line(40, h - 10, w - 40, h - 10, 2, Pal("gold"));
    }
    if (!PlainSprite(ctx, "ui\\ssdlg.zef", "ui/ssdlg.dds", img)) return false;
    if (!BlankPictureFor(ctx, "ui\\ssbb.zef", &img)) return false;
    img.FillRoundedRect(2, 2, (float)img.Width() - 2, (float)img.Height() - 2, 16, WithAlpha(0xff101828, 170));
    if (!PlainSprite(ctx, "ui\\ssbb.zef", "ui/ssbb.dds", img)) return false;

    // The ready sign of the special shot: frame 0 bright, the own picture dim, so it blinks.
    if (!BlankPictureFor(ctx, "ui\\sson.zef", &img)) return false;
    auto ready = [&](bool lit) {
        Image r(img.Width(), img.Height(), 0);
        DrawPanel(r, 2, 2, (float)r.Width() - 2, (float)r.Height() - 2, 10, lit ? 235 : 170);
        if (lit) r.StrokeRoundedRect(2, 2, (float)r.Width() - 2, (float)r.Height() - 2, 10, 3, Pal("gold"));
        SayCentred(r, "SPECIAL!", Words(22, lit ? Pal("gold") : Pal("goldDeep")));
        return r;
    };
    if (!PlainSprite(ctx, "ui\\sson.zef", "ui/sson.dds", ready(false))) return false;
    if (!WriteFrame(ctx, "ui/sson2.bmp", ready(true), kArtKey)) return false;

    // The cut-in banners' own pictures (the match binds the character's picture instead).
    for (const char* banner : {"ui\\ss1.zef", "ui\\ss2.zef"}) {
        if (!BlankPictureFor(ctx, banner, &img)) return false;
        img.Fill(WithAlpha(Pal("night"), 200));
        std::string tex = std::string("ui/") + (banner[5] == '1' ? "ss1" : "ss2") + "_banner.dds";
        if (!PlainSprite(ctx, banner, tex, img)) return false;
    }

    if (!BlankPictureFor(ctx, "UI/cursor.zef", &img)) return false;
    img.FillPolygon({{1, 1}, {1, 21}, {6, 16}, {10, 23}, {13, 22}, {9, 15}, {16, 15}}, Pal("cream"));
    return PlainSprite(ctx, "UI/cursor.zef", "UI/cursor.dds", img);
}

// ---- Markers and effects in the world ----------------------------------------------------------

Image Ring(int size, Argb colour, float inner, float outer, bool cross) {
    Image img(size, size, 0);
    const float c = size / 2.0f;
    img.StrokeCircle(c, c, c * (inner + outer) / 2, c * (outer - inner), colour);
    if (cross)
        for (int i = 0; i < 4; ++i) {
            float a = kPi / 2 * (float)i;
            img.Line(c + std::cos(a) * c * 0.25f, c + std::sin(a) * c * 0.25f, c + std::cos(a) * c * 0.62f,
                     c + std::sin(a) * c * 0.62f, size / 18.0f, colour);
        }
    return img;
}

// A picture for additive drawing: light on black.
Image Glow(int w, int h, Argb colour, float sharp, bool column) {
    Image img(w, h, 0xff000000);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float dx = std::fabs((x + 0.5f) / w * 2 - 1), dy = (y + 0.5f) / h;
            float v = column ? std::pow(std::max(0.0f, 1 - dx), sharp) * std::sin(kPi * dy) * (0.55f + 0.45f * (1 - dy))
                             : std::pow(std::max(0.0f, 1 - std::hypot(dx, dy * 2 - 1)), sharp);
            img.Set(x, y, MixArgb(0xff000000, colour, std::clamp(v, 0.0f, 1.0f)));
        }
    return img;
}

// Flames for additive drawing: tongues of light rising from the bottom.
Image Flames(int w, int h, Argb hot, Argb cool, unsigned seed) {
    Image img(w, h, 0xff000000);
    DetailRng rng(seed);
    std::vector<float> phase(5), width(5);
    for (int i = 0; i < 5; ++i) phase[(size_t)i] = rng.Unit() * 6.28f, width[(size_t)i] = 0.08f + 0.08f * rng.Unit();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float u = (x + 0.5f) / w, v = 1 - (y + 0.5f) / h;  // v from the bottom
            float best = 0;
            for (int i = 0; i < 5; ++i) {
                float cx = 0.18f + 0.16f * i + 0.05f * std::sin(v * 9 + phase[(size_t)i]);
                float reach = 0.55f + 0.4f * std::fabs(std::sin(phase[(size_t)i] * 3.1f));
                float d = std::fabs(u - cx) / (width[(size_t)i] * (1.2f - v / reach));
                if (v < reach) best = std::max(best, (1 - d) * (1 - v / reach));
            }
            best = std::clamp(best * 1.6f, 0.0f, 1.0f);
            img.Set(x, y, MixArgb(0xff000000, MixArgb(cool, hot, best), best));
        }
    return img;
}

ZefPart Part(const std::string& name, const std::string& tex) {
    ZefPart p;
    p.name = name;
    p.textureFile = tex;
    return p;
}

// A flat quad on the ground (identity base: the file's x-y plane lies in the world's x-z with
// the file's z up), facing up, the picture's top toward the world's +z.
void GroundQuad(ZefPart& p, float x0, float x1, float zNear, float zFar, float height) {
    // World (x, z) is the file's (x, -y).
    AddQuad(p, {x1, -zNear, height}, {x0, -zNear, height}, {x0, -zFar, height}, {x1, -zFar, height}, {1, 0, 0, 1});
}

bool WriteWorldMarkers(const AssetContext& ctx) {
    // The control arrow over the controlled player's head: a gold point turning, and a glow
    // three lower drawn additively.
    auto arrow = [](const std::string& tex, float scale, float lift) {
        ZefPart p = Part("arrow", tex);
        const float top = 81 + lift, tip = 70 + lift, r = 5.5f * scale;  // just over the head (about 66)
        Vec3 t{0, tip, 0};
        for (int i = 0; i < 4; ++i) {
            float a0 = kPi / 2 * i, a1 = kPi / 2 * (i + 1);
            Vec3 b0{r * std::sin(a0), top, r * std::cos(a0)}, b1{r * std::sin(a1), top, r * std::cos(a1)};
            AddTriangle(p, b0, t, b1, {0, 0}, {0.5f, 1}, {1, 0});
            AddTriangle(p, b1, {0, top + 2.5f * scale, 0}, b0, {1, 0}, {0.5f, 0}, {0, 0});
        }
        p.base = WorldAxesBase();
        return p;
    };
    Image gold(16, 16, 0);
    gold.VerticalGradient(0, 0, 16, 16, 0xfffff0a0, 0xfff2a020);
    if (!WriteTex(ctx, "ui/arr.dds", gold, kBlackKey)) return false;
    if (!WriteOneQuadSprite(ctx, "UI\\arr.zef", arrow("ui/arr.dds", 1.0f, 0.0f))) return false;
    Image glow(16, 16, 0);
    glow.VerticalGradient(0, 0, 16, 16, WithAlpha(0xfff8c040, 200), WithAlpha(0xfff86020, 120));
    if (!WriteTex(ctx, "ui/arr2.dds", glow, kBlackKey)) return false;
    if (!WriteOneQuadSprite(ctx, "UI\\arr2.zef", arrow("ui/arr2.dds", 1.45f, -1.0f))) return false;

    // The emotion icons above a head (the match places them at y 50), facing the camera's side.
    {
        ZefPart p = Part("emotion", "emotion/emo.dds");
        AddQuad(p, {-10, 34, 0}, {10, 34, 0}, {10, 54, 0}, {-10, 54, 0});  // above the control arrow
        p.base = FacingCameraSideBase();
        Image own(64, 64, 0);
        own.FillCircle(32, 32, 26, Pal("cream"));
        for (int i = 0; i < 3; ++i) own.FillCircle(20.0f + 12 * i, 32, 4, Pal("shade"));
        if (!WriteTex(ctx, "emotion/emo.dds", own, kArtKey) || !WriteOneQuadSprite(ctx, "emotion\\emo.zef", p)) return false;
        // 1 surprise, 2 anger, 3 delight, 4 a sweat drop, 5 dizzy.
        Image icons[5];
        for (Image& i : icons) i = Image(64, 64, 0);
        icons[0].FillCircle(32, 32, 28, 0xfff2c14e);
        icons[0].FillRoundedRect(27, 10, 37, 40, 4, Pal("shade"));
        icons[0].FillCircle(32, 50, 5, Pal("shade"));
        for (int i = 0; i < 4; ++i) {
            float a = kPi / 4 + kPi / 2 * i;
            icons[1].Line(32 + 8 * std::cos(a), 32 + 8 * std::sin(a), 32 + 26 * std::cos(a), 32 + 26 * std::sin(a), 8,
                          0xffd8514a);
        }
        icons[2].FillPolygon({{32, 4}, {39, 24}, {60, 24}, {43, 37}, {50, 58}, {32, 45}, {14, 58}, {21, 37}, {4, 24}, {25, 24}},
                             0xfff2c14e);
        icons[2].FillCircle(32, 32, 6, 0xfffff4d6);
        icons[3].FillPolygon({{32, 4}, {48, 34}, {44, 50}, {32, 58}, {20, 50}, {16, 34}}, 0xff8cc8f0);
        icons[3].FillCircle(26, 40, 4, 0xffe8f4ff);
        for (int i = 0; i < 3; ++i) {
            float a = 2 * kPi / 3 * i;
            icons[4].FillPolygon({{32 + 22 * std::cos(a), 32 + 10 * std::sin(a) - 4}, {32 + 22 * std::cos(a) + 5, 32 + 10 * std::sin(a) + 3},
                                  {32 + 22 * std::cos(a) - 5, 32 + 10 * std::sin(a) + 3}},
                                 0xfff2c14e);
        }
        icons[4].StrokeCircle(32, 32, 16, 3, 0xfff6f0dd);
        for (int i = 0; i < 5; ++i)
            if (!WriteFrame(ctx, "emotion/" + std::to_string(i + 1) + ".bmp", icons[i], kArtKey)) return false;
    }

    // The pass arrow on the grass ahead of the passer, turned toward the receiver; chevrons
    // run along it through the four frames (the own picture, shown two steps of six, is still).
    {
        ZefPart p = Part("pass", "ui/pt.dds");
        GroundQuad(p, -9, 9, 14, 64, -4.6f);
        auto chevrons = [](float phase, bool moving) {
            Image img(32, 128, 0);
            img.FillPolygon({{16, 2}, {30, 26}, {20, 26}, {20, 126}, {12, 126}, {12, 26}, {2, 26}}, WithAlpha(0xfff6f0dd, 120));
            for (int i = 0; i < 4; ++i) {
                float y = 30.0f + 24.0f * i - (moving ? phase * 24.0f : 0.0f);
                if (y < 24) y += 96;
                img.FillPolygon({{16, y}, {30, y + 12}, {30, y + 18}, {16, y + 6}, {2, y + 18}, {2, y + 12}}, 0xfff2c14e);
            }
            return img;
        };
        if (!WriteTex(ctx, "ui/pt.dds", chevrons(0, false), kArtKey) || !WriteOneQuadSprite(ctx, "ui\\pt.zef", p)) return false;
        for (int f = 0; f < 4; ++f)
            if (!WriteFrame(ctx, "ui/pt" + std::to_string(f + 2) + ".bmp", chevrons(f / 4.0f, true), kArtKey)) return false;
    }

    // The free-ball marker where a lofted ball will land, and the cursor's marker (scaled by 20
    // and lifted to 4 by the match), both flat on the grass.
    {
        ZefPart p = Part("landing", "ui/ftg.dds");
        AddDisc(p, 13, -4.6f, 16);
        if (!WriteTex(ctx, "ui/ftg.dds", Ring(64, WithAlpha(0xfff2c14e, 230), 0.7f, 0.95f, true), kArtKey) ||
            !WriteOneQuadSprite(ctx, "ui\\ftg.zef", p))
            return false;
        ZefPart q = Part("cursor", "ui/pick.dds");
        AddDisc(q, 1, 0, 16);
        if (!WriteTex(ctx, "ui/pick.dds", Ring(64, WithAlpha(0xff60e0ff, 230), 0.78f, 0.96f, true), kArtKey) ||
            !WriteOneQuadSprite(ctx, "ui\\pick.zef", q))
            return false;
    }
    return true;
}

bool WriteEffects(const AssetContext& ctx) {
    // The shot ring: ten additive copies turned about the kicker make a crown of light.
    {
        ZefPart p = Part("ray", "ui/exp.dds");
        AddQuad(p, {6, -5, 0}, {26, -5, 0}, {26, 45, 0}, {6, 45, 0});
        p.base = WorldAxesBase();
        if (!WriteTex(ctx, "ui/exp.dds", Glow(32, 64, 0xfffff0c0, 1.6f, true), kBlackKey, DdsFormat::Rgb24) ||
            !WriteOneQuadSprite(ctx, "ui\\exp.zef", p))
            return false;
    }
    // The special shot's picture: three crossed copies that grow and shrink about the kicker;
    // the frames are each shot's fire.
    {
        ZefPart p = Part("smoke", "ui/smoke.dds");
        AddQuad(p, {-8, -0.8f, 0}, {8, -0.8f, 0}, {8, 19.2f, 0}, {-8, 19.2f, 0});
        p.base = WorldAxesBase();
        if (!WriteTex(ctx, "ui/smoke.dds", Flames(64, 64, 0xfffff4d6, 0xff808890, 3), kArtKey, DdsFormat::Rgb24) ||
            !WriteOneQuadSprite(ctx, "ui\\smoke.zef", p))
            return false;
        const struct {
            const char* file;
            Argb hot, cool;
        } fires[] = {{"ui/smoke3.bmp", 0xfffff0a0, 0xffe04010},
                     {"ui/smoke5.bmp", 0xffd0f8ff, 0xff2060e0},
                     {"ui/smoke6.bmp", 0xffe8ffd0, 0xff30b040},
                     {"ui/smoke7.bmp", 0xfff8d8ff, 0xff8030d0},
                     {"ui/smoke8.bmp", 0xffffffff, 0xffd0a020}};
        unsigned seed = 11;
        for (const auto& f : fires)
            if (!WriteFrame(ctx, f.file, Flames(64, 64, f.hot, f.cool, seed++), kBlackKey)) return false;
    }
    // The skill aura: a column of blue light, drawn three times turned about the player.
    {
        ZefPart p = Part("aura", "ui/nskill.dds");
        AddQuad(p, {-16, -5, 0}, {16, -5, 0}, {16, 75, 0}, {-16, 75, 0});
        p.base = WorldAxesBase();
        if (!WriteTex(ctx, "ui/nskill.dds", Flames(32, 64, 0xffc8f0ff, 0xff2050c0, 41), kArtKey, DdsFormat::Rgb24) ||
            !WriteOneQuadSprite(ctx, "ui\\nskill.zef", p))
            return false;
    }
    // The keeper's save rings: a band round him (the file's z is up; the match scales the band
    // wider and flatter as the save goes on).
    {
        ZefPart p = Part("rings", "ui/gksmoke.dds");
        const int n = 16;
        const float r = 22, z0 = -5, z1 = 30;
        for (int i = 0; i < n; ++i) {
            float a0 = 2 * kPi * i / n, a1 = 2 * kPi * (i + 1) / n;
            Vec3 b0{r * std::cos(a0), r * std::sin(a0), z0}, b1{r * std::cos(a1), r * std::sin(a1), z0};
            Vec3 t0{b0.x, b0.y, z1}, t1{b1.x, b1.y, z1};
            AddQuad(p, b0, b1, t1, t0, {(float)i / n, 0, (float)(i + 1) / n, 1});
        }
        Image band(32, 64, 0xff000000);
        for (int y = 0; y < 64; ++y) {
            float v = (float)y / 63;
            float ring = 0.5f + 0.5f * std::cos(v * 6 * kPi);
            band.FillRect(0, y, 32, y + 1, MixArgb(0xff000000, 0xffc0e8ff, ring * (1 - v) * 0.9f));
        }
        if (!WriteTex(ctx, "ui/gksmoke.dds", band, kBlackKey, DdsFormat::Rgb24) || !WriteOneQuadSprite(ctx, "ui\\gksmoke.zef", p))
            return false;
    }
    return true;
}

// ---- Faces and cut-ins --------------------------------------------------------------------------

// The small faces of the pass gauge: each record's portrait, smaller and round.
bool WriteSmallFaces(const AssetContext& ctx) {
    BuildCharacterTable();
    std::vector<std::string> done;
    for (const CharacterRecord& r : g_characters) {
        if (!r.smallFacePath || !r.facePath) continue;
        if (std::find(done.begin(), done.end(), r.smallFacePath) != done.end()) continue;
        done.push_back(r.smallFacePath);
        Image portrait;
        if (!ReadWrittenPicture(ctx, r.facePath, kArtKey, &portrait)) return false;
        Image small = Downscale(portrait, 48, 48);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x)
                if (std::hypot(x + 0.5f - 24, y + 0.5f - 24) > 23) small.Set(x, y, 0);
        small.StrokeCircle(24, 24, 22.5f, 1.5f, Pal("gold"));
        if (!WriteFrame(ctx, r.smallFacePath, small, kArtKey)) return false;
    }
    return true;
}

// The cut-in pictures: the character of each picture number in a slanted banner with speed
// lines in the team's colour (a number no record uses shows the game's emblem).
bool WriteCutIns(const AssetContext& ctx, const std::vector<TeamColours>& teams) {
    std::vector<CastMember> cast;
    if (!LoadCast(ctx, &cast)) return false;
    for (int c = 0; c < 21; ++c) {
        const CharacterRecord* who = nullptr;
        for (const CharacterRecord& r : g_characters)
            if (r.cutInPicture == c && r.facePath) {
                who = &r;
                break;
            }
        Argb colour = Pal("panelLight"), trim = Pal("gold");
        for (const CastMember& m : cast)
            if (who && m.modelFile == who->modelPath) colour = teams[(size_t)m.team].primary, trim = teams[(size_t)m.team].trim;
        Image img(256, 128, 0);
        img.FillPolygon({{24, 4}, {252, 4}, {232, 124}, {4, 124}}, Shade(colour, 0.6f));
        DetailRng rng(900 + (unsigned)c);
        for (int i = 0; i < 18; ++i) {
            float y = 8.0f + 112.0f * rng.Unit();
            img.Line(20 + 200 * rng.Unit(), y, 250, y, 1.5f, WithAlpha(Shade(trim, 1.1f), 160));
        }
        img.Line(24, 5, 252, 5, 3, trim);
        img.Line(4, 123, 232, 123, 3, trim);
        if (who) {
            Image portrait;
            if (!ReadWrittenPicture(ctx, who->facePath, kArtKey, &portrait)) return false;
            img.Draw(Downscale(portrait, 120, 120), 68, 4);
        } else {
            DrawBall(img, 128, 64, 44);
        }
        if (!WriteTex(ctx, "ui\\ss" + std::to_string(c + 1) + ".dds", img, 0xFF121212)) return false;
    }
    return true;
}

}  // namespace

bool GenerateMatchScreens(const AssetContext& ctx) {
    std::vector<TeamColours> teams;
    if (!LoadTeamColours(ctx, &teams)) return false;
    for (const char* page : {"tk12_ghelp", "tk12_phelp", "tk10_help"})
        if (!WritePage(ctx, page)) return false;
    return WriteHud(ctx) && WriteMapMarkers(ctx) && WriteSigns(ctx) && WriteWorldMarkers(ctx) && WriteEffects(ctx) &&
           WriteSmallFaces(ctx) && WriteCutIns(ctx, teams);
}
