#!/bin/sh
# Re-makes the 62 wave files in assets/sounds and their README: the 60 letter sounds, synthesised
# by espeak-ng from phoneme strings, and the right- and wrong-answer cues, synthesised by sox.
# Installs the Debian packages espeak-ng and sox first if they are missing.
#
# No synthesizer speaks Kabardian, so each letter is spelled in espeak-ng's phoneme names: a vowel
# letter as its sound, a consonant letter followed by [ə], Ъ and Ь by their names. Each letter uses
# the language table that has its sounds (Amharic for the ejectives, Armenian for [ʁ], Arabic for
# [ħ], Welsh for [ɛ], English for the short central [ɐ]); all tables drive the same voice, so the
# files sound like one speaker. Ejectives the tables lack are spelled as the consonant with a
# glottal stop after it. The two voiced fricatives no table has as a fricative, [ɮ] and a [ɣ] with
# audible friction, are the voiced sound with the noise of its voiceless partner ([ɬ], [x]) mixed
# over the consonant.
#
#   tools/make-sounds.sh          write the files
#   tools/make-sounds.sh --ipa    only print what each letter will say, in IPA, for checking
set -eu
export LC_ALL=C.UTF-8 # the IPA clean-up below edits multibyte characters
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/assets/sounds
variant=+m1      # one voice variant for every file
pitch=50         # espeak-ng's pitch, 0-99
speed=130        # words per minute: slow and clear
rate=22050
target_rms=-18   # dBFS; every letter file is brought to this loudness
peak_limit=-1    # dBFS; the gain is lowered if a peak would pass this
friction_gain=4  # dB, on the voiceless noise mixed into [ɮ] and [ɣ]

missing=
for package in espeak-ng sox; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing="$missing $package"
done
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    as_root=
    [ "$(id -u)" -eq 0 ] || as_root=sudo
    export DEBIAN_FRONTEND=noninteractive
    # shellcheck disable=SC2086 # the package list is meant to split
    $as_root apt-get update -qq
    # shellcheck disable=SC2086
    $as_root apt-get install -y -qq --no-install-recommends $missing
fi

# A letter is spelled as phonemes in one language's table. Speed, when given, replaces the common
# one: А and Я are said slowly so their [aː] is long, Э and Е quickly so their [ɐ] is short.
# Friction, when given, is `noise>symbol`: the phonemes of a voiceless fricative whose noise is
# mixed over the start of the sound, and the IPA symbol the consonant then stands for.
# number|language|phonemes|speed|friction|letter
letters=$(cat <<'TABLE'
1|am|a:|100||А
2|en|a#|200||Э (а кӀэщӀ)
3|am|b@|||Б
4|am|v@|||В
5|am|Q@||x>ɣ|Г
6|am|gw@|||Гу
7|hy|Q@|||Гъ
8|hy|Qw@|||Гъу
9|am|d@|||Д
10|am|dZ@|||Дж
11|am|dz@|||Дз
12|en|ja#|200||Е
13|am|jo|||Ё
14|am|Z@|||Ж
15|am|Z;@|||Жь
16|am|z@|||З
17|am|i:|||И
18|am|j@|||Й
19|am|k@|||К
20|am|kw@|||Ку
21|am|tS`@|||КӀ
22|am|k`w@|||КӀу
23|am|q@|||Къ
24|am|qw@|||Къу
25|am|qX@|||Кхъ
26|am|qXw@|||Кхъу
27|am|l@||l#>ɮ|Л
28|am|l#@|||Лъ
29|am|l#?@|||ЛӀ
30|am|m@|||М
31|am|n@|||Н
32|am|o:|||О
33|am|p@|||П
34|am|p`@|||ПӀ
35|am|r@|||Р
36|am|s@|||С
37|am|t@|||Т
38|am|t`@|||ТӀ
39|am|u:|||У
40|am|f@|||Ф
41|am|f?@|||ФӀ
42|am|x@|||Х
43|am|xw@|||Ху
44|ar|H@|||Хь
45|am|X@|||Хъ
46|am|Xw@|||Хъу
47|am|ts@|||Ц
48|am|ts?@|||ЦӀ
49|am|tS@|||Ч
50|am|S@|||Ш
51|am|S;@|||Щ
52|am|S;?@|||ЩӀ
53|am|@|||Ы
54|hy|zatS?aS;?az@x na:Q@S;a|||Ъ (зэкӀэщӀэзых нагъыщэ)
55|hy|z@QaS;a:ba na:Q@S;a|||Ь (зыгъэщабэ нагъыщэ)
56|cy|E|||Э
57|am|ju|||Ю
58|am|ja:|100||Я
59|am|@?'@|||Ӏ
60|am|@?'w@|||Ӏу
TABLE
)

