#!/usr/bin/env bash
# Main job, step 52: VLDRPROC.DLL asks the simulated TX-63 printer (samples/printer/TX-63.printer)
# through the Bdc library beside it: whether the library can be used, the Tessera configuration,
# the authentication capability and the encryption setting, decoded by their fields, and a wake-up
# request; then the stand-in's call log of these calls.
set -euo pipefail
build=$1
out=$2
mkdir -p "$out"
bin=$(cd "$build/bin" && pwd)
samples=$(cd "$(dirname "$0")/.." && pwd)
log="$out/52-siblings.calls.log"
: > "$log"
VLDR_SYSTEM_DIR="$bin/system" VLDR_PRINTER="$samples/printer/TX-63.printer" VLDR_SIBLING_LOG="$log" \
  "$bin/vldrinspect" "$bin" --bdc 127.0.0.1 --community public | tee "$out/52-siblings.txt"
