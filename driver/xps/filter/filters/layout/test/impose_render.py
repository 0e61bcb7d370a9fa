#!/usr/bin/env python3
"""Imposed packages rendered by two renderers nobody here wrote, with every mark where plain
arithmetic puts it.

  impose_render.py BIN_DIR SOURCE_DIR

Marker pages carry solid squares, one in each corner of the printable area and one in its
centre, in colours that name the page and the corner, and one "forbidden" square in the margin
that no sheet may show. Each case writes a job ticket (print_tickets.py), runs the package
through xpspipe with IMPOSE.DLL (the composers alone), renders input and output at 96 dpi with
libgxps's xpstopng and MuPDF's mutool, and finds each colour's exact pixels. The source render
first calibrates detector and renderer (each mark where the page puts it); then, for the sheet,
the test computes the expected affine map of every page itself (grid cells, fit, centring,
shifts, turns) and requires three corners of each page within a pixel of it, the map not
mirrored, and no forbidden square.
"""
import math
import os
import re
import subprocess
import sys
import tempfile

BIN, SOURCE = sys.argv[1], sys.argv[2]
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(SOURCE, "hosts", "xpspipe", "test"))
sys.path.insert(0, os.path.join(SOURCE, "driver", "xps", "filter", "filters"))
import check_package  # noqa: E402
import print_tickets  # noqa: E402
import xps_package  # noqa: E402

# With --filter VLDRXLAY the same tables run through the layout filter itself, which keeps the
# sheet side itself: a back-side case is then the second page of a duplex job.
LAYOUT = "--filter" in sys.argv and sys.argv[sys.argv.index("--filter") + 1] == "VLDRXLAY"
DLL = os.path.join(BIN, "VLDRXLAY.DLL") if LAYOUT else \
    os.path.join(BIN, "IMPOSE.DLL") + "={5B0E8C21-7A4D-4F36-8E19-2D7C4A6B9F03}"
TOOLS = {"xpstopng": "libgxps-utils", "mutool": "mupdf-tools"}
MARK = 40.0       # side of a mark, 1/96 inch
INSET = 32.0      # marks stand this far inside the printable area, farther than any shift moves them
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


# --- marker pages -------------------------------------------------------------------------------

CORNERS = ("tl", "tr", "bl", "br", "c")


def colour(page, corner):
    """Exact colour of a page's mark; 'x' is the forbidden square."""
    g = 250 if corner == "x" else 30 + 45 * CORNERS.index(corner)
    return (20 + 13 * page, g, 90)


def hex_colour(rgb):
    return "#%02X%02X%02X" % rgb


def margins(margin):
    """(left and right, top and bottom) of a margin given as one number or as a pair."""
    return margin if isinstance(margin, tuple) else (margin, margin)


def mark_origins(width, height, margin):
    """Top-left corners of the five marks of a page with the margins on its sides."""
    mx, my = margins(margin)
    lo, hix = mx + INSET, width - mx - INSET - MARK
    top, hiy = my + INSET, height - my - INSET - MARK
    return {"tl": (lo, top), "tr": (hix, top), "bl": (lo, hiy), "br": (hix, hiy),
            "c": ((width - MARK) / 2, (height - MARK) / 2)}


def square(x, y, side, fill):
    return '<Path Fill="%s" Data="M %g,%g L %g,%g %g,%g %g,%g Z"/>' % (
        fill, x, y, x + side, y, x + side, y + side, x, y + side)


def marker_page(n, width, height, margin):
    body = "".join(square(x, y, MARK, hex_colour(colour(n, c))) for c, (x, y) in mark_origins(width, height, margin).items())
    mx = margins(margin)[0]
    body += square(mx / 4, height / 2, mx / 2, hex_colour(colour(n, "x")))
    return ('<FixedPage xmlns="http://schemas.microsoft.com/xps/2005/06" Width="%g" Height="%g" xml:lang="en">%s'
            '</FixedPage>' % (width, height, body))


def pages_of(path):
    """The package's FixedPage part names in document order, and its parts (pieces joined)."""
    parts = check_package.logical_parts(path)
    sequence = check_package.key("/FixedDocumentSequence.fdseq")
    documents = [check_package.resolve(sequence, d.decode())
                 for d in re.findall(rb'<DocumentReference[^>]*Source="([^"]+)"', parts.get(sequence, b""))]
    names = []
    for fdoc in documents:
        for source in re.findall(rb'<PageContent[^>]*Source="([^"]+)"', parts.get(fdoc, b"")):
            names.append(check_package.resolve(fdoc, source.decode()))
    return names, parts


