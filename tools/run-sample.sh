#!/usr/bin/env bash
# Builds the project and runs the main job on the shipped sample model and documents.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
out=${VLDR_SAMPLE_OUT:-out/sample}
mkdir -p "$out"
out=$(cd "$out" && pwd)
export VLDR_ROOT="$out/state"
# A step that fails ends the main job with its name; the run is finished only when all passed.
for step in samples/run.d/*.sh; do
  [ -f "$step" ] || continue
  if ! bash "$step" build "$out"; then
    echo "run-sample: step $(basename "$step") failed; results so far in $out" >&2
    exit 1
  fi
done
echo "sample run finished; results in $out"
