#!/bin/sh
# Checks that every section lember.exe loads starts in the file at its address modulo the page
# size (4096 bytes). Wine maps such a section straight from the file and reads only the pages the
# program touches; any other section it copies whole into private memory as the program starts,
# which for the pictures' 1.6 MB or the code showed in the start-up benchmark's peak memory.
# Usage: section-alignment-test.sh OBJDUMP EXE
set -eu
objdump=$1
exe=$2
"$objdump" -h "$exe" | awk '
    $1 ~ /^[0-9]+$/ { name = $2; address = $4; offset = $6; next }
    name != "" && /LOAD/ && /CONTENTS/ {
        # The last three hexadecimal digits are the place within a page.
        if (substr(address, length(address) - 2) != substr(offset, length(offset) - 2)) {
            printf "%s at %s starts at %s in the file\n", name, address, offset
            misplaced++
        }
        checked++
        name = ""
    }
    END {
        if (checked == 0) { print "no loaded sections found"; exit 1 }
        if (misplaced > 0) exit 1
        printf "%d loaded sections, each on a page in the file as in memory\n", checked
    }'
