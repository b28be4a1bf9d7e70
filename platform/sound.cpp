// Sound effects in numbered slots (one mixer channel each) and music streams, over
// SDL_mixer. Without a sound device the same state is kept and nothing is heard.
#include "platform/sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/sound_file.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMusicStreams = 16;
// Half of full scale: the game's music files are mastered loud and would bury the effects.
constexpr int kDefaultMusicVolume = 64;

struct SoundSlot {
    Mix_Chunk* chunk = nullptr;
    bool loaded = false;
    // Used only without a mixer, to answer SoundPlaying as a device would.
    double seconds = 0;
    bool looping = false;
    bool started = false;
    Clock::time_point startedAt;
};

struct MusicStream {
    bool open = false;
    Mix_Music* music = nullptr;
    bool running = false;
    double position = 0;  // seconds, kept while another stream or nothing sounds
};

bool g_soundStarted = false;  // SoundInit ran (and SoundShutdown has not)
bool g_mixerOpen = false;     // SDL_mixer plays, on the real device or on the silent one
bool g_deviceOpen = false;    // the device the environment asks for was opened
int g_musicVolume = kDefaultMusicVolume;
SoundSlot g_slots[kSoundSlots];
MusicStream g_streams[kMusicStreams];
int g_streamCount = 0;
// The stream now in the mixer, or -1. The mixer's thread takes it when the music ends by
// itself; a halt of ours takes it first, so the finish hook can tell the two apart.
std::atomic<int> g_soundingStream{-1};
std::atomic<bool> g_streamEnded[kMusicStreams];

// The largest sound effect read: minutes of sound at the game's rate.
constexpr size_t kMaxSoundFileBytes = 64u << 20;

// The file whole (a little past the limit at most); false when it cannot be opened.
bool ReadSoundFile(const std::string& path, std::vector<uint8_t>* bytes) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    uint8_t buf[65536];
    size_t n;
    while (bytes->size() <= kMaxSoundFileBytes && (n = std::fread(buf, 1, sizeof buf, f)) > 0)
        bytes->insert(bytes->end(), buf, buf + n);
    std::fclose(f);
    return true;
}

// Whether the music file can be opened, and what its start says is wrong with it (without
// a mixer to decode it, also a start that is no MPEG audio).
bool MusicFileThere(const std::string& path, std::string* fault, bool mixer) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    long size = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    // Its ID3 tag (a few kilobytes, more with a picture in it) and the first frame after it.
    std::vector<uint8_t> start(10);
    start.resize(std::fread(start.data(), 1, start.size(), f));
    size_t want = 4096;
    if (start.size() == 10 && std::memcmp(start.data(), "ID3", 3) == 0)
        want += 20 + ((size_t)(start[6] & 0x7f) << 21 | (size_t)(start[7] & 0x7f) << 14 |
                      (size_t)(start[8] & 0x7f) << 7 | (size_t)(start[9] & 0x7f));
    if (want <= (16u << 20) && start.size() == 10) {
        start.resize(want);
        start.resize(10 + std::fread(start.data() + 10, 1, want - 10, f));
    }
    std::fclose(f);
    if (size >= 0) *fault = Mp3FileFault(start.data(), start.size(), (uint64_t)size);
    if (fault->empty() && !mixer && !Mp3StartsWithAFrame(start.data(), start.size()))
        *fault = "no MPEG audio frame at its start";
    return true;
}

// A library's error as one line of ours.
std::string OneLine(const char* text) {
    std::string out = text && *text ? text : "cannot be read";
    for (char& c : out)
        if (c == '\n' || c == '\r') c = ' ';
    return out;
}

void OnMusicFinished() {
    int h = g_soundingStream.exchange(-1);
    if (h >= 0 && h < kMusicStreams) g_streamEnded[h].store(true);
}

