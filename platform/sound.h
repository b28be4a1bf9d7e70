// Sound effects in numbered slots and streamed music, over the sound device if there is one.
// Without a device every call is silent and succeeds as far as the game can tell.
#pragma once

constexpr int kSoundSlots = 64;

// The mixer's output: stereo 16-bit at the rate of the game's own sounds and music (22050 Hz),
// so nothing is widened in memory or resampled on the way.
constexpr int kSoundMixRate = 22050;

// Opens the device; false means no device (silence). Safe to call more than once.
bool SoundInit();
void SoundShutdown();
bool SoundDeviceOpen();

// Loads a WAV file into a slot (0 to kSoundSlots - 1), replacing what was there.
// False when the file cannot be read (the slot is then empty).
bool SoundLoad(int slot, const char* gameName);
bool SoundLoaded(int slot);
// Plays the slot once or looped; a slot already playing is cut and starts again.
void SoundPlay(int slot, bool loop);
void SoundStop(int slot);
void SoundStopAll();
bool SoundPlaying(int slot);

// Music streams. A handle is a small integer; -1 means the file could not be opened.
// Only one stream sounds at a time: running one pauses any other that runs.
int MusicOpen(const char* gameName);
// Runs the stream from its current position (no effect when it already runs).
void MusicRun(int handle);
// Stops the stream, keeping its position.
void MusicStop(int handle);
// Sets the position to the start.
void MusicRewind(int handle);
bool MusicRunning(int handle);
// True once when the stream has reached its end since the last poll.
bool MusicPollEnded(int handle);
// Output volume of music (0 to 128), so that effects stay audible over it.
void MusicSetVolume(int volume);
