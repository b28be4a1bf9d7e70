// The local human's control of team A: the keys and mouse of a match frame, the
// controlled player's action, ball pickup and carrying, the slide steal, kick aiming with
// its random error, the pass and the shot, the keepers' timers and the switch of player.
#include "match/match_controls.h"

#include <cmath>

#include "audio/sound_bank.h"
#include "audio/sound_slots.h"
#include "core/app.h"
#include "core/helpers.h"
#include "core/kit/sprite.h"
#include "core/named_globals.h"
#include "core/screen_kit.h"
#include "core/tokens.h"
#include "core/transition.h"
#include "data/characters.h"
#include "data/rosters.h"
#include "match/ball.h"
#include "match/footballer.h"
#include "match/match_load.h"
#include "match/carrier_ai.h"
#include "match/match_rules.h"
#include "match/match_state.h"
#include "match/skills.h"
#include "match/team_ai.h"

int32_t g_peerPlayer = 6;
float g_inputAngle = 0.0f;
PickTarget g_pickTarget = {};
float g_kickAngle = 0.0f;
float g_kickPower = 1.0f;
float g_kickCharge = 0.0f;
bool g_passRequest = false;
bool g_shotRequest = false;
int32_t g_passTarget = -1;
bool g_actionRunning = false;
int32_t g_actionActor = 0;
bool g_specialActive = false;
float g_playerX[kMatchPlayers] = {}, g_playerZ[kMatchPlayers] = {};
int32_t g_emotion[kMatchPlayers] = {}, g_emotionTimer[kMatchPlayers] = {};
bool g_aiOff = false;
int32_t g_peerActionRequest = 1;
float g_peerInputAngle = 0.0f;
bool g_peerInputMoving = false;
bool g_peerVPressed = false, g_peerXPressed = false, g_peerCPressed = false, g_peerEnterPressed = false;
int32_t g_peerPassTarget = -1;
uint8_t g_peerSaveKeyArmed = 1;

namespace {
int32_t g_controlledAction = 1;     // this frame's request: 1 move, 2 kick, 3 slide, 4 dodge, 5 fall
bool g_inputMoving = false;
bool g_charging = false;
bool g_chargeRelease = false;       // the second X press ends the charge
int32_t g_keeperTimer[2] = {0, 0};  // frames to the next decision of keeper 5 and keeper 11
}  // namespace

VN_GLOBALS(VN_VAR(g_peerPlayer), VN_VAR(g_controlledAction), VN_VAR(g_inputMoving), VN_VAR(g_inputAngle),
           VN_RECORD(g_pickTarget, VN_FIELD(PickTarget, running), VN_FIELD(PickTarget, targetX),
                     VN_FIELD(PickTarget, targetZ), VN_FIELD(PickTarget, pointX),
                     VN_FIELD(PickTarget, pointY), VN_FIELD(PickTarget, pointZ)),
           VN_VAR(g_kickAngle), VN_VAR(g_kickPower), VN_VAR(g_kickCharge), VN_VAR(g_charging),
           VN_VAR(g_chargeRelease), VN_VAR(g_passRequest), VN_VAR(g_shotRequest), VN_VAR(g_passTarget),
           VN_VAR(g_actionRunning), VN_VAR(g_actionActor), VN_VAR(g_specialActive), VN_VAR(g_playerX),
           VN_VAR(g_playerZ), VN_VAR(g_keeperTimer), VN_VAR(g_emotion), VN_VAR(g_emotionTimer),
           VN_VAR(g_aiOff), VN_VAR(g_peerActionRequest), VN_VAR(g_peerInputAngle), VN_VAR(g_peerInputMoving),
           VN_VAR(g_peerVPressed), VN_VAR(g_peerXPressed), VN_VAR(g_peerCPressed), VN_VAR(g_peerEnterPressed),
           VN_VAR(g_peerPassTarget), VN_VAR(g_peerSaveKeyArmed));

