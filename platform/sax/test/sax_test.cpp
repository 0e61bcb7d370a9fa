// The SAX reader as the filters use it: events, attribute order and values, namespaces,
// failures of handlers and documents, and reading as it parses.
#include <plat/parse_failure.h>
#include <win/comptr.h>
#include <win/msxml_sax.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>

#include <string>
#include <vector>

namespace {

// Drives the reader through COM, as a client would, and checks what reaches the handler. SaxTest
// creates the reader and feeds it a SlowStream, which controls how the input is cut into Reads,
// while a Recorder turns the callbacks into lines that the tests compare. The failure tests also
// look at the HRESULT and at the parse failure text. Narrow keeps the lines ASCII by writing '?'
// for each other UTF-16 unit.
std::string Narrow(const WCHAR* text, int length) {
  std::string out;
  for (int i = 0; i < length; ++i) out.push_back(text[i] < 0x80 ? static_cast<char>(text[i]) : '?');
  return out;
}

// Records every event as a line of text; can fail at the n-th startElement.
class Recorder final : public ISAXContentHandler {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_ISAXContentHandler)) {
      *out = this;
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // Recorders live on the test's stack, so the counts are fixed numbers and no Release can destroy
  // one.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE putDocumentLocator(ISAXLocator*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE startDocument() override { return Log("startDocument"); }
  HRESULT STDMETHODCALLTYPE endDocument() override { return Log("endDocument"); }
  HRESULT STDMETHODCALLTYPE startPrefixMapping(const WCHAR* p, int pl, const WCHAR* u, int ul) override {
    return Log("map " + Narrow(p, pl) + "=" + Narrow(u, ul));
  }
  HRESULT STDMETHODCALLTYPE endPrefixMapping(const WCHAR* p, int pl) override { return Log("unmap " + Narrow(p, pl)); }
  HRESULT STDMETHODCALLTYPE startElement(const WCHAR* ns, int nl, const WCHAR* local, int ll, const WCHAR* q, int ql,
                                         ISAXAttributes* attributes) override {
    // Runs before anything is recorded, so a test can see how far the stream had been read when
    // the element arrived.
    if (onStart) onStart();
    // The line reads start {namespace}local qname, then [qname|{namespace}local=value] for each
    // attribute in list order.
    std::string line = "start {" + Narrow(ns, nl) + "}" + Narrow(local, ll) + " " + Narrow(q, ql);
    int count = 0;
    attributes->getLength(&count);
    for (int i = 0; i < count; ++i) {
      const WCHAR *u, *l, *qn, *v;
      int ul, lL, qL, vl;
      attributes->getName(i, &u, &ul, &l, &lL, &qn, &qL);
      attributes->getValue(i, &v, &vl);
      line += " [" + Narrow(qn, qL) + "|{" + Narrow(u, ul) + "}" + Narrow(l, lL) + "=" + Narrow(v, vl) + "]";
    }
    Log(line);
    // The event is logged before the failure is returned, so a failing start is the last line.
    // starts is at least 1 here, so a failAtStart of 0 never fails.
    return ++starts == failAtStart ? failure : S_OK;
  }
  HRESULT STDMETHODCALLTYPE endElement(const WCHAR*, int, const WCHAR*, int, const WCHAR* q, int ql) override {
    return Log("end " + Narrow(q, ql));
  }
  HRESULT STDMETHODCALLTYPE characters(const WCHAR* c, int l) override {
    // A parser may deliver one run of text in several calls, split at references, CDATA sections
    // or chunk ends. Joining neighbours keeps the expected lines independent of those splits:
    // "t&amp;u<![CDATA[<raw>]]>" becomes the one line "text t&u<raw>".
    if (!events.empty() && events.back().rfind("text ", 0) == 0) events.back() += Narrow(c, l);
    else Log("text " + Narrow(c, l));
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ignorableWhitespace(const WCHAR*, int) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE processingInstruction(const WCHAR* t, int tl, const WCHAR*, int) override {
    return Log("pi " + Narrow(t, tl));
  }
  HRESULT STDMETHODCALLTYPE skippedEntity(const WCHAR*, int) override { return Log("skipped"); }

  HRESULT Log(const std::string& line) {
    events.push_back(line);
    return S_OK;
  }
  std::vector<std::string> events;
  int starts = 0;
  int failAtStart = 0;
  HRESULT failure = S_OK;
  std::function<void()> onStart;
};

// A stream that hands out at most `step` bytes per Read and counts how far it has been read.
class SlowStream final : public ISequentialStream {
 public:
  // With stallAtEnd the stream answers S_OK even for short and empty Reads, so only the count of 0
  // tells the reader that the input is over.
  SlowStream(std::string data, ULONG step, bool stallAtEnd = false)
      : data_(std::move(data)), step_(step), stall_(stallAtEnd) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_ISequentialStream)) {
      *out = this;
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG count, ULONG* read) override {
    ++reads;
    // The smallest of what is asked for, the step and what is left. At the end this is 0, and
    // further Reads keep giving 0.
    ULONG n = static_cast<ULONG>(std::min<size_t>({count, step_, data_.size() - pos}));
    std::memcpy(buffer, data_.data() + pos, n);
    pos += n;
    *read = n;
    return (n < count && !stall_) ? S_FALSE : S_OK;
  }
  HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG*) override { return E_NOTIMPL; }
  size_t pos = 0;
  int reads = 0;

 private:
  std::string data_;
  ULONG step_;
  bool stall_;
};

