#!/usr/bin/env bash
# Main job step: the sample documents go through the print-with-black filter VLDRXBLK.DLL in the
# XPS pipeline stand-in, with the job ticket samples/tickets/black-textandgraphics.xml placed on
# each document's FixedDocumentSequence (where a job's own settings live). Input and output are
# rendered side by side with libgxps's xpstopng into OUT_DIR/black: STEM.in-N.png beside
# STEM.black-N.png.
#   bash 40-black.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$1
out=$2/black
root=$(cd "$(dirname "$0")/../.." && pwd)
ticket=$root/samples/tickets/black-textandgraphics.xml
if [ ! -f "$build/bin/VLDRXBLK.DLL" ]; then
  echo "40-black: VLDRXBLK.DLL is not built; skipped"
  exit 0
fi
mkdir -p "$out"
failed=0
for ps in "$root"/samples/documents/*.ps; do
  stem=$(basename "$ps" .ps)
  gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=xpswrite -o "$out/$stem.xps" "$ps"
  python3 "$root/driver/xps/filter/filters/print_tickets.py" attach "$out/$stem.xps" "$out/$stem.in.xps" --job "$ticket"
  if "$build/bin/xpspipe" --filter "$build/bin/VLDRXBLK.DLL" "$out/$stem.in.xps" "$out/$stem.black.xps"; then
    xpstopng -r 48 "$out/$stem.in.xps" "$out/$stem.in"
    xpstopng -r 48 "$out/$stem.black.xps" "$out/$stem.black"
  else
    echo "40-black: the filter failed on $stem.xps" >&2
    failed=1
  fi
done
[ "$failed" -eq 0 ] || exit 1
echo "40-black: renders of the sample documents before and after print with black in $out"
