#!/usr/bin/env bash
# The code's two size limits, over every source of src/:
#   no function above 25 in either of pmccabe's first two columns (the modified and the
#   traditional McCabe count), and no file above 700 lines.
# Prints each one over its limit and fails on any. Installs pmccabe when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

max_complexity=25
max_lines=700

command -v pmccabe >/dev/null || tools/install-deps.sh
mapfile -t files < <(find src -name '*.cpp' -o -name '*.h' | sort)

# pmccabe reads C++ as C and says so on stderr ("too many }'s"); its counts are still right,
# but for digit separators (1'000), which it takes for character literals and so loses the
# rest of the file: it reads a copy of the sources without them.
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
for f in "${files[@]}"; do
  mkdir -p "$copy/${f%/*}"
  sed -E "s/([0-9A-Fa-f])'([0-9A-Fa-f])/\1\2/g" "$f" >"$copy/$f"
done
over_complexity=$(cd "$copy" && pmccabe "${files[@]}" 2>/dev/null |
  awk -v m="$max_complexity" '$1 > m || $2 > m { printf "  %s: McCabe %d (%d)\n", $6 " " $7, $1, $2 }')
over_lines=$(wc -l "${files[@]}" | awk -v m="$max_lines" '$2 != "total" && $1 > m { printf "  %s: %d lines\n", $2, $1 }')

if [[ -n $over_complexity || -n $over_lines ]]; then
  [[ -z $over_complexity ]] || printf 'functions above McCabe %d:\n%s\n' "$max_complexity" "$over_complexity"
  [[ -z $over_lines ]] || printf 'files above %d lines:\n%s\n' "$max_lines" "$over_lines"
  exit 1
fi
echo "code size: fine (${#files[@]} files, no function above McCabe $max_complexity, no file above $max_lines lines)"
