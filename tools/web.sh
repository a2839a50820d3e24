#!/usr/bin/env bash
# The web build in one command: installs what is missing, builds the web libraries once into a
# cache outside the work tree, builds the game with Emscripten and assembles build-web/site/.
#   tools/web.sh            libraries (cached), game, site
#   tools/web.sh --libs     only the libraries; prints their folder
#   tools/web.sh --tests    also builds the headless tests for wasm and runs them under node
#   tools/web.sh --check    the site, the headless tests under node, and the browser tests (which
#                           compare the page's built-in player with the native build/tessarine)
#   tools/web.sh --serve    builds, then serves the site on 127.0.0.1 (PORT, default 8090)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

mode=site
case "${1:-}" in
  "") ;;
  --libs) mode=libs ;;
  --tests) mode=tests ;;
  --check) mode=check ;;
  --serve) mode=serve ;;
  *) echo "usage: tools/web.sh [--libs | --tests | --check | --serve]" >&2; exit 2 ;;
esac

packages=(emscripten node-acorn chromium autoconf automake libtool ninja-build cmake pkg-config dpkg-dev
          python3 gzip ccache librsvg2-bin)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# emcc runs its JavaScript tools with node and needs Debian's acorn module; node runs of the
# output must not fetch.
export NODE_PATH=/usr/share/nodejs
export NODE_OPTIONS=--no-experimental-fetch

# The libraries are keyed on their build script and the toolchain's version: a clean clone on
# the same machine finds them built; a changed script or toolchain builds them again.
emver=$(dpkg-query -W -f='${Version}' emscripten)
key=$( (cat web/build-libs.sh; echo "$emver") | sha256sum | cut -c1-16)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/tessarine-web
prefix=$cache/$key
if [[ ! -f $prefix/.built ]]; then
  echo "== web libraries: building into $prefix (once per machine, a few minutes)"
  rm -rf "$prefix"
  start=$SECONDS
  web/build-libs.sh "$prefix"
  # The stamp comes last: a build cut off half-way is started again next time.
  touch "$prefix/.built"
  echo "== web libraries: built in $((SECONDS - start)) s"
fi
export TESSARINE_WEB_PREFIX=$prefix
if [[ $mode == libs ]]; then echo "$prefix"; exit 0; fi

jobs=$(nproc)
build=build-web
echo "== web game: $build"
# A build made against other libraries (an older key) starts afresh.
if [[ -f $build/CMakeCache.txt && "$(cat "$build/web-libraries" 2>/dev/null)" != "$prefix" ]]; then
  rm -rf "$build"
fi
mkdir -p "$build"
echo "$prefix" >"$build/web-libraries"
# Compiles go through ccache, as the native test builds' do (its cache outside the work tree,
# paths hashed relative to the checkout, so a fresh clone on this machine reuses them; the
# tests' precompiled header is cached too). CCACHE_DISABLE=1 compiles without it.
launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_BASEDIR=$root;CCACHE_NOHASHDIR=true;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;CCACHE_COMPILERTYPE=clang;ccache"
cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/web/toolchain.cmake" -DTESSARINE_WEB_PREFIX="$prefix" \
  -DCMAKE_BUILD_TYPE=MinSizeRel -DTESSARINE_WERROR=ON -DTESSARINE_BENCH=OFF "$launcher" >/dev/null
targets=(tessarine)
if [[ $mode == tests || $mode == check ]]; then targets+=(web_tests); fi
cmake --build "$build" -j"$jobs" --target "${targets[@]}"
python3 web/site.py "$build"

if [[ $mode == tests || $mode == check ]]; then
  echo "== headless tests under node"
  (cd "$build" && ctest -L wasm --output-on-failure -j"$jobs")
fi
if [[ $mode == check ]]; then
  # The page's built-in player must print the native build's lines: the native game from the
  # same checkout (built already in CI, where the normal tests ran first) is what it is held to.
  if [[ -z ${NATIVE:-} ]]; then
    echo "== the native game, to compare the page's built-in player with"
    [[ -f build/CMakeCache.txt ]] || tools/configure.sh normal
    cmake --build build -j"$jobs" --target tessarine >/dev/null
  fi
  echo "== the page in headless Chromium"
  python3 tests/web/test_web.py "$build/site"
fi
if [[ $mode == serve ]]; then
  port=${PORT:-8090}
  echo "Open http://127.0.0.1:$port/ (a phone on this machine's network cannot reach 127.0.0.1)"
  exec python3 web/serve.py "$build/site" "$port"
fi
