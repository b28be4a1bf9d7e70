// What the match draws besides the pitch, the stadium and the figures: shadows, the arrow
// over the controlled player, emotion icons, the pass marker, the shot effect, the face,
// gauge and minimap panel with the controlled player's lines, the keeper's and the duel's
// prompts, the sliding cut-in banners, and the developer's stat list.
#pragma once
#include <cstdint>

extern uint8_t g_cutInNotify[2];  // a banner started on the LAN host, for the client

// The HUD's fixed camera: eye (0, 100, 10) looking at (0, 100, 0).
void SetHudCamera();

void DrawShadows();
void DrawControlArrow(int32_t player);
void DrawEmotions();
// Player i's emotion icon over his cached position, when he shows one (0 to 5).
void DrawEmotionIcon(int32_t i);
void DrawPassTarget(int32_t passer);
// The shot's ring (and a special shot's smoke) for 19 calls, then the effect ends.
void DrawActionEffect();
void DrawMatchHud();
// The small face's x on the pass gauge: -8 beside the passer to -4 at his kick range.
void PassGaugePosition(int32_t from, int32_t to, float* x);
void DrawMinimap();
// The map of the pitch at half alpha, both halves.
void DrawMinimapPanel();
// A dot for each footballer and the ball: this machine's side (team B with ownSideIsB) in
// its own colour with player `own` marked, the other side in the second colour.
void DrawMinimapDots(int32_t own, bool ownSideIsB);
void DrawKeeperRestartPrompt();
void DrawDuelPrompt();
void DrawControlledPlayerHud();
// The name, hit and magic points and the lit skill's name of one footballer.
void DrawPlayerHud(int32_t player);
void AnimateTeamACutIn();
void AnimateTeamBCutIn();
void DrawDebugStats();

// The HUD's numbers for the controlled player: hit points in per cent of full (100 for a
// record of stamina 0, which has no full), and their colours.
int32_t HpPercent(int32_t hp, int32_t stamina);
uint32_t HpColour(int32_t percent);
uint32_t MpColour(int32_t mp);
