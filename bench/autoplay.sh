#!/bin/sh
# The built-in player headless: wall time and peak memory of 100 games, and the peak of a
# 10-game run with the same seed, to show whether memory stays flat as games go on.
#   bench/autoplay.sh [build folder, default build-bench]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build-bench}
exe=$build/tessarine
[ -x "$exe" ] || { echo "autoplay.sh: no $exe; build it first" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "autoplay.sh: needs /usr/bin/time (apt-get install time)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run GAMES: prints "games wall_seconds peak_kb", each run in a fresh data folder.
run() {
    rm -rf "$work/data" && mkdir -p "$work/data"
    /usr/bin/time -f '%e %M' -o "$work/time" \
        "$exe" --headless --autoplay --games "$1" --seed 1 --data-dir "$work/data" > "$work/out"
    tail -n 1 "$work/out" >&2
    echo "$1 $(cat "$work/time")"
}

ten=$(run 10)
hundred=$(run 100)
echo "$ten" "$hundred" | awk '{
    printf "games %d: %.2f s, peak RSS %.1f MB\n", $1, $2, $3 / 1024
    printf "games %d: %.2f s, peak RSS %.1f MB\n", $4, $5, $6 / 1024
    printf "games per second (100 games): %.1f   (target >= 20)\n", $4 / $5
    printf "peak RSS 100 games: %.1f MB   (target <= 32)\n", $6 / 1024
    printf "peak RSS growth from 10 to 100 games: %+.1f MB (%+.1f %%)\n", ($6 - $3) / 1024, 100 * ($6 - $3) / $3
}'