class SaxTest : public ::testing::Test {
 protected:
  // CoCreateInstance needs COM initialised on the thread; TearDown balances this call.
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
  void TearDown() override { CoUninitialize(); }
  // Inputs under 1000 bytes arrive in a single Read. Tests that care about the cuts build their
  // own stream and call ParseStream.
  HRESULT Parse(const std::string& text, Recorder* recorder) {
    SlowStream stream(text, 1000);
    return ParseStream(&stream, recorder);
  }
  HRESULT ParseStream(ISequentialStream* stream, Recorder* recorder) {
    win::ComPtr<ISAXXMLReader> reader;
    HRESULT hr = CoCreateInstance(CLSID_SAXXMLReader60, nullptr, CLSCTX_ALL, IID_ISAXXMLReader, reader.PutVoid());
    if (FAILED(hr)) return hr;
    reader->putContentHandler(recorder);
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_UNKNOWN;
    // The variant borrows the stream: no reference is added, and it is not cleared afterwards.
    v.punkVal = stream;
    return reader->parse(v);
  }
};

// Covers the order of events as well as their content. b:c stands before xmlns:b and still
// resolves, because an element's declarations are all bound before its names are looked up.
TEST_F(SaxTest, EventsAttributesAndNamespacesAsTheyStand) {
  Recorder r;
  ASSERT_EQ(Parse("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                  "<a:Root xmlns:a=\"urn:a\" z=\"1\" xmlns=\"urn:d\" b:c=\"&amp;&lt;&#x41;&quot;&#xE9;\" xmlns:b=\"urn:b\">"
                  "<Child xml:lang=\"und\" v=\"x&#9;y\tz\">t&amp;u<![CDATA[<raw>]]></Child><?pi data?></a:Root>",
                  &r),
            S_OK);
  // Mappings open in source order before the start and close in reverse after the end. The default
  // namespace reaches Child but not its attribute v, which stays {}. In v, the tab written as &#9;
  // survives while the literal tab is normalised to a space. The '?' in b:c is the é, as Narrow
  // writes it.
  const std::vector<std::string> expected = {
      "startDocument",
      "map a=urn:a",
      "map =urn:d",
      "map b=urn:b",
      "start {urn:a}Root a:Root [xmlns:a|{}a=urn:a] [z|{}z=1] [xmlns|{}xmlns=urn:d] [b:c|{urn:b}c=&<A\"?] "
      "[xmlns:b|{}b=urn:b]",
      "start {urn:d}Child Child [xml:lang|{http://www.w3.org/XML/1998/namespace}lang=und] [v|{}v=x\ty z]",
      "text t&u<raw>",
      "end Child",
      "pi pi",
      "end a:Root",
      "unmap b",
      "unmap ",
      "unmap a",
      "endDocument",
  };
  EXPECT_EQ(r.events, expected);
}

