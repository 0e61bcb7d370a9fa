#!/usr/bin/env python3
"""Writes the fuzz seeds' inputs: a two-page package, and the same with page 1 stored as
interleaved pieces. The seeds themselves are these packages after a run through xpspipe (the
pipeline's own writer), and the pieces package as written here:

  make_seeds.py plain.xps pieces.xps
  xpspipe plain.xps seeds/two-pages.xps
  cp pieces.xps seeds/two-pages-in-pieces.xps
  xpspipe --printer rewrite --filter XPSTESTF.DLL={5A1D3C40-7E2B-4F11-8C6A-219F0B3D4417} plain.xps seeds/two-pages-rewritten.xps

and the package-fidelity fixture (LinkTargets, attributes, carried relationships) after a run:

  python3 -c "import fidelity; fidelity.fixture('fidelity-in.xps')"   # in hosts/xpspipe/test
  xpspipe fidelity-in.xps seeds/fidelity.xps
"""
import zipfile, sys
page1 = '<FixedPage xmlns="http://schemas.microsoft.com/xps/2005/06" Width="816" Height="1056" xml:lang="und"><Path Data="M 10,10 L 100,10 100,100 Z" Fill="#FF0000"/><Glyphs FontUri="/R/F.ttf" UnicodeString="A&amp;B" OriginX="1" OriginY="2" FontRenderingEmSize="9"/></FixedPage>'
items = [
 ("[Content_Types].xml", '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="fdseq" ContentType="application/vnd.ms-package.xps-fixeddocumentsequence+xml"/><Default Extension="fdoc" ContentType="application/vnd.ms-package.xps-fixeddocument+xml"/><Default Extension="fpage" ContentType="application/vnd.ms-package.xps-fixedpage+xml"/><Default Extension="xml" ContentType="application/vnd.ms-printing.printticket+xml"/><Default Extension="ttf" ContentType="application/vnd.ms-opentype"/></Types>'),
 ("_rels/.rels", '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="R0" Type="http://schemas.microsoft.com/xps/2005/06/fixedrepresentation" Target="/S.fdseq"/></Relationships>'),
 ("S.fdseq", '<FixedDocumentSequence xmlns="http://schemas.microsoft.com/xps/2005/06"><DocumentReference Source="D/D.fdoc"/></FixedDocumentSequence>'),
 ("D/D.fdoc", '<FixedDocument xmlns="http://schemas.microsoft.com/xps/2005/06"><PageContent Source="P/1.fpage"/><PageContent Source="P/2.fpage"/></FixedDocument>'),
 ("D/P/_rels/1.fpage.rels", '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="R0" Type="http://schemas.microsoft.com/xps/2005/06/required-resource" Target="../../R/F.ttf"/><Relationship Id="R1" Type="http://schemas.microsoft.com/xps/2005/06/printticket" Target="/T.xml"/></Relationships>'),
 ("T.xml", '<psf:PrintTicket xmlns:psf="http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework" version="1"/>'),
 ("R/F.ttf", '\0\1\0\0font'),
 ("D/P/2.fpage", '<FixedPage xmlns="http://schemas.microsoft.com/xps/2005/06" Width="10" Height="20" xml:lang="und"/>'),
]
def write(path, pieces):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for n, d in items: z.writestr(n, d)
        if pieces:
            third = len(page1)//3
            z.writestr("D/P/1.fpage/[1].piece", page1[third:2*third])
            z.writestr("D/P/1.fpage/[0].piece", page1[:third])
            z.writestr("D/P/1.fpage/[2].last.piece", page1[2*third:])
        else:
            z.writestr("D/P/1.fpage", page1)
write(sys.argv[1], False); write(sys.argv[2], True)
