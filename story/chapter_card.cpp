// The chapter card (Token 30): its loader and unloader, the countdown with the press it
// makes when it runs out, and the frame.
#include "story/chapter_card.h"

#include "audio/music.h"
#include "core/app.h"
#include "core/camera.h"
#include "core/helpers.h"
#include "core/kit/colour_keys.h"
#include "core/kit/sprite.h"
#include "core/named_globals.h"
#include "core/screen_kit.h"
#include "core/tokens.h"
#include "core/transition.h"
#include "data/profile.h"
#include "platform/gfx.h"

namespace {
Sprite* g_chapterCardSprite = nullptr;             // the card with the chapter's picture in slot 0
int32_t g_chapterCardFrames = kChapterCardFrames;  // frames left before the card advances by itself
}  // namespace

VN_GLOBALS(VN_VAR(g_chapterCardSprite), VN_VAR(g_chapterCardFrames));

// The Simplified set has pictures of its own for the first three chapters only.
const ChapterInfo g_chapters[kChapterCount] = {
    {1, "ui/ch1.bmp", "gbui/ch1.bmp", ChapterScene(1, Scene::Intro)},
    {3, "ui/ch2.bmp", "gbui/ch2.bmp", ChapterScene(2, Scene::Intro)},
    {4, "ui/ch3.bmp", "gbui/ch3.bmp", ChapterScene(3, Scene::Intro)},
    {5, "ui/ch4.bmp", "ui/ch4.bmp", ChapterScene(4, Scene::Intro)},
    {6, "ui/ch5.bmp", "ui/ch5.bmp", ChapterScene(5, Scene::Intro)},
    {7, "ui/ch6.bmp", "ui/ch6.bmp", ChapterScene(6, Scene::Intro)},
    {8, "ui/ch7.bmp", "ui/ch7.bmp", ChapterScene(7, Scene::Intro)},
    {2, "ui/ch8.bmp", "ui/ch8.bmp", ChapterScene(8, Scene::Intro)},
    {9, "ui/ch9.bmp", "ui/ch9.bmp", ChapterScene(9, Scene::Intro)},
};

int32_t IntroTokenOfChapterId(int32_t id) {
    for (const ChapterInfo& c : g_chapters)
        if (c.id == id) return c.introToken;
    return -1;
}

void LoadChapterCard(int number) {
    g_chapterCardFrames = kChapterCardFrames;
    if (g_chapterCardSprite) return;
    MakeSheet(g_chapterCardSprite, g_big5FileSet ? "UI/chapter.zef" : "GBUI/chapter.zef", kMagentaKey);
    if (number < 1 || number > kChapterCount) return;
    const ChapterInfo& c = g_chapters[number - 1];
    g_chapterId = c.id;
    g_chapterCardSprite->LoadExtraTexture(g_device, g_big5FileSet ? c.traditionalPicture : c.simplifiedPicture, 0,
                                          kMagentaKey);
}

void UnloadChapterCard() { FreeSheet(g_chapterCardSprite); }

void FrameChapterCard() {
    StopAllMusic();
    // Once the countdown has run out, every frame presses Enter again (the fade-out
    // included), so the intro scene finds it down and latched.
    if (g_chapterCardFrames > 0) --g_chapterCardFrames;
    if (g_chapterCardFrames == 0) {
        g_keyDown[kKeyEnter] = 1;
        g_keyArmed[kArmEnter] = 1;
    }
    if (!g_fading) {
        // A click counts as the press; no key-up ever comes for it.
        if (g_leftButton && g_keyArmed[kArmEnter]) g_keyDown[kKeyEnter] = 1;
        HandleChapterCardKeys();
    }

    Device* d = g_device;
    d->Clear(0xFF090909, 1.0f, 0);
    d->BeginScene();
    SetOverlayCamera();
    if (Sprite* card = g_chapterCardSprite) {
        card->SetPosition(0.0f, 0.0f, 29.0f);
        card->DrawBlendedFrame(d, false, 0);
    }
    FinishFrame(0xFF00FFFF);
}

void HandleChapterCardKeys() {
    NudgeDebugCamera(1.0f);
    if (PressEdge(g_keyArmed[kArmEnter], g_keyDown[kKeyEnter])) {
        const int32_t intro = IntroTokenOfChapterId(g_chapterId);
        if (intro >= 0) RequestToken(intro);
    }
}
