#!/usr/bin/env python3
# Writes the seed corpus in the cache writer's layout: a selector byte, then a stored value (item
# data, u32 n, n renewal records of u32 category, name[256], stamp[64]); and device record lists
# (selector 0x80) for the translation.
import pathlib, struct
here = pathlib.Path(__file__).parent / 'seeds'
names = [b'Option', b'Equipment', b'InputTray', b'AuthSetting', b'Overlay', b'Abbreviation']
def renewal(n=6):
    out = struct.pack('<I', n)
    for c in range(n):
        out += struct.pack('<I', c) + names[c].ljust(256, b'\0') + b'202612310000000'.ljust(64, b'\0')
    return out
def listing(count, size, fill=0x11):
    return struct.pack('<I', count) + bytes([fill]) * (count * size)
here.mkdir(exist_ok=True)
(here / 'option_info').write_bytes(bytes([0]) + listing(2, 72) + renewal())
(here / 'name').write_bytes(bytes([3]) + bytes(836) + renewal())
(here / 'short_snapshot').write_bytes(bytes([7]) + listing(1, 108) + renewal(3))
(here / 'wrapping_count').write_bytes(bytes([4]) + struct.pack('<I', 0x40000000) + renewal())
option = struct.pack('<II', 0, 3) + b'Tray3'.ljust(64, b'\0')
network = struct.pack('<I', 0) + b'0080A1B2C3D4\0' + bytes(3) + struct.pack('<IIII', 2, 4, 2, 0)[:12]
network = network.ljust(32, b'\0')
(here / 'records').write_bytes(bytes([0x80]) + bytes([1]) + option + bytes([0]) + bytes([0]) + bytes([1]) + network)
