// What one pass of the idle loop costs: a RunFrame call that finds no frame due, and the
// peek that precedes it.
#include <benchmark/benchmark.h>

#include "core/app.h"
#include "platform/clock.h"
#include "platform/gfx.h"
#include "platform/window.h"

namespace {

bool MakeDevice() {
    if (g_device) return true;
    SetHeadless(true);
    if (!CreateGameWindow("VRN", "Varnelia", 800, 600)) return false;
    g_device = CreateDevice();
    return g_device != nullptr;
}

void BM_IdleRunFrame(benchmark::State& state) {
    if (!MakeDevice()) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    UseFakeClock(100000);
    g_lastFrameMs = 100000.0f;  // never due: the clock stands still
    for (auto _ : state) {
        RunFrame();
        benchmark::DoNotOptimize(g_frameDue);
    }
}
BENCHMARK(BM_IdleRunFrame);

void BM_IdlePeekAndRunFrame(benchmark::State& state) {
    if (!MakeDevice()) {
        state.SkipWithError("no OpenGL device");
        return;
    }
    UseFakeClock(100000);
    g_lastFrameMs = 1e9f;
    Msg msg;
    for (auto _ : state) {
        if (!PeekMessageRemove(&msg)) RunFrame();
        benchmark::DoNotOptimize(msg);
    }
}
BENCHMARK(BM_IdlePeekAndRunFrame);

}  // namespace
