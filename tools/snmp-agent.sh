#!/usr/bin/env bash
# The private SNMP agent of the tests, the main job and the benchmark: net-snmp's snmpd as the
# calling user on 127.0.0.1 at a free port, its state in a folder of the caller, serving the
# simulated printer's MIB from a data file in snmpwalk's numeric form (tools/snmp-printer-mib.py)
# in place of the agent's own host-resources storage table (its storage modules are left out, so
# that the printer's memory and storage rows are the ones served). The handler reads the data
# file again whenever it changes, so a caller can change the printer without a restart (all but
# sysObjectID, which is the agent's own).
#
#   snmp-agent.sh start STATE_DIR DATA_FILE [ENTERPRISE [EXTRA_COMMUNITY]]
#       prints the port; read communities "public" and EXTRA_COMMUNITY; sysObjectID is the data
#       file's .1.3.6.1.2.1.1.2.0; OIDs asked of the printer's MIB are logged in STATE_DIR/asked.log
#   snmp-agent.sh stop STATE_DIR
#   (environment: SNMP_AGENT_LIFETIME, the seconds after which an agent nobody stopped ends)
#
# Start and stop are bounded waits (at most about 25 s and 5 s); a missing program fails naming its package.
set -euo pipefail

need() {
  command -v "$1" >/dev/null 2>&1 || { echo "snmp-agent: $1 is missing (Debian package $2)" >&2; exit 3; }
}

here=$(cd "$(dirname "$0")" && pwd)
cmd=${1:-}
state=${2:-}
[ -n "$cmd" ] && [ -n "$state" ] || { echo "usage: snmp-agent.sh start|stop STATE_DIR ..." >&2; exit 2; }

case "$cmd" in
start)
  data=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
  enterprise=${4:-32473}
  extra=${5:-}
  need snmpd snmpd
  need snmpget snmp
  need python3 python3
  mkdir -p "$state/persist"
  state=$(cd "$state" && pwd)
  port=$(python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  sysoid=$(sed -n 's/^\.\?1\.3\.6\.1\.2\.1\.1\.2\.0 = OID: *\(.*\)$/\1/p' "$data" | head -n 1)
  sysoid=${sysoid/.1.3.6.1.4.1.32473./.1.3.6.1.4.1.$enterprise.}
  handler="$here/snmp-printer-mib.py"
  {
    echo "rocommunity public 127.0.0.1"
    [ -n "$extra" ] && echo "rocommunity $extra 127.0.0.1"
    [ -n "$sysoid" ] && echo "sysObjectID $sysoid"
    echo "sysDescr simulated printer"
    for root in .1.3.6.1.2.1.25.2.3.1 .1.3.6.1.2.1.43 ".1.3.6.1.4.1.$enterprise"; do
      echo "pass_persist $root /usr/bin/env python3 $handler $data $state/asked.log $enterprise $root"
    done
  } > "$state/snmpd.conf"
  : > "$state/asked.log"
  # The agent ends by itself after SNMP_AGENT_LIFETIME seconds (default 900), should its caller die
  # without stopping it; stopping the wrapper stops the agent.
  SNMP_PERSISTENT_DIR="$state/persist" MIBS="" timeout "${SNMP_AGENT_LIFETIME:-900}" snmpd -f -C -c "$state/snmpd.conf" -Lf "$state/snmpd.log" \
    -I -hr_storage,hrh_storage -p "$state/snmpd.pid" "udp:127.0.0.1:$port" </dev/null >/dev/null 2>&1 &
  echo $! > "$state/snmpd.job"
  echo "$port" > "$state/port"
  for _ in $(seq 1 80); do
    if snmpget -v1 -c public -On -t 0.25 -r 0 "127.0.0.1:$port" .1.3.6.1.2.1.1.2.0 >/dev/null 2>&1; then
      echo "$port"
      exit 0
    fi
    kill -0 "$(cat "$state/snmpd.job")" 2>/dev/null || break
    sleep 0.05
  done
  echo "snmp-agent: snmpd did not answer on 127.0.0.1:$port (log: $state/snmpd.log)" >&2
  "$0" stop "$state" || true
  exit 1
  ;;
stop)
  [ -f "$state/snmpd.job" ] || exit 0
  pid=$(cat "$state/snmpd.job")
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || { rm -f "$state/snmpd.job"; exit 0; }
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
  rm -f "$state/snmpd.job"
  ;;
*)
  echo "snmp-agent: unknown command $cmd" >&2
  exit 2
  ;;
esac
