// The sound calls as the trace and the runner's `sounds` print them, by the slot's name.
#pragma once
#include <string>

#include "audio/sound_slots.h"

// "play SLOT 0": the slot played once.
inline std::string Played(SoundSlot slot) { return "play " + std::to_string((int)slot) + " 0"; }
// "play SLOT 1": the slot started looped.
inline std::string PlayedLooped(SoundSlot slot) { return "play " + std::to_string((int)slot) + " 1"; }
