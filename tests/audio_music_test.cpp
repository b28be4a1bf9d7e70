// Music tracks and the per-frame selection: one track kept running across frames, a track
// started again from its beginning after another ran, end-of-stream looping, the match
// track by opponent, and the samples that reach SDL's disk audio driver.
#include <gtest/gtest.h>

#include <cstdlib>

#include "data/rosters.h"
#include "tests/audio_test_util.h"
#include "tests/sound_lines.h"

namespace {

using namespace audio_test;
using Lines = std::vector<std::string>;

class AudioMusic : public OwnBankTest {
protected:
    void SetUp() override {
        MakeToneDir("vn_audio_music_");
        WriteToneWav(dir / "tone.wav", 1.0, 440);
        SoundShutdown();
        SoundInit();
        UseNewBank();
        TraceTakeSounds();
    }
    std::string ShortTrack() const { return std::string(VN_FIXTURE_DIR) + "/audio/short.mp3"; }
};

TEST_F(AudioMusic, SameTrackAcrossFramesAndScreensKeepsRunning) {
    OpenTestTracks(Path("tone.wav"), {9});
    PlayMusicTrack(9, true);  // controls help
    PlayMusicTrack(9, true);
    PlayMusicTrack(9, true);  // a help-book page: the same track
    EXPECT_EQ(TraceTakeSounds(), (Lines{"track 9"}));
    EXPECT_TRUE(g_music[9]->playing);
    EXPECT_TRUE(MusicRunning(g_music[9]->stream));
}

// Measured in the disk driver's recording: a track switched away from 0.3 s into its 1 s and
// selected again sounds its whole second, not the 0.7 s it had left. (An MP3, as the game's
// tracks are: a stopped stream keeps its place in one.)
TEST_F(AudioMusic, SwitchingTracksStopsTheOtherAndRestartsItFromTheBeginning) {
    if (std::system("command -v lame > /dev/null 2>&1") != 0) GTEST_SKIP() << "lame not installed";
    ASSERT_EQ(std::system(("lame --quiet '" + Path("tone.wav") + "' '" + Path("tone.mp3") + "'").c_str()), 0);
    const fs::path raw = dir / "out.raw";
    SoundShutdown();
    DriverOverride disk("disk", raw.c_str());
    if (!SoundInit()) GTEST_SKIP() << "no disk audio driver";
    OpenTestTracks(Path("tone.mp3"), {8, 9});
    RunMusicFramesUntil(9, true, [&, from = RecordedFrames(raw)] {
        return RecordedFrames(raw) >= from + (size_t)(0.3 * kSoundMixRate);
    });
    EXPECT_EQ(TraceTakeSounds(), (Lines{"track 9"}));
    PlayMusicTrack(8, true);  // back to the title menu
    EXPECT_EQ(TraceTakeSounds(), (Lines{"track 8", "trackstop 9"}));
    EXPECT_FALSE(MusicRunning(g_music[9]->stream));
    EXPECT_FALSE(g_music[9]->playing);
    const size_t again = RecordedFrames(raw);
    PlayMusicTrack(9, true);
    EXPECT_EQ(TraceTakeSounds(), (Lines{"trackstop 8", "track 9"}));
    ASSERT_TRUE(WaitUntil([] { return MusicPollEnded(g_music[9]->stream); }));
    ASSERT_TRUE(WaitRecorded(raw, RecordedFrames(raw), 0.2));
    StopAllMusic();
    SoundShutdown();
    const Recording r = Recording::Read(raw);
    EXPECT_NEAR(r.AudibleSeconds(again, r.Frames(), 1000), 1.0, 0.12) << "rewound: the whole second";
}

TEST_F(AudioMusic, StopAllMusicStopsOnlyWhatRuns) {
    OpenTestTracks(Path("tone.wav"), {3});
    PlayMusicTrack(3, true);
    StopAllMusic();
    StopAllMusic();
    EXPECT_EQ(TraceTakeSounds(), (Lines{"track 3", "trackstop 3"}));
    EXPECT_FALSE(MusicRunning(g_music[3]->stream));
}

TEST_F(AudioMusic, TrackOutsideTheTableStopsEveryTrack) {
    OpenTestTracks("", {});
    PlayMusicTrack(4, true);
    PlayMusicTrack(14, true);
    PlayMusicTrack(-1, true);
    EXPECT_EQ(TraceTakeSounds(), (Lines{"track 4", "trackstop 4"}));
}

TEST_F(AudioMusic, MissingFileTrackIsSilentButFollowsTheSelection) {
    OpenTestTracks("", {});
    EXPECT_EQ(g_music[0]->stream, -1);
    PlayMusicTrack(0, true);
    PlayMusicTrack(1, true);
    EXPECT_EQ(TraceTakeSounds(), (Lines{"track 0", "trackstop 0", "track 1"}));  // in index order
}

TEST_F(AudioMusic, MatchTrackByOpponent) {
    struct Case {
        int32_t team;
        const char* line;  // nullptr: no track chosen
    };
    const Case cases[] = {{0, "track 9"},  {1, "track 6"},   {2, "track 7"},  {3, "track 11"}, {4, "track 6"},
                          {5, "track 3"},  {6, "track 6"},   {7, "track 12"}, {8, "track 10"}, {9, "track 8"},
                          {18, "track 10"}, {19, "track 10"}, {12, nullptr},  {-1, nullptr},   {25, nullptr}};
    OpenTestTracks("", {});
    for (const Case& c : cases) {
        StopAllMusic();
        g_soundBank->StopAll();
        TraceTakeSounds();
        g_teamBId = c.team;
        PlayMatchMusic(g_teamBId);
        Lines want;
        if (c.line) want.push_back(c.line);
        want.push_back(PlayedLooped(kSoundCrowd));
        EXPECT_EQ(TraceTakeSounds(), want) << "team " << c.team;
    }
}

TEST_F(AudioMusic, MatchAfterTeamSetupSwitchesTrackAndStartsTheCrowdInOneFrame) {
    OpenTestTracks("", {});
    g_teamBId = 8;
    PlayMusicTrack(13, true);  // team setup
    PlayMatchMusic(g_teamBId);  // the match's first frame
    EXPECT_EQ(TraceTakeSounds(), (Lines{"track 13", "track 10", "trackstop 13", PlayedLooped(kSoundCrowd)}));
    StopAllMusic();  // the goal screen: the music stops, the crowd goes on
    EXPECT_TRUE(g_soundBank->IsLooping(kSoundCrowd));
    EXPECT_EQ(TraceTakeSounds(), (Lines{"trackstop 10"}));
}

TEST_F(AudioMusic, ExclusiveLoopThenTrackInTheRainScene) {
    OpenTestTracks("", {});
    for (int frame = 0; frame < 2; ++frame) {
        PlayExclusiveLoop(kSoundRain);
        PlayMusicTrack(5, true);
    }
    EXPECT_EQ(TraceTakeSounds(), (Lines{PlayedLooped(kSoundRain), "track 5"}));
}

// End of stream: a selected track with loop set starts again; without loop it stays silent.
// The disk driver's recording shows which, long after the 0.34 s fixture has ended once.
TEST_F(AudioMusic, EndOfStreamLoopsTheSelectedTrack) {
    for (bool loop : {true, false}) {
        DeleteTestTracks();
        SoundShutdown();
        fs::path raw = dir / (loop ? "loop.raw" : "once.raw");
        {
            DriverOverride disk("disk", raw.c_str());
            if (!SoundInit()) GTEST_SKIP() << "no disk audio driver";
            OpenTestTracks(ShortTrack(), {0});
            ASSERT_EQ(g_music[0]->stream, 0);
            // The frames run until 1.4 s of output followed the first sound.
            RunMusicFramesUntil(0, loop, [&] {
                const Recording sofar = Recording::Read(raw);
                const double start = sofar.FirstSound(500);
                return start >= 0 && sofar.Frames() >= (size_t)((start + 1.4) * kSoundMixRate);
            });
            StopAllMusic();
            SoundShutdown();
        }
        Recording r = Recording::Read(raw);
        double start = r.FirstSound(500);
        ASSERT_GE(start, 0) << "nothing was heard";
        ASSERT_GE(r.Frames(), (size_t)((start + 1.4) * kSoundMixRate));
        int late = r.Peak(start + 0.9, start + 1.4);
        if (loop)
            EXPECT_GT(late, 2000) << "the track did not start again";
        else
            EXPECT_LT(late, 100) << "a track without loop played on";
    }
}

}  // namespace
