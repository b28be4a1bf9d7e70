// The characters' portraits, 192 by 192 over the colour key: a backing card, the shoulders in
// the character's clothes, the head of its kind with hair and one feature, and the face with
// the expression of the picture's number.
#include "assets/portraits.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>

#include "assets/look.h"
#include "assets/match_cast.h"
#include "assets/out_files.h"
#include "assets/sprite_writer.h"
#include "core/kit/colour_keys.h"
#include "data/characters.h"
#include "data/rosters.h"

namespace {

// Draws the characters' portraits from the rows of portraits.txt and writes them as picture files.
// LoadPortraitRows checks the rows and gives each a seed; TeamOfRow finds the colours,
// MoodOfRowPicture the expression, and Portrait paints the layers from back to front. The small
// variations come from one seeded generator that the drawing functions share, so the order and
// number of draws are part of each face. No draw depends on the mood, which keeps a row's face the
// same in all its expressions. WritePortraits makes the whole set, DrawMoodPortrait a single
// picture in memory.
constexpr float kPi = 3.14159265f;

// The loader accepts these kinds and no others. A kind added here without a branch in Portrait
// gets the plain oval head.
const std::set<std::string> kKinds = {"human", "heavy", "reptile", "serpent", "alien", "demon", "clown"};
// DrawClothes tests the first five by name and draws anything else as the coat, so a new entry
// needs its own branch there.
const std::set<std::string> kClothes = {"kit", "casual", "tracksuit", "suit", "blouse", "coat"};
// The order must match the Mood values: LoadPortraitRows stores the index found here and
// MoodOfRowPicture casts it to a Mood.
const char* const kMoodNames[] = {"calm", "smile", "laugh", "angry", "sad", "surprised"};

// Leaves 0 for "-", which PortraitColours reads as "no colour given". A given colour always has
// its alpha set, so even "#000000" becomes 0xff000000 and is not mistaken for none.
bool ParseHairColour(const std::string& text, Argb* out) {
    *out = 0;
    if (text == "-") return true;
    if (text.size() != 7 || text[0] != '#') return false;
    char* end = nullptr;
    const unsigned long v = std::strtoul(text.c_str() + 1, &end, 16);
    if (*end) return false;
    *out = (Argb)(0xff000000u | v);
    return true;
}

// Reads the digits right before the last dot: "face12.bmp" gives 12. Without a dot, or without a
// digit before it, the result is -1.
int NumberOfFile(const std::string& file) {
    const size_t dot = file.rfind('.');
    size_t digits = dot;
    while (digits != std::string::npos && digits > 0 && isdigit((unsigned char)file[digits - 1])) --digits;
    if (dot == std::string::npos || digits == dot) return -1;
    return atoi(file.substr(digits, dot - digits).c_str());
}

// The team a face plays for: the first roster (opponents first, then the hero's team and the
// all-stars) that holds a character with this face.
int TeamOfFace(const std::string& face) {
    // The order decides for a face found on several rosters: one on both 0 and 3 gets team 3. A
    // face on none falls back to team 0.
    static const int kOrder[] = {1, 3, 4, 5, 6, 7, 8, 9, 0, 2};
    for (int t : kOrder)
        for (int e = 0; e < kRosterSize; ++e) {
            const int c = g_teamRosters[t][e];
            if (c >= 0 && c < kCharacterCount && g_characters[c].facePath && face == g_characters[c].facePath)
                return t;
        }
    return 0;
}

// What the drawing functions share for one picture. The row and generator are borrowed from
// Portrait's call, so a FaceLook must not outlive it. Each use of rng moves the sequence on for
// whatever is drawn later.
struct FaceLook {
    Argb skin, skinShade, hair, eye;
    Argb shirt, collar, trim;  // the kit's colours, or the clothes' own
    const PortraitRow* row;
    DetailRng* rng;
    bool heavy;
};

// ---- Clothes ------------------------------------------------------------------------------

// Shoulders from y 150 down past the picture's edge; a heavy build is broader.
void DrawShoulders(Image& img, const FaceLook& f, Argb colour) {
    // A heavy figure spans 176 pixels, any other 148. The box ends at y 240, well below the
    // picture, so its lower round corners do not show.
    const float l = f.heavy ? 8.0f : 22.0f, r = f.heavy ? 184.0f : 170.0f;
    img.FillRoundedRect(l, 148, r, 240, f.heavy ? 54.0f : 44.0f, colour);
}

// Runs after the back hair and before the neck and head, which therefore cover the upper edge of
// the collar.
void DrawClothes(Image& img, const FaceLook& f) {
    const std::string& c = f.row->clothes;
    if (c == "kit") {
        // The team's shirt: its colour, a collar of the second colour and trim stripes.
        DrawShoulders(img, f, f.shirt);
        img.FillPolygon({{72, 150}, {120, 150}, {96, 178}}, f.collar);
        img.Line(f.heavy ? 18.0f : 30.0f, 176, 70, 160, 4, f.trim);
        img.Line(f.heavy ? 174.0f : 162.0f, 176, 122, 160, 4, f.trim);
    } else if (c == "casual") {
        // A plain hoodie of no team's colours: the hood folded round the neck, two cords.
        static const Argb kHoodies[] = {0xffc9ced8, 0xffe6dcc4, 0xff8a93a3, 0xffeeeee8};
        // Picked from the seed itself, not from the generator, so the choice costs no draw. The
        // first row's seed of 17 gives 17 % 4 = 1, the second colour.
        const Argb h = kHoodies[f.row->seed % 4];
        DrawShoulders(img, f, h);
        FillEllipse(img, 96, 156, 46, 14, Darker(h, 0.18f));
        FillEllipse(img, 96, 156, 30, 8, Darker(h, 0.35f));
        img.Line(86, 162, 84, 188, 2.5f, Lighter(h, 0.6f));
        img.Line(106, 162, 108, 188, 2.5f, Lighter(h, 0.6f));
        img.FillCircle(84, 189, 3, Lighter(h, 0.6f));
        img.FillCircle(108, 189, 3, Lighter(h, 0.6f));
    } else if (c == "tracksuit") {
        // A coach's track jacket: dark, zipped to a stand-up collar, a whistle on its cord.
        const Argb j = 0xff2e333d;
        DrawShoulders(img, f, j);
        img.FillRoundedRect(74, 146, 118, 162, 6, Darker(j, 0.25f));
        img.Line(96, 160, 96, 200, 2, 0xffb8bcc4);
        img.Line(40, 170, 72, 156, 3, 0xffb8bcc4);
        img.Line(152, 170, 120, 156, 3, 0xffb8bcc4);
        img.Line(82, 160, 100, 182, 1.5f, 0xffc0392b);
        img.Line(110, 160, 100, 182, 1.5f, 0xffc0392b);
        img.FillRoundedRect(94, 180, 110, 188, 3, 0xffd8dce4);
        img.FillCircle(96, 184, 5, 0xffd8dce4);
    } else if (c == "suit") {
        // A dark suit, a white shirt and a red tie.
        const Argb j = 0xff262c3a;
        DrawShoulders(img, f, j);
        img.FillPolygon({{78, 148}, {114, 148}, {96, 196}}, 0xfff2f2f0);
        img.FillPolygon({{92, 154}, {100, 154}, {103, 190}, {96, 198}, {89, 190}}, 0xff9a2a30);
        img.FillPolygon({{70, 148}, {90, 150}, {96, 196}, {78, 176}}, Lighter(j, 0.12f));
        img.FillPolygon({{122, 148}, {102, 150}, {96, 196}, {114, 176}}, Lighter(j, 0.12f));
    } else if (c == "blouse") {
        // A grey jacket over a white blouse with a round collar, a small badge on the lapel.
        const Argb j = 0xff8c93a2;
        DrawShoulders(img, f, j);
        img.FillPolygon({{74, 150}, {118, 150}, {104, 200}, {88, 200}}, 0xfff6f4ee);
        FillEllipse(img, 86, 154, 12, 7, 0xffffffff);
        FillEllipse(img, 106, 154, 12, 7, 0xffffffff);
        img.FillRoundedRect(128, 172, 144, 180, 2, Pal("gold"));
    } else {  // coat
        // A long dark coat with its collar turned up over a dark jersey.
        const Argb coat = 0xff1d1f26;
        DrawShoulders(img, f, coat);
        img.FillRoundedRect(78, 146, 114, 170, 8, 0xff3a3e48);
        img.FillPolygon({{56, 138}, {80, 146}, {92, 194}, {60, 172}}, Lighter(coat, 0.1f));
        img.FillPolygon({{136, 138}, {112, 146}, {100, 194}, {132, 172}}, Lighter(coat, 0.1f));
    }
}

// ---- Hair and features ---------------------------------------------------------------------

void DrawHair(Image& img, const FaceLook& f, bool back) {
    const std::string& s = f.row->hair;
    const Argb h = f.hair, hs = Darker(f.hair, 0.3f);
    if (back) {
        if (s == "long") img.FillRoundedRect(48, 40, 144, 168, 40, hs);
        if (s == "mane") img.FillPolygon(StarPoints(96, 86, 72, 52, 14, 0.1f), hs);
        if (s == "ponytail") {
            FillEllipse(img, 148, 96, 16, 40, hs);
            img.FillCircle(140, 62, 8, f.trim);
        }
        if (s == "bob") img.FillRoundedRect(50, 36, 142, 132, 34, hs);
        return;
    }
    if (s == "bald") return;
    if (s == "short" || s == "bob" || s == "long" || s == "ponytail" || s == "mane") {
        // A cap of hair over the crown with a fringe.
        const float w = f.heavy ? 8.0f : 0.0f;
        img.FillPolygon({{56 - w, 74}, {60 - w, 46}, {80, 30}, {112, 30}, {132 + w, 46}, {136 + w, 74}, {124, 58},
                         {104, 62}, {86, 56}, {68, 64}},
                        h);
        // The locks at both sides hang in front of the ears and join the darker mass that the back
        // pass laid down.
        if (s == "bob") img.FillRoundedRect(54, 48, 70, 116, 7, h), img.FillRoundedRect(122, 48, 138, 116, 7, h);
        if (s == "long") img.FillRoundedRect(50, 52, 66, 150, 8, h), img.FillRoundedRect(126, 52, 142, 150, 8, h);
    } else if (s == "spiky") {
        std::vector<PointF> p = {{56, 76}};
        // Each step adds a valley and then a tip 6 pixels to its right. The middle ones stand
        // highest: the valley is at y 60 for i = 0 and at y 48 for i = 3. The tips take eight
        // draws in all, which shifts the freckles drawn afterwards.
        for (int i = 0; i <= 7; ++i) {
            float x = 54 + 84 * (float)i / 7.0f;
            p.push_back({x, 46 + 4 * std::fabs(3.5f - (float)i)});
            p.push_back({x + 6, 18 + f.rng->Range(0, 10) + 3 * std::fabs(3.5f - (float)i)});
        }
        p.push_back({138, 76});
        p.push_back({118, 56});
        p.push_back({96, 62});
        p.push_back({74, 56});
        img.FillPolygon(p, h);
    } else if (s == "mohawk") {
        img.FillPolygon({{86, 64}, {82, 30}, {90, 10}, {102, 10}, {110, 30}, {106, 64}}, h);
        img.FillRoundedRect(58, 50, 134, 60, 5, WithAlpha(hs, 120));
    } else if (s == "slick") {
        img.FillPolygon({{56, 72}, {58, 44}, {84, 28}, {120, 30}, {136, 50}, {136, 72}, {130, 52}, {96, 44}, {64, 56}}, h);
        img.Line(70, 44, 128, 40, 2, Lighter(h, 0.3f));
    } else if (s == "curly") {
        // Thirteen overlapping curls along the upper half of an ellipse. As y grows downwards,
        // angles from pi to two pi lie above the centre: i = 0 is at (52, 70), i = 6 at (96, 30)
        // and i = 12 at (140, 70).
        for (int i = 0; i < 13; ++i) {
            float a = kPi + kPi * (float)i / 12.0f;
            img.FillCircle(96 + 44 * std::cos(a), 70 + 40 * std::sin(a), 13, h);
        }
    } else if (s == "cap") {
        // Uses the team's first colour even when the clothes are not the kit, since Portrait sets
        // shirt for everyone.
        img.FillRoundedRect(56, 30, 136, 64, 26, f.shirt);
        img.FillPolygon({{96, 58}, {146, 58}, {150, 66}, {96, 66}}, Darker(f.shirt, 0.3f));
        img.FillCircle(96, 32, 5, f.collar);
    } else if (s == "crop") {
        // Hair cut close: a short dark cap that follows the head.
        const float w = f.heavy ? 12.0f : 0.0f;
        img.FillPolygon({{54 - w, 70}, {58 - w, 46}, {78, 32}, {114, 32}, {134 + w, 46}, {138 + w, 70}, {128, 54},
                         {96, 48}, {64, 54}},
                        h);
    }
}

// Drawn last, so glasses, headband and horns lie over the hair. The beard and moustache are also
// values of this field but are drawn by Portrait itself, because they need a fixed place around
// the mouth.
void DrawExtra(Image& img, const FaceLook& f, float eyeY) {
    const std::string& e = f.row->extra;
    // The same ear centres as in Portrait; move both together or the earrings leave the ears.
    const float earL = f.heavy ? 42.0f : 58.0f, earR = f.heavy ? 150.0f : 134.0f;
    if (e == "glasses" || e == "shades") {
        Argb lens = e == "shades" ? Pal("shade", 235) : WithAlpha(Pal("cream"), 60);
        for (float x : {80.0f, 112.0f}) {
            img.FillRoundedRect(x - 13, eyeY - 9, x + 13, eyeY + 9, 5, lens);
            img.StrokeRoundedRect(x - 13, eyeY - 9, x + 13, eyeY + 9, 5, 2, Pal("shade"));
        }
        img.Line(93, eyeY - 2, 99, eyeY - 2, 2, Pal("shade"));
    } else if (e == "mask") {
        img.FillRoundedRect(60, eyeY - 12, 132, eyeY + 12, 10, Pal("shade", 240));
        for (float x : {80.0f, 112.0f}) FillEllipse(img, x, eyeY, 8, 4, Pal("teamRed"));
    } else if (e == "headband") {
        img.FillRect(57, 58, 136, 68, f.trim);
    } else if (e == "scar") {
        img.Line(114, eyeY - 16, 124, eyeY + 14, 2.5f, Darker(f.skin, 0.45f));
    } else if (e == "horns") {
        img.FillPolygon({{62, 50}, {48, 14}, {76, 42}}, Pal("cream"));
        img.FillPolygon({{130, 50}, {144, 14}, {116, 42}}, Pal("cream"));
    } else if (e == "spikes") {
        for (int i = 0; i < 4; ++i) img.FillPolygon({{70.0f + 16 * i, 40}, {78.0f + 16 * i, 14}, {86.0f + 16 * i, 40}}, f.skinShade);
    } else if (e == "earring") {
        img.FillCircle(earL, 104, 4, Pal("gold"));
        img.FillCircle(earR, 104, 4, Pal("gold"));
    } else if (e == "freckles") {
        // Each freckle draws its height, then its place across: one draw a statement, so
        // every compiler draws the same face.
        for (int i = 0; i < 10; ++i) {
            const float y = eyeY + 16 + f.rng->Range(-4, 4);
            // Even freckles fall around x 72 and odd ones around x 108, five to a cheek.
            const float x = (i % 2 ? 108.0f : 72.0f) + f.rng->Range(-8, 8);
            img.FillCircle(x, y, 1.4f, Darker(f.skin, 0.35f));
        }
    }
}

// Eyes and brows of the mood. A laugh closes the eyes to happy arcs; surprise opens them.
void DrawEyes(Image& img, const FaceLook& f, Mood mood, float eyeY, float eyeGap) {
    const std::string& kind = f.row->kind;
    const bool alien = kind == "alien", serpent = kind == "serpent";
    const bool humanBrows = kind == "human" || kind == "heavy" || kind == "demon";
    // Kinds outside this group get brows in the shade of their skin instead of a hair colour.
    const Argb brow = humanBrows ? Darker(f.hair, 0.1f) : f.skinShade;
    // Side -1 is the eye on the left of the picture, side 1 the one on the right; multiplying by
    // it mirrors the offsets about x 96.
    for (int side : {-1, 1}) {
        const float ex = 96 + side * eyeGap;
        if (alien) {
            img.FillPolygon(EllipsePoints(ex, eyeY, 14, mood == Mood::Surprised ? 10.0f : 8.0f), Pal("shade"));
            img.FillCircle(ex - side * 4, eyeY - 3, 2.5f, Pal("cream", 200));
            // Aliens have no brows, so they also skip the tilt draw below.
            continue;
        }
        if (mood == Mood::Laugh) {
            StrokeArc(img, ex, eyeY + 3, 8, 6, kPi + 0.35f, 2 * kPi - 0.35f, 3, Pal("shade"));
        } else {
            const float open = mood == Mood::Surprised ? 7.5f : 5.5f;
            FillEllipse(img, ex, eyeY, 8, open, Pal("cream"));
            // A sad look drops the pupil by 1.5 pixels instead of 0.5; surprise makes it smaller
            // inside a taller eye.
            const float pupil = mood == Mood::Surprised ? 3.2f : 4.2f, look = mood == Mood::Sad ? 1.5f : 0.5f;
            img.FillCircle(ex, eyeY + look, pupil, f.eye);
            if (serpent)
                FillEllipse(img, ex, eyeY + look, 1.2f, 4, Pal("shade"));
            else
                img.FillCircle(ex, eyeY + look, 2, Pal("shade"));
            img.FillCircle(ex + 1.5f, eyeY - 1.5f, 1.1f, Pal("cream"));
        }
        // Drawn in every mood, even where it is then set to 0. Drawing it just for the moods that
        // use it would shift the nose, spiky hair and freckles from one expression to the next.
        float tilt = (float)f.rng->Range(-3, 4);
        // Angry brows fall to the nose, sad ones rise there, surprised ones lift whole.
        float inner = 0, lift = 0;
        if (mood == Mood::Angry) inner = 6, tilt = 0;
        if (mood == Mood::Sad) inner = -6, tilt = 0;
        if (mood == Mood::Surprised) lift = -7, tilt = 0;
        if (mood == Mood::Calm) tilt *= 0.5f;
        // Smaller y is higher. Angry (inner 6) puts the nose end at eyeY - 5 and the outer end at
        // eyeY - 13.4; sad (inner -6) gives eyeY - 17 and eyeY - 8.6; surprise puts both at eyeY -
        // 18. The tilt moves the outer end alone.
        const float innerY = eyeY - 11 + lift + inner, outerY = eyeY - 11 + lift - inner * 0.4f + tilt;
        const float width = mood == Mood::Angry ? 4.0f : 3.0f;
        // The line runs from left to right, and the nose is at the right end for the left eye but
        // at the left end for the right eye, so the two heights swap.
        img.Line(ex - 9, side < 0 ? outerY : innerY, ex + 9, side < 0 ? innerY : outerY, width, brow);
    }
}

// Takes no draws, so the branches may differ freely without changing the rest of the face. Arcs
// between 0 and pi are the lower half of an ellipse and turn the corners up; those between pi and
// two pi turn them down.
void DrawMouth(Image& img, const FaceLook& f, Mood mood, float mouthY) {
    const Argb lip = Darker(f.skin, 0.5f), inside = 0xff5a1e1e;
    if (f.row->kind == "clown") {
        // The painted grin stays whatever the clown feels; the mouth inside it shows the mood.
        StrokeArc(img, 96, mouthY - 10, 26, 14, 0.2f, kPi - 0.2f, 5, Pal("teamRed"));
        img.FillCircle(96, mouthY - 18, 6, Pal("teamRed"));
    }
    switch (mood) {
    case Mood::Calm:
        img.Line(86, mouthY, 106, mouthY, 2.5f, lip);
        break;
    case Mood::Smile:
        StrokeArc(img, 96, mouthY - 8, 14, 9, 0.4f, kPi - 0.4f, 2.5f, lip);
        break;
    case Mood::Laugh: {
        // An open D: flat top with teeth, round bottom.
        std::vector<PointF> d = {{80, mouthY - 4}, {112, mouthY - 4}};
        // Continues from the right corner at x 112 round to the left, so the outline does not
        // cross itself. The lowest point, i = 6, is at mouthY + 8.
        for (int i = 1; i < 12; ++i) {
            const float a = kPi * (float)i / 12.0f;
            d.push_back({96 + 16 * std::cos(a), mouthY - 4 + 12 * std::sin(a)});
        }
        img.FillPolygon(d, inside);
        img.FillRect(84, (int)mouthY - 4, 108, (int)mouthY - 1, Pal("cream"));
        FillEllipse(img, 96, mouthY + 4, 7, 3, 0xffd86a6a);
        break;
    }
    case Mood::Angry:
        // Bared teeth: a light block inside the dark opening, with a thin line parting the upper
        // and lower row.
        img.FillPolygon({{82, mouthY - 2}, {110, mouthY - 2}, {106, mouthY + 4}, {86, mouthY + 4}}, inside);
        img.FillRect(86, (int)mouthY - 1, 106, (int)mouthY + 3, Pal("cream"));
        img.Line(86, mouthY + 1, 106, mouthY + 1, 1, Darker(Pal("cream"), 0.3f));
        break;
    case Mood::Sad:
        StrokeArc(img, 96, mouthY + 7, 12, 7, kPi + 0.5f, 2 * kPi - 0.5f, 2.5f, lip);
        break;
    case Mood::Surprised:
        FillEllipse(img, 96, mouthY, 6, 8, inside);
        break;
    }
}

// A moustache that reads as one: bushy, darker than the hair, a notch under the nose, and
// clear of the lips below it.
void DrawMoustache(Image& img, const FaceLook& f, float eyeY) {
    const Argb m = Darker(f.hair, 0.2f);
    // The lobes start at eyeY + 21, where the nose ends, and the tips hang to eyeY + 29, above the
    // mouth line at eyeY + 36.
    const float y = eyeY + 25;
    img.FillPolygon({{78, y + 4}, {84, y - 3}, {94, y - 4}, {96, y - 1}, {98, y - 4}, {108, y - 3}, {114, y + 4},
                     {108, y + 2}, {98, y + 2}, {96, y}, {94, y + 2}, {84, y + 2}},
                    m);
    for (int i = 0; i < 6; ++i) {
        // Strands of hair, three to a side. The extra 3 pixels from i = 3 on jump the notch: x
        // goes 83, 88.2, 93.4 and then 101.6, 106.8, 112.
        const float x = 83.0f + 5.2f * (float)i + (i >= 3 ? 3.0f : 0.0f);
        img.Line(x, y - 2, x - 1, y + 2, 1, Darker(m, 0.35f));
    }
}

// The same row, team and mood give the same picture, as all variation comes from the row's seed. A
// draw added, removed or moved here changes the features that are drawn after it.
Image Portrait(const PortraitRow& row, const TeamColours& team, Mood mood) {
    DetailRng rng(row.seed);
    static const Argb kEyes[] = {0xff3a2a1a, 0xff2a5aa0, 0xff3a8a50, 0xff7a4a20, 0xff5a3a8a};
    FaceLook f;
    f.row = &row;
    f.rng = &rng;
    f.heavy = row.kind == "heavy";
    PortraitColours(row, &f.skin, &f.hair);
    // PortraitColours starts its own generator from the same seed. Without this skip the eye
    // colour would come from the number that already chose the skin.
    rng.Next(), rng.Next();  // the two draws PortraitColours made
    f.eye = kEyes[rng.Range(0, 4)];
    // Set after the draw, so a serpent uses up as many numbers as a human does.
    if (row.kind == "serpent") f.eye = 0xffe0c020;
    f.skinShade = Darker(f.skin, 0.18f);
    const bool kit = row.clothes == "kit";
    f.shirt = team.primary;
    f.collar = team.secondary;
    // Without the kit, gold stands in for the trim, which colours the ponytail's tie and the
    // headband.
    f.trim = kit ? team.trim : Pal("gold");

    Image img(192, 192, 0);
    // The backing card: the team's colour under a night gradient; people of no team on the
    // night's own blues.
    const Argb card = kit ? team.primary : Pal("dusk");
    img.FillRoundedRect(2, 2, 190, 190, 14, Darker(card, 0.55f));
    // One row of pixels at a time, with t going from 0 at y 4 to 183/184 at y 187. The alpha of
    // 200 lets the dark card show through a little.
    for (int y = 4; y < 188; ++y) {
        float t = (float)(y - 4) / 184.0f;
        img.FillRect(4, y, 188, y + 1, WithAlpha(MixArgb(Pal("night"), Darker(card, 0.2f), t), 200));
    }
    img.RadialGlow(96, 80, 90, WithAlpha(Lighter(card, 0.4f), 110));
    img.StrokeRoundedRect(3, 3, 189, 189, 13, 2, WithAlpha(kit ? team.trim : Pal("panelLine"), 200));

    DrawHair(img, f, true);
    DrawClothes(img, f);
    // Neck, ears and head.
    const float earL = f.heavy ? 42.0f : 58.0f, earR = f.heavy ? 150.0f : 134.0f;
    img.FillRoundedRect(f.heavy ? 60.0f : 80.0f, 118, f.heavy ? 132.0f : 112.0f, 160, 8, f.skinShade);
    FillEllipse(img, earL, 92, 8, 13, f.skinShade);
    FillEllipse(img, earR, 92, 8, 13, f.skinShade);
    const std::string& kind = row.kind;
    const bool alien = kind == "alien", serpent = kind == "serpent", reptile = kind == "reptile";
    if (reptile) {
        img.FillRoundedRect(54, 40, 140, 140, 30, f.skin), FillEllipse(img, 96, 122, 36, 22, Lighter(f.skin, 0.2f));
    } else if (alien) {
        FillEllipse(img, 96, 78, 46, 52, f.skin), FillEllipse(img, 96, 118, 22, 22, f.skin);
    } else if (f.heavy) {
        // A big round face, full cheeks and a double chin.
        rng.Next(), rng.Next();
        FillEllipse(img, 96, 94, 54, 52, f.skin);
        FillEllipse(img, 96, 130, 44, 20, f.skin);
        StrokeArc(img, 96, 130, 32, 14, 0.35f, kPi - 0.35f, 2.5f, f.skinShade);
        StrokeArc(img, 96, 142, 24, 8, 0.5f, kPi - 0.5f, 2, WithAlpha(f.skinShade, 160));
        FillEllipse(img, 60, 112, 12, 8, WithAlpha(0xffe07a6a, 80));
        FillEllipse(img, 132, 112, 12, 8, WithAlpha(0xffe07a6a, 80));
    } else {
        const float tall = 48 + (float)rng.Range(-2, 4);  // drawn before the width, as always
        const float wide = 38 + (float)rng.Range(0, 4);
        FillEllipse(img, 96, 88, wide, tall, f.skin);
    }
    // Nine scales in three slanting rows of three: i = 4 lands at x 72 + 6 + 18 = 96, y 50 + 9 =
    // 59.
    if (serpent)
        for (int i = 0; i < 9; ++i) img.FillCircle(72.0f + 6 * (i % 3) + 18 * (i / 3), 50.0f + 9 * (i % 3), 3, f.skinShade);

    // The mouth, nose, moustache and most extras are placed from this height. A heavy face with a
    // draw of 2 has its eyes at 84 + 2 + 4 = 90 and its mouth at 126. An alien's eyes stay at 84
    // and take no draw.
    const float eyeY = alien ? 84.0f : 84.0f + (float)rng.Range(-3, 3) + (f.heavy ? 4.0f : 0.0f);
    const float eyeGap = 15.0f + (float)rng.Range(0, 3);
    DrawEyes(img, f, mood, eyeY, eyeGap);
    if (kind == "clown")
        for (int side : {-1, 1})
            img.Line(96 + side * eyeGap, eyeY - 16, 96 + side * eyeGap, eyeY + 14, 2, Pal("teamBlue"));
    if (!alien) {
        img.Line(96, eyeY + 6, 92 + (float)rng.Range(0, 3), eyeY + 20, 2, f.skinShade);
        img.Line(92, eyeY + 20, 98, eyeY + 21, 2, f.skinShade);
    }
    const float mouthY = eyeY + 36;
    // Before the mouth, since a laugh opens down to mouthY + 8 and would otherwise be covered by
    // the beard's upper edge.
    if (row.extra == "beard")
        img.FillPolygon({{62, 100}, {70, 124}, {96, 140}, {122, 124}, {130, 100}, {120, 118}, {96, 128}, {72, 118}}, f.hair);
    DrawMouth(img, f, mood, mouthY);
    if (row.extra == "moustache") DrawMoustache(img, f, eyeY);
    // After the brows and eyes, so that a fringe falls over the forehead, and before the extras
    // that sit on the hair.
    DrawHair(img, f, false);
    DrawExtra(img, f, eyeY);
    return img;
}

// A row with "-" for its team has -1 here and is looked up by its face, so the rosters and the
// character table must be built first. The result points into teams, which has to stay alive and
// unchanged while it is used.
bool TeamOfRow(const PortraitRow& row, const std::vector<TeamColours>& teams, const TeamColours** team) {
    const int t = row.team >= 0 ? row.team : TeamOfFace(row.file);
    if (t < 0 || t >= (int)teams.size()) return Fail("portraits.txt: bad team for " + row.file);
    *team = &teams[(size_t)t];
    return true;
}

// A row that gives its own picture a mood trades moods with the number that has it: the
// character keeps all six expressions.
Mood MoodOfRowPicture(const PortraitRow& row, int number) {
    // Example: the row's file is number 3, normally a laugh, and its own mood is sad. Picture 3 is
    // then sad, picture 5, normally sad, takes the laugh, and the others keep theirs.
    if (row.ownMood < 0) return MoodOfPictureNumber(number);
    const int own = NumberOfFile(row.file);
    if (number == own) return (Mood)row.ownMood;
    // The range leaves out 0 and numbers above 6. They count as calm as well, and would otherwise
    // join the trade whenever the row's own mood is calm.
    if (number >= 1 && number <= 6 && MoodOfPictureNumber(number) == (Mood)row.ownMood) return MoodOfPictureNumber(own);
    return MoodOfPictureNumber(number);
}

}  // namespace

