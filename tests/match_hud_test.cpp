// The match HUD and its effects as the match frame draws them, read from the draw trace:
// the shot's ring and smoke and their end, the special save's smoke, the sliding cut-in
// banners, the controlled player's lines and their colours, the pass gauge's small face,
// the face and the minimap's dots, and the emotion icons' lifetime.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/kit/model.h"
#include "core/kit/sprite.h"
#include "core/page_file.h"
#include "core/tokens.h"
#include "match/match_camera.h"
#include "match/match_controls.h"
#include "match/match_frame.h"
#include "match/match_rules.h"
#include "match/match_hud.h"
#include "match/match_load.h"
#include "match/skills.h"
#include "platform/font.h"
#include "tests/core_test_device.h"
#include "tests/match_test_pitch.h"
#include "tests/runner_util.h"
#include "tests/sound_lines.h"
#include "tests/test_globals.h"

namespace {

// A draw of the trace: what, which texture slot, where, how opaque.
struct Draw {
    // The file name exactly as the sprite was loaded, backslashes included, so the tests compare
    // with "ui\\exp.zef" and not with a slash path.
    std::string file;
    // Number of the extra texture the draw selected, counted from 0, or -1 when it selected none
    // of them.
    int slot;
    float x, y, z, alpha;
};

// A text draw of the trace, as Texts() parses it. The colour is read as hexadecimal with alpha in
// the top byte, so 0xff3c8aff is opaque with red 3c, green 8a and blue ff.
struct TextDraw {
    std::string text;
    int x, y;
    unsigned colour;
};

// The match's pictures from the data set, with the frames the HUD selects.
struct Picture {
    // Picks the table the sprite goes into: g_matchEffectSprites when true, g_matchUiSprites when
    // false. The index counts within that table.
    bool effect;
    int index;
    const char* file;
    // Used for the main picture and for each extra frame alike.
    uint32_t key;
    // The position in this list becomes the slot number, so the first name here is traced as slot
    // 0 while a draw of the main picture alone is traced as slot -1.
    std::vector<const char*> frames;
};
const Picture kPictures[] = {
    {false, kUiArrow, "UI\\arr.zef", 0xFF000000, {}},
    {false, kUiArrowGlow, "UI\\arr2.zef", 0xFF000000, {}},
    {false, kUiShadow, "shadow\\sd1.zef", 0xFF000000, {}},
    {false, kUiBallShadow, "ball\\bsd.zef", 0xFF000000, {}},
    {false, kUiFacesA, "dlg\\face.zef", 0xFF090909, {"dlg/host/host1.bmp", "dlg/host/host1.bmp", "dlg/host/host1.bmp", "dlg/host/host1.bmp", "dlg/host/host1.bmp"}},
    {false, kUiFacesB, "dlg\\face.zef", 0xFF090909, {"dlg/host/host1.bmp", "dlg/host/host1.bmp", "dlg/host/host1.bmp", "dlg/host/host1.bmp", "dlg/host/host1.bmp"}},
    {false, kUiKeeperFaces, "dlg\\face.zef", 0xFF090909, {"dlg/host/host1.bmp", "dlg/host/host1.bmp"}},
    {false, kUiSmallFacesA, "ui\\sface.zef", 0xFF090909, {"dlg/host/host10.bmp", "dlg/host/host10.bmp", "dlg/host/host10.bmp", "dlg/host/host10.bmp", "dlg/host/host10.bmp"}},
    {false, kUiGaugeFrame, "ui\\pg.zef", 0xFF090909, {}},
    {false, kUiGaugeBar, "ui\\pgb.zef", 0xFF090909, {}},
    {false, kUiMinimap, "stadium\\map.zef", 0xFF090909, {}},
    {false, kUiMapMarker, "ui\\mapind.zef", 0xFF090909, {"ui/mapind.bmp", "ui/mapind9.bmp", "ui/mapind3.bmp"}},
    {false, kUiEmotion, "emotion\\emo.zef", 0xFF090909, {"emotion/1.bmp", "emotion/2.bmp", "emotion/3.bmp", "emotion/4.bmp", "emotion/5.bmp"}},
    {false, kUiCutInBannerA, "ui\\ss1.zef", 0xFF640069, {}},
    {false, kUiCutInBannerB, "ui\\ss2.zef", 0xFF640069, {}},
    {true, kFxPassMarker, "ui\\pt.zef", 0xFF090909, {"ui/pt2.bmp", "ui/pt3.bmp", "ui/pt4.bmp", "ui/pt5.bmp"}},
    {true, kFxSmoke, "ui\\smoke.zef", 0xFF090909, {"ui/smoke3.bmp", "ui/smoke5.bmp", "ui/smoke6.bmp", "ui/smoke7.bmp", "ui/smoke8.bmp"}},
    {true, kFxShotRing, "ui\\exp.zef", 0xFF000000, {}},
    {true, kFxKeeperPrompt, "ui\\gfp.zef", 0xFF000000, {"ui/gfp2.bmp", "ui/gfp3.bmp"}},
    {true, kFxDuelPrompt, "ui\\pd.zef", 0xFF000000, {"ui/pd2.bmp"}},
    {true, kFxSkillOn, "ui\\sson.zef", 0xFF090909, {"ui/sson2.bmp"}},
    {true, kFxNormalSkill, "ui\\nskill.zef", 0xFF090909, {}},
    {true, kFxSkillBox, "ui\\ssdlg.zef", 0xFF090909, {}},
    {true, kFxTitleBar, "ui\\tbar.zef", 0xFF090909, {}},
    {true, kFxKeeperSmoke, "ui\\gksmoke.zef", 0xFF000000, {}},
};

class MatchHud : public MatchPitchTest {
protected:
    PutBack<decltype(g_fonts)> foundFonts_{g_fonts};
    PutBack<decltype(g_matchUiSprites)> foundUi_{g_matchUiSprites};
    PutBack<decltype(g_matchEffectSprites)> foundFx_{g_matchEffectSprites};
    PutBack<decltype(g_cutInPictures)> foundCutIns_{g_cutInPictures};

