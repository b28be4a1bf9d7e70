// The match ball's carrying, kick and free-ball physics.
#include "match/ball.h"

#include <cmath>

#include "core/kit/colour_keys.h"
#include "core/kit/sprite.h"
#include "core/named_globals.h"

Ball* g_ball = nullptr;

VN_GLOBALS(VN_POINTED_RECORD(g_ball, VN_FIELD_VIA(Ball, sprite, MeshPart, position),
                             VN_FIELD_VIA(Ball, sprite, MeshPart, rotation), VN_FIELD(Ball, free),
                             VN_FIELD(Ball, airborne), VN_FIELD(Ball, owner), VN_FIELD(Ball, rollFrame),
                             VN_FIELD(Ball, speed), VN_FIELD(Ball, verticalSpeed), VN_FIELD(Ball, direction),
                             VN_FIELD(Ball, pickupLock), VN_FIELD(Ball, postLatch), VN_FIELD(Ball, targetX),
                             VN_FIELD(Ball, targetZ), VN_FIELD(Ball, impact), VN_FIELD(Ball, lastKicker)));

namespace {

constexpr float kPi = 3.14159265358979f;
// One turn of the picture per 15.707964 units rolled: the ball's circumference.
constexpr float kBallCircumference = 15.707964f;
constexpr float kGravity = 0.1f;
constexpr float kKickLift = 0.1f;  // a kicked ball starts just off the ground
constexpr float kCarryDistance = 15.0f;
// The carried ball's picture turns a quarter turn off the owner's facing (3π/2, as kept).
constexpr float kCarryTurn = 4.71f;

struct GoalBox {
    float minX, maxX, minZ, maxZ;  // strict bounds; every box is below y 100
};
constexpr float kNone = 1e30f;
// The posts stand 90 to 110 off the centre line, 80 deep behind each goal line; the
// backs close the space behind the mouth.
constexpr GoalBox kGoalBoxes[kGoalFrameBoxes] = {
    {90.0f, 110.0f, -1080.0f, -1000.0f},   // +x post of team A's goal
    {-110.0f, -90.0f, -1080.0f, -1000.0f}, // -x post of team A's goal
    {90.0f, 110.0f, 1000.0f, 1080.0f},     // +x post of team B's goal
    {-110.0f, -90.0f, 1000.0f, 1080.0f},   // -x post of team B's goal
    {-100.0f, 100.0f, -kNone, -1080.0f},   // back of team A's goal
    {-100.0f, 100.0f, 1080.0f, kNone},     // back of team B's goal
};
constexpr float kGoalFrameHeight = 100.0f;
constexpr float kFrameBounce = -0.3f;

}  // namespace

Ball::Ball()
    : sprite(new Sprite()),
      free(true),
      airborne(false),
      owner(-1),
      rollFrame(0),
      speed(0.0f),
      verticalSpeed(0.0f),
      direction(0.0f),
      pickupLock(0),
      postLatch{},
      targetX(0.0f),
      targetZ(0.0f),
      impact(0),
      lastKicker(-1) {}

Ball::~Ball() { delete sprite; }

void Ball::Load(Device* device) { sprite->LoadFromText("ball\\ball0.zef", device, kRedKey); }

void Ball::Draw(Device* device) {
    sprite->DrawBlended(device, false);
    if (pickupLock >= 1) pickupLock -= 1;
}

void Ball::SetPosition(float x, float y, float z) { sprite->SetPosition(x, y, z); }
Vec3 Ball::GetPosition() const { return sprite->GetPosition(); }
void Ball::SetRotation(float x, float y, float z) { sprite->SetRotation(x, y, z); }
Vec3 Ball::GetRotation() const { return sprite->GetRotation(); }

void Ball::NextFrame() {
    rollFrame += 1;
    if (rollFrame >= kBallRollFrames) rollFrame = 0;
    sprite->SetKeyframe((uint32_t)rollFrame);
}

void Ball::SetFrame(int32_t k) {
    rollFrame = k >= 0 && k < kBallRollFrames ? k : 0;
    sprite->SetKeyframe((uint32_t)rollFrame);
}

void Ball::HoldFrame() { sprite->UseKeyframe(); }

void Ball::SetOwner(int32_t p) {
    if (pickupLock > 0) return;
    free = p == -1;
    owner = p;
    rollFrame = 1;  // the keyframe follows with the carry's next roll
}

void Ball::FollowOwner(float x, float /*y*/, float z, float facing, int32_t /*ownerIndex*/) {
    if (free || owner == -1) return;
    impact = 0;
    SetPosition(x + std::sin(facing) * kCarryDistance, 0.0f, z + std::cos(facing) * kCarryDistance);
    SetRotation(0.0f, facing + kCarryTurn, 0.0f);
    NextFrame();
}

void Ball::Kick(float s, float p, float d, float r, float i) {
    if (free) return;
    free = true;
    impact = (int32_t)i;
    speed = s;
    // Airborne for about 20 v frames at speed s, the ball lands r * p ahead. Without
    // horizontal speed it cannot fly anywhere: it drops (no division by zero).
    verticalSpeed = s != 0.0f ? r * p / s / 20.0f : 0.0f;
    direction = d;
    owner = -1;
    pickupLock = kKickPickupLock;
    airborne = true;
    ComputeTarget(r * p, d);
    Vec3 at = GetPosition();
    SetPosition(at.x, kKickLift, at.z);
}

void Ball::Update() {
    if (!free) return;
    if (impact > 0) impact -= 1;
    Vec3 at = GetPosition();
    float x = at.x, z = at.z;
    const float oldY = at.y;
    if (oldY < 0.1f) speed *= 0.95f;  // rolling friction on the ground only
    if (speed > -0.1f && speed < 0.1f) {
        speed = 0.0f;
        impact = 0;
    }
    x += std::sin(direction) * speed;
    z += std::cos(direction) * speed;
    Vec3 rot = GetRotation();
    rot.y = direction;
    rot.x += speed / kBallCircumference * 2.0f * kPi;
    if (oldY > 0.0f) verticalSpeed -= kGravity;
    float y = oldY + verticalSpeed;
    if (y < 0.0f) {
        y = 0.0f;
        airborne = false;
        speed *= 0.8f;
        verticalSpeed *= -0.3f;
        if (verticalSpeed > -0.25f && verticalSpeed < 0.25f) verticalSpeed = 0.0f;
    }
    SetPosition(x, y, z);
    SetRotation(rot.x, rot.y, rot.z);
    CollideGoalFrame();
}

void Ball::ComputeTarget(float distance, float d) {
    Vec3 at = GetPosition();
    targetX = at.x + std::sin(d) * distance;
    targetZ = at.z + std::cos(d) * distance;
}

void Ball::GetTarget(float* x, float* z) const {
    *x = targetX;
    *z = targetZ;
}

void Ball::CollideGoalFrame() {
    Vec3 at = GetPosition();
    for (int i = 0; i < kGoalFrameBoxes; ++i) {
        const GoalBox& b = kGoalBoxes[i];
        bool inside = at.y < kGoalFrameHeight && at.x > b.minX && at.x < b.maxX && at.z > b.minZ &&
                      at.z < b.maxZ;
        if (!inside) {
            postLatch[i] = false;
        } else if (!postLatch[i]) {
            // Back along its own direction at three tenths of its speed, once per entry.
            speed *= kFrameBounce;
            verticalSpeed *= kFrameBounce;
            postLatch[i] = true;
        }
    }
}
