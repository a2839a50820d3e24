#!/usr/bin/env bash
# Builds the game's sound effects and music loop into assets/sounds/ with sox.
#
# Usage: tools/sounds/make_sounds.sh            (from anywhere; needs sox with Ogg Vorbis:
#        apt-get install -y sox libsox-fmt-all)
#
# Everything is synthesised from sine tones, a little filtered noise and sox's reverb; sox runs
# with -R (fixed random seed) so the same sox version gives the same files on every run.
# Output: mono Ogg Vorbis, 44100 Hz for the effects, 22050 Hz for the music (keeps it small).
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
OUT="$ROOT/assets/sounds"
mkdir -p "$OUT"
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT

SOX=(sox -R -q -V1)
calc() { awk "BEGIN { printf \"%.6f\", $* }"; }

# bell OUT FREQ DUR [HARMONIC_LEVEL]: a struck tone, fundamental plus a quieter octave that
# dies away twice as fast, so notes sound like a soft glockenspiel rather than a test beep.
bell() {
  local out=$1 f=$2 dur=$3 h=${4:-0.25}
  local hd; hd=$(calc "$dur * 0.5")
  "${SOX[@]}" -n -r 44100 -c 1 "$T/_f.wav" synth "$dur" sine "$f" \
    fade l 0.004 "$dur" "$(calc "$dur - 0.004")"
  "${SOX[@]}" -n -r 44100 -c 1 "$T/_h.wav" synth "$hd" sine "$(calc "$f * 2")" \
    fade l 0.003 "$hd" "$(calc "$hd - 0.003")"
  "${SOX[@]}" -m -v 0.8 "$T/_f.wav" -v "$h" "$T/_h.wav" "$out"
}

# at IN OFFSET OUT: IN delayed by OFFSET seconds.
at() { "${SOX[@]}" "$1" "$3" pad "$2"; }