Mood MoodOfPictureNumber(int number) {
    // Indexed by the picture number, so slot 0 is a filler that repeats calm; 1 to 6 each have a
    // mood of their own.
    static const Mood kByNumber[] = {Mood::Calm, Mood::Calm,  Mood::Smile,    Mood::Laugh,
                                     Mood::Angry, Mood::Sad, Mood::Surprised};
    return number >= 0 && number <= 6 ? kByNumber[number] : Mood::Calm;
}

void PortraitColours(const PortraitRow& row, Argb* skin, Argb* hair) {
    static const Argb kSkins[] = {0xfff1c9a5, 0xffe0ac86, 0xffc68a60, 0xff9a6440, 0xfff6d8bf, 0xffd8a078};
    static const Argb kHairs[] = {0xff1c1410, 0xff4a2c18, 0xff8a5a2a, 0xffe0c060, 0xffa03020, 0xffd8d8e0,
                                  0xff3050c0, 0xffd060a0, 0xff202838};
    // Exactly two draws, skin and then hair, are made for every kind, and fixed colours replace
    // them afterwards. Portrait skips two numbers to match, so a third draw here would need a
    // third skip there.
    DetailRng rng(row.seed);
    *skin = kSkins[rng.Range(0, 5)];
    *hair = kHairs[rng.Range(0, 8)];
    if (row.kind == "reptile") *skin = 0xff5a9a48;
    if (row.kind == "serpent") *skin = 0xff7a9a3a;
    if (row.kind == "alien") *skin = 0xffa8b4b8;
    if (row.kind == "demon") *skin = 0xffc0443a, *hair = 0xff141010;
    if (row.kind == "clown") *skin = 0xfff4f0ec, *hair = 0xff30a040;
    // Comes last, so a colour given in the row wins even over a demon's or clown's fixed hair.
    if (row.hairColour) *hair = row.hairColour;
}

