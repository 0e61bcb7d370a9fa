#!/usr/bin/env bash
# A filter embeds a TrueType font as a part marked for obfuscation and draws text in it: the
# package writer must obfuscate it so that MuPDF and libgxps (which de-obfuscate .odttf parts)
# draw the text, and the de-obfuscated bytes must open in fontTools.
#   font_obfuscation.sh BIN_DIR IN.xps
set -euo pipefail
# The system python carries the distribution packages (fontTools) that the checks use.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
bin=$1
in=$2
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
[ -f "$font" ] || { echo "font_obfuscation: $font is missing (fonts-dejavu-core, tools/setup.sh)"; exit 1; }
"$python" -c "import fontTools" || { echo "font_obfuscation: python3-fonttools is missing"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
VLDR_TEST_FONT=$font "$bin/xpspipe" --printer font \
  --filter "$bin/XPSTESTF.DLL={5A1D3C40-7E2B-4F11-8C6A-219F0B3D4417}" "$in" "$work/out.xps"
"$python" "$(dirname "$0")/check_package.py" "$work/out.xps" --new-fonts-of "$in" --renders-unlike "$in"
echo "font_obfuscation: the embedded font is obfuscated, drawn and opens after de-obfuscation"
