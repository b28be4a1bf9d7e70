// Drawing the stadium and the player figures of the match, the goal and result screens and
// the LAN client's view.
#include "match/stadium.h"

#include "core/app.h"
#include "core/kit/model.h"
#include "core/kit/sprite.h"
#include "core/tokens.h"
#include "data/rosters.h"
#include "match/footballer.h"
#include "match/match_load.h"

namespace {

// The single-precision values the boards were placed with.
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;

// Blended, never additive: the boards and nets have transparent holes, not glow.
void DrawOwn(Sprite* s) { s->DrawBlended(g_device, false); }
void DrawKept(Sprite* s) { s->DrawBlendedKeepTexture(g_device, false); }
void DrawSlot(Sprite* s, int slot) { s->DrawBlendedFrame(g_device, false, slot); }

void DrawModelAt(Model* m, float x, float y, float z) {
    if (!m) return;
    m->SetPosition(x, y, z);
    m->Draw(g_device);
}

// One advertising board: how it turns, where it stands and which picture it shows
// (-1 its own, -2 the one bound before, 0 or 1 an extra frame).
struct Board {
    float rotation, x, z;
    int texture;
};
constexpr int kOwn = -1, kKept = -2;
// clang-format off
constexpr Board kBoards[16] = {
    {-kHalfPi,  600.0f,     0.0f, kOwn},
    {-kHalfPi, -600.0f,   350.0f, kKept},
    {-kHalfPi, -600.0f,  -350.0f, kKept},
    {-kHalfPi,  600.0f,  -700.0f, kKept},
    {-kHalfPi,  600.0f,   700.0f, kKept},
    {-kPi,      350.0f, -1100.0f, kKept},
    {-kPi,     -350.0f,  1100.0f, kKept},
    {-kHalfPi, -600.0f,     0.0f, 0},
    {-kHalfPi,  600.0f,  -350.0f, kKept},
    {-kPi,        0.0f,  1100.0f, kKept},
    {-kPi,     -350.0f, -1100.0f, kKept},
    {-kPi,        0.0f, -1100.0f, 1},
    {-kPi,      350.0f,  1100.0f, kKept},
    {-kHalfPi,  600.0f,   350.0f, kKept},
    {-kHalfPi, -600.0f,   700.0f, kKept},
    {-kHalfPi, -600.0f,  -700.0f, kKept},
};
// clang-format on

void DrawBoards(Sprite* logo) {
    for (const Board& b : kBoards) {
        logo->SetRotation(0.0f, b.rotation, 0.0f);
        logo->SetPosition(b.x, 0.0f, b.z);
        if (b.texture == kOwn) DrawOwn(logo);
        else if (b.texture == kKept) DrawKept(logo);
        else DrawSlot(logo, b.texture);
    }
}

void DrawNets(Sprite* side, Sprite* top, float y) {
    if (side) {
        side->SetRotation(0.0f, 0.0f, 0.0f);
        side->SetPosition(0.0f, y, 0.0f);
        DrawOwn(side);
        side->SetPosition(-200.0f, y, 0.0f);
        DrawKept(side);
        side->SetRotation(0.0f, kPi, 0.0f);
        side->SetPosition(200.0f, y, 0.0f);
        DrawKept(side);
        side->SetPosition(0.0f, y, 0.0f);
        DrawKept(side);
    }
    if (top) {
        // The top nets keep the side net's texture.
        top->SetPosition(0.0f, y, 0.0f);
        top->SetRotation(0.0f, 0.0f, 0.0f);
        DrawKept(top);
        top->SetRotation(0.0f, kPi, 0.0f);
        DrawKept(top);
    }
}

// Team A's picture three times in team B's half, team B's in team A's.
void DrawTeamMarks(Sprite* marks, float y) {
    marks->SetPosition(0.0f, y, -500.0f);
    DrawSlot(marks, 0);
    marks->SetPosition(350.0f, y, 500.0f);
    DrawKept(marks);
    marks->SetPosition(-350.0f, y, 500.0f);
    DrawKept(marks);
    marks->SetPosition(0.0f, y, 500.0f);
    DrawSlot(marks, 1);
    marks->SetPosition(350.0f, y, -500.0f);
    DrawKept(marks);
    marks->SetPosition(-350.0f, y, -500.0f);
    DrawKept(marks);
}

}  // namespace

void DrawPlayerModels() {
    for (int i = 0; i < 12; ++i) {
        Footballer* f = g_footballers[i];
        if (!f) continue;
        // Team id 2 plays as wire figures.
        const int32_t team = i < 6 ? g_teamAId : g_teamBId;
        if (team == 2) f->DrawWireframe(g_device);
        else f->Draw(1, g_device);
    }
    if (Sprite* marker = g_matchUiSprites[kUiFreeBallMarker]) DrawOwn(marker);
}

void DrawStadiumSurroundings() {
    const StadiumArt& a = g_stadiumArt;
    DrawModelAt(a.pitch, 0.0f, -5.0f, 0.0f);
    DrawModelAt(a.sdout, 0.0f, -5.0f, 0.0f);
    if (a.outside1) {
        a.outside1->SetPosition(0.0f, -5.0f, 0.0f);
        DrawOwn(a.outside1);
        a.outside1->SetPosition(2000.0f, -5.0f, 0.0f);
        DrawKept(a.outside1);
    }
    if (a.outside2) {
        // Drawn with outside1's texture still bound.
        a.outside2->SetPosition(0.0f, -5.0f, 0.0f);
        DrawKept(a.outside2);
        a.outside2->SetPosition(0.0f, -5.0f, -2800.0f);
        DrawKept(a.outside2);
    }
    if (a.viewer) DrawOwn(a.viewer);  // where it was loaded
}

void DrawStadiumBoardsAndNets() {
    const StadiumArt& a = g_stadiumArt;
    if (a.logo) DrawBoards(a.logo);
    // The match lowers the pitch by 5; the goal and result screens stand it at 0.
    const bool inMatch = g_token == kMatch || g_token == kLanMatchView;
    const float netY = inMatch ? -5.0f : 0.0f;
    const float markY = inMatch ? -4.9f : 0.1f;
    DrawNets(a.sideNet, a.topNet, netY);
    if (a.goalMarks) {
        // Outside the match the marks are turned; in the match they keep that turn.
        if (!inMatch) {
            const Vec3 r = a.goalMarks->GetRotation();
            a.goalMarks->SetRotation(r.x, -kHalfPi, r.z);
        }
        DrawTeamMarks(a.goalMarks, markY);
    }
}
