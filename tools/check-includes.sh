#!/usr/bin/env bash
# The layers' include directions (tools/layers/check_layers.py holds the rules):
#   tools/check-includes.sh                 from the sources' include lines: the fast first pass,
#                                           then the code's size limits (tools/check-size.sh)
#   tools/check-includes.sh --build DIR     from the compiler's dependency files of a build: every
#                                           header each source of src/ was compiled with
# Prints each include that points the wrong way and fails on any.
set -euo pipefail
here=$(dirname "$0")
python3 "$here/layers/check_layers.py" "$@"
if [[ $# -eq 0 ]]; then "$here/check-size.sh"; fi
