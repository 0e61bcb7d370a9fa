// FeatureAccessor: a PrintTicketDocument bound to one private feature name, read as on/off
// (options "OFF" 0 and "ON" 1), replaced by an on/off feature appended to the ticket's root, or
// removed. The layout filter derives accessors bound to its own feature names.
#pragma once

#include "ticket/print_schema_document.h"

namespace xpsfw {

class FeatureAccessor : public PrintTicketDocument {
 public:
  // feature: the local name without prefix. Throws CXDException as every ticket document does.
  FeatureAccessor(const char16_t* feature, IXMLDOMDocument2* dom);

  // 0 for "OFF", 1 for "ON"; E_INVALIDARG for any other option; the read's failure otherwise
  // (*value is 0 whenever the result is a failure).
  virtual HRESULT GetOnOff(int* value) const;
  // Removes every such feature, then appends one with the option of the index (0 OFF, 1 ON).
  virtual HRESULT SetOnOff(int index);
  virtual HRESULT Remove();

 protected:
  ComBstr featureName_;
};

}  // namespace xpsfw
