#!/usr/bin/env bash
# Installs the Debian packages that are missing: with no argument those that building and running
# the trainer need; with --test also those its tests, benchmarks and checks need; otherwise the
# packages named on the command line. Runs apt-get directly as root, through sudo otherwise.
# Usage: tools/deps.sh [--test | package...]
set -euo pipefail

# file helps dpkg-shlibdeps list the Debian package's libraries (cpack -G DEB).
build_and_run=(
    build-essential cmake file
    qt6-base-dev libsdl2-dev zlib1g-dev libsndfile1-dev
    fonts-liberation2 fonts-wine
)
tests_and_checks=(
    git
    libgtest-dev libgmock-dev libbenchmark-dev qt6-svg-dev
    clang clang-format clang-tidy libclang-rt-14-dev llvm
    desktop-file-utils appstream adwaita-qt6
    xvfb libx11-dev libxdamage-dev libxtst-dev
    xdotool pulseaudio pulseaudio-utils
)

if [ $# -eq 0 ]; then
    packages=("${build_and_run[@]}")
elif [ "$1" = --test ]; then
    packages=("${build_and_run[@]}" "${tests_and_checks[@]}")
else
    packages=("$@")
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
# apt-get and dpkg print a few lines for every package they fetch and unpack; they are shown only
# when the installation fails, so that the output of a first build is the build's own.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { "${as_root[@]}" apt-get update -qq && "${as_root[@]}" apt-get install -y -qq \
    --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
    cat "$log" >&2
    echo "Installing ${missing[*]} failed" >&2
    exit 1
fi
echo "Installed ${missing[*]}: $(grep -c '^Setting up ' "$log" || true) packages with what they need"
