// Poster tiles.
#include "poster_sheet_composer.h"

#include "core/com_boundary.h"
#include "core/com_object.h"
#include "core/number_text.h"
#include "core/xd_exception.h"
#include "page_content_handlers.h"
#include "parts/markup_sax_handler.h"
#include "ticket/paper_info.h"

#include <win/comptr.h>
#include <win/text.h>

#include <memory>

namespace xpslayout {
namespace {

// The thickness goes into the markup as it is, in 1/96 inch. The inset, dash and gap below are
// counts of printer dots and must first be converted with the job's resolution, which CutLine
// does.
constexpr double kCutLineThickness = 0.16;
constexpr double kCutLineInsetDots = 2;
constexpr double kCutLineDashDots = 15;
constexpr double kCutLineGapDots = 30;

std::u16string Number(double value) { return xpsfw::NumberText(value).Text(); }

}  // namespace

// Everything is read from the source through its getters, and a getter that fails leaves the base
// default in place instead of failing the constructor. The copier and resolution are kept as plain
// pointers, so both must outlive this object. The source's transform is not taken over here;
// EmitSheet later applies only what was appended to this composer itself.
PosterSheetComposer::PosterSheetComposer(SheetComposer* source, const NupSettings& nup, ResourceCopier* copier,
                                         const LONG* resolution)
    : copier_(copier), nup_(nup), resolution_(resolution), factor_(nup.PosterFactor()) {
  if (factor_ < 1) throw xpsfw::CXDException(E_FAIL);
  if (!source || !copier_) throw xpsfw::CXDException(E_POINTER);
  source->GetSheetSize(&sheetWidth_, &sheetHeight_);
  source->GetContentRect(&contentRect_);
  Rect visible;
  // GetVisibleBounds answers in page coordinates, hence the 1; with 0 the rectangle would be taken
  // as sheet coordinates and mapped through the inverse transform.
  if (SUCCEEDED(source->GetVisibleBounds(&visible))) SetVisibleArea(&visible, 1);
  uint32_t flags = 0;
  if (SUCCEEDED(source->GetTicketFlags(&flags))) AddTicketFlags(flags);
  SheetTicketValues values;
  if (SUCCEEDED(source->GetTicketValues(&values))) SetTicketValues(&values);
  // GetPage adds no reference and SetPage takes its own, so the pointer must not be released here.
  IFixedPage* page = nullptr;
  if (SUCCEEDED(source->GetPage(&page))) SetPage(page);
  // The destructor does not run when a constructor throws, so the tiles made so far are deleted
  // here. The reserve comes first so that push_back never has to grow the vector while a new tile
  // is not yet stored.
  try {
    tiles_.reserve(static_cast<size_t>(factor_ * factor_));
    for (int i = 0; i < factor_ * factor_; ++i) tiles_.push_back(new PageComposer(source));
  } catch (...) {
    for (PageComposer* tile : tiles_) delete tile;
    throw;
  }
}

PosterSheetComposer::~PosterSheetComposer() {
  for (PageComposer* tile : tiles_) delete tile;
}

HRESULT PosterSheetComposer::ArrangeTiles() {
  if (tiles_.size() != static_cast<size_t>(factor_ * factor_)) return E_FAIL;
  const double f = factor_;
  for (int r = 0; r < factor_; ++r) {
    for (int c = 0; c < factor_; ++c) {
      PageComposer* tile = tiles_[static_cast<size_t>(r * factor_ + c)];
      // Scaling comes first, so the shift is in sheet units and is not multiplied by the factor.
      // With factor 2 and a content area at x 50 that is 700 wide, the page's middle, x 400,
      // scales to 750; column 1 moves it by -700 to 50, so the right half starts at the left edge
      // of the content area.
      const double dx = -c * contentRect_.width, dy = -r * contentRect_.height;
      HRESULT hr = tile->ScaleAboutContentOrigin(&f);
      if (SUCCEEDED(hr)) hr = tile->Translate(&dx, &dy);
      if (FAILED(hr)) return hr;
    }
  }
  return S_OK;
}

std::u16string PosterSheetComposer::CutLine() const {
  // Only a resolution value of 1 selects the second table entry; a null pointer or another value
  // selects the first.
  const double dpi = xpsfw::kResolutionDpi[resolution_ && *resolution_ == 1 ? 1 : 0];
  const double inset = kCutLineInsetDots / dpi * 96;
  const double x = contentRect_.x + inset, y = contentRect_.y + inset;
  const double w = contentRect_.width - 2 * inset, h = contentRect_.height - 2 * inset;
  return u"<Path Stroke=\"#000000\" StrokeThickness=\"" + Number(kCutLineThickness) + u"\" StrokeDashArray=\"" +
         Number(kCutLineDashDots / dpi * 96) + u" " + Number(kCutLineGapDots / dpi * 96) + u"\" Data=\"M " +
         Number(x) + u"," + Number(y) + u" L " + Number(x + w) + u"," + Number(y) + u" L " + Number(x + w) + u"," +
         Number(y + h) + u" L " + Number(x) + u"," + Number(y + h) + u" z\"/>";
}

HRESULT PosterSheetComposer::EmitTile(PageComposer* tile, IPrintReadStream* input, const xpsfw::Matrix2D& transform,
                                      const std::u16string& cutLine, IXpsDocumentConsumer* consumer) {
  ULONGLONG position = 0;
  // All tiles parse the same input stream, and the tile before left it at its end, so each one
  // starts by rewinding.
  HRESULT hr = input->Seek(0, STREAM_SEEK_SET, &position);
  if (SUCCEEDED(hr)) hr = tile->AppendTransform(&transform);
  if (SUCCEEDED(hr) && nup_.posterMarginLine) {
    xpsfw::ComBstr text;
    text.Attach(SysAllocStringLen(cutLine.data(), static_cast<UINT>(cutLine.size())));
    hr = text.Get() ? tile->AppendTrailingMarkup(text.Get()) : E_OUTOFMEMORY;
  }
  if (FAILED(hr)) return hr;
  win::ComPtr<IFixedPage> sheet;
  if (FAILED(hr = NewSheetPart(consumer, sheetWidth_, sheetHeight_, sheet.Put()))) return hr;
  // From here on the tile holds the new sheet as its page. The source page is still reached
  // through page_, which supplies the resources and the ticket below.
  if (FAILED(hr = tile->SetPage(sheet.Get()))) return hr;
  win::ComPtr<IPrintWriteStream> out;
  if (FAILED(hr = sheet->GetWriteStream(out.Put()))) return hr;
  if (!out) return E_FAIL;
  {
    // The tile is a new part: the page's relative references are made absolute against the
    // source page's name.
    win::ComPtr<ISAXContentHandler> handler;
    handler.Attach(xpsfw::NewComObject<PageInPlaceHandler>(out.Get(), tile, PageNameOf(this)));
    hr = xpsfw::ParseMarkup(input, handler.Get());
  }
  // The stream is closed before the parse result is looked at, so a failed tile closes it too.
  out->Close();
  if (FAILED(hr)) return hr;
  if (FAILED(hr = copier_->CopyPageResources(page_, sheet.Get()))) return hr;
  if (FAILED(hr = WriteSheetTicket(page_, sheet.Get(), consumer))) return hr;
  return consumer->SendFixedPage(sheet.Get());
}

HRESULT PosterSheetComposer::EmitSheet(IXpsDocumentConsumer* consumer) {
  if (!consumer || !page_) return E_POINTER;
  return xpsfw::AtComBoundary([&]() -> HRESULT {
    xpsfw::Matrix2D transform;
    HRESULT hr = GetTransform(&transform);
    if (FAILED(hr)) return hr;
    win::ComPtr<IPrintReadStream> input;
    if (FAILED(hr = page_->GetStream(input.Put()))) return hr;
    if (!input) return E_FAIL;
    if (FAILED(hr = ArrangeTiles())) return hr;
    const std::u16string cutLine = CutLine();
    for (PageComposer* tile : tiles_)
      if (FAILED(hr = EmitTile(tile, input.Get(), transform, cutLine, consumer))) return hr;
    return S_OK;
  });
}

}  // namespace xpslayout
