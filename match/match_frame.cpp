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
bool Fading() { return g_fading; }
bool KeeperPhase() { return g_duel.frozen; }  // the keeper has the ball or faces a shot, the duel included
bool InDuel() { return g_duel.active; }
bool RestartPending() { return g_restart.pending; }
bool Drawn() { return !g_frameSkip.skipRender; }  // frame skipping simulates some frames undrawn
bool KeepersStill() { return g_keeperPause > 0; }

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
    if (!Fading()) {
        if (!KeeperPhase()) {
            MatchPlayerInput();
            if (g_lanHost) ApplyRemoteInput();
        } else if (InDuel()) {
            DuelInput();
        }
    }

    if (Drawn()) {
        d->Clear(kSkyColour, 1.0f, 0);
        d->BeginScene();
    }
    d->SetAmbient(0xFFFFFFFF);
    d->SetMipFilter(TexFilter::Linear);
    if (!RestartPending() && !KeeperPhase() && !Fading()) CheckBallOutOfPlay();
    if (!KeeperPhase()) SelectPassTarget();

    UpdatePassCharge();
    if (!Fading() && g_passRequest) ExecuteControlledPass();
    if (g_shotRequest) {
        g_shotRequest = false;
        ShootAtGoal();
    }
    if (!KeeperPhase() && !Fading()) ApplyControlledActions();
    if (!Fading() && !KeeperPhase() && (!g_aiOff || RestartPending())) UpdateMatchAi();
    if (Fading() || g_aiOff || RestartPending()) StandTheOthers();
    UpdateMatchCamera();
    g_spinAngle += 0.01f;
    if (KeepersStill()) {
        g_keeperPause -= 1;
        for (int32_t k : {kKeeperA, kKeeperB}) {
            g_footballers[k]->FacePoint(0.0f, 0.0f);
            g_footballers[k]->Act(kActMove, false, g_inputAngle, g_kickPower, g_kickAngle, g_ball);
        }
    }
    if (Drawn()) {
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
    if (!InDuel() && !Fading()) {
        CheckSlideSteal();
        UpdateBallCarry();
    }
    if (!Fading() && !KeeperPhase() && !InDuel() && !KeepersStill()) UpdateKeepers();
    if (KeeperPhase() && !InDuel() && !Fading()) RunKeeperRestart();
    if (!InDuel() && !KeeperPhase()) g_ball->Update();
    if (Drawn()) g_ball->Draw(d);
    CachePlayerPositions();
    if (Drawn()) {
        DrawStadiumSurroundings();
        DrawStadiumBoardsAndNets();
    }
    d->SetAmbient(0xFF000000);
    if (Drawn()) DrawShadows();
    if (!KeeperPhase() && Drawn()) DrawControlArrow(g_controlled);
    DrawEmotions();
    if (g_passTarget >= 0 && g_passTarget <= 10 && g_ball->GetOwner() == g_controlled && !KeeperPhase() && Drawn())
        DrawPassTarget(g_controlled);
    if (g_actionRunning) DrawActionEffect();
    if (g_specialSave.armed) DrawSpecialSaveEffect(g_duel.keeper);
    DrawSkillAuras();
    if (Drawn()) {
        DrawMatchHud();
        DrawOutSign();
        DrawMatchBillboard();
    }
    if (KeeperPhase() && !InDuel() && g_ball->GetOwner() == kKeeperA) DrawKeeperRestartPrompt();
    if (KeeperPhase() && InDuel()) DrawDuelPrompt();
    if (Drawn()) DrawControlledPlayerHud();
    if (!KeeperPhase()) AutoSwitchPlayer();
    if (!InDuel() && !KeeperPhase() && !Fading() && !KeepersStill() && !AnyoneKicking() && g_ball->pickupLock == 0)
        StartShotDuel();
    if (InDuel() && KeeperPhase() && !Fading()) RunShotDuel();
    if (!Fading()) {
        UpdateMatchClock();
        if (!KeeperPhase() && !InDuel()) DrawSpecialReadySign();
        if (g_specialActive && Drawn()) DrawSpecialShotBanner();
        AnimateTeamACutIn();
        AnimateTeamBCutIn();
    }
    if (g_specialSave.armed && Drawn()) DrawSpecialSaveBanner();
    if (!g_goalScored && !KeeperPhase() && !Fading()) CheckGoal();
    ApplyPassiveSkills();
    if (!Fading() && !g_goalScored && !KeeperPhase() && !InDuel()) FillMpGauges();
    if (!g_lanHost && !g_lanClient && Drawn()) DrawMatchHelpButton();
    if (g_lanHost) SendMatchSnapshot();
    if (Fading()) UpdateSceneTransition();
    DrawDebugOverlay(kOverlayYellow);
    if (Drawn()) {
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
