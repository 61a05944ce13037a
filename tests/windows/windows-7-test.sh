#!/bin/sh
# lember.exe on a Windows that reports itself as Windows 7 SP1: started under Wine once as it is
# set up (Windows 10) and once with the prefix set to Windows 7, the program says in its debug
# output which functions it took, the newer ones on Windows 10 and the fallbacks on Windows 7
# (the system's density and the frame of AdjustWindowRectEx), and its window showing the card of
# letter 1 is the same pixel for pixel, frame, menu bar and all, and so is its About box.
# The program runs in copies of the tests' Wine prefix on an X server of this test's own.
# Usage: windows-7-test.sh WINE_RUN LEMBER_EXE WINE_PREFIX WINESERVER
set -eu
wine_run=$(realpath "$1")
program=$(realpath "$2")
prefix=$(realpath "$3")
wineserver=$4

. "$(dirname "$0")/private-wine.sh"
start_display 1024x768
make_silent_home

# Starts the program in a fresh copy of the prefix set to report `version` (winecfg's name for
# it), presses letter 1 and keeps the window as $work/NAME.pnm and the About box as
# $work/NAME-about.pnm once drawn; its debug output goes to $work/wine-NAME.log.
screenshots_as() { # name version
    copy_prefix
    "$wine_run" winecfg -v "$2" >/dev/null 2>&1 || fail "winecfg could not set the prefix to $2"
    reported=$("$wine_run" cmd /c ver 2>/dev/null | tr -d '\r' | grep -o '[0-9.]*$' || true)
    echo "prefix set to $2: Windows reports $reported"
    # Wine shows what a program writes to the debug output among its warnings on exceptions.
    WINEDEBUG=-all,warn+seh start_program "$1" "as $2"
    sleep 1
    eval "$(xdotool getwindowgeometry --shell "$window")"
    menu=$((HEIGHT - 542))
    settled_shot "$window" "$1-start"
    # Letter 1 ("А а") shows its card; Wine drops the first click a new window gets now and
    # then, so it is clicked again until the window changes, up to three times.
    for _ in 1 2 3; do
        xdotool mousemove --window "$window" 54 $((menu + 368)) click 1
        settled_shot "$window" "$1"
        cmp -s "$work/$1-start.pnm" "$work/$1.pnm" || break
    done
    cmp -s "$work/$1-start.pnm" "$work/$1.pnm" && fail "letter 1 showed no card as $2"
    open_about "$menu" "as $2"
    settled_shot "$about" "$1-about"
    stop_program
}

# The line the program writes to the debug output as $work/wine-NAME.log has it.
functions_taken() { # name
    grep -o 'density from [A-Za-z]*, frame from [A-Za-z]*' "$work/wine-$1.log" | head -n 1
}

screenshots_as windows10 win10
screenshots_as windows7 win7
echo "Windows 10: $(functions_taken windows10)"
echo "Windows 7: $(functions_taken windows7)"
[ "$(functions_taken windows10)" = \
    "density from GetDpiForWindow, frame from AdjustWindowRectExForDpi" ] ||
    fail "as Windows 10 the program did not take the newer functions"
[ "$(functions_taken windows7)" = "density from GetDeviceCaps, frame from AdjustWindowRectEx" ] ||
    fail "as Windows 7 the program did not take its fallbacks"
for part in "" -about; do
    cmp -s "$work/windows10$part.pnm" "$work/windows7$part.pnm" ||
        fail "the window$part as Windows 7 is not drawn as on Windows 10"
done
echo "the window and its About box are the same pixel for pixel"
