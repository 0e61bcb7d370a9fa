#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a fixed number of seconds each, on its seed corpus.
# Fails on the first crash, and on an input that takes longer than 10 s (a slow input is a
# fault too). Inputs may be as large as the largest ticket the merge reads (2 MiB), so that
# large tickets and pages are tried.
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
  "$target" -max_total_time="$seconds" -timeout=10 -max_len=2097152 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/fuzz-work/$name/" "$build/fuzz-work/$name" "$seeds" 2>&1 | tail -n 3
  found=$((found + 1))
done
echo "fuzz: $found target(s) ran clean"
