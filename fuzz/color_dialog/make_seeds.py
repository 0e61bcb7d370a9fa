#!/usr/bin/env python3
# Writes the seed corpus of fuzz_color_dialog: private DEVMODEs with the colour fields of the
# dialog tests' cases (downloaded selectors, names in the slots, values no item carries) and
# profile lists with and without descriptions, terminated and not.
import os, struct, sys

out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "seeds")
os.makedirs(out, exist_ok=True)

def wide(text, chars):
    return text.encode("utf-16-le")[: 2 * chars].ljust(2 * chars, b"\0")

def record(description, name, kind, terminated=True):
    chars = 41
    d = wide(description, chars) if terminated else ("d" * chars).encode("utf-16-le")
    n = wide(name, chars) if terminated else ("n" * chars).encode("utf-16-le")
    return d + n + struct.pack("<II", kind, 0) + bytes(4)

def devmode(**u16):
    dm = bytearray(8088)
    struct.pack_into("<I4sII", dm, 0, 8088, b"SPLX", 1, 8088)
    for at, value in u16.get("fields", {}).items():
        struct.pack_into("<H", dm, at, value)
    for at, text in u16.get("slots", {}).items():
        dm[at + 82 : at + 82 + 82] = wide(text, 41)
    for at, value in u16.get("bytes", {}).items():
        dm[at] = value
    return bytes(dm)

def seed(name, dm, lists, choices, radios=False):
    data = dm + bytes(len(l) | (0x80 if i == 0 and radios else 0) for i, l in enumerate(lists)) + bytes(choices).ljust(18, b"\0")
    for l in lists:
        data += b"".join(l)
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)

two = [record("Office monitor", "Monitor A", 1), record("", "Scanner B", 0)]
seed("built-in", devmode(fields={4186: 1, 4188: 1, 4190: 1}), [[], [], []], [1] * 17)
seed("downloaded", devmode(fields={4186: 257, 3830: 129, 4708: 128}, slots={3832: "Sim B", 4714: "Dest B"}),
     [two, two, two], [17, 0, 0, 2, 0, 16, 0, 0, 1, 0, 0, 0, 0, 2, 0, 8, 1])
seed("unmatched", devmode(fields={4186: 0x7777, 3830: 130, 4712: 128}, bytes={3818: 9, 3826: 0xFF}),
     [two, two[:1], []], [200] * 17)
seed("dialog-122", devmode(fields={4186: 256, 4004: 128}, slots={4006: "Dest A"}, bytes={3829: 1}),
     [two, two, two], [16, 1, 1, 1, 16, 2, 1, 0, 8, 2, 1] + [0] * 6 + [1], radios=True)
seed("unterminated", devmode(), [[record("", "", 9, False)] * 3, [record("", "", 1, False)], [record("", "", 1, False)]],
     [18] * 17)
