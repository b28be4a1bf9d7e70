// Building and taking down a match: the thirteen loading frames, the pictures with their
// frames by team and line-up, the footballers from the records, what stays for the run and
// what each load makes again, and the match texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/sound_bank.h"
#include "core/app.h"
#include "core/kit/model.h"
#include "core/kit/sprite.h"
#include "core/page_file.h"
#include "data/characters.h"
#include "data/rosters.h"
#include "frontend/logos.h"
#include "lan/lan_state.h"
#include "match/ball.h"
#include "match/footballer.h"
#include "match/formation.h"
#include "match/match_hud.h"
#include "match/match_controls.h"
#include "match/match_load.h"
#include "match/match_state.h"
#include "match/shot_duel.h"
#include "platform/trace.h"
#include "tests/core_test_device.h"
#include "tests/runner_util.h"
#include "tests/scratch_dir.h"
#include "tests/test_globals.h"

namespace {

namespace fs = std::filesystem;

// Every picture and model file a load opens that must exist (a missing picture ends the
// program), as the game names them.
const char* const kPictureFiles[] = {
    "stadium/sdout1.zef", "stadium/logo.zef", "stadium/snet.zef", "stadium/tnet.zef",
    "stadium/gdmark.zef", "stadium/outside1.zef", "stadium/outside2.zef", "stadium/viewer.zef",
    "ui/arr.zef", "ui/arr2.zef", "shadow/sd1.zef", "ball/bsd.zef", "ball/ball0.zef",
    "dlg/face.zef", "ui/sface.zef", "ui/mapind.zef", "emotion/emo.zef", "ui/pg.zef", "ui/pgb.zef",
    "ui/ftg.zef", "stadium/map.zef", "ui/pt.zef", "ui/gfp.zef", "ui/pd.zef", "ui/smoke.zef",
    "ui/exp.zef", "ui/foul.zef", "ui/tk10dlg.zef", "ui/nskill.zef", "ui/tbar.zef", "ui/ssdlg.zef",
    "ui/sson.zef", "ui/ss1.zef", "ui/ss2.zef", "ui/ssbb.zef", "ui/gksmoke.zef", "ui/bill.zef",
    "ui/cursor.zef", "ui/pick.zef", "ui/loadbg.zef",
    "stadium/gd.zef", "stadium/gd1.zef", "stadium/gd2.zef", "stadium/gd3.zef", "stadium/gd4.zef",
    "stadium/gd6.zef", "stadium/gd7.zef",
};

// The temporary stream closes at the end of its statement, so the text is on disk before the call
// returns and a load can read it at once. The name needs a folder part, which is made here if it
// isn't there yet.
void WriteText(const fs::path& name, const std::string& text) {
    fs::create_directories(name.parent_path());
    std::ofstream(name) << text;
}

// Keeps order and repeats, so comparing the result with a full list also checks how often and in
// what order a file was asked for. The part may stand anywhere in a line: "ui/mapind1" catches
// mapind10 to mapind19 but not mapind4.
std::vector<std::string> Matching(const std::vector<std::string>& lines, const std::string& part) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.find(part) != std::string::npos) out.push_back(l);
    return out;
}

// Builds the line the trace gives for a file that could not be opened, so expected lists compare
// whole strings with what TraceTakeMissingFiles returns.
std::string Missing(const std::string& name) { return "missing " + name; }

// A data folder holding a plain quad for every picture, so a load runs without the art;
// the frames, figures and cut-in pictures are left out unless a test adds them.
class MatchLoad : public ::testing::Test {
protected:
    PutBack<SoundBank*> foundBank_{g_soundBank};
    PutBack<Sprite*> foundBg_{g_loadingBg};
    PutBack<Ball*> foundBall_{g_ball};
    PutBack<StadiumArt> foundArt_{g_stadiumArt};
    PutBack<decltype(g_cutInPictures)> foundCutIns_{g_cutInPictures};

    void SetUp() override {
        ASSERT_NE(CoreTestDevice(), nullptr);
        const fs::path fixtures = fs::path(VN_FIXTURE_DIR) / "zef";
        for (const char* f : kPictureFiles) {
            fs::create_directories(fs::path(f).parent_path());
            fs::copy_file(fixtures / "quad.zef", f);
        }
        fs::copy_file(fixtures / "quad.bmp", "quad.bmp");
        WriteText("p_help/tk12_ghelp2.vrn", "g0 g1 g2 g3 g4 g5\n");
        std::string remarks;
        for (int i = 0; i < 20; ++i) remarks += 'r' + std::to_string(i) + '\n';
        WriteText("p_help/tk12_phelp2.vrn", remarks);
        WriteText("p_help/tk10_help2.vrn", "shot%d save%d pct%d\n");

        g_traceOn = true;
        g_soundBank = &bank_;
        g_loadingBg = new Sprite();
        g_loadingBg->LoadFromText("ui\\loadbg.zef", g_device, 0xFFFFFF00);
        // The run's kept art belongs to the run: the tests make and free their own.
        g_ball = nullptr;
        g_stadiumArt = {};
        std::fill(g_cutInPictures, g_cutInPictures + 12, nullptr);

        BuildCharacterTable();
        g_teamAId = 3;
        g_teamBId = kLanPeerTeam;  // a side with no fixed order, so line-up B stays as set
        g_lanHost = g_lanClient = false;
        g_big5FileSet = 0;
        g_formationA = 2;
        g_formationB = 5;
        for (int i = 0; i < kRosterSize; ++i) {
            g_lineupA[i] = 1 + i;
            g_lineupB[i] = 40 + i;
        }
        for (int i = 0; i < kCharacterCount; ++i) {
            g_characters[i].teamAHp = 1000 + i;
            g_characters[i].teamAMp = 2000 + i;
            g_characters[i].teamBHp = 3000 + i;
            g_characters[i].teamBMp = 4000 + i;
        }
        TraceTakeMissingFiles();
        TraceTakeSounds();
    }

