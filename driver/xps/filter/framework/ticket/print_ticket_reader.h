// PrintTicketReader: the PrintTicketDocument that every filter reads its settings through. Besides
// the generic readers it carries the shared ones: the device-capability properties (does the
// device or the driver do a function), the feature probe of the ticket levels, and the paper,
// orientation and resolution readers. IsNotPrinterValue interprets a capability value.
#pragma once

#include "ticket/paper_info.h"
#include "ticket/print_schema_document.h"

namespace xpsfw {

class PrintTicketReader : public PrintTicketDocument {
 public:
  // Adds a reference to the ticket; throws CXDException as every print-schema document does.
  explicit PrintTicketReader(IXMLDOMDocument2* dom) : PrintTicketDocument(dom) {}

  // The capability's value; an absent property gives the empty text and S_OK.
  HRESULT GetBookletCapability(ComBstr* value) const;
  HRESULT GetFrontCoverCapability(ComBstr* value) const;
  HRESULT GetBackCoverCapability(ComBstr* value) const;
  HRESULT GetImageShiftCapability(ComBstr* value) const;
  HRESULT GetRotate180Capability(ComBstr* value) const;
  HRESULT GetBindingEdgeCapability(ComBstr* value) const;
  HRESULT GetPrintWithBlackCapability(ComBstr* value) const;

  // S_OK when the private feature has a selected option, HRESULT_FROM_WIN32(ERROR_NOT_FOUND)
  // when not; S_OK at once for an empty name.
  HRESULT ProbeFeature(const char16_t* feature) const;

  // Paper information (PageZQdmPaperSize, PageZQdmOutputPaperSize).
  HRESULT ReadInputPaper(PaperInfo* paper) const;
  HRESULT ReadOutputPaper(PaperInfo* paper) const;
  // ReadOutputPaper on another sheet feature of the same form, whose eight scored properties are
  // named after it (PageZQdmOutputHalfPaperSize: PageZQdmOutputHalfPaperSizeWidth ...).
  HRESULT ReadOutputPaperFeature(const char16_t* feature, PaperInfo* paper) const;
  HRESULT GetPaperSizes(PaperInfoPair* pair) const;
  // "Landscape" 0, "Portrait" 1; another option keeps *orientation (E_FAIL when that is outside 0..1).
  HRESULT GetPaperOrientation(LONG* orientation) const;
  // "600dpi" 0, "1200dpi" 1, with the same rule.
  HRESULT GetFilterResolution(LONG* resolution) const;

 private:
  HRESULT GetCapability(const char16_t* property, ComBstr* value) const;
  HRESULT ReadDeviceName(const char16_t* feature, PaperInfo* paper, bool* absent) const;
  HRESULT ReadPaperNumbers(const char16_t* feature, PaperInfo* paper) const;
  HRESULT ReadChoice(const char16_t* feature, const char16_t* const options[2], LONG* value) const;
};

// 0 when the text is exactly "Printer" (the device does the work), 1 otherwise (also for none).
int IsNotPrinterValue(const ComBstr& value);

}  // namespace xpsfw
