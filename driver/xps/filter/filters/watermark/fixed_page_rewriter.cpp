// The FixedPage rewriter that inserts the watermark (see fixed_page_rewriter.h).
#include "fixed_page_rewriter.h"

#include "core/com_boundary.h"
#include "core/com_bstr.h"
#include "core/xd_exception.h"
#include "parts/markup_text.h"

#include <string_view>

namespace xpswmk {
namespace {

// Turns the reader's SAX events back into markup, with one Write per event, and adds the element's
// markup at the end of the FixedPage. A start tag goes out without its closing bracket, because
// only the next event shows whether the element is empty. startTagOpen_ and openName_ carry that
// question from one event to the next, while markup_ is a buffer that each event fills afresh.
constexpr std::u16string_view kFixedPage = u"FixedPage";

std::u16string_view NameOf(const WCHAR* name, int length) {
  return name && length > 0 ? std::u16string_view(name, static_cast<size_t>(length)) : std::u16string_view();
}

}  // namespace

FixedPageRewriter::FixedPageRewriter(IPrintWriteStream* target, PageElement* element) : element_(element) {
  if (!target || !element) throw xpsfw::CXDException(E_POINTER);
  target_ = target;
}

FixedPageRewriter::~FixedPageRewriter() = default;

HRESULT FixedPageRewriter::startDocument() {
  return xpsfw::AtComBoundary([&] {
    markup_ = u"<?xml version=\"1.0\" encoding=\"utf-8\"?>";
    return Write();
  });
}

HRESULT FixedPageRewriter::startElement(const WCHAR*, int, const WCHAR*, int, const WCHAR* qName, int qNameLength,
                                        ISAXAttributes* attributes) {
  std::u16string_view name = NameOf(qName, qNameLength);
  if (name.empty()) return E_INVALIDARG;
  return xpsfw::AtComBoundary([&]() -> HRESULT {
    std::u16string& markup = markup_;
    markup.clear();
    // The open tag belongs to the parent, and this is its first child. For a Path in a Canvas, the
    // Canvas tag was written without its bracket, so the text of the Path event begins with it.
    if (startTagOpen_ == 1) markup += u'>';
    openName_.assign(name);
    markup += u'<';
    markup += name;
    startTagOpen_ = 1;
    int count = 0;
    if (attributes && FAILED(attributes->getLength(&count))) count = 0;
    for (int i = 0; i < count; ++i) {
      const WCHAR *uri, *local, *attributeName, *value;
      int uriLength, localLength, nameLength, valueLength;
      if (FAILED(attributes->getName(i, &uri, &uriLength, &local, &localLength, &attributeName, &nameLength)) ||
          FAILED(attributes->getValue(i, &value, &valueLength)) || nameLength <= 0)
        continue;
      markup += u' ';
      markup += NameOf(attributeName, nameLength);
      markup += u"=\"";
      xpsfw::AppendAttributeValue(&markup, value, valueLength);
      markup += u'"';
    }
    // With the flag back at 0, a FixedPage without children gets a full end tag in endElement,
    // after the inserted markup, and not the short form.
    if (name == kFixedPage) {
      markup += u'>';
      startTagOpen_ = 0;
    }
    return Write();
  });
}

HRESULT FixedPageRewriter::endElement(const WCHAR*, int, const WCHAR*, int, const WCHAR* qName, int qNameLength) {
  std::u16string_view name = NameOf(qName, qNameLength);
  if (name.empty()) return E_INVALIDARG;
  return xpsfw::AtComBoundary([&]() -> HRESULT {
    std::u16string& markup = markup_;
    markup.clear();
    if (name == kFixedPage) {
      xpsfw::ComBstr inserted;
      // The element may have loaded its dictionary markup last, so the page markup is loaded again
      // before it is read. A failure returns before the end tag is written.
      HRESULT hr = element_->LoadPageMarkup();
      if (SUCCEEDED(hr)) hr = element_->GetMarkup(inserted.Put());
      if (FAILED(hr)) return hr;
      markup += inserted.Text();
    }
    // The short form needs the flag still set, which means that no child came between. After a
    // child's end tag the flag is 0, so the parent gets a full end tag.
    if (startTagOpen_ == 1 && name == openName_) {
      markup += u"/>";
    } else {
      markup += u"</";
      markup += name;
      markup += u'>';
    }
    startTagOpen_ = 0;
    return Write();
  });
}

HRESULT FixedPageRewriter::Write() { return WriteText(markup_, target_.Get()); }

}  // namespace xpswmk
