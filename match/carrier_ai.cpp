// The carrier AI of both sides, team B's shots, the pass-target choice and the keepers'
// targets.
#include "match/carrier_ai.h"

#include <cmath>

#include "core/helpers.h"
#include "core/named_globals.h"
#include "match/ball.h"
#include "match/footballer.h"
#include "match/match_controls.h"
#include "match/match_state.h"
#include "match/skills.h"
#include "match/team_ai.h"

#include "match/ai_tables.inc"

float g_passDistance[5] = {};
bool g_passInCone[5] = {};

namespace {
// The computer carrier's dribble plan.
int32_t g_dribbleTimer = 0;
int32_t g_dribbleCarrier = -1;
int32_t g_dribbleTargetX[12] = {};
int32_t g_dribbleTargetZ[12] = {};
bool g_dribbleArrived = false;
// The point each keeper (entries 5 and 11) runs to.
float g_keeperTargetX[12] = {};
float g_keeperTargetZ[12] = {};
}  // namespace

VN_GLOBALS(VN_VAR(g_dribbleTimer), VN_VAR(g_dribbleCarrier), VN_VAR(g_dribbleTargetX),
           VN_VAR(g_dribbleTargetZ), VN_VAR(g_dribbleArrived), VN_VAR(g_passDistance), VN_VAR(g_passInCone),
           VN_VAR(g_keeperTargetX), VN_VAR(g_keeperTargetZ));

namespace {

constexpr float kGoalZ = 1000.0f;    // team B's goal line; team A's is at -1000
constexpr float kShotAimZ = -1030.0f;  // inside team A's goal
constexpr int32_t kDribbleReplan = 50;
constexpr float kDribbleTargetZ = 800.0f;
constexpr float kPressureRadius = 50.0f, kMarkedRadius = 40.0f;
constexpr float kDeepZ = 650.0f;  // a carrier beyond this is deep in the opponents' half
// Planar distances that stand for "nobody" in the nearest-mates search.
constexpr float kSelfDistance = 65535.0f, kTakenDistance = 65534.0f;
// The pass cone's half width and the turn the wrap-around takes off, as the game has them.
constexpr float kConeHalf = 0.78f, kFullTurn = 6.28f;
constexpr float kThreeHalfPi = 4.712389f, kHalfPi = 1.5707964f;
constexpr float kKeeperFarRadius = 200.0f, kKeeperNearRadius = 100.0f;
constexpr float kKeeperReach = 50.0f;  // the keeper goes straight at a ball within R + 50
constexpr float kKeeperArrived = 15.0f;

Footballer* P(int32_t i) { return g_footballers[i]; }
float Facing(int32_t i) { return P(i)->GetRotation().y; }
int ColumnOf(int32_t slot) { return slot >= 1 && slot <= 9 ? (slot - 1) % 3 : -1; }
bool FrontRow(int32_t slot) { return slot >= 1 && slot <= 3; }
bool BackRow(int32_t slot) { return slot >= 7 && slot <= 9; }

// Deep in the opponents' half: team B beyond z -650, team A beyond z 650.
bool Deep(int32_t c) {
    const float z = P(c)->GetPosition().z;
    return (c > kKeeperA && z < -kDeepZ) || (c < kKeeperA && z > kDeepZ);
}

// Kick toward (x, z): aimed with the kicker's error, then he faces the point and kicks.
void KickToward(int32_t c, float x, float z, bool fullPower) {
    float direction = 0.0f, power = 0.0f;
    AimKick(c, x, 0.0f, z, &direction, &power);
    P(c)->FacePoint(x, z);
    P(c)->Act(kActKick, false, Facing(c), fullPower ? 1.0f : power, direction, g_ball);
}

void Shoot(int32_t s, bool special) {
    Footballer* f = P(s);
    if (g_ball->GetOwner() != s || f->IsSliding() || f->IsDodging() || f->IsKicking()) return;
    StartShotEffect(s, special);
    const float x = f->GetPosition().x;
    int32_t choice = x > 100.0f ? RandomRange(2, 3) : x < -100.0f ? RandomRange(1, 2) : RandomRange(1, 3);
    if (f->pass < 60) choice = 2;
    KickToward(s, kShotAimX[choice - 1], kShotAimZ, true);
}

}  // namespace

void AiCarrierTeamA() {
    const int32_t owner = g_ball->GetOwner();
    if (owner != g_controlled) AiDribble(owner);
}

