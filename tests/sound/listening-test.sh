#!/bin/sh
# Listens to the program as a learner hears it: the program plays into a PulseAudio server of the
# test's own (a null sink, recorded from its monitor with parec), on an X server of its own,
# clicked as a user clicks. Each recording must hold the sound files the program should have
# played, each whole (lember_recording_check says by what measure): three letters and the built-in
# alert (for a letter whose file in the working directory is refused) in learning mode, then in
# test mode the question's letter, the wrong-answer cue followed by that letter exactly where the
# cue ends (the cue holds the window for its own length), then the right-answer cue. First the
# recording path itself is checked with a player known to be sound: paplay on Linux, the system's
# PlaySoundA under Wine; a failure there is the path's, not the program's. LEMBER_RECORDING_DIR
# names a folder to keep the recordings in.
# Usage: listening-test.sh linux LEMBER CHECK SOUND_FOLDER
#        listening-test.sh windows WINE_RUN LEMBER_EXE CHECK_EXE PLAY_SOUND_EXE WINE_PREFIX
#                          WINESERVER SOUND_FOLDER
set -eu
here=$(dirname "$0")
platform=$1
if [ "$platform" = windows ]; then
    wine_run=$(realpath "$2")
    program=$(realpath "$3")
    check=$(realpath "$4")
    play_sound=$(realpath "$5")
    prefix=$(realpath "$6")
    wineserver=$7
    sounds=$(realpath "$8")
else
    program=$(realpath "$2")
    check=$(realpath "$3")
    sounds=$(realpath "$4")
fi
client_height=542

# Sound is played on time only by a processor free on time: on a machine with more work waiting
# than it has processors, a player that is starved drops sound whatever the program does. The test
# then says so and is skipped (exit code 77), unless LEMBER_LISTEN_WHEN_BUSY is set, as CI sets it:
# there the test runs alone, and a load left over from the build is no reason to hear nothing.
load=$(cut -d' ' -f1 /proc/loadavg)
if awk -v load="$load" -v cpus="$(nproc)" 'BEGIN { exit !(load > cpus) }' &&
    [ -z "${LEMBER_LISTEN_WHEN_BUSY:-}" ]; then
    echo "SKIPPED: the load average is $load on $(nproc) processors; sound cannot be on time"
    exit 77
fi

. "$here/../windows/private-wine.sh"
. "$here/../support/private-pulse.sh"
trap 'stop_program; pulse_stop; cleanup' EXIT

start_display 1024x768
pulse_start "$work/pulse"
[ "$platform" = windows ] && copy_prefix
make_silent_home
# A file the program refuses, under letter 30's name: that letter plays the built-in alert.
echo "not a sound" >"$work/start/1z30.wav"

# The checker sees the files as the platform's programs do.
path() {
    if [ "$platform" = windows ]; then echo "Z:$1"; else echo "$1"; fi
}
run_check() { # arguments for lember_recording_check, run as the platform runs programs
    if [ "$platform" = windows ]; then
        "$wine_run" "$check" "$@"
    else
        "$check" "$@"
    fi
}
sound() { # name of a file in the sound folder, or "alert"
    if [ "$1" = alert ]; then echo alert; else path "$sounds/$1"; fi
}
# Checks the recording `name` against the sounds after it, saying first what was played.
expect_heard() { # what name [--follows-at-end | --more-follows] sound...
    what=$1
    kept=$work/$2.raw
    recording=$(path "$kept")
    shift 2
    option=
    if [ "$1" = --follows-at-end ] || [ "$1" = --more-follows ]; then
        option=$1
        shift
    fi
    expected=
    for name in "$@"; do
        expected="$expected $(sound "$name")"
    done
    echo "== $what"
    [ -z "${LEMBER_RECORDING_DIR:-}" ] || cp "$kept" "$LEMBER_RECORDING_DIR/"
    # shellcheck disable=SC2086 # the expected sounds are words without spaces
    run_check $option "$recording" $expected
}

# Runs `step` until it passes, at most three times: a recording the machine spoiled (a sound
# server or a player starved of the processor drops a few milliseconds now and then) is made
# again, while a fault of the program spoils every one.
three_tries() { # what step
    for try in 1 2 3; do
        "$2" && return 0
        echo "-- not heard whole (try $try of 3)"
    done
    fail "$1: not heard whole in three tries"
}

