// On/off access to one private feature (see feature_accessor.h).
#include "ticket/feature_accessor.h"

#include <win/comptr.h>

namespace xpsfw {
namespace {
// The position in this array is the value itself, for reading and for writing, so the order must
// stay OFF, ON.
const char16_t* const kOnOff[2] = {u"OFF", u"ON"};
}  // namespace

FeatureAccessor::FeatureAccessor(const char16_t* feature, IXMLDOMDocument2* dom)
    : PrintTicketDocument(dom), featureName_(feature) {}

HRESULT FeatureAccessor::GetOnOff(int* value) const {
  if (!value) return E_POINTER;
  *value = 0;
  ComBstr option;
  HRESULT hr = GetFeatureOption(featureName_.Get(), &option);
  if (FAILED(hr)) return hr;
  for (int i = 0; i < 2; ++i) {
    if (option.Equals(kOnOff[i])) {
      *value = i;
      // Returns the read's own result, so a success code other than S_OK reaches the caller.
      return hr;
    }
  }
  return E_INVALIDARG;
}

HRESULT FeatureAccessor::SetOnOff(int index) {
  // Checked before anything is removed, so a bad index leaves the ticket as it was.
  if (index < 0 || index > 1) return E_INVALIDARG;
  // The old feature goes first, since the append below would otherwise leave two of the same name.
  HRESULT hr = RemovePrivateFeature(featureName_.Get());
  if (FAILED(hr)) return hr;
  win::ComPtr<IXMLDOMElement> feature, option;
  if (FAILED(hr = CreatePrivateFeature(featureName_.Get(), kOnOff[index], feature.Put(), option.Put()))) return hr;
  return AppendToElement(u"PrintTicket", feature.Get());
}

HRESULT FeatureAccessor::Remove() { return RemovePrivateFeature(featureName_.Get()); }

}  // namespace xpsfw