// Adds to rows without clearing it and stops at the first bad line; the rows read before that stay
// in it.
bool LoadPortraitRows(const AssetContext& ctx, std::vector<PortraitRow>* rows) {
    std::vector<std::string> lines;
    if (!ReadSourceLines(ctx, "portraits.txt", &lines)) return Fail("the portraits need assets/src/portraits.txt");
    for (size_t i = 0; i < lines.size(); ++i) {
        std::istringstream in(lines[i]);
        PortraitRow r;
        std::string team, hairColour, mood;
        // Blank lines and those whose first word starts with '#' are skipped, yet they still count
        // in the line numbers of the messages.
        if (!(in >> r.file) || r.file[0] == '#') continue;
        const std::string where = "portraits.txt line " + std::to_string(i + 1);
        if (!(in >> team >> r.kind >> r.hair >> r.extra >> r.clothes >> hairColour >> mood))
            return Fail(where + " is malformed");
        // -1 asks TeamOfRow to search the rosters; 0 would not do, as it is a real team.
        r.team = team == "-" ? -1 : std::atoi(team.c_str());
        if (!kKinds.count(r.kind)) return Fail(where + ": unknown kind " + r.kind);
        if (!kClothes.count(r.clothes)) return Fail(where + ": unknown clothes " + r.clothes);
        if (!ParseHairColour(hairColour, &r.hairColour)) return Fail(where + ": hair colour is \"-\" or #rrggbb");
        if (mood != "-") {
            for (int m = 0; m < 6; ++m)
                if (mood == kMoodNames[m]) r.ownMood = m;
            if (r.ownMood < 0) return Fail(where + ": unknown mood " + mood);
        }
        // Checked here because the mood of a picture is chosen from this number later on.
        if (NumberOfFile(r.file) < 0) return Fail(where + ": a portrait file needs its number");
        // Counts the rows kept, not the lines: the third row gets 2 * 7919 + 17 = 15855. Comments
        // can be added freely, but a row put in the middle or taken out changes the faces of all
        // rows after it, so new characters belong at the end.
        r.seed = (unsigned)rows->size() * 7919u + 17u;
        rows->push_back(r);
    }
    return true;
}