    // The two fonts are made once and shared by all tests of the suite. Without a device this
    // returns early, and the failure is then reported by the assertion in SetUp.
    static void SetUpTestSuite() {
        if (!CoreTestDevice()) return;
        arial_ = CreateGameFont(g_device, "Arial", 16);
        big_ = CreateGameFont(g_device, "Arial", 40);
    }
    static void TearDownTestSuite() {
        ReleaseGameFont(arial_);
        ReleaseGameFont(big_);
        arial_ = big_ = nullptr;
    }

    void SetUp() override {
        MatchPitchTest::SetUp();
        ASSERT_NE(CoreTestDevice(), nullptr);
        ASSERT_TRUE(work_.ok());
        g_fonts[kFontArial16] = arial_;
        g_fonts[kFontText40] = big_;
        std::fill(g_matchUiSprites, g_matchUiSprites + kMatchUiSpriteCount, nullptr);
        std::fill(g_matchEffectSprites, g_matchEffectSprites + kMatchEffectSpriteCount, nullptr);
        for (const Picture& p : kPictures) {
            Sprite* s = new Sprite();
            s->LoadFromText(p.file, g_device, p.key);
            for (size_t k = 0; k < p.frames.size(); ++k) s->LoadExtraTexture(g_device, p.frames[k], (int)k, p.key);
            (p.effect ? g_matchEffectSprites : g_matchUiSprites)[p.index] = s;
        }
        for (int i = 0; i < 12; ++i) {
            const uint8_t rgba[4] = {(uint8_t)(20 * i), 100, 200, 255};
            g_cutInPictures[i] = g_device->CreateTextureFromPixels(1, 1, rgba);
        }
        for (int i = 0; i < kFootballerCount; ++i) {
            CharacterRecord& r = g_characters[1 + i];
            std::fill(r.stats, r.stats + kStatCount, 50);
            r.specialShot = kNoSpecialShot;
            r.normalSkill = kNoNormalSkill;
            r.keeperSkill = kNoKeeperSkill;
            r.cutInPicture = 0;
        }
        for (int i = 0; i < kRosterSize; ++i) {
            g_lineupA[i] = 1 + i;
            g_lineupB[i] = 7 + i;
        }
        g_frameSkip = {};
        g_cutIn = {{kCutInIdle, kCutInIdle}, {0, 0}};
        g_cutInShowsKeeper[0] = g_cutInShowsKeeper[1] = 0;
        g_specialSave = {};
        saveEffectScale_ = 1.0f;
        skillEffectGrowing_ = 1;
        hudBlink_ = 1;
        hudBlinkCounter_ = 0;
        TraceFramePresented();
        Heard();
    }
    void TearDown() override {
        for (int i = 0; i < 12; ++i) g_device->ReleaseTexture(g_cutInPictures[i]);
        for (int i = 0; i < kMatchUiSpriteCount; ++i) delete g_matchUiSprites[i];
        for (int i = 0; i < kMatchEffectSpriteCount; ++i) delete g_matchEffectSprites[i];
        MatchPitchTest::TearDown();
    }

    Footballer* F(int i) { return g_footballers[i]; }
    // The player's character record, as the line-ups of SetUp assign it: player 8 gives
    // g_characters[9]. The reference is to the live global, so writing to it changes what the HUD
    // reads.
    CharacterRecord& Rec(int player) { return g_characters[1 + player]; }

    // The sprite draws since the last call, of one file ("" for all).
    static std::vector<Draw> Draws(const std::string& file) {
        // Ends the current frame and then reads it, so each call uses up the draws. Draws() and
        // Texts() share this one trace: whichever is called first takes the frame, and the other
        // finds nothing of it. Calling either and ignoring the result clears the trace.
        TraceFramePresented();
        std::vector<Draw> out;
        for (const std::string& line : TraceLastFrameDraws()) {
            char name[128];
            Draw d{};
            // All six fields must parse, which also drops the text lines. The width 127 leaves
            // room in the buffer for the closing zero.
            if (std::sscanf(line.c_str(), "sprite %127s slot %d pos %f %f %f alpha %f", name, &d.slot, &d.x, &d.y, &d.z,
                            &d.alpha) != 6)
                continue;
            d.file = name;
            if (file.empty() || d.file == file) out.push_back(d);
        }
        return out;
    }
    static std::vector<TextDraw> Texts() {
        TraceFramePresented();
        std::vector<TextDraw> out;
        for (const std::string& line : TraceLastFrameDraws()) {
            // Finding the prefix at position 0 is a starts-with test.
            if (line.rfind("text ", 0) != 0) continue;
            // Searched from the end, so a drawn text that itself contains " at " stays whole.
            const size_t at = line.rfind(" at ");
            // The prefix "text " is five characters long. In "text Rook at 51 346 colour ff000000"
            // the mark is at 9, so four characters from position 5 give "Rook".
            TextDraw t{line.substr(5, at - 5), 0, 0, 0};
            std::sscanf(line.c_str() + at, " at %d %d colour %x", &t.x, &t.y, &t.colour);
            out.push_back(t);
        }
        return out;
    }

