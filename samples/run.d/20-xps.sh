#!/usr/bin/env bash
# Main job step: the sample XPS documents (made from samples/documents/*.ps with Ghostscript's
# xpswrite device) go through the XPS pipeline stand-in with no filter and then through every
# filter module the build has made; each result lands in OUT_DIR/xps.
#   bash 20-xps.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$1
out=$2/xps
src=$(cd "$(dirname "$0")/../documents" && pwd)
mkdir -p "$out"
filters=()
failed=0
for dll in VLDRXLAY.DLL VLDRXWMK.DLL VLDRXBLK.DLL; do
  [ -f "$build/bin/$dll" ] && filters+=(--filter "$build/bin/$dll")
done
for ps in "$src"/*.ps; do
  stem=$(basename "$ps" .ps)
  gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=xpswrite -o "$out/$stem.xps" "$ps"
  "$build/bin/xpspipe" "$out/$stem.xps" "$out/$stem.copy.xps"
  if [ ${#filters[@]} -gt 0 ]; then
    if ! "$build/bin/xpspipe" "${filters[@]}" "$out/$stem.xps" "$out/$stem.filtered.xps"; then
      echo "20-xps: the filter chain failed on $stem.xps" >&2
      failed=1
    fi
  fi
done
[ "$failed" -eq 0 ] || exit 1
echo "20-xps: sample documents in $out"
