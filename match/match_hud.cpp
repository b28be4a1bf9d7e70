// The match's presentation: the markers and effects in the pitch camera, then the panel,
// the prompts and the controlled player's lines in the HUD camera, and the cut-in banners
// in a camera of their own.
#include "match/match_hud.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "audio/sound_bank.h"
#include "audio/sound_slots.h"
#include "core/app.h"
#include "core/camera.h"
#include "core/kit/sprite.h"
#include "core/named_globals.h"
#include "core/page_file.h"
#include "core/text.h"
#include "data/characters.h"
#include "data/rosters.h"
#include "lan/lan_state.h"
#include "match/ball.h"
#include "match/footballer.h"
#include "match/match_camera.h"
#include "match/match_controls.h"
#include "match/match_load.h"
#include "match/match_state.h"
#include "match/skills.h"
#include "platform/clock.h"
#include "platform/gfx.h"

// Draws shadows, markers, effects, panels and banners by moving shared sprites about and redrawing
// them, so a position, scale or turn left in a sprite carries over to the next call. Animation
// mostly runs on counters stepped by calls, and several functions step theirs even when the frame
// is not rendered. DrawMatchHud sets the HUD camera and draws the gauge, the map and then its
// dots. The prompts set no camera but use HUD coordinates, so they need that camera in place. The
// cut-in banners switch to a camera of their own, and team B's call puts the HUD camera back.
uint8_t g_cutInNotify[2] = {0, 0};

namespace {
int32_t g_passMarkerFrame = 4, g_markerFrame = 0, g_duelPromptFrame = 0;
uint8_t g_skillEffectGrowing = 1;  // the shot's smoke is growing
uint8_t g_hudBlink = 1;            // the skill name's blink
int16_t g_hudBlinkCounter = 0;
// Indexed by side and carried from call to call; a trigger resets both values for its side.
float g_cutInSpeed[2] = {0.0f, 0.0f}, g_cutInAlpha[2] = {1.0f, 1.0f};
}  // namespace

VN_GLOBALS(VN_VAR(g_passMarkerFrame), VN_VAR(g_markerFrame), VN_VAR(g_duelPromptFrame),
           VN_VAR(g_skillEffectGrowing), VN_VAR(g_hudBlink), VN_VAR(g_hudBlinkCounter), VN_VAR(g_cutInSpeed),
           VN_VAR(g_cutInAlpha), VN_VAR(g_cutInNotify));

