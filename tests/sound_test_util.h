// Helpers for the tests that play through the platform's mixer: another audio driver for one
// scope, reading back what SDL's disk audio driver recorded, and that recording's length as
// the mixer's own clock. Tests wait on what was mixed, never on the wall clock, so a loaded
// machine that runs the mixer late makes them slower, not wrong.
#pragma once
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/sound.h"
#include <thread>
#include <vector>

namespace audio_test {

inline void SleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Polls `done` until it holds; false after `limitSeconds`, which only guards against a hang.
template <class F>
bool WaitUntil(F done, double limitSeconds = 60.0) {
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > limitSeconds)
            return false;
        SleepMs(5);
    }
    return true;
}

// Stereo frames the disk driver has written so far. The file's buffer holds back the last
// few, so at least this much has been mixed.
inline size_t RecordedFrames(const std::filesystem::path& path) {
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(path, ec);
    return ec ? 0 : (size_t)bytes / 4;
}

// Waits until the recording has grown by `seconds` of output beyond `fromFrame`.
inline bool WaitRecorded(const std::filesystem::path& path, size_t fromFrame, double seconds) {
    const size_t until = fromFrame + (size_t)(seconds * kSoundMixRate);
    return WaitUntil([&] { return RecordedFrames(path) >= until; });
}

// A counting sound: stereo 16-bit at the mixer's rate (so it reaches the output unchanged),
// each frame carrying its own index in the file: left 1000 + index % 20000, right 1000 +
// index / 20000. A recording of it alone shows which frame of the file sounded when.
inline void WriteCountingWav(const std::filesystem::path& path, uint32_t frames) {
    std::ofstream f(path, std::ios::binary);
    auto put = [&f](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) f.put((char)((v >> (8 * i)) & 0xFF));
    };
    f.write("RIFF", 4);
    put(36 + frames * 4, 4);
    f.write("WAVEfmt ", 8);
    put(16, 4);
    put(1, 2);
    put(2, 2);
    put(kSoundMixRate, 4);
    put(kSoundMixRate * 4, 4);
    put(4, 2);
    put(16, 2);
    f.write("data", 4);
    put(frames * 4, 4);
    for (uint32_t i = 0; i < frames; ++i) {
        put(1000 + i % 20000, 2);
        put(1000 + i / 20000, 2);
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

// A disk-driver recording: stereo 16-bit at the mixer's rate, as the platform opens it.
struct Recording {
    std::vector<int16_t> samples;
    static constexpr int kRate = kSoundMixRate * 2;  // samples per second, both channels

    static Recording Read(const std::filesystem::path& path) {
        std::ifstream f(path, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        Recording r;
        r.samples.resize(bytes.size() / 2);
        if (!r.samples.empty()) memcpy(r.samples.data(), bytes.data(), r.samples.size() * 2);
        return r;
    }
    size_t At(double seconds) const { return std::min(samples.size(), (size_t)(seconds * kRate)); }
    // Largest absolute sample from index `from` up to `to`, cut to what was recorded.
    int PeakOfSamples(size_t from, size_t to) const {
        int peak = 0;
        for (size_t i = from; i < to && i < samples.size(); ++i) peak = std::max(peak, std::abs((int)samples[i]));
        return peak;
    }
    int Peak(double from, double to) const { return PeakOfSamples(At(from), At(to)); }
    double Rms(double from, double to) const {
        double sum = 0;
        size_t n = 0;
        for (size_t i = At(from); i < At(to); ++i, ++n) sum += (double)samples[i] * samples[i];
        return n ? std::sqrt(sum / n) : 0.0;
    }
    size_t Frames() const { return samples.size() / 2; }
    // The index of the counting sound's frame that sounded at output frame `frame`; -1 for
    // silence or anything else.
    int CountAt(size_t frame) const {
        const int left = samples[2 * frame] - 1000, right = samples[2 * frame + 1] - 1000;
        if (left < 0 || left >= 20000 || right < 0) return -1;
        return right * 20000 + left;
    }
    // The counting sound's stretches: each a run of frames counting up by one.
    struct Run {
        size_t at;  // output frame of its first frame
        int first, last;
    };
    std::vector<Run> CountingRuns() const {
        std::vector<Run> runs;
        int previous = -1;
        for (size_t f = 0; f < Frames(); ++f) {
            const int c = CountAt(f);
            if (c >= 0 && previous >= 0 && c == previous + 1)
                runs.back().last = c;
            else if (c >= 0)
                runs.push_back({f, c, c});
            previous = c;
        }
        return runs;
    }
    // Seconds of output, between two output frames, in 10 ms windows that peak above `level`.
    double AudibleSeconds(size_t fromFrame, size_t toFrame, int level) const {
        const size_t window = kSoundMixRate / 100;
        size_t loud = 0;
        for (size_t f = fromFrame; f + window <= std::min(toFrame, Frames()); f += window)
            loud += PeakOfSamples(2 * f, 2 * (f + window)) > level;
        return (double)loud / 100.0;
    }
    // Seconds to the first sample louder than `level`; -1 when there is none.
    double FirstSound(int level) const {
        for (size_t i = 0; i < samples.size(); ++i)
            if (std::abs((int)samples[i]) > level) return (double)i / kRate;
        return -1;
    }
};

}  // namespace audio_test
