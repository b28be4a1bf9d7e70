// The LAN client's match view (Token -10): the host's snapshot placed and drawn every frame,
// the client's own controls turned into the input it sends back.
#include "lan_screens/lan_client_view.h"

#include <cmath>

#include "audio/music.h"
#include "core/app.h"
#include "core/camera.h"
#include "core/helpers.h"
#include "core/kit/sprite.h"
#include "core/tokens.h"
#include "core/transition.h"
#include "data/rosters.h"
#include "lan/lan_state.h"
#include "match/ball.h"
#include "match/carrier_ai.h"
#include "match/footballer.h"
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
#include "platform/clock.h"
#include "platform/gfx.h"

namespace {

constexpr uint32_t kSkyColour = 0xFF14DDFF;
constexpr uint32_t kOverlayYellow = 0xFFFFFF00;
constexpr float kHalfPi = 1.5707964f, kThreeHalfPi = 4.712389f;
constexpr float kConeHalfWidth = 0.78f;

Footballer* At(int32_t i) { return i >= 0 && i < kFootballerCount ? g_footballers[i] : nullptr; }

bool ViewBuilt() {
    if (!g_ball) return false;
    for (Footballer* f : g_footballers)
        if (!f) return false;
    return true;
}

bool KeeperPhase() { return g_duel.frozen; }

// A key's pressed flag for the input message: set on the frame of the press, kept while the
// key is held, cleared when it is released.
void PressedWhileHeld(int key, int arm, bool* pressed) {
    if (PressEdge(g_keyArmed[arm], g_keyDown[key])) *pressed = true;
    else if (!g_keyDown[key]) *pressed = false;
}

// Places the twelve figures and the ball where the snapshot has them.
void PlaceFromSnapshot() {
    const SnapshotView& v = g_snapshotView;
    for (int32_t i = 0; i < kFootballerCount; ++i) {
        Footballer* f = g_footballers[i];
        f->SetPosition(v.x[i], 0.0f, v.z[i]);
        f->SetRotation(0.0f, v.facing[i], 0.0f);
        f->SetFrame(v.frame[i]);
    }
    g_ball->SetPosition(v.ballPosition[0], v.ballPosition[1], v.ballPosition[2]);
    g_ball->SetRotation(v.ballRotation[0], v.ballRotation[1], v.ballRotation[2]);
    if (!v.ballFree) g_ball->SetFrame(v.ballFrame);
    // The host decides who holds the ball; the shadows and the arrow read it from the ball.
    g_ball->free = v.ballFree;
    g_ball->owner = v.ballOwner;
    CachePlayerPositions();
}

void DrawFaceAndGaugePanels() {
    SetHudCamera();
    DepthTestOff overScene(g_device);
    if (Sprite* face = g_matchUiSprites[kUiFacesB]) {
        face->SetPosition(-13.0f, 95.0f, -19.0f);
        face->DrawBlendedFrame(g_device, false, g_peerPlayer > kKeeperA ? g_peerPlayer - 6 : -1);
    }
    if (Sprite* gauge = g_matchUiSprites[kUiGaugeFrame]) {
        gauge->SetPosition(-14.0f, 85.0f, -39.0f);
        gauge->DrawBlended(g_device, false);
    }
}

}  // namespace

