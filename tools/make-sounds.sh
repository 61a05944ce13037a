#!/bin/sh
# Re-makes the 62 wave files in assets/sounds: the 60 letter sounds, synthesised by espeak-ng from
# phoneme strings, and the right- and wrong-answer cues, synthesised by sox. Needs the Debian
# packages espeak-ng and sox.
#
# No synthesizer speaks Kabardian, so each letter is spelled in espeak-ng's phoneme names: a vowel
# letter as its sound, a consonant letter followed by [ə], Ъ and Ь by their names. Each letter uses
# the language table that has its sounds (Amharic for the ejectives, Armenian for [ʁ], Arabic for
# [ħ], Welsh for [ɛ]); all tables drive the same voice, so the files sound like one speaker.
# Ejectives the tables lack are spelled as the consonant with a glottal stop after it.
#
#   tools/make-sounds.sh          write the files
#   tools/make-sounds.sh --ipa    only print what each letter will say, in IPA, for checking
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
out=$root/assets/sounds
variant=+m1    # one voice variant for every file
speed=130      # words per minute: slow and clear
rate=22050
target_rms=-18 # dBFS; every letter file is brought to this loudness
peak_limit=-1  # dBFS; the gain is lowered if a peak would pass this

# number|language|phonemes|letter
letters='1|am|a:|А
2|am|a|Э (а кӀэщӀ)
3|am|b@|Б
4|am|v@|В
5|am|Q@|Г
6|am|gw@|Гу
7|hy|Q@|Гъ
8|hy|Qw@|Гъу
9|am|d@|Д
10|am|dZ@|Дж
11|am|dz@|Дз
12|am|ja|Е
13|am|jo|Ё
14|am|Z@|Ж
15|am|Z;@|Жь
16|am|z@|З
17|am|i:|И
18|am|j@|Й
19|am|k@|К
20|am|kw@|Ку
21|am|tS`@|КӀ
22|am|k`w@|КӀу
23|am|q@|Къ
24|am|qw@|Къу
25|am|qX@|Кхъ
26|am|qXw@|Кхъу
27|am|lZ@|Л
28|am|l#@|Лъ
29|am|l#?@|ЛӀ
30|am|m@|М
31|am|n@|Н
32|am|o:|О
33|am|p@|П
34|am|p`@|ПӀ
35|am|r@|Р
36|am|s@|С
37|am|t@|Т
38|am|t`@|ТӀ
39|am|u:|У
40|am|f@|Ф
41|am|f?@|ФӀ
42|am|x@|Х
43|am|xw@|Ху
44|ar|H@|Хь
45|am|X@|Хъ
46|am|Xw@|Хъу
47|am|ts@|Ц
48|am|ts?@|ЦӀ
49|am|tS@|Ч
50|am|S@|Ш
51|am|S;@|Щ
52|am|S;?@|ЩӀ
53|am|@|Ы
54|hy|zatS?aS;?az@X na:Q@S;a|Ъ (зэкӀэщӀэзых нагъыщэ)
55|hy|z@QaS;a:ba na:Q@S;a|Ь (зыгъэщабэ нагъыщэ)
56|cy|E|Э
57|am|ju|Ю
58|am|ja:|Я
59|am|?@|Ӏ
60|am|?w@|Ӏу'

if [ "${1:-}" = "--ipa" ]; then
    echo "$letters" | while IFS='|' read -r number language phonemes letter; do
        ipa=$(espeak-ng -q -v "$language$variant" --ipa "[[$phonemes]]" | tr -d '\n')
        printf '%2s  %-28s %-4s %-28s %s\n' "$number" "$letter" "$language" "$phonemes" "$ipa"
    done
    exit 0
fi

