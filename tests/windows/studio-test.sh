#!/bin/sh
# The recording studio under Wine, used as a teacher uses it, on an X server and a PulseAudio
# server of the test's own: the server's one sink plays into its own monitor, which is the
# default microphone, so a take played into it with paplay is what the studio records. The
# studio is opened from the "Файл" menu, a voice is made, a clipped, a silent and a too-long take
# each show their warning, a take of letter 23 with silence around it is recorded and kept with
# the keyboard (Down to the letter, Space to record and to stop, Enter to keep), the voice is
# chosen, "Къ къ" in the trainer must then sound exactly as the kept file, recorded with parec,
# and the About box names the voice on a line it did not show before. The voice is exported to a
# .zip, imported under another name and compared file for file; a pack whose 1z1.wav is no wave
# file is refused with a sentence naming it, and so is a phone's MP3 for one letter, by its
# format. What the window shows is read from its controls, as a screen reader reads them
# (lember_window_text_probe).
# Usage: studio-test.sh WINE_RUN LEMBER_EXE CHECK_EXE TEXT_PROBE_EXE WINE_PREFIX WINESERVER
#                       SOUND_FOLDER HOSTILE_PACK VOICE_NOTE_MP3
set -eu
here=$(dirname "$0")
wine_run=$(realpath "$1")
program=$(realpath "$2")
check=$(realpath "$3")
probe=$(realpath "$4")
prefix=$(realpath "$5")
wineserver=$6
sounds=$(realpath "$7")
hostile=$(realpath "$8")
voice_note=$(realpath "$9")
client_height=542

. "$here/private-wine.sh"
. "$here/../support/private-pulse.sh"
trap 'stop_program; pulse_stop; cleanup' EXIT

start_display 1024x768
pulse_start "$work/pulse"
copy_prefix
make_silent_home
voices=$work/prefix/drive_c/users/$(id -un)/AppData/Roaming/lember/voices

# The takes: letter 23's sound at -8 dB with half a second of room noise before and after; the
# same 12 dB too loud, so that it clips; five seconds of a steady tone, too long for a letter.
sox -q -n -r 44100 -c 1 -b 16 "$work/room.wav" synth 0.5 whitenoise vol 0.002
sox -q "$sounds/1z23.wav" -r 44100 -c 1 -b 16 "$work/letter.wav" vol -8 dB
sox -q "$work/room.wav" "$work/letter.wav" "$work/room.wav" "$work/take.wav"
sox -q "$sounds/1z23.wav" -r 44100 -c 1 -b 16 "$work/loud.wav" vol 12 dB 2>/dev/null
sox -q -n -r 44100 -c 1 -b 16 "$work/long.wav" synth 5 sine 330 vol 0.3

(cd "$work/start" && HOME="$work/home" exec "$wine_run" "$program") >"$work/program.log" 2>&1 &
wine_pid=$!
window=$(timeout 120 xdotool search --sync --onlyvisible --name '^Лэмбэр$' | head -n 1)
[ -n "$window" ] || fail "no window titled Лэмбэр appeared: $(cat "$work/program.log")"
eval "$(xdotool getwindowgeometry --shell "$window")"
menu=$((HEIGHT - client_height))
sleep 2
xdotool mousemove --window "$window" 5 $((menu + 5)) click 1

# The About box as it is shown, kept as $work/NAME.pnm, and closed with Enter.
about_shot() { # name what
    open_about "$menu" "$2"
    settled_shot "$about" "$1"
    for _ in 1 2 3; do
        xdotool windowfocus "$about"
        sleep 0.5
        xdotool key Return
        sleep 1
        xdotool search --onlyvisible --name '^Справка$' >/dev/null || return 0
    done
    fail "Enter left the About box open $2"
}
about_shot about-without-voice "before any voice"

studio_text() {
    "$wine_run" "$probe" LemberStudioWindow | tr -d '\r'
}
# Waits up to ten seconds for the studio to show a line matching `pattern`.
wait_for_text() { # pattern
    for _ in $(seq 40); do
        studio_text | grep -q -- "$1" && return 0
        sleep 0.25
    done
    return 1
}
find_window() { # title
    for _ in $(seq 40); do
        found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
        [ -n "$found" ] && echo "$found" && return 0
        sleep 0.25
    done
    return 1
}

# "Файл" / "Записать свой голос…", the menu's first item.
studio=
for _ in 1 2 3; do
    xdotool mousemove --window "$window" 20 $((menu / 2)) click 1
    sleep 0.5
    xdotool key Down Return
    studio=$(find_window 'Свой голос') && break
    xdotool key Escape Escape
done
[ -n "$studio" ] || fail "Записать свой голос… opened no studio"
wait_for_text 'создайте голос' || fail "the studio without a voice does not say to make one"
click() { # x y in the studio's client area
    xdotool mousemove --window "$studio" "$1" "$2" click 1
}
# Types `text` into the dialog titled `title` once it is up, then presses Enter.
answer() { # title text
    dialog=$(find_window "$1") || fail "no dialog $1 appeared"
    xdotool windowfocus "$dialog"
    sleep 0.3
    xdotool key Home shift+End BackSpace
    xdotool type --delay 20 "$2"
    xdotool key Return
}

click 315 53 # "Новый голос…"
answer 'Новый голос…' teacher
wait_for_text '^Готово: 0 из 62$' || fail "the new voice did not become the studio's: $(studio_text)"

