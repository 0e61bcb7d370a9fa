#!/usr/bin/env bash
# Benchmark of the XPS pipeline stand-in: xpspipe with no filter on a 500-page package against a
# plain libzip re-pack of the same package (xpspipe_repack), and the peak memory of xpspipe at 50
# and 500 pages. Then the print-with-black filter VLDRXBLK.DLL (job ticket with TextAndGraphics
# put on a copy of each package) against xpspipe with no filter on that same copy, with peak
# memory at 50 and 500 pages. Then the watermark filter VLDRXWMK.DLL the same way, with the
# sample ticket samples/tickets/watermark-diagonal.xml (every page gets the watermark) once on
# the sequence alone and once with each page's own paper ticket on the page as well, with the
# layer's system folder at the build's system modules (the font subsetter), and the font parts
# of its 500-page output. Figures are medians of a few runs, measured in one run of this script;
# the ratios are what count (machines are noisy). Not a test: nothing is asserted. Between the
# two, the layout filter VLDRXLAY.DLL in 2in1, 4in1 and booklet.
#   tools/bench-xpspipe.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-3}
bin=$build/bin
for tool in gs /usr/bin/python3; do
  command -v "$tool" >/dev/null || { echo "bench-xpspipe: $tool is missing (tools/setup.sh)"; exit 1; }
done
[ -x "$bin/xpspipe" ] && [ -x "$bin/xpspipe_repack" ] || { echo "bench-xpspipe: build $build first"; exit 1; }
root=$(cd "$(dirname "$0")/.." && pwd)
ticket=$root/samples/tickets/black-textandgraphics.xml
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# N pages of text and vector art, two page sizes.
make_package() {
  local pages=$1 out=$2
  cat > "$work/doc.ps" <<PS
%!PS
/Helvetica findfont 11 scalefont setfont
1 1 $pages { /n exch def
  << /PageSize n 2 mod 0 eq { [595 842] } { [612 792] } ifelse >> setpagedevice
  0 1 2 { /l exch def 50 760 l 17 mul sub moveto (Line ) show l 10 string cvs show
           ( of page ) show n 10 string cvs show ( - the quick brown fox jumps over the lazy dog.) show } for
  0.2 0.4 0.8 setrgbcolor 300 80 60 0 360 arc fill 0 setgray
  showpage } for
PS
  gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=xpswrite -o "$out" "$work/doc.ps"
}

