#!/usr/bin/env bash
# Compiles the assertions printed by a layout dump (gdi, uniscribe) with the mingw-w64 i686 compiler.
set -euo pipefail
dump=$1
out=${2:-$(mktemp -d)}
compiler=i686-w64-mingw32-g++
if ! command -v "$compiler" >/dev/null; then
  echo "FAIL: $compiler is missing: install the package g++-mingw-w64-i686 (tools/setup.sh does)"
  exit 1
fi
# winddi.h names a few display-driver records of two headers mingw-w64 does not ship; the check
# needs none of them, so opaque declarations stand in.
mkdir -p "$out/stub"
for t in DD_SURFACE_LOCAL DD_DIRECTDRAW_GLOBAL DD_CALLBACKS DD_SURFACECALLBACKS \
         DD_PALETTECALLBACKS DD_HALINFO VIDEOMEMORY; do
  echo "typedef struct _$t $t, *P$t;"
done > "$out/stub/ddrawint.h"
: > "$out/stub/d3dnthal.h"
"$dump" > "$out/gdi_layout_check.cpp"
"$compiler" -std=c++17 -fsyntax-only -I"$out/stub" "$out/gdi_layout_check.cpp"
echo "gdi layouts agree with mingw-w64 ($(grep -c static_assert "$out/gdi_layout_check.cpp") checks)"
