#!/bin/sh
# CPU use of the window sitting on the home screen: CPU seconds over wall seconds across a
# quiet stretch (default 10 s) after a few seconds to settle. Needs a display; without one:
#   SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" bench/idle_cpu.sh
#   bench/idle_cpu.sh [seconds] [build folder, default build-bench]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-10}
build=${2:-$here/build-bench}
exe=$build/tessarine
[ -x "$exe" ] || { echo "idle_cpu.sh: no $exe; build it first" >&2; exit 1; }
work=$(mktemp -d)
"$exe" --seed 1 --data-dir "$work/data" > "$work/log" 2>&1 &
pid=$!
trap 'kill "$pid" 2> /dev/null || true; wait "$pid" 2> /dev/null || true; rm -rf "$work"' EXIT

# utime + stime of the process, in clock ticks (fields 14 and 15 of /proc/PID/stat, counted
# after the command name, which may hold spaces).
ticks() { sed 's/.*) //' "/proc/$pid/stat" | awk '{ print $12 + $13 }'; }
now() { date +%s%N; }

sleep 3
kill -0 "$pid" 2> /dev/null || { cat "$work/log" >&2; echo "idle_cpu.sh: the game did not stay up" >&2; exit 1; }
c0=$(ticks)
t0=$(now)
sleep "$seconds"
c1=$(ticks)
t1=$(now)
hz=$(getconf CLK_TCK)
awk -v c="$((c1 - c0))" -v hz="$hz" -v ns="$((t1 - t0))" 'BEGIN {
    cpu = c / hz; wall = ns / 1e9
    printf "home screen idle: %.2f CPU s over %.2f s wall = %.1f %% of one core   (target < 1 %%)\n", cpu, wall, 100 * cpu / wall
}'