# --- detector ------------------------------------------------------------------------------------

def detect(png):
    """{rgb: (centroid x, centroid y, count)} of the exact colours of every mark that shows."""
    (w, h, ch), data = check_package.png_pixels(png)
    sums = {}
    for y in range(h):
        row = y * w * ch
        for x in range(w):
            i = row + x * ch
            rgb = (data[i], data[i + 1], data[i + 2])
            if rgb[2] != 90:
                continue
            s = sums.setdefault(rgb, [0.0, 0.0, 0])
            s[0] += x + 0.5
            s[1] += y + 0.5
            s[2] += 1
    return {k: (v[0] / v[2], v[1] / v[2], v[2]) for k, v in sums.items()}, (w, h)


def require_tools():
    """Both renderers must be there; a missing one fails the test by its Debian package."""
    missing = [(tool, debian) for tool, debian in TOOLS.items()
               if subprocess.run(["which", tool], stdout=subprocess.DEVNULL).returncode != 0]
    for tool, debian in missing:
        print("FAIL: %s is missing (Debian package %s)" % (tool, debian))
    if missing:
        sys.exit(1)


def renders(package, folder, tag):
    return {tool: [detect(p) for p in check_package.render(tool, package, folder, tool + tag, 96)] for tool in TOOLS}


# --- the imposition in plain arithmetic ------------------------------------------------------------

class Affine:
    """x' = a*x + c*y + e, y' = b*x + d*y + f."""

    def __init__(self, a=1.0, b=0.0, c=0.0, d=1.0, e=0.0, f=0.0):
        self.m = (a, b, c, d, e, f)

    def __call__(self, p):
        a, b, c, d, e, f = self.m
        return (a * p[0] + c * p[1] + e, b * p[0] + d * p[1] + f)

    def det(self):
        a, b, c, d, _, _ = self.m
        return a * d - b * c


def _compose(first, second):
    a1, b1, c1, d1, e1, f1 = first.m
    a2, b2, c2, d2, e2, f2 = second.m
    return Affine(a1 * a2 + b1 * c2, a1 * b2 + b1 * d2, c1 * a2 + d1 * c2, c1 * b2 + d1 * d2,
                  e1 * a2 + f1 * c2 + e2, e1 * b2 + f1 * d2 + f2)


def move(dx, dy):
    return Affine(e=dx, f=dy)


def scale_about(s, px, py):
    return Affine(s, 0, 0, s, px - s * px, py - s * py)


GRIDS = {"2in1": (2, 1), "4in1": (2, 2), "6in1": (3, 2), "9in1": (3, 3), "16in1": (4, 4)}


def order_of(kind, order):
    """The order the grid uses, by the rules a reader of the order names expects."""
    if kind == "2in1":
        return {"RightToLeft": "RightToLeft", "BottomToTop": "RightToLeft"}.get(order, "LeftToRight")
    return order if order.startswith("Upper") else "UpperLeft_Rows"


def cell_of(k, cols, rows, order):
    """Column and row of the k-th page (0-based) in reading order."""
    if order in ("LeftToRight", "UpperLeft_Rows"):
        return k % cols, k // cols
    if order in ("RightToLeft", "UpperRight_Rows"):
        return cols - 1 - k % cols, k // cols
    if order == "UpperLeft_Columns":
        return k // rows, k % rows
    return cols - 1 - k // rows, k % rows  # UpperRight_Columns


def nup_maps(kind, order, pages, w, h, margin, landscape=()):
    """Page -> sheet maps of an N-up sheet of pages of w x h on a paper of that size; the pages
    numbered (from 0) in landscape are h x w and turned by 270 degrees onto the portrait grid."""
    mx, my = margins(margin)
    cols, rows = GRIDS[kind]
    turned = kind in ("2in1", "6in1")
    # the sheet is the paper, turned for 2in1 and 6in1; its printable area turns with it
    sw, sh, sx, sy = (h, w, my, mx) if turned else (w, h, mx, my)
    cw, ch = sw - 2 * sx, sh - 2 * sy
    m = max(mx, my)
    s = min((sw - 2 * m) / (w * cols), (sh - 2 * m) / (h * rows))
    pw, ph = (w - 2 * mx) * s, (h - 2 * my) * s
    maps = []
    for k in range(pages):
        i, j = cell_of(k, cols, rows, order_of(kind, order))
        # the page's printable area, scaled, centred in its cell
        x0 = sx + i * cw / cols + (cw / cols - pw) / 2
        y0 = sy + j * ch / rows + (ch / rows - ph) / 2
        place = Affine(s, 0, 0, s, x0 - s * mx, y0 - s * my)
        # turned by 270 degrees: the landscape page's right edge becomes the top, (x, y) -> (y, h - x)
        maps.append(_compose(Affine(0, -1, 1, 0, 0, h), place) if k in landscape else place)
    return maps, (sw, sh)


