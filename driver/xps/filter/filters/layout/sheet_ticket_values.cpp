// Building the output-ticket values from the layout settings (see sheet_ticket_values.h).
#include "sheet_ticket_values.h"

#include "core/wide_string_buffer.h"
#include "ticket/print_schema_namespaces.h"

#include <climits>

namespace xpslayout {
namespace {

// 0.01 mm to micrometres, held to the 32-bit range.
LONG Micrometres(LONG hundredths) {
  // The product is formed in 64 bits because 300,000,000 times 10 would already overflow a 32-bit
  // LONG; it comes out as 2,147,483,647.
  const long long um = static_cast<long long>(hundredths) * 10;
  return um > INT_MAX ? INT_MAX : um < INT_MIN ? INT_MIN : static_cast<LONG>(um);
}

// A copied text that came out null although its source was not: memory ran short.
bool Lost(const xpsfw::ComBstr& from, const xpsfw::ComBstr& to) { return from.Get() && !to.Get(); }

}  // namespace

// The assignment itself reports nothing, so both texts are checked afterwards. On E_OUTOFMEMORY
// the target has already been overwritten.
HRESULT CopyPaperInfo(const xpsfw::PaperInfo& from, xpsfw::PaperInfo* to) {
  *to = from;
  return Lost(from.paperName, to->paperName) || Lost(from.deviceName, to->deviceName) ? E_OUTOFMEMORY : S_OK;
}

HRESULT CopyTraySelection(const TraySelection& from, TraySelection* to) {
  *to = from;
  return Lost(from.deviceName, to->deviceName) ? E_OUTOFMEMORY : S_OK;
}

// The record is reset before anything is copied, so after a failure it is partly filled and must
// not be used.
HRESULT BuildSheetTicketValues(const LayoutSettings& s, SheetTicketValues* v) {
  if (!v) return E_POINTER;
  *v = SheetTicketValues();
  HRESULT hr = CopyPaperInfo(s.paper.output, &v->outputPaper);
  if (FAILED(hr)) return hr;
  v->orientation = s.orientation;
  v->bindingSide = s.bindingForFilter.side;
  v->bindingEdge = s.bindingForFilter.edgeKind;
  v->portrait = s.orientation == kPortrait ? 1 : 0;

  // This refers to the copy in the record, so the output paper has to be copied before the media
  // size is worked out.
  const xpsfw::PaperInfo& paper = v->outputPaper;
  if (paper.deviceName.Length() > 0) {
    hr = v->mediaSize.name.Assign(paper.deviceName.Get());
    v->mediaSize.nameKind = paper.nameKind;
  } else {
    hr = v->mediaSize.name.Assign(paper.paperName.Get());
    v->mediaSize.nameKind = paper.IsTabPaper() ? xpsfw::kNamespaceMaker : xpsfw::kNamespaceKeywords;
  }
  if (FAILED(hr)) return hr;
  // Only a name that begins with UserPaper is replaced, whichever branch above supplied it, and
  // its namespace changes with it.
  if (xpsfw::FindWide(v->mediaSize.name.Get(), u"UserPaper", 0) == 0) {
    if (FAILED(hr = v->mediaSize.name.Assign(u"CustomMediaSize"))) return hr;
    v->mediaSize.nameKind = xpsfw::kNamespaceKeywords;
  }
  // A width of 21000 becomes 210000.
  v->mediaSize.width = Micrometres(paper.width);
  v->mediaSize.height = Micrometres(paper.height);

  if (FAILED(hr = CopyTraySelection(s.inputTray, &v->inputBin))) return hr;
  v->outputBin = s.outputTray;
  v->mediaType = s.mediaType;
  return S_OK;
}

}  // namespace xpslayout
