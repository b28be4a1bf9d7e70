// A footballer's abilities, movement and animation steps and his action machine.
#include "match/footballer.h"

#include <cmath>

#include "core/app.h"
#include "core/kit/mesh_part.h"
#include "core/kit/model.h"
#include "core/named_globals.h"
#include "match/ball.h"
#include "platform/gfx.h"

// Turns one action request a frame into a footballer's movement, keyframe and hit-point change.
// Act reconciles the request with the kicking, sliding, dodging and down flags, then runs the
// matching step; the steps move him through Step and advance the shared frame counter, whose
// ranges keep the animations apart. The steps clear those flags themselves when their frames,
// speed or timer run out. SetStats has to be followed by DeriveStats, because movement and kicks
// read the derived values and not the abilities.
Footballer* g_footballers[kFootballerCount] = {};

VN_GLOBALS(VN_POINTED_RECORD(
    g_footballers, VN_FIELD_VIA(Footballer, model, Model, position),
    VN_FIELD_VIA(Footballer, model, Model, rotation), VN_FIELD(Footballer, slot), VN_FIELD(Footballer, frame),
    VN_FIELD(Footballer, moving), VN_FIELD(Footballer, speed), VN_FIELD(Footballer, dribble),
    VN_FIELD(Footballer, strength), VN_FIELD(Footballer, impact), VN_FIELD(Footballer, shooting),
    VN_FIELD(Footballer, catching), VN_FIELD(Footballer, stamina), VN_FIELD(Footballer, agility),
    VN_FIELD(Footballer, pass), VN_FIELD(Footballer, runSpeed), VN_FIELD(Footballer, dribbleSpeed),
    VN_FIELD(Footballer, kickRange), VN_FIELD(Footballer, kickSpeed), VN_FIELD(Footballer, id),
    VN_FIELD(Footballer, nameIndex), VN_FIELD(Footballer, kicking), VN_FIELD(Footballer, sliding),
    VN_FIELD(Footballer, dodging), VN_FIELD(Footballer, down), VN_FIELD(Footballer, downTimer),
    VN_FIELD(Footballer, slideSpeed), VN_FIELD(Footballer, slideDirection),
    VN_FIELD(Footballer, kickDirection), VN_FIELD(Footballer, kickPower), VN_FIELD(Footballer, hp),
    VN_FIELD(Footballer, mp), VN_FIELD(Footballer, specialShotArmed), VN_FIELD(Footballer, kickSpeedBonus),
    VN_FIELD(Footballer, impactBonus)));

namespace {
constexpr float kHalfPi = 1.5707963705062866f;
constexpr float kPi = 3.14159265358979f;
constexpr float kSlideStartSpeed = 4.0f;
constexpr float kSlideSlowdown = 0.1f;  // a slide from 4 lasts 31 frames
}  // namespace

Footballer::Footballer()
    : model(new Model()),
      slot(1),
      frame(0),
      moving(false),
      speed(0),
      dribble(0),
      strength(0),
      impact(0),
      shooting(0),
      catching(0),
      stamina(0),
      agility(0),
      pass(0),
      runSpeed(0.0f),
      dribbleSpeed(0.0f),
      passValue(0.0f),
      agilityValue(0.0f),
      kickRange(0.0f),
      kickSpeed(0.0f),
      impactValue(0.0f),
      catchingValue(0.0f),
      id(-1),
      nameIndex(0),
      kicking(false),
      sliding(false),
      dodging(false),
      down(false),
      downTimer(0),
      slideSpeed(0.0f),
      slideDirection(0.0f),
      kickDirection(0.0f),
      kickPower(0.0f),
      hp(0),
      mp(0),
      runSpeedTired(0.0f),
      dribbleSpeedTired(0.0f),
      runSpeedExhausted(0.0f),
      dribbleSpeedExhausted(0.0f),
      specialShotArmed(false),
      kickSpeedBonus(0.0f),
      impactBonus(0) {}

Footballer::~Footballer() { delete model; }

// A record without a figure (no path) leaves it empty, as a missing file does.
void Footballer::LoadModel(const char* file, Device* device) {
    if (file) model->LoadFromText(file, device);
}

// Takes ownership of the kit in every case: with no body part or device to hang it on, the picture
// is released at once, so the caller must not use it afterwards.
void Footballer::WearKit(Texture* kit) {
    if (!kit) return;
    MeshPart* body = model->partCount > 0 ? model->parts[0] : nullptr;
    if (!body || !body->device) {
        if (g_device) g_device->ReleaseTexture(kit);
        return;
    }
    // The old picture goes before the pointer is overwritten, since nothing here would remember it
    // afterwards.
    if (body->texture) body->device->ReleaseTexture(body->texture);
    body->texture = kit;
    body->hasTexture = 1;
}

