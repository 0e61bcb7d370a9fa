// The FixedPage element copy with its optional orientation change.
#include "parts/fixed_page_copy_handler.h"

#include "core/com_bstr.h"
#include "core/xd_exception.h"
#include "parts/markup_text.h"

#include <charconv>
#include <cmath>
#include <string>

namespace xpsfw {
namespace {

constexpr char16_t kFixedPage[] = u"FixedPage";

bool NameIs(const WCHAR* name, int length, const char16_t* expected) {
  std::u16string_view e(expected);
  return name && length == static_cast<int>(e.size()) && std::u16string_view(name, e.size()) == e;
}

// The number at the start of the text, as the C library's wide conversion reads it (leading
// blanks, an optional sign); 0 when there is none.
double LeadingNumber(const std::u16string& text) {
  std::string narrow;
  for (char16_t c : text) narrow.push_back(c < 0x80 ? static_cast<char>(c) : '\x7f');
  size_t i = 0;
  while (i < narrow.size() && (narrow[i] == ' ' || (narrow[i] >= '\t' && narrow[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < narrow.size() && (narrow[i] == '+' || narrow[i] == '-')) negative = narrow[i++] == '-';
  double value = 0;
  auto [end, error] = std::from_chars(narrow.data() + i, narrow.data() + narrow.size(), value);
  if (error == std::errc::result_out_of_range) value = HUGE_VAL;
  else if (error != std::errc()) return 0;
  (void)end;
  return negative ? -value : value;
}

}  // namespace

FixedPageCopyHandler::FixedPageCopyHandler(IPrintWriteStream* target, LONG mode)
    : target_(target), mode_(mode), swapAllowed_(mode == 0 || mode == 1 ? 1 : 0) {
  if (!target_) throw CXDException(E_POINTER);
  target_->AddRef();
}

FixedPageCopyHandler::~FixedPageCopyHandler() { target_->Release(); }

HRESULT FixedPageCopyHandler::startDocument() {
  if (!target_) return E_FAIL;
  return CatchXD([&] {
    WideStringBuffer text(u"<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    return WriteText(&text, target_);
  });
}

HRESULT FixedPageCopyHandler::startElement(const WCHAR*, int, const WCHAR*, int, const WCHAR* qName,
                                           int qNameLength, ISAXAttributes* attributes) {
  if (!NameIs(qName, qNameLength, kFixedPage)) return S_OK;
  if (!attributes) return E_POINTER;
  return CatchXD([&]() -> HRESULT {
    int count = 0;
    HRESULT hr = attributes->getLength(&count);
    if (FAILED(hr)) return hr;
    WideStringBuffer out(u"<FixedPage");
    std::u16string widthText, heightText;
    double width = 0, height = 0;
    for (int i = 0; i < count && SUCCEEDED(hr); ++i) {
      const WCHAR *uri, *local, *name, *value;
      int uriLength, localLength, nameLength, valueLength;
      hr = attributes->getName(i, &uri, &uriLength, &local, &localLength, &name, &nameLength);
      if (SUCCEEDED(hr)) hr = attributes->getValue(i, &value, &valueLength);
      if (FAILED(hr)) break;
      bool isWidth = NameIs(name, nameLength, u"Width");
      if (isWidth || NameIs(name, nameLength, u"Height")) {
        std::u16string text(value, static_cast<size_t>(valueLength));
        double number = LeadingNumber(text);
        (isWidth ? widthText : heightText) = text;
        (isWidth ? width : height) = number;
        if (number == 0 || std::isinf(number)) hr = E_FAIL;
        continue;
      }
      out.Append(u" ");
      out.Append(std::u16string(name, static_cast<size_t>(nameLength)).c_str());
      out.Append(u"=\"");
      if (NameIs(name, nameLength, u"UnicodeString")) {
        ComBstr escaped;
        escaped.Attach(SysAllocStringLen(value, static_cast<UINT>(valueLength)));
        BSTR raw = escaped.Detach();
        HRESULT escapedResult = EscapeXmlText(&raw);
        escaped.Attach(raw);
        if (FAILED(escapedResult)) return escapedResult;
        out.Append(escaped.Text());
      } else {
        AppendAttributeValue(&out, value, valueLength);
      }
      out.Append(u"\"");
    }
    if (FAILED(hr)) return hr;
    bool swap = swapAllowed_ == 1 && ((height > width && mode_ == 0) || (height < width && mode_ == 1));
    const std::u16string& heightOut = swap ? widthText : heightText;
    const std::u16string& widthOut = swap ? heightText : widthText;
    out.Append(u" Height=\"");
    AppendAttributeValue(&out, heightOut.c_str(), static_cast<int>(heightOut.size()));
    out.Append(u"\" Width=\"");
    AppendAttributeValue(&out, widthOut.c_str(), static_cast<int>(widthOut.size()));
    out.Append(u"\">");
    return WriteText(&out, target_);
  });
}

HRESULT FixedPageCopyHandler::endElement(const WCHAR*, int, const WCHAR*, int, const WCHAR* qName, int qNameLength) {
  if (!NameIs(qName, qNameLength, kFixedPage)) return S_OK;
  return CatchXD([&] {
    WideStringBuffer text(u"</FixedPage>");
    return WriteText(&text, target_);
  });
}

}  // namespace xpsfw
