#!/usr/bin/env bash
# Main job step: the sample documents go through the layout filter VLDRXLAY.DLL in the XPS
# pipeline stand-in, once as 2in1 (samples/tickets/layout-2up.xml) and once as a booklet
# (layout-booklet.xml), the ticket on the FixedDocumentSequence and each page's own paper record
# on the page. Input and output are rendered with libgxps's xpstopng into OUT_DIR/layout-jobs:
# STEM-TICKET.in-N.png beside STEM-TICKET.out-N.png.
#   bash 82-layout.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
out=$2/layout-jobs
root=$(cd "$(dirname "$0")/../.." && pwd)
if [ ! -f "$build/bin/VLDRXLAY.DLL" ]; then
  echo "82-layout: VLDRXLAY.DLL is not built; skipped"
  exit 0
fi
mkdir -p "$out"
failed=0
for ps in "$root"/samples/documents/*.ps; do
  stem=$(basename "$ps" .ps)
  gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=xpswrite -o "$out/$stem.xps" "$ps"
  for ticket in layout-2up layout-booklet; do
    name=$stem-${ticket#layout-}
    python3 "$root/driver/xps/filter/filters/print_tickets.py" attach "$out/$stem.xps" "$out/$name.in.xps" \
      --job "$root/samples/tickets/$ticket.xml" --page-papers
    if "$build/bin/xpspipe" --filter "$build/bin/VLDRXLAY.DLL" "$out/$name.in.xps" "$out/$name.out.xps"; then
      for side in in out; do
        xpstopng -r 48 "$out/$name.$side.xps" "$out/$name.$side"
      done
    else
      echo "82-layout: the filter failed on $name" >&2
      failed=1
    fi
  done
done
[ "$failed" -eq 0 ] || exit 1
echo "82-layout: renders of the sample documents before and after 2in1 and booklet layout in $out"
