// Booklet sides and their two-cell placer.
#include "booklet_sheet_composer.h"

#include "blank_page_composer.h"
#include "core/com_boundary.h"
#include "core/number_text.h"
#include "core/xd_exception.h"
#include "nup_grid.h"
#include "page_placement.h"
#include "parts/markup_text.h"
#include "ticket/paper_info.h"

#include <algorithm>
#include <new>

namespace xpslayout {
namespace {

// Lays out one booklet side: BookletSheetComposer turns the output paper into a two-cell sheet and
// gathers real or blank pages in an inner N-up composer, while TwoUpPagePlacer scales and moves
// them into their halves. Gutters are stored by page index, not by grid position, so a
// SetCellShift call must come before the add it is meant for. The border frames come from the same
// areas and scales as the pages and are written after them, so that they lie on top.
constexpr double kBorderThickness = 0.32;
constexpr double kBorderInsetDots = 2;
constexpr char16_t kBorderStroke[] = u"#FF000000";

LONG Toggled(LONG orientation) { return orientation == kLandscape ? kPortrait : kLandscape; }

std::u16string Number(double value) { return xpsfw::NumberText(value).Text(); }

HRESULT WriteText(const std::u16string& text, IPrintWriteStream* out) {
  xpsfw::WideStringBuffer buffer;
  buffer.AssignN(text.data(), text.size());
  return xpsfw::WriteTextToStream(&buffer, out);
}

// The cell order of a side: the first page added lands on the side away from the binding on a
// first side and next to it on a second side.
LONG SideOrder(LONG binding, LONG backSide) {
  switch (binding) {
    case kBookletRight:
      return backSide ? kOrderRightToLeft : kOrderLeftToRight;
    case kBookletTop:
      return backSide ? kOrderTopToBottom : kOrderBottomToTop;
    case kBookletBottom:
      return backSide ? kOrderBottomToTop : kOrderTopToBottom;
    default:
      return backSide ? kOrderLeftToRight : kOrderRightToLeft;
  }
}

}  // namespace

// --- TwoUpPagePlacer ----------------------------------------------------------------------------

TwoUpPagePlacer::TwoUpPagePlacer(LONG gridOrientation, const double* cellPageSize, const double* sheetSize,
                                 const Rect& content, const NupSettings& nup)
    : cellWidth_(cellPageSize[0]), cellHeight_(cellPageSize[1]),
      sheetWidth_(sheetSize[0]), sheetHeight_(sheetSize[1]), content_(content) {
  // Two cells are required because the arithmetic halves one axis and keeps the other: 2 columns
  // by 1 row splits the width, 1 by 2 the height. The order table is indexed row by row and holds
  // page numbers from 1.
  columns_ = GridColumns(nup, gridOrientation);
  rows_ = GridRows(nup, gridOrientation);
  if (columns_ * rows_ != 2) throw xpsfw::CXDException(E_INVALIDARG);
  orderTable_ = BuildOrderTable(nup, columns_, rows_);
}

void TwoUpPagePlacer::SetCellShift(int k, double gutterShift, LONG fitShift) {
  if (k < 0 || k > 1) return;
  cells_[k] = {gutterShift, fitShift};
}

Size2 TwoUpPagePlacer::CellArea(int k, const Rect& r, int ignoreShift) const {
  // The larger offset serves as the margin on all four sides. On a 1056 by 816 sheet with offsets
  // of 16 the area is 1024 by 784; two columns give 512 by 784, and a fitted gutter of 12 leaves
  // 500 by 784.
  const double m = std::max(r.x, r.y);
  Size2 area{sheetWidth_ - 2 * m, sheetHeight_ - 2 * m};
  if (k < 0 || k > 1) return area;
  const double f = !ignoreShift && cells_[k].fitShift == 1 ? cells_[k].gutterShift : 0;
  double& along = columns_ == 2 ? area.width : area.height;
  along /= 2;
  if (!(f > along)) along -= f;
  return area;
}

double TwoUpPagePlacer::CellScale(int k, int ignoreShift) const {
  const Size2 a = CellArea(k, content_, ignoreShift);
  // The smaller ratio makes the whole page fit both ways: an 816 by 1056 page in 500 by 784 gives
  // min(0.742, 0.613) = 0.613.
  return std::min(a.height / cellHeight_, a.width / cellWidth_);
}

bool TwoUpPagePlacer::FirstAlongFold(int i, int j) const { return columns_ == 2 ? i == 0 : j == 0; }

HRESULT TwoUpPagePlacer::PlaceCell(int i, int j, SheetComposer* page, int k) {
  // Just a fitted gutter counts here; with fitShift 0 the page is placed as if there were no
  // gutter, and ShiftCell moves it afterwards.
  const double c = cells_[k].fitShift == 1 ? cells_[k].gutterShift : 0;
  const double s = CellScale(k, 0);
  HRESULT hr = page->ScaleAboutContentOrigin(&s);
  if (FAILED(hr)) return hr;
  // The page's printable area, scaled about its own origin, is centred in its half from the
  // page's own margins; the area of both halves stands centred in the content rectangle.
  Rect own;
  if (FAILED(hr = page->GetContentRect(&own))) return hr;
  const Size2 full = CellArea(-1, content_, 0), a = CellArea(k, content_, 0);
  const double ox = content_.x + (content_.width - full.width) / 2;
  const double oy = content_.y + (content_.height - full.height) / 2;
  double x = ox + (a.width - own.width * s) / 2, y = oy + (a.height - own.height * s) / 2;
  // The second cell starts one gutter past the middle: with a full width of 1024 and a gutter of
  // 12 it runs from 524 to 1024 while the first ends at 500, so the gap opens at the fold.
  if (!FirstAlongFold(i, j)) {
    if (columns_ == 2) x += full.width / 2 + c;
    else y += full.height / 2 + c;
  }
  // The page's printable area begins at own.x, own.y, so that offset is taken off to bring the
  // area itself, not the page corner, to the computed point.
  x -= own.x;
  y -= own.y;
  return page->Translate(&x, &y);
}

HRESULT TwoUpPagePlacer::ShiftCell(int i, int j, SheetComposer* page, int k) {
  const double d = FirstAlongFold(i, j) ? -cells_[k].gutterShift : cells_[k].gutterShift;
  const double none = 0;
  return columns_ == 2 ? page->Translate(&d, &none) : page->Translate(&none, &d);
}

HRESULT TwoUpPagePlacer::Place(std::vector<SheetComposer*>& pages) {
  const int n = static_cast<int>(pages.size());
  if (n < 1 || n > 2 || orderTable_.size() != static_cast<size_t>(columns_ * rows_)) return E_FAIL;
  for (int i = 0; i < columns_; ++i) {
    for (int j = 0; j < rows_; ++j) {
      const int b = orderTable_[static_cast<size_t>(columns_ * j + i)];
      // A side with one page skips the cell that waits for page 2, so the page still lands where
      // the order table puts it.
      if (b < 1 || b > n) continue;
      const int k = b - 1;
      HRESULT hr = PlaceCell(i, j, pages[static_cast<size_t>(k)], k);
      if (SUCCEEDED(hr) && cells_[k].fitShift == 0) hr = ShiftCell(i, j, pages[static_cast<size_t>(k)], k);
      if (FAILED(hr)) return hr;
    }
  }
  return S_OK;
}

bool TwoUpPagePlacer::BorderRect(int k, double inset, Rect* out) const {
  if (k < 0 || k > 1) return false;
  const Rect l{content_.x + inset, content_.y + inset, content_.width - 2 * inset, content_.height - 2 * inset};
  const double sW = CellScale(k, 0), sN = CellScale(k, 1);
  const Size2 a = CellArea(k, l, 0);
  const double g = cells_[k].gutterShift;
  const bool fit = cells_[k].fitShift == 1;
  // With a table that holds 1 and 2, entry k is 1 exactly when page k stands in the first cell:
  // {2, 1} gives false for page 0 and true for page 1.
  const bool first = static_cast<size_t>(k) < orderTable_.size() && orderTable_[static_cast<size_t>(k)] == 1;
  Rect r;
  if (columns_ == 2) {
    // A fitted gutter shrinks the page in both directions, so the frame's height follows the ratio
    // of the two scales, for example 500/512, and is then centred.
    r.height = fit ? l.height * sW / sN : l.height;
    r.width = fit ? a.width : l.width / 2;
    r.x = first ? l.x - (fit ? 0 : g) : l.x + l.width - a.width + (fit ? 0 : g);
    r.y = l.y + (l.height - r.height) / 2;
  } else {
    r.width = fit ? l.width * sW / sN : l.width;
    r.height = fit ? a.height : l.height / 2;
    r.y = first ? l.y - (fit ? 0 : g) : l.y + l.height - a.height + (fit ? 0 : g);
    r.x = l.x + (l.width - r.width) / 2;
  }
  *out = r;
  return true;
}

// --- BookletSheetComposer -----------------------------------------------------------------------

BookletSheetComposer::BookletSheetComposer(const LayoutSettings& settings, ResourceCopier* copier, LONG backSide,
                                           const LONG* resolution)
    : copier_(copier), backSide_(backSide), settingsOrientation_(settings.orientation), resolution_(resolution) {
  if (!copier_) throw xpsfw::CXDException(E_POINTER);
  xpsfw::ThrowIfFailed(settings_.CopyFrom(settings));
  double size[2];
  Rect content;
  OutputSheetGeometry(settings_, resolution_ ? *resolution_ : 0, size, &content);
  // A turned grid keeps the sheet and swaps the cell page; otherwise the sheet itself turns. Paper
  // of 816 by 1056 then takes 816 by 1056 pages in its cells on a 1056 by 816 sheet, with the
  // content rectangle's axes swapped to match.
  if (settings_.nup.IsRotatedGrid()) {
    cellPageSize_[0] = size[1];
    cellPageSize_[1] = size[0];
  } else {
    cellPageSize_[0] = size[0];
    cellPageSize_[1] = size[1];
    std::swap(size[0], size[1]);
    content = {content.y, content.x, content.height, content.width};
    settings_.orientation = Toggled(settings_.orientation);
  }
  SetSheetSize(&size[0], &size[1]);
  SetContentRect(&content);
  SetVisibleArea(&content, 1);
  NupSettings nup;
  nup.enabled = 1;
  nup.type = kNup2in1;
  nup.border = 0;
  nup.orderType = SideOrder(settings_.bookletBinding, backSide_);
  inner_ = std::make_unique<NupComposer>(nup, &settings_.orientation, copier_, resolution_);
  placer_ = std::make_unique<TwoUpPagePlacer>(Toggled(settings_.orientation), cellPageSize_, size, content, nup);
  // The inner composer gets a plain pointer and placer_ keeps the ownership, so the placer must
  // not be replaced while pages can still be placed.
  inner_->SetPlacer(placer_.get());
}

BookletSheetComposer::~BookletSheetComposer() = default;

int BookletSheetComposer::IsFull() { return pageCount_ == 2 ? 1 : 0; }
int BookletSheetComposer::IsAllBlank() { return allBlank_; }

HRESULT BookletSheetComposer::AddBookletPage(SheetComposer* page, const LayoutSettings* pageSettings) {
  if (IsFull()) return E_FAIL;
  if (!page || !pageSettings) return E_POINTER;
  return xpsfw::AtComBoundary([&]() -> HRESULT {
    LayoutSettings own;
    HRESULT hr = own.CopyFrom(*pageSettings);
    // The flow has turned a page whose rotate180 differs from the job's already; the inner
    // sheet must not turn it back.
    own.rotate180 = settings_.rotate180;
    if (SUCCEEDED(hr)) hr = inner_->AddPage(page, &own);
    if (FAILED(hr)) return hr;
    // Counted after the add has worked, so a failed add leaves the cell free; the flag later lets
    // BorderMarkup frame this cell.
    cellHasPage_[pageCount_++] = 1;
    allBlank_ = 0;
    return S_OK;
  });
}

HRESULT BookletSheetComposer::AddBlankCell() {
  if (IsFull()) return E_FAIL;
  return xpsfw::AtComBoundary([&]() -> HRESULT {
    LayoutSettings upright;
    HRESULT hr = upright.CopyFrom(settings_);
    if (FAILED(hr)) return hr;
    // The constructor may have toggled settings_.orientation, so the blank is built from the
    // orientation the job came with.
    upright.orientation = settingsOrientation_;
    double size[2];
    Rect content;
    OutputSheetGeometry(upright, resolution_ ? *resolution_ : 0, size, &content);
    auto blank = std::make_unique<BlankPageComposer>(size, &content);
    if (FAILED(hr = inner_->AddPage(blank.get(), &upright))) return hr;
    // The inner composer owns the blank once the add succeeds. cellHasPage_ and allBlank_ stay
    // untouched, so an empty cell gets no frame and the side can still count as all blank.
    blank.release();
    ++pageCount_;
    return S_OK;
  });
}

void BookletSheetComposer::SetCellShift(double gutterShift, LONG fitShift) {
  // The page count is the index of the next free cell: 0 before the first add, 1 before the
  // second. On a full side it is 2, which the placer ignores.
  placer_->SetCellShift(pageCount_, gutterShift, fitShift);
}

std::u16string BookletSheetComposer::BorderMarkup() const {
  std::u16string text;
  if (!settings_.bookletBorder) return text;
  // The inset is given in dots and becomes units of 1/96 inch; at 600 dpi, 2 dots would be 0.32.
  const double dpi = xpsfw::kResolutionDpi[resolution_ && *resolution_ == 1 ? 1 : 0];
  for (int k = 0; k < 2; ++k) {
    Rect r;
    if (!cellHasPage_[k] || !placer_->BorderRect(k, kBorderInsetDots / dpi * 96, &r)) continue;
    // Each piece begins by closing the tag left open before it and leaves its own open, so two
    // frames join up and whatever follows must start with the closing bracket.
    text += u"><Path Stroke=\"";
    text += kBorderStroke;
    text += u"\" StrokeThickness=\"" + Number(kBorderThickness) + u"\" Data=\"M " + Number(r.x) + u"," +
            Number(r.y) + u" L " + Number(r.x + r.width) + u"," + Number(r.y) + u" L " + Number(r.x + r.width) +
            u"," + Number(r.y + r.height) + u" L " + Number(r.x) + u"," + Number(r.y + r.height) + u" z\"/";
  }
  return text;
}

HRESULT BookletSheetComposer::WritePageContent(IPrintWriteStream* out, IFixedPage* sheet, ResourceCopier* copier, int) {
  if (!out || !sheet || !copier) return E_POINTER;
  return xpsfw::AtComBoundary([&]() -> HRESULT {
    xpsfw::ComBstr canvas;
    HRESULT hr = BeginPageCanvas(canvas.Put(), 1);
    if (SUCCEEDED(hr)) hr = WriteText(canvas.Text(), out);
    if (SUCCEEDED(hr)) hr = inner_->WritePageContent(out, sheet, copier, 0);
    if (FAILED(hr)) return hr;
    return WriteText(BorderMarkup() + kSheetCanvasEnd, out);
  });
}

HRESULT BookletSheetComposer::EmitSheet(IXpsDocumentConsumer* consumer) {
  if (!consumer) return E_POINTER;
  HRESULT hr = WriteNewSheet(this, consumer, copier_);
  if (FAILED(hr)) return hr;
  hr = WriteOwnSheetTicket(page_, consumer);
  // The side goes on whatever its ticket step gave; either failure is the result.
  HRESULT sent = consumer->SendFixedPage(page_);
  return FAILED(hr) ? hr : sent;
}

}  // namespace xpslayout
