// TextRuns: the text runs a watermark element draws, reached only by run name. A run is added
// once with its text, requested font, size and style; the font is then located and the text
// shaped, and the element asks for what its Glyphs element needs: the glyph indices in visual
// order with their cluster map, the point size, whether the style is simulated, the run's
// extent and placement offset, and the font part (a FontEmbedder, itself a PageResource).
// The job's run cache implements this; tests stand in for it with fixed glyphs and extents.
#pragma once

#include <win/bstr.h>
#include <win/hresult.h>
#include <win/types.h>

namespace xpswmk {

class FontEmbedder;
class PageResource;

// One cluster of a shaped run: so many UTF-16 code units drawn by so many glyphs.
struct ClusterEntry {
  ULONG codeUnits;
  ULONG glyphs;
};
static_assert(sizeof(ClusterEntry) == 8);

// Style codes: bit 0 bold, bit 1 italic.
enum TextStyle : LONG { kStyleRegular = 0, kStyleBold = 1, kStyleItalic = 2, kStyleBoldItalic = 3 };

// Measure modes: the height above the descent, or the full height.
enum MeasureMode : LONG { kMeasureAboveDescent = 0, kMeasureFullHeight = 1 };

class TextRuns {
 public:
  virtual ~TextRuns() = default;

  // Adds a run under name. An empty or null name, text or font name: E_INVALIDARG. A name that
  // is already present leaves everything unchanged and answers S_OK (the first run wins).
  virtual HRESULT AddRun(LPCWSTR name, LPCWSTR text, LPCWSTR fontName, LONG fontSize, LONG style,
                         LONG sideways) = 0;
  // The run's size in points.
  virtual HRESULT GetFontSize(LPCWSTR name, LONG* fontSize) = 0;
  // 1 when a bold or italic style was asked for but only a regular face was found.
  virtual HRESULT GetSimulation(LPCWSTR name, LONG* simulated) = 0;
  // A copy of the glyph indices, allocated with malloc; the caller frees it with free.
  virtual HRESULT GetGlyphIndices(LPCWSTR name, USHORT** indices, LONG* count) = 0;
  // A copy of the cluster map, allocated with malloc; the caller frees it with free.
  virtual HRESULT GetClusterMap(LPCWSTR name, ClusterEntry** entries, LONG* count) = 0;
  // The embedder of the run's face, its subset brought up to date; the runs keep ownership.
  virtual HRESULT GetFontResource(LPCWSTR name, FontEmbedder** embedder) = 0;
  // What the page resources need of the run's face: its font part as a page resource (the runs
  // keep ownership), the face name actually found (a BSTR the caller frees) and its style code.
  // Runs that cannot give one answer E_NOTIMPL.
  virtual HRESULT GetFontPart(LPCWSTR name, PageResource** part, BSTR* faceName, LONG* style) {
    if (!part || !faceName || !style) return E_POINTER;
    *part = nullptr;
    *faceName = nullptr;
    *style = kStyleRegular;
    return E_NOTIMPL;
  }
  // Width and height of the run, and the offset at which to place it, in 1/96 inch; mode is a
  // MeasureMode. Both arrays must be given (E_POINTER otherwise).
  virtual HRESULT Measure(LPCWSTR name, LONG mode, double extent[2], double offset[2]) = 0;
};

}  // namespace xpswmk
