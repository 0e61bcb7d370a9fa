#!/usr/bin/env python3
# Writes the seed corpus of fuzz_devmode_merge: public DEVMODEs asking for papers, orientation,
# duplex, copies and media, with zero or template-like private parts and "CustomPaperData" values.
import os, struct, sys

out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "seeds")
os.makedirs(out, exist_ok=True)

def devmode(fields, orientation=0, paper=0, length=0, width=0, copies=0, source=0, quality=0, color=0,
            duplex=0, yres=0, collate=0, media=0):
    name = "TX-63".encode("utf-16-le").ljust(64, b"\0")
    head = struct.pack("<HHHHI", 0x401, 0, 220, 0, fields)
    body = struct.pack("<13h", orientation, paper, length, width, 100, copies, source, quality, color, duplex, yres, 0, collate)
    rest = bytes(220 - 64 - len(head) - len(body))
    rest = rest[:196 - 64 - len(head) - len(body)] + struct.pack("<I", media) + rest[196 - 64 - len(head) - len(body) + 4:]
    return name + head + body + rest

def private(paper=9, orientation=1, sides=1, binding=14, nup=0, nup_op=0):
    dm = bytearray(8088)
    struct.pack_into("<I4sII", dm, 0, 8088, b"SPLX", 1, 8088)
    dm[72] = orientation
    struct.pack_into("<HHH", dm, 74, paper, 2100, 2970)
    struct.pack_into("<H", dm, 104, 357)
    struct.pack_into("<H", dm, 630, 1)
    dm[1561], dm[1562] = nup, nup_op
    dm[2594], dm[2611] = sides, binding
    return bytes(dm)

def user_papers(count, records):
    v = bytearray(902)
    struct.pack_into("<h", v, 0, count)
    for r, (name, w, l, code) in enumerate(records[:9]):
        at = 2 + 100 * r
        v[at:at + 72] = name.encode("utf-16-le")[:72].ljust(72, b"\0")
        struct.pack_into("<ii", v, at + 72, w, l)
        struct.pack_into("<h", v, at + 96, code)
    return bytes(v)

settings = bytes(6676)
seeds = {
    "a3-landscape-duplex": devmode(0x1 | 0x2 | 0x1000, orientation=2, paper=8, duplex=2) + private(),
    "size-match": devmode(0x2, width=2102, length=2968) + private(paper=1),
    "custom-size": devmode(0x2, paper=256, width=5000, length=100) + private(paper=256),
    "every-field": devmode(0x0200FF1F, orientation=1, paper=9, copies=0, source=259, quality=1200, color=1,
                           duplex=3, yres=1200, collate=1, media=3) + private(sides=2, nup=1, nup_op=1),
    "user-papers": devmode(0x2, paper=513) + private(paper=512) + settings +
                   user_papers(2, [("Postcard", 100000, 148000, 512), ("Banner", 210000, 900000, 513)]),
    "user-papers-count": devmode(0) + private() + settings + user_papers(30000, [("X" * 40, 1, 2, 521)] * 9),
}
for name, data in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)
