// The data-set generator: each area of the game's data has one Generate function,
// called in turn by the generator's main with the source and output folders.
#pragma once
#include <string>

class Image;

struct AssetContext {
    std::string srcDir;  // assets/src: texts, palettes, layout tables (UTF-8)
    std::string outDir;  // the data set, laid out as the game reads it
};

// Each returns false (after printing why) when it could not write its files.
bool GenerateStartupFiles(const AssetContext& ctx);  // setup.ini, save folders, logos, mask, help button, start-up pages, names
bool GenerateAudio(const AssetContext& ctx);         // wav/*.wav and wav/*.mp3
bool GenerateTitleMenu(const AssetContext& ctx);     // the title menu's sheets, items and help page
bool GenerateTeamScreens(const AssetContext& ctx);   // team select and team setup, team marks, portraits
bool GenerateMatchFigures(const AssetContext& ctx);  // the footballer figures with their kit and head pictures
bool GenerateMatchStadium(const AssetContext& ctx);  // ball, shadows, pitches, stands, crowd, boards, nets, goal marks
bool GenerateMatchScreens(const AssetContext& ctx);  // the match's HUD, signs, billboards, effects, faces, cut-ins and pages
bool GenerateStoryScreens(const AssetContext& ctx);  // new-player creation, the chapter cards and the ending
bool GenerateStoryHub(const AssetContext& ctx);     // the story hub's buttons and page
bool GenerateItemScreen(const AssetContext& ctx);   // the item screen: items, face, boxes, cursor, pages
bool GenerateDialogueScenes(const AssetContext& ctx);  // the dialogue art, the story script and its portraits' moods
bool GenerateSaveLoadScreens(const AssetContext& ctx);  // the save and load screens: art, faces, page
bool GenerateHelpScreens(const AssetContext& ctx);
bool GenerateLanScreens(const AssetContext& ctx);      // the LAN menu's items and the two lobbies' buttons, panels and plates     // options, controls help and help book: art, pages, demo figure

// A character's numbered portrait ("dlg/leo/leo3.bmp") drawn as his row of portraits.txt
// draws him, with the mood of that number.
bool DrawMoodPortrait(const AssetContext& ctx, const std::string& file, int number, Image* picture);
