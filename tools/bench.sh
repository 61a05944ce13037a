#!/usr/bin/env bash
# Builds the trainer and its benchmarks in Release and runs them.
#   tools/bench.sh [startup|events|resize|sound|windows|web]...   (the first four when none is named)
#   BENCH_BUILD=folder  build folder (default build-bench)
#   STARTUP_RUNS=N      starts of each program in the start-up benchmark (default 15)
# startup: time to the first frame, peak memory and CPU of the trainer against a floor program,
#          on a private Xvfb display.
# events:  each user event on the real window, offscreen, repaint included.
# resize:  entering and leaving fullscreen and resizing on a 1920 x 1080 screen, offscreen.
# sound:   from a sound request to its first sample at the device, processing a take, and from
#          a press of "record" to the first captured frame.
# windows: lember.exe under Wine against a minimal Win32 window of the same shape built with the
#          same toolchain, and against that window with lember.exe's manifest (common controls 6
#          and visual styles), by the start-up harness, and the size of lember.exe as shipped (needs
#          what tools/build-windows.sh --test installs; BENCH_WINDOWS_BUILD=folder, default
#          build-bench-windows).
# web:     the page (tools/build-web.sh) against a floor page in headless Chromium on its phone
#          profile: first paint, bytes before it, repeat visit, tap to card, tap to sound, on the
#          first visit and a few seconds into the repeat one (RUNS=N visits each, default 5).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/deps.sh --test
build=${BENCH_BUILD:-build-bench}
benchmarks=("$@")
[ ${#benchmarks[@]} -gt 0 ] || benchmarks=(startup events resize sound)

native=false
for benchmark in "${benchmarks[@]}"; do
    [ "$benchmark" = web ] || native=true
done
if $native; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$build" -j "$(nproc)" --target lember lember_startup_bench lember_startup_floor \
        lember_events_bench lember_resize_bench lember_sound_bench
fi

# Starts both Windows programs under Wine in a prefix of the benchmark's own, served by one Wine
# server for the whole run so that no start pays for the server's.
windows_startup() {
    local wbuild=${BENCH_WINDOWS_BUILD:-build-bench-windows}
    local wine=/usr/lib/wine/wine64 wineserver=/usr/lib/wine/wineserver
    if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null || [ ! -x "$wine" ]; then
        echo "MinGW-w64 or Wine missing: run tools/build-windows.sh --test first" >&2
        return 1
    fi
    cmake -S . -B "$wbuild" --toolchain cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_TESTING=OFF >/dev/null
    cmake --build "$wbuild" -j "$(nproc)" --target lember lember_startup_floor \
        lember_startup_floor_styled lember_windows_data
    local prefix
    prefix=$(realpath "$wbuild")/bench-prefix
    export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    [ -f "$prefix/system.reg" ] || { "$wine" wineboot -i >/dev/null 2>&1; "$wineserver" -w; }
    local exe
    for exe in "$wbuild/bin/lember.exe" "$wbuild/bench/windows/lember_startup_floor.exe" \
        "$wbuild/bench/windows/lember_startup_floor_styled.exe"; do
        printf '#!/bin/sh\nexec %s %s\n' "$wine" "$(realpath "$exe")" >"${exe%.exe}.run"
        chmod +x "${exe%.exe}.run"
    done
    # The 32-bit program in the same rounds, under Wine's 32-bit loader in the same prefix, where
    # this machine runs 32-bit code at all.
    local also=()
    if /usr/lib/wine/wine --version >/dev/null 2>&1; then
        cmake -S . -B "$wbuild/x86" --toolchain cmake/mingw-w64-i686.cmake \
            -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
        cmake --build "$wbuild/x86" -j "$(nproc)" --target lember lember_windows_data
        printf '#!/bin/sh\nexec %s %s\n' /usr/lib/wine/wine \
            "$(realpath "$wbuild/x86/bin/lember.exe")" >"$wbuild/x86/bin/lember.run"
        chmod +x "$wbuild/x86/bin/lember.run"
        also=(--also x86 "$wbuild/x86/bin/lember.run")
    else
        echo "The 32-bit lember.exe is not timed: Wine's 32-bit loader does not run here"
    fi
    "$wineserver" -p
    # The first frame is the window drawn whole: under Wine the menu bar reaches the X window as
    # it is mapped, before the program's first paint.
    "$build"/bench/startup/lember_startup_bench --runs "${STARTUP_RUNS:-15}" --no-sound \
        --whole-window "${also[@]}" "$wbuild/bin/lember.run" \
        "$wbuild/bench/windows/lember_startup_floor.run" \
        "$wbuild/bench/windows/lember_startup_floor_styled.run" || true
    "$wineserver" -k
    # Sizes as shipped: stripped, as the zip and the installer hold lember.exe.
    x86_64-w64-mingw32-strip -o "$wbuild/lember-stripped.exe" "$wbuild/bin/lember.exe"
    x86_64-w64-mingw32-strip -o "$wbuild/floor-stripped.exe" \
        "$wbuild/bench/windows/lember_startup_floor.exe"
    echo "Executable size, stripped: lember.exe $(stat -c %s "$wbuild/lember-stripped.exe")" \
        "bytes, floor $(stat -c %s "$wbuild/floor-stripped.exe") bytes"
}

for benchmark in "${benchmarks[@]}"; do
    echo "== $benchmark"
    case $benchmark in
    startup)
        # ALSA's null device stands in for a sound card, so the device's opening is timed on a
        # machine without one as well.
        "$build"/bench/startup/lember_startup_bench --runs "${STARTUP_RUNS:-15}" --alsa-null \
            "$build"/bin/lember "$build"/bench/startup/lember_startup_floor
        ;;
    events)
        QT_QPA_PLATFORM=offscreen "$build"/bin/lember_events_bench
        ;;
    resize)
        "$build"/bin/lember_resize_bench
        ;;
    sound)
        "$build"/bin/lember_sound_bench --benchmark_filter=-pressToFirstFrame
        # Press to first captured frame, from a PulseAudio server of the benchmark's own whose
        # default input is a null sink's monitor, then from SDL's disk driver reading silence.
        sh -c '. tests/support/private-pulse.sh; trap pulse_stop EXIT; pulse_start "$1"
               "$2" --benchmark_filter=pressToFirstFrame' capture "$(realpath "$build")/bench-pulse" \
            "$build"/bin/lember_sound_bench
        SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILEIN=/dev/zero "$build"/bin/lember_sound_bench \
            --benchmark_filter=pressToFirstFrame
        ;;
    windows)
        windows_startup
        ;;
    web)
        tools/deps.sh chromium
        dist=$(tools/build-web.sh | tail -n 1)
        NODE_PATH=$(dirname "$dist")/npm/node_modules node web/bench/bench.cjs "$dist"
        ;;
    *)
        echo "unknown benchmark: $benchmark (startup, events, resize, sound, windows or web)" >&2
        exit 2
        ;;
    esac
done
