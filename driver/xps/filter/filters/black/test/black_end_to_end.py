#!/usr/bin/env python3
"""VLDRXBLK.DLL in the pipeline stand-in, end to end, checked with outside parties.

  black_end_to_end.py BIN_DIR SOURCE_DIR

Packages come from Ghostscript's xpswrite (PostScript programs written here) and from small
packages written here where a case needs what xpswrite never writes (Glyphs text, remote
resource dictionaries, colour profiles). Each gets the job ticket of a case (print_tickets.py attach),
goes through xpspipe with the filter, and is rendered with libgxps's xpstopng and MuPDF's
mutool: what changed must be achromatic, white must stay white, images must stay as they were,
and with target Text the graphics must render pixel-identical to the input.
"""
import os
import re
import subprocess
import sys
import tempfile
import zipfile

BIN, SOURCE = sys.argv[1], sys.argv[2]
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(SOURCE, "hosts", "xpspipe", "test"))
import check_package  # noqa: E402  (the host's outside-party checks: XML re-parse, renders, PNG decoding)
import xps_package  # noqa: E402  (packages written item by item)

DLL = os.path.join(BIN, "VLDRXBLK.DLL")
TICKETS = os.path.join(SOURCE, "samples", "tickets")
TICKETS_TOOL = os.path.join(SOURCE, "driver", "xps", "filter", "filters", "print_tickets.py")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
RGB_PROFILE = "/usr/share/color/icc/ghostscript/default_rgb.icc"
ZQDM = "http://schemas.veldraneworks.com/windows/printing/printschema/Devmode"
failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message)


def ticket(option="ON", target="Text", capability="Driver"):
    sub = ('<psf:Feature name="zqdm:JobZQdmPrintWithBlackTargetForFilter"><psf:Option name="zqdm:%s"/>'
           '</psf:Feature>' % target) if target else ""
    feature = ('<psf:Feature name="zqdm:JobZQdmPrintWithBlackForFilter"><psf:Option name="zqdm:%s"/>%s'
               '</psf:Feature>' % (option, sub)) if option else ""
    prop = ('<psf:Property name="zqdm:ZQdmPrintWithBlack"><psf:Value xsi:type="xsd:string">%s</psf:Value>'
            '</psf:Property>' % capability) if capability is not None else ""
    return ('<?xml version="1.0" encoding="UTF-8"?><psf:PrintTicket '
            'xmlns:psf="http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework" '
            'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema" '
            'xmlns:zqdm="%s" version="1">%s%s</psf:PrintTicket>' % (ZQDM, feature, prop)).encode()


