// The recolouring re-serialisation of page and dictionary markup.
#include "recolor_sax_handler.h"

#include "page_recolorer.h"
#include "parts/part_uri.h"
#include "print_with_black_settings.h"
#include "core/com_boundary.h"

#include "core/com_bstr.h"
#include "parts/markup_text.h"

namespace xpsblack {
using xpsfw::ResolveRelativeUri;

namespace {

bool NameIs(const std::u16string& name, const char16_t* expected) { return name == expected; }

}  // namespace

// The output stream gets its own reference, released in the destructor. The recolourer is a plain
// pointer and must outlive the handler, which holds because the recolourer creates the handler for
// a single parse. An empty part uri is treated like a null one.
RecolorSaxHandler::RecolorSaxHandler(IPrintWriteStream* output, PageRecolorer* recolorer, const char16_t* pageUri,
                                     const char16_t* partUri)
    : output_(output), recolorer_(recolorer) {
  if (!output_ || !recolorer_) throw xpsfw::CXDException(E_POINTER);
  output_->AddRef();
  pageUri_ = pageUri ? pageUri : u"";
  partUri_ = partUri && *partUri ? partUri : pageUri_;
  target_ = kTargetTextAndGraphics;
  recolorer_->GetTarget(&target_);
}

RecolorSaxHandler::~RecolorSaxHandler() { output_->Release(); }

// SAX does not pass the source's XML declaration to a content handler, so a fixed one is written
// in its place.
HRESULT RecolorSaxHandler::startDocument() {
  if (!output_) return E_FAIL;
  return xpsfw::AtComBoundary([&] {
    xpsfw::WideStringBuffer text(u"<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    return WriteText(&text, output_);
  });
}

// The base is the part being read, unlike in MappedSource, which resolves against the page. The
// absolute form is needed because ProfileSpaceOf uses it both as the cache key and as the part
// name. A reference that cannot be resolved counts as Unknown.
ProfileColorSpace RecolorSaxHandler::SpaceOf(const std::u16string& profileReference) {
  std::u16string absolute;
  if (FAILED(ResolveRelativeUri(partUri_, profileReference, &absolute))) return {};
  return recolorer_->ProfileSpaceOf(absolute);
}

// A relative Source that names a replaced dictionary comes back as the replacement's absolute uri.
// Any failure on the way returns the original text, so the reference is not lost.
std::u16string RecolorSaxHandler::MappedSource(const std::u16string& value) {
  std::u16string absolute;
  if (FAILED(ResolveRelativeUri(pageUri_, value, &absolute)) || !recolorer_->IsMapped(absolute.c_str())) return value;
  BSTR replacement = nullptr;
  if (FAILED(recolorer_->LookupNewName(absolute.c_str(), &replacement))) return value;
  xpsfw::ComBstr held;
  held.Attach(replacement);
  return held.Text();
}

HRESULT RecolorSaxHandler::WriteMarkup() {
  text_.AssignN(markup_.data(), markup_.size());
  return WriteText(&text_, output_);
}

// The start tag is left without its end so that endElement can still choose the short form. For a
// Canvas holding one Path the writes are "<Canvas", "><Path", "/>" and "</Canvas>". The text is
// collected in markup_ and written once at the end, so an early return writes nothing of this
// element.
HRESULT RecolorSaxHandler::startElement(const WCHAR*, int, const WCHAR*, int, const WCHAR* qName, int qNameLength,
                                        ISAXAttributes* attributes) {
  if (!qName || !attributes) return E_POINTER;
  return xpsfw::AtComBoundary([&]() -> HRESULT {
    markup_.clear();
    // Closes the parent's pending start tag, now that it turns out to have a child.
    if (tagOpen_) markup_ += u">";
    elementName_.assign(qName, static_cast<size_t>(qNameLength));
    markup_ += u"<";
    markup_.append(elementName_.c_str());
    int count = 0;
    HRESULT hr = attributes->getLength(&count);
    if (FAILED(hr)) return hr;
    const bool isDictionary = NameIs(elementName_, u"ResourceDictionary");
    // For the Text target the element name itself must be Glyphs. A brush element nested below it
    // has another name and keeps its colour.
    const bool recolors = target_ == kTargetTextAndGraphics || (target_ == kTargetText && NameIs(elementName_, u"Glyphs"));
    for (int i = 0; i < count; ++i) {
      const WCHAR *uri, *local, *name, *value;
      int uriLength, localLength, nameLength, valueLength;
      if (FAILED(hr = attributes->getName(i, &uri, &uriLength, &local, &localLength, &name, &nameLength))) return hr;
      if (FAILED(hr = attributes->getValue(i, &value, &valueLength))) return hr;
      // SAX hands out counted strings that need not end in a null, so the lengths must be used for
      // the copy.
      attributeName_.assign(name, static_cast<size_t>(nameLength));
      attributeValue_.assign(value, static_cast<size_t>(valueLength));
      if (isDictionary && NameIs(attributeName_, u"Source")) {
        attributeValue_ = MappedSource(attributeValue_);
      } else if (recolors) {
        int changed = 0;
        // A value that cannot be recoloured is written as it stands.
        if (SUCCEEDED(RecolorAttribute(attributeName_, attributeValue_, this, &black_, &changed)) && changed)
          attributeValue_.swap(black_);
      }
      markup_ += u" ";
      markup_.append(attributeName_.c_str());
      markup_ += u"=\"";
      if (NameIs(attributeName_, u"UnicodeString") && !attributeValue_.empty()) {
        xpsfw::ComBstr escaped;
        escaped.Attach(SysAllocStringLen(attributeValue_.data(), static_cast<UINT>(attributeValue_.size())));
        if (!escaped.Get()) return E_OUTOFMEMORY;
        // EscapeXmlText works on a BSTR in place and may leave another one in raw. Ownership is
        // therefore given up before the call and taken back before hr is checked, so that the
        // string is freed on failure too.
        BSTR raw = escaped.Detach();
        hr = xpsfw::EscapeXmlText(&raw);
        escaped.Attach(raw);
        if (FAILED(hr)) return hr;
        markup_.append(escaped.Text());
      } else {
        xpsfw::AppendAttributeValue(&markup_, attributeValue_.c_str(), static_cast<int>(attributeValue_.size()));
      }
      markup_ += u"\"";
    }
    tagOpen_ = 1;
    // The page's start tag is completed at once, so even a page without children ends with
    // "</FixedPage>" and not with "/>".
    if (NameIs(elementName_, u"FixedPage")) {
      markup_ += u">";
      tagOpen_ = 0;
    }
    return WriteMarkup();
  });
}

HRESULT RecolorSaxHandler::endElement(const WCHAR*, int, const WCHAR*, int, const WCHAR* qName, int qNameLength) {
  if (!qName) return E_POINTER;
  return xpsfw::AtComBoundary([&]() -> HRESULT {
    const std::u16string_view name(qName, static_cast<size_t>(qNameLength));
    markup_.clear();
    // The short form fits only when nothing came between start and end: tagOpen_ is still set and
    // the name is that of the last element started. After a child has ended tagOpen_ is 0, so the
    // parent gets a full end tag.
    if (name == elementName_ && tagOpen_) {
      markup_ += u"/>";
    } else {
      markup_ += u"</";
      markup_.append(name.data(), name.size());
      markup_ += u">";
    }
    tagOpen_ = 0;
    return WriteMarkup();
  });
}

}  // namespace xpsblack
