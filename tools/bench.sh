#!/usr/bin/env bash
# Builds the trainer and its benchmarks in Release and runs them.
#   tools/bench.sh [startup|events|resize|sound]...   (all four when none is named)
#   BENCH_BUILD=folder  build folder (default build-bench)
#   STARTUP_RUNS=N      starts of each program in the start-up benchmark (default 15)
# startup: time to the first frame, peak memory and CPU of the trainer against a floor program,
#          on a private Xvfb display.
# events:  each user event on the real window, offscreen, repaint included.
# resize:  entering and leaving fullscreen and resizing on a 1920 x 1080 screen, offscreen.
# sound:   from a sound request to its first sample at the device.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/deps.sh
build=${BENCH_BUILD:-build-bench}
benchmarks=("$@")
[ ${#benchmarks[@]} -gt 0 ] || benchmarks=(startup events resize sound)

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target lember lember_startup_bench lember_startup_floor \
    lember_events_bench lember_resize_bench lember_sound_bench

for benchmark in "${benchmarks[@]}"; do
    echo "== $benchmark"
    case $benchmark in
    startup)
        "$build"/bench/startup/lember_startup_bench --runs "${STARTUP_RUNS:-15}" \
            "$build"/bin/lember "$build"/bench/startup/lember_startup_floor
        ;;
    events)
        QT_QPA_PLATFORM=offscreen "$build"/bin/lember_events_bench
        ;;
    resize)
        "$build"/bin/lember_resize_bench
        ;;
    sound)
        "$build"/bin/lember_sound_bench
        ;;
    *)
        echo "unknown benchmark: $benchmark (startup, events or sound)" >&2
        exit 2
        ;;
    esac
done
