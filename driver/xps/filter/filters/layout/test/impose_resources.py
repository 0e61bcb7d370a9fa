#!/usr/bin/env python3
"""Real packages through IMPOSE.DLL, judged by outside parties.

  impose_resources.py BIN_DIR SOURCE_DIR [CORPUS_DIR]

- In place with the identity placement (a paper of the page's own size, no margins), every page
  of the sample documents, the corpus and the resource fixtures renders pixel-equal to its
  source in xpstopng and mutool.
- On 2in1 and 4in1 sheets every part a page refers to (fonts, images, dictionaries, profiles,
  by absolute or relative reference) is still found: mutool complains of nothing, every
  relationship target exists, each page's marks keep their colour (two pages whose inline
  dictionaries give one key different colours), and each cell holds about the ink of its page.
  Where libgxps cannot draw a form (ColorConvertedBitmap), mutool alone judges.
- A page malformed halfway fails the job: xpspipe exits non-zero.
"""
import glob
import os
import posixpath
import re
import subprocess
import sys
import tempfile
import zipfile

BIN, SOURCE = sys.argv[1], sys.argv[2]
CORPUS = sys.argv[3] if len(sys.argv) > 3 else os.path.join(SOURCE, "..", "shared", "corpus")
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(SOURCE, "hosts", "xpspipe", "test"))
sys.path.insert(0, HERE)
import check_package  # noqa: E402
import impose_render  # noqa: E402  (the marker pages, detector and imposition runs)
import xps_package  # noqa: E402

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
RGB_PROFILE = "/usr/share/color/icc/ghostscript/default_rgb.icc"
XPS = "http://schemas.microsoft.com/xps/2005/06"
failures = impose_render.failures
fail = impose_render.fail


def page_sizes(path):
    """Width and height of every page in document order (pieces joined)."""
    names, parts = impose_render.pages_of(path)
    sizes = []
    for name in names:
        head = parts[name][:4000].decode("utf-8", "replace")
        w, h = (float(re.search(r'\b%s="([\d.]+)"' % a, head).group(1)) for a in ("Width", "Height"))
        sizes.append((w, h))
    return sizes


run = impose_render.run_job


# --- fixtures whose resources are referred to in every way a page can ---------------------------

def square(x, y, side, fill):
    return impose_render.square(x, y, side, fill)


def fixture_pages(profiles):
    """Two pages of Letter size and their parts; with profiles, the colour-managed forms too."""
    picture = xps_package.png(16, 16, lambda x, y: (200, 40 + 10 * x, 20 + 10 * y))
    parts = {
        "/Documents/1/Resources/picture.png": picture,
        "/Documents/1/Resources/Fonts/DejaVuSans.ttf": open(FONT, "rb").read(),
        "/Documents/1/Resources/remote.dict": (
            '<ResourceDictionary xmlns="%s" xmlns:x="http://schemas.microsoft.com/xps/2005/06/resourcedictionary-key">'
            '<SolidColorBrush x:Key="remote" Color="#2060A0"/></ResourceDictionary>' % XPS).encode(),
    }
    if profiles:
        parts["/Documents/1/Resources/rgb.icc"] = open(RGB_PROFILE, "rb").read()
    head = ('<FixedPage xmlns="%s" xmlns:x="http://schemas.microsoft.com/xps/2005/06/resourcedictionary-key" '
            'Width="816" Height="1056" xml:lang="en">' % XPS)

    def inline(colour):
        return ('<FixedPage.Resources><ResourceDictionary><SolidColorBrush x:Key="same" Color="%s"/>'
                '</ResourceDictionary></FixedPage.Resources>' % colour)

    def image(x, y, uri):
        return ('<Path Data="M %d,%d L %d,%d %d,%d %d,%d Z"><Path.Fill><ImageBrush ImageSource="%s" '
                'Viewbox="0,0,16,16" ViewboxUnits="Absolute" Viewport="%d,%d,160,160" ViewportUnits="Absolute"/>'
                '</Path.Fill></Path>' % (x, y, x + 160, y, x + 160, y + 160, x, y + 160, uri, x, y))

    body1 = (inline("#C03010") +
             '<Canvas><Canvas.Resources><ResourceDictionary Source="../Resources/remote.dict"/></Canvas.Resources>'
             '<Path Fill="{StaticResource remote}" Data="M 500,600 L 700,600 700,800 500,800 Z"/></Canvas>' +
             '<Path Fill="{StaticResource same}" Data="M 100,600 L 300,600 300,800 100,800 Z"/>' +
             image(100, 100, "/Documents/1/Resources/picture.png") + image(400, 100, "../Resources/picture.png") +
             '<Glyphs Fill="#000000" FontUri="../Resources/Fonts/DejaVuSans.ttf" FontRenderingEmSize="60" '
             'OriginX="100" OriginY="400" UnicodeString="Relative &amp; font"/>' +
             '<Canvas FixedPage.NavigateUri="http://example.invalid/?a=1&amp;b=2" '
             'AutomationProperties.Name="a &lt; b &quot;quoted&quot;">' + square(100, 900, 60, "#308030") + '</Canvas>')
    if "/Documents/1/Resources/rgb.icc" in parts:
        body1 += ('<Path Fill="ContextColor ../Resources/rgb.icc 1,0.5,0.25,0.75" '
                  'Data="M 400,900 L 460,900 460,960 400,960 Z"/>' +
                  image(600, 100, "{ColorConvertedBitmap ../Resources/picture.png ../Resources/rgb.icc}"))
    body2 = inline("#1090C0") + '<Path Fill="{StaticResource same}" Data="M 100,600 L 300,600 300,800 100,800 Z"/>'
    rels1 = [n for n in parts]
    return [(head + body1 + "</FixedPage>", rels1), (head + body2 + "</FixedPage>", [])], parts


