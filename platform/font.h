// Fonts by face name and pixel height, drawing byte strings of the running code page.
#pragma once
#include <cstdint>

#include "platform/code_page.h"

class Device;
class Font;

// The code page of every game text and face name from now on (default Gbk).
void SetTextCodePage(CodePage cp);
CodePage GetTextCodePage();

enum class TextAlign { Left, Center };  // both top-aligned, no wrap, clipped to the rectangle

// faceName is in the running code page; unknown faces fall back by fontconfig match,
// and characters the face lacks come from a CJK font. nullptr only when no font at all exists.
Font* CreateGameFont(Device* device, const char* faceName, int pixelHeight);
void ReleaseGameFont(Font* font);

// Draws the first byteCount bytes (-1: up to the terminating zero). A count that ends inside
// a double-byte character draws the whole characters before it. Recorded in the trace.
void DrawFontText(Font* font, const char* bytes, int byteCount, int left, int top, int right,
                  int bottom, TextAlign align, uint32_t argb);

// Converts code-page bytes to UTF-8 (whole characters only); for tests and tools.
bool CodePageToUtf8(CodePage cp, const char* bytes, int byteCount, char* out, int outSize);

// For the data generator: UTF-8 to code-page bytes (false when a character has no
// code-page form), and a line of UTF-8 text rendered white on transparent with the
// game's fonts (Latin face with the CJK fallback), RGBA rows top to bottom.
bool Utf8ToCodePage(CodePage cp, const char* utf8, char* out, int outSize);
bool RasterizeText(const char* utf8, int pixelHeight, int* width, int* height,
                   unsigned char** rgba);  // free *rgba with delete[]

// Once nothing draws text any more (every font above released): frees the generator's
// fonts, the code-page converters, SDL_ttf and fontconfig. Fonts can be made again after.
// Also runs at exit, for the ways out that never reach the end of the program.
void ShutdownText();