    void TearDown() override {
        ReleaseMatchArt();
        delete g_loadingBg;
        g_loadingFrameShown = nullptr;
    }

    // Each record's face, the records of one side's line-up entries.
    static std::vector<std::string> Faces(const int32_t* lineup, int first, int count, bool small) {
        std::vector<std::string> out;
        for (int i = first; i < first + count; ++i) {
            // Reads the line-up when it is called. A load may trade or replace line-ups, so
            // calling this after LoadMatch gives the faces of those who really play. The range
            // first to first + count - 1 must lie inside the line-up.
            const CharacterRecord& r = g_characters[lineup[i]];
            out.push_back(Missing(small ? r.smallFacePath : r.facePath));
        }
        return out;
    }

    ScratchDir dir_{"vn-match-load-"};
    SoundBank bank_;
};

// What each loading frame showed, and what the load had built by then.
struct LoadingFrame {
    int percent;
    std::vector<std::string> draws;
    int footballers;
    bool ball;
    bool facesLoaded;
};
// Kept outside the fixture because the frame hook is a plain function with no way to be handed the
// test object. It outlives a test, so whoever sets the hook clears it first.
std::vector<LoadingFrame> g_seenFrames;

// Runs inside LoadMatch through g_loadingFrameShown and copies the state of that moment, since the
// globals go on changing once it returns. A footballer counts as built when his entry is not null,
// and the team A faces stand for the interface pictures as a whole.
void RecordLoadingFrame(int percent) {
    int built = 0;
    for (Footballer* f : g_footballers) built += f != nullptr;
    g_seenFrames.push_back({percent, TraceLastFrameDraws(), built, g_ball != nullptr,
                            g_matchUiSprites[kUiFacesA] != nullptr});
}

TEST_F(MatchLoad, ThirteenLoadingFramesCountEightToNinetySixByFootballerThenHundred) {
    g_seenFrames.clear();
    // The hook has to be in place before the load, as the frames are shown while LoadMatch is
    // running and can't be asked for afterwards.
    g_loadingFrameShown = RecordLoadingFrame;
    LoadMatch();
    ASSERT_EQ(g_seenFrames.size(), 13u);
    for (int i = 0; i < 13; ++i) {
        const LoadingFrame& f = g_seenFrames[i];
        // Frame 0 gives 8 and frame 11 gives 12 x 8 = 96; the last one breaks the step and shows
        // 100 rather than 104.
        const int percent = i < 12 ? 8 * (i + 1) : 100;
        EXPECT_EQ(f.percent, percent);
        // The background, then the yellow line with a blank and a percent sign.
        const std::vector<std::string> expected = {
            "sprite ui\\loadbg.zef slot -1 pos 0 0 -114 alpha 1",
            "text Loading..... " + std::to_string(percent) + " % at 300 300 colour ffffff00"};
        EXPECT_EQ(f.draws, expected) << "frame " << i;
        // One frame per footballer built; the ball and the rest of the pictures after them.
        EXPECT_EQ(f.footballers, i < 12 ? i + 1 : 12) << "frame " << i;
        EXPECT_EQ(f.ball, i == 12) << "frame " << i;
        EXPECT_EQ(f.facesLoaded, i == 12) << "frame " << i;
    }
}

