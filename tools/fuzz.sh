#!/usr/bin/env bash
# The fuzz targets (libFuzzer, clang with AddressSanitizer and UndefinedBehaviorSanitizer).
#   tools/fuzz.sh --list              the targets
#   tools/fuzz.sh TARGET SECONDS      fuzz one target for SECONDS
#   tools/fuzz.sh --all SECONDS       each target in turn (CI); stops at the first finding
# The build is build-fuzz/. Each target starts from its seeds in tools/fuzz/corpus/TARGET and
# keeps what it learns in ${TESSARINE_FUZZ_CACHE:-~/.cache/tessarine-fuzz}/TARGET, outside the
# work tree. A finding (crash, sanitizer report, broken property, timeout) is saved under
# build-fuzz/findings/, printed as hex, and the script exits 1.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(script record store probs shapes translations reminders)

usage() { sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }

if [[ "${1:-}" == "--list" ]]; then
  printf '%s\n' "${targets[@]}"
  exit 0
fi
[[ $# -eq 2 ]] || usage
[[ "$2" =~ ^[0-9]+$ && "$2" -gt 0 ]] || { echo "fuzz.sh: SECONDS must be a whole number above 0" >&2; exit 2; }
seconds=$2
if [[ "$1" == "--all" ]]; then
  run=("${targets[@]}")
else
  found=0
  for t in "${targets[@]}"; do [[ "$t" == "$1" ]] && found=1; done
  ((found)) || { echo "fuzz.sh: no target $1 (tools/fuzz.sh --list names them)" >&2; exit 2; }
  run=("$1")
fi

tools/install-deps.sh --with-fuzz
cxx=$(command -v clang++-14 || command -v clang++)
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" \
  -DTESSARINE_FUZZ=ON -DTESSARINE_WERROR=ON -DTESSARINE_TESTS=OFF -DTESSARINE_BENCH=OFF -DTESSARINE_SDL=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz_targets

cache=${TESSARINE_FUZZ_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tessarine-fuzz}
findings=build-fuzz/findings
mkdir -p "$findings"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for t in "${run[@]}"; do
  mkdir -p "$cache/$t"
  log=build-fuzz/fuzz_$t.log
  echo "== fuzz $t for ${seconds}s"
  # The work folder is the first corpus: new inputs go there, the seeds stay as committed.
  if (cd build-fuzz && "./tools/fuzz/fuzz_$t" "$cache/$t" "../tools/fuzz/corpus/$t" -max_total_time="$seconds" \
        -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 -artifact_prefix="findings/$t-") \
        >"$log" 2>&1; then
    grep -E '^(Done|stat::number_of_executed_units)' "$log" || true
  else
    echo "fuzz.sh: $t found a fault; the input is saved as:" >&2
    for f in "$findings/$t-"*; do
      [[ -e "$f" ]] || continue
      echo "  $f" >&2
      od -A x -t x1z -v "$f" | head -n 40 >&2
    done
    grep -E 'ERROR|SUMMARY|property broken|runtime error|what\(\)' "$log" | head -n 20 >&2 || true
    tail -n 30 "$log" >&2
    exit 1
  fi
done
