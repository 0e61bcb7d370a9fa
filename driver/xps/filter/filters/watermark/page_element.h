// PageElement: what a page inserts before the end of its FixedPage, held as a parsed DOM so that
// the markup handed out is well-formed: the DOM document that parses the element's markup, its
// root element, the page's watermark parameters and the page's resource dictionary. The derived
// element builds the page and dictionary markup and loads each with LoadMarkup.
#pragma once

#include "core/com_bstr.h"
#include "dictionary_resource.h"
#include "resource_part_cache.h"
#include "watermark_parameters.h"

#include <win/comptr.h>
#include <win/msxml.h>

namespace xpswmk {

class PageElement {
 public:
  // Creates the DOM document (a failure is thrown as CXDException with its HRESULT), copies the
  // parameters and makes the dictionary resource with the stem.
  PageElement(const char16_t* stem, const WatermarkParameters& parameters);
  virtual ~PageElement() = default;
  PageElement(const PageElement&) = delete;
  PageElement& operator=(const PageElement&) = delete;

  virtual HRESULT LoadPageMarkup() = 0;
  virtual HRESULT LoadDictionaryMarkup() = 0;
  // Attaches the parts the page needs for the element (created once per job through the cache)
  // and records their names for the markup.
  virtual HRESULT AttachResources(IXpsDocumentConsumer* consumer, IFixedPage* page, ResourcePartCache* cache) = 0;
  // The xml text of the markup loaded last; E_PENDING before any, E_POINTER for a null out.
  virtual HRESULT GetMarkup(BSTR* markup);

  DictionaryResource* Dictionary() { return &dictionary_; }
  // The name under which the job's part cache knows the page's dictionary part; recorded by the
  // resource step. E_INVALIDARG for an empty name.
  HRESULT SetDictionaryPartName(const char16_t* name);
  const xpsfw::ComBstr& DictionaryPartName() const { return dictionaryPartName_; }
  // Attaches the page's dictionary part (the job's part of the dictionary's cache name) and
  // records its name. E_POINTER for a null argument.
  HRESULT AttachDictionary(IXpsDocumentConsumer* consumer, IFixedPage* page, ResourcePartCache* cache);

 protected:
  // Forgets the markup loaded before, then parses the markup just built (built is the result of
  // building it, handed back when it failed) into the document and keeps its root. E_PENDING
  // without a document, E_OUTOFMEMORY for an empty markup, E_FAIL when it does not parse.
  HRESULT LoadMarkup(HRESULT built, const xpsfw::ComBstr& markup);
  const WatermarkParameters& Parameters() const { return parameters_; }

 private:
  win::ComPtr<IXMLDOMDocument2> document_;
  win::ComPtr<IXMLDOMElement> root_;
  WatermarkParameters parameters_;
  DictionaryResource dictionary_;
  LONG useDictionary_ = 1;  // the brush lives in a resource dictionary part
  xpsfw::ComBstr dictionaryPartName_;
};

}  // namespace xpswmk
