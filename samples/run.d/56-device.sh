#!/usr/bin/env bash
# Main job, step 56: the device inquiry of the back ends on the sample queues. For TX-63 (the
# network road, through the Bdc library beside VLDRPROC.DLL and the simulated printer) it runs
# twice: the first run asks the device for everything and keeps it per user; the second, with the
# device's renewal stamps unchanged, takes every item from that cache. Printed: the device
# options' selections before and after, each run's device calls from the stand-in's log, the
# tray records and the custom media names. Then the USB queue "TX-63 USB" (step 54) on the USB
# road.
set -euo pipefail
build=$1
out=$2
: "${VLDR_ROOT:?VLDR_ROOT must name the state folder}"
mkdir -p "$out"
bin=$(cd "$build/bin" && pwd)
samples=$(cd "$(dirname "$0")/.." && pwd)
log="$out/56-device.calls.log"
: > "$log"
for queue in "TX-63" "TX-63 USB"; do
  VLDR_SYSTEM_DIR="$bin/system" VLDR_PRINTER="$samples/printer/TX-63.printer" VLDR_SIBLING_LOG="$log" \
    VLDR_PORTSIDE="$bin/PORTSIDE.DLL" VLDR_PORTSIDE_LOG="$out/56-device.portside.log" \
    "$bin/vldrinspect" "$bin" --device "$queue" --community public
done | tee "$out/56-device.txt"
