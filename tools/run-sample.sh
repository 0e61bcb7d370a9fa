#!/usr/bin/env bash
# Builds the project and runs the main job on the shipped sample model and documents
# (tools/run-steps.sh: a step that fails ends the main job with its name).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"
exec bash tools/run-steps.sh build "${VLDR_SAMPLE_OUT:-out/sample}"
