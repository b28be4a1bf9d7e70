// The fourteen music tracks and the per-frame choice of the running one, plus the
// per-frame keeper of one looped sound effect.
#pragma once
#include <cstdint>

#include "audio/tables.h"

class MusicTrack {
public:
    MusicTrack();
    // A file that cannot be opened leaves the track silent; every later call does nothing.
    void Open(const char* file);
    // Keeps the track running; polls its end of stream once and, with loop, starts it again.
    void Update(bool loop);
    // Stops and rewinds, so the next Update starts from the beginning.
    void Stop();

    int32_t stream;  // the platform's music handle, -1 when the file could not be opened
    bool playing;    // started and not stopped since
};

extern MusicTrack* g_music[kMusicTrackCount];

// Updates the given track and stops the thirteen others.
void PlayMusicTrack(int track, bool loop);
void StopAllMusic();
// The match frames' music: the track of team B's id and the crowd loop (kSoundCrowd).
void PlayMatchMusic(int32_t teamBId);
// Keeps sound `slot` looping and stops every other looping sound among slots 0 to 19.
void PlayExclusiveLoop(int slot);