TEST_F(SaxTest, HandlerFailureStopsTheParseAndIsItsResult) {
  Recorder r;
  // The second start is <a/>, so <b/> and <c/> must never be seen, nor the end of a.
  r.failAtStart = 2;
  r.failure = static_cast<HRESULT>(0x8007003F);
  EXPECT_EQ(Parse("<r><a/><b/><c/></r>", &r), static_cast<HRESULT>(0x8007003F));
  EXPECT_EQ(r.starts, 2);
  EXPECT_NE(r.events.back().find("start"), std::string::npos);  // nothing after the failing event
}

TEST_F(SaxTest, MalformedDocumentsFail) {
  // In order: a mismatched end tag, an unclosed element, an undeclared prefix, a repeated
  // attribute, two document type declarations, an undefined entity, a second root and empty input.
  const char* cases[] = {
      "<r><a></r>",
      "<r>",
      "<p:r/>",
      "<r a=\"1\" a=\"2\"/>",
      "<!DOCTYPE r [<!ENTITY e \"boom\">]><r>&e;</r>",
      "<!DOCTYPE r SYSTEM \"file:///etc/passwd\"><r/>",
      "<r>&undefined;</r>",
      "<r/><r/>",
      "",
  };
  for (const char* text : cases) {
    Recorder r;
    EXPECT_EQ(Parse(text, &r), E_FAIL) << text;
    // The handler may have received other events by then, so a missing endDocument is how it can
    // tell that the document was not completed.
    EXPECT_TRUE(std::find(r.events.begin(), r.events.end(), "endDocument") == r.events.end()) << text;
  }
}

TEST_F(SaxTest, ReadsAsItParses) {
  std::string page = "<FixedPage>";
  for (int i = 0; i < 20000; ++i) page += "<Path Data=\"M 0,0 L 10,10\" Fill=\"#FF000000\"/>";
  page += "</FixedPage>";
  // The step is larger than the reader's 64 KB buffer, so the size of each Read is set by the
  // reader and not by the stream.
  SlowStream stream(page, 1u << 20);
  Recorder r;
  size_t readWhenFirstSeen = 0;
  r.onStart = [&] {
    // Some bytes must have been read before an element can start, so 0 serves as "not seen yet".
    if (!readWhenFirstSeen) readWhenFirstSeen = stream.pos;
  };
  ASSERT_EQ(ParseStream(&stream, &r), S_OK);
  // The 20000 Path elements and the FixedPage around them.
  EXPECT_EQ(r.starts, 20001);
  EXPECT_LE(readWhenFirstSeen, 65536u);  // the first element came before the rest was read
  EXPECT_GT(page.size(), 900000u);
  // A stream that gives nothing more without saying so ends the input.
  SlowStream stalled("<r><a/>", 3, true);
  Recorder s;
  EXPECT_EQ(ParseStream(&stalled, &s), E_FAIL);
  // The 7 bytes arrive as 3, 3 and 1, and a fourth Read gives 0. A reader that waited for S_FALSE
  // would loop here forever. The parse fails because r is left open.
  EXPECT_LT(stalled.reads, 10);
}

std::string Nested(size_t depth) {
  std::string x;
  for (size_t i = 0; i < depth; ++i) x += "<a>";
  for (size_t i = 0; i < depth; ++i) x += "</a>";
  return x;
}

