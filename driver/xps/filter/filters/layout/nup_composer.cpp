// Filling, placing and writing an N-up sheet.
#include "nup_composer.h"

#include "border_path_builder.h"
#include "core/com_boundary.h"
#include "core/number_text.h"
#include "core/part_name_generator.h"
#include "nup_grid.h"
#include "parts/markup_text.h"
#include "parts/part_factory.h"
#include "ticket/paper_info.h"

#include <win/comptr.h>

#include <new>

namespace xpslayout {
namespace {

// Shows several source pages in a grid on one sheet and sends that sheet on. AddPage takes the
// pages over one at a time, and the first one settles the grid, size and settings that later calls
// read. EmitSheet goes through WriteNewSheet, which makes the part and calls back into
// WritePageContent, where the pages are placed, written and framed. Markup travels in pieces that
// can leave a tag's closing bracket to the next piece, so the order of the writes matters.
constexpr double kBorderThickness = 0.32;
constexpr double kBorderInsetDots = 2;


HRESULT WriteText(const char16_t* text, IPrintWriteStream* out) {
  xpsfw::WideStringBuffer buffer(text);
  return xpsfw::WriteTextToStream(&buffer, out);
}



// Whatever is not landscape counts as portrait and becomes landscape.
LONG Toggled(LONG orientation) { return orientation == kLandscape ? kPortrait : kLandscape; }

}  // namespace

HRESULT WriteNewSheet(SheetComposer* composer, IXpsDocumentConsumer* consumer, ResourceCopier* copier) {
  if (!composer || !consumer) return E_POINTER;
  return xpsfw::AtComBoundary([&]() -> HRESULT {
    double width = 0, height = 0;
    HRESULT hr = composer->GetSheetSize(&width, &height);
    if (FAILED(hr)) return hr;
    win::ComPtr<IFixedPage> sheet;
    if (FAILED(hr = NewSheetPart(consumer, width, height, sheet.Put()))) return hr;
    // The composer holds the new part from here on; EmitSheet later attaches the ticket to page_
    // and sends it.
    if (FAILED(hr = composer->SetPage(sheet.Get()))) return hr;
    win::ComPtr<IPrintWriteStream> out;
    if (FAILED(hr = sheet->GetWriteStream(out.Put()))) return hr;
    if (!out) return E_FAIL;
    xpsfw::WideStringBuffer header;
    AppendSheetHeader(&header, width, height);
    hr = xpsfw::WriteTextToStream(&header, out.Get());
    if (SUCCEEDED(hr)) hr = composer->WritePageContent(out.Get(), sheet.Get(), copier, 1);
    if (SUCCEEDED(hr)) hr = WriteText(kSheetEnd, out.Get());
    // A failed write falls through to this line, so the stream is closed before the error is
    // returned.
    out->Close();
    return hr;
  });
}

// The resolution pointer is kept, not its value, and is read again when borders are drawn, so it
// must stay valid until then; null is accepted.
NupComposer::NupComposer(const NupSettings& nup, ResourceCopier* copier, const LONG* resolution)
    : nup_(nup), resolution_(resolution), copier_(copier) {
  if (!copier_) throw xpsfw::CXDException(E_POINTER);
}

NupComposer::NupComposer(const NupSettings& nup, const LONG* orientation, ResourceCopier* copier,
                         const LONG* resolution)
    : nup_(nup), resolution_(resolution), useSettingsOrientation_(0), copier_(copier) {
  if (!copier_ || !orientation) throw xpsfw::CXDException(E_POINTER);
  // The orientation is copied here, so the caller's variable may go away afterwards, unlike the
  // one behind resolution.
  givenOrientation_ = *orientation;
}

NupComposer::~NupComposer() {
  for (SheetComposer* page : pages_) delete page;
}

HRESULT NupComposer::Rotate90(int direction) {
  settings_.orientation = Toggled(settings_.orientation);
  return SheetComposer::Rotate90(direction);
}

// Before the first page both sides of the comparison are 0; the count test keeps an empty sheet
// from counting as full.
int NupComposer::IsFull() { return pageCount_ > 0 && pageCount_ == columns_ * rows_ ? 1 : 0; }

HRESULT NupComposer::GetTicketValues(SheetTicketValues* out) {
  if (!out) return E_POINTER;
  return BuildSheetTicketValues(settings_, out);
}

HRESULT NupComposer::AddPage(SheetComposer* page, const LayoutSettings* pageSettings) {
  if (!page || !pageSettings) return E_POINTER;
  if (!nup_.IsNup()) return E_FAIL;
  return xpsfw::AtComBoundary([&]() -> HRESULT {
    HRESULT hr = S_OK;
    if (pageCount_ == 0) {
      LayoutSettings settings;
      if (FAILED(hr = settings.CopyFrom(*pageSettings))) return hr;
      // With the page's own orientation, a rotated grid turns the sheet and not the grid: portrait
      // 2in1 pages keep 2 columns by 1 row on a landscape sheet. With a given orientation the grid
      // itself is toggled: given portrait and rotated yields the landscape grid, 1 column by 2
      // rows.
      LONG grid = useSettingsOrientation_ ? settings.orientation
                  : nup_.IsRotatedGrid()  ? Toggled(givenOrientation_)
                                          : givenOrientation_;
      // The order is adjusted on a copy, so nup_ keeps the requested order if a step before the
      // assignments below fails.
      NupSettings nup = nup_;
      AdjustOrder(&nup, grid);
      double w = 0, h = 0;
      Rect r;
      if (FAILED(hr = page->GetSheetSize(&w, &h)) || FAILED(hr = page->GetContentRect(&r))) return hr;
      const bool turned = useSettingsOrientation_ ? nup_.IsRotatedGrid() : givenOrientation_ != pageSettings->orientation;
      // Turning swaps the axes of size and content together: 800 x 1000 with content {10, 20, 700,
      // 900} becomes 1000 x 800 with {20, 10, 900, 700}.
      if (turned) {
        std::swap(w, h);
        r = {r.y, r.x, r.height, r.width};
        settings.orientation = Toggled(settings.orientation);
      }
      if (FAILED(hr = SetSheetSize(&w, &h)) || FAILED(hr = SetContentRect(&r)) || FAILED(hr = SetVisibleArea(&r, 1)))
        return hr;
      if (FAILED(hr = settings_.CopyFrom(settings))) return hr;
      gridOrientation_ = grid;
      nup_ = nup;
      columns_ = GridColumns(nup_, grid);
      rows_ = GridRows(nup_, grid);
      firstSheetWidth_ = w;
      firstSheetHeight_ = h;
      firstContentRect_ = r;
    } else if (pageCount_ >= columns_ * rows_) {
      return E_FAIL;
    }
    // This applies to the first page too. The sheet size was recorded above, before the turn,
    // whereas PlacePages asks the front page for its size after it.
    if (pageSettings->orientation != gridOrientation_)
      hr = page->Rotate90(pageSettings->orientation == kPortrait ? 0 : 1);
    // A failed turn is kept: the page must not join the sheet half turned.
    if (SUCCEEDED(hr) && settings_.rotate180 != pageSettings->rotate180) hr = page->Rotate180();
    if (FAILED(hr)) return hr;
    // Both vectors get their room first, so neither push_back has to grow. Otherwise a failed
    // allocation could leave the page in pages_, to be deleted by the destructor, while the caller
    // is told it still owns it.
    pages_.reserve(pages_.size() + 1);
    pageNup_.reserve(pageNup_.size() + 1);
    pages_.push_back(page);
    pageNup_.push_back(pageSettings->nup);
    ++pageCount_;
    return S_OK;
  });
}

HRESULT NupComposer::SetPlacer(PagePlacer* placer) {
  placer_ = placer;
  return S_OK;
}

// Changes the pages' own transforms, so it has to run before they write their content. A placer
// from SetPlacer takes precedence over the built-in one.
HRESULT NupComposer::PlacePages() {
  if (pages_.empty()) return E_FAIL;
  double pw = 0, ph = 0;
  HRESULT hr = pages_.front()->GetSheetSize(&pw, &ph);
  if (FAILED(hr)) return hr;
  if (placer_) return placer_->Place(pages_);
  NupPagePlacer placer(gridOrientation_, pw, ph, firstSheetWidth_, firstSheetHeight_, firstContentRect_, nup_);
  return placer.Place(pages_);
}

HRESULT NupComposer::WriteBorders(std::u16string* text) {
  if (!text) return E_POINTER;
  text->clear();
  const int n = static_cast<int>(pages_.size());
  if (n == 0) return E_FAIL;
  const std::vector<int> table = BuildOrderTable(nup_, columns_, rows_);
  if (columns_ <= 0 || rows_ <= 0 || table.size() != static_cast<size_t>(columns_ * rows_)) return E_FAIL;
  const int index = resolution_ && *resolution_ == 1 ? 1 : 0;
  // Converts dots to the 1/96 inch units of XPS; an entry of 600 dpi would give 2 / 600 * 96 =
  // 0.32 units on each side.
  const double inset = kBorderInsetDots / xpsfw::kResolutionDpi[index] * 96;
  const Rect grid{firstContentRect_.x + inset, firstContentRect_.y + inset, firstContentRect_.width - 2 * inset,
                  firstContentRect_.height - 2 * inset};
  return xpsfw::AtComBoundary([&]() -> HRESULT {
    BorderPathBuilder builder(grid.x, grid.y, grid.width / columns_, grid.height / rows_, columns_, rows_);
    bool added = false;
    for (int i = 0; i < columns_; ++i) {
      for (int j = 0; j < rows_; ++j) {
        // The table is stored row by row and holds 1-based page positions. On a 4in1 sheet with
        // three pages, position 4 exceeds n and its cell stays without a border. Whether and how a
        // cell is framed follows its own page's settings, not the sheet's.
        const int k = table[static_cast<size_t>(columns_ * j + i)];
        if (k < 1 || k > n || !pageNup_[static_cast<size_t>(k - 1)].border) continue;
        builder.AddCell(pageNup_[static_cast<size_t>(k - 1)].borderType == 0, i, j);
        added = true;
      }
    }
    if (added) {
      xpsfw::NumberText thickness(kBorderThickness);
      xpsfw::WideStringBuffer piece;
      // The leading bracket closes the end tag left open by the last page's canvas, and the path's
      // own closing bracket is left to the piece that follows.
      piece.Format(u"><Path Stroke=\"#000000\" StrokeThickness=\"%ws\" Data=\"%ws\"/", thickness.Text(), builder.Path());
      *text = piece.Text();
    }
    return S_OK;
  });
}

HRESULT NupComposer::WritePageContent(IPrintWriteStream* out, IFixedPage* sheet, ResourceCopier* copier,
                                      int clipToContent) {
  if (!out || !sheet || !copier) return E_POINTER;
  xpsfw::ComBstr canvas;
  HRESULT hr = BeginPageCanvas(canvas.Put(), clipToContent);
  if (SUCCEEDED(hr)) hr = WriteText(canvas.Text(), out);
  if (FAILED(hr)) return hr;
  if (FAILED(hr = PlacePages())) return hr;
  for (SheetComposer* page : pages_)
    if (FAILED(hr = page->WritePageContent(out, sheet, copier, clipToContent))) return hr;
  std::u16string borders;
  WriteBorders(&borders);
  // Borders come after the pages because later elements paint over earlier ones in XPS. With no
  // bordered cell the text is empty and nothing is written.
  if (!borders.empty() && FAILED(hr = WriteText(borders.c_str(), out))) return hr;
  return WriteText(kSheetCanvasEnd, out);
}

HRESULT NupComposer::EmitSheet(IXpsDocumentConsumer* consumer) {
  if (!consumer) return E_POINTER;
  if (pages_.empty()) return E_FAIL;
  HRESULT hr = WriteNewSheet(this, consumer, copier_);
  if (FAILED(hr)) return hr;
  SheetTicketValues values;
  IFixedPage* source = nullptr;
  hr = BuildSheetTicketValues(settings_, &values);
  if (SUCCEEDED(hr)) hr = SetTicketValues(&values);
  if (SUCCEEDED(hr)) hr = pages_.front()->GetPage(&source);
  if (SUCCEEDED(hr)) hr = WriteSheetTicket(source, page_, consumer);
  // The sheet goes on whatever its ticket step gave; either failure is the result.
  HRESULT sent = consumer->SendFixedPage(page_);
  // If both the ticket and the sending fail, the ticket's error is the one returned.
  return FAILED(hr) ? hr : sent;
}

}  // namespace xpslayout
