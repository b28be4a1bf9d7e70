#!/usr/bin/env bash
# Prints the figures of the README's "Speed": the machine and its load, the frame and load
# benchmarks (medians of five runs), and the runner playing the tests' whole exhibition.
#   bench/speed.sh [BUILD_DIR]     (default build/, built by ./test or ./play)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
for f in varnelia_bench varnelia-headless; do
    [ -x "$build/$f" ] || { echo "bench/speed.sh: no $build/$f (build first)" >&2; exit 1; }
done

cpu=$(grep -m1 '^model name' /proc/cpuinfo | sed 's/^[^:]*: *//')
echo "machine: ${cpu:-unknown processor}, $(nproc --all) cores online, $(env -u OMP_NUM_THREADS -u OMP_THREAD_LIMIT nproc) this process may use," \
     "$(awk '/MemTotal/ {printf "%.0f GB", $2 / 1048576}' /proc/meminfo)"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"

# Benchmarks: the frame of the running match and of the title, drawn and undrawn, and the
# loading of a match; wall time (the raster threads' work counts) and the game thread's CPU.
"$build/varnelia_bench" --benchmark_filter='BM_(MatchFrame|TitleFrame|LoadMatch)' \
    --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null |
    awk '/_median/ && !/ERROR/ {
        name = $1; sub(/\/real_time_median$/, "", name); sub(/_median$/, "", name)
        printf "%-28s %8s %-2s wall %8s %-2s game thread\n", name, $2, $3, $4, $5
    }
    /ERROR OCCURRED/ { print; failed = 1 }
    END { exit failed }'

# The runner plays the whole exhibition of the tests (tests/match_road_test.cpp): team 3
# against team 9 from start-up through both halves, the result screen and back to the menus.
script=$(mktemp)
trap 'rm -f "$script"' EXIT
{
    printf '%s\n' "until g_token == 1 max 1200" "until g_titleIntro == 0 max 300" "until g_fading == 0 max 100" \
        "click 400 150" "until g_token == 2 max 100" "until g_fading == 0 max 100" "frames 1" \
        "mouse 480 420" "frames 1" "click 480 420" "click 580 520" "until g_token == 3 max 100" \
        "until g_fading == 0 max 100" "frames 1" "click 300 35" "until g_token == 10 max 100" \
        "until g_fading == 0 max 100"
    for _ in $(seq 900); do
        printf '%s\n' "mouse 470 300" "ldown" "keydown 67" "frames 30" "lup" "keyup 67" "press 13" "press 79"
    done
    printf '%s\n' "print g_framesRun" "stats"
} >"$script"
start=$(date +%s%N)
out=$(cd "$build" && ./varnelia-headless --seed 1 --script "$script")
end=$(date +%s%N)
frames=$(sed -n 's/^g_framesRun=//p' <<<"$out")
cpu_ms=$(sed -n 's/.* cpu_ms=\([0-9]*\).*/\1/p' <<<"$out")
awk -v f="$frames" -v ns="$((end - start))" -v cpu="$cpu_ms" 'BEGIN {
    s = ns / 1e9
    printf "whole exhibition (runner):   %d frames in %.2f s wall, %.2f s CPU: %.0f times real time\n",
           f, s, cpu / 1000, f * 25 / 1000 / s
}'
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
