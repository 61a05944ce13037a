#!/bin/sh
# Re-makes the 62 wave files in assets/sounds and their README: the 60 letter sounds, synthesised
# by espeak-ng from phoneme strings, and the right- and wrong-answer cues, synthesised by sox.
# Installs the Debian packages espeak-ng and sox first if they are missing.
#
# No synthesizer speaks Kabardian, so each letter is spelled in espeak-ng's phoneme names: a vowel
# letter as its sound, a consonant letter followed by [ə], Ъ and Ь by their names. Each letter uses
# the language table that has its sounds (Amharic for the ejectives, Armenian for [ʁ] and a voiced
# [d͡z], Arabic for [ħ] and the uvulars, Welsh for [ɛ], English and German for aspirated stops and
# the short central [ɐ]); all tables drive the same voice, so the files sound like one speaker.
# Ejectives the tables lack are spelled as the consonant with a glottal stop after it, and the
# vowel after the stop begins creaky, as after a glottis opening. The two voiced fricatives no
# table has as a fricative, [ɮ] and a [ɣ] with audible friction, are the voiced sound with the
# noise of its voiceless partner ([ɬ], [x]) mixed over the consonant. Every file is brought to one
# A-weighted loudness.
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
target_a=-20     # dB, A-weighted; every letter file is brought to this loudness
peak_limit=-1    # dBFS; no peak may pass this
friction_gain=4  # dB, on the voiceless noise mixed into [ɮ] and [ɣ]

"$root/tools/deps.sh" espeak-ng sox

# A letter is spelled as phonemes in one language's table. Speed, when given, replaces the common
# one: А and Я are said slowly so their [aː] is long, Э and Е quickly so their [ɐ] is short.
# Friction, when given, is `noise>symbol`: the phonemes of a voiceless fricative whose noise is
# mixed over the start of the sound, and the IPA symbol the consonant then stands for.
# number|language|phonemes|speed|friction|glottal|letter
letters=$(cat <<'TABLE'
1|am|a:|100|||А
2|en|a#|200|||Э (а кӀэщӀ)
3|am|b@||||Б
4|am|v@||||В
5|am|Q@||x>ɣ||Г
6|en|gw@||||Гу
7|hy|Q@||||Гъ
8|hy|Qw@||||Гъу
9|am|d@||||Д
10|am|dZ@||||Дж
11|hy|@dz'@|||lead|Дз
12|en|ja#|200|||Е
13|am|jo||||Ё
14|am|Z@||||Ж
15|am|Z;@||||Жь
16|am|z@||||З
17|am|i:||||И
18|am|j@||||Й
19|en|k@||||К
20|am|kw@||||Ку
21|am|tS`@|||release|КӀ
22|am|k`w@||||КӀу
23|ar|q@||||Къ
24|ar|qw@||||Къу
25|ar|q_X@||||Кхъ
26|ar|q_Xw@||||Кхъу
27|am|l@||l#>ɮ||Л
28|am|l#@||||Лъ
29|am|l#?@|||release|ЛӀ
30|am|m@||||М
31|am|n@||||Н
32|am|o:||||О
33|am|p@||||П
34|am|p`@||||ПӀ
35|am|r@||||Р
36|am|s@||||С
37|de|t@||||Т
38|am|t`@|||release|ТӀ
39|am|u:||||У
40|am|f@||||Ф
41|am|f?@|||release|ФӀ
42|am|x@||||Х
43|ar|xw@||||Ху
44|ar|H@||||Хь
45|am|X@||||Хъ
46|am|Xw@||||Хъу
47|ar|ts@||||Ц
48|am|ts?@|||release|ЦӀ
49|am|tS@||||Ч
50|am|S@||||Ш
51|am|S;@||||Щ
52|am|S;?@|||release|ЩӀ
53|am|@||||Ы
54|hy|zatS?aS;?az@x na:Q@S;a||||Ъ (зэкӀэщӀэзых нагъыщэ)
55|hy|z@QaS;a:ba na:Q@S;a||||Ь (зыгъэщабэ нагъыщэ)
56|cy|E||||Э
57|am|ju||||Ю
58|am|ja:|100|||Я
59|am|@?'@|||lead release|Ӏ
60|am|@?'w@|||lead release|Ӏу
TABLE
)

# What a letter's phonemes say, in IPA: espeak-ng's own transcription without stress marks (every
# file is one stressed word), with ejectives, labialisation and affricates written as IPA writes
# them, less the lead-in vowel that a `lead` cuts off. A friction mix is named for what it is: the
# spoken sound, the noise laid over its consonant, and the sound the two stand for.
ipa() {
    espeak-ng -q -v "$1$variant" --ipa "[[$2]]" | tr -d '\n' | sed \
        -e 's/^ *//' -e 's/[ˈˌ]//g' -e 's/`/ʼ/g' \
        -e 's/\([kɡqχxʁʔ]ʼ\{0,1\}\)w/\1ʷ/g' -e 's/ʼʷ/ʷʼ/g' \
        -e 's/tʃ/t͡ʃ/g' -e 's/ts/t͡s/g' -e 's/dʒ/d͡ʒ/g' -e 's/dz/d͡z/g' -e 's/qχ/q͡χ/g'
}

