#!/usr/bin/env python3
"""Makes the test-font set: a fontconfig configuration that sees only the fixture fonts.

The set holds installed fonts (linked in) and copies made here with fontTools under families of
their own, each showing one property the font services must handle: embedding restrictions,
a regular-only family, a vertical ("@") family, vertical-form and one-to-three substitutions,
and a two-face collection. Usage: make_test_fonts.py OUTPUT_DIR
"""
import os
import sys

from fontTools.feaLib.builder import addOpenTypeFeaturesFromString
from fontTools.ttLib import TTCollection, TTFont

INSTALLED = [
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/opentype/urw-base35/NimbusSans-Regular.otf",
    "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1",
]
DEJAVU = INSTALLED[0]
LIBERATION = INSTALLED[4]

# Single substitutions for vertical forms ('vrt2' wins over 'vert' for A) and a one-to-three
# substitution of the Hebrew letter alef that grows a shaped run beyond its character count.
FEATURES = """
languagesystem DFLT dflt;
languagesystem latn dflt;
languagesystem hebr dflt;
feature vrt2 { sub A by B; } vrt2;
feature vert { sub A by C; sub D by E; } vert;
feature ccmp { script hebr; sub uni05D0 by uni05D0 uni05D1 uni05D2; } ccmp;
"""


def rename(font, family, style="Regular"):
    names = font["name"]
    for rec in list(names.names):
        if rec.nameID in (16, 17, 21, 22):
            names.removeNames(nameID=rec.nameID)
    full = family if style == "Regular" else f"{family} {style}"
    for name_id, text in ((1, family), (2, style), (3, f"{full};fixture"), (4, full),
                          (6, full.replace(" ", "").replace("@", "V"))):
        names.setName(text, name_id, 3, 1, 0x409)
        names.setName(text, name_id, 1, 0, 0)
    # Other languages' names would make the copy a second family.
    for rec in list(names.names):
        if rec.nameID in (1, 2, 3, 4, 6) and not (
                (rec.platformID, rec.langID) in ((3, 0x409), (1, 0))):
            names.names.remove(rec)


def copy(source, target, family, fs_type=None, features=None):
    font = TTFont(source)
    rename(font, family)
    if fs_type is not None:
        font["OS/2"].fsType = fs_type
    if features:
        addOpenTypeFeaturesFromString(font, features)
    font.save(target)


def main(out):
    files = os.path.join(out, "files")
    os.makedirs(files, exist_ok=True)
    os.makedirs(os.path.join(out, "cache"), exist_ok=True)
    for path in INSTALLED:
        link = os.path.join(files, os.path.basename(path))
        if os.path.lexists(link):
            os.remove(link)
        os.symlink(path, link)
    copy(LIBERATION, os.path.join(files, "fixture-restricted.ttf"), "Fixture Restricted", 0x0002)
    copy(LIBERATION, os.path.join(files, "fixture-whole.ttf"), "Fixture Whole", 0x0100)
    copy(LIBERATION, os.path.join(files, "fixture-plain.ttf"), "Fixture Plain", 0x0000)
    copy(DEJAVU, os.path.join(files, "fixture-at-vertical.ttf"), "@Fixture Vertical")
    copy(DEJAVU, os.path.join(files, "fixture-features.ttf"), "Fixture Features",
         features=FEATURES)
    pair = TTCollection()
    for source, family in ((LIBERATION, "Fixture Pair One"), (DEJAVU, "Fixture Pair Two")):
        font = TTFont(source)
        rename(font, family)
        pair.fonts.append(font)
    pair.save(os.path.join(files, "fixture-pair.ttc"))
    conf = f"""<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>{files}</dir>
  <cachedir>{os.path.join(out, "cache")}</cachedir>
  <alias binding="same"><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>serif</family><prefer><family>DejaVu Serif</family></prefer></alias>
  <alias binding="same"><family>monospace</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <match target="pattern">
    <test qual="all" name="family" compare="not_eq"><string>sans-serif</string></test>
    <test qual="all" name="family" compare="not_eq"><string>serif</string></test>
    <test qual="all" name="family" compare="not_eq"><string>monospace</string></test>
    <edit name="family" mode="append_last"><string>sans-serif</string></edit>
  </match>
</fontconfig>
"""
    with open(os.path.join(out, "fonts.conf"), "w", encoding="utf-8") as f:
        f.write(conf)


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]))