def write_fixture(work, profiles=False):
    pages, parts = fixture_pages(profiles)
    path = os.path.join(work, "profiles.xps" if profiles else "fixture.xps")
    xps_package.write_package(path, pages, parts)
    return path


# --- checks -----------------------------------------------------------------------------------

def renders(path, folder, tag, tools=("xpstopng", "mutool")):
    return {tool: [check_package.png_pixels(p) for p in check_package.render(tool, path, folder, tool + tag, 96)]
            for tool in tools}


def identity_in_place(work, name, source, tools):
    """Pages of the first page's size, on a paper of that size without margins, render as their
    sources do (the sheet's size in whole dots may round the last row or column away)."""
    sizes = page_sizes(source)
    w, h = sizes[0]
    same = [n for n, s in enumerate(sizes) if abs(s[0] - w) < 0.01 and abs(s[1] - h) < 0.01]
    size = "%d,%d" % (round(w / 96 * 2540), round(h / 96 * 2540))
    with_ticket, out, r = run(work, name + "_inplace", source, ["--paper", "Page", "--size", size, "--device-name",
                                                                "psk:CustomMediaSize", "--margin", "0"])
    if r.returncode != 0:
        fail("%s: xpspipe failed in place: %s" % (name, r.stdout.decode(errors="replace")[-400:]))
        return
    check_package.check_xml(out)
    with tempfile.TemporaryDirectory(dir=work) as folder:
        a, b = renders(source, folder, "_in", tools), renders(out, folder, "_out", tools)
        for tool in a:
            if len(a[tool]) != len(b[tool]):
                fail("%s: %s renders %d pages in place of %d" % (name, tool, len(b[tool]), len(a[tool])))
                continue
            for n in same:
                (sa, da), (sb, db) = a[tool][n], b[tool][n]
                cw, ch = min(sa[0], sb[0]) - 1, min(sa[1], sb[1]) - 1
                if abs(sa[0] - sb[0]) > 1 or abs(sa[1] - sb[1]) > 1:
                    fail("%s: %s renders page %d as %s, not %s" % (name, tool, n + 1, sb, sa))
                    continue
                rows_a = [da[y * sa[0] * 3:(y * sa[0] + cw) * 3] for y in range(ch)]
                rows_b = [db[y * sb[0] * 3:(y * sb[0] + cw) * 3] for y in range(ch)]
                if rows_a != rows_b:
                    diff = sum(1 for ra, rb in zip(rows_a, rows_b) for x, y in zip(ra, rb) if x != y)
                    fail("%s: %s renders page %d differently in place (%d bytes)" % (name, tool, n + 1, diff))


def relationship_targets(name, out):
    parts = check_package.logical_parts(out)
    for part in list(parts):
        m = re.match(r"(.*)/_rels/(.*)\.rels$", part)
        if not m:
            continue
        source = m.group(1) + "/" + m.group(2)
        for (kind, target, external) in check_package.relationships(parts, source):
            if not external and target not in parts:
                fail("%s: %s refers to %s, which the package lacks" % (name, source, target))


def ink_in(pixels, x0, y0, x1, y1):
    """The darkness summed over the rectangle (anti-aliased edges count by their coverage)."""
    (w, h, ch), data = pixels
    count = 0
    for y in range(max(0, int(round(y0))), min(h, int(round(y1)))):
        row = y * w * ch
        for x in range(max(0, int(round(x0))), min(w, int(round(x1)))):
            i = row + x * ch
            count += 765 - data[i] - data[i + 1] - data[i + 2]
    return count


