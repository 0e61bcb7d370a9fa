// Test support: a page element whose page markup is fixed (or fails to build with a chosen
// result), for the page rewriter's tests and fuzz target.
#pragma once

#include "page_element.h"

namespace xpswmk::testing {

inline constexpr char16_t kFixedElementMarkup[] = u"<Canvas Name=\"W\"/>";

class FixedElement final : public PageElement {
 public:
  FixedElement() : PageElement(u"Watermark", WatermarkParameters(WatermarkSettings{}, {}, 1, &resolution_)) {}
  HRESULT LoadPageMarkup() override { return LoadMarkup(built, xpsfw::ComBstr(kFixedElementMarkup)); }
  HRESULT LoadDictionaryMarkup() override { return E_NOTIMPL; }
  HRESULT AttachResources(IXpsDocumentConsumer*, IFixedPage*, ResourcePartCache*) override { return E_NOTIMPL; }
  HRESULT built = S_OK;

 private:
  LONG resolution_ = 0;
};

}  // namespace xpswmk::testing
