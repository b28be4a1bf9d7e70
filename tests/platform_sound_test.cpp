// Sound slots and music streams: the restart rule, mixing, stopping, missing files, and the
// kept position and end-of-stream of music.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound.h"
#include "tests/sound_test_util.h"

namespace {

using audio_test::DriverOverride;
using audio_test::Recording;
using audio_test::RecordedFrames;
using audio_test::WaitRecorded;
using audio_test::WaitUntil;
using audio_test::WriteCountingWav;
namespace fs = std::filesystem;

void Put16(std::ofstream& f, uint16_t v) { f.put((char)(v & 0xFF)).put((char)(v >> 8)); }
void Put32(std::ofstream& f, uint32_t v) {
    Put16(f, (uint16_t)(v & 0xFFFF));
    Put16(f, (uint16_t)(v >> 16));
}

// A stereo 16-bit sine at the mixer's rate: its own format, so samples reach the output unchanged.
void WriteToneWav(const fs::path& path, double seconds, double hz, int amplitude) {
    const int rate = kSoundMixRate;
    const uint32_t frames = (uint32_t)(seconds * rate);
    const uint32_t dataBytes = frames * 4;
    std::ofstream f(path, std::ios::binary);
    f.write("RIFF", 4);
    Put32(f, 36 + dataBytes);
    f.write("WAVEfmt ", 8);
    Put32(f, 16);
    Put16(f, 1);
    Put16(f, 2);
    Put32(f, rate);
    Put32(f, rate * 4);
    Put16(f, 4);
    Put16(f, 16);
    f.write("data", 4);
    Put32(f, dataBytes);
    for (uint32_t i = 0; i < frames; ++i) {
        int16_t v = (int16_t)std::lround(amplitude * std::sin(2 * M_PI * hz * i / rate));
        Put16(f, (uint16_t)v);
        Put16(f, (uint16_t)v);
    }
}

class PlatformSound : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vn_sound_" + std::to_string(getpid()));
        fs::create_directories(dir);
        WriteToneWav(dir / "long.wav", 1.0, 440, 8000);
        WriteToneWav(dir / "short.wav", 0.2, 660, 8000);
        SoundShutdown();
        SoundInit();  // a failed device falls back to silence, which runs the same
    }
    void TearDown() override {
        SoundShutdown();
        disk.reset();
        fs::remove_all(dir);
    }
    std::string Path(const char* name) const { return (dir / name).string(); }
    // Reopens the mixer on SDL's disk driver, recording into raw(); false when it cannot.
    bool Record() {
        SoundShutdown();
        disk = std::make_unique<DriverOverride>("disk", raw().c_str());
        return SoundInit();
    }
    // Ends the recording and reads it.
    Recording Stop() {
        SoundShutdown();
        disk.reset();
        return Recording::Read(raw());
    }
    fs::path raw() const { return dir / "out.raw"; }
    size_t Recorded() const { return RecordedFrames(raw()); }
    bool WaitMixed(double seconds) const { return WaitRecorded(raw(), Recorded(), seconds); }

    fs::path dir;
    std::unique_ptr<DriverOverride> disk;
};

// The recording of a counting sound shows the cut: it counts up from the start, starts over
// at 0 in the middle, and then runs to its last frame.
TEST_F(PlatformSound, SlotAlreadyPlayingIsCutAndStartsAgain) {
    if (!Record()) GTEST_SKIP() << "no disk audio driver";
    const uint32_t frames = kSoundMixRate / 2;
    WriteCountingWav(dir / "count.wav", frames);
    ASSERT_TRUE(SoundLoad(8, Path("count.wav").c_str()));
    SoundPlay(8, false);
    ASSERT_TRUE(WaitMixed(0.2));
    ASSERT_TRUE(SoundPlaying(8));
    SoundPlay(8, false);
    ASSERT_TRUE(WaitUntil([] { return !SoundPlaying(8); }));
    ASSERT_TRUE(WaitMixed(0.1));
    const std::vector<Recording::Run> runs = Stop().CountingRuns();
    ASSERT_EQ(runs.size(), 2u) << "a restart shows as one cut";
    EXPECT_EQ(runs[0].first, 0);
    EXPECT_GT(runs[0].last, 0);
    EXPECT_LT(runs[0].last, (int)frames - 1) << "the first play was cut";
    EXPECT_EQ(runs[1].at, runs[0].at + runs[0].last + 1) << "the restart follows at once";
    EXPECT_EQ(runs[1].first, 0);
    EXPECT_EQ(runs[1].last, (int)frames - 1) << "the restart plays the whole sound";
}

