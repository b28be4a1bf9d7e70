// What one frame of the running match costs on the offscreen device, drawn (pixels made)
// and undrawn (pixels skipped as the headless runner skips them): team 3 against team 9
// at the kick-off, the stadium, the twelve figures and the ball on screen.
#include <benchmark/benchmark.h>

#include "bench/bench_game.h"
#include "core/tokens.h"
#include "match/match_state.h"

namespace {

using namespace bench_game;

void BM_MatchFrame(benchmark::State& state) {
    if (!Begin(kMatch)) {
        state.SkipWithError("the game did not reach the match (no OpenGL or no data set)");
        return;
    }
    g_device->SetPixelsOn(state.range(0) != 0);
    for (auto _ : state) {
        // Keep the clock away from half time, which would leave the match.
        if (g_clock.minutes >= 40) g_clock.minutes = 0;
        if (!InTheMatch()) {
            state.PauseTiming();
            const bool back = BackToOpenPlay();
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
