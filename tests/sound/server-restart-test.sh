#!/bin/sh
# The program's player through a PulseAudio server of the test's own that is stopped and started
# again, as a desktop's sound server restarts: a letter played after the restart must be heard, not
# swallowed by the device the first server took with it. The player gets its requests one line at
# a time (lember_line_player) and keeps running across the restart.
# Usage: server-restart-test.sh LINE_PLAYER SOUND_FOLDER
set -eu
here=$(dirname "$0")
player=$(realpath "$1")
sounds=$(realpath "$2")
work=$(mktemp -d)
player_pid=

. "$here/../support/private-pulse.sh"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
finish() {
    exec 3>&- 2>/dev/null || true
    if [ -n "$player_pid" ]; then
        kill "$player_pid" 2>/dev/null || true
        wait "$player_pid" 2>/dev/null || true
    fi
    pulse_stop
    rm -rf "$work"
}
trap finish EXIT

# Whether the recording holds any sample but zero.
heard_anything() { # recording
    od -An -v -tx1 "$1" | tr -d ' \n' | grep -q '[1-9a-f]'
}
# Asks for a sound and waits for the player to say it has played it: the `count`th answer.
play() { # file count
    echo "$1" >&3
    for _ in $(seq 200); do
        [ "$(grep -c '^played ' "$work/played" || true)" -ge "$2" ] && return 0
        kill -0 "$player_pid" 2>/dev/null || fail "the player ended: $(cat "$work/player.log")"
        sleep 0.05
    done
    fail "the player did not play $1 within 10 s"
}

pulse_start "$work/pulse"
mkdir "$work/home"
mkfifo "$work/requests"
(cd "$sounds" && HOME="$work/home" XDG_CONFIG_HOME="$work/home" SDL_AUDIODRIVER=pulseaudio \
    exec "$player" <"$work/requests" >"$work/played" 2>"$work/player.log") &
player_pid=$!
exec 3>"$work/requests"

pulse_record "$work/before.raw"
play 1z1.wav 1
pulse_stop_recording
heard_anything "$work/before.raw" || fail "nothing heard before the restart: the path itself fails"

pulse_stop
# The player's device notices that its server has gone.
sleep 1
pulse_start "$work/pulse"
pulse_record "$work/after.raw"
play 1z1.wav 2
pulse_stop_recording
heard_anything "$work/after.raw" || fail "the letter played after the server restarted was silent"
echo "heard before and after the sound server restarted"
