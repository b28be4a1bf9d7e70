// What every screen shares, the match's among them: making and freeing sheets, and the help
// button with its tooltip.
#pragma once
#include <cstdint>
#include <initializer_list>

class Sprite;

// A screen's sheets are made by its loader only when their pointer is empty (a missing file
// ends the program) and deleted, their pointers emptied, by the unloader that owns them.
Sprite* MakeSheet(Sprite*& sheet, const char* file, uint32_t colourKey);
void FreeSheet(Sprite*& sheet);
void FreeSheets(std::initializer_list<Sprite**> sheets);

// The help button of the title menu, team select, team setup, the match and the pause
// screen: g_helpButtonSprite, loaded at start-up and kept for the run. Each screen places it
// itself; the hit rectangle and the tooltip are the same everywhere.
constexpr int kHelpButtonLeft = 704, kHelpButtonRight = 753, kHelpButtonTop = 33,
              kHelpButtonBottom = 80;
void LoadHelpButton();
void ReleaseHelpButton();
bool MouseOnHelpButton();
void DrawHelpButton(float x, float y, float z);
// The tooltip row 0 of g_helpButtonTexts, shadowed, while the cursor is on the button.
void DrawHelpTooltip();
