// The match's LAN side: the arrangement of the two waits, the host's snapshot, the client's
// input, and the host's use of that input on the peer's footballer.
#include "match/lan_match.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "core/app.h"
#include "core/camera.h"
#include "core/helpers.h"
#include "core/kit/sprite.h"
#include "core/named_globals.h"
#include "core/text.h"
#include "core/tokens.h"
#include "core/transition.h"
#include "data/rosters.h"
#include "lan/lan_net.h"
#include "lan/lan_state.h"
#include "match/ball.h"
#include "match/carrier_ai.h"
#include "match/footballer.h"
#include "match/match_camera.h"
#include "match/match_controls.h"
#include "match/match_hud.h"
#include "match/match_load.h"
#include "match/match_state.h"
#include "match/shot_duel.h"
#include "match/skills.h"
#include "match/team_ai.h"
#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/window.h"

// The wire numbers the footballers, the keepers and the ball's frames as the match does.
static_assert(kLanPlayers == kFootballerCount && kLanKeeperA == kKeeperA && kLanKeeperB == kKeeperB &&
              kLanBallFrames == kBallRollFrames);

SnapshotView g_snapshotView = {};

namespace {
// A wait of the match load is running (for the runner's scripts, which act inside it), and
// how long the last match load waited, both waits together, on the LAN clock.
bool g_lanWaiting = false;
uint32_t g_lanWaitMs = 0;
}  // namespace

VN_GLOBALS(VN_RECORD(g_snapshotView, VN_FIELD(SnapshotView, camera), VN_FIELD(SnapshotView, x),
                     VN_FIELD(SnapshotView, z), VN_FIELD(SnapshotView, facing), VN_FIELD(SnapshotView, frame),
                     VN_FIELD(SnapshotView, ballPosition), VN_FIELD(SnapshotView, ballFrame),
                     VN_FIELD(SnapshotView, ballFree), VN_FIELD(SnapshotView, ballOwner)),
           VN_VAR(g_lanWaiting), VN_VAR(g_lanWaitMs));

namespace {

constexpr uint32_t kWaitTextColour = 0xFFFFFF00;
constexpr uint32_t kGiveUpTextColour = 0xFFFFFFFF;
constexpr uint32_t kWaitFrameMs = 24;
// The bonus a client earns by hammering keys through one duel stays far below this; a value
// above it could only overflow the save's arithmetic.
constexpr int32_t kMaxPeerDuelBonus = 1 << 20;

// The goal flag as the last snapshot sent it: its change must reach the client.
bool g_goalFlagSent = false;
// A next Token that arrived while the client's own scene change was fading in: that change
// would clear the request when it ends, so it waits for it.
int32_t g_heldNextToken = 0;

bool IsPeerInputPlayer(int32_t i) { return i >= 6 && i <= 10; }

Footballer* At(int32_t i) { return i >= 0 && i < kFootballerCount ? g_footballers[i] : nullptr; }

// The client follows the host's change of screen unless its own change is fading in.
void FollowHostToken(int32_t token) { g_heldNextToken = ForceToken(token) ? 0 : token; }

void DrawWaitFrame(const char* text) {
    Device* d = g_device;
    if (!d) return;
    d->Clear(0xFF000000, 1.0f, 0);
    d->BeginScene();
    SetLookAtCameraNear(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 30.0f);
    if (g_loadingBg) {
        g_loadingBg->SetPosition(0.0f, 0.0f, -114.0f);
        g_loadingBg->DrawBlended(d, false);
    }
    DrawTextArial16(text, 200, 300, kWaitTextColour);
    DrawTextArial16(GiveUpWaitingText(), 200, 330, kGiveUpTextColour);
    d->EndScene();
    d->Present();
}

// Backspace or the right button, each once per press (the edge latches every screen shares,
// so the press is spent when the LAN menu comes, where the right button would go on).
bool GiveUpPressed() {
    const bool back = PressEdge(g_keyArmed[kArmBackspace], g_keyDown[kKeyBackspace]);
    const bool right = PressEdge(g_rightClickArmed, g_rightButton);
    return back || right;
}

// The window's messages while a wait holds the main loop; false when the game is asked to
// quit (the request is put back for the main loop).
bool PumpWindowMessages() {
    Msg msg{};
    while (PeekMessageRemove(&msg)) {
        if (msg.message == kMsgQuit) {
            PostQuitMsg((int)(intptr_t)msg.wParam);
            return false;
        }
        TranslateMsg(&msg);
        DispatchMsg(&msg);
    }
    return true;
}

// Sends this side's arrangement once and waits for the peer's flag, redrawing the wait's
// frame and pumping the session and the window, for as long as the session has the peer
// (its keepalive tells within seconds when the other machine has gone): until the flag
// comes, the peer is gone, the player gives up or the game quits.
bool WaitForPeer(int phase, const char* text, const bool& peerFlag) {
    SendArrangement(phase);
    g_lanWaiting = true;
    const uint32_t start = LanClockMs();
    bool arrived = false, gaveUp = false;
    for (;;) {
        DrawWaitFrame(text);
        PumpLanSession();
        if (peerFlag) {
            arrived = true;
            break;
        }
        if (LanPeerGone() || !LanPeerPresent() || !PumpWindowMessages()) break;
        gaveUp = GiveUpPressed();
        // What came so far has been seen, as by a frame: a quick click's release may follow.
        MarkFrameRun();
        if (gaveUp) break;
        WaitForMessageUntil(TimeGetTime() + kWaitFrameMs);
    }
    g_lanWaiting = false;
    if (phase == 0) g_lanWaitMs = 0;
    g_lanWaitMs += LanClockMs() - start;
    if (arrived) return true;
    // Closes the session; the change to the LAN menu starts once the load's scene change is
    // over.
    if (gaveUp) LeaveForLanMenuGivingUp();
    else LeaveForLanMenuPeerLost();
    return false;
}

}  // namespace

