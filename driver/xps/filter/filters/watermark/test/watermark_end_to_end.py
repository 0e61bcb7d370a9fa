#!/usr/bin/env python3
"""VLDRXWMK.DLL in the pipeline stand-in, end to end, checked with outside parties.

  watermark_end_to_end.py BIN_DIR SOURCE_DIR BUILD_DIR [CORPUS_DIR]

Packages come from Ghostscript's xpswrite (pages of mixed sizes and orientations), from the
sample documents with the sample tickets, from the shared corpus (packages of other programs, found
beside the source tree; a missing one is a failure) and from a package written here (two
documents of three pages with Glyphs text and a NavigateUri holding "&amp;"). Tickets go on the
job and on every page with the page's own paper (print_tickets.py attach --page-papers). Every
xpspipe run has the layer's system folder at the build's system modules (the font subsetter)
and the build's test-font configuration.

Rendered with libgxps's xpstopng and MuPDF's mutool at 96 dpi: every watermarked page shows the
watermark centred on its origin (the page's own, turned with its orientation), in its colour
blended with the opacity, and every pixel outside the watermark's cell renders as in the input.
The font part opens in fontTools once de-obfuscated with the key of its name; stored plain,
mutool loses the text (so the renders do check the obfuscation); holding the whole font instead
of the subset, both renderers draw the same pixels. A chain with VLDRXBLK.DLL draws the
watermark black; without the subsetter, pages go out unchanged. Every output part re-parses
with expat.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

BIN, SOURCE, BUILD = (os.path.abspath(a) for a in sys.argv[1:4])
CORPUS = sys.argv[4] if len(sys.argv) > 4 else os.path.join(SOURCE, "..", "shared", "corpus")
sys.path.insert(0, os.path.join(SOURCE, "hosts", "xpspipe", "test"))
sys.path.insert(0, os.path.join(SOURCE, "driver", "xps", "filter", "filters"))
import check_package  # noqa: E402  (the host's outside-party checks: XML re-parse, renders, PNG decoding)
import print_tickets  # noqa: E402  (the filters' shared ticket helper)
import xps_package  # noqa: E402  (packages written item by item)

WATERMARK = os.path.join(BIN, "VLDRXWMK.DLL")
BLACK = os.path.join(BIN, "VLDRXBLK.DLL")
FONTS = os.path.join(BUILD, "test-fonts")
ENV = dict(os.environ, VLDR_SYSTEM_DIR=os.path.join(BIN, "system"), VLDR_FONT_CONFIG=os.path.join(FONTS, "fonts.conf"),
           FONTCONFIG_FILE=os.path.join(FONTS, "fonts.conf"))
INPUT_FONT = os.path.join(FONTS, "files", "DejaVuSans.ttf")
DPI = 96
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def ticket(*keywords):
    return print_tickets.make(["--paper", "Letter", "--watermark", "ON"] + list(keywords))


def run(work, package, job, name, filters=(WATERMARK,), env=ENV):
    """The package with the job ticket and its pages' papers through the filters; the input and
    the output's path (None when the run failed)."""
    ticket_path = os.path.join(work, name + ".ticket.xml")
    open(ticket_path, "w", encoding="utf-8").write(job)
    inp = os.path.join(work, name + ".in.xps")
    print_tickets.attach(package, inp, job, page_papers=True)
    out = os.path.join(work, name + ".out.xps")
    cmd = [os.path.join(BIN, "xpspipe")]
    for f in filters:
        cmd += ["--filter", f]
    r = subprocess.run(cmd + [inp, out], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env, timeout=600)
    if r.returncode != 0:
        fail("%s: xpspipe failed: %s" % (name, r.stdout.decode(errors="replace")[-400:]))
        return inp, None
    try:
        check_package.check_zip(out)
        check_package.check_xml(out)
    except SystemExit:
        fail("%s: unzip or expat refuses the output" % name)
    return inp, out


# --- packages ---------------------------------------------------------------------------------

