#!/bin/sh
# Start-up to the interactive home screen against a bare SDL2 program that opens the same
# window, renderer, audio device and font and presents one frame. Runs each N times (default
# 10), alternating, and prints the medians and their ratio. Needs a display; without one:
#   xvfb-run -a -s "-screen 0 1280x1024x24" bench/startup.sh
# SDL_AUDIODRIVER=dummy stands in when there is no sound device.
#   bench/startup.sh [runs] [build folder, default build-bench]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-10}
build=${2:-$here/build-bench}
for exe in tessarine bench_bare_sdl; do
    [ -x "$build/$exe" ] || { echo "startup.sh: no $build/$exe; build it first" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ms() { echo $(( $(date +%s%N) / 1000000 )); }
# timed FILE COMMAND...: appends the command's wall milliseconds to FILE.
timed() {
    out=$1
    shift
    t0=$(ms)
    "$@" > "$work/log" 2>&1 || { cat "$work/log" >&2; echo "startup.sh: $* failed" >&2; exit 1; }
    echo $(( $(ms) - t0 )) >> "$out"
}

# One run of each first, unmeasured, so that both start with warm caches.
"$build/bench_bare_sdl" > /dev/null 2>&1 || true
"$build/tessarine" --quit-when-home --data-dir "$work/data" > /dev/null 2>&1 || true
i=0
while [ "$i" -lt "$runs" ]; do
    timed "$work/bare" "$build/bench_bare_sdl"
    timed "$work/game" "$build/tessarine" --quit-when-home --seed 1 --data-dir "$work/data"
    i=$((i + 1))
done

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
bare=$(median "$work/bare")
game=$(median "$work/game")
echo "runs: $runs"
echo "bare SDL2 window, renderer, audio, font, one frame: median $bare ms"
echo "tessarine to the interactive home screen:           median $game ms"
awk -v g="$game" -v b="$bare" 'BEGIN { printf "ratio: %.2f   (target <= 1.5)\n", g / b }'