    static Font* arial_;
    static Font* big_;
    ScopedWorkDir work_{VN_DATA_DIR};
    // The effects' and the panel's own state.
    float& saveEffectScale_ = Global<float>("g_saveEffectScale");
    uint8_t& skillEffectGrowing_ = Global<uint8_t>("g_skillEffectGrowing");
    uint8_t& hudBlink_ = Global<uint8_t>("g_hudBlink");
    int16_t& hudBlinkCounter_ = Global<int16_t>("g_hudBlinkCounter");
};
Font* MatchHud::arial_ = nullptr;
Font* MatchHud::big_ = nullptr;

// From scale 1 the smoke grows nine calls and shrinks nine; the 19th call ends the effect with
// the sparkle. Every shot has its ring of ten; only a special shot has the smoke, three crossed.
TEST_F(MatchHud, TheShotEffectLastsNineteenCallsAndEndsWithTheSparkle) {
    for (bool special : {false, true}) {
        g_actionRunning = true;
        g_specialActive = special;
        g_actionActor = 2;
        g_actionEffect = 3;
        Heard();
        Draws("");
        int calls = 0;
        std::vector<std::string> soundsBeforeTheEnd;
        while (g_actionRunning && calls < 100) {
            DrawActionEffect();
            if (++calls < 19) {
                const std::vector<std::string> h = Heard();
                soundsBeforeTheEnd.insert(soundsBeforeTheEnd.end(), h.begin(), h.end());
            }
        }
        EXPECT_EQ(calls, 19) << (special ? "special" : "plain");
        EXPECT_TRUE(soundsBeforeTheEnd.empty());
        EXPECT_EQ(Heard(), std::vector<std::string>{Played(kSoundSparkle)});
        EXPECT_FALSE(g_specialActive);
        EXPECT_EQ(skillEffectGrowing_, 1);
        const Vec3 s = g_matchEffectSprites[kFxSmoke]->GetScale();
        EXPECT_EQ(s.x, 1.0f);
        const std::vector<Draw> all = Draws("");
        const auto count = [&](const std::string& file, int slot, bool anySlot) {
            return std::count_if(all.begin(), all.end(),
                                 [&](const Draw& d) { return d.file == file && (anySlot || d.slot == slot); });
        };
        EXPECT_EQ(count("ui\\exp.zef", 0, true), 190);
        EXPECT_EQ(count("ui\\smoke.zef", 0, true), special ? 54 : 0);
        EXPECT_EQ(count("ui\\smoke.zef", 3, false), special ? 18 : 0) << "the shot's picture, once a call";
        const Vec3 at = At(2);
        for (const Draw& d : all) EXPECT_TRUE(d.x == at.x && d.z == at.z) << d.file << " at the shooter";
    }
}

TEST_F(MatchHud, TheSpecialSavesSmokeIsDrawnFortyTimesAndTheFortyFirstCallEndsIt) {
    for (bool drawn : {true, false}) {
        g_frameSkip.skipRender = drawn ? 0 : 1;
        g_specialSave.armed = true;
        Draws("");
        int calls = 0;
        while (g_specialSave.armed && calls < 100) {
            DrawSpecialSaveEffect(kKeeperB);
            ++calls;
        }
        EXPECT_EQ(calls, 41);
        EXPECT_EQ(saveEffectScale_, 1.0f);
        const std::vector<Draw> smoke = Draws("ui\\gksmoke.zef");
        EXPECT_EQ(smoke.size(), drawn ? 80u : 0u) << "two copies a call, on drawn frames only";
        for (const Draw& d : smoke) EXPECT_EQ(d.z, At(kKeeperB).z);
    }
}

// A banner slides in braking for 10 frames, rests to frame 49, slides on from 50, fades by
// 0.03 from 51 and is gone once its counter reaches 80; team B's is its mirror.
TEST_F(MatchHud, TheCutInBannersSlideRestSlideOnFadeAndEndAtEighty) {
    g_cutInShooter[0] = 2;
    g_cutInShooter[1] = 8;
    // A trigger of 1 starts a side's banner, and both start together so that they can be compared
    // frame by frame.
    g_cutIn.trigger[0] = g_cutIn.trigger[1] = 1;
    std::vector<Draw> a, b;
    for (int frame = 1; frame <= 100; ++frame) {
        AnimateTeamACutIn();
        // Read before team B draws, because Draws() ends the frame.
        const std::vector<Draw> da = Draws("ui\\ss1.zef");
        AnimateTeamBCutIn();
        const std::vector<Draw> db = Draws("ui\\ss2.zef");
        // An assertion that stops the test, since da[0] and db[0] are read right after it.
        ASSERT_EQ(da.size(), frame <= 80 ? 1u : 0u) << "frame " << frame;
        ASSERT_EQ(db.size(), frame <= 80 ? 1u : 0u) << "frame " << frame;
        if (frame <= 80) {
            a.push_back(da[0]);
            b.push_back(db[0]);
        }
    }
    // Index 0 holds frame 1, so the first call has already moved the banner by 0.38, from -5 to
    // -4.62.
    EXPECT_NEAR(a[0].x, -5.0f + 0.38f, 1e-5f);
    EXPECT_NEAR(b[0].x, 5.0f - 0.38f, 1e-5f);
    for (int f = 1; f < 10; ++f) EXPECT_NE(a[f].x, a[f - 1].x) << "sliding in at frame " << f + 1;
    // Indexes 10 to 48 are frames 11 to 49, and all must equal the place reached at frame 10.
    for (int f = 10; f < 49; ++f) EXPECT_EQ(a[f].x, a[9].x) << "resting at frame " << f + 1;
    EXPECT_NE(a[49].x, a[48].x) << "sliding on at frame 50";
    for (int f = 0; f < 80; ++f) {
        EXPECT_FLOAT_EQ(b[f].x, -a[f].x) << "team B's mirrors team A's at frame " << f + 1;
        // Opaque through frame 50, then 0.97 at frame 51 and 0.1 at frame 80, the last one drawn.
        EXPECT_FLOAT_EQ(a[f].alpha, f + 1 <= 50 ? 1.0f : 1.0f - 0.03f * (float)(f + 1 - 50)) << "frame " << f + 1;
        EXPECT_EQ(a[f].alpha, b[f].alpha);
    }
    EXPECT_GT(a[79].x, 0.0f) << "gone across";
}

// Team B's banner, started for its shooter 8, still shows player 8 when team A fires a
// special shot of its own while it runs (the shooter of the moment would be player 2).
TEST_F(MatchHud, EachBannerShowsTheShooterItWasStartedFor) {
    Rec(8).specialShot = 1;
    Rec(2).specialShot = 0;
    // A full gauge for both, so that both special shots can be fired.
    F(8)->mp = F(2)->mp = 10000;
    ActivateSpecialShot(8);
    for (int frame = 0; frame < 20; ++frame) {
        AnimateTeamACutIn();
        AnimateTeamBCutIn();
    }
    // The device keeps the last texture set on it. Team A's banner is idle here, so this is the
    // one team B's call has set.
    EXPECT_EQ(g_device->GetTexture(), g_cutInPictures[8]);
    ActivateSpecialShot(2);
    for (int frame = 0; frame < 20; ++frame) {
        AnimateTeamACutIn();
        EXPECT_EQ(g_device->GetTexture(), g_cutInPictures[2]);
        // Cleared so that the next check sees what team B's call sets and not what team A's left
        // behind.
        g_device->SetTexture(nullptr);
        AnimateTeamBCutIn();
        EXPECT_EQ(g_device->GetTexture(), g_cutInPictures[8]) << "team B's banner, frame " << 21 + frame;
    }
    // 20 calls before team A's shot and 20 after it: the second shot neither restarts nor stops
    // the first banner.
    EXPECT_EQ(g_cutIn.frameCounter[1], 40) << "team B's banner runs on";
    EXPECT_EQ(g_cutIn.frameCounter[0], 20);
    // A keeper's save on a side shows that side's keeper.
    g_cutInShowsKeeper[1] = 1;
    // Triggered again, so the banner runs from its start with the keeper flag now set.
    g_cutIn.trigger[1] = 1;
    AnimateTeamBCutIn();
    EXPECT_EQ(g_device->GetTexture(), g_cutInPictures[kKeeperB]);
    // Nobody with a cut-in picture: nothing is drawn.
    Rec(kKeeperB).cutInPicture = -1;
    // Drops the keeper's banner drawn just above, which would otherwise be found by the check
    // below.
    Draws("");
    AnimateTeamBCutIn();
    EXPECT_TRUE(Draws("ui\\ss2.zef").empty());
}

// Stamina 2 is full at 800: 408 shows 51 in red, 416 shows 52 in blue. 9999 MP shows 99 in
// the filling colour and no skill; 10000 shows 100 in yellow and the skill blinking.
TEST_F(MatchHud, TheControlledPlayersLinesAndTheirColours) {
    g_controlled = 3;
    Footballer* me = F(3);
    me->nameIndex = 7;
    std::strcpy(g_names[7], "Rook");
    std::strcpy(g_normalSkillNames[4], "Whirl");
    Rec(3).normalSkill = 4;
    me->stamina = 2;
    const struct {
        int32_t stamina, hp, mp;
        const char *hpText, *mpText;
        unsigned hpColour, mpColour;
        bool skill;
    } cases[] = {
        {2, 408, 9999, "51", "99", 0xffff0000, 0xffff5061, false},
        {2, 416, 10000, "52", "100", 0xff3cceff, 0xffffff00, true},
        {0, 123, 0, "100", "0", 0xff3cceff, 0xffff5061, false},  // stamina 0 has no full: as fresh
    };
    for (const auto& c : cases) {
        me->stamina = c.stamina;
        me->hp = c.hp;
        me->mp = c.mp;
        hudBlink_ = 1;
        hudBlinkCounter_ = 0;
        Texts();
        DrawControlledPlayerHud();
        const std::vector<TextDraw> t = Texts();
        std::vector<std::string> lines;
        for (const TextDraw& d : t) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "%s %d %d %08x", d.text.c_str(), d.x, d.y, d.colour);
            lines.push_back(buf);
        }
        std::vector<std::string> want = {"Rook 51 346 ff000000", "Rook 50 345 ff3c8aff",
                                         std::string(c.hpText) + " 110 521 ff000000",
                                         std::string(c.hpText) + " 110 520 " + (c.hpColour == 0xffff0000 ? "ffff0000" : "ff3cceff"),
                                         std::string(c.mpText) + " 110 541 ff000000",
                                         std::string(c.mpText) + " 110 540 " + (c.mpColour == 0xffffff00 ? "ffffff00" : "ffff5061")};
        if (c.skill) want.insert(want.end(), {"Whirl 186 531 ff000000", "Whirl 185 530 ffff0000"});
        EXPECT_EQ(lines, want) << "hp " << c.hp << " mp " << c.mp;
    }
    // The skill's name turns every fourth call: red three, yellow four, red again.
    me->mp = 10000;
    hudBlink_ = 1;
    hudBlinkCounter_ = 0;
    std::string colours;
    for (int call = 0; call < 8; ++call) {
        Texts();
        DrawControlledPlayerHud();
        for (const TextDraw& d : Texts())
            if (d.text == "Whirl" && d.x == 185) colours += d.colour == 0xffff0000 ? 'R' : d.colour == 0xffffff00 ? 'Y' : '?';
    }
    EXPECT_EQ(colours, "RRRYYYYR");
}

