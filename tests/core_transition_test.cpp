// The scene transition: its frame counts, the black frame, entries that chain within one
// call, the match prize, the pair table against a list of its pairs, and every entry run on
// its own pair.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "audio/sound_bank.h"
#include "core/app.h"
#include "core/camera.h"
#include "core/kit/sprite.h"
#include "core/tokens.h"
#include "core/transition.h"
#include "core_test_device.h"
#include "data/rosters.h"
#include "match/match_state.h"
#include "platform/trace.h"
#include "tests/runner_util.h"
#include "tests/sound_lines.h"
#include "tests/test_globals.h"
#include "wiring/scene_pairs.h"

namespace {

class CoreTransition : public ::testing::Test {
protected:
    void SetUp() override {
        g_transitionState = 1;
        fadeAlpha_ = 0.0f;
        g_fading = 0;
        g_restart = {};
        g_goalScored = false;
        g_friendlyMatch = 0;
        if (!g_soundBank) {
            g_soundBank = new SoundBank();  // silent, but every call is traced
            ownSoundBank = true;
        }
        g_traceOn = true;
        TraceTakeSounds();
    }
    void TearDown() override {
        if (ownSoundBank) {
            delete g_soundBank;
            g_soundBank = nullptr;
        }
        if (g_device)
            for (int i = 1; i < 8; ++i) g_device->LightEnable(i, false);  // entries 62 and 63
    }
    bool ownSoundBank = false;
    float& fadeAlpha_ = Global<float>("g_fadeAlpha");
    // The entries' loaders read the screens' art: run every change in the data set.
    ScopedWorkDir dataSet_{VN_DATA_DIR};
    // Starts a change as a screen does and runs the pair table as the black frame would.
    static void Switch(int32_t from, int32_t to) {
        g_token = from;
        g_nextToken = to;
        g_fading = 1;
        g_transitionState = 2;
        RunScenePairs();
    }
};

TEST_F(CoreTransition, FadeOutTakes34FramesAndTheWholeChange67) {
    g_token = 1;
    g_nextToken = 2;
    g_fading = 1;
    int switchFrame = 0, doneFrame = 0;
    std::vector<float> drawn;  // the alpha each frame draws the mask at
    for (int frame = 1; frame <= 80 && g_fading; ++frame) {
        drawn.push_back(fadeAlpha_);
        UpdateSceneTransition();
        if (!switchFrame && g_token == 2) switchFrame = frame;
        if (!g_fading) doneFrame = frame;
    }
    EXPECT_EQ(switchFrame, 34);
    EXPECT_EQ(doneFrame, 67);
    ASSERT_EQ(drawn.size(), 67u);
    EXPECT_EQ(drawn[0], 0.0f) << "the requesting frame draws the mask at alpha 0";
    EXPECT_NEAR(drawn[33], 0.99f, 1e-5f);
    EXPECT_NEAR(drawn[34], 0.97f, 1e-5f);
    EXPECT_NEAR(drawn[66], 0.01f, 1e-5f);
    EXPECT_EQ(g_transitionState, 1);
    EXPECT_EQ(fadeAlpha_, 0.0f);
}

TEST_F(CoreTransition, APairWithoutAnEntryStaysBlackAndKeepsTesting) {
    g_token = 1;
    g_nextToken = 12345;
    g_fading = 1;
    fadeAlpha_ = 0.99f;
    for (int i = 0; i < 5; ++i) UpdateSceneTransition();
    EXPECT_EQ(g_transitionState, 2);
    EXPECT_EQ(fadeAlpha_, 1.0f);
    EXPECT_EQ(g_token, 1);
    EXPECT_EQ(g_fading, 1);
    g_nextToken = 2;  // now a pair with an entry
    UpdateSceneTransition();
    EXPECT_EQ(g_token, 2);
    EXPECT_EQ(g_transitionState, 3);
    EXPECT_NEAR(fadeAlpha_, 0.97f, 1e-6f);
}

TEST_F(CoreTransition, EqualTokenEntriesMatchAgainAfterAnEarlierEntryInTheSameCall) {
    struct Case {
        int32_t from;
        bool needsDevice;
    } cases[] = {{12, false}, {3, true}};  // entries 61 and 63, each followed by entry 64
    for (const Case& c : cases) {
        if (c.needsDevice && !CoreTestDevice()) continue;  // entry 63 sets the stadium lights
        g_restart.pending = true;
        g_restart.endLine = true;
        g_restart.taker = 4;
        Switch(c.from, -10);
        EXPECT_EQ(g_token, -10) << "from " << c.from;
        EXPECT_FALSE(g_restart.pending) << "from " << c.from;
        EXPECT_FALSE(g_restart.endLine) << "from " << c.from;
        EXPECT_EQ(g_restart.taker, 4) << "only the two flags are cleared";
        EXPECT_EQ(g_transitionState, 3);
    }
}

TEST_F(CoreTransition, BallOutPlacesTheSetPieceAndIdlesTheCutInsAfterTheSwitch) {
    g_restart.pending = true;
    g_cutIn.trigger[0] = g_cutIn.trigger[1] = 1;
    g_cutIn.frameCounter[0] = 7;
    Switch(10, 10);
    EXPECT_EQ(g_token, 10);
    EXPECT_FALSE(g_restart.pending);
    EXPECT_EQ(g_cutIn.trigger[0] + g_cutIn.trigger[1], 0);
    EXPECT_EQ(g_cutIn.frameCounter[0], kCutInIdle);
    EXPECT_EQ(g_cutIn.frameCounter[1], kCutInIdle);
    // Without a pending restart the change from 10 to 10 has no entry.
    Switch(10, 10);
    EXPECT_EQ(g_transitionState, 2);
}

TEST_F(CoreTransition, AGoalPicksTheGoalScreensRowsAndCheers) {
    for (int32_t from : {10, -10}) {
        g_goalScored = true;
        g_goalLine = -1;
        g_goalSceneRolls[0] = g_goalSceneRolls[3] = -1;
        Switch(from, 12);
        EXPECT_EQ(g_token, 12);
        EXPECT_GE(g_goalLine, 0);
        EXPECT_LE(g_goalLine, 5);
        for (int32_t roll : g_goalSceneRolls) {
            EXPECT_GE(roll, 0);
            EXPECT_LE(roll, 19);
        }
        EXPECT_EQ(TraceTakeSounds(), std::vector<std::string>{Played(kSoundHeroSting)});
    }
    // Leaving the goal screen waits for the goal flag to be cleared.
    Switch(12, 10);
    EXPECT_EQ(g_transitionState, 2);
    g_goalScored = false;
    RunScenePairs();
    EXPECT_EQ(g_token, 10);
}

TEST_F(CoreTransition, MatchPrizeExamples) {
    struct Case {
        int32_t own, opp, reward, prize;
    } cases[] = {
        {3, 1, 1800, 2340},  // a win: 1800 + 3 x 1800 / 10
        {2, 2, 1800, 720},   // a draw: 1800 / 5 + 2 x 1800 / 10
        {0, 1, 100, 20},
        {1, 0, 0, 0},        // the LAN sides are worth nothing
        {1, 3, 1500, 450},
    };
    for (const Case& c : cases) EXPECT_EQ(MatchPrize(c.own, c.opp, c.reward), c.prize);
}

TEST_F(CoreTransition, TheChangeToTheResultScreenPlaysTheJingleAndSetsThePrize) {
    for (int i = 0; i < 20; ++i) g_prizeByTeam[i] = 0;
    g_prizeByTeam[2] = 1800;
    g_prizeByTeam[5] = 800;
    struct Case {
        int32_t from, goalsB, goalsA, teamA, teamB;
        std::string jingle;
        int32_t prize;
    } cases[] = {
        {10, 1, 3, 0, 2, Played(kSoundWinJingle), 2340},
        {10, 2, 2, 0, 2, Played(kSoundLoseJingle), 720},   // a draw plays the lose jingle
        {-10, 2, 2, 18, 19, Played(kSoundLoseJingle), 0},  // the client's view of a draw
        {-10, 3, 1, 5, 19, Played(kSoundWinJingle), 1040},  // the client's side is g_goals.teamB, worth team A's id
    };
    for (const Case& c : cases) {
        g_goals.teamB = c.goalsB;
        g_goals.teamA = c.goalsA;
        g_teamAId = c.teamA;
        g_teamBId = c.teamB;
        Switch(c.from, 13);
        EXPECT_EQ(g_token, 13);
        EXPECT_EQ(TraceTakeSounds(), std::vector<std::string>{c.jingle}) << "from " << c.from;
        EXPECT_EQ(g_lastPrize, c.prize) << "from " << c.from;
    }
}

// The pairs of the change table in their order of testing, written out on their own (not
// copied from the code's table): from, to and the flag each entry waits for.
// Dialogue scenes are given by number, 51 to 77, as that table lists them.
struct ExpectedPair {
    int32_t from, to;
    PairCondition condition = PairCondition::None;
};
std::vector<ExpectedPair> ExpectedPairs() {
    constexpr PairCondition kFriendly = PairCondition::FriendlyMatch, kRestart = PairCondition::RestartPending,
                            kGoal = PairCondition::GoalScored, kNoGoal = PairCondition::GoalClear;
    std::vector<ExpectedPair> p = {
        {kLogos, kAnyToken},       {kTitleMenu, kLoadScreen},  {kTitleMenu, kLanMenu},
        {kResultScreen, kStoryHub, kFriendly},                  {kEnding, kTitleMenu},
        {kPlayerCreation, kChapterCard}, {53, kChapterCard},    {56, kChapterCard},
        {59, kEnding},             {62, kChapterCard},          {65, kChapterCard},
        {68, kChapterCard},        {71, kChapterCard},          {74, kChapterCard},
        {kTitleMenu, kPlayerCreation}, {kPlayerCreation, kTitleMenu}, {kLanMenu, kTitleMenu},
        {kTeamSelect, kTitleMenu}, {kTitleMenu, kTeamSelect},
    };
    for (int32_t scene : {52, 55, 58, 61, 64, 67, 70, 73, 76}) p.push_back({scene, kTeamSetup});  // 19 to 27
    const std::vector<ExpectedPair> middle = {
        {kHostLobby, kTeamSetup},  {kJoinLobby, kTeamSetup},    {kTeamSelect, kTeamSetup},
        {kStoryHub, kTeamSetup},   {kTeamSetup, kTeamSelect},   {kStoryHub, kTeamSelect, kFriendly},
        {kTeamSetup, kStoryHub},   {kTeamSelect, kStoryHub},    {kMatch, kTitleMenu},
        {kResultScreen, kTitleMenu}, {kMatch, kTeamSetup},
    };
    p.insert(p.end(), middle.begin(), middle.end());  // 28 to 38
    for (int32_t scene : {52, 55, 58, 61, 64, 67, 70, 73, 76}) p.push_back({kMatch, scene});             // 39 to 47
    for (int32_t scene : {53, 56, 59, 62, 65, 68, 71, 74, 77}) p.push_back({kResultScreen, scene});      // 48 to 56
    const std::vector<ExpectedPair> match = {
        {kMatch, kMatch, kRestart},            {kMatch, kGoalScreen, kGoal},
        {kLanMatchView, kGoalScreen, kGoal},   {kGoalScreen, kMatch, kNoGoal},
        {kGoalScreen, kLanMatchView, kNoGoal}, {kTeamSetup, kMatch},
        {kTeamSetup, kLanMatchView},           {kLanMatchView, kLanMatchView, kRestart},
        {kLanMatchView, kTeamSetup},           {kLoadScreen, kStoryHub},
        {kSaveScreen, kStoryHub},              {kStoryHub, kTitleMenu},
        {kLoadScreen, kTitleMenu},             {kOptions, kTitleMenu},
        {kControlsHelp, kTitleMenu},           {kControlsHelp, kTeamSelect},
        {kControlsHelp, kTeamSetup},           {kControlsHelp, kPause},
        {kStoryHub, kItemScreen},              {kStoryHub, kSaveScreen},
        {kItemScreen, kStoryHub},              {kMatch, kResultScreen},
        {kLanMatchView, kResultScreen},        {51, kStoryHub},
    };
    p.insert(p.end(), match.begin(), match.end());  // 57 to 80
    for (int32_t scene : {54, 57, 60, 63, 66, 69, 72, 75}) p.push_back({scene, kStoryHub});               // 81 to 88
    for (int32_t scene : {51, 54, 57, 60, 63, 66, 69, 72, 75}) p.push_back({kChapterCard, scene});        // 89 to 97
    p.push_back({77, kEnding});
    p.push_back({kTitleMenu, kOptions});
    p.push_back({kControlsHelp, kOptions});
    p.push_back({kControlsHelp, kHelpParameters});  // 101
    for (int32_t to : {kOptions, kTitleMenu, kTeamSelect, kTeamSetup, kPause, kControlsHelp})
        p.push_back({kHelpParameters, to});  // 102 to 107
    for (int32_t from : {kHelpSpecialSkills, kHelpNormalSkills, kHelpKeeperSkills}) p.push_back({from, kControlsHelp});
    for (int32_t to : {kOptions, kTitleMenu, kTeamSelect, kPause, kTeamSetup}) p.push_back({kHelpSpecialSkills, to});
    for (int32_t from : {kHelpNormalSkills, kHelpKeeperSkills})
        for (int32_t to : {kOptions, kTitleMenu, kTeamSelect, kTeamSetup, kPause}) p.push_back({from, to});  // 116 to 125
    const std::vector<ExpectedPair> last = {
        {kTitleMenu, kControlsHelp}, {kTeamSelect, kControlsHelp}, {kOptions, kControlsHelp},
        {kOptions, kHelpParameters}, {kLanMenu, kHostLobby},       {kLanMenu, kJoinLobby},
        {kHostLobby, kLanMenu},      {kJoinLobby, kLanMenu},       {kTeamSetup, kLanMenu},
        {kTeamSetup, kControlsHelp}, {kPause, kControlsHelp},
        // A LAN match's peer gone: every match screen leaves for the LAN menu (137 to 141).
        {kMatch, kLanMenu},          {kLanMatchView, kLanMenu},    {kGoalScreen, kLanMenu},
        {kResultScreen, kLanMenu},   {kPause, kLanMenu},
    };
    p.insert(p.end(), last.begin(), last.end());  // 126 to 136
    return p;
}

TEST(ScenePairTable, HoldsEveryPairInItsOrderWithItsFlag) {
    const std::vector<ExpectedPair> want = ExpectedPairs();
    ASSERT_EQ(want.size(), 142u) << "the expected table itself";
    ASSERT_EQ(kScenePairCount, 142);
    for (int i = 0; i < kScenePairCount; ++i) {
        EXPECT_EQ(g_scenePairs[i].from, want[i].from) << "entry " << i;
        EXPECT_EQ(g_scenePairs[i].to, want[i].to) << "entry " << i;
        EXPECT_EQ(g_scenePairs[i].condition, want[i].condition) << "entry " << i;
    }
}

// Every entry run once on its own pair, in the data set: none crashes, and each switches.
TEST_F(CoreTransition, EveryEntryMatchesItsOwnPairAndSwitchesTheToken) {
    // Some steps write save files: run them in a copy of the data set.
    const std::string dir = CopyDataSet();
    ASSERT_FALSE(dir.empty());
    ScopedWorkDir work(dir);
    ASSERT_TRUE(work.ok());
    ASSERT_EQ(system("mkdir -p save/ini"), 0);
    Global<uint8_t>("g_nameTableLoaded") = 1;  // a later read keeps the table when the names file is missing
    const bool device = CoreTestDevice() != nullptr;

    for (int i = 0; i < kScenePairCount; ++i) {
        const ScenePair& p = g_scenePairs[i];
        if ((i == 62 || i == 63) && !device) continue;
        g_goalScored = p.condition == PairCondition::GoalScored;
        g_restart.pending = p.condition == PairCondition::RestartPending;
        g_friendlyMatch = p.condition == PairCondition::FriendlyMatch;
        const int32_t to = p.to == kAnyToken ? 1 : p.to;
        Switch(p.from, to);
        EXPECT_EQ(g_token, to) << "entry " << i;
        EXPECT_EQ(g_transitionState, 3) << "entry " << i;
    }
    EXPECT_EQ(system((std::string("rm -rf ") + dir).c_str()), 0);
}

TEST_F(CoreTransition, ConditionalEntriesWaitForTheirFlag) {
    Switch(13, 50);  // the story hub after a match only for a friendly match
    EXPECT_EQ(g_transitionState, 2);
    Switch(50, 2);
    EXPECT_EQ(g_transitionState, 2);
    g_friendlyMatch = 1;
    g_teamAId = 4;
    RunScenePairs();
    EXPECT_EQ(g_token, 2);
    EXPECT_EQ(g_teamAId, 0);
}

// On the device: the black frame is presented at once inside the caller's scene, and the
// mask fades by its material alpha whatever texture-stage preset the screen left.
class CoreTransitionDevice : public CoreTransition {
protected:
    void SetUp() override {
        CoreTransition::SetUp();
        d = CoreTestDevice();
        if (!d) GTEST_SKIP() << "no OpenGL device in this environment";
        if (!g_fadeMask) {
            ownMask = true;
            g_fadeMask = new Sprite();
            g_fadeMask->LoadFromText((std::string(VN_FIXTURE_DIR) + "/zef/untextured.zef").c_str(), d,
                                     0xffff0000);
        }
        g_fadeMask->SetScale(10.0f, 10.0f, 10.0f);  // the fixture is 10 units wide: cover the screen
        g_fadeMask->SetPosition(0.0f, 0.0f, 40.0f);
        g_fadeMask->SetColor(0.0f, 0.0f, 0.0f);
        d->SetAmbient(0);
        SetupDefaultLight();
    }
    void TearDown() override {
        if (ownMask) {
            delete g_fadeMask;
            g_fadeMask = nullptr;
        }
        CoreTransition::TearDown();
    }
    Device* d = nullptr;
    bool ownMask = false;
};

TEST_F(CoreTransitionDevice, TheSwitchingFramePresentsBlackAtOnceAndKeepsTheScenesBalanced) {
    g_token = 1;
    g_nextToken = 2;
    g_fading = 1;
    fadeAlpha_ = 0.99f;
    d->Clear(0xffffffff, 1.0f, 0);
    d->BeginScene();  // the frame function's scene, with its white screen drawn
    UpdateSceneTransition();
    EXPECT_EQ(d->SceneDepth(), 1) << "the caller's end-scene still follows";
    EXPECT_EQ(g_token, 2);
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(d->ReadFramePixels(&rgb));
    for (auto [x, y] : {std::pair{0, 0}, {400, 300}, {799, 599}})
        EXPECT_TRUE(Near(PixelAt(rgb, x, y), {0, 0, 0}, 0)) << x << "," << y;
    d->EndScene();
    d->Present();
    EXPECT_EQ(d->SceneDepth(), 0);
}

TEST_F(CoreTransitionDevice, TheMaskFadesByItsAlphaUnderTheColourModulatePreset) {
    g_token = 1;
    g_nextToken = 2;
    g_fading = 1;
    fadeAlpha_ = 0.5f;
    SetSpriteStatesColorModulate();  // as the title menu leaves it
    d->Clear(0xffffffff, 1.0f, 0);
    d->BeginScene();
    UpdateSceneTransition();
    d->EndScene();
    d->Present();
    std::vector<uint8_t> rgb;
    ASSERT_TRUE(d->ReadFramePixels(&rgb));
    EXPECT_TRUE(Near(PixelAt(rgb, 400, 300), {128, 128, 128}, 4));
    EXPECT_EQ(d->GetColorOp(), TexOp::Modulate) << "the screen's preset is left as it was";
    EXPECT_EQ(d->GetAlphaOp(), TexOp::SelectTexture);
}

}  // namespace
