// WatermarkElement: one page's watermark as XPS markup. The text, optionally framed by a square
// or a circle and rotated by the ticket's angle, is the visual of a VisualBrush kept in the
// page's resource dictionary part; the page itself gets a Canvas whose page-sized Path is filled
// with that brush. The brush draws the text once, centred on the configured origin, or tiles it
// over the whole page. All lengths are in 1/96 inch, angles in degrees.
//
// The element reaches its text only through its text runs (one run, "WATERMARK"), which know the
// face, the glyphs and the extents.
#pragma once

#include "core/com_bstr.h"
#include "core/matrix2d.h"
#include "page_element.h"
#include "text_runs.h"
#include "watermark_parameters.h"

#include <memory>

namespace xpswmk {

inline constexpr char16_t kWatermarkRunName[] = u"WATERMARK";
inline constexpr char16_t kWatermarkBrushKey[] = u"ZQdmWatermarkKey";

// Limits of what one page's watermark may build: past them the page gets no watermark (E_FAIL)
// rather than markup that could exhaust memory.
inline constexpr LONG kMaxWatermarkTiles = 10000;
inline constexpr LONG kMaxVisualLength = 1 << 22;  // characters of the brush's visual

// The unrotated text box with its rotation.
struct TextBox {
  double x0, y0, width, height;
  double angle;  // degrees the box is turned by (the ticket's angle, negated)
};

// The brush's Viewbox and the origin of its Viewport, whose size is the Viewbox's.
struct BrushArea {
  xpsfw::RectD viewbox;
  PointD viewport;
};

struct TileCounts {
  LONG columns, rows;
};

class WatermarkElement : public PageElement {
 public:
  // Adds the run "WATERMARK" from the parameters' text, font, size and style. Throws
  // CXDException: E_POINTER without runs, E_INVALIDARG when the watermark is not enabled, or the
  // failure of the parameters or the run.
  WatermarkElement(const char16_t* stem, const WatermarkParameters& parameters, std::unique_ptr<TextRuns> runs);

  HRESULT LoadPageMarkup() override;
  HRESULT LoadDictionaryMarkup() override;
  // Attaches the run's font part, records its name, then the dictionary part under the cache
  // name of the parameters' key, the face and the style found.
  HRESULT AttachResources(IXpsDocumentConsumer* consumer, IFixedPage* page, ResourcePartCache* cache) override;

  HRESULT GetFirstPageOnly(LONG* value) const;
  TextRuns* Runs() { return runs_.get(); }
  // The name of the embedded font part the Glyphs element uses; recorded by the resource step.
  // E_INVALIDARG for an empty name.
  HRESULT SetFontPartName(const char16_t* name);

  // Geometry.
  HRESULT GetTextBox(TextBox* box);
  HRESULT GetCellBounds(xpsfw::RectD* bounds);
  HRESULT GetGlyphOrigin(PointD* origin);
  HRESULT GetBrushArea(BrushArea* area);
  HRESULT GetTileCounts(TileCounts* counts);
  // The rotation by angle followed by the translation by (dx, dy), as RenderTransform text.
  static HRESULT GetRenderTransform(double dx, double dy, double angle, xpsfw::ComBstr* text);

  // Markup, innermost first. Each answers the first failure of what it uses; E_OUTOFMEMORY when
  // the result is empty.
  HRESULT BuildGlyphs(xpsfw::ComBstr* markup);
  HRESULT BuildFramePath(xpsfw::ComBstr* markup);
  HRESULT BuildVisual(xpsfw::ComBstr* markup);
  HRESULT BuildBrush(xpsfw::ComBstr* markup);
  HRESULT BuildDictionaryMarkup(xpsfw::ComBstr* markup);
  HRESULT BuildPageMarkup(xpsfw::ComBstr* markup);

 private:
  HRESULT AddDictionary(IXpsDocumentConsumer* consumer, IFixedPage* page, ResourcePartCache* cache,
                        const xpsfw::ComBstr& faceName, LONG style);
  // Extent and offset of the run in a measure mode.
  HRESULT Measure(LONG mode, SizeD* extent, PointD* offset);
  // The phase of the tiling: where the first tile starts, in (-cell, 0] on both axes.
  HRESULT GetTilePhase(const xpsfw::RectD& cell, const SizeD& page, PointD* phase);

  xpsfw::ComBstr fontPartName_;
  double boxScale_ = 1.0;
  std::unique_ptr<TextRuns> runs_;
};

}  // namespace xpswmk
