// The shared ticket readers: device capabilities and the feature probe.
#include "ticket/print_ticket_reader.h"

namespace xpsfw {

// Capability getters share one lookup of a private property and read its absence as an empty
// string, while the feature probe passes absence on as an error. The value test yields 0 for
// "Printer" and 1 for other text, so an absent capability gives 1.
int IsNotPrinterValue(const ComBstr& value) { return value.Equals(u"Printer") ? 0 : 1; }

HRESULT PrintTicketReader::GetCapability(const char16_t* property, ComBstr* value) const {
  if (!value) return E_POINTER;
  HRESULT hr = GetPrivatePropertyValue(property, value);
  // Only kNotFound turns into success; other failures reach the caller. A missing property
  // therefore looks the same as one whose text is empty.
  if (hr == kNotFound) return value->Assign(u"");
  return hr;
}

HRESULT PrintTicketReader::GetBookletCapability(ComBstr* v) const { return GetCapability(u"ZQdmFeatureBookletPrint", v); }
HRESULT PrintTicketReader::GetFrontCoverCapability(ComBstr* v) const { return GetCapability(u"ZQdmFeatureFCoverPrint", v); }
HRESULT PrintTicketReader::GetBackCoverCapability(ComBstr* v) const { return GetCapability(u"ZQdmFeatureBCoverPrint", v); }
HRESULT PrintTicketReader::GetImageShiftCapability(ComBstr* v) const { return GetCapability(u"ZQdmImageShiftPrint", v); }
HRESULT PrintTicketReader::GetRotate180Capability(ComBstr* v) const { return GetCapability(u"ZQdmRotate180", v); }
HRESULT PrintTicketReader::GetBindingEdgeCapability(ComBstr* v) const { return GetCapability(u"ZQdmBindingEdge", v); }
HRESULT PrintTicketReader::GetPrintWithBlackCapability(ComBstr* v) const { return GetCapability(u"ZQdmPrintWithBlack", v); }

HRESULT PrintTicketReader::ProbeFeature(const char16_t* feature) const {
  // A null or empty name counts as success without a query.
  if (!feature || !*feature) return S_OK;
  ComBstr option;
  return GetFeatureOption(feature, &option);
}

}  // namespace xpsfw
