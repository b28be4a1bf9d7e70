// The start-up logos (Token 0): the intro art loaded at start-up, the frame, and the two
// sequences that fade the four pictures in and out and end by asking for the title menu.
#include "frontend/logos.h"

#include "audio/startup.h"
#include "core/app.h"
#include "core/camera.h"
#include "core/kit/colour_keys.h"
#include "core/kit/sprite.h"
#include "core/named_globals.h"
#include "core/screen_kit.h"
#include "core/tokens.h"
#include "core/transition.h"
#include "frontend/title_menu.h"
#include "match/match_load.h"
#include "platform/gfx.h"

namespace {
int32_t g_introState = 1;    // the step of the sequence: 1 to 13 (1 to 7 in the quick one)
int32_t g_introCounter = 0;  // counts only in the waiting steps and is never reset

Sprite* g_ujSprite = nullptr;       // "skyline\uj.zef": picture 1, slot 0 "skyline/JH.bmp" picture 2
Sprite* g_skylineSprite = nullptr;  // "skyline\skyline.zef": picture 3, slot 0 "skyline/skyline.bmp" picture 4
}  // namespace

VN_GLOBALS(VN_VAR(g_introState), VN_VAR(g_introCounter), VN_VAR(g_ujSprite), VN_VAR(g_skylineSprite));

namespace {

// Mask alpha steps of the fades, per frame in single precision; each bound is tested before
// the step, so a fade ends one frame after it passes its bound.
constexpr float kIntroFadeStep = 0.01f;
constexpr float kPictureUp = 0.02f;      // below this the picture is fully up
constexpr float kPictureCovered = 0.98f;  // above this the mask covers it

// The picture of the running step, drawn additively: dark parts leave the black screen dark.
void DrawIntroPicture() {
    Sprite* sheet = g_introState <= 7 ? g_ujSprite : g_skylineSprite;
    if (!sheet) return;
    const bool ownTexture = g_introState <= 4 || (g_introState >= 8 && g_introState <= 10);
    if (ownTexture) sheet->DrawBlended(g_device, true);
    else sheet->DrawBlendedFrame(g_device, true, 0);
}

// The mask turns black once the first picture has gone; every scene transition draws it so.
void BlackenMask() {
    if (g_fadeMask) g_fadeMask->SetColor(0.0f, 0.0f, 0.0f);
}

// The fade steps: the bound is tested before the change, and a step that finds it passed
// snaps the alpha and ends.
bool BringPictureUp() {
    if (g_spinAngle < kPictureUp) {
        g_spinAngle = 0.0f;
        return true;
    }
    g_spinAngle -= kIntroFadeStep;
    return false;
}

bool CoverPicture() {
    if (g_spinAngle > kPictureCovered) {
        g_spinAngle = 1.0f;
        return true;
    }
    g_spinAngle += kIntroFadeStep;
    return false;
}

// The waits count on from where the last one stopped.
bool WaitUntilCounterPasses(int32_t bound) {
    ++g_introCounter;
    return g_introCounter > bound;
}

void RequestTitle() { RequestToken(kTitleMenu); }

}  // namespace

void LoadIntroArt() {
    if (!g_ujSprite) {
        MakeSheet(g_ujSprite, "skyline\\uj.zef", kMagentaKey);
        g_ujSprite->LoadExtraTexture(g_device, "skyline/JH.bmp", 0, kBlackKey);
        g_ujSprite->SetPosition(0.0f, 0.0f, -22.0f);
    }
    if (!g_skylineSprite) {
        MakeSheet(g_skylineSprite, "skyline\\skyline.zef", kBlackKey);
        g_skylineSprite->LoadExtraTexture(g_device, "skyline/skyline.bmp", 0, kBlackKey);
        g_skylineSprite->SetScale(1.0f, 0.667f, 1.0f);
    }
    // The mask is made on every call; one made before is not kept alongside it.
    FreeSheet(g_fadeMask);
    MakeSheet(g_fadeMask, "skyline\\mask.zef", kRedKey)->SetPosition(0.0f, 0.0f, 40.0f);
    MakeSheet(g_loadingBg, "ui\\loadbg.zef", 0xFFFFFF00);
}

void ReleaseIntroPictures() { FreeSheets({&g_skylineSprite, &g_ujSprite}); }

void ReleaseIntroArt() {
    ReleaseIntroPictures();
    FreeSheets({&g_fadeMask, &g_loadingBg});
}

void FrameIntro() {
    DebugNudgeStep();
    g_device->Clear(0xFF000000, 1.0f, 0);
    g_device->BeginScene();
    g_device->SetMipFilter(TexFilter::None);
    // The sequence runs on while the closing transition fades.
    if (g_big5FileSet) UpdateIntroLogosQuick();
    else UpdateIntroLogos();
    SetOverlayCamera();
    DrawIntroPicture();
    if (!g_fading) DrawFadeMaskAt(g_spinAngle);
    // The only screen that draws the overlay before the transition.
    DrawDebugOverlay(0xFFFFFF00);
    if (g_fading) UpdateSceneTransition();
    g_device->EndScene();
    g_device->Present();
    g_frameDue = 0;
}

void UpdateIntroLogos() {
    if (g_introState == 1 && WaitUntilCounterPasses(39)) g_introState = 2;
    if (g_introState == 2 && BringPictureUp()) g_introState = 3;
    if (g_introState == 3 && WaitUntilCounterPasses(79)) {
        BlackenMask();
        g_introState = 4;
    }
    if (g_introState == 4 && CoverPicture()) g_introState = 5;
    if (g_introState == 5 && BringPictureUp()) g_introState = 6;
    if (g_introState == 6 && WaitUntilCounterPasses(119)) g_introState = 7;
    if (g_introState == 7 && CoverPicture()) g_introState = 8;
    if (g_introState == 8 && BringPictureUp()) g_introState = 9;
    if (g_introState == 9 && WaitUntilCounterPasses(159)) g_introState = 10;
    if (g_introState == 10 && CoverPicture()) g_introState = 11;
    if (g_introState == 11 && BringPictureUp()) g_introState = 12;
    if (g_introState == 12 && WaitUntilCounterPasses(1)) {
        LoadSoundEffects();
        g_introState = 13;
    }
    if (g_introState == 13) RequestTitle();
}

void UpdateIntroLogosQuick() {
    if (g_introState == 1) {
        g_introCounter = 40;
        g_introState = 2;
    }
    if (g_introState == 2) {
        if (g_spinAngle < kPictureUp) g_introState = 3;
        else g_spinAngle = 0.0f;
    }
    if (g_introState == 3) {
        g_introCounter = 80;
        BlackenMask();
        g_introState = 4;
    }
    if (g_introState == 4) {
        if (g_spinAngle > kPictureCovered) g_introState = 5;
        else g_spinAngle = 1.0f;
    }
    if (g_introState == 5) {
        if (g_spinAngle < kPictureUp) g_introState = 6;
        else g_spinAngle = 0.0f;
    }
    if (g_introState == 6) {
        ++g_introCounter;
        LoadSoundEffects();
        g_introState = 7;
    }
    if (g_introState == 7) RequestTitle();
}