def run(work, package, job_ticket, name, user_ticket=None):
    """The package with the job ticket through the filter; the output's path."""
    with_ticket = os.path.join(work, name + ".in.xps")
    if job_ticket is not None:
        path = os.path.join(work, name + ".ticket.xml")
        open(path, "wb").write(job_ticket)
        subprocess.run([sys.executable, TICKETS_TOOL, "attach", package, with_ticket, "--job", path], check=True)
    else:
        with_ticket = package
    out = os.path.join(work, name + ".out.xps")
    cmd = [os.path.join(BIN, "xpspipe")]
    if user_ticket is not None:
        path = os.path.join(work, name + ".user.xml")
        open(path, "wb").write(user_ticket)
        cmd += ["--ticket", path]
    r = subprocess.run(cmd + ["--filter", DLL, with_ticket, out], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if r.returncode != 0:
        fail("%s: xpspipe failed: %s" % (name, r.stdout.decode(errors="replace")[-400:]))
        return with_ticket, None
    check_package.check_xml(out)
    return with_ticket, out


# --- packages written here ----------------------------------------------------------------------

png, TYPES, REL_RESOURCE, rels, write_package = (xps_package.png, xps_package.TYPES, xps_package.REL_RESOURCE,
                                               xps_package.rels, xps_package.write_package)


def page(body, resources=""):
    return ('<FixedPage xmlns="http://schemas.microsoft.com/xps/2005/06" '
            'xmlns:x="http://schemas.microsoft.com/xps/2005/06/resourcedictionary-key" Width="816" Height="1056" '
            'xml:lang="en">%s%s</FixedPage>' % (resources, body))


def glyphs(x, y, fill, text):
    return ('<Glyphs Fill="%s" FontUri="/Resources/Fonts/DejaVuSans.ttf" FontRenderingEmSize="40" OriginX="%d" '
            'OriginY="%d" UnicodeString="%s"/>' % (fill, x, y, text))


def rect(x, y, w, h, fill):
    return '<Path Fill="%s" Data="M %d,%d L %d,%d %d,%d %d,%d Z"/>' % (fill, x, y, x + w, y, x + w, y + h, x, y + h)


PICTURE = png(16, 16, lambda x, y: (x * 16, y * 16, 200))


# --- rendered checks --------------------------------------------------------------------------

def renders(package, folder, tag):
    """{tool: [(shape, pixels)]} of every page."""
    return {tool: [check_package.png_pixels(p) for p in check_package.render(tool, package, folder, tool + tag)]
            for tool in ("xpstopng", "mutool")}


def rgb(shape, data, x, y):
    w, h, n = shape
    i = (y * w + x) * n
    return data[i:i + 3]


def achromatic(p, tolerance=8):
    return max(p) - min(p) <= tolerance


def compare(name, before, after, region=None):
    """Pixel statistics of every page: (changed, changed and chromatic, colour kept as it was,
    white lost, changed inside region). region: (x0, y0, x1, y1) as fractions of the page."""
    stats = []
    for (sa, da), (sb, db) in zip(before, after):
        if sa != sb:
            fail("%s: page sizes differ" % name)
            continue
        w, h, _ = sa
        changed = chromatic_changed = chromatic_left = white_lost = in_region = 0
        for y in range(h):
            for x in range(w):
                a, b = rgb(sa, da, x, y), rgb(sb, db, x, y)
                if a == b:
                    if not achromatic(b):
                        chromatic_left += 1
                    continue
                changed += 1
                if not achromatic(b):
                    chromatic_changed += 1
                if a == b"\xff\xff\xff":
                    white_lost += 1
                if region and region[0] * w <= x < region[2] * w and region[1] * h <= y < region[3] * h:
                    in_region += 1
        stats.append((changed, chromatic_changed, chromatic_left, white_lost, in_region))
    return stats


BOTH = ("xpstopng", "mutool")
# libgxps draws neither xpswrite's ColorConvertedBitmap images nor an image that a remote
# dictionary names relatively: there only MuPDF shows whether the image survived.
MUPDF = ("mutool",)


def check_recoloured(name, inp, out, work, expect_change=True, untouched_region=None, keeps_colour=()):
    """Every renderer: what changed is achromatic and was not white; a region that must render
    identically does; the renderers in keeps_colour still draw colour as it was (the images)."""
    before, after = renders(inp, work, "-%s-in" % name), renders(out, work, "-%s-out" % name)
    for tool in before:
        if len(before[tool]) != len(after[tool]):
            fail("%s/%s: page count changed" % (name, tool))
            continue
        stats = compare(name, before[tool], after[tool], untouched_region)
        for n, (changed, chromatic_changed, chromatic_left, white_lost, in_region) in enumerate(stats):
            where = "%s/%s page %d" % (name, tool, n + 1)
            if chromatic_changed:
                fail("%s: %d changed pixels are not achromatic" % (where, chromatic_changed))
            if white_lost:
                fail("%s: %d white pixels lost their white" % (where, white_lost))
            if in_region:
                fail("%s: %d pixels changed where only graphics are" % (where, in_region))
        if expect_change and not any(s[0] for s in stats):
            fail("%s/%s: nothing was recoloured" % (name, tool))
        if expect_change is False and any(s[0] for s in stats):
            fail("%s/%s: the pages changed" % (name, tool))
        if tool in keeps_colour and not any(s[2] for s in stats):
            fail("%s/%s: the image's colour is gone" % (name, tool))


def page_markup(package, n=1):
    with zipfile.ZipFile(package) as z:
        return z.read("Documents/1/Pages/%d.fpage" % n).decode("utf-8")


# --- the cases ------------------------------------------------------------------------------

def settings_table(work):
    """Which tickets switch the filter on, and for what: seen in the page markup."""
    package = os.path.join(work, "settings.xps")
    write_package(package, [(page(glyphs(40, 100, "#FF0000", "Red") + rect(400, 50, 100, 100, "#00FF00")),
                             ["/Resources/Fonts/DejaVuSans.ttf"])],
                  {"/Resources/Fonts/DejaVuSans.ttf": open(FONT, "rb").read()})
    black, red, green = 'Fill="#FF000000"', 'Fill="#FF0000"', 'Fill="#00FF00"'
    rows = [
        ("ON Text", ticket("ON", "Text"), None, (black, green)),
        ("ON TextAndGraphics", ticket("ON", "TextAndGraphics"), None, (black, black)),
        ("ON All", ticket("ON", "All"), None, (red, green)),
        ("device prints black", ticket("ON", "TextAndGraphics", "Printer"), None, (red, green)),
        ("capability absent", ticket("ON", "TextAndGraphics", None), None, (black, black)),
        ("capability Driver", ticket("ON", "Text", "Driver"), None, (black, green)),
        ("lower-case on", ticket("on", "TextAndGraphics"), None, (red, green)),
        ("target missing", ticket("ON", None), None, (red, green)),
        ("unknown target", ticket("ON", "Graphics"), None, (red, green)),
        ("feature absent", ticket(None, None), None, (red, green)),
        ("only in the user's ticket", None, ticket("ON", "TextAndGraphics"), (red, green)),
    ]
    for name, job, user, (glyph_fill, path_fill) in rows:
        _, out = run(work, package, job, "settings-" + re.sub(r"\W", "_", name), user)
        if not out:
            continue
        markup = page_markup(out)
        glyph = re.search(r"<Glyphs [^>]*", markup).group(0)
        path = re.search(r"<Path [^>]*", markup).group(0)
        if glyph_fill not in glyph or path_fill not in path:
            fail("settings '%s': Glyphs %s, Path %s" % (name, glyph, path))


def ghostscript_packages(work):
    """xpswrite packages: colour vector art, a white rectangle on colour, a colour image, text."""
    image = "".join("%02x%02x%02x" % (x * 32, y * 32, 160) for y in range(8) for x in range(8))
    program = """%%!PS
<< /PageSize [612 792] >> setpagedevice
1 0 0 setrgbcolor 72 500 200 150 rectfill
1 1 1 setrgbcolor 110 540 120 70 rectfill
0 0.6 0 setrgbcolor 320 500 200 150 rectfill
0 0 1 setrgbcolor 6 setlinewidth newpath 72 420 moveto 520 470 lineto stroke
/Helvetica findfont 30 scalefont setfont 0.8 0.2 0.6 setrgbcolor 320 320 moveto (Colour text) show
gsave 72 80 translate 200 200 scale 8 8 8 [8 0 0 -8 0 8] <%s> false 3 colorimage grestore
showpage
1 0.5 0 setrgbcolor 100 100 400 400 rectfill showpage
""" % image
    ps = os.path.join(work, "colours.ps")
    open(ps, "w").write(program)
    package = os.path.join(work, "colours.xps")
    subprocess.run(["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=xpswrite", "-o", package, ps], check=True)
    inp, out = run(work, package, ticket("ON", "TextAndGraphics"), "gs-graphics")
    if out:
        check_recoloured("gs-graphics", inp, out, work, keeps_colour=MUPDF)
    # xpswrite writes no Glyphs: with target Text every page renders as it was.
    inp, out = run(work, package, ticket("ON", "Text"), "gs-text")
    if out:
        check_package.check_same(out, inp)
    samples = os.path.join(BIN, "..", "samples", "documents")
    for stem in ("text", "vector", "image", "pages"):
        sample = os.path.join(samples, stem + ".xps")
        if not os.path.exists(sample):
            continue
        inp, out = run(work, sample, ticket("ON", "TextAndGraphics"), "sample-" + stem)
        if out:
            check_recoloured("sample-" + stem, inp, out, work, expect_change=None)


def text_only(work):
    """Glyphs text in colour beside colour graphics: with target Text the text turns black and the
    graphics on the right half render pixel-identical."""
    package = os.path.join(work, "glyphs.xps")
    body = (glyphs(40, 120, "#FF0000", "Red text") + glyphs(40, 220, "sc#1,0,0.8,0", "Green text") +
            rect(450, 60, 300, 200, "#0000FF") + rect(500, 100, 100, 80, "#FFFFFF") +
            '<Path Data="M 450,400 L 750,400 750,700 450,700 Z"><Path.Fill><ImageBrush ImageSource="/Resources/Images/pic.png" '
            'Viewbox="0,0,16,16" ViewboxUnits="Absolute" Viewport="450,400,300,300" ViewportUnits="Absolute"/></Path.Fill></Path>')
    write_package(package, [(page(body), ["/Resources/Fonts/DejaVuSans.ttf", "/Resources/Images/pic.png"])],
                  {"/Resources/Fonts/DejaVuSans.ttf": open(FONT, "rb").read(), "/Resources/Images/pic.png": PICTURE})
    inp, out = run(work, package, ticket("ON", "Text"), "glyphs-text")
    if out:
        check_recoloured("glyphs-text", inp, out, work, untouched_region=(0.5, 0, 1, 1), keeps_colour=BOTH)
    inp, out = run(work, package, ticket("ON", "TextAndGraphics"), "glyphs-all")
    if out:
        check_recoloured("glyphs-all", inp, out, work, keeps_colour=BOTH)
    inp, out = run(work, package, ticket("ON", "All"), "glyphs-target-all")
    if out:
        check_package.check_same(out, inp)


def shared_dictionary(work):
    """Two pages share a dictionary in a folder of its own, whose image is referenced relatively;
    its replacement is one part, attached to both pages, and its image still renders."""
    dictionary = ('<ResourceDictionary xmlns="http://schemas.microsoft.com/xps/2005/06" '
                  'xmlns:x="http://schemas.microsoft.com/xps/2005/06/resourcedictionary-key">'
                  '<SolidColorBrush x:Key="red" Color="#FF0000"/><SolidColorBrush x:Key="white" Color="#FFFFFF"/>'
                  '<ImageBrush x:Key="pic" ImageSource="../Images/pic.png" Viewbox="0,0,16,16" ViewboxUnits="Absolute" '
                  'Viewport="0,400,300,300" ViewportUnits="Absolute"/></ResourceDictionary>')
    resources = ('<FixedPage.Resources><ResourceDictionary Source="../Resources/Dicts/brushes.dict"/>'
                 '</FixedPage.Resources>')
    body = (rect(40, 40, 300, 200, "{StaticResource red}") + rect(80, 80, 100, 100, "{StaticResource white}") +
            '<Path Fill="{StaticResource pic}" Data="M 0,400 L 300,400 300,700 0,700 Z"/>' +
            '<Canvas FixedPage.NavigateUri="http://example.invalid/?a=1&amp;b=2">%s</Canvas>' % rect(400, 40, 50, 50, "#00FF00"))
    needs = ["/Documents/1/Resources/Dicts/brushes.dict", "/Documents/1/Resources/Images/pic.png"]
    package = os.path.join(work, "shared.xps")
    write_package(package, [(page(body, resources), needs), (page(body, resources), needs)],
                  {needs[0]: dictionary, needs[1]: PICTURE})
    inp, out = run(work, package, ticket("ON", "TextAndGraphics"), "shared")
    if not out:
        return
    with zipfile.ZipFile(out) as z:
        names = z.namelist()
        new = [n for n in names if re.search(r"ZQBlack_RD_.*\.xml$", n)]
        if len(new) != 1 or not new[0].startswith("Documents/1/Resources/Dicts/"):
            fail("shared: replacement dictionaries %s" % new)
            return
        replacement = z.read(new[0]).decode("utf-8")
        if 'Color="#FF000000"' not in replacement or 'Color="#FFFFFF"' not in replacement:
            fail("shared: the replacement is not recoloured: %s" % replacement)
        for n in (1, 2):
            page_rels = z.read("Documents/1/Pages/_rels/%d.fpage.rels" % n).decode("utf-8")
            if "/" + new[0] not in page_rels or "brushes.dict" in page_rels:
                fail("shared: page %d resources %s" % (n, page_rels))
            if 'Source="/%s"' % new[0] not in page_markup(out, n):
                fail("shared: page %d does not name the replacement" % n)
    check_recoloured("shared", inp, out, work, keeps_colour=MUPDF)


def profiles(work):
    """ContextColor with an RGB profile from the package: white stays, red becomes black."""
    body = (rect(40, 40, 100, 100, "ContextColor ../../../Resources/rgb.icc 1,1,1,1") +
            rect(200, 40, 100, 100, "ContextColor ../../../Resources/rgb.icc 0.004,1,0,0") +
            rect(400, 40, 100, 100, "ContextColor /Resources/missing.icc 1,1,0,0"))
    package = os.path.join(work, "profiles.xps")
    write_package(package, [(page(body), ["/Resources/rgb.icc"])], {"/Resources/rgb.icc": open(RGB_PROFILE, "rb").read()})
    _, out = run(work, package, ticket("ON", "TextAndGraphics"), "profiles")
    if not out:
        return
    fills = re.findall(r'Fill="([^"]*)"', page_markup(out))
    expected = ["ContextColor ../../../Resources/rgb.icc 1,1,1,1",
                "ContextColor ../../../Resources/rgb.icc 0.004,0.000000,0.000000,0.000000",
                "ContextColor /Resources/missing.icc 1,1,0,0"]
    if fills != expected:
        fail("profiles: %s" % fills)


def main():
    for tool in ("gs", "xpstopng", "mutool"):
        if subprocess.run(["which", tool], stdout=subprocess.DEVNULL).returncode != 0:
            print("black_end_to_end: %s is missing (run tools/setup.sh)" % tool)
            return 1
    with tempfile.TemporaryDirectory() as work:
        for case in (settings_table, ghostscript_packages, text_only, shared_dictionary, profiles):
            case(work)
    if failures:
        print("%d failure(s)" % len(failures))
        return 1
    print("black_end_to_end: every case passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
