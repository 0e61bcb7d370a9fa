#!/usr/bin/env python3
"""Checks an XPS package that the pipeline wrote against outside parties.

  check_package.py OUT.xps [--same-as IN.xps] [--font PARTNAME]

- `unzip -t` accepts the archive;
- every XML part (by its content type) re-parses with python's expat;
- with --same-as, libgxps's xpstopng and MuPDF's `mutool draw` render every page of OUT exactly as
  they render IN (decoded pixels compared, page counts equal);
- with --font, the font part is de-obfuscated with the key of its name and opened by fontTools;
- with --same-structure-as, OUT's sequence and documents carry IN's references with the same
  attributes and LinkTargets, every part keeps IN's relationships (by type and resolved target;
  those whose target IN does not hold excepted), and every part IN reaches from its root is in
  OUT with the same bytes (the sequence and documents, which the pipeline writes anew, excepted).
Exits non-zero with a message on the first difference.
"""
import glob
import io
import collections
import os
import posixpath
import re
import struct
import subprocess
import sys
import tempfile
import urllib.parse
import xml.parsers.expat
import zipfile
import zlib


def fail(message):
    print("check_package: " + message, file=sys.stderr)
    sys.exit(1)


def content_types(archive):
    types = {}
    defaults = {}
    root = archive.read("[Content_Types].xml")
    p = xml.parsers.expat.ParserCreate()

    def start(name, attrs):
        if name == "Default":
            defaults[attrs["Extension"].lower()] = attrs["ContentType"]
        elif name == "Override":
            types[attrs["PartName"].lower()] = attrs["ContentType"]

    p.StartElementHandler = start
    p.Parse(root, True)
    return types, defaults


