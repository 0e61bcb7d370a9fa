#!/usr/bin/env python3
"""The watermark markup of page tickets, drawn by two XPS renderers nobody here wrote.

  watermark_render.py BIN_DIR SOURCE_DIR

For each case a page ticket is written here and the text run is taken from DejaVu Sans with
fontTools (glyph ids from its cmap, the extent from its advances and line metrics at the
Glyphs element's em size). watermark_markup turns both into the page Canvas and the resource
dictionary; both must re-parse with expat. A one-page Letter package is built around them (the
Canvas before </FixedPage>, the dictionary at the package root, the font embedded plainly, both
as required resources of the page) and drawn at 96 dpi by libgxps's xpstopng and MuPDF's
`mutool draw`. On the pixels: the watermark's centroid lies at the ticket's origin, its colour is
the configured one blended with the opacity, its long axis rises at the ticket's angle, a square
frame holds all of the text, and tiles cover the page with text in each and none outside them.
libgxps 0.3 draws no ArcSegment, so circle frames are checked with mutool only.
"""
import math
import os
import subprocess
import sys
import tempfile
import xml.parsers.expat
import zipfile
from collections import Counter
from xml.sax.saxutils import escape

BIN, SOURCE = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(SOURCE, "hosts", "xpspipe", "test"))
import check_package  # noqa: E402  (PNG decoding)

TOOL = os.path.join(BIN, "watermark_markup")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
FONT_PART = "/Resources/DejaVuSans.ttf"
ZQDM = "http://schemas.veldraneworks.com/windows/printing/printschema/Devmode"
XPS = "http://schemas.microsoft.com/xps/2005/06"
REL = "http://schemas.openxmlformats.org/package/2006/relationships"
PAGE_W, PAGE_H = 816, 1056
DPI = 600
# Letter with one-inch margins: the printable area is (96, 96) to (720, 960).
PAPER = {"Width": 21590, "Height": 27940, "WidthDot": 5100, "HeightDot": 6600, "PrintableWidthDot": 3900,
         "PrintableHeightDot": 5400, "MarginDotX": 600, "MarginDotY": 600}
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def need(tool, package):
    if subprocess.run(["which", tool], stdout=subprocess.DEVNULL).returncode != 0:
        print("watermark_render: %s is missing (Debian package %s)" % (tool, package))
        sys.exit(1)


try:
    from fontTools.ttLib import TTFont
except ImportError:
    print("watermark_render: fontTools is missing (Debian package python3-fonttools)")
    sys.exit(1)
need("xpstopng", "libgxps-utils")
need("mutool", "mupdf-tools")
if not os.path.exists(FONT):
    print("watermark_render: %s is missing (Debian package fonts-dejavu-core)" % FONT)
    sys.exit(1)
font = TTFont(FONT)


# --- the ticket -------------------------------------------------------------------------------

def feature(name, body):
    return '<psf:Feature name="zqdm:%s">%s</psf:Feature>' % (name, body)


def option(name="", body=""):
    attr = ' name="zqdm:%s"' % name if name else ""
    return "<psf:Option%s>%s</psf:Option>" % (attr, body) if body else "<psf:Option%s/>" % attr


def prop(name, value, kind="xsd:integer"):
    return ('<psf:ScoredProperty name="zqdm:%s"><psf:Value xsi:type="%s">%s</psf:Value></psf:ScoredProperty>'
            % (name, kind, escape(str(value))))


