// The rules of the six-a-side match: out of play and the set pieces, goals and the
// scorer, the kick-off, and the clock that hands the match to half time and full time.
#include "match/match_rules.h"

#include <cstdio>

#include "audio/sound_bank.h"
#include "audio/sound_slots.h"
#include "core/app.h"
#include "core/camera.h"
#include "core/helpers.h"
#include "core/kit/sprite.h"
#include "core/text.h"
#include "core/tokens.h"
#include "core/transition.h"
#include "data/rosters.h"
#include "lan/lan_state.h"
#include "match/ball.h"
#include "match/footballer.h"
#include "match/formation.h"
#include "match/match_camera.h"
#include "match/match_load.h"
#include "match/match_state.h"
#include "platform/gfx.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlue = 0xFF0000FF;

// Who touched the ball last: its holder, or the last kicker of a free ball (-1, nobody
// yet, counts as team A).
int32_t LastToucher() { return g_ball->IsFree() ? g_ball->lastKicker : g_ball->GetOwner(); }

float LimitToRestartBox(float v, float line, float spot) {
    if (v > line) return spot;
    if (v < -line) return -spot;
    return v;
}

// A free ball with nothing left of its flight.
void ResetBall() {
    g_ball->pickupLock = 0;
    g_ball->SetOwner(-1);
    g_ball->impact = 0;
    g_ball->speed = 0.0f;
    g_ball->verticalSpeed = 0.0f;
    g_ball->airborne = false;
}

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// The chapter's place in the story by its id (0: no chapter).
int ChapterPlace(int32_t teamBId) {
    static const int kPlaceById[10] = {0, 1, 8, 2, 3, 4, 5, 6, 7, 9};
    return teamBId >= 0 && teamBId <= 9 ? kPlaceById[teamBId] : 0;
}

bool Drawn() { return !g_frameSkip.skipRender; }

}  // namespace

int32_t HalfTimeDialogue(int32_t teamBId) {
    const int place = ChapterPlace(teamBId);
    return place ? ChapterScene(place, Scene::HalfTime) : 0;
}

int32_t PostMatchDialogue(int32_t teamBId) {
    const int place = ChapterPlace(teamBId);
    return place ? ChapterScene(place, Scene::AfterMatch) : 0;
}

void SetMatchHudCamera() { SetLookAtCamera(0.0f, 100.0f, 10.0f, 0.0f, 100.0f, 0.0f); }

void CheckBallOutOfPlay() {
    if (!g_ball) return;
    const Vec3 b = g_ball->GetPosition();
    // Over a side line: a throw-in for the other side.
    if (b.x > kSideLine || b.x < -kSideLine) {
        g_restart.pending = true;
        PlaySound(kSoundWhistle);
        RequestToken(kMatch);
        g_pendingToken = kLanMatchView;
        g_restart.lastToucher = LastToucher();
        g_restart.spotX = LimitToRestartBox(b.x, kSideLine, 450.0f);
        g_restart.spotZ = LimitToRestartBox(b.z, kEndLine, 950.0f);
        g_restart.taker = g_restart.lastToucher < 6 ? RandomRange(6, 10) : RandomRange(0, 4);
    }
    // Over an end line beside the goal (between the posts the goal test decides): a goal
    // kick or a corner. Tested whatever the side line found; its values win.
    if ((b.x >= -100.0f && b.x <= 100.0f) || (b.z >= -kEndLine && b.z <= kEndLine)) return;
    g_restart.pending = true;
    PlaySound(kSoundWhistle);
    g_restart.endLine = true;
    g_pendingToken = kLanMatchView;
    RequestToken(kMatch);
    g_restart.lastToucher = LastToucher();
    g_restart.spotX = b.x > 0.0f ? 450.0f : -450.0f;
    g_restart.spotZ = LimitToRestartBox(b.z, kEndLine, 950.0f);
    if (g_restart.lastToucher < 6)
        g_restart.taker = g_restart.spotZ == 950.0f ? kKeeperB : RandomRange(6, 10);
    else
        g_restart.taker = g_restart.spotZ == -950.0f ? kKeeperA : RandomRange(0, 4);
}

void PlaceSetPiece() {
    if (!g_ball) return;
    ResetBall();
    const int32_t taker = g_restart.taker;
    if (taker == kKeeperA)
        g_ball->SetPosition(0.0f, 0.0f, -980.0f);
    else if (taker == kKeeperB)
        g_ball->SetPosition(0.0f, 0.0f, 980.0f);
    else
        g_ball->SetPosition(g_restart.spotX, 0.0f, g_restart.spotZ);
    PlaceFormation();
    // A goal kick: the keeper stands within reach of the ball and takes it himself.
    if (taker == kKeeperA || taker == kKeeperB) return;
    if (taker < 0 || taker > 10 || !g_footballers[taker]) return;
    // The taker stands on the ball; his four field mates spread around the spot.
    g_footballers[taker]->SetPosition(g_restart.spotX, 0.0f, g_restart.spotZ);
    const int32_t first = taker <= 4 ? 0 : 6;
    const int32_t zLow = Clamp((int32_t)(g_restart.spotZ - 250.0f), -1000, 1000);
    const int32_t zHigh = Clamp((int32_t)(g_restart.spotZ + 250.0f), -1000, 1000);
    for (int32_t i = first; i < first + 5; ++i) {
        if (i == taker || !g_footballers[i]) continue;
        const int x = g_restart.spotX > 0.0f ? RandomRange(0, 480) : RandomRange(-480, 0);
        const int z = RandomRange(zLow, zHigh);
        g_footballers[i]->SetPosition((float)x, 0.0f, (float)z);
    }
}

