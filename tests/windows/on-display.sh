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

. "$(dirname "$0")/private-wine.sh"
start_display 2048x1152
copy_prefix
status=0
"$wine_run" "$@" || status=$?
exit "$status"
