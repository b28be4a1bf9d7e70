// The story hub (Token 50): five buttons between the story's scenes and matches (the
// chapter's match, the items, a friendly match, saving, the title), the host's face by the
// hovered row, the typed help, the score with its rank letter and the chapter's title.
#pragma once
#include <cstdint>

enum HubRow : int16_t { kHubMatch, kHubItems, kHubFriendly, kHubSave, kHubTitle, kHubRowCount };

extern uint8_t g_openSaveScreen;  // set by the save row: the change into 300 scans the slots
// The face sheet is new-player creation's "dlg/face.zef" (g_creationSprites), shared.

// The rows' strict hit rectangles.
constexpr int kHubRowLeft = 213, kHubRowRight = 585;
constexpr int kHubRowTop[kHubRowCount] = {83, 156, 228, 300, 373};
constexpr int kHubRowBottom[kHubRowCount] = {131, 203, 276, 348, 420};

// Chapters 1 and 3 (the story's first two) keep the items and friendly matches locked.
bool HubRowLocked(int row);
// The rank letter of a score and its colour.
char RankLetter(int32_t score);
uint32_t RankColour(int32_t score);

void LoadStoryHub();
void UnloadStoryHub();
// Every hub frame resets the match state (a match started from it starts at 0:00 in the
// first half) and, unless a change runs, clears the match kinds.
void FrameStoryHub();
void HandleStoryHubMouse();
void DrawStoryHub();
void DrawStoryHubTexts();
