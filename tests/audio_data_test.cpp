// The generated sound effects and music: every file the game opens is there and well
// formed, the looped sounds join without a click, each track lasts at least 30 seconds,
// and played through the start-up path they reach the output with the effects above the
// music.
#include <gtest/gtest.h>

#include <set>

#include "audio/sound_slots.h"
#include "audio/startup.h"
#include "tests/audio_test_util.h"
#include "tests/test_globals.h"

namespace {

using namespace audio_test;

std::string DataPath(const char* gameName) {
    std::string name = gameName;
    std::replace(name.begin(), name.end(), '\\', '/');
    return std::string(VN_DATA_DIR) + "/" + name;
}

std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

uint32_t Le(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | (uint8_t)b[at + i];
    return v;
}

struct Wav {
    bool ok = false;
    std::vector<int16_t> samples;
};

// The canonical 44-byte header the generator writes: PCM, mono, 16-bit, 22050 Hz.
Wav ParseWav(const std::string& b) {
    Wav w;
    if (b.size() < 44 || b.compare(0, 4, "RIFF") || b.compare(8, 8, "WAVEfmt ") || b.compare(36, 4, "data"))
        return w;
    if (Le(b, 20, 2) != 1 || Le(b, 22, 2) != 1 || Le(b, 24, 4) != 22050 || Le(b, 34, 2) != 16) return w;
    uint32_t bytes = Le(b, 40, 4);
    if (bytes == 0 || 44 + (size_t)bytes > b.size()) return w;
    w.samples.resize(bytes / 2);
    memcpy(w.samples.data(), b.data() + 44, bytes);
    w.ok = true;
    return w;
}

// Seconds of an MPEG audio file, counted frame by frame (an ID3v2 tag at the front and an
// ID3v1 tag at the end are skipped).
double Mp3Seconds(const std::string& b) {
    static const int kBitrates[2][16] = {
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},  // MPEG-1 layer III
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},      // MPEG-2 and 2.5
    };
    static const int kRates[4][3] = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}, {44100, 48000, 32000}};
    size_t pos = 0;
    if (b.size() > 10 && b.compare(0, 3, "ID3") == 0)
        pos = 10 + ((b[6] & 0x7f) << 21 | (b[7] & 0x7f) << 14 | (b[8] & 0x7f) << 7 | (b[9] & 0x7f));
    double seconds = 0;
    int frames = 0;
    while (pos + 4 <= b.size()) {
        uint32_t h = (uint8_t)b[pos] << 24 | (uint8_t)b[pos + 1] << 16 | (uint8_t)b[pos + 2] << 8 | (uint8_t)b[pos + 3];
        if ((h >> 21) != 0x7ff) break;
        int version = (h >> 19) & 3, layer = (h >> 17) & 3, rateIndex = (h >> 10) & 3;
        int bitrate = kBitrates[version == 3 ? 0 : 1][(h >> 12) & 15] * 1000;
        if (layer != 1 || version == 1 || rateIndex == 3 || bitrate == 0) break;  // layer III only
        int rate = kRates[version][rateIndex];
        int perFrame = version == 3 ? 1152 : 576;
        size_t length = (size_t)(perFrame / 8 * bitrate / rate) + ((h >> 9) & 1);
        seconds += (double)perFrame / rate;
        ++frames;
        pos += length;
    }
    return frames > 10 ? seconds : 0.0;
}

TEST(AudioData, EverySoundEffectIsAMono16BitWav) {
    for (int slot = 0; slot < kSoundSlotCount; ++slot) {
        Wav w = ParseWav(ReadAll(DataPath(kSoundFiles[slot])));
        ASSERT_TRUE(w.ok) << kSoundFiles[slot];
        double seconds = w.samples.size() / 22050.0;
        EXPECT_GT(seconds, 0.02) << kSoundFiles[slot];
        EXPECT_LT(seconds, 8.0) << kSoundFiles[slot];
        int peak = 0;
        for (int16_t s : w.samples) peak = std::max(peak, std::abs((int)s));
        EXPECT_GT(peak, 8000) << kSoundFiles[slot] << " is nearly silent";
    }
}

