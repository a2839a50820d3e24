#!/bin/sh
# Every figure of the window build against its goal, in one run: start-up against the bare SDL2
# program (wall time and CPU, and a first start's CPU against a later one's), CPU of play against
# a bare program presenting the whole window 60 times a second, CPU of the home and game screens
# left alone, phone-size drag frames, drag pacing, memory over 30 games of the built-in player
# and across 200 window sizes, and the size of the binary plus assets. Each figure is measured
# RUNS times (the commands compared alternate) and shown as min / median / max; a figure against
# a floor is shown as the ratio of the two.
# The renderers: "default" is the game's own choice (on a machine whose OpenGL rasterises on the
# processor, SDL's software renderer), "software" and "opengl" are asked for by SDL_RENDER_DRIVER.
#   bench/goals.sh [build folder, default build-bench]
# Without a display it runs itself under xvfb-run, with a screen tall enough for 1080 x 1920.
# RUNS (default 3), STARTUP_RUNS (20), PLAY_RUNS (3) and MEMORY_RUNS (1) set the counts;
# SKIP="memory startup play" leaves figures out.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$here/build-bench}
if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x2048x24" "$0" "$@"
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
runs=${RUNS:-3}
skip=" ${SKIP:-} "
for exe in tessarine tess_bench bench_bare_sdl; do
    [ -x "$build/$exe" ] || { echo "goals.sh: no $build/$exe; build it first (bench/README.md)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# stats FILE: "min median max" of the numbers in FILE, one a line.
stats() {
    sort -g "$1" | awk '{ v[NR] = $1 } END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%.4g %.4g %.4g", v[1], m, v[NR] }'
}
# row WHAT FILE UNIT GOAL TEST: one line of the table; TEST is an awk condition on the median m.
row() {
    set -- "$1" "$2" "$3" "$4" "$5" "$(stats "$2")"
    echo "$6" | awk -v what="$1" -v unit="$3" -v goal="$4" -v n="$(wc -l < "$2")" '{
        m = $2; met = ('"$5"') ? "yes" : "NO"
        printf "%-46s %9s %9s %9s %-5s %-12s %s  (%d runs)\n", what, $1, $2, $3, unit, goal, met, n }'
}
# bench NAME FILTER [RENDERER]: runs one benchmark in a process of its own; its counters
# go to $work/NAME.out.
bench() {
    name=$1 filter=$2 renderer=${3:-}
    if [ -n "$renderer" ]; then
        SDL_RENDER_DRIVER=$renderer "$build/tess_bench" --benchmark_filter="$filter" > "$work/$name.out" 2> "$work/$name.err" || true
    else
        env -u SDL_RENDER_DRIVER "$build/tess_bench" --benchmark_filter="$filter" > "$work/$name.out" 2> "$work/$name.err" || true
    fi
    grep -q "$filter" "$work/$name.out" || { cat "$work/$name.err" >&2; echo "goals.sh: $filter gave nothing" >&2; }
}
# counter NAME KEY >> FILE: a counter of the last run of NAME.
counter() { grep -o "$2=[-0-9.e+]*" "$work/$1.out" | head -n 1 | cut -d= -f2; }

echo "figure                                               min    median       max unit  goal         met"

if [ "${skip#* startup }" = "$skip" ]; then
    # startup_rows DRIVER-LABEL: the rows of one startup.sh run in the sound set-up of the
    # environment it is called in.
    startup_rows() {
        label=$1
        "$here/bench/startup.sh" "${STARTUP_RUNS:-20}" "$build" > "$work/startup.out"
        grep '^pair ' "$work/startup.out" | awk '{ print $2 / $3 }' > "$work/startup.ratio"
        grep '^pair ' "$work/startup.out" | awk '{ print $2 }' > "$work/startup.game"
        grep '^pair ' "$work/startup.out" | awk '{ print $3 }' > "$work/startup.bare"
        row "start-up to home, game (ms)$label" "$work/startup.game" ms "-" "1"
        row "start-up, bare SDL2 floor (ms)$label" "$work/startup.bare" ms "-" "1"
        row "start-up, game / bare, run by run$label" "$work/startup.ratio" x "-" "1"
        grep '^ratio ' "$work/startup.out" | awk '{ print $2 }' > "$work/startup.mratio"
        row "start-up, median game / median bare$label" "$work/startup.mratio" x "<= 1.1" "m <= 1.1"
        grep '^cpu [0-9]' "$work/startup.out" | awk '{ print $2 / $3 }' > "$work/startup.cpuratio"
        grep '^cpu [0-9]' "$work/startup.out" | awk '{ print $2 }' > "$work/startup.cpugame"
        grep '^cpu [0-9]' "$work/startup.out" | awk '{ print $3 }' > "$work/startup.cpubare"
        grep '^first [0-9]' "$work/startup.out" | awk '{ print $2 }' > "$work/startup.cpufirst"
        grep '^first [0-9]' "$work/startup.out" | awk '{ print $2 / $3 }' > "$work/startup.firstratio"
        row "start-up CPU, game (ms)$label" "$work/startup.cpugame" ms "-" "1"
        row "start-up CPU, bare SDL2 floor (ms)$label" "$work/startup.cpubare" ms "-" "1"
        row "start-up CPU, game / bare, run by run$label" "$work/startup.cpuratio" x "<= 1.1" "m <= 1.1"
        row "first start CPU, no pictures kept (ms)$label" "$work/startup.cpufirst" ms "-" "1"
        row "first start CPU / later start's, run by run$label" "$work/startup.firstratio" x "<= 1.15" "m <= 1.15"
    }
    startup_rows ""
    # The same with a sound driver whose thread wakes every millisecond: a program's close then
    # waits the same 46 ms whenever it quits (bench/README.md, "The sound device's period").
    if [ "$SDL_AUDIODRIVER" = dummy ]; then
        (
            export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null SDL_DISKAUDIODELAY=1
            startup_rows ", 1 ms sound"
        )
    fi