# What a letter's phonemes say, in IPA: espeak-ng's own transcription without stress marks (every
# file is one stressed word), with ejectives, labialisation and affricates written as IPA writes
# them, and the consonant a friction mix makes.
say() {
    language=$1
    phonemes=$2
    friction=$3
    espeak-ng -q -v "$language$variant" --ipa "[[$phonemes]]" | tr -d '\n' | sed \
        -e 's/^ *//' -e 's/[ˈˌ]//g' -e 's/`/ʼ/g' \
        -e 's/\([kɡqχxʁʔ]ʼ\{0,1\}\)w/\1ʷ/g' -e 's/ʼʷ/ʷʼ/g' \
        -e 's/tʃ/t͡ʃ/g' -e 's/ts/t͡s/g' -e 's/dʒ/d͡ʒ/g' -e 's/dz/d͡z/g' -e 's/qχ/q͡χ/g' \
        -e "${friction:+s/^./${friction#*>}/}"
}

language_name() {
    case $1 in
    am) echo Amharic ;;
    ar) echo Arabic ;;
    cy) echo Welsh ;;
    en) echo English ;;
    hy) echo Armenian ;;
    *) echo "$1" ;;
    esac
}

if [ "${1:-}" = "--ipa" ]; then
    echo "$letters" | while IFS='|' read -r number language phonemes own_speed friction letter; do
        printf '%2s  %-28s %-4s %-24s %-8s %s\n' "$number" "$letter" "$language" "$phonemes" \
            "$friction" "$(say "$language" "$phonemes" "$friction")"
    done
    exit 0
fi

