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
for step in samples/run.d/*.sh; do
  [ -f "$step" ] || continue
  bash "$step" build "$out"
done
echo "sample run finished; results in $out"
