// The fade transition's three states and its fully black frame.
#include "core/transition.h"

#include "core/app.h"
#include "core/camera.h"
#include "core/named_globals.h"
#include "core/kit/sprite.h"
#include "platform/gfx.h"

int32_t g_transitionState = 1;
Sprite* g_fadeMask = nullptr;

namespace {
float g_fadeAlpha = 0.0f;  // the mask's alpha: 0 clear, 1 black
}  // namespace

VN_GLOBALS(VN_VAR(g_transitionState), VN_VAR(g_fadeAlpha), VN_VAR(g_fadeMask));

void RequestToken(int32_t token) {
    g_nextToken = token;
    g_fading = 1;
}

bool ForceToken(int32_t token) {
    if (g_fading && g_transitionState != 1) return false;
    RequestToken(token);
    return true;
}

namespace {

// In single precision these give 34 frames out (alpha 0 to 0.99) and 33 in (0.97 to 0.01).
constexpr float kFadeStep = 0.03f;
constexpr float kFadeOutEnd = 0.98f;
constexpr float kFadeInEnd = 0.02f;

void DrawFadeMask() {
    if (!g_device) return;
    g_device->SetDepthTest(false);
    DrawFadeMaskAt(g_fadeAlpha);
    g_device->SetDepthTest(true);
}

// Ends the caller's open scenes so the black frame and the loaders' own progress frames
// stand alone; ReopenScenes gives them back before the caller's end-scene and present.
int CloseScenes() {
    if (!g_device) return 0;
    const int open = g_device->SceneDepth();
    for (int i = 0; i < open; ++i) g_device->EndScene();
    return open;
}

void ReopenScenes(int count) {
    for (int i = 0; i < count; ++i) g_device->BeginScene();
}

void PresentBlackFrame() {
    if (!g_device) return;
    g_device->Clear(0xff000000, 1.0f, 0);
    g_device->BeginScene();
    DrawFadeMask();
    g_device->EndScene();
    g_device->Present();
}

}  // namespace

void DrawFadeMaskAt(float alpha) {
    if (!g_fadeMask || !g_device) return;
    const TexOp colorOp = g_device->GetColorOp(), alphaOp = g_device->GetAlphaOp();
    g_device->SetColorOp(TexOp::Modulate);
    g_device->SetAlphaOp(TexOp::Modulate);
    g_fadeMask->SetAlpha(alpha);
    g_fadeMask->DrawBlended(g_device, false);
    g_device->SetColorOp(colorOp);
    g_device->SetAlphaOp(alphaOp);
}

bool RunScenePairs() {
    bool matched = false;
    for (const ScenePair& p : g_scenePairs) {
        if (g_token != p.from || (p.to != kAnyToken && g_nextToken != p.to) ||
            !PairConditionHolds(p.condition))
            continue;
        if (p.before) p.before();
        g_token = g_nextToken;
        g_transitionState = 3;
        if (p.after) p.after();
        matched = true;
    }
    return matched;
}

void UpdateSceneTransition() {
    if (g_device) SetOverlayCamera();
    DrawFadeMask();

    bool blackFrameDue = false;
    if (g_transitionState == 1) {
        if (g_fadeAlpha > kFadeOutEnd) {
            g_transitionState = 2;
            g_fadeAlpha = 1.0f;
            blackFrameDue = true;
        } else {
            g_fadeAlpha += kFadeStep;
        }
    }
    if (g_transitionState == 2) {
        // A pair without an entry stays here, black, testing the table every frame.
        const int open = CloseScenes();
        if (blackFrameDue) PresentBlackFrame();
        RunScenePairs();
        ReopenScenes(open);
    }
    if (g_transitionState == 3) {
        if (g_fadeAlpha < kFadeInEnd) {
            g_fading = 0;
            g_transitionState = 1;
            g_fadeAlpha = 0.0f;
        } else {
            g_fadeAlpha -= kFadeStep;
        }
    }
}
