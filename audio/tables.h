// The sound bank's slot files, the music files in track order and the match track of
// each opponent team: fixed data shared by the game and the data-set generator.
#pragma once
#include <cstdint>

#include "audio/sound_slots.h"

constexpr int kMusicTrackCount = 14;
constexpr int kTeamIdCount = 20;     // ids 0 to 9 the teams, 18 and 19 the two LAN sides

// Game file names as the game passes them ("wav\0.wav").
extern const char* const kSoundFiles[kSoundSlotCount];
extern const char* const kMusicFiles[kMusicTrackCount];
// Track played in the match against each team id; -1 where no track is chosen.
extern const int32_t kMatchTrackByTeam[kTeamIdCount];