// The pass gauge's small face slides from -8 beside the passer to -4 at his kick range
// (strength 50: 600) and stays there beyond it.
TEST_F(MatchHud, ThePassGaugesSmallFaceSlidesWithTheReceiversDistance) {
    // The face moves 4 units over the range of 600: at 150 it has gone a quarter of the way, from
    // -8 to -7, and at 900 it is held at -4.
    const struct {
        float distance, x;
    } cases[] = {{0, -8}, {150, -7}, {300, -6}, {600, -4}, {900, -4}};
    for (const auto& c : cases) {
        Put(0, 0, 0);
        Put(1, 0, c.distance);
        float x = 0;
        PassGaugePosition(0, 1, &x);
        EXPECT_FLOAT_EQ(x, c.x) << "at " << c.distance;
    }
    g_controlled = 0;
    // Half the kick range, which gives the -6 checked below.
    Put(1, 0, 300);
    // With -1 there is no receiver, and the small face must not be drawn at all.
    for (int target : {1, -1}) {
        g_passTarget = target;
        Draws("");
        DrawMatchHud();
        const std::vector<Draw> small = Draws("ui\\sface.zef");
        ASSERT_EQ(small.size(), target < 0 ? 0u : 1u) << "target " << target;
        if (target < 0) continue;
        EXPECT_FLOAT_EQ(small[0].x, -6.0f);
        EXPECT_FLOAT_EQ(small[0].y, 95.0f);
        EXPECT_EQ(small[0].slot, 1) << "the receiver's face";
    }
}

