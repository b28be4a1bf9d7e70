// The pieces every screen shares: sheets made once and freed to empty pointers, and the
// help button.
#include "core/screen_kit.h"

#include "core/app.h"
#include "core/helpers.h"
#include "core/kit/colour_keys.h"
#include "core/kit/sprite.h"
#include "core/page_file.h"
#include "core/text.h"
#include "core/tokens.h"

// Keeps each sprite sheet behind a pointer whose emptiness is the only sign that it is not loaded,
// so making or freeing one twice does no harm. The help button is one such sheet, hit-tested
// against a fixed rectangle wherever it is drawn.
Sprite* MakeSheet(Sprite*& sheet, const char* file, uint32_t colourKey) {
    if (!sheet) {
        sheet = new Sprite();
        sheet->LoadFromText(file, g_device, colourKey);
    }
    return sheet;
}

void FreeSheet(Sprite*& sheet) {
    delete sheet;
    sheet = nullptr;
}

void FreeSheets(std::initializer_list<Sprite**> sheets) {
    for (Sprite** s : sheets) FreeSheet(*s);
}

void LoadHelpButton() { MakeSheet(g_helpButtonSprite, "UI\\onhelp.zef", kArtKey); }

void ReleaseHelpButton() { FreeSheet(g_helpButtonSprite); }

bool MouseOnHelpButton() {
    return IsMouseInRect(kHelpButtonLeft, kHelpButtonRight, kHelpButtonTop, kHelpButtonBottom);
}

void DrawHelpButton(float x, float y, float z) {
    if (!g_helpButtonSprite) return;
    g_helpButtonSprite->SetPosition(x, y, z);
    g_helpButtonSprite->DrawBlended(g_device, false);
}

void DrawHelpTooltip() {
    if (!MouseOnHelpButton()) return;
    // The black copy goes first, one pixel right and down; drawn second, it would cover the white
    // text.
    DrawTextLeft(g_helpButtonTexts[0], 696, 84, 0xFF000000, g_fonts[kFontText16]);
    DrawTextLeft(g_helpButtonTexts[0], 695, 83, 0xFFFFFFFF, g_fonts[kFontText16]);
}
