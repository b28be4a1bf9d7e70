// The bank of 39 numbered sound effects, played by number once or looped, mixed over
// each other and over the music.
#pragma once
#include <cstdint>

#include "audio/tables.h"

class SoundBank {
public:
    SoundBank();
    // Opens the sound device; without one every later call stays silent.
    void Init(int32_t window);
    // A file that cannot be loaded leaves the slot empty.
    void Load(int slot, const char* file);
    // A sound already playing in the slot is cut and starts again; other slots mix on.
    void Play(int slot, bool loop);
    void Stop(int slot);
    // Stops every sound and clears the loop flags of slots 0 to 38.
    void StopAll();
    // Whether the slot was last started looped and not stopped since.
    bool IsLooping(int slot) const;

    bool loopFlags[50];
    bool deviceOpen;  // stands for the music manager: false means every sound is silent
    bool segments[kSoundSlotCount];  // slot n holds a loaded sound
};

extern SoundBank* g_soundBank;

// Plays a slot of the bank once; silent before the bank exists.
void PlaySound(int slot);
void StopSounds();
