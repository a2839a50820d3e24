#!/usr/bin/env bash
# Configures one of the two test builds (tools/test.sh builds and runs them):
#   tools/configure.sh normal     build/: RelWithDebInfo with g++, the tests and the benchmarks
#   tools/configure.sh sanitize   build-asan/: clang with AddressSanitizer and
#                                 UndefinedBehaviorSanitizer, the tests and the fuzz targets
# The fuzz targets (tools/fuzz.sh) share the sanitizer build's engine and game rather than
# compiling them a third time. Warnings are errors in both.
# Both compile through ccache: its cache (~/.cache/ccache, outside the work tree) is shared by
# every checkout on the machine, as paths under the checkout are hashed relative to it.
# CCACHE_DISABLE=1 compiles without it.
set -euo pipefail
cd "$(dirname "$0")/.."

launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=env;CCACHE_BASEDIR=$PWD;CCACHE_NOHASHDIR=true;ccache"

case "${1:-}" in
  normal)
    tools/install-deps.sh
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARINE_WERROR=ON -DTESSARINE_SANITIZE=OFF \
      -DTESSARINE_BENCH=ON "$launcher" >/dev/null
    ;;
  sanitize)
    # The benchmarks are built (and so kept compiling) by the normal build only.
    tools/install-deps.sh --with-fuzz
    cxx=$(command -v clang++-14 || command -v clang++)
    # A folder configured with another compiler (g++ before) starts again.
    if [[ -f build-asan/CMakeCache.txt ]] && ! grep -qx "CMAKE_CXX_COMPILER:[A-Z]*=$cxx" build-asan/CMakeCache.txt; then
      rm -rf build-asan/CMakeCache.txt build-asan/CMakeFiles
    fi
    cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" -DTESSARINE_WERROR=ON \
      -DTESSARINE_FUZZ=ON -DTESSARINE_BENCH=OFF "$launcher" >/dev/null
    ;;
  *)
    echo "usage: tools/configure.sh normal|sanitize" >&2
    exit 2
    ;;
esac
