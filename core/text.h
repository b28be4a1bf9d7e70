// The text routines of every screen over the five fonts, with the shared typewriter.
#pragma once
#include <cstdint>
#include <string>

#include "platform/code_page.h"

class Font;

// The code page of the running language set's texts and files: Big5 for the Traditional
// set, GBK for the Simplified one.
CodePage LanguageCodePage();

// A text written into the program, in the running set: its Simplified form in GBK or its
// Traditional form in Big5, both given as UTF-8. Empty when the form cannot be encoded.
std::string LanguageText(const char* simplifiedUtf8, const char* traditionalUtf8);

// Bytes a typed text shows; every typed draw adds one until its text is whole.
// Screens reset it when their text changes.
extern uint32_t g_typewriterCount;

// Each draws in a box 50 high at (x, y), top-aligned, clipped, no wrap.
void DrawTextArial16(const char* text, int x, int y, uint32_t colour);                 // 500 wide
void DrawTextLeft(const char* text, int x, int y, uint32_t colour, Font* font);        // 500 wide
void DrawTextCentered(const char* text, int x, int y, uint32_t colour, Font* font);    // 500 wide
// The same with a black rim two pixels wide, for a text that stands over the moving stadium.
void DrawTextCenteredOutlined(const char* text, int x, int y, uint32_t colour, Font* font);
void DrawTextTyped(const char* text, int x, int y, uint32_t colour);                   // 500 wide
void DrawDialogueText(const char* text, int x, int y, uint32_t colour, bool typed);    // 700 wide
void DrawCentredLine(const char* text, int x, int y, uint32_t colour);                 // 800 wide
