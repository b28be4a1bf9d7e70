// The application shell: the window and its procedure, start-up in its fixed order,
// the message loop, frame pacing at 24 ms with one frame function per Token, shutdown.
#include "core/app.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/camera.h"
#include "core/named_globals.h"
#include "core/kit/sprite.h"
#include "core/page_file.h"
#include "core/tokens.h"
#include "core/transition.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/gfx.h"
#include "platform/random.h"
#include "platform/window.h"

int32_t g_hwnd = 0;
Device* g_device = nullptr;
Font* g_fonts[5] = {};
int32_t g_token = kLogos;
int32_t g_nextToken = kLogos;
uint8_t g_fading = 0;
uint8_t g_frameDue = 0;
float g_frameInterval = 24.0f;
uint32_t g_lastFrameMs = 0;
uint8_t g_keyDown[kKeyCount] = {};
uint8_t g_keyArmed[kArmCount] = {};
uint8_t g_f1Armed = 1, g_oArmed = 1, g_leftClickArmed = 1, g_rightClickArmed = 1;
int32_t g_mouseX = 0, g_mouseY = 0;
uint8_t g_leftButton = 0, g_rightButton = 0, g_doubleClick = 0;
int32_t g_developerMode = 0, g_big5FileSet = 0;
float g_debugXyz[3] = {};
float g_spinAngle = 1.0f;  // the logos' mask starts opaque
Sprite* g_helpButtonSprite = nullptr;
int32_t g_prizeByTeam[20] = {};
uint64_t g_framesRun = 0;
void (*g_frameStartHook)() = nullptr;
void (*g_quitHook)() = nullptr;
OverlayMatchFacts (*g_overlayMatchFacts)() = nullptr;

namespace {
int32_t g_maxTextureWidth = 0, g_maxTextureHeight = 0;
// The millisecond clock of the current RunFrame call, whole like g_lastFrameMs.
uint32_t g_frameClockMs = 0;
int32_t g_windowed = 0;
uint8_t g_debugOverlayOn = 0;
}  // namespace

VN_GLOBALS(VN_VAR(g_hwnd), VN_VAR(g_device), VN_VAR(g_fonts), VN_VAR(g_maxTextureWidth),
           VN_VAR(g_maxTextureHeight), VN_VAR(g_token), VN_VAR(g_nextToken), VN_VAR(g_fading),
           VN_VAR(g_frameDue), VN_VAR(g_frameInterval), VN_VAR(g_frameClockMs), VN_VAR(g_lastFrameMs),
           VN_VAR(g_keyDown), VN_VAR(g_keyArmed), VN_VAR(g_f1Armed), VN_VAR(g_oArmed),
           VN_VAR(g_leftClickArmed), VN_VAR(g_rightClickArmed), VN_VAR(g_mouseX), VN_VAR(g_mouseY),
           VN_VAR(g_leftButton), VN_VAR(g_rightButton), VN_VAR(g_doubleClick), VN_VAR(g_windowed),
           VN_VAR(g_developerMode), VN_VAR(g_big5FileSet), VN_VAR(g_debugOverlayOn), VN_VAR(g_debugXyz),
           VN_VAR(g_spinAngle), VN_VAR(g_helpButtonSprite), VN_VAR(g_prizeByTeam), VN_VAR(g_framesRun));

