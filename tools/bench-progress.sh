#!/usr/bin/env bash
# The progress window's processor cost: RUNS runs (default 5) of progress_bench, each showing the
# window for 2 s, with the window thread's processor time against the run's wall time.
#   tools/bench-progress.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-5}
bin=$(cd "$build/bin" && pwd)
[[ -x "$bin/progress_bench" ]] || { echo "bench-progress: $bin/progress_bench not built" >&2; exit 1; }
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
status=0
for ((i = 1; i <= runs; i++)); do
  VLDR_ROOT="$root" "$bin/progress_bench" "$bin" 2000 || status=$?
done
exit $status
