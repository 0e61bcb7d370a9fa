#!/usr/bin/env python3
"""Print tickets for the filters' tests, samples and benchmark, and packages that carry them.

  print_tickets.py ticket [KEYWORD ...] [-o TICKET.xml]
  print_tickets.py attach IN.xps OUT.xps [--job TICKET.xml] [--document N=TICKET.xml ...]
                   [--page N=TICKET.xml ...] [--page-papers] [--dpi 600|1200]

ticket: a job ticket carries the input and output paper (eight numbers each and a device name),
the orientation and whatever the keywords add; with --sparse only the keywords' features are
written, as a page ticket that changes a few settings. Papers are given by name and sized at 600
or 1200 dpi with margins in dots. The result goes to standard output or to -o.

attach: a copy of the package whose FixedDocumentSequence, FixedDocuments (numbered from 1) and
FixedPages (numbered from 1 over the whole job) carry the given tickets, typed as print tickets
and named /Metadata/Job_PT.xml, /Metadata/Document_N_PT.xml and /Metadata/Page_N_PT.xml (each
replacing a ticket the part had; every other part and relationship stays as it was). With
--page-papers every page's ticket also holds the page's own paper record (PageZQdmPaperSize with
its eight properties, and PageZQdmPaperOrientation) from the FixedPage's size at the given dpi,
so that pages of mixed sizes get their own geometry.

Keywords of ticket (each once unless said):
  --paper NAME --output-paper NAME|UsePaperSize|PaperSizeTwice --half-paper NAME --quarter-paper NAME
  --size W,H (0.01 mm, for a paper of another name) --dpi 600|1200 --margin DOTS
  --margin-y DOTS (the top and bottom margin, when it differs from the left and right one)
  --device-name QNAME|none (of the input paper; the output paper's follows its name)
  --orientation Portrait|Landscape --no-output-paper --no-orientation --no-resolution
  --nup TYPE [--nup-order ORDER] [--nup-border Frame|Line] [--poster-line] [--nup-booklet BINDING]
  --no-nup (PageZQdmNin1 OFF)
  --duplex Simplex|Duplex|Booklet|BookletNoreduction [--booklet-binding SIDE]
  --binding OPTION --binding-for-filter OPTION
  --input-tray TRAY[=QNAME] --output-tray TRAY --media TYPE --rotate180 --no-rotate180 (OFF) --adhesive-bind
  --front-cover MODE,TRAY[=QNAME] --back-cover MODE,TRAY[=QNAME]
  --bind-shift FRONT[,BACK] [--bind-shift-mode Auto|Parallel] --image-shift FH,FV,BH,BV
  --scaling PERCENT --chapter LIST --per-page LIST,MODE[,TAB] (repeatable)
  --combination TYPE --full-bleed ON|OFF --capability NAME=VALUE (repeatable)
  --job-duplex KEYWORD --document-duplex KEYWORD --page-orientation KEYWORD (public features)
  --private-prefix PREFIX (the private namespace's prefix, zqdm by default) --no-psk
  --zq-insert OPTION (a zq:PageFilterInsertPageType as another filter left it)
  --comment TEXT (a comment after the XML declaration)
  --print-with-black OPTION [--black-target TARGET] [--black-capability VALUE]
  --watermark ON|OFF with --wm-text TEXT --wm-font NAME --wm-size POINTS --wm-position X,Y
    --wm-angle DEGREES --wm-style Regular|Bold|Italic|BoldItalic --wm-first-page-only --wm-repeat
    --wm-colour Custom:R,G,B|OPTION:R,G,B --wm-density OPTION:PERCENT (used without --wm-colour)
    --wm-transparent PERCENT --wm-frame Square|Circle
"""
import argparse
import os
import re
import sys
import zipfile
from xml.sax.saxutils import escape, quoteattr