void DrawOutSign() {
    Sprite* sign = g_matchUiSprites[kUiOutSign];
    if (!g_restart.pending || !sign) return;
    SetMatchHudCamera();
    DepthTestOff overScene(g_device);
    sign->SetPosition(0.0f, 100.0f, -4.0f);
    if (g_restart.endLine)
        sign->DrawBlendedFrame(g_device, false, 0);
    else
        sign->DrawBlended(g_device, false);
}

void CheckGoal() {
    if (!g_ball) return;
    const Vec3 b = g_ball->GetPosition();
    if (!(b.x > -89.0f && b.x < 89.0f && b.y < 100.0f)) return;
    const bool intoGoalA = b.z > -1080.0f && b.z < -1010.0f;
    const bool intoGoalB = b.z > 1010.0f && b.z < 1080.0f;
    if (!intoGoalA && !intoGoalB) return;
    (intoGoalA ? g_goals.teamB : g_goals.teamA) += 1;
    g_goalScored = true;
    // A keeper who last touched a free ball faced the shot in a duel: the shooter scored.
    g_scorer = g_ball->GetOwner();
    if (g_ball->IsFree()) {
        g_scorer = g_ball->lastKicker;
        if (g_scorer == kKeeperA || g_scorer == kKeeperB) g_scorer = g_duelShooter;
    }
    PlaySound(kSoundGoalCheer);
}

void GoalSceneInput() {
    if (!g_lanClient) {
        if (PressEdge(g_keyArmed[kArmEnter], g_keyDown[kKeyEnter])) {
            RequestToken(kMatch);
            g_goalScored = false;
        }
    } else if (!g_goalScored) {
        RequestToken(kLanMatchView);
    }
    NudgeDebugCamera(1.0f);
}

void ResetKickOff() {
    if (!g_ball) return;
    ResetBall();
    g_ball->SetPosition(0.0f, 0.0f, 0.0f);
    PlaceFormation();
}

void StoreHpMpToRecords() {
    int32_t hp[kFootballerCount], mp[kFootballerCount];
    for (int i = 0; i < kFootballerCount; ++i) {
        if (!g_footballers[i]) return;  // no match on the pitch: nothing to keep
        hp[i] = g_footballers[i]->hp;
        mp[i] = g_footballers[i]->mp;
    }
    StoreGaugesToRecords(hp, mp);
}

void DrawClockBar() {
    if (Sprite* panel = g_matchEffectSprites[kFxTitleBar]) {
        SetMatchHudCamera();
        DepthTestOff overScene(g_device);
        panel->SetPosition(0.0f, 111.0f, -20.0f);
        panel->DrawBlended(g_device, false);
    }
}

void DrawClockTexts() {
    char text[64];
    snprintf(text, sizeof text, "%d:%d", (int)g_clock.minutes, (int)g_clock.seconds);
    DrawTextCentered(text, 322, 16, kWhite, g_fonts[kFontArial40]);
    DrawTextLeft(g_clock.minutes < kHalfTimeMinute ? "1st" : "2nd", 194, 15, kBlue, g_fonts[kFontArial40]);
    snprintf(text, sizeof text, "%d - %d", (int)g_goals.teamA, (int)g_goals.teamB);
    DrawTextCentered(text, 149, 17, kWhite, g_fonts[kFontArial40]);
}

void UpdateMatchClock() {
    // The bar is drawn on undrawn frames too, where it shows nothing.
    DrawClockBar();
    if (!g_duel.active && !g_duel.frozen) {
        if (g_clock.frame >= kFramesPerGameSecond - 1) {
            g_clock.frame = 0;
            g_clock.seconds += 1;
        } else {
            g_clock.frame += 1;
        }
        if (g_clock.seconds > 59) {
            g_clock.seconds = 0;
            g_clock.minutes += 1;
        }
    }
    if (Drawn()) DrawClockTexts();

    if (g_firstHalf && !g_halfFlags.halfTime && g_clock.minutes >= kHalfTimeMinute) {
        g_halfFlags.halfTime = true;
        PlaySound(kSoundWhistle);
        if (g_chapterMatch && !g_exhibitionMatch) {
            if (const int32_t scene = HalfTimeDialogue(g_teamBId)) RequestToken(scene);
        }
        if (g_exhibitionMatch || g_friendlyMatch) RequestToken(kTeamSetup);
        if (g_lanHost) {
            RequestToken(kTeamSetup);
            g_pendingToken = kTeamSetup;
        }
        StoreHpMpToRecords();
    }
    if (!g_firstHalf && !g_halfFlags.halfTime && !g_halfFlags.fullTime && g_clock.minutes >= kFullTimeMinute) {
        g_halfFlags.fullTime = true;
        PlaySound(kSoundWhistle);
        RequestToken(kResultScreen);
        g_pendingToken = kResultScreen;
    }
}

void DrawMatchBillboard() {
    Sprite* bill = g_matchUiSprites[kUiBillboard];
    if (!bill) return;
    const bool halfTime = g_halfFlags.halfTime && g_firstHalf;
    const bool fullTime = g_halfFlags.fullTime && !g_firstHalf;
    if (!halfTime && !fullTime && !g_goalScored) return;
    SetMatchHudCamera();
    DepthTestOff overScene(g_device);
    bill->SetPosition(0.0f, 100.0f, -4.0f);
    if (halfTime) bill->DrawBlended(g_device, false);
    if (fullTime) bill->DrawBlendedFrame(g_device, false, 0);
    if (g_goalScored) bill->DrawBlendedFrame(g_device, false, 1);
}
