// The host lobby and the join lobby, with the line-up and lobby-state messages they trade.
#include "lan_screens/lan_lobby.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "audio/music.h"
#include "audio/sound_bank.h"
#include "audio/sound_slots.h"
#include "core/app.h"
#include "core/camera.h"
#include "core/helpers.h"
#include "core/kit/colour_keys.h"
#include "core/kit/sprite.h"
#include "core/named_globals.h"
#include "core/screen_kit.h"
#include "core/text.h"
#include "core/tokens.h"
#include "core/transition.h"
#include "data/characters.h"
#include "data/profile.h"
#include "data/rosters.h"
#include "frontend/team_select.h"
#include "frontend/team_setup.h"
#include "lan/lan_messages.h"
#include "lan/lan_net.h"
#include "platform/gfx.h"

int32_t g_lanPeerLineup[10] = {};

namespace {
int32_t g_lobbyHover = 0;       // host lobby button last hovered: 0 start, 1 back
bool g_ownPanelOpen[2] = {};    // host lobby: own line-up panel, peer's line-up panel
float g_panelAlpha[2] = {};     // their fades, 0 to 1
int32_t g_lobbyBlinkAlpha = 0;  // 0, 15, ..., 255, 0, ...

// The lobbies' own sheets (the background, the box and the cancel button are shared with
// team select and team setup).
Sprite* g_lobbyTeamMarks = nullptr;   // "ui\teammark.zef": slot 0 the host's mark, 1 the client's
Sprite* g_lobbyButtons = nullptr;     // "tk401sel": start and back
Sprite* g_panelButton = nullptr;      // "ui\tk401_list.zef"
Sprite* g_panelBackground = nullptr;  // "ui\tk401_listBG.zef"
Sprite* g_hostRowPlate = nullptr;     // "UI/emuhost.zef"
Sprite* g_joinButton = nullptr;       // "UI/join.zef"
Sprite* g_refreshButton = nullptr;    // "UI/reflash.zef"
}  // namespace

VN_GLOBALS(VN_VAR(g_lanPeerLineup), VN_VAR(g_lobbyHover), VN_VAR(g_ownPanelOpen), VN_VAR(g_panelAlpha),
           VN_VAR(g_lobbyBlinkAlpha), VN_VAR(g_lobbyTeamMarks), VN_VAR(g_lobbyButtons), VN_VAR(g_panelButton),
           VN_VAR(g_panelBackground), VN_VAR(g_hostRowPlate), VN_VAR(g_joinButton), VN_VAR(g_refreshButton));

