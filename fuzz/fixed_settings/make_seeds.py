#!/usr/bin/env python3
# Writes the seed corpus: fixed-settings records of the stored layout (u32 count, 7 x char[64]).
import pathlib, struct
here = pathlib.Path(__file__).parent / 'seeds'
def record(count, names, size=452):
    b = bytearray(size)
    b[0:4] = struct.pack('<I', count)
    for i, n in enumerate(names):
        b[4 + 64 * i:4 + 64 * i + len(n)] = n
    return bytes(b[:size])
here.mkdir(exist_ok=True)
(here / 'two_names').write_bytes(record(2, [b'OutputMethod', b'Staple']))
(here / 'count_nine').write_bytes(record(9, [b'A' * 64] * 7))
(here / 'short').write_bytes(record(1, [b'OutputMethod'], 451))
