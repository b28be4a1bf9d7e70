// The ending (Token 999): its picture, the frame and the key that leaves it.
#include "story/ending.h"

#include "audio/music.h"
#include "core/app.h"
#include "core/camera.h"
#include "core/helpers.h"
#include "core/kit/colour_keys.h"
#include "core/kit/sprite.h"
#include "core/named_globals.h"
#include "core/screen_kit.h"
#include "core/tokens.h"
#include "core/transition.h"
#include "platform/gfx.h"

namespace {
Sprite* g_endingBg = nullptr;  // "UI\tk999bg.zef", from the change into 999 to the change out of it
}  // namespace

VN_GLOBALS(VN_VAR(g_endingBg));

namespace {
constexpr int kEndingTrack = 3;
}  // namespace

void LoadEndingPicture() {
    if (!g_endingBg) MakeSheet(g_endingBg, "UI\\tk999bg.zef", kArtKey)->SetPosition(0.0f, 0.0f, -22.0f);
}

void ReleaseEndingPicture() { FreeSheet(g_endingBg); }

void FrameEnding() {
    PlayMusicTrack(kEndingTrack, true);
    if (!g_fading) HandleEndingKeys();
    Device* d = g_device;
    d->Clear(0xFF000000, 1.0f, 0);
    d->BeginScene();
    SetOverlayCamera();
    if (g_endingBg) g_endingBg->DrawBlended(d, false);
    FinishFrame(0xFF00FFFF);
}

void HandleEndingKeys() {
    NudgeDebugCamera(1.0f);
    if (PressEdge(g_keyArmed[kArmEnter], g_keyDown[kKeyEnter])) RequestToken(kTitleMenu);
}
