#!/bin/sh
# Installs the program with its installer, silently (/S) and without administrator rights, into
# a copy of the tests' Wine prefix, checks the installed files and the Start-menu entry, starts
# the installed copy on a private X server and checks that a letter button plays its own sound
# from the installed sounds folder, then uninstalls it silently and checks that nothing of it is
# left: no file, no shortcut, no registry key. The lember.exe installed is the one for the
# prefix's Windows (64-bit or 32-bit), byte for byte.
# Usage: installer-test.sh WINE_RUN INSTALLER WINE_PREFIX WINESERVER APP_ID EXPECTED_LEMBER_EXE
set -eu
wine_run=$(realpath "$1")
installer=$(realpath "$2")
prefix=$(realpath "$3")
wineserver=$4
app_id=$5
expected_program=$(realpath "$6")

. "$(dirname "$0")/private-wine.sh"
copy_prefix
WINEPREFIX="$work/prefix"
export WINEPREFIX
user_dir=$(find "$work/prefix/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n 1)
installed="$user_dir/AppData/Local/Programs/$app_id"
shortcut="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Лэмбэр.lnk"

"$wine_run" "$installer" /S || fail "the installer ended with exit code $?"
"$wineserver" -w
for file in lember.exe uninstall.exe LICENSE.txt sounds/1z1.wav sounds/1z60.wav sounds/1Error.wav \
            sounds/1Error2.wav fonts/LiberationSerif-Bold.ttf fonts/tahoma.ttf fonts/tahomabd.ttf; do
    [ -f "$installed/$file" ] || fail "$file was not installed"
done
cmp -s "$installed/lember.exe" "$expected_program" ||
    fail "the lember.exe installed is not $expected_program"
[ -f "$shortcut" ] || fail "no Start-menu entry"
grep -q "$app_id" "$work/prefix/user.reg" || fail "no uninstall entry in the registry"
grep -q "$app_id" "$work/prefix/system.reg" && fail "the per-user install wrote to the machine's registry"

# The installed copy, started from an empty folder as a user's shortcut may, finds its sounds
# beside itself: letter 1's sound (0.57 s) plays, not the alert (0.23 s). What it plays is what
# Wine's ALSA driver writes into a file through ALSA's file plugin.
start_display 1024x768
mkdir "$work/start" "$work/home"
cat >"$work/home/.asoundrc" <<EOF
pcm.!default {
    type file
    slave.pcm "null"
    file "$work/played.raw"
    format "raw"
}
EOF
windows_installed='C:\users\'"$(basename "$user_dir")"'\AppData\Local\Programs\'"$app_id"
(cd "$work/start" && HOME="$work/home" PULSE_SERVER="unix:$work/no-sound-server" \
    exec "$wine_run" "$windows_installed"'\lember.exe') >"$work/wine.log" 2>&1 &
window=$(timeout 120 xdotool search --sync --onlyvisible --name '^Лэмбэр$' | head -n 1)
[ -n "$window" ] || fail "the installed copy showed no window"
eval "$(xdotool getwindowgeometry --shell "$window")"
menu=$((HEIGHT - 542))
sleep 1
sounding_frames() {
    od -An -v -t d2 -w4 "$work/played.raw" 2>/dev/null | awk '$1 != 0 || $2 != 0' | wc -l
}
heard=0
# Wine drops the first click a new window gets: tried up to three times, each click on its own.
for _ in 1 2 3; do
    before=$(sounding_frames)
    xdotool mousemove --window "$window" 54 $((368 + menu)) click 1 # letter 1, "А а"
    sleep 1.5
    heard=$(($(sounding_frames) - before))
    [ "$heard" -gt 0 ] && break
done
[ "$heard" -gt 20000 ] || fail "the installed copy played $heard sounding frames, not letter 1's sound"
"$wineserver" -k
"$wineserver" -w

"$wine_run" "$windows_installed"'\uninstall.exe' /S ||
    fail "the uninstaller ended with exit code $?"
"$wineserver" -w
[ -e "$installed" ] && fail "the uninstaller left $(ls -A "$installed")"
[ -e "$shortcut" ] && fail "the uninstaller left the Start-menu entry"
grep -q "$app_id" "$work/prefix/user.reg" && fail "the uninstaller left its registry key"
exit 0