namespace {

constexpr float kHalfPi = 1.5707964f;
constexpr float kPi = 3.1415927f;

bool ValidPlayer(int32_t i) { return i >= 0 && i < kMatchPlayers && g_footballers[i]; }

// The controlled player; g_controlled is kept to team A's field players.
Footballer* Controlled() {
    if (g_controlled < 0 || g_controlled > 4) g_controlled = 0;
    return g_footballers[g_controlled];
}

bool ControlledHoldsBall() { return g_ball && g_ball->GetOwner() == g_controlled; }

float PlanarDistance(float ax, float az, float bx, float bz) {
    const float dx = ax - bx, dz = az - bz;
    return std::sqrt(dx * dx + dz * dz);
}

float DistanceToBall(const Footballer* f) {
    const Vec3 p = f->GetPosition(), b = g_ball->GetPosition();
    return PlanarDistance(p.x, p.z, b.x, b.z);
}

void SetAllMp(int32_t mp) {
    for (Footballer* f : g_footballers)
        if (f) f->mp = mp;
}

// One coordinate after a human-steered step: never further beyond the line than the line
// itself, or than he already stood (whatever put him there, the step back in is his).
float KeptByLine(float before, float after, float line) {
    if (after > line && after > before) return before > line ? before : line;
    if (after < -line && after < before) return before < -line ? before : -line;
    return after;
}

// The AI never steers the human's player (nor the LAN peer's), so nothing would bring him
// back from past a line: a held arrow would run him on out of the stadium. His steps stop
// at the lines instead.
void ActKeptOnPitch(Footballer* f, int32_t action, bool moving, float angle, float power, float direction) {
    const Vec3 before = f->GetPosition();
    f->Act(action, moving, angle, power, direction, g_ball);
    const Vec3 after = f->GetPosition();
    const float x = KeptByLine(before.x, after.x, kSideLine), z = KeptByLine(before.z, after.z, kEndLine);
    if (x != after.x || z != after.z) f->SetPosition(x, after.y, z);
}

}  // namespace

// Only these eight combinations steer; any other leaves the input as it was.
bool ArrowAngle(float* angle) {
    const bool up = g_keyDown[kKeyUp], down = g_keyDown[kKeyDown];
    const bool left = g_keyDown[kKeyLeft], right = g_keyDown[kKeyRight];
    const int held = up + down + left + right;
    if (held == 1) {
        *angle = up ? kAngleUp : down ? kAngleDown : left ? kAngleLeft : kAngleRight;
        return true;
    }
    if (held == 2 && up != down) {
        if (up && right) *angle = kAngleUpRight;
        else if (up && left) *angle = kAngleUpLeft;
        else if (down && left) *angle = kAngleDownLeft;
        else *angle = kAngleDownRight;
        return true;
    }
    return false;
}

bool AnyArrowHeld() {
    return g_keyDown[kKeyUp] || g_keyDown[kKeyDown] || g_keyDown[kKeyLeft] || g_keyDown[kKeyRight];
}

void ResetPeerInput() {
    g_peerPlayer = 6;
    g_peerActionRequest = kActMove;
    g_peerInputMoving = false;
    g_peerVPressed = g_peerXPressed = g_peerCPressed = g_peerEnterPressed = false;
    g_peerPassTarget = -1;
    g_peerSaveKeyArmed = 1;
    g_duel.peerBonus = 0;
}