fi

if [ "${skip#* play }" = "$skip" ]; then
    # The built-in player in the window at 60 frames a second against the bare program on the
    # renderer the game picks (play_cpu.sh alternates the two), at both phone sizes.
    for size in 540x960 1080x1920; do
        env -u SDL_RENDER_DRIVER "$here/bench/play_cpu.sh" "${PLAY_RUNS:-3}" "$size" "$build" > "$work/play.out"
        grep '^play ' "$work/play.out" | awk '{ print $2 / $3 }' > "$work/play.ratio"
        grep '^play ' "$work/play.out" | awk '{ print $2 }' > "$work/play.game"
        grep '^play ' "$work/play.out" | awk '{ print $3 }' > "$work/play.bare"
        picked=$(sed -n 's/^renderer \([a-z0-9]*\) .*/\1/p' "$work/play.out")
        row "play $size ($picked), game (% core)" "$work/play.game" % "-" "1"
        row "play $size ($picked), full-frame floor (% core)" "$work/play.bare" % "-" "1"
        row "play $size ($picked), game / floor" "$work/play.ratio" x "<= 1.0" "m <= 1.0"
    done
fi

i=0
while [ "$i" -lt "$runs" ]; do
    for screen in 0 1; do
        for renderer in "" software opengl; do
            key=idle$screen${renderer:-default}
            bench "$key" "BM_WindowIdleCpu/game_screen:$screen/" "$renderer"
            counter "$key" cpu_pct >> "$work/$key"
        done
    done
    bench drag BM_WindowDragFrames software
    for k in p50_ms p99_ms max_ms over_16_7; do counter drag "$k" >> "$work/drag.$k"; done
    for renderer in "" opengl; do
        key=pace${renderer:-default}
        bench "$key" BM_WindowDragPacing "$renderer"
        counter "$key" frames_per_s >> "$work/$key"
    done
    i=$((i + 1))
done
row "home screen idle, default renderer (% core)" "$work/idle0default" % "<= 1" "m <= 1"
row "home screen idle, software renderer (% core)" "$work/idle0software" % "<= 1" "m <= 1"
row "home screen idle, opengl renderer (% core)" "$work/idle0opengl" % "<= 1" "m <= 1"
row "game screen idle, default renderer (% core)" "$work/idle1default" % "<= 1" "m <= 1"
row "game screen idle, software renderer (% core)" "$work/idle1software" % "<= 1" "m <= 1"
row "game screen idle, opengl renderer (% core)" "$work/idle1opengl" % "<= 1" "m <= 1"
row "drag frame 1080x1920 software, median (ms)" "$work/drag.p50_ms" ms "-" "1"
row "drag frame 1080x1920 software, p99 (ms)" "$work/drag.p99_ms" ms "<= 8" "m <= 8"
row "drag frame 1080x1920 software, slowest (ms)" "$work/drag.max_ms" ms "<= 16.7" "m <= 16.7"
row "drag frames over 16.7 ms, of 600" "$work/drag.over_16_7" n "0" "m == 0"
row "drag pacing 1080x1920, default (frames/s)" "$work/pacedefault" fps "58 to 61" "m >= 58 && m <= 61"
row "drag pacing 1080x1920, opengl (frames/s)" "$work/paceopengl" fps "58 to 61" "m >= 58 && m <= 61"

if [ "${skip#* memory }" = "$skip" ]; then
    i=0
    while [ "$i" -lt "${MEMORY_RUNS:-1}" ]; do
        for renderer in "" software; do
            key=mem${renderer:-default}
            bench "$key" BM_WindowAutoplayMemory "$renderer"
            counter "$key" growth_MiB >> "$work/$key.growth"
            counter "$key" rss_game3_MiB >> "$work/$key.rss3"
        done
        i=$((i + 1))
    done
    row "RSS at game 3, default renderer (MiB)" "$work/memdefault.rss3" MiB "-" "1"
    row "RSS game 30 - game 3, default (MiB)" "$work/memdefault.growth" MiB "<= 2" "m <= 2"
    row "RSS at game 3, software renderer (MiB)" "$work/memsoftware.rss3" MiB "-" "1"
    row "RSS game 30 - game 3, software (MiB)" "$work/memsoftware.growth" MiB "<= 2" "m <= 2"
    i=0
    while [ "$i" -lt "${MEMORY_RUNS:-1}" ]; do
        for renderer in "" opengl software; do
            key=resize${renderer:-default}
            bench "$key" BM_WindowResizeMemory "$renderer"
            counter "$key" growth_MiB >> "$work/$key.growth"
            counter "$key" rss_start_MiB >> "$work/$key.start"
        done
        i=$((i + 1))
    done
    for renderer in default opengl software; do
        row "RSS before 200 resizes, $renderer (MiB)" "$work/resize$renderer.start" MiB "-" "1"
        row "RSS after 200 resizes - before, $renderer (MiB)" "$work/resize$renderer.growth" MiB "<= 10" "m <= 10"
    done
fi

# The size a package carries: the stripped executable and the assets folder.
strip -o "$work/tessarine.stripped" "$build/tessarine"
assets=$(du -sbL "$build/assets" 2> /dev/null | cut -f1 || true)
[ -n "$assets" ] || assets=$(du -sb "$here/assets" | cut -f1)
echo $(( $(wc -c < "$work/tessarine.stripped") + assets )) | awk '{ print $1 / 1e6 }' > "$work/size"
row "stripped binary + assets (MB)" "$work/size" MB "<= 2" "m <= 2"
