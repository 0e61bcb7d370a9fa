#!/usr/bin/env bash
# The deterministic cost of the attach-time model-data load: runs BM_AttachModelLoad of
# vldrproc_bench under callgrind and prints the instructions per load and release, then the
# heaviest functions (inclusive instructions per load and release). Wall-clock figures of these
# machines vary by several per cent between runs; instruction counts do not.
#
#   tools/attach-instructions.sh [BUILD_DIR (build)] [FUNCTIONS (40)]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
shown=${2:-40}
out=$(mktemp /tmp/attach-instructions.XXXXXX)
trap 'rm -f "$out" "$out.tree"' EXIT
(cd "$build/bin" && valgrind --tool=callgrind --callgrind-out-file="$out" ./vldrproc_bench \
   --benchmark_filter='BM_AttachModelLoad' --benchmark_min_time=0.5 >/dev/null 2>&1)
callgrind_annotate --tree=caller --inclusive=yes "$out" 2>/dev/null > "$out.tree"
python3 - "$out.tree" "$shown" "$root/" <<'PY'
import re
import sys

tree = open(sys.argv[1]).read()
shown, root = int(sys.argv[2]), sys.argv[3]
count = r'^\s*([\d,]+) \([\s\d.%]+\)\s+'
bench = r'\S*model_benchmark.cpp:\(anonymous namespace\)::BM_AttachModelLoad\(benchmark::State&\) \((\d+)x\)'
number = lambda text: int(text.replace(',', ''))

# The benchmark's calls into the load and the release, and how often it made them.
calls = re.findall(count + r'<\s+' + bench, tree, re.M)
iterations = int(calls[0][1])
print('iterations %d, instructions per load and release: %d'
      % (iterations, sum(number(c[0]) for c in calls) // iterations))

rows = []
for line in tree.split('\n'):
    m = re.match(count + r'\*\s+(.*)', line)
    if m and not re.search(r'ld-linux|libbenchmark|below main|model_benchmark.cpp', m.group(2)):
        rows.append((number(m.group(1)), m.group(2).replace(root, '')))
for instructions, name in sorted(rows, reverse=True)[:shown]:
    print('%9d  %s' % (instructions // iterations, name[:170]))
PY
