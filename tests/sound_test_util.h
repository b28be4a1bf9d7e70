// Helpers for the tests that play through the platform's mixer: waits, another audio driver
// for one scope, and reading back what SDL's disk audio driver recorded.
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
        memcpy(r.samples.data(), bytes.data(), r.samples.size() * 2);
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
    // Seconds to the first sample louder than `level`; -1 when there is none.
    double FirstSound(int level) const {
        for (size_t i = 0; i < samples.size(); ++i)
            if (std::abs((int)samples[i]) > level) return (double)i / kRate;
        return -1;
    }
};

}  // namespace audio_test
