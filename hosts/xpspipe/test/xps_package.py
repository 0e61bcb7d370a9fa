"""Small XPS packages written item by item for the tests: PNG images, relationship parts and a
package of one document whose pages and resources the caller gives.
"""
import struct
import zipfile
import zlib


def png(width, height, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


TYPES = {"fpage": "application/vnd.ms-package.xps-fixedpage+xml",
         "fdoc": "application/vnd.ms-package.xps-fixeddocument+xml",
         "fdseq": "application/vnd.ms-package.xps-fixeddocumentsequence+xml",
         "rels": "application/vnd.openxmlformats-package.relationships+xml",
         "dict": "application/vnd.ms-package.xps-resourcedictionary+xml",
         "png": "image/png", "ttf": "application/vnd.ms-opentype", "icc": "application/vnd.ms-color.iccprofile"}
REL_RESOURCE = "http://schemas.microsoft.com/xps/2005/06/required-resource"


def rels(targets, kind=REL_RESOURCE):
    body = "".join('<Relationship Type="%s" Target="%s" Id="R%d"/>' % (kind, t, i) for i, t in enumerate(targets))
    return '<?xml version="1.0" encoding="utf-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">%s</Relationships>' % body


def write_package(path, pages, parts):
    """pages: list of (markup, [resource part names]); parts: {name: bytes}. Pages are
    /Documents/1/Pages/N.fpage."""
    write_documents(path, [pages], parts)


def write_documents(path, documents, parts):
    """documents: one list of pages (as write_package takes them) per FixedDocument; document D's
    pages are /Documents/D/Pages/N.fpage."""
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        defaults = "".join('<Default Extension="%s" ContentType="%s"/>' % kv for kv in TYPES.items())
        z.writestr("[Content_Types].xml", '<?xml version="1.0" encoding="utf-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">%s</Types>' % defaults)
        z.writestr("_rels/.rels", rels(["/FixedDocumentSequence.fdseq"], "http://schemas.microsoft.com/xps/2005/06/fixedrepresentation"))
        references = "".join('<DocumentReference Source="/Documents/%d/FixedDocument.fdoc"/>' % (d + 1)
                             for d in range(len(documents)))
        z.writestr("FixedDocumentSequence.fdseq", '<FixedDocumentSequence xmlns="http://schemas.microsoft.com/xps/2005/06">%s</FixedDocumentSequence>' % references)
        for d, pages in enumerate(documents, 1):
            refs = "".join('<PageContent Source="Pages/%d.fpage"/>' % (i + 1) for i in range(len(pages)))
            z.writestr("Documents/%d/FixedDocument.fdoc" % d, '<FixedDocument xmlns="http://schemas.microsoft.com/xps/2005/06">%s</FixedDocument>' % refs)
            for i, (markup, resources) in enumerate(pages):
                z.writestr("Documents/%d/Pages/%d.fpage" % (d, i + 1), markup)
                z.writestr("Documents/%d/Pages/_rels/%d.fpage.rels" % (d, i + 1), rels(resources))
        for name, data in parts.items():
            z.writestr(name.lstrip("/"), data)
