// The layout check's rules on small screens of their own: texts and their shadows, texts
// written over each other, texts outside their panels, and the contrast of a text against
// the pixels around it; the table's rows and the runner's boxes as the check reads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/layout/layout_check.h"

using namespace layout;

namespace {

// An 800 by 600 picture of one colour with rectangles painted on it.
struct Picture {
    // Three bytes a pixel, rows from the top down. The buffer gets its size before the
    // constructor's body runs, so Paint already has its 1,440,000 bytes to write to.
    std::vector<uint8_t> rgb = std::vector<uint8_t>(800 * 600 * 3, 0);
    explicit Picture(uint32_t rgbColour) { Paint({0, 0, 800, 600}, rgbColour); }
    // The right and bottom edges are not painted, so {0, 0, 800, 58} fills rows 0 to 57. Nothing
    // clips the box, which must lie within 800 by 600. Returning the picture lets a case paint a
    // band over its ground in one expression.
    Picture& Paint(Box b, uint32_t c) {
        for (int y = b.top; y < b.bottom; ++y)
            for (int x = b.left; x < b.right; ++x) {
                // The pixel at x 2, y 1 starts at byte (1 * 800 + 2) * 3 = 2406.
                uint8_t* p = &rgb[((size_t)y * 800 + (size_t)x) * 3];
                // The colour is 0xRRGGBB; the casts drop any bits above, so an alpha byte would
                // have no effect here, unlike in a text's colour.
                p[0] = (uint8_t)(c >> 16);
                p[1] = (uint8_t)(c >> 8);
                p[2] = (uint8_t)c;
            }
        return *this;
    }
};

// x and y are the place the text is drawn at, which the table's text rows match; the ink is the
// box its pixels cover and is given separately, as the two may differ widely. The colour is
// 0xAARRGGBB, opaque white unless given.
TextDraw Text(const std::string& s, int x, int y, Box ink, uint32_t colour = 0xffffffff) {
    TextDraw t;
    t.text = s;
    t.x = x;
    t.y = y;
    t.ink = ink;
    t.colour = colour;
    return t;
}

// The file together with x and y is what a panel row's "sprite ... at" picks a picture by; the box
// is the area a text is held against.
PictureDraw Sprite(const std::string& file, Box box, float x = 0, float y = 0, float alpha = 1) {
    PictureDraw p;
    p.file = file;
    p.box = box;
    p.x = x;
    p.y = y;
    p.alpha = alpha;
    return p;
}

// A table that fails to read is reported but does not stop the test, since gtest's ASSERT macros
// cannot be used in a function that returns a value.
Rules MustRead(const std::string& table) {
    Rules r;
    std::string error;
    EXPECT_TRUE(ReadRules(table, &r, &error)) << error;
    return r;
}

// Every text of the screen "s" belongs to the whole picture.
const char kAnywhere[] = "panel s all screen\ntext s * * all\n";

// A finding reads "screen kind x y ...", so the blanks on both sides make the kind match as a
// whole word and never as the screen's name at the front.
bool HasKind(const std::vector<std::string>& findings, const std::string& kind) {
    for (const std::string& f : findings)
        if (f.find(" " + kind + " ") != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(LayoutCheckContrast, WhiteOnBlackIsTwentyOneToOneAndGreyOnGreyIsOne) {
    // The ratio is (lighter + 0.05) / (darker + 0.05): 1.05 / 0.05 = 21 for white and black. Red's
    // luminance is 0.2126, so the last line expects 1.05 / 0.2626, about 4.0; it passes the darker
    // colour first, so the order of the arguments must not matter.
    EXPECT_NEAR(ContrastRatio(RelativeLuminance(255, 255, 255), RelativeLuminance(0, 0, 0)), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(RelativeLuminance(128, 128, 128), RelativeLuminance(128, 128, 128)), 1.0, 1e-9);
    // Pure red on white, a textbook pair: 4.0 to 1.
    EXPECT_NEAR(ContrastRatio(RelativeLuminance(255, 0, 0), RelativeLuminance(255, 255, 255)), 4.0, 0.01);
}

// An equal string alone does not make a shadow: the two "V.S." lie far apart, and the second must
// still be held against "VS", which it crosses by 18 rows. HP and MP share only rows 338 and 339,
// which is let pass as line spacing.
TEST(LayoutCheckOverlap, ATextAndItsOwnShadowAreOneTextTwoTextsOverEachOtherAreAFinding) {
    const Rules rules = MustRead(kAnywhere);
    struct Case {
        const char* what;
        std::vector<TextDraw> texts;
        bool overlap;
    } cases[] = {
        {"a shadow one pixel down and right", {Text("HOST", 58, 36, {58, 36, 166, 64}, 0xff000000), Text("HOST", 57, 35, {57, 35, 165, 63})}, false},
        {"a word printed over another", {Text("TEAM A", 64, 28, {64, 30, 148, 47}), Text("HOST", 57, 35, {57, 35, 165, 63})}, true},
        {"the same word twice, far apart, crossing a third", {Text("V.S.", 378, 324, {378, 324, 448, 352}), Text("V.S.", 100, 100, {100, 100, 170, 128}), Text("VS", 120, 110, {120, 110, 160, 140})}, true},
        {"two lines set at their font's height, touching by two rows", {Text("HP", 391, 322, {391, 325, 521, 340}), Text("MP", 391, 337, {392, 338, 512, 354})}, false},
        {"two lines apart", {Text("A", 10, 10, {10, 10, 40, 26}), Text("B", 10, 30, {10, 30, 40, 46})}, false},
    };
    for (const Case& c : cases) {
        Capture cap;
        cap.name = "s";
        cap.texts = c.texts;
        // Just the one kind is compared, so a finding of another kind would not fail this test.
        EXPECT_EQ(HasKind(CheckCapture(cap, rules), "overlap"), c.overlap) << c.what;
    }
}

TEST(LayoutCheckPanels, ATextMustLieInsideThePanelItsRowNames) {
    // The two list panels share a file and are told apart by their "at" place alone. "mark" has
    // two rows, either of which may supply the picture. In a text row a star fits any coordinate,
    // so "170 *" takes the whole column of names.
    const Rules rules = MustRead(
        "panel s list sprite ui\\list.zef at -2 0\n"
        "panel s peer sprite ui\\list.zef at 2 0\n"
        "panel s frame rect 30 22 362 356\n"
        "panel s mark sprite UI\\get.zef\n"
        "panel s mark sprite GBUI\\get.zef\n"
        "text s 170 * list\n"
        "text s 580 * peer\n"
        "text s -140 25 frame\n"
        "text s 403 311 mark\n");
    // The second list has alpha 0: its box would hold the text at 580, but a panel that cannot be
    // seen must give "undrawn" instead of passing.
    const std::vector<PictureDraw> lists = {Sprite("ui\\list.zef", {79, 110, 307, 490}, -2, 0),
                                            Sprite("ui\\list.zef", {493, 110, 721, 490}, 2, 0, 0.0f)};
    struct Case {
        const char* what;
        TextDraw text;
        std::vector<PictureDraw> pictures;
        // The outside cases miss by different edges: the last name's ink ends at 498 under a panel
        // ending at 490, the wide role word starts at 20 left of a frame starting at 30, and the
        // number ends at 349, one row below its box's 348.
        const char* kind;  // the finding, or nullptr for none
    } cases[] = {
        {"a name inside its panel", Text("name", 170, 150, {170, 152, 203, 168}), lists, nullptr},
        {"the last name under its panel's edge", Text("name", 170, 480, {170, 482, 203, 498}), lists, "outside"},
        {"a name whose panel is drawn faded out", Text("name", 580, 150, {580, 152, 613, 168}), lists, "undrawn"},
        {"a role word inside its frame", Text("CLIENT", -140, 25, {41, 35, 182, 64}), lists, nullptr},
        {"a role word wider than its frame", Text("CLIENT", -140, 25, {20, 35, 182, 64}), lists, "outside"},
        {"a text no row names", Text("stray", 9, 9, {9, 9, 30, 20}), lists, "unplaced"},
        {"a number in the other set's picture of its box", Text("0", 403, 311, {643, 321, 663, 349}), {Sprite("GBUI\\get.zef", {621, 312, 685, 356})}, nullptr},
        {"a number hanging out of its box", Text("0", 403, 311, {643, 321, 663, 349}), {Sprite("UI\\get.zef", {628, 308, 688, 348})}, "outside"},
    };
    for (const Case& c : cases) {
        Capture cap;
        // The rows are written for "s"; the part after the dot must not keep them from applying.
        cap.name = "s.variant";
        cap.texts = {c.text};
        cap.pictures = c.pictures;
        const std::vector<std::string> f = CheckCapture(cap, rules);
        if (!c.kind) {
            EXPECT_TRUE(f.empty()) << c.what << ": " << (f.empty() ? "" : f[0]);
        } else {
            // Exactly one finding is wanted, so one fault may not be reported under two kinds. It
            // is an ASSERT because f[0] is read next.
            ASSERT_EQ(f.size(), 1u) << c.what;
            EXPECT_TRUE(HasKind(f, c.kind)) << c.what << ": " << f[0];
            // rfind with position 0 tests only the start of the string, and the blank after the
            // name makes sure that the whole name was given.
            EXPECT_EQ(f[0].rfind("s.variant ", 0), 0u) << "a finding names the screen as caught: " << f[0];
        }
    }
}

TEST(LayoutCheckContrast, ATextMustStandOutFromThePixelsAroundIt) {
    // A text at 100 100 fits both its own row and the last one, and the cases need its own row's
    // flag to count. "dim" excuses only a text drawn faint: with alpha 7f it passes, with ff it is
    // judged like any other. "blinks" excuses the one caught at alpha 10.
    const Rules rules = MustRead(
        "panel s all screen\n"
        "text s 100 100 all dim\n"
        "text s 100 200 all blinks\n"
        "text s * * all\n");
    // The cases lie far from any fine limit: black on navy is about 1.5 to 1 and white on it 14,
    // black on cream about 18 and yellow on it 1.06.
    const uint32_t navy = 0x182a4a, cream = 0xf6f0dd;
    const Box ink{40, 40, 120, 60};
    struct Case {
        const char* what;
        Picture picture;
        std::vector<TextDraw> texts;
        bool low;
    } cases[] = {
        {"black on dark navy", Picture(navy), {Text("Score :", 40, 38, ink, 0xff000000)}, true},
        {"white on dark navy", Picture(navy), {Text("Score :", 40, 38, ink)}, false},
        {"black on cream", Picture(cream), {Text("Score :", 40, 38, ink, 0xff000000)}, false},
        {"yellow on cream", Picture(cream), {Text("caption", 40, 38, ink, 0xffffff00)}, true},
        {"white half see-through on a light ground", Picture(0xc0c0c0), {Text("x", 40, 38, ink, 0x80ffffff)}, true},
        {"a dimmed row's text, drawn faint", Picture(navy), {Text("B", 100, 100, ink, 0x7f800000)}, false},
        {"a dimmed row's text once drawn in full", Picture(navy), {Text("B", 100, 100, ink, 0xff000000)}, true},
        {"a blinking text caught while faded", Picture(navy), {Text("wait", 100, 200, ink, 0x10ffffff)}, false},
        // The item's name on a dark band, the next line five rows under it on cream, the
        // band ending half way between them.
        {"two lines on different grounds, close together",
         Picture(cream).Paint({0, 0, 800, 58}, navy),
         {Text("name", 40, 38, {40, 40, 100, 56}, 0xff00a9e1), Text("line", 40, 58, {40, 61, 160, 77}, 0xff000000)},
         false},
        {"the same two lines with the band reaching down to the second",
         Picture(cream).Paint({0, 0, 800, 60}, navy),
         {Text("name", 40, 38, {40, 40, 100, 56}, 0xff00a9e1), Text("line", 40, 58, {40, 61, 160, 77}, 0xff000000)},
         true},
        // A text with a black rim round it (shadows on all four sides) stands on its rim;
        // a shadow on one side only is no rim.
        {"red with a black rim over the grass", Picture(0x2e8a55),
         {Text("0 - 1", 38, 36, ink, 0xff000000), Text("0 - 1", 42, 36, ink, 0xff000000),
          Text("0 - 1", 40, 34, ink, 0xff000000), Text("0 - 1", 40, 40, ink, 0xff000000),
          Text("0 - 1", 40, 38, ink, 0xffff0000)},
         false},
        {"red with a shadow below only, over the grass", Picture(0x2e8a55),
         {Text("0 - 1", 41, 39, ink, 0xff000000), Text("0 - 1", 40, 38, ink, 0xffff0000)},
         true},
        // A few stray pixels (another picture's corner) neither hide nor fake a fault.
        {"white on navy with a light corner beside it", Picture(navy).Paint({118, 58, 124, 64}, 0xffffff), {Text("x", 40, 38, ink)}, false},
    };
    for (const Case& c : cases) {
        Capture cap;
        cap.name = "s";
        cap.texts = c.texts;
        // The picture holds the ground without the texts' own pixels. The rim therefore shows only
        // in the list of texts: its black copies share the red one's ink box and differ just in x
        // and y, lying to the left, right, top and bottom of it.
        cap.rgb = c.picture.rgb;
        EXPECT_EQ(HasKind(CheckCapture(cap, rules), "contrast"), c.low) << c.what;
    }
}

TEST(LayoutCheckTable, RowsReadAsWrittenAndABadRowNamesItsLine) {
    // Besides plain rows this table has a whole-line comment, one after a row, doubled blanks, a
    // range and two flags on one row.
    Rules r = MustRead(
        "# a comment\n"
        "panel hub title rect 170 16 658 74   # the banner\n"
        "panel hub help sprite dlg/dlg.zef\n"
        "text  hub 164 22 title\n"
        "text  hub 95 465..539 help dim blinks\n");
    ASSERT_EQ(r.panels.size(), 2u);
    ASSERT_EQ(r.texts.size(), 2u);
    EXPECT_EQ(r.panels[0].kind, PanelRow::Kind::Rect);
    EXPECT_EQ(r.panels[0].rect.right, 658);
    // 502 lies within 465..539, and 540 is the first value past its end.
    EXPECT_TRUE(r.texts[1].y.Has(502));
    EXPECT_FALSE(r.texts[1].y.Has(540));
    EXPECT_TRUE(r.texts[1].dim && r.texts[1].blinks);
    struct Bad {
        const char* table;
        const char* line;
    } bad[] = {
        {"panel s p rect 10 10 5 20\n", "line 1"},
        {"panel s p circle 1 2 3\n", "line 1"},
        {"panel s p screen\ntext s 1..x 2 p\n", "line 2"},
        {"panel s p screen\n\ntext s 1 2 p bold\n", "line 3"},
        {"panel s p screen\ntext s 1 2 q\n", "line 2"},
        {"words\n", "line 1"},
    };
    for (const Bad& b : bad) {
        Rules ignored;
        std::string error;
        EXPECT_FALSE(ReadRules(b.table, &ignored, &error)) << b.table;
        EXPECT_EQ(error.rfind(b.line, 0), 0u) << b.table << " gave " << error;
    }
}

TEST(LayoutCheckRunner, BoxesAreReadPerScreenWithTheTextsInTheGamesCodePage) {
    // "等待中" in GBK, as the runner prints texts, and a text with blanks in it.
    const std::string out =
        "g_framesRun=3\n"
        "layout hostlobby.alone\n"
        "sprite 45 130 341 470 alpha 0 slot -1 pos -2 0 43 ui\\tk401_listBG.zef\n"
        "text 538 41 689 57 at 538 40 colour ff000000 \xb5\xc8\xb4\xfd\xd6\xd0\n"
        "text 503 153 574 165 at 291 150 colour ff004669 SCORE = \n"
        "layout end\n"
        "text 1 1 2 2 at 1 1 colour ff000000 outside any screen\n"
        "layout hub\n"
        "layout end\n";
    const std::vector<Capture> caps = ReadCaptures(out);
    // The text printed between the two blocks must belong to neither, and a block with nothing in
    // it still gives a capture.
    ASSERT_EQ(caps.size(), 2u);
    EXPECT_EQ(caps[0].Screen(), "hostlobby");
    ASSERT_EQ(caps[0].texts.size(), 2u);
    // The expected string is in the source file's own encoding, not GBK, so the reader has to
    // convert what the runner printed.
    EXPECT_EQ(caps[0].texts[0].text, "等待中");
    EXPECT_EQ(caps[0].texts[0].ink.right, 689);
    EXPECT_EQ(caps[0].texts[0].colour, 0xff000000u);
    // The text is the whole rest of the line, so its trailing blank must survive; cutting the line
    // into words would lose it.
    EXPECT_EQ(caps[0].texts[1].text, "SCORE = ");
    ASSERT_EQ(caps[0].pictures.size(), 1u);
    EXPECT_EQ(caps[0].pictures[0].file, "ui\\tk401_listBG.zef");
    EXPECT_FLOAT_EQ(caps[0].pictures[0].x, -2.0f);
    EXPECT_FLOAT_EQ(caps[0].pictures[0].alpha, 0.0f);
    EXPECT_TRUE(caps[1].texts.empty());
}

TEST(LayoutCheckKnown, AKnownRowMatchesItsFindingByScreenKindAndPlace) {
    const std::vector<KnownFinding> known = ReadKnownFindings(
        "# who mends what\n"
        "match  contrast 50 345   matchlook: the name's plate\n");
    ASSERT_EQ(known.size(), 1u);
    // The comment row above counts, so the number is that of the line in the table as written.
    EXPECT_EQ(known[0].line, 2);
    EXPECT_EQ(known[0].note, "matchlook: the name's plate");
    // The key leaves out the text and the measured ratio and does not depend on the row's extra
    // blanks, so a known finding still matches when its ratio changes. One pixel's difference in
    // place, 346 for 345, makes it another finding.
    EXPECT_EQ(FindingKey("match contrast 50 345 \"金星\" 1.32:1"), known[0].key);
    EXPECT_NE(FindingKey("match contrast 50 346 \"金星\" 1.32:1"), known[0].key);
}
