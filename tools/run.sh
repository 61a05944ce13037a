#!/usr/bin/env bash
# Builds the trainer and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target lember -j "$(nproc)"
exec build/bin/lember
