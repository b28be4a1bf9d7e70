// The dialogue frame's steps in the order they run: music, keys, the backdrop and location,
// text box, speaker mark, name plates, caption, portraits, the next-page mark, the page's
// lines and the speaker names.
#include "story/dialogue_frame.h"

#include "audio/music.h"
#include "audio/sound_slots.h"
#include "core/app.h"
#include "core/background.h"
#include "core/camera.h"
#include "core/kit/sprite.h"
#include "core/named_globals.h"
#include "core/text.h"
#include "core/tokens.h"
#include "core/transition.h"
#include "data/rosters.h"
#include "platform/gfx.h"
#include "story/dialogue_flow.h"
#include "story/dialogue_page.h"
#include "story/dialogue_scene.h"

namespace {
// The next-page mark's blink, kept across scenes: frames since it last changed picture,
// and whether it shows its second picture ("dlg/pe1.bmp").
int32_t g_nextPageBlinkFrames = 0;
uint8_t g_nextPageBlinkOn = 1;
}  // namespace

VN_GLOBALS(VN_VAR(g_nextPageBlinkFrames), VN_VAR(g_nextPageBlinkOn));

namespace {

constexpr uint32_t kSky = 0xFF78DDFF;
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kOverlay = 0xFF00FFFF;
constexpr int kBlinkFrames = 10;        // a picture stays this many frames and one more
constexpr int kLeftNameX = -283, kNameY = 353;
constexpr float kHalfTurn = 3.14159265f;

// The track of each Token's frame; 62, 63 and 65 change theirs at a page.
struct MusicRow {
    int32_t token;
    int track;
    int32_t fromPage;  // -1: one track on every page
    int laterTrack;
};
// A token with no row here falls back to kFileSceneTrack. The last column counts only where
// fromPage is not -1: Token 62 plays track 5 up to page 25 and track 3 from page 26 on.
const MusicRow kMusic[] = {
    {51, 8, -1, 0}, {52, 8, -1, 0}, {53, 8, -1, 0}, {54, 2, -1, 0}, {55, 5, -1, 0},
    {56, 2, -1, 0}, {57, 7, -1, 0}, {58, 7, -1, 0}, {59, 7, -1, 0}, {60, 0, -1, 0},
    {61, 5, -1, 0}, {62, 5, 26, 3}, {63, 8, 32, 6}, {64, 5, -1, 0}, {65, 2, 32, 8},
};
constexpr int kFileSceneTrack = 5;

// Built-in and file-driven scenes keep separate portrait lists, so the token decides which one the
// index refers to. An index of -1, which stands for no portrait, gives null like any other index
// outside the list.
Texture* PortraitTexture(int32_t token, int32_t index) {
    if (token < kFirstFileScene)
        return index >= 0 && index < g_portraitCount ? g_portraitList[index].texture : nullptr;
    return index >= 0 && index < g_filePortraitCount ? g_filePortraitList[index].texture : nullptr;
}

void DrawAt(Sprite* s, float x, float y, float z) {
    if (!s) return;
    s->SetPosition(x, y, z);
    s->DrawBlended(g_device, false);
}

// Side 1 marks the left speaker, 2 the right and 3 both; 0 draws no mark.
void DrawSpeakerMark(int32_t side) {
    if (side == 1 || side == 3) DrawAt(g_speakerMark, -7.0f, -3.0f, 10.1f);
    if (side == 2 || side == 3) DrawAt(g_speakerMark, 7.0f, -3.0f, 10.1f);
}

// One sprite serves for three plates. The first draw has to come before the two that keep the
// texture, as they rely on what it left set on the device.
void DrawNamePlates() {
    Sprite* s = g_namePlate;
    if (!s) return;
    s->SetPosition(-7.0f, -1.5f, 12.0f);
    s->DrawBlended(g_device, false);
    s->SetPosition(7.0f, -1.5f, 12.0f);
    s->DrawBlendedKeepTexture(g_device, false);
    s->SetPosition(-2.0f, 3.0f, 21.0f);
    s->DrawBlendedKeepTexture(g_device, false);
}

void DrawPortraits(int32_t token, int32_t page) {
    if (g_portraitBack) {
        g_portraitBack->SetAlpha(0.3f);
        DrawAt(g_portraitBack, 7.5f, 1.6f, 10.9f);
        DrawAt(g_portraitBack, -7.5f, 1.6f, 10.9f);
    }
    Sprite* f = g_portraitFrame;
    if (!f) return;
    // The left portrait below leaves the shared frame sprite turned, and it is still turned when
    // the next frame begins, so the right portrait has to reset the rotation first.
    f->SetRotation(0.0f, 0.0f, 0.0f);
    f->SetPosition(7.5f, 1.6f, 11.0f);
    // An index the scene did not load, or a picture that could not be loaded, shows nothing.
    if (Texture* t = PortraitTexture(token, g_rightPortrait[page])) {
        // The frame sprite supplies only the shape. The portrait is set on the device just before
        // the draw, which therefore has to be the one that keeps the current texture.
        g_device->SetTexture(t);
        f->DrawBlendedKeepTexture(g_device, false);
    }
    // The half turn shows the left portrait mirrored, facing the right one.
    f->SetRotation(0.0f, kHalfTurn, 0.0f);
    f->SetPosition(-7.5f, 1.6f, 11.0f);
    if (Texture* t = PortraitTexture(token, g_leftPortrait[page])) {
        g_device->SetTexture(t);
        f->DrawBlendedKeepTexture(g_device, false);
    }
}

void DrawNextPageMark() {
    // Starting from 0, ten calls count up to 10 and the eleventh switches the picture and starts
    // over. The count advances before the check for the sprite, so the blink runs on even when
    // there is no mark to draw.
    if (++g_nextPageBlinkFrames > kBlinkFrames) {
        g_nextPageBlinkFrames = 0;
        g_nextPageBlinkOn = !g_nextPageBlinkOn;
    }
    if (!g_nextPageMark) return;
    if (g_nextPageBlinkOn)
        g_nextPageMark->DrawBlendedFrame(g_device, false, 0);
    else
        g_nextPageMark->DrawBlended(g_device, false);
}

// Names are looked up from the portrait indexes of the page, so a side without a portrait, or with
// one that no speaker range covers, gets no name.
void DrawSpeakerNames(int32_t token, int32_t page) {
    const int rightX = token < kFirstFileScene ? 281 : 283;
    const int left = DialogueSpeakerName(token, g_leftPortrait[page]);
    const int right = DialogueSpeakerName(token, g_rightPortrait[page]);
    if (left >= 0) DrawCentredLine(g_names[left], kLeftNameX, kNameY, kBlack);
    if (right >= 0) DrawCentredLine(g_names[right], rightX, kNameY, kBlack);
}

}  // namespace

