#!/usr/bin/env bash
# Fuzzes the wave-file reader and the conversion behind it for a bounded time, with
# AddressSanitizer and UndefinedBehaviorSanitizer; fails on any finding.
#   tools/fuzz.sh [seconds]        (default 60)
# Builds with clang in its own folder (build-fuzz, or $LEMBER_FUZZ_BUILD). The corpus grows in
# <build>/fuzz-corpus from run to run; a crashing input is left in <build> as crash-*, and the
# sanitizers' reports name the source lines through llvm-symbolizer (Debian's llvm).
set -euo pipefail
cd "$(dirname "$0")/.."

tools/deps.sh clang libclang-rt-14-dev llvm

seconds=${1:-60}
build=${LEMBER_FUZZ_BUILD:-build-fuzz}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
    -DLEMBER_FUZZ=ON -DLEMBER_SANITIZE=ON -DLEMBER_WERROR=ON -DLEMBER_BUILD_BENCH=OFF
cmake --build "$build" -j "$(nproc)" --target lember_wave_fuzz lember_wave_seeds

seeds="$build/fuzz-seeds"
corpus="$build/fuzz-corpus"
rm -rf "$seeds"
mkdir -p "$seeds" "$corpus"
"$build/bin/lember_wave_seeds" "$seeds"
if compgen -G "assets/sounds/*.wav" >/dev/null; then
    cp assets/sounds/*.wav "$seeds/"
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
"$build/bin/lember_wave_fuzz" -max_total_time="$seconds" -max_len=131072 -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$build/" "$corpus" "$seeds"
