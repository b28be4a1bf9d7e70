// The running match (Token 10): one frame of input, rules, physics, camera, drawing and
// clock in a fixed order, each step gated by the scene change, the duel's phases, a
// pending restart and the frame skipping.
#include "match/match_frame.h"

#include "audio/music.h"
#include "core/app.h"
#include "core/camera.h"
#include "core/helpers.h"
#include "core/kit/sprite.h"
#include "core/page_file.h"
#include "core/screen_kit.h"
#include "core/text.h"
#include "core/tokens.h"
#include "core/transition.h"
#include "data/rosters.h"
#include "lan/lan_state.h"
#include "match/ball.h"
#include "match/footballer.h"
#include "match/formation.h"
#include "match/carrier_ai.h"
#include "match/lan_match.h"
#include "match/match_camera.h"
#include "match/match_controls.h"
#include "match/match_hud.h"
#include "match/match_load.h"
#include "match/match_rules.h"
#include "match/match_state.h"
#include "match/shot_duel.h"
#include "match/skills.h"
#include "match/stadium.h"
#include "match/team_ai.h"
#include "platform/clock.h"
#include "platform/gfx.h"

namespace {

constexpr uint32_t kSkyColour = 0xFF14DDFF;
constexpr uint32_t kOverlayYellow = 0xFFFFFF00;

// Everyone the AI would move, standing: running kicks, slides, falls and dodges finish.
void StandTheOthers() {
    for (int32_t i = 0; i < kFootballerCount; ++i) {
        if (i == kKeeperA || i == kKeeperB || i == g_controlled || i == g_peerPlayer) continue;
        if (g_footballers[i])
            g_footballers[i]->Act(kActMove, false, g_inputAngle, g_kickPower, g_kickAngle, g_ball);
    }
}

// The help button with the match's own tooltip (its second word).
void DrawMatchHelpButton() {
    SetOverlayCamera();
    DepthTestOff overScene(g_device);
    DrawHelpButton(28.0f, 21.0f, -12.0f);
    if (MouseOnHelpButton()) {
        DrawTextLeft(g_helpButtonTexts[1], 696, 84, 0xFF000000, g_fonts[kFontText16]);
        DrawTextLeft(g_helpButtonTexts[1], 695, 83, 0xFFFFFFFF, g_fonts[kFontText16]);
    }
}

// The gates, read live: a step that sets one (the ball going out asks for a scene change)
// gates every later step of the same frame.
bool F() { return g_fading; }
bool K() { return g_duel.frozen; }
bool D() { return g_duel.active; }
bool R() { return g_restart.pending; }
bool S() { return g_frameSkip.skipRender; }
bool P() { return g_keeperPause > 0; }

bool AnyoneKicking() {
    for (Footballer* f : g_footballers)
        if (f->IsKicking()) return true;
    return false;
}

bool MatchOnThePitch() {
    if (!g_ball) return false;
    for (Footballer* f : g_footballers)
        if (!f) return false;
    return true;
}

}  // namespace

