#!/usr/bin/env bash
# Checks that ctest names every test in a way a person can read and type after ctest -R: no dump of
# a parameter's value, no address, nothing but letters, digits and the separators the suites use.
# Given two build folders of one commit, also checks that both list the same tests.
#   tools/check-test-names.sh build-folder [other-build-folder]
set -euo pipefail

# ctest marks a test that is switched off on this machine with " (Disabled)" after its name.
list_tests() {
    ctest --test-dir "$1" -N | sed -n 's/^ *Test *#[0-9]*: //p' | sed 's/ (Disabled)$//'
}

names=$(list_tests "$1")
if [ -z "$names" ]; then
    echo "no tests listed in $1" >&2
    exit 1
fi
unreadable=$(grep -v -x '[A-Za-z0-9_./<>:-]*' <<<"$names" || true)
if [ -n "$unreadable" ]; then
    echo "test names that are not plain names:" >&2
    echo "$unreadable" >&2
    exit 1
fi
if [ $# -gt 1 ] && ! diff <(sort <<<"$names") <(list_tests "$2" | sort) >&2; then
    echo "$1 and $2 list different tests (< only in $1, > only in $2)" >&2
    exit 1
fi
echo "$(wc -l <<<"$names") test names, all plain${2:+, the same in $1 and $2}"
