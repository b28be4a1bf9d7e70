// Start-up of sound and music. The bank and the tracks live for the whole run.
#include "audio/startup.h"

#include "audio/music.h"
#include "audio/sound_bank.h"
#include "platform/sound.h"

namespace {
// Music at half of full output (of 128), so the effects stay clear over it.
constexpr int kMusicVolume = 64;
}  // namespace

void InitSoundBank(int32_t window) {
    if (!g_soundBank) g_soundBank = new SoundBank();
    g_soundBank->Init(window);
}

void OpenMusicTracks() {
    MusicSetVolume(kMusicVolume);
    for (int i = 0; i < kMusicTrackCount; ++i) {
        if (g_music[i]) continue;
        g_music[i] = new MusicTrack();
        g_music[i]->Open(kMusicFiles[i]);
    }
}

void LoadSoundEffects() {
    if (!g_soundBank) return;
    for (int i = 0; i < kSoundSlotCount; ++i) g_soundBank->Load(i, kSoundFiles[i]);
}

void ReleaseSoundBank() {
    for (MusicTrack*& track : g_music) {
        delete track;
        track = nullptr;
    }
    delete g_soundBank;
    g_soundBank = nullptr;
    SoundShutdown();
}
