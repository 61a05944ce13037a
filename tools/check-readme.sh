#!/usr/bin/env bash
# Checks the README's commands: every command line of its code blocks must be one that .ci/run
# runs elsewhere or one run here, the way the README gives it. Run by .ci/run once the program
# alone has been built in build/ and the tests in the folder given.
#   tools/check-readme.sh tests-build-folder
set -euo pipefail
cd "$(dirname "$0")/.."
tests_build=${1:?usage: tools/check-readme.sh tests-build-folder}

# The README's command lines: its indented code, comments cut off, each && part on its own.
readme_commands() {
    sed -n 's/^    \([^ ].*\)$/\1/p' README.md | sed 's/ \{1,\}# .*$//' |
        sed 's/ && /\n/g' | sed 's/ *$//'
}

# Commands that other stages of .ci/run run: tools/test.sh, and tools/build-windows.sh with --test.
# tools/web.sh builds the page with tools/build-web.sh, which the page's stage runs with --test,
# and then serves the folder or prints its path; the serving is not run here, as it holds a port.
elsewhere=("tools/test.sh" "tools/build-windows.sh" "tools/web.sh" "tools/web.sh --dist")
# Commands run below.
here=(
    "tools/deps.sh"
    'cmake -S . -B build -DBUILD_TESTING=OFF'
    'cmake --build build -j"$(nproc)"'
    "cmake --install build"
    "tools/run.sh"
    "ctest --test-dir build -R 'LearningMode\\.' --output-on-failure"
)
status=0
while IFS= read -r command; do
    known=false
    for listed in "${elsewhere[@]}" "${here[@]}"; do
        [ "$command" = "$listed" ] && known=true
    done
    if ! $known; then
        echo "the README gives a command no stage runs: $command" >&2
        status=1
    fi
done < <(readme_commands)
[ $status -eq 0 ] || exit 1

echo "-- tools/deps.sh"
tools/deps.sh
echo "-- the program alone, built and installed as the README says (into a staging folder)"
cmake -S . -B build -DBUILD_TESTING=OFF >/dev/null
cmake --build build -j"$(nproc)"
staged=$(mktemp -d)
display_file=$(mktemp)
xvfb=
cleanup() {
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    rm -rf "$staged" "$display_file"
}
trap cleanup EXIT
DESTDIR=$staged cmake --install build >/dev/null
test -x "$staged/usr/local/bin/lember"

echo "-- tools/run.sh on a private X server: the program it starts must still be running 5 s later"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$display_file" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$display_file" ] && break
    sleep 0.1
done
DISPLAY=:$(head -n 1 "$display_file") SDL_AUDIODRIVER=dummy tools/run.sh &
run=$!
# tools/run.sh ends by becoming the program (exec), so its process shows the program once started.
program=$(readlink -f build/bin/lember)
for _ in $(seq 600); do
    [ "$(readlink -f "/proc/$run/exe" 2>/dev/null)" = "$program" ] && break
    kill -0 "$run" 2>/dev/null || break
    sleep 0.5
done
if [ "$(readlink -f "/proc/$run/exe" 2>/dev/null)" != "$program" ]; then
    echo "tools/run.sh did not start the program" >&2
    exit 1
fi
sleep 5
if ! kill -0 "$run" 2>/dev/null; then
    wait "$run" || true
    echo "the program tools/run.sh started ended by itself instead of showing its window" >&2
    exit 1
fi
kill "$run"
wait "$run" || true

echo "-- one test by name"
ctest --test-dir "$tests_build" -R 'LearningMode\.' --output-on-failure