// The number after each name keeps the names distinct; repeated ones would fail as malformed
// before the limit mattered. With "xmlns:p" each attribute declares a prefix of its own.
std::string Attributes(size_t count, const char* name) {
  std::string x = "<r";
  for (size_t i = 0; i < count; ++i) x += std::string(" ") + name + std::to_string(i) + "=\"v\"";
  return x + "/>";
}

// Nesting and attributes are bounded; past a bound the parse fails at once (not after minutes),
// and the thread's parse failure text names the bound. At the bound the document is read.
TEST_F(SaxTest, DepthAndAttributesAreBounded) {
  struct Case {
    std::string text;
    HRESULT hr;
    const char* why;
  } cases[] = {
      {Nested(4096), S_OK, ""},
      {Nested(4097), E_FAIL, "nested more than 4096 deep"},
      {Nested(1000000), E_FAIL, "nested more than 4096 deep"},
      {Attributes(1024, "a"), S_OK, ""},
      {Attributes(1025, "a"), E_FAIL, "more than 1024 attributes"},
      {Attributes(300000, "a"), E_FAIL, "line 1, column 9139: an element has more than 1024 attributes"},
      // Lines are counted in text, in quoted values and in end tags alike.
      {"<d>\n<e f='1\n2'>text\nmore</e>\n" + Attributes(1025, "a") + "</d>", E_FAIL,
       "line 5, column 9139: an element has more than 1024 attributes"},
      {Attributes(200000, "xmlns:p"), E_FAIL, "more than 1024 attributes"},
      // What only looks like attributes is not counted: a comment, CDATA, an instruction, a
      // quoted value, an end tag.
      {"<r a='=\"=\"'><!--" + std::string(5000, '=') + "--><![CDATA[" + std::string(5000, '=') + "]]><?p " +
           std::string(5000, '=') + "?>" + std::string(5000, '=') + "</r>",
       S_OK, ""},
  };
  for (const Case& c : cases) {
    // A step of 1 puts each byte in its own push, so the scanner's state must carry over between
    // calls in the middle of a tag or a quote. 65536 fills the reader's buffer in one Read.
    for (ULONG step : {1u, 777u, 65536u, 1u << 20}) {
      // One byte per Read would make the big inputs slow for reasons that have nothing to do with
      // the limits; Nested(1000000) alone is 7 million bytes.
      if (step == 1 && c.text.size() > 100000) continue;
      SlowStream stream(c.text, step);
      Recorder r;
      const auto start = std::chrono::steady_clock::now();
      EXPECT_EQ(ParseStream(&stream, &r), c.hr) << c.text.substr(0, 40) << " step " << step;
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
      // An empty why is found in every text, so the rows that succeed pass here and are held to an
      // empty text below.
      EXPECT_NE(plat::ParseFailureText().find(c.why), std::string::npos) << plat::ParseFailureText();
      if (c.hr == S_OK) {
        EXPECT_EQ(plat::ParseFailureText(), "");
      }
    }
  }
}

// A document that is not well-formed names its line and column and the reason.
TEST_F(SaxTest, FailureTextSaysWhereAndWhy) {
  // The prefix case expects an exact column, 5, just past the four characters of "<p:x", where the
  // parser stands when it reports the start. The mismatched end tag is checked only up to the word
  // "column", since its position and wording come from libxml2.
  const struct {
    const char* text;
    const char* why;
  } cases[] = {
      {"<r>\n  <a></r>", "line 2, column"},
      {"<r>\n<p:x/></r>", "line 2, column 5: the prefix 'p' is not declared"},
      {"<!DOCTYPE r><r/>", "document type declaration"},
  };
  for (const auto& c : cases) {
    Recorder r;
    EXPECT_EQ(Parse(c.text, &r), E_FAIL) << c.text;
    EXPECT_NE(plat::ParseFailureText().find(c.why), std::string::npos) << c.text << ": " << plat::ParseFailureText();
  }
}

}  // namespace
