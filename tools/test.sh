#!/usr/bin/env bash
# The one test command: installs what is missing, configures, builds and runs every test.
#   tools/test.sh              normal build in build/
#   tools/test.sh --sanitize   AddressSanitizer + UndefinedBehaviorSanitizer build (clang) in
#                              build-asan/, with the fuzz targets
# tools/configure.sh holds the two configurations. CMAKE_BUILD_PARALLEL_LEVEL=N limits the
# compiles and the tests run at once to N (every core by default).
set -euo pipefail
cd "$(dirname "$0")/.."

mode=normal
dir=build
if [[ "${1:-}" == "--sanitize" ]]; then mode=sanitize; dir=build-asan; fi

tools/install-deps.sh --with-xvfb
tools/configure.sh $mode
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
cmake --build "$dir" -j"$jobs"

# The window tests need a display; without one they run under a virtual X server.
ctest_cmd=(ctest --test-dir "$dir" --output-on-failure -j"$jobs")
if [[ -z "${DISPLAY:-}" ]] && command -v xvfb-run >/dev/null; then
  # With a virtual display the window tests must run: a window that fails to open is a failure.
  export TESSARINE_REQUIRE_WINDOW=1
  xvfb-run -a -s "-screen 0 1280x1024x24" "${ctest_cmd[@]}"
else
  "${ctest_cmd[@]}"
fi
