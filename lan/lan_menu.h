// The LAN menu (Token 400): opens the network session and offers Host, Client and Team Edit,
// each with two lines of description; it also says when the last LAN match lost its peer.
#pragma once
#include <cstdint>

enum LanMenuItem { kLanMenuHost, kLanMenuClient, kLanMenuTeamEdit, kLanMenuItemCount };

extern int32_t g_lanMenuHover;  // the item under the mouse (kept between frames)

void LoadLanMenu();
void UnloadLanMenu();
void UpdateLanMenuInput();
void DrawLanMenuDescription();
void FrameLanMenu();

// The line the LAN menu shows after a peer was lost, in the running set's encoding.
const char* LanPeerLostLine();
// An item's two description lines, in the running set's encoding (after LoadLanMenu).
const char* LanMenuDescription(int item, int line);
