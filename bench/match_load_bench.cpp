// What building a match costs on the offscreen device: the teardown and LoadMatch with its
// thirteen loading frames, as a second half does it (the ball, boards and nets already
// made), for team 3 against team 9 on the generated data set.
#include <benchmark/benchmark.h>

#include "bench/bench_game.h"
#include "core/tokens.h"
#include "match/match_load.h"

namespace {

using namespace bench_game;

void BM_LoadMatch(benchmark::State& state) {
    if (!Begin(kMatch)) {
        state.SkipWithError("the game did not reach the match (no OpenGL or no data set)");
        return;
    }
    g_device->SetPixelsOn(state.range(0) != 0);
    // The match stays loaded afterwards, for whatever runs next.
    for (auto _ : state) {
        UnloadMatchAssets();
        LoadMatch();
    }
    g_device->SetPixelsOn(true);
}
// Wall time: the raster threads' work counts.
BENCHMARK(BM_LoadMatch)->ArgName("pixels")->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
