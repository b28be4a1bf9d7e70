// Team setup (Token 3), the gate into every match: team A's line-up with swaps, its
// formation, each member's portrait, gauges, stats and skills, and the stat help panel.
#pragma once
#include <cstdint>

class Sprite;
class Texture;

// Team A's portraits: one texture per line-up entry with the face file it shows.
struct TeamPortrait {
    Texture* texture;
    const char* facePath;
};

// The stat sheets shared with new-player creation, which also uses the last two.
enum StatPanelSheet { kStatBar, kStatLabels, kStatBarBack, kStatPanel, kStatPanel2, kStatPanelBack,
                      kStatPanelSheetCount };
extern Sprite* g_statPanelSprites[kStatPanelSheetCount];

extern Sprite* g_cancelButtonSprite;  // "UI/cancel.zef", shared with the join lobby

void LoadTeamSetup();
void LoadTeamSetupTexts();
// The team whose mark team setup shows for this machine's side.
int32_t TeamSetupMarkTeam();
void LoadTeamAPortraits();
void UnloadTeamSetup();
// At shutdown: what the unloader frees, the sheets new-player creation keeps in the same
// table, and team A's mark and portraits.
void ReleaseTeamSetupArt();
void FrameTeamSetup();
void UpdateTeamSetupInput();
void UpdateTeamSetupHelpHover();
void DrawRosterBars();
void DrawSwapMarkers();
void DrawRosterNames();
void DrawSelectedPortrait();
void DrawHpMpPosition();
void DrawStatPanel();
void DrawFormationDiagram();
void DrawTeamSetupHelpPanel();
