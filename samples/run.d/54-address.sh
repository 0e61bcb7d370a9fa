#!/usr/bin/env bash
# Main job, step 54: where VLDRPROC.DLL finds a queue's printer. The queue TX-63 moves to a TCP/IP
# port whose transceiver answers the printer's address, and a USB queue "TX-63 USB" joins it on a
# USB port of the simulated printer; for each queue vldrinspect reports the discovered address,
# the back ends' pre-check and whether it is a USB queue, and for the USB queue the options and
# trays the printer's port side answered to the status job (docs/port-side.md).
set -euo pipefail
build=$1
out=$2
: "${VLDR_ROOT:?VLDR_ROOT must name the state folder}"
mkdir -p "$out"
bin=$(cd "$build/bin" && pwd)
samples=$(cd "$(dirname "$0")/.." && pwd)
tool="$bin/vldrprn"

"$tool" port add IP_127.0.0.1 --monitor "Standard TCP/IP Port" --type net --description "Standard TCP/IP Port" >/dev/null
"$tool" port answer IP_127.0.0.1 IPAddress 127.0.0.1 >/dev/null
"$tool" queue set TX-63 --port IP_127.0.0.1 --bidi on >/dev/null

"$tool" port add USB001 --monitor "USB Monitor" --type usb --description "Virtual printer port for USB" >/dev/null
"$tool" usb add USB001 --model TX-63 >/dev/null
if "$tool" queue show "TX-63 USB" >/dev/null 2>&1; then
  "$tool" queue remove "TX-63 USB" >/dev/null
fi
"$tool" queue add "TX-63 USB" --driver "TX-63Series" --port USB001 --comment "sample model TX-63 on USB" >/dev/null
"$tool" queue set "TX-63 USB" --bidi on >/dev/null

log="$out/54-address.portside.log"
: > "$log"
for queue in "TX-63" "TX-63 USB"; do
  VLDR_SYSTEM_DIR="$bin/system" VLDR_PORTSIDE="$bin/PORTSIDE.DLL" VLDR_PORTSIDE_LOG="$log" \
    VLDR_PRINTER="$samples/printer/TX-63.printer" "$bin/vldrinspect" "$bin" --address "$queue"
done | tee "$out/54-address.txt"
