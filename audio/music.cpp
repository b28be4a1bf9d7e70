// Music tracks over the platform's music streams, and the music selection the frame
// functions call. Starting and stopping a track is written to the sound trace.
#include "audio/music.h"

#include <string>

#include "audio/sound_bank.h"
#include "audio/sound_slots.h"
#include "core/named_globals.h"
#include "platform/sound.h"
#include "platform/trace.h"

MusicTrack* g_music[kMusicTrackCount] = {};

VN_GLOBALS(VN_VAR(g_music));

namespace {
// The track's number in g_music, for the trace.
int TrackNumber(const MusicTrack* track) {
    for (int i = 0; i < kMusicTrackCount; ++i)
        if (g_music[i] == track) return i;
    return track->stream;
}
}  // namespace

MusicTrack::MusicTrack() : stream(-1), playing(false) {}

void MusicTrack::Open(const char* file) { stream = file ? MusicOpen(file) : -1; }

void MusicTrack::Update(bool loop) {
    if (!playing) TraceSound("track " + std::to_string(TrackNumber(this)));
    playing = true;
    if (stream < 0) return;
    MusicRun(stream);
    // One end-of-stream event at most per frame; a track nobody polls stays at its end.
    if (MusicPollEnded(stream) && loop) {
        MusicRewind(stream);
        MusicRun(stream);
    }
}

void MusicTrack::Stop() {
    if (!playing) return;
    TraceSound("trackstop " + std::to_string(TrackNumber(this)));
    playing = false;
    if (stream < 0) return;
    MusicStop(stream);
    MusicRewind(stream);
}

void PlayMusicTrack(int track, bool loop) {
    for (int i = 0; i < kMusicTrackCount; ++i) {
        if (!g_music[i]) continue;
        if (i == track)
            g_music[i]->Update(loop);
        else
            g_music[i]->Stop();
    }
}

void StopAllMusic() {
    for (int i = 0; i < kMusicTrackCount; ++i)
        if (g_music[i]) g_music[i]->Stop();
}

void PlayMatchMusic(int32_t team) {
    // Ids that name no team choose no track and leave the music as it is.
    if (team >= 0 && team < kTeamIdCount && kMatchTrackByTeam[team] >= 0)
        PlayMusicTrack(kMatchTrackByTeam[team], true);
    if (!g_soundBank) return;
    if (!g_soundBank->IsLooping(kSoundCrowd)) g_soundBank->Play(kSoundCrowd, true);
}

void PlayExclusiveLoop(int slot) {
    if (!g_soundBank) return;
    for (int i = 0; i < 20; ++i) {
        if (i == slot) {
            if (!g_soundBank->IsLooping(i)) g_soundBank->Play(i, true);
        } else if (g_soundBank->IsLooping(i)) {
            g_soundBank->Stop(i);
        }
    }
}