namespace {

constexpr int kLobbyTrack = 12;
constexpr int kOwnTexture = kSpriteExtraSlots;  // no slot: the sheet's own picture
constexpr float kHalfPi = 1.57079633f;
constexpr float kPanelFadeStep = 0.05f;

// Until the client's first line-up arrives, the host shows this one for the peer.
constexpr int32_t kStandInPeerLineup[10] = {20, 21, 60, 61, 62, 70, 71, 72, 81, 82};

// Mouse rectangles: left, right, top, bottom, strictly inside.
struct Rect {
    int left, right, top, bottom;
};
bool MouseIn(const Rect& r) { return IsMouseInRect(r.left, r.right, r.top, r.bottom); }
constexpr Rect kStartButton = {225, 574, 459, 503};
constexpr Rect kBackButton = {225, 574, 527, 571};
constexpr Rect kOwnPanelButton = {63, 193, 464, 498};
constexpr Rect kPeerPanelButton = {607, 737, 464, 498};
constexpr Rect kRefreshButton = {639, 780, 541, 578};
constexpr Rect kCancelButton = {18, 160, 542, 578};
constexpr Rect JoinButtonOfRow(int i) { return {567, 696, 333 + 52 * i, 370 + 52 * i}; }

bool TwoPlayers() { return g_lanPlayerCount >= 2; }

// The art that carries text comes from the running set's folder.
std::string SetFolder(const char* traditional, const char* simplified) {
    return g_big5FileSet ? traditional : simplified;
}

void MakeLobbyTeamMarks() {
    if (g_lobbyTeamMarks) return;
    MakeSheet(g_lobbyTeamMarks, "ui\\teammark.zef", kArtKey);
    g_lobbyTeamMarks->LoadExtraTexture(g_device, "ui/team3.dds", 0, kMarkKey);
    g_lobbyTeamMarks->LoadExtraTexture(g_device, "ui/team10.dds", 1, kMarkKey);
}

void MakeSharedLobbyArt() {
    MakeSheet(g_teamSelectBg, "ui\\tk2bg.zef", kGreenKey)->SetPosition(0.0f, 0.0f, -94.0f);
    MakeLobbyTeamMarks();
    MakeSheet(g_panelBackground, "ui\\tk401_listBG.zef", kGreenKey);
}

// A line-up entry's name; an entry naming no character shows nothing.
const char* LineupName(int32_t entry) {
    if (entry < 0 || entry >= kCharacterCount) return "";
    const int32_t name = g_characters[entry].nameIndex;
    if (name < 0 || name >= kNameCount) return "";
    return g_names[name];
}

void DrawNames(const int32_t lineup[10], int x, int y) {
    for (int i = 0; i < 10; ++i) {
        const char* name = LineupName(lineup[i]);
        DrawTextLeft(name, x + 1, y + 1 + 30 * i, 0xFF000000, g_fonts[kFontText16]);
        DrawTextLeft(name, x, y + 30 * i, 0xFFFFFFFF, g_fonts[kFontText16]);
    }
}

void AdvanceBlink() { g_lobbyBlinkAlpha = g_lobbyBlinkAlpha > 254 ? 0 : g_lobbyBlinkAlpha + 15; }

uint32_t WithAlpha(uint32_t colour, int32_t alpha) {
    return (colour & 0x00FFFFFFu) | ((uint32_t)std::clamp(alpha, 0, 255) << 24);
}

// The texts drawn by the lobbies, made in the running set when a lobby loads.
struct LobbyTexts {
    std::string waiting, rowFull, rowEmpty, waitingStatus, playingStatus, summary, joined;
};
LobbyTexts g_texts;

void MakeLobbyTexts() {
    g_texts.waiting = LanguageText("等待其他玩家加入......", "等待其他玩家加入......");
    g_texts.rowFull = LanguageText("对战局 %d        局号(ID)= %d  ", "對戰局 %d        局號(ID)= %d  ");
    g_texts.rowEmpty = LanguageText("对战局 %d        局号(ID)= ---------------- ",
                                    "對戰局 %d        局號(ID)= ---------------- ");
    g_texts.waitingStatus = LanguageText("等待中", "等待中");
    g_texts.playingStatus = LanguageText("对战中", "對戰中");
    g_texts.summary = LanguageText("线上已开启%d局,侦测到%d局可加入...", "線上已開啟%d局,偵測到%d局可加入...");
    g_texts.joined = LanguageText("入局成功,等待对战开始...", "入局成功,等待對戰開始...");
}

void DrawAt(Sprite* s, float x, float y, float z, int slot) {
    if (!s) return;
    s->SetPosition(x, y, z);
    s->DrawBlendedFrame(g_device, false, slot);
}

void DrawPanelBackground(float x, float y, float z, float scaleX, float alpha) {
    if (!g_panelBackground) return;
    g_panelBackground->SetRotation(0.0f, 0.0f, kHalfPi);
    g_panelBackground->SetScale(scaleX, 1.0f, 1.0f);
    g_panelBackground->SetAlpha(alpha);
    DrawAt(g_panelBackground, x, y, z, kOwnTexture);
}

// A button drawn at full alpha under the cursor, half otherwise.
void DrawHoverButton(Sprite* s, float x, float y, float z, const Rect& r, int slot = kOwnTexture) {
    if (!s) return;
    s->SetAlpha(MouseIn(r) ? 1.0f : 0.5f);
    DrawAt(s, x, y, z, slot);
}

void FrameStart(uint32_t clearColour) {
    Device* d = g_device;
    d->Clear(clearColour, 1.0f, 0);
    d->BeginScene();
    d->SetAmbient(0xFF000000);
    d->SetMipFilter(TexFilter::None);
    SetSpriteStatesColorModulate();
    SetOverlayCamera();
}

}  // namespace

