#!/usr/bin/env bash
# A throw-away Kerberos realm for the tests and the main job: MIT's KDC as the calling user on
# 127.0.0.1 at a free port, everything it needs in one folder of the caller (configuration,
# database, keytabs, credential cache, replay cache, logs), never the machine's krb5.conf and no
# DNS look-ups.
#
#   krb5-realm.sh start DIR [USER [SERVICE_PRINCIPAL ...]]
#       makes the realm VLDR.TEST in DIR with the user (default "user") and the services (default
#       "svc/host"; a principal written NAME:ENCTYPE gets a key of that enctype only, e.g.
#       svc/big:aes256-cts-hmac-sha384-192, and sessions of it), starts krb5kdc, waits (bounded) until it answers and
#       takes the user's ticket-granting ticket into DIR/ccache. Prints the environment a client
#       or acceptor of the realm needs, one NAME=VALUE a line: KRB5_CONFIG, KRB5_KDC_PROFILE,
#       KRB5CCNAME, KRB5_KTNAME (the services' keytab), KRB5RCACHEDIR, and VLDR_KRB5_PORT.
#   krb5-realm.sh stop DIR
#       ends the KDC this script started in DIR (its own pid only).
#   (environment: KRB5_REALM_LIFETIME, the seconds after which a KDC nobody stopped ends;
#   KRB5_REALM_OWNER, a process id whose end also ends the KDC, as when a test is killed)
#
# Start and stop are bounded waits (at most about 20 s and 5 s); a missing program fails naming
# its Debian package.
set -euo pipefail

REALM=VLDR.TEST
ENCTYPE=aes256-cts-hmac-sha1-96

need() {
  command -v "$1" >/dev/null 2>&1 || { echo "krb5-realm: $1 is missing (Debian package $2)" >&2; exit 3; }
}
# The KDC's programs live in sbin, which a user's PATH may not hold.
PATH="$PATH:/usr/sbin:/sbin"

cmd=${1:-}
dir=${2:-}
[ -n "$cmd" ] && [ -n "$dir" ] || { echo "usage: krb5-realm.sh start|stop DIR [USER [SERVICE ...]]" >&2; exit 2; }

