#!/usr/bin/env python3
# Writes the seed corpus: a 6676-byte tray image (ten tray records of 48 bytes from 0, twenty
# custom media of 258 bytes from 1514; also read as the view's selection record, a u32 item index
# per device option from 696), then the choices byte by byte: variant, row, combo item, highlight
# flag, the 40-byte paper-source key and the 136 bytes of output-destination flags.
import pathlib, struct
here = pathlib.Path(__file__).parent / 'seeds'

def image(trays, customs=(), selections=()):
    b = bytearray(6676)
    for k, (size, orient, media, weight, colour, hole) in enumerate(trays):
        b[48 * k + 36:48 * k + 47] = struct.pack('<hhhhhB', size, orient, media, weight, colour, hole)
    for j, (name, base) in customs:
        at = 1514 + 258 * j
        text = name.encode('utf-16-le')[:254]
        b[at:at + len(text)] = text
        b[at + 256:at + 258] = struct.pack('<h', base)
    for i, v in selections:
        b[696 + 4 * i:700 + 4 * i] = struct.pack('<I', v)
    return bytes(b)

def choices(variant, row, item, highlight, key, flags):
    k = key.ljust(40, b'\0')[:40]
    f = bytearray(136)
    for offset in flags:
        f[offset - 49:offset - 45] = struct.pack('<I', 1)
    return bytes([variant, row, item, highlight]) + k + bytes(f)

here.mkdir(exist_ok=True)
plain = [(9, 1, 1, 1, 1, 0)] * 10
(here / 'plain').write_bytes(image(plain) + choices(0, 1, 2, 1, b'InTray1', [49]))
custom = [(9, 1, 1021, 1, 1, 0), (9, 2, 1022, 2, 2, 1)] + plain[2:]
(here / 'custom_media').write_bytes(
    image(custom, [(0, ('n' * 60, 77)), (1, ('Letterhead', 1))], [(5, 3), (6, 2), (7, 4)]) +
    choices(0, 0, 5, 1, b'InTray3', [57, 133]))
(here / 'view_units').write_bytes(
    image(plain, (), [(5, 2), (6, 1), (7, 3), (9, 1), (10, 1), (11, 1), (12, 1)]) +
    choices(2, 3, 1, 1, b'K' * 40, [93]))
(here / 'short').write_bytes(image(plain)[:700])
