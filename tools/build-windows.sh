#!/usr/bin/env bash
# Builds the Windows program on Debian: installs what is missing (apt-get, through sudo when not
# root), cross-compiles lember.exe with MinGW-w64 and makes the portable zip and the installer in
# build-windows/dist/. With --test it also runs the Windows tests under Wine (ctest). Arguments
# after the build folder go to CMake.
# Usage: tools/build-windows.sh [--test] [build folder [CMake options...]]
set -euo pipefail

run_tests=false
if [ "${1:-}" = "--test" ]; then
    run_tests=true
    shift
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-windows}
[ $# -gt 0 ] && shift

packages=(
    cmake make g++-mingw-w64-x86-64-posix icoutils libjpeg-turbo-progs nsis
    fonts-liberation2 fonts-wine
)
if $run_tests; then
    packages+=(googletest wine64 xvfb xdotool x11-apps netpbm)
fi
"$root/tools/deps.sh" "${packages[@]}"

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" --toolchain "$root/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING="$($run_tests && echo ON || echo OFF)" \
    "${launcher[@]}" "$@"
cmake --build "$build" -j "$(nproc)"
cmake --build "$build" --target lember_dist
if $run_tests; then
    # Now and then Wine holds a test program for up to a minute around its start or end, whatever
    # the program does (about one start in two hundred here); a test that runs out of time for
    # that is run once more. A test that fails is not.
    ctest --test-dir "$build" -j "$(nproc)" --output-on-failure --repeat after-timeout:2
fi
echo "Made:"
ls -l "$build/dist"
