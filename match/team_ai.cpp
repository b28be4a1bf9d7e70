// The team AI: the dispatcher, the chase of a loose ball, the attacking support with its
// re-planned offsets, the zone defence and the four defender roles.
#include "match/team_ai.h"

#include <cmath>

#include "core/helpers.h"
#include "core/kit/sprite.h"
#include "core/named_globals.h"
#include "data/rosters.h"
#include "match/ball.h"
#include "match/carrier_ai.h"
#include "match/footballer.h"
#include "match/match_controls.h"
#include "match/match_load.h"
#include "match/match_state.h"

#include "match/ai_tables.inc"

namespace {
// The attacking-support offsets of the side with the ball: entry 5 shifts the whole shape
// from the carrier, the other entries place each slot around that centre.
int32_t g_slotOffsetX[10] = {};
int32_t g_slotOffsetZ[10] = {};
int32_t g_supportOwner = kNobody;
int32_t g_supportPlannedOwner = kNobody;
int32_t g_supportTimer = 0;
// Per player; kept across frames and matches.
int32_t g_wanderTimer[12] = {};
int32_t g_wanderTargetX[12] = {};
int32_t g_wanderTargetZ[12] = {};
int32_t g_returnTimer[12] = {};
int32_t g_returnTargetX[12] = {};
int32_t g_returnTargetZ[12] = {};
bool g_ballLoose = false;
}  // namespace

VN_GLOBALS(VN_VAR(g_slotOffsetX), VN_VAR(g_slotOffsetZ), VN_VAR(g_supportOwner),
           VN_VAR(g_supportPlannedOwner), VN_VAR(g_supportTimer), VN_VAR(g_wanderTimer),
           VN_VAR(g_wanderTargetX), VN_VAR(g_wanderTargetZ), VN_VAR(g_returnTimer), VN_VAR(g_returnTargetX),
           VN_VAR(g_returnTargetZ), VN_VAR(g_ballLoose));

