// The two lobbies of a LAN match: the host lobby (Token 401), which hosts a session and
// shows both line-ups once a peer has joined, and the join lobby (Token 402), which lists
// the hosts found on the local network, joins one and waits for the host's start. Also the
// two messages they trade every frame.
#pragma once
#include <cstddef>
#include <cstdint>

extern int32_t g_lanPeerLineup[10];  // the other machine's line-up, character indices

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