bool OpenMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    // 512 frames at this rate keep the latency of 1024 at 44.1 kHz.
    if (Mix_OpenAudio(kSoundMixRate, MIX_DEFAULT_FORMAT, 2, 512) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

bool ValidSlot(int slot) { return slot >= 0 && slot < kSoundSlots; }
bool ValidStream(int h) { return h >= 0 && h < g_streamCount && g_streams[h].open; }

// Takes the stream out of the mixer, remembering where it was.
void Silence(int h) {
    MusicStream& s = g_streams[h];
    if (!g_mixerOpen || !s.music) return;
    int was = h;
    if (g_soundingStream.compare_exchange_strong(was, -1)) {
        double pos = Mix_GetMusicPosition(s.music);
        if (pos >= 0) s.position = pos;
        Mix_HaltMusic();
    } else {
        // It played to its end: a later run starts at the end and ends again at once,
        // as a stream that was never rewound does.
        double length = Mix_MusicDuration(s.music);
        if (length > 0) s.position = length;
    }
}

void Sound(int h) {
    MusicStream& s = g_streams[h];
    if (!g_mixerOpen || !s.music) return;
    g_soundingStream.store(h);
    bool ok = Mix_FadeInMusicPos(s.music, 1, 0, s.position) == 0;
    if (!ok && s.position > 0) ok = Mix_PlayMusic(s.music, 1) == 0;  // no seeking: from the start
    if (!ok) g_soundingStream.store(-1);
}

}  // namespace

bool SoundInit() {
    if (g_soundStarted) return g_deviceOpen;
    g_soundStarted = true;
    Mix_Init(MIX_INIT_MP3);
    g_deviceOpen = OpenMixer();
    g_mixerOpen = g_deviceOpen;
    if (!g_deviceOpen) {
        // No device: play into SDL's silent one, so sounds and music still take their
        // time and streams still end, as the game's logic expects.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        g_mixerOpen = OpenMixer();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (g_mixerOpen) {
        Mix_AllocateChannels(kSoundSlots);  // channel n plays slot n
        Mix_HookMusicFinished(OnMusicFinished);
        Mix_VolumeMusic(g_musicVolume);
    }
    return g_deviceOpen;
}

void SoundShutdown() {
    if (!g_soundStarted) return;
    if (g_mixerOpen) {
        Mix_HaltChannel(-1);
        g_soundingStream.store(-1);
        Mix_HaltMusic();
        Mix_HookMusicFinished(nullptr);
    }
    for (SoundSlot& slot : g_slots) {
        if (slot.chunk) Mix_FreeChunk(slot.chunk);
        slot = SoundSlot();
    }
    for (int h = 0; h < kMusicStreams; ++h) {
        if (g_streams[h].music) Mix_FreeMusic(g_streams[h].music);
        g_streams[h] = MusicStream();
        g_streamEnded[h].store(false);
    }
    g_streamCount = 0;
    if (g_mixerOpen) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    Mix_Quit();
    if (g_mixerOpen && SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();  // as the window does
    g_mixerOpen = false;
    g_deviceOpen = false;
    g_soundStarted = false;
}

bool SoundDeviceOpen() { return g_deviceOpen; }

bool SoundLoad(int slot, const char* gameName) {
    if (!ValidSlot(slot)) return false;
    if (!g_soundStarted) SoundInit();
    SoundSlot& s = g_slots[slot];
    if (s.chunk) {
        Mix_HaltChannel(slot);
        Mix_FreeChunk(s.chunk);
    }
    s = SoundSlot();
    if (!gameName) return false;
    std::vector<uint8_t> bytes;
    if (!ReadSoundFile(ResolveGamePath(gameName), &bytes)) return false;
    // A damaged file is named; whatever the mixer makes of it still plays.
    const std::string fault = bytes.size() > kMaxSoundFileBytes ? std::string("larger than any sound")
                                                                : WaveFileFault(bytes.data(), bytes.size());
    if (!fault.empty()) ReportDamagedGameFile(gameName, fault);
    if (bytes.size() > kMaxSoundFileBytes) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), (int)bytes.size());
    if (!rw) return false;
    if (g_mixerOpen) {
        s.chunk = Mix_LoadWAV_RW(rw, 1);
        s.loaded = s.chunk != nullptr;
    } else {
        // Read the file all the same, so a missing or broken one fails as it would.
        SDL_AudioSpec spec;
        Uint8* buf = nullptr;
        Uint32 len = 0;
        if (SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) {
            int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
            if (frameBytes > 0 && spec.freq > 0) s.seconds = (double)len / frameBytes / spec.freq;
            SDL_FreeWAV(buf);
            s.loaded = true;
        }
    }
    if (!s.loaded && fault.empty()) ReportDamagedGameFile(gameName, OneLine(SDL_GetError()));
    return s.loaded;
}

