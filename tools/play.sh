#!/usr/bin/env bash
# The play command: installs what is missing, builds, and opens the game.
# Arguments go to the game (for example --headless --autoplay --games 1).
set -euo pipefail
cd "$(dirname "$0")/.."
windowed=1
for a in "$@"; do
  case "$a" in --headless|--autoplay|--script) windowed=0 ;; esac
done
# Said before anything is built: a window needs a display.
if [[ $windowed == 1 && -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display to open a window on; watch the built-in player instead: tools/play.sh --headless --autoplay --games 1"
  exit 1
fi
tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target tessarine
exec build/tessarine "$@"
