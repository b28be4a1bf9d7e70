// The two lobbies of a LAN match: the host lobby (Token 401), which hosts a session and
// shows both line-ups once a peer has joined, and the join lobby (Token 402), which lists
// the hosts found on the local network, joins one and waits for the host's start. Also the
// two messages they trade every frame.
#pragma once
#include <cstddef>
#include <cstdint>

class Sprite;

extern int32_t g_lanPeerLineup[10];  // the other machine's line-up, character indices
extern int32_t g_lobbyHover;         // host lobby button last hovered: 0 start, 1 back
extern bool g_ownPanelOpen[2];       // host lobby: own line-up panel, peer's line-up panel
extern float g_panelAlpha[2];        // their fades, 0 to 1
extern int32_t g_lobbyBlinkAlpha;    // 0, 15, ..., 255, 0, ...

// The lobbies' own sheets (the background, the box and the cancel button are shared with
// team select and team setup).
extern Sprite* g_lobbyTeamMarks;     // "ui\teammark.zef": slot 0 the host's mark, 1 the client's
extern Sprite* g_lobbyButtons;       // "tk401sel": start and back
extern Sprite* g_panelButton;        // "ui\tk401_list.zef"
extern Sprite* g_panelBackground;    // "ui\tk401_listBG.zef"
extern Sprite* g_hostRowPlate;       // "UI/emuhost.zef"
extern Sprite* g_joinButton;         // "UI/join.zef"
extern Sprite* g_refreshButton;      // "UI/reflash.zef"

// Client to host every join-lobby frame once joined; host to client every host-lobby frame
// with two players, its start byte set while the host moves into team setup.
void SendLineup();
void ReceiveLineup(const uint8_t* payload, size_t size);
void SendLobbyState();
void ReceiveLobbyState(const uint8_t* payload, size_t size);

void LoadHostLobby();
void UnloadHostLobby();
void UpdateHostLobbyInput();
void FadeLineupPanels();
void DrawHostLobby();
void FrameHostLobby();

void LoadJoinLobby();
void UnloadJoinLobby();
void UpdateJoinLobbyInput();
void DrawJoinLobby();
void DrawHostList();
void FrameJoinLobby();

// At shutdown: every sheet either lobby made.
void ReleaseLobbyArt();

// The texts of a host-list row and the summary line, in the running set's encoding.
std::size_t FormatHostRow(char* out, std::size_t size, int row);
std::size_t FormatHostStatus(char* out, std::size_t size, int row);
std::size_t FormatJoinSummary(char* out, std::size_t size);