// With player 3 in control the face is his and his dot the controlled player's; keeper 5 has
// team A's marker, player 6 team B's, which players 7 to 11 keep; the ball's dot lies nearest.
TEST_F(MatchHud, TheFaceAndTheMinimapDotsFollowTheControlledPlayer) {
    g_controlled = 3;
    g_passTarget = -1;
    // The arguments after the player are his x and z, which the map turns round: z runs across it
    // and x along its height.
    Put(3, 250, 500);
    g_ball->SetPosition(-100, 0, 200);
    Draws("");
    DrawMatchHud();
    const std::vector<Draw> face = Draws("dlg\\face.zef");
    // Drawn a second time because reading the face has used up the first frame.
    DrawMatchHud();
    const std::vector<Draw> dots = Draws("ui\\mapind.zef");
    ASSERT_EQ(face.size(), 1u);
    EXPECT_EQ(face[0].slot, 3);
    EXPECT_FLOAT_EQ(face[0].x, -13.0f);
    // Twelve players in order of their number and then the ball, which is why dots[12] is the ball
    // below.
    ASSERT_EQ(dots.size(), 13u);
    // Slot 2 at index 3 marks the controlled player. The -1 entries are draws that select no slot.
    const int slots[12] = {0, 0, 0, 2, 0, 0, 1, -1, -1, -1, -1, -1};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(dots[i].slot, slots[i]) << "player " << i;
        const Vec3 p = At(i);
        EXPECT_FLOAT_EQ(dots[i].x, 3 * p.z / 1000) << "player " << i;
        EXPECT_FLOAT_EQ(dots[i].y, 86.5f + 1.5f * p.x / 500 + 7) << "player " << i;
        EXPECT_FLOAT_EQ(dots[i].z, -11.0f);
    }
    // From x 250 and z 500: 3 * 500 / 1000 is 1.5, and 86.5 + 0.75 + 7 is 94.25.
    EXPECT_FLOAT_EQ(dots[3].x, 1.5f);
    EXPECT_FLOAT_EQ(dots[3].y, 94.25f);
    EXPECT_EQ(dots[12].slot, -1) << "the ball";
    // The ball uses the players' scale: its z of 200 gives 3 * 200 / 1000.
    EXPECT_FLOAT_EQ(dots[12].x, 0.6f);
    EXPECT_FLOAT_EQ(dots[12].z, -11.1f);
    // Every other panel piece is there: the gauge, its bar, both halves of the map.
    g_kickCharge = 0.5f;
    DrawMatchHud();
    const std::vector<Draw> all = Draws("");
    const auto has = [&](const char* file) {
        return std::count_if(all.begin(), all.end(), [&](const Draw& d) { return d.file == file; });
    };
    EXPECT_EQ(has("ui\\pg.zef"), 1);
    EXPECT_EQ(has("stadium\\map.zef"), 2);
    // Filtered out of the list already read. Another Draws() would end the frame and return
    // nothing.
    const std::vector<Draw> bar = [&] {
        std::vector<Draw> out;
        for (const Draw& d : all)
            if (d.file == "ui\\pgb.zef") out.push_back(d);
        return out;
    }();
    ASSERT_EQ(bar.size(), 1u);
    // The bar shifts by half of charge times 7.7: at half charge that is 1.925, so it lies at
    // -12.675.
    EXPECT_FLOAT_EQ(bar[0].x, -14.6f + 0.5f * 7.7f / 2);
}

// An emotion with a timer of 40 shows for 40 frames; the next call clears the slot.
TEST_F(MatchHud, AnEmotionShowsForItsTimeThenItsSlotIsCleared) {
    // 6 is the value of an empty slot, the one the icon's slot goes back to when its time is over.
    for (int i = 0; i < kFootballerCount; ++i) g_emotion[i] = 6;
    g_emotion[4] = 3;
    g_emotionTimer[4] = 40;
    CachePlayerPositions();
    Draws("");
    int shown = 0;
    // Five calls more than the timer, so an icon that stays too long raises the count above 40.
    for (int frame = 0; frame < 45; ++frame) {
        DrawEmotions();
        const std::vector<Draw> d = Draws("emotion\\emo.zef");
        if (!d.empty()) {
            ++shown;
            EXPECT_EQ(d[0].slot, 3);
            EXPECT_FLOAT_EQ(d[0].y, 50.0f);
            EXPECT_FLOAT_EQ(d[0].x, At(4).x);
        }
        // Frame 39 is the 40th call, the last that shows the icon; the slot must still hold it.
        // The 41st call, frame 40, empties it.
        if (frame == 39) {
            EXPECT_EQ(g_emotion[4], 3);
        }
        if (frame == 40) {
            EXPECT_EQ(g_emotion[4], 6);
        }
    }
    EXPECT_EQ(shown, 40);
}