// ---- messages ----

void SendLineup() {
    LineupMessage m{};
    std::copy(g_lanOwnLineup, g_lanOwnLineup + kLanLineupSize, m.lineup);
    uint8_t bytes[kLineupMessageBytes];
    EncodeLineupMessage(m, bytes);
    LanSend(bytes, sizeof bytes);
}

void ReceiveLineup(const uint8_t* payload, size_t size) {
    LineupMessage m;
    if (!AcceptLineupMessage(payload, size, m)) return;
    std::copy(m.lineup, m.lineup + kLanLineupSize, g_lanPeerLineup);
}

void SendLobbyState() {
    LobbyStateMessage m{};
    m.start = g_fading && g_nextToken == kTeamSetup ? 1 : 0;
    std::copy(g_lanOwnLineup, g_lanOwnLineup + kLanLineupSize, m.lineup);
    uint8_t bytes[kLobbyStateMessageBytes];
    EncodeLobbyStateMessage(m, bytes);
    LanSend(bytes, sizeof bytes);
}

void ReceiveLobbyState(const uint8_t* payload, size_t size) {
    LobbyStateMessage m;
    if (!AcceptLobbyStateMessage(payload, size, m)) return;
    std::copy(m.lineup, m.lineup + kLanLineupSize, g_lanPeerLineup);
    // The host's start is followed unless this lobby is already on its way somewhere (its
    // own cancel): a fade-in or the switch itself is never given a new target.
    if (m.start && !g_fading) RequestToken(kTeamSetup);
}

// ---- host lobby ----

void LoadHostLobby() {
    g_lanPlayerCount = 0;
    LanHost();
    g_ownPanelOpen[0] = g_ownPanelOpen[1] = false;
    g_panelAlpha[0] = g_panelAlpha[1] = 0.0f;
    MakeSharedLobbyArt();
    if (!g_lobbyButtons) {
        const std::string sheet = SetFolder("ui\\tk401sel.zef", "gbui\\tk401sel.zef");
        const std::string pictures = SetFolder("ui/", "gbui/");
        MakeSheet(g_lobbyButtons, sheet.c_str(), kArtKey);
        const char* const files[3] = {"tk401sel11.bmp", "tk401sel2.bmp", "tk401sel22.bmp"};
        for (int k = 0; k < 3; ++k)
            g_lobbyButtons->LoadExtraTexture(g_device, (pictures + files[k]).c_str(), k, kArtKey);
    }
    MakeSheet(g_teamBoxSprite, "ui\\tk2box1.zef", kGreenKey);
    if (!g_panelButton) {
        MakeSheet(g_panelButton, "ui\\tk401_list.zef", kGreenKey);
        g_panelButton->LoadExtraTexture(g_device, "ui/tk401_list2.dds", 0, kGreenKey);
    }
    MakeLobbyTexts();
    LoadCurrentProfile();
    std::copy(kStandInPeerLineup, kStandInPeerLineup + 10, g_lanPeerLineup);
}

void UnloadHostLobby() {
    FreeSheets({&g_teamSelectBg, &g_lobbyTeamMarks, &g_lobbyButtons, &g_teamBoxSprite, &g_panelButton,
                &g_panelBackground});
}

void UpdateHostLobbyInput() {
    NudgeDebugCamera(1.0f);
    const bool back = PressEdge(g_keyArmed[kArmBackspace], g_keyDown[kKeyBackspace]);
    if (PressEdge(g_rightClickArmed, g_rightButton) || back) RequestToken(kLanMenu);

    const int before = g_lobbyHover;
    if (TwoPlayers() && MouseIn(kStartButton)) g_lobbyHover = 0;
    if (MouseIn(kBackButton)) g_lobbyHover = 1;
    if (g_lobbyHover != before) PlaySound(kSoundTick);

    if (PressEdge(g_leftClickArmed, g_leftButton)) {
        if (MouseIn(kOwnPanelButton)) g_ownPanelOpen[0] = !g_ownPanelOpen[0];
        if (TwoPlayers() && MouseIn(kPeerPanelButton)) g_ownPanelOpen[1] = !g_ownPanelOpen[1];
        if (MouseIn(kBackButton)) RequestToken(kLanMenu);
        if (TwoPlayers() && MouseIn(kStartButton)) RequestToken(kTeamSetup);
    }
    if (!TwoPlayers()) g_ownPanelOpen[1] = false;
}

