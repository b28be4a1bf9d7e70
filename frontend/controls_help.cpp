// The controls help: loader, topic pages, unloader, input, and the frame's drawing steps
// with the demo figure and its effects.
#include "frontend/controls_help.h"

#include <string>

#include "audio/music.h"
#include "audio/sound_bank.h"
#include "audio/sound_slots.h"
#include "core/app.h"
#include "core/background.h"
#include "core/camera.h"
#include "core/helpers.h"
#include "core/kit/colour_keys.h"
#include "core/kit/model.h"
#include "core/kit/sprite.h"
#include "core/named_globals.h"
#include "core/page_file.h"
#include "core/screen_kit.h"
#include "core/text.h"
#include "core/tokens.h"
#include "core/transition.h"
#include "match/match_load.h"
#include "platform/clock.h"
#include "platform/gfx.h"

// Runs the controls help screen: a list of topics, the chosen topic's text page and a turning
// footballer who acts out the control. LoadControlsHelp must run before the first
// FrameControlsHelp, and UnloadControlsHelp follows the last. Each frame takes input first, then
// draws sheets, texts, effects and figure. Input and animation meet only in g_demoTriggers: a key
// sets a trigger, and the chosen topic's animation plays g_demoFrame through its keyframes and
// clears the trigger at the end. The effect sheets are shared with the match, so their scale and
// their release need care.
int32_t g_helpReturnToken = kTitleMenu;
Sprite* g_controlsHelpSprites[kControlsHelpSheetCount] = {};

namespace {
int32_t g_controlsHelpTopic = kTopicMove;
int32_t g_demoFrame = 0;
uint8_t g_demoTriggers[kDemoTriggerCount] = {};
uint8_t g_demoSmokeGrowing = 1;  // the special shot's smoke grows, else shrinks
float g_demoRingScale = 1.0f;    // the keeper skill's rings
Model* g_demoFigure = nullptr;
}  // namespace

VN_GLOBALS(VN_VAR(g_helpReturnToken), VN_VAR(g_controlsHelpTopic), VN_VAR(g_demoFrame),
           VN_VAR(g_demoTriggers), VN_VAR(g_demoSmokeGrowing), VN_VAR(g_demoRingScale),
           VN_VAR(g_controlsHelpSprites));

