// The content handlers through which the composers stream a source page's markup, never loading
// it as a document:
// - PageInPlaceHandler writes a whole FixedPage part: the page's own root stays with Width,
//   Height and ContentBox from the composer, and everything inside it is wrapped in a Canvas
//   carrying the composer's transform and clip, followed by the composer's trailing markup.
// - PageEmbedHandler writes the page as a fragment of another sheet: the root becomes a Canvas
//   with the composer's transform and clip, the root's prefixed namespace declarations and its
//   markup-compatibility attributes; no XML declaration. Since the sheet is another part, every
//   relative part reference (fonts, images, profiles, dictionaries, links) is made absolute
//   against the source page's name.
// "FixedPage.Resources" becomes "Canvas.Resources"; character data, comments and processing
// instructions are dropped; every attribute value is written in its escaped form.
#pragma once

#include "parts/markup_sax_handler.h"

#include <win/print_streams.h>

#include <functional>
#include <string>
#include <string_view>

namespace xpslayout {

class SheetComposer;

// A reference of page markup made absolute against the part name base; references that are not
// part names (fragments, resource references, references with a scheme) stay.
std::u16string AbsoluteReference(const std::u16string& base, std::u16string_view value);

// The absolute part name of the composer's page; empty when it has none.
std::u16string PageNameOf(SheetComposer* composer);

class PageMarkupHandler : public xpsfw::MarkupSaxHandler {
 protected:
  // baseUri: the source page's name when references must be made absolute, else empty.
  PageMarkupHandler(IPrintWriteStream* stream, SheetComposer* composer, std::u16string baseUri);
  ~PageMarkupHandler() override;

  // The element name as written: "FixedPage.Resources" becomes "Canvas.Resources".
  static std::u16string_view OutputName(const WCHAR* name, int length);
  // " name="value"" for one attribute, escaped, with its reference made absolute when needed.
  void AppendAttribute(std::u16string* out, std::u16string_view element, std::u16string_view name,
                       std::u16string_view value) const;
  // Every attribute of a non-root element.
  HRESULT AppendAttributes(std::u16string* out, std::u16string_view element, ISAXAttributes* attributes) const;
  // The start tag of a non-root element named currentName_, left open for its children.
  HRESULT AppendChildStart(std::u16string* out, ISAXAttributes* attributes);
  // The end of a non-root element: "/>" when it had no children, else its end tag.
  void AppendChildEnd(std::u16string* out, std::u16string_view name);
  HRESULT Write(const std::u16string& text);
  // The markup of one event, reused from event to event.
  std::u16string& Line() {
    line_.clear();
    return line_;
  }
  // Appends the text the composer produces into a BSTR; its result.
  static HRESULT AppendProduced(const std::function<HRESULT(BSTR*)>& produce, std::u16string* out);

  IPrintWriteStream* stream_;
  std::u16string currentName_;
  int tagOpen_ = 0;
  int depth_ = 0;
  SheetComposer* composer_;
  std::u16string baseUri_;

 private:
  std::u16string line_;
};

class PageInPlaceHandler final : public PageMarkupHandler {
 public:
  // Throws CXDException(E_POINTER) for a null composer or stream. With a base name (a page
  // written into a new part, as a poster tile is) the references are made absolute against it.
  PageInPlaceHandler(IPrintWriteStream* stream, SheetComposer* composer, std::u16string baseUri = {});

  HRESULT STDMETHODCALLTYPE startDocument() override;
  HRESULT STDMETHODCALLTYPE startElement(const WCHAR* namespaceUri, int namespaceUriLength, const WCHAR* localName,
                                         int localNameLength, const WCHAR* qName, int qNameLength,
                                         ISAXAttributes* attributes) override;
  HRESULT STDMETHODCALLTYPE endElement(const WCHAR* namespaceUri, int namespaceUriLength, const WCHAR* localName,
                                       int localNameLength, const WCHAR* qName, int qNameLength) override;

 private:
  HRESULT StartRoot(std::u16string* out, ISAXAttributes* attributes);
};

class PageEmbedHandler final : public PageMarkupHandler {
 public:
  // Throws CXDException(E_PENDING) for a null stream and E_POINTER for a null composer. The
  // references are made absolute against the name of the composer's page.
  PageEmbedHandler(IPrintWriteStream* stream, SheetComposer* composer);

  HRESULT STDMETHODCALLTYPE startDocument() override;
  HRESULT STDMETHODCALLTYPE startElement(const WCHAR* namespaceUri, int namespaceUriLength, const WCHAR* localName,
                                         int localNameLength, const WCHAR* qName, int qNameLength,
                                         ISAXAttributes* attributes) override;
  HRESULT STDMETHODCALLTYPE endElement(const WCHAR* namespaceUri, int namespaceUriLength, const WCHAR* localName,
                                       int localNameLength, const WCHAR* qName, int qNameLength) override;

 private:
  HRESULT StartRoot(std::u16string* out, ISAXAttributes* attributes);
};

}  // namespace xpslayout
