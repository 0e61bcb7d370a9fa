#!/usr/bin/env bash
# Main job, step 56: the road to the queue TX-63's printer as VLDRPROC.DLL decides it (the
# machine and phase of the default device settings, the Tessera API version, the language tag),
# the fields of a new communication context, two wake-on-call runs one right after the other and
# the context's delete. The stand-ins' call log shows that the first run wakes the simulated
# printer and the second, inside 3 s, does not. Needs step 54 (TX-63 on a port that answers the
# printer's address).
set -euo pipefail
build=$1
out=$2
: "${VLDR_ROOT:?VLDR_ROOT must name the state folder}"
mkdir -p "$out"
bin=$(cd "$build/bin" && pwd)
samples=$(cd "$(dirname "$0")/.." && pwd)
log="$out/56-road.calls.log"
: > "$log"
VLDR_SYSTEM_DIR="$bin/system" VLDR_PRINTER="$samples/printer/TX-63.printer" VLDR_SIBLING_LOG="$log" \
  "$bin/vldrinspect" "$bin" --road TX-63 | tee "$out/56-road.txt"
woken=$(grep -c "call TSRAWakeUpDevice" "$log" || true)
if [ "$woken" -ne 1 ]; then
  echo "56-road: the two runs woke the printer $woken times, not once" >&2
  exit 1
fi
echo "56-road: woken once by the first of two runs"
