#!/usr/bin/env bash
# The xpspipe tool's answers to bad input: a clear message on stderr and a non-zero exit for a
# package it cannot read, a filter module that is missing or fails, a ticket or an output that
# is a folder, and bad usage; no output file is left behind, and what stood at the output's path
# before a failed run (an unrelated file, a folder, the input itself) is left as it was.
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
expect 1 "is a folder" --ticket "$work" "$good" "$work/out.xps"
# A user ticket past the merge's limit: the filter that merges it fails, and the limit is named.
{
  printf '<psf:PrintTicket xmlns:psf="http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework" version="1">'
  head -c 3145728 /dev/zero | tr '\0' ' '
  printf '</psf:PrintTicket>'
} > "$work/huge-ticket.xml"
expect 1 "print ticket holds 3145.* bytes, more than the limit of 2 MiB" --ticket "$work/huge-ticket.xml" \
  --filter "$bin/VLDRXBLK.DLL" "$good" "$work/out.xps"
rm -f "$work/huge-ticket.xml"
expect 1 "is a folder" "$work" "$work/out.xps"
expect 1 "not a regular file" /dev/null "$work/out.xps"
expect 2 "usage" "$good"

# What stands at the output's path survives a failed job; a folder is refused before it starts.
unchanged() {  # label path saved-copy
  if ! cmp -s "$2" "$3"; then
    echo "cli_errors: $1: $2 was changed or removed"
    status=1
  fi
}
stray() {  # label: no temporary file of the output is left in the work folder
  if ls -A "$work" | grep -q '^\.'; then
    echo "cli_errors: $1 left a temporary file: $(ls -A "$work")"
    status=1
  fi
}
printf 'a file of its own' > "$work/existing.txt"
cp "$work/existing.txt" "$work/existing.saved"
expect 1 "failed with" --printer fail --filter "$filter" "$good" "$work/existing.txt"
unchanged "existing output" "$work/existing.txt" "$work/existing.saved"
mkdir "$work/folder"
expect 1 "is a folder" "$good" "$work/folder"
[ -d "$work/folder" ] || { echo "cli_errors: the folder named as output is gone"; status=1; }
cp "$good" "$work/in.xps"
expect 1 "failed with" --printer fail --filter "$filter" "$work/in.xps" "$work/in.xps"
unchanged "input named as output" "$work/in.xps" "$good"
stray "a failed job"
# The input may be the output of a job that succeeds: it is replaced only at the end.
if ! "$bin/xpspipe" "$work/in.xps" "$work/in.xps" 2>"$work/err" || ! unzip -tq "$work/in.xps" >/dev/null; then
  echo "cli_errors: rewriting the input in place failed: $(cat "$work/err")"
  status=1
fi
stray "a job that succeeded"
[ "$status" -eq 0 ] && echo "cli_errors: every bad run was refused clearly"
exit "$status"
