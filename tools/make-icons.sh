#!/usr/bin/env bash
# Renders the game's icon from its drawing: assets/icons/tessarine.svg is the source, the
# 256-pixel PNG beside it (installed, and the window's own icon) is made from it.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v rsvg-convert >/dev/null; then
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends librsvg2-bin
fi
rsvg-convert -w 256 -h 256 assets/icons/tessarine.svg -o assets/icons/tessarine-256.png
echo "assets/icons/tessarine-256.png"