def nup_resources(work, name, source, kind):
    sizes = page_sizes(source)
    w, h = sizes[0]
    size = "%d,%d" % (round(w / 96 * 2540), round(h / 96 * 2540))
    margin = 16.0
    with_ticket, out, r = run(work, "%s_%s" % (name, kind), source,
                              ["--paper", "Page", "--size", size, "--device-name", "psk:CustomMediaSize", "--margin", "100",
                               "--nup", kind])
    if r.returncode != 0:
        fail("%s %s: xpspipe failed: %s" % (name, kind, r.stdout.decode(errors="replace")[-400:]))
        return None
    check_package.check_xml(out)
    relationship_targets("%s %s" % (name, kind), out)
    per_sheet = impose_render.GRIDS[kind][0] * impose_render.GRIDS[kind][1]
    with tempfile.TemporaryDirectory(dir=work) as folder:
        # mutool complains of every part it misses; the render fails on the first complaint.
        sheets = renders(out, folder, "_out", ("mutool",))["mutool"]
        if len(sheets) != (len(sizes) + per_sheet - 1) // per_sheet:
            fail("%s %s: mutool renders %d sheets for %d pages" % (name, kind, len(sheets), len(sizes)))
            return None
        maps, (sw, sh) = impose_render.nup_maps(kind, "LeftToRight", per_sheet, w, h, margin)
        scale = maps[0].m[0]
        # Each page rendered at the cell's scale holds about the ink of its cell.
        r = subprocess.run(["mutool", "draw", "-q", "-r", "%.4f" % (96 * scale), "-o",
                            os.path.join(folder, "cell-%d.png"), source], stderr=subprocess.PIPE)
        if r.returncode != 0:
            fail("%s: mutool cannot render the pages at the cell's scale" % name)
            return out
        for n in range(len(sizes)):
            if abs(sizes[n][0] - w) > 0.01 or abs(sizes[n][1] - h) > 0.01:
                continue  # placed by the first page's size, as the sheet's grid is
            # the printable area of the page, alone at the cell's scale and in its cell
            (aw, ah, ach), adata = check_package.png_pixels(os.path.join(folder, "cell-%d.png" % (n + 1)))
            alone = ink_in(((aw, ah, ach), adata), margin * scale, margin * scale, (w - margin) * scale,
                           (h - margin) * scale)
            m = maps[n % per_sheet]
            x0, y0 = m((margin, margin))
            x1, y1 = m((w - margin, h - margin))
            cell = ink_in(sheets[n // per_sheet], x0, y0, x1, y1)
            if alone and abs(cell - alone) > 0.1 * alone:
                fail("%s %s: page %d has ink %d in its cell, %d alone" % (name, kind, n + 1, cell, alone))
    return out


def same_key_colours(work, out):
    with tempfile.TemporaryDirectory(dir=work) as folder:
        for tool in ("xpstopng", "mutool"):
            (w, h, ch), data = renders(out, folder, "_keys", (tool,))[tool][0]
            colours = {tuple(data[i:i + 3]) for i in range(0, w * h * ch, ch)}
            for want in ((0xC0, 0x30, 0x10), (0x10, 0x90, 0xC0), (0x20, 0x60, 0xA0)):
                if want not in colours:
                    fail("fixture 2in1: %s shows no #%02X%02X%02X: a dictionary was lost or mixed" % ((tool,) + want))


def malformed_fails(work):
    head = '<FixedPage xmlns="%s" Width="816" Height="1056" xml:lang="en">' % XPS
    path = os.path.join(work, "malformed.xps")
    xps_package.write_package(path, [(head + square(10, 10, 50, "#FF0000") + "</FixedPage>", []),
                                     (head + "<Canvas>" + square(10, 10, 50, "#FF0000") + "</FixedPage>", [])], {})
    for args in (["--paper", "Letter"], ["--paper", "Letter", "--nup", "2in1"]):
        _, _, r = run(work, "malformed", path, args)
        if r.returncode == 0:
            fail("a page malformed halfway did not fail the job (%s)" % " ".join(args))


def main():
    impose_render.require_tools()
    with tempfile.TemporaryDirectory() as work:
        both, mutool = ("xpstopng", "mutool"), ("mutool",)
        # libgxps draws no colour-managed form, and it lends the source's second page the first
        # page's dictionary entry of the same key: in place, mutool judges the fixtures; the
        # sheets' colours are judged by both below.
        inputs = [("fixture", write_fixture(work), mutool), ("profiles", write_fixture(work, True), mutool)]
        for p in sorted(glob.glob(os.path.join(BIN, "..", "samples", "documents", "*.xps"))):
            inputs.append((os.path.splitext(os.path.basename(p))[0], p, both))
        for corpus in ("report-one-page", "interleaved-ten-pages"):
            path = os.path.join(CORPUS, corpus + ".xps")
            if not os.path.exists(path):
                fail("the corpus package %s is missing" % path)
                continue
            inputs.append((corpus, path, both))
        for name, path, tools in inputs:
            identity_in_place(work, name, path, tools)
            for kind in ("2in1", "4in1"):
                out = nup_resources(work, name, path, kind)
                if name == "fixture" and kind == "2in1" and out:
                    same_key_colours(work, out)
        malformed_fails(work)
    if failures:
        print("%d failures" % len(failures))
        sys.exit(1)
    print("every package keeps its resources")


if __name__ == "__main__":
    main()
