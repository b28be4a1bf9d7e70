// The game started in-process for the frame benchmarks, on the fake clock, and walked to a
// screen by scripted input along the tests' road. Every benchmark file shares the one game.
#pragma once
#include <unistd.h>

#include <cstdint>

#include "core/app.h"
#include "frontend/title_menu.h"
#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/trace.h"
#include "platform/window.h"

namespace bench_game {

inline bool StartGame() {
    static bool g_started = false;
    if (g_started) return g_device != nullptr;
    g_started = true;
    if (chdir(VN_DATA_DIR) != 0) return false;
    SetHeadless(true);
    UseFakeClock(0);
    g_traceOn = true;  // the runner traces every frame
    RegisterWindowClass("VRN", WndProc);
    if (!CreateGameWindow("VRN", "Varnelia", 800, 600)) return false;
    // A device made by another benchmark is not the game's.
    if (g_device) ReleaseDevice(g_device);
    g_device = nullptr;
    return InitGame() >= 0;
}

// One pass of the game's loop: the waiting messages, then a frame (the fake clock moves 25 ms
// whenever the queue is found empty, so every pass runs one).
inline void Pass() {
    Msg msg;
    while (PeekMessageRemove(&msg)) {
        if (msg.message != kMsgQuit) DispatchMsg(&msg);
    }
    RunFrame();
}

inline void Passes(int n) {
    for (int i = 0; i < n; ++i) Pass();
}

inline bool PassUntil(bool (*done)(), int max) {
    for (int i = 0; i < max && !done(); ++i) Pass();
    return done();
}

inline void Click(int x, int y) {
    PostInputMsg({kMsgMouseMove, 0, (intptr_t)(((uint32_t)y << 16) | (uint32_t)x)});
    PostInputMsg({kMsgLButtonDown, 1, 0});
    Pass();
    PostInputMsg({kMsgLButtonUp, 0, 0});
    Pass();
}

inline bool OnOpenTitle() { return g_token == 1 && !g_titleIntro && !g_fading; }
inline bool OnTeamSelect() { return g_token == 2 && !g_fading; }
inline bool OnTeamSetup() { return g_token == 3 && !g_fading; }

// The road of the tests: the logos, the title's exhibition item, team 3 against team 9.
inline bool WalkTo(int32_t token) {
    if (!StartGame()) return false;
    if (g_token == 0 && !PassUntil(OnOpenTitle, 1500)) return false;
    if (token == 1) return g_token == 1;
    if (g_token == 1) {
        Click(400, 150);
        if (!PassUntil(OnTeamSelect, 200)) return false;
        Pass();
        PostInputMsg({kMsgMouseMove, 0, (intptr_t)((420u << 16) | 480u)});
        Pass();
        Click(480, 420);
        Click(580, 520);
        if (!PassUntil(OnTeamSetup, 200)) return false;
        Passes(20);
    }
    return g_token == token;
}

}  // namespace bench_game
