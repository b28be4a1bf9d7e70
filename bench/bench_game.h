// The game started in-process for the benchmarks, on the fake clock, and walked to a screen
// by scripted input along the tests' road. Every benchmark file shares the one game, and
// each benchmark begins with Begin(): the pacing as a fresh run has it, and the game brought
// to the benchmark's screen from wherever the one before left it.
#pragma once
#include <unistd.h>

#include <cstdint>

#include "core/app.h"
#include "core/tokens.h"
#include "frontend/title_menu.h"
#include "match/match_state.h"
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

inline void RightClick() {
    PostInputMsg({kMsgRButtonDown, 2, 0});
    Pass();
    PostInputMsg({kMsgRButtonUp, 0, 0});
    Pass();
}

inline void Key(uintptr_t vk, bool down) { PostInputMsg({down ? kMsgKeyDown : kMsgKeyUp, vk, 0}); }

inline void PressEnter() {
    Key(13, true);
    Pass();
    Key(13, false);
    Pass();
}

inline bool Settled(int32_t token) { return g_token == token && !g_fading; }
inline bool OnOpenTitle() { return Settled(kTitleMenu) && !g_titleIntro; }
inline bool OnTeamSelect() { return Settled(kTeamSelect); }
inline bool OnTeamSetup() { return Settled(kTeamSetup); }
inline bool InTheMatch() { return Settled(kMatch); }
// The match in open play: no save duel or keeper's catch holding it, no set piece waiting.
// The match benchmarks start from here (the match is rebuilt at a half's kick-off, never in
// the middle of a duel).
inline bool InOpenPlay() { return InTheMatch() && !g_duel.active && !g_duel.frozen && !g_restart.pending; }

// One pass of the match as the tests' human plays on without moving: C pressed again and
// again shoots whenever his player has the ball and kicks out what his keeper catches (the
// keeper waits for that press).
inline void PlayOn(int pass) {
    Key(67, pass % 30 == 0);
    Pass();
}

inline void LetGoOfKeys() {
    if (!g_keyDown[kKeyC]) return;
    Key(67, false);
    Pass();
}

// The pacing as a fresh run has it: the fake clock on, no frame owed and none held back (the
// last frame at the clock's reading, so the next pass runs one).
inline void ResetFramePacing() {
    UseFakeClock(TimeGetTime());
    g_lastFrameMs = TimeGetTime();
    g_frameDue = 0;
}

// From wherever the game stands to the open title menu, along the game's own roads: the
// logos run out, team select and team setup go back with the right button, and a match is
// played out to the end (the start button at half time, Enter on the pause, goal and result
// screens). False on a screen the benchmarks never visit.
inline bool BackToTitle() {
    for (int i = 0; i < 40000 && !OnOpenTitle(); ++i) {
        if (g_fading) {
            Pass();
            continue;
        }
        switch (g_token) {
        case kLogos:
        case kTitleMenu:
            Pass();
            break;
        case kMatch:
            PlayOn(i);
            break;
        case kTeamSelect:
            RightClick();
            break;
        case kTeamSetup:
            if (g_halfFlags.halfTime) Click(300, 35);
            else RightClick();
            break;
        case kPause:
        case kGoalScreen:
        case kResultScreen:
            PressEnter();
            break;
        default:
            return false;
        }
    }
    LetGoOfKeys();
    return OnOpenTitle();
}

// Back to open play from a goal (the computer scores now and then), a pause, a duel or a
// set piece: Enter on the goal and pause screens, the match played on.
inline bool BackToOpenPlay() {
    for (int i = 0; i < 2000 && !InOpenPlay(); ++i) {
        if (!g_fading && (g_token == kGoalScreen || g_token == kPause)) PressEnter();
        else PlayOn(i);
    }
    LetGoOfKeys();
    return InOpenPlay();
}

// The road of the tests from the open title: the exhibition item, team 3 against team 9, and
// on to team setup's start button and the match.
inline bool TitleToTeamSetup() {
    Click(400, 150);
    if (!PassUntil(OnTeamSelect, 200)) return false;
    Pass();
    PostInputMsg({kMsgMouseMove, 0, (intptr_t)((420u << 16) | 480u)});
    Pass();
    Click(480, 420);
    Click(580, 520);
    if (!PassUntil(OnTeamSetup, 200)) return false;
    Passes(20);
    return OnTeamSetup();
}

// The start of every benchmark: the game started, the pacing reset, and the game on `token`
// (the open title, team setup before a match, or the match in open play) whatever ran before.
// The walk makes no pixels, as the runner walks; the device makes them again at the end.
inline bool Begin(int32_t token) {
    if (!StartGame()) return false;
    ResetFramePacing();
    g_device->SetPixelsOn(false);
    bool there = false;
    if (token == kMatch && (g_token == kMatch || g_token == kGoalScreen || g_token == kPause)) {
        there = BackToOpenPlay();
    } else if (token == kTeamSetup && OnTeamSetup() && !g_halfFlags.halfTime) {
        there = true;
    } else if (token == kTitleMenu || token == kTeamSetup || token == kMatch) {
        there = BackToTitle();
        if (there && token != kTitleMenu) there = TitleToTeamSetup();
        if (there && token == kMatch) {
            Click(300, 35);
            there = PassUntil(InTheMatch, 300) && BackToOpenPlay();
        }
    }
    g_device->SetPixelsOn(true);
    return there;
}

}  // namespace bench_game
