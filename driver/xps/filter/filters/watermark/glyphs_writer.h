// GlyphsWriter: the one Glyphs element of the watermark text, made from its font size, font part
// name and text, with a fill colour, the glyph indices of the shaped run with their cluster map,
// an optional style simulation and a placement transform. The element always carries
// IsSideways "false" and OriginX and OriginY 0: its position is in the render transform.
#pragma once

#include "core/com_bstr.h"
#include "core/matrix2d.h"
#include "text_runs.h"

#include <win/hresult.h>
#include <win/types.h>

namespace xpswmk {

class GlyphsWriter {
 public:
  GlyphsWriter(LONG fontSize, const char16_t* fontPartName, const char16_t* text);
  virtual ~GlyphsWriter() = default;

  // A simulation style code (bit 0 bold, bit 1 italic); E_INVALIDARG above 3.
  HRESULT SetStyle(LONG code);
  HRESULT SetFill(const char16_t* colour);
  // Appends a translation to the placement; E_FAIL when the matrix reports an error.
  HRESULT SetOffset(double x, double y);
  // The Indices attribute of the glyphs and their clusters (code units, glyphs). Every entry
  // must count at least one code unit and one glyph, and the entries must add up to exactly the
  // glyph count and the text's length; anything else is E_INVALIDARG and leaves the attribute
  // as it was.
  HRESULT SetIndices(const USHORT* indices, LONG glyphCount, const ClusterEntry* entries, LONG entryCount);
  // Points to 1/96 inch, rounded to the nearest integer.
  LONG GetEmSize() const;
  HRESULT GetMarkup(xpsfw::ComBstr* markup) const;

 private:
  LONG style_ = 0;
  LONG sideways_ = 0;
  xpsfw::ComBstr fontUri_;
  xpsfw::ComBstr fillAttribute_;
  xpsfw::ComBstr indicesAttribute_;
  xpsfw::ComBstr unicodeText_;
  xpsfw::Matrix2D transform_;
  LONG fontSize_;
  double originX_ = 0.0;
  double originY_ = 0.0;
};

}  // namespace xpswmk