namespace {

constexpr int kHelpTrack = 9;
constexpr uint32_t kBlue = 0xFF0000FF, kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000;

// The topics' bands in y (strict), inside 59 < x < 163.
struct Band {
    int top, bottom;
};
// Both bounds are strict and the bands leave gaps: y 110 hits topic 0, while y 130 lies between
// topics 0 and 1 and hits nothing. The jump from 342 to 465 separates the upper seven topics from
// the lower three. The text and bar positions in the draw functions are computed separately, so
// moving a topic means changing all three.
constexpr Band kTopicBands[kTopicCount] = {
    {102, 125}, {137, 161}, {174, 197}, {210, 234}, {246, 270},
    {282, 306}, {318, 342}, {465, 487}, {500, 523}, {535, 559},
};
constexpr int kNextLeft = 627, kNextRight = 741, kNextTop = 542, kNextBottom = 564;

// Each topic's blue rows (-1 ends a list) and its footer row of the page, or -1.
struct TopicLook {
    // The -1 is needed in a short list: the unused elements after it are zero, and without it they
    // would turn row 0 blue. Six rows are the most that fit together with the end mark.
    int blue[7];
    // An index into g_pageWords, where entries 0 to 9 are the topic labels and 10 to 14 the
    // footers.
    int footer;
};
constexpr TopicLook kTopicLooks[kTopicCount] = {
    {{1, 4, 7, -1}, 10},          {{1, 6, 9, -1}, 11},       {{1, 5, 10, -1}, 12},
    {{0, 6, 11, -1}, 13},         {{2, 3, 8, -1}, 14},       {{2, 4, 7, 11, -1}, -1},
    {{2, 3, 4, 5, -1}, 14},       {{3, 4, 7, 11, -1}, -1},   {{1, 2, 3, 4, 5, 6, -1}, -1},
    {{1, 2, 4, 7, -1}, -1},
};

// Where the figure and its effects stand.
constexpr float kDemoX = -21.0f, kDemoY = -51.0f, kDemoZ = -107.0f;

bool IsBlueRow(int32_t topic, int row) {
    for (int r : kTopicLooks[topic].blue) {
        if (r < 0) break;
        if (r == row) return true;
    }
    return false;
}

// An id out of range becomes kTopicMove, so the lookups by topic stay inside their tables.
int32_t ValidTopic(int32_t topic) { return topic >= 0 && topic < kTopicCount ? topic : kTopicMove; }

void MakeWithFrames(int slot, const char* file, uint32_t key, std::initializer_list<const char*> frames,
                    uint32_t frameKey) {
    Sprite*& s = g_controlsHelpSprites[slot];
    // A sheet that already exists is left alone, so loading the screen again neither replaces it
    // nor adds its extra frames a second time.
    if (s) return;
    MakeSheet(s, file, key);
    int k = 0;
    // Extra frames number from 0 in list order, and the draw calls depend on that order; -1 stands
    // for the sheet without an extra frame.
    for (const char* f : frames) s->LoadExtraTexture(g_device, f, k++, frameKey);
}

void DrawAt(Sprite* s, float x, float y, float z, int frame = -1) {
    if (!s) return;
    s->SetPosition(x, y, z);
    s->DrawBlendedFrame(g_device, false, frame);
}

uint32_t Now() { return TimeGetTime(); }

// The idle loop of keyframes 1 to 40.
void Idle() { g_demoFrame = g_demoFrame < 40 ? g_demoFrame + 1 : 1; }

// The pass, the shot and the special shot play keyframes 43 to 58 once their trigger is set;
// returns whether this frame stepped the keyframe (the effects show only then).
bool KickDemo(int trigger) {
    // From idle keyframe 12 the first call jumps to 43 and returns false, the next fifteen step 44
    // to 58, and one more goes back to 1 and clears the trigger. That last call also returns true,
    // so the effects are drawn on sixteen frames.
    if (g_demoFrame < 40) {
        g_demoFrame = 43;
        return false;
    }
    // A keyframe left by another topic, such as 96 from the catch, starts the kick over instead of
    // ending it at once.
    if (g_demoFrame > 60) g_demoFrame = 43;
    if (g_demoFrame < 58) {
        ++g_demoFrame;
    } else {
        g_demoFrame = 1;
        g_demoTriggers[trigger] = 0;
    }
    return true;
}

// The demo figure is a footballer at a little under half the match's size: the match's
// effects are drawn at that size around him, and keep their own scale for the match.
constexpr float kDemoEffectScale = 0.42f;

void DrawEffect(int which, float rx, float ry, float rz, bool additive = true) {
    Sprite* s = g_matchEffectSprites[which];
    if (!s) return;
    // The sprite's own scale is put back after the draw because callers build on it. Without that,
    // three draws in a row would shrink to 0.42, 0.18 and 0.07 of the size, and the smoke would
    // grow from the reduced value.
    const Vec3 kept = s->GetScale();
    s->SetScale(kept.x * kDemoEffectScale, kept.y * kDemoEffectScale, kept.z * kDemoEffectScale);
    s->SetPosition(kDemoX, kDemoY, kDemoZ);
    s->SetRotation(rx, ry, rz);
    s->DrawBlended(g_device, additive);
    s->SetScale(kept.x, kept.y, kept.z);
}

// Switches lights 0 to 5 together. The effects turn them off so that their emissive colour is not
// shaded, and must turn them on again for the figure, which is drawn later in the frame.
void LightsOn(bool on) {
    for (int i = 0; i <= 5; ++i) g_device->LightEnable(i, on);
}

void ShotRings() {
    Sprite* s = g_matchEffectSprites[kFxShotRing];
    if (!s) return;
    s->SetEmissive(1.0f, 1.0f, 1.0f);
    const float t = (float)Now();
    LightsOn(false);
    // Ten copies 0.628 radians apart, a tenth of a turn, close the full circle; the clock turns
    // them all together.
    for (int i = 0; i < 10; ++i) DrawEffect(kFxShotRing, 0.0f, t / 150.0f + 0.628f * (float)i, 0.0f);
    LightsOn(true);
}

void SpecialShotSmoke() {
    Sprite* s = g_matchEffectSprites[kFxSmoke];
    if (!s) return;
    s->SetEmissive(1.0f, 1.0f, 1.0f);
    // The sprite's scale is itself the animation state, carried from frame to frame. From 1.0 it
    // grows by 0.6 to 6.4, the first value above 6.0, and then shrinks; below 1.1 it is set to
    // exactly 1.0, so rounding errors do not build up.
    Vec3 scale = s->GetScale();
    if (g_demoSmokeGrowing) {
        scale = {scale.x + 0.6f, scale.y + 0.6f, scale.z + 0.6f};
        if (scale.x > 6.0f) g_demoSmokeGrowing = 0;
    } else {
        scale = {scale.x - 0.6f, scale.y - 0.6f, scale.z - 0.6f};
        if (scale.x < 1.1f) {
            scale = {1.0f, 1.0f, 1.0f};
            g_demoSmokeGrowing = 1;
        }
    }
    s->SetScale(scale.x, scale.y, scale.z);
    LightsOn(false);
    for (float ry : {0.0f, 0.785f, 2.355f}) DrawEffect(kFxSmoke, 0.0f, ry, 0.0f);
    LightsOn(true);
}

void KeeperRings() {
    // A reference to the global, so the steps below last into the next frame. The scale falls from
    // 1.0 by 0.025 a frame, which makes the effect last about forty frames.
    float& s = g_demoRingScale;
    if (s > 0.025f) {
        s -= 0.025f;
    } else {
        g_demoTriggers[kDemoKeeperSkill] = 0;
        s = 1.0f;
    }
    Sprite* rings = g_matchEffectSprites[kFxKeeperSmoke];
    // The trigger is tested after the step, so the frame that ends the effect resets the scale to
    // 1.0 and draws nothing.
    if (!rings || !g_demoTriggers[kDemoKeeperSkill]) return;
    const float t = (float)Now();
    LightsOn(false);
    rings->SetEmissive(1.0f, 1.0f, 1.0f);
    // The first ring narrows while it stretches in z: at s = 0.5 it is 0.5 wide and 1.5 long. The
    // second keeps its size, turns the other way twice as fast and fades through its emissive
    // colour.
    rings->SetScale(s, s, 2.0f - s);
    DrawEffect(kFxKeeperSmoke, 0.0f, -t / 200.0f, 0.0f);
    rings->SetEmissive(s, s, s);
    rings->SetScale(1.5f, 1.5f, 0.7f);
    DrawEffect(kFxKeeperSmoke, 0.0f, t / 100.0f, 0.0f);
    LightsOn(true);
}

void StyleAura() {
    Sprite* aura = g_matchEffectSprites[kFxNormalSkill];
    if (!aura) return;
    const float t = (float)Now() / 750.0f;
    SetSpriteStatesColorModulate();
    // Offsets of 2.1 radians space the three copies about a third of a turn apart.
    for (float off : {0.0f, 2.1f, 4.2f}) DrawEffect(kFxNormalSkill, 0.0f, t + off, 0.0f);
    SetSpriteStatesAlphaModulate();
}

}  // namespace