# --- running a case --------------------------------------------------------------------------------

def run_job(work, name, source, ticket_args, printer="front", page_papers=False):
    """The package with the job ticket of the keywords (and with page_papers every page's own
    paper and orientation) through xpspipe and IMPOSE.DLL: the input with its ticket, the output
    and xpspipe's completed process."""
    with_ticket = os.path.join(work, name + ".in.xps")
    print_tickets.attach(source, with_ticket, job=print_tickets.make(ticket_args), page_papers=page_papers)
    out = os.path.join(work, name + ".out.xps")
    r = subprocess.run([os.path.join(BIN, "xpspipe"), "--printer", printer, "--filter", DLL, with_ticket, out],
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=300)
    # In a sanitizer build a report fails the case whatever the job's outcome.
    said = r.stdout.decode(errors="replace")
    if "Sanitizer" in said or "runtime error:" in said:
        fail("%s: the sanitizer reports: %s" % (name, said[-1200:]))
    return with_ticket, out, r


def impose(work, name, pages, ticket_args, printer="front", page_papers=False):
    package = os.path.join(work, name + ".xps")
    xps_package.write_package(package, [(p, []) for p in pages], {})
    with_ticket, out, r = run_job(work, name, package, ticket_args, printer, page_papers)
    if r.returncode != 0:
        fail("%s: xpspipe failed: %s" % (name, r.stdout.decode(errors="replace")[-400:]))
        return with_ticket, None
    check_package.check_xml(out)
    return with_ticket, out


def calibrate(name, source, w, h, margin, pages, sizes=None):
    """The source render puts every mark where the page puts it; sizes: {page number: (w, h)}
    of pages of another size."""
    for tool, sheets in source.items():
        for n in range(pages):
            found, _ = sheets[n]
            pw, ph = (sizes or {}).get(n + 1, (w, h))
            for corner, (x, y) in mark_origins(pw, ph, margin).items():
                c = found.get(colour(n + 1, corner))
                if not c or abs(c[0] - (x + MARK / 2)) > 1 or abs(c[1] - (y + MARK / 2)) > 1:
                    fail("%s: %s does not show page %d's %s mark where it stands: %s" % (name, tool, n + 1, corner, c))


def check_sheet(name, tool, found, size, w, h, margin, maps, hidden=(), sizes=None):
    """maps: {page number: Affine}; hidden: (page, corner) that must not show; sizes: {page
    number: (w, h)} of pages of another size."""
    (marks, (pw, ph)) = found
    if abs(pw - round(size[0])) > 1 or abs(ph - round(size[1])) > 1:
        fail("%s: %s renders a %dx%d sheet, not %gx%g" % (name, tool, pw, ph, size[0], size[1]))
    for n, m in maps.items():
        origins = mark_origins(*(sizes or {}).get(n, (w, h)), margin)
        if m.det() <= 0:
            fail("%s: the expected map of page %d mirrors" % (name, n))
        seen = []
        for corner in ("tl", "tr", "bl", "br", "c"):
            if (n, corner) in hidden:
                if colour(n, corner) in marks:
                    fail("%s: %s shows page %d's %s mark, which lies outside the visible area" % (name, tool, n, corner))
                continue
            x, y = origins[corner]
            ex, ey = m((x + MARK / 2, y + MARK / 2))
            c = marks.get(colour(n, corner))
            if not c:
                fail("%s: %s shows no %s mark of page %d (expected at %.1f,%.1f)" % (name, tool, corner, n, ex, ey))
                continue
            if abs(c[0] - ex) > 1 or abs(c[1] - ey) > 1:
                fail("%s: %s shows page %d's %s mark at %.1f,%.1f, expected %.1f,%.1f" % (name, tool, n, corner, c[0], c[1], ex, ey))
            seen.append(((c[0], c[1]), (ex, ey)))
        if len(seen) >= 3:
            (p0, _), (p1, _), (p2, _) = seen[:3]
            if ((p1[0] - p0[0]) * (p2[1] - p0[1]) - (p1[1] - p0[1]) * (p2[0] - p0[0])) * \
                    ((seen[1][1][0] - seen[0][1][0]) * (seen[2][1][1] - seen[0][1][1]) -
                     (seen[1][1][1] - seen[0][1][1]) * (seen[2][1][0] - seen[0][1][0])) <= 0:
                fail("%s: %s shows page %d mirrored" % (name, tool, n))
        if colour(n, "x") in marks:
            fail("%s: %s shows page %d's forbidden square" % (name, tool, n))