namespace {

constexpr float kPi = 3.1415927f, kHalfPi = 1.5707964f, kThreeHalfPi = 4.712389f;
constexpr uint32_t kBlack = 0xFF000000, kRed = 0xFFFF0000, kYellow = 0xFFFFFF00;
constexpr uint32_t kNameBlue = 0xFF3C8AFF, kHpFine = 0xFF3CCEFF, kMpFilling = 0xFFFF5061;
// A side's counter at or above this means no banner is running; a trigger sets it back to 0.
constexpr int32_t kBannerFrames = 80;

// For functions that must advance their state on a skipped frame and leave out just the drawing.
bool Drawn() { return !g_frameSkip.skipRender; }
// Gives null for an index out of range as well as for an empty slot, so callers may pass -1 but
// must test the result.
Footballer* P(int32_t i) { return i >= 0 && i < kFootballerCount ? g_footballers[i] : nullptr; }
Sprite* Ui(MatchUiSprite s) { return g_matchUiSprites[s]; }
Sprite* Fx(MatchEffectSprite s) { return g_matchEffectSprites[s]; }

// Switched off around emissive sprites so that scene lighting adds nothing to them, and back on
// afterwards. Switching on enables all six lights, whatever their state was before.
void Lights(bool on) {
    if (!g_device) return;
    for (int i = 0; i <= 5; ++i) g_device->LightEnable(i, on);
}

// A row of a fixed 20-byte table, terminated even when it fills its bytes.
const char* Row(const char (&row)[kNameBytes], char (&out)[kNameBytes + 1]) {
    const size_t n = strnlen(row, sizeof row);
    std::memcpy(out, row, n);
    out[n] = 0;
    return out;
}

// Black one pixel lower (and right, with `shiftRight`), then in colour.
void ShadowedArial(const char* text, int x, int y, uint32_t colour, bool shiftRight) {
    // The shadow goes first so that the coloured text covers it where they overlap.
    DrawTextArial16(text, x + (shiftRight ? 1 : 0), y + 1, kBlack);
    DrawTextArial16(text, x, y, colour);
}

// The shot effect's smoke scale when the match has no smoke sprite (it still has to end).
Vec3 g_spareSmokeScale{1.0f, 1.0f, 1.0f};

// One side's banner: its step (1 for team A sliding in from the left, -1 for team B from
// the right) and its sprite.
void AnimateCutIn(int side) {
    Sprite* banner = Ui(side == 0 ? kUiCutInBannerA : kUiCutInBannerB);
    const float dir = side == 0 ? 1.0f : -1.0f;
    // The banner's x lives in the sprite between calls, so nothing else may move this sprite while
    // a banner runs.
    float x = banner ? banner->GetPosition().x : 0.0f;
    int32_t& counter = g_cutIn.frameCounter[side];
    // The trigger is consumed here. One that arrives while a banner is running restarts it from
    // the edge.
    if (g_cutIn.trigger[side]) {
        g_cutInSpeed[side] = 0.4f;
        if (g_lanHost) g_cutInNotify[side] = 1;
        g_cutIn.trigger[side] = 0;
        x = -5.0f * dir;
        counter = 0;
        g_cutInAlpha[side] = 1.0f;
    }
    bool shown = false;
    if (counter < kBannerFrames) {
        counter += 1;
        shown = true;
        // For team A, steps 1 to 10 brake from 0.38 to 0.20 and bring x from -5 to -2.1. Steps 11
        // to 49 hold it there. Step 50 still brakes, at 0.18, and reaches -1.92; from then on the
        // speed grows by 0.01 a step and the banner runs off to the right. Team B mirrors this
        // through dir.
        if (counter <= 10 || counter >= 50) {
            // It brakes while still out at the side, then speeds on across.
            if (x * dir < -2.0f) g_cutInSpeed[side] -= 0.02f;
            else g_cutInSpeed[side] += 0.01f;
            x += g_cutInSpeed[side] * dir;
        }
        // Thirty steps, 51 to 80, take alpha from 1.0 down to about 0.1, and then the counter ends
        // the banner.
        if (counter > 50) g_cutInAlpha[side] -= 0.03f;
    }
    SetLookAtCamera(0.0f, 0.0f, 10.0f, 0.0f, 0.0f, 0.0f);
    SetSpriteStatesAlphaModulate();
    if (banner) {
        banner->SetPosition(x, 0.0f, 0.0f);
        banner->SetAlpha(g_cutInAlpha[side]);
    }
    // Each banner shows the shooter it was started for, whatever the other side fires since.
    const bool keeper = g_cutInShowsKeeper[side] != 0;
    const int32_t who = keeper ? (side == 0 ? kKeeperA : kKeeperB) : g_cutInShooter[side];
    const CharacterRecord* r = CharacterOf(who);
    // LoadCutInPictures passes over a player whose cutInPicture is -1 and leaves his texture slot
    // as it was, so this test also keeps an earlier match's picture off the screen.
    if (banner && Drawn() && shown && r && r->cutInPicture != -1 && g_device) {
        DepthTestOff overScene(g_device);
        // The banner sprite supplies just the shape: the player's picture is bound by hand, and
        // the draw must keep it.
        g_device->SetTexture(g_cutInPictures[who]);
        banner->DrawBlendedKeepTexture(g_device, false);
    }
    SetSpriteStatesColorModulate();
}

}  // namespace

int32_t HpPercent(int32_t hp, int32_t stamina) {
    // Worked in 64 bits so that neither product overflows. The division drops the fraction.
    const int64_t full = (int64_t)stamina * kHpPerStamina;
    if (full == 0) return 100;
    return (int32_t)((int64_t)hp * 100 / full);
}

// Exactly 51 per cent is still red; 52 is the first value in the fine colour.
uint32_t HpColour(int32_t percent) { return percent > 51 ? kHpFine : kRed; }
// Uses the same test as the skill name in DrawPlayerHud, so the number turns yellow when the name
// appears.
uint32_t MpColour(int32_t mp) { return mp == kFullMp ? kYellow : kMpFilling; }

