// The menu screens' scrolling side strips.
#include "frontend/side_strips.h"

#include "core/app.h"
#include "core/kit/colour_keys.h"
#include "core/kit/sprite.h"
#include "core/screen_kit.h"
#include "frontend/title_menu.h"

// Keeps one shared strip sheet and draws it five times down each side, the right column moving up
// and the left one down by 0.25 a call. Loading again while the sheet exists changes nothing.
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
    g_stripOffset += 0.25f;
    // The reset comes at 16.0, the spacing of the strips, so after 64 calls each lands where its
    // neighbour was.
    if (g_stripOffset > 15.75f) g_stripOffset = 0.0f;  // one strip's height: the pattern repeats
}
