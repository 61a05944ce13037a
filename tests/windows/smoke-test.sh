#!/bin/sh
# Drives lember.exe under Wine on a private X server as a user would, with real X clicks: the
# window is found by its Cyrillic title, a letter button shows its card and speaks its sound
# (found beside the executable), the test-mode button shows a quiz card, a quiz question is
# answered wrong and then right (each changing its count), the next question comes a second
# later, the About box opens from the menu and Enter and its OK button close it, and "Выход" ends
# the program with exit code 0. Fullscreen (F11 and "Во весь экран", left with Escape and F11)
# covers the screen with the drawing scaled to fit below the menu bar, where every control is in
# its place and a click on a scaled letter button presses that letter; the window comes back at
# its designed size, drawn as before. What the window shows is checked on screenshots of its parts;
# what it plays, on what Wine's ALSA driver writes into a file through ALSA's file plugin.
# The program runs in a copy of the tests' Wine prefix, so that its Wine server and desktop are
# its own and on this test's X server, whatever other tests run beside it.
# Usage: smoke-test.sh WINE_RUN LEMBER_EXE WINE_PREFIX WINESERVER
set -eu
wine_run=$(realpath "$1")
program=$(realpath "$2")
prefix=$(realpath "$3")
wineserver=$4
client_width=784
client_height=542
screen_width=1024
screen_height=768

. "$(dirname "$0")/private-wine.sh"
start_display "${screen_width}x${screen_height}"
copy_prefix
mkdir "$work/start" "$work/home"
cat >"$work/home/.asoundrc" <<EOF
pcm.!default {
    type file
    slave.pcm "null"
    file "$work/played.raw"
    format "raw"
}
EOF
# Started from an empty folder: the sounds are then found beside the executable.
(cd "$work/start" && HOME="$work/home" PULSE_SERVER="unix:$work/no-sound-server" \
    exec "$wine_run" "$program") >"$work/wine.log" 2>&1 &
wine_pid=$!
started=$(date +%s%N)
window=$(timeout 120 xdotool search --sync --onlyvisible --name '^Лэмбэр$' | head -n 1)
[ -n "$window" ] || fail "no window titled Лэмбэр appeared"
echo "window mapped $((($(date +%s%N) - started) / 1000000)) ms after start"

# The X window holds the menu bar above the client area.
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" -eq "$client_width" ] || fail "window is $WIDTH px wide, not $client_width"
menu=$((HEIGHT - client_height))
[ "$menu" -gt 0 ] || fail "window is $HEIGHT px high: no room for the menu bar"

click() { # x y in client coordinates
    xdotool mousemove --window "$window" "$1" $(($2 + menu)) click 1
    sleep 0.5
}
# The card area (395,7) 368 x 335 as a picture file.
card_area() {
    xwd -silent -id "$window" | xwdtopnm 2>/dev/null |
        pnmcut -left 395 -top $((7 + menu)) -width 368 -height 335 >"$work/$1.pnm"
}

# Waits up to 10 s for the card area to differ from the screenshot `before`; saves it as `after`.
card_area_changes() {
    for _ in $(seq 20); do
        card_area "$2"
        cmp -s "$work/$1.pnm" "$work/$2.pnm" || return 0
        sleep 0.5
    done
    return 1
}
# The right count at (193,305) and the error count at (315,305), as picture files.
right_count() {
    xwd -silent -id "$window" | xwdtopnm 2>/dev/null |
        pnmcut -left 190 -top $((303 + menu)) -width 44 -height 25 >"$work/$1.pnm"
}
error_count() {
    xwd -silent -id "$window" | xwdtopnm 2>/dev/null |
        pnmcut -left 312 -top $((303 + menu)) -width 44 -height 25 >"$work/$1.pnm"
}
# How many frames of what the program played so far were not silent.
sounding_frames() {
    od -An -v -t d2 -w4 "$work/played.raw" 2>/dev/null | awk '$1 != 0 || $2 != 0' | wc -l
}

sleep 1
card_area start
click 54 368 # letter 1, "А а"
card_area_changes start learning || fail "letter button 1 showed no card"
# Its sound, 0.57 s long, and not the alert of a sound not found (0.23 s).
sleep 1
heard=$(sounding_frames)
[ "$heard" -gt 20000 ] || fail "letter 1 played $heard sounding frames, not its 0.57 s sound"
xwd -silent -id "$window" | xwdtopnm 2>/dev/null >"$work/learning-window.pnm"
# LEMBER_SCREENSHOT_DIR names a folder to keep the window in learning mode in, at its designed
# size and fullscreen.
if [ -n "${LEMBER_SCREENSHOT_DIR:-}" ]; then
    pnmtopng -compression 9 "$work/learning-window.pnm" \
        >"$LEMBER_SCREENSHOT_DIR/windows-learning-mode.png"
