#!/bin/sh
# Re-makes every picture of the program (card pictures and top and bottom pictures at 1x and 2x,
# icons, the scalable icon among them) and the contact sheet docs/contact-sheet.png, from the
# drawings in assets/artwork and the Noto emoji vectors of the npm package @iconify-json/noto.
# Installs the Debian packages it needs first if they are missing (a compiler, cmake, qt6-base-dev,
# qt6-svg-dev, and npm unless an npm is there already). The npm package is installed into a cache
# folder outside the repository (LEMBER_NPM_CACHE, by default ~/.cache/lember/npm), at the version
# pinned here.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
# Node.js from elsewhere than Debian brings its own npm, which Debian's npm would conflict with.
npm_package=
command -v npm >/dev/null || npm_package=npm
# shellcheck disable=SC2086 # an empty npm_package adds nothing
"$root/tools/deps.sh" build-essential cmake qt6-base-dev qt6-svg-dev $npm_package
build=${PICTURE_MAKER_BUILD:-$(mktemp -d)}
emoji_package=@iconify-json/noto
emoji_version=1.2.9
cache=${LEMBER_NPM_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/lember/npm}
emoji_dir=$cache/node_modules/$emoji_package

installed=$(sed -n 's/^[[:space:]]*"version": "\(.*\)",$/\1/p' "$emoji_dir/package.json" 2>/dev/null || true)
if [ "$installed" != "$emoji_version" ]; then
    mkdir -p "$cache"
    npm install --prefix "$cache" --no-save --no-audit --no-fund --loglevel=error \
        "$emoji_package@$emoji_version"
fi

cmake -S "$root/tools/picture-maker" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 >/dev/null
QT_QPA_PLATFORM=offscreen "$build/picture-maker" "$root" "$emoji_dir"
echo "pictures written to $root/assets/pictures, icons to $root/assets/icons"