void Footballer::Draw(int32_t /*flag*/, Device* device) { model->DrawFigure(device); }

void Footballer::DrawWireframe(Device* device) { model->DrawFigureWireframe(device); }

// Copies the abilities only; the speeds, kick range and kick speed keep their old values until
// DeriveStats runs.
void Footballer::SetStats(const int32_t s[kStatCount]) {
    speed = s[kStatSpeed];
    dribble = s[kStatDribble];
    pass = s[kStatPass];
    agility = s[kStatAgility];
    strength = s[kStatStrength];
    shooting = s[kStatShooting];
    impact = s[kStatImpact];
    catching = s[kStatCatching];
    stamina = s[kStatStamina];
}

void Footballer::GetStats(int32_t s[kStatCount]) const {
    s[kStatSpeed] = speed;
    s[kStatDribble] = dribble;
    s[kStatPass] = pass;
    s[kStatAgility] = agility;
    s[kStatStrength] = strength;
    s[kStatShooting] = shooting;
    s[kStatImpact] = impact;
    s[kStatCatching] = catching;
    s[kStatStamina] = stamina;
}

// Speed 100 gives a run of 100 * 0.015 + 3.5 = 5.0 units a frame, strength 50 a kick range of 600
// and shooting 80 a kick speed of 17. The tired and exhausted speeds come last so that they start
// from the capped dribble speed: a run of 5.0 falls to 3.5 and then 1.75.
void Footballer::DeriveStats() {
    runSpeed = (float)speed * 0.015f + 3.5f;
    dribbleSpeed = (float)dribble * 0.015f + 2.0f;
    if (dribbleSpeed > runSpeed) dribbleSpeed = runSpeed;  // nobody dribbles faster than he runs
    passValue = (float)pass;
    agilityValue = (float)agility;
    kickRange = (float)strength * 4.0f + 400.0f;
    kickSpeed = (float)shooting * 0.15f + 5.0f;
    impactValue = (float)impact;
    catchingValue = (float)catching;
    runSpeedTired = runSpeed * 0.7f;
    dribbleSpeedTired = dribbleSpeed * 0.7f;
    runSpeedExhausted = runSpeed * 0.35f;
    dribbleSpeedExhausted = dribbleSpeed * 0.35f;
}

void Footballer::SetPosition(float x, float y, float z) { model->SetPosition(x, y, z); }
Vec3 Footballer::GetPosition() const { return model->GetPosition(); }
void Footballer::SetRotation(float x, float y, float z) { model->SetRotation(x, y, z); }
Vec3 Footballer::GetRotation() const { return model->GetRotation(); }

// Angles follow Step: 0 looks along +z and a quarter turn along +x. For dx = 1, dz = 1 the result
// is pi/2 - pi/4 = pi/4; for dx = -1, dz = 1 it is -pi/2 + pi/4 = -pi/4. The sign of dx picks the
// half plane, which atan alone cannot tell.
void Footballer::FacePoint(float x, float z) {
    Vec3 at = GetPosition();
    float dx = x - at.x, dz = z - at.z;
    float facing;
    if (dx == 0.0f) {
        // Straight along z (atan of an infinite slope); on his own spot there is no
        // direction at all and 0 / 0 would give NaN, so he keeps the one he has.
        if (dz == 0.0f) return;
        facing = dz > 0.0f ? 0.0f : kPi;
    } else {
        facing = (dx >= 0.0f ? kHalfPi : -kHalfPi) - std::atan(dz / dx);
    }
    SetRotation(0.0f, facing, 0.0f);
}

void Footballer::SetFrame(int32_t k) {
    frame = k;
    SelectFrame();
}

// Shows the pose without touching frame, so the next animation step carries on from the old count.
void Footballer::SetReadyPose() { model->SetKeyframe((uint32_t)kFrameKeeperReady); }

void Footballer::SelectFrame() { model->SetKeyframe((uint32_t)frame); }

// Subtracts in 64 bits so that an extreme n cannot overflow, then clamps at 0. A negative n adds
// hit points, and the full mark of stamina * 400 is not applied here.
void Footballer::LoseHp(int32_t n) {
    int64_t left = (int64_t)hp - n;
    hp = left < 0 ? 0 : left > INT32_MAX ? INT32_MAX : (int32_t)left;
}

