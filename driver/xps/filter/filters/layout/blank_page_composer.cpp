// The empty sheet.
#include "blank_page_composer.h"

#include "core/com_boundary.h"

#include <win/comptr.h>

namespace xpslayout {

// Lets a blank sheet stand where a composer with content could. The calls that would move, clip or
// fill a page succeed without using their arguments, so a caller needs no special case. EmitSheet
// does the real work: it makes a part of the sheet size, adopts it as the page, tickets it and
// sends it.
BlankPageComposer::BlankPageComposer(const double* sheetSize, const Rect* contentRect)
    : SheetComposer(sheetSize, contentRect, nullptr) {}

HRESULT BlankPageComposer::GetTransform(xpsfw::Matrix2D* out) {
  if (!out) return E_POINTER;
  *out = xpsfw::Matrix2D();
  return S_OK;
}

HRESULT BlankPageComposer::AppendTransform(const xpsfw::Matrix2D*) { return S_OK; }
HRESULT BlankPageComposer::Translate(const double*, const double*) { return S_OK; }
HRESULT BlankPageComposer::ScaleAboutContentOrigin(const double*) { return S_OK; }
HRESULT BlankPageComposer::Rotate180() { return S_OK; }
HRESULT BlankPageComposer::Rotate(const double*) { return S_OK; }

// A null BSTR counts as an empty string, so there is nothing for the caller to free.
HRESULT BlankPageComposer::GetTrailingMarkup(BSTR* out) {
  if (out) *out = nullptr;
  return S_OK;
}

HRESULT BlankPageComposer::EndPageCanvas(BSTR* out) {
  if (out) *out = nullptr;
  return S_OK;
}

HRESULT BlankPageComposer::ClipTo(const Rect*) { return S_OK; }
HRESULT BlankPageComposer::WritePageContent(IPrintWriteStream*, IFixedPage*, ResourceCopier*, int) { return S_OK; }
int BlankPageComposer::IsFull() { return 1; }

HRESULT BlankPageComposer::EmitSheet(IXpsDocumentConsumer* consumer) {
  if (!consumer) return E_POINTER;
  return xpsfw::AtComBoundary([&]() -> HRESULT {
    win::ComPtr<IFixedPage> sheet;
    HRESULT hr = NewSheetPart(consumer, sheetWidth_, sheetHeight_, sheet.Put());
    if (FAILED(hr)) return hr;
    // Has to come before the next two steps, which work on page_ and not on the local pointer.
    if (FAILED(hr = SetPage(sheet.Get()))) return hr;
    if (FAILED(hr = WriteOwnSheetTicket(page_, consumer))) return hr;
    return consumer->SendFixedPage(page_);
  });
}

}  // namespace xpslayout