PSF = "http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework"
PSK = "http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords"
XSI = "http://www.w3.org/2001/XMLSchema-instance"
XSD = "http://www.w3.org/2001/XMLSchema"
# The private namespaces' scheme and host, as the platform layer's setting gives them.
HOST = os.environ.get("VLDR_PRINTSCHEMA_HOST", "http://schemas.veldraneworks.com")
ZQDM = HOST + "/windows/printing/printschema/Devmode"
ZQ = HOST + "/windows/printing/printschema/Caldera"

# Paper name -> (width, height in 0.01 mm, device name or None).
PAPERS = {
    "A3": (29700, 42000, "psk:ISOA3"),
    "A4": (21000, 29700, "psk:ISOA4"),
    "A5": (14800, 21000, "psk:ISOA5"),
    "A6": (10500, 14800, "psk:ISOA6"),
    "B4": (25700, 36400, "psk:JISB4"),
    "B5": (18200, 25700, "psk:JISB5"),
    "Letter": (21590, 27940, "psk:NorthAmericaLetter"),
    "Legal": (21590, 35560, "psk:NorthAmericaLegal"),
    "FBA4TAB": (22300, 29700, None),
    "FBLETTERTAB": (22860, 27940, None),
}


class Ticket:
    def __init__(self, private="zqdm", keywords=True, comment=None):
        self.comment = comment
        self.p = private
        self.keywords = keywords
        self.body = []

    def feature(self, name, option, inner="", option_body=""):
        """option None writes an Option without a name (a value holder); "" writes none."""
        if option is None:
            opt = '<psf:Option>%s</psf:Option>' % option_body
        else:
            opt = '<psf:Option name=%s>%s</psf:Option>' % (quoteattr(option), option_body) if option else ""
        return '<psf:Feature name=%s>%s%s</psf:Feature>' % (quoteattr(name), opt, inner)

    def private(self, name, option, inner="", option_body=""):
        return self.feature("%s:%s" % (self.p, name), "%s:%s" % (self.p, option) if option else "", inner, option_body)

    def value(self, text, kind="integer"):
        return '<psf:Value xsi:type="xsd:%s">%s</psf:Value>' % (kind, escape(str(text)))

    def scored(self, name, text, kind="integer"):
        return '<psf:ScoredProperty name=%s>%s</psf:ScoredProperty>' % (quoteattr(name), self.value(text, kind))

    def ref(self, name, text, kind="integer"):
        """A private feature whose Option carries the Ref value."""
        return '<psf:Feature name="%s:%s"><psf:Option>%s</psf:Option></psf:Feature>' % (
            self.p, name, self.scored("%s:Ref" % self.p, text, kind))

    def device(self, qname):
        if qname and not self.keywords and qname.startswith("psk:"):
            qname = "zq:" + qname[4:]  # a ticket without the keywords namespace names devices privately
        return self.scored("%s:ZQDevicePrintTicketName" % self.p, qname, "QName") if qname else ""

    def paper(self, feature, name, size, dpi, margin, device, margin_y=None):
        w, h = size
        wd, hd = round(w / 2540 * dpi), round(h / 2540 * dpi)
        my = margin if margin_y is None else margin_y
        numbers = [("Width", w), ("Height", h), ("WidthDot", wd), ("HeightDot", hd),
                   ("PrintableWidthDot", wd - 2 * margin), ("PrintableHeightDot", hd - 2 * my),
                   ("MarginDotX", margin), ("MarginDotY", my)]
        body = "".join(self.scored("%s:%s%s" % (self.p, feature, s), n) for s, n in numbers) + self.device(device)
        return self.private(feature, name, option_body=body)

    def text(self):
        decl = [("psf", PSF)] + ([("psk", PSK)] if self.keywords else []) + [("xsi", XSI), ("xsd", XSD), (self.p, ZQDM), ("zq", ZQ)]
        attrs = " ".join('xmlns:%s="%s"' % d for d in decl)
        comment = "<!-- %s -->\n" % self.comment.replace("--", "- -") if self.comment else ""
        return '<?xml version="1.0" encoding="UTF-8"?>\n%s<psf:PrintTicket %s version="1">\n%s\n</psf:PrintTicket>\n' % (
            comment, attrs, "\n".join(self.body))


