#!/usr/bin/env bash
# Main job, step 10: load the built VLDRPROC.DLL beside the sample model data and report what its
# start-up found.
set -euo pipefail
build=$1
out=$2
mkdir -p "$out"
"$build/bin/vldrinspect" "$(cd "$build/bin" && pwd)" | tee "$out/10-inspect.txt"
