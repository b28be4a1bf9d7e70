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

// Kept between visits (0 at start).
extern int32_t g_creationRow;
extern int16_t g_nameCursor;
extern int32_t g_nameEntry[kNameLength];  // 'A' to 'z'; '_' shows a blank in the name
extern int16_t g_shirtNumberChoice;
extern int16_t g_playerType;
extern int32_t g_rolledStats[kRolledStatCount];  // in the character record's stat order
extern int32_t g_nameBlink;                      // 255 down to 0 by 25 a frame

// Inclusive stat ranges and the fixed skills of each type.
struct StatRange {
    int32_t low, high;
};
struct PlayerTypeInfo {
    int32_t position;  // 1 forward to 4 keeper
    int16_t specialShot, normalSkill, keeperSkill;  // 10, -, 4: none
    StatRange stats[kRolledStatCount];
};
extern const PlayerTypeInfo g_playerTypes[kPlayerTypeCount];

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
