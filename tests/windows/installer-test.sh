#!/bin/sh
# Installs the program with its installer, silently (/S) and without administrator rights, into
# a copy of the tests' Wine prefix, checks the installed files and the Start-menu entry, then
# uninstalls it silently and checks that nothing of it is left: no file, no shortcut, no
# registry key.
# Usage: installer-test.sh WINE_RUN INSTALLER WINE_PREFIX WINESERVER APP_ID
set -eu
wine_run=$(realpath "$1")
installer=$(realpath "$2")
prefix=$(realpath "$3")
wineserver=$4
app_id=$5

work=$(mktemp -d)
cleanup() {
    [ -d "$work/prefix" ] && WINEPREFIX="$work/prefix" "$wineserver" -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cp -a "$prefix" "$work/prefix"
LEMBER_WINE_PREFIX="$work/prefix"
WINEPREFIX="$work/prefix"
export LEMBER_WINE_PREFIX WINEPREFIX
user_dir=$(find "$work/prefix/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n 1)
installed="$user_dir/AppData/Local/Programs/$app_id"
shortcut="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Лэмбэр.lnk"

"$wine_run" "$installer" /S || fail "the installer ended with exit code $?"
"$wineserver" -w
for file in lember.exe uninstall.exe LICENSE.txt sounds/1z1.wav sounds/1z60.wav sounds/1Error.wav \
            sounds/1Error2.wav fonts/LiberationSerif-Bold.ttf fonts/tahoma.ttf; do
    [ -f "$installed/$file" ] || fail "$file was not installed"
done
[ -f "$shortcut" ] || fail "no Start-menu entry"
grep -q "$app_id" "$work/prefix/user.reg" || fail "no uninstall entry in the registry"
grep -q "$app_id" "$work/prefix/system.reg" && fail "the per-user install wrote to the machine's registry"

"$wine_run" 'C:\users\'"$(basename "$user_dir")"'\AppData\Local\Programs\'"$app_id"'\uninstall.exe' /S ||
    fail "the uninstaller ended with exit code $?"
"$wineserver" -w
[ -e "$installed" ] && fail "the uninstaller left $(ls -A "$installed")"
[ -e "$shortcut" ] && fail "the uninstaller left the Start-menu entry"
grep -q "$app_id" "$work/prefix/user.reg" && fail "the uninstaller left its registry key"
exit 0
