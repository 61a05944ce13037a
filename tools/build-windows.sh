#!/usr/bin/env bash
# Builds the Windows program on Debian: installs what is missing (apt-get, through sudo when not
# root), cross-compiles lember.exe with MinGW-w64 for 32-bit Windows (in x86/ inside the build
# folder) and for 64-bit Windows, and makes in build-windows/dist/ the portable zip of each and
# the installer that carries both. With --test it also runs the Windows tests of both under Wine,
# in one ctest. Arguments after the build folder go to CMake, for both builds.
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
build_x86=$build/x86

packages=(
    cmake make g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix libz-mingw-w64-dev icoutils
    libjpeg-turbo-progs nsis fonts-liberation2 fonts-wine
)
if $run_tests; then
    # The 32-bit program runs under Wine's 32-bit loader, an i386 package.
    packages+=(googletest wine64 wine32:i386 xvfb xdotool x11-apps netpbm pulseaudio
        pulseaudio-utils sox)
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        as_root=()
        [ "$(id -u)" -eq 0 ] || as_root=(sudo)
        "${as_root[@]}" dpkg --add-architecture i386
    fi
fi
"$root/tools/deps.sh" "${packages[@]}"

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
testing=$($run_tests && echo ON || echo OFF)
cmake -S "$root" -B "$build_x86" --toolchain "$root/cmake/mingw-w64-i686.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING="$testing" "${launcher[@]}" "$@"
cmake --build "$build_x86" -j "$(nproc)"
cmake --build "$build_x86" --target lember_dist
cmake -S "$root" -B "$build" --toolchain "$root/cmake/mingw-w64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING="$testing" -DLEMBER_X86_BUILD="$build_x86" \
    "${launcher[@]}" "$@"
cmake --build "$build" -j "$(nproc)"
cmake --build "$build" --target lember_dist
cp "$build_x86"/dist/*.zip "$build/dist/"
if $run_tests; then
    # Now and then Wine holds a test program for up to a minute around its start or end, whatever
    # the program does (about one start in two hundred here); a test that runs out of time for
    # that is run once more. A test that fails is not.
    ctest --test-dir "$build" -j "$(nproc)" --output-on-failure --repeat after-timeout:2
fi
echo "Made:"
ls -l "$build/dist"
