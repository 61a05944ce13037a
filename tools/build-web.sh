#!/usr/bin/env bash
# Builds the page on Debian: installs what is missing (apt-get, through sudo when not root),
# compiles zlib from Debian's source and the core to WebAssembly with emscripten, installs the
# page's npm packages into the build folder, type-checks and bundles the page, and assembles it
# as a static folder in build-web/dist. With --test it also runs the core's tests under Node and
# the page's tests in headless Chromium. Arguments after the build folder go to CMake. The last
# line printed is the folder's path.
# Usage: tools/build-web.sh [--test] [build folder [CMake options...]]
set -euo pipefail

run_tests=false
if [ "${1:-}" = "--test" ]; then
    run_tests=true
    shift
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-web}
[ $# -gt 0 ] && shift
mkdir -p "$build"
build=$(cd "$build" && pwd)

packages=(cmake make emscripten node-acorn fonts-liberation2 fonts-wine curl bzip2)
# Node may come from elsewhere than Debian, with its own npm; Debian's npm only when there is none.
command -v npm >/dev/null || packages+=(npm)
if $run_tests; then
    packages+=(googletest chromium)
fi
"$root/tools/deps.sh" "${packages[@]}"

# Debian's emscripten runs its JavaScript optimiser with Node, which finds acorn among Debian's
# Node packages only when told where they are.
export NODE_PATH=/usr/share/nodejs
# zlib, which reads the voices a person loads, compiled from Debian's source into the build folder.
"$root/tools/zlib-wasm.sh" "$build/zlib"
emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING="$($run_tests && echo ON || echo OFF)" \
    -DZLIB_LIBRARY="$build/zlib/lib/libz.a" -DZLIB_INCLUDE_DIR="$build/zlib/include" "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"
if $run_tests; then
    ctest --test-dir "$build" -j "$(nproc)" --output-on-failure
fi

# The npm packages, as the lock file pins them, live in the build folder, as does npm's cache.
npm_dir=$build/npm
mkdir -p "$npm_dir"
if ! cmp -s "$root/web/package-lock.json" "$npm_dir/package-lock.json" ||
    [ ! -d "$npm_dir/node_modules" ]; then
    cp "$root/web/package.json" "$root/web/package-lock.json" "$npm_dir/"
    (cd "$npm_dir" && npm ci --cache "$build/npm-cache" --no-audit --no-fund --loglevel=error)
fi

node "$root/web/tools/assemble.mjs" --root "$root" --build "$build" --npm "$npm_dir/node_modules" \
    --out "$build/dist"
if $run_tests; then
    NODE_PATH=$npm_dir/node_modules node "$root/web/tests/run.cjs" "$build/dist"
fi
echo "$build/dist"
