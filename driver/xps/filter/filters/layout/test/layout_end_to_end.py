#!/usr/bin/env python3
"""Whole jobs through VLDRXLAY.DLL in xpspipe, judged by renders nobody here wrote.

  layout_end_to_end.py BIN_DIR SOURCE_DIR [CORPUS_DIR]

- A job without the layout features passes every part through byte for byte.
- N-up flow: 4in1 of ten pages gives three sheets; a switch to 2in1 on page 3 flushes the first
  sheet with pages 1 and 2; a page of an unknown tray after two 4in1 pages goes on unchanged after
  their sheet; a "Booklet" N-in-1 page outside booklet mode stands alone.
- Posters: a grid page on Poster22, 33 and 44 renders as tiles, top left first, row by row, every
  grid mark in exactly one tile, f times larger where the tile arithmetic puts it; a line across
  the page continues over the tile edges; the cut line only when asked; each tile has a ticket.
- Booklets: a fold simulation that knows nothing of the filter's formulas reads which page
  stands in each half of every rendered side, pairs sides into sheets (the back turned over the
  binding edge, as short-edge duplex does), nests and folds them, and must read 1 to n with
  blanks only where the cover rules put them: Left, Right, Top and Bottom binding, with covers,
  and with 2in1 inside.
- Covers in streaming mode: page counts, blank sheets marked "BlankPage" and the cover tray, read
  from the sheets' tickets with xmllint --xpath; printed duplex covers take the duplex features
  off their sheets and make the page before the back cover one-sided; back-cover buffering of
  four documents, one empty and one trailing empty, keeps them all.
- Booklet pages whose rotate180 differs from the job's are turned, the sheets are not.
- Sheet sides by image-shift differential (opposite front and back shifts): plain duplex, the
  2In1 combination, a chapter start, a media change, an N-up sheet followed by 1-up pages.
- Real packages (sample documents, the corpus) in 2in1, booklet and Poster22: mutool renders
  them without a complaint, the package checks pass, every cell or tile holds ink.
"""
import os
import re
import subprocess
import sys
import tempfile

BIN, SOURCE = sys.argv[1], sys.argv[2]
CORPUS = sys.argv[3] if len(sys.argv) > 3 else os.path.join(SOURCE, "..", "shared", "corpus")
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.argv = [sys.argv[0], BIN, SOURCE, "--filter", "VLDRXLAY"]
import impose_render as r  # noqa: E402  (marker pages, detector, renders, runs through VLDRXLAY)

check_package, print_tickets, xps_package = r.check_package, r.print_tickets, r.xps_package
fail, failures = r.fail, r.failures
XPS = "http://schemas.microsoft.com/xps/2005/06"
LETTER = r.LETTER
MARGIN = r.MARGIN


sheets_of = r.pages_of


