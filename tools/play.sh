#!/usr/bin/env bash
# The play command: installs what is missing, builds, and opens the game.
# Arguments go to the game (for example --headless --autoplay --games 1). The built-in player
# plays in a temporary data folder unless --data-dir names one, so that its games never count
# as the player's own. CMAKE_BUILD_PARALLEL_LEVEL=N limits the build to N compiles at once.
set -euo pipefail
cd "$(dirname "$0")/.."
windowed=1
autoplay=0
data_dir=0
for a in "$@"; do
  case "$a" in
    --headless|--script) windowed=0 ;;
    --autoplay) windowed=0 autoplay=1 ;;
    --data-dir|--data-dir=*) data_dir=1 ;;
  esac
done
# Said before anything is built: a window needs a display.
if [[ $windowed == 1 && -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display to open a window on; watch the built-in player instead: tools/play.sh --headless --autoplay --games 1"
  exit 1
fi
tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target tessarine
if [[ $autoplay == 1 && $data_dir == 0 ]]; then
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  build/tessarine --data-dir "$tmp" "$@"
else
  exec build/tessarine "$@"
fi
