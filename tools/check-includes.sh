#!/usr/bin/env bash
# The layers' include directions: the engine includes nothing of the game, the scenes, the app
# or SDL (the SDL backend lives outside the engine, in src/backends/sdl); the game includes
# nothing of the scenes, the app or SDL. Prints each include that points the wrong way.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0
# check FOLDER WHAT PATTERN: no file under FOLDER includes a header matching PATTERN.
check() {
  local folder=$1 what=$2 pattern=$3 found
  [[ -d "$folder" ]] || { echo "check-includes: no folder $folder" >&2; exit 2; }
  found=$(grep -rnE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"](\.\./)*($pattern)" "$folder" || true)
  if [[ -n "$found" ]]; then
    echo "$folder must not include $what:"
    echo "$found" | sed 's/^/  /'
    status=1
  fi
}

sdl='SDL[^"/>]*\.h|SDL2/'
check src/engine "the game, the scenes, the app or SDL" "game/|scenes/|app/|backends/|$sdl"
check src/game "the scenes, the app or SDL" "scenes/|app/|backends/|$sdl"

if [[ $status -eq 0 ]]; then echo "include directions: fine"; fi
exit $status
