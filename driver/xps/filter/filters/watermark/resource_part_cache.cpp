// Shared page resources created once per job (see resource_part_cache.h).
#include "resource_part_cache.h"

#include "core/com_bstr.h"

#include <exception>

namespace xpswmk {

// Both attach calls lead into AttachPart and differ only in the interface id given for a new part.
// They share one table from cache name to part name and part. An entry is stored only after the
// content is written and the part has given its IPartBase, so a failure before that leaves the
// table as it was. GetPartName reads the same table, so it can answer only for a resource that has
// got that far.
HRESULT ResourcePartCache::AttachFontPart(IXpsDocumentConsumer* consumer, IFixedPage* page,
                                          PageResource* resource) {
  return AttachPart(consumer, page, resource, IID_IPartFont);
}

HRESULT ResourcePartCache::AttachDictionaryPart(IXpsDocumentConsumer* consumer, IFixedPage* page,
                                                PageResource* resource) {
  return AttachPart(consumer, page, resource, IID_IPartResourceDictionary);
}

HRESULT ResourcePartCache::AttachPart(IXpsDocumentConsumer* consumer, IFixedPage* page, PageResource* resource,
                                      REFIID kind) {
  if (!consumer || !page || !resource) return E_POINTER;
  try {
    xpsfw::ComBstr key;
    HRESULT hr = resource->GetCacheName(key.Put());
    if (FAILED(hr)) return hr;
    if (key.Length() == 0) return E_PENDING;
    if (!Contains(key.Text())) {
      xpsfw::ComBstr name;
      if (FAILED(hr = resource->GetPartName(name.Put()))) return hr;
      win::ComPtr<IUnknown> part;
      win::ComPtr<IPrintWriteStream> stream;
      if (FAILED(hr = consumer->GetNewEmptyPart(name.Text(), kind, part.PutVoid(), stream.Put()))) return hr;
      // A consumer that reports success but hands back no part or stream ends here rather than in
      // a null call below.
      if (!part || !stream) return E_FAIL;
      hr = resource->WriteContent(part.Get(), stream.Get());
      // Closed before hr is looked at, so a failed write leaves no open stream behind.
      stream->Close();  // whatever was written
      win::ComPtr<IPartBase> base;
      if (SUCCEEDED(hr)) hr = part.As(&base);
      if (FAILED(hr)) return hr;
      Entry& entry = entries_[key.Text()];
      entry.first = std::move(name);
      entry.second = std::move(base);
    }
    // The entry stays even if SetPagePart fails, so the next page reuses the part without writing
    // it again.
    return page->SetPagePart(entries_.at(key.Text()).second.Get());
  } catch (const std::exception&) {
    return E_FAIL;
  }
}

HRESULT ResourcePartCache::GetPartName(const char16_t* cacheName, BSTR* name) const {
  if (!cacheName || !*cacheName) return E_INVALIDARG;
  if (!name) return E_POINTER;
  *name = nullptr;
  try {
    auto found = entries_.find(cacheName);
    // An entry with an empty part name counts as not found.
    if (found == entries_.end() || found->second.first.Length() == 0) return E_FAIL;
    return found->second.first.CopyTo(name);
  } catch (const std::exception&) {
    return E_FAIL;
  }
}

}  // namespace xpswmk
