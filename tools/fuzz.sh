#!/usr/bin/env bash
# The fuzz targets (libFuzzer, clang with AddressSanitizer and UndefinedBehaviorSanitizer).
#   tools/fuzz.sh --list              the targets
#   tools/fuzz.sh TARGET SECONDS      fuzz one target for SECONDS
#   tools/fuzz.sh --all SECONDS       every target, one per core at a time (CI)
# The build is the sanitizer build, build-asan/ (tools/configure.sh). Each target starts from
# its seeds in tools/fuzz/corpus/TARGET and keeps what it learns in
# ${TESSARINE_FUZZ_CACHE:-~/.cache/tessarine-fuzz}/TARGET, outside the work tree. A finding
# (crash, sanitizer report, broken property, timeout) is saved under build-asan/findings/,
# printed as hex, and the script exits 1.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(script record store probs shapes translations reminders pictures kept)

usage() { sed -n '2,10p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }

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

# The sanitizer build of tools/test.sh --sanitize: after it only the fuzz targets' own files
# are left to compile.
tools/configure.sh sanitize
cmake --build build-asan -j"$(nproc)" --target fuzz_targets

cache=${TESSARINE_FUZZ_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tessarine-fuzz}
findings=build-asan/findings
mkdir -p "$findings"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# fuzz_one TARGET: fuzzes one target for the given seconds; prints a summary, or the finding
# and exits 1.
fuzz_one() {
  local t=$1 log=build-asan/fuzz_$1.log f
  mkdir -p "$cache/$t"
  echo "== fuzz $t for ${seconds}s"
  # The work folder is the first corpus: new inputs go there, the seeds stay as committed.
  if (cd build-asan && "./tools/fuzz/fuzz_$t" "$cache/$t" "../tools/fuzz/corpus/$t" -max_total_time="$seconds" \
        -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 -artifact_prefix="findings/$t-") \
        >"$log" 2>&1; then
    grep -E '^(Done|stat::number_of_executed_units)' "$log" || true
  else
    echo "fuzz.sh: $t found a fault; the input is saved as:"
    for f in "$findings/$t-"*; do
      [[ -e "$f" ]] || continue
      echo "  $f"
      od -A x -t x1z -v "$f" | head -n 40 || true
    done
    grep -E 'ERROR|SUMMARY|property broken|runtime error|what\(\)' "$log" | head -n 20 || true
    tail -n 30 "$log"
    return 1
  fi
}

# Each fuzzer runs on one core: as many run at once as there are cores, each for its full time,
# and their reports follow in the order of the targets.
jobs_max=$(nproc)
running=0
status=0
for t in "${run[@]}"; do
  if ((running >= jobs_max)); then
    wait -n || status=1
    running=$((running - 1))
  fi
  fuzz_one "$t" >"build-asan/fuzz_$t.out" 2>&1 &
  running=$((running + 1))
done
while ((running > 0)); do
  wait -n || status=1
  running=$((running - 1))
done
for t in "${run[@]}"; do
  if grep -q '^fuzz.sh: .* found a fault' "build-asan/fuzz_$t.out"; then
    cat "build-asan/fuzz_$t.out" >&2
  else
    cat "build-asan/fuzz_$t.out"
  fi
done
exit $status