# mix OUT IN...: sum of the inputs at full level (no automatic 1/n scaling).
mix() {
  local out=$1; shift
  local args=() f
  for f in "$@"; do args+=(-v 1 "$f"); done
  if [ $# -eq 1 ]; then cp "$1" "$out"; else "${SOX[@]}" -m "${args[@]}" "$out"; fi
}

# finish IN NAME PEAK_DB [RATE]: normalise to a peak level, encode to Ogg Vorbis.
finish() {
  "${SOX[@]}" "$1" -r "${4:-44100}" -c 1 -C 3 "$OUT/$2.ogg" norm "$3"
}

# start: rising fifth, C5 then G5, played as a game begins.
bell "$T/s1.wav" 523.25 0.45
bell "$T/s2.wav" 783.99 0.7
at "$T/s2.wav" 0.13 "$T/s2d.wav"
mix "$T/start.wav" "$T/s1.wav" "$T/s2d.wav"
"${SOX[@]}" "$T/start.wav" "$T/start_r.wav" pad 0 0.2 reverb 30 50 40 fade 0 0.95 0.15
finish "$T/start_r.wav" start -4

# initBlocks: tiny soft pluck; it plays three times in a row, so it must stay short and quiet.
"${SOX[@]}" -n -r 44100 -c 1 "$T/p1.wav" synth 0.09 pluck 988 fade l 0.002 0.09 0.085
"${SOX[@]}" "$T/p1.wav" "$T/p2.wav" lowpass 3500
finish "$T/p2.wav" initBlocks -9

# drop: wooden knock, a falling low tone with a short band-passed noise click on top.
"${SOX[@]}" -n -r 44100 -c 1 "$T/d1.wav" synth 0.14 sine 260-110 fade l 0.002 0.14 0.13
"${SOX[@]}" -n -r 44100 -c 1 "$T/d2.wav" synth 0.025 brownnoise fade l 0.001 0.025 0.023 \
  bandpass 1800 1.2q
"${SOX[@]}" -m -v 1 "$T/d1.wav" -v 0.5 "$T/d2.wav" "$T/drop.wav"
finish "$T/drop.wav" drop -4

# line: quick C major arpeggio up to C7 over a soft airy whoosh.
i=0; parts=()
for f in 1046.50 1318.51 1567.98 2093.00; do
  bell "$T/l$i.wav" "$f" 0.38 0.2
  at "$T/l$i.wav" "$(calc "$i * 0.055")" "$T/ld$i.wav"
  parts+=("$T/ld$i.wav"); i=$((i + 1))
done
"${SOX[@]}" -n -r 44100 -c 1 "$T/wh.wav" synth 0.45 pinknoise highpass 3000 fade q 0.2 0.45 0.25 vol 0.12
mix "$T/line.wav" "${parts[@]}" "$T/wh.wav"
"${SOX[@]}" "$T/line.wav" "$T/line_r.wav" pad 0 0.25 reverb 35 50 50 fade 0 0.6 0.15
finish "$T/line_r.wav" line -3

# blocks: a quiet shimmer that points at the playable pieces after a long idle.
i=0; parts=()
for f in 1567.98 2093.00 2637.02; do
  "${SOX[@]}" -n -r 44100 -c 1 "$T/h$i.wav" synth 0.55 sine "$f" tremolo 14 60 fade h 0.15 0.55 0.3
  at "$T/h$i.wav" "$(calc "$i * 0.07")" "$T/hd$i.wav"
  parts+=("$T/hd$i.wav"); i=$((i + 1))
done
mix "$T/blocks.wav" "${parts[@]}"
"${SOX[@]}" "$T/blocks.wav" "$T/blocks_r.wav" pad 0 0.3 reverb 40 50 60 fade 0 0.8 0.2
finish "$T/blocks_r.wav" blocks -10

# menu: short UI click.
"${SOX[@]}" -n -r 44100 -c 1 "$T/m1.wav" synth 0.035 sine 1400 fade l 0.001 0.035 0.033
"${SOX[@]}" -n -r 44100 -c 1 "$T/m2.wav" synth 0.008 whitenoise fade l 0 0.008 0.007 highpass 2000
"${SOX[@]}" -m -v 1 "$T/m1.wav" -v 0.3 "$T/m2.wav" "$T/menu.wav"
finish "$T/menu.wav" menu -7

# over: gentle falling G4, E4, C4; the last note rings out.
bell "$T/o0.wav" 392.00 0.5 0.15
bell "$T/o1.wav" 329.63 0.5 0.15
bell "$T/o2.wav" 261.63 0.85 0.15
at "$T/o1.wav" 0.3 "$T/od1.wav"
at "$T/o2.wav" 0.6 "$T/od2.wav"
mix "$T/over.wav" "$T/o0.wav" "$T/od1.wav" "$T/od2.wav"
"${SOX[@]}" "$T/over.wav" "$T/over_r.wav" lowpass 4000 pad 0 0.3 reverb 45 50 60 fade 0 1.25 0.25
finish "$T/over_r.wav" over -4

# music: 32 s loop of four 8 s pad chords (Cmaj7, Am7, Fmaj7, G6) with a sparse pentatonic
# melody. Everything is laid on a 36 s timeline; the last 4 s (the tail of the final chord and
# of the reverb) are folded back onto the start, so the end flows into the beginning seamlessly.
L=32
chords=("130.81 164.81 196.00 246.94" "110.00 164.81 196.00 261.63"
        "87.31 174.61 220.00 261.63" "98.00 146.83 196.00 246.94")
parts=()
for c in 0 1 2 3; do
  for f in ${chords[$c]}; do
    # two slightly detuned sines breathe against each other; the slow tremolo keeps the pad moving
    "${SOX[@]}" -n -r 22050 -c 1 "$T/pa.wav" synth 10 sine "$f" tremolo 0.2 20
    "${SOX[@]}" -n -r 22050 -c 1 "$T/pb.wav" synth 10 sine "$(calc "$f * 1.004")" tremolo 0.13 25
    "${SOX[@]}" -m "$T/pa.wav" "$T/pb.wav" "$T/pn.wav" fade h 2.5 10 2.5
    at "$T/pn.wav" "$((c * 8))" "$T/pc${c}_$f.wav"
    parts+=("$T/pc${c}_$f.wav")
  done
done
mix "$T/pad.wav" "${parts[@]}"

# melody: (start time, frequency) pairs, notes of C major pentatonic around C5
melody=(0.5 659.25  2.5 783.99  4.0 880.00  6.0 783.99
        8.5 659.25  10.0 587.33  12.0 523.25  14.5 587.33
        16.5 523.25  18.0 440.00  20.0 523.25  22.0 587.33
        24.5 587.33  26.0 659.25  28.0 783.99  30.0 587.33)
parts=()
for ((k = 0; k < ${#melody[@]}; k += 2)); do
  bell "$T/n.wav" "${melody[k + 1]}" 1.8 0.12
  "${SOX[@]}" "$T/n.wav" -r 22050 "$T/nr.wav"
  at "$T/nr.wav" "${melody[k]}" "$T/m$k.wav"
  parts+=("$T/m$k.wav")
done
mix "$T/mel.wav" "${parts[@]}"

"${SOX[@]}" -m -v 0.5 "$T/pad.wav" -v 0.35 "$T/mel.wav" "$T/mus.wav" lowpass 5000 \
  pad 0 4 reverb 50 50 80
"${SOX[@]}" "$T/mus.wav" "$T/head.wav" trim 0 "$L"
"${SOX[@]}" "$T/mus.wav" "$T/tail.wav" trim "$L"
"${SOX[@]}" -m -v 1 "$T/head.wav" -v 1 "$T/tail.wav" "$T/loop.wav" trim 0 "$L"
finish "$T/loop.wav" music -9 22050

echo "sounds written to $OUT"
