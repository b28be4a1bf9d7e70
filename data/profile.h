// The hero and story state that the profile and the four save slots carry, the slot
// summaries of the save and load screens, and the readers and writers of those files.
#pragma once
#include <cstdint>

// The hero and the story.
extern char g_heroName[6];             // six bytes, no terminator, in the language set's encoding
extern int32_t g_heroBaseStats[9];     // without the equipped item
extern int16_t g_heroSpecialShot;      // 0 to 10
extern int16_t g_heroNormalSkill;      // 0 to 10
extern int16_t g_heroKeeperSkill;      // 0 to 4
extern int32_t g_heroPosition;         // 1 to 4 (0 before a hero exists)
extern int32_t g_storyScore;           // 9999 at start
extern int32_t g_equippedItemRow;      // 0 to 3, or 4 with column 4 for no item
extern int32_t g_equippedItemColumn;
extern int32_t g_chapterId;            // 1 to 9, 1 at start
extern int32_t g_optionDifficulty;     // 0 easy, 1 normal, 2 hard (profile only)
extern int32_t g_storyDifficulty;      // (slots only)
extern int32_t g_lanOwnLineup[10];     // character indices 0 to 120 (profile only)

// A time of saving, laid out like the Win32 SYSTEMTIME; day of week and milliseconds unused.
struct SaveTime {
    uint16_t year, month, dayOfWeek, day, hour, minute, second, milliseconds;
};

// Slot summaries, valid for the used slots after ScanSaveSlots.
constexpr int kSlotCount = 4;
extern uint8_t g_slotUsed[kSlotCount];
extern char g_slotNames[kSlotCount][10];  // bytes 0 to 5 the slot's name
extern int32_t g_slotScore[kSlotCount];
extern int32_t g_slotChapter[kSlotCount];
extern int32_t g_slotDifficulty[kSlotCount];
extern SaveTime g_slotSavedAt[kSlotCount];

// Set when the profile written on leaving the options screen could not be saved (cleared
// when it could), for the options screen to tell the player; the profile on disk is then
// the one from before.
extern uint8_t g_profileSaveFailed;

// Finishes a save of the profile or a slot that a kill cut short after it was committed,
// and clears the temporaries of one cut short before. LoadCurrentProfile runs it at start-up.
void RecoverInterruptedSaves();
// Writes "save/ini/name.sav" and "save/ini/par.sav". False when either could not be
// written; the old profile then stays as it was.
bool SaveCurrentProfile();
// Makes the profile files writable, names the hero "??????" and reads "save/ini/par.sav".
// A missing or damaged par file leaves every value as it was; false then.
bool LoadCurrentProfile();
// Writes slot 0 to 3 with the local time. False (the old slot intact) when it failed.
bool SaveGameSlot(int32_t slot);
// Fills g_slotUsed and the summaries of the used slots. A slot whose files are damaged or
// hold less than a whole summary lists as empty.
void ScanSaveSlots();
// The slot's name, score, chapter, difficulty and time of saving; false for a damaged slot.
bool ReadSaveSlotSummary(int32_t slot);
// The hero and story of the slot; false when it was missing or damaged (nothing taken
// from a damaged slot).
bool LoadGameFromSlot(int32_t slot);
