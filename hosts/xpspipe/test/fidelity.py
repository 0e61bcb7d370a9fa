#!/usr/bin/env python3
"""Package fidelity: a package with what the pipeline does not interpret goes through xpspipe
with no filter and comes out with nothing lost.

  fidelity.py BIN_DIR

The fixture (written here with zipfile) has PageContent size hints, other PageContent
attributes in a namespace its FixedDocument declares, LinkTargets, a DocumentReference
attribute, core properties, a signature origin with its signature, discard control, a document
structure part, story fragments, an external hyperlink relationship and one relationship whose
target the package does not hold (left out, with a warning). check_package.py then compares the
output with the input (structure, relationships, carried bytes, renders).
"""
import os
import subprocess
import sys
import tempfile
import zipfile
from xml.sax.saxutils import quoteattr

XPS = "http://schemas.microsoft.com/xps/2005/06"
RELS = "http://schemas.openxmlformats.org/package/2006/relationships"
PKG = RELS + "/"
TYPES = [
    ("Default", "rels", "application/vnd.openxmlformats-package.relationships+xml"),
    ("Default", "fdseq", "application/vnd.ms-package.xps-fixeddocumentsequence+xml"),
    ("Default", "fdoc", "application/vnd.ms-package.xps-fixeddocument+xml"),
    ("Default", "fpage", "application/vnd.ms-package.xps-fixedpage+xml"),
    ("Default", "xml", "application/vnd.ms-printing.printticket+xml"),
    ("Default", "png", "image/png"),
    ("Override", "/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml"),
    ("Override", "/DiscardControl.xml", "application/vnd.ms-package.xps-discard-control+xml"),
    ("Override", "/_xmlsignatures/origin.psdsor", "application/vnd.openxmlformats-package.digital-signature-origin"),
    ("Override", "/_xmlsignatures/1.psdsxs", "application/vnd.openxmlformats-package.digital-signature-xmlsignature+xml"),
    ("Override", "/Documents/1/Structure/DocStructure.struct", "application/vnd.ms-package.xps-documentstructure+xml"),
    ("Override", "/Documents/1/Structure/Fragments/1.frag", "application/vnd.ms-package.xps-storyfragments+xml"),
]


def rels(*entries):
    body = "".join('<Relationship Id="%s" Type="%s" Target=%s%s/>' %
                   (i, t, quoteattr(g), ' TargetMode="External"' if ext else "") for i, t, g, ext in entries)
    return '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="%s">%s</Relationships>' % (RELS, body)


def page(width, height, colour):
    return ('<FixedPage xmlns="%s" Width="%d" Height="%d" xml:lang="und">'
            '<Path Data="M 10,10 L 200,10 200,200 Z" Fill="%s"/></FixedPage>' % (XPS, width, height, colour))


