// What one frame of each kind of screen costs on the offscreen device, with its pixels made
// (drawn) and with them skipped as the headless runner skips them (undrawn). The game runs
// in-process from start-up, on the fake clock, walked to each screen by scripted input.
#include <benchmark/benchmark.h>

#include "bench/bench_game.h"

namespace {

using namespace bench_game;

void Frames(benchmark::State& state, int32_t token) {
    if (!Begin(token)) {
        state.SkipWithError("the game did not reach the screen (no OpenGL or no data set)");
        return;
    }
    g_device->SetPixelsOn(state.range(0) != 0);
    for (auto _ : state) Pass();
    // What was recorded is drawn, so the next benchmark starts from a drawn frame.
    g_device->SetPixelsOn(true);
}

void BM_TitleFrame(benchmark::State& state) { Frames(state, kTitleMenu); }
// Wall time: the raster threads' work counts.
BENCHMARK(BM_TitleFrame)->ArgName("pixels")->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_TeamSetupFrame(benchmark::State& state) { Frames(state, kTeamSetup); }
BENCHMARK(BM_TeamSetupFrame)->ArgName("pixels")->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
