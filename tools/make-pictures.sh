#!/bin/sh
# Re-makes every picture of the program (card pictures, top and bottom pictures, icons, the
# scalable icon among them) and the contact sheet docs/contact-sheet.png, from the drawings in
# assets/artwork and the Noto Color Emoji font. Needs the Debian packages qt6-base-dev, qt6-svg-dev, cmake and
# fonts-noto-color-emoji.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PICTURE_MAKER_BUILD:-$(mktemp -d)}
emoji_version=$(dpkg-query -W -f '${Version}' fonts-noto-color-emoji)

cmake -S "$root/tools/picture-maker" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 >/dev/null
QT_QPA_PLATFORM=offscreen "$build/picture-maker" "$root" "$emoji_version"
echo "pictures written to $root/assets/pictures, icons to $root/assets/icons"
