// The chapter card and the ending: the card of each chapter number with its id, picture and
// intro scene in both sets, its countdown and its click as a player meets them in the
// headless game, and the ending's Enter back to the title with the scene changes around it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app.h"
#include "core/kit/sprite.h"
#include "core/tokens.h"
#include "core/transition.h"
#include "core_test_device.h"
#include "data/profile.h"
#include "frontend/side_strips.h"
#include "frontend/title_menu.h"
#include "platform/trace.h"
#include "story/chapter_card.h"
#include "story/ending.h"
#include "tests/runner_util.h"
#include "tests/test_globals.h"

namespace {

using Lines = std::vector<std::string>;

// From start-up through new-player creation's Enter to chapter 1's card, its fade-in over.
const std::string kToCard =
    std::string(kRoadToCreation) +
    "frames 1\n"
    "press 13\n"
    "until g_token == 30 max 100\n"
    "until g_fading == 0 max 100\n"
    "frames 1\n"  // the card's first frame with input arms its Enter latch (the key is up)
    "print g_framesRun g_chapterCardFrames\n";

// Runs the steps of the scene change from one Token to another as the transition does.
void RunPair(int32_t from, int32_t to) {
    for (const ScenePair& p : g_scenePairs) {
        if (p.from != from || p.to != to) continue;
        if (p.before) p.before();
        if (p.after) p.after();
        return;
    }
    ADD_FAILURE() << "no scene change from " << from << " to " << to;
}

class StoryCardArt : public ::testing::Test {
protected:
    void SetUp() override {
        g_traceOn = true;
        TraceTakeSounds();
        TraceTakeMissingFiles();
    }
    void TearDown() override {
        UnloadChapterCard();
        ReleaseEndingPicture();
        ReleaseMenuArt();
        ReleaseSideStrips();
    }
    ScopedWorkDir dataSet_{VN_DATA_DIR};
    Sprite*& chapterCard_ = Global<Sprite*>("g_chapterCardSprite");
    int32_t& chapterCardFrames_ = Global<int32_t>("g_chapterCardFrames");
    Sprite*& endingBg_ = Global<Sprite*>("g_endingBg");
};

}  // namespace

// Each chapter number gives its id, its picture in the running set (the Simplified set has
// its own for the first three only) and, at Enter, its intro scene.
TEST_F(StoryCardArt, EachChapterNumberLoadsItsIdAndPictureAndLeadsToItsIntro) {
    ASSERT_NE(CoreTestDevice(), nullptr);
    ASSERT_TRUE(dataSet_.ok());
    struct Case {
        int number, id, intro;
    };
    const Case cases[] = {{1, 1, 51}, {2, 3, 54}, {3, 4, 57}, {4, 5, 60}, {5, 6, 63},
                          {6, 7, 66}, {7, 8, 69}, {8, 2, 72}, {9, 9, 75}};
    for (int big5 : {0, 1}) {
        g_big5FileSet = big5;
        for (const Case& c : cases) {
            const std::string what = "chapter " + std::to_string(c.number) + (big5 ? " (Traditional)" : " (Simplified)");
            UnloadChapterCard();
            g_chapterId = -5;
            chapterCardFrames_ = 3;
            LoadChapterCard(c.number);
            ASSERT_NE(chapterCard_, nullptr) << what;
            EXPECT_EQ(g_chapterId, c.id) << what;
            EXPECT_EQ(chapterCardFrames_, 240) << what;
            EXPECT_NE(chapterCard_->extraTextures[0], nullptr) << what << ": its picture";
            EXPECT_EQ(TraceTakeMissingFiles(), Lines{}) << what;

            g_fading = 0;
            g_keyDown[kKeyEnter] = 1;
            g_keyArmed[kArmEnter] = 1;
            HandleChapterCardKeys();
            EXPECT_EQ(g_fading, 1) << what;
            EXPECT_EQ(g_nextToken, c.intro) << what;
            EXPECT_EQ(g_keyArmed[kArmEnter], 0) << what << ": the press is used up";
        }
    }
    // A card still held keeps its chapter; only the countdown starts again.
    chapterCardFrames_ = 7;
    LoadChapterCard(2);
    EXPECT_EQ(g_chapterId, 9) << "still chapter 9's id";
    EXPECT_EQ(chapterCardFrames_, 240);
}