void AiCarrierTeamB() {
    const int32_t o = g_ball->GetOwner();
    if (o == g_peerPlayer) return;
    // The pressure roll is made every frame, also while a shot effect runs.
    if (DecidePassUnderPressure(o) && !g_actionRunning) PassToFreerTeammate(o);
    else if (DecideShot(o)) ShootAtGoalWithSpecial(o);
    else AiDribble(o);
}

int32_t CountOpponentsWithin(int32_t p, float r) {
    const int32_t first = p >= kKeeperA ? 0 : kKeeperA + 1;
    int32_t n = 0;
    for (int32_t i = first; i <= first + 5; ++i)
        if (PlayerDistance(p, i) < r) n += 1;
    return n;
}

bool DecidePassUnderPressure(int32_t c) {
    int32_t pressure = 2 * CountOpponentsWithin(c, kPressureRadius);
    const int32_t slot = P(c)->GetSlot();
    const int32_t bound = BackRow(slot) ? kPressureRoll[2] : FrontRow(slot) ? kPressureRoll[0] : kPressureRoll[1];
    const int32_t roll = RandomRange(0, bound);
    if (Deep(c)) pressure -= 4;  // deep in the opponents' half he keeps the ball
    return roll < pressure;
}

void FindTwoNearestTeammates(int32_t c, int32_t* nearest, int32_t* second) {
    const int32_t first = c < kKeeperA ? 0 : kKeeperA + 1;
    float d[5];
    for (int32_t k = 0; k < 5; ++k) d[k] = first + k == c ? kSelfDistance : PlayerDistance(c, first + k);
    auto search = [&] {
        int32_t best = 0;
        if (d[1] <= d[best]) best = 1;  // a tie of the first two goes to the second
        for (int32_t k = 2; k < 5; ++k)
            if (d[k] < d[best]) best = k;
        return best;
    };
    const int32_t a = search();
    d[a] = kTakenDistance;
    *nearest = first + a;
    *second = first + search();
}

void PassToFreerTeammate(int32_t c) {
    int32_t m1 = 0, m2 = 0;
    FindTwoNearestTeammates(c, &m1, &m2);
    const bool marked1 = CountOpponentsWithin(m1, kMarkedRadius) > 0;
    const bool marked2 = CountOpponentsWithin(m2, kMarkedRadius) > 0;
    int32_t target;
    if (marked1 != marked2) {
        target = marked1 ? m2 : m1;
    } else {
        const float z1 = P(m1)->GetPosition().z, z2 = P(m2)->GetPosition().z;
        if (c > kKeeperA) target = z1 < z2 ? m1 : m2;  // team B attacks toward -z
        else target = z2 > z1 ? m2 : m1;
    }
    const Vec3 at = P(target)->GetPosition();
    KickToward(c, at.x, at.z, false);
}

bool DecideShot(int32_t c) {
    const float goalZ = c >= 0 && c < kKeeperA ? kGoalZ : -kGoalZ;
    const float d = DistanceToPoint(c, 0.0f, goalZ);
    const float range = P(c)->GetKickRange();
    const int32_t slot = P(c)->GetSlot();
    int32_t score = 0;
    if (d < 0.7f * range) {
        score += 1;
        if (d < 0.4f * range) score += 2 + 3 * CountOpponentsWithin(c, kPressureRadius);
        if (FrontRow(slot)) score += 4;
        if (BackRow(slot)) score -= 1;
        if (g_dribbleArrived) score += 50;
    }
    if (d < 350.0f) score += 10;
    if (Deep(c)) score += 5;
    return RandomRange(0, 400) < score;
}

void AiDribble(int32_t c) {
    if (g_dribbleTimer != 0 && c == g_dribbleCarrier) {
        g_dribbleTimer -= 1;
    } else {
        g_dribbleCarrier = c;
        const int column = ColumnOf(P(c)->GetSlot());
        // A keeper (slot 0) has no column: he keeps the x he had.
        if (column >= 0) g_dribbleTargetX[c] = RandomRange(kDribbleX[column].lo, kDribbleX[column].hi);
        g_dribbleTargetZ[c] = (int32_t)(c < kKeeperA ? kDribbleTargetZ : -kDribbleTargetZ);
        g_dribbleTimer = kDribbleReplan;
    }
    const float x = (float)g_dribbleTargetX[c], z = (float)g_dribbleTargetZ[c];
    P(c)->FacePoint(x, z);
    g_dribbleArrived = DistanceToPoint(c, x, z) <= 10.0f;
    P(c)->Act(kActMove, !g_dribbleArrived, Facing(c), 0.0f, 0.0f, g_ball);
}

void ShootAtGoalWithSpecial(int32_t s) { Shoot(s, true); }
void ShootAtGoalPlain(int32_t s) { Shoot(s, false); }

