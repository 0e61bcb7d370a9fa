#!/usr/bin/env bash
# Main job, step 50: start the private SNMP agent with the simulated TX-63 printer's MIB and ask
# it through VLDRPROC.DLL's MIB exports, once on the built-in SNMPv1 client and once on the system
# folder's manager libraries, beside net-snmp's own snmpwalk of the same values.
set -euo pipefail
build=$1
out=$2
here=$(cd "$(dirname "$0")/../.." && pwd)
bin=$(cd "$build/bin" && pwd)
mkdir -p "$out"
state="$out/snmp-agent"
rm -rf "$state"
# The build's private enterprise number, which the agent puts into the printer's identifiers.
enterprise=$(sed -n 's/^VLDR_SNMP_ENTERPRISE:[A-Z]*=//p' "$build/CMakeCache.txt")
enterprise=${enterprise:-32473}
port=$("$here/tools/snmp-agent.sh" start "$state" "$here/samples/printer/TX-63.snmp" "$enterprise")
trap '"$here/tools/snmp-agent.sh" stop "$state"' EXIT
report="$out/50-snmp.txt"
{
  echo "== the private agent: 127.0.0.1:$port (the driver asks port 161; the layer sends it here)"
  echo "== VLDRPROC.DLL, built-in SNMPv1 client"
  env -u VLDR_SYSTEM_DIR VLDR_LOOPBACK_SNMP_PORT="$port" "$bin/vldrinspect" "$bin" --snmp 127.0.0.1
  echo "== VLDRPROC.DLL, the system folder's MGMTAPI.DLL and SNMPAPI.DLL (net-snmp)"
  VLDR_SYSTEM_DIR="$bin/system" VLDR_LOOPBACK_SNMP_PORT="$port" "$bin/vldrinspect" "$bin" --snmp 127.0.0.1
  echo "== snmpwalk -v1 -On of the same subtrees"
  for tree in .1.3.6.1.2.1.1.2 .1.3.6.1.2.1.25.2.3.1 .1.3.6.1.2.1.43 ".1.3.6.1.4.1.$enterprise"; do
    MIBS= snmpwalk -v1 -c public -On "127.0.0.1:$port" "$tree"
  done
} | tee "$report"