def paper_size(name, size):
    if size:
        w, h = (int(v) for v in size.split(","))
        return (w, h), None
    if name not in PAPERS:
        raise SystemExit("print_tickets: paper %s needs --size" % name)
    w, h, device = PAPERS[name]
    return (w, h), device


def tray(t, feature, text):
    option, _, device = text.partition("=")
    return t.private(feature, option, option_body=t.device(device))


def build(args):
    t = Ticket(args.private_prefix, not args.no_psk, args.comment)
    dpi, margin = args.dpi, args.margin if args.margin is not None else 100 * args.dpi // 600
    b = t.body
    if not args.sparse:
        size, device = paper_size(args.paper, args.size)
        if args.device_name:
            device = None if args.device_name == "none" else args.device_name
        b.append(t.paper("PageZQdmPaperSize", args.paper, size, dpi, margin, device, args.margin_y))
        out = args.output_paper or args.paper
        if args.no_output_paper:
            pass
        elif out in ("UsePaperSize", "PaperSizeTwice"):
            b.append(t.private("PageZQdmOutputPaperSize", out))
        else:
            osize, odevice = (size, device) if out == args.paper else paper_size(out, None)
            b.append(t.paper("PageZQdmOutputPaperSize", out, osize, dpi, margin, odevice, args.margin_y))
        if not args.no_orientation:
            b.append(t.private("PageZQdmPaperOrientation", args.orientation))
        if not args.no_resolution:
            b.append(t.private("JobZQdmPrintQualityResolutionForFilter", "%ddpi" % dpi))
    elif args.orientation_given:
        b.append(t.private("PageZQdmPaperOrientation", args.orientation))
    for feature, name in (("PageZQdmOutputHalfPaperSize", args.half_paper), ("PageZQdmOutputQuarterPaperSize", args.quarter_paper)):
        if name:
            size, device = paper_size(name, None)
            b.append(t.paper(feature, name, size, dpi, margin, device))
    if args.no_nup:
        b.append(t.private("PageZQdmNin1", "OFF"))
    if args.nup:
        inner = t.private("PageZQdmNin1Type", args.nup)
        if args.nup_order:
            inner += t.private("PageZQdmNin1OrderType", args.nup_order)
        if args.nup_border:
            inner += t.private("PageZQdmNin1Border", "ON", t.private("PageZQdmNin1BorderType", args.nup_border))
        if args.poster_line:
            inner += t.private("PageZQdmNin1PosterMarginLine", "ON")
        if args.nup_booklet:
            inner += t.private("PageZQdmBookletBindingType", args.nup_booklet)
        b.append(t.private("PageZQdmNin1", "ON", inner))
    if args.duplex:
        inner = t.private("PageZQdmBookletBindingType", args.booklet_binding) if args.booklet_binding else ""
        b.append(t.private("PageZQdmDuplexType", args.duplex, inner))
    for feature, option in (("PageZQdmBinding", args.binding), ("PageZQdmBindingForFilter", args.binding_for_filter),
                            ("PageZQdmOutputTray", args.output_tray), ("PageZQdmMediaType", args.media),
                            ("JobZQdmCombinationType", args.combination), ("PageZQdmFullBleed", args.full_bleed)):
        if option:
            b.append(t.private(feature, option))
    if args.combination:
        b.append(t.private("JobZQdmCombination", "ON"))
    if args.no_rotate180:
        b.append(t.private("PageZQdmRotate180", "OFF"))
    if args.rotate180:
        b.append(t.private("PageZQdmRotate180", "ON"))
    if args.adhesive_bind:
        b.append(t.private("PageZQdmAdhesiveBind", "ON"))
    if args.input_tray:
        b.append(tray(t, "PageZQdmInputTray", args.input_tray))
    for which, cover in (("Front", args.front_cover), ("Back", args.back_cover)):
        if cover:
            mode, _, tray_text = cover.partition(",")
            f = "JobZQdm%sCover" % which
            b.append(t.private(f, "ON", t.private(f + "Mode", mode) + tray(t, f + "Tray", tray_text)))
    if args.bind_shift:
        lengths = args.bind_shift.split(",")
        inner = t.private("PageZQdmBindShiftMode", args.bind_shift_mode)
        inner += t.private("PageZQdmBindShiftLengthSame", "ON" if len(lengths) == 1 else "OFF")
        b.append(t.private("PageZQdmBindShift", "ON", inner))
        b.append(t.ref("PageZQdmBindShiftLengthFront", lengths[0]))
        if len(lengths) > 1:
            b.append(t.ref("PageZQdmBindShiftLengthBack", lengths[1]))
    if args.image_shift:
        b.append(t.private("PageZQdmImageShift", "ON"))
        for name, v in zip(("FrontHorizontal", "FrontVertical", "BackHorizontal", "BackVertical"), args.image_shift.split(",")):
            b.append(t.ref("PageZQdmImageShiftLength" + name, v))
    if args.scaling is not None:
        b.append(t.private("PageZQdmScaling", "Manual", option_body=t.scored("%s:Ref" % t.p, args.scaling)))
    if args.chapter:
        b.append(t.private("JobZQdmChapter", "ON"))
        b.append(t.ref("JobZQdmChapterText", args.chapter, "string"))
    if args.per_page:
        inner = ""
        for n, element in enumerate(args.per_page, 1):
            pages, mode, *tab = element.split(",")
            e = "JobZQdmPerPageSettingListElement%d" % n
            sub = t.private(e + "Mode", mode) + (t.private(e + "Tab", tab[0]) if tab else "")
            inner += t.private(e, "ON", sub)
            b.append(t.ref(e + "PageNumberText", pages, "string"))
        b.append(t.private("JobZQdmPerPageSetting", "ON", inner))
    for cap in args.capability:
        name, _, value = cap.partition("=")
        b.append('<psf:Property name="%s:%s">%s</psf:Property>' % (t.p, name, t.value(value, "string")))
    for feature, option in (("JobDuplexAllDocumentsContiguously", args.job_duplex), ("DocumentDuplex", args.document_duplex),
                            ("PageOrientation", args.page_orientation)):
        if option:
            b.append(t.feature("psk:" + feature, "psk:" + option))
    if args.zq_insert:
        b.append(t.feature("zq:PageFilterInsertPageType", "zq:" + args.zq_insert))
    if args.print_with_black:
        sub = t.private("JobZQdmPrintWithBlackTargetForFilter", args.black_target) if args.black_target else ""
        b.append(t.private("JobZQdmPrintWithBlackForFilter", args.print_with_black, sub))
        if args.black_capability:
            b.append('<psf:Property name="%s:ZQdmPrintWithBlack">%s</psf:Property>' % (t.p, t.value(args.black_capability, "string")))
    if args.watermark:
        b.append(watermark(t, args))
    return t.text()


