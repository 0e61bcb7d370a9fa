// The FixedPage rewriter over the layer's SAX reader: page markup in, the page's new markup out
// with a fixed element inserted before "</FixedPage>".
#include "fixed_page_rewriter.h"

#include "core/com_object.h"
#include "fixed_element.h"
#include "parts/test/fakes.h"
#include "ticket/test/ticket_writer.h"
#include "watermark_filter.h"

#include <win/msxml_sax.h>
#include <win/text.h>

#include <gtest/gtest.h>

namespace xpswmk {
namespace {

using xpsfw::ComBstr;

// Page markup goes through the SAX reader with FixedPageRewriter as its content handler, and a
// fake stream collects what the rewriter writes. Rewrite sets up that chain anew for each markup,
// while the FixedElement decides whether the inserted markup builds or fails. The expected outputs
// are compared byte for byte after this declaration, which the rewriter writes first. The last
// test uses no parser: it checks how WatermarkFilter sorts result codes.
constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
using testing::FixedElement;

// The markup parsed through the rewriter: the parse's result and what the stream received.
HRESULT Rewrite(const char16_t* markup, FixedElement* element, std::string* out, HRESULT writeFailure = S_OK) {
  // Declared before the reader and the rewriter, so it is destroyed after them; the rewriter is
  // built on its plain address.
  xpsfw::test::FakeWriteStream stream;
  stream.failure = writeFailure;
  win::ComPtr<ISAXXMLReader> reader;
  // Needs COM on this thread, so each test that calls Rewrite opens a ComScope first.
  HRESULT hr = CoCreateInstance(CLSID_SAXXMLReader60, nullptr, CLSCTX_ALL, IID_ISAXXMLReader, reader.PutVoid());
  if (FAILED(hr)) return hr;
  win::ComPtr<ISAXContentHandler> rewriter;
  rewriter.Attach(xpsfw::NewComObject<FixedPageRewriter>(&stream, element));
  reader->putContentHandler(rewriter.Get());
  VARIANT source;
  VariantInit(&source);
  // Given a BSTR, parse takes the string as the markup itself, not as the address of a document.
  source.vt = VT_BSTR;
  source.bstrVal = SysAllocString(markup);
  hr = reader->parse(source);
  // Also frees the string allocated for source.
  VariantClear(&source);
  reader->putContentHandler(nullptr);
  *out = stream.data;
  return hr;
}

TEST(FixedPageRewriterTest, CopiesThePageAndInsertsTheElement) {
  struct Row {
    const char* what;
    const char16_t* in;
    const char* out;  // after the declaration
  };
  // SAX reports an element written with a self-closing tag just like one with a start and an end
  // tag, so the form in the output depends on the children alone. The root always gains a child,
  // so it needs its end tag even when the input had none. A Canvas that held only the text "more"
  // comes out self-closing, because the text is dropped and nothing else is inside. Entities
  // arrive decoded and have to be escaped again.
  const Row rows[] = {
      {"a page without children keeps an end tag", u"<FixedPage Width=\"816\" Height=\"1056\"/>",
       "<FixedPage Width=\"816\" Height=\"1056\"><Canvas Name=\"W\"/></FixedPage>"},
      {"empty children end in />, others keep their end tags",
       u"<FixedPage><Canvas><Path Data=\"M 0,0 L 1,1\"/></Canvas><Path/></FixedPage>",
       "<FixedPage><Canvas><Path Data=\"M 0,0 L 1,1\"/></Canvas><Path/><Canvas Name=\"W\"/></FixedPage>"},
      {"every attribute value is escaped again",
       u"<FixedPage><Glyphs UnicodeString=\"a &amp; b &lt; c\" Fill=\"#FF000000\"/>"
       u"<Canvas FixedPage.NavigateUri=\"http://x.invalid/?a=1&amp;b=&quot;2&quot;\"/></FixedPage>",
       "<FixedPage><Glyphs UnicodeString=\"a &amp; b &lt; c\" Fill=\"#FF000000\"/>"
       "<Canvas FixedPage.NavigateUri=\"http://x.invalid/?a=1&amp;b=&quot;2&quot;\"/><Canvas Name=\"W\"/></FixedPage>"},
      {"namespace declarations and prefixes stay, character data goes",
       u"<FixedPage xmlns=\"http://schemas.microsoft.com/xps/2005/06\" xmlns:x=\"urn:k\" xml:lang=\"en\">\n  text "
       u"<Canvas x:Key=\"k\">more</Canvas>\n</FixedPage>",
       "<FixedPage xmlns=\"http://schemas.microsoft.com/xps/2005/06\" xmlns:x=\"urn:k\" xml:lang=\"en\">"
       "<Canvas x:Key=\"k\"/><Canvas Name=\"W\"/></FixedPage>"},
      {"non-ASCII text comes through", u"<FixedPage><Glyphs UnicodeString=\"\u00e9\u4e2d\"/></FixedPage>",
       "<FixedPage><Glyphs UnicodeString=\"\xc3\xa9\xe4\xb8\xad\"/><Canvas Name=\"W\"/></FixedPage>"},
  };
  xpsfw::testing::ComScope com;
  for (const auto& r : rows) {
    // A new element for each row, so no markup is carried over from the row before.
    FixedElement element;
    std::string out;
    EXPECT_EQ(Rewrite(r.in, &element, &out), S_OK) << r.what;
    EXPECT_EQ(out, std::string(kDeclaration) + r.out) << r.what;
  }
}

TEST(FixedPageRewriterTest, FailuresStopTheParse) {
  xpsfw::testing::ComScope com;
  FixedElement element;
  // The element now fails when its markup is asked for. That same code must come back as the
  // parse's result, and the page must not have been closed as if it were complete.
  element.built = E_INVALIDARG;
  std::string out;
  EXPECT_EQ(Rewrite(u"<FixedPage><Path/></FixedPage>", &element, &out), E_INVALIDARG);
  EXPECT_EQ(out.find("</FixedPage>"), std::string::npos);

  FixedElement good;
  EXPECT_EQ(Rewrite(u"<FixedPage><Path></FixedPage>", &good, &out), E_FAIL);  // not well-formed
  // The page's markup stays in the buffer until the end of the document, whose failing write
  // fails the parse.
  EXPECT_EQ(Rewrite(u"<FixedPage><Path/></FixedPage>", &good, &out, STG_E_MEDIUMFULL), STG_E_MEDIUMFULL);

  xpsfw::test::FakeWriteStream stream;
  // The rewriter cannot work without a stream or an element, so its constructor throws for either
  // null instead of leaving the failure to the parse.
  EXPECT_THROW(xpsfw::NewComObject<FixedPageRewriter>(nullptr, &good), xpsfw::CXDException);
  EXPECT_THROW(xpsfw::NewComObject<FixedPageRewriter>(&stream, nullptr), xpsfw::CXDException);
}

TEST(WatermarkFilterTest, FilterErrorPassesOnlyTheCodesThatEndAPage) {
  const HRESULT passed[] = {E_NOTIMPL, E_POINTER, E_UNEXPECTED, E_HANDLE, E_OUTOFMEMORY};
  for (HRESULT hr : passed) EXPECT_EQ(WatermarkFilter::FilterError(hr), hr);
  // Success codes are in this list too: S_OK becomes S_FALSE just as E_FAIL does. ERROR_NOT_FOUND,
  // the result for a ticket whose watermark is not on, therefore does not end the page.
  const HRESULT filtered[] = {S_OK, S_FALSE, E_FAIL, E_INVALIDARG, E_PENDING, HRESULT_FROM_WIN32(ERROR_NOT_FOUND),
                              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), E_ACCESSDENIED};
  for (HRESULT hr : filtered) EXPECT_EQ(WatermarkFilter::FilterError(hr), S_FALSE);
}

}  // namespace
}  // namespace xpswmk
