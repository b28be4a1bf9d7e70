// The save screen (Token 300, from the story hub) and the load screen (Token 301, from the
// title menu): four slot panels with the summary of each used slot. A double click saves or
// loads; saving over a used slot asks first; the right button goes back.
#pragma once
#include <cstdint>
#include <string>

struct SaveTime;

void LoadSaveScreen();
void LoadLoadScreen();
void UnloadSaveLoadScreen();
// The load title and the faces, which the screens keep for the run: at shutdown.
void ReleaseSaveLoadArt();

void UpdateSaveScreenInput();
void UpdateOverwriteConfirm();
void UpdateLoadScreenInput();

void FrameSaveScreen();
void FrameLoadScreen();

// Whether slot i (0 to 3) is shown as used: listed used, with a chapter and difficulty the
// screens can show. Anything else is shown empty.
bool SlotShown(int slot);
// The date row with its first six "%d" replaced by the six numbers; every other character,
// a stray "%" included, as it stands.
std::string FormatSaveDate(const char* format, const SaveTime& t);
// Faces shown on a slot saved in the chapter (0 outside 1 to 9).
int SlotFaceCount(int32_t chapterId);
