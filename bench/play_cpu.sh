#!/bin/sh
# CPU of play in the window against its floor: the built-in player playing at 60 frames a second
# and a bare SDL2 program that clears and presents the whole window 60 times a second, on the
# same renderer, alternating. Each run settles 3 s, then the process's utime + stime over the
# next SECONDS of wall time; one line "play GAME% BARE%" a pair.
#   bench/play_cpu.sh [pairs, default 3] [WxH, default 540x960] [build folder] [seconds, default 8]
# SDL_RENDER_DRIVER picks the renderer of both (unset: the game's own choice, and the bare
# program takes the same one: the game's log names it).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
pairs=${1:-3}
size=${2:-540x960}
build=${3:-$here/build-bench}
seconds=${4:-8}
for exe in tessarine bench_bare_sdl; do
    [ -x "$build/$exe" ] || { echo "play_cpu.sh: no $build/$exe; build it first" >&2; exit 1; }
done
work=$(mktemp -d)
pid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2> /dev/null; rm -rf "$work"' EXIT
hz=$(getconf CLK_TCK)

ticks() { sed 's/.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'; }
now() { date +%s%N; }
# cpu_of COMMAND...: % of a core the command uses from 3 s after its start for $seconds.
cpu_of() {
    "$@" > "$work/log" 2>&1 &
    pid=$!
    sleep 3
    kill -0 "$pid" 2> /dev/null || { cat "$work/log" >&2; echo "play_cpu.sh: $1 did not stay up" >&2; exit 1; }
    c0=$(ticks "$pid")
    t0=$(now)
    sleep "$seconds"
    c1=$(ticks "$pid")
    t1=$(now)
    # The built-in player does not stop for a quit request: the run is over anyway.
    kill -KILL "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
    pid=
    awk -v c="$((c1 - c0))" -v hz="$hz" -v ns="$((t1 - t0))" 'BEGIN { printf "%.2f", 100 * c / hz / (ns / 1e9) }'
}

# The game's choice, for the bare program to take the same renderer.
driver=${SDL_RENDER_DRIVER:-}
if [ -z "$driver" ]; then
    TESSARINE_TRACE_STARTUP=1 "$build/tessarine" --quit-when-home --data-dir "$work/probe" > "$work/probe.log" 2>&1 || true
    driver=$(sed -n 's/^startup [0-9.]* renderer made: \([a-z0-9]*\) at .*/\1/p' "$work/probe.log" | head -n 1)
    [ -n "$driver" ] || { cat "$work/probe.log" >&2; echo "play_cpu.sh: the game names no renderer" >&2; exit 1; }
fi
echo "renderer $driver size $size"
w=${size%x*}
h=${size#*x}
i=0
while [ "$i" -lt "$pairs" ]; do
    game=$(cpu_of "$build/tessarine" --backend sdl --autoplay --games 1000 --seed 1 --size "$size" --data-dir "$work/data")
    bare=$(SDL_RENDER_DRIVER=$driver cpu_of "$build/bench_bare_sdl" --present $((seconds + 10)) "${w}x$h")
    echo "play $game $bare"
    i=$((i + 1))
done