namespace {

constexpr float kPitchHalfWidth = 500.0f;
// Inside the limit nothing moves: x 495 stays, while 510 is brought back to 490.
constexpr float kPitchInsideX = 490.0f;  // a point beyond the side line comes back to here
constexpr float kChaseLimitZ = 1000.0f, kChaseInsideZ = 990.0f;
constexpr float kSupportLimitZ = 950.0f;
constexpr float kSupportLimitZTeamB = 940.0f;  // team B's forward clamp stops 10 short
constexpr int32_t kSupportReplanA = 60, kSupportReplanB = 80;
constexpr int32_t kRoleTimer = 100;  // frames a wander or return point is kept
constexpr float kChallengeReach = 100.0f, kChallengeStand = 30.0f;

int Roll(const AiRange& r) { return RandomRange(r.lo, r.hi); }

// Column 0 to 2 of a field slot, -1 for the keeper's slot (or anything else).
int ColumnOf(int32_t slot) { return slot >= 1 && slot <= 9 ? (slot - 1) % 3 : -1; }
// Slots 1 to 9 form a grid of three rows by three columns: slot 6 gives column (6 - 1) % 3 = 2 and
// row (6 - 1) / 3 = 1.
int RowOf(int32_t slot) { return slot >= 1 && slot <= 9 ? (slot - 1) / 3 : -1; }

Footballer* P(int32_t i) { return g_footballers[i]; }
float Facing(int32_t i) { return P(i)->GetRotation().y; }

// The offsets of a slot plan: x first, then z of the team's column.
void PlanOffsets(const OffsetRow& row, bool teamA) {
    g_slotOffsetX[row.slot] = Roll(row.x);
    g_slotOffsetZ[row.slot] = Roll(teamA ? row.zA : row.zB);
}

// Whatever the carrier's slot, the result goes to entry 5, the shape's centre. A slot without a
// row in the table leaves the previous centre in place.
void PlanCentre(int32_t slot, bool teamA) {
    for (const OffsetRow& row : kCentreOffsets) {
        if (row.slot != slot) continue;
        g_slotOffsetX[5] = Roll(row.x);
        g_slotOffsetZ[5] = Roll(teamA ? row.zA : row.zB);
    }
}

// The support of the side with the ball: players first..first+4 but the human's or the
// peer's (skipped) and the carrier.
void Support(bool teamA) {
    // Call this only while somebody has the ball: the owner is used as an index unchecked, and
    // UpdateMatchAi rules out -1 first. Both teams share one plan and one timer.
    const int32_t owner = g_ball->GetOwner();
    g_supportOwner = owner;
    if (owner == g_supportPlannedOwner) {
        // The timer is not reset on a new owner: the forced re-plan comes when the running
        // count passes the limit, counted from the last forced one.
        g_supportTimer += 1;
        // For team A the 61st count passes the limit. Clearing the planned owner makes the next
        // call roll new offsets; this call still runs on the old ones.
        if (g_supportTimer > (teamA ? kSupportReplanA : kSupportReplanB)) {
            g_supportTimer = 0;
            g_supportPlannedOwner = kNobody;
        }
    } else {
        g_supportPlannedOwner = owner;
        const int32_t slot = P(owner)->GetSlot();
        if (slot == 5) {
            // A carrier in slot 5 is himself the centre, so the shape is not shifted away from
            // him.
            g_slotOffsetX[5] = g_slotOffsetZ[5] = 0;
        } else {
            PlanCentre(slot, teamA);
        }
        for (const OffsetRow& row : kSlotOffsets) PlanOffsets(row, teamA);
    }
    const Vec3 o = P(owner)->GetPosition();
    // Five field players a side: team A's start at 0, team B's right after team A's keeper. The
    // keepers take no part in the support.
    const int32_t first = teamA ? 0 : kKeeperA + 1;
    const int32_t skipped = teamA ? g_controlled : g_peerPlayer;
    const float limitZ = teamA ? kSupportLimitZ : kSupportLimitZTeamB;
    for (int32_t i = first; i < first + 5; ++i) {
        if (i == skipped || i == owner) continue;
        const int32_t s = P(i)->GetSlot();
        if (s < 0 || s >= 10) continue;  // no place in the shape
        // The two offsets add up: with the carrier at x 100, a centre offset of 50 and a slot
        // offset of -200, the player heads for x -50. Slot 5 gets the centre alone.
        float x = o.x + (float)g_slotOffsetX[5], z = o.z + (float)g_slotOffsetZ[5];
        if (s != 5) {
            x += (float)g_slotOffsetX[s];
            z += (float)g_slotOffsetZ[s];
        }
        if (x > kPitchHalfWidth) x = kPitchInsideX;
        if (x < -kPitchHalfWidth) x = -kPitchInsideX;
        // Both teams are tested against 950 and only the replacement differs: z 960 becomes 950
        // for team A and 940 for team B, while 945 stays as it is for both.
        if (z > kSupportLimitZ) z = limitZ;
        if (z < -kSupportLimitZ) z = -kSupportLimitZ;
        RunTowardPoint(i, x, z, 5.0f);
    }
}

void PlayRole(int32_t defender, const ZoneRole& role, int32_t carrier) {
    // Each role row holds two behaviours: one for when the carrier is one of up to two named
    // players, one for all other carriers. A negative whenA or whenB matches nobody.
    const bool first = (role.whenA >= 0 && carrier == role.whenA) || (role.whenB >= 0 && carrier == role.whenB);
    const RoleKind kind = first ? role.then : role.other;
    const int32_t marked = first ? role.thenMark : role.otherMark;
    switch (kind) {
    case kRoleChallenge: ChallengeCarrier(defender, carrier); break;
    case kRoleMark: MarkPlayer(defender, marked); break;
    case kRoleWander: WanderNearSlot(defender); break;
    case kRoleReturn: ReturnToSlot(defender); break;
    }
}

void DefendZone(bool teamA, int zone) {
    const int32_t carrier = g_ball->GetOwner();
    // With a loose ball or an owner outside the table there is no carrier to defend against, so
    // the defenders get no order.
    if (carrier < 0 || carrier >= kFootballerCount) return;
    const int32_t first = teamA ? 0 : kKeeperA + 1;
    const int32_t skipped = teamA ? g_controlled : g_peerPlayer;
    const ZoneRole* roles = teamA ? kZoneRolesA[zone] : kZoneRolesB[zone];
    for (int32_t k = 0; k < 5; ++k) {
        // The human's or peer's row is skipped, not handed on: the other four keep their own roles
        // whoever is being steered.
        if (first + k == skipped) continue;
        PlayRole(first + k, roles[k], carrier);
    }
}

}  // namespace

int32_t DifficultyRow() {
    const int32_t d = GetDifficulty();
    return d < 0 ? 0 : d > 2 ? 2 : d;
}

float DistanceToPoint(int32_t player, float x, float z) {
    const Vec3 at = P(player)->GetPosition();
    const float dx = at.x - x, dz = at.z - z;
    return std::sqrt(dx * dx + dz * dz);
}

float PlayerDistance(int32_t a, int32_t b) {
    const Vec3 at = P(b)->GetPosition();
    return DistanceToPoint(a, at.x, at.z);
}

