#!/usr/bin/env bash
# Installs the Debian packages the trainer needs to build, run and test, when any is missing, or
# the packages named on the command line instead. Runs apt-get directly as root, through sudo
# otherwise.
# Usage: tools/deps.sh [package...]
set -euo pipefail

packages=("$@")
[ ${#packages[@]} -gt 0 ] || packages=(
    build-essential cmake pkg-config git
    qt6-base-dev libgl-dev libsdl2-dev
    fonts-liberation2 fonts-wine
    libgtest-dev libgmock-dev libbenchmark-dev
    clang clang-format libclang-rt-14-dev
    desktop-file-utils appstream
    xvfb libx11-dev libxdamage-dev libxtst-dev
)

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
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
