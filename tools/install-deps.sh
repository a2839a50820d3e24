#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages Tessarine builds with, when any is missing.
# Uses sudo when not root. Safe to run again: it installs only what is absent.
set -euo pipefail

packages=(cmake make g++ ccache pkg-config libgtest-dev libbenchmark-dev nlohmann-json3-dev libfmt-dev
          libsodium-dev libcli11-dev libfreetype-dev libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libstb-dev
          desktop-file-utils appstream python3 pmccabe)
for arg in "$@"; do
  case "$arg" in
    --with-xvfb) packages+=(xvfb xauth) ;;
    # The fuzz targets: clang 14 and its runtime (libFuzzer, the sanitizers).
    --with-fuzz) packages+=(clang-14 libclang-rt-14-dev) ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]} == 0)); then exit 0; fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends "${missing[@]}"