def watermark(t, args):
    """PageZQdmWatermark with its nested settings; every setting is written (defaults: centred,
    upright, 48-point grey "DRAFT" in DejaVu Sans at density 50, opaque, no frame, Regular)."""
    def ref(name, value, kind="integer"):
        return t.feature("%s:%s" % (t.p, name), None, option_body=t.scored("%s:Ref" % t.p, value, kind))
    def switch(name, on):
        return t.private(name, "ON" if on else "OFF")
    x, y = (int(v) for v in args.wm_position.split(","))
    inner = ref("PageZQdmWatermarkPositionX", x) + ref("PageZQdmWatermarkPositionY", y)
    inner += ref("PageZQdmWatermarkAngle", args.wm_angle)
    inner += ref("PageZQdmWatermarkText", args.wm_text, "string")
    inner += ref("PageZQdmWatermarkTextFontSizePoint", args.wm_size)
    inner += switch("PageZQdmWatermarkFirstPageOnly", args.wm_first_page_only)
    inner += switch("PageZQdmWatermarkRepeat", args.wm_repeat)
    if args.wm_colour:
        option, _, rgb = args.wm_colour.partition(":")
        suffix = "Custom" if option == "Custom" else ""
        body = "".join(t.scored("%s:PageZQdmWatermarkTextFontColor%s%s" % (t.p, c, suffix), v)
                       for c, v in zip("RGB", rgb.split(",")))
        inner += t.private("PageZQdmWatermarkTextFontColor", option, option_body=body)
    else:
        option, _, percent = args.wm_density.partition(":")
        prop = "PageZQdmWatermarkTextFontDensityPercent" + ("Custom" if option == "Custom" else "")
        inner += t.private("PageZQdmWatermarkTextFontDensity", option, option_body=t.scored("%s:%s" % (t.p, prop), percent))
    inner += switch("PageZQdmWatermarkTransparent", args.wm_transparent is not None)
    inner += ref("PageZQdmWatermarkTransparentPercent", args.wm_transparent or 0)
    if args.wm_frame:
        inner += t.private("PageZQdmWatermarkTextFontBox", "ON", t.private("PageZQdmWatermarkTextFontBoxType", args.wm_frame))
    else:
        inner += switch("PageZQdmWatermarkTextFontBox", False)
    inner += t.private("PageZQdmWatermarkTextFontStyle", args.wm_style)
    inner += t.feature("%s:PageZQdmWatermarkTextFontName" % t.p, None,
                       option_body=t.scored("%s:PageZQdmWatermarkTextFontNameText" % t.p, args.wm_font, "string"))
    return t.private("PageZQdmWatermark", args.watermark, inner)


