#!/bin/sh
# Runs a Windows program under Wine on a private X server, in a copy of the tests' Wine prefix, so
# that its Wine server and desktop are its own and on that server whatever other tests run beside
# it. Its exit code is the program's.
# Usage: on-display.sh WINE_RUN WINE_PREFIX WINESERVER PROGRAM [ARGUMENTS...]
set -eu
wine_run=$(realpath "$1")
prefix=$(realpath "$2")
wineserver=$3
shift 3

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -d "$work/prefix" ] && WINEPREFIX="$work/prefix" "$wineserver" -k 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 2048x1152x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
if [ ! -s "$work/display" ]; then
    echo "FAIL: Xvfb did not start" >&2
    exit 1
fi
DISPLAY=:$(cat "$work/display")
export DISPLAY
cp -a "$prefix" "$work/prefix"
LEMBER_WINE_PREFIX="$work/prefix"
export LEMBER_WINE_PREFIX
status=0
"$wine_run" "$@" || status=$?
exit "$status"