// The pause screen's developer list: each player's name and his nine stats as they stand,
// team B's rows lower down.
TEST_F(MatchHud, TheDeveloperListShowsEachPlayersNameAndStats) {
    for (int i = 0; i < kFootballerCount; ++i) {
        F(i)->nameIndex = 10 + i;
        std::snprintf(g_names[10 + i], kNameBytes, "P%d", i);
    }
    const int32_t stats[kStatCount] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    F(7)->SetStats(stats);
    Texts();
    DrawDebugStats();
    const std::vector<TextDraw> t = Texts();
    ASSERT_EQ(t.size(), 24u);
    for (int i = 0; i < kFootballerCount; ++i) {
        const int y = 30 * i + (i < 6 ? 50 : 100);
        EXPECT_EQ(t[2 * i].text, 'P' + std::to_string(i));
        EXPECT_EQ(t[2 * i].x, 50);
        EXPECT_EQ(t[2 * i].y, y);
        EXPECT_EQ(t[2 * i].colour, 0xff000000u);
        EXPECT_EQ(t[2 * i + 1].x, 150);
        EXPECT_EQ(t[2 * i + 1].y, y);
        EXPECT_EQ(t[2 * i + 1].colour, 0xffff0000u);
    }
    EXPECT_EQ(t[15].text, "1  2  3  4  5  6  7  8  9");
    EXPECT_EQ(t[1].text, "50  50  50  50  50  50  50  50  50");
}

// The ready sign blinks over 16 calls (frames 0, 1, 2 by sevens) while the controlled player's
// gauge is full and he has a special shot; the auras mark every full gauge with a normal
// skill, drawn or not.
TEST_F(MatchHud, TheReadySignAndTheAurasShowOnlyForAFullGaugeWithItsSkill) {
    g_controlled = 1;
    Rec(1).specialShot = 3;
    F(1)->mp = 9999;
    Global<uint16_t>("g_specialSignFrame") = 0;
    DrawSpecialReadySign();
    EXPECT_TRUE(Draws("ui\\sson.zef").empty()) << "at 9999";
    F(1)->mp = 10000;
    std::vector<int> frames;
    for (int call = 0; call < 17; ++call) {
        DrawSpecialReadySign();
        const std::vector<Draw> d = Draws("ui\\sson.zef");
        ASSERT_EQ(d.size(), 1u);
        frames.push_back(d[0].slot);
    }
    // Slot 0 is the lit picture; frames 1 and 2 have no slot of their own: the sign's own.
    EXPECT_EQ(frames, (std::vector<int>{0, 0, 0, 0, 0, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 0}));
    Rec(1).specialShot = kNoSpecialShot;
    DrawSpecialReadySign();
    EXPECT_TRUE(Draws("ui\\sson.zef").empty()) << "without a special shot";

    Rec(2).normalSkill = 4;
    Rec(9).normalSkill = 0;
    Rec(10).normalSkill = 1;
    F(2)->mp = F(9)->mp = 10000;
    F(10)->mp = 9999;
    F(4)->mp = 10000;  // full, but no normal skill
    for (bool drawn : {true, false}) {
        g_frameSkip.skipRender = drawn ? 0 : 1;
        std::fill(g_skillReady, g_skillReady + 12, true);
        DrawSkillAuras();
        for (int i = 0; i < kFootballerCount; ++i) EXPECT_EQ(g_skillReady[i], i == 2 || i == 9) << "player " << i;
        const std::vector<Draw> d = Draws("ui\\nskill.zef");
        ASSERT_EQ(d.size(), drawn ? 6u : 0u);
        if (drawn) {
            EXPECT_EQ(d[0].x, At(2).x);
            EXPECT_EQ(d[3].z, At(9).z);
        }
    }
    EXPECT_TRUE(g_device->IsLightEnabled(0) && g_device->IsLightEnabled(5)) << "the lights are back on";
}

}  // namespace

// ---- Over the scene ----

namespace {

// How many pixels of a rectangle look alike in two frames (within a tolerance on each channel).
int Alike(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int left, int top, int right, int bottom,
          int tolerance = 40) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) n += Near(PixelAt(a, x, y), PixelAt(b, x, y), tolerance);
    return n;
}

}  // namespace

