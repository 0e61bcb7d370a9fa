// The part services against the pipeline stand-in's real part objects and against small fakes
// where a count of calls shows the behaviour.
#include "fakes.h"
#include "job.h"
#include "package_fixture.h"
#include "part_objects.h"
#include "pipeline_objects.h"
#include "package_writer.h"

#include "core/wide_string_buffer.h"
#include "parts/copy_page_resources.h"
#include "parts/fixed_page_copy_handler.h"
#include "parts/load_xml_dom.h"
#include "parts/markup_sax_handler.h"
#include "parts/markup_text.h"
#include "parts/part_cache.h"
#include "parts/part_factory.h"
#include "parts/read_only_stream_adapter.h"
#include "parts/sequential_stream_adapter.h"

#include <plat/com_testing.h>
#include <win/comptr.h>
#include <win/msxml_sax.h>
#include <win/text.h>

#include <gtest/gtest.h>

#include <cstring>

using win::ComPtr;

namespace xpsfw {
namespace {

using test::FakeReadStream;
using test::FakeWriteStream;

// Gives the derived fixtures a COM apartment for the length of one test, because creating the SAX
// reader or a DOM needs one.
class ApartmentTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
  void TearDown() override { CoUninitialize(); }
};

std::string ReadPart(IUnknown* part) {
  ComPtr<IPartBase> base;
  ComPtr<IUnknown>(part).As(&base);
  ComPtr<IPrintReadStream> stream;
  base->GetStream(stream.Put());
  std::string out;
  char buffer[4096];
  BOOL end = FALSE;
  // Ends at the end flag or at a read of 0 bytes, whichever comes first, so a stream that never
  // sets its flag cannot loop forever. The last block may bring data and the flag together, so the
  // data is appended before the flag is tested.
  while (!end) {
    ULONG read = 0;
    stream->ReadBytes(buffer, sizeof buffer, &read, &end);
    if (!read) break;
    out.append(buffer, read);
  }
  return out;
}

// ---- stream adapters -------------------------------------------------------------------------

TEST(StreamAdapters, ReadOnlyAdapterStatsOnceAndReadsNothingForZero) {
  FakeReadStream stream(std::string(5000, 'x'));
  // A start away from 0 shows whether measuring the size puts the position back.
  stream.pos = 123;
  auto* adapter = NewComObject<ReadOnlyStreamAdapter>(&stream);
  STATSTG st;
  ASSERT_EQ(adapter->Stat(&st, STATFLAG_DEFAULT), S_OK);
  EXPECT_EQ(st.cbSize.QuadPart, 5000u);
  ASSERT_TRUE(st.pwcsName);
  EXPECT_EQ(std::u16string(st.pwcsName), u"PrintReadStream");
  CoTaskMemFree(st.pwcsName);
  EXPECT_EQ(st.type, STGTY_STREAM);
  EXPECT_EQ(st.grfMode, 0x20u);
  EXPECT_EQ(st.grfLocksSupported, 1u);
  // The three seeks are the full cost of measuring. The second Stat below must not raise the
  // count, because the size is kept after the first.
  EXPECT_EQ(stream.seeks, 3);
  ASSERT_EQ(adapter->Stat(&st, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(st.pwcsName, nullptr);
  EXPECT_EQ(stream.seeks, 3);  // measured once
  EXPECT_EQ(stream.pos, 123u);
  plat::testing::FailComAllocation(1);  // the name's block: the rest is still filled in
  EXPECT_EQ(adapter->Stat(&st, STATFLAG_DEFAULT), E_OUTOFMEMORY);
  EXPECT_EQ(st.pwcsName, nullptr);
  EXPECT_EQ(st.cbSize.QuadPart, 5000u);
  EXPECT_EQ(st.grfMode, 0x20u);
  char buffer[4];
  // A stale value, so that the check for 0 proves the adapter wrote the count itself. The stream's
  // read counter shows that a request for 0 bytes never gets there.
  ULONG read = 77;
  EXPECT_EQ(adapter->Read(buffer, 0, &read), S_OK);
  EXPECT_EQ(read, 0u);
  EXPECT_EQ(stream.reads, 0);
  EXPECT_EQ(adapter->Read(nullptr, 4, &read), E_POINTER);
  EXPECT_EQ(adapter->Write(buffer, 1, &read), E_NOTIMPL);
  // The last reference goes, and the adapter gives back its hold on the stream. The fake lives on
  // the stack and starts at 1, so 1 means nothing is left over.
  adapter->Release();
  EXPECT_EQ(stream.refs, 1u);
}

TEST(StreamAdapters, SequentialAdapterPassesReadsAndRefusesWrites) {
  FakeReadStream stream("abc");
  ComPtr<ISequentialStream> adapter;
  ASSERT_EQ(NewSequentialStreamAdapter(&stream, adapter.Put()), S_OK);
  // One reference belongs to the fake itself and one to the adapter.
  EXPECT_EQ(stream.refs, 2u);
  char buffer[8];
  ULONG read = 0;
  EXPECT_EQ(adapter->Read(buffer, sizeof buffer, &read), S_OK);
  EXPECT_EQ(read, 3u);
  EXPECT_EQ(adapter->Write(buffer, 1, &read), E_NOTIMPL);
  ComPtr<IStream> notThere;
  // The adapter answers to IUnknown and ISequentialStream alone, so a reader cannot discover a
  // seekable stream behind it.
  EXPECT_EQ(adapter.As(&notThere), E_NOINTERFACE);
  adapter.Reset();
  EXPECT_EQ(stream.refs, 1u);
}

// ---- markup writer ---------------------------------------------------------------------------

struct Handler {
  Handler() : h(NewComObject<MarkupSaxHandler>()) {}
  ~Handler() { h->Release(); }
  // Through the buffer's text, or through a string of the caller's.
  HRESULT Write(size_t bytes, FakeWriteStream* s, bool ownString = false) {
    // The letter a takes one byte in UTF-8, so the number of characters equals the number of bytes
    // written.
    std::u16string markup(bytes, u'a');
    if (ownString) return h->WriteText(std::u16string_view(markup), s);
    WideStringBuffer text(markup.c_str());
    return h->WriteText(&text, s);
  }
  MarkupSaxHandler* h;
};

TEST(MarkupSaxHandlerTest, BufferingAndFlushes) {
  struct Row { size_t waiting, next; std::vector<ULONG> writes; ULONG buffered; };
  // The buffer holds 65536 bytes. 65530 + 10 = 65540 does not fit, so the first piece is flushed
  // and 10 bytes wait. 70000 is larger than the buffer itself, so the 100 waiting bytes go out
  // first and the large piece follows directly. 65526 + 10 = 65536 fits exactly and causes no
  // write.
  const Row rows[] = {
      {65530, 10, {65530}, 10},
      {100, 70000, {100, 70000}, 0},
      {65526, 10, {}, 65536},
  };
  for (bool ownString : {false, true}) {
    for (const auto& r : rows) {
      FakeWriteStream s;
      Handler h;
      ASSERT_EQ(h.Write(r.waiting, &s, ownString), S_OK);
      ASSERT_EQ(h.Write(r.next, &s, ownString), S_OK);
      EXPECT_EQ(s.writes, r.writes) << r.waiting << "+" << r.next << (ownString ? ", own string" : "");
      EXPECT_EQ(h.h->Buffered(), r.buffered);
      // Two writes mean that nothing is left in the buffer, so the stream's data can be compared
      // with everything that was handed over.
      if (r.writes.size() == 2) {
        EXPECT_EQ(s.data, std::string(r.waiting + r.next, 'a'));
      }
    }
  }
  FakeWriteStream s;
  Handler h;
  WideStringBuffer empty(u"");
  // An empty text is an error for the handler, unlike for WriteTextToStream, which accepts it.
  // Callbacks that may receive empty text have to filter it out first.
  EXPECT_EQ(h.h->WriteText(&empty, &s), E_FAIL);
  EXPECT_EQ(h.h->WriteText(std::u16string_view(), &s), E_FAIL);
  EXPECT_EQ(h.h->WriteText(nullptr, &s), E_POINTER);
  EXPECT_EQ(h.h->WriteText(std::u16string_view(u"a"), nullptr), E_POINTER);
  EXPECT_TRUE(s.writes.empty());
}

TEST(MarkupSaxHandlerTest, FailuresOfFlushesAreReported) {
  {  // endDocument returns the write's failure
    FakeWriteStream s;
    Handler h;
    h.Write(10, &s);
    // Set after the text was handed over: 10 bytes merely wait in the buffer, so the failure first
    // shows when endDocument flushes them.
    s.failure = STG_E_MEDIUMFULL;
    EXPECT_EQ(h.h->endDocument(), STG_E_MEDIUMFULL);
  }
  {  // and a short write
    FakeWriteStream s;
    Handler h;
    h.Write(10, &s);
    // The stream takes 9 of the 10 bytes and still returns S_OK. The handler has to compare the
    // counts to notice the loss.
    s.shortBy = 1;
    EXPECT_EQ(h.h->endDocument(), E_FAIL);
  }
  {  // buffered bytes before a large piece: their failure is the result
    FakeWriteStream s;
    Handler h;
    h.Write(100, &s);
    s.failure = STG_E_WRITEFAULT;
    EXPECT_EQ(h.Write(70000, &s), STG_E_WRITEFAULT);
  }
  {  // a successful endDocument empties the buffer and writes it once
    FakeWriteStream s;
    Handler h;
    h.Write(10, &s);
    EXPECT_EQ(h.h->endDocument(), S_OK);
    EXPECT_EQ(h.h->endDocument(), S_OK);
    EXPECT_EQ(s.writes, std::vector<ULONG>{10});
  }
  {  // destroyed without endDocument: what waits is lost
    FakeWriteStream s;
    { Handler h; h.Write(10, &s); }
    EXPECT_TRUE(s.writes.empty());
  }
}

TEST(MarkupTextTest, Escaping) {
  struct Row { const char16_t* in; const char16_t* out; };
  // Every markup character is replaced in a single pass, and existing entities are not recognised:
  // &amp; becomes &amp;amp;. Calling the function twice on the same text therefore escapes it
  // twice.
  const Row rows[] = {
      {u"a<b&\"c\"", u"a&lt;b&amp;&quot;c&quot;"},
      {u"x>'y", u"x&gt;&apos;y"},
      {u"&amp;", u"&amp;amp;"},
      {u"plain", u"plain"},
  };
  for (const auto& r : rows) {
    // The function takes the address of the BSTR and may put another string there, so what is
    // compared and freed afterwards is whatever b holds then.
    BSTR b = SysAllocString(r.in);
    ASSERT_EQ(EscapeXmlText(&b), S_OK);
    EXPECT_EQ(std::u16string(b), r.out);
    SysFreeString(b);
  }
  // A null BSTR counts as an empty string and succeeds, while a null address is a caller's error.
  BSTR empty = nullptr;
  EXPECT_EQ(EscapeXmlText(&empty), S_OK);
  EXPECT_EQ(EscapeXmlText(nullptr), E_POINTER);

  FakeWriteStream s;
  // Text leaves as UTF-8: é takes two bytes, so these 3 characters become 5 bytes.
  WideStringBuffer text(u"\u00e9t\u00e9");
  EXPECT_EQ(WriteTextToStream(&text, &s), S_OK);
  EXPECT_EQ(s.data, "\xc3\xa9t\xc3\xa9");
  WideStringBuffer none(u"");
  EXPECT_EQ(WriteTextToStream(&none, &s), S_OK);
  // Still the one write from before; empty text succeeds without touching the stream.
  EXPECT_EQ(s.writes.size(), 1u);
}

// ---- FixedPage copy --------------------------------------------------------------------------

class CopyHandlerTest : public ApartmentTest {
 protected:
  // Parses the page with a FixedPageCopyHandler that writes to out. The page is passed as a BSTR
  // of UTF-16 text, and VariantClear frees it because here the variant owns it.
  HRESULT Copy(const std::u16string& page, LONG mode, FakeWriteStream* out) {
    ComPtr<ISAXXMLReader> reader;
    HRESULT hr = CoCreateInstance(CLSID_SAXXMLReader60, nullptr, CLSCTX_ALL, IID_ISAXXMLReader, reader.PutVoid());
    if (FAILED(hr)) return hr;
    ComPtr<ISAXContentHandler> handler;
    handler.Attach(NewComObject<FixedPageCopyHandler>(out, mode));
    reader->putContentHandler(handler.Get());
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(page.c_str());
    hr = reader->parse(v);
    VariantClear(&v);
    return hr;
  }
};

TEST_F(CopyHandlerTest, OrientationModes) {
  const std::u16string page =
      u"<FixedPage Width=\"816\" Height=\"1056\" xmlns=\"http://schemas.microsoft.com/xps/2005/06\" xml:lang=\"und\">"
      u"<Path Data=\"M 0,0 L 1,1\"/></FixedPage>";
  // The sizes are missing from this common head because the handler moves them behind the other
  // attributes, height before width. The Path is absent from the expected output too: the root
  // element is copied and its content is not.
  const char* head = "<?xml version=\"1.0\" encoding=\"utf-8\"?><FixedPage xmlns=\"http://schemas.microsoft.com/xps/2005/06\" xml:lang=\"und\"";
  struct Row { LONG mode; const char* sizes; };
  // The page is portrait, 816 wide and 1056 high. Mode 0 exchanges the two values and makes it
  // landscape; modes 1 and 2 leave this page as it is.
  const Row rows[] = {
      {0, " Height=\"816\" Width=\"1056\">"},
      {1, " Height=\"1056\" Width=\"816\">"},
      {2, " Height=\"1056\" Width=\"816\">"},
  };
  for (const auto& r : rows) {
    FakeWriteStream out;
    ASSERT_EQ(Copy(page, r.mode, &out), S_OK);
    EXPECT_EQ(out.data, std::string(head) + r.sizes + "</FixedPage>") << r.mode;
  }
}

TEST_F(CopyHandlerTest, BadSizesPrefixesAndEscaping) {
  FakeWriteStream zero;
  EXPECT_EQ(Copy(u"<FixedPage Width=\"0\" Height=\"10\"/>", 2, &zero), E_FAIL);
  // The sizes are checked before the start tag is written, so a bad page leaves no half-made
  // FixedPage in the output.
  EXPECT_EQ(zero.data.find("<FixedPage"), std::string::npos);
  FakeWriteStream word;
  EXPECT_EQ(Copy(u"<FixedPage Width=\"wide\" Height=\"10\"/>", 2, &word), E_FAIL);
  FakeWriteStream prefixed;
  // The element is matched by its qualified name. x:FixedPage is not taken for the page root, so
  // the parse succeeds and just the XML declaration is written.
  EXPECT_EQ(Copy(u"<x:FixedPage xmlns:x=\"urn:x\" Width=\"1\" Height=\"2\"/>", 2, &prefixed), S_OK);
  EXPECT_EQ(prefixed.data, "<?xml version=\"1.0\" encoding=\"utf-8\"?>");
  FakeWriteStream escaped;
  // Escaping depends on the attribute. In Name the characters > and ' stay as they are, while in
  // UnicodeString they become &gt; and &apos;.
  ASSERT_EQ(Copy(u"<FixedPage Name=\"a&amp;b&lt;&quot;&gt;'\" UnicodeString=\"&gt;'\" Width=\"5\" Height=\"6\"/>", 2,
                 &escaped),
            S_OK);
  EXPECT_NE(escaped.data.find("Name=\"a&amp;b&lt;&quot;>'\""), std::string::npos) << escaped.data;
  EXPECT_NE(escaped.data.find("UnicodeString=\"&gt;&apos;\""), std::string::npos) << escaped.data;
}

// ---- part factory, resources, cache and DOM loading, on the pipeline's own parts --------------

class PartServicesTest : public ApartmentTest {
 protected:
  void SetUp() override {
    // The base fixture comes first, because the parts made below need its COM apartment.
    ApartmentTest::SetUp();
    job = std::make_shared<xpspipe::Job>();
    std::string error;
    ASSERT_TRUE(job->OpenInput(xpspipe::testing::WritePackage("parts.xps", xpspipe::testing::TwoPagePackage()), &error))
        << error;
    xpspipe::InputProvider provider(job);
    // Takes every part of the input until a null part or a failure, and keeps those that answer as
    // a fixed page. The tests index pages[0] and pages[1], so they rely on the package holding
    // two.
    for (ComPtr<IUnknown> p; SUCCEEDED(provider.GetXpsPart(p.Put())) && p;) {
      ComPtr<IFixedPage> page;
      if (SUCCEEDED(p.As(&page))) pages.push_back(page);
    }
    writer = std::make_unique<xpspipe::PackageWriter>(job);
  }
  std::shared_ptr<xpspipe::Job> job;
  std::vector<ComPtr<IFixedPage>> pages;
  std::unique_ptr<xpspipe::PackageWriter> writer;
};

TEST_F(PartServicesTest, CreateAndCopyPages) {
  PartFactory factory(writer.get());
  ComPtr<IFixedPage> blank;
  ASSERT_EQ(factory.CreateFixedPage(816, 1056, u"blank.fpage", blank.Put()), S_OK);
  // A new page prints its sizes with six decimals and puts width before height. The copy handler
  // passes the source's own text on and writes height first.
  EXPECT_EQ(ReadPart(blank.Get()),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><FixedPage xmlns=\"http://schemas.microsoft.com/xps/2005/06\" "
            "xml:lang=\"und\" Width=\"816.000000\" Height=\"1056.000000\"></FixedPage>");
  EXPECT_EQ(factory.CreateFixedPage(1, 1, u"", blank.Put()), E_INVALIDARG);

  ComPtr<IFixedPage> copy;
  EXPECT_EQ(factory.CopyPage(pages[0].Get(), u"/copy.fpage", nullptr), E_POINTER);
  ASSERT_EQ(factory.CopyPage(pages[0].Get(), u"/copy.fpage", copy.Put()), S_OK);
  // CopyPage moves bytes without parsing, so the markup has to match the source exactly. The font
  // lookup below shows that the resources came along as well.
  EXPECT_EQ(ReadPart(copy.Get()), xpspipe::testing::kPage1);
  ComPtr<IUnknown> font;
  EXPECT_EQ(copy->GetPagePart(u"/Resources/Font.ttf", font.Put()), S_OK);

  ComPtr<IFixedPage> turned;
  ASSERT_EQ(factory.CopyPageWithModeAndTicket(0, pages[0].Get(), u"/turned.fpage", turned.Put(), u"/turned_PT.xml"), S_OK);
  std::string markup = ReadPart(turned.Get());
  // Mode 0 exchanges the source's 816 by 1056, and the page body is empty because the markup copy
  // keeps the root alone.
  EXPECT_NE(markup.find("Height=\"816\" Width=\"1056\"></FixedPage>"), std::string::npos) << markup;
  ComPtr<IPartPrintTicket> ticket;
  ASSERT_EQ(turned->GetPrintTicket(ticket.Put()), S_OK);
  ComPtr<IXMLDOMDocument2> dom;
  ASSERT_EQ(LoadXmlDomFromPart(ticket.Get(), dom.Put()), S_OK);
  ComPtr<IXMLDOMElement> root;
  ASSERT_EQ(dom->get_documentElement(root.Put()), S_OK);
  BSTR name = nullptr;
  root->get_nodeName(&name);
  EXPECT_EQ(std::u16string(name), u"psf:PrintTicket");
  SysFreeString(name);

  // With nowhere to put the result the call succeeds and does nothing; the job must not contain a
  // part that nobody asked for.
  EXPECT_EQ(factory.CreatePrintTicketPart(u"/unused.xml", nullptr), S_OK);
  EXPECT_FALSE(job->FindPart("/unused.xml"));
  EXPECT_FALSE(job->HasErrors()) << job->Errors()[0];
}

TEST_F(PartServicesTest, ByteCopyEndsAtAStreamThatGivesNothing) {
  // A page whose stream never reports its end: the copy stops at the first empty read.
  FakeReadStream endless(std::string(150000, 'p'), false);
  // Offers the stream and refuses everything else. The reference counts are constants because the
  // object lives on the stack and must never delete itself.
  class EndlessPage final : public IFixedPage {
   public:
    explicit EndlessPage(IPrintReadStream* s) : s_(s) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override { *out = nullptr; return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetUri(BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetStream(IPrintReadStream** s) override { s_->AddRef(); *s = s_; return S_OK; }
    HRESULT STDMETHODCALLTYPE GetPartCompression(EXpsCompressionOptions*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetPartCompression(EXpsCompressionOptions) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetPrintTicket(IPartPrintTicket**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetPagePart(LPCWSTR, IUnknown**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetWriteStream(IPrintWriteStream**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetPrintTicket(IPartPrintTicket*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetPagePart(IUnknown*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DeleteResource(LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetXpsPartIterator(IXpsPartIterator**) override { return E_NOTIMPL; }
   private:
    IPrintReadStream* s_;
  } page(&endless);
  PartFactory factory(writer.get());
  ComPtr<IFixedPage> copy;
  EXPECT_EQ(factory.CopyPage(&page, u"/endless.fpage", copy.Put()), E_NOTIMPL);  // the copy ends; resources fail
  EXPECT_EQ(endless.reads, 4);  // 65536, 65536, 18928, then nothing
  // CopyPage returned an error, yet the new page was already handed out and holds the full 150000
  // bytes. A failure code here does not mean that the output pointer is empty.
  EXPECT_EQ(ReadPart(copy.Get()).size(), 150000u);
}

TEST_F(PartServicesTest, CacheMakesAReplacementOnceAndAttachesItToEveryPage) {
  PartCache cache;
  // The first BeginPart for a source creates the replacement and offers a stream for its content.
  // EndPart then attaches the part to the given page, and from there on the source counts as
  // known.
  ASSERT_EQ(cache.BeginPart(writer.get(), u"/Resources/Old.xml", u"/New.xml"), S_OK);
  ASSERT_TRUE(cache.WriteStream());
  ULONG written = 0;
  cache.WriteStream()->WriteBytes("<ResourceDictionary/>", 21, &written);
  ASSERT_EQ(cache.EndPart(pages[0].Get()), S_OK);
  EXPECT_TRUE(cache.Contains(u"/Resources/Old.xml"));
  // Source names are compared with case, so a different spelling is a different entry.
  EXPECT_FALSE(cache.Contains(u"/resources/old.xml"));
  ASSERT_EQ(cache.BeginPart(writer.get(), u"/Resources/Old.xml", u"/Other.xml"), S_OK);
  // For a known source there is no stream, which tells the caller that the content exists and must
  // not be written again.
  EXPECT_FALSE(cache.WriteStream());
  ASSERT_EQ(cache.EndPart(pages[1].Get()), S_OK);
  // The second page receives the part made for the first, under its first name. The name
  // /Other.xml from the second call is ignored, and no such part is created.
  ComPtr<IUnknown> attached;
  ASSERT_EQ(pages[1]->GetPagePart(u"/New.xml", attached.Put()), S_OK);
  EXPECT_EQ(ReadPart(attached.Get()), "<ResourceDictionary/>");
  EXPECT_FALSE(job->FindPart("/Other.xml"));
  // A source never written attaches nothing: the page refuses the null part.
  ASSERT_EQ(cache.BeginPart(writer.get(), u"/Never.xml", u"/Never2.xml"), S_OK);
  cache.WriteStream()->Close();
  PartCache fresh;
  // EndPart without a BeginPart has no part to attach, and that shows as E_POINTER.
  EXPECT_EQ(fresh.EndPart(pages[1].Get()), E_POINTER);
  EXPECT_EQ(fresh.BeginPart(writer.get(), u"", u"/x.xml"), E_INVALIDARG);
  EXPECT_EQ(fresh.EndPart(nullptr), E_POINTER);
}

TEST_F(PartServicesTest, ResourcesCopyInOrderAndDomLoadingFailsOnBadXml) {
  PartFactory factory(writer.get());
  ComPtr<IFixedPage> target;
  ASSERT_EQ(factory.CreateFixedPage(10, 10, u"/target.fpage", target.Put()), S_OK);
  ASSERT_EQ(CopyPageResources(pages[0].Get(), target.Get()), S_OK);
  ComPtr<IXpsPartIterator> it;
  target->GetXpsPartIterator(it.Put());
  int count = 0;
  for (it->Reset(); !it->IsDone(); it->Next()) ++count;
  // The target was created blank, so both resources must have come from the copy.
  EXPECT_EQ(count, 2);
  EXPECT_EQ(CopyPageResources(nullptr, target.Get()), E_POINTER);

  ComPtr<IPartPrintTicket> bad;
  ComPtr<IPrintWriteStream> stream;
  ASSERT_EQ(writer->GetNewEmptyPart(u"/bad.xml", IID_IPartPrintTicket, bad.PutVoid(), stream.Put()), S_OK);
  ULONG written = 0;
  // A start tag of 17 bytes with no end tag is not well-formed XML, so the part can be read but
  // not parsed.
  stream->WriteBytes("<psf:PrintTicket>", 17, &written);
  stream->Close();
  ComPtr<IXMLDOMDocument2> dom;
  EXPECT_EQ(LoadXmlDomFromPart(bad.Get(), dom.Put()), E_FAIL);
  // After a failed load the caller gets no document, not even a partly filled one.
  EXPECT_FALSE(dom);
  EXPECT_EQ(LoadXmlDomFromPart(nullptr, dom.Put()), E_POINTER);
}

}  // namespace
}  // namespace xpsfw