TEST_F(PlatformSound, DifferentSlotsPlayTogetherAndStopAllSilencesThem) {
    if (!Record()) GTEST_SKIP() << "no disk audio driver";
    ASSERT_TRUE(SoundLoad(11, Path("long.wav").c_str()));
    ASSERT_TRUE(SoundLoad(13, Path("long.wav").c_str()));
    ASSERT_TRUE(SoundLoad(2, Path("short.wav").c_str()));
    SoundPlay(11, true);
    SoundPlay(13, true);
    SoundPlay(2, false);
    EXPECT_TRUE(SoundPlaying(11));
    EXPECT_TRUE(SoundPlaying(13));
    EXPECT_TRUE(SoundPlaying(2));
    ASSERT_TRUE(WaitMixed(1.3));  // loops outlive their file's length; a one-shot does not
    EXPECT_TRUE(SoundPlaying(11));
    EXPECT_TRUE(SoundPlaying(13));
    EXPECT_FALSE(SoundPlaying(2));
    SoundStop(13);
    EXPECT_TRUE(SoundPlaying(11));
    EXPECT_FALSE(SoundPlaying(13));
    SoundPlay(13, true);
    SoundStopAll();
    EXPECT_FALSE(SoundPlaying(11));
    EXPECT_FALSE(SoundPlaying(13));
    EXPECT_TRUE(SoundLoaded(11));  // stopping keeps the sound loaded
}

TEST_F(PlatformSound, MissingFileLeavesSlotEmptyAndSilent) {
    ASSERT_TRUE(SoundLoad(5, Path("long.wav").c_str()));
    EXPECT_FALSE(SoundLoad(5, Path("nothing.wav").c_str()));  // replaces what was there
    EXPECT_FALSE(SoundLoaded(5));
    SoundPlay(5, true);
    EXPECT_FALSE(SoundPlaying(5));
    SoundStop(5);

    std::ofstream(dir / "broken.wav") << "RIFF but not a wave file";
    EXPECT_FALSE(SoundLoad(6, Path("broken.wav").c_str()));
    EXPECT_FALSE(SoundLoaded(6));
}

TEST_F(PlatformSound, OutOfRangeSlotsDoNothing) {
    for (int slot : {-1, kSoundSlots, 1000}) {
        EXPECT_FALSE(SoundLoad(slot, Path("long.wav").c_str()));
        SoundPlay(slot, false);
        SoundStop(slot);
        EXPECT_FALSE(SoundPlaying(slot));
        EXPECT_FALSE(SoundLoaded(slot));
    }
}

// The disk driver writes what the mixer produces: the samples show that a played sound is
// heard, that an empty slot is silent, and that two slots add up rather than replace each
// other.
TEST_F(PlatformSound, PlayedSlotsReachTheOutputMixed) {
    if (!Record()) GTEST_SKIP() << "no disk audio driver";
    EXPECT_TRUE(SoundLoad(0, Path("short.wav").c_str()));
    EXPECT_TRUE(SoundLoad(1, Path("short.wav").c_str()));
    EXPECT_FALSE(SoundLoad(7, Path("nothing.wav").c_str()));
    SoundPlay(7, false);  // an empty slot: silence
    ASSERT_TRUE(WaitMixed(0.3));
    const size_t beforeFirstPlay = Recorded();
    SoundPlay(0, false);
    ASSERT_TRUE(WaitMixed(0.4));
    SoundPlay(0, false);
    SoundPlay(1, false);
    ASSERT_TRUE(WaitMixed(0.4));
    const Recording rec = Stop();

    ASSERT_GT(beforeFirstPlay, 0u);
    EXPECT_LT(rec.PeakOfSamples(0, 2 * beforeFirstPlay), 100) << "nothing before the first play";
    // One slot peaks near its own amplitude, two at once near twice that.
    const size_t window = kSoundMixRate / 10;  // samples: 50 ms of both channels
    int single = 0, both = 0;
    for (size_t at = 0; at < rec.samples.size(); at += window) {
        int p = rec.PeakOfSamples(at, at + window);
        if (p > 7000 && p < 9000) single = std::max(single, p);
        if (p > 14000) both = std::max(both, p);
    }
    EXPECT_GT(single, 7000);
    EXPECT_GT(both, 14000);
}