// Eye and target share x 0 and y 100, so HUD sprites are placed around that point, and a more
// negative z is farther away.
void SetHudCamera() { SetLookAtCamera(0.0f, 100.0f, 10.0f, 0.0f, 100.0f, 0.0f); }

void DrawShadows() {
    SetSpriteStatesAlphaModulate();
    if (Sprite* shadow = Ui(kUiShadow)) {
        shadow->SetScale(2.0f, 2.0f, 2.0f);
        for (int32_t i = 0; i < kFootballerCount; ++i) {
            shadow->SetPosition(g_playerX[i], -1.5f, g_playerZ[i]);
            shadow->DrawBlended(g_device, false);
        }
    }
    if (Sprite* ballShadow = Ui(kUiBallShadow); ballShadow && g_ball) {
        const Vec3 b = g_ball->GetPosition();
        // The shadow ignores the ball's height and stays just above -5, the level at which
        // LoadPicture sets the pitch model.
        ballShadow->SetPosition(b.x, -4.8f, b.z);
        // A loose ball's shadow keeps the keyframe it last had under an owner.
        if (g_ball->GetOwner() >= 0) ballShadow->SetKeyframe((uint32_t)g_ball->GetFrame());
        ballShadow->SetScale(2.0f, 2.0f, 2.0f);
        ballShadow->DrawBlended(g_device, false);
    }
    SetSpriteStatesColorModulate();
}

void DrawControlArrow(int32_t player) {
    const Footballer* f = P(player);
    Sprite* arrow = Ui(kUiArrow);
    Sprite* glow = Ui(kUiArrowGlow);
    if (!f || !arrow || !glow) return;
    const Vec3 at = f->GetPosition();
    arrow->SetPosition(at.x, at.y, at.z);
    glow->SetPosition(at.x, at.y - 3.0f, at.z);
    // The turn accumulates in the sprite by 0.1 radian a call, about 63 calls for a full circle.
    Vec3 r = arrow->GetRotation();
    arrow->SetRotation(r.x, r.y + 0.1f, r.z);
    arrow->DrawBlended(g_device, false);
    Lights(false);
    glow->SetEmissive(1.0f, 1.0f, 1.0f);
    r = glow->GetRotation();
    glow->SetRotation(r.x, r.y + 0.1f, r.z);
    glow->DrawBlended(g_device, true);
    Lights(true);
}

void DrawEmotionIcon(int32_t i) {
    Sprite* icon = Ui(kUiEmotion);
    if (!icon || i < 0 || i >= kFootballerCount || g_emotion[i] < 0 || g_emotion[i] > 5) return;
    icon->SetPosition(g_playerX[i], 50.0f, g_playerZ[i]);
    icon->DrawBlendedFrame(g_device, false, g_emotion[i]);
}

void DrawEmotions() {
    for (int32_t i = 0; i < kFootballerCount; ++i) {
        if (g_emotion[i] < 0 || g_emotion[i] > 5) continue;
        // A timer of 100 shows the icon for 100 calls. The next call clears the emotion and
        // refills the timer for the one that follows.
        if (g_emotionTimer[i] > 0) {
            g_emotionTimer[i] -= 1;
            if (Drawn()) DrawEmotionIcon(i);
        } else {
            g_emotionTimer[i] = 100;
            g_emotion[i] = 6;  // none
        }
    }
}

