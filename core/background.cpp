// The scrolling story background: four 160 by 120 tiles under the overlay camera.
#include "core/background.h"

#include "core/app.h"
#include "core/kit/colour_keys.h"
#include "core/kit/sprite.h"
#include "core/named_globals.h"

Sprite* g_storyBackground = nullptr;

namespace {
// Shared by every screen that draws the background: each continues where the last left it.
float g_scrollX = 0.0f, g_scrollY = 0.0f;
}  // namespace

VN_GLOBALS(VN_VAR(g_scrollX), VN_VAR(g_scrollY), VN_VAR(g_storyBackground));

namespace {

constexpr float kTileWidth = 160.0f;
constexpr float kTileHeight = 120.0f;
constexpr float kDepth = -114.0f;  // behind every picture the screens draw over it

}  // namespace

void LoadStoryBackground() {
    if (g_storyBackground) return;
    g_storyBackground = new Sprite();
    g_storyBackground->LoadFromText("ui/storybg.zef", g_device, kBlackKey);
}

void ReleaseStoryBackground() {
    delete g_storyBackground;
    g_storyBackground = nullptr;
}

void DrawScrollingBackground() {
    // One tile's width and height drift by in 320 frames, then the offset wraps.
    if (g_scrollX > -kTileWidth)
        g_scrollX -= 0.5f;
    else
        g_scrollX = -0.5f;
    if (g_scrollY < kTileHeight)
        g_scrollY += 0.375f;
    else
        g_scrollY = 0.375f;

    Sprite* tile = g_storyBackground;
    if (!tile || !g_device) return;
    const float x = g_scrollX, y = g_scrollY;
    tile->SetPosition(x, y, kDepth);
    tile->DrawBlended(g_device, false);
    tile->SetPosition(x + kTileWidth, y, kDepth);
    tile->DrawBlendedKeepTexture(g_device, false);
    tile->SetPosition(x, y - kTileHeight, kDepth);
    tile->DrawBlendedKeepTexture(g_device, false);
    tile->SetPosition(x + kTileWidth, y - kTileHeight, kDepth);
    tile->DrawBlendedKeepTexture(g_device, false);
}
