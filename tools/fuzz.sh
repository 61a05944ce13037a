#!/usr/bin/env bash
# Fuzzes the wave-file reader (and the conversion behind it) and the zip reader a shared voice
# goes through, each for a bounded time, with AddressSanitizer and UndefinedBehaviorSanitizer;
# fails on any finding.
#   tools/fuzz.sh [seconds]        (each reader; default 60)
# Builds with clang in its own folder (build-fuzz, or $LEMBER_FUZZ_BUILD). The corpora grow in
# <build>/fuzz-corpus and <build>/zip-fuzz-corpus from run to run; a crashing input is left in
# <build> as crash-*, and the sanitizers' reports name the source lines through llvm-symbolizer
# (Debian's llvm).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/deps.sh clang libclang-rt-14-dev llvm

seconds=${1:-60}
build=${LEMBER_FUZZ_BUILD:-build-fuzz}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
    -DLEMBER_FUZZ=ON -DLEMBER_SANITIZE=ON -DLEMBER_WERROR=ON -DLEMBER_BUILD_BENCH=OFF
cmake --build "$build" -j "$(nproc)" --target lember_wave_fuzz lember_wave_seeds lember_zip_fuzz \
    lember_zip_seeds

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# fuzz <target> <seed writer> <corpus name> [extra seed files...]
fuzz() {
    local target=$1 writer=$2 name=$3
    shift 3
    local seeds="$build/$name-seeds" corpus="$build/$name-corpus"
    rm -rf "$seeds"
    mkdir -p "$seeds" "$corpus"
    "$build/bin/$writer" "$seeds"
    [ $# -eq 0 ] || cp "$@" "$seeds/"
    "$build/bin/$target" -max_total_time="$seconds" -max_len=131072 -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/" "$corpus" "$seeds"
}

sounds=()
if compgen -G "assets/sounds/*.wav" >/dev/null; then
    sounds=(assets/sounds/*.wav)
fi
fuzz lember_wave_fuzz lember_wave_seeds fuzz "${sounds[@]}"
fuzz lember_zip_fuzz lember_zip_seeds zip-fuzz
