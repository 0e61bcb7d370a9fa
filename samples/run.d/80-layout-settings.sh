#!/usr/bin/env bash
# Main job step: the layout settings that the layout filter reads from the sample job tickets
# samples/tickets/layout-2up.xml and layout-booklet.xml, and the job tickets it writes in their
# place, with layout_ticket_dump: OUT_DIR/layout/STEM.settings.txt and STEM.job.xml.
#   bash 80-layout-settings.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$1
out=$2/layout
root=$(cd "$(dirname "$0")/../.." && pwd)
tool="$build/bin/layout_ticket_dump"
if [ ! -x "$tool" ]; then
  echo "80-layout-settings: layout_ticket_dump is not built; skipped"
  exit 0
fi
mkdir -p "$out"
for stem in layout-2up layout-booklet; do
  "$tool" "$root/samples/tickets/$stem.xml" --job-out "$out/$stem.job.xml" >"$out/$stem.settings.txt"
  xmllint --noout "$out/$stem.job.xml"
  grep -E '^== |^(nup|duplexType|bindingForFilter|frontCover|backCover|newSheetPages|simplexPages) ' "$out/$stem.settings.txt"
done
echo "80-layout-settings: settings and rewritten job tickets in $out"
