#!/bin/sh
# lember.exe keeps its own light look whatever the desktop's colour scheme: started under Wine
# once with the prefix's default scheme and once with a dark, high-contrast one (white window
# text, dark button faces, bevels and menus), its client area showing the card of letter 1 is
# the same pixel for pixel: the ground, the bevels, the title and the card's texts, and so is the
# About box's, with its grey ground and its texts in the window's own ink. The menu bar,
# which the system draws, shows that the dark scheme was in force.
# The program runs in copies of the tests' Wine prefix on an X server of this test's own.
# Usage: colour-scheme-test.sh WINE_RUN LEMBER_EXE WINE_PREFIX WINESERVER
set -eu
wine_run=$(realpath "$1")
program=$(realpath "$2")
prefix=$(realpath "$3")
wineserver=$4
client_width=784
client_height=542
about_width=331
about_height=256

. "$(dirname "$0")/private-wine.sh"
start_display 1024x768
# Whatever the letter plays goes nowhere.
make_silent_home

# Starts the program in a fresh copy of the prefix, with the colours `name=R G B` given (the
# scheme's entries under HKCU\Control Panel\Colors), presses letter 1 and keeps the client area,
# once drawn, as $work/NAME-client.pnm, its menu bar as $work/NAME-menu.pnm and the About box's
# client area as $work/NAME-about-client.pnm.
screenshot_under() { # name [colour=value...]
    name=$1
    shift
    copy_prefix
    for entry in "$@"; do
        "$wine_run" reg add 'HKCU\Control Panel\Colors' /v "${entry%%=*}" /d "${entry#*=}" /f \
            >/dev/null 2>&1 || fail "could not set ${entry%%=*} in the prefix"
    done
    start_program "$name" "under the $name scheme"
    eval "$(xdotool getwindowgeometry --shell "$window")"
    menu=$((HEIGHT - client_height))
    [ "$WIDTH" -eq "$client_width" ] && [ "$menu" -gt 0 ] ||
        fail "the window is $WIDTH x $HEIGHT under the $name scheme"
    sleep 1
    xdotool mousemove --window "$window" 54 $((368 + menu)) click 1 # letter 1, "А а"
    settled_shot "$window" "$name"
    pnmcut -left 0 -top "$menu" -width "$client_width" -height "$client_height" \
        "$work/$name.pnm" >"$work/$name-client.pnm"
    pnmcut -left 0 -top 0 -width "$client_width" -height "$menu" "$work/$name.pnm" \
        >"$work/$name-menu.pnm"
    open_about "$menu" "under the $name scheme"
    settled_shot "$about" "$name-about"
    # The About box's client area lies at the bottom of its window, inside the frame Wine draws.
    eval "$(xdotool getwindowgeometry --shell "$about")"
    frame=$(((WIDTH - about_width) / 2))
    pnmcut -left "$frame" -top $((HEIGHT - about_height - frame)) -width "$about_width" \
        -height "$about_height" "$work/$name-about.pnm" >"$work/$name-about-client.pnm"
    stop_program
}

screenshot_under default
screenshot_under dark "WindowText=255 255 255" "ButtonText=255 255 255" "GrayText=0 255 0" \
    "ButtonFace=0 0 0" "ButtonHilight=255 255 0" "ButtonLight=0 128 128" \
    "ButtonShadow=0 0 128" "ButtonDkShadow=128 0 0" "ActiveBorder=0 0 0" "Window=0 0 0" \
    "Menu=0 0 0" "MenuBar=0 0 0" "MenuText=255 255 255"

cmp -s "$work/default-menu.pnm" "$work/dark-menu.pnm" &&
    fail "the menu bar is the same under both schemes: the dark scheme was not in force"
for part in client about-client; do
    difference=$(pamarith -difference "$work/default-$part.pnm" "$work/dark-$part.pnm" |
        pamsumm -max -brief)
    echo "$part under the dark scheme against the default one: largest difference $difference of 255"
    [ "$difference" -eq 0 ] || fail "the $part's own drawing follows the desktop's colour scheme"
done
