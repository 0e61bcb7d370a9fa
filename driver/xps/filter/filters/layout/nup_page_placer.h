// The placers of an N-up sheet: PagePlacer is what NupComposer asks to scale and move its pages
// into their cells; NupPagePlacer centres each page's content in its grid cell at the scale
// that fits the grid inside the sheet's margins.
#pragma once

#include "layout_settings.h"
#include "sheet_composer.h"

#include <vector>

namespace xpslayout {

class PagePlacer {
 public:
  virtual HRESULT Place(std::vector<SheetComposer*>& pages) = 0;
  virtual ~PagePlacer() = default;
};

class NupPagePlacer final : public PagePlacer {
 public:
  // The grid orientation, the first page's size, the sheet size and content rectangle, and the
  // sheet's N-in-1 settings (order adjusted).
  NupPagePlacer(LONG gridOrientation, double pageWidth, double pageHeight, double sheetWidth, double sheetHeight,
                const Rect& content, const NupSettings& nup);

  // E_FAIL for no pages or an order table that does not cover the grid; E_INVALIDARG for a
  // scale that is not finite and positive; nothing is placed then. Otherwise the first failure
  // of a page's operations.
  HRESULT Place(std::vector<SheetComposer*>& pages) override;

 private:
  LONG gridOrientation_;
  double pw_, ph_, sw_, sh_;
  Rect content_;
  NupSettings nup_;
};

}  // namespace xpslayout
