#!/bin/sh
# Start-up to the interactive home screen against a bare SDL2 program that opens the same
# window, renderer, audio device and font and presents one frame. Runs each N times (default
# 10), alternating, and prints each pair of runs, min / median / max of each and the ratio of
# the medians. Needs a display; without one:
#   xvfb-run -a -s "-screen 0 1280x1024x24" bench/startup.sh
# SDL_AUDIODRIVER=dummy stands in when there is no sound device. Each run starts after a pause
# of STARTUP_SETTLE seconds (default 0.3): the X server goes on tearing a closed window down
# after its program has gone, and without the pause the next run shares the server with that.
# Each run's CPU (user + system time of the whole process, every thread) is taken too, and a
# third command alternates with the two: the game's first start, in a data folder of its own
# with no pictures kept yet. Lines "pair GAME BARE" (wall ms), "cpu GAME BARE" (CPU ms) and
# "first FIRST LATER" (CPU ms of a first start and of the later start of the same round).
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

[ -x /usr/bin/time ] || { echo "startup.sh: needs /usr/bin/time (Debian's time package)" >&2; exit 1; }
ms() { echo $(( $(date +%s%N) / 1000000 )); }
# timed NAME COMMAND...: appends the command's wall milliseconds to $work/NAME and its CPU
# milliseconds (user + system, every thread) to $work/NAME.cpu, once the display has settled.
timed() {
    out=$work/$1
    shift
    sleep "${STARTUP_SETTLE:-0.3}"
    t0=$(ms)
    /usr/bin/time -f "%U %S" -o "$work/time" "$@" > "$work/log" 2>&1 ||
        { cat "$work/log" >&2; echo "startup.sh: $* failed" >&2; exit 1; }
    echo $(( $(ms) - t0 )) >> "$out"
    awk '{ printf "%d\n", 1000 * ($1 + $2) + 0.5 }' "$work/time" >> "$out.cpu"
}

# One run of each first, unmeasured, so that both start with warm caches.
"$build/bench_bare_sdl" > /dev/null 2>&1 || true
# The game's warm-up runs two seconds, so that the pictures painted after the home screen is up
# are kept for the later starts.
"$build/tessarine" --frames 120 --data-dir "$work/data" > /dev/null 2>&1 || true
i=0
while [ "$i" -lt "$runs" ]; do
    timed bare "$build/bench_bare_sdl"
    timed game "$build/tessarine" --quit-when-home --seed 1 --data-dir "$work/data"
    timed first "$build/tessarine" --quit-when-home --seed 1 --data-dir "$work/first$i"
    i=$((i + 1))
done

# "min median max" of a file of numbers.
spread() { sort -n "$1" | awk '{ v[NR] = $1 } END { print v[1], (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2, v[NR] }'; }
paste -d ' ' "$work/game" "$work/bare" | sed 's/^/pair /'
paste -d ' ' "$work/game.cpu" "$work/bare.cpu" | sed 's/^/cpu /'
paste -d ' ' "$work/first.cpu" "$work/game.cpu" | sed 's/^/first /'
set -- $(spread "$work/bare") $(spread "$work/game")
echo "runs: $runs"
echo "bare SDL2 window, renderer, audio, font, one frame: min $1 median $2 max $3 ms"
echo "tessarine to the interactive home screen:           min $4 median $5 max $6 ms"
awk -v g="$5" -v b="$2" 'BEGIN { printf "ratio %.3f   (median / median, target <= 1.1)\n", g / b }'
set -- $(spread "$work/bare.cpu") $(spread "$work/game.cpu") $(spread "$work/first.cpu")
echo "CPU ms, bare: min $1 median $2 max $3; game: min $4 median $5 max $6; first start: min $7 median $8 max $9"
awk -v g="$5" -v b="$2" -v f="$8" 'BEGIN {
    printf "cpu ratio %.3f   (game / bare, medians, target <= 1.1)\n", g / b
    printf "first ratio %.3f   (first start / later start, medians, target <= 1.15)\n", f / g }'
