// Team setup (Token 3), the gate into every match: team A's line-up with swaps, its
// formation, each member's portrait, gauges, stats and skills, and the stat help panel.
#pragma once
#include <cstdint>

class Sprite;
class Texture;

extern int32_t g_rosterCursor;       // 0 to 9: the roster row under the cursor
extern uint8_t g_swapPending;        // a row is marked for a swap
extern int32_t g_swapRow;
extern int32_t g_swapCharacter;      // what the marked row held when it was marked
extern int32_t g_formationLabelX[6]; // where the diagram's name labels are now (pixels)
extern int32_t g_formationLabelY[6];
extern int32_t g_labelBlink;         // 0 to 250: alpha of the selected member's label
extern int32_t g_swapMarkerFrame;    // 0 to 8
extern uint8_t g_setupHelpShown;
extern int32_t g_setupHelpX, g_setupHelpY;  // tenths of a world unit
extern float g_setupHelpAlpha;
extern int32_t g_setupHelpRow;       // 0, 3, ..., 24: the first help line of the stat
extern uint8_t g_setupButtonHover[2];  // start, formation

// Team A's portraits: one texture per line-up entry with the face file it shows.
struct TeamPortrait {
    Texture* texture;
    const char* facePath;
};
extern Texture* g_teamAMarkTexture;
extern TeamPortrait g_teamAPortraits[10];

// The stat sheets shared with new-player creation, which also uses the last two.
enum StatPanelSheet { kStatBar, kStatLabels, kStatBarBack, kStatPanel, kStatPanel2, kStatPanelBack,
                      kStatPanelSheetCount };
extern Sprite* g_statPanelSprites[kStatPanelSheetCount];

extern Sprite* g_rosterBarSprite;      // "ui/tk3name.zef"
extern Sprite* g_slotPlateSprite;      // "ui/tk3defp.zef"
extern Sprite* g_portraitFrameSprite;  // "UI/tk3face.zef"
extern Sprite* g_setupStateSprite;     // "UI/tk3state.zef"
extern Sprite* g_formationSprite;      // "UI/tk3fo.zef"
extern Sprite* g_swapMarkerSprite;     // "UI/tk3first.zef"
extern Sprite* g_setupBackdropSprite;  // "UI/tk3bg2.zef"
extern Sprite* g_setupButtonsSprite;   // "UI/tk3io.zef"
extern Sprite* g_teamMarkQuadSprite;   // "UI/tk3tm.zef"
extern Sprite* g_setupHelpPanelSprite; // "UI/unit_P.zef"
extern Sprite* g_cancelButtonSprite;   // "UI/cancel.zef", shared with the join lobby

// Where the diagram's labels glide to, by formation 1 to 6 and line-up slot 0 to 5.
struct LabelTarget {
    int32_t x, y;
};
extern const LabelTarget g_formationLabelTargets[6][6];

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