def check_zip(path):
    r = subprocess.run(["unzip", "-tq", path], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if r.returncode != 0:
        fail("unzip -t rejects %s: %s" % (path, r.stdout.decode(errors="replace")))


def check_xml(path):
    with zipfile.ZipFile(path) as archive:
        types, defaults = content_types(archive)
        for name in archive.namelist():
            key = "/" + name.lower()
            ext = name.rsplit(".", 1)[-1].lower() if "." in name else ""
            ctype = types.get(key, defaults.get(ext, ""))
            if name == "[Content_Types].xml" or ctype.endswith("xml"):
                p = xml.parsers.expat.ParserCreate()
                try:
                    p.Parse(archive.read(name), True)
                except xml.parsers.expat.ExpatError as e:
                    fail("%s: part %s is not well-formed: %s" % (path, name, e))
            elif name != "[Content_Types].xml" and not ctype:
                fail("%s: part %s has no content type" % (path, name))

XPS_NS = "http://schemas.microsoft.com/xps/2005/06"
EXTERNAL = "External"


def logical_parts(path):
    """The parts of a package by part-name key (pieces joined), with their names."""
    groups = collections.defaultdict(list)
    with zipfile.ZipFile(path) as archive:
        for item in archive.namelist():
            m = re.match(r"(.*)/\[(\d+)\](\.last)?\.piece$", item, re.I)
            base, number = (m.group(1), int(m.group(2))) if m else (item, 0)
            groups[key("/" + base)].append((number, item))
        return {k: b"".join(archive.read(i) for _, i in sorted(v)) for k, v in groups.items()}


def key(name):
    return urllib.parse.unquote(name).lower()


def resolve(base, ref):
    ref = ref.split("#", 1)[0]
    if not ref.startswith("/"):
        ref = posixpath.join(posixpath.dirname(base), ref)
    return key(posixpath.normpath(ref))


def elements(data):
    """(depth, name, attributes) of every element start."""
    out, depth = [], [0]
    p = xml.parsers.expat.ParserCreate()

    def start(name, attrs):
        out.append((depth[0], name, attrs))
        depth[0] += 1

    def end(name):
        depth[0] -= 1

    p.StartElementHandler = start
    p.EndElementHandler = end
    p.Parse(data, True)
    return out


def relationships(parts, source):
    folder, file = posixpath.split(source)
    data = parts.get(key(posixpath.join(folder, "_rels", file + ".rels")))
    found = collections.Counter()
    for depth, name, attrs in elements(data) if data else []:
        if depth == 1 and name == "Relationship":
            external = attrs.get("TargetMode") == EXTERNAL
            target = attrs["Target"] if external else resolve(source if source != "/" else "/x", attrs["Target"])
            found[(attrs["Type"], target, external)] += 1
    return found


def references(parts, source, element):
    """The root's attributes and each reference of a sequence or document markup."""
    root, refs = None, []
    for depth, name, attrs in elements(parts[source]):
        attrs = dict(attrs)
        if depth == 0:
            attrs.pop("xmlns", None)
            root = attrs
        elif depth == 1 and name == element:
            refs.append([resolve(source, attrs.pop("Source")), attrs, []])
        elif depth == 3 and name == "LinkTarget" and refs:
            refs[-1][2].append(attrs)
    return root, refs


def check_structure(path, reference):
    a, b = logical_parts(reference), logical_parts(path)
    rewritten = set()
    seen, queue = set(), ["/"]
    while queue:
        source = queue.pop()
        if source in seen:
            continue
        seen.add(source)
        want = relationships(a, source)
        want = collections.Counter({r: n for r, n in want.items() if r[2] or r[1] in a})
        got = relationships(b, source)
        if want != got:
            fail("%s: relationships of %s differ from %s: %s missing, %s added" %
                 (path, source, reference, dict(want - got), dict(got - want)))
        queue += [t for _, t, external in want if not external]
        for element, kind in (("DocumentReference", "sequence"), ("PageContent", "document")):
            if source not in a or not a[source].lstrip().startswith((b"<?xml", b"<")):
                continue
            try:
                ra, refs_a = references(a, source, element)
            except (xml.parsers.expat.ExpatError, KeyError):
                continue
            if not refs_a:
                continue
            rb, refs_b = references(b, source, element)
            if (ra, refs_a) != (rb, refs_b):
                fail("%s: the %s %s differs from %s: %s against %s" % (path, kind, source, reference,
                                                                    (rb, refs_b), (ra, refs_a)))
            rewritten.add(source)
            queue += [r[0] for r in refs_a]
    for name in seen - rewritten - {"/"}:
        if name in a and a[name] != b.get(name):
            fail("%s: part %s is not carried unchanged from %s" % (path, name, reference))


def png_pixels(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail("%s is not a PNG" % path)
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or interlace:
        fail("%s: unsupported PNG form" % path)
    channels = {0: 1, 2: 3, 4: 2, 6: 4}[colour]
    raw = zlib.decompress(idat)
    stride = width * channels
    out = bytearray()
    prev = bytearray(stride)
    i = 0
    for _ in range(height):
        f = raw[i]
        line = bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        if f == 1:
            for x in range(channels, stride):
                line[x] = (line[x] + line[x - channels]) & 255
        elif f == 2:
            for x in range(stride):
                line[x] = (line[x] + prev[x]) & 255
        elif f == 3:
            for x in range(stride):
                left = line[x - channels] if x >= channels else 0
                line[x] = (line[x] + ((left + prev[x]) >> 1)) & 255
        elif f == 4:
            for x in range(stride):
                a = line[x - channels] if x >= channels else 0
                b = prev[x]
                c = prev[x - channels] if x >= channels else 0
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[x] = (line[x] + pred) & 255
        out += line
        prev = line
    return (width, height, channels), bytes(out)


def render(tool, path, folder, tag, resolution=36):
    r = str(resolution)
    if tool == "xpstopng":
        cmd = ["xpstopng", "-r", r, path, os.path.join(folder, tag)]
    else:
        cmd = ["mutool", "draw", "-q", "-r", r, "-o", os.path.join(folder, tag + "-%d.png"), path]
    r = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=300)
    complaints = [l for l in r.stderr.decode(errors="replace").splitlines()
                  if "error" in l.lower() or "font" in l.lower()]
    if complaints:
        fail("%s complains about %s: %s" % (tool, path, complaints[0]))
    pages = sorted(glob.glob(os.path.join(folder, tag + "-*.png")),
                   key=lambda p: int(re.findall(r"-(\d+)\.png$", p)[0]))
    if r.returncode != 0 or not pages:
        fail("%s cannot render %s: %s" % (tool, path, r.stderr.decode(errors="replace")[-300:]))
    return pages


def check_same(path, reference):
    with tempfile.TemporaryDirectory() as folder:
        for tool in ("xpstopng", "mutool"):
            a = render(tool, reference, folder, tool + "_in")
            b = render(tool, path, folder, tool + "_out")
            if len(a) != len(b):
                fail("%s renders %d pages of %s but %d of %s" % (tool, len(a), reference, len(b), path))
            for pa, pb in zip(a, b):
                if open(pa, "rb").read() == open(pb, "rb").read():
                    continue
                (sa, da), (sb, db) = png_pixels(pa), png_pixels(pb)
                if sa != sb or da != db:
                    diff = sum(1 for x, y in zip(da, db) if x != y) if sa == sb else -1
                    fail("%s renders %s differently from %s (%s, %d bytes differ)" %
                         (tool, os.path.basename(pb), reference, sa if sa == sb else (sa, sb), diff))


def key_of(name):
    stem = name.rsplit("/", 1)[-1].split(".")[0].strip("{}")
    digits = stem.replace("-", "")
    return bytes.fromhex(digits)[::-1]


def check_font(path, part):
    from fontTools.ttLib import TTFont
    with zipfile.ZipFile(path) as archive:
        data = bytearray(archive.read(part.lstrip("/")))
    key = key_of(part)
    if data[:4] in (b"\x00\x01\x00\x00", b"OTTO", b"true"):
        fail("font part %s is not obfuscated" % part)
    for i in range(32):
        data[i] ^= key[i % 16]
    try:
        font = TTFont(io.BytesIO(bytes(data)))
        font["cmap"]
    except Exception as e:  # noqa: BLE001 - any failure to open is the finding
        fail("de-obfuscated font %s does not open in fontTools: %s" % (part, e))


def check_new_fonts(path, reference):
    with zipfile.ZipFile(reference) as archive:
        old = {n.lower() for n in archive.namelist()}
    with zipfile.ZipFile(path) as archive:
        types, _ = content_types(archive)
        new = [n for n in archive.namelist() if n.lower() not in old and n.lower().endswith(".odttf")]
    if not new:
        fail("%s holds no new .odttf font part" % path)
    for name in new:
        if types.get("/" + name.lower()) != "application/vnd.ms-package.obfuscated-opentype":
            fail("font part %s is not typed as an obfuscated font" % name)
        check_font(path, "/" + name)


def check_differs(path, reference):
    """Both renderers draw OUT without complaint, and differently from IN (something was added)."""
    with tempfile.TemporaryDirectory() as folder:
        for tool in ("xpstopng", "mutool"):
            a = render(tool, reference, folder, tool + "_in")
            b = render(tool, path, folder, tool + "_out")
            if all(png_pixels(pa) == png_pixels(pb) for pa, pb in zip(a, b)):
                fail("%s renders %s exactly as %s: the added text is missing" % (tool, path, reference))


def main():
    args = sys.argv[1:]
    if not args:
        fail("usage: check_package.py OUT.xps [--same-as IN.xps] [--font PART]")
    path = args.pop(0)
    check_zip(path)
    check_xml(path)
    while args:
        option = args.pop(0)
        if option == "--same-as":
            check_same(path, args.pop(0))
        elif option == "--same-structure-as":
            check_structure(path, args.pop(0))
        elif option == "--font":
            check_font(path, args.pop(0))
        elif option == "--new-fonts-of":
            check_new_fonts(path, args.pop(0))
        elif option == "--renders-unlike":
            check_differs(path, args.pop(0))
        else:
            fail("unknown option " + option)


if __name__ == "__main__":
    main()
