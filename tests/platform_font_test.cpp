// Game fonts: code-page conversion with whole characters only, Latin text with Chinese
// drawn from the CJK font, and text drawn inside its rectangle on the device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/font.h"
#include "platform/gfx.h"
#include "platform/trace.h"
#include "platform/window.h"

namespace {

// "足球" in each code page.
const char kGbkFootball[] = "\xD7\xE3\xC7\xF2";
const char kBig5Football[] = "\xA8\xAC\xB2\x79";

// One conversion: a count of -1 reads up to the zero byte, another count is a limit in bytes.
// clean is the expected return value: false when malformed bytes were dropped, but true when the
// count merely ends inside a character.
struct ConversionCase {
    const char* name;
    CodePage cp;
    const char* bytes;
    int count;
    const char* utf8;
    bool clean;
};

// With count 3, the bytes D7 E3 give the first character and the lone C7 is left out, which is
// still clean. A lead byte before a blank loses just itself: D7 20 41 becomes " A" and is not
// clean. Literals such as "\xFF" "b" are split because a hex escape would otherwise swallow the
// letter after it.
const ConversionCase kConversions[] = {
    {"gbk whole",                 CodePage::Gbk,  kGbkFootball,       -1, "足球",  true},
    {"gbk count ends in a char",  CodePage::Gbk,  kGbkFootball,        3, "足",    true},
    {"gbk count ends in first",   CodePage::Gbk,  kGbkFootball,        1, "",      true},
    {"gbk mixed with ascii",      CodePage::Gbk,  "V\xD7\xE3 9",       -1, "V足 9", true},
    {"gbk mixed cut",             CodePage::Gbk,  "Ab\xD7\xE3",         3, "Ab",    true},
    {"gbk stops at a zero byte",  CodePage::Gbk,  "ab\0cd",             5, "ab",    true},
    {"gbk lead without trail",    CodePage::Gbk,  "\xD7\x20" "A",      -1, " A",    false},
    {"gbk stray 0xff",            CodePage::Gbk,  "a\xFF" "b",         -1, "ab",    false},
    {"gbk euro byte",             CodePage::Gbk,  "\x80",              -1, "€",     true},
    {"big5 whole",                CodePage::Big5, kBig5Football,      -1, "足球",  true},
    {"big5 count ends in a char", CodePage::Big5, kBig5Football,       3, "足",    true},
    {"big5 invalid trail",        CodePage::Big5, "\xA8\x20z",         -1, " z",    false},
};

TEST(PlatformFontCodePage, ConvertsWholeCharactersOnly) {
    for (const ConversionCase& c : kConversions) {
        char out[64];
        // Filling the buffer first makes a missing terminating zero show up as trailing x's in the
        // comparison.
        memset(out, 'x', sizeof out);
        bool clean = CodePageToUtf8(c.cp, c.bytes, c.count, out, sizeof out);
        EXPECT_STREQ(out, c.utf8) << c.name;
        EXPECT_EQ(clean, c.clean) << c.name;
    }
}

// Checks the shape of each sequence: the lead byte gives the length, and the bytes after it must
// be of the form 10xxxxxx. For example E8 B6 B3 has E8 >> 4 == 14, so three bytes, and both
// followers pass. An empty string is valid.
bool IsValidUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        unsigned char b = (unsigned char)s[i];
        size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        // Zero marks a byte that cannot start a character; the length test keeps the loop below
        // from reading past the end.
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if (((unsigned char)s[i + k] & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

// Texts come from files: any bytes at all give valid UTF-8 and never more than was there.
TEST(PlatformFontCodePage, EveryBytePairGivesValidUtf8) {
    for (CodePage cp : {CodePage::Gbk, CodePage::Big5}) {
        // The first byte starts at 1 because a zero there would end the text at once; a zero
        // second byte stays in, as it cuts off a lead byte.
        for (int a = 1; a < 256; ++a)
            for (int b = 0; b < 256; ++b) {
                char in[3] = {(char)a, (char)b, 0};
                char out[16];
                CodePageToUtf8(cp, in, 2, out, sizeof out);
                ASSERT_TRUE(IsValidUtf8(out)) << a << " " << b;
                // Two input bytes make at most two characters, of up to three UTF-8 bytes each.
                ASSERT_LE(strlen(out), 6u);
            }
    }
}

TEST(PlatformFontCodePage, OutputTooSmallKeepsWholeCharacters) {
    char out[5];  // room for "足" (3 bytes) but not "足球"
    // Both characters would need six bytes and the zero, seven in all, so the second is dropped
    // whole and false reports the loss.
    EXPECT_FALSE(CodePageToUtf8(CodePage::Gbk, kGbkFootball, -1, out, sizeof out));
    EXPECT_STREQ(out, "足");
    // A null source also fails, but must still leave a terminated, empty string in place of the
    // earlier result.
    EXPECT_FALSE(CodePageToUtf8(CodePage::Gbk, nullptr, 4, out, sizeof out));
    EXPECT_STREQ(out, "");
}

TEST(PlatformFontCodePage, Utf8ToCodePageRoundTripsAndRefusesMissingCharacters) {
    char out[32];
    ASSERT_TRUE(Utf8ToCodePage(CodePage::Gbk, "Varnelia 足球", out, sizeof out));
    EXPECT_STREQ(out, (std::string("Varnelia ") + kGbkFootball).c_str());
    ASSERT_TRUE(Utf8ToCodePage(CodePage::Big5, "足球", out, sizeof out));
    EXPECT_STREQ(out, kBig5Football);
    EXPECT_FALSE(Utf8ToCodePage(CodePage::Gbk, "ball \xF0\x9F\x98\x80", out, sizeof out));  // an emoji
    EXPECT_FALSE(Utf8ToCodePage(CodePage::Big5, "国", out, sizeof out));  // simplified form only
    EXPECT_FALSE(Utf8ToCodePage(CodePage::Gbk, "\xE8\xB6", out, sizeof out));  // cut UTF-8
    // The two characters take four bytes in GBK, so the terminating zero would need a fifth.
    EXPECT_FALSE(Utf8ToCodePage(CodePage::Gbk, "足球", out, 4));  // no room for the zero
}

TEST(PlatformFontCodePage, RunningCodePageIsKept) {
    // GBK is expected on entry, so a test that changes the running code page has to put it back,
    // as this one does at its end.
    EXPECT_EQ(GetTextCodePage(), CodePage::Gbk);
    SetTextCodePage(CodePage::Big5);
    EXPECT_EQ(GetTextCodePage(), CodePage::Big5);
    SetTextCodePage(CodePage::Gbk);
}

struct Raster {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    bool ok = false;
    // Counts pixels with any coverage by stepping through the alpha bytes at 3, 7, 11 and so on.
    int Inked() const {
        int n = 0;
        for (size_t i = 3; i < rgba.size(); i += 4) n += rgba[i] > 0;
        return n;
    }
};

// RasterizeText hands over an array that the caller frees with delete[]; the pixels are copied
// into the vector first. On failure the pointer may stay null, which delete[] accepts, and ok
// stays false.
Raster Rasterize(const char* utf8, int height) {
    Raster r;
    unsigned char* pixels = nullptr;
    r.ok = RasterizeText(utf8, height, &r.width, &r.height, &pixels);
    if (pixels) r.rgba.assign(pixels, pixels + (size_t)r.width * r.height * 4);
    delete[] pixels;
    return r;
}

TEST(PlatformFontRaster, ChineseComesFromTheCjkFontAfterTheLatinText) {
    Raster latin = Rasterize("Varnelia ", 28);
    Raster mixed = Rasterize("Varnelia 足球", 28);
    // A machine without fonts skips the test, but once Latin text works, the mixed text has to
    // work too.
    if (!latin.ok) GTEST_SKIP() << "no font installed";
    ASSERT_TRUE(mixed.ok);
    // Two full-width characters take about 56 pixels at this size; asking for more than 28 leaves
    // room for differences between fonts.
    EXPECT_GT(mixed.width, latin.width + 28);  // two characters of about one em each
    EXPECT_EQ(mixed.height, latin.height);
    EXPECT_GT(mixed.Inked(), latin.Inked());
    // Real glyphs, not the missing-glyph box: two different characters look different.
    Raster zu = Rasterize("足", 28), qiu = Rasterize("球", 28);
    ASSERT_TRUE(zu.ok && qiu.ok);
    EXPECT_GT(zu.Inked(), 0);
    EXPECT_NE(zu.rgba, qiu.rgba);
    for (size_t i = 0; i < mixed.rgba.size(); i += 4) {  // white, coverage in alpha
        ASSERT_EQ(mixed.rgba[i], 255);
        ASSERT_EQ(mixed.rgba[i + 1], 255);
        ASSERT_EQ(mixed.rgba[i + 2], 255);
    }
}

TEST(PlatformFontRaster, HeightFollowsPixelHeightAndEmptyTextFails) {
    // The picture must be at least as high as asked and less than twice that: 16 to 31 rows, and
    // 40 to 79.
    Raster small = Rasterize("Ag", 16), big = Rasterize("Ag", 40);
    if (!small.ok) GTEST_SKIP() << "no font installed";
    EXPECT_GE(small.height, 16);
    EXPECT_LT(small.height, 32);
    EXPECT_GE(big.height, 40);
    EXPECT_LT(big.height, 80);
    EXPECT_FALSE(Rasterize("", 16).ok);
    // Control characters alone leave nothing to draw, so this fails like the empty text.
    EXPECT_FALSE(Rasterize("\n\t", 16).ok);
    EXPECT_TRUE(Rasterize("a\xFF\xC3", 16).ok);  // malformed UTF-8: replacement marks, no crash
}

// The end of a run finishes the text libraries: text made afterwards starts them again, and a
// font still open across the end stays usable until it is released.
TEST(PlatformFontRaster, TextComesOutTheSameAfterTheLibrariesAreFinished) {
    const Raster before = Rasterize("Varnelia 足球", 28);
    if (!before.ok) GTEST_SKIP() << "no font installed";
    // Held across the first ShutdownText, so the picture made next covers a restart with an old
    // font still alive; the second shutdown comes after its release.
    Font* open = CreateGameFont(nullptr, "Arial", 16);
    ASSERT_NE(open, nullptr);
    ShutdownText();
    const Raster withFontOpen = Rasterize("Varnelia 足球", 28);
    ReleaseGameFont(open);
    ShutdownText();
    const Raster afterAll = Rasterize("Varnelia 足球", 28);
    for (const Raster* r : {&withFontOpen, &afterAll}) {
        ASSERT_TRUE(r->ok);
        EXPECT_EQ(r->width, before.width);
        EXPECT_EQ(r->height, before.height);
        EXPECT_EQ(r->rgba, before.rgba);
    }
    char utf8[16];
    EXPECT_TRUE(CodePageToUtf8(CodePage::Gbk, kGbkFootball, -1, utf8, sizeof utf8));  // converters reopen
    EXPECT_STREQ(utf8, "足球");
}

TEST(PlatformFontTrace, EveryDrawIsRecordedWithTheCountAsked) {
    Font* font = CreateGameFont(nullptr, "Arial", 16);  // no device: traced, not drawn
    if (!font) GTEST_SKIP() << "no font installed";
    g_traceOn = true;
    TraceFramePresented();
    DrawFontText(font, "PAUSE", -1, 10, 20, 510, 70, TextAlign::Left, 0xffff0000);
    DrawFontText(font, kGbkFootball, 3, 5, 6, 505, 56, TextAlign::Center, 0x80ffffff);
    DrawFontText(font, nullptr, 3, 5, 6, 505, 56, TextAlign::Left, 0xffffffff);
    TraceFramePresented();
    std::vector<std::string> draws = TraceLastFrameDraws();
    ReleaseGameFont(font);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0], "text PAUSE at 10 20 colour ffff0000");
    EXPECT_EQ(draws[1], std::string("text ") + std::string(kGbkFootball, 3) + " at 5 6 colour 80ffffff");
}

// Any face name gives a font while fonts exist: the Traditional set's face comes as Big5
// bytes, and unknown faces fall back by fontconfig match.
TEST(PlatformFontFaces, FaceNamesInTheCodePageAndUnknownFacesGiveAFont) {
    Font* arial = CreateGameFont(nullptr, "Arial", 16);
    if (!arial) GTEST_SKIP() << "no font installed";
    ReleaseGameFont(arial);
    for (const char* face : {"No Such Face At All", "", "\xFF\xFE"}) {
        Font* f = CreateGameFont(nullptr, face, 16);
        EXPECT_NE(f, nullptr) << face;
        ReleaseGameFont(f);
    }
    // The face name below is Big5, so the running code page has to change before the font is made;
    // it is put back before the results are checked.
    SetTextCodePage(CodePage::Big5);
    Font* ming = CreateGameFont(nullptr, "\xB7\x73\xB2\xD3\xA9\xFA\xC5\xE9", 28);  // 新細明體
    Raster big5 = Rasterize("足球", 28);
    SetTextCodePage(CodePage::Gbk);
    EXPECT_NE(ming, nullptr);
    ReleaseGameFont(ming);
    EXPECT_TRUE(big5.ok);
    EXPECT_GT(big5.Inked(), 0);
}

// Runs in the child process and ends it: status 0 means no font, a failed raster and no pixel
// array left behind. The variable has to be set before the first font call, since the
// configuration is read once.
void ExitWithFontsFound(const std::string& conf) {
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    Font* font = CreateGameFont(nullptr, "Arial", 16);
    int w = 0, h = 0;
    unsigned char* rgba = nullptr;
    bool raster = RasterizeText("PAUSE", 16, &w, &h, &rgba);
    exit(font == nullptr && !raster && rgba == nullptr ? 0 : 1);
}

// With no font file anywhere there is no font and no text picture. Run in a fresh process,
// since fontconfig reads its configuration once.
TEST(PlatformFontFaces, NoFontFilesGiveNullptr) {
    // The threadsafe style starts the test program anew instead of just forking, so the child does
    // not inherit a fontconfig already loaded by earlier tests. The child runs this body again up
    // to EXPECT_EXIT, writing the same configuration file.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string conf = ::testing::TempDir() + "vn_no_fonts.conf";
    FILE* f = fopen(conf.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // A configuration that names no font folders gives fontconfig nothing to search.
    fputs("<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n", f);
    fclose(f);
    EXPECT_EXIT(ExitWithFontsFound(conf), ::testing::ExitedWithCode(0), "");
    remove(conf.c_str());
}

// Drawing on a real (offscreen) device.
class PlatformFontDevice : public ::testing::Test {
protected:
    // One window, device and pair of fonts serve the whole suite. Headless mode is set before the
    // window is made, and the device comes after it because it draws through the window's context.
    // If a step fails the pointers stay null and SetUp skips the tests.
    static void SetUpTestSuite() {
        SetHeadless(true);
        if (CreateGameWindow("VRN", "Varnelia", 800, 600)) device = CreateDevice();
        if (device) {
            font16 = CreateGameFont(device, "Arial", 16);
            font40 = CreateGameFont(device, "Arial", 40);
        }
    }
    static void TearDownTestSuite() {
        // In the game's shutdown order: the fonts release their texts through the device,
        // then the device goes.
        ReleaseGameFont(font16);
        ReleaseGameFont(font40);
        font16 = font40 = nullptr;
        if (device) ReleaseDevice(device);
        device = nullptr;
    }
    void SetUp() override {
        if (!device) GTEST_SKIP() << "no OpenGL device in this environment";
        if (!font16) GTEST_SKIP() << "no font installed";
    }

    // Starts inside out, so the first lit pixel sets all four edges. The edges are inclusive, and
    // count 0 means nothing was lit.
    struct Box {
        int left = 800, top = 600, right = -1, bottom = -1, count = 0;
    };

    // Draws one frame on black and returns its pixels.
    template <class F>
    static std::vector<uint8_t> Frame(F draw) {
        // On a black frame, whatever is lit afterwards comes from draw().
        device->Clear(0xff000000, 1.0f, 0);
        device->BeginScene();
        draw();
        device->EndScene();
        device->Present();
        std::vector<uint8_t> rgb;
        EXPECT_TRUE(device->ReadFramePixels(&rgb));
        return rgb;
    }
    // Finds the bounds of all pixels that are not pure black, so faint glyph edges count too. Rows
    // run from the top with three bytes a pixel: x 100, y 200 starts at (200 * 800 + 100) * 3 =
    // 480300.
    static Box Lit(const std::vector<uint8_t>& rgb) {
        Box b;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                const uint8_t* p = &rgb[((size_t)y * 800 + x) * 3];
                if (p[0] | p[1] | p[2]) {
                    b.left = std::min(b.left, x);
                    b.right = std::max(b.right, x);
                    b.top = std::min(b.top, y);
                    b.bottom = std::max(b.bottom, y);
                    ++b.count;
                }
            }
        return b;
    }

    static Device* device;
    static Font* font16;
    static Font* font40;
};
Device* PlatformFontDevice::device = nullptr;
Font* PlatformFontDevice::font16 = nullptr;
Font* PlatformFontDevice::font40 = nullptr;

const char kLongGbkLine[] = "Varnelia \xD7\xE3\xC7\xF2 Varnelia \xD7\xE3\xC7\xF2 Varnelia";

TEST_F(PlatformFontDevice, TextIsClippedToItsRectangle) {
    Box whole = Lit(Frame([] {
        DrawFontText(font40, kLongGbkLine, -1, 100, 200, 700, 250, TextAlign::Left, 0xffffffff);
    }));
    ASSERT_GT(whole.count, 200);
    EXPECT_GE(whole.left, 100);
    // A glyph may begin a few pixels right of its origin, hence the slack of six.
    EXPECT_LE(whole.left, 106);  // left-aligned
    EXPECT_GE(whole.top, 200);   // top-aligned
    EXPECT_GT(whole.right, 300);

    // The same text in a box of 80 by 15 pixels, too small for it. Right and bottom are exclusive:
    // the last column allowed is 179 and the last row 214.
    Box clipped = Lit(Frame([] {
        DrawFontText(font40, kLongGbkLine, -1, 100, 200, 180, 215, TextAlign::Left, 0xffffffff);
    }));
    ASSERT_GT(clipped.count, 0);
    EXPECT_GE(clipped.left, 100);
    EXPECT_LT(clipped.right, 180);
    EXPECT_GE(clipped.top, 200);
    EXPECT_LT(clipped.bottom, 215);
}

TEST_F(PlatformFontDevice, CentredTextSitsInTheMiddleOfItsBox) {
    Box b = Lit(Frame([] {
        DrawFontText(font40, "HHHH", -1, 100, 300, 700, 350, TextAlign::Center, 0xffffffff);
    }));
    ASSERT_GT(b.count, 0);
    // The box runs from 100 to 700, so its middle is 400; four pixels allow for uneven space
    // beside the letters.
    EXPECT_NEAR((b.left + b.right) / 2.0, 400.0, 4.0);
}

TEST_F(PlatformFontDevice, ColourAndAlphaModulateTheGlyphs) {
    // Glyph pixels are white with their coverage in alpha, so red times white over black leaves
    // green and blue at exactly zero, even on soft edges.
    std::vector<uint8_t> red = Frame([] {
        DrawFontText(font40, "HHHH", -1, 100, 100, 600, 150, TextAlign::Left, 0xffff0000);
    });
    int maxRed = 0;
    for (size_t i = 0; i < red.size(); i += 3) {
        maxRed = std::max(maxRed, (int)red[i]);
        ASSERT_EQ(red[i + 1], 0);
        ASSERT_EQ(red[i + 2], 0);
    }
    EXPECT_GT(maxRed, 250);
    std::vector<uint8_t> half = Frame([] {
        DrawFontText(font40, "HHHH", -1, 100, 100, 600, 150, TextAlign::Left, 0x80ffffff);
    });
    int maxHalf = *std::max_element(half.begin(), half.end());
    // Alpha 0x80 is 128 of 255, so a fully covered pixel over black comes out near 128.
    EXPECT_GT(maxHalf, 100);
    EXPECT_LT(maxHalf, 160);
}

TEST_F(PlatformFontDevice, TypedCountShowsOnlyWholeCharacters) {
    auto draw = [](int count) {
        return Frame([count] {
            DrawFontText(font16, kGbkFootball, count, 50, 50, 550, 100, TextAlign::Left, 0xffffffff);
        });
    };
    // Each character is two bytes: count 1 shows nothing, 2 the first character, 3 the same
    // picture as 2, and 4 both.
    std::vector<uint8_t> none = draw(1), one = draw(2), cut = draw(3), two = draw(4);
    EXPECT_EQ(Lit(none).count, 0);
    EXPECT_GT(Lit(one).count, 0);
    EXPECT_EQ(cut, one);
    EXPECT_GT(Lit(two).right, Lit(one).right);
}

// Without a font (none was found) a text draws nothing, where the same text in a font shows.
TEST_F(PlatformFontDevice, TextWithoutAFontDrawsNothing) {
    // The pass with a real font is the control: it shows that this text lights pixels, so an empty
    // frame in the second pass is due to the null font.
    for (Font* font : {font40, (Font*)nullptr}) {
        const Box b = Lit(Frame([font] {
            DrawFontText(font, "HHHH", -1, 100, 100, 600, 150, TextAlign::Left, 0xffffffff);
        }));
        EXPECT_EQ(b.count > 0, font != nullptr) << (font ? "in a font" : "without one");
    }
    ReleaseGameFont(nullptr);  // releasing no font is allowed, as for a failed creation
}

// The cache of drawn strings is bounded: after many other strings the first is drawn anew
// and still looks the same.
TEST_F(PlatformFontDevice, ManyDifferentStringsKeepDrawingRight) {
    auto first = [] { DrawFontText(font16, "Loading..... 0 %", -1, 10, 10, 510, 60, TextAlign::Left, 0xffffffff); };
    std::vector<uint8_t> before = Frame(first);
    // Numbers run from 1 to 1000, so none of these strings equals the first one, "0 %", and renews
    // its place in the cache.
    for (int i = 0; i < 1000; ++i) {
        std::string s = "Loading..... " + std::to_string(i + 1) + " %";
        DrawFontText(font16, s.c_str(), -1, 10, 10, 510, 60, TextAlign::Left, 0xffffffff);
    }
    // Frame clears to black first, so the thousand texts drawn in between leave no trace in this
    // picture.
    EXPECT_EQ(Frame(first), before);
}

// A match clock shows a new time every few frames for a whole match, beside texts drawn the
// whole time: what the fonts hold stays a few frames' worth of texts, however long it runs,
// and the texts still drawn look as they did.
TEST_F(PlatformFontDevice, AClockTickingForAWholeMatchHoldsOnlyAFewFramesOfItsTexts) {
    auto still = [] {
        DrawFontText(font40, "1st", -1, 190, 10, 690, 60, TextAlign::Left, 0xff0000ff);
        DrawFontText(font16, "Loading..... 100 %", -1, 300, 300, 800, 350, TextAlign::Left, 0xffffff00);
    };
    const std::vector<uint8_t> before = Frame(still);
    const int held = LiveTextureCount();
    int most = held;
    for (int frame = 0; frame < 3000; ++frame) {
        const std::string time = std::to_string(frame / 60) + ":" + std::to_string(frame % 60);
        device->Clear(0xff000000, 1.0f, 0);
        still();
        DrawFontText(font40, time.c_str(), -1, 300, 10, 800, 60, TextAlign::Center, 0xffffffff);
        device->Present();
        most = std::max(most, LiveTextureCount());
    }
    EXPECT_LE(most - held, 40) << "texture count rose from " << held << " to " << most;
    EXPECT_EQ(Frame(still), before);
}

}  // namespace
