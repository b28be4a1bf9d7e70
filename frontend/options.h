// The options screen (Token 200): five rows of pictures, of which the difficulty and the
// A, B or C choice take clicks; two buttons to the controls help and the help book; the
// right button back to the title, which saves the profile (the difficulty lives there).
#pragma once
#include <cstdint>

class Sprite;

// The options screen's sheets, in the order the loader makes them.
enum OptionsSheet {
    kOptBackground, kOptRowHighlight, kOptLabels, kOptLabelsHovered, kOptBall, kOptBadge,
    kOptControlsButton, kOptBookButton, kOptChoiceBox, kOptRow1Picture, kOptRow1Marks,
    kOptRow2Picture, kOptRow2Mark, kOptSheetCount
};

// The difficulty badge, shared with the save and load screens: made by whichever comes
// first and freed by the unloader of the one left.
extern Sprite*& g_difficultyBadge;

void LoadOptions();
void UnloadOptions();
void UpdateOptionsInput();
void FrameOptions();