fi
# Fullscreen. Keys go to the window the test gives the focus, and Wine drops the first key a
# window gets now and then, so each switch is tried up to three times.
window_size_is() { # width height
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "$WIDTH" -eq "$1" ] && [ "$HEIGHT" -eq "$2" ]
}
window_becomes() { # width height: waits up to 5 s
    for _ in $(seq 20); do
        window_size_is "$1" "$2" && return 0
        sleep 0.25
    done
    return 1
}
press_until_size() { # key width height
    for _ in 1 2 3; do
        xdotool windowfocus "$window"
        sleep 0.3
        xdotool key "$1"
        window_becomes "$2" "$3" && return 0
    done
    return 1
}
# The window once it has repainted after a change of size.
settled_window() { # name
    settled_shot "$window" "$1"
}
default_height=$((client_height + menu))
press_until_size F11 "$screen_width" "$screen_height" || fail "F11 did not make the window cover the screen"
# The drawing below the menu bar, scaled uniformly to fit and centred, as the window draws it.
full_client_height=$((screen_height - menu))
eval "$(awk -v w="$screen_width" -v h="$full_client_height" -v dw="$client_width" -v dh="$client_height" '
    function round(v) { return int(v + 0.5) }
    BEGIN {
        s = w / dw < h / dh ? w / dw : h / dh
        printf "scale=%s drawing_width=%d drawing_height=%d\n", s, round(dw * s), round(dh * s)
        printf "drawing_left=%d drawing_top=%d\n", int((w - round(dw * s)) / 2), int((h - round(dh * s)) / 2)
    }')"
echo "fullscreen: the drawing at scale $scale, $drawing_width x $drawing_height at ($drawing_left,$drawing_top)"
# Scaled back down to the designed size, it matches the window at its designed size: every
# control, text and picture is in its place. The mean difference per colour sample is about 5.5
# of 255 here, from the texts rendered at their scaled size; the drawing moved by 5 pixels in
# either direction gives 8 to 11. A screenshot taken while a slow machine was still painting is
# taken again.
pnmcut -left 0 -top "$menu" -width "$client_width" -height "$client_height" \
    "$work/learning-window.pnm" >"$work/designed.pnm"
for attempt in 1 2 3; do
    settled_window fullscreen
    pnmcut -left "$drawing_left" -top $((drawing_top + menu)) -width "$drawing_width" \
        -height "$drawing_height" "$work/fullscreen.pnm" | pamscale -width "$client_width" \
        -height "$client_height" >"$work/fullscreen-scaled.pnm"
    difference=$(pamarith -difference "$work/designed.pnm" "$work/fullscreen-scaled.pnm" |
        pamsumm -mean -brief)
    echo "fullscreen scaled down to the designed size: mean difference $difference of 255"
    awk -v d="$difference" 'BEGIN { exit !(d < 7) }' && break
    [ "$attempt" -lt 3 ] ||
        fail "the fullscreen drawing scaled down differs from the designed one by $difference"
    sleep 1
done
if [ -n "${LEMBER_SCREENSHOT_DIR:-}" ]; then
    pnmtopng -compression 9 "$work/fullscreen.pnm" \
        >"$LEMBER_SCREENSHOT_DIR/windows-fullscreen-learning-mode.png"
fi
# A click at the scaled centre of letter 48 ("Ц ц", row 5, column 8) presses it: its card shows.
pressed_letter=48
eval "$(awk -v n="$pressed_letter" -v s="$scale" -v l="$drawing_left" -v t="$drawing_top" '
    BEGIN {
        c = (n - 1) % 10; r = int((n - 1) / 10)
        printf "letter_x=%d letter_y=%d\n", l + int((17 + 75 * c + 37) * s + 0.5), t + int((356 + 31 * r + 12.5) * s + 0.5)
    }')"
xdotool mousemove --window "$window" "$letter_x" $((letter_y + menu)) click 1
sleep 1
press_until_size Escape "$client_width" "$default_height" || fail "Escape did not bring the designed size back"
settled_window back
card_area after_fullscreen
cmp -s "$work/learning.pnm" "$work/after_fullscreen.pnm" &&
    fail "the click on the scaled letter $pressed_letter showed no other card"
click $((17 + 75 * ((pressed_letter - 1) % 10) + 37)) $((356 + 31 * ((pressed_letter - 1) / 10) + 12))
card_area pressed_at_designed_size
cmp -s "$work/after_fullscreen.pnm" "$work/pressed_at_designed_size.pnm" ||
    fail "the click on the scaled letter $pressed_letter pressed another letter"
