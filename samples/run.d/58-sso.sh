#!/usr/bin/env bash
# Main job, step 58: single sign-on at print start for the queue TX-63. A throw-away Kerberos
# realm (tools/krb5-realm.sh) holds the user and the simulated printer's service principal
# (samples/printer/TX-63.printer: service HTTP, host kdc.tx63.example.test); vldrinspect runs
# Bidi_PrintStart_SSO through VLDRPROC.DLL with the user's ticket, prints the result and status,
# what the user's settings then hold, and the printer's acceptor's verdict on the stored
# "MICToken" (and on it with a byte changed). The realm is stopped whatever happens. Needs step
# 54 (TX-63 on a port that answers the printer's address).
set -euo pipefail
build=$1
out=$2
: "${VLDR_ROOT:?VLDR_ROOT must name the state folder}"
mkdir -p "$out"
bin=$(cd "$build/bin" && pwd)
samples=$(cd "$(dirname "$0")/.." && pwd)
realm_script="$samples/../tools/krb5-realm.sh"
realm=$(mktemp -d "${TMPDIR:-/tmp}/vldr-58-realm.XXXXXX")
stop() {
  bash "$realm_script" stop "$realm" >/dev/null 2>&1 || true
  rm -rf "$realm"
}
trap stop EXIT
KRB5_REALM_OWNER=$$ bash "$realm_script" start "$realm" user HTTP/kdc.tx63.example.test > "$out/58-sso.realm.env"
while IFS='=' read -r name value; do
  [ -n "$name" ] && export "$name=$value"
done < "$out/58-sso.realm.env"
echo "realm VLDR.TEST on 127.0.0.1:$VLDR_KRB5_PORT, user \"user\", printer HTTP/kdc.tx63.example.test"
log="$out/58-sso.calls.log"
: > "$log"
VLDR_SYSTEM_DIR="$bin/system" VLDR_PRINTER="$samples/printer/TX-63.printer" VLDR_SIBLING_LOG="$log" \
  "$bin/vldrinspect" "$bin" --sso TX-63 | tee "$out/58-sso.txt"
grep -o 'call TSRAGetSingleSignOnInfo.*accepted=[0-9]* context=[0-9]*' "$log" | sed 's/ token.length=[0-9]*//' || true
