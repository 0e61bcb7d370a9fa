// RecolorSaxHandler: re-serialises XPS markup (a FixedPage or a resource dictionary) while the
// SAX reader parses it, turning colours black on the way. Each Fill, Stroke or Color attribute
// of the elements the target covers (every element for TextAndGraphics, Glyphs elements for
// Text) is recoloured; a ResourceDictionary's Source is pointed at the replacement dictionary
// that the page recolourer made for it. Every attribute value is written escaped, so what the
// reader decoded re-serialises into well-formed markup. Text content, comments and processing
// instructions are not reproduced (XPS markup carries none that renders).
#pragma once

#include "recolor_attribute.h"

#include "parts/markup_sax_handler.h"

#include <win/print_streams.h>

#include <string>

namespace xpsblack {

class PageRecolorer;

class RecolorSaxHandler : public xpsfw::MarkupSaxHandler, private ProfileSpaceLookup {
 public:
  // output receives the markup; pageUri is the base of Source references; partUri is the part
  // being read, the base of its profile references (the page itself when null). Null output or
  // recolorer: CXDException(E_POINTER).
  RecolorSaxHandler(IPrintWriteStream* output, PageRecolorer* recolorer, const char16_t* pageUri,
                    const char16_t* partUri = nullptr);

  HRESULT STDMETHODCALLTYPE startDocument() override;
  HRESULT STDMETHODCALLTYPE startElement(const WCHAR* namespaceUri, int namespaceUriLength, const WCHAR* localName,
                                         int localNameLength, const WCHAR* qName, int qNameLength,
                                         ISAXAttributes* attributes) override;
  HRESULT STDMETHODCALLTYPE endElement(const WCHAR* namespaceUri, int namespaceUriLength, const WCHAR* localName,
                                       int localNameLength, const WCHAR* qName, int qNameLength) override;

 protected:
  ~RecolorSaxHandler() override;

 private:
  ProfileColorSpace SpaceOf(const std::u16string& profileReference) override;
  // The value to write for a ResourceDictionary's Source: the replacement's name when the page
  // recolourer replaced the dictionary it names, else the value as it stands.
  std::u16string MappedSource(const std::u16string& value);
  // Writes the markup assembled in markup_.
  HRESULT WriteMarkup();

  IPrintWriteStream* output_;
  std::u16string elementName_;
  int tagOpen_ = 0;
  PageRecolorer* recolorer_;
  std::u16string pageUri_;
  std::u16string partUri_;
  LONG target_;
  // Working texts kept from element to element, so that their storage is reused.
  std::u16string markup_, attributeName_, attributeValue_, black_;
  xpsfw::WideStringBuffer text_;
};

}  // namespace xpsblack
