// The goal screen (Token 12) and the circling camera and stadium it shares with the
// result screen.
#include "match/goal_screen.h"

#include <cmath>
#include <cstdio>

#include "audio/music.h"
#include "core/app.h"
#include "core/camera.h"
#include "core/kit/model.h"
#include "core/kit/sprite.h"
#include "core/named_globals.h"
#include "core/page_file.h"
#include "core/text.h"
#include "core/tokens.h"
#include "data/rosters.h"
#include "lan/lan_state.h"
#include "match/footballer.h"
#include "match/lan_match.h"
#include "match/match_load.h"
#include "match/match_rules.h"
#include "match/match_state.h"
#include "match/stadium.h"
#include "platform/gfx.h"

namespace {
// Draws one frame of the goal screen: the scorer in the stadium under a circling camera, with face
// panel, text boxes, clock, name and score laid over him. FrameGoal handles the connection, music
// and input first, then draws the scene before the panels, because DrawFacePanel replaces the
// orbit camera with the flat one the panels need. The orbit state lives in these variables, so a
// later screen takes the circle up where the last one left it.
float g_orbitAngle = 0.0f;   // +0.025 a frame; never reset
float g_orbitHeight = 5.0f;  // above the footballer's position
bool g_orbitRising = false;
}  // namespace

VN_GLOBALS(VN_VAR(g_orbitAngle), VN_VAR(g_orbitHeight), VN_VAR(g_orbitRising));

namespace {

constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kYellow = 0xFFFFFF00;
constexpr uint32_t kRed = 0xFFFF0000;

// Both keepers count with their own side: indices 0 to 5 look at team A's id, the others at team
// B's.
bool TeamPlaysInWireframe(int32_t footballer) { return (footballer <= kKeeperA ? g_teamAId : g_teamBId) == 2; }

// Reads row number row from a flat table of width-character rows, so row 3 of width 50 starts at
// character 150. An index outside the table gives an empty text instead of a stray read.
const char* Row(const char* rows, int width, int count, int32_t row) {
    return row >= 0 && row < count ? rows + row * width : "";
}

// The scorer's face first, then his team's other field players below it.
void DrawFacePanel(int32_t scorer) {
    // Set before the sprite check, since DrawTextBoxes relies on this camera even when the faces
    // are missing.
    SetMatchHudCamera();
    const bool teamB = scorer >= kKeeperA;
    Sprite* faces = g_matchUiSprites[teamB ? kUiFacesB : kUiFacesA];
    if (!faces) return;
    DepthTestOff overScene(g_device);
    const int32_t first = teamB ? 6 : 0;
    faces->SetPosition(5.0f, 108.0f, -16.0f);
    faces->DrawBlendedFrame(g_device, false, scorer - first);
    int n = 0;
    // For scorer 8 of team B the large face is frame 2, and players 6, 7, 9 and 10 follow at
    // heights 108, 103, 98 and 93. n counts the faces drawn, not the players, so skipping the
    // scorer leaves no gap.
    for (int32_t j = first; j < first + 5; ++j) {
        if (j == scorer) continue;
        faces->SetPosition(-11.0f, 108.0f - 5.0f * (float)n++, -16.0f);
        faces->DrawBlendedFrame(g_device, false, j - first);
    }
}

// One box stands on the right and four are stacked on the left at heights 106, 102, 98 and 94.
void DrawTextBoxes() {
    Sprite* box = g_matchUiSprites[kUiDuelBox];
    if (!box) return;
    DepthTestOff overScene(g_device);
    box->SetPosition(8.0f, 106.0f, -11.0f);
    box->DrawBlended(g_device, false);
    for (int k = 0; k < 4; ++k) {
        box->SetPosition(-5.0f, 106.0f - 4.0f * (float)k, -11.0f);
        box->DrawBlendedKeepTexture(g_device, false);
    }
}

}  // namespace

void UpdateOrbitCamera(int32_t footballer) {
    if (footballer < 0 || footballer >= kFootballerCount || !g_footballers[footballer]) return;
    const Vec3 p = g_footballers[footballer]->GetPosition();
    g_orbitHeight += g_orbitRising ? 0.3f : -0.3f;
    // The limits are tested after the step, so the height overshoots slightly before turning: the
    // very first call goes from 5 to 4.7 and then starts the climb to 50, which takes about 150
    // frames.
    if (g_orbitHeight > 50.0f) g_orbitRising = false;
    if (g_orbitHeight < 5.0f) g_orbitRising = true;
    g_orbitAngle += 0.025f;
    SetLookAtCamera(p.x - 100.0f * std::sin(g_orbitAngle), p.y + g_orbitHeight,
                    p.z + 100.0f * std::cos(g_orbitAngle), p.x, p.y + 20.0f, p.z);
}