void DrawPassTarget(int32_t passer) {
    const Footballer* from = P(passer);
    const Footballer* to = P(g_passTarget);
    Sprite* marker = Fx(kFxPassMarker);
    if (!from || !to || !marker) return;
    const Vec3 a = from->GetPosition(), b = to->GetPosition();
    // The arctangent covers just half a turn, so the sign of dx picks the other half. A receiver
    // straight along +x gives dx below 0 and a turn of half pi; one along -x gives three half pi.
    const float dx = a.x - b.x, dz = a.z - b.z;
    marker->SetPosition(a.x, a.y, a.z);
    // A receiver on the passer's very spot gives no direction (0 / 0): the marker keeps its own.
    if (dx != 0.0f || dz != 0.0f)
        marker->SetRotation(0.0f, (dx >= 0.0f ? kThreeHalfPi : kHalfPi) - std::atan(dz / dx), 0.0f);
    // Twelve calls make a cycle: counts 1 to 11 give frames 0 to 5, and the twelfth resets the
    // count and shows frame 0. The count stands still while there is no receiver.
    g_passMarkerFrame += 1;
    int frame = 0;
    if (g_passMarkerFrame < 12) frame = g_passMarkerFrame / 2;
    else g_passMarkerFrame = 0;
    marker->DrawBlendedFrame(g_device, false, frame);
}

void DrawActionEffect() {
    Lights(false);
    Sprite* smoke = Fx(kFxSmoke);
    const Footballer* actor = P(g_actionActor);
    const Vec3 at = actor ? actor->GetPosition() : Vec3{0.0f, 0.0f, 0.0f};
    if (smoke) {
        smoke->SetPosition(at.x, at.y, at.z);
        smoke->SetEmissive(1.0f, 1.0f, 1.0f);
    }
    Vec3 s = smoke ? smoke->GetScale() : g_spareSmokeScale;
    // From 1.0 the scale grows by 0.6 a call to 6.4 after nine calls, then needs nine more to
    // return to 1.0. The nineteenth call ends the effect. The 1.1 limit leaves room for rounding
    // in the repeated sums.
    if (s.x > 6.0f) g_skillEffectGrowing = 0;
    if (g_skillEffectGrowing) {
        s = {s.x + 0.6f, s.y + 0.6f, s.z + 0.6f};
    } else if (s.x < 1.1f) {
        g_skillEffectGrowing = 1;
        // These flags are cleared ahead of the drawing, so the last call draws the ring without
        // the smoke. The scale goes back to exactly 1 for the next effect.
        g_actionRunning = false;
        PlaySound(kSoundSparkle);
        g_specialActive = false;
        s = {1.0f, 1.0f, 1.0f};
    } else {
        s = {s.x - 0.6f, s.y - 0.6f, s.z - 0.6f};
    }
    if (smoke) smoke->SetScale(s.x, s.y, s.z);
    g_spareSmokeScale = s;
    // The scale has already moved on by now, so the effect ends on time even if frames are
    // skipped.
    if (Drawn() && g_device) {
        if (g_specialActive && smoke) {
            smoke->SetRotation(0.0f, 0.0f, 0.0f);
            // The first draw binds the effect's frame; the two turned copies, at 45 and 135
            // degrees, reuse that texture and must follow it.
            smoke->DrawBlendedFrame(g_device, true, g_actionEffect);
            smoke->SetRotation(0.0f, 0.785f, 0.0f);
            smoke->DrawBlendedKeepTexture(g_device, true);
            smoke->SetRotation(0.0f, 2.355f, 0.0f);
            smoke->DrawBlendedKeepTexture(g_device, true);
        }
        if (Sprite* ring = Fx(kFxShotRing)) {
            ring->SetEmissive(1.0f, 1.0f, 1.0f);
            ring->SetPosition(at.x, at.y, at.z);
            for (int k = 0; k < 10; ++k) {
                // Ten copies 0.628 radian apart fill a circle, and the clock term turns them
                // together at a pace that does not depend on the frame rate.
                ring->SetRotation(0.0f, (float)k * 0.628f + (float)TimeGetTime() / 150.0f, 0.0f);
                ring->DrawBlended(g_device, true);
            }
        }
    }
    Lights(true);
}

void PassGaugePosition(int32_t from, int32_t to, float* x) {
    const Footballer* a = P(from);
    const Footballer* b = P(to);
    // A missing footballer or a kick range of 0 leaves the ratio at 1, the far end, and avoids the
    // division. A distance of 30 with a range of 60 gives 0.5 and x -6; beyond the range x stays
    // at -4.
    float r = 1.0f;
    if (a && b && a->GetKickRange() > 0.0f) {
        const Vec3 p = a->GetPosition(), q = b->GetPosition();
        const float dx = p.x - q.x, dz = p.z - q.z;
        r = std::sqrt(dx * dx + dz * dz) / a->GetKickRange();
        if (r > 1.0f) r = 1.0f;
    }
    *x = 4.0f * r - 8.0f;
}