# Plays `take` into the microphone between two presses of Space; `pattern` is what the studio
# must then say.
record() { # take pattern
    sleep 1 # the last take heard back to its end, so that the microphone does not hear it
    xdotool windowfocus "$studio"
    sleep 0.3
    xdotool key space
    wait_for_text '^Стоп$' || return 1
    sleep 0.3
    [ "$1" = silence ] && sleep 1 || paplay "$1"
    sleep 0.4
    xdotool key space
    wait_for_text "$2"
}
three_tries() { # what step...
    what=$1
    shift
    for _ in 1 2 3; do
        "$@" && return 0
    done
    fail "$what: $(studio_text)"
}
three_tries "a clipped take gave no warning" record "$work/loud.wav" 'перегружена'
three_tries "a silent take gave no warning" record silence 'слишком тихая'
three_tries "a too-long take gave no warning" record "$work/long.wav" 'длиннее'
sleep 5 # the long take heard back to its end

# Letter 23, recorded and kept from the keyboard.
xdotool windowfocus "$studio"
sleep 0.3
xdotool key --delay 30 $(for _ in $(seq 22); do printf 'Down '; done)
wait_for_text '^selected: Къ къ' || fail "22 presses of Down did not reach letter 23"
three_tries "a good take was not offered" record "$work/take.wav" 'после выравнивания'
studio_text | grep -q 'перегружена\|тихая\|длиннее' && fail "a good take was warned of"
xdotool key Return
wait_for_text '^Готово: 1 из 62$' || fail "Enter did not keep the take: $(studio_text)"
wait_for_text '^selected: Къу къу' || fail "keeping did not move on to the next letter"
kept=$voices/teacher/1z23.wav
[ -f "$kept" ] || fail "no 1z23.wav in the voice's folder"

click 680 21 # "Говорить этим голосом"
wait_for_text 'говорит голосом «teacher»' || fail "the voice was not chosen: $(studio_text)"
click 740 537 # "Закрыть"
sleep 1

# The About box names the voice in use on its line below the purpose (client rows 117 to 133),
# and is otherwise as it was.
about_shot about-with-voice "with a voice chosen"
for part in "-top 0 -height 117" "-top 134"; do
    # shellcheck disable=SC2086 # the part is pnmcut's options
    pnmcut $part "$work/about-without-voice.pnm" >"$work/before.pnm"
    # shellcheck disable=SC2086
    pnmcut $part "$work/about-with-voice.pnm" >"$work/after.pnm"
    cmp -s "$work/before.pnm" "$work/after.pnm" ||
        fail "the About box changed outside its voice line once a voice was chosen"
done
cmp -s "$work/about-without-voice.pnm" "$work/about-with-voice.pnm" &&
    fail "the About box does not name the voice in use"

heard_step() {
    pulse_record "$work/heard.raw"
    xdotool mousemove --window "$window" $((17 + 75 * 2 + 37)) $((356 + 31 * 2 + 12 + menu)) \
        click 1 # "Къ къ", letter 23
    sleep 1.5
    pulse_stop_recording
    "$wine_run" "$check" "Z:$work/heard.raw" "Z:$kept"
}
heard=false
for _ in 1 2 3; do
    heard_step && heard=true && break
done
$heard || fail "Къ къ did not sound as the kept take"

# A path as Windows programs write it.
windows_path() { # unix path
    echo "Z:$1" | tr / '\\'
}

# Export, import under another name, compare.
for _ in 1 2 3; do
    xdotool mousemove --window "$window" 20 $((menu / 2)) click 1
    sleep 0.5
    xdotool key Down Return
    wait_for_text '^Готово: 1 из 62$' && break
done
# A phone's MP3 for the letter: Wine's Media Foundation has no decoder for it here, so it is
# refused by its format's name.
click 340 537 # "Звук из файла…"
answer 'Звук из файла…' "$(windows_path "$voice_note")"
wait_for_text 'формат MP3' || fail "an MP3 was not refused by its format: $(studio_text)"

click 345 83 # "Сохранить в архив…"
answer 'Сохранить в архив…' "$(windows_path "$work/exported.zip")"
wait_for_text 'Голос сохранён' || fail "the voice was not exported: $(studio_text)"
[ -s "$work/exported.zip" ] || fail "no exported.zip"
click 540 83 # "Загрузить голос…"
answer 'Загрузить голос…' "$(windows_path "$work/exported.zip")"
sleep 1
answer 'Загрузить голос…' copy
wait_for_text 'Загружен голос «copy»' || fail "the archive was not imported: $(studio_text)"
for file in "$voices/teacher"/*; do
    cmp "$file" "$voices/copy/$(basename "$file")" || fail "$(basename "$file") differs on import"
done
[ "$(ls "$voices/copy" | wc -l)" -eq "$(ls "$voices/teacher" | wc -l)" ] ||
    fail "the imported voice holds other files than the exported one"

# A pack from someone else whose 1z1.wav is no wave file: refused, naming it, nothing made.
click 540 83
answer 'Загрузить голос…' "$(windows_path "$hostile")"
sleep 1
answer 'Загрузить голос…' hostile
wait_for_text '1z1\.wav' || fail "the hostile pack was not refused by name: $(studio_text)"
[ -e "$voices/hostile" ] && fail "a refused pack left a voice behind"
echo "studio: voice made, takes warned of, kept, heard, named in the About box, exported, imported, hostile pack refused"