void RunTowardPoint(int32_t player, float x, float z, float threshold) {
    Footballer* f = P(player);
    if (DistanceToPoint(player, x, z) > threshold) {
        // The turn comes before Act because Facing reads the rotation at the moment of the call,
        // and the run has to go the new way.
        f->FacePoint(x, z);
        f->Act(kActMove, true, Facing(player), 0.0f, 0.0f, g_ball);
    } else {
        f->Act(kActMove, false, Facing(player), 0.0f, 0.0f, g_ball);
    }
}

void UpdateMatchAi() {
    const int32_t owner = g_ball->GetOwner();
    g_ballLoose = owner == -1;
    if (g_ballLoose) {
        ChaseFreeBall();
    } else if (owner < kKeeperA) {
        SupportAttackTeamA();
        DefendZoneTeamB();
        AiCarrierTeamA();
    } else {
        SupportAttackTeamB();
        DefendZoneTeamA();
        // Keeper 5 still holds the ball while he winds up his distribution kick: team B's
        // carrier AI would re-aim that kick at one of its own players.
        if (owner != kKeeperA) AiCarrierTeamB();
    }
}

// Both sides chase at once, toward the landing point of a ball in the air or the present place of
// one on the ground.
void ChaseFreeBall() {
    float x, z;
    if (g_ball->IsAirborne()) {
        g_ball->GetTarget(&x, &z);
        // The marker shows where the ball comes down, on the pitch or not.
        if (Sprite* marker = g_matchUiSprites[kUiFreeBallMarker]) marker->SetPosition(x, 0.0f, z);
    } else {
        const Vec3 at = g_ball->GetPosition();
        x = at.x;
        z = at.z;
    }
    // Only the runners' point is pulled back inside; the marker was set from the unclamped one. A
    // ball coming down at z 1005 sends them to 990.
    if (x > kPitchHalfWidth) x = kPitchInsideX;
    if (x < -kPitchHalfWidth) x = -kPitchInsideX;
    if (z > kChaseLimitZ) z = kChaseInsideZ;
    if (z < -kChaseLimitZ) z = -kChaseInsideZ;
    for (int32_t i = 0; i <= kKeeperB - 1; ++i) {
        // The loop ends before team B's keeper and skips team A's, so neither keeper leaves his
        // place for a loose ball.
        if (i == g_controlled || i == kKeeperA || i == g_peerPlayer) continue;
        RunTowardPoint(i, x, z, 15.0f);
    }
}

void SupportAttackTeamA() { Support(true); }
void SupportAttackTeamB() { Support(false); }
void PlanCentreOffsetTeamA(int32_t slot) { PlanCentre(slot, true); }
void PlanCentreOffsetTeamB(int32_t slot) { PlanCentre(slot, false); }
void PlanSlotOffsetsTeamA() {
    for (const OffsetRow& row : kSlotOffsets) PlanOffsets(row, true);
}
void PlanSlotOffsetsTeamB() {
    for (const OffsetRow& row : kSlotOffsets) PlanOffsets(row, false);
}

void DefendTeamAFarQuarter() { DefendZone(true, kZoneFarQuarter); }
void DefendTeamAFarHalf() { DefendZone(true, kZoneFarHalf); }
void DefendTeamAOwnHalf() { DefendZone(true, kZoneOwnHalf); }
void DefendTeamAOwnQuarter() { DefendZone(true, kZoneOwnQuarter); }
void DefendTeamBFarQuarter() { DefendZone(false, kZoneFarQuarter); }
void DefendTeamBFarHalf() { DefendZone(false, kZoneFarHalf); }
void DefendTeamBOwnHalf() { DefendZone(false, kZoneOwnHalf); }
void DefendTeamBOwnQuarter() { DefendZone(false, kZoneOwnQuarter); }

// With the ball exactly on z -500, 0 or 500 no zone is chosen: the defenders get no action.
void DefendZoneTeamA() {
    const float z = g_ball->GetPosition().z;
    if (z > 500.0f) DefendTeamAFarQuarter();
    else if (z > 0.0f && z < 500.0f) DefendTeamAFarHalf();
    else if (z > -500.0f && z < 0.0f) DefendTeamAOwnHalf();
    else if (z < -500.0f) DefendTeamAOwnQuarter();
}

void DefendZoneTeamB() {
    // Zones are named from the defending side, so they mirror team A's: z 600 is team A's far
    // quarter but team B's own quarter.
    const float z = g_ball->GetPosition().z;
    if (z > 500.0f) DefendTeamBOwnQuarter();
    else if (z > 0.0f && z < 500.0f) DefendTeamBOwnHalf();
    else if (z > -500.0f && z < 0.0f) DefendTeamBFarHalf();
    else if (z < -500.0f) DefendTeamBFarQuarter();
}