TEST_F(MatchLoad, EveryPictureComesFromItsFileAndThePickMarkerIsScaled) {
    LoadMatch();
    const std::pair<Sprite*, const char*> stadium[] = {
        {g_stadiumArt.viewer, "stadium\\viewer.zef"}, {g_stadiumArt.outside2, "stadium\\outside2.zef"},
        {g_stadiumArt.outside1, "stadium\\outside1.zef"}, {g_stadiumArt.logo, "stadium\\logo.zef"},
        {g_stadiumArt.goalMarks, "stadium\\gdmark.zef"}, {g_stadiumArt.topNet, "stadium\\tnet.zef"},
        {g_stadiumArt.sideNet, "stadium\\snet.zef"}};
    // The trace name is the spelling the load used, with backslashes, while the files on disk were
    // written with forward slashes.
    for (const auto& [s, file] : stadium) {
        ASSERT_NE(s, nullptr) << file;
        EXPECT_EQ(s->traceName, file);
    }
    ASSERT_NE(g_stadiumArt.pitch, nullptr);
    EXPECT_EQ(g_stadiumArt.pitch->fileName, "stadium\\gd6.zef");  // team B id 19
    ASSERT_NE(g_stadiumArt.sdout, nullptr);
    EXPECT_EQ(g_stadiumArt.sdout->fileName, "stadium\\sdout1.zef");
    // The fixture's quad has one part, so a count of 1 shows that the file was really read; a team
    // without a pitch gives 0, as a later test checks. Both models are lowered by the same 5
    // units.
    for (Model* m : {g_stadiumArt.pitch, g_stadiumArt.sdout}) {
        EXPECT_EQ(m->partCount, 1u);
        EXPECT_EQ(m->GetPosition().y, -5.0f);
    }

    const char* const ui[kMatchUiSpriteCount] = {
        "ui\\ssbb.zef", "ui\\ss2.zef", "ui\\ss1.zef", "ui\\pick.zef", "UI/cursor.zef", "ui\\bill.zef",
        "ui\\tk10dlg.zef", "ui\\foul.zef", "ui\\mapind.zef", "stadium\\map.zef", "ui\\ftg.zef",
        "emotion\\emo.zef", "ui\\pgb.zef", "ui\\pg.zef", "ui\\sface.zef", "dlg\\face.zef",
        "dlg\\face.zef", "dlg\\face.zef", "ball\\bsd.zef", "shadow\\sd1.zef", "UI\\arr2.zef", "UI\\arr.zef"};
    // The position in the list is the sprite's index, so the order matters as much as the names.
    // If the sprite count grows, a name must be added in the same place, because the unlisted rest
    // of the array is null.
    for (int i = 0; i < kMatchUiSpriteCount; ++i) {
        ASSERT_NE(g_matchUiSprites[i], nullptr) << i;
        EXPECT_EQ(g_matchUiSprites[i]->traceName, ui[i]) << i;
    }
    const char* const fx[kMatchEffectSpriteCount] = {
        "ui\\gksmoke.zef", "ui\\sson.zef", "ui\\ssdlg.zef", "ui\\tbar.zef", "ui\\nskill.zef",
        "ui\\exp.zef", "ui\\smoke.zef", "ui\\pd.zef", "ui\\gfp.zef", "ui\\pt.zef"};
    for (int i = 0; i < kMatchEffectSpriteCount; ++i) {
        ASSERT_NE(g_matchEffectSprites[i], nullptr) << i;
        EXPECT_EQ(g_matchEffectSprites[i]->traceName, fx[i]) << i;
    }
    const Vec3 scale = g_matchUiSprites[kUiPickMarker]->GetScale();
    EXPECT_EQ(scale.x, 20.0f);
    EXPECT_EQ(scale.y, 20.0f);
    EXPECT_EQ(scale.z, 0.0f);
    ASSERT_NE(g_ball, nullptr);
    EXPECT_EQ(g_ball->sprite->traceName, "ball\\ball0.zef");
}

// With no frame files in the folder, each frame asked for shows as a missing file, in the
// order the load asks for them.
TEST_F(MatchLoad, FramesAreAskedForInTheTablesOrderWithFacesTeamPicturesAndMarkersByLineUpAndTeam) {
    LoadMatch();
    const std::vector<std::string> missing = TraceTakeMissingFiles();
    std::vector<std::string> frames;
    // (The kit pictures the footballers are dressed in, under "Story/", are not frames.)
    for (const std::string& m : missing)
        if ((m.find(".bmp") != std::string::npos && m.find("Story/") == std::string::npos) ||
            m.find("ui/team") != std::string::npos)
            frames.push_back(m);

    std::vector<std::string> expected = {Missing("stadium/2.bmp"), Missing("stadium/3.bmp"),
                                         Missing("ui/team4.dds"), Missing("ui/team10.dds")};
    auto add = [&](const std::vector<std::string>& v) { expected.insert(expected.end(), v.begin(), v.end()); };
    add(Faces(g_lineupA, 0, 5, false));
    add(Faces(g_lineupB, 0, 5, false));
    add({Missing(g_characters[g_lineupA[5]].facePath), Missing(g_characters[g_lineupB[5]].facePath)});
    add(Faces(g_lineupA, 0, 5, true));
    add({Missing("ui/mapind4.bmp"), Missing("ui/mapind19.bmp"), Missing("ui/mapind3.bmp")});
    add({Missing("emotion/1.bmp"), Missing("emotion/2.bmp"), Missing("emotion/3.bmp"),
         Missing("emotion/4.bmp"), Missing("emotion/5.bmp")});
    add({Missing("ui/pt2.bmp"), Missing("ui/pt3.bmp"), Missing("ui/pt4.bmp"), Missing("ui/pt5.bmp"),
         Missing("ui/gfp2.bmp"), Missing("ui/gfp3.bmp"), Missing("ui/pd2.bmp"), Missing("ui/smoke3.bmp"),
         Missing("ui/smoke5.bmp"), Missing("ui/smoke6.bmp"), Missing("ui/smoke7.bmp"),
         Missing("ui/smoke8.bmp"), Missing("ui/conner.bmp"), Missing("ui/sson2.bmp"),
         Missing("ui/bill2.bmp"), Missing("ui/bill3.bmp"), Missing("ui/draw.bmp"), Missing("ui/lose.bmp"),
         Missing("ui/win.bmp")});
    EXPECT_EQ(frames, expected);

    // The figures are asked for in footballer order, before the faces.
    std::vector<std::string> figures = Matching(missing, "Story\\");
    ASSERT_EQ(figures.size(), 12u);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(figures[i], Missing(g_characters[i < 6 ? g_lineupA[i] : g_lineupB[i - 6]].modelPath));
}