LETTER = (816.0, 1056.0)
MARGIN = 16.0  # 100 dots at 600 dpi


def nup_case(work, kind, order, pages, margin=MARGIN, landscape=(), tag=""):
    """pages marker pages on one sheet; margin in 1/96 inch, (x, y) when they differ; the pages
    numbered (from 0) in landscape are turned on their paper, each page's ticket giving its own."""
    name = "nup_%s_%s_%d%s" % (kind, order, pages, tag)
    w, h = LETTER
    mx, my = margins(margin)
    sizes = {k + 1: (h, w) for k in landscape}
    ticket = ["--paper", "Letter", "--nup", kind, "--nup-order", order, "--margin", "%d" % round(mx / 96 * 600)]
    if my != mx:
        ticket += ["--margin-y", "%d" % round(my / 96 * 600)]
    source, out = impose(work, name, [marker_page(n + 1, *sizes.get(n + 1, (w, h)), margin) for n in range(pages)],
                         ticket, page_papers=bool(landscape))
    if not out:
        return
    maps, size = nup_maps(kind, order, pages, w, h, margin, landscape)
    with tempfile.TemporaryDirectory(dir=work) as folder:
        before = renders(source, folder, "_in")
        calibrate(name, before, w, h, margin, pages, sizes)
        after = renders(out, folder, "_out")
        for tool, sheets in after.items():
            if len(sheets) != 1:
                fail("%s: %s renders %d sheets, not one" % (name, tool, len(sheets)))
                continue
            check_sheet(name, tool, sheets[0], size, w, h, margin, {n + 1: m for n, m in enumerate(maps)}, sizes=sizes)


def one_up_job(ticket, printer, w, h):
    """The pages, ticket and index of the page under test: IMPOSE.DLL takes the side from the
    printer name; through the layout filter a back side is the second page of a duplex job, after
    a page without marks."""
    if LAYOUT and printer == "back":
        empty = '<FixedPage xmlns="http://schemas.microsoft.com/xps/2005/06" Width="%g" Height="%g" xml:lang="en"/>' % (w, h)
        return [empty, marker_page(1, w, h, MARGIN)], ticket + ["--duplex", "Duplex"], 1
    return [marker_page(1, w, h, MARGIN)], ticket, 0


def one_up_case(work, name, ticket, maps_of, printer="front", hidden=(), paper=LETTER, out_size=None, base=None):
    """One marker page imposed with the ticket; with base (the ticket and map of the same job
    without a shift) the shift is also judged by difference: each mark moves from where the
    unshifted render shows it by what the two maps say."""
    w, h = paper
    pages, ticket, k = one_up_job(ticket, printer, w, h)
    source, out = impose(work, name, pages, ticket, printer)
    if not out:
        return
    unshifted = None
    if base:
        base_pages, base_ticket, _ = one_up_job(base[0], printer, w, h)
        _, unshifted = impose(work, name + "_base", base_pages, base_ticket, printer)
        if not unshifted:
            return
    with tempfile.TemporaryDirectory(dir=work) as folder:
        before = {tool: sheets[k:] for tool, sheets in renders(source, folder, "_in").items()}
        calibrate(name, before, w, h, MARGIN, 1)
        after = {tool: sheets[k:] for tool, sheets in renders(out, folder, "_out").items()}
        for tool, sheets in after.items():
            check_sheet(name, tool, sheets[0], out_size or paper, w, h, MARGIN, {1: maps_of}, hidden)
        if not base:
            return
        plain = {tool: sheets[k:] for tool, sheets in renders(unshifted, folder, "_base").items()}
        for tool in after:
            shifted, still = after[tool][0][0], plain[tool][0][0]
            for corner, (x, y) in mark_origins(w, h, MARGIN).items():
                centre = (x + MARK / 2, y + MARK / 2)
                a, b = shifted.get(colour(1, corner)), still.get(colour(1, corner))
                if not a or not b:
                    fail("%s: %s lacks the %s mark with or without the shift" % (name, tool, corner))
                    continue
                (ex, ey), (bx, by) = maps_of(centre), base[1](centre)
                if abs((a[0] - b[0]) - (ex - bx)) > 1 or abs((a[1] - b[1]) - (ey - by)) > 1:
                    fail("%s: %s moves the %s mark by %.1f,%.1f, expected %.1f,%.1f" % (
                        name, tool, corner, a[0] - b[0], a[1] - b[1], ex - bx, ey - by))