// The camera of a loose ball with a player standing in it, his chest
// round the eye: the match frame still shows the face panel, the gauge panel, the clock panel
// and the minimap whole over him, as it does with him away.
TEST_F(MatchHud, ThePanelsAndTheMinimapLieOverAPlayerStandingInTheCamera) {
    Footballer* f = F(3);
    f->LoadModel("Story\\leo.zef", g_device);
    g_fonts[kFontArial40] = big_;  // the fixture puts the fonts back
    g_aiOff = true;
    g_controlled = 0;
    g_passTarget = -1;
    g_kickCharge = 0.5f;
    const bool savedPixels = g_device->PixelsOn();
    g_device->SetPixelsOn(true);
    auto frame = [&](bool inCamera) {
        g_ball->SetOwner(-1);
        // Under the spot, so the eye of a loose ball's camera comes down to a player's chest.
        g_ball->SetPosition(0.0f, -106.0f, 0.0f);
        Global<int32_t>("g_cameraMode") = 3;
        float (&offset)[3] = Global<float[3]>("g_cameraOffset");
        offset[0] = -300.0f, offset[1] = 150.0f, offset[2] = 0.0f;
        // The eye stands at (-300, 44, 0) looking down toward the spot; his chest a few units
        // ahead of it on that line (all of him in front of the eye), facing it.
        f->SetPosition(inCamera ? -289.0f : 300.0f, 0.0f, inCamera ? 0.0f : 400.0f);
        f->FacePoint(-300.0f, 0.0f);
        EXPECT_FALSE(g_frameSkip.skipRender) << "the frame before left this one to be drawn";
        FrameMatch();
        std::vector<uint8_t> rgb;
        EXPECT_TRUE(g_device->ReadFramePixels(&rgb));
        return rgb;
    };
    const std::vector<uint8_t> away = frame(false);
    const std::vector<uint8_t> near = frame(true);
    // The map and its dots left out: what the player alone leaves there.
    Sprite* map = g_matchUiSprites[kUiMinimap];
    Sprite* dots = g_matchUiSprites[kUiMapMarker];
    g_matchUiSprites[kUiMinimap] = g_matchUiSprites[kUiMapMarker] = nullptr;
    const std::vector<uint8_t> nearWithoutMap = frame(true);
    g_matchUiSprites[kUiMinimap] = map;
    g_matchUiSprites[kUiMapMarker] = dots;
    if (const char* dir = getenv("VN_MATCH_SHOTS")) WritePng((std::string(dir) + "/hud_player_in_camera.png").c_str(), 800, 600, near.data());
    g_device->SetPixelsOn(savedPixels);

    // He fills the screen, so anything he covered would show.
    EXPECT_LT(Alike(near, away, 300, 150, 500, 350), 200 * 200 / 10) << "the player stands in the camera";
    const struct {
        int left, top, right, bottom;
        const char* what;
    } panels[] = {{48, 398, 102, 452, "the face panel"},
                  {30, 488, 284, 560, "the gauge panel"},
                  {182, 12, 626, 58, "the clock panel"}};
    for (const auto& p : panels) {
        const int area = (p.right - p.left) * (p.bottom - p.top);
        EXPECT_GT(Alike(near, away, p.left, p.top, p.right, p.bottom), area * 95 / 100) << p.what;
    }
    // The half see-through map changes every pixel of its two halves over him.
    const int mapArea = (495 - 305) * (570 - 470);
    EXPECT_LT(Alike(near, nearWithoutMap, 305, 470, 495, 570, 8), mapArea / 10) << "the minimap over him";
}

// The half's word on the clock panel lies on its light card in both halves: "2nd", the wider,
// ends on the card, short of the divider before the score.
TEST_F(MatchHud, TheHalfsWordLiesOnItsCardInBothHalves) {
    g_fonts[kFontArial40] = big_;  // the fixture puts the fonts back
    for (int32_t minutes : {10, 50}) {
        SCOPED_TRACE(minutes);
        g_clock.minutes = minutes;
        const std::vector<uint8_t> rgb = DrawFrame(g_device, 0xFF000000, [] {
            g_device->SetLighting(false);
            DrawClockBar();
            DrawClockTexts();
            g_device->SetLighting(true);
        });
        int right = -1;
        for (int y = 12; y < 60; ++y)
            for (int x = 180; x < 320; ++x) {
                const Rgb c = PixelAt(rgb, x, y);
                if (c.b > 180 && c.r < 90 && c.g < 90) right = std::max(right, x);
            }
        ASSERT_GT(right, 220) << "the word in blue";
        for (int dx : {4, 8}) {
            const Rgb after = PixelAt(rgb, right + dx, 36);
            EXPECT_TRUE(after.r > 180 && after.g > 180 && after.b > 180)
                << "the card just right of the word, at x " << right + dx << ": " << after.r << " " << after.g << " " << after.b;
        }
    }
}

// ---- Through the runner, as a person plays ----

