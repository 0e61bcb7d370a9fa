#!/usr/bin/env bash
# The xpspipe tool's answers to bad input: a clear message on stderr and a non-zero exit for a
# package it cannot read, a filter module that is missing or fails, and bad usage; no output
# file is left behind.
#   cli_errors.sh BIN_DIR GOOD.xps
set -uo pipefail
bin=$1
good=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'not a zip' > "$work/bad.xps"
filter="$bin/XPSTESTF.DLL={5A1D3C40-7E2B-4F11-8C6A-219F0B3D4417}"
status=0
expect() {  # expected-exit message-fragment args...
  local code=$1 fragment=$2
  shift 2
  "$bin/xpspipe" "$@" 2>"$work/err"
  local got=$?
  if [ "$got" -ne "$code" ] || ! grep -q -- "$fragment" "$work/err"; then
    echo "cli_errors: 'xpspipe $*' gave exit $got and: $(cat "$work/err")"
    status=1
  fi
  if [ -e "$work/out.xps" ]; then
    echo "cli_errors: 'xpspipe $*' left an output file"
    status=1
    rm -f "$work/out.xps"
  fi
}
expect 1 "cannot read" "$work/bad.xps" "$work/out.xps"
expect 1 "cannot read" "$work/missing.xps" "$work/out.xps"
expect 1 "not found" --filter "$work/NOSUCH.DLL" "$good" "$work/out.xps"
expect 1 "CLSID" --filter "$bin/XPSTESTF.DLL" "$good" "$work/out.xps"
expect 1 "failed with 0x80004005" --printer fail --filter "$filter" "$good" "$work/out.xps"
expect 1 "shut the job down" --printer shutdown --filter "$filter" "$good" "$work/out.xps"
expect 1 "cannot read the ticket" --ticket "$work/none.xml" "$good" "$work/out.xps"
expect 2 "usage" "$good"
[ "$status" -eq 0 ] && echo "cli_errors: every bad run was refused clearly"
exit "$status"