// The result is -1 for kNoDialogueScene and for tokens outside the dialogue scenes; it is worked
// out afresh from the page, with no memory of what played before.
int DialogueMusicTrack(int32_t token, int32_t page) {
    if (token == kNoDialogueScene || !IsDialogueToken(token)) return -1;
    for (const MusicRow& m : kMusic)
        if (m.token == token) return m.fromPage >= 0 && page >= m.fromPage ? m.laterTrack : m.track;
    return kFileSceneTrack;
}

int DialogueSpeakerName(int32_t token, int32_t portrait) {
    const DialogueScene* s = FindDialogueScene(token);
    if (!s || portrait < 0) return -1;
    // The first range that holds the portrait decides. If its name entry lies outside the name
    // table the answer is -1, and later ranges are not tried.
    for (const SpeakerNameRange& r : s->speakers)
        if (r.firstPortrait <= portrait && portrait <= r.lastPortrait)
            return r.nameEntry >= 0 && r.nameEntry < kNameCount ? r.nameEntry : -1;
    return -1;
}

void FrameDialogueScene(int32_t token) {
    const DialogueScene* s = FindDialogueScene(token);
    if (!s) {
        FrameSkipDialogue();
        return;
    }
    if (token == ChapterScene(7, Scene::HalfTime)) PlayExclusiveLoop(kSoundRain);
    PlayMusicTrack(DialogueMusicTrack(token, g_dialoguePage), true);
    if (!g_fading) HandleDialogueKeys(token);
    int32_t page = g_dialoguePage;
    if (page < 0 || page >= kDialogueRows) page = 0;

    Device* d = g_device;
    d->Clear(kSky, 1.0f, 0);
    d->BeginScene();
    d->SetAmbient(0xFFFFFFFF);
    SetLookAtCameraNear(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 30.0f);
    DrawScrollingBackground();
    DrawAt(g_sceneBackdrop, 0.0f, 0.0f, -77.0f);
    if (token >= kFirstPictureScene) DrawAt(g_locationPictures, 0.0f, 7.0f, -73.0f);
    // Token 69 draws its text box before choosing the alpha-modulate preset.
    if (token == ChapterScene(7, Scene::Intro)) {
        DrawAt(g_textBox, 0.0f, -5.5f, 10.0f);
        SetSpriteStatesAlphaModulate();
    } else {
        SetSpriteStatesAlphaModulate();
        DrawAt(g_textBox, 0.0f, -5.5f, 10.0f);
    }
    DrawSpeakerMark(g_speakerSide[page]);
    SetSpriteStatesColorModulate();
    DrawNamePlates();
    if (token < kFirstPictureScene) DrawLocationCaption(s->captions.data(), (int)s->captions.size());
    DrawPortraits(token, page);
    DrawNextPageMark();
    DrawDialoguePage();
    DrawSpeakerNames(token, page);
    FinishFrame(kOverlay);
}

void FrameSkipDialogue() {
    Device* d = g_device;
    d->Clear(kBlack, 1.0f, 0);
    d->BeginScene();
    RequestToken(kTeamSetup);
    FinishFrame(kOverlay);
}