void DrawMatchHud() {
    SetHudCamera();
    Device* d = g_device;
    // Over the scene whatever stands close to the camera; the faces go over the gauge panel,
    // into which the pass gauge's small face reaches.
    DepthTestOff overScene(d);
    if (Sprite* frame = Ui(kUiGaugeFrame)) {
        frame->SetPosition(-14.0f, 85.0f, -39.0f);
        frame->DrawBlended(d, false);
    }
    if (Sprite* bar = Ui(kUiGaugeBar)) {
        // The bar grows from its left end.
        const float s = g_kickCharge > 0.0f ? g_kickCharge * 7.7f / 2.0f : 0.0f;
        bar->SetScale(g_kickCharge, 1.0f, 1.0f);
        // A charge of 0.5 moves the centre right by 0.5 * 7.7 / 2 = 1.925, to x -12.675.
        bar->SetPosition(-14.6f + s, 89.8f, -27.0f);
        bar->DrawBlended(d, false);
    }
    if (Sprite* face = Ui(kUiFacesA)) {
        face->SetPosition(-13.0f, 95.0f, -19.0f);
        // Team A's field players, 0 to 4, have a face frame by their own index; anyone else passes
        // -1.
        face->DrawBlendedFrame(d, false, g_controlled < 5 ? g_controlled : -1);
    }
    if (g_passTarget >= 0 && g_passTarget <= 10) {
        float x = 0.0f;
        PassGaugePosition(g_controlled, g_passTarget, &x);
        if (Sprite* small = Ui(kUiSmallFacesA)) {
            small->SetPosition(x, 95.0f, -11.0f);
            small->DrawBlendedFrame(d, false, g_passTarget < 5 ? g_passTarget : -1);
        }
    }
    // The panel must come before the dots: with the depth test off, the later draw covers the
    // earlier.
    DrawMinimapPanel();
    DrawMinimap();
}

void DrawMinimapPanel() {
    Device* d = g_device;
    DepthTestOff overScene(d);
    SetSpriteStatesAlphaModulate();
    if (Sprite* map = Ui(kUiMinimap)) {
        // Team A's half, then the same picture turned over for team B's.
        map->SetRotation(0.0f, 0.0f, 0.0f);
        map->SetPosition(-2.5f, 90.0f, -23.0f);
        map->SetAlpha(0.5f);
        map->DrawBlended(d, false);
        // This turn stays in the sprite, which is why the first half sets its rotation back to
        // zero on each call.
        map->SetRotation(kPi, kPi, 0.0f);
        map->SetPosition(2.5f, 90.0f, -23.0f);
        map->DrawBlendedKeepTexture(d, false);
    }
    SetSpriteStatesColorModulate();
}

void DrawMinimap() { DrawMinimapDots(g_controlled, false); }

void DrawMinimapDots(int32_t own, bool ownSideIsB) {
    Sprite* dot = Ui(kUiMapMarker);
    if (!dot) return;
    Device* d = g_device;
    // In drawing order over the map: the players, then the ball on top of whoever holds it.
    DepthTestOff overScene(d);
    // The pitch's length runs across the map, its width up and down.
    auto place = [&](Vec3 p, float depth) { dot->SetPosition(3.0f * p.z / 1000.0f, 86.5f + 1.5f * p.x / 500.0f + 7.0f, depth); };
    // This machine's side in one colour with its player marked; the other side's colour is
    // bound by its first dot and kept by the rest.
    const int32_t firstOther = ownSideIsB ? 0 : kKeeperA + 1;
    for (int32_t i = 0; i < kFootballerCount; ++i) {
        const Footballer* f = P(i);
        if (!f) continue;
        // A footballer at z 500 and x 250 lands at 1.5 across and 94.25 up.
        place(f->GetPosition(), -11.0f);
        // Each side's indices run without a gap, 0 to kKeeperA and then the rest, so the other
        // side's dots follow one another and can share one bound texture.
        const bool ownSide = ownSideIsB ? i > kKeeperA : i <= kKeeperA;
        if (ownSide) dot->DrawBlendedFrame(d, false, i == own ? 2 : 0);
        else if (i == firstOther) dot->DrawBlendedFrame(d, false, 1);
        else dot->DrawBlendedKeepTexture(d, false);
    }
    if (g_ball) {
        place(g_ball->GetPosition(), -11.1f);
        dot->DrawBlended(d, false);
    }
}