def ticket(text, size, px=0, py=0, angle=0, colour=(0, 0, 255), density=None, transparency=None,
           frame=None, repeat=False, orientation="Portrait"):
    def ref(name, value):
        return feature(name, option("", prop("Ref", value)))

    def switch(name, on, more=""):
        return feature(name, option(on) + more)

    subs = [ref("PageZQdmWatermarkPositionX", px), ref("PageZQdmWatermarkPositionY", py),
            ref("PageZQdmWatermarkAngle", angle),
            feature("PageZQdmWatermarkText", option("", prop("Ref", text, "xsd:string"))),
            ref("PageZQdmWatermarkTextFontSizePoint", size),
            switch("PageZQdmWatermarkFirstPageOnly", "OFF"),
            switch("PageZQdmWatermarkRepeat", "ON" if repeat else "OFF"),
            switch("PageZQdmWatermarkTransparent", "ON" if transparency is not None else "OFF"),
            ref("PageZQdmWatermarkTransparentPercent", transparency or 0),
            switch("PageZQdmWatermarkTextFontBox", "ON" if frame else "OFF",
                   feature("PageZQdmWatermarkTextFontBoxType", option(frame)) if frame else ""),
            switch("PageZQdmWatermarkTextFontStyle", "Regular"),
            feature("PageZQdmWatermarkTextFontName",
                    option("", prop("PageZQdmWatermarkTextFontNameText", "DejaVu Sans", "xsd:string")))]
    if density is not None:
        subs.append(feature("PageZQdmWatermarkTextFontDensity",
                            option("Custom", prop("PageZQdmWatermarkTextFontDensityPercentCustom", density))))
    else:
        r, g, b = colour
        subs.append(feature("PageZQdmWatermarkTextFontColor", option("Custom", "".join(
            prop("PageZQdmWatermarkTextFontColor%sCustom" % n, v) for n, v in zip("RGB", (r, g, b))))))

    def paper(name, paper_option):
        return feature(name, option(paper_option, "".join(prop(name + k, v) for k, v in PAPER.items())))

    body = (feature("PageZQdmWatermark", option("ON") + "".join(subs)) + paper("PageZQdmPaperSize", "Letter") +
            paper("PageZQdmOutputPaperSize", "Letter") + feature("PageZQdmPaperOrientation", option(orientation)))
    return ('<?xml version="1.0" encoding="UTF-8"?><psf:PrintTicket '
            'xmlns:psf="http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework" '
            'xmlns:psk="http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords" '
            'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema" '
            'xmlns:zqdm="%s" version="1">%s</psf:PrintTicket>' % (ZQDM, body)).encode()


# --- the run from the font --------------------------------------------------------------------

def em_size(points):
    return (points * 96 + 36) // 72


def run_of(text, points):
    """Glyph ids, one cluster per character, and the extent at the em size, as the text runs give."""
    cmap = font.getBestCmap()
    upem = font["head"].unitsPerEm
    ascent, descent = font["hhea"].ascent, font["hhea"].descent
    names = [cmap[ord(c)] for c in text]
    scale = em_size(points) / upem
    width = sum(font["hmtx"][n][0] for n in names) * scale
    lines = ["glyphs " + " ".join(str(font.getGlyphID(n)) for n in names),
             "clusters " + " ".join("1 1" for _ in text),
             "extent %r %r" % (width, (ascent - descent) * scale), "offset 0 0",
             "extent-above-descent %r %r" % (width, ascent * scale), "offset-above-descent 0 0", "simulated 0"]
    return "\n".join(lines) + "\n", (width, (ascent - descent) * scale)


# --- the package ------------------------------------------------------------------------------

def reparse(data, what):
    p = xml.parsers.expat.ParserCreate()
    try:
        p.Parse(data, True)
    except xml.parsers.expat.ExpatError as e:
        fail("%s does not re-parse: %s" % (what, e))