// Returns the topic under the point, or -1 for a gap between bands or an x outside them.
int32_t ControlsHelpTopicAt(int x, int y) {
    if (!(59 < x && x < 163)) return -1;
    for (int i = 0; i < kTopicCount; ++i)
        if (kTopicBands[i].top < y && y < kTopicBands[i].bottom) return i;
    return -1;
}

// Reads the text page only; the caller sets g_controlsHelpTopic. File numbers start at 1, so topic
// 3 of the Big5 set reads "p_help/tk201-4.vrn".
void LoadControlsHelpTopic(int32_t topic) {
    topic = ValidTopic(topic);
    const std::string name = std::string(g_big5FileSet ? "p_help/tk201-" : "p_help/tk201GB-") +
                             std::to_string(topic + 1) + ".vrn";
    // A missing page or a count below 0 reads no rows; more than 50 stops at 50.
    ReadTopicPage(name.c_str());
}

void LoadControlsHelp() {
    // Every entry shows the kept topic with its own page.
    LoadControlsHelpTopic(g_controlsHelpTopic);
    const bool t = g_big5FileSet != 0;
    MakeWithFrames(kHelpMoveSheet, "p_help/move.zef", kMagentaKey,
                   {"p_help/pass.dds", "p_help/slid.dds", "p_help/shoot.dds", "p_help/sskill.dds", "p_help/catch.dds"}, kArtKey);
    MakeWithFrames(kHelpKeeperSheet, "p_help/gkskill.zef", kMagentaKey, {"p_help/hpmp.dds", "p_help/fo.dds", "p_help/style.dds"},
                   kArtKey);
    MakeWithFrames(kHelpTextArea, "ui/tk201_rbg.zef", kMagentaKey, {}, kArtKey);
    MakeWithFrames(kHelpBars, "p_help/tk201_sel.zef", kMagentaKey, {"p_help/tk201_sel2.dds"}, kArtKey);
    MakeWithFrames(kHelpListPanel, "p_help/tk201_selbg.zef", kMagentaKey, {}, kArtKey);
    LoadStoryBackground();
    if (t) MakeWithFrames(kHelpCorner, "ui/common.zef", kArtKey, {"UI/tk201_adv.bmp"}, kArtKey);
    else MakeWithFrames(kHelpCorner, "gbui/common.zef", kArtKey, {"GBUI/tk201_adv.bmp"}, kBlackKey);
    MakeWithFrames(kHelpNextButton, t ? "UI\\option\\prhelp.zef" : "GBUI\\option\\ophelp.zef", kArtKey,
                   {t ? "UI/option/prhelp2.dds" : "GBUI/option/ophelp2.dds"}, kArtKey);
    MakeSheet(g_matchEffectSprites[kFxShotRing], "ui\\exp.zef", kBlackKey);
    MakeSheet(g_matchEffectSprites[kFxSmoke], "ui\\smoke.zef", kArtKey);
    MakeSheet(g_matchEffectSprites[kFxKeeperSmoke], "ui\\gksmoke.zef", kBlackKey);
    MakeSheet(g_matchEffectSprites[kFxNormalSkill], "ui\\nskill.zef", kArtKey);
    if (!g_demoFigure) {
        g_demoFigure = new Model();
        g_demoFigure->LoadFromText("Story\\gs.zef", g_device);  // missing: an empty figure
    }
    ReadPageFile(PagePath("tk201_help").c_str(), 15, &g_pageWords[0][0], 50);
}