// Each piece is checked on its own, so missing art leaves a gap and the rest is still drawn. The
// two outside sprites are each drawn twice, moved in between, and keep their last position.
void DrawScreenStadium() {
    Device* d = g_device;
    StadiumArt& a = g_stadiumArt;
    if (a.pitch) {
        a.pitch->SetPosition(0.0f, 0.0f, 0.0f);
        a.pitch->Draw(d);
    }
    if (a.sdout) {
        a.sdout->SetPosition(0.0f, -5.0f, 0.0f);
        a.sdout->Draw(d);
    }
    if (a.outside1) {
        a.outside1->SetPosition(0.0f, -5.0f, 0.0f);
        a.outside1->DrawBlended(d, false);
        a.outside1->SetPosition(2000.0f, -5.0f, 0.0f);
        a.outside1->DrawBlendedKeepTexture(d, false);
    }
    if (a.outside2) {
        a.outside2->SetPosition(0.0f, -5.0f, 0.0f);
        a.outside2->DrawBlendedKeepTexture(d, false);
        a.outside2->SetPosition(0.0f, -5.0f, -2800.0f);
        a.outside2->DrawBlendedKeepTexture(d, false);
    }
    if (a.viewer) a.viewer->DrawBlended(d, false);
    DrawStadiumBoardsAndNets();
}

void DrawScreenFigure(int32_t footballer) {
    if (footballer < 0 || footballer >= kFootballerCount || !g_footballers[footballer]) return;
    if (TeamPlaysInWireframe(footballer))
        g_footballers[footballer]->DrawWireframe(g_device);
    else
        g_footballers[footballer]->Draw(1, g_device);
}

void FrameGoal() {
    LeaveIfPeerGone();
    ApplyHeldHostToken();
    StopAllMusic();
    // No input is taken during a fade.
    if (!g_fading) GoalSceneInput();
    // Reset every frame so that no cut-in stays triggered or half played while this screen is up.
    g_cutIn.trigger[0] = g_cutIn.trigger[1] = 0;
    g_cutIn.frameCounter[0] = g_cutIn.frameCounter[1] = kCutInIdle;

    Device* d = g_device;
    d->Clear(0xFF78DDFF, 1.0f, 0);
    d->BeginScene();
    // This writes the shared value, while the range check below changes only the local copy.
    if (g_scorer == -1) g_scorer = 0;
    // A scorer outside the twelve (never credited by the rules) shows the first player.
    const int32_t scorer = g_scorer >= 0 && g_scorer < kFootballerCount ? g_scorer : 0;
    UpdateOrbitCamera(scorer);
    DrawScreenStadium();
    DrawScreenFigure(scorer);

    DrawFacePanel(scorer);
    DrawTextBoxes();
    DrawTextTyped(Row(&g_pageWords[0][0], 50, 6, g_goalLine), 621, 84, kBlack);
    // Screen heights of the four lines; a roll outside 0 to 19 leaves its line empty.
    const int rows[4] = {84, 222, 360, 502};
    for (int k = 0; k < 4; ++k)
        DrawTextTyped(Row(&g_pageLines[0][0], 50, 20, g_goalSceneRolls[k]), 178, rows[k], kBlack);

    char text[64];
    snprintf(text, sizeof text, "Time %d : %d", (int)g_clock.minutes, (int)g_clock.seconds);
    DrawTextCenteredOutlined(text, 367, 271, kWhite, g_fonts[kFontArial40]);
    const Footballer* f = g_footballers[scorer];
    // An empty player slot gives -1, which the range check below turns into an empty name.
    const int32_t name = f ? f->nameIndex : -1;
    DrawTextCenteredOutlined(name >= 0 && name < kNameCount ? g_names[name] : "", 367, 321, kYellow, g_fonts[kFontArial40]);
    snprintf(text, sizeof text, "%d - %d", (int)g_goals.teamA, (int)g_goals.teamB);
    DrawTextCenteredOutlined(text, 360, 413, kRed, g_fonts[kFontArial40]);
    if (g_lanHost) SendMatchSnapshot();
    FinishFrame(0xFF00FFFF);
}
