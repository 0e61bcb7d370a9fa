// The layer's font engine behind HFONT: the installed TrueType faces (from the font
// configuration), the face a logical font resolves to, and what the layer's shaping, measuring
// and drawing parts read from it. The system's code never includes this header.
//
// The configuration is the one named by the setting FONT_CONFIG (a fontconfig file; unset: the
// system's), loaded once per process with the catalogue of its faces; face files are read once
// and kept in a small cache. Family names are matched in A-Z-folded form; a family that is not
// installed resolves to the configuration's best TrueType match.
#pragma once

#include <win/gdi_fonts.h>

#include <memory>
#include <string>
#include <vector>

namespace plat::gdi {

class FontObject;

// Values of the face's header, OS/2, hhea and post tables, in font units.
struct FaceMetrics {
  int unitsPerEm = 2048;
  int winAscent = 0, winDescent = 0;
  int typoAscender = 0, typoDescender = 0, typoLineGap = 0;
  int hheaAscender = 0, hheaDescender = 0, hheaLineGap = 0;
  int xAvgCharWidth = 0, advanceWidthMax = 0;
  int weightClass = 400;
  unsigned fsSelection = 0, fsType = 0;
  unsigned firstChar = 0, lastChar = 0, defaultChar = 0, breakChar = 0x20;
  int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  int italicAngle = 0;  // degrees times 10
  int capHeight = 0, xHeight = 0;
  int underlinePosition = 0, underlineThickness = 0;
  int strikeoutPosition = 0, strikeoutSize = 0;
  int subscriptXSize = 0, subscriptYSize = 0, subscriptXOffset = 0, subscriptYOffset = 0;
  int superscriptXSize = 0, superscriptYSize = 0, superscriptXOffset = 0, superscriptYOffset = 0;
  unsigned lowestRecPPEM = 0;
  unsigned char panose[10] = {};
  bool hasOs2 = false;
  bool hasVertical = false;
  bool monospace = false;
};

// One glyph's box in font units: left side bearing, ink width, advance, vertical advance.
struct GlyphBox {
  int lsb = 0, width = 0, advance = 0, vertAdvance = 0;
};

// One installed face: its file (shared, read once) and what the tables say.
class FontFace {
 public:
  PLATAPI FontFace();
  PLATAPI ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  std::string path;
  int index = 0;                 // face index inside a collection
  std::u16string family;         // name ID 1
  std::u16string styleName;      // name ID 2
  std::u16string fullName;       // name ID 4
  FaceMetrics metrics;
  bool bold() const { return (metrics.fsSelection & 0x20) != 0; }
  bool italic() const { return (metrics.fsSelection & 0x01) != 0; }

  // The whole file, and where the face's offset table starts in it.
  std::shared_ptr<const std::vector<unsigned char>> file;
  unsigned faceOffset = 0;
  bool collection = false;

  PLATAPI unsigned GlyphCount() const;
  // The glyph of a code point through the face's Unicode map; 0 when unmapped.
  PLATAPI unsigned GlyphOf(char32_t codePoint) const;
  PLATAPI bool Box(unsigned glyph, GlyphBox* box) const;

  struct Engine;  // the rasteriser's handle of the face
  std::unique_ptr<Engine> engine;
};

// The font selected into a context, as the layer's text parts need it.
struct SelectedFont {
  std::shared_ptr<const FontFace> face;
  LOGFONTW logFont{};
  int ppem = 0;  // em height in pixels
  int dpiX = 96, dpiY = 96;
  // The logical font asks for bold or italic that the face lacks.
  bool simulatedBold = false, simulatedItalic = false;
};

// The face a logical font resolves to (kept in the font object once known); null and a last
// error when no installed face can serve it.
PLATAPI std::shared_ptr<const FontFace> ResolveFont(const FontObject& font);
// The face a logical-font description resolves to, without a font object.
PLATAPI std::shared_ptr<const FontFace> ResolveLogFont(const LOGFONTW& logFont);
// The font selected into dc (the stock font when none was); false and a last error on failure.
PLATAPI bool SelectedFontOf(HDC dc, SelectedFont* selected);
// Scales a value in font units to pixels at ppem, rounded half away from zero.
PLATAPI int ScaleToPixels(int value, int ppem, int unitsPerEm);

namespace testing {
// Number of enumerations of every installed family (EnumFontFamiliesExW with no face name).
PLATAPI unsigned FamilyEnumerations();
// Number of times the font configuration was loaded in this process.
PLATAPI unsigned ConfigurationLoads();
}  // namespace testing

}  // namespace plat::gdi
