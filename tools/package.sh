#!/usr/bin/env bash
# Builds the Debian package: a release build laid out under /usr, packed by CPack, with its
# dependencies read off the shared libraries it links (dpkg-shlibdeps).
#   tools/package.sh          writes build-package/tessarine_<version>_<arch>.deb and prints its path
#   tools/package.sh --check  then checks it with lintian, installs it with apt-get, plays a
#                             headless game with the installed /usr/games/tessarine, validates
#                             its desktop files, and removes it again (CI runs this on its fresh
#                             machine)
#   --build DIR               packs an existing build folder instead of making a release build
#                             (CI packs the one its tests just built rather than compiling again)
# Install it on any Debian or Ubuntu machine with: sudo apt-get -o DPkg::Lock::Timeout=300 install ./tessarine_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
dir=build-package
while (($#)); do
  case $1 in
    --check) check=1 ;;
    --build) dir=${2:?--build needs a folder}; shift ;;
    *) echo "usage: tools/package.sh [--check] [--build DIR]" >&2; exit 2 ;;
  esac
  shift
done
tools/install-deps.sh
# CPack reads the dependencies with dpkg-shlibdeps (dpkg-dev) and tells executables by `file`;
# the check reads the package with lintian.
needed=(dpkg-dev file)
((check)) && needed+=(lintian)
missing=()
for p in "${needed[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends "${missing[@]}"
fi
if [[ $dir == build-package ]]; then
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DTESSARINE_TESTS=OFF -DTESSARINE_BENCH=OFF >/dev/null
  cmake --build "$dir" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" --target tessarine
fi
rm -f "$dir"/tessarine_*.deb
(cd "$dir" && cpack -G DEB >/dev/null)
deb=$(ls "$dir"/tessarine_*.deb)
echo "$deb"
((check)) || exit 0

# Debian's own rules for a package: any error fails the check. lintian warns when run as root,
# as CI's machine runs it; that line says nothing about the package.
lintian --fail-on error "$deb" 2> >(grep -v "running with root privileges" >&2)
sudo_cmd=()
[[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
had=0
dpkg-query -W -f='${Status}' tessarine 2>/dev/null | grep -q "install ok installed" && had=1
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends "./$deb" >/dev/null
tmp=$(mktemp -d)
cleanup() {
  rm -rf "$tmp"
  ((had)) || DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=300 remove -y -qq tessarine >/dev/null
}
trap cleanup EXIT
id=$(dpkg -L tessarine | sed -n 's|^/usr/share/applications/\(.*\)\.desktop$|\1|p')
desktop-file-validate "/usr/share/applications/$id.desktop"
appstreamcli validate --no-net "/usr/share/metainfo/$id.metainfo.xml" >/dev/null
(cd "$tmp" && XDG_DATA_HOME=$tmp timeout 300 /usr/games/tessarine --headless --autoplay --games 1 | tail -n 1)
echo "installed with apt-get, played and validated: $deb"