void MatchPlayerInput() {
    Footballer* me = Controlled();
    if (!me || !g_ball) return;
    const bool keeperPhase = g_duel.frozen;

    // The left button runs to the point under the cursor; a click on the help button pauses.
    if (g_leftButton) {
        g_pickTarget.running = true;
        g_pickTarget.targetX = g_pickTarget.pointX;
        g_pickTarget.targetZ = -g_pickTarget.pointZ;
    }
    if (PressEdge(g_leftClickArmed, g_leftButton) && MouseOnHelpButton()) g_token = kPause;

    // A double click is a slide tackle.
    if (g_doubleClick) g_keyDown[kKeyV] = 1;

    // The run to the clicked point ends within a stride of it.
    {
        const Vec3 p = me->GetPosition();
        if (PlanarDistance(p.x, p.z, g_pickTarget.targetX, g_pickTarget.targetZ) < me->runSpeed + 1.0f)
            g_pickTarget.running = false;
        if (g_pickTarget.running) {
            me->FacePoint(g_pickTarget.targetX, g_pickTarget.targetZ);
            g_inputAngle = me->GetRotation().y;
            g_inputMoving = true;
            g_controlledAction = kActMove;
        }
    }

    // The right button held gives control to the player nearest the ball.
    if (g_rightButton && !keeperPhase) ChooseControlledPlayer();

    // The arrows.
    float angle = 0.0f;
    if (ArrowAngle(&angle)) {
        g_inputMoving = true;
        g_inputAngle = angle;
        g_controlledAction = kActMove;
        g_pickTarget.running = false;
    } else if (!AnyArrowHeld() && !g_leftButton && !g_pickTarget.running) {
        g_inputMoving = false;
        g_controlledAction = kActMove;
    }

    // X passes; a second press while the ball is still at his feet ends the charge.
    if (PressEdge(g_keyArmed[kArmX], g_keyDown[kKeyX] && !g_actionRunning && !me->IsSliding() && !me->IsDodging())) {
        const bool holds = ControlledHoldsBall();
        if (g_charging && holds) g_chargeRelease = true;
        g_controlledAction = kActKick;
        if (holds) {
            if (!g_charging) g_kickCharge = 0.0f;
            g_charging = true;
        }
        g_passRequest = true;
    }

    // V slide-tackles; a team-B carrier within 100 rolls his dodge against it.
    if (g_keyDown[kKeyV] && g_ball->GetOwner() != g_controlled) {
        g_controlledAction = kActSlide;
        const int32_t owner = g_ball->GetOwner();
        if (owner > kKeeperA && owner < kFootballerCount && !me->IsSliding() && g_footballers[owner]) {
            const Vec3 a = me->GetPosition(), b = g_footballers[owner]->GetPosition();
            if (PlanarDistance(a.x, a.z, b.x, b.z) < 100.0f) g_dodgePending[owner] = RollDodge(g_controlled, owner);
        }
    }

    // The keypad: developer gauges, and 0 switches player.
    if (g_keyDown[kKeyNumpad1]) g_debugXyz[2] -= 1.0f;
    if (PressEdge(g_keyArmed[kArmNumpad1], g_keyDown[kKeyNumpad1]) && g_developerMode) SetAllMp(0);
    if (g_keyDown[kKeyNumpad3] && g_developerMode) SetAllMp(10000);
    if (PressEdge(g_keyArmed[kArmNumpad0], g_keyDown[kKeyNumpad0]) && !keeperPhase) ChooseControlledPlayer();

    // F5 pauses at once.
    if (g_keyDown[kKeyF5]) g_token = kPause;

    // F1 stops and restarts the AI (developer mode).
    if (PressEdge(g_f1Armed, g_keyDown[kKeyF1]) && g_developerMode) g_aiOff = !g_aiOff;

    // C shoots. Without the ball the press does nothing and keeps its latch.
    const bool free = !me->IsKicking() && !me->IsSliding() && !me->IsDodging();
    if (PressEdge(g_keyArmed[kArmC], g_keyDown[kKeyC] && free, ControlledHoldsBall())) {
        if (!g_actionRunning) {
            g_actionRunning = true;
            g_actionActor = g_controlled;
        }
        g_controlledAction = kActKick;
        g_shotRequest = true;
    }

    // Enter shoots too, as the special shot when the gauge is full.
    if (PressEdge(g_keyArmed[kArmEnter], g_keyDown[kKeyEnter] && free, ControlledHoldsBall())) {
        StartShotEffect(g_controlled, true);
        g_controlledAction = kActKick;
        g_shotRequest = true;
    }

    // Backspace leaves for the title menu (developer mode).
    if (PressEdge(g_keyArmed[kArmBackspace], g_keyDown[kKeyBackspace]) && g_developerMode) RequestToken(kTitleMenu);

    // A goal leaves for the goal screen.
    if (g_goalScored) RequestToken(kGoalScreen);

    // Developer shortcuts: the end of the half, a goal for team A.
    if (g_keyDown[kKeyF2] && g_developerMode) g_clock.minutes = g_firstHalf ? 44 : 89;
    if (PressEdge(g_oArmed, g_keyDown[kKeyO]) && g_developerMode) g_goals.teamA += 1;
}