def fixture(path):
    types = "".join('<%s %s="%s" ContentType="%s"/>' % (kind, "Extension" if kind == "Default" else "PartName", n, t)
                    for kind, n, t in TYPES)
    items = {
        "[Content_Types].xml": '<?xml version="1.0" encoding="UTF-8"?><Types xmlns='
                               '"http://schemas.openxmlformats.org/package/2006/content-types">%s</Types>' % types,
        "_rels/.rels": rels(
            ("rStart", XPS + "/fixedrepresentation", "/FixedDocumentSequence.fdseq", False),
            ("rCore", PKG + "metadata/core-properties", "docProps/core.xml", False),
            ("rSig", PKG + "digital-signature/origin", "/_xmlsignatures/origin.psdsor", False),
            ("rDiscard", XPS + "/discard-control", "/DiscardControl.xml", False),
            ("rGone", PKG + "metadata/core-properties", "/docProps/gone.xml", False)),
        "docProps/core.xml": '<?xml version="1.0" encoding="UTF-8"?><cp:coreProperties xmlns:cp='
                             '"http://schemas.openxmlformats.org/package/2006/metadata/core-properties" '
                             'xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:title>Fidelity &amp; more'
                             '</dc:title><dc:creator>fixture</dc:creator></cp:coreProperties>',
        "_xmlsignatures/origin.psdsor": "",
        "_xmlsignatures/_rels/origin.psdsor.rels": rels(
            ("s1", PKG + "digital-signature/signature", "1.psdsxs", False)),
        "_xmlsignatures/1.psdsxs": '<Signature xmlns="http://www.w3.org/2000/09/xmldsig#" Id="fixture"/>',
        "DiscardControl.xml": '<DiscardControl xmlns="%s/discard-control"/>' % XPS,
        "FixedDocumentSequence.fdseq": '<FixedDocumentSequence xmlns="%s" xmlns:f="urn:fixture">'
                                       '<DocumentReference Source="Documents/1/FixedDocument.fdoc" f:note="one"/>'
                                       '</FixedDocumentSequence>' % XPS,
        "Documents/1/FixedDocument.fdoc":
            '<FixedDocument xmlns="%s" xmlns:f="urn:fixture">'
            '<PageContent Source="Pages/1.fpage" Width="816" Height="1056" f:hint="a &amp; &quot;b&quot;">'
            '<PageContent.LinkTargets><LinkTarget Name="Intro"/><LinkTarget Name="Part2"/>'
            '</PageContent.LinkTargets></PageContent>'
            '<PageContent Source="/Documents/1/Pages/2.fpage" Height="400"/></FixedDocument>' % XPS,
        "Documents/1/_rels/FixedDocument.fdoc.rels": rels(
            ("d0", XPS + "/printticket", "/Metadata/Doc_PT.xml", False),
            ("d1", XPS + "/documentstructure", "Structure/DocStructure.struct", False)),
        "Documents/1/Structure/DocStructure.struct":
            '<DocumentStructure xmlns="%s/documentstructure"><DocumentStructure.Outline>'
            '<DocumentOutline><OutlineEntry OutlineLevel="1" OutlineTarget="../FixedDocument.fdoc#Intro" '
            'Description="Intro"/></DocumentOutline></DocumentStructure.Outline></DocumentStructure>' % XPS,
        "Documents/1/Structure/Fragments/1.frag": '<StoryFragments xmlns="%s/documentstructure"/>' % XPS,
        "Metadata/Doc_PT.xml": '<psf:PrintTicket xmlns:psf="http://schemas.microsoft.com/windows/2003/08/'
                               'printing/printschemaframework" version="1"/>',
        "Documents/1/Pages/1.fpage": page(816, 1056, "#FF0000"),
        "Documents/1/Pages/_rels/1.fpage.rels": rels(
            ("p0", XPS + "/storyfragments", "../Structure/Fragments/1.frag", False),
            ("p1", PKG + "hyperlink", "https://example.invalid/a?b=1&c=2", True)),
        "Documents/1/Pages/2.fpage": page(300, 400, "#0000FF"),
    }
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in items.items():
            z.writestr(name, text)


def main():
    bin_dir = sys.argv[1]
    here = os.path.dirname(os.path.abspath(__file__))
    with tempfile.TemporaryDirectory() as work:
        src, out = os.path.join(work, "fidelity.xps"), os.path.join(work, "out.xps")
        fixture(src)
        r = subprocess.run([os.path.join(bin_dir, "xpspipe"), src, out], stderr=subprocess.PIPE, timeout=120)
        err = r.stderr.decode(errors="replace")
        if r.returncode != 0:
            sys.exit("fidelity: xpspipe failed: " + err)
        warnings = [l for l in err.splitlines() if l.startswith("xpspipe: warning:")]
        if len(warnings) != 1 or "/docProps/gone.xml" not in warnings[0]:
            sys.exit("fidelity: expected one warning for the missing target, got: " + err)
        r = subprocess.run([sys.executable, os.path.join(here, "check_package.py"), out,
                            "--same-structure-as", src, "--same-as", src])
        if r.returncode != 0:
            sys.exit(1)
        with zipfile.ZipFile(out) as z:
            types = z.read("[Content_Types].xml").decode()
        if "core-properties+xml" not in types or "digital-signature-origin" not in types:
            sys.exit("fidelity: carried parts lost their content types: " + types)
    print("fidelity: the fixture comes through with nothing lost")


if __name__ == "__main__":
    main()
