// The LAN client's match screen (Token -10): no simulation, only the host's latest snapshot
// placed and drawn with the match's own drawing, and the client's keys and mouse gathered
// for the input it sends every frame. The client steers g_peerPlayer, one of team B's field
// players (6 to 10); on both machines team B is the client's side.
#pragma once
#include <cstdint>

// SelectClientPassTarget fills g_passDistance and g_passInCone (match/carrier_ai.h) for the
// five team-B mates, index k for player 6 + k.

void FrameLanClientMatch();
void UpdateLanClientInput();
// The client's keeper in the duel: 1 per Down press, 2 per click, never both in a frame.
void UpdateClientDuelInput();
// The team-B field player nearest the ball takes over, only while the ball is free or with
// one of team A's field players.
void SwitchClientPlayer();
// The nearest team-B mate inside 0.78 either side of g_peerPlayer's received facing becomes
// g_passTarget (-1 with none).
void SelectClientPassTarget();
void SetClientMatchCamera();

// The client twins of the match HUD, drawn from the received values.
void DrawClientShadows();
void DrawClientEmotions();
void DrawClientMinimap();
void DrawClientSkillAuras();
void DrawClientPlayerHud();
void DrawClientClock();
void DrawClientDuelGauges();
void DrawClientKeeperPrompt();
