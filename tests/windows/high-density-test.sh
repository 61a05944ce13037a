#!/bin/sh
# lember.exe on a desktop of 192 dpi (Wine's LogPixels), against the same program at 96 dpi: the
# window opens at twice its designed size, a click on the scaled letter button 1 shows its card,
# the client area scaled down by half is the 96 dpi one, with every control, text and picture in
# its place, and the card's picture has the detail of its double-size source, not a stretch of the
# single-size one.
# The program runs in copies of the tests' Wine prefix on an X server of this test's own.
# Usage: high-density-test.sh WINE_RUN LEMBER_EXE WINE_PREFIX WINESERVER DJPEG PICTURES_FOLDER
set -eu
wine_run=$(realpath "$1")
program=$(realpath "$2")
prefix=$(realpath "$3")
wineserver=$4
djpeg=$5
pictures=$(realpath "$6")
client_width=784
client_height=542
# Card 1's picture, 240 x 180, in the client area at 96 dpi: the card area's corner (395, 7) and
# the picture box's place in the card (64, 13).
picture_x=459
picture_y=20

. "$(dirname "$0")/private-wine.sh"
start_display 2048x1280
make_silent_home

mean_difference() { # a.pnm b.pnm
    pamarith -difference "$1" "$2" | pamsumm -mean -brief
}

# Starts the program at `dpi` in a fresh copy of the prefix, clicks letter 1 at that density and
# keeps the client area, once drawn, as $work/DPI.pnm.
client_at() { # dpi
    dpi=$1
    scale=$((dpi / 96))
    copy_prefix
    "$wine_run" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f \
        >/dev/null 2>&1 || fail "could not set the prefix's density to $dpi dpi"
    start_program "$dpi" "at $dpi dpi"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    menu=$((HEIGHT - scale * client_height))
    echo "at $dpi dpi the window is $WIDTH x $HEIGHT, its menu bar $menu px high"
    [ "$WIDTH" -eq $((scale * client_width)) ] && [ "$menu" -gt 0 ] ||
        fail "the window is $WIDTH x $HEIGHT at $dpi dpi"
    sleep 1
    xdotool mousemove --window "$window" $((scale * 54)) $((scale * 368 + menu)) click 1
    settled_shot "$window" "window-$dpi"
    pnmcut -left 0 -top "$menu" -width "$WIDTH" -height $((scale * client_height)) \
        "$work/window-$dpi.pnm" >"$work/$dpi.pnm"
    stop_program
}

client_at 96
client_at 192

difference=$(pamscale -reduce 2 "$work/192.pnm" 2>/dev/null | mean_difference "$work/96.pnm" -)
echo "192 dpi scaled down to 96 dpi: mean difference $difference of 255"
awk -v d="$difference" 'BEGIN { exit !(d < 7) }' ||
    fail "the window at 192 dpi scaled down differs from the one at 96 dpi by $difference"

"$djpeg" -pnm "$pictures/card01.jpg" >"$work/card.pnm"
"$djpeg" -pnm "$pictures/card01@2x.jpg" >"$work/card-2x.pnm"
pamscale 2 "$work/card.pnm" >"$work/card-stretched.pnm"
found=$(pnmcut -left "$picture_x" -top "$picture_y" -width 240 -height 180 "$work/96.pnm" |
    mean_difference "$work/card.pnm" -)
echo "card 1's picture at ($picture_x, $picture_y) at 96 dpi: mean difference $found from it"
awk -v d="$found" 'BEGIN { exit !(d < 3) }' || fail "card 1's picture not found at 96 dpi"

pnmcut -left $((2 * picture_x)) -top $((2 * picture_y)) -width 480 -height 360 "$work/192.pnm" \
    >"$work/shown.pnm"
from_double=$(mean_difference "$work/shown.pnm" "$work/card-2x.pnm")
from_stretch=$(mean_difference "$work/shown.pnm" "$work/card-stretched.pnm")
echo "card 1's picture at 192 dpi: mean difference $from_double from its 2x source," \
    "$from_stretch from the 1x picture stretched"
awk -v a="$from_double" -v b="$from_stretch" 'BEGIN { exit !(a < 3 && a < b / 2) }' ||
    fail "the picture at 192 dpi is not drawn from its 2x source"