void UnloadControlsHelp() {
    ReleaseControlsHelpArt();
    ReleaseStoryBackground();
    // The paused match still draws with the effect sheets.
    if (g_helpReturnToken != kPause)
        for (int i : {kFxShotRing, kFxSmoke, kFxKeeperSmoke, kFxNormalSkill}) FreeSheet(g_matchEffectSprites[i]);
}

void ReleaseControlsHelpArt() {
    for (Sprite*& s : g_controlsHelpSprites) FreeSheet(s);
    delete g_demoFigure;
    // The null pointer makes the next LoadControlsHelp build the figure again and a second release
    // harmless.
    g_demoFigure = nullptr;
}

void UpdateControlsHelpKeys() {
    const bool arrows = g_keyDown[kKeyUp] || g_keyDown[kKeyDown] || g_keyDown[kKeyLeft] || g_keyDown[kKeyRight];
    if (arrows) g_demoTriggers[kDemoMove] = 1;
    NudgeDebugCamera(1.0f);

    struct Edge {
        int key, arm, trigger;
    };
    // These keys set their triggers whatever topic is shown, and a trigger stays set until its own
    // topic's animation has played.
    static const Edge kEdges[3] = {{kKeyX, kArmX, kDemoPass}, {kKeyV, kArmV, kDemoSlide}, {kKeyC, kArmC, kDemoShot}};
    for (const Edge& e : kEdges)
        if (PressEdge(g_keyArmed[e.arm], g_keyDown[e.key])) g_demoTriggers[e.trigger] = 1;
    if (PressEdge(g_keyArmed[kArmEnter], g_keyDown[kKeyEnter])) {
        if (g_controlsHelpTopic == kTopicSpecialShot) {
            g_demoTriggers[kDemoSpecialShot] = 1;
            // The smoke keeps its scale between shots, so each new shot puts it back to 1.0 first.
            if (Sprite* smoke = g_matchEffectSprites[kFxSmoke]) smoke->SetScale(1.0f, 1.0f, 1.0f);
            PlaySound(kSoundSparkle);
        } else if (g_controlsHelpTopic == kTopicKeeperSkill) {
            g_demoTriggers[kDemoKeeperSkill] = 1;
            g_demoRingScale = 1.0f;
            PlaySound(kSoundPowerUp);
        }
    }

    // The latch is set only while the button is up, so a press carried over with the latch clear
    // does nothing until it is released. While the button stays down, the request is repeated on
    // each frame that takes input.
    if (!g_rightButton) {
        g_rightClickArmed = 1;
    } else if (g_rightClickArmed) {
        RequestToken(g_helpReturnToken);  // the latch stays set: the next screen sees the press
    }
}

