// The game window and its message queue, in the shape of the original design:
// peek with removal, translate, dispatch to the window procedure, a quit message.
#pragma once
#include <cstdint>

enum MsgId : uint32_t {
    kMsgNull = 0,
    kMsgDestroy,
    kMsgKeyDown,        // wParam: key code (38 Up, 13 Enter, 27 Escape, ...)
    kMsgKeyUp,
    kMsgMouseMove,      // lParam: x in the low 16 bits, y in the high 16 bits (client pixels)
    kMsgLButtonDown,
    kMsgLButtonUp,
    kMsgLButtonDblClk,  // the second press of a double click arrives only as this
    kMsgRButtonDown,
    kMsgRButtonUp,
    kMsgQuit,           // wParam: exit code
};

// Key codes the game reads.
enum KeyCode : uint32_t {
    kVkBack = 8, kVkReturn = 13, kVkEscape = 27,
    kVkLeft = 37, kVkUp = 38, kVkRight = 39, kVkDown = 40,
    kVkC = 67, kVkO = 79, kVkV = 86, kVkX = 88, kVkY = 89, kVkZ = 90,
    kVkNumpad0 = 96, kVkNumpad1 = 97, kVkNumpad3 = 99,
    kVkF1 = 112, kVkF2 = 113, kVkF5 = 116, kVkF6 = 117,
};

struct Msg {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

using WindowProc = intptr_t (*)(uint32_t message, uintptr_t wParam, intptr_t lParam);

// Headless mode: the offscreen video driver, silent audio, no real window shown.
// Set before RegisterWindowClass.
void SetHeadless(bool on);
bool IsHeadless();

// The cores this process may run on (its CPU affinity, which taskset, a container or a CI
// runner may narrow below the machine's), at least 1: the raster threads worth starting.
int UsableCoreCount();

bool RegisterWindowClass(const char* className, WindowProc proc);
void UnregisterWindowClass(const char* className);
// The 800 by 600 game window (full screen on the desktop, picture scaled and letterboxed),
// with its OpenGL context. Stays hidden until ShowGameWindow.
bool CreateGameWindow(const char* className, const char* title, int width, int height);
void ShowGameWindow();
void DestroyGameWindow();
void ShowMouseCursor(bool show);
// Cursor position in client pixels (800 by 600), as the pick ray needs it.
bool GetCursorClientPos(int* x, int* y);

// Takes the next message without waiting; false when none waits.
bool PeekMessageRemove(Msg* msg);
void TranslateMsg(const Msg* msg);
intptr_t DispatchMsg(const Msg* msg);
intptr_t DefaultWindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam);
void PostQuitMsg(int exitCode);
// Queues a message as if it came from the window (the headless script's input).
void PostInputMsg(const Msg& msg);
// Sleeps until a message arrives or the clock reaches deadlineMs (no wait on a fake clock).
void WaitForMessageUntil(uint32_t deadlineMs);
// The game loop ran a frame: every press delivered so far has been seen by one. Until
// then a release of a key or button pressed since the last frame is held back in the
// queue, with everything behind it, so a tap shorter than a frame is never lost.
void MarkFrameRun();

// Headless only: called whenever the queue is found empty, before PeekMessageRemove says so.
// The hook may post messages; when none is posted the fake clock then advances by 25 ms.
void SetIdleHook(void (*hook)());

// Tests: device events put into the window system's own queue, so that PeekMessageRemove
// translates them like real input. Keys are named as SDL names them ("Keypad 0", "Z");
// the key name is the layout's meaning, the position name the physical key.
void PushTestKeyEvent(const char* positionName, const char* keyName, bool down, bool repeat);
void PushTestMouseMove(int windowX, int windowY);
// button: 1 left, 2 middle, 3 right; clicks: 2 for the second press of a double click.
void PushTestMouseButton(int button, bool down, int clicks, int windowX, int windowY);
void PushTestCloseRequest();
