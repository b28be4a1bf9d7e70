// Memory over a long session: exhibitions played back to back in one game, each from the
// title menu through both halves and the result screen to the title again, as a player plays
// on (the left button held on the pitch, C held, Enter on the goal and result screens, the
// start button at half time). The process's peak resident memory is reported after 1, 10
// and 100 exhibitions, with the pages the texts take at the end.
//
// Run it alone, so that no other benchmark's memory counts in the peak:
//   SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy build/varnelia_bench --benchmark_filter=ExhibitionSoak/exhibitions:100
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/bench_game.h"
#include "core/tokens.h"
#include "frontend/team_select.h"
#include "tests/test_globals.h"

namespace {

using namespace bench_game;

// Megabytes of a "/proc/self/status" line (VmHWM: the peak resident size; VmRSS: now).
double StatusMb(const char* field) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1.0;
    char line[256];
    long kb = -1;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') kb = std::atol(line + n + 1);
    std::fclose(f);
    return (double)kb / 1024.0;
}

void Key(uint32_t message, uint32_t vk) { PostInputMsg({message, vk, 0}); }

void Press(uint32_t vk) {
    Key(kMsgKeyDown, vk);
    Pass();
    Key(kMsgKeyUp, vk);
    Pass();
}

void Mouse(int x, int y) { PostInputMsg({kMsgMouseMove, 0, (intptr_t)(((uint32_t)y << 16) | (uint32_t)x)}); }

bool OnTitle() { return g_token == kTitleMenu; }

// Team 3 against team 9 from the open title menu, into team setup.
bool ToTeamSetup() {
    if (!PassUntil(OnOpenTitle, 2000)) return false;
    Mouse(400, 150);
    Passes(2);
    Click(400, 150);
    if (!PassUntil(OnTeamSelect, 200)) return false;
    // A pick that a frame did not take is made again.
    for (int tries = 0; tries < 20 && OnTeamSelect(); ++tries) {
        const bool first = g_pickingFirstTeam != 0;
        Mouse(first ? 480 : 580, first ? 420 : 520);
        Passes(2);
        Click(first ? 480 : 580, first ? 420 : 520);
    }
    return PassUntil(OnTeamSetup, 200);
}

// Plays on until the match has led back to the title menu: in the match thirty frames at a
// time with the left button held a little right of the centre and C held; Enter on the goal
// and result screens; in team setup (before each half) its start button.
bool PlayToTheTitle() {
    const uint8_t& swapPending = Global<uint8_t>("g_swapPending");
    const uint64_t end = g_framesRun + 40000;  // a whole exhibition takes about 17,600 frames
    while (!OnTitle() && g_framesRun < end) {
        if (g_fading) {
            Pass();
        } else if (g_token == kMatch) {
            Mouse(470, 300);
            PostInputMsg({kMsgLButtonDown, 1, 0});
            Key(kMsgKeyDown, kVkC);
            for (int i = 0; i < 30 && g_token == kMatch; ++i) Pass();
            PostInputMsg({kMsgLButtonUp, 0, 0});
            Key(kMsgKeyUp, kVkC);
            Pass();
        } else if (g_token == kTeamSetup) {
            // A row the held button marked on the way in is swapped back first (Enter).
            if (swapPending) Press(kVkReturn);
            Click(300, 35);
            Pass();
        } else {
            Press(kVkReturn);
        }
    }
    return OnTitle();
}

void BM_ExhibitionSoak(benchmark::State& state) {
    if (!Begin(kTitleMenu)) {
        state.SkipWithError("the game did not reach the title menu (no OpenGL or no data set)");
        return;
    }
    // As the headless runner plays: pixels only for the frames a screenshot reads.
    g_device->SetPixelsOn(false);
    const int total = (int)state.range(0);
    std::fprintf(stderr, "at the title menu: peak %.1f MB\n", StatusMb("VmHWM"));
    for (auto _ : state) {
        for (int played = 1; played <= total; ++played) {
            if (!ToTeamSetup() || !PlayToTheTitle()) {
                state.SkipWithError("an exhibition did not lead back to the title menu");
                break;
            }
            if (played == 1 || played == 10 || played == 100 || played == total) {
                const double peak = StatusMb("VmHWM");
                char name[32];
                std::snprintf(name, sizeof name, "peak_MB_after_%d", played);
                state.counters[name] = peak;
                std::fprintf(stderr, "after %d exhibitions: peak %.1f MB, resident now %.1f MB\n", played, peak,
                             StatusMb("VmRSS"));
            }
        }
    }
    state.counters["text_pages"] = g_device->QuadPageCount();
    g_device->SetPixelsOn(true);
}
// Two exhibitions are what the suite's one run of every benchmark plays; the hundred are the
// measure (a minute and more, far longer under the sanitizers).
BENCHMARK(BM_ExhibitionSoak)->ArgName("exhibitions")->Arg(2)->Arg(100)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
