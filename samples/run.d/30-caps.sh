#!/usr/bin/env bash
# Main job, step 30: what the driver's modules see of the sample queue "TX-63" through VLDRPROC's
# exports: every device capability, the default DEVMODE and the merge of a public DEVMODE asking
# for A3, landscape and long-edge duplex; as text and as JSON.
set -euo pipefail
build=$1
out=$2
: "${VLDR_ROOT:?VLDR_ROOT must name the state folder}"
mkdir -p "$out"
bin=$(cd "$build/bin" && pwd)
"$bin/vldrinspect" "$bin" --queue TX-63 --paper A3 --orientation landscape --duplex long |
  sed -n '/^queue\|^capabilities:/,$p' | tee "$out/30-caps.txt"
"$bin/vldrinspect" "$bin" --queue TX-63 --paper A3 --orientation landscape --duplex long --json > "$out/30-caps.json"
python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); print("30-caps: %d papers, %d bins, %d media types in %s" % (len(d["capabilities"]["papers"]), len(d["capabilities"]["bins"]), len(d["capabilities"]["media types"]), sys.argv[1]))' "$out/30-caps.json"