void SelectPassTarget() {
    const int32_t c = g_controlled;
    const Vec3 at = P(c)->GetPosition();
    const float lo = g_inputAngle - kConeHalf, hi = g_inputAngle + kConeHalf;
    g_passTarget = -1;
    for (int32_t i = 0; i < kKeeperA; ++i) {
        if (i == c) {
            g_passInCone[i] = false;
            continue;
        }
        const Vec3 m = P(i)->GetPosition();
        const float dx = at.x - m.x, dz = at.z - m.z;
        g_passDistance[i] = std::sqrt(dx * dx + dz * dz);
        // The direction from him to the mate, 0 to 2π; a mate on his very spot has none
        // (0 / 0) and lies in no cone.
        const float a = (dx >= 0.0f ? kThreeHalfPi : kHalfPi) - std::atan(dz / dx);
        bool in = a > lo && a < hi;
        if (dx > 0.0f && a - kFullTurn > lo && a - kFullTurn < hi) in = true;  // past 2π
        g_passInCone[i] = in;
        if (in && (g_passTarget < 0 || g_passDistance[i] < g_passDistance[g_passTarget])) g_passTarget = i;
    }
}

float TanF(float x) { return (float)std::tan((double)x); }

float ProjectAlongAngle(float a, float b, float c, float angle) {
    const float along = std::fabs(b - c) * TanF(angle);
    return c > 0.0f ? a + along : a - along;
}

float ClampInterceptX(float x) {
    if (x > 100.0f) return 50.0f;
    if (x < -100.0f) return -50.0f;
    return std::isnan(x) ? 0.0f : x;
}

void ComputeKeeperTarget(int32_t k) {
    const bool keeperA = k == kKeeperA;
    const float goalZ = keeperA ? -kGoalZ : kGoalZ;
    const int32_t owner = g_ball->GetOwner();
    const bool loose = owner == -1;
    const Vec3 p = loose ? g_ball->GetPosition() : P(owner)->GetPosition();

    // The keeper comes out up to 200 from his line, less as the ball nears his goal.
    float r;
    if (keeperA) r = p.z >= -100.0f ? kKeeperFarRadius : (1100.0f + p.z) / 1000.0f * kKeeperFarRadius;
    else r = p.z <= 100.0f ? kKeeperFarRadius : (1100.0f - p.z) / 1000.0f * kKeeperFarRadius;
    if (r < kKeeperNearRadius) r = kKeeperNearRadius;

    float tx, tz;
    const float depth = std::fabs(p.z - goalZ);
    if (depth == 0.0f) {
        // The ball on his goal line's z: no slope to stand on; the goal centre instead.
        tx = 0.0f;
        tz = goalZ;
    } else {
        // On the line from the goal centre to the ball, r from the centre.
        const float t = std::fabs(p.x) / depth;
        float dz = std::sqrt(r * r / (t * t + 1.0f));
        float dx = dz * t;
        if (keeperA ? p.z < -kGoalZ : p.z < kGoalZ) dz = -std::fabs(dz);
        if (p.x < 0.0f) dx = -std::fabs(dx);
        tz = keeperA ? dz - kGoalZ : dz + kGoalZ;
        if (tz > kGoalZ) tz = kGoalZ;
        if (tz < -kGoalZ) tz = -kGoalZ;
        tx = dx;
    }
    if (r == kKeeperNearRadius) {
        // Deep in his quarter he keeps to his line.
        tz = goalZ;
        if (!loose) tx = 0.0f;
    }
    if (g_ball->IsAirborne() && loose) {
        // Meet a lofted ball where its flight line crosses the goal line.
        tz = goalZ;
        tx = ClampInterceptX(ProjectAlongAngle(p.x, p.z, goalZ, g_ball->GetRotation().y));
    } else if (std::sqrt(p.x * p.x + (p.z - goalZ) * (p.z - goalZ)) < r + kKeeperReach) {
        tx = p.x;
        tz = p.z;
    }
    g_keeperTargetX[k] = tx;
    g_keeperTargetZ[k] = tz;
}

void MoveKeeperToTarget(int32_t k) {
    Footballer* f = P(k);
    const float x = g_keeperTargetX[k], z = g_keeperTargetZ[k];
    if (DistanceToPoint(k, x, z) > kKeeperArrived) {
        f->FacePoint(x, z);
        f->Act(kActMove, true, Facing(k), 0.0f, 0.0f, g_ball);
    } else {
        const Vec3 b = g_ball->GetPosition();
        f->FacePoint(b.x, b.z);
        f->Act(kActMove, false, Facing(k), 0.0f, 0.0f, g_ball);
    }
}