// Full speed needs more than half of the full hit points: with stamina 50 that is more than 10000,
// so exactly 10000 is already tired. At 1 or 0 he is exhausted.
float Footballer::RunSpeedByHp() const {
    if (hp > stamina * kHpPerStamina / 2) return runSpeed;
    return hp > 1 ? runSpeedTired : runSpeedExhausted;
}

float Footballer::DribbleSpeedByHp() const {
    if (hp > stamina * kHpPerStamina / 2) return dribbleSpeed;
    return hp > 1 ? dribbleSpeedTired : dribbleSpeedExhausted;
}

void Footballer::Step(float angle, float distance) {
    Vec3 at = GetPosition();
    SetPosition(at.x + std::sin(angle) * distance, at.y, at.z + std::cos(angle) * distance);
}

// The speed is read before this frame's hit point is taken, and the count stops at 0.
void Footballer::RunStep(float a) {
    Step(a, RunSpeedByHp());
    SetRotation(0.0f, a, 0.0f);
    AnimateRun();
    if (hp >= 1) hp -= 1;
}

void Footballer::DribbleStep(float a) {
    Step(a, DribbleSpeedByHp());
    SetRotation(0.0f, a, 0.0f);
    AnimateDribble();
    if (hp >= 1) hp -= 1;
}

void Footballer::StandStep(float a) {
    // Frames 1 to 41 are the stride. From 38 he takes two more half-pace steps, showing 40 and 42,
    // and the call after that puts him on the stand frame.
    if (frame > 0 && frame < 42) {
        // A stride under way is finished at half pace rather than frozen mid-step.
        Step(a, runSpeed / 2.0f);
        SetRotation(0.0f, a, 0.0f);
        frame += 2;
    } else {
        frame = kFrameStand;
    }
    // Overrides whatever was chosen above, so a keeper's stride is cut after a single half-pace
    // step: the ready frame lies outside the stride range.
    if (id == kKeeperA || id == kKeeperB) frame = kFrameKeeperReady;
    SelectFrame();
    // Standing is the only step that restores hit points, one a frame up to the full mark.
    if (hp < stamina * kHpPerStamina) hp += 1;
}

// Moves at the current speed before slowing, so the first step covers the full 4 units. Once the
// speed drops below 1 the flag clears in the same call, and Act is free to start something else
// next frame.
void Footballer::SlideStep() {
    Step(slideDirection, slideSpeed);
    slideSpeed -= kSlideSlowdown;
    SetRotation(0.0f, slideDirection, 0.0f);
    if (slideSpeed < 1.0f) {
        slideSpeed = 0.0f;
        sliding = false;
    }
    AnimateSlide();
    if (hp >= 1) hp -= 1;
}

void Footballer::DownStep() {
    if (frame <= kFrameFallFirst - 1) frame = kFrameFallFirst;
    else if (frame > kFrameFallHeld - 1) frame = kFrameFallHeld;
    else frame += 1;
    // The timer is tested before it is lowered: set to 100, it reaches 0 on the hundredth call and
    // the next one clears the flag, so he lies for 101 frames. The pose settles much earlier, nine
    // frames after the first.
    if (downTimer <= 0) down = false;
    else downTimer -= 1;
    SelectFrame();
}

void Footballer::DodgeStep(float a) {
    Step(a, runSpeed);  // a dodge is a burst at full speed whatever his hit points
    SetRotation(0.0f, a, 0.0f);
    AnimateDodge();
    if (hp >= 1) hp -= 1;
}

// Any frame from 40 up restarts the stride at 1, which also brings him out of a finished kick,
// slide or fall. Two frames a step make the run cycle about twice as fast as the dribble.
void Footballer::AnimateRun() {
    frame = frame >= 40 ? 1 : frame + 2;
    SelectFrame();
}

void Footballer::AnimateDribble() {
    frame = frame >= 40 ? 1 : frame + 1;
    SelectFrame();
}

// From a frame below 40 the kick starts at 43, shows 57 on its fifteenth call and ends on the
// seventeenth, when 58 wraps to 1 and clears the flag. Each call advances by one, so Act cannot
// skip over the release frame.
void Footballer::AnimateKick() {
    if (frame < 40) {
        frame = kFrameKickFirst;
    } else {
        if (frame > 60) frame = kFrameKickFirst;
        if (frame > 57) {
            frame = 1;
            kicking = false;
        } else {
            frame += 1;
        }
    }
    SelectFrame();
}

