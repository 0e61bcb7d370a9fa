// The Glyphs element of the watermark text (see glyphs_writer.h).
#include "glyphs_writer.h"

#include "core/number_text.h"
#include "core/wide_string_buffer.h"
#include "glyphs_text.h"

#include <win/sync.h>

#include <cstdint>
#include <iterator>

namespace xpswmk {
namespace {

// Collects the parts of one Glyphs element through setters and joins them in GetMarkup. SetFill
// and SetIndices store finished attributes, with name and quotes, so GetMarkup only places them in
// its format; one that was not set is an empty text there. The text is kept unescaped and only a
// copy is escaped, so GetMarkup can be called repeatedly. A style code is the index into the table
// of simulation names.
constexpr const char16_t* kSimulationNames[] = {u"None", u"BoldSimulation", u"ItalicSimulation",
                                                u"BoldItalicSimulation"};

}  // namespace

GlyphsWriter::GlyphsWriter(LONG fontSize, const char16_t* fontPartName, const char16_t* text)
    : fontUri_(fontPartName), fillAttribute_(xpsfw::ComBstr::AllocatedEmpty{}),
      indicesAttribute_(xpsfw::ComBstr::AllocatedEmpty{}), unicodeText_(text), fontSize_(fontSize) {}

HRESULT GlyphsWriter::SetStyle(LONG code) {
  // Codes 0 to 3 pass, which lets GetMarkup index the name table without a check of its own.
  if (code < 0 || code >= LONG(std::size(kSimulationNames))) return E_INVALIDARG;
  style_ = code;
  return S_OK;
}

HRESULT GlyphsWriter::SetFill(const char16_t* colour) {
  return xpsfw::CatchXD([&] {
    xpsfw::WideStringBuffer attribute;
    attribute.Format(u"Fill=\"%ws\"", colour ? colour : u"");
    return fillAttribute_.Assign(attribute.Text());
  });
}

HRESULT GlyphsWriter::SetOffset(double x, double y) {
  // Calls add up: offsets of 10,0 and then 5,2 move the text by 15,2.
  return transform_.Translate(x, y, xpsfw::Matrix2D::kAppend) == xpsfw::Matrix2D::kOk ? S_OK : E_FAIL;
}

HRESULT GlyphsWriter::SetIndices(const USHORT* indices, LONG glyphCount, const ClusterEntry* entries,
                                 LONG entryCount) {
  if (glyphCount <= 0 || entryCount <= 0 || !indices || !entries) return E_INVALIDARG;
  // The map must cover the glyphs and the text exactly, one or more of each per cluster.
  uint64_t units = 0, glyphs = 0;
  for (LONG i = 0; i < entryCount; ++i) {
    if (entries[i].codeUnits == 0 || entries[i].glyphs == 0) return E_INVALIDARG;
    units += entries[i].codeUnits;
    glyphs += entries[i].glyphs;
  }
  // The loop below takes one index for each glyph counted here, so this equality keeps next inside
  // the indices array. The length is that of the unescaped text, in which an ampersand counts as
  // one unit.
  if (glyphs != uint64_t(glyphCount) || units != unicodeText_.Length()) return E_INVALIDARG;

  return xpsfw::CatchXD([&] {
    xpsfw::WideStringBuffer text(u"Indices=\"");
    xpsfw::WideStringBuffer piece;
    LONG next = 0;
    for (LONG i = 0; i < entryCount; ++i) {
      const ClusterEntry& e = entries[i];
      // A cluster of one unit and one glyph is written as the bare index; others get their counts
      // in front. Indices 5, 6, 7 with the clusters 1:1 and 1:2 give 5;(1:2)6;7.
      if (e.codeUnits > 1 || e.glyphs > 1) {
        piece.Format(u"(%u:%u)", e.codeUnits, e.glyphs);
        text.Append(piece.Text());
        for (ULONG g = 0; g < e.glyphs; ++g) {
          piece.Format(g ? u";%u" : u"%u", unsigned(indices[next++]));
          text.Append(piece.Text());
        }
      } else {
        piece.Format(u"%u", unsigned(indices[next++]));
        text.Append(piece.Text());
      }
      if (i + 1 < entryCount) text.Append(u";");
    }
    text.Append(u"\"");
    return indicesAttribute_.Assign(text.Text());
  });
}

// A size of 10 points gives 13.33 and so 13; 11 points give 14.67 and so 15.
LONG GlyphsWriter::GetEmSize() const { return MulDiv(fontSize_, 96, 72); }

HRESULT GlyphsWriter::GetMarkup(xpsfw::ComBstr* markup) const {
  if (!markup) return E_POINTER;
  return xpsfw::CatchXD([&]() -> HRESULT {
    xpsfw::WideStringBuffer styleAttribute(u"");
    // Style 0 writes no attribute at all, so the name "None" is not used in the markup.
    if (style_ != 0) styleAttribute.Format(u"StyleSimulations=\"%ws\"", kSimulationNames[style_]);
    xpsfw::ComBstr text = unicodeText_;
    // A null copy of a text that is not null means that the allocation failed. EscapeGlyphsText
    // accepts an empty text, so without this check the element would lose its text but keep its
    // indices.
    if (unicodeText_.Get() && !text.Get()) return E_OUTOFMEMORY;
    HRESULT hr = EscapeGlyphsText(&text);
    xpsfw::ComBstr transform;
    if (SUCCEEDED(hr)) hr = RenderTransformText(transform_, &transform);
    if (FAILED(hr)) return hr;
    xpsfw::NumberText originX(originX_), originY(originY_);
    xpsfw::WideStringBuffer element;
    element.Format(u"<Glyphs %ws FontUri=\"%ws\" %ws FontRenderingEmSize=\"%d\" OriginX=\"%ws\" OriginY=\"%ws\" "
                   u"IsSideways=\"%ws\" %ws %ws UnicodeString=\"%ws\" />",
                   fillAttribute_.Text(), fontUri_.Text(), transform.Text(), GetEmSize(), originX.Text(),
                   originY.Text(), sideways_ ? u"true" : u"false", styleAttribute.Text(), indicesAttribute_.Text(),
                   text.Text());
    return markup->Assign(element.Text());
  });
}

}  // namespace xpswmk