def gs_package(work, name, sizes):
    """One page per (width, height) in points, with text and a filled shape."""
    pages = "".join("<< /PageSize [%d %d] >> setpagedevice /Helvetica findfont 14 scalefont setfont "
                    "40 %d moveto (Page %d of the job) show 0 0.5 0.8 setrgbcolor 40 40 120 80 rectfill showpage\n"
                    % (w, h, h - 60, n + 1) for n, (w, h) in enumerate(sizes))
    ps = os.path.join(work, name + ".ps")
    open(ps, "w").write("%!PS\n" + pages)
    out = os.path.join(work, name + ".xps")
    subprocess.run(["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=xpswrite", "-o", out, ps], check=True)
    return out


def written_package(work):
    """Two documents of three Letter pages with Glyphs text and a NavigateUri with "&amp;"."""
    path = os.path.join(work, "written.xps")
    page = ('<FixedPage xmlns="http://schemas.microsoft.com/xps/2005/06" Width="816" Height="1056" xml:lang="en">'
            '<Glyphs Fill="#FF000000" FontUri="/Resources/DejaVuSans.ttf" FontRenderingEmSize="24" OriginX="40" '
            'OriginY="60" UnicodeString="Document %d, page %d &amp; more"/><Canvas FixedPage.NavigateUri='
            '"http://example.invalid/?a=1&amp;b=2"><Path Data="M 40,900 L 200,900 200,1000 40,1000 Z" '
            'Fill="#FF3366CC"/></Canvas></FixedPage>')
    documents = [[(page % (d, n), ["/Resources/DejaVuSans.ttf"]) for n in (1, 2, 3)] for d in (1, 2)]
    xps_package.write_documents(path, documents, {"Resources/DejaVuSans.ttf": open(INPUT_FONT, "rb").read()})
    return path


# --- the output's parts -------------------------------------------------------------------------

def pages_of(package):
    with zipfile.ZipFile(package) as z:
        _, documents = print_tickets.job_parts(z)
        return [(p, print_tickets.read_part(z, p).decode("utf-8")) for _, ps in documents for p in ps]


def watermark_parts(package):
    with zipfile.ZipFile(package) as z:
        names = z.namelist()
    return [n for n in names if n.endswith(".odttf")], [n for n in names if re.search(r"ZQWatermark_RD_.*\.xml$", n)]


def viewport(package, page_markup):
    """The brush's Viewport (x, y, w, h) of the dictionary the page names."""
    source = re.findall(r'<ResourceDictionary Source="/([^"]+)"', page_markup)[-1]
    with zipfile.ZipFile(package) as z:
        dictionary = print_tickets.read_part(z, source).decode("utf-8")
    return tuple(float(v) for v in re.search(r'Viewport="([^"]+)"', dictionary).group(1).split(","))


def written_colour(package, page_markup):
    """The colour the dictionary the page names asks for over white: its Glyphs' fill blended
    with its Canvas's opacity."""
    source = re.findall(r'<ResourceDictionary Source="/([^"]+)"', page_markup)[-1]
    with zipfile.ZipFile(package) as z:
        dictionary = print_tickets.read_part(z, source).decode("utf-8")
    fill = re.search(r'<Glyphs Fill="#([0-9A-Fa-f]{6})"', dictionary).group(1)
    opacity = float(re.search(r'<Canvas Opacity="([^"]+)"', dictionary).group(1))
    return tuple(round(opacity * int(fill[i:i + 2], 16) + (1 - opacity) * 255) for i in (0, 2, 4))


# --- renders ------------------------------------------------------------------------------------

def render(tool, package, work, tag):
    """[(shape, pixels)] of every page at 96 dpi."""
    if tool == "xpstopng":
        cmd = ["xpstopng", "-r", str(DPI), package, os.path.join(work, tag)]
    else:
        cmd = ["mutool", "draw", "-q", "-r", str(DPI), "-o", os.path.join(work, tag + "-%d.png"), package]
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True, timeout=300)
    pages = sorted((p for p in os.listdir(work) if re.fullmatch(re.escape(tag) + r"-\d+\.png", p)),
                   key=lambda p: int(re.findall(r"-(\d+)\.png$", p)[0]))
    return [check_package.png_pixels(os.path.join(work, p)) for p in pages]