# The menu item enters fullscreen too, and F11 leaves it.
for _ in 1 2 3; do
    click 20 $((-menu / 2)) # "Файл"
    sleep 0.5
    xdotool key Down Down Return # "Во весь экран", past the studio's item
    window_becomes "$screen_width" "$screen_height" && break
    xdotool key Escape Escape
done
window_size_is "$screen_width" "$screen_height" || fail "Во весь экран did not make the window cover the screen"
press_until_size F11 "$client_width" "$default_height" || fail "F11 did not leave fullscreen"
# Back at its designed size the window is drawn as it was before fullscreen.
settled_window back
click 54 368 # letter 1 again
for attempt in 1 2 3; do
    settled_window learning-again
    cmp -s "$work/learning-window.pnm" "$work/learning-again.pnm" && break
    [ "$attempt" -lt 3 ] || fail "after fullscreen the window at its designed size is drawn differently"
    sleep 1
done

click 283 288 # "РЕЖИМ ПРОВЕРКИ", in the score panel
card_area_changes learning quiz || fail "the test-mode button showed no quiz card"

# The letters are pressed in turn until one is right; the program draws the question's letter
# at random, so a question whose first press happens to be right is followed by the next one.
# A wrong press changes the error count and blocks the window for the wrong-answer cue; a right
# one reveals the card, changes the right count, and a second later the next question comes.
answered=false
for _ in 1 2 3; do
    right_count right_before
    wrong=false
    for n in $(seq 60); do
        error_count errors_before
        xdotool mousemove --window "$window" $((17 + 75 * ((n - 1) % 10) + 37)) \
            $((356 + 31 * ((n - 1) / 10) + 12 + menu)) click 1
        pressed=$(date +%s%N)
        outcome=
        for _ in $(seq 30); do
            sleep 0.1
            right_count right_after
            if ! cmp -s "$work/right_before.pnm" "$work/right_after.pnm"; then
                outcome=right
                break
            fi
            error_count errors_after
            if ! cmp -s "$work/errors_before.pnm" "$work/errors_after.pnm"; then
                outcome=wrong
                break
            fi
        done
        [ -n "$outcome" ] || fail "pressing letter $n changed neither count"
        if [ "$outcome" = right ]; then
            card_area answer
            card_area_changes answer next || fail "no next question after a right answer"
            advance_ms=$((($(date +%s%N) - pressed) / 1000000))
            echo "next question seen $advance_ms ms after the right answer"
            [ "$advance_ms" -ge 950 ] || fail "the next question came after $advance_ms ms, not a second"
            [ "$advance_ms" -lt 4000 ] || fail "the next question came $advance_ms ms late"
            break
        fi
        wrong=true
    done
    if $wrong; then
        answered=true
        break
    fi
done
$answered || fail "no question was answered wrong before it was answered right"

# A menu item is chosen by clicking its menu open and pressing Down and Enter; on a busy machine
# the keys may come before the menu is up, so it is tried up to three times.
choose_item() { # x of the menu in the menu bar, then the keys that reach the item
    click "$1" $((-menu / 2))
    shift
    sleep 0.5
    xdotool key "$@" Return
}
open_about() {
    about=
    for _ in 1 2 3; do
        choose_item 70 Down # "Справка" / "О программе"
        for _ in $(seq 20); do
            about=$(xdotool search --onlyvisible --name '^Справка$' 2>/dev/null | head -n 1)
            [ -n "$about" ] && return 0
            sleep 0.5
        done
        xdotool key Escape Escape # close a menu left open
    done
    fail "the About box did not open"
}
about_open() {
    xdotool search --onlyvisible --name '^Справка$' >/dev/null
}
# Without a window manager nothing gives Wine's windows the keyboard: the test does, and Wine
# drops the first key or click a new window gets, so each is tried up to three times.
open_about
for _ in 1 2 3; do
    xdotool windowfocus "$about"
    sleep 0.5
    xdotool key Return
    sleep 1
    about_open || break
done
about_open && fail "Enter left the About box open"
open_about
for _ in 1 2 3; do
    xdotool mousemove --window "$about" 170 235 click 1 # OK
    sleep 1
    about_open || break
done
about_open && fail "OK left the About box open"

for _ in 1 2 3; do
    choose_item 20 Down Down Down # "Файл" / "Выход", past the studio, "Во весь экран" and the separator
    for _ in $(seq 100); do
        kill -0 "$wine_pid" 2>/dev/null || break 2
        sleep 0.1
    done
    xdotool key Escape Escape
done
kill -0 "$wine_pid" 2>/dev/null && fail "Выход did not end the program"
status=0
wait "$wine_pid" || status=$?
wine_pid=
[ "$status" -eq 0 ] || fail "the program ended with exit code $status"