// Without any device (a driver that does not exist) every call still works and keeps state.
TEST_F(PlatformSound, WithoutDeviceCallsSucceedSilently) {
    SoundShutdown();
    DriverOverride none("no-such-driver", nullptr);
    EXPECT_FALSE(SoundInit());
    EXPECT_FALSE(SoundDeviceOpen());
    EXPECT_TRUE(SoundLoad(3, Path("long.wav").c_str()));
    EXPECT_FALSE(SoundLoad(4, Path("nothing.wav").c_str()));
    SoundPlay(3, true);
    EXPECT_TRUE(SoundPlaying(3));
    SoundStopAll();
    EXPECT_FALSE(SoundPlaying(3));
    SoundPlay(3, false);  // a one-shot still takes its time
    EXPECT_TRUE(SoundPlaying(3));
    int h = MusicOpen(Path("long.wav").c_str());
    EXPECT_EQ(h, 0);
    EXPECT_EQ(MusicOpen(Path("nothing.mp3").c_str()), -1);
    MusicRun(h);
    EXPECT_TRUE(MusicRunning(h));
    MusicStop(h);
    EXPECT_FALSE(MusicRunning(h));
    EXPECT_FALSE(MusicPollEnded(h));
    SoundShutdown();
}

class PlatformMusic : public PlatformSound {
protected:
    void SetUp() override {
        PlatformSound::SetUp();
        if (system("command -v lame > /dev/null 2>&1") != 0) GTEST_SKIP() << "lame not installed";
        WriteToneWav(dir / "tune.wav", 2.0, 330, 8000);
        WriteToneWav(dir / "blip.wav", 0.3, 550, 8000);
        for (const char* name : {"tune", "blip"}) {
            std::string cmd = "lame --quiet '" + Path(name) + ".wav' '" + Path(name) + ".mp3'";
            ASSERT_EQ(system(cmd.c_str()), 0);
        }
    }
    // Waits for the stream to report its end, polling it as the game does each frame.
    static bool WaitForEnd(int h) { return WaitUntil([h] { return MusicPollEnded(h); }); }
    // Seconds of the recording that sound, between two output frames.
    static double Heard(const Recording& r, size_t from, size_t to) { return r.AudibleSeconds(from, to, 1500); }
};

TEST_F(PlatformMusic, HandlesFollowOpenOrderAndMissingFilesGiveMinusOne) {
    EXPECT_EQ(MusicOpen(Path("tune.mp3").c_str()), 0);
    EXPECT_EQ(MusicOpen(Path("missing.mp3").c_str()), -1);
    EXPECT_EQ(MusicOpen(Path("blip.mp3").c_str()), 2);
    MusicRun(1);  // the failed handle does nothing
    EXPECT_FALSE(MusicRunning(1));
    for (int i = 3; i < 16; ++i) EXPECT_EQ(MusicOpen(Path("blip.mp3").c_str()), i);
    EXPECT_EQ(MusicOpen(Path("blip.mp3").c_str()), -1);  // sixteen at most
}

TEST_F(PlatformMusic, RunningOneStreamStopsTheOther) {
    int a = MusicOpen(Path("tune.mp3").c_str());
    int b = MusicOpen(Path("blip.mp3").c_str());
    MusicRun(a);
    EXPECT_TRUE(MusicRunning(a));
    MusicRun(b);
    EXPECT_TRUE(MusicRunning(b));
    EXPECT_FALSE(MusicRunning(a));
    MusicStop(b);
    EXPECT_FALSE(MusicRunning(b));
    EXPECT_FALSE(MusicPollEnded(a));  // stopping is no end of stream
    EXPECT_FALSE(MusicPollEnded(b));
}

