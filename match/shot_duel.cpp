// The shot-against-keeper duel, its three outcomes, and the keeper phase after a catch
// with the keeper's distribution by key or by chance.
#include "match/shot_duel.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "audio/sound_bank.h"
#include "audio/sound_slots.h"
#include "core/app.h"
#include "core/helpers.h"
#include "core/named_globals.h"
#include "core/page_file.h"
#include "core/text.h"
#include "lan/lan_state.h"
#include "match/ball.h"
#include "match/footballer.h"
#include "match/match_camera.h"
#include "match/match_controls.h"
#include "match/skills.h"
#include "match/team_ai.h"

#include "match/duel_tables.inc"

int32_t g_duelGauge[3] = {};
bool g_noKeeperSkill = true;

VN_GLOBALS(VN_VAR(g_duelGauge), VN_VAR(g_noKeeperSkill));

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int32_t kSaveBase = 80;  // the bonus adds to 80 per cent of the scaled save
constexpr float kSlowBall = 5.0f;  // a ball slower than this is simply picked up
constexpr float kHome = 25.0f;
constexpr int32_t kDistributionPause = 20;
constexpr uint32_t kBlack = 0xFF000000, kRed = 0xFFFF0000;
// "Danger！" with the full-width mark of the game's text code page.
const char kDanger[] = "Danger\xa3\xa1";

// The save of the running duel, kept for the catch: a ball no shot drove costs nothing.
int32_t g_duelSave = 0;

Footballer* P(int32_t i) { return g_footballers[i]; }
bool Drawn() { return !g_frameSkip.skipRender; }

void DrawRow(int row, int32_t value, int x, int y) {
    char text[64];
    FormatDuelText(g_setPieceLabels[row], (int)sizeof g_setPieceLabels[row], value, text, (int)sizeof text);
    DrawTextTyped(text, x, y, kBlack);
}

void Conclude(const DuelOutcome& o, bool keepFrozen) {
    const int32_t k = g_duel.keeper;
    if (!keepFrozen) {
        g_keeperPause = o.pause;
        g_duel.frozen = false;
    }
    g_emotion[k] = o.emotion;
    g_emotionTimer[k] = o.emotionFrames;
}

// The keeper kicks the ball toward a team-mate; the keeper phase ends.
void Distribute(int32_t keeper, int32_t mate, float facingArgument) {
    const Vec3 at = P(mate)->GetPosition();
    float angle = 0.0f, power = 0.0f;
    AimKick(keeper, at.x, 0.0f, at.z, &angle, &power);
    P(keeper)->Act(kActKick, false, facingArgument, power, angle, g_ball);
    g_duel.frozen = false;
    g_keeperPause = kDistributionPause;
}

}  // namespace

void FormatDuelText(const char* row, int rowBytes, int32_t value, char* out, int outBytes) {
    if (outBytes <= 0) return;
    const size_t length = strnlen(row, (size_t)(rowBytes > 0 ? rowBytes : 0));
    const std::string_view text(row, length);
    // The rows are number formats as printf writes them, read here without printf: the first
    // "%d" is the number and "%%" a percent sign; anything else stands as it is.
    std::string result;
    bool numbered = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : 0;
        if (text[i] == '%' && next == '%') {
            result += '%';
            ++i;
        } else if (text[i] == '%' && next == 'd' && !numbered) {
            result += std::to_string(value);
            numbered = true;
            ++i;
        } else {
            result += text[i];
        }
    }
    std::snprintf(out, (size_t)outBytes, "%s", result.c_str());
}

void DrawDuelGauges(int32_t save, int32_t shot, int32_t bonus) {
    DrawRow(2, bonus + kSaveBase, 495, 265);
    DrawRow(0, shot, 495, 295);
    DrawRow(1, save, 495, 325);
    if (shot > save) {
        DrawTextCentered(kDanger, 165, 301, kBlack, g_fonts[1]);
        DrawTextCentered(kDanger, 164, 300, kRed, g_fonts[1]);
    }
}

void StartShotDuel() {
    const Vec3 b = g_ball->GetPosition();
    for (int32_t k : {kKeeperA, kKeeperB}) {
        const Vec3 at = P(k)->GetPosition();
        const float dx = b.x - at.x, dz = b.z - at.z;
        if (std::sqrt(dx * dx + dz * dz) >= kDuelReach) continue;
        g_duel.keeper = k;
        g_duel.active = true;
        g_duel.frozen = true;
        g_duel.timer = kDuelFrames;
        g_duel.bonus = 0;
        PlaySound(kSoundShing);
    }
}