# sox in repeatable mode: its dither and noise come out the same on every run, so re-making the
# files changes nothing unless the sources change.
sox() { command sox -R "$@"; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

speak() {
    espeak-ng -v "$1$variant" -p $pitch -s "$2" -w "$work/spoken.wav" "[[$3]]"
    sox "$work/spoken.wav" -r $rate -c 1 -b 16 "$4" \
        silence 1 0.005 0.5% reverse silence 1 0.005 0.5% reverse
}

# Brings a file to the target loudness without letting a peak pass the limit.
level() {
    rms=$(sox "$1" -n stats 2>&1 | awk '/^RMS lev dB/ {print $4}')
    peak=$(sox "$1" -n stats 2>&1 | awk '/^Pk lev dB/ {print $4}')
    gain=$(awk -v t=$target_rms -v r="$rms" -v p="$peak" -v l=$peak_limit \
        'BEGIN { g = t - r; if (p + g > l) g = l - p; printf "%.2f", g }')
    sox "$1" -b 16 "$2" gain "$gain"
}

# Says one letter into a file: the spoken phonemes with silence trimmed from both ends, the
# friction noise (high-passed so that it adds hiss and no hum, and faded into the vowel) mixed
# over the start, a little silence padded back so the sound does not start abruptly, one loudness.
letter_file() {
    language=$1
    phonemes=$2
    letter_speed=$3
    friction=$4
    speak "$language" "$letter_speed" "$phonemes" "$work/voiced.wav"
    if [ -n "$friction" ]; then
        speak "$language" "$letter_speed" "${friction%>*}" "$work/noise.wav"
        sox "$work/noise.wav" "$work/hiss.wav" highpass 1000 fade t 0 -0 0.04 gain $friction_gain
        sox -m "$work/voiced.wav" "$work/hiss.wav" "$work/mixed.wav"
        mv "$work/mixed.wav" "$work/voiced.wav"
    fi
    sox "$work/voiced.wav" "$work/padded.wav" fade t 0.004 -0 0.02 pad 0.03 0.06
    level "$work/padded.wav" "$5"
}

espeak_version=$(espeak-ng --version | awk '{print $4}')
sox_version=$(command sox --version | sed 's/.*SoX v//')
{
    echo "# Sounds"
    echo
    echo "Made by \`tools/make-sounds.sh\`; do not edit by hand. Letter sounds are synthesised by"
    echo "espeak-ng $espeak_version (voice variant \`$variant\`, pitch $pitch, $speed words a"
    echo "minute unless the row says otherwise) from the phoneme strings below, trimmed and"
    echo "brought to one loudness ($target_rms dBFS RMS) with SoX $sox_version; the cues are"
    echo "synthesised by SoX. No synthesizer speaks Kabardian: these files stand in for a native"
    echo "speaker's recordings, which replace them under the same names. The files are the"
    echo "program's own and are under the program's licence."
    echo
    echo "Each letter is said as its sound (a vowel) or as its consonant followed by [ə]; Ъ and Ь"
    echo "by their names. Ӏ and Ӏу follow a short unstressed [ə], so that the glottal stop lies"
    echo "between vowels and is heard (in \`[[ ]]\` an apostrophe marks the stressed vowel)."
    echo "Ejectives written with [ʔ] are the consonant followed by a glottal stop, the nearest"
    echo "the synthesizer comes; [ɮ] and [ɣ] are the voiced sound with the noise of [ɬ] or [x]"
    echo "mixed over the consonant. А and Я are said slowly, so that their [aː] is long, Э and Е"
    echo "quickly, so that their [ɐ] is short."
    echo
    echo "The voice was chosen by making every letter file with each of the variants m1, m2, m3,"
    echo "m4, m7, f1, f2, f4, klatt and klatt3 at pitch 50, with m1 at pitches 30 to 90 and m3 at"
    echo "30 to 70, passing the files through a stand-in for laptop speakers (24 dB an octave below"
    echo "300 Hz, 12 dB an octave above 8 kHz) and comparing the letters a child could confuse"
    echo "(Ы/Ӏ, Ж/Л, Х/Хъ, Ш/Щ, П/ПӀ, each letter and its labialised partner, 30 pairs) by the"
    echo "asset tests' measure: the mean difference of their mel spectra once lined up in time."
    echo "m1 and m7 kept the closest pair furthest apart (3.6 and 3.5 dB; m3 3.3, m4 3.0, klatt"
    echo "and klatt3 2.7 and 2.8, m2 2.6, the female variants 2.0 to 2.9) and had the highest"
    echo "means (6.2 and 6.1 dB, the others 4.4 to 6.1); m7 puts less of the letters' energy"
    echo "above 300 Hz, where small speakers play (77 % against 89 %). m1's pitch moved the"
    echo "closest pair by half a decibel at most between 30 and 70 (71 to 109 Hz), less than one"
    echo "syllable differs from itself said five steps higher (1.5 dB), and no pitch put more of"
    echo "the letters' energy above 300 Hz (89 % at each), so the pitch stays at 50, and the"
    echo "voice is about 88 Hz."
    echo
    echo "| File | Letter | Says (IPA) | How it is made |"
    echo "|---|---|---|---|"
} > "$out/README.md"

echo "$letters" | while IFS='|' read -r number language phonemes own_speed friction letter; do
    letter_file "$language" "$phonemes" "${own_speed:-$speed}" "$friction" "$out/1z$number.wav"
    how="espeak-ng, $(language_name "$language") table, \`[[$phonemes]]\`"
    [ -z "$own_speed" ] || how="$how at $own_speed words a minute"
    [ -z "$friction" ] || how="$how, with the noise of \`[[${friction%>*}]]\` over the consonant"
    echo "| 1z$number.wav | $letter | $(say "$language" "$phonemes" "$friction") | $how |" \
        >> "$out/README.md"
done

# The cues are levelled by their peaks, at gains chosen so that their A-weighted loudness (what
# small speakers and the ear make of them) sits with the letters': the right-answer cue level with
# them, the wrong-answer cue a little under, so that it stays soft.
# Right answer: a bright rising arpeggio of plucked notes.
sox -n -r $rate -c 1 -b 16 "$work/c.wav" synth 0.42 pluck C6 fade q 0.003 0.42 0.3
sox -n -r $rate -c 1 -b 16 "$work/e.wav" synth 0.36 pluck E6 fade q 0.003 0.36 0.28 pad 0.07
sox -n -r $rate -c 1 -b 16 "$work/g.wav" synth 0.30 pluck G6 fade q 0.003 0.30 0.25 pad 0.14
sox -m "$work/c.wav" "$work/e.wav" "$work/g.wav" -b 16 "$out/1Error2.wav" gain -n -7.6

# Wrong answer: two soft falling notes, B flat 4 then F 4, held rather than plucked and falling
# rather than rising, so that it cannot be taken for the right answer. Both lie above 300 Hz,
# where small speakers still play. The window waits while it sounds, so it stays short.
sox -n -r $rate -c 1 -b 16 "$work/low1.wav" synth 0.2 triangle 466 fade q 0.01 0.2 0.06
sox -n -r $rate -c 1 -b 16 "$work/low2.wav" synth 0.32 triangle 349 fade q 0.01 0.32 0.2
sox "$work/low1.wav" "$work/low2.wav" -b 16 "$out/1Error.wav" lowpass 1200 gain -n -11

{
    echo "| 1Error2.wav | right answer | | SoX: rising plucked C6 E6 G6, 0.44 s;" \
        "A-weighted, as loud as the letters |"
    echo "| 1Error.wav | wrong answer | | SoX: two soft falling triangle tones, B♭4 and F4," \
        "0.52 s; A-weighted, 1 dB under the letters |"
} >> "$out/README.md"

echo "62 wave files written to $out"
