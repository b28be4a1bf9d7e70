// What one pass of the idle loop costs: a RunFrame call that finds no frame due, and the
// peek that precedes it, on whatever screen the game stands.
#include <benchmark/benchmark.h>

#include "bench/bench_game.h"

namespace {

using namespace bench_game;

// RunFrame alone never moves the fake clock: with the last frame at its reading, none is due.
void BM_IdleRunFrame(benchmark::State& state) {
    if (!StartGame()) {
        state.SkipWithError("no OpenGL device or no data set");
        return;
    }
    ResetFramePacing();
    const uint64_t frames = g_framesRun;
    for (auto _ : state) {
        RunFrame();
        benchmark::DoNotOptimize(g_frameDue);
    }
    if (g_framesRun != frames) state.SkipWithError("a frame came due: this timed frames, not idle passes");
}
BENCHMARK(BM_IdleRunFrame);

// Each empty peek moves the fake clock on 25 ms, as the runner's does, where the real clock
// would have moved on a fraction of a millisecond: the last frame follows the clock, so that
// no frame comes due.
void BM_IdlePeekAndRunFrame(benchmark::State& state) {
    if (!StartGame()) {
        state.SkipWithError("no OpenGL device or no data set");
        return;
    }
    ResetFramePacing();
    const uint64_t frames = g_framesRun;
    Msg msg;
    for (auto _ : state) {
        if (!PeekMessageRemove(&msg)) {
            g_lastFrameMs = TimeGetTime();
            RunFrame();
        }
        benchmark::DoNotOptimize(msg);
    }
    if (g_framesRun != frames) state.SkipWithError("a frame came due: this timed frames, not idle passes");
}
BENCHMARK(BM_IdlePeekAndRunFrame);

}  // namespace
