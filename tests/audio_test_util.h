// Helpers shared by the sound and music tests: tone files, a fixture with a bank of its own,
// fresh tracks and frames at the game's pace, besides the mixer helpers of sound_test_util.h.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "audio/music.h"
#include "audio/sound_bank.h"
#include "platform/sound.h"
#include "platform/trace.h"
#include "tests/sound_test_util.h"
#include "tests/test_globals.h"

namespace audio_test {

namespace fs = std::filesystem;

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

// The game's frames, the given track's music call every 24 ms, until `done` holds (at most a
// minute, against a hang).
template <class F>
void RunMusicFramesUntil(int track, bool loop, F done) {
    const auto start = std::chrono::steady_clock::now();
    do {
        PlayMusicTrack(track, loop);
        SleepMs(24);
    } while (!done() && std::chrono::steady_clock::now() - start < std::chrono::seconds(60));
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

// For suites that play through a bank of their own: tone files in a scratch folder and a new
// bank in the game's place with the trace on; TearDown puts the game's bank back.
class OwnBankTest : public ::testing::Test {
protected:
    PutBack<SoundBank*> foundBank_{g_soundBank};

    void MakeToneDir(const std::string& prefix) {
        dir = fs::temp_directory_path() / (prefix + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void UseNewBank() {
        g_traceOn = true;
        g_soundBank = new SoundBank();
    }
    void TearDown() override {
        DeleteTestTracks();
        delete g_soundBank;
        SoundShutdown();
        fs::remove_all(dir);
    }
    std::string Path(const char* name) const { return (dir / name).string(); }

    fs::path dir;
};

}  // namespace audio_test