namespace {

const char kClassName[] = "VRN";

// Which g_keyDown flag a key code sets; -1 for keys the game ignores.
int KeyIndexOf(uintptr_t vk) {
    switch (vk) {
    case kVkUp: return kKeyUp;
    case kVkDown: return kKeyDown;
    case kVkLeft: return kKeyLeft;
    case kVkRight: return kKeyRight;
    case kVkX: return kKeyX;
    case kVkY: return kKeyY;
    case kVkZ: return kKeyZ;
    case kVkC: return kKeyC;
    case kVkV: return kKeyV;
    case kVkF1: return kKeyF1;
    case kVkF2: return kKeyF2;
    case kVkReturn: return kKeyEnter;
    case kVkBack: return kKeyBackspace;
    case kVkNumpad0: return kKeyNumpad0;
    case kVkNumpad1: return kKeyNumpad1;
    case kVkNumpad3: return kKeyNumpad3;
    case kVkF5: return kKeyF5;
    case kVkF6: return kKeyF6;
    case kVkO: return kKeyO;
    default: return -1;
    }
}

bool RightIsEnterToken(int32_t t) {
    return t == kMatch || t == kGoalScreen || t == kResultScreen || t == kLanMatchView;
}

// The keys each button's press set (bit k for g_keyDown[k]). Its release clears exactly
// these, whatever screen shows by then: a press that starts on one screen and ends on the
// next (a click across a scene change) must not leave its key held there for good.
uint32_t leftPressKeys = 0, rightPressKeys = 0;
static_assert(kKeyCount <= 32, "one bit a key");

void PressKeyWithButton(uint32_t* pressKeys, int key) {
    g_keyDown[key] = 1;
    *pressKeys |= 1u << key;
}

void ReleaseButtonKeys(uint32_t* pressKeys) {
    for (int k = 0; k < kKeyCount; ++k)
        if (*pressKeys & (1u << k)) g_keyDown[k] = 0;
    *pressKeys = 0;
}

// The quit paths: close the LAN session first, then post the quit message.
void QuitGame() {
    if (g_quitHook) g_quitHook();
    PostQuitMsg(0);
}

// The fonts' face in the language set: Big5 bytes of the Traditional set's face name.
const char kTraditionalFace[] = "\xb7\x73\xb2\xd3\xa9\xfa\xc5\xe9";  // 新細明體

}  // namespace


intptr_t WndProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
    case kMsgDestroy:
        QuitGame();
        return 0;
    case kMsgKeyDown: {
        int k = KeyIndexOf(wParam);
        if (wParam == kVkEscape) {
            if (g_developerMode) QuitGame();
        } else if (k == kKeyF6) {
            if (!g_keyDown[kKeyF6] && g_developerMode) g_debugOverlayOn = !g_debugOverlayOn;
        }
        if (k >= 0) g_keyDown[k] = 1;
        return 0;
    }
    case kMsgKeyUp: {
        int k = KeyIndexOf(wParam);
        if (k >= 0) g_keyDown[k] = 0;
        return 0;
    }
    case kMsgMouseMove:
        g_mouseX = (int32_t)((uintptr_t)lParam & 0xffff);
        g_mouseY = (int32_t)(((uintptr_t)lParam >> 16) & 0xffff);
        break;
    case kMsgLButtonDown:
        g_leftButton = 1;
        if (IsDialogueToken(g_token)) PressKeyWithButton(&leftPressKeys, kKeyEnter);
        if (g_token == kItemScreen && 440 < g_mouseX && g_mouseX < 744 && 65 < g_mouseY && g_mouseY < 367)
            PressKeyWithButton(&leftPressKeys, kKeyC);
        break;
    case kMsgLButtonUp:
        g_leftButton = 0;
        ReleaseButtonKeys(&leftPressKeys);
        break;
    case kMsgLButtonDblClk:
        g_doubleClick = 1;
        break;
    case kMsgRButtonDown:
        g_rightButton = 1;
        if (RightIsEnterToken(g_token)) PressKeyWithButton(&rightPressKeys, kKeyEnter);
        if (g_token == kItemScreen) PressKeyWithButton(&rightPressKeys, kKeyV);
        break;
    case kMsgRButtonUp:
        g_rightButton = 0;
        ReleaseButtonKeys(&rightPressKeys);
        break;
    default:
        break;
    }
    return DefaultWindowProc(message, wParam, lParam);
}