bool SoundLoaded(int slot) { return ValidSlot(slot) && g_slots[slot].loaded; }

void SoundPlay(int slot, bool loop) {
    if (!SoundLoaded(slot)) return;
    SoundSlot& s = g_slots[slot];
    if (g_mixerOpen) {
        Mix_HaltChannel(slot);
        Mix_PlayChannel(slot, s.chunk, loop ? -1 : 0);
    } else {
        s.started = true;
        s.looping = loop;
        s.startedAt = Clock::now();
    }
}

void SoundStop(int slot) {
    if (!ValidSlot(slot)) return;
    if (g_mixerOpen) Mix_HaltChannel(slot);
    g_slots[slot].started = false;
}

void SoundStopAll() {
    if (g_mixerOpen) Mix_HaltChannel(-1);
    for (SoundSlot& s : g_slots) s.started = false;
}

bool SoundPlaying(int slot) {
    if (!SoundLoaded(slot)) return false;
    if (g_mixerOpen) return Mix_Playing(slot) != 0;
    const SoundSlot& s = g_slots[slot];
    if (!s.started) return false;
    if (s.looping) return true;
    return std::chrono::duration<double>(Clock::now() - s.startedAt).count() < s.seconds;
}

int MusicOpen(const char* gameName) {
    if (g_streamCount >= kMusicStreams) return -1;
    if (!g_soundStarted) SoundInit();
    // Every call takes the next handle, so the n-th file opened is handle n even when an
    // earlier one failed.
    int h = g_streamCount++;
    MusicStream& s = g_streams[h];
    s = MusicStream();
    g_streamEnded[h].store(false);
    if (!gameName) return -1;
    std::string path = ResolveGamePath(gameName);
    std::string fault;
    if (!MusicFileThere(path, &fault, g_mixerOpen)) return -1;
    if (!fault.empty()) ReportDamagedGameFile(gameName, fault);
    if (g_mixerOpen) {
        s.music = Mix_LoadMUS(path.c_str());
        s.open = s.music != nullptr;
        if (!s.open && fault.empty()) ReportDamagedGameFile(gameName, OneLine(Mix_GetError()));
    } else {
        s.open = true;  // never sounds, so never ends
    }
    return s.open ? h : -1;
}

void MusicRun(int handle) {
    if (!ValidStream(handle) || g_streams[handle].running) return;
    for (int h = 0; h < g_streamCount; ++h) {
        if (h != handle && g_streams[h].running) {
            Silence(h);
            g_streams[h].running = false;
        }
    }
    g_streams[handle].running = true;
    Sound(handle);
}

void MusicStop(int handle) {
    if (!ValidStream(handle) || !g_streams[handle].running) return;
    Silence(handle);
    g_streams[handle].running = false;
}

void MusicRewind(int handle) {
    if (!ValidStream(handle)) return;
    MusicStream& s = g_streams[handle];
    if (s.running) {
        Silence(handle);
        s.position = 0;
        Sound(handle);
    }
    s.position = 0;
}

bool MusicRunning(int handle) { return ValidStream(handle) && g_streams[handle].running; }

bool MusicPollEnded(int handle) {
    if (!ValidStream(handle)) return false;
    return g_streamEnded[handle].exchange(false);
}

void MusicSetVolume(int volume) {
    if (volume < 0) volume = 0;
    if (volume > MIX_MAX_VOLUME) volume = MIX_MAX_VOLUME;
    g_musicVolume = volume;
    if (g_mixerOpen) Mix_VolumeMusic(volume);
}
