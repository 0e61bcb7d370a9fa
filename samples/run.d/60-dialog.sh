#!/usr/bin/env bash
# Main job, step 60: the halftone dialog 2529 of VLDRPROC.DLL, opened through the user-interface
# module stand-in on the TX-63 queue's default, with the image halftone's warning icon marked,
# written as a picture.
set -euo pipefail
build=$1
out=$2
mkdir -p "$out"
"$build/bin/vldrdlg" --queue TX-63 --mark 1505 "$out/60-dialog-2529.png"
