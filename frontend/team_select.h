// Team select (Token 2): the user's team A and the opponent, team B, picked from a grid of
// ten teams, with each pick's mark, captain and grades.
#pragma once
#include <cstdint>

class Sprite;

constexpr int kSelectableTeams = 10;  // team ids 0 to 9: row 0 holds 0 to 4, row 1 holds 5 to 9
constexpr int kGridColumns = 5;

extern uint8_t g_pickingFirstTeam;     // the first pick (team A) runs; 1 at start
extern int16_t g_teamCursor[2];        // the first pick's cursor: row, column

// The background and the box, shared with the LAN lobbies.
extern Sprite* g_teamSelectBg;       // "ui\tk2bg.zef"
extern Sprite* g_teamBoxSprite;      // "ui\tk2box1.zef"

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
