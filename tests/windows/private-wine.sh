# What the Windows tests that start a program share, sourced once $prefix (the tests' Wine
# prefix) and $wineserver are set: a scratch folder $work, removed at exit together with the X
# server, the program started as $wine_pid and the Wine server of the prefix's copy.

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
# own and on this test's X server, whatever other tests run beside it.
copy_prefix() {
    rm -rf "$work/prefix"
    cp -a "$prefix" "$work/prefix"
    LEMBER_WINE_PREFIX="$work/prefix"
    export LEMBER_WINE_PREFIX
}
