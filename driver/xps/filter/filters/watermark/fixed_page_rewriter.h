// FixedPageRewriter: copies a page's markup into the page's new content while the SAX reader
// parses it, and writes the watermark element's markup just before "</FixedPage>". The FixedPage
// start tag is closed at once (so a page without children still takes the markup), other empty
// elements are written as one tag ending in "/>", and character data is dropped (page markup
// carries none that renders). Every attribute value is written escaped, so what the reader
// decoded re-serialises into well-formed markup.
#pragma once

#include "page_element.h"

#include "parts/markup_sax_handler.h"

#include <win/print_streams.h>

#include <string>

namespace xpswmk {

class FixedPageRewriter final : public xpsfw::MarkupSaxHandler {
 public:
  // Throws CXDException(E_POINTER) for a null target or element; the element is not owned.
  FixedPageRewriter(IPrintWriteStream* target, PageElement* element);

  HRESULT STDMETHODCALLTYPE startDocument() override;
  HRESULT STDMETHODCALLTYPE startElement(const WCHAR* namespaceUri, int namespaceUriLength, const WCHAR* localName,
                                         int localNameLength, const WCHAR* qName, int qNameLength,
                                         ISAXAttributes* attributes) override;
  HRESULT STDMETHODCALLTYPE endElement(const WCHAR* namespaceUri, int namespaceUriLength, const WCHAR* localName,
                                       int localNameLength, const WCHAR* qName, int qNameLength) override;

 private:
  ~FixedPageRewriter() override;
  // Writes the markup assembled in markup_.
  HRESULT Write();

  win::ComPtr<IPrintWriteStream> target_;
  std::u16string openName_;
  int startTagOpen_ = 0;
  PageElement* element_;
  // The element's markup, kept from element to element so that its storage is reused.
  std::u16string markup_;
};

}  // namespace xpswmk