bool WritePortraits(const AssetContext& ctx) {
    std::vector<PortraitRow> rows;
    std::vector<TeamColours> teams;
    if (!LoadPortraitRows(ctx, &rows) || !LoadTeamColours(ctx, &teams)) return false;
    std::set<std::string> listed;
    for (const PortraitRow& r : rows) listed.insert(r.file);
    // Every face the character table names must have its portrait.
    BuildTeamRosters();
    // Both tables must be filled before the check below and before TeamOfRow, whose search goes
    // through the rosters to the characters' faces.
    BuildCharacterTable();
    // Done before the first picture is written, so a missing row stops the run with no portrait
    // made.
    for (const CharacterRecord& c : g_characters)
        if (c.facePath && !listed.count(c.facePath))
            return Fail(std::string("portraits.txt has no row for ") + c.facePath);
    for (const PortraitRow& r : rows) {
        const TeamColours* team = nullptr;
        if (!TeamOfRow(r, teams, &team)) return false;
        const Mood mood = MoodOfRowPicture(r, NumberOfFile(r.file));
        // The first failure ends the run; portraits written before it stay on disk.
        if (!WriteFrame(ctx, r.file, Portrait(r, *team, mood), kArtKey)) return false;
    }
    return true;
}

// Works for a number that has no row of its own, drawing the folder's character with the mood of
// that number. It reads the lists and builds the tables anew on each call.
bool DrawMoodPortrait(const AssetContext& ctx, const std::string& file, int number, Image* picture) {
    // "dlg/<folder>/<name><number>.bmp": the character is the first row in that folder.
    const size_t slash = file.rfind('/');
    if (slash == std::string::npos) return Fail("not a portrait file: " + file);
    // Keeps the slash, so that "dlg/a/" does not also match the rows of "dlg/ab/".
    const std::string folder = file.substr(0, slash + 1);
    std::vector<PortraitRow> rows;
    std::vector<TeamColours> teams;
    if (!LoadPortraitRows(ctx, &rows) || !LoadTeamColours(ctx, &teams)) return false;
    BuildTeamRosters();
    BuildCharacterTable();
    const PortraitRow* first = nullptr;
    for (const PortraitRow& r : rows) {
        if (r.file.compare(0, folder.size(), folder) != 0) continue;
        // The folder's first row is the fallback; an exact match replaces it wherever it stands,
        // and later rows of the folder no longer change it.
        if (!first) first = &r;
        if (r.file == file) first = &r;  // a picture with its own row is drawn as that row
    }
    if (!first) return Fail("portraits.txt has no character in " + folder + " for " + file);
    const TeamColours* team = nullptr;
    if (!TeamOfRow(*first, teams, &team)) return false;
    *picture = Portrait(*first, *team, MoodOfRowPicture(*first, number));
    return true;
}
