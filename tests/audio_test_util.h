// Helpers shared by the sound and music tests: tone files, a fresh bank and fresh tracks,
// frames at the game's pace, and recordings through SDL's disk audio driver.
#pragma once
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "audio/music.h"
#include "audio/sound_bank.h"
#include "platform/sound.h"
#include "platform/trace.h"

namespace audio_test {

namespace fs = std::filesystem;

inline void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A 22050 Hz mono 16-bit sine, the data set's own format.
inline void WriteToneWav(const fs::path& path, double seconds, double hz) {
    const uint32_t rate = 22050, frames = (uint32_t)(seconds * rate), bytes = frames * 2;
    std::ofstream f(path, std::ios::binary);
    auto put = [&f](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) f.put((char)((v >> (8 * i)) & 0xFF));
    };
    f.write("RIFF", 4);
    put(36 + bytes, 4);
    f.write("WAVEfmt ", 8);
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(rate, 4);
    put(rate * 2, 4);
    put(2, 2);
    put(16, 2);
    f.write("data", 4);
    put(bytes, 4);
    for (uint32_t i = 0; i < frames; ++i) put((uint16_t)(int16_t)std::lround(9000 * std::sin(2 * M_PI * hz * i / rate)), 2);
}

// The game's frames for this long: the given track's music call every 24 ms.
inline void RunMusicFrames(int track, bool loop, int ms) {
    for (int t = 0; t < ms; t += 24) {
        PlayMusicTrack(track, loop);
        SleepMs(24);
    }
}

// Fourteen tracks; those listed open `file`, the others a file that does not exist.
inline void OpenTestTracks(const std::string& file, std::initializer_list<int> withFile) {
    for (int i = 0; i < kMusicTrackCount; ++i) {
        g_music[i] = new MusicTrack();
        bool has = std::find(withFile.begin(), withFile.end(), i) != withFile.end();
        g_music[i]->Open(has ? file.c_str() : "wav/no-such-track.mp3");
    }
}

inline void DeleteTestTracks() {
    for (MusicTrack*& t : g_music) {
        delete t;
        t = nullptr;
    }
}

// Points SDL at another audio driver for one scope.
class DriverOverride {
public:
    DriverOverride(const char* driver, const char* diskFile) {
        const char* old = getenv("SDL_AUDIODRIVER");
        hadDriver = old != nullptr;
        if (old) oldDriver = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
        if (diskFile) setenv("SDL_DISKAUDIOFILE", diskFile, 1);
    }
    ~DriverOverride() {
        if (hadDriver)
            setenv("SDL_AUDIODRIVER", oldDriver.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }

private:
    bool hadDriver = false;
    std::string oldDriver;
};

// A disk-driver recording: 44100 Hz stereo 16-bit, as the platform opens the mixer.
struct Recording {
    std::vector<int16_t> samples;
    static constexpr int kRate = 44100 * 2;  // samples per second, both channels

    static Recording Read(const fs::path& path) {
        std::ifstream f(path, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        Recording r;
        r.samples.resize(bytes.size() / 2);
        memcpy(r.samples.data(), bytes.data(), r.samples.size() * 2);
        return r;
    }
    size_t At(double seconds) const { return std::min(samples.size(), (size_t)(seconds * kRate)); }
    int Peak(double from, double to) const {
        int peak = 0;
        for (size_t i = At(from); i < At(to); ++i) peak = std::max(peak, std::abs((int)samples[i]));
        return peak;
    }
    double Rms(double from, double to) const {
        double sum = 0;
        size_t n = 0;
        for (size_t i = At(from); i < At(to); ++i, ++n) sum += (double)samples[i] * samples[i];
        return n ? std::sqrt(sum / n) : 0.0;
    }
    // Seconds to the first sample louder than `level`; -1 when there is none.
    double FirstSound(int level) const {
        for (size_t i = 0; i < samples.size(); ++i)
            if (std::abs((int)samples[i]) > level) return (double)i / kRate;
        return -1;
    }
};

}  // namespace audio_test
