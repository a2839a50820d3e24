#!/bin/sh
# Where the start-up's time goes: runs `tessarine --quit-when-home` N times (default 10) with
# TESSARINE_TRACE_STARTUP set and prints, for each mark, the median milliseconds since the
# launch, in the order the marks come. Needs a display; without one:
#   xvfb-run -a -s "-screen 0 1280x1024x24" bench/startup_phases.sh
#   bench/startup_phases.sh [runs] [build folder, default build-bench]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-10}
build=${2:-$here/build-bench}
[ -x "$build/tessarine" ] || { echo "startup_phases.sh: no $build/tessarine; build it first" >&2; exit 1; }
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/tessarine" --quit-when-home --data-dir "$work/data" > /dev/null 2>&1 || true
i=0
while [ "$i" -lt "$runs" ]; do
    t0=$(date +%s%N)
    TESSARINE_TRACE_STARTUP=1 "$build/tessarine" --quit-when-home --seed 1 --data-dir "$work/data" 2> "$work/err" > /dev/null ||
        { cat "$work/err" >&2; exit 1; }
    t1=$(date +%s%N)
    # "ORDER MS MARK": the mark's place in its run keeps the marks in the order they come.
    grep '^startup ' "$work/err" | awk -v t0="$t0" '{
        mark = $0; sub(/^startup [0-9.]+ /, "", mark)
        printf "%d %.1f %s\n", NR, $2 - t0 / 1e6, mark }' >> "$work/marks"
    echo "999 $(( (t1 - t0) / 1000000 )) process gone" >> "$work/marks"
    i=$((i + 1))
done
echo "median ms since launch over $runs runs"
awk '{ mark = $0; sub(/^[0-9]+ [-0-9.]+ /, "", mark); if (!(mark in first)) { first[mark] = $1; order[++n] = mark }
       v[mark] = v[mark] " " $2 }
     END { for (i = 1; i <= n; ++i) print first[order[i]], order[i] "\t" v[order[i]] }' "$work/marks" |
    sort -n -s -k1,1 | cut -d' ' -f2- |
    while IFS="$(printf '\t')" read -r mark values; do
        echo "$values" | tr ' ' '\n' | grep . | sort -g | awk -v mark="$mark" '{ x[NR] = $1 } END {
            m = (NR % 2) ? x[(NR + 1) / 2] : (x[NR / 2] + x[NR / 2 + 1]) / 2
            printf "%8.1f  %s\n", m, mark }'
    done