# sox in repeatable mode: its dither and noise come out the same on every run, so re-making the
# files changes nothing unless the sources change.
sox() { command sox -R "$@"; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# Trims leading and trailing silence, pads a little back so the sound does not start abruptly,
# and brings the file to the target loudness without letting a peak pass the limit.
finish() {
    raw=$1
    result=$2
    sox "$raw" -r $rate -c 1 -b 16 "$work/silent-ends-off.wav" \
        silence 1 0.005 0.5% reverse silence 1 0.005 0.5% reverse
    sox "$work/silent-ends-off.wav" "$work/trimmed.wav" fade t 0.004 -0 0.02 pad 0.03 0.06
    rms=$(sox "$work/trimmed.wav" -n stats 2>&1 | awk '/^RMS lev dB/ {print $4}')
    peak=$(sox "$work/trimmed.wav" -n stats 2>&1 | awk '/^Pk lev dB/ {print $4}')
    gain=$(awk -v t=$target_rms -v r="$rms" -v p="$peak" -v l=$peak_limit \
        'BEGIN { g = t - r; if (p + g > l) g = l - p; printf "%.2f", g }')
    sox "$work/trimmed.wav" -b 16 "$result" gain "$gain"
}

espeak_version=$(espeak-ng --version | awk '{print $4}')
sox_version=$(command sox --version | sed 's/.*SoX v//')
{
    echo "# Sounds"
    echo
    echo "Made by \`tools/make-sounds.sh\`; do not edit by hand. Letter sounds are synthesised by"
    echo "espeak-ng $espeak_version (voice variant \`$variant\`, $speed words a minute) from the phoneme"
    echo "strings below, trimmed and brought to one loudness ($target_rms dBFS RMS) with SoX"
    echo "$sox_version; the cues are synthesised by SoX. No synthesizer speaks Kabardian: these files"
    echo "stand in for a native speaker's recordings, which replace them under the same names."
    echo "The files are the program's own and are under the program's licence."
    echo
    echo "| File | Letter | espeak-ng language | Phonemes | Says (IPA) |"
    echo "|---|---|---|---|---|"
} > "$out/README.md"

echo "$letters" | while IFS='|' read -r number language phonemes letter; do
    espeak-ng -v "$language$variant" -s $speed -w "$work/raw.wav" "[[$phonemes]]"
    finish "$work/raw.wav" "$out/1z$number.wav"
    ipa=$(espeak-ng -q -v "$language$variant" --ipa "[[$phonemes]]" | tr -d '\n' | sed 's/^ *//')
    echo "| 1z$number.wav | $letter | $language | \`$phonemes\` | $ipa |" >> "$out/README.md"
done
{
    echo "| 1Error2.wav | right answer | | | rising plucked C6 E6 G6, 0.44 s |"
    echo "| 1Error.wav | wrong answer | | | two soft falling triangle tones, 0.52 s |"
} >> "$out/README.md"

# Right answer: a bright rising arpeggio of plucked notes.
sox -n -r $rate -c 1 -b 16 "$work/c.wav" synth 0.42 pluck C6 fade q 0.003 0.42 0.3
sox -n -r $rate -c 1 -b 16 "$work/e.wav" synth 0.36 pluck E6 fade q 0.003 0.36 0.28 pad 0.07
sox -n -r $rate -c 1 -b 16 "$work/g.wav" synth 0.30 pluck G6 fade q 0.003 0.30 0.25 pad 0.14
sox -m "$work/c.wav" "$work/e.wav" "$work/g.wav" -b 16 "$out/1Error2.wav" gain -n -3

# Wrong answer: two soft low notes falling, short because the window waits for it.
sox -n -r $rate -c 1 -b 16 "$work/low1.wav" synth 0.2 triangle 233 fade q 0.01 0.2 0.06
sox -n -r $rate -c 1 -b 16 "$work/low2.wav" synth 0.32 triangle 175 fade q 0.01 0.32 0.2
sox "$work/low1.wav" "$work/low2.wav" -b 16 "$out/1Error.wav" lowpass 1200 gain -n -11

echo "62 wave files written to $out"
