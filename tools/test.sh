#!/usr/bin/env bash
# Builds everything and runs every test.
#   tools/test.sh [build-folder [extra CMake arguments...]]
set -euo pipefail
cd "$(dirname "$0")/.."

tools/deps.sh --test
build=${1:-build}
shift || true
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