TEST_F(MatchLoad, FootballersTakeTheirSidesGaugesAndACharacterInBothLineUpsIsBuiltTwice) {
    // Line-up A's entry 1 is record 2, so record 2 now also takes entry 2 of line-up B, which is
    // footballer 6 + 2 = 8. One record must then give two objects with different gauges: 1002 hit
    // points for footballer 1 and 3002 for footballer 8.
    g_lineupB[2] = g_lineupA[1];
    LoadMatch();
    for (int i = 0; i < 12; ++i) {
        const Footballer* f = g_footballers[i];
        ASSERT_NE(f, nullptr);
        const int32_t c = i < 6 ? g_lineupA[i] : g_lineupB[i - 6];
        const CharacterRecord& r = g_characters[c];
        EXPECT_EQ(f->id, i);
        EXPECT_EQ(f->nameIndex, r.nameIndex);
        EXPECT_EQ(f->hp, i < 6 ? r.teamAHp : r.teamBHp) << i;
        EXPECT_EQ(f->mp, i < 6 ? r.teamAMp : r.teamBMp) << i;
        // The stats are copied out and compared as a whole with the record. The run speed is
        // worked out from one of them: a speed stat of 100 gives 100 x 0.015 + 3.5 = 5. The
        // comparison is exact, so the sum here must be done in the same float steps as in the
        // footballer.
        int32_t stats[kStatCount];
        f->GetStats(stats);
        EXPECT_TRUE(std::equal(stats, stats + kStatCount, r.stats)) << i;
        EXPECT_EQ(f->runSpeed, r.stats[kStatSpeed] * 0.015f + 3.5f) << i;  // derived
    }
    EXPECT_NE(g_footballers[1], g_footballers[8]);
    EXPECT_EQ(g_footballers[8]->hp, g_characters[g_lineupA[1]].teamBHp);
}

TEST_F(MatchLoad, BothTeamsStandInTheirFormationsWithTheBallFreeAtTheCentre) {
    g_fallFlag[3] = g_dodgePending[9] = true;
    g_cutIn = {{7, 8}, {1, 1}};
    g_cutInNotify[0] = g_cutInNotify[1] = 1;
    LoadMatch();
    const FormationSlot (&slots)[kFormationSlotCount] = Global<FormationSlot[kFormationSlotCount]>("g_formationSlots");
    for (int i = 0; i < 12; ++i) {
        const Vec3 p = g_footballers[i]->GetPosition();
        const FormationSlot& s = slots[g_footballers[i]->GetSlot()];
        EXPECT_EQ(p.x, s.x) << i;
        EXPECT_EQ(p.z, i < 6 ? s.z : -s.z) << i;
    }
    EXPECT_EQ(g_footballers[5]->GetSlot(), 0);
    EXPECT_EQ(g_footballers[11]->GetSlot(), 0);
    EXPECT_TRUE(g_ball->IsFree());
    const Vec3 b = g_ball->GetPosition();
    EXPECT_EQ(b.x, 0.0f);
    EXPECT_EQ(b.z, 0.0f);
    EXPECT_FALSE(g_fallFlag[3]);
    EXPECT_FALSE(g_dodgePending[9]);
    EXPECT_EQ(g_cutIn.trigger[0], 0);
    EXPECT_EQ(g_cutIn.trigger[1], 0);
    EXPECT_EQ(g_cutIn.frameCounter[0], kCutInIdle);
    EXPECT_EQ(g_cutIn.frameCounter[1], kCutInIdle);
    EXPECT_EQ(g_cutInNotify[0] + g_cutInNotify[1], 0);
}