# Runs a command N times; prints "median-seconds peak-kilobytes".
measure() {
  /usr/bin/python3 - "$runs" "$@" <<'PY'
import resource, subprocess, sys, time
runs = int(sys.argv[1]); cmd = sys.argv[2:]
times, peak = [], 0
for _ in range(runs):
    start = time.perf_counter()
    p = subprocess.Popen(cmd, stdout=subprocess.DEVNULL)
    _, status, usage = __import__("os").wait4(p.pid, 0)
    times.append(time.perf_counter() - start)
    if status != 0:
        sys.exit("command failed: " + " ".join(cmd))
    peak = max(peak, usage.ru_maxrss)
times.sort()
print("%.3f %d" % (times[len(times) // 2], peak))
PY
}

make_package 50 "$work/p50.xps"
make_package 500 "$work/p500.xps"
read -r pipe500 mem500 < <(measure "$bin/xpspipe" "$work/p500.xps" "$work/out500.xps")
read -r repack500 repackmem500 < <(measure "$bin/xpspipe_repack" "$work/p500.xps" "$work/repack500.xps")
read -r pipe50 mem50 < <(measure "$bin/xpspipe" "$work/p50.xps" "$work/out50.xps")
ratio=$(/usr/bin/python3 -c "print('%.2f' % ($pipe500 / $repack500))")
size500=$(stat -c %s "$work/p500.xps")
echo "package: 500 pages, $size500 bytes (xpswrite)"
echo "xpspipe, no filter, 500 pages: ${pipe500} s, peak ${mem500} KB"
echo "libzip re-pack, 500 pages:     ${repack500} s, peak ${repackmem500} KB"
echo "time ratio xpspipe / re-pack:  ${ratio}"
echo "xpspipe, no filter, 50 pages:  ${pipe50} s, peak ${mem50} KB"

if [ ! -f "$bin/VLDRXBLK.DLL" ]; then
  echo "bench-xpspipe: VLDRXBLK.DLL is not built; filter skipped"
else
for n in 50 500; do
  /usr/bin/python3 "$root/driver/xps/filter/filters/print_tickets.py" attach "$work/p$n.xps" "$work/t$n.xps" --job "$ticket"
done
black=(--filter "$bin/VLDRXBLK.DLL")
read -r tpipe500 tmem500 < <(measure "$bin/xpspipe" "$work/t500.xps" "$work/tout500.xps")
read -r black500 bmem500 < <(measure "$bin/xpspipe" "${black[@]}" "$work/t500.xps" "$work/black500.xps")
read -r tpipe50 tmem50 < <(measure "$bin/xpspipe" "$work/t50.xps" "$work/tout50.xps")
read -r black50 bmem50 < <(measure "$bin/xpspipe" "${black[@]}" "$work/t50.xps" "$work/black50.xps")
bratio=$(/usr/bin/python3 -c "print('%.2f' % ($black500 / $tpipe500))")
echo "with job ticket (TextAndGraphics), $(stat -c %s "$work/t500.xps") bytes at 500 pages:"
echo "xpspipe, no filter, 500 pages: ${tpipe500} s, peak ${tmem500} KB"
echo "xpspipe, VLDRXBLK, 500 pages:  ${black500} s, peak ${bmem500} KB"
echo "time ratio VLDRXBLK / no filter: ${bratio}"
echo "xpspipe, no filter, 50 pages:  ${tpipe50} s, peak ${tmem50} KB"
echo "xpspipe, VLDRXBLK, 50 pages:   ${black50} s, peak ${bmem50} KB"
fi

# The layout filter VLDRXLAY.DLL: 2in1, 4in1 and booklet, each page ticketed with its own paper,
# against xpspipe with no filter on the same ticketed package; peak memory at 50 and 500 pages.
if [ ! -f "$bin/VLDRXLAY.DLL" ]; then
  echo "bench-xpspipe: VLDRXLAY.DLL is not built; layout skipped"
else
/usr/bin/python3 "$root/driver/xps/filter/filters/print_tickets.py" ticket --paper A4 --nup 4in1 -o "$work/layout-4up.xml"
for kind in 2up 4up booklet; do
  case $kind in
    4up) job=$work/layout-4up.xml ;;
    *) job=$root/samples/tickets/layout-$kind.xml ;;
  esac
  for n in 50 500; do
    /usr/bin/python3 "$root/driver/xps/filter/filters/print_tickets.py" attach "$work/p$n.xps" "$work/l$kind$n.xps" \
      --job "$job" --page-papers
  done
  read -r lpipe500 lmem500 < <(measure "$bin/xpspipe" "$work/l${kind}500.xps" "$work/lout500.xps")
  read -r lay500 laymem500 < <(measure "$bin/xpspipe" --filter "$bin/VLDRXLAY.DLL" "$work/l${kind}500.xps" "$work/lay500.xps")
  read -r lay50 laymem50 < <(measure "$bin/xpspipe" --filter "$bin/VLDRXLAY.DLL" "$work/l${kind}50.xps" "$work/lay50.xps")
  read -r lpipe50 lmem50 < <(measure "$bin/xpspipe" "$work/l${kind}50.xps" "$work/lout50.xps")
  echo "layout $kind, pages ticketed with their own paper, $(stat -c %s "$work/l${kind}500.xps") bytes at 500 pages:"
  echo "xpspipe, no filter, 500 pages: ${lpipe500} s, peak ${lmem500} KB"
  echo "xpspipe, VLDRXLAY, 500 pages:  ${lay500} s, peak ${laymem500} KB"
  echo "time ratio VLDRXLAY / no filter: $(/usr/bin/python3 -c "print('%.2f' % ($lay500 / $lpipe500))")"
  echo "xpspipe, VLDRXLAY, 50 pages:   ${lay50} s, peak ${laymem50} KB"
  echo "xpspipe, no filter, 50 pages:  ${lpipe50} s, peak ${lmem50} KB"
  echo "VLDRXLAY peak memory from 50 to 500 pages: +$((laymem500 - laymem50)) KB;" \
       "over the pass-through: +$((laymem50 - lmem50)) KB at 50, +$((laymem500 - lmem500)) KB at 500"
done
fi

[ -f "$bin/VLDRXWMK.DLL" ] || { echo "bench-xpspipe: VLDRXWMK.DLL is not built; watermark skipped"; exit 0; }
export VLDR_SYSTEM_DIR=$build/bin/system
[ -f "$build/test-fonts/fonts.conf" ] && export VLDR_FONT_CONFIG=$build/test-fonts/fonts.conf
watermark=(--filter "$bin/VLDRXWMK.DLL")
# One configuration of tickets (KIND, the options of print_tickets.py attach) measured on both
# packages: the filter against xpspipe with no filter on the same copy.
measure_watermark() {
  local kind=$1 what=$2
  shift 2
  for n in 50 500; do
    /usr/bin/python3 "$root/driver/xps/filter/filters/print_tickets.py" attach "$work/p$n.xps" "$work/w$kind$n.xps" \
      --job "$root/samples/tickets/watermark-diagonal.xml" "$@"
  done
  local wpipe500 wmem500 wmk500 wkmem500 wpipe50 wmem50 wmk50 wkmem50 fonts dictionaries marked
  read -r wpipe500 wmem500 < <(measure "$bin/xpspipe" "$work/w${kind}500.xps" "$work/wout500.xps")
  read -r wmk500 wkmem500 < <(measure "$bin/xpspipe" "${watermark[@]}" "$work/w${kind}500.xps" "$work/wmk500.xps")
  read -r wpipe50 wmem50 < <(measure "$bin/xpspipe" "$work/w${kind}50.xps" "$work/wout50.xps")
  read -r wmk50 wkmem50 < <(measure "$bin/xpspipe" "${watermark[@]}" "$work/w${kind}50.xps" "$work/wmk50.xps")
  read -r fonts dictionaries marked < <(/usr/bin/python3 - "$work/wmk500.xps" <<'PY'
import re, sys, zipfile
names = zipfile.ZipFile(sys.argv[1]).namelist()
pages = [n for n in names if n.endswith(".fpage")]
marked = sum(b"ZQdmWatermarkKey" in zipfile.ZipFile(sys.argv[1]).read(n) for n in pages)
print(sum(n.endswith(".odttf") for n in names), sum(bool(re.search(r"ZQWatermark_RD_", n)) for n in names), marked)
PY
)
  echo "watermark ticket (diagonal, every page) $what, $(stat -c %s "$work/w${kind}500.xps") bytes at 500 pages:"
  echo "xpspipe, no filter, 500 pages: ${wpipe500} s, peak ${wmem500} KB"
  echo "xpspipe, VLDRXWMK, 500 pages:  ${wmk500} s, peak ${wkmem500} KB"
  echo "time ratio VLDRXWMK / no filter: $(/usr/bin/python3 -c "print('%.2f' % ($wmk500 / $wpipe500))")"
  echo "xpspipe, no filter, 50 pages:  ${wpipe50} s, peak ${wmem50} KB"
  echo "xpspipe, VLDRXWMK, 50 pages:   ${wmk50} s, peak ${wkmem50} KB"
  echo "VLDRXWMK peak memory growth from 50 to 500 pages: $(/usr/bin/python3 -c "print('%.1f' % (100.0 * ($wkmem500 - $wkmem50) / $wkmem50))") %"
  echo "500-page output: ${marked} watermarked pages, ${fonts} font parts, ${dictionaries} dictionary parts"
}
measure_watermark job "on the sequence"
measure_watermark pages "on the sequence and each page's own paper on the page" --page-papers