def package(path, canvas, dictionary, dictionary_part):
    page = ('<FixedPage xmlns="%s" Width="%d" Height="%d" xml:lang="en-US">' % (XPS, PAGE_W, PAGE_H)).encode()
    page += canvas + b"</FixedPage>"
    types = ('<?xml version="1.0" encoding="utf-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/'
             'content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.'
             'relationships+xml"/><Default Extension="ttf" ContentType="application/vnd.ms-opentype"/>'
             '<Override PartName="/FixedDocumentSequence.fdseq" ContentType="application/vnd.ms-package.xps-'
             'fixeddocumentsequence+xml"/><Override PartName="/Documents/1/FixedDocument.fdoc" ContentType="'
             'application/vnd.ms-package.xps-fixeddocument+xml"/><Override PartName="/Documents/1/Pages/1.fpage" '
             'ContentType="application/vnd.ms-package.xps-fixedpage+xml"/><Override PartName="/%s" ContentType="'
             'application/vnd.ms-package.xps-resourcedictionary+xml"/></Types>' % dictionary_part)
    root_rels = ('<?xml version="1.0" encoding="utf-8"?><Relationships xmlns="%s"><Relationship Type="http://'
                 'schemas.microsoft.com/xps/2005/06/fixedrepresentation" Target="/FixedDocumentSequence.fdseq" '
                 'Id="R0"/></Relationships>' % REL)
    page_rels = ('<?xml version="1.0" encoding="utf-8"?><Relationships xmlns="%s">'
                 '<Relationship Type="http://schemas.microsoft.com/xps/2005/06/required-resource" Target="%s" Id="R1"/>'
                 '<Relationship Type="http://schemas.microsoft.com/xps/2005/06/required-resource" Target="/%s" Id="R2"/>'
                 '</Relationships>' % (REL, FONT_PART, dictionary_part))
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", types)
        z.writestr("_rels/.rels", root_rels)
        z.writestr("FixedDocumentSequence.fdseq", '<FixedDocumentSequence xmlns="%s"><DocumentReference '
                   'Source="/Documents/1/FixedDocument.fdoc"/></FixedDocumentSequence>' % XPS)
        z.writestr("Documents/1/FixedDocument.fdoc", '<FixedDocument xmlns="%s"><PageContent '
                   'Source="/Documents/1/Pages/1.fpage"/></FixedDocument>' % XPS)
        z.writestr("Documents/1/Pages/1.fpage", page)
        z.writestr("Documents/1/Pages/_rels/1.fpage.rels", page_rels)
        z.writestr(dictionary_part, dictionary)
        z.writestr(FONT_PART.lstrip("/"), open(FONT, "rb").read())


def render(tool, path, folder):
    out = os.path.join(folder, tool)
    if tool == "xpstopng":
        cmd, png = ["xpstopng", "-r", "96", path, out], out + "-1.png"
    else:
        cmd, png = ["mutool", "draw", "-q", "-r", "96", "-o", out + "-%d.png", path], out + "-1.png"
    r = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=120)
    if r.returncode != 0 or not os.path.exists(png):
        fail("%s cannot render %s: %s" % (tool, path, r.stderr.decode(errors="replace")[-300:]))
        return None
    (w, h, channels), data = check_package.png_pixels(png)
    if (w, h) != (PAGE_W, PAGE_H):
        fail("%s renders %s at %dx%d" % (tool, path, w, h))
        return None
    ink = []
    for y in range(h):
        row = y * w * channels
        for x in range(w):
            p = data[row + x * channels:row + x * channels + 3]
            if min(p) < 235:
                ink.append((x, y, tuple(p)))
    return ink


# --- expectations -----------------------------------------------------------------------------

def origin(px, py):
    """The ticket's origin on the Letter page with one-inch margins."""
    left, top, width, height = 96.0, 96.0, 624.0, 864.0
    return left + (px / 100 + 1) * width * 0.5, top + (-py / 100 + 1) * height * 0.5


def centroid(ink):
    n = len(ink)
    return sum(p[0] for p in ink) / n, sum(p[1] for p in ink) / n


def rising_angle(ink):
    """The angle (degrees, counter-clockwise) of the pixels' long axis, in -90..90."""
    cx, cy = centroid(ink)
    sxx = sum((x - cx) ** 2 for x, _, _ in ink)
    syy = sum((y - cy) ** 2 for _, y, _ in ink)
    sxy = sum((x - cx) * (y - cy) for x, y, _ in ink)
    return -math.degrees(0.5 * math.atan2(2 * sxy, sxx - syy))