case "$cmd" in
start)
  user=${3:-user}
  shift 3 2>/dev/null || shift $#
  services=("$@")
  [ "${#services[@]}" -gt 0 ] || services=(svc/host)
  need krb5kdc krb5-kdc
  need kdb5_util krb5-kdc
  need kadmin.local krb5-admin-server
  need kinit krb5-user
  need python3 python3
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  if [ -f "$dir/kdc.job" ] && kill -0 "$(cat "$dir/kdc.job")" 2>/dev/null; then
    echo "krb5-realm: a KDC of this folder is running (stop it first)" >&2
    exit 2
  fi
  rm -rf "$dir/db" "$dir/ccache" "$dir/service.keytab" "$dir/user.keytab" "$dir/rcache"
  mkdir -p "$dir/db" "$dir/rcache"
  chmod 700 "$dir/db" "$dir/rcache"
  # The configuration for a port free for UDP and TCP alike on the loopback address.
  configure() {
  port=$(python3 -c '
import socket
while True:
    t = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    t.bind(("127.0.0.1", 0))
    p = t.getsockname()[1]
    u = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    try:
        u.bind(("127.0.0.1", p))
    except OSError:
        continue
    print(p)
    break')
  cat > "$dir/krb5.conf" <<EOF
[libdefaults]
  default_realm = $REALM
  dns_lookup_kdc = false
  dns_lookup_realm = false
  dns_canonicalize_hostname = false
  rdns = false
  qualify_shortname = ""
  udp_preference_limit = 1
  default_ccache_name = FILE:$dir/ccache
  default_keytab_name = FILE:$dir/service.keytab
  default_tkt_enctypes = $ENCTYPE aes256-cts-hmac-sha384-192
  default_tgs_enctypes = $ENCTYPE aes256-cts-hmac-sha384-192
  permitted_enctypes = $ENCTYPE aes256-cts-hmac-sha384-192
  kdc_timesync = 0
[realms]
  $REALM = {
    kdc = 127.0.0.1:$port
    admin_server = 127.0.0.1:1
  }
[domain_realm]
[plugins]
  localauth = {
    disable = an2ln
  }
EOF
  cat > "$dir/kdc.conf" <<EOF
[kdcdefaults]
  kdc_listen = 127.0.0.1:$port
  kdc_tcp_listen = 127.0.0.1:$port
[realms]
  $REALM = {
    database_name = $dir/db/principal
    key_stash_file = $dir/db/stash
    acl_file = $dir/db/kadm5.acl
    admin_keytab = FILE:$dir/db/kadm5.keytab
    master_key_type = $ENCTYPE
    supported_enctypes = $ENCTYPE:normal aes256-cts-hmac-sha384-192:normal
    max_life = 10h
    max_renewable_life = 0
  }
[logging]
  kdc = FILE:$dir/kdc.log
  admin_server = FILE:$dir/kadmin.log
  default = FILE:$dir/krb5.log
EOF
  }
  configure
  : > "$dir/db/kadm5.acl"
  export KRB5_CONFIG="$dir/krb5.conf" KRB5_KDC_PROFILE="$dir/kdc.conf" KRB5RCACHEDIR="$dir/rcache"
  export KRB5CCNAME="FILE:$dir/ccache" KRB5_KTNAME="FILE:$dir/service.keytab"
  master=$(python3 -c 'import secrets; print(secrets.token_hex(24))')
  kdb5_util -r "$REALM" create -s -P "$master" >"$dir/kdb5_util.log" 2>&1 ||
    { echo "krb5-realm: kdb5_util create failed (log: $dir/kdb5_util.log)" >&2; exit 1; }
  admin() {
    kadmin.local -r "$REALM" -q "$1" >>"$dir/kadmin.local.log" 2>&1 &&
      ! grep -q -E "^(add_principal|kadmin|ktadd|ktadd:).*(error|failed|while)" "$dir/kadmin.local.log" ||
      { echo "krb5-realm: kadmin.local \"$1\" failed (log: $dir/kadmin.local.log)" >&2; exit 1; }
  }
  admin "addprinc -randkey -e $ENCTYPE:normal $user@$REALM"
  admin "ktadd -k $dir/user.keytab -norandkey $user@$REALM"
  for s in "${services[@]}"; do
    name=${s%%:*}
    enctype=$ENCTYPE
    [ "$name" = "$s" ] || enctype=${s#*:}
    admin "addprinc -randkey -e $enctype:normal $name@$REALM"
    # The session key of its tickets is of the same enctype (the KDC would otherwise pick the
    # first of the client's list).
    [ "$name" = "$s" ] || admin "setstr $name@$REALM session_enctypes $enctype"
    admin "ktadd -k $dir/service.keytab -norandkey $name@$REALM"
  done
  # The KDC ends by itself after KRB5_REALM_LIFETIME seconds (default 900) should its caller die
  # without stopping it; stopping the wrapper stops the KDC. A KDC that ends before it answers
  # (another program took the port in between) is started again on another port.
  ok=0
  for attempt in 1 2 3; do
    [ "$attempt" -eq 1 ] || configure
    timeout "${KRB5_REALM_LIFETIME:-900}" krb5kdc -n -r "$REALM" -P "$dir/krb5kdc.pid" </dev/null >>"$dir/kdc.out" 2>&1 &
    echo $! > "$dir/kdc.job"
    if [ -n "${KRB5_REALM_OWNER:-}" ]; then
      job=$(cat "$dir/kdc.job")
      owner=$KRB5_REALM_OWNER
      ( while kill -0 "$owner" 2>/dev/null && kill -0 "$job" 2>/dev/null; do sleep 1; done
        kill "$job" 2>/dev/null || true ) </dev/null >/dev/null 2>&1 &
    fi
    for _ in $(seq 1 100); do
      if kinit -k -t "$dir/user.keytab" "$user@$REALM" >"$dir/kinit.log" 2>&1; then
        ok=1
        break
      fi
      kill -0 "$(cat "$dir/kdc.job")" 2>/dev/null || break
      sleep 0.2
    done
    [ "$ok" -eq 1 ] && break
    kill -0 "$(cat "$dir/kdc.job")" 2>/dev/null && break
  done
  if [ "$ok" -ne 1 ]; then
    echo "krb5-realm: the KDC did not hand out a ticket on 127.0.0.1:$port (logs: $dir/kdc.log, $dir/kinit.log)" >&2
    bash "$0" stop "$dir" || true
    exit 1
  fi
  echo "$port" > "$dir/port"
  echo "KRB5_CONFIG=$KRB5_CONFIG"
  echo "KRB5_KDC_PROFILE=$KRB5_KDC_PROFILE"
  echo "KRB5CCNAME=$KRB5CCNAME"
  echo "KRB5_KTNAME=$KRB5_KTNAME"
  echo "KRB5RCACHEDIR=$KRB5RCACHEDIR"
  echo "VLDR_KRB5_PORT=$port"
  ;;
stop)
  [ -f "$dir/kdc.job" ] || exit 0
  pid=$(cat "$dir/kdc.job")
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || { rm -f "$dir/kdc.job"; exit 0; }
    sleep 0.1
  done
  kill -9 "$pid" 2>/dev/null || true
  rm -f "$dir/kdc.job"
  ;;
*)
  echo "krb5-realm: unknown command $cmd" >&2
  exit 2
  ;;
esac