def difference(before, after):
    """The pixels (x, y, rgb after) where two renders of a page differ."""
    (sa, da), (sb, db) = before, after
    if sa != sb:
        return None
    w, h, n = sa
    out = []
    for y in range(h):
        row = y * w * n
        if da[row:row + w * n] == db[row:row + w * n]:
            continue
        for x in range(w):
            i = row + x * n
            if da[i:i + 3] != db[i:i + 3]:
                out.append((x, y, tuple(db[i:i + 3])))
    return out


def check_watermark(name, inp, out, work, expected_pages, centre=None, colour=None, tools=("xpstopng", "mutool"),
                    cell=True):
    """Per renderer: the watermarked pages differ from the input only inside the watermark's cell,
    with their centroid at the origin and the colour expected; the others do not differ. Without
    cell (tiles over the whole page) only which pages changed is checked."""
    pages = pages_of(out)
    for tool in tools:
        before, after = render(tool, inp, work, name + "-" + tool + "-in"), render(tool, out, work, name + "-" + tool + "-out")
        if len(before) != len(after):
            fail("%s/%s: page count changed" % (name, tool))
            continue
        for n, (b, a) in enumerate(zip(before, after), 1):
            where = "%s/%s page %d" % (name, tool, n)
            changed = difference(b, a)
            if changed is None:
                fail("%s: the page size changed" % where)
                continue
            if n not in expected_pages:
                if changed:
                    fail("%s: %d pixels changed on a page without watermark" % (where, len(changed)))
                continue
            if not changed:
                fail("%s: no watermark drawn" % where)
                continue
            if colour:
                counts = {}
                for p in changed:
                    counts[p[2]] = counts.get(p[2], 0) + 1
                common = max(counts, key=counts.get)
                if max(abs(c - e) for c, e in zip(common, colour)) > 4:
                    fail("%s: the watermark's colour is %s, expected %s" % (where, common, colour))
            if not cell:
                continue
            x, y, w, h = viewport(out, pages[n - 1][1])
            outside = [p for p in changed if not (x - 1 <= p[0] <= x + w + 1 and y - 1 <= p[1] <= y + h + 1)]
            if outside:
                fail("%s: %d changed pixels outside the watermark's cell, e.g. %s" % (where, len(outside), outside[0][:2]))
            # The centre of what was drawn (its extent: the ink's mean leans with the letters'
            # shapes, "DRAFT" to the left).
            cx = (min(p[0] for p in changed) + max(p[0] for p in changed)) / 2
            cy = (min(p[1] for p in changed) + max(p[1] for p in changed)) / 2
            want = centre(n) if centre else (x + w / 2, y + h / 2)
            if abs(cx - want[0]) > 6 or abs(cy - want[1]) > 6:
                fail("%s: centred at (%.1f, %.1f), expected about (%.1f, %.1f)" % (where, cx, cy, want[0], want[1]))


def font_file(package, part):
    """The stored bytes of a font part, de-obfuscated with the key of its name."""
    with zipfile.ZipFile(package) as z:
        data = bytearray(z.read(part))
    key = check_package.key_of(part)
    for i in range(32):
        data[i] ^= key[i % 16]
    return bytes(data)


def replace_part(package, part, data, target):
    with zipfile.ZipFile(package) as z, zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as out:
        for info in z.infolist():
            out.writestr(info, data if info.filename == part else z.read(info.filename))


def obfuscate(data, part):
    data = bytearray(data)
    key = check_package.key_of(part)
    for i in range(32):
        data[i] ^= key[i % 16]
    return bytes(data)


# --- the cases ------------------------------------------------------------------------------------

