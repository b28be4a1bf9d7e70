// The LAN menu (Token 400): opens the network session and offers Host, Client and Team Edit,
// each with two lines of description; it also says why the last LAN match ended early.
#pragma once
#include <cstdint>

enum LanMenuItem { kLanMenuHost, kLanMenuClient, kLanMenuTeamEdit, kLanMenuItemCount };

void LoadLanMenu();
void UnloadLanMenu();
void UpdateLanMenuInput();
void DrawLanMenuDescription();
void FrameLanMenu();

// The line the LAN menu shows after a LAN match ended for a reason of g_lanEndReason (the
// peer lost, a wait given up here or by the peer), in the running set's encoding.
const char* LanMatchEndLine(int32_t reason);
// An item's two description lines, in the running set's encoding (after LoadLanMenu).
const char* LanMenuDescription(int item, int line);