void UpdatePassCharge() {
    if (g_charging) {
        if (g_chargeRelease) {
            g_charging = false;
            g_chargeRelease = false;
        } else {
            g_kickCharge += 0.1f;
        }
        if (g_kickCharge > 1.0f) {
            g_kickCharge = 1.0f;
            g_chargeRelease = false;
        }
    } else {
        g_chargeRelease = false;
    }
    // The ball has left his foot (or was never his): the charge stops.
    if (!g_ball || g_ball->GetOwner() != g_controlled) g_charging = false;
}

void ApplyControlledActions() {
    if (!g_ball) return;
    for (int32_t i = 0; i < kMatchPlayers; ++i) {
        Footballer* f = g_footballers[i];
        if (!f) continue;
        if (i == g_controlled) {
            if (g_dodgePending[i]) {
                g_dodgePending[i] = false;
                g_controlledAction = kActDodge;
            }
            if (g_fallFlag[i]) {
                g_fallFlag[i] = false;
                g_controlledAction = kActDown;
            }
            ActKeptOnPitch(f, g_controlledAction, g_inputMoving, g_inputAngle, g_kickPower, g_kickAngle);
        } else if (i == g_peerPlayer) {
            if (g_dodgePending[i]) {
                g_dodgePending[i] = false;
                g_peerActionRequest = kActDodge;
            }
            if (g_fallFlag[i]) {
                g_fallFlag[i] = false;
                g_peerActionRequest = kActDown;
            }
            ActKeptOnPitch(f, g_peerActionRequest, g_peerInputMoving, g_peerInputAngle, 1.0f, 0.0f);
        } else {
            if (g_fallFlag[i]) {
                g_fallFlag[i] = false;
                f->Act(kActDown, false, g_inputAngle, g_kickPower, g_kickAngle, g_ball);
            }
            if (g_dodgePending[i]) {
                g_dodgePending[i] = false;
                f->Act(kActDodge, false, g_inputAngle, g_kickPower, g_kickAngle, g_ball);
            }
        }
    }
}

void UpdateBallCarry() {
    if (!g_ball) return;
    const int32_t owner = g_ball->GetOwner();
    if (owner < 0) {
        // Keepers never pick up a free ball; of several within reach the highest index wins.
        for (int32_t i = 0; i <= 10; ++i) {
            if (i == kKeeperA || !g_footballers[i]) continue;
            if (DistanceToBall(g_footballers[i]) < 20.0f) g_ball->SetOwner(i);
        }
        return;
    }
    if (!ValidPlayer(owner)) return;
    Footballer* o = g_footballers[owner];
    if (!o->IsMoving() && g_ball->GetFrame() == 15) {
        g_ball->HoldFrame();
        return;
    }
    const Vec3 p = o->GetPosition();
    const float facing = o->GetRotation().y;
    g_ball->FollowOwner(p.x, p.y, p.z, facing, owner);
    if (Sprite* shadow = g_matchUiSprites[kUiBallShadow]) shadow->SetRotation(0.0f, facing - 1.57f, 0.0f);
}

void CheckSlideSteal() {
    if (!g_ball) return;
    const int32_t o = g_ball->GetOwner();
    if (!ValidPlayer(o) || o == kKeeperA || o == kKeeperB) return;
    const Footballer* carrier = g_footballers[o];
    for (int32_t i = 0; i <= 10; ++i) {
        if (i == o || i == kKeeperA || !g_footballers[i]) continue;
        if (PlanarDistance(g_playerX[i], g_playerZ[i], g_playerX[o], g_playerZ[o]) >= 15.0f) continue;
        if (carrier->IsSliding() || carrier->IsDodging() || carrier->IsKicking()) continue;
        if (!g_footballers[i]->IsSliding()) continue;
        g_ball->SetOwner(i);
        g_emotion[i] = 2;
        g_emotionTimer[i] = 100;
        g_fallFlag[o] = true;
        PlaySound(kSoundBack);
        g_emotion[o] = 0;
        g_emotionTimer[o] = 100;
    }
}

void CachePlayerPositions() {
    for (int i = 0; i < kMatchPlayers; ++i) {
        if (!g_footballers[i]) continue;
        const Vec3 p = g_footballers[i]->GetPosition();
        g_playerX[i] = p.x;
        g_playerZ[i] = p.z;
    }
}

