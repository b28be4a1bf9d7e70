// Start-up of sound and music: the bank, the fourteen tracks, and the effect loading
// the logo sequence asks for.
#pragma once
#include <cstdint>

// Makes g_soundBank and opens the sound device for it (none: silent).
void InitSoundBank(int32_t window);
// Makes the fourteen g_music tracks and opens each on its file, in track order.
void OpenMusicTracks();
// Loads slots 0 to 38 of g_soundBank from their files, in slot order.
void LoadSoundEffects();
// At shutdown: the tracks and the bank, then the sound device with every sound and stream.
void ReleaseSoundBank();