void UpdateLanClientInput() {
    NudgeDebugCamera(1.0f);
    if (g_leftButton) {
        g_pickTarget.running = true;
        g_pickTarget.targetX = g_pickTarget.pointX;
        g_pickTarget.targetZ = -g_pickTarget.pointZ;
    }
    if (PressEdge(g_rightClickArmed, g_rightButton) && !KeeperPhase()) SwitchClientPlayer();
    PressedWhileHeld(kKeyEnter, kArmEnter, &g_peerEnterPressed);

    Footballer* me = g_peerPlayer > kKeeperA && g_peerPlayer < kKeeperB ? At(g_peerPlayer) : nullptr;
    if (me) {
        const Vec3 p = me->GetPosition();
        if (std::fabs(p.x - g_pickTarget.targetX) < 6.0f && std::fabs(p.z - g_pickTarget.targetZ) < 6.0f)
            g_pickTarget.running = false;
        if (g_pickTarget.running) {
            me->FacePoint(g_pickTarget.targetX, g_pickTarget.targetZ);
            g_peerInputAngle = me->GetRotation().y;
            g_peerInputMoving = true;
            g_peerActionRequest = kActMove;
        }
    }
    float angle = 0.0f;
    if (ArrowAngle(&angle)) {
        g_peerInputMoving = true;
        g_peerActionRequest = kActMove;
        g_pickTarget.running = false;
        g_peerInputAngle = angle;
    } else if (!AnyArrowHeld() && !g_leftButton && !g_pickTarget.running) {
        g_peerInputMoving = false;
        g_peerActionRequest = kActMove;
    }
    if (g_doubleClick) g_keyDown[kKeyV] = 1;
    PressedWhileHeld(kKeyV, kArmV, &g_peerVPressed);
    PressedWhileHeld(kKeyX, kArmX, &g_peerXPressed);
    PressedWhileHeld(kKeyC, kArmC, &g_peerCPressed);
    if (g_goalScored) RequestToken(kGoalScreen);
}

void UpdateClientDuelInput() {
    g_duel.peerBonus += DuelHammerStep();
    PressedWhileHeld(kKeyEnter, kArmEnter, &g_peerEnterPressed);
}