void FadeLineupPanels() {
    for (int p = 0; p < 2; ++p) {
        if (g_ownPanelOpen[p]) {
            g_panelAlpha[p] += kPanelFadeStep;
            if (g_panelAlpha[p] >= 1.0f) g_panelAlpha[p] = 1.0f;
        } else if (g_panelAlpha[p] > 0.0f) {
            g_panelAlpha[p] -= kPanelFadeStep;
            if (g_panelAlpha[p] < 0.0f) g_panelAlpha[p] = 0.0f;
        } else {
            g_panelAlpha[p] = 0.0f;
        }
    }
}

void DrawHostLobby() {
    Device* d = g_device;
    const bool two = TwoPlayers();
    DrawAt(g_lobbyTeamMarks, -4.0f, 0.0f, 36.0f, 0);
    DrawAt(g_lobbyTeamMarks, 4.0f, 0.0f, 36.0f, two ? 1 : kOwnTexture);
    if (two) DrawAt(g_lobbyButtons, 0.0f, -4.0f, 34.0f, g_lobbyHover == 0 ? kOwnTexture : 0);
    DrawAt(g_lobbyButtons, 0.0f, -5.5f, 34.0f, g_lobbyHover == 1 ? 1 : 2);

    SetSpriteStatesAlphaModulate();
    d->SetDepthTest(false);
    DrawPanelBackground(-2.0f, 0.0f, 43.0f, 1.0f, g_panelAlpha[0]);
    DrawPanelBackground(2.0f, 0.0f, 43.0f, 1.0f, g_panelAlpha[1]);
    d->SetDepthTest(true);
    DrawHoverButton(g_panelButton, -6.0f, -4.0f, 34.0f, kOwnPanelButton, g_ownPanelOpen[0] ? 0 : kOwnTexture);
    if (two) DrawHoverButton(g_panelButton, 6.0f, -4.0f, 34.0f, kPeerPanelButton, g_ownPanelOpen[1] ? 0 : kOwnTexture);
    SetSpriteStatesColorModulate();
}

void FrameHostLobby() {
    PlayMusicTrack(kLobbyTrack, true);
    if (!g_fading) UpdateHostLobbyInput();
    FrameStart(0xFF000000);
    Device* d = g_device;
    if (g_teamSelectBg) {
        d->SetDepthTest(false);
        g_teamSelectBg->DrawBlended(d, false);
        d->SetDepthTest(true);
    }
    FadeLineupPanels();
    DrawHostLobby();
    DrawWireframeBox();
    DrawTextCentered("V.S.", 165, 315, 0xFF000000, g_fonts[kFontArial40]);
    DrawTextCentered("V.S.", 164, 314, 0xFFFFFFFF, g_fonts[kFontArial40]);
    DrawTextCentered("HOST", -139, 26, 0xFF000000, g_fonts[kFontArial40]);
    DrawTextCentered("HOST", -140, 25, 0xFFFFFFFF, g_fonts[kFontArial40]);
    if (!TwoPlayers()) {
        AdvanceBlink();
        DrawTextLeft(g_texts.waiting.c_str(), 538, 40, WithAlpha(0xFF000000, g_lobbyBlinkAlpha), g_fonts[kFontText16]);
        DrawTextLeft(g_texts.waiting.c_str(), 537, 39, WithAlpha(0xFFFFFFFF, g_lobbyBlinkAlpha), g_fonts[kFontText16]);
    }
    // Names show only once a panel has fully faded in.
    if (g_ownPanelOpen[0] && g_panelAlpha[0] == 1.0f) DrawNames(g_lanOwnLineup, 170, 150);
    if (g_ownPanelOpen[1] && g_panelAlpha[1] == 1.0f) DrawNames(g_lanPeerLineup, 580, 150);
    if (TwoPlayers()) SendLobbyState();
    FinishFrame(0xFF8080FF);
}

