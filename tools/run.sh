#!/usr/bin/env bash
# Builds the trainer and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
if ! cmake --build build --target help | grep -qw lember; then
    echo "The trainer's window is not built yet: only the letter table and the trainer exist."
    echo "Run tools/test.sh to build them and run their tests."
    exit 0
fi
cmake --build build --target lember -j "$(nproc)"
exec build/bin/lember
