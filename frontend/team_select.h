// Team select (Token 2): the user's team A and the opponent, team B, picked from a grid of
// ten teams, with each pick's mark, captain and grades.
#pragma once
#include <cstdint>

class Sprite;

constexpr int kSelectableTeams = 10;  // team ids 0 to 9: row 0 holds 0 to 4, row 1 holds 5 to 9
constexpr int kGridColumns = 5;

extern uint8_t g_teamAvailable[kSelectableTeams];
extern uint8_t g_pickingFirstTeam;     // the first pick (team A) runs; 1 at start
extern int16_t g_teamCursor[2];        // the first pick's cursor: row, column
extern int16_t g_teamCursorBRow;       // the second pick's cursor; row 1, column 0 at start
extern int16_t g_teamCursorBColumn;
extern int32_t g_teamCursorFrame;      // 0 to 9: animation of the running pick's cursor
extern float g_boxPulse;               // 0 to 1: the box's colour between blue and yellow
extern uint8_t g_boxPulseRising;

// The sheets; the background and the box are shared with the LAN lobbies.
extern Sprite* g_teamSelectBg;       // "ui\tk2bg.zef"
extern Sprite* g_teamBoxSprite;      // "ui\tk2box1.zef"
extern Sprite* g_teamTileSprite;     // "ui\teambg.zef", behind each mark
extern Sprite* g_teamMarkSprites[2]; // "ui\teammark.zef": teams 0 to 4, teams 5 to 9
extern Sprite* g_captainSprites[2];  // "ui\tface.zef": the captains of the same teams
extern Sprite* g_firstCursorSprite;  // "ui\teamse.zef"
extern Sprite* g_secondCursorSprite; // "ui\teamse2.zef"

// The grade letters of the three grade rows by team id.
extern const char g_teamGrades[3][kSelectableTeams];

void SetAvailableTeams();
void LoadTeamSelect();
void UnloadTeamSelect();
void FrameTeamSelect();
void UpdateTeamSelectFirst();
void UpdateTeamSelectSecond();
void DrawWireframeBox();
void DrawTeamMarks();
void DrawFirstTeamCursor();
void DrawSecondTeamCursor();
void DrawCaptainPortraits();
void DrawTeamGrades();

// One grade line, "label   G ", in a line of `size` bytes: a label too long for the line is
// cut at a whole character, so the grade letter always shows.
void FormatGradeLine(char* line, int size, const char* label, char grade);
