// The watermark element's construction and markup: Glyphs, frame path, visual (once or tiled),
// brush, resource dictionary and page Canvas, each built from its template and the geometry.
#include "watermark_element.h"

#include "core/number_text.h"
#include "core/wide_string_buffer.h"
#include "glyphs_writer.h"

#include <cstdlib>

namespace xpswmk {
namespace {

using xpsfw::ComBstr;
using xpsfw::NumberText;
using xpsfw::WideStringBuffer;

// Builds the XPS markup of a watermark by nesting: glyphs and frame go into a visual, the visual
// into a brush, and the brush into a resource dictionary. The page markup is separate and fills
// the page area with that brush, which it finds through the dictionary's part name and a shared
// key. The constructor shapes the text once under a fixed run name, and later steps ask the runs
// for it by that name. The font part name is written into the glyphs, so it has to be set before
// the dictionary is built.
constexpr char16_t kSquareTemplate[] =
    u"<Path Stroke=\"%ws\" StrokeThickness=\"%ws\" StrokeLineJoin=\"Round\"><Path.Data><PathGeometry>"
    u"<PathFigure StartPoint=\"%ws,%ws\" IsClosed=\"true\"><PolyLineSegment Points=\"%ws,%ws %ws,%ws %ws,%ws\" />"
    u"</PathFigure></PathGeometry></Path.Data></Path>";
// The ellipse is drawn as two half arcs, because one arc cannot end at its own starting point and
// still go round.
constexpr char16_t kCircleTemplate[] =
    u"<Path Stroke=\"%ws\" StrokeThickness=\"%ws\"><Path.Data><PathGeometry>"
    u"<PathFigure StartPoint=\"%ws,%ws\" IsClosed=\"true\">"
    u"<ArcSegment Point=\"%ws,%ws\" Size=\"%ws,%ws\" RotationAngle=\"0\" IsLargeArc=\"true\" "
    u"SweepDirection=\"Clockwise\"/>"
    u"<ArcSegment Point=\"%ws,%ws\" Size=\"%ws,%ws\" RotationAngle=\"0\" IsLargeArc=\"true\" "
    u"SweepDirection=\"Clockwise\"/>"
    u"</PathFigure></PathGeometry></Path.Data></Path>";
constexpr char16_t kSingleVisualTemplate[] = u"<Canvas Opacity=\"%ws\" %ws>%ws%ws</Canvas>";
// In the tiled form the opacity stands once on the outer Canvas, and the tiles inside carry only
// their transforms.
constexpr char16_t kTiledVisualStart[] = u"<Canvas Opacity=\"%ws\">";
constexpr char16_t kTileTemplate[] = u"<Canvas %ws>%ws%ws</Canvas>";
constexpr char16_t kTiledVisualEnd[] = u"</Canvas>";
// The trailing space separates the key from TileMode, which follows it directly in the brush
// template.
constexpr char16_t kKeyAttributeTemplate[] = u"x:Key=\"%ws\" ";
constexpr char16_t kBrushTemplate[] =
    u"<VisualBrush %wsTileMode=\"%ws\" Viewbox=\"%ws\" ViewboxUnits=\"Absolute\" Viewport=\"%ws\" "
    u"ViewportUnits=\"Absolute\"><VisualBrush.Visual>%ws</VisualBrush.Visual></VisualBrush>";
constexpr char16_t kRectTemplate[] = u"%ws,%ws,%ws,%ws";
constexpr char16_t kDictionaryTemplate[] =
    u"<ResourceDictionary xmlns=\"http://schemas.microsoft.com/xps/2005/06\" "
    u"xmlns:x=\"http://schemas.microsoft.com/xps/2005/06/resourcedictionary-key\">%ws</ResourceDictionary>";
constexpr char16_t kPageDataTemplate[] = u"M 0,0 L 0,%ws %ws,%ws %ws,0 z";
constexpr char16_t kPageTemplate[] =
    u"<Canvas><Canvas.Resources><ResourceDictionary Source=\"/%ws\"/></Canvas.Resources>"
    u"<Path Data=\"%ws\" Fill=\"{StaticResource %ws}\"/></Canvas>";

// Most characters a tile adds besides its Glyphs element and frame path: the Canvas tags and a
// RenderTransform of six numbers.
constexpr double kTileOverhead = 200;

// Hands a built text out; an empty one means it could not be made.
HRESULT Give(const WideStringBuffer& text, ComBstr* out) {
  // An empty text counts as a failure here, so a result that may rightly be empty must not pass
  // through this function.
  if (!text.Text() || !*text.Text()) return E_OUTOFMEMORY;
  return out->Assign(text.Text());
}

void RectText(const xpsfw::RectD& r, WideStringBuffer* text) {
  // The number texts are named locals so that their buffers are still alive while Format reads
  // them.
  NumberText x(r.x), y(r.y), w(r.width), h(r.height);
  text->Format(kRectTemplate, x.Text(), y.Text(), w.Text(), h.Text());
}

template <typename T>
struct FreeDeleter {
  void operator()(T* p) const { std::free(p); }
};

}  // namespace

WatermarkElement::WatermarkElement(const char16_t* stem, const WatermarkParameters& parameters,
                                   std::unique_ptr<TextRuns> runs)
    : PageElement(stem, parameters), runs_(std::move(runs)) {
  // Checked before the first use of the runs. Throwing from here means that an element without
  // runs cannot exist.
  if (!runs_) throw xpsfw::CXDException(E_POINTER);
  LONG enabled = 0;
  xpsfw::ThrowIfFailed(Parameters().GetEnabled(&enabled));
  // A watermark that is not enabled is refused before any font is looked up.
  if (enabled != 1) throw xpsfw::CXDException(E_INVALIDARG);
  ComBstr fontName, text;
  LONG size = 0, style = 0, frame = 0;
  xpsfw::ThrowIfFailed(Parameters().GetFontName(&fontName));
  xpsfw::ThrowIfFailed(Parameters().GetText(&text));
  xpsfw::ThrowIfFailed(Parameters().GetFontSize(&size));
  xpsfw::ThrowIfFailed(Parameters().GetStyleCode(&style));
  // Registers the text once, set upright (sideways 0). A font that cannot be found or shaped makes
  // the construction fail.
  xpsfw::ThrowIfFailed(runs_->AddRun(kWatermarkRunName, text.Text(), fontName.Text(), size, style, 0));
  xpsfw::ThrowIfFailed(Parameters().GetFrame(&frame));
  // A frame needs room around the text: a run of 100 by 20 gets a frame of 150 by 30.
  if (frame != kFrameNone) boxScale_ = 1.5;
}

HRESULT WatermarkElement::GetFirstPageOnly(LONG* value) const { return Parameters().GetFirstPageOnly(value); }

HRESULT WatermarkElement::SetFontPartName(const char16_t* name) {
  // An empty name is refused, so a call that fails leaves the previous part name in place.
  if (!name || !*name) return E_INVALIDARG;
  return fontPartName_.Assign(name);
}

HRESULT WatermarkElement::BuildGlyphs(ComBstr* markup) {
  if (!markup) return E_POINTER;
  return xpsfw::CatchXD([&]() -> HRESULT {
    LONG size = 0, simulated = 0, style = 0, glyphCount = 0, clusterCount = 0;
    ComBstr text, colour;
    PointD origin{};
    HRESULT hr = runs_->GetFontSize(kWatermarkRunName, &size);
    if (SUCCEEDED(hr)) hr = Parameters().GetText(&text);
    if (SUCCEEDED(hr)) hr = Parameters().GetColourText(&colour);
    if (SUCCEEDED(hr)) hr = GetGlyphOrigin(&origin);
    if (FAILED(hr)) return hr;
    GlyphsWriter writer(size, fontPartName_.Text(), text.Text());
    hr = writer.SetFill(colour.Text());
    if (SUCCEEDED(hr)) hr = writer.SetOffset(origin.x, origin.y);
    USHORT* glyphs = nullptr;
    ClusterEntry* clusters = nullptr;
    if (SUCCEEDED(hr)) hr = runs_->GetGlyphIndices(kWatermarkRunName, &glyphs, &glyphCount);
    // Ownership is taken right after the call, even when it failed, so later failures release the
    // buffer too. A null pointer is harmless to free.
    std::unique_ptr<USHORT, FreeDeleter<USHORT>> ownGlyphs(glyphs);
    if (SUCCEEDED(hr)) hr = runs_->GetClusterMap(kWatermarkRunName, &clusters, &clusterCount);
    std::unique_ptr<ClusterEntry, FreeDeleter<ClusterEntry>> ownClusters(clusters);
    // Both buffers stay alive until the lambda returns, which is after the markup has been
    // fetched.
    if (SUCCEEDED(hr)) hr = writer.SetIndices(glyphs, glyphCount, clusters, clusterCount);
    if (SUCCEEDED(hr)) hr = runs_->GetSimulation(kWatermarkRunName, &simulated);
    // The style is written only for a simulated run. A face that is itself bold or italic already
    // has it in its outlines, and asking again would apply it twice.
    if (SUCCEEDED(hr) && simulated == 1) {
      hr = Parameters().GetStyleCode(&style);
      if (SUCCEEDED(hr)) hr = writer.SetStyle(style);
    }
    if (SUCCEEDED(hr)) hr = writer.GetMarkup(markup);
    return hr;
  });
}

HRESULT WatermarkElement::BuildFramePath(ComBstr* markup) {
  if (!markup) return E_POINTER;
  return xpsfw::CatchXD([&]() -> HRESULT {
    LONG frame = 0, size = 0;
    HRESULT hr = Parameters().GetFrame(&frame);
    if (FAILED(hr)) return hr;
    // No frame is a success with empty text. It is assigned directly because Give would report it
    // as a failure.
    if (frame == kFrameNone) return markup->Assign(u"");
    if (frame != kFrameSquare && frame != kFrameCircle) return E_FAIL;
    ComBstr colour, stroke;
    SizeD extent{};
    PointD unused{};
    hr = runs_->GetFontSize(kWatermarkRunName, &size);
    if (SUCCEEDED(hr)) hr = Parameters().GetColourText(&colour);
    if (SUCCEEDED(hr)) hr = Parameters().GetStrokeThicknessText(size, &stroke);
    // Only the extent is needed, since the frame starts at 0,0; the offset is dropped.
    if (SUCCEEDED(hr)) hr = Measure(kMeasureFullHeight, &extent, &unused);
    if (FAILED(hr)) return hr;
    // The frame around the enlarged text, square when the text is higher than wide.
    double wf = extent.width * boxScale_, hf = extent.height * boxScale_;
    // Text of 40 by 60 is enlarged to 60 by 90, and the width is then raised to 90. A wide text
    // keeps its own proportions.
    if (hf > wf) wf = hf;
    WideStringBuffer path;
    NumberText zero(0.0), w(wf), h(hf);
    if (frame == kFrameSquare) {
      // The corners run 0,0 then w,0 then w,h then 0,h, and the figure closes itself back to the
      // start.
      path.Format(kSquareTemplate, colour.Text(), stroke.Text(), zero.Text(), zero.Text(), w.Text(), zero.Text(),
                  w.Text(), h.Text(), zero.Text(), h.Text());
    } else {
      NumberText halfW(wf / 2), halfH(hf / 2);
      // For a frame of 150 by 30, the path starts at 0,15, arcs to 150,15 with radii 75 and 15,
      // and arcs back to 0,15.
      path.Format(kCircleTemplate, colour.Text(), stroke.Text(), zero.Text(), halfH.Text(), w.Text(), halfH.Text(),
                  halfW.Text(), halfH.Text(), zero.Text(), halfH.Text(), halfW.Text(), halfH.Text());
    }
    return Give(path, markup);
  });
}

HRESULT WatermarkElement::BuildVisual(ComBstr* markup) {
  if (!markup) return E_POINTER;
  return xpsfw::CatchXD([&]() -> HRESULT {
    ComBstr opacity, glyphs, frame, transform;
    LONG repeat = 0;
    double angle = 0;
    // One tile is the starting value. The cell below stays zero unless the watermark repeats,
    // because only the tile loop uses it.
    TileCounts tiles{1, 1};
    xpsfw::RectD cell{};
    HRESULT hr = Parameters().GetOpacityText(&opacity);
    if (SUCCEEDED(hr)) hr = Parameters().GetRepeat(&repeat);
    if (SUCCEEDED(hr)) hr = Parameters().GetAngle(&angle);
    if (SUCCEEDED(hr)) hr = BuildGlyphs(&glyphs);
    if (SUCCEEDED(hr)) hr = BuildFramePath(&frame);
    if (SUCCEEDED(hr)) hr = GetTileCounts(&tiles);
    if (SUCCEEDED(hr) && repeat) hr = GetCellBounds(&cell);
    if (FAILED(hr)) return hr;
    // The visual's size is known before it is built: a page whose tiles would pass the limit
    // gets no watermark.
    const double perTile = double(glyphs.Length()) + frame.Length() + kTileOverhead;
    // With 300 characters of glyphs and 100 of frame, a tile counts as 600, so 10 by 10 tiles
    // count as 60000. The product is formed in double, so large counts cannot overflow an integer.
    if (perTile * tiles.columns * tiles.rows > kMaxVisualLength) return E_FAIL;

    WideStringBuffer piece;
    WideStringBuffer visual;
    if (!repeat) {
      // A single watermark is not shifted. The angle is negated here and in the tile loop, and the
      // two must agree or repeating would change the slant.
      hr = GetRenderTransform(0, 0, -angle, &transform);
      if (FAILED(hr)) return hr;
      visual.Format(kSingleVisualTemplate, opacity.Text(), transform.Text(), glyphs.Text(), frame.Text());
      return Give(visual, markup);
    }
    visual.Format(kTiledVisualStart, opacity.Text());
    double dy = 0;
    // Tiles are written row by row. With cells 200 wide, the columns of a row start at 0, 200, 400
    // and so on, and dx begins again at 0 for the next row.
    for (LONG row = 0; row < tiles.rows; ++row, dy += cell.height) {
      double dx = 0;
      for (LONG column = 0; column < tiles.columns; ++column, dx += cell.width) {
        hr = GetRenderTransform(dx, dy, -angle, &transform);
        if (FAILED(hr)) return hr;
        // The glyphs and the frame are the same in all tiles, so they are built once before the
        // loop and only the transform changes.
        piece.Format(kTileTemplate, transform.Text(), glyphs.Text(), frame.Text());
        visual.Append(piece.Text());
      }
    }
    visual.Append(kTiledVisualEnd);
    return Give(visual, markup);
  });
}

HRESULT WatermarkElement::BuildBrush(ComBstr* markup) {
  if (!markup) return E_POINTER;
  return xpsfw::CatchXD([&]() -> HRESULT {
    ComBstr tileMode, visual;
    BrushArea area{};
    HRESULT hr = Parameters().GetTileMode(&tileMode);
    if (SUCCEEDED(hr)) hr = GetBrushArea(&area);
    // Built last because it is the costly step; a failure in the tile mode or the area ends the
    // work before it.
    if (SUCCEEDED(hr)) hr = BuildVisual(&visual);
    if (FAILED(hr)) return hr;
    WideStringBuffer key, viewbox, viewport, brush;
    key.Format(kKeyAttributeTemplate, kWatermarkBrushKey);
    RectText(area.viewbox, &viewbox);
    // The viewport takes its position from the area but its size from the viewbox, so the visual
    // is painted at its own scale.
    RectText({area.viewport.x, area.viewport.y, area.viewbox.width, area.viewbox.height}, &viewport);
    brush.Format(kBrushTemplate, key.Text(), tileMode.Text(), viewbox.Text(), viewport.Text(), visual.Text());
    return Give(brush, markup);
  });
}

HRESULT WatermarkElement::BuildDictionaryMarkup(ComBstr* markup) {
  if (!markup) return E_POINTER;
  return xpsfw::CatchXD([&]() -> HRESULT {
    SizeD page{};
    ComBstr brush;
    HRESULT hr = Parameters().GetPageSize(&page);
    if (SUCCEEDED(hr)) hr = BuildBrush(&brush);
    if (FAILED(hr)) return hr;
    WideStringBuffer dictionary;
    // The dictionary's root declares the x prefix that the brush's x:Key relies on, so the brush
    // markup is not complete without it.
    dictionary.Format(kDictionaryTemplate, brush.Text());
    return Give(dictionary, markup);
  });
}

HRESULT WatermarkElement::BuildPageMarkup(ComBstr* markup) {
  if (!markup) return E_POINTER;
  return xpsfw::CatchXD([&]() -> HRESULT {
    SizeD page{};
    HRESULT hr = Parameters().GetPageSize(&page);
    if (FAILED(hr)) return hr;
    NumberText pw(page.width), ph(page.height);
    WideStringBuffer data, canvas;
    // The height comes first, because the outline goes down the left edge: a page of 816 by 1056
    // gives "M 0,0 L 0,1056 816,1056 816,0 z".
    data.Format(kPageDataTemplate, ph.Text(), pw.Text(), ph.Text(), pw.Text());
    // The key must be the same constant that BuildBrush writes, or the page's reference to the
    // brush finds nothing. The template supplies the slash before the part name.
    canvas.Format(kPageTemplate, DictionaryPartName().Text(), data.Text(), kWatermarkBrushKey);
    return Give(canvas, markup);
  });
}

HRESULT WatermarkElement::LoadPageMarkup() {
  ComBstr markup;
  HRESULT hr = BuildPageMarkup(&markup);
  // A failed build is not returned here; its code goes to LoadMarkup together with the markup. The
  // dictionary's loader does the same.
  return LoadMarkup(hr, markup);
}

HRESULT WatermarkElement::LoadDictionaryMarkup() {
  ComBstr markup;
  // This call runs the whole chain down to the glyphs and the frame, so an error from any of them
  // arrives here as the result code.
  HRESULT hr = BuildDictionaryMarkup(&markup);
  return LoadMarkup(hr, markup);
}

}  // namespace xpswmk
