// Attaching a page's resources to another page.
#include "parts/copy_page_resources.h"

#include <win/comptr.h>

namespace xpsfw {

HRESULT CopyPageResources(IFixedPage* source, IFixedPage* target) {
  if (!source || !target) return E_POINTER;
  win::ComPtr<IXpsPartIterator> iterator;
  HRESULT hr = source->GetXpsPartIterator(iterator.Put());
  if (FAILED(hr)) return hr;
  iterator->Reset();
  while (SUCCEEDED(hr) && !iterator->IsDone()) {
    BSTR uri = nullptr;
    win::ComPtr<IUnknown> part;
    hr = iterator->Current(&uri, part.Put());
    if (SUCCEEDED(hr)) {
      hr = target->SetPagePart(part.Get());
      iterator->Next();
    }
    SysFreeString(uri);
  }
  return hr;
}

}  // namespace xpsfw
