// Text drawing and the typewriter, counted in bytes: a double-byte character completes
// one call after its first byte is counted.
#include "core/text.h"

#include <cstring>

#include "core/app.h"
#include "core/named_globals.h"
#include "core/tokens.h"
#include "platform/font.h"

uint32_t g_typewriterCount = 0;

VN_GLOBALS(VN_VAR(g_typewriterCount));

namespace {

constexpr int kBoxHeight = 50;

void DrawInBox(Font* font, const char* text, int byteCount, int x, int y, int width,
               TextAlign align, uint32_t colour) {
    DrawFontText(font, text, byteCount, x, y, x + width, y + kBoxHeight, align, colour);
}

// The bytes a typed text shows this call; advances the shared counter while the text grows.
int TypedBytes(const char* text) {
    uint32_t length = (uint32_t)strlen(text);
    if (length < g_typewriterCount) return (int)length;
    return (int)g_typewriterCount++;
}

}  // namespace

CodePage LanguageCodePage() { return g_big5FileSet ? CodePage::Big5 : CodePage::Gbk; }

std::string LanguageText(const char* simplifiedUtf8, const char* traditionalUtf8) {
    const char* utf8 = g_big5FileSet ? traditionalUtf8 : simplifiedUtf8;
    // Every double-byte character takes at most three UTF-8 bytes, so the encoded text never
    // needs more room than its UTF-8 form.
    std::string out(strlen(utf8) + 1, '\0');
    if (!Utf8ToCodePage(LanguageCodePage(), utf8, out.data(), (int)out.size())) return "";
    out.resize(strlen(out.c_str()));
    return out;
}

void DrawTextArial16(const char* text, int x, int y, uint32_t colour) {
    DrawInBox(g_fonts[kFontArial16], text, (int)strlen(text), x, y, 500, TextAlign::Left, colour);
}

void DrawTextLeft(const char* text, int x, int y, uint32_t colour, Font* font) {
    DrawInBox(font, text, (int)strlen(text), x, y, 500, TextAlign::Left, colour);
}

void DrawTextCentered(const char* text, int x, int y, uint32_t colour, Font* font) {
    DrawInBox(font, text, (int)strlen(text), x, y, 500, TextAlign::Center, colour);
}

void DrawTextCenteredOutlined(const char* text, int x, int y, uint32_t colour, Font* font) {
    const int n = (int)strlen(text);
    for (int dy = -2; dy <= 2; dy += 2)
        for (int dx = -2; dx <= 2; dx += 2)
            if (dx || dy) DrawInBox(font, text, n, x + dx, y + dy, 500, TextAlign::Center, 0xFF000000);
    DrawInBox(font, text, n, x, y, 500, TextAlign::Center, colour);
}

void DrawTextTyped(const char* text, int x, int y, uint32_t colour) {
    int shown = TypedBytes(text);
    DrawInBox(g_fonts[kFontText16], text, shown, x, y, 500, TextAlign::Left, colour);
}

void DrawDialogueText(const char* text, int x, int y, uint32_t colour, bool typed) {
    int shown = typed ? TypedBytes(text) : (int)strlen(text);
    DrawInBox(g_fonts[kFontText28], text, shown, x, y, 700, TextAlign::Left, colour);
}

void DrawCentredLine(const char* text, int x, int y, uint32_t colour) {
    DrawInBox(g_fonts[kFontArial16], text, (int)strlen(text), x, y, 800, TextAlign::Center, colour);
}
