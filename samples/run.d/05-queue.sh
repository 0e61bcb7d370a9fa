#!/usr/bin/env bash
# Main job, step 5: create the print queue "TX-63" of the sample model in the layer's state
# folder (VLDR_ROOT), so that the later steps have a queue with its driver, port and printer data.
set -euo pipefail
build=$1
out=$2
: "${VLDR_ROOT:?VLDR_ROOT must name the state folder}"
mkdir -p "$out"
tool="$build/bin/vldrprn"

# A queue left by an earlier run is made again from scratch.
if "$tool" queue show TX-63 >/dev/null 2>&1; then
  "$tool" queue remove TX-63
fi
"$tool" queue add TX-63 --driver "TX-63Series" --port "IP_192.0.2.10" --comment "sample model TX-63"
"$tool" data set TX-63 IPAddress REG_SZ 192.0.2.10
"$tool" queue show TX-63 | tee "$out/05-queue.txt"
