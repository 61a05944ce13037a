#!/bin/sh
# Every function the executable imports is one that Windows 7 SP1 has: the loader of an older
# Windows refuses to start a program that imports a function it lacks, before any of the
# program's code runs. The imports are read from the file with objdump and checked against the
# list in windows-7-functions.txt; Wine cannot tell, since it has every function.
# Usage: imports-test.sh OBJDUMP LEMBER_EXE
set -eu
objdump=$1
program=$2
known="$(dirname "$0")/windows-7-functions.txt"

imports=$("$objdump" -p "$program" | awk '
    /DLL Name:/ { sub(/.*DLL Name: */, ""); library = tolower($0); next }
    library != "" && /^\t[0-9a-f]+\t +[0-9]+ +[^ ]+/ { print library, $3 }' | sort -u)
[ -n "$imports" ] || { echo "FAIL: no imports read from $program" >&2; exit 1; }
echo "$(echo "$imports" | wc -l) functions imported from" \
    "$(echo "$imports" | cut -d' ' -f1 | sort -u | tr '\n' ' ')"
newer=$(echo "$imports" | grep -vxF -f "$known" || true)
if [ -n "$newer" ]; then
    echo "FAIL: $program imports functions that Windows 7 SP1 may lack (not in $known):" >&2
    echo "$newer" >&2
    exit 1
fi