void ReadSetupIni() {
    const char* const name = "ini/setup.ini";
    FILE* f = OpenGameFile(name, "r");
    if (f) {
        int32_t* targets[3] = {&g_windowed, &g_developerMode, &g_big5FileSet};
        int settings = 0;
        for (int32_t* t : targets) {
            char word[50];
            int value = 0;
            // The word is ignored; its width is bounded so a long one cannot overrun the buffer.
            if (fscanf(f, "%49s %d", word, &value) == 2) {
                *t = value;
                ++settings;
            }
        }
        const bool empty = settings == 0 && fseek(f, 0, SEEK_END) == 0 && ftell(f) == 0;
        fclose(f);
        if (empty) ReportDamagedGameFile(name, "empty");
        else if (settings < 3)
            ReportDamagedGameFile(name, std::to_string(settings) + " of its 3 settings (a word and a whole number each)");
    }
    // Every run is full screen, without developer mode, with the Simplified set.
    g_windowed = 0;
    g_developerMode = 0;
    g_big5FileSet = 0;
}

int32_t CreateGraphics() {
    g_device = CreateDevice();
    if (!g_device) return -1;
    g_maxTextureWidth = g_device->MaxTextureWidth();
    g_maxTextureHeight = g_device->MaxTextureHeight();

    Device* d = g_device;
    d->SetCullMode(CullMode::Clockwise);
    d->SetColorOp(TexOp::Modulate);
    d->SetAlphaOp(TexOp::SelectTexture);
    d->SetMipFilter(TexFilter::Linear);
    d->SetMinFilter(TexFilter::Linear);
    d->SetMagFilter(TexFilter::Linear);
    d->SetAddressUClamp(true);
    d->SetSpecular(false);
    d->SetDither(true);
    d->SetAlphaBlend(true);
    d->SetDepthTest(true);
    d->SetFillMode(FillMode::Solid);
    d->SetLighting(true);

    SetTextCodePage(g_big5FileSet ? CodePage::Big5 : CodePage::Gbk);
    const char* face = g_big5FileSet ? kTraditionalFace : "Arial";
    g_fonts[kFontText16] = CreateGameFont(d, face, 16);
    g_fonts[kFontText40] = CreateGameFont(d, face, 40);
    g_fonts[kFontArial16] = CreateGameFont(d, "Arial", 16);
    g_fonts[kFontText28] = CreateGameFont(d, face, 28);
    g_fonts[kFontArial40] = CreateGameFont(d, "Arial", 40);
    return 0;
}

void ReleaseGraphics() {
    // The fonts' cached texts are textures of the device: they go first.
    for (Font*& f : g_fonts) {
        if (f) ReleaseGameFont(f);
        f = nullptr;
    }
    if (g_device) {
        ReleaseDevice(g_device);
        g_device = nullptr;
    }
}

void RunFrame() {
    g_device->SetMipFilter(g_token == kMatch || g_token == kLanMatchView ? TexFilter::Linear : TexFilter::None);
    g_frameClockMs = TimeGetTime();
    // Values stored in the interval elsewhere never change the pacing.
    g_frameInterval = 24.0f;
    // The time since the last frame in whole milliseconds, as the 32-bit clock's wrapping
    // difference: exact however long the game runs, across the clock's wrap after 49.7 days.
    if (g_frameClockMs - g_lastFrameMs > (uint32_t)(int)g_frameInterval) {
        // Timed from this call, not from the deadline: frames drift later, never catch up.
        g_lastFrameMs = g_frameClockMs;
        g_frameDue = 1;
        ++g_framesRun;
        // The frame drawn last time reaches the screen now, on the beat.
        g_device->ShowQueuedFrame();
    }
    // Independent tests: a frame function clears g_frameDue, so at most one runs per call
    // even when it switches g_token to one tested later.
    const bool due = g_frameDue;
    if (due && g_frameStartHook) g_frameStartHook();
    for (const FrameEntry& e : g_frameFunctions)
        if (g_frameDue && g_token == e.token && e.frame) e.frame();
    if (due) MarkFrameRun();
}

void FinishFrame(uint32_t overlayColour) {
    if (g_fading) UpdateSceneTransition();
    DrawDebugOverlay(overlayColour);
    g_device->EndScene();
    g_device->Present();
    g_frameDue = 0;
}