def main():
    require_tools()
    with tempfile.TemporaryDirectory() as work:
        for kind in ("2in1", "4in1"):
            for order in ("LeftToRight", "RightToLeft", "TopToBottom", "BottomToTop", "UpperLeft_Rows",
                          "UpperLeft_Columns", "UpperRight_Rows", "UpperRight_Columns"):
                nup_case(work, kind, order, GRIDS[kind][0] * GRIDS[kind][1])
        nup_case(work, "6in1", "UpperLeft_Columns", 6)
        nup_case(work, "9in1", "UpperRight_Rows", 9)
        nup_case(work, "16in1", "UpperLeft_Rows", 16)
        nup_case(work, "9in1", "UpperLeft_Rows", 5)  # a partial sheet
        nup_case(work, "4in1", "UpperLeft_Rows", 4, landscape=(1,), tag="_landscape")
        for kind in ("2in1", "6in1"):  # 16 left and right, 48 top and bottom
            nup_case(work, kind, "LeftToRight", GRIDS[kind][0] * GRIDS[kind][1], margin=(16.0, 48.0), tag="_margins")
        w, h = LETTER
        # 150 %: scaled about the printable area's origin, cut to the fitted size.
        one_up_case(work, "scaling_150", ["--paper", "Letter", "--scaling", "150"], scale_about(1.5, MARGIN, MARGIN),
                    hidden=((1, "br"), (1, "tr"), (1, "bl")))
        one_up_case(work, "rotate180", ["--paper", "Letter", "--rotate180"], Affine(-1, 0, 0, -1, w, h))
        # Shifts, each also against the same job without it: front, and back where the gutter
        # and the image shift mirror.
        plain = (["--paper", "Letter"], Affine())
        shift = 200 * 96 / 1000.0
        bind = ["--paper", "Letter", "--bind-shift", "200", "--binding-for-filter", "Left", "--binding", "Left"]
        one_up_case(work, "bind_parallel_front", bind + ["--bind-shift-mode", "Parallel"], move(shift, 0), base=plain)
        one_up_case(work, "bind_parallel_back", bind + ["--bind-shift-mode", "Parallel"], move(-shift, 0),
                    printer="back", base=plain)
        # Auto: the printable area shrinks into the width beside the gutter, centred down the sheet.
        s = (w - 2 * MARGIN - shift) / (w - 2 * MARGIN)
        down = (h - 2 * MARGIN) * (1 - s) / 2
        one_up_case(work, "bind_auto_front", bind, _compose(scale_about(s, MARGIN, MARGIN), move(shift, down)),
                    base=plain)
        one_up_case(work, "bind_auto_back", bind, _compose(scale_about(s, MARGIN, MARGIN), move(0, down)),
                    printer="back", base=plain)
        one_up_case(work, "image_shift_front", ["--paper", "Letter", "--image-shift", "100,200,-300,50"],
                    move(9.6, 19.2), base=plain)
        one_up_case(work, "image_shift_back", ["--paper", "Letter", "--image-shift", "100,200,-300,50"],
                    move(-28.8, 4.8), printer="back", base=plain)
        # Full bleed, A4 on A3: the page keeps its size where the fitted page would be centred.
        a4 = (4960 / 600 * 96, 7015 / 600 * 96)
        a3 = (7015 / 600 * 96, 9920 / 600 * 96)
        pa, sa = (a4[0] - 2 * MARGIN, a4[1] - 2 * MARGIN), (a3[0] - 2 * MARGIN, a3[1] - 2 * MARGIN)
        fit = min(sa[0] / pa[0], sa[1] / pa[1])
        one_up_case(work, "full_bleed_a4_on_a3", ["--paper", "A4", "--output-paper", "A3", "--full-bleed", "ON"],
                    move((sa[0] - fit * pa[0]) / 2, (sa[1] - fit * pa[1]) / 2), paper=a4, out_size=a3)
    if failures:
        print("%d failures" % len(failures))
        sys.exit(1)
    print("all imposition renders match")


if __name__ == "__main__":
    main()
