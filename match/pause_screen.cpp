// The pause screen (Token 11): the match stands still behind it; Enter goes straight back,
// a click anywhere opens the controls help.
#include "match/pause_screen.h"

#include "audio/sound_bank.h"
#include "audio/sound_slots.h"
#include "core/app.h"
#include "core/camera.h"
#include "core/helpers.h"
#include "core/screen_kit.h"
#include "core/text.h"
#include "core/tokens.h"
#include "core/transition.h"
#include "match/lan_match.h"
#include "match/match_hud.h"
#include "platform/gfx.h"

void PauseInput() {
    // Back at once; the press is used up here so it does not also shoot in the match.
    if (g_keyDown[kKeyEnter]) {
        g_token = kMatch;
        g_keyArmed[kArmEnter] = 0;
    }
    if (PressEdge(g_leftClickArmed, g_leftButton)) {
        PlaySound(kSoundWhistle);
        RequestToken(kControlsHelp);
    }
}

void FramePause() {
    LeaveIfPeerGone();
    if (!g_fading) PauseInput();
    Device* d = g_device;
    d->Clear(0xFF3C6EFF, 1.0f, 0);
    d->BeginScene();
    DrawTextArial16("PAUSE", 400, 300, 0xFFFFFFFF);
    DrawTextArial16("Press [Enter] key to Continue...", 350, 350, 0xFFFFFF00);
    SetOverlayCamera();
    DrawHelpButton(28.0f, 21.0f, -12.0f);
    DrawHelpTooltip();
    if (g_developerMode) DrawDebugStats();
    FinishFrame(0xFF00FFFF);
}