// The crowd and the rain loop: the last sample must lead into the first as any
// two neighbours do, or every repeat clicks.
TEST(AudioData, LoopedSoundsJoinWithoutAClick) {
    for (int slot : {kSoundCrowd, kSoundRain}) {
        Wav w = ParseWav(ReadAll(DataPath(kSoundFiles[slot])));
        ASSERT_TRUE(w.ok) << slot;
        ASSERT_GT(w.samples.size(), 22050u * 3) << slot;
        double meanStep = 0;
        for (size_t i = 1; i < w.samples.size(); ++i) meanStep += std::abs(w.samples[i] - w.samples[i - 1]);
        meanStep /= (double)(w.samples.size() - 1);
        EXPECT_LT(std::abs(w.samples.front() - w.samples.back()), 4 * meanStep) << slot;
        EXPECT_GT(std::abs((int)w.samples.front()) + std::abs((int)w.samples.back()), 0) << slot << " fades to silence";
    }
}

TEST(AudioData, EveryTrackIsADistinctMp3OfAtLeastThirtySeconds) {
    std::set<std::string> seen;
    for (int t = 0; t < kMusicTrackCount; ++t) {
        std::string bytes = ReadAll(DataPath(kMusicFiles[t]));
        ASSERT_FALSE(bytes.empty()) << kMusicFiles[t];
        double seconds = Mp3Seconds(bytes);
        EXPECT_GE(seconds, 30.0) << kMusicFiles[t];
        EXPECT_LT(seconds, 90.0) << kMusicFiles[t];
        EXPECT_TRUE(seen.insert(bytes).second) << kMusicFiles[t] << " repeats another track";
    }
}

// The start-up path with the data set, recorded by the disk driver: the tracks and effects
// produce samples, and a match track at the game's music volume stays under the whistle
// and the goal cheer.
TEST(AudioData, MusicAndEffectsReachTheOutputWithEffectsOnTop) {
    fs::path raw = fs::temp_directory_path() / ("vn_audio_data_" + std::to_string(getpid()) + ".raw");
    fs::path old = fs::current_path();
    SoundShutdown();
    bool opened = false;
    // Where each step began, in output frames of the recording (at most a buffer early).
    size_t musicAt = 0, whistleAt = 0, goalAt = 0;
    {
        DriverOverride disk("disk", raw.c_str());
        fs::current_path(VN_DATA_DIR);
        PutBack foundBank{g_soundBank};
        g_soundBank = nullptr;
        InitSoundBank(0);
        opened = g_soundBank->deviceOpen;
        OpenMusicTracks();
        LoadSoundEffects();
        fs::current_path(old);
        for (int t = 0; t < kMusicTrackCount; ++t) EXPECT_EQ(g_music[t]->stream, t) << kMusicFiles[t];
        auto mixedFor = [&raw](size_t from, double seconds) {
            return [&raw, from, seconds] { return RecordedFrames(raw) >= from + (size_t)(seconds * kSoundMixRate); };
        };
        if (opened) {
            musicAt = RecordedFrames(raw);
            RunMusicFramesUntil(10, true, mixedFor(musicAt, 2.0));
            StopAllMusic();
            EXPECT_TRUE(WaitUntil(mixedFor(RecordedFrames(raw), 0.3)));
            whistleAt = RecordedFrames(raw);
            g_soundBank->Play(kSoundWhistle, false);
            EXPECT_TRUE(WaitUntil(mixedFor(whistleAt, 0.9)));
            goalAt = RecordedFrames(raw);
            g_soundBank->Play(kSoundGoalCheer, false);
            EXPECT_TRUE(WaitUntil(mixedFor(goalAt, 1.5)));
        }
        SoundShutdown();
        DeleteTestTracks();
        delete g_soundBank;
    }
    if (!opened) GTEST_SKIP() << "no disk audio driver";
    Recording r = Recording::Read(raw);
    fs::remove(raw);
    ASSERT_GE(r.FirstSound(200), 0) << "nothing was heard";
    const auto at = [](size_t frame) { return (double)frame / kSoundMixRate; };
    double music = r.Rms(at(musicAt) + 0.5, at(musicAt) + 1.8);
    double whistle = r.Rms(at(whistleAt) + 0.05, at(whistleAt) + 0.5);
    double goal = r.Rms(at(goalAt) + 0.3, at(goalAt) + 1.3);
    EXPECT_GT(music, 300) << "the match track was not heard";
    EXPECT_GT(whistle, 1.5 * music);
    EXPECT_GT(goal, 1.2 * music);
}

}  // namespace
