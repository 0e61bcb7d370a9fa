#!/usr/bin/env python3
"""Writes layout print tickets from keywords.

  layout_ticket.py [KEYWORD ...] [-o TICKET.xml]

A job ticket carries the input and output paper (eight numbers each and a device name), the
orientation and whatever the keywords add; with --sparse only the keywords' features are written,
as a page ticket that changes a few settings. Papers are given by name and sized at 600 or
1200 dpi with margins in dots. The result goes to standard output or to -o.

Keywords (each once unless said):
  --paper NAME --output-paper NAME|UsePaperSize|PaperSizeTwice --half-paper NAME --quarter-paper NAME
  --size W,H (0.01 mm, for a paper of another name) --dpi 600|1200 --margin DOTS
  --device-name QNAME|none (of the input paper; the output paper's follows its name)
  --orientation Portrait|Landscape
  --nup TYPE [--nup-order ORDER] [--nup-border Frame|Line] [--poster-line] [--nup-booklet BINDING]
  --duplex Simplex|Duplex|Booklet|BookletNoreduction [--booklet-binding SIDE]
  --binding OPTION --binding-for-filter OPTION
  --input-tray TRAY[=QNAME] --output-tray TRAY --media TYPE --rotate180 --adhesive-bind
  --front-cover MODE,TRAY[=QNAME] --back-cover MODE,TRAY[=QNAME]
  --bind-shift FRONT[,BACK] [--bind-shift-mode Auto|Parallel] --image-shift FH,FV,BH,BV
  --scaling PERCENT --chapter LIST --per-page LIST,MODE[,TAB] (repeatable)
  --combination TYPE --full-bleed ON|OFF --capability NAME=VALUE (repeatable)
  --job-duplex KEYWORD --document-duplex KEYWORD --page-orientation KEYWORD (public features)
  --private-prefix PREFIX (the private namespace's prefix, zqdm by default) --no-psk
  --zq-insert OPTION (a zq:PageFilterInsertPageType as another filter left it)
  --comment TEXT (a comment after the XML declaration)
"""
import argparse
import os
import sys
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

    def paper(self, feature, name, size, dpi, margin, device):
        w, h = size
        wd, hd = round(w / 2540 * dpi), round(h / 2540 * dpi)
        numbers = [("Width", w), ("Height", h), ("WidthDot", wd), ("HeightDot", hd),
                   ("PrintableWidthDot", wd - 2 * margin), ("PrintableHeightDot", hd - 2 * margin),
                   ("MarginDotX", margin), ("MarginDotY", margin)]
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
        raise SystemExit("layout_ticket: paper %s needs --size" % name)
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
        b.append(t.paper("PageZQdmPaperSize", args.paper, size, dpi, margin, device))
        out = args.output_paper or args.paper
        if out in ("UsePaperSize", "PaperSizeTwice"):
            b.append(t.private("PageZQdmOutputPaperSize", out))
        else:
            osize, odevice = (size, device) if out == args.paper else paper_size(out, None)
            b.append(t.paper("PageZQdmOutputPaperSize", out, osize, dpi, margin, odevice))
        b.append(t.private("PageZQdmPaperOrientation", args.orientation))
        b.append(t.private("JobZQdmPrintQualityResolutionForFilter", "%ddpi" % dpi))
    elif args.orientation_given:
        b.append(t.private("PageZQdmPaperOrientation", args.orientation))
    for feature, name in (("PageZQdmOutputHalfPaperSize", args.half_paper), ("PageZQdmOutputQuarterPaperSize", args.quarter_paper)):
        if name:
            size, device = paper_size(name, None)
            b.append(t.paper(feature, name, size, dpi, margin, device))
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
    return t.text()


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
    p.add_argument("--adhesive-bind", action="store_true")
    p.add_argument("--comment")
    p.add_argument("--private-prefix", default="zqdm")
    p.add_argument("--no-psk", action="store_true")
    return p


def make(argv):
    """The ticket text of a keyword list (for the other scripts)."""
    args = parser().parse_args(argv)
    args.orientation_given = "--orientation" in argv
    return build(args)


def main():
    argv = sys.argv[1:]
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