TEST_F(MatchLoad, UnloadLeavesOnlyTheBallTheBoardsAndTheNets) {
    LoadMatch();
    // Every field the unload resets is first moved off its resting value; otherwise the zero
    // checks below would pass even if nothing were reset.
    g_ball->SetOwner(3);
    g_ball->SetPosition(40.0f, 2.0f, -300.0f);
    g_ball->speed = 9.0f;
    g_ball->verticalSpeed = 2.0f;
    g_ball->impact = 50;
    g_ball->airborne = true;
    g_ball->pickupLock = 4;
    Ball* ball = g_ball;
    Sprite* kept[] = {g_stadiumArt.logo, g_stadiumArt.topNet, g_stadiumArt.sideNet};
    // Drops the sounds of the load, so the first pass sees only the single "stopall" of the
    // unload.
    TraceTakeSounds();

    for (int pass = 0; pass < 2; ++pass) {  // a second unload in a row changes nothing more
        UnloadMatchAssets();
        EXPECT_EQ(TraceTakeSounds(), std::vector<std::string>{"stopall"}) << pass;
        for (Footballer* f : g_footballers) EXPECT_EQ(f, nullptr);
        for (Sprite* s : g_matchUiSprites) EXPECT_EQ(s, nullptr);
        for (Sprite* s : g_matchEffectSprites) EXPECT_EQ(s, nullptr);
        EXPECT_EQ(g_stadiumArt.viewer, nullptr);
        EXPECT_EQ(g_stadiumArt.outside1, nullptr);
        EXPECT_EQ(g_stadiumArt.outside2, nullptr);
        EXPECT_EQ(g_stadiumArt.pitch, nullptr);
        EXPECT_EQ(g_stadiumArt.sdout, nullptr);
        EXPECT_EQ(g_stadiumArt.goalMarks, nullptr);
        EXPECT_EQ(g_stadiumArt.logo, kept[0]);
        EXPECT_EQ(g_stadiumArt.topNet, kept[1]);
        EXPECT_EQ(g_stadiumArt.sideNet, kept[2]);
        // The same object must survive, not a new one in its place. A null ball would crash the
        // lines after it, so this check is fatal.
        ASSERT_EQ(g_ball, ball);
        EXPECT_TRUE(g_ball->IsFree());
        EXPECT_EQ(g_ball->GetOwner(), -1);
        EXPECT_EQ(g_ball->pickupLock, 0);
        EXPECT_EQ(g_ball->speed, 0.0f);
        EXPECT_EQ(g_ball->verticalSpeed, 0.0f);
        EXPECT_EQ(g_ball->impact, 0);
        EXPECT_FALSE(g_ball->airborne);
        const Vec3 p = g_ball->GetPosition();
        EXPECT_EQ(p.x, 0.0f);
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_EQ(p.z, 0.0f);
    }
}

TEST_F(MatchLoad, TheShutdownReleasesTheMatchAndWhatItKeptForTheRun) {
    // The pictures are numbered from 1 and the record's field from 0, so cutInPicture 0 opens
    // ss1.dds.
    fs::copy_file(fs::path(VN_FIXTURE_DIR) / "zef" / "quad.bmp", "ui/ss1.dds");
    g_characters[g_lineupA[0]].cutInPicture = 0;
    LoadMatch();
    // Without a picture loaded here, the null check on the slots after the release would prove
    // nothing. No unload is called in between: ReleaseMatchArt has to take down a match that is
    // still built.
    ASSERT_NE(g_cutInPictures[0], nullptr);
    ReleaseMatchArt();
    EXPECT_EQ(g_ball, nullptr);
    EXPECT_EQ(g_stadiumArt.logo, nullptr);
    EXPECT_EQ(g_stadiumArt.topNet, nullptr);
    EXPECT_EQ(g_stadiumArt.sideNet, nullptr);
    EXPECT_EQ(g_stadiumArt.pitch, nullptr);
    for (Texture* t : g_cutInPictures) EXPECT_EQ(t, nullptr);
    for (Footballer* f : g_footballers) EXPECT_EQ(f, nullptr);
    for (Sprite* s : g_matchUiSprites) EXPECT_EQ(s, nullptr);
    for (Sprite* s : g_matchEffectSprites) EXPECT_EQ(s, nullptr);
}

// The second half: the same ball, boards and nets; footballers built again from the records,
// whose gauges the half-time step stored, and the pitch and team marks made again.
TEST_F(MatchLoad, TheNextLoadKeepsTheBallBoardsAndNetsAndRebuildsTheRestFromTheRecords) {
    LoadMatch();
    Ball* ball = g_ball;
    Sprite* logo = g_stadiumArt.logo;
    Sprite* topNet = g_stadiumArt.topNet;
    Sprite* sideNet = g_stadiumArt.sideNet;
    UnloadMatchAssets();
    g_characters[g_lineupA[2]].teamAHp = 123;  // tired after the first half
    // Team B's fixed order is set during the load and the test can't tell beforehand which records
    // will play, so all of them get the same value.
    for (CharacterRecord& r : g_characters) r.teamBMp = 456;
    g_teamBId = 2;  // another pitch, marks and markers
    g_lineupB[0] = 60;
    // Forgets the first load's requests; otherwise the logo frame it asked for would look like a
    // request of the second load.
    TraceTakeMissingFiles();
    LoadMatch();
    EXPECT_EQ(g_ball, ball);
    EXPECT_EQ(g_stadiumArt.logo, logo);
    EXPECT_EQ(g_stadiumArt.topNet, topNet);
    EXPECT_EQ(g_stadiumArt.sideNet, sideNet);
    EXPECT_EQ(g_footballers[2]->hp, 123);
    for (int i = 6; i < 12; ++i) EXPECT_EQ(g_footballers[i]->mp, 456) << i;
    EXPECT_EQ(g_stadiumArt.pitch->fileName, "stadium\\gd.zef");
    // The kept logo asks for its frames no more; the new marks ask for team 2's picture,
    // and team B's fixed order (team id 2) replaced line-up B.
    const std::vector<std::string> missing = TraceTakeMissingFiles();
    EXPECT_TRUE(Matching(missing, "stadium/2.bmp").empty());
    EXPECT_EQ(Matching(missing, "ui/team"), (std::vector<std::string>{Missing("ui/team4.dds"), Missing("ui/team3.dds")}));
    // Team A's marker is mapind4 and doesn't match the search, so team B's new one stands alone.
    EXPECT_EQ(Matching(missing, "ui/mapind1"), std::vector<std::string>{Missing("ui/mapind11.bmp")});
    EXPECT_NE(g_lineupB[0], 60);
}