def pages_shown(found, halves=None):
    """{page number: centroid of its centre mark} of a rendered side."""
    marks, _ = found
    shown = {}
    for rgb, (x, y, _) in marks.items():
        if rgb[1] == 30 + 45 * r.CORNERS.index("c") and (rgb[0] - 20) % 13 == 0:
            shown[(rgb[0] - 20) // 13] = (x, y)
    return shown


def run(work, name, pages, ticket, page_tickets=None, page_papers=False):
    package = os.path.join(work, name + ".xps")
    xps_package.write_package(package, [(p, []) for p in pages], {})
    with_ticket = os.path.join(work, name + ".in.xps")
    print_tickets.attach(package, with_ticket, job=print_tickets.make(ticket),
                         pages={n: print_tickets.make(["--sparse"] + t) for n, t in (page_tickets or {}).items()},
                         page_papers=page_papers)
    out = os.path.join(work, name + ".out.xps")
    p = subprocess.run([os.path.join(BIN, "xpspipe"), "--filter", r.DLL, with_ticket, out],
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=300)
    said = p.stdout.decode(errors="replace")
    if p.returncode != 0 or "Sanitizer" in said or "runtime error:" in said:
        fail("%s: xpspipe failed: %s" % (name, said[-600:]))
        return None
    check_package.check_xml(out)
    return out


def render(out, folder, tag, tools=("xpstopng", "mutool")):
    return r.renders(out, folder, tag) if tools == tuple(r.TOOLS) else \
        {t: [r.detect(p) for p in check_package.render(t, out, folder, t + tag, 96)] for t in tools}


# --- pass-through and the N-up flow -------------------------------------------------------------

def passthrough(work):
    w, h = LETTER
    package = os.path.join(work, "plain.xps")
    xps_package.write_package(package, [(r.marker_page(n + 1, w, h, MARGIN), []) for n in range(3)], {})
    copy, out = os.path.join(work, "plain.copy.xps"), os.path.join(work, "plain.out.xps")
    subprocess.run([os.path.join(BIN, "xpspipe"), package, copy], check=True, stdout=subprocess.DEVNULL)
    p = subprocess.run([os.path.join(BIN, "xpspipe"), "--filter", r.DLL, package, out], stdout=subprocess.PIPE,
                       stderr=subprocess.STDOUT)
    if p.returncode != 0:
        fail("a job without layout features failed: %s" % p.stdout.decode(errors="replace")[-400:])
        return
    a, b = check_package.logical_parts(copy), check_package.logical_parts(out)
    if a != b:
        fail("a job without layout features changed parts: %s" % sorted(k for k in set(a) | set(b) if a.get(k) != b.get(k)))


def nup_flow(work):
    w, h = LETTER
    pages = [r.marker_page(n + 1, w, h, MARGIN) for n in range(10)]
    with tempfile.TemporaryDirectory(dir=work) as folder:
        out = run(work, "nup10", pages, ["--paper", "Letter", "--nup", "4in1"])
        if out:
            got = [sorted(pages_shown(s)) for s in render(out, folder, "_n", ("mutool",))["mutool"]]
            if got != [[1, 2, 3, 4], [5, 6, 7, 8], [9, 10]]:
                fail("4in1 of ten pages gives the sheets %s" % got)
        out = run(work, "nupswitch", pages[:6], ["--paper", "Letter", "--nup", "4in1"],
                  {n: ["--nup", "2in1"] for n in range(3, 7)})
        if out:
            got = [sorted(pages_shown(s)) for s in render(out, folder, "_s", ("mutool",))["mutool"]]
            if got != [[1, 2], [3, 4], [5, 6]]:
                fail("4in1 switching to 2in1 on page 3 gives the sheets %s" % got)
        # A page whose tray the filter does not know goes on unchanged, after the sheet that
        # holds the pages before it.
        out = run(work, "unknowntray", pages[:4], ["--paper", "Letter", "--nup", "4in1"],
                  {3: ["--input-tray", "TRAY99"]})
        if out:
            names, parts = sheets_of(out)
            got = [sorted(pages_shown(s)) for s in render(out, folder, "_t", ("mutool",))["mutool"]]
            if got != [[1, 2], [3], [4]] or "ZQLayout" in names[1]:
                fail("an unknown-tray page after two 4in1 pages gives %s (%s)" % (got, names))
        # A "Booklet" N-in-1 page outside booklet mode stands alone on its sheet.
        out = run(work, "bookletpage", pages[:3], ["--paper", "Letter"], {2: ["--nup", "Booklet"]})
        if out:
            got = [sorted(pages_shown(s)) for s in render(out, folder, "_k", ("mutool",))["mutool"]]
            if got != [[1], [2], [3]]:
                fail("a Booklet N-in-1 page outside booklet mode gives %s" % got)


# --- posters ------------------------------------------------------------------------------------

GRID = 12  # every tile edge of Poster22, 33 and 44 falls between grid cells
SIDE = 20.0


def grid_colour(i, j):
    return (30 + 15 * i, 33 + 15 * j, 90)


def grid_page(w, h, m):
    cw, ch = w - 2 * m, h - 2 * m
    body = ""
    for i in range(GRID):
        for j in range(GRID):
            x = m + (i + 0.5) * cw / GRID - SIDE / 2
            y = m + (j + 0.5) * ch / GRID - SIDE / 2
            body += r.square(x, y, SIDE, r.hex_colour(grid_colour(i, j)))
    # a line across the page between two grid rows
    body += '<Path Fill="#0A0A5A" Data="M %g,%g L %g,%g %g,%g %g,%g Z"/>' % (
        m, m + ch / 2 - 2, m + cw, m + ch / 2 - 2, m + cw, m + ch / 2 + 2, m, m + ch / 2 + 2)
    return '<FixedPage xmlns="%s" Width="%g" Height="%g" xml:lang="en">%s</FixedPage>' % (XPS, w, h, body)


def line_extent(png_marks_pixels):
    """Columns of the line's exact colour on the rendered tile."""
    (w, h, ch), data = png_marks_pixels
    cols = set()
    for y in range(h):
        for x in range(w):
            i = (y * w + x) * ch
            if (data[i], data[i + 1], data[i + 2]) == (0x0A, 0x0A, 0x5A):
                cols.add(x)
    return (min(cols), max(cols)) if cols else None


def posters(work):
    w, h = LETTER
    m = MARGIN
    cw, ch = w - 2 * m, h - 2 * m
    for kind, f in (("Poster22", 2), ("Poster33", 3), ("Poster44", 4)):
        for line in (False, True):
            name = "%s%s" % (kind, "_line" if line else "")
            ticket = ["--paper", "Letter", "--nup", kind] + (["--poster-line"] if line else [])
            out = run(work, name, [grid_page(w, h, m)], ticket, page_papers=True)
            if not out:
                continue
            names, parts = sheets_of(out)
            if len(names) != f * f:
                fail("%s: %d tiles, not %d" % (name, len(names), f * f))
                continue
            for n in names:
                if ("StrokeDashArray" in parts[n].decode()) != line:
                    fail("%s: tile %s %s the cut line" % (name, n, "lacks" if line else "has"))
                rels = parts.get(check_package.resolve(n, "_rels/" + n.rpartition("/")[2] + ".rels")) or \
                    parts.get(n.rpartition("/")[0] + "/_rels/" + n.rpartition("/")[2] + ".rels", b"")
                if b"printticket" not in rels:
                    fail("%s: tile %s has no ticket" % (name, n))
            if line:
                continue  # the marks are judged once per factor
            with tempfile.TemporaryDirectory(dir=work) as folder:
                for tool in r.TOOLS:
                    tiles = check_package.render(tool, out, folder, tool + "_p", 96)
                    seen = {}
                    for t, png in enumerate(tiles):
                        marks, _ = r.detect(png)
                        row, col = divmod(t, f)
                        for i in range(GRID):
                            for j in range(GRID):
                                c = marks.get(grid_colour(i, j))
                                if not c:
                                    continue
                                seen.setdefault((i, j), []).append(t)
                                # the tile shows [col/f, (col+1)/f) of the content, f times larger
                                px = m + (i + 0.5) * cw / GRID
                                py = m + (j + 0.5) * ch / GRID
                                ex, ey = m + f * (px - m - col * cw / f), m + f * (py - m - row * ch / f)
                                if abs(c[0] - ex) > 1 or abs(c[1] - ey) > 1:
                                    fail("%s: %s shows grid mark %d,%d on tile %d at %.1f,%.1f, expected %.1f,%.1f"
                                         % (kind, tool, i, j, t, c[0], c[1], ex, ey))
                                if abs(c[2] - (SIDE * f) ** 2) > 4 * SIDE * f + 4:
                                    fail("%s: %s shows grid mark %d,%d with %d pixels, not %d" % (
                                        kind, tool, i, j, c[2], (SIDE * f) ** 2))
                        if row == (f - 1) // 2 and f % 2 == 0 or row == f // 2 and f % 2 == 1:
                            extent = line_extent(check_package.png_pixels(png))
                            if not extent or extent[0] > m + 1 or extent[1] < m + cw - 2:
                                fail("%s: %s: the line does not run across tile %d: %s" % (kind, tool, t, extent))
                    for i in range(GRID):
                        for j in range(GRID):
                            if len(seen.get((i, j), [])) != 1:
                                fail("%s: %s shows grid mark %d,%d on tiles %s" % (kind, tool, i, j, seen.get((i, j))))


# --- booklets -----------------------------------------------------------------------------------

def fold_read(sides, binding, width, height):
    """The pages in reading order of the folded booklet (None: a blank page). sides: for each
    rendered side, {page: centre}. Sides pair into sheets (front, back); the back is turned over
    the binding edge, so each of its halves lies behind the other half of the front. The sheets
    nest, the first outside, and fold at the middle with the fronts outside; the spine is on the
    binding's edge of the closed booklet."""
    across = binding in ("Left", "Right")

    def halves(side):
        near, far = [], []  # the halves on the spine's side and away from it, as rendered
        for page, (x, y) in side.items():
            first = x < width / 2 if across else y < height / 2
            (near if first == (binding in ("Left", "Top")) else far).append(page)
        # a half holds one page, or the pages of an N-up cell
        return (tuple(sorted(near)) or None), (tuple(sorted(far)) or None)

    sheets = [(halves(sides[k]), halves(sides[k + 1]) if k + 1 < len(sides) else (None, None))
              for k in range(0, len(sides), 2)]
    order = []
    for (front_near, front_far), (back_near, back_far) in sheets:  # outside in
        order += [front_far, back_near]
    for (front_near, front_far), (back_near, back_far) in reversed(sheets):  # inside out
        order += [back_far, front_near]
    return order


def booklets(work):
    # In booklet mode covers come in pairs: a printed front cover brings a blank back cover on its
    # tray and the other way round.
    cases = [
        ("Left", 5, [], [1, 2, 3, 4, 5, None, None, None]),
        ("Right", 8, [], list(range(1, 9))),
        ("Top", 5, [], [1, 2, 3, 4, 5, None, None, None]),
        ("Bottom", 6, [], [1, 2, 3, 4, 5, 6, None, None]),
        ("Left", 6, ["--front-cover", "PrintSimplex,TRAY2"], [1, None, 2, 3, 4, 5, 6] + [None] * 5),
        ("Left", 4, ["--back-cover", "PrintSimplex,TRAY2"], [None, None, 1, 2, 3, None, None, 4]),
        ("Left", 4, ["--back-cover", "Blank,TRAY2"], [None, None, 1, 2, 3, 4, None, None]),
        ("Left", 5, ["--front-cover", "PrintDuplex,TRAY2", "--back-cover", "PrintDuplex,TRAY2"],
         [1, 2, 3, None, None, None, 4, 5]),  # the printed back cover takes the last slots
        ("Right", 4, ["--front-cover", "Blank,TRAY2"], [None, None, 1, 2, 3, 4, None, None]),
    ]
    for binding, n, covers, want in cases:
        want = [(p,) if p else None for p in want]
        landscape = binding in ("Top", "Bottom")
        w, h = (LETTER[1], LETTER[0]) if landscape else LETTER
        name = "booklet_%s_%d%s" % (binding, n, "_" + covers[0][2:] if covers else "")
        ticket = ["--paper", "Letter", "--duplex", "Booklet", "--booklet-binding", binding] + covers
        if landscape:
            ticket += ["--orientation", "Landscape"]
        out = run(work, name, [r.marker_page(k + 1, w, h, MARGIN) for k in range(n)], ticket)
        if not out:
            continue
        with tempfile.TemporaryDirectory(dir=work) as folder:
            for tool, sides in render(out, folder, "_b").items():
                shown = [pages_shown(s) for s in sides]
                (_, (sw, sh)) = sides[0]
                if landscape != (sw < sh):
                    fail("%s: %s renders %dx%d sides" % (name, tool, sw, sh))
                got = fold_read(shown, binding, sw, sh)
                if got != want:
                    fail("%s: %s: the folded booklet reads %s, not %s" % (name, tool, got, want))
    # 2in1 inside a portrait booklet: the sheet stays upright, each half a cell of two pages,
    # folded across the middle.
    w, h = LETTER
    out = run(work, "booklet_2in1", [r.marker_page(k + 1, w, h, MARGIN) for k in range(8)],
              ["--paper", "Letter", "--duplex", "Booklet", "--booklet-binding", "Left", "--nup", "2in1"])
    if out:
        with tempfile.TemporaryDirectory(dir=work) as folder:
            for tool, sides in render(out, folder, "_b2").items():
                (_, (sw, sh)) = sides[0]
                got = fold_read([pages_shown(s) for s in sides], "Top", sw, sh)
                if got != [(1, 2), (3, 4), (5, 6), (7, 8)]:
                    fail("booklet with 2in1 inside: %s: the folded booklet reads %s" % (tool, got))


# --- covers and sheet sides in streaming mode ---------------------------------------------------

def ticket_of(out, sheet, query):
    """xmllint --xpath on the sheet's ticket part ("" without a ticket)."""
    names, parts = sheets_of(out)
    page = names[sheet]
    folder, _, leaf = page.rpartition("/")
    rels = parts.get(folder + "/_rels/" + leaf + ".rels", b"").decode()
    m = re.search(r'Type="[^"]*printticket"[^>]*Target="([^"]+)"|Target="([^"]+)"[^>]*Type="[^"]*printticket"', rels)
    if not m:
        return ""
    target = check_package.resolve(page, m.group(1) or m.group(2))
    with tempfile.NamedTemporaryFile(suffix=".xml") as f:
        f.write(parts[target])
        f.flush()
        p = subprocess.run(["xmllint", "--xpath", query, f.name], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    return p.stdout.decode()


def covers(work):
    w, h = LETTER
    blank = "string(//*[local-name()='Feature'][contains(@name,'PageFilterInsertPageType')]/*[local-name()='Option']/@name)"
    tray = "string(//*[local-name()='Feature'][contains(@name,'InputBin')]/*[local-name()='Option']/@name)"
    for n in (1, 2, 3, 5):
        for which in ("front", "back"):
            for mode in ("Blank", "PrintSimplex"):
                name = "cover_%s_%s_%d" % (which, mode, n)
                ticket = ["--paper", "Letter", "--%s-cover" % which, "%s,TRAY2" % mode]
                out = run(work, name, [r.marker_page(k + 1, w, h, MARGIN) for k in range(n)], ticket)
                if not out:
                    continue
                names, _ = sheets_of(out)
                want = n + (1 if mode == "Blank" else 0)
                if len(names) != want:
                    fail("%s: %d output pages, not %d" % (name, len(names), want))
                    continue
                cover = 0 if which == "front" else len(names) - 1
                if mode == "Blank" and "BlankPage" not in ticket_of(out, cover, blank):
                    fail("%s: the blank cover is not marked BlankPage" % name)
                if "TRAY2" not in ticket_of(out, cover, tray):
                    fail("%s: the cover does not come from the cover tray" % name)


def duplex_covers(work):
    """Printed duplex covers on a duplex job of five pages whose own tickets ask for duplex: the
    first two and the last two pages come from their cover trays with the duplex features taken
    off their tickets, and page 3, which falls on a front side before the back cover, is printed
    one-sided."""
    w, h = LETTER
    duplex = "string(//*[local-name()='Feature'][contains(@name,'PageDuplex')]/*[local-name()='Option']/@name)"
    kind = "string(//*[local-name()='Feature'][contains(@name,'PageZQdmDuplexType')]/*[local-name()='Option']/@name)"
    tray = "string(//*[local-name()='Feature'][contains(@name,'InputBin')]/*[local-name()='Option']/@name)"
    pages = [r.marker_page(k + 1, w, h, MARGIN) for k in range(5)]
    out = run(work, "duplex_covers", pages, ["--paper", "Letter", "--duplex", "Duplex", "--front-cover",
                                             "PrintDuplex,TRAY2", "--back-cover", "PrintDuplex,TRAY3"],
              page_tickets={n: ["--duplex", "Duplex"] for n in range(1, 6)})
    if not out:
        return
    names, _ = sheets_of(out)
    if len(names) != 5:
        fail("duplex covers: %d output pages, not 5" % len(names))
        return
    for k, want in ((0, "TRAY2"), (1, "TRAY2"), (3, "TRAY3"), (4, "TRAY3")):
        if want not in ticket_of(out, k, tray):
            fail("duplex covers: page %d does not come from %s" % (k + 1, want))
        if ticket_of(out, k, duplex).strip() or ticket_of(out, k, kind).strip():
            fail("duplex covers: page %d keeps its duplex features: %r %r"
                 % (k + 1, ticket_of(out, k, duplex), ticket_of(out, k, kind)))
    if "OneSided" not in ticket_of(out, 2, duplex):
        fail("duplex covers: page 3 before the back cover is not one-sided: %r" % ticket_of(out, 2, duplex))
    # The same pages without covers keep what their tickets ask for.
    out = run(work, "duplex_no_covers", pages[:2], ["--paper", "Letter", "--duplex", "Duplex"],
              page_tickets={n: ["--duplex", "Duplex"] for n in range(1, 3)})
    if out and "Duplex" not in ticket_of(out, 0, kind):
        fail("duplex covers: without covers the page's duplex type is gone: %r" % ticket_of(out, 0, kind))


def more_covers(work):
    """A printed back cover is dropped when the front cover takes every page; a simplex front
    cover of a duplex job is printed one-sided; in a booklet only the first two sides carry the
    cover tray and, when they hold no page, "BlankPage"."""
    w, h = LETTER
    duplex = "string(//*[local-name()='Feature'][contains(@name,'PageDuplex')]/*[local-name()='Option']/@name)"
    blank = "string(//*[local-name()='Feature'][contains(@name,'PageFilterInsertPageType')]/*[local-name()='Option']/@name)"
    tray = "string(//*[local-name()='Feature'][contains(@name,'InputBin')]/*[local-name()='Option']/@name)"
    pages = [r.marker_page(k + 1, w, h, MARGIN) for k in range(3)]
    out = run(work, "cover_dropped", pages[:2], ["--paper", "Letter", "--duplex", "Duplex", "--front-cover",
                                                 "PrintDuplex,TRAY2", "--back-cover", "PrintSimplex,TRAY3"])
    if out and len(sheets_of(out)[0]) != 2:
        fail("a printed back cover behind a two-page front cover was not dropped: %d pages" % len(sheets_of(out)[0]))
    out = run(work, "cover_onesided", pages, ["--paper", "Letter", "--duplex", "Duplex", "--front-cover",
                                              "PrintSimplex,TRAY2"])
    if out and "OneSided" not in ticket_of(out, 0, duplex):
        fail("the simplex front cover of a duplex job is not one-sided: %r" % ticket_of(out, 0, duplex))
    out = run(work, "booklet_cover_sides", pages[:1], ["--paper", "Letter", "--duplex", "Booklet", "--front-cover",
                                                       "Blank,TRAY2"])
    if out:
        names, _ = sheets_of(out)
        got = [("BlankPage" in ticket_of(out, k, blank), "TRAY2" in ticket_of(out, k, tray)) for k in range(len(names))]
        # sides: (blank, blank), (blank, blank), (page 1, blank), (blank, blank)
        if got != [(True, True), (True, True), (False, False), (False, False)]:
            fail("booklet cover sides give (BlankPage, cover tray) %s" % got)


def back_cover_documents(work):
    """Back-cover buffering keeps every document: each is sent before its first page, an empty
    one in its place, a trailing empty one at the end; the blank back cover follows the last
    page."""
    w, h = LETTER
    marks = [(r.marker_page(k + 1, w, h, MARGIN), []) for k in range(4)]
    package = os.path.join(work, "documents.xps")
    xps_package.write_documents(package, [marks[:2], [], marks[2:], []], {})
    with_ticket = os.path.join(work, "documents.in.xps")
    print_tickets.attach(package, with_ticket, job=print_tickets.make(["--paper", "Letter", "--back-cover", "Blank,TRAY2"]))
    out = os.path.join(work, "documents.out.xps")
    p = subprocess.run([os.path.join(BIN, "xpspipe"), "--filter", r.DLL, with_ticket, out], stdout=subprocess.PIPE,
                       stderr=subprocess.STDOUT, timeout=300)
    if p.returncode != 0:
        fail("back-cover buffering of four documents failed: %s" % p.stdout.decode(errors="replace")[-400:])
        return
    parts = check_package.logical_parts(out)
    sequence = check_package.key("/FixedDocumentSequence.fdseq")
    documents = [check_package.resolve(sequence, d.decode())
                 for d in re.findall(rb'<DocumentReference[^>]*Source="([^"]+)"', parts.get(sequence, b""))]
    counts = [len(re.findall(rb"<PageContent", parts.get(d, b""))) for d in documents]
    if counts != [2, 0, 3, 0]:
        fail("back-cover buffering gives documents of %s pages, not [2, 0, 3, 0]" % counts)


def booklet_rotation(work):
    """Pages whose rotate180 differs from the job's are turned on their sheet; sheets are not."""
    w, h = LETTER
    out = run(work, "booklet_rotate", [r.marker_page(k + 1, w, h, MARGIN) for k in range(4)],
              ["--paper", "Letter", "--duplex", "Booklet", "--booklet-binding", "Left"],
              {1: ["--no-rotate180"], 2: ["--rotate180"], 3: ["--no-rotate180"], 4: ["--rotate180"]})
    if not out:
        return
    with tempfile.TemporaryDirectory(dir=work) as folder:
        for tool, sides in render(out, folder, "_r").items():
            for marks, _ in sides:
                for page in pages_shown((marks, None)):
                    tl, br = marks.get(r.colour(page, "tl")), marks.get(r.colour(page, "br"))
                    if not tl or not br:
                        fail("booklet rotation: %s lacks corner marks of page %d" % (tool, page))
                        continue
                    turned = tl[0] > br[0] and tl[1] > br[1]
                    if turned != (page % 2 == 0):
                        fail("booklet rotation: %s shows page %d %s" % (tool, page, "turned" if turned else "upright"))


def sheet_sides(work):
    """Front pages move right by the front image shift, back pages left by the back one."""
    w, h = LETTER
    shift = ["--image-shift", "500,0,-500,0"]
    rows = [
        ("plain duplex", ["--duplex", "Duplex"], {}, 4, "FBFB"),
        ("2In1 combination", ["--duplex", "Duplex", "--combination", "2In1", "--half-paper", "Letter"], {}, 4, "FFBB"),
        # a chapter starting on page 2 puts it on the front of a new sheet
        ("a chapter start", ["--duplex", "Duplex", "--chapter", "2"], {}, 4, "FFBF"),
        # a page on other media starts a new sheet, and so does the page after it
        ("a media change", ["--duplex", "Duplex"], {2: ["--media", "Thick1"]}, 4, "FFFB"),
        # a part-filled N-up sheet, then 1-up pages: each output page turns the side once
        ("N-up sheet, then 1-up pages", ["--duplex", "Duplex", "--nup", "4in1"],
         {3: ["--no-nup"], 4: ["--no-nup"]}, 4, "FBF"),
    ]
    for what, ticket, page_tickets, n, want in rows:
        name = "sides_" + re.sub(r"\W+", "_", what)
        pages = [r.marker_page(k + 1, w, h, MARGIN) for k in range(n)]
        shifted = run(work, name, pages, ["--paper", "Letter"] + ticket + shift, page_tickets)
        plain = run(work, name + "_plain", pages, ["--paper", "Letter"] + ticket, page_tickets)
        if not shifted or not plain:
            continue
        with tempfile.TemporaryDirectory(dir=work) as folder:
            a = render(shifted, folder, "_s", ("mutool",))["mutool"]
            b = render(plain, folder, "_p", ("mutool",))["mutool"]
            got = ""
            for sa, sb in zip(a, b):
                pa, pb = pages_shown(sa), pages_shown(sb)
                page = next(iter(pa), None)
                if page is None or page not in pb:
                    got += "?"
                    continue
                dx = pa[page][0] - pb[page][0]
                got += "F" if abs(dx - 48) <= 1 else "B" if abs(dx + 48) <= 1 else "?"
            if got != want:
                fail("%s: the sides are %s, not %s" % (what, got, want))


# --- real packages ------------------------------------------------------------------------------

def real_packages(work):
    inputs = sorted(os.path.join(BIN, "..", "samples", "documents", f)
                    for f in os.listdir(os.path.join(BIN, "..", "samples", "documents")) if f.endswith(".xps"))
    for corpus in ("report-one-page", "interleaved-ten-pages"):
        path = os.path.join(CORPUS, corpus + ".xps")
        if os.path.exists(path):
            inputs.append(path)
    for path in inputs:
        stem = os.path.splitext(os.path.basename(path))[0]
        for layout in (["--nup", "2in1"], ["--duplex", "Booklet"], ["--nup", "Poster22"]):
            name = "%s_%s" % (stem, layout[1])
            with_ticket = os.path.join(work, name + ".in.xps")
            print_tickets.attach(path, with_ticket, job=print_tickets.make(["--paper", "Letter"] + layout),
                                 page_papers=True)
            out = os.path.join(work, name + ".out.xps")
            p = subprocess.run([os.path.join(BIN, "xpspipe"), "--filter", r.DLL, with_ticket, out],
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=300)
            if p.returncode != 0:
                fail("%s: xpspipe failed: %s" % (name, p.stdout.decode(errors="replace")[-400:]))
                continue
            check_package.check_xml(out)
            with tempfile.TemporaryDirectory(dir=work) as folder:
                try:
                    sheets = [check_package.png_pixels(png) for png in
                              check_package.render("mutool", out, folder, "m", 36)]
                except SystemExit:
                    fail("%s: mutool does not render the output without complaint" % name)
                    continue
                # Every 2in1 sheet holds ink; a booklet side or a poster tile may be blank (a
                # padding slot, the empty foot of a page), but not every one.
                inked = [any(v != 255 for v in data[::7]) for (_, data) in sheets]
                if (layout[1] == "2in1" and not all(inked)) or not any(inked):
                    fail("%s: sheets without ink: %s" % (name, [k + 1 for k, i in enumerate(inked) if not i]))


def main():
    r.require_tools()
    with tempfile.TemporaryDirectory() as work:
        passthrough(work)
        nup_flow(work)
        posters(work)
        booklets(work)
        covers(work)
        duplex_covers(work)
        more_covers(work)
        back_cover_documents(work)
        booklet_rotation(work)
        sheet_sides(work)
        real_packages(work)
    if failures:
        print("%d failures" % len(failures))
        sys.exit(1)
    print("every job is laid out as its ticket asks")


if __name__ == "__main__":
    main()