bool InLanMatch() { return g_lanHost || g_lanClient; }

void ApplyHeldHostToken() {
    if (g_heldNextToken != 0 && !g_fading && g_lanClient) FollowHostToken(g_heldNextToken);
}

void LeaveIfPeerGone() {
    if (InLanMatch() && LanPeerGone()) LeaveForLanMenuPeerLost();
}

// ---- Arrangement -------------------------------------------------------------------------

void SendArrangement(int phase) {
    ArrangementMessage m{};
    m.lineupReady = g_lanHost ? g_hostLineupReady : g_clientLineupReady;
    m.loadReady = g_lanHost ? g_hostLoadReady : g_clientLoadReady;
    // Each side sends its own line-up: the client's is its team B once the load swapped them.
    const int32_t* lineup = g_lanClient && phase == 1 ? g_lineupB : g_lineupA;
    std::copy(lineup, lineup + kLanLineupSize, m.lineup);
    m.formation = g_lanHost ? 0 : g_formationA;
    m.phase = (uint8_t)(phase == 0 ? 0 : 1);
    uint8_t bytes[kArrangementMessageBytes];
    EncodeArrangementMessage(m, bytes);
    LanSendGuaranteed(bytes, sizeof bytes);
}

void ReceiveArrangement(const uint8_t* payload, size_t size) {
    ArrangementMessage m;
    if (!AcceptArrangementMessage(payload, size, g_lanHost, m)) return;
    if (g_lanHost) {
        std::copy(m.lineup, m.lineup + kLanLineupSize, g_lineupB);
        g_formationB = m.formation;
        g_clientLoadReady = m.loadReady != 0;
        g_clientLineupReady = m.lineupReady != 0;
    } else if (g_lanClient) {
        // After the swap the client's team B is its own side: the host's second message
        // carries the host's line-up, which is already team A.
        if (m.phase == 0) std::copy(m.lineup, m.lineup + kLanLineupSize, g_lineupB);
        g_hostLoadReady = m.loadReady != 0;
        g_hostLineupReady = m.lineupReady != 0;
    }
}

// ---- The waits ---------------------------------------------------------------------------

const char* PeerLineupWaitText() {
    // "Waiting for the other player to pick the line-up... "
    return LanguageCodePage() == CodePage::Big5
               ? "\xb5\xa5\xab\xdd\xb9\xef\xbe\xd4\xaa\xb1\xae\x61\xa6\x77\xb1\xc6\xa4\x57\xb3\xf5\xb2\x79\xad\xfb... "
               : "\xb5\xc8\xb4\xfd\xb6\xd4\xd5\xbd\xcd\xe6\xbc\xd2\xb0\xb2\xc5\xc5\xc9\xcf\xb3\xa1\xc7\xf2\xd4\xb1... ";
}

