// The result screen (Token 13): team A's third field player under the circling camera,
// the win, draw or defeat banner, the score and the prize, and the way out by match kind.
#include "match/result_screen.h"

#include <cstdio>

#include "audio/music.h"
#include "audio/sound_slots.h"
#include "core/app.h"
#include "core/camera.h"
#include "core/kit/sprite.h"
#include "core/text.h"
#include "core/tokens.h"
#include "core/transition.h"
#include "data/profile.h"
#include "data/rosters.h"
#include "lan/lan_state.h"
#include "match/goal_screen.h"
#include "match/lan_match.h"
#include "match/match_load.h"
#include "match/match_rules.h"
#include "match/match_state.h"
#include "platform/gfx.h"

namespace {

constexpr int32_t kShownPlayer = 2;  // team A's third field player

}  // namespace

int32_t ResultBillboardFrame() {
    const int32_t own = g_lanClient ? g_goals.teamB : g_goals.teamA;
    const int32_t opp = g_lanClient ? g_goals.teamA : g_goals.teamB;
    return own == opp ? 2 : own > opp ? 4 : 3;
}

void HandleResultScreenKeys() {
    NudgeDebugCamera(1.0f);
    if (!g_keyDown[kKeyEnter]) {
        g_keyArmed[kArmEnter] = 1;
        return;
    }
    if (!g_keyArmed[kArmEnter]) return;
    if (g_lanHost || g_lanClient) {
        g_keyArmed[kArmEnter] = 0;
        RequestToken(kTitleMenu);
    }
    if (g_exhibitionMatch) {
        g_keyArmed[kArmEnter] = 0;
        RequestToken(kTitleMenu);
    }
    if (g_friendlyMatch) {
        g_keyArmed[kArmEnter] = 0;
        RequestToken(kStoryHub);
        g_storyScore += g_lastPrize;
    }
    if (g_chapterMatch && !g_exhibitionMatch) {
        // A won chapter goes on to its dialogue, whose scene change adds the prize. This press
        // is left unspent: the latch stays set.
        const int32_t scene = PostMatchDialogue(g_teamBId);
        if (g_goals.teamA > g_goals.teamB && scene) {
            RequestToken(scene);
        } else {
            g_storyScore += g_lastPrize;
            RequestToken(kTitleMenu);
        }
    }
}

void FrameMatchResult() {
    LeaveIfPeerGone();
    StopAllMusic();
    PlayExclusiveLoop(kSoundCrowd);
    if (!g_fading) HandleResultScreenKeys();
    g_cutIn.trigger[0] = g_cutIn.trigger[1] = 0;
    g_cutIn.frameCounter[0] = g_cutIn.frameCounter[1] = kCutInIdle;

    Device* d = g_device;
    d->Clear(0xFF78DDFF, 1.0f, 0);
    d->BeginScene();
    UpdateOrbitCamera(kShownPlayer);
    DrawScreenStadium();
    DrawScreenFigure(kShownPlayer);

    SetLookAtCamera(0.0f, 0.0f, 10.0f, 0.0f, 0.0f, 0.0f);
    if (Sprite* bill = g_matchUiSprites[kUiBillboard]) {
        DepthTestOff overScene(d);
        bill->SetPosition(0.0f, -2.0f, -4.0f);
        bill->DrawBlendedFrame(d, false, ResultBillboardFrame());
    }
    char text[64];
    snprintf(text, sizeof text, "%d - %d", (int)g_goals.teamA, (int)g_goals.teamB);
    DrawTextCentered(text, 150, 466, 0xFFFF0000, g_fonts[kFontArial40]);
    snprintf(text, sizeof text, "Got Score %d", (int)g_lastPrize);
    DrawTextCentered(text, 149, 58, 0xFFFFFF00, g_fonts[kFontArial40]);
    FinishFrame(0xFF00FFFF);
}
