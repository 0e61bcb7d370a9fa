#!/usr/bin/env bash
# Runs the main job's steps on a built tree: every STEPS_DIR/*.sh in name order, each called as
# `bash STEP BUILD_DIR OUT_DIR` with VLDR_ROOT naming OUT_DIR/state. A step that fails ends the
# run with its name (its own message stands above); the run is finished only when all passed.
#   run-steps.sh BUILD_DIR OUT_DIR [STEPS_DIR]   (STEPS_DIR defaults to samples/run.d)
set -euo pipefail
build=$1
out=$2
steps=${3:-$(cd "$(dirname "$0")/.." && pwd)/samples/run.d}
mkdir -p "$out"
out=$(cd "$out" && pwd)
export VLDR_ROOT="$out/state"
for step in "$steps"/*.sh; do
  [ -f "$step" ] || continue
  if ! bash "$step" "$build" "$out"; then
    echo "run-sample: step $(basename "$step") failed; results so far in $out" >&2
    exit 1
  fi
done
echo "sample run finished; results in $out"
