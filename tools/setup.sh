#!/usr/bin/env bash
# Installs everything the build, the tests, the fuzz targets and the main job need on a fresh
# Debian machine. Idempotent: a second run changes nothing.
set -euo pipefail

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $SUDO dpkg --add-architecture i386
fi

PACKAGES=(
  # toolchain for 32-bit x86
  build-essential cmake ninja-build pkg-config gcc-multilib g++-multilib
  clang-14 lld-14 libclang-rt-14-dev
  googletest libbenchmark-dev:i386
  # libraries behind the platform layer, 32-bit
  libxml2-dev:i386 libfreetype-dev:i386 libfontconfig-dev:i386 libharfbuzz-dev:i386
  libfribidi-dev:i386
  libzip-dev:i386 libsqlite3-dev:i386 libpng-dev:i386 zlib1g-dev:i386 libssl-dev:i386
  # outside parties the tests compare against
  libxml2-utils python3 python3-fonttools openssl locales-all
  libgxps-utils mupdf-tools ghostscript unzip zip
  libcairo2-dev:i386
  mingw-w64 g++-mingw-w64-i686 binutils
  fonts-dejavu-core fonts-liberation python3-pil
  # the test fonts and the shaper compared against (text services)
  libharfbuzz-bin fonts-dejavu-extra fonts-wqy-microhei fonts-urw-base35
  # the instruction count of the attach benchmark (tools/attach-instructions.sh)
  valgrind
  # SNMP: net-snmp's agent and tools as the outside party, its library behind the system road's
  # manager libraries, and the whole-process SNMP benchmark
  snmpd snmp libsnmp-dev:i386 hyperfine
  # Kerberos: MIT's KDC and admin tools for the tests' throw-away realm (tools/krb5-realm.sh),
  # kinit and klist, and the GSSAPI library behind the security layer, 32-bit
  krb5-kdc krb5-admin-server krb5-user libkrb5-dev:i386
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  $SUDO apt-get update -q
  # The KDC packages try to start the machine's own KDC and admin server; the tests run a realm
  # of their own, so the install forbids service starts while it runs (a policy it leaves as it
  # found it) and never depends on a system KDC coming up.
  policy=/usr/sbin/policy-rc.d
  own_policy=0
  if [ ! -e "$policy" ]; then
    printf '#!/bin/sh\nexit 101\n' | $SUDO tee "$policy" >/dev/null
    $SUDO chmod 755 "$policy"
    own_policy=1
  fi
  status=0
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}" || status=$?
  if [ "$own_policy" -eq 1 ]; then $SUDO rm -f "$policy"; fi
  [ "$status" -eq 0 ] || exit "$status"
fi
echo "setup: all packages present"