// ---- join lobby ----

void LoadJoinLobby() {
    g_lanConnected = false;
    g_lanPlayerCount = 0;
    LoadCurrentProfile();
    ClearHostList();
    LanEnumHosts();
    MakeSharedLobbyArt();
    if (!g_hostRowPlate) {
        MakeSheet(g_hostRowPlate, "UI/emuhost.zef", kArtKey);
        g_hostRowPlate->LoadExtraTexture(g_device, "UI/emuhost2.bmp", 0, kArtKey);
    }
    MakeSheet(g_joinButton, "UI/join.zef", kRedKey);
    MakeSheet(g_refreshButton, "UI/reflash.zef", kRedKey);
    MakeSheet(g_cancelButtonSprite, "UI/cancel.zef", kRedKey);
    for (bool& r : g_joinRequests) r = false;
    MakeLobbyTexts();
    LoadCurrentProfile();
}

void UnloadJoinLobby() {
    FreeSheets({&g_hostRowPlate, &g_joinButton, &g_refreshButton, &g_cancelButtonSprite, &g_teamSelectBg,
                &g_lobbyTeamMarks, &g_panelBackground});
}

void UpdateJoinLobbyInput() {
    NudgeDebugCamera(1.0f);
    if (PressEdge(g_keyArmed[kArmBackspace], g_keyDown[kKeyBackspace])) RequestToken(kLanMenu);
    if (PressEdge(g_rightClickArmed, g_rightButton) && !g_lanConnected) RequestToken(kLanMenu);

    if (g_leftButton) {
        if (!g_lanConnected) {
            if (g_leftClickArmed && MouseIn(kRefreshButton)) {
                g_leftClickArmed = 0;
                ClearHostList();
            }
            for (int i = 0; i < kLanHostRows; ++i) {
                if (g_hostPlayers[i] == 1 && MouseIn(JoinButtonOfRow(i))) {
                    g_joinRequests[i] = true;
                    g_leftClickArmed = 0;
                }
            }
        } else if (g_leftClickArmed && MouseIn(kCancelButton)) {
            g_leftClickArmed = 0;
            g_rightClickArmed = 0;
            RequestToken(kLanMenu);
            return;
        }
    }
    // Set again every frame: a refresh held down empties the list in every frame it is held.
    g_leftClickArmed = 1;
}

void DrawJoinLobby() {
    Device* d = g_device;
    SetSpriteStatesAlphaModulate();
    d->SetDepthTest(false);
    if (g_teamSelectBg) g_teamSelectBg->DrawBlended(d, false);
    DrawPanelBackground(1.8f, 1.5f, 42.0f, 0.9f, 1.0f);
    if (g_lanConnected) DrawPanelBackground(-1.35f, 1.5f, 42.0f, 0.9f, 1.0f);
    d->SetDepthTest(true);
    for (int i = 0; i < kLanHostRows; ++i) {
        if (g_hostRowPlate) g_hostRowPlate->SetAlpha(1.0f);
        DrawAt(g_hostRowPlate, -1.0f, -1.0f - (float)i, 36.0f, i % 2 == 1 ? 0 : kOwnTexture);
    }
    if (!g_lanConnected) {
        for (int i = 0; i < kLanHostRows; ++i)
            if (g_hostPlayers[i] == 1)
                DrawHoverButton(g_joinButton, 4.5f, -1.0f - (float)i, 36.0f, JoinButtonOfRow(i));
        DrawHoverButton(g_refreshButton, 6.0f, -5.0f, 36.0f, kRefreshButton);
    } else {
        DrawHoverButton(g_cancelButtonSprite, -6.0f, -5.0f, 36.0f, kCancelButton);
    }
    if (g_lobbyTeamMarks) g_lobbyTeamMarks->SetAlpha(1.0f);
    DrawAt(g_lobbyTeamMarks, 6.0f, 3.0f, 34.0f, 1);
    DrawAt(g_lobbyTeamMarks, -6.0f, 3.0f, 34.0f, g_lanConnected ? 0 : kOwnTexture);
}