def parser():
    p = argparse.ArgumentParser(description="layout print tickets from keywords")
    p.add_argument("-o", "--out")
    p.add_argument("--sparse", action="store_true")
    p.add_argument("--paper", default="A4")
    p.add_argument("--output-paper")
    p.add_argument("--half-paper")
    p.add_argument("--quarter-paper")
    p.add_argument("--size")
    p.add_argument("--dpi", type=int, choices=(600, 1200), default=600)
    p.add_argument("--margin", type=int)
    p.add_argument("--margin-y", type=int)
    p.add_argument("--device-name")
    p.add_argument("--orientation", default="Portrait")
    for name in ("nup", "nup-order", "nup-border", "nup-booklet", "duplex", "booklet-binding", "binding",
                 "binding-for-filter", "input-tray", "output-tray", "media", "front-cover", "back-cover",
                 "bind-shift", "image-shift", "chapter", "combination", "full-bleed", "job-duplex",
                 "document-duplex", "page-orientation", "zq-insert"):
        p.add_argument("--" + name)
    p.add_argument("--bind-shift-mode", default="Auto")
    p.add_argument("--scaling", type=int)
    p.add_argument("--per-page", action="append", default=[])
    p.add_argument("--capability", action="append", default=[])
    p.add_argument("--poster-line", action="store_true")
    p.add_argument("--rotate180", action="store_true")
    p.add_argument("--no-rotate180", action="store_true")
    p.add_argument("--no-nup", action="store_true")
    p.add_argument("--adhesive-bind", action="store_true")
    p.add_argument("--comment")
    p.add_argument("--private-prefix", default="zqdm")
    p.add_argument("--no-psk", action="store_true")
    for flag in ("no-output-paper", "no-orientation", "no-resolution", "wm-first-page-only", "wm-repeat"):
        p.add_argument("--" + flag, action="store_true")
    for name in ("print-with-black", "black-target", "black-capability", "watermark", "wm-colour", "wm-frame"):
        p.add_argument("--" + name)
    p.add_argument("--wm-text", default="DRAFT")
    p.add_argument("--wm-font", default="DejaVu Sans")
    p.add_argument("--wm-size", type=int, default=48)
    p.add_argument("--wm-position", default="0,0")
    p.add_argument("--wm-angle", type=int, default=0)
    p.add_argument("--wm-style", default="Regular")
    p.add_argument("--wm-density", default="Standard:50")
    p.add_argument("--wm-transparent", type=int)
    return p


