#!/usr/bin/env bash
# Main job, step 57: the job-control refresh of the queue TX-63 against the simulated printer
# (samples/printer/TX-63.printer authenticates through an intermediate server). vldrinspect runs
# the refresh and prints what the user's "Middle Server Setting" key then holds: value names,
# types and sizes, the stored record's header, its entries' types and slot lengths, and the
# interim form's keys and types (never a deciphered value). A second run finds the record current:
# it must not ask the printer for it again and must leave the same state.
set -euo pipefail
build=$1
out=$2
: "${VLDR_ROOT:?VLDR_ROOT must name the state folder}"
mkdir -p "$out"
bin=$(cd "$build/bin" && pwd)
samples=$(cd "$(dirname "$0")/.." && pwd)
log="$out/57-control-info.calls.log"
: > "$log"
run() {
  VLDR_SYSTEM_DIR="$bin/system" VLDR_PRINTER="$samples/printer/TX-63.printer" VLDR_SIBLING_LOG="$log" \
    "$bin/vldrinspect" "$bin" --control-info TX-63
}
run | tee "$out/57-control-info.txt"
asked=$(grep -c "call TSRAGetMiddleServerSetting" "$log" || true)
run > "$out/57-control-info.second.txt"
again=$(grep -c "call TSRAGetMiddleServerSetting" "$log" || true)
if ! cmp -s "$out/57-control-info.txt" "$out/57-control-info.second.txt"; then
  echo "57-control-info: the second run changed the stored state" >&2
  diff "$out/57-control-info.txt" "$out/57-control-info.second.txt" >&2 || true
  exit 1
fi
# A state folder left by an earlier main job may already hold the current record.
if [ "$asked" -gt 1 ] || [ "$again" -ne "$asked" ]; then
  echo "57-control-info: the printer was asked for the record $asked, then $again time(s) in all" >&2
  exit 1
fi
echo "second run: record current, printer not asked again, state unchanged"