size_t FormatHostRow(char* out, size_t size, int row) {
    if (size == 0) return 0;
    int n;
    if (row >= 0 && row < kLanHostRows && g_hostPlayers[row] != 0)
        n = std::snprintf(out, size, g_texts.rowFull.c_str(), row + 1, (int32_t)g_hostInstances[row]);
    else
        n = std::snprintf(out, size, g_texts.rowEmpty.c_str(), row + 1);
    return n < 0 ? 0 : std::min((size_t)n, size - 1);
}

size_t FormatHostStatus(char* out, size_t size, int row) {
    if (size == 0) return 0;
    out[0] = 0;
    if (row < 0 || row >= kLanHostRows || g_hostPlayers[row] == 0) return 0;
    const std::string& s = g_hostPlayers[row] == 1 ? g_texts.waitingStatus : g_texts.playingStatus;
    const int n = std::snprintf(out, size, "%s", s.c_str());
    return n < 0 ? 0 : std::min((size_t)n, size - 1);
}

size_t FormatJoinSummary(char* out, size_t size) {
    if (size == 0) return 0;
    int n;
    if (g_lanConnected) {
        n = std::snprintf(out, size, "%s", g_texts.joined.c_str());
    } else {
        int joinable = 0;
        for (int i = 0; i < kLanHostRows; ++i) joinable += g_hostPlayers[i] == 1;
        n = std::snprintf(out, size, g_texts.summary.c_str(), (int)g_hostCount, joinable);
    }
    return n < 0 ? 0 : std::min((size_t)n, size - 1);
}

void DrawHostList() {
    Font* font = g_fonts[kFontText16];
    char line[128];
    for (int i = 0; i < kLanHostRows; ++i) {
        FormatHostRow(line, sizeof line, i);
        DrawTextLeft(line, 163, 344 + 52 * i, 0xFF000000, font);
        DrawTextLeft(line, 162, 343 + 52 * i, 0xFFFF0000, font);
        if (FormatHostStatus(line, sizeof line, i) > 0) {
            DrawTextLeft(line, 486, 344 + 52 * i, 0xFF000000, font);
            DrawTextLeft(line, 485, 343 + 52 * i, 0xFFFFFFFF, font);
        }
    }
    int32_t alpha = 255;
    if (g_lanConnected) {
        AdvanceBlink();
        alpha = g_lobbyBlinkAlpha;
    }
    FormatJoinSummary(line, sizeof line);
    DrawTextLeft(line, 289, 559, WithAlpha(0xFF000000, alpha), font);
    DrawTextLeft(line, 288, 558, WithAlpha(0xFFFFFFFF, alpha), font);
    DrawNames(g_lanOwnLineup, 532, 20);
    if (g_lanConnected) DrawNames(g_lanPeerLineup, 247, 20);
}

void FrameJoinLobby() {
    // The host went away after the join: nothing more will come from it.
    if (g_lanConnected && LanPeerGone()) LeaveForLanMenuPeerLost();
    PlayMusicTrack(kLobbyTrack, true);
    if (!g_fading) UpdateJoinLobbyInput();
    FrameStart(0xFF0000FF);
    DrawJoinLobby();
    SetSpriteStatesColorModulate();
    DrawTextCentered("CLIENT", -139, 26, 0xFF000000, g_fonts[kFontArial40]);
    DrawTextCentered("CLIENT", -140, 25, 0xFFFFFFFF, g_fonts[kFontArial40]);
    if (g_lanConnected) {
        DrawTextCentered("V.S.", 175, 183, 0xFF000000, g_fonts[kFontArial40]);
        DrawTextCentered("V.S.", 174, 182, 0xFFFFFFFF, g_fonts[kFontArial40]);
    }
    DrawHostList();
    if (g_lanConnected) SendLineup();
    FinishFrame(0xFF8080FF);
}

void ReleaseLobbyArt() {
    UnloadHostLobby();
    UnloadJoinLobby();
}
