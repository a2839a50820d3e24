#!/usr/bin/env bash
# Builds the Debian package: a release build laid out under /usr, packed by CPack, with its
# dependencies read off the shared libraries it links (dpkg-shlibdeps).
#   tools/package.sh        writes build-package/tessarine_<version>_<arch>.deb and prints its path
# Install it on any Debian or Ubuntu machine with: sudo apt-get install ./tessarine_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
# CPack reads the dependencies with dpkg-shlibdeps (dpkg-dev) and tells executables by `file`.
missing=()
for p in dpkg-dev file; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
dir=build-package
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DTESSARINE_TESTS=OFF -DTESSARINE_BENCH=OFF >/dev/null
cmake --build "$dir" -j"$(nproc)" --target tessarine
rm -f "$dir"/tessarine_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
ls "$dir"/tessarine_*.deb
