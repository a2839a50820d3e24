#!/usr/bin/env bash
# The long run of the randomised player: many seeds, thousands of actions each, through the
# script runner, with the same checks as the short run in the tests. Prints the figures.
#   tools/random-play.sh [SEEDS [ACTIONS [FIRST_SEED]]]     (default 40 seeds, 3000 actions)
# Builds build/ first when its test executable is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${1:-40}
actions=${2:-3000}
first=${3:-1}
if [[ ! -x build/scenario_tests ]]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$(nproc)" --target scenario_tests
fi
start=$(date +%s.%N)
TESSARINE_RANDOM_SEEDS=$seeds TESSARINE_RANDOM_ACTIONS=$actions TESSARINE_RANDOM_FIRST_SEED=$first \
  build/scenario_tests --gtest_filter='RandomPlayer.*' --gtest_brief=1
end=$(date +%s.%N)
echo "seconds $(echo "$end - $start" | bc)"