void DrawKeeperRestartPrompt() {
    // Stepped before the draw test so that the animation keeps its pace on skipped frames. Ten
    // counts share a frame: 0 to 9 show frame 0, 10 to 19 frame 1.
    if (g_markerFrame > 29) g_markerFrame = 0;
    else g_markerFrame += 1;
    Sprite* prompt = Fx(kFxKeeperPrompt);
    if (!prompt || !Drawn()) return;
    DepthTestOff overScene(g_device);
    prompt->SetPosition(6.0f, 96.0f, -7.0f);
    prompt->DrawBlendedFrame(g_device, false, g_markerFrame / 10);
}

void DrawDuelPrompt() {
    if (g_duelPromptFrame < 10) g_duelPromptFrame += 1;
    else g_duelPromptFrame = 0;
    Sprite* prompt = Fx(kFxDuelPrompt);
    if (!prompt || !Drawn()) return;
    DepthTestOff overScene(g_device);
    prompt->SetPosition(0.0f, 100.0f, -6.0f);
    prompt->DrawBlendedFrame(g_device, false, g_duelPromptFrame / 5);
}

void DrawControlledPlayerHud() { DrawPlayerHud(g_controlled); }

void DrawPlayerHud(int32_t player) {
    const Footballer* me = P(player);
    if (!me) return;
    // Shared by the player's name and the skill's name, so the first must be drawn before the
    // second is copied in.
    char buf[kNameBytes + 1];
    if (me->nameIndex >= 0 && me->nameIndex < kNameCount)
        ShadowedArial(Row(g_names[me->nameIndex], buf), 50, 345, kNameBlue, true);
    char number[16];
    const int32_t percent = HpPercent(me->hp, me->stamina);
    std::snprintf(number, sizeof number, "%d", percent);
    ShadowedArial(number, 110, 520, HpColour(percent), false);
    std::snprintf(number, sizeof number, "%d", me->mp / 100);
    ShadowedArial(number, 110, 540, MpColour(me->mp), false);
    g_hudBlinkCounter += 1;
    // Flips on every fourth call, and keeps running while no skill name is shown.
    if (g_hudBlinkCounter > 3) {
        g_hudBlinkCounter = 0;
        g_hudBlink = !g_hudBlink;
    }
    const CharacterRecord* r = CharacterOf(player);
    // The skill name appears just at full magic points, and the range test keeps a record without
    // a normal skill from indexing the table.
    if (me->mp == kFullMp && r && r->normalSkill >= 0 && r->normalSkill < kNoNormalSkill)
        ShadowedArial(Row(g_normalSkillNames[r->normalSkill], buf), 185, 530, g_hudBlink ? kRed : kYellow, true);
}

void AnimateTeamACutIn() { AnimateCutIn(0); }

void AnimateTeamBCutIn() {
    AnimateCutIn(1);
    SetHudCamera();  // for the special-save banner that follows
}

void DrawDebugStats() {
    char buf[kNameBytes + 1];
    char line[128];
    for (int32_t i = 0; i < kFootballerCount; ++i) {
        const Footballer* f = P(i);
        if (!f) continue;
        // Rows are 30 pixels apart, with 50 more between the sides: team A's last row is at 200,
        // team B's first at 280.
        const int y = 30 * i + (i <= kKeeperA ? 50 : 100);
        if (f->nameIndex >= 0 && f->nameIndex < kNameCount) DrawTextArial16(Row(g_names[f->nameIndex], buf), 50, y, kBlack);
        int32_t s[kStatCount];
        f->GetStats(s);
        std::snprintf(line, sizeof line, "%d  %d  %d  %d  %d  %d  %d  %d  %d", s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7],
                      s[8]);
        DrawTextArial16(line, 150, y, kRed);
    }
}