void RunShotDuel() {
    const int32_t k = g_duel.keeper;
    if (k != kKeeperA && k != kKeeperB) {
        g_duel.active = g_duel.frozen = false;  // no keeper to face the shot
        return;
    }
    Footballer* keeper = P(k);
    if (k == kKeeperB) {
        if (g_lanHost) {
            g_duel.bonus = g_duel.peerBonus;
        } else {
            const BonusRange& r = kCpuKeeperBonus[DifficultyRow()];
            g_duel.bonus = RandomRange(r.lo, r.hi);
        }
    }
    g_duelGauge[2] = g_duel.bonus;
    DrawRow(2, g_duel.bonus + kSaveBase, 495, 265);
    keeper->SetReadyPose();

    int64_t save = (int64_t)keeper->catchingValue;
    int32_t shot = g_ball->impact;
    if (g_specialSave.costPending) ApplyKeeperSkill();
    if (g_noKeeperSkill) g_specialSave.reduction = 0;
    shot -= g_specialSave.reduction;
    if (shot < 0) shot = 0;

    if (g_ball->lastKicker != kKeeperA && g_ball->lastKicker != kKeeperB) g_duelShooter = g_ball->lastKicker;
    g_ball->lastKicker = k;
    g_ball->airborne = false;

    // Scaled by what is left of his hit points; a keeper of stamina 0 (a damaged record)
    // has no full hit points to divide by and counts as fresh.
    const int64_t full = (int64_t)keeper->stamina * kHpPerStamina;
    if (full != 0) save = save * keeper->hp / full;
    save = (g_duel.bonus + kSaveBase) * save / 100;
    if (k == kKeeperB) DecideCpuSpecialSave();

    g_duelGauge[1] = shot;
    g_duelGauge[0] = (int32_t)save;
    if (Drawn()) {
        DrawRow(0, shot, 495, 295);
        DrawRow(1, (int32_t)save, 495, 325);
        if (shot > save) {
            DrawTextCentered(kDanger, 165, 301, kBlack, g_fonts[1]);
            DrawTextCentered(kDanger, 164, 300, kRed, g_fonts[1]);
        }
    }

    // A slow ball, or one at somebody's feet, is simply taken.
    if (g_ball->GetSpeed() < kSlowBall || !g_ball->IsFree()) {
        save = kCaughtWithoutCost;
        g_duel.timer = 0;
    }
    if (g_duel.timer > 0) {
        g_duel.timer -= 1;
        return;
    }

    g_duel.active = false;
    g_noKeeperSkill = true;
    if (g_specialSave.hpCost != 0) {
        keeper->LoseHp(g_specialSave.hpCost);
        g_specialSave.hpCost = 0;
    }
    if (g_specialSave.mpCost != 0) {
        keeper->mp = keeper->mp > g_specialSave.mpCost ? keeper->mp - g_specialSave.mpCost : 0;
        g_specialSave.mpCost = 0;
    }
    g_duelSave = (int32_t)(save > INT32_MAX ? INT32_MAX : save);
    if (shot >= save) KeeperBeaten();
    else if (shot > save / 2) KeeperParry();
    else KeeperCatch();
}

void KeeperBeaten() {
    Conclude(kBeaten, false);
    P(g_duel.keeper)->LoseHp(kBeaten.hpCost);
}

void KeeperParry() {
    Conclude(kParry, false);
    // Back the way it came along the pitch, at half its speed.
    g_ball->SetDirection(kPi - g_ball->GetDirection());
    g_ball->SetSpeed(g_ball->GetSpeed() / 2.0f);
    PlaySound(kSoundShing);
    P(g_duel.keeper)->LoseHp(kParry.hpCost);
}

void KeeperCatch() {
    g_ball->SetOwner(g_duel.keeper);
    Conclude(kCatch, true);
    if (g_duelSave != kCaughtWithoutCost) P(g_duel.keeper)->LoseHp(kCatch.hpCost);
}

int32_t DuelHammerStep() {
    // Hammering Down or the left button raises the save; holding both adds nothing.
    const bool down = g_keyDown[kKeyDown] != 0, left = g_leftButton != 0;
    int32_t added = 0;
    if (PressEdge(g_keyArmed[kArmDown], down && !left)) added += 1;
    if (PressEdge(g_leftClickArmed, left && !down)) added += 2;
    return added;
}

void DuelInput() {
    g_duel.bonus += DuelHammerStep();
    NudgeDebugCamera(1.0f);
    DuelEnterArmsSave();
}

void RunKeeperRestart() {
    if (g_duel.keeper == kKeeperA || g_lanHost) {
        KeeperDistributeByKey();
        ReturnToFormation();
    } else if (ReturnToFormation()) {
        CpuKeeperDistribute();
    }
}

bool ReturnToFormation() {
    bool teamBHome = true;
    for (int32_t i = 0; i < kFootballerCount; ++i) {
        Footballer* f = P(i);
        const int32_t s = f->GetSlot();
        if (s < 0 || s >= 10) continue;  // no restart point: he stays
        const float x = kRestartPoints[s].x, z = i > kKeeperA ? -kRestartPoints[s].z : kRestartPoints[s].z;
        if (DistanceToPoint(i, x, z) > kHome) {
            f->FacePoint(x, z);
            f->Act(kActMove, true, f->GetRotation().y, 0.0f, 0.0f, g_ball);
            if (i > kKeeperA) teamBHome = false;
        } else {
            f->Act(kActMove, false, f->GetRotation().y, 0.0f, 0.0f, g_ball);
        }
    }
    return teamBHome;
}

void KeeperDistributeByKey() {
    const int32_t owner = g_ball->GetOwner();
    if (owner == kKeeperA) {
        if (g_keyDown[kKeyV]) Distribute(kKeeperA, kDistributionTargetsA[0], 0.0f);
        if (g_keyDown[kKeyC]) Distribute(kKeeperA, kDistributionTargetsA[1], 0.0f);
    }
    // Keeper 11 is the LAN peer's on a host.
    if (owner == kKeeperB && g_lanHost) {
        if (g_peerVPressed) Distribute(kKeeperB, kDistributionTargetsB[0], 0.0f);
        if (g_peerCPressed) Distribute(kKeeperB, kDistributionTargetsB[1], 0.0f);
    }
}

void CpuKeeperDistribute() {
    const int32_t k = RandomRange(1, 2);
    Distribute(kKeeperB, kDistributionTargetsB[k - 1], 1.0f);
}