def make(argv):
    """The ticket text of a keyword list (for the other scripts)."""
    args = parser().parse_args(argv)
    args.orientation_given = "--orientation" in argv
    return build(args)


# --- tickets on a package's parts ---------------------------------------------------------------

REL_DOC = "http://schemas.microsoft.com/xps/2005/06/fixedrepresentation"
REL_TICKET = "http://schemas.microsoft.com/xps/2005/06/printticket"
TICKET_TYPE = "application/vnd.ms-printing.printticket+xml"
RELS_NS = "http://schemas.openxmlformats.org/package/2006/relationships"


def read_part(archive, name):
    """A part's bytes, also when it is stored as interleaved pieces; None when absent."""
    names = archive.namelist()
    if name in names:
        return archive.read(name)
    pieces = sorted((n for n in names if n.startswith(name + "/[")),
                    key=lambda n: int(re.findall(r"\[(\d+)\]", n)[0]))
    return b"".join(archive.read(n) for n in pieces) if pieces else None


def part_of(entry):
    """The part an entry belongs to: its name, or the name before an interleaved piece."""
    return re.sub(r"/\[\d+\](\.last)?\.piece$", "", entry)


def resolve(base, ref):
    """A reference resolved against the part holding it, without the leading "/"."""
    if ref.startswith("/"):
        path = ref[1:]
    else:
        path = base.rpartition("/")[0] + "/" + ref if "/" in base else ref
    out = []
    for seg in path.split("/"):
        if seg == "..":
            if out:
                out.pop()
        elif seg and seg != ".":
            out.append(seg)
    return "/".join(out)


def rels_name(part):
    folder, _, leaf = part.rpartition("/")
    return (folder + "/" if folder else "") + "_rels/" + leaf + ".rels"


def attribute(tag, name):
    m = re.search(r'\b%s\s*=\s*"([^"]*)"' % name, tag)
    return m.group(1) if m else None


def job_parts(archive):
    """The sequence, its documents and their pages (item names without "/")."""
    root = read_part(archive, "_rels/.rels").decode("utf-8")
    sequence = None
    for rel in re.findall(r"<Relationship\b[^>]*>", root):
        if REL_DOC in rel:
            sequence = resolve("", attribute(rel, "Target"))
    if not sequence:
        raise SystemExit("print_tickets: %s has no fixed representation" % archive.filename)
    documents = []
    markup = read_part(archive, sequence).decode("utf-8")
    for ref in re.findall(r"<DocumentReference\b[^>]*>", markup):
        document = resolve(sequence, attribute(ref, "Source"))
        pages = [resolve(document, attribute(p, "Source"))
                 for p in re.findall(r"<PageContent\b[^>]*>", read_part(archive, document).decode("utf-8"))]
        documents.append((document, pages))
    return sequence, documents


