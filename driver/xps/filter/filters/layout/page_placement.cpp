// Page placement, shifts and rotations on a composer.
#include "page_placement.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace xpslayout {
namespace {

constexpr double kThousandthsToUnits = 96.0 / 1000.0;

bool Usable(double scale) { return std::isfinite(scale) && scale > 0; }

Rect ToRect(const xpsfw::PrintableArea& a) { return {a.left, a.top, a.width, a.height}; }

}  // namespace

void PrintableRects(const LayoutSettings& settings, LONG resolution, Rect* page, Rect* sheet) {
  xpsfw::PaperInfo input = settings.paper.input, output = settings.paper.output;
  if (settings.orientation == kLandscape) {
    input.SwapAxes();
    output.SwapAxes();
  }
  xpsfw::PrintableArea a{0, 0, 0, 0}, b{0, 0, 0, 0};
  input.GetPrintableArea(resolution, &a);
  output.GetPrintableArea(resolution, &b);
  *page = ToRect(a);
  *sheet = ToRect(b);
}

void OutputSheetGeometry(const LayoutSettings& settings, LONG resolution, double size[2], Rect* content) {
  xpsfw::PaperInfo output = settings.paper.output;
  if (settings.orientation == kLandscape) output.SwapAxes();
  const int index = resolution == 1 ? 1 : 0;
  const double dpi = xpsfw::kResolutionDpi[index];
  size[0] = output.widthDots / dpi * 96;
  size[1] = output.heightDots / dpi * 96;
  xpsfw::PrintableArea area{0, 0, 0, 0};
  output.GetPrintableArea(index, &area);
  *content = ToRect(area);
}