namespace {

// Team 6 (its forward, player 0, has special shot 6) against team 9, the kick-off with the
// computer's players stopped (the developer's F1), and player 0 running onto the ball at the
// centre.
const std::string kTeamSixOnTheBall = std::string(kRoadToTeamSelect) +
                                      "mouse 280 520\nframes 1\nclick 280 520\n"
                                      "click 580 520\n"
                                      "until g_token == 3 max 100\n"
                                      "until g_fading == 0 max 100\n"
                                      "frames 1\n"
                                      "click 300 35\n"
                                      "until g_token == 10 max 100\n"
                                      "until g_fading == 0 max 100\n"
                                      "developer on\npress 112\ndeveloper off\n"
                                      "keydown 40\nkeydown 39\nframes 37\nkeyup 39\nframes 36\nkeyup 40\n";

// The process number keeps the pictures of test runs going on at the same time apart.
std::string ShotPath(const std::string& name) {
    return "/tmp/vn-hud-" + std::to_string(getpid()) + "-" + name + ".png";
}

// Green must lead both other channels by more than 25, so grey, white and yellow don't count as
// grass.
bool IsGrass(Rgb c) { return c.g > c.r + 25 && c.g > c.b + 25; }

// The developer's keypad 3 fills the gauge, Enter fires the special shot: the name banner,
// the cut-in and the smoke show, the opposing keeper loses 10000 hit points at once, and the
// effect ends with the kick having spent 3000 magic points.
TEST(MatchHudRoad, AFullGaugeAndEnterFireTheForwardsSpecialShot) {
    const std::string shot = ShotPath("ready");
    // The order of the script matters. The picture is taken before Enter, while the gauge is still
    // full, and "draws" comes right after it, so the trace shows the shot's first frame. Magic
    // points, hit points and g_specialActive are printed twice, before or at the shot and later,
    // and the checks below compare the two.
    HeadlessRun r = RunHeadless(kTeamSixOnTheBall +
                                    "print g_lineupA g_ball.owner\n"
                                    "developer on\nkeydown 99\nframes 1\nkeyup 99\ndeveloper off\nframes 1\n"
                                    "print g_footballers[0].mp g_skillReady g_footballers[11].hp\n"
                                    "screenshot " + shot + "\n"
                                    "press 13\n"
                                    "print g_specialActive g_specialShotId g_specialShooter g_cutIn\n"
                                    "print g_footballers[11].hp\n"
                                    "draws\n"
                                    "until g_actionRunning == 0 max 40\n"
                                    "print g_specialActive g_footballers[0].specialShotArmed g_footballers[0].mp\n",
                                "--seed 3");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The space after 50 keeps a longer number that begins with 50 from matching.
    ASSERT_EQ(r.Value("g_lineupA").rfind("50 ", 0), 0u) << "team 6's forward leads its line-up";
    std::vector<std::string> hp, mp, active, owner;
    // Walks the output itself because several names are printed more than once and the order of
    // their values is needed.
    for (const std::string& l : r.lines) {
        // Each substr starts just past the equals sign; "g_ball.owner=" is 13 characters long.
        if (l.rfind("g_ball.owner=", 0) == 0) owner.push_back(l.substr(13));
        if (l.rfind("g_footballers[11].hp=", 0) == 0) hp.push_back(l.substr(21));
        if (l.rfind("g_footballers[0].mp=", 0) == 0) mp.push_back(l.substr(20));
        if (l.rfind("g_specialActive=", 0) == 0) active.push_back(l.substr(16));
    }
    ASSERT_FALSE(owner.empty());
    ASSERT_EQ(owner[0], "0") << "he has the ball when he shoots";
    // Stops the test if a value is missing, since hp[0] and hp[1] are read next.
    ASSERT_EQ(hp.size(), 2u);
    // (Standing, he gets back a point a frame.)
    EXPECT_NEAR(std::stoi(hp[0]) - std::stoi(hp[1]), 10000, 2) << "taken at the shot";
    ASSERT_EQ(mp.size(), 2u);
    EXPECT_EQ(mp[0], "10000");
    EXPECT_EQ(mp[1], "7000");
    EXPECT_EQ(active, (std::vector<std::string>{"1", "0"}));
    EXPECT_EQ(r.Value("g_specialShotId"), "6");
    EXPECT_EQ(r.Value("g_specialShooter"), "0");
    EXPECT_EQ(r.Value("g_footballers[0].specialShotArmed"), "0");

    int smoke = 0, rings = 0, banner = 0, cutIn = 0, face = 0, name = 0;
    for (const std::string& l : r.lines) {
        // The comparison gives 0 or 1, so adding it counts the matching lines.
        smoke += l.rfind("sprite ui\\smoke.zef ", 0) == 0;
        rings += l.rfind("sprite ui\\exp.zef ", 0) == 0;
        banner += l.rfind("sprite ui\\ssdlg.zef slot -1 pos 0 106 -14 ", 0) == 0;
        cutIn += l.rfind("sprite ui\\ss1.zef ", 0) == 0;
        // The HUD's own face panel draws from the same file, so slot and position are matched as
        // well to pick out the face on the banner.
        face += l.rfind("sprite dlg\\face.zef slot 0 pos -6 106 -13 ", 0) == 0;
        // Recognised by its place and its white colour; what the text says is not checked.
        name += l.rfind("text ", 0) == 0 && l.find(" at 149 95 colour ffffffff") != std::string::npos;
    }
    // One frame's worth: the same three copies and ten rings a call that the shot effect's test
    // counts over its 19 calls.
    EXPECT_EQ(smoke, 3) << "three crossed copies of the smoke";
    EXPECT_EQ(rings, 10);
    EXPECT_EQ(banner, 1);
    EXPECT_EQ(cutIn, 1);
    EXPECT_EQ(face, 1) << "the shooter's face on the banner";
    EXPECT_EQ(name, 1) << "the special shot's name";

    // The HUD of a full gauge: the face, the gauge panel with its lines, the minimap.
    Screenshot s;
    ASSERT_TRUE(s.Load(shot));
    // The pixels are already loaded into s, so the file can go before the checks, and a failing
    // check leaves nothing behind.
    std::remove(shot.c_str());
    // Single points where the pitch would show if the panel were not drawn over it.
    EXPECT_FALSE(IsGrass(s.At(75, 425))) << "the face panel";
    EXPECT_FALSE(IsGrass(s.At(40, 500))) << "the gauge panel";
    EXPECT_FALSE(IsGrass(s.At(150, 497))) << "the power gauge's slot";
    // More than 500 of the 10000 pixels in this square must be of the map's green. The two halves
    // are counted apart, so one missing half is noticed.
    EXPECT_GT(s.Count(300, 470, 400, 570, [](Rgb c) { return c.g > 100 && c.g < 200 && c.r < 120; }), 500) << "the minimap's left half";
    EXPECT_GT(s.Count(400, 470, 500, 570, [](Rgb c) { return c.g > 100 && c.g < 200 && c.r < 120; }), 500) << "its right half";
    // Builds a colour test for Count. The wanted colour is captured by value because the outer
    // parameter no longer exists when the test runs.
    const auto near = [](Rgb want) { return [want](Rgb c) { return Near(c, want, 40); }; };
    EXPECT_GT(s.Count(50, 345, 100, 365, near({0x3c, 0x8a, 0xff})), 10) << "the name";
    EXPECT_GT(s.Count(110, 520, 135, 537, near({0x3c, 0xce, 0xff})), 10) << "the hit points";
    EXPECT_GT(s.Count(110, 540, 145, 557, near({0xff, 0xff, 0x00})), 10) << "the full gauge in yellow";
    // Green is left open, so the name passes in red as well as in yellow, whichever the blink
    // shows in the picture.
    EXPECT_GT(s.Count(185, 530, 260, 550, [](Rgb c) { return c.r > 200 && c.b < 80; }), 10) << "the skill's name";
}

}  // namespace
