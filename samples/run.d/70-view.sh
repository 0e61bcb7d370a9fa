#!/usr/bin/env bash
# Main job, step 70: VLDRPROC's printer view of the sample model with a two-tray paper-feed unit,
# a large-capacity unit, a floor finisher with saddle kit and the hard disk installed, paper tray 3
# and the first output destination highlighted; and the tray-setting dialog 155 opened from the
# tray page on the TX-63 queue, the second tray selected, custom paper 2 named.
set -euo pipefail
build=$1
out=$2
mkdir -p "$out"
"$build/bin/vldrdlg" --printer-view --option OpInTrayDBUnit=2,OpInTrayUnit=1,OpOutTrayUnit=3,OpSaddleKit=1,OpHDD=1 \
  --source InTray3 --flag 49 "$out/70-printer-view.png"
"$build/bin/vldrdlg" --dialog 156 --queue TX-63 --row 1 --custom "Letterhead 120 g" "$out/70-tray-dialog.png"