const char* PeerLoadWaitText() {
    // "Waiting for the other player to load... "
    return LanguageCodePage() == CodePage::Big5
               ? "\xb5\xa5\xab\xdd\xb9\xef\xbe\xd4\xaa\xb1\xae\x61\xc5\xaa\xa8\xfa... "
               : "\xb5\xc8\xb4\xfd\xb6\xd4\xd5\xbd\xcd\xe6\xbc\xd2\xb6\xc1\xc8\xa1... ";
}

const char* GiveUpWaitingText() {
    // "Backspace or the right mouse button gives up waiting"
    static std::string texts[2];
    std::string& t = texts[LanguageCodePage() == CodePage::Big5 ? 1 : 0];
    if (t.empty()) t = LanguageText("按 Backspace 键或鼠标右键可放弃等待", "按 Backspace 鍵或滑鼠右鍵可放棄等待");
    return t.c_str();
}

bool WaitForPeerLineup() {
    if (g_lanHost) {
        g_hostLineupReady = true;
        g_hostLoadReady = false;
    } else {
        g_clientLineupReady = true;
        g_clientLoadReady = false;
    }
    return WaitForPeer(0, PeerLineupWaitText(), g_lanHost ? g_clientLineupReady : g_hostLineupReady);
}

bool WaitForPeerLoaded() {
    (g_lanHost ? g_hostLoadReady : g_clientLoadReady) = true;
    return WaitForPeer(1, PeerLoadWaitText(), g_lanHost ? g_clientLoadReady : g_hostLoadReady);
}

// ---- Snapshot ----------------------------------------------------------------------------

SnapshotMessage BuildMatchSnapshot() {
    SnapshotMessage m{};
    m.nextToken = g_pendingToken;
    g_pendingToken = 0;
    std::copy(g_cameraEyeAt, g_cameraEyeAt + 6, m.camera);
    for (int i = 0; i < kLanPlayers; ++i) {
        const Footballer* f = At(i);
        if (!f) continue;
        const Vec3 p = f->GetPosition();
        m.footballerX[i] = p.x;
        m.footballerZ[i] = p.z;
        m.footballerFacing[i] = f->GetRotation().y;
        m.footballerFrame[i] = std::clamp(f->frame, 0, kLanFigureKeyframes - 1);
        m.hp[i] = f->hp;
        m.mp[i] = f->mp;
    }
    if (const Sprite* marker = g_matchUiSprites[kUiFreeBallMarker]) {
        const Vec3 p = marker->GetPosition();
        m.markerX = p.x;
        m.markerZ = p.z;
    }
    if (g_ball) {
        const Vec3 p = g_ball->GetPosition(), r = g_ball->GetRotation();
        m.ballPosition[0] = p.x, m.ballPosition[1] = p.y, m.ballPosition[2] = p.z;
        m.ballRotation[0] = r.x, m.ballRotation[1] = r.y, m.ballRotation[2] = r.z;
        m.ballFrame = std::clamp(g_ball->GetFrame(), 0, kBallRollFrames - 1);
        m.ballFree = g_ball->IsFree();
        m.ballOwner = std::clamp(g_ball->GetOwner(), -1, kLanPlayers - 1);
    } else {
        m.ballOwner = -1;
    }
    if (const Sprite* shadow = g_matchUiSprites[kUiBallShadow]) m.ballShadowRotation = shadow->GetRotation().y;
    for (int i = 0; i < kLanPlayers; ++i) {
        m.emotion[i] = std::clamp(g_emotion[i], 0, 6);
        m.skillReady[i] = g_skillReady[i];
    }
    if (m.nextToken == kLanMatchView) {
        m.restartPending = g_restart.pending;
        m.restartEndLine = g_restart.endLine;
    }
    m.duelFrozen = g_duel.frozen;
    m.duelActive = g_duel.active;
    m.actionRunning = g_actionRunning;
    m.actionActor = g_actionActor;
    m.specialActive = g_specialActive;
    m.actionEffect = g_actionEffect;
    for (int s = 0; s < 2; ++s) {
        m.cutInStarted[s] = g_cutInNotify[s];
        g_cutInNotify[s] = 0;
        m.cutInShowsKeeper[s] = g_cutInShowsKeeper[s];
    }
    m.specialShooter = g_specialShooter;
    m.specialShotId = g_specialShotId;
    m.specialSaveArmed = g_specialSave.armed;
    m.duelKeeper = g_duel.keeper == kKeeperA || g_duel.keeper == kKeeperB ? g_duel.keeper : 0;
    m.keeperSkillId = g_specialSave.skillId;
    m.minutes = g_clock.minutes;
    m.seconds = g_clock.seconds;
    m.goalsA = g_goals.teamA;
    m.goalsB = g_goals.teamB;
    std::copy(g_duelGauge, g_duelGauge + 3, m.duelGauge);
    m.goalScored = g_goalScored;
    m.scorer = g_scorer;
    return m;
}

