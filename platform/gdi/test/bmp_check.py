#!/usr/bin/python3
"""Prints the pixels of each image file named as 'width height' and one RRGGBB per pixel, top row
first, as Pillow decodes it; an image Pillow cannot read prints 'error'."""
import sys
from PIL import Image

for path in sys.argv[1:]:
    try:
        with Image.open(path) as im:
            rgb = im.convert("RGB")
            w, h = rgb.size
            print(w, h, " ".join("%02x%02x%02x" % rgb.getpixel((x, y)) for y in range(h) for x in range(w)))
    except Exception:
        print("error")