void WanderNearSlot(int32_t p) {
    if (g_wanderTimer[p] != 0) {
        g_wanderTimer[p] -= 1;
    } else {
        const int column = ColumnOf(P(p)->GetSlot());
        // A slot outside 1 to 9 has no column: the old x stays and only z is rolled.
        if (column >= 0) g_wanderTargetX[p] = Roll(kWanderX[column]);
        g_wanderTargetZ[p] = Roll(kWanderZ);
        // The point serves this call and the 100 that count down to zero; the one after rolls
        // again. Only calls in this role move the timer.
        g_wanderTimer[p] = kRoleTimer;
    }
    RunTowardPoint(p, (float)g_wanderTargetX[p], (float)g_wanderTargetZ[p], 10.0f);
}

void ReturnToSlot(int32_t p) {
    // This role has its own timer and target, apart from the wander ones, so a defender who
    // switches between the two roles picks up each point where he left it.
    if (g_returnTimer[p] != 0) {
        g_returnTimer[p] -= 1;
    } else {
        const int32_t slot = P(p)->GetSlot();
        const int column = ColumnOf(slot), row = RowOf(slot);
        if (column >= 0) g_returnTargetX[p] = Roll(kReturnX[column]);
        if (row >= 0) {
            const AiRange z = kReturnZ[row];
            // Team B's range is team A's mirrored in z. The bounds swap as well as change sign, so
            // the lower one still comes first: 100 to 300 becomes -300 to -100.
            g_returnTargetZ[p] = p > kKeeperA ? RandomRange(-z.hi, -z.lo) : Roll(z);
        }
        g_returnTimer[p] = kRoleTimer;
    }
    RunTowardPoint(p, (float)g_returnTargetX[p], (float)g_returnTargetZ[p], 10.0f);
}

void MarkPlayer(int32_t m, int32_t t) {
    const Vec3 at = P(t)->GetPosition();
    P(m)->FacePoint(at.x, at.z);
    // Beyond the difficulty's distance the marker runs at his man; within it he stands, still
    // turned toward him.
    const bool run = PlayerDistance(m, t) > kMarkDistance[DifficultyRow()];
    P(m)->Act(kActMove, run, Facing(m), 0.0f, 0.0f, g_ball);
}

void ChallengeCarrier(int32_t c, int32_t p) {
    Footballer* f = P(c);
    const Vec3 at = P(p)->GetPosition();
    const float d = PlayerDistance(c, p);
    // Outside this reach no tackle is rolled, which also keeps the chance in DecideSlideTackle
    // from going negative.
    if (d > kChallengeReach) {
        f->FacePoint(at.x, at.z);
        f->Act(kActMove, true, Facing(c), 0.0f, 0.0f, g_ball);
        return;
    }
    const bool tackle = DecideSlideTackle(d);
    if (tackle && !f->IsSliding()) {
        // The dodge is rolled before the slide starts and stored under the carrier's index. Once
        // the challenger is sliding this branch is passed over, so one slide does not roll it
        // again.
        if (!f->IsDown()) g_dodgePending[p] = RollDodge(c, p);
        f->FacePoint(at.x, at.z);
        f->Act(kActSlide, true, Facing(c), 0.0f, 0.0f, g_ball);
    } else if (tackle) {
        f->Act(kActMove, true, Facing(c), 0.0f, 0.0f, g_ball);  // the slide runs on inside Act
    } else if (f->IsSliding()) {
        f->FacePoint(at.x, at.z);
        f->Act(kActMove, true, Facing(c), 0.0f, 0.0f, g_ball);
    } else {
        f->FacePoint(at.x, at.z);
        // Without a tackle he closes in to 30 and then stands facing the carrier.
        f->Act(kActMove, d > kChallengeStand, Facing(c), 0.0f, 0.0f, g_ball);
    }
}

bool DecideSlideTackle(float d) {
    // The nearer, the likelier: distance 40 gives a chance of 60, distance 20 gives 80 + 100 =
    // 180. The roll must fall below it, so a larger limit for the difficulty makes tackles rarer.
    int32_t chance = (int32_t)(100.0f - d);
    if (d < 30.0f) chance += 100;
    return RandomRange(0, kSlideRollLimit[DifficultyRow()]) < chance;
}

bool RollDodge(int32_t t, int32_t h) {
    const int32_t row = DifficultyRow();
    const int32_t bonus = t < kKeeperA ? kDodgeBonusTeamA[row] : kDodgeBonusOther[row];
    // A tackler with agility 70 against a holder with 50 and a bonus of 10 gives 30: rolls from 30
    // up are dodges. At zero or below the holder always dodges, above 100 never.
    const int32_t threshold = (int32_t)P(t)->GetAgility() - (int32_t)P(h)->GetAgility() + bonus;
    return RandomRange(0, 100) >= threshold;
}
