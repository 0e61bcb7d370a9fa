#!/usr/bin/env bash
# Main job step: the sample documents go through the watermark filter VLDRXWMK.DLL in the XPS
# pipeline stand-in, once for each sample ticket samples/tickets/watermark-*.xml (placed on the
# FixedDocumentSequence, with each page's own paper record on the page), with the layer's system
# folder at the build's system modules (the font subsetter lives there). Input and output are
# rendered side by side with libgxps's xpstopng and MuPDF's mutool into OUT_DIR/watermark:
# STEM-TICKET.TOOL.in-N.png beside STEM-TICKET.TOOL.out-N.png.
#   bash 84-watermark.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
out=$2/watermark
root=$(cd "$(dirname "$0")/../.." && pwd)
if [ ! -f "$build/bin/VLDRXWMK.DLL" ]; then
  echo "84-watermark: VLDRXWMK.DLL is not built; skipped"
  exit 0
fi
export VLDR_SYSTEM_DIR=$build/bin/system
[ -f "$build/test-fonts/fonts.conf" ] && export VLDR_FONT_CONFIG=$build/test-fonts/fonts.conf
mkdir -p "$out"
failed=0
for ps in "$root"/samples/documents/*.ps; do
  stem=$(basename "$ps" .ps)
  gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=xpswrite -o "$out/$stem.xps" "$ps"
  for ticket in "$root"/samples/tickets/watermark-*.xml; do
    name=$stem-$(basename "$ticket" .xml | sed 's/^watermark-//')
    python3 "$root/driver/xps/filter/filters/print_tickets.py" attach "$out/$stem.xps" "$out/$name.in.xps" \
      --job "$ticket" --page-papers
    if "$build/bin/xpspipe" --filter "$build/bin/VLDRXWMK.DLL" "$out/$name.in.xps" "$out/$name.out.xps"; then
      for side in in out; do
        xpstopng -r 48 "$out/$name.$side.xps" "$out/$name.xpstopng.$side"
        mutool draw -q -r 48 -o "$out/$name.mutool.$side-%d.png" "$out/$name.$side.xps"
      done
    else
      echo "84-watermark: the filter failed on $name" >&2
      failed=1
    fi
  done
done
[ "$failed" -eq 0 ] || exit 1
echo "84-watermark: renders of the sample documents before and after the watermark in $out"
