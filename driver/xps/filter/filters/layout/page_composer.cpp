// The in-place rewrite of a single page.
#include "page_composer.h"

#include "core/com_object.h"
#include "page_content_handlers.h"

#include <win/comptr.h>

#include <new>

namespace xpslayout {

// Rewrites one source page into its own part. EmitSheet parses the page's markup through a handler
// that asks this composer for size, canvas and trailing markup, then attaches the ticket and sends
// the page.
PageComposer::PageComposer(const double* pageSize, const Rect* contentRect, IFixedPage* page)
    : SheetComposer(pageSize, contentRect, page) {}

// A null argument leaves the defaults; visible area, transform and page are each taken over if
// their getter succeeds.
PageComposer::PageComposer(SheetComposer* other) {
  if (!other) return;
  other->GetSheetSize(&sheetWidth_, &sheetHeight_);
  other->GetContentRect(&contentRect_);
  Rect visible;
  if (SUCCEEDED(other->GetVisibleBounds(&visible))) SetVisibleArea(&visible, 1);
  xpsfw::Matrix2D m;
  if (SUCCEEDED(other->GetTransform(&m))) AppendTransform(&m);
  IFixedPage* page = nullptr;
  if (SUCCEEDED(other->GetPage(&page))) SetPage(page);
}

PageComposer::~PageComposer() = default;

HRESULT PageComposer::EmitSheet(IXpsDocumentConsumer* consumer) {
  if (!consumer || !page_) return E_POINTER;
  win::ComPtr<IPrintReadStream> input;
  HRESULT hr = page_->GetStream(input.Put());
  if (FAILED(hr)) return hr;
  win::ComPtr<IPrintWriteStream> output;
  if (FAILED(hr = page_->GetWriteStream(output.Put()))) return hr;
  if (!output) return E_FAIL;
  try {
    win::ComPtr<ISAXContentHandler> handler;
    handler.Attach(xpsfw::NewComObject<PageInPlaceHandler>(output.Get(), this));
    hr = xpsfw::ParseMarkup(input.Get(), handler.Get());
  } catch (const xpsfw::CXDException& e) {
    hr = e.hr;
  } catch (const std::bad_alloc&) {
    hr = E_OUTOFMEMORY;
  }
  output->Close();
  if (FAILED(hr)) return hr;
  if (FAILED(hr = WriteOwnSheetTicket(page_, consumer))) return hr;
  return consumer->SendFixedPage(page_);
}

}  // namespace xpslayout
