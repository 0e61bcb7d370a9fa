#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a fixed number of seconds each, on its seed corpus.
# Fails on the first crash.
set -euo pipefail
build=${1:-build-fuzz}
seconds=${2:-20}
shopt -s nullglob
found=0
for target in "$build"/bin/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  seeds="$build/fuzz-seeds/$name"
  mkdir -p "$seeds" "$build/fuzz-work/$name"
  echo "== fuzz $name for ${seconds}s"
  "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/fuzz-work/$name/" "$build/fuzz-work/$name" "$seeds" 2>&1 | tail -n 3
  found=$((found + 1))
done
echo "fuzz: $found target(s) ran clean"
