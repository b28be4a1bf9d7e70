// The sound-effect bank over the platform's numbered sound slots: bank slot n is
// platform slot n. Every call the game makes is written to the sound trace.
#include "audio/sound_bank.h"

#include <string>

#include "core/named_globals.h"
#include "platform/sound.h"
#include "platform/trace.h"

SoundBank* g_soundBank = nullptr;

VN_GLOBALS(VN_VAR(g_soundBank));

namespace {
bool ValidSlot(int slot) { return slot >= 0 && slot < kSoundSlotCount; }
}  // namespace

SoundBank::SoundBank() : loopFlags{}, deviceOpen(false), segments{} {}

void SoundBank::Init(int32_t /*window*/) {
    // No device is no failure: the bank simply stays silent.
    deviceOpen = SoundInit();
    SoundStopAll();
}

void SoundBank::Load(int slot, const char* file) {
    TraceSound("load " + std::to_string(slot) + " " + (file ? file : ""));
    if (!ValidSlot(slot) || !file) return;
    segments[slot] = SoundLoad(slot, file);
}

void SoundBank::Play(int slot, bool loop) {
    TraceSound("play " + std::to_string(slot) + (loop ? " 1" : " 0"));
    // Callers pass fixed slot numbers; one outside the bank would index past its tables.
    if (!ValidSlot(slot)) return;
    loopFlags[slot] = loop;
    if (!segments[slot]) return;
    SoundPlay(slot, loop);
}

void SoundBank::Stop(int slot) {
    TraceSound("stop " + std::to_string(slot));
    if (!ValidSlot(slot)) return;
    loopFlags[slot] = false;
    if (segments[slot]) SoundStop(slot);
}

void SoundBank::StopAll() {
    TraceSound("stopall");
    for (int i = 0; i < kSoundSlotCount; ++i) loopFlags[i] = false;
    SoundStopAll();
}

bool SoundBank::IsLooping(int slot) const { return slot >= 0 && slot < 50 && loopFlags[slot]; }

void PlaySound(int slot) {
    if (g_soundBank) g_soundBank->Play(slot, false);
}

void StopSounds() {
    if (g_soundBank) g_soundBank->StopAll();
}