def markup_for(work, name, ticket_bytes, run_text):
    ticket_path, run_path = os.path.join(work, name + ".ticket.xml"), os.path.join(work, name + ".run.txt")
    page_path, dictionary_path = os.path.join(work, name + ".page.xml"), os.path.join(work, name + ".dict.xml")
    open(ticket_path, "wb").write(ticket_bytes)
    open(run_path, "w").write(run_text)
    r = subprocess.run([TOOL, ticket_path, run_path, FONT_PART, page_path, dictionary_path],
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    if r.returncode != 0:
        fail("%s: watermark_markup fails: %s %s" % (name, r.stdout.decode(), r.stderr.decode()))
        return None
    canvas, dictionary = open(page_path, "rb").read(), open(dictionary_path, "rb").read()
    reparse(canvas, name + " page markup")
    reparse(dictionary, name + " dictionary markup")
    if dictionary.startswith(b"<?xml"):
        fail("%s: the dictionary part starts with an XML declaration" % name)
    xps = os.path.join(work, name + ".xps")
    package(xps, canvas, dictionary, r.stdout.decode().strip())
    return xps


def check_case(work, name, tools, check, text="HOH", size=24, **settings):
    run_text, extent = run_of(text, size)
    xps = markup_for(work, name, ticket(text, size, **settings), run_text)
    if not xps:
        return
    for tool in tools:
        ink = render(tool, xps, work)
        if ink is None:
            continue
        if not ink:
            fail("%s: %s draws no watermark" % (name, tool))
            continue
        message = check(ink, extent)
        if message:
            fail("%s (%s): %s" % (name, tool, message))
        else:
            print("ok %s (%s)" % (name, tool))


BOTH = ("xpstopng", "mutool")


def at_origin(px, py):
    def check(ink, _):
        ox, oy = origin(px, py)
        cx, cy = centroid(ink)
        if math.hypot(cx - ox, cy - oy) > 4:
            return "centroid (%.1f, %.1f), origin (%.1f, %.1f)" % (cx, cy, ox, oy)
    return check


def coloured(expected):
    def check(ink, _):
        colour, _ = Counter(p[2] for p in ink).most_common(1)[0]
        if max(abs(a - b) for a, b in zip(colour, expected)) > 4:
            return "colour %s, expected %s" % (colour, expected)
    return check


def rising(angle):
    def check(ink, _):
        got = rising_angle(ink)
        difference = (got - angle + 90) % 180 - 90
        if abs(difference) > 3:
            return "long axis at %.1f degrees, expected %d" % (got, angle)
    return check


def inside_square_frame(points, px=0, py=0):
    """Every pixel within the frame's box (the enlarged extent, centred on the origin, plus the
    stroke), and the frame's top edge drawn."""
    def check(ink, extent):
        ox, oy = origin(px, py)
        w, h = extent[0] * 1.5, extent[1] * 1.5
        w = max(w, h)
        reach = points * 0.16 / 2 + 1.5
        left, right, top, bottom = ox - w / 2 - reach, ox + w / 2 + reach, oy - h / 2 - reach, oy + h / 2 + reach
        outside = [p for p in ink if not (left <= p[0] <= right and top <= p[1] <= bottom)]
        if outside:
            return "%d pixels outside the frame box, first %s" % (len(outside), outside[0][:2])
        edge = {p[0] for p in ink if abs(p[1] - (oy - h / 2)) <= reach}
        if len(edge) < 0.9 * w:
            return "the frame's top edge is missing (%d of %d columns)" % (len(edge), int(w))
    return check


def inside_circle_frame(points):
    """Every pixel within the frame's ellipse (a circle when the text is higher than wide), and the
    ring drawn at its left, right and top."""
    def check(ink, extent):
        ox, oy = origin(0, 0)
        rx, ry = max(extent[0], extent[1]) * 1.5 / 2, extent[1] * 1.5 / 2
        reach = points * 0.16 / 2 + 1.5
        outside = [p for p in ink if ((p[0] - ox) / (rx + reach)) ** 2 + ((p[1] - oy) / (ry + reach)) ** 2 > 1]
        if outside:
            return "%d pixels outside the frame's ellipse, first %s" % (len(outside), outside[0][:2])
        spots = {(round(ox - rx), round(oy)), (round(ox + rx), round(oy)), (round(ox), round(oy - ry))}
        near = [s for s in spots if any(abs(p[0] - s[0]) <= 2 and abs(p[1] - s[1]) <= 2 for p in ink)]
        if len(near) != len(spots):
            return "the ring is missing at %s" % sorted(spots - set(near))
    return check


def tiled(px, py):
    """Tiles of the cell (text box grown by 16) from the phase of the ticket's position: each tile
    wholly on the page shows text, and no pixel lies outside every tile's text box."""
    def check(ink, extent):
        w, h = extent
        w = max(w, h)
        bw, bh = w + 32, h + 32
        cx, cy = origin(0, 0)
        fx, fy = px / 100, -py / 100
        sx = math.fmod(cx + bw * 1.5 + fx * bw, bw)
        sy = math.fmod(cy + bh * 1.5 + fy * bh, bh)
        sx, sy = sx - bw if sx > 0 else sx, sy - bh if sy > 0 else sy
        boxes = {}
        for x, y, _ in ink:
            c, r = math.floor((x - sx) / bw), math.floor((y - sy) / bh)
            lx, ly = x - (sx + c * bw) - 16, y - (sy + r * bh) - 16
            if not (-2 <= lx <= w + 2 and -2 <= ly <= h + 2):
                return "pixel (%d, %d) outside the tiles' text boxes" % (x, y)
            boxes[(c, r)] = boxes.get((c, r), 0) + 1
        columns, rows = math.ceil((PAGE_W - sx) / bw), math.ceil((PAGE_H - sy) / bh)
        for r in range(rows):
            for c in range(columns):
                x0, y0 = sx + c * bw + 16, sy + r * bh + 16
                if x0 >= 0 and y0 >= 0 and x0 + w <= PAGE_W and y0 + h <= PAGE_H and boxes.get((c, r), 0) < 50:
                    return "tile (%d, %d) shows no text" % (c, r)
    return check


def main():
    with tempfile.TemporaryDirectory() as work:
        for px, py in ((0, 0), (60, -40), (-100, 100)):
            check_case(work, "origin_%d_%d" % (px, py), BOTH, at_origin(px, py), px=px, py=py)
        check_case(work, "opacity", BOTH, coloured((102, 179, 255)), size=36, colour=(0, 128, 255), transparency=40)
        check_case(work, "density", BOTH, coloured((102, 102, 102)), size=36, density=60)
        for angle in (0, 30, 90):
            check_case(work, "angle_%d" % angle, BOTH, rising(angle), text="HOHOHOHOH", angle=angle)
        check_case(work, "angle_30_at_origin", BOTH, at_origin(40, 20), text="HOHOHOHOH", angle=30, px=40, py=20)
        check_case(work, "square_frame", BOTH, inside_square_frame(30), size=30, frame="Square")
        check_case(work, "square_frame_tall", BOTH, inside_square_frame(30), text="I", size=30, frame="Square")
        check_case(work, "circle_frame", ("mutool",), inside_circle_frame(30), size=30, frame="Circle")
        check_case(work, "circle_frame_tall", ("mutool",), inside_circle_frame(30), text="I", size=30, frame="Circle")
        check_case(work, "repeat", BOTH, tiled(0, 0), repeat=True)
        check_case(work, "repeat_shifted", BOTH, tiled(30, -70), repeat=True, px=30, py=-70)
    if failures:
        print("%d failure(s)" % len(failures))
        sys.exit(1)
    print("watermark_render: all cases rendered as the tickets ask")


if __name__ == "__main__":
    main()
