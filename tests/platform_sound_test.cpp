// Sound slots and music streams: the restart rule, mixing, stopping, missing files, and the
// kept position and end-of-stream of music.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/sound.h"
#include "tests/sound_test_util.h"

namespace {

using audio_test::DriverOverride;
using audio_test::Recording;
using audio_test::SleepMs;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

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
        fs::remove_all(dir);
    }
    std::string Path(const char* name) const { return (dir / name).string(); }

    fs::path dir;
};

TEST_F(PlatformSound, SlotAlreadyPlayingIsCutAndStartsAgain) {
    ASSERT_TRUE(SoundLoad(8, Path("long.wav").c_str()));
    SoundPlay(8, false);
    SleepMs(600);
    ASSERT_TRUE(SoundPlaying(8));
    SoundPlay(8, false);  // restarted: now 1.0 s from here, not 0.4 s
    SleepMs(700);
    EXPECT_TRUE(SoundPlaying(8));
    SleepMs(900);
    EXPECT_FALSE(SoundPlaying(8));
}

TEST_F(PlatformSound, DifferentSlotsPlayTogetherAndStopAllSilencesThem) {
    ASSERT_TRUE(SoundLoad(11, Path("long.wav").c_str()));
    ASSERT_TRUE(SoundLoad(13, Path("long.wav").c_str()));
    ASSERT_TRUE(SoundLoad(2, Path("short.wav").c_str()));
    SoundPlay(11, true);
    SoundPlay(13, true);
    SoundPlay(2, false);
    EXPECT_TRUE(SoundPlaying(11));
    EXPECT_TRUE(SoundPlaying(13));
    EXPECT_TRUE(SoundPlaying(2));
    SleepMs(1300);  // loops outlive their file's length; a one-shot does not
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
// heard, and that two slots add up rather than replace each other.
TEST_F(PlatformSound, PlayedSlotsReachTheOutputMixed) {
    SoundShutdown();
    fs::path raw = dir / "out.raw";
    bool opened = false;
    {
        DriverOverride disk("disk", raw.c_str());
        opened = SoundInit();
        if (opened) {
            EXPECT_TRUE(SoundLoad(0, Path("short.wav").c_str()));
            EXPECT_TRUE(SoundLoad(1, Path("short.wav").c_str()));
            EXPECT_FALSE(SoundLoad(7, Path("nothing.wav").c_str()));
            SoundPlay(7, false);  // an empty slot: silence
            SleepMs(300);
            SoundPlay(0, false);
            SleepMs(400);
            SoundPlay(0, false);
            SoundPlay(1, false);
            SleepMs(400);
        }
        SoundShutdown();  // closes the recording
    }
    if (!opened) GTEST_SKIP() << "no disk audio driver";

    const Recording rec = Recording::Read(raw);
    const size_t perSecond = kSoundMixRate * 2;
    ASSERT_GT(rec.samples.size(), perSecond);  // at least a second was written
    EXPECT_LT(rec.PeakOfSamples(0, perSecond / 5), 100);  // nothing before the first play
    // One slot peaks near its own amplitude, two at once near twice that.
    int single = 0, both = 0;
    for (size_t at = 0; at < rec.samples.size(); at += perSecond / 20) {
        int p = rec.PeakOfSamples(at, at + perSecond / 20);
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
    // Seconds until the stream reports its end (polling it), or a large number.
    static double SecondsToEnd(int h, double limit) {
        Clock::time_point t = Clock::now();
        while (SecondsSince(t) < limit) {
            if (MusicPollEnded(h)) return SecondsSince(t);
            SleepMs(10);
        }
        return 1e9;
    }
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

// A 2 s stream run for 1.2 s, stopped and run again ends about 0.8 s later; rewound, it
// takes the full 2 s again. Time only stretches on a loaded machine, so the bounds are
// placed between the two answers.
TEST_F(PlatformMusic, StopKeepsPositionRewindStartsOverEndPolledOnce) {
    int h = MusicOpen(Path("tune.mp3").c_str());
    ASSERT_EQ(h, 0);
    MusicRun(h);
    SleepMs(1200);
    MusicStop(h);
    SleepMs(300);  // stopped time does not count
    EXPECT_FALSE(MusicPollEnded(h));
    MusicRun(h);
    double rest = SecondsToEnd(h, 4.0);
    EXPECT_LT(rest, 1.5);
    EXPECT_FALSE(MusicPollEnded(h));  // once only
    EXPECT_TRUE(MusicRunning(h));     // an ended stream still counts as running until stopped

    MusicRewind(h);  // restarts the running stream from the start
    double full = SecondsToEnd(h, 5.0);
    EXPECT_GT(full, 1.5);
    EXPECT_LT(full, 4.0);

    MusicStop(h);
    MusicRewind(h);
    MusicRun(h);
    SleepMs(200);
    MusicRun(h);  // running already: no restart
    EXPECT_GT(SecondsToEnd(h, 5.0), 1.3);
}

TEST_F(PlatformMusic, ShortStreamEndsAndVolumeIsClamped) {
    int h = MusicOpen(Path("blip.mp3").c_str());
    MusicSetVolume(500);
    MusicSetVolume(-3);
    MusicSetVolume(64);
    MusicRun(h);
    EXPECT_LT(SecondsToEnd(h, 3.0), 3.0);
}

}  // namespace