// The changes into the ending load its picture and slide the title's logo in on the way
// after; Enter on it asks for the title, and the change there frees the picture without the
// slide-in.
TEST_F(StoryCardArt, TheEndingShowsItsPictureAndEnterLeadsBackToTheTitle) {
    ASSERT_NE(CoreTestDevice(), nullptr);
    ASSERT_TRUE(dataSet_.ok());
    for (int32_t from : {ChapterScene(3, Scene::AfterMatch), ChapterScene(9, Scene::AfterMatch)}) {
        const std::string what = "from " + std::to_string(from);
        ReleaseEndingPicture();
        g_titleIntro = 0;
        RunPair(from, kEnding);
        ASSERT_NE(endingBg_, nullptr) << what;
        EXPECT_EQ(g_titleIntro, 1) << what;
        const Vec3 p = endingBg_->GetPosition();
        EXPECT_EQ(p.x, 0.0f);
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_EQ(p.z, -22.0f);
    }
    EXPECT_EQ(TraceTakeMissingFiles(), Lines{});

    g_fading = 0;
    g_keyDown[kKeyEnter] = 1;
    g_keyArmed[kArmEnter] = 0;  // held over from the scene before: not a press
    FrameEnding();
    EXPECT_EQ(g_fading, 0) << "a held Enter is not a press";
    g_keyDown[kKeyEnter] = 0;
    FrameEnding();
    g_keyDown[kKeyEnter] = 1;
    FrameEnding();
    EXPECT_EQ(g_fading, 1);
    EXPECT_EQ(g_nextToken, kTitleMenu);
    EXPECT_EQ(g_device->SceneDepth(), 0);

    g_titleIntro = 0;
    RunPair(kEnding, kTitleMenu);
    EXPECT_EQ(endingBg_, nullptr);
    EXPECT_EQ(g_titleIntro, 0) << "the title is entered without its slide-in";
    EXPECT_NE(g_menuSprites[kMenuSheetBackground], nullptr) << "the title is loaded";
    UnloadTitleMenu();
}

// Without input the card advances by itself (covered on the road from creation); a click
// advances at once and leaves Enter down with its latch cleared, so the intro's first press
// only releases it.
TEST(StoryCardRun, AClickAdvancesAtOnceAndLeavesEnterDownButUnlatched) {
    HeadlessRun r = RunHeadless(kToCard + "click 400 300\nprint g_framesRun g_nextToken g_fading\n" +
                                "until g_token == 51 max 100\nprint g_framesRun g_keyDown[11] g_keyArmed[2]\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Values(r, "g_chapterCardFrames"), Lines{"206"}) << "the fade-in's 33 frames and one more counted down";
    EXPECT_EQ(r.Value("g_nextToken"), "51");
    EXPECT_EQ(r.Value("g_fading"), "1");
    const Lines frames = Values(r, "g_framesRun");
    ASSERT_EQ(frames.size(), 3u) << r.output;
    // The click's press came in the first of its two frames, which started the change.
    EXPECT_EQ(std::stoi(frames[2]) - std::stoi(frames[1]), 32) << r.output;
    EXPECT_EQ(r.Value("g_keyDown[11]"), "1") << "the click's Enter never goes up";
    EXPECT_EQ(r.Value("g_keyArmed[2]"), "0");
}

// A real Enter press long before the countdown runs out goes up again as a key does, so the
// intro scene starts with Enter up.
TEST(StoryCardRun, ARealEnterPressLeavesTheIntroToStartNormally) {
    HeadlessRun r = RunHeadless(kToCard + "frames 10\npress 13\nprint g_framesRun g_nextToken\n" +
                                "until g_token == 51 max 100\nframes 5\nprint g_framesRun g_keyDown[11] g_chapterCardFrames\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Lines next = Values(r, "g_nextToken");
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0], "51");
    EXPECT_EQ(r.Value("g_keyDown[11]"), "0");
    EXPECT_GT(std::stoi(r.Value("g_chapterCardFrames")), 33) << "the countdown never ran out";
}

// The three ways off the card as the intro scene meets them: the countdown's press is still
// down and latched, so the first page turns as soon as the scene takes input; the click's
// press is down but used, so the first click only releases it; after a real Enter press the
// scene starts as any other.
TEST(StoryCardRun, TheIntroSceneMeetsThePressTheCardLeftAsThePlayerWouldExpect) {
    struct Case {
        const char* name;
        const char* onCard;
        Lines pages;  // when the scene takes input, then after each of two clicks
    };
    const Case cases[] = {
        {"countdown", "", {"1", "1", "2"}},
        {"click", "click 400 300\n", {"0", "0", "1"}},
        {"real Enter", "frames 10\npress 13\n", {"0", "1", "2"}},
    };
    for (const Case& c : cases) {
        HeadlessRun r = RunHeadless(kToCard + c.onCard +
                                    "until g_token == 51 max 400\nuntil g_fading == 0 max 100\nframes 3\n"
                                    "print g_dialoguePage\nclick 400 300\nprint g_dialoguePage\n"
                                    "click 400 300\nprint g_dialoguePage\n");
        ASSERT_EQ(r.exitCode, 0) << c.name << "\n" << r.output;
        EXPECT_EQ(Values(r, "g_dialoguePage"), c.pages) << c.name;
    }
}
