#!/usr/bin/env python3
"""Checks the tickets that layout_ticket_dump writes against outside parties.

  layout_ticket_check.py BIN_DIR

Source tickets come from print_tickets.py: the usual prefixes, the private namespace bound to
ns0001, a ticket without the keywords namespace, and one that already holds
zq:PageFilterInsertPageType. For each, the sheet ticket with every writer's bit and the rewritten
job ticket must be well-formed for xmllint, hold each written feature once (xmllint --xpath),
have every qualified name resolve to a declared namespace when expat reads it (feature, option
and property names, xsi:type and QName values), use only public Print Schema keywords in the
keywords namespace, and each written feature, canonicalised by python's ElementTree, must equal
its golden fragment.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from xml.parsers import expat

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", ".."))
import print_tickets  # noqa: E402  (the filters' shared ticket helper)

PSK = print_tickets.PSK
ZQ, ZQDM = print_tickets.ZQ, print_tickets.ZQDM
XSI = print_tickets.XSI

# The public keywords the writers may use in the keywords namespace.
PUBLIC_KEYWORDS = {
    "PageOrientation", "Landscape", "Portrait", "PageMediaSize", "MediaSizeWidth", "MediaSizeHeight",
    "PageMediaSizeMediaSizeWidth", "PageMediaSizeMediaSizeHeight", "CustomMediaSize", "ISOA3", "ISOA4", "ISOA5",
    "ISOA6", "JISB4", "JISB5", "NorthAmericaLetter", "NorthAmericaLegal", "PageMediaType", "Plain", "Label",
    "Transparency", "PageInputBin", "AutoSelect", "Manual", "PageOutputBin", "PageForceFrontSide", "ForceFrontSide",
    "None", "JobDuplexAllDocumentsContiguously", "DocumentDuplex", "OneSided", "TwoSidedShortEdge", "TwoSidedLongEdge",
}

SHEET_BITS = 0x1 | 0x4 | 0x2 | 0x8 | 0x10 | 0x20 | 0x40 | 0x400
ONE_SIDED_BITS = 0x80

# Golden fragments by the feature's local name, in canonical form (XML Schema instance declared
# where it is used); {p} is the private namespace's prefix, {k} the keywords', {d} the one of the
# source papers' device names.
OUTPUT_PAPER = ('<psf:Feature name="{p}:PageZQdmOutputPaperSize"><psf:Option name="{p}:A4">' + "".join(
    '<psf:ScoredProperty name="{p}:PageZQdmOutputPaperSize%s"><psf:Value xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:type="xsd:integer">%d</psf:Value>'
    '</psf:ScoredProperty>' % (s, n) for s, n in (("Width", 21000), ("Height", 29700), ("WidthDot", 4961),
                                                  ("HeightDot", 7016), ("PrintableWidthDot", 4761),
                                                  ("PrintableHeightDot", 6816), ("MarginDotX", 100), ("MarginDotY", 100))) +
                '<psf:ScoredProperty name="{p}:ZQDevicePrintTicketName"><psf:Value xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:type="xsd:QName">{d}:ISOA4</psf:Value>'
                '</psf:ScoredProperty></psf:Option></psf:Feature>')
SHEET_GOLDEN = {
    "PageForceFrontSide": '<psf:Feature name="{k}:PageForceFrontSide"><psf:Option name="{k}:ForceFrontSide"></psf:Option></psf:Feature>',
    "PageOrientation": '<psf:Feature name="{k}:PageOrientation"><psf:Option name="{k}:Portrait"></psf:Option></psf:Feature>',
    "PageZQdmPaperOrientation": '<psf:Feature name="{p}:PageZQdmPaperOrientation"><psf:Option name="{p}:Portrait"></psf:Option></psf:Feature>',
    "PageMediaSize": ('<psf:Feature name="{k}:PageMediaSize"><psf:Option name="{d}:ISOA4">'
                      '<psf:ScoredProperty name="{k}:MediaSizeWidth"><psf:Value xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:type="xsd:integer">210000</psf:Value></psf:ScoredProperty>'
                      '<psf:ScoredProperty name="{k}:MediaSizeHeight"><psf:Value xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:type="xsd:integer">297000</psf:Value></psf:ScoredProperty>'
                      '</psf:Option></psf:Feature>'),
    "PageMediaType": '<psf:Feature name="{k}:PageMediaType"><psf:Option name="{k}:Plain"></psf:Option></psf:Feature>',
    "PageInputBin": '<psf:Feature name="{k}:PageInputBin"><psf:Option name="zq:TRAY2"></psf:Option></psf:Feature>',
    "PageOutputBin": '<psf:Feature name="{k}:PageOutputBin"><psf:Option name="zq:SUB"></psf:Option></psf:Feature>',
    "PageFilterInsertPageType": '<psf:Feature name="zq:PageFilterInsertPageType"><psf:Option name="zq:BlankPage"></psf:Option></psf:Feature>',
    "PageZQdmOutputPaperSize": OUTPUT_PAPER,
}
ONE_SIDED_GOLDEN = {
    "PageDuplex": '<psf:Feature name="zq:PageDuplex"><psf:Option name="zq:OneSided"></psf:Option></psf:Feature>',
    "PageZQdmDuplexType": '<psf:Feature name="{p}:PageZQdmDuplexType"><psf:Option name="{p}:Simplex"></psf:Option></psf:Feature>',
}
BOOKLET_GOLDEN = {
    "PageOrientation": '<psf:Feature name="{k}:PageOrientation"><psf:Option name="{k}:Landscape"></psf:Option></psf:Feature>',
    "JobDuplexAllDocumentsContiguously": ('<psf:Feature name="{k}:JobDuplexAllDocumentsContiguously">'
                                          '<psf:Option name="{k}:TwoSidedShortEdge"></psf:Option></psf:Feature>'),
    "DocumentDuplex": '<psf:Feature name="{k}:DocumentDuplex"><psf:Option name="{k}:TwoSidedShortEdge"></psf:Option></psf:Feature>',
}
CUSTOM_GOLDEN = {
    "PageMediaSize": ('<psf:Feature name="{k}:PageMediaSize"><psf:Option name="{k}:CustomMediaSize">'
                      '<psf:ScoredProperty name="{k}:MediaSizeWidth"><psf:ParameterRef name="{k}:PageMediaSizeMediaSizeWidth"></psf:ParameterRef></psf:ScoredProperty>'
                      '<psf:ScoredProperty name="{k}:MediaSizeHeight"><psf:ParameterRef name="{k}:PageMediaSizeMediaSizeHeight"></psf:ParameterRef></psf:ScoredProperty>'
                      '</psf:Option></psf:Feature>'),
    "PageMediaSizeMediaSizeWidth": ('<psf:ParameterInit name="{k}:PageMediaSizeMediaSizeWidth"><psf:Value xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:type="xsd:integer">100000</psf:Value>'
                                    '</psf:ParameterInit>'),
    "PageMediaSizeMediaSizeHeight": ('<psf:ParameterInit name="{k}:PageMediaSizeMediaSizeHeight"><psf:Value xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:type="xsd:integer">200000</psf:Value>'
                                     '</psf:ParameterInit>'),
}

FAILURES = []


def fail(message):
    FAILURES.append(message)
    print("FAIL: " + message)


def need(tool, package):
    if not shutil.which(tool):
        raise SystemExit("layout_ticket_check: %s is missing (Debian package %s)" % (tool, package))


def run(args):
    result = subprocess.run(args, capture_output=True, text=True, timeout=60)
    if result.returncode != 0:
        fail("%s exited %d: %s" % (" ".join(args), result.returncode, result.stderr.strip()))
    return result.stdout


def count_named(path, local, element="Feature"):
    expr = "count(//*[local-name()='%s'][substring-after(@name, ':')='%s'])" % (element, local)
    out = subprocess.run(["xmllint", "--xpath", expr, path], capture_output=True, text=True, timeout=60)
    return int(float(out.stdout.strip() or "0"))


def check_names(path):
    """Every qualified name resolves in its scope; keywords-namespace names are public keywords."""
    scopes = [{"xml": "http://www.w3.org/XML/1998/namespace"}]
    text = []

    def resolve(qname, where):
        prefix, colon, local = qname.partition(":")
        if not colon:
            fail("%s: %s %r has no prefix" % (path, where, qname))
            return
        uri = scopes[-1].get(prefix)
        if uri is None:
            fail("%s: %s %r uses the undeclared prefix %s" % (path, where, qname, prefix))
        elif uri == PSK and local not in PUBLIC_KEYWORDS:
            fail("%s: %s %r is no public keyword" % (path, where, qname))

    def start(name, attrs):
        # The parser reads names as they stand; declarations are followed here, element by element.
        scope = dict(scopes[-1])
        for key, value in attrs.items():
            if key == "xmlns" or key.startswith("xmlns:"):
                scope[key.partition(":")[2]] = value
        scopes.append(scope)
        resolve(name, "element")
        for key, value in attrs.items():
            if key.startswith("xmlns"):
                continue
            if ":" in key:
                resolve(key, "attribute")
            if key == "name":
                resolve(value, "name")
            if key.endswith(":type") and scope.get(key.partition(":")[0]) == XSI:
                resolve(value, "xsi:type")
        text.append(("QName" in attrs.get(next((k for k in attrs if k.endswith(":type")), ""), ""), []))

    def chars(data):
        if text:
            text[-1][1].append(data)

    def end(name):
        is_qname, parts = text.pop()
        if is_qname:
            resolve("".join(parts).strip(), "QName value")
        scopes.pop()

    parser = expat.ParserCreate()
    parser.StartElementHandler = start
    parser.EndElementHandler = end
    parser.CharacterDataHandler = chars
    with open(path, "rb") as f:
        parser.ParseFile(f)


def canonical_fragments(path):
    """The canonical form of each Feature and ParameterInit at the root, by local name."""
    with open(path, encoding="utf-8") as f:
        canonical = ET.canonicalize(f.read(), strip_text=True)
    fragments = {}
    for match in re.finditer(r'<psf:(Feature|ParameterInit) name="[^":]*:([^"]+)">', canonical):
        element, local = match.group(1), match.group(2)
        depth, at = 0, match.start()
        for tag in re.finditer(r"<(/?)psf:%s\b[^>]*>" % element, canonical[at:]):
            depth += -1 if tag.group(1) else 1
            if depth == 0:
                fragments.setdefault(local, []).append(canonical[at:at + tag.end()])
                break
    return fragments


def check_golden(path, golden, p, k, d):
    fragments = canonical_fragments(path)
    for local, expected in golden.items():
        element = "ParameterInit" if local.startswith("PageMediaSizeMediaSize") else "Feature"
        found = count_named(path, local, element)
        if found != 1:
            fail("%s: %s %s appears %d times" % (path, element, local, found))
        expected = expected.format(p=p, k=k, d=d)
        got = fragments.get(local, [None])[0]
        if got != expected:
            fail("%s: %s is\n  %s\nnot\n  %s" % (path, local, got, expected))


def check_outside(path):
    out = subprocess.run(["xmllint", "--noout", path], capture_output=True, text=True, timeout=60)
    if out.returncode != 0:
        fail("%s: xmllint: %s" % (path, out.stderr.strip()))
        return False
    check_names(path)
    return True


def main():
    need("xmllint", "libxml2-utils")
    dump = os.path.join(sys.argv[1], "layout_ticket_dump")
    work = tempfile.mkdtemp(prefix="layout-ticket-")
    usual = ["--media", "Plain", "--input-tray", "TRAY2", "--output-tray", "SubTray"]
    sources = [
        ("usual", usual, "zqdm", "psk", "psk"),
        ("ns0001", usual + ["--private-prefix", "ns0001"], "ns0001", "psk", "psk"),
        ("no-psk", usual + ["--no-psk"], "zqdm", "psk", "zq"),
        ("zq-insert", usual + ["--zq-insert", "CoverPage"], "zqdm", "psk", "psk"),
    ]
    for name, keywords, p, k, d in sources:
        source = os.path.join(work, name + ".xml")
        with open(source, "w", encoding="utf-8") as f:
            f.write(print_tickets.make(keywords))
        for bits, golden, tag in ((SHEET_BITS, SHEET_GOLDEN, "sheet"), (ONE_SIDED_BITS, ONE_SIDED_GOLDEN, "one-sided")):
            out = os.path.join(work, "%s.%s.xml" % (name, tag))
            run([dump, source, "--sheet", hex(bits), "--sheet-out", out])
            if os.path.exists(out) and check_outside(out):
                check_golden(out, golden, p, k, d)

    # Job rewrites: a booklet whose document duplex turns to the short edge, and a user paper.
    jobs = [
        ("booklet", ["--duplex", "Booklet", "--document-duplex", "TwoSidedLongEdge",
                     "--job-duplex", "TwoSidedLongEdge"], BOOKLET_GOLDEN),
        ("user-paper", ["--paper", "UserPaper1", "--size", "10000,20000", "--device-name", "zq:UserPaper1"], CUSTOM_GOLDEN),
    ]
    for name, keywords, golden in jobs:
        source = os.path.join(work, name + ".xml")
        with open(source, "w", encoding="utf-8") as f:
            f.write(print_tickets.make(keywords))
        out = os.path.join(work, name + ".job.xml")
        run([dump, source, "--job-out", out])
        if os.path.exists(out) and check_outside(out):
            check_golden(out, golden, "zqdm", "psk", "psk")

    if FAILURES:
        print("layout_ticket_check: %d failure(s); files in %s" % (len(FAILURES), work))
        return 1
    shutil.rmtree(work)
    print("layout_ticket_check: all tickets pass")
    return 0


if __name__ == "__main__":
    sys.exit(main())
