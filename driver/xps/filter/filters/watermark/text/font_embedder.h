// FontEmbedder: one located face at one style and point size. It shapes text with the face,
// measures a run in 1/96 inch (along the line with GDI and GDI+, sideways from the face's
// vertical advances), reads the face's font file (a collection face rebuilt as a standalone
// file), subsets it to the glyphs of the runs through the system's font subsetter, and writes it
// as a font part marked for obfuscation, named after a new GUID.
#pragma once

#include "font_dc_holder.h"
#include "page_resource.h"
#include "text_runs.h"

#include "core/com_bstr.h"

#include <vector>

namespace xpswmk {

class FontEmbedder : public FontDcHolder, public PageResource {
 public:
  // An empty face throws CXDException(E_INVALIDARG); a font that cannot be selected throws its
  // HRESULT.
  FontEmbedder(const char16_t* faceName, LONG style, LONG pointSize);
  ~FontEmbedder() override;

  HRESULT GetFaceName(BSTR* face) const;
  HRESULT GetStyle(LONG* style) const;
  HRESULT GetSubsetAllowed(LONG* allowed) const;

  // Heap copies (malloc) of the shaped glyphs and cluster map; empty text: E_INVALIDARG.
  HRESULT Shape(const char16_t* text, LONG vertical, USHORT** glyphs, LONG* glyphCount, ClusterEntry** clusters,
                LONG* clusterCount);
  // Replaces the subset list (nothing kept when the face forbids subsetting).
  HRESULT SetSubsetGlyphs(const char16_t* text, const USHORT* glyphs, LONG count);
  // extent: length along the text and thickness; offset: where the text sits in that box. A
  // style other than the face's own adds the simulation of bold and italic.
  HRESULT Measure(const char16_t* text, const USHORT* glyphs, LONG glyphCount, LONG pointSize, LONG sideways,
                  LONG style, LONG mode, double extent[2], double offset[2]);

  // PageResource.
  HRESULT WriteContent(IUnknown* part, IPrintWriteStream* stream) override;
  HRESULT GetCacheName(BSTR* name) override;
  HRESULT GetPartName(BSTR* name) override;

  // The face's file, standalone.
  HRESULT GetFontFile(std::vector<BYTE>* file);
  // The bytes of the font part: the subset when one is held and allowed, else the file.
  HRESULT GetFontBytes(std::vector<BYTE>* bytes);

 protected:
  virtual HRESULT Subset(std::vector<BYTE>* bytes);

 private:
  void ReadEmbeddingFlags();
  HRESULT MeasureAlong(const char16_t* text, const USHORT* glyphs, LONG glyphCount, LONG pointSize, LONG style,
                       LONG mode, double extent[2], double offset[2]);
  HRESULT MeasureSideways(const USHORT* glyphs, LONG glyphCount, LONG pointSize, LONG style, double extent[2],
                          double offset[2]);
  // Adds the bold and italic simulation of style (italic's ascent converted at dpi).
  HRESULT Simulate(LONG style, LONG glyphCount, double dpi, bool sideways, double extent[2], double offset[2]);
  // The em size in pixels and, for italics, the cell ascent over the em height of the family.
  HRESULT SimulationMetrics(double* em, double* ascentRatio);

  xpsfw::ComBstr faceName_;
  LONG style_ = 0;
  LONG pointSize_ = 0;
  LONG subsetAllowed_ = 0;
  xpsfw::ComBstr subsetText_;
  std::vector<USHORT> subsetGlyphs_;
};

}  // namespace xpswmk