TEST_F(MatchLoad, TheLanClientTradesLineUpsAndGoalMarksButNotMapMarkers) {
    g_lanClient = true;
    g_hostLineupReady = g_hostLoadReady = true;  // the host's arrangements are in
    g_peerPlayer = -1;                            // as a match on this machine alone leaves it
    g_teamAId = kLanPeerTeam;  // as the change into -10 sets them
    g_teamBId = kLanOwnTeam;
    // Copies taken before the load, since it exchanges the two line-ups in place and the originals
    // could not be compared afterwards.
    int32_t a[kRosterSize], b[kRosterSize];
    std::copy(g_lineupA, g_lineupA + kRosterSize, a);
    std::copy(g_lineupB, g_lineupB + kRosterSize, b);
    LoadMatch();
    EXPECT_TRUE(std::equal(a, a + kRosterSize, g_lineupB));
    EXPECT_TRUE(std::equal(b, b + kRosterSize, g_lineupA));
    EXPECT_EQ(g_footballers[0]->nameIndex, g_characters[b[0]].nameIndex);  // the host's side
    EXPECT_EQ(g_peerPlayer, 6);
    const std::vector<std::string> missing = TraceTakeMissingFiles();
    // Team A is id 19 with picture team10 and team B is id 18 with picture team3. The goal marks
    // come in traded order, B before A, whereas the map markers below stay A before B: 19, then
    // 18.
    EXPECT_EQ(Matching(missing, "ui/team"),
              (std::vector<std::string>{Missing("ui/team3.dds"), Missing("ui/team10.dds")}));
    EXPECT_EQ(Matching(missing, "ui/mapind1"),
              (std::vector<std::string>{Missing("ui/mapind19.bmp"), Missing("ui/mapind18.bmp")}));
}

TEST_F(MatchLoad, CutInPicturesFillTheSlotsOfThoseWhoHaveOneAndLeaveTheOthers) {
    fs::copy_file(fs::path(VN_FIXTURE_DIR) / "zef" / "quad.bmp", "ui/ss4.dds");  // read by content
    // Clears the field for the twelve who play, -1 meaning no picture, so only the two set next
    // can fill a slot. Slots follow footballer order: entry 1 of line-up A is slot 1, and entry 3
    // of line-up B is slot 9.
    for (int i = 0; i < 12; ++i) g_characters[i < 6 ? g_lineupA[i] : g_lineupB[i - 6]].cutInPicture = -1;
    g_characters[g_lineupA[1]].cutInPicture = 3;   // present
    g_characters[g_lineupB[3]].cutInPicture = 20;  // missing
    Texture* before = g_device->CreateTextureFromFile("quad.bmp", 1, 0);
    // The slot takes over the texture, and ReleaseMatchArt in TearDown frees it with the others,
    // so the test must not release it itself.
    g_cutInPictures[0] = before;  // from an earlier match: nobody in slot 0 has one now
    TraceTakeMissingFiles();
    LoadMatch();
    EXPECT_EQ(g_cutInPictures[0], before);
    EXPECT_NE(g_cutInPictures[1], nullptr);
    // A cut-in picture that can't be opened leaves its slot null and the load goes on. Only
    // ss21.dds, for number 20, is reported; ss4.dds, for number 3, was found.
    EXPECT_EQ(g_cutInPictures[9], nullptr);
    EXPECT_EQ(Matching(TraceTakeMissingFiles(), "ui\\ss"), std::vector<std::string>{Missing("ui\\ss21.dds")});
    for (int i : {2, 3, 4, 5, 6, 7, 8, 10, 11}) EXPECT_EQ(g_cutInPictures[i], nullptr) << i;
}

TEST_F(MatchLoad, MatchTextsComeFromTheRunningSetAndAMissingSetLeavesEmptyRows) {
    LoadMatch();
    for (int i = 0; i < 6; ++i) EXPECT_STREQ(g_pageWords[i], ('g' + std::to_string(i)).c_str());
    for (int i = 0; i < 20; ++i) EXPECT_STREQ(g_pageLines[i], ('r' + std::to_string(i)).c_str());
    EXPECT_STREQ(g_setPieceLabels[0], "shot%d");
    EXPECT_STREQ(g_setPieceLabels[1], "save%d");
    EXPECT_STREQ(g_setPieceLabels[2], "pct%d");
    g_big5FileSet = 1;  // the Traditional pages are not in this folder
    LoadMatchTexts();
    g_big5FileSet = 0;
    EXPECT_STREQ(g_pageWords[0], "");
    EXPECT_STREQ(g_setPieceLabels[2], "");
    EXPECT_EQ(Matching(TraceTakeMissingFiles(), "p_help"),
              (std::vector<std::string>{Missing("p_help/tk12_ghelp.vrn"), Missing("p_help/tk12_phelp.vrn"),
                                        Missing("p_help/tk10_help.vrn")}));
}