def letter_centre(dx=0, dy=0):
    # Letter at 600 dpi with 100-dot margins: the printable area's centre, moved by the position.
    return lambda n: (408 + dx, 528 + dy)


def page_origins(package, position=(0, 0)):
    """The watermark's origin on page n (at 96 dpi) for the position (percent of half the
    printable width and height, positive up), from the page's own size: each page's ticket
    records its paper upright with 100-dot margins at 600 dpi and turns it with the orientation,
    so the printable area is the page, as it lies, less 16 on every side."""
    sizes = []
    for _, markup in pages_of(package):
        tag = re.search(r"<(\w+:)?FixedPage\b[^>]*>", markup).group(0)
        sizes.append(tuple(float(re.search(r'\b%s="([^"]+)"' % a, tag).group(1)) for a in ("Width", "Height")))
    px, py = position

    def origin(n):
        w, h = sizes[n - 1]
        return (16 + (px / 100 + 1) * (w - 32) / 2, 16 + (-py / 100 + 1) * (h - 32) / 2)
    return origin


def written_cases(work):
    package = written_package(work)
    # Every page, in a transparent custom colour: 200,0,0 at 40 % opacity over white.
    inp, out = run(work, package, ticket("--wm-text", "WATERMARK", "--wm-size", "40", "--wm-colour", "Custom:200,0,0",
                                         "--wm-transparent", "60"), "every")
    if out:
        check_watermark("every", inp, out, work, {1, 2, 3, 4, 5, 6}, letter_centre(), (233, 153, 153))
        fonts, dictionaries = watermark_parts(out)
        if len(fonts) != 1 or len(dictionaries) != 1:
            fail("every: %d font and %d dictionary parts, expected one of each" % (len(fonts), len(dictionaries)))
        for p, markup in pages_of(out):
            if "a=1&amp;b=2" not in markup or "page" not in markup:
                fail("every: %s lost its content" % p)
        try:
            check_package.check_new_fonts(out, inp)  # typed as obfuscated, opens de-obfuscated
        except SystemExit:
            fail("every: the font part is not an obfuscated font")
        if fonts:
            font_checks(work, inp, out, fonts[0])
    # First page only, moved and turned, with a circle frame (drawn by mutool only).
    inp, out = run(work, package, ticket("--wm-first-page-only", "--wm-position", "60,-40", "--wm-angle", "30",
                                         "--wm-frame", "Circle"), "first")
    if out:
        check_watermark("first", inp, out, work, {1, 4}, tools=("mutool",))
    # Tiled over the whole page: every tile is inside the page, so only the cell check is void.
    inp, out = run(work, package, ticket("--wm-repeat", "--wm-text", "TILE", "--wm-size", "20"), "tiled")
    if out:
        fonts, dictionaries = watermark_parts(out)
        if len(fonts) != 1 or len(dictionaries) != 1:
            fail("tiled: %d font and %d dictionary parts" % (len(fonts), len(dictionaries)))
    # A font name longer than a face name can be: no face, every page unchanged, the job goes on.
    inp, out = run(work, package, ticket("--wm-font", "F" * 40), "long-font-name")
    if out:
        for (p, a), (_, b) in zip(pages_of(inp), pages_of(out)):
            if a != b:
                fail("long-font-name: %s changed" % p)
    # Without the subsetter in the system folder the font part cannot be made: pages unchanged.
    env = dict(ENV, VLDR_SYSTEM_DIR=os.path.join(work, "empty-system"))
    os.makedirs(env["VLDR_SYSTEM_DIR"], exist_ok=True)
    inp, out = run(work, package, ticket(), "no-subsetter", env=env)
    if out:
        for (p, a), (_, b) in zip(pages_of(inp), pages_of(out)):
            if a != b:
                fail("no-subsetter: %s changed" % p)
        if any(watermark_parts(out)):
            fail("no-subsetter: watermark parts were written")
    # After VLDRXBLK with TextAndGraphics the watermark is black (achromatic).
    if os.path.exists(BLACK):
        job = ticket("--wm-text", "WATERMARK", "--wm-colour", "Custom:0,120,255", "--print-with-black", "ON", "--black-target", "TextAndGraphics",
                     "--black-capability", "Driver")
        inp, out = run(work, package, job, "chain", filters=(WATERMARK, BLACK))
        if out:
            with zipfile.ZipFile(out) as z:
                dictionaries = [z.read(n).decode("utf-8") for n in z.namelist() if n.endswith(".xml") and "RD_" in n]
            fills = [f for d in dictionaries for f in re.findall(r'<Glyphs Fill="([^"]+)"', d)]
            if not fills or any(f not in ("#FF000000", "#000000") for f in fills):
                fail("chain: the watermark's fills after VLDRXBLK are %s" % fills)
            # Against the same job through VLDRXBLK alone, which recolours the page itself too.
            reference = print_tickets.make(["--paper", "Letter", "--watermark", "OFF", "--print-with-black", "ON",
                                            "--black-target", "TextAndGraphics", "--black-capability", "Driver"])
            _, black_only = run(work, package, reference, "black-only", filters=(BLACK,))
            if black_only:
                check_watermark("chain", black_only, out, work, {1, 2, 3, 4, 5, 6}, letter_centre(), (0, 0, 0))