void SendMatchSnapshot() {
    const SnapshotMessage m = BuildMatchSnapshot();
    uint8_t bytes[kSnapshotMessageBytes];
    EncodeSnapshotMessage(m, bytes);
    const bool oneShot = m.nextToken != 0 || m.cutInStarted[0] || m.cutInStarted[1] || m.restartPending ||
                         m.restartEndLine || (m.goalScored != 0) != g_goalFlagSent;
    g_goalFlagSent = m.goalScored != 0;
    if (oneShot) LanSendGuaranteed(bytes, sizeof bytes);
    else LanSend(bytes, sizeof bytes);
}

void ReceiveMatchSnapshot(const uint8_t* payload, size_t size) {
    SnapshotMessage m;
    if (!AcceptSnapshotMessage(payload, size, kLanFigureKeyframes, m)) return;
    if (m.nextToken != 0) {
        FollowHostToken(m.nextToken);
        if (m.nextToken == kTeamSetup) g_halfFlags.halfTime = true;
    } else if (g_heldNextToken != 0 && (!g_fading || g_transitionState == 1)) {
        FollowHostToken(g_heldNextToken);
    }
    SnapshotView& v = g_snapshotView;
    std::copy(m.camera, m.camera + 6, v.camera);
    for (int i = 0; i < kLanPlayers; ++i) {
        v.x[i] = m.footballerX[i];
        v.z[i] = m.footballerZ[i];
        v.facing[i] = m.footballerFacing[i];
        v.frame[i] = m.footballerFrame[i];
        if (Footballer* f = At(i)) {
            f->hp = m.hp[i];
            f->mp = m.mp[i];
        }
    }
    if (Sprite* marker = g_matchUiSprites[kUiFreeBallMarker]) marker->SetPosition(m.markerX, 0.0f, m.markerZ);
    std::copy(m.ballPosition, m.ballPosition + 3, v.ballPosition);
    std::copy(m.ballRotation, m.ballRotation + 3, v.ballRotation);
    v.ballFrame = m.ballFrame;
    v.ballFree = m.ballFree != 0;
    v.ballOwner = m.ballOwner;
    v.ballShadowRotation = m.ballShadowRotation;
    for (int i = 0; i < kLanPlayers; ++i) {
        g_emotion[i] = m.emotion[i];
        g_skillReady[i] = m.skillReady[i] != 0;
    }
    // Set only by the snapshot of a ball out; the client's restart step clears them.
    if (m.restartPending) g_restart.pending = true;
    if (m.restartEndLine) g_restart.endLine = true;
    g_duel.frozen = m.duelFrozen != 0;
    g_duel.active = m.duelActive != 0;
    g_actionRunning = m.actionRunning != 0;
    g_actionActor = m.actionActor;
    g_specialActive = m.specialActive != 0;
    g_actionEffect = m.actionEffect;
    for (int s = 0; s < 2; ++s) {
        if (m.cutInStarted[s]) g_cutIn.trigger[s] = 1;
        g_cutInShowsKeeper[s] = m.cutInShowsKeeper[s];
    }
    g_specialShooter = m.specialShooter;
    g_specialShotId = m.specialShotId;
    g_duel.keeper = m.duelKeeper;
    g_specialSave.armed = m.specialSaveArmed != 0;
    g_specialSave.skillId = (int16_t)(uint16_t)(m.keeperSkillId & 0xFFFF);
    g_clock.minutes = m.minutes;
    g_clock.seconds = m.seconds;
    g_goals.teamA = m.goalsA;
    g_goals.teamB = m.goalsB;
    if (g_nextToken == kTeamSetup && m.minutes == 45) g_halfFlags.halfTime = true;
    std::copy(m.duelGauge, m.duelGauge + 3, g_duelGauge);
    g_scorer = m.scorer;
    // A goal is an event here: the host's flag may rise and fall before the client has shown
    // its goal screen, and the change to that screen holds only while a goal is scored.
    const bool goal = m.goalScored != 0;
    if (goal && !g_goalScored) g_goalToShow = true;
    if (g_token == kGoalScreen) g_goalToShow = false;
    g_goalScored = goal || g_goalToShow;
}

