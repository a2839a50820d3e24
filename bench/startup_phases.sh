#!/bin/sh
# Where the start-up's time goes: alternates `tessarine --quit-when-home` and the bare SDL2
# program N times each (default 10) with TESSARINE_TRACE_STARTUP set, and prints for each mark
# of each the median milliseconds since the launch, in the order the marks come, down to the
# process's end. Needs a display; without one:
#   xvfb-run -a -s "-screen 0 1280x1024x24" bench/startup_phases.sh
#   bench/startup_phases.sh [runs] [build folder, default build-bench]
# As in startup.sh, each run starts after a pause of STARTUP_SETTLE seconds (default 0.3).
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-10}
build=${2:-$here/build-bench}
for exe in tessarine bench_bare_sdl; do
    [ -x "$build/$exe" ] || { echo "startup_phases.sh: no $build/$exe; build it first" >&2; exit 1; }
done
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# traced NAME COMMAND...: one run; "ORDER MS MARK" lines appended to $work/NAME, the order
# being the mark's place in its run so that the marks keep the order they come in.
traced() {
    name=$1
    shift
    sleep "${STARTUP_SETTLE:-0.3}"
    t0=$(date +%s%N)
    TESSARINE_TRACE_STARTUP=1 "$@" 2> "$work/err" > /dev/null || { cat "$work/err" >&2; exit 1; }
    t1=$(date +%s%N)
    grep '^startup ' "$work/err" | awk -v t0="$t0" '{
        mark = $0; sub(/^startup [0-9.]+ /, "", mark)
        printf "%d %.1f %s\n", NR, $2 - t0 / 1e6, mark }' >> "$work/$name"
    echo "999 $(( (t1 - t0) / 1000000 )) process gone" >> "$work/$name"
}

# medians NAME: "MEDIAN  MARK" for each mark of NAME, in order.
medians() {
    awk '{ mark = $0; sub(/^[0-9]+ [-0-9.]+ /, "", mark)
           if (!(mark in first)) { first[mark] = $1; order[++n] = mark }
           v[mark] = v[mark] " " $2 }
         END { for (i = 1; i <= n; ++i) print first[order[i]] "\t" order[i] "\t" v[order[i]] }' "$work/$1" |
        sort -n -s -k1,1 |
        while IFS="$(printf '\t')" read -r order mark values; do
            echo "$values" | tr ' ' '\n' | grep . | sort -g | awk -v mark="$mark" '{ x[NR] = $1 } END {
                m = (NR % 2) ? x[(NR + 1) / 2] : (x[NR / 2] + x[NR / 2 + 1]) / 2
                printf "%8.1f  %s\n", m, mark }'
        done
}

"$build/bench_bare_sdl" > /dev/null 2>&1 || true
"$build/tessarine" --quit-when-home --data-dir "$work/data" > /dev/null 2>&1 || true
i=0
while [ "$i" -lt "$runs" ]; do
    traced bare "$build/bench_bare_sdl"
    traced game "$build/tessarine" --quit-when-home --seed 1 --data-dir "$work/data"
    i=$((i + 1))
done
echo "median ms since launch, $runs runs of each, alternating"
echo "-- bare SDL2 program"
medians bare
echo "-- tessarine to the interactive home screen"
medians game
