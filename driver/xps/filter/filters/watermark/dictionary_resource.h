// DictionaryResource: the resource dictionary part of a page's watermark as a PageResource. Its
// part name is drawn from the module's part-name generator when the page's element is made; its
// cache name is set once the face of the text is known, and its content is the element's
// dictionary markup in UTF-8, without an XML declaration.
#pragma once

#include "core/com_bstr.h"
#include "page_resource.h"

namespace xpswmk {

class PageElement;

class DictionaryResource : public PageResource {
 public:
  // Throws CXDException: E_POINTER for a null owner, E_INVALIDARG for an empty stem, or the
  // failure of making the part name. The owner is not owned.
  DictionaryResource(PageElement* owner, const char16_t* stem);
  DictionaryResource(const DictionaryResource&) = delete;
  DictionaryResource& operator=(const DictionaryResource&) = delete;

  // E_INVALIDARG for an empty text.
  HRESULT SetCacheName(const char16_t* name);

  // The owner's dictionary markup, loaded and read back, written with one WriteBytes. E_POINTER
  // for a null part or stream; E_FAIL when the markup is empty or a write falls short.
  HRESULT WriteContent(IUnknown* part, IPrintWriteStream* stream) override;
  HRESULT GetCacheName(BSTR* name) override;
  HRESULT GetPartName(BSTR* name) override;

 private:
  xpsfw::ComBstr partName_;
  PageElement* owner_;
  xpsfw::ComBstr cacheName_;
};

}  // namespace xpswmk
