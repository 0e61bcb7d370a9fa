// Re-serialisation of a source page's markup in place or as a canvas of another sheet.
#include "page_content_handlers.h"

#include "core/com_boundary.h"
#include "core/com_bstr.h"
#include "core/xd_exception.h"
#include "parts/markup_text.h"
#include "parts/part_uri.h"
#include "sheet_composer.h"

#include <win/comptr.h>
#include <win/msxml_sax.h>

#include <new>
#include <vector>

namespace xpslayout {
namespace {

// Turns the SAX events of a source page back into markup, wrapping its content in the composer's
// canvas. One handler rewrites the page as a complete document; the other emits it as a canvas
// inside another sheet and makes its part references absolute. Both share the attribute and tag
// helpers of the base handler. The state carried between events is the nesting depth, the last
// started name and whether its start tag still lacks the closing bracket.
constexpr char16_t kFixedPage[] = u"FixedPage";
constexpr char16_t kXmlDeclaration[] = u"<?xml version=\"1.0\" encoding=\"utf-8\"?>";
constexpr char16_t kMarkupCompatibility[] = u"http://schemas.openxmlformats.org/markup-compatibility/2006";

// Attributes whose whole value is one part reference, and the element they must stand on (null:
// any element).
struct ReferenceAttribute {
  std::u16string_view name;
  std::u16string_view element;  // empty: any element
};
// Source counts as a reference on ResourceDictionary alone; on other elements it is passed through
// unchanged.
constexpr ReferenceAttribute kReferenceAttributes[] = {
    {u"FontUri", {}},
    {u"ImageSource", {}},
    {u"Source", u"ResourceDictionary"},
    {u"FixedPage.NavigateUri", {}},
    {u"NavigateUri", {}},
};

constexpr std::u16string_view kColorConvertedBitmap = u"{ColorConvertedBitmap";
constexpr std::u16string_view kContextColor = u"ContextColor";
constexpr std::u16string_view kUnicodeString = u"UnicodeString";

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

bool StartsWith(std::u16string_view text, std::u16string_view prefix) { return text.starts_with(prefix); }

// Makes the tokens first..last of a blank-separated value absolute; the blanks stay as written.
std::u16string AbsoluteTokens(const std::u16string& base, std::u16string_view value, int first, int last) {
  std::u16string out;
  size_t i = 0;
  int token = 0;
  while (i < value.size()) {
    size_t start = i;
    while (i < value.size() && IsBlank(value[i])) ++i;
    out.append(value, start, i - start);
    if (i >= value.size()) break;
    start = i;
    while (i < value.size() && !IsBlank(value[i]) && value[i] != u'}') ++i;
    std::u16string word(value.substr(start, i - start));
    // Tokens count from 0, the keyword included: in "{ColorConvertedBitmap a.png b.icc}" the range
    // 1 to 2 covers the image and the profile. The nested call gets a word without blanks, which
    // has no token 1, so the recursion ends there.
    out += token >= first && token <= last ? AbsoluteReference(base, word) : word;
    ++token;
    if (i < value.size() && value[i] == u'}') {
      // The closing brace and whatever follows are copied untouched, so the brace never becomes
      // part of a URI.
      out.append(value, i, std::u16string::npos);
      break;
    }
  }
  return out;
}

// SAX passes a pointer with a length and promises no terminator; null or a length of 0 or less
// gives an empty view.
std::u16string_view Text(const WCHAR* text, int length) {
  return text && length > 0 ? std::u16string_view(text, static_cast<size_t>(length)) : std::u16string_view();
}

// Calls visit(qualified name, namespace URI, value) for each attribute in order; an attribute
// whose name or value cannot be read is left out.
template <typename Visit>
HRESULT ForEachAttribute(ISAXAttributes* attributes, Visit&& visit) {
  int count = 0;
  HRESULT hr = attributes->getLength(&count);
  // Failing to read the count is an error for the caller, whereas an unreadable single attribute
  // is merely skipped.
  if (FAILED(hr)) return hr;
  for (int i = 0; i < count; ++i) {
    const WCHAR *uri, *local, *name, *value;
    int uriLength, localLength, nameLength, valueLength;
    if (FAILED(attributes->getName(i, &uri, &uriLength, &local, &localLength, &name, &nameLength)) ||
        FAILED(attributes->getValue(i, &value, &valueLength)) || !name || nameLength <= 0)
      continue;
    visit(Text(name, nameLength), Text(uri, uriLength), Text(value, valueLength));
  }
  return S_OK;
}

}  // namespace

// Values that name no part come back as written: blank ones, fragments such as "#top", and brace
// expressions such as "{StaticResource b1}". An empty base or a URI that cannot be resolved also
// returns the value unchanged.
std::u16string AbsoluteReference(const std::u16string& base, std::u16string_view value) {
  if (base.empty()) return std::u16string(value);
  size_t start = 0;
  while (start < value.size() && IsBlank(value[start])) ++start;
  if (start == value.size() || value[start] == u'#') return std::u16string(value);
  if (value[start] == u'{') {
    return StartsWith(value.substr(start), kColorConvertedBitmap) ? AbsoluteTokens(base, value, 1, 2)
                                                                 : std::u16string(value);
  }
  // Just the profile after the keyword is a reference; the colour numbers behind it must stay as
  // they are.
  if (StartsWith(value.substr(start), kContextColor)) return AbsoluteTokens(base, value, 1, 1);
  std::u16string absolute;
  if (FAILED(xpsfw::ResolveRelativeUri(base, std::u16string(value), &absolute))) return std::u16string(value);
  return absolute;
}

PageMarkupHandler::PageMarkupHandler(IPrintWriteStream* stream, SheetComposer* composer, std::u16string baseUri)
    : stream_(stream), composer_(composer), baseUri_(std::move(baseUri)) {
  // The handler holds its own reference to the stream until its destructor. The composer is a
  // plain pointer that is not released here, so it must outlive the parse.
  if (stream_) stream_->AddRef();
}

PageMarkupHandler::~PageMarkupHandler() {
  if (stream_) stream_->Release();
}

std::u16string_view PageMarkupHandler::OutputName(const WCHAR* name, int length) {
  std::u16string_view text = Text(name, length);
  // The page's content ends up inside a Canvas, where resources have to be declared by the Canvas
  // property element. Start and end tags both pass through here, so they stay matched.
  return text == u"FixedPage.Resources" ? std::u16string_view(u"Canvas.Resources") : text;
}

void PageMarkupHandler::AppendAttribute(std::u16string* out, std::u16string_view element, std::u16string_view name,
                                        std::u16string_view value) const {
  // Declared outside the branch because written may view this string until the value has been
  // appended.
  std::u16string absolute;
  std::u16string_view written = value;
  // Relative references resolve against the part that contains them, so they need rewriting when
  // the markup moves to another part. An empty base leaves them alone.
  if (!baseUri_.empty()) {
    // A profile colour can stand in many attributes, such as Fill or Stroke, so it is recognised
    // by its value and not by the attribute's name.
    bool reference = StartsWith(value, kContextColor);
    for (const auto& r : kReferenceAttributes)
      if (name == r.name && (r.element.empty() || element == r.element)) reference = true;
    if (reference) written = absolute = AbsoluteReference(baseUri_, value);
  }
  *out += u' ';
  *out += name;
  *out += u"=\"";
  if (name == kUnicodeString && !written.empty()) {
    xpsfw::ComBstr escaped;
    escaped.Attach(SysAllocStringLen(written.data(), static_cast<UINT>(written.size())));
    // EscapeXmlText works on a raw BSTR through its address and may replace it. Ownership is given
    // up for the call and taken back before the result is checked, so the string is freed on
    // failure too.
    BSTR raw = escaped.Detach();
    if (!raw) throw xpsfw::CXDException(E_OUTOFMEMORY);
    HRESULT hr = xpsfw::EscapeXmlText(&raw);
    escaped.Attach(raw);
    xpsfw::ThrowIfFailed(hr);
    *out += escaped.Text();
  } else {
    xpsfw::AppendAttributeValue(out, written.data(), static_cast<int>(written.size()));
  }
  *out += u'"';
}

HRESULT PageMarkupHandler::AppendAttributes(std::u16string* out, std::u16string_view element,
                                            ISAXAttributes* attributes) const {
  return ForEachAttribute(attributes, [&](std::u16string_view name, std::u16string_view, std::u16string_view value) {
    AppendAttribute(out, element, name, value);
  });
}

HRESULT PageMarkupHandler::AppendChildStart(std::u16string* out, ISAXAttributes* attributes) {
  *out += u'<';
  *out += currentName_;
  // The closing bracket is held back until the next event shows whether the element has children.
  tagOpen_ = 1;
  return AppendAttributes(out, currentName_, attributes);
}

void PageMarkupHandler::AppendChildEnd(std::u16string* out, std::u16string_view name) {
  // An element that ends right after its start collapses: Path without children ends in "/>". That
  // clears tagOpen_, so the Canvas around it gets a full "</Canvas>".
  if (name == currentName_ && tagOpen_) {
    *out += u"/>";
  } else {
    *out += u"</";
    *out += name;
    *out += u'>';
  }
  tagOpen_ = 0;
}

HRESULT PageMarkupHandler::Write(const std::u16string& text) {
  if (text.empty()) return S_OK;
  return WriteText(std::u16string_view(text), stream_);
}

HRESULT PageMarkupHandler::AppendProduced(const std::function<HRESULT(BSTR*)>& produce, std::u16string* out) {
  // Owns the BSTR that the producer hands out and frees it on return; on failure nothing is
  // appended.
  xpsfw::ComBstr held;
  HRESULT hr = produce(held.Put());
  if (SUCCEEDED(hr)) *out += held.Text();
  return hr;
}

// In place.

PageInPlaceHandler::PageInPlaceHandler(IPrintWriteStream* stream, SheetComposer* composer, std::u16string baseUri)
    : PageMarkupHandler(stream, composer, std::move(baseUri)) {
  if (!composer_ || !stream_) throw xpsfw::CXDException(E_POINTER);
}

HRESULT PageInPlaceHandler::startDocument() {
  if (!stream_) return E_FAIL;
  return xpsfw::AtComBoundary([&] { return Write(kXmlDeclaration); });
}

HRESULT PageInPlaceHandler::StartRoot(std::u16string* out, ISAXAttributes* attributes) {
  std::u16string width, height, box;
  // The composer's values are fetched before any attribute is written, so a failure here returns
  // before the root goes to the stream.
  HRESULT hr = AppendProduced([&](BSTR* b) { return composer_->FormatWidth(b); }, &width);
  if (SUCCEEDED(hr)) hr = AppendProduced([&](BSTR* b) { return composer_->FormatHeight(b); }, &height);
  if (SUCCEEDED(hr)) hr = AppendProduced([&](BSTR* b) { return composer_->FormatContentBox(b); }, &box);
  if (FAILED(hr)) return hr;
  bool hadBox = false;
  hr = ForEachAttribute(attributes, [&](std::u16string_view attribute, std::u16string_view, std::u16string_view text) {
    // Replacing the text inside the loop keeps the source's attribute order. An empty string from
    // the composer means the original value stays.
    if (attribute == u"Width" && !width.empty()) text = width;
    if (attribute == u"Height" && !height.empty()) text = height;
    if (attribute == u"ContentBox") {
      hadBox = true;
      if (!box.empty()) text = box;
    }
    AppendAttribute(out, kFixedPage, attribute, text);
  });
  if (FAILED(hr)) return hr;
  // A page without a ContentBox still gets the composer's one, unless that is empty.
  if (!hadBox && !box.empty()) AppendAttribute(out, kFixedPage, u"ContentBox", box);
  // Appended while the root's start tag is still unclosed. The canvas tag in turn is left open,
  // and tagOpen_ remains 1, so the next child or the page's end supplies its bracket.
  return AppendProduced([&](BSTR* b) { return composer_->BeginPageCanvas(b, 1); }, out);
}

HRESULT PageInPlaceHandler::startElement(const WCHAR*, int, const WCHAR*, int, const WCHAR* qName, int qNameLength,
                                         ISAXAttributes* attributes) {
  if (!qName || !attributes) return E_POINTER;
  return xpsfw::AtComBoundary([&]() -> HRESULT {
    std::u16string& out = Line();
    // A child is starting, so the parent's pending start tag has to be closed first.
    if (tagOpen_) out += u'>';
    currentName_ = OutputName(qName, qNameLength);
    HRESULT hr;
    // The depth is tested before it is raised: 0 marks the root here, and the matching end event
    // brings it back to 0.
    if (depth_++ == 0) {
      // The root must be the page itself; anything else is not a page that can be rewritten.
      if (currentName_ != kFixedPage) return E_FAIL;
      out += u'<';
      out += currentName_;
      tagOpen_ = 1;
      hr = StartRoot(&out, attributes);
    } else {
      hr = AppendChildStart(&out, attributes);
    }
    if (FAILED(hr)) return hr;
    return Write(out);
  });
}

HRESULT PageInPlaceHandler::endElement(const WCHAR*, int, const WCHAR*, int, const WCHAR* qName, int qNameLength) {
  if (!qName) return E_POINTER;
  return xpsfw::AtComBoundary([&]() -> HRESULT {
    const std::u16string_view name = OutputName(qName, qNameLength);
    std::u16string& out = Line();
    HRESULT hr = S_OK;
    if (--depth_ == 0) {
      // True for a page without children, where the canvas tag is still open. After a child has
      // ended, tagOpen_ is 0 and no bracket is due.
      if (name == currentName_ && tagOpen_) out += u'>';
      tagOpen_ = 0;
      hr = AppendProduced([&](BSTR* b) { return composer_->EndPageCanvas(b); }, &out);
      // The trailing markup goes after the canvas end but before the page's end tag, so it is not
      // part of the canvas.
      if (SUCCEEDED(hr)) hr = AppendProduced([&](BSTR* b) { return composer_->GetTrailingMarkup(b); }, &out);
      out += u"</FixedPage>";
    } else {
      AppendChildEnd(&out, name);
    }
    if (FAILED(hr)) return hr;
    return Write(out);
  });
}

// Embedded in another sheet.

std::u16string PageNameOf(SheetComposer* composer) {
  // Runs in the base initialiser of PageEmbedHandler, before that constructor has checked its
  // arguments, so it must cope with a null composer itself. Each failure gives an empty name,
  // which leaves references as written.
  IFixedPage* page = nullptr;
  if (!composer || FAILED(composer->GetPage(&page)) || !page) return {};
  xpsfw::ComBstr uri;
  if (FAILED(page->GetUri(uri.Put()))) return {};
  std::u16string name = uri.Text();
  return SUCCEEDED(xpsfw::MakeAbsoluteUri(&name)) ? name : std::u16string();
}

PageEmbedHandler::PageEmbedHandler(IPrintWriteStream* stream, SheetComposer* composer)
    : PageMarkupHandler(stream, composer, PageNameOf(composer)) {
  // The stream is tested first, so E_PENDING wins when both arguments are null.
  if (!stream_) throw xpsfw::CXDException(E_PENDING);
  if (!composer_) throw xpsfw::CXDException(E_POINTER);
}

// The canvas lands in the middle of a sheet, where an XML declaration would be invalid.
HRESULT PageEmbedHandler::startDocument() { return S_OK; }

HRESULT PageEmbedHandler::StartRoot(std::u16string* out, ISAXAttributes* attributes) {
  // The prefixed namespace declarations and the markup-compatibility attributes move to the
  // canvas; the page's size, boxes and default namespace are the sheet's affair.
  std::u16string carried;
  HRESULT hr = ForEachAttribute(
      attributes, [&](std::u16string_view attribute, std::u16string_view uri, std::u16string_view value) {
        // Children may use these prefixes, so their declarations must travel along: xmlns:x is
        // carried, while plain xmlns lacks the colon and is dropped. Compatibility attributes are
        // matched by namespace, whatever prefix the page chose.
        if (StartsWith(attribute, u"xmlns:") || uri == kMarkupCompatibility)
          AppendAttribute(&carried, kFixedPage, attribute, value);
      });
  if (FAILED(hr)) return hr;
  // The canvas piece ends inside its start tag, which lets the carried attributes follow it before
  // the bracket is added.
  if (FAILED(hr = AppendProduced([&](BSTR* b) { return composer_->BeginPageCanvas(b, 0); }, out))) return hr;
  *out += carried;
  *out += u'>';
  return S_OK;
}

HRESULT PageEmbedHandler::startElement(const WCHAR*, int, const WCHAR*, int, const WCHAR* qName, int qNameLength,
                                       ISAXAttributes* attributes) {
  if (!qName || !attributes) return E_POINTER;
  return xpsfw::AtComBoundary([&]() -> HRESULT {
    std::u16string& out = Line();
    if (tagOpen_) out += u'>';
    currentName_ = OutputName(qName, qNameLength);
    HRESULT hr;
    if (depth_++ == 0) {
      if (currentName_ != kFixedPage) return E_FAIL;
      // StartRoot closes the canvas tag itself; a value of 1 here would make the first child add a
      // second bracket.
      tagOpen_ = 0;
      hr = StartRoot(&out, attributes);
    } else {
      hr = AppendChildStart(&out, attributes);
    }
    if (FAILED(hr)) return hr;
    return Write(out);
  });
}

HRESULT PageEmbedHandler::endElement(const WCHAR*, int, const WCHAR*, int, const WCHAR* qName, int qNameLength) {
  if (!qName) return E_POINTER;
  return xpsfw::AtComBoundary([&]() -> HRESULT {
    const std::u16string_view name = OutputName(qName, qNameLength);
    std::u16string& out = Line();
    if (--depth_ == 0) {
      // The closing ">" comes with the sheet's next piece.
      out += tagOpen_ ? u"></Canvas" : u"</Canvas";
      tagOpen_ = 0;
      // Returns before AppendChildEnd, which would write the page's own name and a closing
      // bracket.
      return Write(out);
    }
    AppendChildEnd(&out, name);
    return Write(out);
  });
}

}  // namespace xpslayout
