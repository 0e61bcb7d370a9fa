// ResourcePartCache: the job's part cache as the watermark uses it. A page resource (the
// embedded font, the watermark's resource dictionary) is looked up by its cache name; the first
// page that needs one creates the part under the resource's part name and has the resource
// write it, and every page that needs it, that first one included, gets the cached part
// attached. A resource whose content cannot be written is not cached, so a later page tries
// again under its own part name.
#pragma once

#include "page_resource.h"

#include "parts/part_cache.h"

#include <win/xps_parts.h>

namespace xpswmk {

class ResourcePartCache : public xpsfw::PartCache {
 public:
  // The resource as a font part (IPartFont) or as a resource dictionary part
  // (IPartResourceDictionary). E_POINTER for a null argument; the resource's failure (E_PENDING
  // while it has no cache name), the part's creation, writing or closing failure, or the page's
  // SetPagePart result; E_FAIL when the cache cannot grow.
  HRESULT AttachFontPart(IXpsDocumentConsumer* consumer, IFixedPage* page, PageResource* resource);
  HRESULT AttachDictionaryPart(IXpsDocumentConsumer* consumer, IFixedPage* page, PageResource* resource);
  // The name of the part cached under cacheName (a BSTR the caller frees). E_INVALIDARG for an
  // empty cache name, E_POINTER for a null out, E_FAIL when nothing is cached under it.
  HRESULT GetPartName(const char16_t* cacheName, BSTR* name) const;

 private:
  HRESULT AttachPart(IXpsDocumentConsumer* consumer, IFixedPage* page, PageResource* resource, REFIID kind);
};

}  // namespace xpswmk
