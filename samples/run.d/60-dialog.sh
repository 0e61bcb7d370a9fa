#!/usr/bin/env bash
# Main job, step 60: the colour-setting dialogs of VLDRPROC.DLL, opened through the user-interface
# module stand-in on the TX-63 queue's default, written as pictures: the halftone dialog 2529 with
# the image halftone's warning icon marked, and every other dialog of the family with its first
# RGB-source combo dropped open.
set -euo pipefail
build=$1
out=$2
mkdir -p "$out"
"$build/bin/vldrdlg" --queue TX-63 --mark 1505 "$out/60-dialog-2529.png"
for id in 122 123 124 125 128 2505 2506 2507 2508 2530 2589 2590; do
  case $id in
    125 | 2508 | 2590) drop=1634 ;;
    2530) drop=1332 ;;
    *) drop=1504 ;;
  esac
  "$build/bin/vldrdlg" --queue TX-63 --dialog "$id" --mark 1503,1505 --drop "$drop" "$out/60-dialog-$id.png"
done
