# A PulseAudio server of a test's own, so that what a program plays can be heard back as a
# listener would have heard it: its one output is a null sink, "capture", at 44.1 kHz in 16-bit
# stereo, and the sink's monitor is also the default input, so that a sound played into the sink
# is what a program that records hears (a microphone that plays a file). The server keeps its
# socket, state and log in a folder of the caller's, and touches nothing of the user's. The sink
# never rewinds: a rewind (as a stream starts, or comes back from running dry) renders again what
# the monitor has already handed on, and the recording would lose or repeat a few milliseconds.
# Sourced by a POSIX shell script:
#   pulse_start DIR      starts the server in DIR (made if missing) and exports PULSE_SERVER
#   pulse_record FILE    records the sink into FILE: raw signed 16-bit little-endian stereo frames
#   pulse_stop_recording ends the recording once what was played has reached it: once its last
#                        0.3 s are silent, or after 10 s
#   pulse_stop           ends the recording and the server, each by its own PID
# A script that sets its own EXIT trap calls pulse_stop from it.

pulse_pid=
pulse_recorder_pid=
pulse_dir=

pulse_fail() {
    echo "FAIL: $*" >&2
    exit 1
}

pulse_start() { # dir
    pulse_dir=$1
    mkdir -p "$pulse_dir"
    cat >"$pulse_dir/default.pa" <<EOF
load-module module-null-sink sink_name=capture rate=44100 channels=2 format=s16le norewinds=1
set-default-sink capture
set-default-source capture.monitor
load-module module-native-protocol-unix socket=$pulse_dir/native auth-anonymous=1
EOF
    # The server finds its cookie, state and runtime folder through these; none is the user's.
    (
        export HOME="$pulse_dir" XDG_RUNTIME_DIR="$pulse_dir" XDG_CONFIG_HOME="$pulse_dir"
        export PULSE_RUNTIME_PATH="$pulse_dir" PULSE_STATE_PATH="$pulse_dir"
        exec pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
            --log-target=stderr -F "$pulse_dir/default.pa"
    ) >"$pulse_dir/server.log" 2>&1 &
    pulse_pid=$!
    PULSE_SERVER="unix:$pulse_dir/native"
    export PULSE_SERVER
    for _ in $(seq 100); do
        pactl info >/dev/null 2>&1 && return 0
        kill -0 "$pulse_pid" 2>/dev/null || break
        sleep 0.1
    done
    pulse_fail "the private PulseAudio server did not start: $(tail -n 3 "$pulse_dir/server.log")"
}

pulse_recording=

pulse_record() { # file
    pulse_recording=$1
    : >"$1"
    parec --device=capture.monitor --raw --format=s16le --rate=44100 --channels=2 \
        --latency-msec=50 >"$1" 2>"$pulse_dir/parec.log" &
    pulse_recorder_pid=$!
    # Recording once the stream runs: the null sink's monitor delivers silence meanwhile.
    for _ in $(seq 100); do
        [ -s "$1" ] && return 0
        kill -0 "$pulse_recorder_pid" 2>/dev/null || break
        sleep 0.05
    done
    pulse_fail "parec did not record from the private server: $(cat "$pulse_dir/parec.log")"
}

# Whether the last 0.3 s of the recording (52920 bytes) hold any sample but zero.
pulse_recording_ends_sounding() {
    tail -c 52920 "$pulse_recording" | od -An -v -tx1 | tr -d ' \n' | grep -q '[1-9a-f]'
}

pulse_stop_recording() {
    [ -n "$pulse_recorder_pid" ] || return 0
    # A player may return before the sink has played all it was given.
    sleep 0.3
    for _ in $(seq 100); do
        pulse_recording_ends_sounding || break
        sleep 0.1
    done
    kill "$pulse_recorder_pid" 2>/dev/null || true
    wait "$pulse_recorder_pid" 2>/dev/null || true
    pulse_recorder_pid=
}

pulse_stop() {
    pulse_stop_recording
    if [ -n "$pulse_pid" ]; then
        kill "$pulse_pid" 2>/dev/null || true
        wait "$pulse_pid" 2>/dev/null || true
        pulse_pid=
    fi
}