def font_checks(work, inp, out, part):
    """The part opens in fontTools de-obfuscated; stored plain, mutool loses the text; holding
    the whole font, both renderers draw what they draw with the subset."""
    from fontTools.ttLib import TTFont
    import io
    try:
        face = TTFont(io.BytesIO(font_file(out, part)))
        family = face["name"].getDebugName(1)
    except Exception as e:  # noqa: BLE001 - any failure to open is the finding
        fail("fonts: the de-obfuscated part does not open in fontTools: %s" % e)
        return
    # Stored plain, the part is de-obfuscated into a broken font: mutool no longer draws the
    # watermark's glyphs as it does from the obfuscated part.
    plain = os.path.join(work, "plain.xps")
    replace_part(out, part, font_file(out, part), plain)
    drawn = difference(render("mutool", inp, work, "plain-in")[0], render("mutool", out, work, "plain-sub")[0])
    unlike = difference(render("mutool", out, work, "plain-sub2")[0], render("mutool", plain, work, "plain-out")[0])
    if not drawn or not unlike or len(unlike) * 4 < len(drawn):
        fail("fonts: mutool draws a plain part as the obfuscated one (%d of %d pixels differ)" %
             (len(unlike or []), len(drawn or [])))
    whole_path = subprocess.run(["fc-match", "-f", "%{file}", family], stdout=subprocess.PIPE, env=ENV,
                                check=True).stdout.decode()
    whole = os.path.join(work, "whole.xps")
    replace_part(out, part, obfuscate(open(whole_path, "rb").read(), part), whole)
    for tool in ("xpstopng", "mutool"):
        a, b = render(tool, out, work, "whole-sub-" + tool), render(tool, whole, work, "whole-all-" + tool)
        if [p[1] for p in a] != [p[1] for p in b]:
            fail("fonts: %s draws the subset and the whole font differently" % tool)


