// The sound-effect bank: the restart rule, mixing, loop flags, StopAll, missing files, the
// crowd loop of the match music and the exclusive loop, as the sound trace and the mixer
// show them.
#include <gtest/gtest.h>

#include "audio/startup.h"
#include "data/rosters.h"
#include "tests/audio_test_util.h"

namespace {

using namespace audio_test;
using Lines = std::vector<std::string>;

class AudioBank : public OwnBankTest {
protected:
    void SetUp() override {
        MakeToneDir("vn_audio_bank_");
        WriteToneWav(dir / "long.wav", 1.0, 440);
        WriteToneWav(dir / "short.wav", 0.2, 660);
        SoundShutdown();
        UseNewBank();
        g_soundBank->Init(0);
        for (int slot : {5, 8, 9, 11, 13}) g_soundBank->Load(slot, Path("long.wav").c_str());
        g_soundBank->Load(2, Path("short.wav").c_str());
        TraceTakeSounds();
    }
};

// Recorded by the disk driver: a counting sound played again through the bank is cut and
// plays again from its first frame to its last.
TEST_F(AudioBank, SlotPlayedAgainIsCutAndStartsOver) {
    const fs::path raw = dir / "out.raw";
    const uint32_t frames = kSoundMixRate / 2;
    WriteCountingWav(dir / "count.wav", frames);
    SoundShutdown();
    DriverOverride disk("disk", raw.c_str());
    g_soundBank->Init(0);
    if (!g_soundBank->deviceOpen) GTEST_SKIP() << "no disk audio driver";
    g_soundBank->Load(8, Path("count.wav").c_str());
    TraceTakeSounds();
    g_soundBank->Play(8, false);
    ASSERT_TRUE(WaitRecorded(raw, RecordedFrames(raw), 0.2));
    g_soundBank->Play(8, false);
    ASSERT_TRUE(WaitUntil([] { return !SoundPlaying(8); }));
    ASSERT_TRUE(WaitRecorded(raw, RecordedFrames(raw), 0.1));
    SoundShutdown();
    EXPECT_EQ(TraceTakeSounds(), (Lines{"play 8 0", "play 8 0"}));
    const std::vector<Recording::Run> runs = Recording::Read(raw).CountingRuns();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_LT(runs[0].last, (int)frames - 1) << "the first play was cut";
    EXPECT_EQ(runs[1].first, 0);
    EXPECT_EQ(runs[1].last, (int)frames - 1);
}

TEST_F(AudioBank, DifferentSlotsOverlap) {
    g_soundBank->Play(8, false);
    g_soundBank->Play(9, false);
    g_soundBank->Play(2, false);
    EXPECT_TRUE(SoundPlaying(8));
    EXPECT_TRUE(SoundPlaying(9));
    EXPECT_TRUE(SoundPlaying(2));
    EXPECT_EQ(TraceTakeSounds(), (Lines{"play 8 0", "play 9 0", "play 2 0"}));
}

TEST_F(AudioBank, LoopFlagFollowsPlayStopAndStopAll) {
    g_soundBank->Play(11, true);
    g_soundBank->Play(13, true);
    EXPECT_TRUE(g_soundBank->IsLooping(11));
    g_soundBank->Play(11, false);  // the flag takes each call's loop value
    EXPECT_FALSE(g_soundBank->IsLooping(11));
    g_soundBank->Play(11, true);
    g_soundBank->Stop(11);
    EXPECT_FALSE(g_soundBank->IsLooping(11));
    EXPECT_FALSE(SoundPlaying(11));
    EXPECT_TRUE(SoundPlaying(13));
    g_soundBank->Play(11, true);
    g_soundBank->StopAll();
    for (int slot = 0; slot < kSoundSlotCount; ++slot) EXPECT_FALSE(g_soundBank->IsLooping(slot)) << slot;
    EXPECT_FALSE(SoundPlaying(11));
    EXPECT_FALSE(SoundPlaying(13));
    EXPECT_EQ(TraceTakeSounds(),
              (Lines{"play 11 1", "play 13 1", "play 11 0", "play 11 1", "stop 11", "play 11 1", "stopall"}));
}

TEST_F(AudioBank, LoopedSlotOutlivesItsFile) {
    const fs::path raw = dir / "out.raw";
    SoundShutdown();
    DriverOverride disk("disk", raw.c_str());
    g_soundBank->Init(0);
    if (!g_soundBank->deviceOpen) GTEST_SKIP() << "no disk audio driver";
    g_soundBank->Load(11, Path("long.wav").c_str());
    g_soundBank->Load(2, Path("short.wav").c_str());
    g_soundBank->Play(11, true);
    g_soundBank->Play(2, false);
    ASSERT_TRUE(WaitRecorded(raw, RecordedFrames(raw), 1.3));  // past the end of both files
    EXPECT_TRUE(SoundPlaying(11));
    EXPECT_FALSE(SoundPlaying(2));
}

TEST_F(AudioBank, MissingFileLeavesSlotSilent) {
    std::string missing = Path("nothing.wav");
    g_soundBank->Load(3, missing.c_str());
    g_soundBank->Play(3, true);
    EXPECT_FALSE(SoundPlaying(3));
    EXPECT_TRUE(g_soundBank->IsLooping(3));  // the flag is the game's, kept as for any slot
    g_soundBank->Stop(3);
    EXPECT_EQ(TraceTakeSounds(), (Lines{"load 3 " + missing, "play 3 1", "stop 3"}));
}

TEST_F(AudioBank, SlotsOutsideTheBankDoNothing) {
    for (int slot : {-1, 39, 49, 64, 1000}) {
        g_soundBank->Load(slot, Path("long.wav").c_str());
        g_soundBank->Play(slot, true);
        g_soundBank->Stop(slot);
        EXPECT_FALSE(g_soundBank->IsLooping(slot)) << slot;
        EXPECT_FALSE(SoundPlaying(slot)) << slot;
    }
}

TEST_F(AudioBank, NoDeviceIsSilentWithoutFailing) {
    delete g_soundBank;
    SoundShutdown();
    DriverOverride none("no-such-driver", nullptr);
    g_soundBank = new SoundBank();
    g_soundBank->Init(0);
    EXPECT_FALSE(g_soundBank->deviceOpen);
    g_soundBank->Load(8, Path("long.wav").c_str());
    g_soundBank->Play(8, false);
    g_soundBank->Play(11, true);
    g_soundBank->StopAll();
    EXPECT_EQ(TraceTakeSounds(), (Lines{"load 8 " + Path("long.wav"), "play 8 0", "play 11 1", "stopall"}));
}

TEST_F(AudioBank, StopAllThenMatchMusicStartsTheCrowdAgain) {
    OpenTestTracks("", {});
    g_teamBId = 5;
    PlayMatchMusic(g_teamBId);
    PlayMatchMusic(g_teamBId);  // the crowd already loops: not restarted
    EXPECT_TRUE(SoundPlaying(11));
    EXPECT_EQ(TraceTakeSounds(), (Lines{"track 3", "play 11 1"}));
    g_soundBank->StopAll();
    EXPECT_FALSE(SoundPlaying(11));
    PlayMatchMusic(g_teamBId);
    EXPECT_TRUE(SoundPlaying(11));
    EXPECT_EQ(TraceTakeSounds(), (Lines{"stopall", "play 11 1"}));
}

TEST_F(AudioBank, ExclusiveLoopKeepsOneShotsAndStopsOtherLoops) {
    g_soundBank->Play(5, false);
    g_soundBank->Play(13, true);
    TraceTakeSounds();
    PlayExclusiveLoop(11);
    EXPECT_EQ(TraceTakeSounds(), (Lines{"play 11 1", "stop 13"}));
    EXPECT_TRUE(SoundPlaying(5));
    EXPECT_TRUE(SoundPlaying(11));
    EXPECT_FALSE(SoundPlaying(13));
    PlayExclusiveLoop(11);  // next frame: already looping, nothing to do
    EXPECT_TRUE(TraceTakeSounds().empty());
}

TEST_F(AudioBank, ExclusiveLoopLooksOnlyAtSlotsBelowTwenty) {
    g_soundBank->Play(25, true);  // a loop the game never makes, but the flag is set all the same
    g_soundBank->Play(19, true);
    TraceTakeSounds();
    PlayExclusiveLoop(13);
    EXPECT_EQ(TraceTakeSounds(), (Lines{"play 13 1", "stop 19"}));
    EXPECT_TRUE(g_soundBank->IsLooping(25));
    PlayExclusiveLoop(30);  // a slot it never looks at: only stops the loops below 20
    EXPECT_EQ(TraceTakeSounds(), (Lines{"stop 13"}));
}

// The logo sequence's loading: every slot from its own file, in slot order.
TEST_F(AudioBank, SoundEffectsLoadInSlotOrderFromTheDataSet) {
    fs::path old = fs::current_path();
    fs::current_path(VN_DATA_DIR);
    LoadSoundEffects();
    fs::current_path(old);
    Lines lines = TraceTakeSounds();
    ASSERT_EQ(lines.size(), 39u);
    EXPECT_EQ(lines[0], "load 0 wav\\0.wav");
    EXPECT_EQ(lines[11], "load 11 wav\\people.wav");
    EXPECT_EQ(lines[14], "load 14 wav\\goal.wav");
    EXPECT_EQ(lines[15], "load 15 wav\\hero.wav");
    EXPECT_EQ(lines[16], "load 16 wav\\win.wav");
    EXPECT_EQ(lines[17], "load 17 wav\\lose.wav");
    EXPECT_EQ(lines[38], "load 38 wav\\38.wav");
    for (int slot = 0; slot < kSoundSlotCount; ++slot) EXPECT_TRUE(g_soundBank->segments[slot]) << slot;
}

// The five slots whose files are named after their sound are the slots the game plays by
// those names.
TEST(SoundSlots, TheNamedFilesAreTheSlotsOfTheirSounds) {
    const struct {
        SoundSlot slot;
        const char* file;
    } cases[] = {
        {kSoundCrowd,      "wav\\people.wav"},
        {kSoundGoalCheer,  "wav\\goal.wav"},
        {kSoundHeroSting,  "wav\\hero.wav"},
        {kSoundWinJingle,  "wav\\win.wav"},
        {kSoundLoseJingle, "wav\\lose.wav"},
    };
    for (const auto& c : cases) EXPECT_STREQ(kSoundFiles[c.slot], c.file) << c.slot;
}

}  // namespace