void SwitchClientPlayer() {
    const SnapshotView& v = g_snapshotView;
    const int32_t owner = v.ballOwner;
    if (owner != -1 && (owner < 0 || owner > 4)) return;
    int32_t best = -1;
    float bestDistance = 0.0f;
    for (int32_t i = 6; i <= 10; ++i) {
        const float dx = v.x[i] - v.ballPosition[0], dz = v.z[i] - v.ballPosition[2];
        const float d = std::sqrt(dx * dx + dz * dz);
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    g_peerPlayer = best;
}

void SelectClientPassTarget() {
    const SnapshotView& v = g_snapshotView;
    g_passTarget = -1;
    if (g_peerPlayer < 6 || g_peerPlayer > 10) return;
    const float px = v.x[g_peerPlayer], pz = v.z[g_peerPlayer], f = v.facing[g_peerPlayer];
    float nearest = 0.0f;
    for (int32_t k = 0; k < 5; ++k) {
        const int32_t mate = 6 + k;
        g_passInCone[k] = false;
        if (mate == g_peerPlayer) continue;
        const float dx = px - v.x[mate], dz = pz - v.z[mate];
        g_passDistance[k] = std::sqrt(dx * dx + dz * dz);
        // A mate on the passer's very spot has no direction.
        if (dx == 0.0f && dz == 0.0f) continue;
        const float slope = dx == 0.0f ? (dz > 0.0f ? kHalfPi : -kHalfPi) : std::atan(dz / dx);
        const float a = (dx >= 0.0f ? kThreeHalfPi : kHalfPi) - slope;
        const bool direct = a > f - kConeHalfWidth && a < f + kConeHalfWidth;
        const bool wrapped = dx > 0.0f && a - 6.28f > f - kConeHalfWidth && a - 6.28f < f + kConeHalfWidth;
        g_passInCone[k] = direct || wrapped;
        if (!g_passInCone[k]) continue;
        if (g_passTarget < 0 || g_passDistance[k] < nearest) {
            g_passTarget = mate;
            nearest = g_passDistance[k];
        }
    }
}

void SetClientMatchCamera() {
    SetMatchPickView();
    PickPitchPointUnderCursor(&g_pickTarget.pointX, &g_pickTarget.pointY, &g_pickTarget.pointZ);
    Sprite* marker = g_matchUiSprites[kUiPickMarker];
    if (marker) marker->SetPosition(g_pickTarget.targetX, g_pickTarget.pointY + 9.0f, g_pickTarget.targetZ);
    const float* c = g_snapshotView.camera;
    SetLookAtCamera(c[0], c[1], c[2], c[3], c[4], c[5]);
    if (marker) {
        marker->SetRotation(0.0f, (float)TimeGetTime() / 250.0f, 0.0f);
        marker->DrawBlended(g_device, false);
    }
}

void DrawClientShadows() {
    if (Sprite* s = g_matchUiSprites[kUiBallShadow]) s->SetRotation(0.0f, g_snapshotView.ballShadowRotation, 0.0f);
    DrawShadows();
}

void DrawClientEmotions() {
    for (int32_t i = 0; i < kFootballerCount; ++i) DrawEmotionIcon(i);
}

void DrawClientMinimap() {
    SetHudCamera();
    DrawMinimapPanel();
    DrawMinimapDots(g_peerPlayer, true);
}

void DrawClientSkillAuras() { DrawReadySkillAuras(); }

void DrawClientPlayerHud() { DrawPlayerHud(g_peerPlayer); }

void DrawClientClock() {
    DrawClockBar();
    DrawClockTexts();
}

void DrawClientDuelGauges() { DrawDuelGauges(g_duelGauge[0], g_duelGauge[1], g_duelGauge[2]); }

void DrawClientKeeperPrompt() { DrawKeeperRestartPrompt(); }

void FrameLanClientMatch() {
    Device* d = g_device;
    LeaveIfPeerGone();
    ApplyHeldHostToken();
    // Without a match built (a wait gave up) the frame only finishes the scene change.
    if (!ViewBuilt()) {
        d->Clear(0xFF000000, 1.0f, 0);
        d->BeginScene();
        FinishFrame(kOverlayYellow);
        return;
    }

    if (!g_fading) {
        UpdateLanClientInput();
        if (g_duel.frozen && g_duel.active) UpdateClientDuelInput();
        else g_duel.peerBonus = 0;
    }
    g_hostLineupReady = false;
    g_clientLineupReady = false;
    PlayMatchMusic(g_teamBId);

    d->Clear(kSkyColour, 1.0f, 0);
    d->BeginScene();
    d->SetAmbient(0xFFFFFFFF);
    d->SetMipFilter(TexFilter::Linear);
    const float* c = g_snapshotView.camera;
    for (int k = 0; k < 6; ++k) g_cameraEyeAt[k] = c[k];
    SetLookAtCamera(c[0], c[1], c[2], c[3], c[4], c[5]);

    // The client's control follows a team-mate who gets the ball.
    const int32_t owner = g_snapshotView.ballOwner;
    if (owner > kKeeperA && owner < kKeeperB) g_peerPlayer = owner;
    PlaceFromSnapshot();

    DrawStadiumSurroundings();
    DrawStadiumBoardsAndNets();
    if (!KeeperPhase()) SelectClientPassTarget();
    if (g_passTarget >= 0 && g_passTarget <= 10 && owner == g_peerPlayer && !KeeperPhase())
        DrawPassTarget(g_peerPlayer);
    SetClientMatchCamera();
    DrawPlayerModels();
    g_ball->Draw(d);
    if (g_actionRunning) DrawActionEffect();
    if (g_specialSave.armed) DrawSpecialSaveEffect(g_duel.keeper);

    DrawClientShadows();
    DrawControlArrow(g_peerPlayer);
    DrawClientEmotions();
    DrawClientSkillAuras();
    DrawClientMinimap();
    DrawOutSign();
    DrawFaceAndGaugePanels();
    if (KeeperPhase() && !g_duel.active && owner == kKeeperB) DrawClientKeeperPrompt();
    if (KeeperPhase() && g_duel.active) DrawDuelPrompt();
    AnimateTeamACutIn();
    AnimateTeamBCutIn();
    if (g_specialActive) DrawSpecialShotBanner();
    if (g_specialSave.armed) DrawSpecialSaveBanner();
    DrawClientPlayerHud();
    DrawClientClock();
    if (g_duel.active && g_duel.frozen && !g_fading) DrawClientDuelGauges();
    SendInput();
    if (g_fading) UpdateSceneTransition();
    DrawDebugOverlay(kOverlayYellow);
    d->EndScene();
    d->Present();
    g_doubleClick = 0;
    g_frameDue = 0;
    g_keyDown[kKeyV] = 0;
}
