// FixedPageCopyHandler: re-serialises a page's FixedPage element alone, with its attributes and
// no content, turned to landscape (mode 0) or portrait (mode 1) by swapping Width and Height
// when needed; any other mode keeps the orientation. Width and Height go last, as the source
// wrote them.
#pragma once

#include "parts/markup_sax_handler.h"

namespace xpsfw {

class FixedPageCopyHandler final : public MarkupSaxHandler {
 public:
  // Throws CXDException(E_POINTER) for a null target.
  FixedPageCopyHandler(IPrintWriteStream* target, LONG mode);

  HRESULT STDMETHODCALLTYPE startDocument() override;
  HRESULT STDMETHODCALLTYPE startElement(const WCHAR* namespaceUri, int namespaceUriLength,
                                         const WCHAR* localName, int localNameLength, const WCHAR* qName,
                                         int qNameLength, ISAXAttributes* attributes) override;
  HRESULT STDMETHODCALLTYPE endElement(const WCHAR* namespaceUri, int namespaceUriLength,
                                       const WCHAR* localName, int localNameLength, const WCHAR* qName,
                                       int qNameLength) override;

 private:
  ~FixedPageCopyHandler() override;

  IPrintWriteStream* target_;
  LONG mode_;
  int swapAllowed_;
};

}  // namespace xpsfw