void Footballer::AnimateSlide() {
    if (frame < kFrameSlideFirst) frame = kFrameSlideFirst;
    else if (frame >= kFrameSlideHeld) frame = kFrameSlideHeld;
    else frame += 1;
    SelectFrame();
}

// Shows 84 on the first call and 93 on the tenth; the eleventh returns him to the stand frame and
// ends the dodge.
void Footballer::AnimateDodge() {
    if (frame <= kFrameDodgeFirst - 1) {
        frame = kFrameDodgeFirst;
    } else if (frame > 92) {
        frame = kFrameStand;
        dodging = false;
    } else {
        frame += 1;
    }
    SelectFrame();
}

void Footballer::Act(int32_t action, bool run, float angle, float power, float direction, Ball* ball) {
    // False without a ball, so no new kick or dodge can start then.
    auto owner = [&] { return ball && ball->owner == id; };

    // A running kick keeps its own power and direction.
    if (action != kActKick) {
        power = kickPower;
        direction = kickDirection;
    }

    // Reconcile the request with what is already running.
    if (action == kActKick) {
        if (!owner()) kicking = false, action = kActMove;
        if (sliding) kicking = false, action = kActSlide;
        if (down) kicking = false, action = kActDown;
        if (dodging) kicking = false, action = kActDodge;
    }
    if (action == kActSlide) {
        if (kicking) sliding = false, action = kActKick;
        if (down) sliding = false, action = kActDown;
        if (dodging) sliding = false, action = kActDodge;
    }
    if (action == kActDown) {
        if (kicking) down = false, action = kActKick;
        if (sliding) down = false, action = kActSlide;
        if (dodging) down = false, action = kActDodge;
    }
    if (action == kActDodge) {
        if (!owner()) dodging = false, action = kActMove;
        if (kicking) dodging = false, action = kActKick;
        if (sliding) dodging = false, action = kActSlide;
        if (down) dodging = false, action = kActDown;
    }

    // Move or stand.
    if (action == kActMove && !kicking && !sliding && !down && !dodging) {
        if (run) {
            if (owner()) DribbleStep(angle);
            else RunStep(angle);
            moving = true;
        } else {
            StandStep(angle);
            moving = false;
        }
    }

    // Kick: the ball leaves the foot at one frame of the animation.
    if ((action == kActKick && owner()) || (kicking && !sliding && !down)) {
        kicking = true;
        AnimateKick();
        // Stored each frame for the frames whose request is not a kick. A repeated kick request
        // replaces both values until the release.
        kickDirection = direction;
        kickPower = power;
        if (frame == kFrameKickRelease && ball) {
            if (specialShotArmed) {
                specialShotArmed = false;
                ball->Kick(kickSpeed + kickSpeedBonus, power, direction, kickRange, impactValue + (float)impactBonus);
                // Magic points are charged only here, at the release, and stop at 0: 2000 left
                // becomes 0, not -1000.
                mp = mp > kSpecialShotMp ? mp - kSpecialShotMp : 0;
            } else {
                ball->Kick(kickSpeed, power, direction, kickRange, impactValue);
            }
            ball->lastKicker = id;  // even when the ball had left him and nothing flew
        }
        moving = false;
    }

    // The flags are read as they stand now: an action begun above blocks the rest.
    if (sliding || (action == kActSlide && !kicking && !down && !dodging)) {
        // Direction and speed are fixed on the first frame only; later angles do not steer a
        // running slide.
        if (!sliding) {
            slideDirection = angle;
            slideSpeed = kSlideStartSpeed;
        }
        sliding = true;
        SlideStep();
        moving = false;
    }

    if (down || (action == kActDown && !kicking && !sliding && !dodging)) {
        // Set only when the fall begins, so repeated requests do not prolong the lying time.
        if (!down) downTimer = kDownFrames;
        down = true;
        DownStep();
        moving = false;
    }

    if (dodging || (action == kActDodge && !kicking && !sliding && !down)) {
        dodging = true;
        // Unlike a slide, a dodge follows the angle passed in each frame.
        DodgeStep(angle);
        moving = true;
    }

    // A special shot whose kick ended (or never started) before reaching the ball is spent:
    // it must not turn his next ordinary kick into one.
    if (specialShotArmed && !kicking) {
        specialShotArmed = false;
        kickSpeedBonus = 0.0f;
        impactBonus = 0;
    }
}