void UpdateControlsHelpMouse() {
    if (!PressEdge(g_leftClickArmed, g_leftButton)) return;
    const int32_t topic = ControlsHelpTopicAt(g_mouseX, g_mouseY);
    // A click on the topic already shown is ignored, which saves reading its page again.
    if (topic >= 0 && topic != g_controlsHelpTopic) {
        PlaySound(kSoundTick);
        LoadControlsHelpTopic(topic);
        g_controlsHelpTopic = topic;
    }
    if (IsMouseInRect(kNextLeft, kNextRight, kNextTop, kNextBottom)) {
        PlaySound(kSoundWhistle);
        RequestToken(kHelpParameters);
    }
}

void DrawControlsHelpImages() {
    Sprite** s = g_controlsHelpSprites;
    DrawAt(s[kHelpTextArea], 7.0f, -1.0f, -14.0f);
    const int32_t topic = ValidTopic(g_controlsHelpTopic);
    // The first sheet shows topic 0 without an extra frame and topics 1 to 5 with frames 0 to 4.
    // On the second, topic 6 gives -1 and topic 9 gives frame 2, "style.dds".
    if (topic <= kTopicCatch) DrawAt(s[kHelpMoveSheet], 2.0f, -4.0f, 32.0f, topic - 1);
    else DrawAt(s[kHelpKeeperSheet], 2.0f, -4.0f, 32.0f, topic - 7);
    if (Sprite* panel = s[kHelpListPanel]) {
        // Both scales are set on every frame, because the half height of the second draw stays on
        // the sprite.
        panel->SetScale(1.0f, 1.0f, 1.0f);
        DrawAt(panel, -6.8f, 2.2f, 33.0f);
        panel->SetScale(1.0f, 0.5f, 1.0f);
        DrawAt(panel, -6.8f, -4.6f, 33.0f);
    }
    for (int i = 0; i < kTopicCount; ++i) {
        // World units, y upwards: topic 6 lies at -2 and topic 7 at -12, the same break as in the
        // click bands.
        const float y = i < 7 ? 13.0f - 2.5f * (float)i : -12.0f - 2.5f * (float)(i - 7);
        DrawAt(s[kHelpBars], -20.0f, y, 0.0f, i == topic ? -1 : 0);
    }
    SetSpriteStatesColorModulate();
    DrawAt(s[kHelpCorner], -8.0f, 7.0f, 30.0f);
    DrawAt(s[kHelpCorner], -8.0f, -3.2f, 30.0f, 0);
    SetSpriteStatesAlphaModulate();
}

void DrawControlsHelpTexts(int32_t topic) {
    topic = ValidTopic(topic);
    Font* f = g_fonts[kFontText16];
    for (int i = 0; i < kTopicCount; ++i) {
        // Pixels, y downwards: topic 0 at 105, topic 6 at 321, topic 7 at 467 and topic 9 at 539,
        // each inside its click band.
        const int y = i < 7 ? 105 + 36 * i : 467 + 36 * (i - 7);
        // The lower group's white text sits a pixel higher than its shadow's partner.
        const int whiteY = i < 7 ? y : y - 1;
        if (i == topic) {
            DrawTextCentered(g_pageWords[i], -136, y, kBlue, f);
        } else {
            DrawTextCentered(g_pageWords[i], -135, i < 7 ? y + 1 : y, kBlack, f);
            DrawTextCentered(g_pageWords[i], -136, whiteY, kWhite, f);
        }
    }
    // The count is held to 0 to 50 here as well, so an odd count from the page file never indexes
    // past the rows read.
    const int rows = g_topicRowCount < 0 ? 0 : g_topicRowCount > 50 ? 50 : g_topicRowCount;
    for (int i = 0; i < rows; ++i)
        DrawTextLeft(g_topicRows[i], 248, 120 + 18 * i, IsBlueRow(topic, i) ? kBlue : kBlack, f);
    if (kTopicLooks[topic].footer >= 0) DrawTextCentered(g_pageWords[kTopicLooks[topic].footer], 233, 556, kRed, f);
}