# The recording path, with a player known to play files as they are.
path_step() {
    pulse_record "$work/path.raw"
    if [ "$platform" = windows ]; then
        "$wine_run" "$play_sound" "$(path "$sounds/1z1.wav")" ||
            fail "PlaySoundA did not play into the private sound server"
    else
        paplay "$sounds/1z1.wav"
    fi
    pulse_stop_recording
    expect_heard "the recording path: 1z1.wav played by the system's own player" path 1z1.wav
}
# A path that spoils even the system's own player tells nothing of the program: the test then says
# so and is skipped rather than failed, for it is the machine, not the program, that is at fault.
path_tries() {
    for try in 1 2 3; do
        path_step && return 0
        echo "-- not heard whole (try $try of 3)"
    done
    echo "SKIPPED: the recording path itself spoils a known file here; the program cannot be measured"
    exit 77
}
path_tries

# The program, from a folder holding only the refused file: its sounds come from beside it.
if [ "$platform" = windows ]; then
    (cd "$work/start" && HOME="$work/home" exec "$wine_run" "$program") >"$work/program.log" 2>&1 &
else
    (cd "$work/start" && SDL_AUDIODRIVER=pulseaudio QT_QPA_PLATFORM=xcb exec "$program") \
        >"$work/program.log" 2>&1 &
fi
wine_pid=$!
window=$(timeout 120 xdotool search --sync --onlyvisible --name '^Лэмбэр$' | head -n 1)
[ -n "$window" ] || fail "no window titled Лэмбэр appeared: $(cat "$work/program.log")"
eval "$(xdotool getwindowgeometry --shell "$window")"
menu=$((HEIGHT - client_height))
click() { # x y in client coordinates
    xdotool mousemove --window "$window" "$1" $(($2 + menu)) click 1
}
press_letter() { # n
    click $((17 + 75 * (($1 - 1) % 10) + 37)) $((356 + 31 * (($1 - 1) / 10) + 12))
}
# The first sound (letter 1, as learning mode starts) is over, and a click on the window's bare
# ground gives the window the input: a window's first click may otherwise be lost. The pauses
# between clicks are what a slow machine needs to load and play each sound whole; they are not
# what is measured.
sleep 3
click 5 5
sleep 0.5

learning_step() {
    pulse_record "$work/learning.raw"
    for n in 1 17 60 30; do
        press_letter "$n"
        sleep 1.5
    done
    pulse_stop_recording
    expect_heard "learning mode: letters 1, 17 and 60, and the alert for letter 30's refused file" \
        learning 1z1.wav 1z17.wav 1z60.wav alert
}
three_tries "learning mode's sounds" learning_step
rm "$work/start/1z30.wav"

# A question: its letter, a wrong answer and the right one.
candidates=
for n in $(seq 60); do
    candidates="$candidates $(path "$sounds/1z$n.wav")"
done
question_step() {
    pulse_record "$work/question.raw"
    click 283 288 # "РЕЖИМ ПРОВЕРКИ"
    sleep 2
    pulse_stop_recording
    # shellcheck disable=SC2086 # the candidates are words without spaces
    asked=$(run_check --identify "$(path "$work/question.raw")" $candidates | tr -d '\r')
    target=${asked##*1z}
    target=${target%.wav}
    echo "the question is letter $target"
    expect_heard "test mode: the question's letter" question "1z$target.wav" || return 1

    wrong=1
    [ "$target" -eq 1 ] && wrong=2
    pulse_record "$work/wrong.raw"
    press_letter "$wrong"
    sleep 2
    pulse_stop_recording
    expect_heard "a wrong answer: the wrong-answer cue, then the question's letter where it ends" \
        wrong --follows-at-end 1Error.wav "1z$target.wav" || return 1

    # The right answer ends the question. The next question's letter follows its cue a second
    # later, sooner than the recording could be stopped, so the cue is measured only up to a
    # little past its own end.
    pulse_record "$work/right.raw"
    press_letter "$target"
    sleep 2 # past the next question's letter
    pulse_stop_recording
    expect_heard "the right answer: the right-answer cue, before the next question's letter" \
        right --more-follows 1Error2.wav
}
three_tries "a question's sounds" question_step