HRESULT CreatePageComposer(const LayoutSettings& settings, const PlacementSide& side, IFixedPage* page,
                           std::unique_ptr<PageComposer>* composer) {
  if (!page || !composer) return E_POINTER;
  double size[2];
  Rect content;
  OutputSheetGeometry(settings, side.resolution, size, &content);
  try {
    composer->reset(new PageComposer(size, &content, page));
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

HRESULT ComputeFit(const Rect& p, const Rect& s, const LayoutSettings& settings, const PlacementSide& side,
                   FitResult* result) {
  if (!result) return E_POINTER;
  if (!(p.width > 0) || !(p.height > 0)) return E_INVALIDARG;
  FitResult r;
  r.fit = std::min(s.height / p.height, s.width / p.width);
  r.manual = settings.scalingPercent / 100.0;
  r.fitOffset = {(s.width - r.fit * p.width) * 0.5, (s.height - r.fit * p.height) * 0.5};
  r.manualOffset = r.fitOffset;
  // Full bleed keeps the page at its size where the fitted page would stand.
  if (side.fullBleed) r.fit = 1;
  r.originDelta = {s.x - p.x, s.y - p.y};
  *result = r;
  return S_OK;
}

HRESULT PlacePage(const LayoutSettings& settings, const PlacementSide& side, SheetComposer* composer) {
  if (!composer) return E_POINTER;
  Rect p, s;
  PrintableRects(settings, side.resolution, &p, &s);
  FitResult fit;
  HRESULT hr = ComputeFit(p, s, settings, side, &fit);
  if (FAILED(hr)) return hr;
  const bool manual = settings.scalingManual == 1;
  const double scale = manual ? fit.manual : fit.fit;
  const PointD offset = manual ? fit.manualOffset : fit.fitOffset;
  if (!Usable(scale)) return E_INVALIDARG;
  if (FAILED(hr = composer->Translate(&fit.originDelta.x, &fit.originDelta.y))) return hr;
  if (FAILED(hr = composer->ScaleAboutContentOrigin(&scale))) return hr;
  if (FAILED(hr = composer->Translate(&offset.x, &offset.y))) return hr;
  Rect visible = p;
  if (scale > fit.fit) {
    visible.width *= fit.fit / scale;
    visible.height *= fit.fit / scale;
  }
  if (FAILED(hr = composer->SetVisibleArea(&visible, 1))) return hr;
  return composer->ClipToContent();
}

LONG BindShiftSide(const LayoutSettings& settings, const PlacementSide& side) {
  BindingEdge edge = settings.bindingForFilter;
  if (side.onBackSide == 1 && side.lastSheetBinding &&
      (edge.side == side.lastSheetBinding->bindingForFilter.side ||
       settings.binding.side == side.lastSheetBinding->binding.side))
    edge.Mirror();
  return edge.side;
}

HRESULT ApplyBindShift(const LayoutSettings& settings, const PlacementSide& side, SheetComposer* composer) {
  if (!composer) return E_POINTER;
  const BindShiftSettings& bind = settings.bindShift;
  if (!bind.enabled) return S_OK;
  const LONG edge = BindShiftSide(settings, side);
  double shift = (side.onBackSide == 1 ? bind.backLength : bind.frontLength) * kThousandthsToUnits;
  if (settings.nup.IsPoster()) shift /= settings.nup.PosterFactor();
  const double dx = edge == kSideLeft || edge == kSideRight ? shift : 0;
  const double dy = edge == kSideTop || edge == kSideBottom ? shift : 0;
  if (bind.mode == kBindShiftParallel) {
    const double one = 1;
    const PointD origin{0, 0};
    HRESULT hr = composer->ScaleAbout(&one, &origin);
    if (FAILED(hr)) return hr;
    const double tx = edge == kSideLeft ? dx : edge == kSideRight ? -dx : 0;
    const double ty = edge == kSideTop ? dy : edge == kSideBottom ? -dy : 0;
    return composer->Translate(&tx, &ty);
  }
  Rect p, s;
  PrintableRects(settings, side.resolution, &p, &s);
  FitResult fit;
  HRESULT hr = ComputeFit(p, s, settings, side, &fit);
  if (FAILED(hr)) return hr;
  const PointD place{s.x + fit.fitOffset.x, s.y + fit.fitOffset.y};
  const double width = p.width * fit.fit, height = p.height * fit.fit;
  const Rect free{s.x + (edge == kSideLeft ? dx : 0), s.y + (edge == kSideTop ? dy : 0), s.width - dx, s.height - dy};
  const double scale = std::min({free.width / width, free.height / height, 1.0});
  if (!Usable(scale)) return E_INVALIDARG;
  if (FAILED(hr = composer->ScaleAbout(&scale, &place))) return hr;
  const double tx = (free.width - width * scale) / 2 + free.x - place.x;
  const double ty = (free.height - height * scale) / 2 + free.y - place.y;
  return composer->Translate(&tx, &ty);
}

HRESULT ApplyBookletBindShift(const LayoutSettings& settings, const PlacementSide& side, BookletSheetComposer* booklet) {
  if (!booklet) return E_POINTER;
  const BindShiftSettings& bind = settings.bindShift;
  if (!bind.enabled) return S_OK;
  const double shift = (side.onBackSide == 1 ? bind.backLength : bind.frontLength) * kThousandthsToUnits;
  booklet->SetCellShift(shift, bind.mode == kBindShiftAuto ? 1 : 0);
  return S_OK;
}

HRESULT ApplyImageShift(const LayoutSettings& settings, SheetComposer* composer, LONG backSide) {
  if (!composer) return E_POINTER;
  const ImageShiftSettings& shift = settings.imageShift;
  if (!shift.enabled) return S_OK;
  const double dx = (backSide == 1 ? shift.backHorizontal : shift.frontHorizontal) * kThousandthsToUnits;
  const double dy = (backSide == 1 ? shift.backVertical : shift.frontVertical) * kThousandthsToUnits;
  return composer->Translate(&dx, &dy);
}

HRESULT ApplyRotate180(const LayoutSettings& settings, SheetComposer* composer) {
  if (!composer) return E_POINTER;
  return settings.rotate180 == 1 ? composer->Rotate180() : S_OK;
}

HRESULT RotateSheet90(const LayoutSettings& settings, SheetComposer* composer) {
  if (!composer) return E_POINTER;
  return composer->Rotate90(settings.orientation == kPortrait ? 0 : 1);
}

}  // namespace xpslayout