// A 2 s stream run for 1.2 s of output, stopped and run again sounds for about 0.8 s more
// before it ends; rewound, it sounds the full 2 s again; a run of a running stream changes
// nothing. Measured in the recording's samples.
TEST_F(PlatformMusic, StopKeepsPositionRewindStartsOverEndPolledOnce) {
    if (!Record()) GTEST_SKIP() << "no disk audio driver";
    int h = MusicOpen(Path("tune.mp3").c_str());
    ASSERT_EQ(h, 0);
    const size_t first = Recorded();
    MusicRun(h);
    ASSERT_TRUE(WaitMixed(1.2));
    MusicStop(h);
    const size_t stopped = Recorded();
    ASSERT_TRUE(WaitMixed(0.3));  // stopped time does not count
    EXPECT_FALSE(MusicPollEnded(h));
    const size_t again = Recorded();
    MusicRun(h);
    ASSERT_TRUE(WaitForEnd(h));
    EXPECT_FALSE(MusicPollEnded(h));  // once only
    EXPECT_TRUE(MusicRunning(h));     // an ended stream still counts as running until stopped

    const size_t rewound = Recorded();
    MusicRewind(h);  // restarts the running stream from the start
    ASSERT_TRUE(WaitForEnd(h));
    MusicStop(h);
    MusicRewind(h);
    const size_t third = Recorded();
    MusicRun(h);
    ASSERT_TRUE(WaitMixed(0.2));
    MusicRun(h);  // running already: no restart
    ASSERT_TRUE(WaitForEnd(h));
    ASSERT_TRUE(WaitMixed(0.2));
    const Recording r = Stop();

    const double run1 = Heard(r, first, again), run2 = Heard(r, again, rewound);
    EXPECT_GT(Heard(r, first, stopped), 1.0);
    EXPECT_LT(Heard(r, stopped + kSoundMixRate / 10, again), 0.05) << "silent while stopped";
    EXPECT_NEAR(run1 + run2, 2.0, 0.25) << "the second run goes on where the first stopped";
    EXPECT_NEAR(run2, 2.0 - run1, 0.25);
    EXPECT_NEAR(Heard(r, rewound, third), 2.0, 0.25) << "rewound: the whole stream";
    EXPECT_NEAR(Heard(r, third, r.Frames()), 2.0, 0.25);
}

// Music plays at the volume set, clamped to 0 to 128: above it is full, below it silence.
TEST_F(PlatformMusic, ShortStreamEndsAndVolumeIsClamped) {
    if (!Record()) GTEST_SKIP() << "no disk audio driver";
    const int h = MusicOpen(Path("blip.mp3").c_str());
    ASSERT_EQ(h, 0);
    struct Case {
        int volume;
        size_t from = 0, to = 0;
    } cases[] = {{500}, {-3}, {64}, {128}, {0}};
    for (Case& c : cases) {
        MusicSetVolume(c.volume);
        c.from = Recorded();
        MusicRewind(h);
        MusicRun(h);
        ASSERT_TRUE(WaitForEnd(h)) << c.volume;
        MusicStop(h);
        ASSERT_TRUE(WaitMixed(0.1));
        c.to = Recorded();
    }
    const Recording r = Stop();
    MusicSetVolume(64);  // the volume the program starts with
    const int full = r.PeakOfSamples(2 * cases[3].from, 2 * cases[3].to);
    ASSERT_GT(full, 6000);
    EXPECT_NEAR(r.PeakOfSamples(2 * cases[0].from, 2 * cases[0].to), full, full / 20) << "500 plays as 128";
    EXPECT_LT(r.PeakOfSamples(2 * cases[1].from, 2 * cases[1].to), 50) << "-3 plays as 0";
    EXPECT_NEAR(r.PeakOfSamples(2 * cases[2].from, 2 * cases[2].to), full / 2, full / 20) << "64 plays at half";
    EXPECT_LT(r.PeakOfSamples(2 * cases[4].from, 2 * cases[4].to), 50);
}

}  // namespace
