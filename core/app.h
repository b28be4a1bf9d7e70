// The application shell: entry point, window procedure, start-up and shutdown, the
// frame loop with its pacing and dispatch, and the developer overlay.
#pragma once
#include <cstdint>

class Device;
class Font;
class Sprite;

// Indices into g_keyDown.
enum KeyIndex {
    kKeyUp, kKeyDown, kKeyLeft, kKeyRight, kKeyX, kKeyY, kKeyZ, kKeyC, kKeyV, kKeyF1, kKeyF2,
    kKeyEnter, kKeyBackspace, kKeyNumpad0, kKeyNumpad1, kKeyNumpad3, kKeyF5, kKeyF6, kKeyO,
    kKeyCount
};

// Indices into g_keyArmed.
enum ArmedIndex {
    kArmUp, kArmDown, kArmEnter, kArmC, kArmV, kArmX, kArmRight, kArmLeft, kArmNumpad0,
    kArmNumpad1, kArmNumpad3, kArmBackspace, kArmCount
};

extern int32_t g_hwnd;  // the one window; nonzero once created
extern Device* g_device;
extern Font* g_fonts[5];
extern int32_t g_token;
extern int32_t g_nextToken;
extern uint8_t g_fading;
extern uint8_t g_frameDue;
extern float g_frameInterval;
// The millisecond clock of the last due frame: whole milliseconds of the 32-bit clock (a
// float would count in steps of 2 ms after 4.7 hours of play, 8 ms after 18.6, and slow the
// game down).
extern uint32_t g_lastFrameMs;
extern uint8_t g_keyDown[kKeyCount];
extern uint8_t g_keyArmed[kArmCount];
extern uint8_t g_f1Armed, g_oArmed, g_leftClickArmed, g_rightClickArmed;
extern int32_t g_mouseX, g_mouseY;
extern uint8_t g_leftButton, g_rightButton, g_doubleClick;
extern int32_t g_developerMode, g_big5FileSet;
extern float g_debugXyz[3];
// The logos' mask alpha while Token 0 runs (1 at start), then a free-running angle that the
// title menu, the LAN menu, new-player creation and the match advance by 0.01 a frame.
extern float g_spinAngle;
extern Sprite* g_helpButtonSprite;  // "UI\onhelp.zef": core/screen_kit.h loads it at start-up and frees it at shutdown
extern int32_t g_prizeByTeam[20];

// RunFrame's dispatch table: the frame function of each Token in the order they are tested.
// The game's wiring fills it in; the shell only runs it.
struct FrameEntry {
    int32_t token;
    void (*frame)();
};
constexpr int kFrameFunctionCount = 52;
extern FrameEntry g_frameFunctions[kFrameFunctionCount];

// Set by the game's wiring, either may be empty: run at the start of every due frame before
// its frame function (the LAN session is read there), and on every quit path of the shell
// (the window's destruction, developer Escape) before the quit message (the session closes).
extern void (*g_frameStartHook)();
extern void (*g_quitHook)();

// What the developer overlay's second line tells of the match, which sits above the shell:
// the human's controlled player, whether frame skipping is in force with its countdown's
// reload, and the last match frame's time. The game's wiring hands it over; without it the
// line shows zeros.
struct OverlayMatchFacts {
    int32_t controlled;
    bool skipping;
    int32_t skipReload;
    float frameTimeMs;
};
extern OverlayMatchFacts (*g_overlayMatchFacts)();

// Due frames seen by RunFrame so far (the headless runner and the benchmarks count frames with it).
extern uint64_t g_framesRun;

int WinMain();
intptr_t WndProc(uint32_t message, uintptr_t wParam, intptr_t lParam);
// Start-up after the window exists: the game's wiring defines it (settings, seed, graphics,
// then every subsystem's start-up loader); negative when the device cannot be had.
int32_t InitGame();
// The device with its fixed render states and the five fonts; negative without a device.
int32_t CreateGraphics();
void ReleaseGraphics();
// Shutdown before the window goes: every subsystem's long-lived objects, then the graphics
// (defined by the game's wiring, beside InitGame).
void ShutdownGame();
void RunFrame();
void ReadSetupIni();
void DrawDebugOverlay(uint32_t colour);
void NudgeDebugCamera(float step);
// The same with the x axis the other way round, as some menus tune it.
void NudgeDebugCameraMirrored(float step);
void DebugNudgeStep();

// Every frame function ends with this: transition, overlay, end scene, present, frame done.
// (The common tail of the frame skeleton; the logos frame orders its own tail.)
void FinishFrame(uint32_t overlayColour);