say() {
    language=$1
    phonemes=$2
    friction=$3
    glottal=$4
    spoken=$(ipa "$language" "$phonemes")
    case $glottal in *lead*) spoken=${spoken#ə} ;; esac
    if [ -n "$friction" ]; then
        noise=$(ipa "$language" "${friction%>*}")
        printf '%s with the noise of %s over its consonant, for %s%s' "$spoken" "$noise" \
            "${friction#*>}" "$(printf '%s' "$spoken" | sed 's/^.//')"
    else
        printf '%s' "$spoken"
    fi
}

language_name() {
    case $1 in
    am) echo Amharic ;;
    ar) echo Arabic ;;
    cy) echo Welsh ;;
    de) echo German ;;
    en) echo English ;;
    hy) echo Armenian ;;
    *) echo "$1" ;;
    esac
}

if [ "${1:-}" = "--ipa" ]; then
    echo "$letters" | while IFS='|' read -r number language phonemes own_speed friction glottal letter; do
        printf '%2s  %-28s %-4s %-24s %-8s %-13s %s\n' "$number" "$letter" "$language" \
            "$phonemes" "$friction" "$glottal" "$(say "$language" "$phonemes" "$friction" "$glottal")"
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

# A file's A-weighted level in dB: SoX's RMS level after the A-weighting curve's high-pass poles
# (20.6 Hz twice, 107.7 Hz, 737.9 Hz) and its 2 dB at 1 kHz. The curve's low-pass poles lie above
# these files' highest frequency and are left out. The ear hears little of what lies low, and a
# small speaker plays less, so [u] and [i], loud at the voice's pitch, sound quieter than their RMS.
a_weighted() {
    sox "$1" -n highpass -1 20.6 highpass -1 20.6 highpass -1 107.7 highpass -1 737.9 gain 2 \
        stats 2>&1 | awk '/^RMS lev dB/ {print $4}'
}

# Brings a file to the target A-weighted loudness. A file whose peak would then pass the limit (a
# stop's burst, a few milliseconds) has its peaks alone held under it by a limiter that looks 2 ms
# ahead: gain to 3 dB under the target, a compander that leaves everything under -7 dBFS as it is
# and brings -1 dBFS down to -5, letting go within 10 ms, and the last 3 dB. Lowering the whole file instead would leave that
# letter quieter than the rest.
level() {
    gain=$(awk -v t=$target_a -v a="$(a_weighted "$1")" 'BEGIN { printf "%.2f", t - a }')
    peak=$(sox "$1" -n stats 2>&1 | awk '/^Pk lev dB/ {print $4}')
    if awk -v p="$peak" -v g="$gain" -v l=$peak_limit 'BEGIN { exit !(p + g > l) }'; then
        sox "$1" -b 16 "$2" gain "$(awk -v g="$gain" 'BEGIN { print g - 3 }')" \
            compand 0.0001,0.01 -90,-90,-7,-7,-1,-5 0 -90 0.002 gain 3
    else
        sox "$1" -b 16 "$2" gain "$gain"
    fi
}

# The first quiet stretch of a sound, as "start end" in seconds: 30 ms or more under an eighth of
# its peak. It is the closure of a stop or of the glottis: silent, or only the low murmur of
# voicing.
quiet_stretch() {
    sox "$1" -t dat - | awk '
        NR > 2 { time[n] = $1; value[n] = $2 < 0 ? -$2 : $2; if (value[n] > peak) peak = value[n]; n++ }
        END {
            for (i = 0; i < n; i++) {
                if (value[i] < peak / 8) {
                    if (start == "") start = time[i]
                    if (time[i] - start >= 0.03) long = 1
                } else {
                    if (long) { print start, time[i]; exit }
                    start = ""
                }
            }
        }'
}

