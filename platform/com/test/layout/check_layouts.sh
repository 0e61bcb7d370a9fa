#!/usr/bin/env bash
# Compiles the assertions printed by com_layout_dump with the mingw-w64 i686 compiler.
set -euo pipefail
dump=$1
out=${2:-$(mktemp -d)}
compiler=i686-w64-mingw32-g++
if ! command -v "$compiler" >/dev/null; then
  echo "FAIL: $compiler is missing: install the package g++-mingw-w64-i686 (tools/setup.sh does)"
  exit 1
fi
mkdir -p "$out"
"$dump" > "$out/com_layout_check.cpp"
"$compiler" -std=c++17 -fsyntax-only "$out/com_layout_check.cpp"
echo "COM and GDI+ layouts agree with mingw-w64 ($(grep -c static_assert "$out/com_layout_check.cpp") checks)"
