#!/usr/bin/env bash
# Main job, step 58: the back ends of VLDRPROC.DLL for the queue TX-63 on the simulated printer,
# as the driver's modules call them in one conversation: the authentication capability, the
# credential check and the job key, the printer event and the property sheets. The report shows
# the option changes, the results, the "EncryptionKey" setting and the enciphered key's length
# (never the key), and the progress window as the window layer saw it. Needs step 54 (TX-63 on a
# port that answers the printer's address).
set -euo pipefail
build=$1
out=$2
: "${VLDR_ROOT:?VLDR_ROOT must name the state folder}"
mkdir -p "$out"
bin=$(cd "$build/bin" && pwd)
samples=$(cd "$(dirname "$0")/.." && pwd)
log="$out/58-print-start.calls.log"
: > "$log"
VLDR_SYSTEM_DIR="$bin/system" VLDR_PRINTER="$samples/printer/TX-63.printer" VLDR_SIBLING_LOG="$log" \
  "$bin/vldrinspect" "$bin" --print-start TX-63 | tee "$out/58-print-start.txt"
if grep -q "TX63-JOBKEY" "$out/58-print-start.txt" "$log"; then
  echo "58-print-start: the job key appears in the report or the call log" >&2
  exit 1
fi
echo "58-print-start: done; the job key is nowhere in the report or the log"
