#!/usr/bin/env bash
# What the window game tells a player on a machine without a display or without sound: one
# line of its own each time, none of the system libraries' chatter, and no endless blank run.
#   window_messages.sh TESSARINE
set -uo pipefail
exe=$1
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export XDG_DATA_HOME=$home ASAN_OPTIONS=detect_leaks=0
failed=0
check() {  # NAME EXPECTED-STATUS WORDS STDERR-FILE STATUS
  local lines
  lines=$(grep -c . "$4")
  if [[ $5 != "$2" || $lines != 1 ]] || ! grep -q "$3" "$4"; then
    echo "FAIL $1: status $5 (wanted $2), $lines lines on stderr (wanted 1):"
    cat "$4"
    failed=1
  fi
}

env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 30 "$exe" --frames 100000 2>"$home/err" >/dev/null
check "no display" 1 "no display" "$home/err" $?

if [[ -n ${DISPLAY:-} ]]; then
  # A sound device that does not exist, as on a machine without a sound card.
  SDL_AUDIODRIVER=alsa AUDIODEV=no-such-card timeout 30 "$exe" --frames 5 2>"$home/err" >/dev/null
  check "no sound" 0 "plays silently" "$home/err" $?
else
  echo "no display: the sound case needs a window and was left out"
fi
exit $failed
