#!/usr/bin/env bash
# Sends one XPS package through xpspipe with no filter (or with the given filter arguments) and
# checks the output against the input with outside parties (check_package.py); with no filter
# the output's sequence, documents and relationships must also carry the input's.
#   passthrough.sh BIN_DIR IN.xps [xpspipe options...]
set -euo pipefail
# The system python carries the distribution packages (fontTools) that the checks use.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
bin=$1
in=$2
shift 2
for tool in unzip xpstopng mutool "$python"; do
  command -v "$tool" >/dev/null || { echo "passthrough: $tool is missing (run tools/setup.sh)"; exit 1; }
done
if [ ! -f "$in" ]; then
  echo "passthrough: $in is missing"
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out="$work/$(basename "$in" .xps).out.xps"
structure=()
[ $# -eq 0 ] && structure=(--same-structure-as "$in")
"$bin/xpspipe" "$@" "$in" "$out"
"$python" "$(dirname "$0")/check_package.py" "$out" --same-as "$in" "${structure[@]}"
echo "passthrough: $(basename "$in") renders identically after the pipeline"