void DrawDebugOverlay(uint32_t colour) {
    if (!g_debugOverlayOn) return;
    static uint32_t countStartMs = 0;
    static int frames = 0, shownRate = 0;
    ++frames;
    uint32_t now = TimeGetTime();
    if (now - countStartMs > 1000) {
        shownRate = frames;
        frames = 0;
        countStartMs = now;
    }
    char line[256];
    snprintf(line, sizeof line, "FPS=%d x=%d y=%d z=%d Token=%d MouseX=%d MouseY=%d  H=%d ,W=%d",
             shownRate, (int)g_debugXyz[0], (int)g_debugXyz[1], (int)g_debugXyz[2], g_token, g_mouseX,
             g_mouseY, g_maxTextureHeight, g_maxTextureWidth);
    DrawFontText(g_fonts[kFontText16], line, -1, 10, 10, 790, 60, TextAlign::Left, colour);
    // The second line: the match's controlled player, its frame skipping ("of every n
    // frames, m are left undrawn") and its last frame time.
    const OverlayMatchFacts m = g_overlayMatchFacts ? g_overlayMatchFacts() : OverlayMatchFacts{};
    char utf8[256], bytes[256];
    if (m.skipping)
        snprintf(utf8, sizeof utf8, "玩家控制=%d P 每%d格抽%d格 RTime=%d", m.controlled, m.skipReload + 2,
                 m.skipReload + 1, (int)m.frameTimeMs);
    else
        snprintf(utf8, sizeof utf8, "玩家控制=%d P 沒有抽格 RTime=%d", m.controlled, (int)m.frameTimeMs);
    if (Utf8ToCodePage(GetTextCodePage(), utf8, bytes, sizeof bytes))
        DrawFontText(g_fonts[kFontText16], bytes, -1, 10, 60, 790, 120, TextAlign::Left, colour);
}

namespace {
void NudgeDebugXyz(float step, float xStep) {
    if (g_keyDown[kKeyUp]) g_debugXyz[1] += step;
    if (g_keyDown[kKeyDown]) g_debugXyz[1] -= step;
    if (g_keyDown[kKeyRight]) g_debugXyz[0] += xStep;
    if (g_keyDown[kKeyLeft]) g_debugXyz[0] -= xStep;
    if (g_keyDown[kKeyZ]) g_debugXyz[2] += step;
    if (g_keyDown[kKeyX]) g_debugXyz[2] -= step;
}
}  // namespace

void NudgeDebugCamera(float step) { NudgeDebugXyz(step, step); }

void NudgeDebugCameraMirrored(float step) { NudgeDebugXyz(step, -step); }

void DebugNudgeStep() { NudgeDebugCamera(1.0f); }

int WinMain() {
    RegisterWindowClass(kClassName, WndProc);
    if (CreateGameWindow(kClassName, "Varnelia", 800, 600)) g_hwnd = 1;
    ShowMouseCursor(true);
    int exitCode = 0;
    if (!g_hwnd) {
        std::fprintf(stderr, "varnelia: cannot open the game window with an OpenGL context\n");
        exitCode = 1;
    } else if (InitGame() < 0) {
        std::fprintf(stderr, "varnelia: cannot create the OpenGL graphics device\n");
        exitCode = 1;
    } else {
        ShowGameWindow();
        Msg msg{};
        for (;;) {
            if (PeekMessageRemove(&msg)) {
                if (msg.message == kMsgQuit) {
                    exitCode = (int)(intptr_t)msg.wParam;
                    break;
                }
                TranslateMsg(&msg);
                DispatchMsg(&msg);
            } else {
                RunFrame();
                // Rather than spin, sleep until the next frame can be due (more than 24 ms
                // after the last one) or a message arrives.
                WaitForMessageUntil(g_lastFrameMs + 25);
            }
        }
    }
    ShutdownGame();
    DestroyGameWindow();
    UnregisterWindowClass(kClassName);
    return exitCode;
}
