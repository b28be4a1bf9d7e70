// What one frame of the running match costs on the offscreen device, drawn (pixels made)
// and undrawn (pixels skipped as the headless runner skips them): team 3 against team 9
// at the kick-off, the stadium, the twelve figures and the ball on screen.
#include <benchmark/benchmark.h>

#include "bench/bench_game.h"
#include "core/tokens.h"
#include "match/match_state.h"

namespace {

using namespace bench_game;

bool InTheMatch() { return g_token == kMatch && !g_fading; }

// Back from a goal (the computer scores now and then): Enter on the goal screen, then the
// kick-off.
bool BackToTheMatch() {
    for (int i = 0; i < 600 && !InTheMatch(); ++i) {
        if (g_token == kGoalScreen && !g_fading) {
            PostInputMsg({kMsgKeyDown, 13, 0});
            Pass();
            PostInputMsg({kMsgKeyUp, 13, 0});
        }
        Pass();
    }
    return InTheMatch();
}

// From team setup's start button into the first half.
bool WalkToMatch() {
    if (g_token == kMatch || g_token == kGoalScreen) return BackToTheMatch();
    if (!WalkTo(kTeamSetup)) return false;
    Click(300, 35);
    return PassUntil(InTheMatch, 300);
}

void BM_MatchFrame(benchmark::State& state) {
    if (!WalkToMatch()) {
        state.SkipWithError("the game did not reach the match (no OpenGL or no data set)");
        return;
    }
    g_device->SetPixelsOn(state.range(0) != 0);
    for (auto _ : state) {
        // Keep the clock away from half time, which would leave the match.
        if (g_clock.minutes >= 40) g_clock.minutes = 0;
        if (!InTheMatch()) {
            state.PauseTiming();
            const bool back = BackToTheMatch();
            state.ResumeTiming();
            if (!back) {
                state.SkipWithError("the match did not come back after a goal or a restart");
                break;
            }
        }
        Pass();
    }
    g_device->SetPixelsOn(true);
}
BENCHMARK(BM_MatchFrame)->ArgName("pixels")->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