// Needs no fixture: the three lookups take a team id and return a name, with no device or loaded
// match.
TEST(MatchLoadTables, PitchesTeamPicturesAndMapMarkersByTeamId) {
    struct Case {
        int32_t id;
        const char *pitch, *picture, *marker;
    };
    // Pictures run one ahead of the id from 0 to 9, then 18 shares team 2's and 19 shares team
    // 9's. Markers follow no such step: id 8 has mapind2 and id 0 has no number. The last three
    // rows lie outside both id ranges and must give null for all three lookups.
    const Case cases[] = {
        {0, "stadium\\gd1.zef", "ui/team1.dds", "ui/mapind.bmp"},
        {1, "stadium\\gd1.zef", "ui/team2.dds", "ui/mapind10.bmp"},
        {2, "stadium\\gd.zef", "ui/team3.dds", "ui/mapind11.bmp"},
        {3, "stadium\\gd3.zef", "ui/team4.dds", "ui/mapind4.bmp"},
        {4, "stadium\\gd3.zef", "ui/team5.dds", "ui/mapind5.bmp"},
        {5, "stadium\\gd2.zef", "ui/team6.dds", "ui/mapind6.bmp"},
        {6, "stadium\\gd2.zef", "ui/team7.dds", "ui/mapind7.bmp"},
        {7, "stadium\\gd7.zef", "ui/team8.dds", "ui/mapind8.bmp"},
        {8, "stadium\\gd4.zef", "ui/team9.dds", "ui/mapind2.bmp"},
        {9, "stadium\\gd6.zef", "ui/team10.dds", "ui/mapind9.bmp"},
        {18, "stadium\\gd6.zef", "ui/team3.dds", "ui/mapind18.bmp"},
        {19, "stadium\\gd6.zef", "ui/team10.dds", "ui/mapind19.bmp"},
        {10, nullptr, nullptr, nullptr},
        {17, nullptr, nullptr, nullptr},
        {-1, nullptr, nullptr, nullptr},
    };
    // Turns null into a printable word, because a std::string can't be built from null and
    // comparing the bare pointers would compare addresses instead of text.
    auto str = [](const char* s) { return std::string(s ? s : "(none)"); };
    for (const Case& c : cases) {
        EXPECT_EQ(str(PitchModelFile(c.id)), str(c.pitch)) << c.id;
        EXPECT_EQ(str(TeamPictureFile(c.id)), str(c.picture)) << c.id;
        EXPECT_EQ(str(MapMarkerFile(c.id)), str(c.marker)) << c.id;
    }
}

TEST_F(MatchLoad, ATeamWithNoPitchGetsAnEmptyPitchModel) {
    // An id between the two ranges that have pitches. The load still makes a model, only without
    // parts, so the pitch pointer is never null in a built match.
    g_teamBId = 12;
    LoadMatch();
    ASSERT_NE(g_stadiumArt.pitch, nullptr);
    EXPECT_EQ(g_stadiumArt.pitch->partCount, 0u);
}

// ---- The generated data set ----

// Every file a load opens is in the data set: each team's pitch, picture and marker on
// either side, and every character's figure, faces and cut-in picture in every place of a
// line-up, in both language sets' texts.
class MatchLoadDataSet : public ::testing::Test {
protected:
    PutBack<Sprite*> foundBg_{g_loadingBg};
    PutBack<Ball*> foundBall_{g_ball};
    PutBack<StadiumArt> foundArt_{g_stadiumArt};
    PutBack<decltype(g_cutInPictures)> foundCutIns_{g_cutInPictures};

    void SetUp() override {
        ASSERT_NE(CoreTestDevice(), nullptr);
        ASSERT_TRUE(work_.ok());
        g_traceOn = true;
        g_loadingBg = new Sprite();
        g_loadingBg->LoadFromText("ui\\loadbg.zef", g_device, 0xFFFFFF00);
        g_ball = nullptr;
        g_stadiumArt = {};
        std::fill(g_cutInPictures, g_cutInPictures + 12, nullptr);
        g_lanHost = g_lanClient = false;
        BuildTeamRosters();
        BuildCharacterTable();
        TraceTakeMissingFiles();
    }
    void TearDown() override {
        ReleaseMatchArt();
        delete g_loadingBg;
    }
    // One load and its teardown; the files it could not open.
    static std::vector<std::string> Load() {
        LoadMatch();
        UnloadMatchAssets();
        return TraceTakeMissingFiles();
    }

    ScopedWorkDir work_{VN_DATA_DIR};
};

TEST_F(MatchLoadDataSet, EveryTeamsPitchPictureAndMarkerIsThereOnEitherSide) {
    const int32_t ids[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, kLanOwnTeam, kLanPeerTeam};
    const int n = sizeof ids / sizeof ids[0];
    for (int i = 0; i < n; ++i) {
        g_teamAId = ids[i];
        // Each id meets the next one in the list and the last wraps round to the first, 19 against
        // 0. Twelve loads thus put every id once on each side, instead of the 144 that all pairs
        // would need.
        g_teamBId = ids[(i + 1) % n];
        SetupTeamALineup(g_teamAId);
        SetupTeamBLineup(g_teamBId);
        EXPECT_EQ(Load(), std::vector<std::string>{}) << g_teamAId << " against " << g_teamBId;
    }
}