def page_paper(markup, dpi, private="zqdm"):
    """The paper record and orientation of a FixedPage's own size."""
    tag = re.search(r"<(\w+:)?FixedPage\b[^>]*>", markup).group(0)
    width, height = float(attribute(tag, "Width")), float(attribute(tag, "Height"))
    t = Ticket(private)
    # The paper is recorded upright (short side as its width); the orientation turns it.
    short, long_ = sorted((width, height))
    size = (round(short / 96 * 2540), round(long_ / 96 * 2540))
    body = t.paper("PageZQdmPaperSize", "Page", size, dpi, 100 * dpi // 600, None)
    return body + t.private("PageZQdmPaperOrientation", "Landscape" if width > height else "Portrait")


def with_features(ticket, features):
    """The ticket text with more features before its end tag."""
    if not features:
        return ticket
    m = re.search(r"</(\w+:)?PrintTicket>\s*$", ticket)
    return ticket[:m.start()] + features + ticket[m.start():]


def empty_ticket():
    return Ticket().text()


def attach(source, target, job=None, documents=None, pages=None, page_papers=False, dpi=600):
    """Writes the copy (see the module's text); documents and pages map numbers to ticket texts."""
    documents, pages = documents or {}, pages or {}
    with zipfile.ZipFile(source) as archive:
        sequence, docs = job_parts(archive)
        tickets = {}  # part -> (ticket part name, text)
        if job is not None:
            tickets[sequence] = ("Metadata/Job_PT.xml", job)
        number = 0
        for d, (document, page_list) in enumerate(docs, 1):
            if d in documents:
                tickets[document] = ("Metadata/Document_%d_PT.xml" % d, documents[d])
            for page in page_list:
                number += 1
                text = pages.get(number)
                if page_papers:
                    paper = page_paper(read_part(archive, page).decode("utf-8"), dpi)
                    text = with_features(text if text is not None else empty_ticket(), paper)
                if text is not None:
                    tickets[page] = ("Metadata/Page_%d_PT.xml" % number, text)
        replaced = {"[Content_Types].xml"}
        written = {}
        for part, (name, text) in tickets.items():
            rels = read_part(archive, rels_name(part))
            kept = [r for r in re.findall(r"<Relationship\b[^>]*>", rels.decode("utf-8")) if REL_TICKET not in r] if rels else []
            kept.append('<Relationship Type="%s" Target="/%s" Id="RTicket"/>' % (REL_TICKET, name))
            written[rels_name(part)] = ('<?xml version="1.0" encoding="utf-8"?><Relationships xmlns="%s">%s</Relationships>'
                                        % (RELS_NS, "".join(kept))).encode()
            written[name] = text.encode() if isinstance(text, str) else text
        replaced |= set(written)
        types = read_part(archive, "[Content_Types].xml").decode("utf-8")
        for _, (name, _) in tickets.items():
            types = re.sub(r'<Override PartName="/%s"[^>]*/>' % re.escape(name), "", types, flags=re.I)
            types = types.replace("</Types>", '<Override PartName="/%s" ContentType="%s"/></Types>' % (name, TICKET_TYPE))
        with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as out:
            for info in archive.infolist():
                if part_of(info.filename) not in replaced:
                    out.writestr(info, archive.read(info.filename))
            out.writestr("[Content_Types].xml", types)
            for name, data in written.items():
                out.writestr(name, data)


def numbered(values):
    out = {}
    for v in values:
        n, _, path = v.partition("=")
        out[int(n)] = open(path, encoding="utf-8").read()
    return out


def main():
    argv = sys.argv[1:]
    if argv[:1] == ["attach"]:
        p = argparse.ArgumentParser(prog="print_tickets.py attach")
        p.add_argument("source")
        p.add_argument("target")
        p.add_argument("--job")
        p.add_argument("--document", action="append", default=[])
        p.add_argument("--page", action="append", default=[])
        p.add_argument("--page-papers", action="store_true")
        p.add_argument("--dpi", type=int, choices=(600, 1200), default=600)
        a = p.parse_args(argv[1:])
        job = open(a.job, encoding="utf-8").read() if a.job else None
        attach(a.source, a.target, job, numbered(a.document), numbered(a.page), a.page_papers, a.dpi)
        return
    if argv[:1] == ["ticket"]:
        argv = argv[1:]
    args = parser().parse_args(argv)
    args.orientation_given = "--orientation" in argv
    text = build(args)
    if args.out:
        with open(args.out, "w", encoding="utf-8") as f:
            f.write(text)
    else:
        sys.stdout.write(text)


if __name__ == "__main__":
    main()