# Glottal shaping, after the quiet stretch: `lead` cuts off the [ə] said before it, so that the
# sound begins at the closure (a voiced stop's murmur, or the glottis shut); `release` lets the
# vowel after the closure begin creaky, its first 80 ms pulsed at 40 Hz, as a glottis opening
# after an ejective or a glottal stop sounds, where the synthesiser's own vowel would start smooth.
glottal_shape() {
    stretch=$(quiet_stretch "$1")
    [ -n "$stretch" ] || {
        echo "no closure found in the sound for \`$2'" >&2
        exit 1
    }
    case $2 in *lead*)
        sox "$1" "$work/led.wav" trim "${stretch% *}"
        mv "$work/led.wav" "$1"
        stretch=$(quiet_stretch "$1")
        ;;
    esac
    case $2 in *release*)
        opening=${stretch#* }
        sox "$1" "$work/closure.wav" trim 0 "$opening"
        sox "$1" "$work/creak.wav" trim "$opening" 0.08 tremolo 40 100
        sox "$1" "$work/vowel.wav" trim "$(awk -v o="$opening" 'BEGIN { print o + 0.08 }')"
        sox "$work/closure.wav" "$work/creak.wav" "$work/vowel.wav" "$1"
        ;;
    esac
}

# Says one letter into a file: the spoken phonemes with silence trimmed from both ends, shaped at
# its glottal closure if the row says so, the friction noise (high-passed so that it adds hiss and
# no hum, and faded into the vowel) mixed over the start, a little silence padded back so the
# sound does not start abruptly, one loudness.
letter_file() {
    language=$1
    phonemes=$2
    letter_speed=$3
    friction=$4
    glottal=$5
    speak "$language" "$letter_speed" "$phonemes" "$work/voiced.wav"
    [ -z "$glottal" ] || glottal_shape "$work/voiced.wav" "$glottal"
    if [ -n "$friction" ]; then
        speak "$language" "$letter_speed" "${friction%>*}" "$work/noise.wav"
        sox "$work/noise.wav" "$work/hiss.wav" highpass 1000 fade t 0 -0 0.04 gain $friction_gain
        sox -m "$work/voiced.wav" "$work/hiss.wav" "$work/mixed.wav"
        mv "$work/mixed.wav" "$work/voiced.wav"
    fi
    sox "$work/voiced.wav" "$work/padded.wav" fade t 0.004 -0 0.02 pad 0.03 0.06
    level "$work/padded.wav" "$6"
}

espeak_version=$(espeak-ng --version | awk '{print $4}')
sox_version=$(command sox --version | sed 's/.*SoX v//')
{
    echo "# Sounds"
    echo
    echo "Made by \`tools/make-sounds.sh\`; do not edit by hand. Letter sounds are synthesised by"
    echo "espeak-ng $espeak_version (voice variant \`$variant\`, pitch $pitch, $speed words a"
    echo "minute unless the row says otherwise) from the phoneme strings below, trimmed and"
    echo "brought to one loudness ($target_a dB, A-weighted) with SoX $sox_version; the cues are"
    echo "synthesised by SoX. No synthesizer speaks Kabardian: these files stand in for a native"
    echo "speaker's recordings, which replace them under the same names. The files are the"
    echo "program's own and are under the program's licence."
    echo
    echo "Each letter is said as its sound (a vowel) or as its consonant followed by [ə]; Ъ and Ь"
    echo "by their names. A row marked *lead* is said after an [ə] that is then cut off where the"
    echo "closure begins, so that the sound starts at the closure: Дз's murmur of voicing and its"
    echo "burst, Ӏ's and Ӏу's shut glottis (in \`[[ ]]\` an apostrophe marks the stressed vowel)."
    echo "Ejectives written with [ʔ] are the consonant followed by a glottal stop, the nearest the"
    echo "synthesizer comes; in a row marked *release* the vowel after the closure begins creaky,"
    echo "its first 80 ms pulsed at 40 Hz, as after a glottis opening. [ɮ] and [ɣ] are the voiced"
    echo "sound with the noise of [ɬ] or [x] mixed over the consonant, and the table says so. Т, К"
    echo "and Гу come from the German and English tables, Къ, Къу, Кхъ, Кхъу and Ху from the Arabic"
    echo "one, with a short pause between Кхъ's [q] and [χ]: their releases carry more than the"
    echo "Amharic ones, so that no two letters sound alike to the asset tests' measure. А and Я are"
    echo "said slowly, so that their [aː] is long, Э and Е quickly, so that their [ɐ] is short."
    echo "Every file has one A-weighted loudness; a stop's burst that would pass -1 dBFS at it is"
    echo "held under it by a limiter."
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

echo "$letters" | while IFS='|' read -r number language phonemes own_speed friction glottal letter; do
    letter_file "$language" "$phonemes" "${own_speed:-$speed}" "$friction" "$glottal" \
        "$out/1z$number.wav"
    how="espeak-ng, $(language_name "$language") table, \`[[$phonemes]]\`"
    [ -z "$own_speed" ] || how="$how at $own_speed words a minute"
    [ -z "$friction" ] || how="$how, with the noise of \`[[${friction%>*}]]\` over the consonant"
    [ -z "$glottal" ] || how="$how, *$glottal*"
    echo "| 1z$number.wav | $letter | $(say "$language" "$phonemes" "$friction" "$glottal") | $how |" \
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