TEST_F(MatchLoadDataSet, EveryCharacterCanPlayInEveryPlaceOfALineUp) {
    g_teamAId = 3;
    g_teamBId = kLanPeerTeam;  // no fixed order replaces line-up B
    for (int first = 0; first < kCharacterCount; first += 6) {
        for (int i = 0; i < 6; ++i) {
            // Line-up B runs three records ahead of A: from 0, A holds 0 to 5 and B holds 3 to 8.
            // The remainder wraps the last block back to the first records, so the index stays
            // inside the table whatever the count is.
            g_lineupA[i] = (first + i) % kCharacterCount;
            g_lineupB[i] = (first + 3 + i) % kCharacterCount;  // keepers and outfield both ways
        }
        EXPECT_EQ(Load(), std::vector<std::string>{}) << "records from " << first;
    }
}

TEST_F(MatchLoadDataSet, BothLanguageSetsHaveTheMatchTexts) {
    for (int32_t set : {0, 1}) {
        g_big5FileSet = set;
        LoadMatchTexts();
        EXPECT_EQ(TraceTakeMissingFiles(), std::vector<std::string>{}) << set;
        for (int i = 0; i < 6; ++i) EXPECT_STRNE(g_pageWords[i], "") << set << " headline " << i;
        for (int i = 0; i < 20; ++i) EXPECT_STRNE(g_pageLines[i], "") << set << " remark " << i;
        for (int i = 0; i < 3; ++i) EXPECT_NE(strstr(g_setPieceLabels[i], "%d"), nullptr) << set << " format " << i;
        // The duel shows the save's chance with one percent sign after the number.
        char shown[64];
        FormatDuelText(g_setPieceLabels[2], (int)sizeof g_setPieceLabels[2], 80, shown, (int)sizeof shown);
        const std::string chance = shown;
        EXPECT_EQ(chance.substr(chance.size() - 3), "80%") << set << " " << chance;
        EXPECT_EQ(chance.find("%%"), std::string::npos) << set << " " << chance;
    }
}

// ---- As a player starts a match ----

// Team setup's start button: the match is built behind the black screen, its frames are all
// drawn (the runner's clock stands still within a frame), and a run that ends in the match
// leaves nothing of it behind (an unreleased texture would end it with code 5).
TEST(MatchLoadRoad, TheStartButtonBuildsTheMatchAndQuittingInItReleasesEverything) {
    // The first "files" comes before the start button and the second after the match is built, so
    // the final check can look at the second alone. Each "until" has a frame limit, so a step that
    // never comes can't hang the run.
    HeadlessRun r = RunHeadless(std::string(kRoadToTeamSelect) +
                                "mouse 480 420\nframes 1\nclick 480 420\n"
                                "mouse 580 520\nframes 1\nclick 580 520\n"
                                "until g_token == 3 max 100\nuntil g_fading == 0 max 100\nframes 5\n"
                                "files\nclick 300 35\nuntil g_token == 10 max 100\n"
                                "until g_fading == 0 max 100\nframes 5\n"
                                "print g_footballers[0].id g_footballers[11].id g_footballers[4].hp "
                                "g_footballers[4].stamina g_ball.free g_stadiumArt[0].logo g_stadiumArt[0].pitch "
                                "g_matchUiSprites[3] g_frameSkip[0].skipRender\nfiles\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.Value("g_footballers[0].id"), "0");
    EXPECT_EQ(r.Value("g_footballers[11].id"), "11");
    // Full hit points from team setup: stamina x 400, less a point for each of the 5 strides
    // he may have run since the kick-off (before anyone reaches the ball).
    const std::string stamina = r.Value("g_footballers[4].stamina");
    // Fatal, because std::stoi throws on an empty text. A stamina of 50 would give a full gauge of
    // 20000, and then 19995 to 20000 would pass.
    ASSERT_FALSE(stamina.empty()) << r.output;
    const int hp = std::stoi(r.Value("g_footballers[4].hp")), full = 400 * std::stoi(stamina);
    EXPECT_LE(hp, full);
    EXPECT_GE(hp, full - 5);
    EXPECT_EQ(r.Value("g_ball.free"), "1");
    EXPECT_EQ(r.Value("g_stadiumArt[0].logo"), "1");
    EXPECT_EQ(r.Value("g_stadiumArt[0].pitch"), "1");
    EXPECT_EQ(r.Value("g_matchUiSprites[3]"), "1");
    EXPECT_EQ(r.Value("g_frameSkip[0].skipRender"), "0");
    // Nothing the load opens is missing.
    const size_t printed = r.output.rfind("g_frameSkip");
    ASSERT_NE(printed, std::string::npos);
    // Searches only from the last printed value on, since missing files reported earlier in the
    // run, before the match was loaded, are not this test's concern.
    EXPECT_EQ(r.output.find("missing ", printed), std::string::npos) << r.output.substr(printed);
}

}  // namespace
