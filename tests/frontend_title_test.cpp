// The start-up logos and the title menu: the logo sequence's timing and sound loading, the
// title's logo slide, hover bands, items, quit, the per-frame match reset, the item pictures
// over their bands, and runs of the headless game from start-up through the title.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "audio/sound_bank.h"
#include "audio/tables.h"
#include "core/app.h"
#include "core/camera.h"
#include "core/kit/sprite.h"
#include "core/page_file.h"
#include "core/text.h"
#include "core/transition.h"
#include "core_test_device.h"
#include "data/rosters.h"
#include "frontend/logos.h"
#include "frontend/team_select.h"
#include "frontend/title_menu.h"
#include "lan/lan_state.h"
#include "match/match_state.h"
#include "platform/trace.h"
#include "platform/window.h"
#include "tests/runner_util.h"
#include "tests/sound_lines.h"
#include "tests/test_globals.h"

namespace {

using Lines = std::vector<std::string>;

// Gives the logic a silent sound bank whose calls are traced, and puts back the sprites a
// test points elsewhere.
class TitleLogic : public ::testing::Test {
protected:
    void SetUp() override {
        g_soundBank = new SoundBank();
        g_traceOn = true;
        TraceTakeSounds();
        g_nextToken = 0;
        g_fading = 0;
    }
    void TearDown() override {
        delete g_soundBank;
        TraceTakeSounds();
        DrainQuit();
    }
    // True when the title posted the quit message (taken off the queue).
    static bool DrainQuit() {
        bool quit = false;
        Msg m{};
        while (PeekMessageRemove(&m))
            if (m.message == kMsgQuit && m.wParam == 0) quit = true;
        return quit;
    }
    static Lines Sounds() {
        Lines out;
        for (const std::string& s : TraceTakeSounds())
            if (s.rfind("play ", 0) == 0 || s.rfind("load ", 0) == 0) out.push_back(s);
        return out;
    }
    PutBack<Sprite*> fadeMask_{g_fadeMask};
    PutBack<SoundBank*> bank_{g_soundBank};
    PutBack<Sprite*> logo_{g_menuSprites[kMenuSheetLogo]};
    // The logos' and the title's own state.
    int32_t& introState_ = Global<int32_t>("g_introState");
    int32_t& introCounter_ = Global<int32_t>("g_introCounter");
    int32_t& titleMenuItem_ = Global<int32_t>("g_titleMenuItem");
};

Lines SoundLoadsInSlotOrder() {
    Lines want;
    for (int i = 0; i < kSoundSlotCount; ++i) want.push_back("load " + std::to_string(i) + " " + kSoundFiles[i]);
    return want;
}

// ---- The logo sequence ---------------------------------------------------------------------

TEST_F(TitleLogic, TheThirteenStepsEndAtTheirFramesAndFrame850LoadsTheSoundsAndAsksForTheTitle) {
    Sprite mask;
    mask.SetColor(1.0f, 1.0f, 1.0f);  // the file's own colour
    g_fadeMask = &mask;
    introState_ = 1;
    introCounter_ = 0;
    g_spinAngle = 1.0f;
    std::vector<std::pair<int, int>> ends;  // (frame, step entered)
    int blackFrom = 0, requestFrame = 0;
    Lines loads;
    for (int frame = 1; frame <= 900; ++frame) {
        const int before = introState_;
        UpdateIntroLogos();
        if (introState_ != before) ends.push_back({frame, introState_});
        if (!blackFrom && mask.material.diffuse.r == 0.0f) blackFrom = frame;
        if (!requestFrame && g_fading) requestFrame = frame;
        Lines s = Sounds();
        if (!s.empty()) {
            EXPECT_EQ(frame, 850) << "the sounds load in one frame, the last of the sequence";
            loads = s;
        }
    }
    const std::vector<std::pair<int, int>> want = {{40, 2},  {139, 3}, {178, 4}, {277, 5}, {376, 6}, {415, 7},
                                                   {514, 8}, {613, 9}, {652, 10}, {751, 11}, {850, 13}};
    EXPECT_EQ(ends, want);
    EXPECT_EQ(blackFrom, 178) << "the mask turns black when the first picture has gone";
    EXPECT_EQ(requestFrame, 850);
    EXPECT_EQ(g_nextToken, 1);
    EXPECT_EQ(g_spinAngle, 0.0f) << "the logos leave the shared angle at 0";
    EXPECT_EQ(introCounter_, 161);
    EXPECT_EQ(loads, SoundLoadsInSlotOrder());
}

TEST_F(TitleLogic, TheQuickSequenceShowsTwoPicturesAndAsksForTheTitleInFrameFour) {
    Sprite mask;
    mask.SetColor(1.0f, 1.0f, 1.0f);  // the file's own colour
    g_fadeMask = &mask;
    introState_ = 1;
    introCounter_ = 0;
    g_spinAngle = 1.0f;
    struct Frame {
        int state;
        float alpha;
        bool black, fading;
    };
    const Frame want[4] = {{2, 0.0f, false, false}, {4, 1.0f, true, false}, {5, 0.0f, true, false}, {7, 0.0f, true, true}};
    for (int f = 0; f < 4; ++f) {
        UpdateIntroLogosQuick();
        EXPECT_EQ(introState_, want[f].state) << "frame " << f + 1;
        EXPECT_EQ(g_spinAngle, want[f].alpha) << "frame " << f + 1;
        EXPECT_EQ(mask.material.diffuse.r == 0.0f, want[f].black) << "frame " << f + 1;
        EXPECT_EQ(g_fading != 0, want[f].fading) << "frame " << f + 1;
        Lines s = Sounds();
        EXPECT_EQ(s, f == 3 ? SoundLoadsInSlotOrder() : Lines{}) << "frame " << f + 1;
    }
    EXPECT_EQ(g_nextToken, 1);
}

// ---- The title's logic ---------------------------------------------------------------------

TEST_F(TitleLogic, TheLogoSlidesFromMinus13ToMinus5In42FramesThenInputOpens) {
    Sprite logo;
    g_menuSprites[kMenuSheetLogo] = &logo;
    logo.SetPosition(-13.0f, 5.5f, 33.0f);
    g_titleIntro = 1;
    int calls = 0;
    float after41 = 0.0f;
    while (g_titleIntro && calls < 100) {
        SlideTitleLogo();
        if (++calls == 41) after41 = logo.GetPosition().x;
    }
    EXPECT_EQ(calls, 42);
    EXPECT_NEAR(after41, -4.8f, 1e-4f) << "the 41st step passes -5";
    EXPECT_EQ(logo.GetPosition().x, -5.0f);
    EXPECT_EQ(logo.GetPosition().y, 5.5f);
    EXPECT_EQ(logo.GetPosition().z, 33.0f);
}

TEST_F(TitleLogic, HoverBandsAreStrictOnEverySideAndTheGapsKeepTheSelection) {
    struct Case {
        int x, y, item;  // the selection after the cursor moves there
    };
    const Case cases[] = {
        {400, 150, 0}, {400, 172, 0}, {400, 197, 1}, {400, 184, 1}, {400, 196, 1}, {400, 239, 1},
        {224, 300, 2}, {223, 350, 2}, {574, 350, 2}, {573, 350, 3}, {400, 376, 3}, {400, 403, 4},
        {400, 444, 4}, {400, 471, 5}, {400, 512, 5}, {400, 513, 5}, {400, 128, 0}, {400, 127, 0},
        {400, 470, 0}, {10, 10, 0},
    };
    titleMenuItem_ = 4;
    g_leftButton = 0;
    g_mouseX = 400;
    g_mouseY = 150;
    UpdateTitleMenuMouse();
    ASSERT_EQ(Sounds(), Lines{Played(kSoundTick)});
    for (const Case& c : cases) {
        const int before = titleMenuItem_;
        g_mouseX = c.x;
        g_mouseY = c.y;
        UpdateTitleMenuMouse();
        EXPECT_EQ(titleMenuItem_, c.item) << c.x << ", " << c.y;
        EXPECT_EQ(Sounds(), before != c.item ? Lines{Played(kSoundTick)} : Lines{}) << "only a new band ticks";
    }
    EXPECT_FALSE(g_fading) << "hovering requests nothing";
}

// Clicks and Enter on each item, as the frame runs them: the mouse step, then Enter.
TEST_F(TitleLogic, EachItemConfirmedByClickOrEnterTakesItsRoad) {
    struct Case {
        int item;
        int32_t token;  // 0: quits
    };
    const Case cases[] = {{0, 2}, {1, 49}, {2, 301}, {3, 400}, {4, 200}, {5, 0}};
    const int bandMiddle[6] = {150, 218, 286, 354, 423, 491};
    for (bool byEnter : {false, true}) {
        for (const Case& c : cases) {
            titleMenuItem_ = c.item;
            g_nextToken = 1;
            g_fading = 0;
            g_exhibitionMatch = 0;
            g_pickingFirstTeam = 0;
            g_mouseX = byEnter ? 10 : 400;
            g_mouseY = byEnter ? 10 : bandMiddle[c.item];
            g_leftButton = byEnter ? 0 : 1;
            g_leftClickArmed = 1;
            g_keyDown[kKeyEnter] = byEnter ? 1 : 0;
            UpdateTitleMenuMouse();
            HandleTitleMenuEnter();
            const std::string what = std::string(byEnter ? "Enter" : "click") + " on item " + std::to_string(c.item);
            EXPECT_EQ(DrainQuit(), c.token == 0) << what;
            EXPECT_EQ(g_fading != 0, c.token != 0) << what;
            if (c.token) {
                EXPECT_EQ(g_nextToken, c.token) << what;
            }
            EXPECT_EQ(g_exhibitionMatch, c.item == 0 ? 1 : 0) << what;
            EXPECT_EQ(g_pickingFirstTeam, c.item == 0 ? 1 : 0) << what;
            // A click on quit is the one confirmation without a sound.
            const bool silent = !byEnter && c.item == 5;
            EXPECT_EQ(Sounds(), silent ? Lines{} : Lines{Played(kSoundConfirm)}) << what;
        }
    }
    g_keyDown[kKeyEnter] = 0;
}

TEST_F(TitleLogic, APressActsOnceAndTheHelpButtonAsksForTheControlsHelp) {
    titleMenuItem_ = 2;
    g_mouseX = 728;
    g_mouseY = 57;
    g_leftButton = 1;
    g_leftClickArmed = 1;
    UpdateTitleMenuMouse();
    EXPECT_EQ(g_nextToken, 201);
    EXPECT_TRUE(g_fading);
    EXPECT_EQ(Sounds(), Lines{Played(kSoundWhistle)});
    EXPECT_EQ(titleMenuItem_, 2) << "the help button is no item";

    // Held on, the same press is not seen again; a click in a gap between bands does nothing.
    g_fading = 0;
    g_nextToken = 1;
    UpdateTitleMenuMouse();
    EXPECT_FALSE(g_fading);
    g_leftButton = 0;
    UpdateTitleMenuMouse();
    EXPECT_EQ(g_leftClickArmed, 1);
    g_mouseX = 400;
    g_mouseY = 184;
    g_leftButton = 1;
    UpdateTitleMenuMouse();
    EXPECT_FALSE(g_fading);
    EXPECT_EQ(Sounds(), Lines{});
    // The right button's press is used up while held.
    g_rightButton = 1;
    g_rightClickArmed = 1;
    UpdateTitleMenuMouse();
    EXPECT_EQ(g_rightClickArmed, 0);
    g_rightButton = 0;
    UpdateTitleMenuMouse();
    EXPECT_EQ(g_rightClickArmed, 1);
}

// ---- The title's frame with its art ---------------------------------------------------------

class TitleFrame : public TitleLogic {
protected:
    void TearDown() override {
        UnloadTitleMenu();
        for (int slot : {kMenuSheetStrips, kMenuSheetEmblem}) {
            delete g_menuSprites[slot];
            g_menuSprites[slot] = nullptr;
        }
        TitleLogic::TearDown();
    }
    PutBack<Sprite*[kMenuSheetCount]> sheets_{g_menuSprites};
    ScopedWorkDir dataSet_{VN_DATA_DIR};
};

TEST_F(TitleFrame, EveryFrameResetsTheMatchAndOnlyAFrameWithoutFadeClearsTheMatchKinds) {
    if (!CoreTestDevice()) GTEST_SKIP() << "no OpenGL here";
    ASSERT_TRUE(dataSet_.ok());
    for (int i = 0; i < kMenuSheetCount; ++i) g_menuSprites[i] = nullptr;
    LoadTitleMenu();
    g_titleIntro = 1;
    g_fading = 1;
    g_transitionState = 3;  // fading in, as on arrival
    Global<float>("g_fadeAlpha") = 0.9f;
    g_goals.teamB = 3;
    g_goals.teamA = 2;
    g_halfFlags.halfTime = g_halfFlags.fullTime = true;
    g_firstHalf = false;
    g_clock.frame = 2;
    g_clock.seconds = 31;
    g_clock.minutes = 90;
    g_goalScored = g_restart.pending = true;  // a match left on its goal or its ball out
    g_exhibitionMatch = g_friendlyMatch = g_chapterMatch = 1;
    g_lanHost = g_lanClient = g_hostLineupReady = g_clientLineupReady = true;

    FrameTitleMenu();
    EXPECT_EQ(g_goals.teamB, 0);
    EXPECT_EQ(g_goals.teamA, 0);
    EXPECT_FALSE(g_halfFlags.halfTime || g_halfFlags.fullTime);
    EXPECT_TRUE(g_firstHalf);
    EXPECT_EQ(g_clock.frame, 2) << "the frame sub-counter is left as it is";
    EXPECT_EQ(g_clock.seconds, 0);
    EXPECT_EQ(g_clock.minutes, 0);
    EXPECT_FALSE(g_goalScored) << "no old goal's screen at the next kick-off";
    EXPECT_FALSE(g_restart.pending) << "no old set piece";
    EXPECT_TRUE(g_exhibitionMatch && g_friendlyMatch && g_chapterMatch) << "not cleared while fading";
    EXPECT_TRUE(g_lanHost && g_lanClient && g_hostLineupReady && g_clientLineupReady);

    g_fading = 0;
    g_transitionState = 1;
    Global<float>("g_fadeAlpha") = 0.0f;
    FrameTitleMenu();
    EXPECT_FALSE(g_exhibitionMatch || g_friendlyMatch || g_chapterMatch);
    EXPECT_FALSE(g_lanHost || g_lanClient || g_hostLineupReady || g_clientLineupReady);
    EXPECT_EQ(g_device->SceneDepth(), 0);
    EXPECT_TRUE(g_device->IsLightEnabled(0)) << "the emblems' lights-off is undone";

    // The loader frees the logos' sheets and the unloader keeps the shared strips and emblem.
    UnloadTitleMenu();
    EXPECT_EQ(g_menuSprites[kMenuSheetBackground], nullptr);
    EXPECT_EQ(g_menuSprites[kMenuSheetSelected], nullptr);
    EXPECT_NE(g_menuSprites[kMenuSheetStrips], nullptr);
    EXPECT_NE(g_menuSprites[kMenuSheetEmblem], nullptr);
}

// The device draws the title's pictures that sit one texel a pixel with nearest sampling,
// without blending the opaque background, and without the mip chains nobody samples; the
// frame must look exactly as it does with linear filtering, blending and full chains.
TEST_F(TitleFrame, TheArtAtOneTexelAPixelLooksAsWithLinearFilteringBlendingAndMips) {
    Device* d = CoreTestDevice();
    if (!d) GTEST_SKIP() << "no OpenGL here";
    ASSERT_TRUE(dataSet_.ok());
    for (int i = 0; i < kMenuSheetCount; ++i) g_menuSprites[i] = nullptr;
    LoadTitleMenu();
    for (int slot : {kMenuSheetStrips, kMenuSheetEmblem}) {
        delete g_menuSprites[slot];
        g_menuSprites[slot] = new Sprite();
        g_menuSprites[slot]->LoadFromText(slot == kMenuSheetStrips ? "UI\\ht.zef" : "UI\\cr.zef", d, 0xff000000);
    }
    g_menuSprites[kMenuSheetLogo]->SetPosition(-5.0f, 5.5f, 33.0f);  // where its slide ends
    g_titleIntro = 0;
    g_fading = 0;
    // The start-up states.
    d->SetCullMode(CullMode::Clockwise);
    d->SetMinFilter(TexFilter::Linear);
    d->SetMagFilter(TexFilter::Linear);
    d->SetAddressUClamp(true);
    d->SetDither(true);
    d->SetDepthTest(true);
    d->SetFillMode(FillMode::Solid);
    d->SetLighting(true);
    SetupDefaultLight();
    const float spin = g_spinAngle, strips = g_stripOffset;
    const uint32_t typed = g_typewriterCount;
    auto frame = [&]() {
        g_spinAngle = spin;
        g_stripOffset = strips;
        g_typewriterCount = typed;
        FrameTitleMenu();
        std::vector<uint8_t> rgb;
        EXPECT_TRUE(d->ReadFramePixels(&rgb));
        return rgb;
    };
    const std::vector<uint8_t> shortcut = frame();
    // Every sheet's chain made, as the loader used to make them, then the frame the long way.
    d->SetMipFilter(TexFilter::Linear);
    for (Sprite* s : g_menuSprites)
        if (s) s->DrawBlended(d, false);
    d->SetPixelShortcuts(false);
    const std::vector<uint8_t> longWay = frame();
    d->SetPixelShortcuts(true);
    ASSERT_EQ(shortcut.size(), longWay.size());
    size_t differing = 0;
    for (size_t i = 0; i < shortcut.size(); ++i) differing += shortcut[i] != longWay[i];
    EXPECT_EQ(differing, 0u);
    // The picture is the title, not an empty frame.
    EXPECT_GT(std::count_if(shortcut.begin(), shortcut.end(), [](uint8_t v) { return v > 40; }), 500000);
    for (Sprite*& s : g_menuSprites) {
        delete s;
        s = nullptr;
    }
}

TEST_F(TitleFrame, TheHelpPageGivesTwoLinesPerItemWithItsBlanksInPlace) {
    ASSERT_TRUE(dataSet_.ok());
    for (int i = 0; i < kMenuSheetCount; ++i) g_menuSprites[i] = nullptr;
    std::strcpy(g_pageWords[13], "stale");
    LoadTitleMenu();
    const int blanks[14] = {1, 2, 1, 0, 1, 0, 1, 0, 0, 0, 1, 5, 0, 0};
    for (int row = 0; row < 14; ++row) {
        const std::string text = g_pageWords[row];
        EXPECT_FALSE(text.empty()) << "row " << row;
        EXPECT_EQ(text.find('%'), std::string::npos) << "row " << row;
        EXPECT_EQ((int)std::count(text.begin(), text.end(), ' '), blanks[row]) << "row " << row;
    }
    EXPECT_NE(std::string(g_pageWords[13]), "stale");
}

// With its sheets already made, the loader only reads the page: without the page the help
// lines are empty and the menu still draws them.
TEST_F(TitleLogic, AMissingHelpPageLeavesEmptyHelpLines) {
    char dir[] = "/tmp/vn-title-nopage-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    PutBack sheets{g_menuSprites};
    for (Sprite*& sheet : g_menuSprites) sheet = new Sprite();
    std::strcpy(g_pageWords[0], "stale");
    {
        ScopedWorkDir empty(dir);
        ASSERT_TRUE(empty.ok());
        LoadTitleMenu();
    }
    for (int row = 0; row < 14; ++row) EXPECT_STREQ(g_pageWords[row], "") << "row " << row;
    titleMenuItem_ = 0;  // the item whose row held the stale text
    TraceFramePresented();
    DrawTitleMenuHelp();
    TraceFramePresented();
    EXPECT_EQ(TraceLastFrameDraws(), (Lines{"text  at 434 557 colour ff000000", "text  at 434 577 colour ff000000",
                                            "text  at 433 556 colour ffffff00", "text  at 433 576 colour ffffffff"}))
        << "both lines and their shadows, empty";
    for (Sprite* sheet : g_menuSprites) delete sheet;
    rmdir(dir);
}

// Where the title's frame drew each item picture, from the draw trace: sheet file and item
// to position. An item's picture is the sheet's texture slot of its number; the last item's
// is the sheet's own texture, which the trace gives as slot -1.
std::map<std::pair<std::string, int>, Vec3> TracedItemPlaces() {
    std::map<std::pair<std::string, int>, Vec3> at;
    for (const std::string& line : TraceLastFrameDraws()) {
        char file[64];
        int slot = 0;
        Vec3 p{};
        float alpha = 0.0f;
        if (std::sscanf(line.c_str(), "sprite %63s slot %d pos %f %f %f alpha %f", file, &slot, &p.x, &p.y, &p.z,
                        &alpha) == 6 &&
            std::strstr(file, "mms"))
            at[{file, slot < 0 ? 5 : slot}] = p;
    }
    return at;
}

// The picture of each item, where the frame drew it (read from the draw trace), covers the
// pixels its band tests, in both language sets, without reaching into the next item's picture.
TEST_F(TitleFrame, EveryItemPictureCoversItsHoverBandInBothSets) {
    Device* d = CoreTestDevice();
    if (!d) GTEST_SKIP() << "no OpenGL here";
    ASSERT_TRUE(dataSet_.ok());
    const int bands[6][2] = {{127, 172}, {196, 239}, {265, 307}, {332, 376}, {402, 444}, {470, 513}};
    for (int i = 0; i < kMenuSheetCount; ++i) g_menuSprites[i] = nullptr;  // the fixture keeps its own
    for (int32_t big5 : {0, 1}) {
        g_big5FileSet = big5;
        const std::string folder = big5 ? "ui\\" : "gbui\\";
        for (Sprite*& sheet : g_menuSprites) {  // the other set's sheets, made by this test
            delete sheet;
            sheet = nullptr;
        }
        LoadTitleMenu();
        g_titleIntro = 0;
        g_fading = 0;
        g_mouseX = g_mouseY = 5;  // on no band: the selection stays as set
        g_leftButton = 0;
        g_keyDown[kKeyEnter] = 0;
        // Each item drawn as the selected one (sheet mms1) and as one of the others (mms2).
        std::map<std::pair<std::string, int>, Vec3> places;
        for (int selected : {0, 1}) {
            titleMenuItem_ = selected;
            FrameTitleMenu();
            for (const auto& [key, p] : TracedItemPlaces()) places[key] = p;
        }
        for (int selected = 2; selected < 6; ++selected) {
            titleMenuItem_ = selected;
            FrameTitleMenu();
            for (const auto& [key, p] : TracedItemPlaces())
                if (key.first == folder + "mms1.zef") places[key] = p;
        }
        ASSERT_EQ(places.size(), 12u) << "six items on each of the two sheets";
        for (const char* sheet : {"mms1.zef", "mms2.zef"}) {
            const std::string file = folder + sheet;
            Sprite s;
            s.LoadFromText(file.c_str(), d, 0xff090909);
            ASSERT_EQ(s.vertices.size(), 6u) << file;
            SetOverlayCamera();
            const Matrix viewProj = MatrixMultiply(d->GetTransform(TransformKind::View),
                                                   d->GetTransform(TransformKind::Projection));
            float lastBottom = -1e9f;
            for (int item = 0; item < 6; ++item) {
                const auto place = places.find({file, item});
                ASSERT_NE(place, places.end()) << file << " item " << item << " was not drawn";
                s.SetPosition(place->second.x, place->second.y, place->second.z);
                s.ApplyWorldTransform(d);
                const Matrix m = MatrixMultiply(d->GetTransform(TransformKind::World), viewProj);
                float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
                for (const Vertex& v : s.vertices) {
                    Vec3 p = Vec3TransformCoord({v.x, v.y, v.z}, m);
                    float px = (p.x + 1.0f) * 400.0f, py = (1.0f - p.y) * 300.0f;
                    left = std::min(left, px);
                    right = std::max(right, px);
                    top = std::min(top, py);
                    bottom = std::max(bottom, py);
                }
                // Pixel edges: the band's pixels are 224 to 573 across, top + 1 to bottom - 1 down.
                const std::string what = file + " item " + std::to_string(item);
                EXPECT_LE(left, 224.01f) << what;
                EXPECT_GE(right, 573.99f) << what;
                EXPECT_LE(top, bands[item][0] + 1.01f) << what;
                EXPECT_GE(bottom, bands[item][1] - 0.01f) << what;
                EXPECT_GE(top, lastBottom - 0.01f) << what << " overlaps the item above";
                lastBottom = bottom;
            }
        }
    }
}

// ---- Runs of the game ----------------------------------------------------------------------

Lines Only(const Lines& lines, const char* prefix) {
    Lines out;
    for (const std::string& l : lines)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

// From start-up to the title with its input open.
const std::string kToOpenTitle =
    "until g_token == 1 max 1200\n"
    "until g_titleIntro == 0 max 300\n"
    "until g_fading == 0 max 100\n"
    "sounds\n";

TEST(TitleRun, LogosRun850FramesThenTheTitleWhichActsOnHeldEnterOnceItsLogoHasArrived) {
    HeadlessRun r = RunHeadless(
        "keydown 13\n"
        "click 400 150\n"  // keys and mouse do nothing on the logos
        "mouse 10 10\n"
        "until g_framesRun == 849 max 900\n"
        "print g_framesRun g_introState g_fading g_token\nsounds\n"
        "frames 1\n"
        "print g_framesRun g_introState g_fading g_nextToken\nsounds\n"
        "until g_framesRun == 882 max 100\n"
        "print g_framesRun g_token\n"
        "frames 1\n"
        "print g_framesRun g_token g_titleIntro g_spinAngle\n"
        "until g_framesRun == 925 max 100\n"
        "print g_framesRun g_fading g_titleIntro g_nextToken\nsounds\n"
        "frames 1\n"
        "print g_framesRun g_fading g_nextToken g_exhibitionMatch g_pickingFirstTeam\nsounds\n"
        "keyup 13\n"
        "until g_token == 2 max 100\n"
        "print g_framesRun g_exhibitionMatch g_pickingFirstTeam\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Block(r, 0), (Lines{"g_introState=11", "g_fading=0", "g_token=0"}));
    const Lines at850 = Block(r, 1);
    ASSERT_GE(at850.size(), 3u) << r.output;
    EXPECT_EQ(Lines(at850.begin(), at850.begin() + 3), (Lines{"g_introState=13", "g_fading=1", "g_nextToken=1"}));
    EXPECT_EQ(Only(at850, "load "), SoundLoadsInSlotOrder());
    EXPECT_EQ(Block(r, 2), Lines{"g_token=0"});
    const Lines at883 = Block(r, 3);
    ASSERT_GE(at883.size(), 2u) << r.output;
    EXPECT_EQ(at883[0], "g_token=1") << "the change happens in the transition's 34th frame";
    EXPECT_EQ(at883[1], "g_titleIntro=1");
    // The fade-in is over by frame 916, but the logo arrives only in frame 925.
    const Lines at925 = Block(r, 4);
    EXPECT_TRUE(Has(at925, "g_fading=0") && Has(at925, "g_titleIntro=0") && Has(at925, "g_nextToken=1")) << r.output;
    EXPECT_EQ(Only(at925, "play "), Lines{});
    const Lines at926 = Block(r, 5);
    EXPECT_TRUE(Has(at926, "g_fading=1") && Has(at926, "g_nextToken=2") && Has(at926, "g_exhibitionMatch=1") &&
                Has(at926, "g_pickingFirstTeam=1"))
        << r.output;
    EXPECT_EQ(Only(at926, "play "), Lines{Played(kSoundConfirm)});
    // The exhibition flags were set in the frame that started the change, so they survive it.
    EXPECT_EQ(Block(r, 6), (Lines{"g_exhibitionMatch=1", "g_pickingFirstTeam=1"}));
}

bool Goldish(Rgb c) { return c.r > 180 && c.g > 120 && c.b < 110; }
bool Yellow(Rgb c) { return c.r > 200 && c.g > 200 && c.b < 90; }
bool Bluish(Rgb c) { return c.b > c.r + 20 && c.b > 60; }

TEST(TitleRun, HoverTicksOncePerNewBandAndTheScreenShowsTheSelectionAndItsHelp) {
    const std::string shot = "/tmp/vn-title-" + std::to_string(getpid()) + ".png";
    HeadlessRun r = RunHeadless(kToOpenTitle +
                                "mouse 400 360\nframes 1\nmouse 420 340\nframes 1\nmouse 400 384\nframes 1\n"
                                "print g_framesRun g_titleMenuItem\nsounds\n"
                                "mouse 728 57\nframes 30\nprint g_framesRun g_titleMenuItem\ndraws\n"
                                "screenshot " + shot + "\n"
                                "click 728 57\nprint g_framesRun g_nextToken g_fading\nsounds\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Into band 3, within it, out into the gap: one hover sound.
    const Lines hovered = Block(r, 0);
    EXPECT_TRUE(Has(hovered, "g_titleMenuItem=3")) << r.output;
    EXPECT_EQ(Only(hovered, "play "), Lines{Played(kSoundTick)});
    // On the help button: its tooltip, black then white, and the selected item's help lines.
    const Lines onHelp = Block(r, 1);
    EXPECT_TRUE(Has(onHelp, "g_titleMenuItem=3"));
    int tooltip = 0, helpLines = 0;
    for (const std::string& l : onHelp) {
        tooltip += l.find(" at 696 84 colour ff000000") != std::string::npos ||
                   l.find(" at 695 83 colour ffffffff") != std::string::npos;
        helpLines += l.find(" at 433 556 colour ffffff00") != std::string::npos ||
                     l.find(" at 433 576 colour ffffffff") != std::string::npos;
    }
    EXPECT_EQ(tooltip, 2) << r.output;
    EXPECT_EQ(helpLines, 2) << r.output;
    EXPECT_TRUE(Has(onHelp, "sprite gbui\\mms1.zef slot 3 pos 0 -1.2 34.1 alpha 1")) << "item 3 drawn as selected";
    // The click on the help button asks for the controls help with its sound.
    const Lines clicked = Block(r, 2);
    EXPECT_TRUE(Has(clicked, "g_nextToken=201") && Has(clicked, "g_fading=1")) << r.output;
    EXPECT_EQ(Only(clicked, "play "), Lines{Played(kSoundWhistle)});

    Screenshot s;
    ASSERT_TRUE(s.Load(shot)) << shot;
    const int band = 350 * 30;  // pixels of the middle of one band: x 225-575, y +7 to +37
    EXPECT_GT(s.Count(225, 340, 575, 370, Goldish), band / 3) << "the selected item 3 is lit";
    EXPECT_LT(s.Count(225, 135, 575, 165, Goldish), band / 20) << "item 0 is not";
    EXPECT_GT(s.Count(225, 135, 575, 165, Bluish), band / 3);
    EXPECT_GT(s.Count(433, 556, 700, 572, Yellow), 100) << "the first help line in yellow";
    EXPECT_GT(s.Count(705, 34, 753, 80, Goldish), 20) << "the help button";
    EXPECT_GT(s.Count(180, 30, 540, 90, Goldish), 2000) << "the logo where its slide ended";
    std::remove(shot.c_str());
}

TEST(TitleRun, AClickOnExhibitionStartsTheRoadAndOnTheLanItemOpensTheLanMenu) {
    struct Case {
        int y;
        const char* token;
        const char* exhibition;
        Lines sounds;  // item 0 is selected on arrival; the LAN item's band is a new one
    };
    for (const Case& c : {Case{150, "2", "1", {Played(kSoundConfirm)}}, Case{354, "400", "0", {Played(kSoundTick), Played(kSoundConfirm)}}}) {
        HeadlessRun r = RunHeadless(kToOpenTitle + "click 400 " + std::to_string(c.y) +
                                    "\nprint g_framesRun g_nextToken g_fading g_exhibitionMatch\nsounds\n"
                                    "until g_transitionState == 3 max 40\nprint g_framesRun g_token\nquit\n");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const Lines clicked = Block(r, 0);
        EXPECT_TRUE(Has(clicked, std::string("g_nextToken=") + c.token) && Has(clicked, "g_fading=1") &&
                    Has(clicked, std::string("g_exhibitionMatch=") + c.exhibition))
            << r.output;
        EXPECT_EQ(Only(clicked, "play "), c.sounds) << r.output;
        EXPECT_EQ(Block(r, 1), Lines{std::string("g_token=") + c.token}) << r.output;
    }
}

// A touchpad tap, a fast click or a key tap: press and release both arrive before the next
// frame, and that frame still sees the press.
TEST(TitleRun, APressAndReleaseBetweenTwoFramesStillActs) {
    for (const char* tap : {"mouse 400 150\nframes 1\nldown\nlup\n", "keydown 13\nkeyup 13\n"}) {
        HeadlessRun r = RunHeadless(kToOpenTitle + tap +
                                    "frames 1\nprint g_framesRun g_nextToken g_fading\nsounds\nframes 1\n"
                                    "print g_framesRun g_leftButton g_keyDown[11]\n");
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const Lines acted = Block(r, 0);
        EXPECT_TRUE(Has(acted, "g_nextToken=2") && Has(acted, "g_fading=1")) << tap << r.output;
        EXPECT_EQ(Only(acted, "play "), Lines{Played(kSoundConfirm)}) << tap << r.output;
        // The release followed once that frame had run.
        EXPECT_EQ(Block(r, 1), (Lines{"g_leftButton=0", "g_keyDown[11]=0"})) << r.output;
    }
}

TEST(TitleRun, QuitByClickOrByEnterEndsTheProgramWithCode0) {
    for (const char* confirm : {"click 400 490\n", "mouse 400 490\nframes 1\nkeydown 13\nframes 1\n"}) {
        HeadlessRun r = RunHeadless(kToOpenTitle + "print g_token\n" + confirm + "frames 50\nprint g_framesRun\n");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_TRUE(r.HasLine("g_token=1")) << r.output;
        EXPECT_EQ(r.Value("g_framesRun"), "") << "the game ended with the quit item: " << r.output;
    }
}

}  // namespace
