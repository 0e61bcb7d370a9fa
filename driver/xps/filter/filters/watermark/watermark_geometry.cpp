// The geometry of the watermark element: the text box and its rotated cell, where the glyphs sit
// in the box, the brush's Viewbox and Viewport once or tiled, the tile counts and the render
// transforms of the tiles.
#include "watermark_element.h"

#include "glyphs_text.h"

#include <algorithm>
#include <cmath>

namespace xpswmk {
namespace {

// Turns the measured size of the text into the numbers the markup needs. GetCellBounds builds on
// GetTextBox, and GetBrushArea and GetTileCounts build on GetCellBounds, so a change to the box
// moves everything after it. For a repeated watermark the last two share GetTilePhase, which keeps
// the Viewbox and the number of tiles in step. Results are not kept between calls, and the first
// failure goes back to the caller.
constexpr double kPi = 3.141592653589793;
// The cell is the rotated box grown by this much on every side.
constexpr double kCellMargin = 16.0;

// Turns about (0, 0), not about the centre of the box. With y growing down the page, positive
// degrees are clockwise: (1, 0) by 90 becomes (0, 1).
PointD Rotate(PointD p, double degrees) {
  const double r = degrees * kPi / 180.0;
  return {std::cos(r) * p.x - std::sin(r) * p.y, std::sin(r) * p.x + std::cos(r) * p.y};
}

bool Finite(double v) { return std::isfinite(v); }

}  // namespace

HRESULT WatermarkElement::Measure(LONG mode, SizeD* extent, PointD* offset) {
  double e[2] = {}, o[2] = {};
  HRESULT hr = runs_->Measure(kWatermarkRunName, mode, e, o);
  if (FAILED(hr)) return hr;
  // A run cannot be drawn from extents that are not finite, non-negative lengths.
  if (!Finite(e[0]) || !Finite(e[1]) || !Finite(o[0]) || !Finite(o[1]) || e[0] < 0 || e[1] < 0) return E_FAIL;
  *extent = {e[0], e[1]};
  *offset = {o[0], o[1]};
  return S_OK;
}

HRESULT WatermarkElement::GetTextBox(TextBox* box) {
  if (!box) return E_POINTER;
  LONG size = 0;
  double angle = 0, s = 0;
  SizeD extent{};
  PointD offset{};
  HRESULT hr = runs_->GetFontSize(kWatermarkRunName, &size);
  if (SUCCEEDED(hr)) hr = Parameters().GetStrokeThickness(size, &s);
  if (SUCCEEDED(hr)) hr = Measure(kMeasureFullHeight, &extent, &offset);
  if (SUCCEEDED(hr)) hr = Parameters().GetAngle(&angle);
  if (FAILED(hr)) return hr;
  // s is 0 without a frame. A frame at font size 50 gives s = 8, so with k = 1 an extent of 200 by
  // 60 becomes a box at (-2, -2) of 204 by 64.
  const double k = boxScale_;
  box->x0 = box->y0 = -(s * 0.25 * k);
  box->width = (s * 0.5 + extent.width) * k;
  box->height = (s * 0.5 + extent.height) * k;
  // The box is never narrower than it is high.
  if (box->height > box->width) box->width = box->height;
  box->angle = -angle;
  return S_OK;
}

// The margin makes the cell at least 32 units wide and high even for empty text, so the tiling can
// divide by its sides. A 200 by 60 box at (0, 0) with angle -90 gives bounds at (-16, -216) of 92
// by 232.
HRESULT WatermarkElement::GetCellBounds(xpsfw::RectD* bounds) {
  if (!bounds) return E_POINTER;
  TextBox b{};
  HRESULT hr = GetTextBox(&b);
  if (FAILED(hr)) return hr;
  const PointD corners[] = {{b.x0, b.y0}, {b.x0 + b.width, b.y0}, {b.x0 + b.width, b.y0 + b.height},
                            {b.x0, b.y0 + b.height}};
  PointD low = Rotate(corners[0], b.angle), high = low;
  for (const PointD& c : corners) {
    const PointD r = Rotate(c, b.angle);
    low = {std::min(low.x, r.x), std::min(low.y, r.y)};
    high = {std::max(high.x, r.x), std::max(high.y, r.y)};
  }
  *bounds = {low.x - kCellMargin, low.y - kCellMargin, high.x - low.x + 2 * kCellMargin,
             high.y - low.y + 2 * kCellMargin};
  return S_OK;
}

HRESULT WatermarkElement::GetGlyphOrigin(PointD* origin) {
  if (!origin) return E_POINTER;
  SizeD full{}, aboveDescent{};
  PointD unused{}, offset{};
  HRESULT hr = Measure(kMeasureFullHeight, &full, &unused);
  if (SUCCEEDED(hr)) hr = Measure(kMeasureAboveDescent, &aboveDescent, &offset);
  if (FAILED(hr)) return hr;
  // Centres the text in the box that the frame enlarged.
  const double k = boxScale_, w = full.width, h = full.height, b = aboveDescent.height;
  double x = (k - 1) * w * 0.5;
  // GetTextBox widens a high box to the right only, so half of the added width goes before the
  // text: 10 for a width of 40, a height of 60 and k = 1.
  if (h > w) x += (h - w) * k * 0.5;
  // With h = 60 and b = 48, y is 48 at k = 1 and 63 at k = 1.5.
  const double y = h * 0.5 - (h - b) + k * h * 0.5;
  *origin = {x + offset.x, y + offset.y};
  return S_OK;
}

HRESULT WatermarkElement::GetTilePhase(const xpsfw::RectD& cell, const SizeD& page, PointD* phase) {
  PointD centre{}, factors{};
  HRESULT hr = Parameters().GetCentre(&centre);
  if (SUCCEEDED(hr)) hr = Parameters().GetPositionFactors(&factors);
  if (FAILED(hr)) return hr;
  const double bw = cell.width, bh = cell.height;
  // The half cell puts the middle of a tile on the centre when the factor is 0. Centre 400 and
  // cell width 150 give 625, remainder 25 and phase -125; the tile from 325 to 475 then has its
  // middle at 400.
  double sx = std::fmod(centre.x + bw + bw * 0.5 + factors.x * bw, bw);
  double sy = std::fmod(centre.y + bh + bh * 0.5 + factors.y * bh, bh);
  // fmod keeps the sign of its dividend, so only a positive remainder has to move down by a cell.
  if (sx > 0) sx -= bw;
  if (sy > 0) sy -= bh;
  *phase = {sx, sy};
  return S_OK;
}

HRESULT WatermarkElement::GetBrushArea(BrushArea* area) {
  if (!area) return E_POINTER;
  xpsfw::RectD cell{};
  LONG repeat = 0;
  HRESULT hr = GetCellBounds(&cell);
  if (SUCCEEDED(hr)) hr = Parameters().GetRepeat(&repeat);
  if (FAILED(hr)) return hr;
  if (!repeat) {
    PointD origin{};
    hr = Parameters().GetOrigin(&origin);
    if (FAILED(hr)) return hr;
    // The cell centred on the origin.
    *area = {cell, {origin.x - cell.width / 2, origin.y - cell.height / 2}};
    return S_OK;
  }
  SizeD page{};
  PointD phase{};
  hr = Parameters().GetPageSize(&page);
  if (SUCCEEDED(hr)) hr = GetTilePhase(cell, page, &phase);
  if (FAILED(hr)) return hr;
  // The whole page, its first tile starting at the phase.
  *area = {{cell.x - phase.x, cell.y - phase.y, page.width, page.height}, {0, 0}};
  return S_OK;
}

HRESULT WatermarkElement::GetTileCounts(TileCounts* counts) {
  if (!counts) return E_POINTER;
  LONG repeat = 0;
  HRESULT hr = Parameters().GetRepeat(&repeat);
  if (FAILED(hr)) return hr;
  if (!repeat) {
    *counts = {1, 1};
    return S_OK;
  }
  xpsfw::RectD cell{};
  SizeD page{};
  PointD phase{};
  hr = GetCellBounds(&cell);
  if (SUCCEEDED(hr)) hr = Parameters().GetPageSize(&page);
  if (SUCCEEDED(hr)) hr = GetTilePhase(cell, page, &phase);
  if (FAILED(hr)) return hr;
  const double columns = std::ceil((page.width - phase.x) / cell.width);
  const double rows = std::ceil((page.height - phase.y) / cell.height);
  // Tested as doubles and in the positive form, so NaN fails and neither count can overflow the
  // conversion to LONG below.
  if (!(columns >= 1 && rows >= 1 && columns * rows <= kMaxWatermarkTiles)) return E_FAIL;
  *counts = {LONG(columns), LONG(rows)};
  return S_OK;
}

HRESULT WatermarkElement::GetRenderTransform(double dx, double dy, double angle, xpsfw::ComBstr* text) {
  if (!text) return E_POINTER;
  xpsfw::Matrix2D m;
  // Appending the translation last leaves dx and dy unturned; the other order would rotate the
  // offset as well.
  if (m.Rotate(angle, xpsfw::Matrix2D::kAppend) != xpsfw::Matrix2D::kOk ||
      m.Translate(dx, dy, xpsfw::Matrix2D::kAppend) != xpsfw::Matrix2D::kOk)
    return E_FAIL;
  return RenderTransformText(m, text);
}

}  // namespace xpswmk
