// The one match ball: carried at a footballer's feet or free under its own physics
// (friction, gravity, bounces, the roll of its picture and the goal frames).
#pragma once
#include <cstdint>

#include "platform/math3d.h"

class Device;
class Sprite;

constexpr int32_t kBallRollFrames = 20;  // rolling keyframes of the ball picture
constexpr int kGoalFrameBoxes = 6;       // four posts and the two backs of the goals
constexpr int32_t kKickPickupLock = 10;  // drawn frames after a kick before anyone takes it

class Ball {
public:
    Ball();
    ~Ball();
    Ball(const Ball&) = delete;
    Ball& operator=(const Ball&) = delete;

    // The picture "ball\ball0.zef"; a missing file ends the program (as every sprite).
    void Load(Device* device);
    // Draws the ball and counts the pickup lock down: only drawn frames count.
    void Draw(Device* device);

    void SetPosition(float x, float y, float z);
    Vec3 GetPosition() const;
    void SetRotation(float x, float y, float z);
    Vec3 GetRotation() const;

    void NextFrame();
    void SetFrame(int32_t k);
    int32_t GetFrame() const { return rollFrame; }
    // Draws the current keyframe again without advancing the roll.
    void HoldFrame();

    // Refused (nothing changes) while the pickup lock runs, for -1 as for a footballer.
    void SetOwner(int32_t p);
    int32_t GetOwner() const { return owner; }
    bool IsFree() const { return free; }
    bool IsAirborne() const { return airborne; }

    // Keeps a carried ball 15 units ahead of its owner along his facing.
    void FollowOwner(float x, float y, float z, float facing, int32_t ownerIndex);
    // Kicks an owned ball; a free ball is left as it is.
    void Kick(float speed, float power, float direction, float range, float impact);
    // One match frame of a free ball.
    void Update();
    void ComputeTarget(float distance, float direction);
    void GetTarget(float* x, float* z) const;
    float GetSpeed() const { return speed; }
    void SetSpeed(float s) { speed = s; }
    float GetDirection() const { return direction; }
    void SetDirection(float d) { direction = d; }
    int32_t GetImp() const { return impact; }
    void CollideGoalFrame();

    Sprite* sprite;
    bool free;
    bool airborne;
    int32_t owner;      // footballer 0 to 11 holding the ball, -1 when free
    int32_t rollFrame;  // 0 to 19
    float speed;
    float verticalSpeed;
    float direction;
    int32_t pickupLock;
    bool postLatch[kGoalFrameBoxes];  // set while the ball is inside that box
    float targetX, targetZ;           // landing point of the last kick
    int32_t impact;
    int32_t lastKicker;
};

// Made by the first match load and kept for the run.
extern Ball* g_ball;
