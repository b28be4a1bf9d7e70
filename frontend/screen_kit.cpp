// The screens' shared pieces.
#include "frontend/screen_kit.h"

#include "audio/sound_bank.h"
#include "core/app.h"
#include "core/colour_keys.h"
#include "core/helpers.h"
#include "core/kit/sprite.h"
#include "core/page_file.h"
#include "core/text.h"
#include "core/tokens.h"
#include "frontend/title_menu.h"

// Small helpers that several screens call for sounds, token changes, sheets, the side strips and
// the help button. Sheets live in shared pointers where null means not loaded: making fills an
// empty one, freeing empties it, and the draw calls skip it. Sounds are dropped while there is no
// sound bank.
void PlaySound(int slot) {
    if (g_soundBank) g_soundBank->Play(slot, false);
}

void StopSounds() {
    if (g_soundBank) g_soundBank->StopAll();
}

// Only records the wish and starts the fade; a second call before the change replaces the first
// token.
void RequestToken(int32_t token) {
    g_nextToken = token;
    g_fading = 1;
}

// The pointer decides, not the file name: a filled one is returned as it is, whatever file is
// asked for.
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

// Takes the addresses of the pointers, so that the callers' own variables become null.
void FreeSheets(std::initializer_list<Sprite**> sheets) {
    for (Sprite** s : sheets) FreeSheet(*s);
}

void LoadSideStrips() { MakeSheet(g_menuSprites[kMenuSheetStrips], "UI\\ht.zef", kBlackKey); }

void ReleaseSideStrips() { FreeSheet(g_menuSprites[kMenuSheetStrips]); }

void DrawSideStrips() {
    if (Sprite* ht = g_menuSprites[kMenuSheetStrips]) {
        for (int i = 0; i < 5; ++i) {
            ht->SetPosition(28.0f, 16.0f * (float)i - 29.0f + g_stripOffset, -2.0f);
            ht->DrawBlended(g_device, true);
            ht->SetPosition(-28.0f, 16.0f * (float)i - 29.0f - g_stripOffset, -2.0f);
            ht->DrawBlended(g_device, true);
        }
    }
    // Advances once per call, even without a sheet, so it should be drawn once a frame.
    g_stripOffset += 0.25f;
    if (g_stripOffset > 15.75f) g_stripOffset = 0.0f;  // one strip's height: the pattern repeats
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
    DrawTextLeft(g_helpButtonTexts[0], 696, 84, 0xFF000000, g_fonts[kFontText16]);
    DrawTextLeft(g_helpButtonTexts[0], 695, 83, 0xFFFFFFFF, g_fonts[kFontText16]);
}
