// The per-job cache of replaced resource parts.
#include "parts/part_cache.h"

#include <exception>

namespace xpsfw {

PartCache::~PartCache() = default;

bool PartCache::Contains(const char16_t* key) const {
  std::u16string k = key ? key : u"";
  for (const auto& [held, entry] : entries_)
    if (held == k) return true;
  return false;
}

HRESULT PartCache::BeginPart(IXpsDocumentConsumer* consumer, const char16_t* sourceUri, const char16_t* newUri) {
  if (!consumer) return E_POINTER;
  if (!newUri || !*newUri || !sourceUri || !*sourceUri) return E_INVALIDARG;
  HRESULT hr = S_OK;
  if (!Contains(sourceUri)) {
    win::ComPtr<IUnknown> part;
    hr = consumer->GetNewEmptyPart(newUri, IID_IPartResourceDictionary, part.PutVoid(), writeStream_.Put());
    if (SUCCEEDED(hr)) part.As(&newPart_);
  }
  if (HRESULT a = sourceUri_.Assign(sourceUri); FAILED(a)) return a;
  if (HRESULT a = newUri_.Assign(newUri); FAILED(a)) return a;
  return hr;
}

HRESULT PartCache::EndPart(IFixedPage* page) {
  if (!page) return E_POINTER;
  HRESULT hr;
  try {
    std::u16string key = sourceUri_.Text();
    if (writeStream_) {
      writeStream_->Close();
      Entry& entry = entries_[key];
      entry.first = newUri_;
      entry.second = newPart_;
      newPart_.Reset();
      writeStream_.Reset();
    }
    hr = page->SetPagePart(entries_[key].second.Get());
  } catch (const std::exception&) {
    hr = E_FAIL;
  }
  sourceUri_.Empty();
  newUri_.Empty();
  return hr;
}

}  // namespace xpsfw
