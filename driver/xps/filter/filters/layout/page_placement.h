// Placing a page on the output paper: fit or manual scaling and full bleed, the bind shift
// (the gutter towards the binding edge), the image shift and the rotations, all through the
// transform operations of a composer. Lengths are in 1/96 inch; device dots convert with the
// filter resolution, shifts in thousandths of an inch as value x 96 / 1000.
#pragma once

#include "layout_settings.h"
#include "booklet_sheet_composer.h"
#include "page_composer.h"

#include <memory>

namespace xpslayout {

// What the page flow knows besides the page's settings.
struct PlacementSide {
  LONG onBackSide = 0;
  // The settings of the last sheet's first page, whose binding sides decide the mirroring on
  // the back side; null when there is none.
  const LayoutSettings* lastSheetBinding = nullptr;
  LONG resolution = 0;  // 0: 600 dpi, 1: 1200 dpi
  LONG fullBleed = 0;   // PageZQdmFullBleed of the merged job ticket is "ON"
};

struct FitResult {
  double fit = 1;
  double manual = 1;
  PointD fitOffset{0, 0};
  PointD manualOffset{0, 0};
  PointD originDelta{0, 0};
};

// The input and output papers' printable rectangles, both turned for a landscape page.
void PrintableRects(const LayoutSettings& settings, LONG resolution, Rect* page, Rect* sheet);

// The output paper, turned for a landscape page: its size and printable area in 1/96 inch.
void OutputSheetGeometry(const LayoutSettings& settings, LONG resolution, double size[2], Rect* content);

// A composer for the page on the output paper: the sheet size and its printable area.
HRESULT CreatePageComposer(const LayoutSettings& settings, const PlacementSide& side, IFixedPage* page,
                           std::unique_ptr<PageComposer>* composer);

// E_INVALIDARG when a rectangle has no area.
HRESULT ComputeFit(const Rect& page, const Rect& sheet, const LayoutSettings& settings, const PlacementSide& side,
                   FitResult* result);

// Scales and moves the page's printable area onto the sheet's, and clips it to the content
// area. A scale that is not finite and positive is refused (E_INVALIDARG) before any change.
HRESULT PlacePage(const LayoutSettings& settings, const PlacementSide& side, SheetComposer* composer);

// The binding shift outside booklet mode: "Parallel" moves the page, "Auto" also reduces it to
// the area left beside the gutter and centres it there.
HRESULT ApplyBindShift(const LayoutSettings& settings, const PlacementSide& side, SheetComposer* composer);

// The side the gutter lies on: the filter binding side, mirrored on the back side when it, or
// the binding side, equals that of the last sheet.
LONG BindShiftSide(const LayoutSettings& settings, const PlacementSide& side);

// The binding shift in booklet mode: the cell the booklet side fills next gets the gutter, made
// by reducing the page ("Auto") or by moving it ("Parallel").
HRESULT ApplyBookletBindShift(const LayoutSettings& settings, const PlacementSide& side, BookletSheetComposer* booklet);

HRESULT ApplyImageShift(const LayoutSettings& settings, SheetComposer* composer, LONG backSide);
HRESULT ApplyRotate180(const LayoutSettings& settings, SheetComposer* composer);
// 90 degrees for a portrait page, 270 otherwise.
HRESULT RotateSheet90(const LayoutSettings& settings, SheetComposer* composer);

}  // namespace xpslayout
