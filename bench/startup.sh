#!/bin/sh
# Start-up to the interactive home screen against a bare SDL2 program that opens the same
# window, renderer, audio device and font and presents one frame. Runs each N times (default
# 10), alternating, and prints each pair of runs, min / median / max of each and the ratio of
# the medians. Needs a display; without one:
#   xvfb-run -a -s "-screen 0 1280x1024x24" bench/startup.sh
# SDL_AUDIODRIVER=dummy stands in when there is no sound device. Each run starts after a pause
# of STARTUP_SETTLE seconds (default 0.3): the X server goes on tearing a closed window down
# after its program has gone, and without the pause the next run shares the server with that.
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
# timed FILE COMMAND...: appends the command's wall milliseconds to FILE, once the display has
# settled.
timed() {
    out=$1
    shift
    sleep "${STARTUP_SETTLE:-0.3}"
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

# "min median max" of a file of numbers.
spread() { sort -n "$1" | awk '{ v[NR] = $1 } END { print v[1], (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2, v[NR] }'; }
paste -d ' ' "$work/game" "$work/bare" | sed 's/^/pair /'
set -- $(spread "$work/bare") $(spread "$work/game")
echo "runs: $runs"
echo "bare SDL2 window, renderer, audio, font, one frame: min $1 median $2 max $3 ms"
echo "tessarine to the interactive home screen:           min $4 median $5 max $6 ms"
awk -v g="$5" -v b="$2" 'BEGIN { printf "ratio %.3f   (median / median, target <= 1.1)\n", g / b }'
