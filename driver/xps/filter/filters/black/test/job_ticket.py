#!/usr/bin/env python3
"""Writes a copy of an XPS package whose FixedDocumentSequence carries the given job ticket.

  job_ticket.py IN.xps TICKET.xml OUT.xps

The job's own ticket is where an application puts the job's settings, and the print-with-black
filter reads its feature only from there. The copy holds every part of the input unchanged; the
sequence's print-ticket relationship is pointed at /Metadata/Job_PT.xml (replacing a ticket the
sequence had), which holds the ticket, typed as a print ticket.
"""
import re
import sys
import zipfile

REL_DOC = "http://schemas.microsoft.com/xps/2005/06/fixedrepresentation"
REL_TICKET = "http://schemas.microsoft.com/xps/2005/06/printticket"
TICKET_TYPE = "application/vnd.ms-printing.printticket+xml"
TICKET = "Metadata/Job_PT.xml"


def read_part(archive, name):
    """A part's bytes, also when it is stored as interleaved pieces."""
    names = archive.namelist()
    if name in names:
        return archive.read(name)
    pieces = sorted((n for n in names if n.startswith(name + "/[")),
                    key=lambda n: int(re.findall(r"\[(\d+)\]", n)[0]))
    return b"".join(archive.read(n) for n in pieces) if pieces else None


def sequence_name(archive):
    rels = read_part(archive, "_rels/.rels").decode("utf-8")
    for rel in re.findall(r"<Relationship\b[^>]*>", rels):
        if REL_DOC in rel:
            return re.search(r'Target="([^"]+)"', rel).group(1).lstrip("/")
    raise SystemExit("job_ticket: %s has no fixed representation" % archive.filename)


def part_of(entry):
    """The part an entry belongs to: its name, or the name before an interleaved piece."""
    return re.sub(r"/\[\d+\](\.last)?\.piece$", "", entry)


def main():
    source, ticket_path, target = sys.argv[1:4]
    ticket = open(ticket_path, "rb").read()
    with zipfile.ZipFile(source) as archive:
        sequence = sequence_name(archive)
        folder, _, leaf = sequence.rpartition("/")
        rels_name = (folder + "/" if folder else "") + "_rels/" + leaf + ".rels"
        rels = (b'<?xml version="1.0" encoding="utf-8"?><Relationships xmlns="http://schemas.openxmlformats.org/'
                b'package/2006/relationships"><Relationship Type="' + REL_TICKET.encode() +
                b'" Target="/' + TICKET.encode() + b'" Id="RJobTicket"/></Relationships>')
        types = read_part(archive, "[Content_Types].xml").decode("utf-8")
        override = '<Override PartName="/%s" ContentType="%s"/>' % (TICKET, TICKET_TYPE)
        types = re.sub(r'<Override PartName="/%s"[^>]*/>' % re.escape(TICKET), "", types, flags=re.I)
        types = types.replace("</Types>", override + "</Types>")
        replaced = {rels_name, TICKET, "[Content_Types].xml"}
        with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as out:
            for info in archive.infolist():
                if part_of(info.filename) not in replaced:
                    out.writestr(info, archive.read(info.filename))
            out.writestr("[Content_Types].xml", types)
            out.writestr(rels_name, rels)
            out.writestr(TICKET, ticket)


if __name__ == "__main__":
    main()