void AimKick(int32_t player, float targetX, float /*targetY*/, float targetZ, float* angle, float* power) {
    const Footballer* f = ValidPlayer(player) ? g_footballers[player] : nullptr;
    if (!f) return;
    const Vec3 p = f->GetPosition();
    const float dx = p.x - targetX, dz = p.z - targetZ;
    const float distance = std::sqrt(dx * dx + dz * dz);
    // The direction from the target back to the kicker; a target on his own spot has none
    // (0 / 0), so he kicks along his facing.
    float base;
    if (dx == 0.0f && dz == 0.0f)
        base = f->GetRotation().y - kPi;
    else if (dx == 0.0f)
        base = dz > 0.0f ? 0.0f : kPi;  // straight along z, whatever the sign of the zero
    else
        base = (dx >= 0.0f ? kHalfPi : -kHalfPi) - std::atan(dz / dx);
    float p0 = distance / f->GetKickRange();
    if (p0 > 1.0f) p0 = 1.0f;
    const float error = (100.0f - f->GetPass()) / 100.0f * 0.78f;
    const int r = RandomRange(-100, 100);
    *angle = base + (float)r / 100.0f * error + kPi;
    const float powerError = (100.0f - f->GetPass()) / 100.0f * 0.2f;
    const int r2 = RandomRange(-100, 100);
    *power = p0 + (float)r2 / 100.0f * powerError;
}

void ExecuteControlledPass() {
    Footballer* me = Controlled();
    if (!me) return;
    float tx, tz;
    if (g_passTarget >= 0 && g_passTarget <= 10 && g_footballers[g_passTarget]) {
        const Vec3 t = g_footballers[g_passTarget]->GetPosition();
        tx = t.x;
        tz = t.z;
    } else {
        const Vec3 p = me->GetPosition();
        tx = p.x + std::sin(g_inputAngle) * 50.0f;
        tz = p.z + std::cos(g_inputAngle) * 50.0f;
    }
    AimKick(g_controlled, tx, 0.0f, tz, &g_kickAngle, &g_kickPower);
    g_kickPower = g_kickCharge;
    g_passRequest = false;
}

void ShootAtGoal() {
    Footballer* me = Controlled();
    if (!me) return;
    const float x = me->GetPosition().x;
    int k;
    if (x >= -100.0f && x <= 100.0f) k = RandomRange(1, 3);
    else if (x > 100.0f) k = RandomRange(2, 3);
    else k = RandomRange(1, 2);
    if (me->pass < 60) k = 2;
    const float aimX = k == 1 ? 80.0f : k == 2 ? 0.0f : -80.0f;
    const float aimZ = 1050.0f;
    AimKick(g_controlled, aimX, 0.0f, aimZ, &g_kickAngle, &g_kickPower);
    me->FacePoint(aimX, aimZ);
    g_kickPower = 1.0f;
}

void UpdateKeepers() {
    // Each keeper decides on a zero timer and steps toward his target every frame.
    const int32_t keepers[2] = {kKeeperA, kKeeperB};
    for (int k = 0; k < 2; ++k) {
        if (!g_footballers[keepers[k]] || !g_ball) continue;
        if (g_keeperTimer[k] == 0) ComputeKeeperTarget(keepers[k]);
        MoveKeeperToTarget(keepers[k]);
    }
    for (int k = 0; k < 2; ++k) {
        const Footballer* f = g_footballers[keepers[k]];
        if (g_keeperTimer[k] <= 0) {
            const int32_t reload = f ? (100 - f->agility) / 2 : 0;
            g_keeperTimer[k] = reload < 0 ? 0 : reload;
        } else {
            g_keeperTimer[k] -= 1;
        }
    }
}

void ChooseControlledPlayer() {
    if (!g_ball) return;
    const int32_t owner = g_ball->GetOwner();
    if (owner == g_controlled || (owner >= 0 && owner <= 5)) return;
    int32_t best = -1;
    float bestDistance = 0.0f;
    for (int32_t i = 0; i <= 4; ++i) {
        if (!g_footballers[i]) continue;
        const float d = DistanceToBall(g_footballers[i]);
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    if (best >= 0) g_controlled = best;
}
