#!/usr/bin/env bash
# Benchmark of the SNMP requests, one run of this script against one private agent
# (tools/snmp-agent.sh on the simulated TX-63 printer):
#   whole process (hyperfine): the 13-feature option request of a small program loading
#   VLDRPROC.DLL (snmp_option_probe), on the built-in client and on the system folder's libraries,
#   against net-snmp's snmpget -v1 -Cf of the same identifiers and snmpbulkwalk -v2c of their
#   subtrees;
#   in process (Google Benchmark, snmp_bench): the option request and one GetRequest on the
#   built-in client against the system road (net-snmp's library).
# Figures are what counts as ratios within the run (machines are noisy). Not a test.
#   tools/bench-snmp.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=${1:-build}
runs=${2:-40}
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "$build/bin" && pwd)
for tool in hyperfine:hyperfine snmpget:snmp snmpbulkwalk:snmp snmpd:snmpd; do
  command -v "${tool%%:*}" >/dev/null || { echo "bench-snmp: ${tool%%:*} is missing (Debian package ${tool#*:})"; exit 1; }
done
[ -x "$bin/snmp_option_probe" ] || { echo "bench-snmp: build $build first"; exit 1; }
work=$(mktemp -d)
port=$("$root/tools/snmp-agent.sh" start "$work/agent" "$root/samples/printer/TX-63.snmp")
trap '"$root/tools/snmp-agent.sh" stop "$work/agent"; rm -rf "$work"' EXIT
export VLDR_LOOPBACK_SNMP_PORT=$port
export VLDR_ROOT=$work/state
export MIBS=

# The identifiers the option request asks, in the order asked (the agent's handler logs them;
# sysObjectID.0 is the agent's own and comes first).
"$bin/snmp_option_probe" "$bin"
asked=$(awk '{print $2}' "$work/agent/asked.log" | awk '!seen[$0]++' | tr '\n' ' ')
oids=".1.3.6.1.2.1.1.2.0 $asked"
subtrees=".1.3.6.1.2.1.1.2 .1.3.6.1.2.1.25.2.3.1 .1.3.6.1.2.1.43.8.2.1.2.1 .1.3.6.1.2.1.43.13.4.1.2.1 .1.3.6.1.4.1.32473.1.1.1.5.6.3.1.5"
echo "identifiers asked: $oids"

hyperfine -N --warmup 5 --runs "$runs" -i --export-markdown "$work/process.md" \
  -n "option request, built-in client" "env -u VLDR_SYSTEM_DIR $bin/snmp_option_probe $bin" \
  -n "option request, system folder (net-snmp)" "env VLDR_SYSTEM_DIR=$bin/system $bin/snmp_option_probe $bin" \
  -n "snmpget -v1 -Cf, same identifiers" "snmpget -v1 -Cf -c public -On 127.0.0.1:$port $oids" \
  -n "snmpbulkwalk -v2c, their subtrees" "sh -c 'for t in $subtrees; do snmpbulkwalk -v2c -c public -On 127.0.0.1:$port \$t; done'" \
  >/dev/null
cat "$work/process.md"
echo
if [ -x "$bin/snmp_bench" ]; then
  VLDR_BENCH_SYSTEM_DIR="$bin/system" "$bin/snmp_bench" --benchmark_repetitions=6 --benchmark_enable_random_interleaving=true \
    --benchmark_report_aggregates_only=true \
    --benchmark_min_time=0.5
else
  echo "bench-snmp: snmp_bench not built (libbenchmark-dev:i386)"
fi