def ghostscript_cases(work):
    # Mixed page sizes (Letter, A4 landscape, A5), the watermark moved right and down: each page's
    # own geometry, the landscape page's printable area turned with it.
    sizes = [(612, 792), (842, 595), (420, 595)]
    package = gs_package(work, "mixed", sizes)
    inp, out = run(work, package, ticket("--wm-text", "MIXED", "--wm-size", "36", "--wm-colour", "Custom:0,0,200",
                                         "--wm-position", "60,-40"), "mixed")
    if out:
        check_watermark("mixed", inp, out, work, {1, 2, 3}, page_origins(inp, (60, -40)), (0, 0, 200))
    # The sample documents (one document each, pages of several sizes and both orientations) with
    # the sample tickets: the circle frame is drawn by mutool alone; tiles fill the page, so only
    # which pages changed is checked for them.
    samples = os.path.join(BUILD, "samples", "documents")
    for stem in ("text", "vector", "pages", "image"):
        sample = os.path.join(samples, stem + ".xps")
        if not os.path.exists(sample):
            fail("sample document %s is missing (the build makes it with Ghostscript)" % sample)
            continue
        count = len(pages_of(sample))
        for name, pages, tools, cell in (("diagonal", range(1, count + 1), ("mutool",), True),
                                         ("first-page", {1}, ("xpstopng", "mutool"), True),
                                         ("tiled", range(1, count + 1), ("xpstopng", "mutool"), False)):
            job = open(os.path.join(SOURCE, "samples", "tickets", "watermark-%s.xml" % name), encoding="utf-8").read()
            tag = "sample-%s-%s" % (stem, name)
            inp, out = run(work, sample, job, tag)
            if not out:
                continue
            fonts, dictionaries = watermark_parts(out)
            if len(fonts) != 1:
                fail("%s: %d font parts, expected one" % (tag, len(fonts)))
            colour = written_colour(out, pages_of(out)[0][1])
            check_watermark(tag, inp, out, work, set(pages), page_origins(inp), colour, tools=tools, cell=cell)


def corpus_cases(work):
    """Real packages written by other programs (embedded obfuscated fonts of their own, tickets
    of their own, parts stored as interleaved pieces): every page watermarked, the document's
    fonts kept beside the watermark's one."""
    for stem in ("report-one-page", "interleaved-ten-pages"):
        source = os.path.join(CORPUS, stem + ".xps")
        if not os.path.exists(source):
            fail("the corpus package %s is missing" % source)
            continue
        inp, out = run(work, source, ticket("--wm-text", "CORPUS", "--wm-size", "48", "--wm-colour", "Custom:0,160,0"),
                       "corpus-" + stem)
        if not out:
            continue
        with zipfile.ZipFile(inp) as z:
            before = {print_tickets.part_of(n) for n in z.namelist() if ".odttf" in n.lower()}
        with zipfile.ZipFile(out) as z:
            after = {print_tickets.part_of(n) for n in z.namelist() if ".odttf" in n.lower()}
        if not before <= after or len(after - before) != 1:
            fail("corpus-%s: font parts %s before, %s after" % (stem, sorted(before), sorted(after)))
        check_watermark("corpus-" + stem, inp, out, work, set(range(1, len(pages_of(inp)) + 1)), page_origins(inp),
                        (0, 160, 0))


def long_job(work):
    """500 pages: one font part and one dictionary for the whole job."""
    package = gs_package(work, "long", [(612, 792)] * 500)
    _, out = run(work, package, ticket(), "long")
    if out:
        fonts, dictionaries = watermark_parts(out)
        if len(fonts) != 1 or len(dictionaries) != 1:
            fail("long: %d font and %d dictionary parts" % (len(fonts), len(dictionaries)))


def main():
    for tool, package in (("gs", "ghostscript"), ("xpstopng", "libgxps-utils"), ("mutool", "mupdf-tools"),
                          ("fc-match", "fontconfig"), ("unzip", "unzip")):
        if shutil.which(tool) is None:
            print("watermark_end_to_end: %s is missing (Debian package %s; run tools/setup.sh)" % (tool, package))
            return 1
    try:
        import fontTools  # noqa: F401
    except ImportError:
        print("watermark_end_to_end: fontTools is missing (Debian package python3-fonttools; run tools/setup.sh)")
        return 1
    if not os.path.exists(os.path.join(FONTS, "fonts.conf")):
        print("watermark_end_to_end: the build's test fonts are missing (%s)" % FONTS)
        return 1
    with tempfile.TemporaryDirectory() as work:
        for case in (written_cases, ghostscript_cases, long_job):
            case(work)
        corpus_cases(work)
    if failures:
        print("%d failure(s)" % len(failures))
        return 1
    print("watermark_end_to_end: every case passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
