// Fitting and centring the pages of an N-up sheet in their cells.
#include "nup_page_placer.h"

#include "nup_grid.h"

#include <algorithm>
#include <cmath>

namespace xpslayout {

NupPagePlacer::NupPagePlacer(LONG gridOrientation, double pageWidth, double pageHeight, double sheetWidth,
                             double sheetHeight, const Rect& content, const NupSettings& nup)
    : gridOrientation_(gridOrientation), pw_(pageWidth), ph_(pageHeight), sw_(sheetWidth), sh_(sheetHeight),
      content_(content), nup_(nup) {}

HRESULT NupPagePlacer::Place(std::vector<SheetComposer*>& pages) {
  const int a = GridColumns(nup_, gridOrientation_), b = GridRows(nup_, gridOrientation_);
  const int n = static_cast<int>(pages.size());
  if (n == 0) return E_FAIL;
  const std::vector<int> table = BuildOrderTable(nup_, a, b);
  if (a <= 0 || b <= 0 || table.size() != static_cast<size_t>(a * b)) return E_FAIL;
  const double cx = content_.x, cy = content_.y, cw = content_.width, ch = content_.height;
  // On a turned grid the sheet's content rectangle stands turned against the pages.
  const bool turned = nup_.IsRotatedGrid();
  const double left = turned ? cy : cx, top = turned ? cx : cy;
  const double right = turned ? pw_ - (ch + cy) : pw_ - (cw + cx);
  const double bottom = turned ? ph_ - (cw + cx) : ph_ - (ch + cy);
  const double s = FitScale({pw_, ph_}, {sw_, sh_}, {cx, cy}, a, b);
  if (!std::isfinite(s) || s <= 0) return E_INVALIDARG;
  const double scaledWidth = (pw_ - left - right) * s, scaledHeight = (ph_ - top - bottom) * s;
  const double offX = (cw / a - scaledWidth) / 2, offY = (ch / b - scaledHeight) / 2;
  for (int i = 0; i < a; ++i) {
    for (int j = 0; j < b; ++j) {
      const int k = table[static_cast<size_t>(a * j + i)];
      if (k < 1 || k > n) continue;
      SheetComposer* page = pages[static_cast<size_t>(k - 1)];
      // The page's content origin stays where it is under the scale; the translation brings it
      // from there to the cell, wherever the sheet's content origin lies.
      Rect own;
      HRESULT hr = page->GetContentRect(&own);
      if (FAILED(hr)) return hr;
      const PointD unused{0, 0};
      if (FAILED(hr = page->ScaleAtContentOrigin(&s, &unused))) return hr;
      const double x = i * scaledWidth + (2 * i + 1) * offX + (cx - own.x);
      const double y = j * scaledHeight + (2 * j + 1) * offY + (cy - own.y);
      if (FAILED(hr = page->Translate(&x, &y))) return hr;
    }
  }
  return S_OK;
}

}  // namespace xpslayout
