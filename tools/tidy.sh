#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy over every C++ file of the repository that a
# build compiles (as its compile_commands.json lists them), and through them over the repository's
# headers; any finding fails.
#   tools/tidy.sh build-folder
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: tools/tidy.sh build-folder}
tools/deps.sh clang-tidy

# The files the build compiles that git tracks: generated files (Qt's moc output among them) are
# not the project's to tidy.
mapfile -t files < <(comm -12 \
    <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$build/compile_commands.json" | sort -u) \
    <(git ls-files --full-name '*.cpp' | sed "s|^|$PWD/|" | sort))
if [ ${#files[@]} -eq 0 ]; then
    echo "no files to check in $build/compile_commands.json" >&2
    exit 1
fi
echo "clang-tidy over ${#files[@]} files"
# clang-tidy counts the warnings of system headers it did not show; only its findings are kept.
printf '%s\0' "${files[@]}" | xargs -0 -n 4 -P "$(nproc)" clang-tidy -p "$build" --quiet 2>&1 |
    sed '/^[0-9]* warnings\{0,1\} generated\.$/d'
