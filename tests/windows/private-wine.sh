# What the Windows tests that start a program share, sourced once $prefix (the tests' Wine
# prefix) and $wineserver are set: a scratch folder $work, removed at exit together with the X
# server, the program started as $wine_pid and the Wine server of the prefix's copy; a home and a
# start folder for it, its start ($wine_run and $program set too), and screenshots of its windows
# once they are drawn.

work=$(mktemp -d)
xvfb_pid=
wine_pid=
stop_program() {
    [ -n "$wine_pid" ] && kill "$wine_pid" 2>/dev/null || true
    [ -d "$work/prefix" ] && WINEPREFIX="$work/prefix" "$wineserver" -k 2>/dev/null || true
    wine_pid=
}
cleanup() {
    stop_program
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Starts an X server of the test's own with one screen of `size` (WIDTHxHEIGHT) and exports its
# DISPLAY: Xvfb picks a free number and writes it to fd 3.
start_display() { # size
    Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    [ -s "$work/display" ] || fail "Xvfb did not start"
    DISPLAY=:$(cat "$work/display")
    export DISPLAY
}

# Gives the program a fresh copy of the tests' prefix, so that its Wine server and desktop are its
# own and on this test's X server, whatever other tests run beside it. Those tests write into the
# prefix meanwhile: their scratch folders in the users' Temp come and go, and are left out of the
# copy; a file that changes or vanishes while it is read otherwise (the registry, saved anew by
# a Wine server that ends) fails that copy, which is made again.
copy_prefix() {
    for attempt in 1 2 3; do
        rm -rf "$work/prefix"
        mkdir "$work/prefix"
        # The reading tar's status, which the pipeline's own does not give.
        if {
            tar -C "$prefix" --exclude='./drive_c/users/*/Temp/*' -cf - . 2>"$work/copy.log"
            echo $? >"$work/copy.status"
        } | tar -C "$work/prefix" -xf - 2>>"$work/copy.log" &&
            [ "$(cat "$work/copy.status")" = 0 ]; then
            break
        fi
        [ "$attempt" -lt 3 ] || fail "cannot copy the Wine prefix: $(cat "$work/copy.log")"
        sleep 1
    done
    LEMBER_WINE_PREFIX="$work/prefix"
    export LEMBER_WINE_PREFIX
}

# Makes $work/start, an empty folder to start the program from (its sounds are then found beside
# the executable), and $work/home, a home whose ALSA default device plays into nothing.
make_silent_home() {
    mkdir "$work/start" "$work/home"
    cat >"$work/home/.asoundrc" <<EOF
pcm.!default {
    type null
}
EOF
}

# Starts $program from $work/start with $work/home, its output in $work/wine-NAME.log, and sets
# $window to its main window once that is shown; `what` says in a failure which start it was.
start_program() { # name what
    (cd "$work/start" && HOME="$work/home" PULSE_SERVER="unix:$work/no-sound-server" \
        exec "$wine_run" "$program") >"$work/wine-$1.log" 2>&1 &
    wine_pid=$!
    window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Лэмбэр$' | head -n 1)
    [ -n "$window" ] || fail "no window titled Лэмбэр appeared $2"
}

# Keeps the X window `id` as $work/NAME.pnm once it is drawn: two screenshots in a row alike.
settled_shot() { # id name
    xwd -silent -id "$1" | xwdtopnm 2>/dev/null >"$work/$2.pnm"
    for _ in $(seq 20); do
        sleep 0.3
        xwd -silent -id "$1" | xwdtopnm 2>/dev/null >"$work/$2-next.pnm"
        cmp -s "$work/$2.pnm" "$work/$2-next.pnm" && return 0
        mv "$work/$2-next.pnm" "$work/$2.pnm"
    done
    fail "the window $2 did not settle"
}

# Opens the About box from the main window's menu ("Справка" / "О программе"), tried up to three
# times, and sets $about to it; `menu` is the height of $window's menu bar, `what` says in a
# failure which start it was.
open_about() { # menu what
    about=
    for _ in 1 2 3; do
        xdotool mousemove --window "$window" 70 $(($1 / 2)) click 1
        sleep 0.5
        xdotool key Down Return
        for _ in $(seq 20); do
            about=$(xdotool search --onlyvisible --name '^Справка$' 2>/dev/null | head -n 1)
            [ -n "$about" ] && return 0
            sleep 0.25
        done
        xdotool key Escape Escape
    done
    fail "the About box did not open $2"
}