// ---- Input -------------------------------------------------------------------------------

void SendInput() {
    InputMessage m{};
    // The client always steers one of team B's field players.
    m.player = IsPeerInputPlayer(g_peerPlayer) ? g_peerPlayer : 6;
    m.actionRequest = g_peerActionRequest;
    m.inputAngle = std::isfinite(g_peerInputAngle) ? g_peerInputAngle : 0.0f;
    m.moving = g_peerInputMoving;
    m.vPressed = g_peerVPressed;
    m.xPressed = g_peerXPressed;
    m.cPressed = g_peerCPressed;
    m.enterPressed = g_peerEnterPressed;
    m.passTarget = IsPeerInputPlayer(g_passTarget) ? g_passTarget : -1;
    m.duelBonus = g_duel.peerBonus;
    uint8_t bytes[kInputMessageBytes];
    EncodeInputMessage(m, bytes);
    LanSend(bytes, sizeof bytes);
}

void ReceiveInput(const uint8_t* payload, size_t size) {
    InputMessage m;
    if (!AcceptInputMessage(payload, size, m)) return;
    if (m.duelBonus < 0 || m.duelBonus > kMaxPeerDuelBonus) return;
    g_peerPlayer = m.player;
    // Only moving is asked for on the wire; slides come from V here on the host.
    g_peerActionRequest = kActMove;
    g_peerInputAngle = m.inputAngle;
    g_peerInputMoving = m.moving != 0;
    g_peerVPressed = m.vPressed != 0;
    g_peerXPressed = m.xPressed != 0;
    g_peerCPressed = m.cPressed != 0;
    g_peerEnterPressed = m.enterPressed != 0;
    g_peerPassTarget = m.passTarget;
    g_duel.peerBonus = m.duelBonus;
}

void ApplyRemoteInput() {
    const int32_t p = g_peerPlayer;
    Footballer* me = IsPeerInputPlayer(p) ? At(p) : nullptr;
    if (!me || !g_ball) return;
    const int32_t owner = g_ball->GetOwner();

    // V: a slide tackle; a team-A carrier close by rolls his dodge against it.
    if (g_peerVPressed && owner != p) {
        g_peerActionRequest = kActSlide;
        if (owner >= 0 && owner <= kKeeperA && !me->IsSliding() && At(owner)) {
            const Vec3 a = me->GetPosition(), b = At(owner)->GetPosition();
            const float dx = a.x - b.x, dz = a.z - b.z;
            if (std::sqrt(dx * dx + dz * dz) < 100.0f) g_dodgePending[owner] = RollDodge(p, owner);
        }
    }

    // Enter shoots the special shot once per press, however long it is held.
    if (PressEdge(g_peerSaveKeyArmed, g_peerEnterPressed) && g_ball->GetOwner() == p) ShootAtGoalWithSpecial(p);

    if (g_peerCPressed && g_ball->GetOwner() == p) ShootAtGoalPlain(p);

    // X passes to the client's pick, or 50 ahead of him without one.
    if (g_peerXPressed && !g_actionRunning && !me->IsSliding() && !me->IsDodging() && g_ball->GetOwner() == p) {
        const Vec3 at = me->GetPosition();
        const float f = me->GetRotation().y;
        float tx = at.x + 50.0f * std::sin(f), tz = at.z + 50.0f * std::cos(f);
        if (const Footballer* mate = IsPeerInputPlayer(g_peerPassTarget) ? At(g_peerPassTarget) : nullptr) {
            const Vec3 q = mate->GetPosition();
            tx = q.x;
            tz = q.z;
        }
        float angle = 0.0f, power = 0.0f;
        AimKick(p, tx, 0.0f, tz, &angle, &power);
        me->FacePoint(tx, tz);
        me->Act(kActKick, false, me->GetRotation().y, power, angle, g_ball);
    }
}
