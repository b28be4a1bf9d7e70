// New-player creation (Token 49): the hero's name, a shirt-number picture, his type (which
// fixes his position, skills and stat ranges) and a re-roll of his stats; Enter starts the
// story at chapter 1. Also the start-up loader of the three skill-name tables, which this
// screen, the match HUD, team setup and the help book read.
#pragma once
#include <cstdint>

class Sprite;

enum CreationRow { kRowName, kRowShirtNumber, kRowType, kRowReroll, kCreationRowCount };
enum PlayerType { kForward, kMidfielder, kDefender, kKeeper, kPlayerTypeCount };

constexpr int kNameLength = 6;
constexpr int kNameFirstChar = 'A', kNameLastChar = 'z', kNameBlank = '_';
constexpr int kShirtNumberChoices = 6;  // five pictures and the sheet's own
constexpr int kRolledStatCount = 9;

// The creation screen's own sheets (the stat bars and panels are in g_statPanelSprites).
enum CreationSheet {
    kCreationBackground, kCreationForm, kCreationFace, kCreationNamePlate, kCreationPanel1,
    kCreationShirtNumber, kCreationTypePicture, kCreationHelpBox, kCreationSheetCount
};
extern Sprite* g_creationSprites[kCreationSheetCount];

// Reads g_specialShotNames, g_normalSkillNames and g_keeperSkillNames from their pages.
void LoadSkillNames();

void LoadPlayerCreation();
void UnloadPlayerCreation();
void FramePlayerCreation();
void HandlePlayerCreationKeys();
void EditPlayerName();
void SelectShirtNumber();
void SelectPlayerType();
void RerollPlayerStats();
void RollPlayerStats();
void DrawCreationRows();
void DrawPlayerName();
void DrawPlayerStats();
void DrawCreationHelp();
