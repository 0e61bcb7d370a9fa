// The DOM-held markup of a page's watermark (see page_element.h).
#include "page_element.h"

#include "core/xd_exception.h"

namespace xpswmk {

// Holds one parsed markup at a time for a page. LoadMarkup replaces the root and GetMarkup
// serialises it, so page and dictionary markup displace each other and each must be loaded just
// before it is read. AttachDictionary works through the job's part cache and records the resulting
// part name.
PageElement::PageElement(const char16_t* stem, const WatermarkParameters& parameters)
    : parameters_(parameters), dictionary_(this, stem) {
  xpsfw::ThrowIfFailed(CoCreateInstance(CLSID_DOMDocument60, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument2,
                                        document_.PutVoid()));
}

HRESULT PageElement::GetMarkup(BSTR* markup) {
  if (!markup) return E_POINTER;
  *markup = nullptr;
  if (!root_) return E_PENDING;
  return root_->get_xml(markup);
}

HRESULT PageElement::SetDictionaryPartName(const char16_t* name) {
  if (!name || !*name) return E_INVALIDARG;
  return dictionaryPartName_.Assign(name);
}

HRESULT PageElement::AttachDictionary(IXpsDocumentConsumer* consumer, IFixedPage* page, ResourcePartCache* cache) {
  if (!consumer || !page || !cache) return E_POINTER;
  if (useDictionary_ != 1) return S_OK;
  // Cleared first, so that a failure in attaching does not leave the name of an earlier part.
  dictionaryPartName_.Empty();
  xpsfw::ComBstr cacheName;
  HRESULT hr = cache->AttachDictionaryPart(consumer, page, &dictionary_);
  if (SUCCEEDED(hr)) hr = dictionary_.GetCacheName(cacheName.Put());
  // The dictionary's cache name is the key under which the cache gives the part name, so it has to
  // be read first.
  if (SUCCEEDED(hr)) hr = cache->GetPartName(cacheName.Text(), dictionaryPartName_.Put());
  return hr;
}

HRESULT PageElement::LoadMarkup(HRESULT built, const xpsfw::ComBstr& markup) {
  // A failed load leaves no markup behind, not the one loaded before.
  root_.Reset();
  if (FAILED(built)) return built;
  if (!document_) return E_PENDING;
  if (markup.Length() == 0) return E_OUTOFMEMORY;
  VARIANT_BOOL loaded = VARIANT_FALSE;
  HRESULT hr = document_->loadXML(markup.Get(), &loaded);
  if (FAILED(hr)) return hr;
  // loadXML answers text that does not parse with S_FALSE, which FAILED lets through, so the flag
  // decides.
  if (loaded != VARIANT_TRUE) return E_FAIL;
  hr = document_->get_documentElement(root_.Put());
  return SUCCEEDED(hr) && !root_ ? E_FAIL : hr;
}

}  // namespace xpswmk