void FrameMatch() {
    Device* d = g_device;
    LeaveIfPeerGone();
    // Without a match built (its load failed or never ran) the frame only finishes any
    // scene change, so the game can still leave.
    if (!MatchOnThePitch()) {
        d->Clear(0xFF000000, 1.0f, 0);
        d->BeginScene();
        FinishFrame(kOverlayYellow);
        return;
    }

    PlayMatchMusic(g_teamBId);
    g_frameStartMs = (float)TimeGetTime();
    if (!g_lanHost) g_peerPlayer = -1;
    g_hostLineupReady = false;
    g_clientLineupReady = false;
    if (!F()) {
        if (!K()) {
            MatchPlayerInput();
            if (g_lanHost) ApplyRemoteInput();
        } else if (D()) {
            DuelInput();
        }
    }

    if (!S()) {
        d->Clear(kSkyColour, 1.0f, 0);
        d->BeginScene();
    }
    d->SetAmbient(0xFFFFFFFF);
    d->SetMipFilter(TexFilter::Linear);
    if (!R() && !K() && !F()) CheckBallOutOfPlay();
    if (!K()) SelectPassTarget();

    UpdatePassCharge();
    if (!F() && g_passRequest) ExecuteControlledPass();
    if (g_shotRequest) {
        g_shotRequest = false;
        ShootAtGoal();
    }
    if (!K() && !F()) ApplyControlledActions();
    if (!F() && !K() && (!g_aiOff || R())) UpdateMatchAi();
    if (F() || g_aiOff || R()) StandTheOthers();
    UpdateMatchCamera();
    g_spinAngle += 0.01f;
    if (P()) {
        g_keeperPause -= 1;
        for (int32_t k : {kKeeperA, kKeeperB}) {
            g_footballers[k]->FacePoint(0.0f, 0.0f);
            g_footballers[k]->Act(kActMove, false, g_inputAngle, g_kickPower, g_kickAngle, g_ball);
        }
    }
    if (!S()) {
        // The figures use the camera of the first update; the pick ray and the marker
        // work in the z-negated view, and the camera is set again after it.
        DrawPlayerModels();
        SetMatchPickView();
        PickPitchPointUnderCursor(&g_pickTarget.pointX, &g_pickTarget.pointY, &g_pickTarget.pointZ);
        Sprite* marker = g_matchUiSprites[kUiPickMarker];
        if (marker) marker->SetPosition(g_pickTarget.targetX, g_pickTarget.pointY + 9.0f, g_pickTarget.targetZ);
        UpdateMatchCamera();
        if (marker) {
            marker->SetRotation(0.0f, (float)TimeGetTime() / 250.0f, 0.0f);
            marker->DrawBlended(d, false);
        }
    }
    if (!D() && !F()) {
        CheckSlideSteal();
        UpdateBallCarry();
    }
    if (!F() && !K() && !D() && !P()) UpdateKeepers();
    if (K() && !D() && !F()) RunKeeperRestart();
    if (!D() && !K()) g_ball->Update();
    if (!S()) g_ball->Draw(d);
    CachePlayerPositions();
    if (!S()) {
        DrawStadiumSurroundings();
        DrawStadiumBoardsAndNets();
    }
    d->SetAmbient(0xFF000000);
    if (!S()) DrawShadows();
    if (!K() && !S()) DrawControlArrow(g_controlled);
    DrawEmotions();
    if (g_passTarget >= 0 && g_passTarget <= 10 && g_ball->GetOwner() == g_controlled && !K() && !S())
        DrawPassTarget(g_controlled);
    if (g_actionRunning) DrawActionEffect();
    if (g_specialSave.armed) DrawSpecialSaveEffect(g_duel.keeper);
    DrawSkillAuras();
    if (!S()) {
        DrawMatchHud();
        DrawOutSign();
        DrawMatchBillboard();
    }
    if (K() && !D() && g_ball->GetOwner() == kKeeperA) DrawKeeperRestartPrompt();
    if (K() && D()) DrawDuelPrompt();
    if (!S()) DrawControlledPlayerHud();
    if (!K()) AutoSwitchPlayer();
    if (!D() && !K() && !F() && !P() && !AnyoneKicking() && g_ball->pickupLock == 0) StartShotDuel();
    if (D() && K() && !F()) RunShotDuel();
    if (!F()) {
        UpdateMatchClock();
        if (!K() && !D()) DrawSpecialReadySign();
        if (g_specialActive && !S()) DrawSpecialShotBanner();
        AnimateTeamACutIn();
        AnimateTeamBCutIn();
    }
    if (g_specialSave.armed && !S()) DrawSpecialSaveBanner();
    if (!g_goalScored && !K() && !F()) CheckGoal();
    ApplyPassiveSkills();
    if (!F() && !g_goalScored && !K() && !D()) FillMpGauges();
    if (!g_lanHost && !g_lanClient && !S()) DrawMatchHelpButton();
    if (g_lanHost) SendMatchSnapshot();
    if (F()) UpdateSceneTransition();
    DrawDebugOverlay(kOverlayYellow);
    if (!S()) {
        d->EndScene();
        d->Present();
    }
    g_frameDue = 0;
    g_frameEndMs = (float)TimeGetTime();
    UpdateFrameSkip();
    // V and the double click act for one frame only.
    g_doubleClick = 0;
    g_keyDown[kKeyV] = 0;
}
