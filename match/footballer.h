// One of the twelve players on the pitch: his figure, abilities and the speeds derived
// from them, hit and magic points, and the action machine that turns one request a
// frame into one animation and movement step.
#pragma once
#include <cstdint>

#include "data/characters.h"
#include "platform/math3d.h"

class Ball;
class Device;
class Model;
class Texture;

constexpr int kFootballerCount = 12;  // 0-4 team A, 5 its keeper, 6-10 team B, 11 its keeper
constexpr int32_t kKeeperA = 5, kKeeperB = 11;

// The requests of Footballer::Act.
enum ActionType : int32_t { kActMove = 1, kActKick = 2, kActSlide = 3, kActDodge = 4, kActDown = 5 };

// Keyframes of the figure.
constexpr int32_t kFrameStand = 0;
constexpr int32_t kFrameKickFirst = 43, kFrameKickRelease = 57;  // the ball leaves the foot at 57
constexpr int32_t kFrameSlideFirst = 60, kFrameSlideHeld = 70;
constexpr int32_t kFrameFallFirst = 72, kFrameFallHeld = 81;
constexpr int32_t kFrameDodgeFirst = 84;
constexpr int32_t kFrameKeeperReady = 96;

constexpr int32_t kHpPerStamina = 400;     // full hit points = stamina * 400
constexpr int32_t kSpecialShotMp = 3000;   // magic points a special shot costs
constexpr int32_t kDownFrames = 100;       // lying time set when a fall starts

class Footballer {
public:
    Footballer();
    ~Footballer();
    Footballer(const Footballer&) = delete;
    Footballer& operator=(const Footballer&) = delete;

    // A missing file leaves the figure empty.
    void LoadModel(const char* file, Device* device);
    // Dresses the figure in another kit picture, which it then owns: the body's picture,
    // which the eight limbs are drawn with too (the figure's own goes).
    void WearKit(Texture* kit);
    void Draw(int32_t flag, Device* device);
    void DrawWireframe(Device* device);

    // The nine abilities in CharacterRecord order (speed, dribble, pass, agility,
    // strength, shooting, impact, catching, stamina).
    void SetStats(const int32_t stats[kStatCount]);
    void GetStats(int32_t stats[kStatCount]) const;
    void DeriveStats();
    void SetId(int32_t i) { id = i; }
    void SetSlot(int32_t s) { slot = s; }
    int32_t GetSlot() const { return slot; }

    void SetPosition(float x, float y, float z);
    Vec3 GetPosition() const;
    void SetRotation(float x, float y, float z);
    Vec3 GetRotation() const;
    // Turns toward a point; toward his own spot he keeps his facing.
    void FacePoint(float x, float z);
    void SetFrame(int32_t k);
    void SetReadyPose();

    // One frame of an action (kActMove, kActKick, kActSlide, kActDodge, kActDown), reconciled
    // with the one already running. `run`: a move runs (or dribbles) along `angle`, else he
    // stands (a stride under way finishes along it); a slide sets off along `angle`, a dodge
    // steps along it. `power` and `direction` are a new kick's; a running kick keeps its own.
    void Act(int32_t action, bool run, float angle, float power, float direction, Ball* ball);

    bool IsMoving() const { return moving; }
    bool IsKicking() const { return kicking; }
    bool IsSliding() const { return sliding; }
    bool IsDodging() const { return dodging; }
    bool IsDown() const { return down; }
    float GetKickRange() const { return kickRange; }
    float GetPass() const { return passValue; }
    float GetAgility() const { return agilityValue; }
    float GetCatching() const { return catchingValue; }
    void LoseHp(int32_t n);

    // The run and dribble speeds his hit points allow.
    float RunSpeedByHp() const;
    float DribbleSpeedByHp() const;

    void RunStep(float angle);
    void DribbleStep(float angle);
    void StandStep(float angle);
    void SlideStep();
    void DownStep();
    void DodgeStep(float angle);
    void AnimateRun();
    void AnimateDribble();
    void AnimateKick();
    void AnimateSlide();
    void AnimateDodge();

    Model* model;
    int32_t slot;  // formation slot: 0 keeper, 1 to 9 field positions
    int32_t frame;
    bool moving;
    int32_t speed;
    int32_t dribble;
    int32_t strength;
    int32_t impact;
    int32_t shooting;
    int32_t catching;
    int32_t stamina;
    int32_t agility;
    int32_t pass;
    float runSpeed;
    float dribbleSpeed;
    float passValue;
    float agilityValue;
    float kickRange;
    float kickSpeed;
    float impactValue;
    float catchingValue;
    int32_t id;
    int32_t nameIndex;
    bool kicking;
    bool sliding;
    bool dodging;
    bool down;
    int32_t downTimer;
    float slideSpeed;
    float slideDirection;
    float kickDirection;
    float kickPower;
    int32_t hp;
    int32_t mp;
    float runSpeedTired;
    float dribbleSpeedTired;
    float runSpeedExhausted;
    float dribbleSpeedExhausted;
    bool specialShotArmed;
    float kickSpeedBonus;
    int32_t impactBonus;

private:
    void Step(float angle, float distance);
    void SelectFrame();
};

// Made by the match load, in team order; empty outside a match.
extern Footballer* g_footballers[kFootballerCount];