void AnimateControlsHelpDemo(int32_t topic) {
    uint8_t* trig = g_demoTriggers;
    switch (ValidTopic(topic)) {
    case kTopicMove:
        // The held arrows set the trigger again each frame; released, he stands at once.
        if (!(g_keyDown[kKeyUp] || g_keyDown[kKeyDown] || g_keyDown[kKeyLeft] || g_keyDown[kKeyRight]))
            trig[kDemoMove] = 0;
        if (!trig[kDemoMove]) {
            g_demoFrame = 0;
        } else if (g_demoFrame < 40) {
            // Walking steps two keyframes a frame, twice the idle speed. Past the end the trigger
            // is cleared, and arrows still held set it again before the next step.
            g_demoFrame += 2;
        } else {
            g_demoFrame = 1;
            trig[kDemoMove] = 0;
        }
        break;
    case kTopicPass:
        if (trig[kDemoPass]) KickDemo(kDemoPass);
        else Idle();
        break;
    case kTopicSlide:
        if (!trig[kDemoSlide]) {
            // A slide starts at keyframe 60 from anywhere outside 60 to 70, steps to 70, then
            // returns to 1 and clears its trigger.
            Idle();
        } else if (g_demoFrame < 60 || g_demoFrame > 70) {
            g_demoFrame = 60;
        } else if (g_demoFrame < 70) {
            ++g_demoFrame;
        } else {
            g_demoFrame = 1;
            trig[kDemoSlide] = 0;
        }
        break;
    case kTopicShot:
        if (!trig[kDemoShot]) Idle();
        else if (KickDemo(kDemoShot)) ShotRings();
        break;
    case kTopicSpecialShot:
        if (!trig[kDemoSpecialShot]) Idle();
        else if (KickDemo(kDemoSpecialShot)) SpecialShotSmoke();
        break;
    case kTopicCatch: g_demoFrame = 96; break;
    case kTopicKeeperSkill:
        g_demoFrame = 96;
        if (trig[kDemoKeeperSkill]) KeeperRings();
        break;
    case kTopicStyle:
        Idle();
        StyleAura();
        break;
    default: Idle(); break;
    }
}

void FrameControlsHelp() {
    PlayMusicTrack(kHelpTrack, true);
    // During a fade the screen still draws and animates but takes no input.
    if (!g_fading) {
        UpdateControlsHelpKeys();
        UpdateControlsHelpMouse();
    }
    Device* d = g_device;
    d->Clear(0xFFF4F0C2, 1.0f, 0);
    d->BeginScene();
    d->SetAmbient(0xFF808080);
    // With the depth test off, the background, sheets, texts and effects cover each other in
    // drawing order. It goes back on for the figure, which needs it for its own parts and is drawn
    // last.
    d->SetDepthTest(false);
    SetLookAtCameraNear(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 30.0f);
    DrawScrollingBackground();
    // The background is drawn under its own camera, so the overlay camera for the sheets and the
    // figure must be set after it.
    SetOverlayCamera();
    SetSpriteStatesAlphaModulate();
    DrawControlsHelpImages();
    DrawAt(g_controlsHelpSprites[kHelpNextButton], 9.0f, -8.0f, 27.0f,
           IsMouseInRect(kNextLeft, kNextRight, kNextTop, kNextBottom) ? 0 : -1);
    DrawControlsHelpTexts(g_controlsHelpTopic);
    AnimateControlsHelpDemo(g_controlsHelpTopic);
    d->SetDepthTest(true);
    if (g_demoFigure) {
        g_demoFigure->SetKeyframe((uint32_t)g_demoFrame);
        g_demoFigure->SetRotation(0.0f, (float)Now() / 1200.0f, 0.0f);
        g_demoFigure->SetPosition(kDemoX, kDemoY, kDemoZ);
        g_demoFigure->DrawFigure(d);
    }
    FinishFrame(0xFF000000);
    g_doubleClick = 0;
}
