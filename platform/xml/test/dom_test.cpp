// The DOM stand-in against the behaviour the system's ticket code relies on. Written text is
// also re-read by python3's expat, a parser nobody here wrote.
#include <win/comptr.h>
#include <win/msxml.h>
#include <win/text.h>

#include <plat/parse_failure.h>

#include <gtest/gtest.h>

#include <chrono>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using win::ComPtr;

struct Bstr {
  BSTR b = nullptr;
  Bstr() = default;
  explicit Bstr(const char16_t* t) : b(SysAllocString(t)) {}
  ~Bstr() { SysFreeString(b); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  std::string Utf8() const { return win::Utf16ToUtf8(std::u16string_view(b ? b : u"", SysStringLen(b))); }
};

VARIANT BstrVariant(BSTR b) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = b;
  return v;
}

VARIANT IntVariant(LONG i) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = i;
  return v;
}

class Dom : public ::testing::Test {
 protected:
  void SetUp() override {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ASSERT_EQ(CoCreateInstance(CLSID_DOMDocument60, nullptr, CLSCTX_INPROC_SERVER, IID_IXMLDOMDocument2,
                               doc.PutVoid()),
              S_OK);
  }
  void TearDown() override {
    doc = nullptr;
    CoUninitialize();
  }

  bool Load(const char16_t* text) {
    Bstr b(text);
    VARIANT_BOOL ok = VARIANT_FALSE;
    doc->loadXML(b.b, &ok);
    return ok == VARIANT_TRUE;
  }
  void Bind(const char16_t* namespaces) {
    Bstr name(u"SelectionNamespaces"), value(namespaces);
    ASSERT_EQ(doc->setProperty(name.b, BstrVariant(value.b)), S_OK);
  }
  ComPtr<IXMLDOMNode> One(const char16_t* xpath, IXMLDOMNode* context = nullptr) {
    Bstr q(xpath);
    ComPtr<IXMLDOMNode> n;
    (context ? context : static_cast<IXMLDOMNode*>(doc.Get()))->selectSingleNode(q.b, n.Put());
    return n;
  }
  LONG Count(const char16_t* xpath) {
    Bstr q(xpath);
    ComPtr<IXMLDOMNodeList> list;
    if (doc->selectNodes(q.b, list.Put()) != S_OK) return -1;
    LONG n = -1;
    list->get_length(&n);
    return n;
  }
  std::string Xml(IXMLDOMNode* n = nullptr) {
    Bstr x;
    (n ? n : static_cast<IXMLDOMNode*>(doc.Get()))->get_xml(&x.b);
    return x.Utf8();
  }
  ComPtr<IXMLDOMElement> Root() {
    ComPtr<IXMLDOMElement> r;
    doc->get_documentElement(r.Put());
    return r;
  }
  std::string Attribute(IXMLDOMElement* e, const char16_t* name) {
    Bstr n(name);
    VARIANT v;
    VariantInit(&v);
    if (e->getAttribute(n.b, &v) != S_OK) return "<absent>";
    std::string s = win::Utf16ToUtf8(v.bstrVal);
    VariantClear(&v);
    return s;
  }

  ComPtr<IXMLDOMDocument2> doc;
};

// python3's expat reads the text; returns its verdict ("ok" or the error).
std::string ExpatVerdict(const std::string& xml) {
  char path[] = "/tmp/dom_test_XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return "no temp file";
  FILE* f = fdopen(fd, "wb");
  std::fwrite(xml.data(), 1, xml.size(), f);
  std::fclose(f);
  std::string cmd = std::string("python3 -c \"import sys, xml.etree.ElementTree as E; E.parse(sys.argv[1]); print('ok')\" ") +
                    path + " 2>&1";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  unlink(path);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

TEST_F(Dom, LoadRefusesWhatTheDomMustNotRead) {
  struct { const char16_t* text; bool loads; } cases[] = {
      {u"<a/>", true},
      {u"<?xml version='1.0' encoding='UTF-16'?><a/>", true},  // text: the label is not used
      {u"<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>", false},
      {u"<!DOCTYPE a SYSTEM 'http://example.invalid/a.dtd'><a/>", false},
      {u"<a>&undefined;</a>", false},
      {u"<p:a/>", false},  // undeclared prefix
      {u"<a><b></a>", false},
      {u"", false},
      {u"<a>&amp;&#65;</a>", true},
  };
  for (auto& c : cases) {
    EXPECT_EQ(Load(c.text), c.loads) << win::Utf16ToUtf8(c.text);
    ComPtr<IXMLDOMParseError> error;
    ASSERT_EQ(doc->get_parseError(error.Put()), S_OK);
    LONG code = 0;
    error->get_errorCode(&code);
    EXPECT_EQ(code != 0, !c.loads);
    if (!c.loads) {
      Bstr reason;
      error->get_reason(&reason.b);
      EXPECT_FALSE(reason.Utf8().empty());
      EXPECT_FALSE(Root());  // a failed load leaves an empty document
    }
  }
}

TEST_F(Dom, WhiteSpaceOnlyTextIsDroppedUnlessPreserved) {
  ASSERT_TRUE(Load(u"<r>\n  <a> x </a>\n</r>"));
  VARIANT_BOOL has;
  auto a = One(u"/r/a");
  ASSERT_TRUE(a);
  Bstr text;
  a->get_text(&text.b);
  EXPECT_EQ(text.Utf8(), "x");
  ASSERT_TRUE(Load(u"<r>\n</r>"));
  EXPECT_EQ(Root()->hasChildNodes(&has), S_FALSE);
  doc->put_preserveWhiteSpace(VARIANT_TRUE);
  ASSERT_TRUE(Load(u"<r>\n</r>"));
  EXPECT_EQ(Root()->hasChildNodes(&has), S_OK);
}

TEST_F(Dom, DeclarationsAreAttributes) {
  ASSERT_TRUE(Load(u"<r xmlns='urn:d' xmlns:p='urn:p' a='1'><p:x p:t='v'/></r>"));
  ComPtr<IXMLDOMNamedNodeMap> map;
  ASSERT_EQ(Root()->get_attributes(map.Put()), S_OK);
  std::vector<std::string> names;
  ComPtr<IXMLDOMNode> item;
  map->reset();
  while (map->nextNode(item.Put()) == S_OK) {
    Bstr name, value;
    item->get_nodeName(&name.b);
    item->get_text(&value.b);
    names.push_back(name.Utf8() + "=" + value.Utf8());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"xmlns=urn:d", "xmlns:p=urn:p", "a=1"}));
  EXPECT_EQ(Attribute(Root().Get(), u"xmlns:p"), "urn:p");

  // Adding a declaration as an attribute node, as ticket code declares a namespace.
  VARIANT type = IntVariant(NODE_ATTRIBUTE);
  Bstr qname(u"xmlns:q"), none, uri(u"urn:q");
  ComPtr<IXMLDOMNode> node;
  ASSERT_EQ(doc->createNode(type, qname.b, none.b, node.Put()), S_OK);
  ASSERT_EQ(node->put_nodeValue(BstrVariant(uri.b)), S_OK);
  ComPtr<IXMLDOMAttribute> attr;
  ASSERT_EQ(node.As(&attr), S_OK);
  ASSERT_EQ(Root()->setAttributeNode(attr.Get(), nullptr), S_OK);
  EXPECT_EQ(Attribute(Root().Get(), u"xmlns:q"), "urn:q");
  EXPECT_NE(Xml().find("xmlns:q=\"urn:q\""), std::string::npos);
  // The new prefix now resolves for attributes set by name.
  Bstr an(u"q:k"), av(u"w");
  EXPECT_EQ(Root()->setAttribute(an.b, BstrVariant(av.b)), S_OK);
  Bstr bad(u"zz:k"), reserved(u"xmlns:xml"), notAName(u"xmlns:1x");
  EXPECT_EQ(Root()->setAttribute(bad.b, BstrVariant(av.b)), E_INVALIDARG);
  EXPECT_EQ(Root()->setAttribute(reserved.b, BstrVariant(uri.b)), E_INVALIDARG);
  EXPECT_EQ(Root()->setAttribute(notAName.b, BstrVariant(uri.b)), E_INVALIDARG);
}

TEST_F(Dom, RemovedDeclarationStillInUseIsWrittenAgain) {
  ASSERT_TRUE(Load(u"<r xmlns:p='urn:p' xmlns:x='urn:x'><p:x x:t='v'/></r>"));
  Bstr p(u"xmlns:p"), x(u"xmlns:x");
  ASSERT_EQ(Root()->removeAttribute(p.b), S_OK);
  ASSERT_EQ(Root()->removeAttribute(x.b), S_OK);
  EXPECT_EQ(Attribute(Root().Get(), u"xmlns:p"), "<absent>");
  std::string text = Xml();
  EXPECT_EQ(ExpatVerdict(text), "ok") << text;
  EXPECT_NE(text.find("<p:x xmlns:p=\"urn:p\" xmlns:x=\"urn:x\" x:t=\"v\"/>"), std::string::npos) << text;
  Bind(u"xmlns:n='urn:p'");
  EXPECT_TRUE(One(u"//n:x"));  // the element keeps its namespace
}

TEST_F(Dom, TextIsStoredLiterally) {
  ASSERT_TRUE(Load(u"<r><v>old</v></r>"));
  auto v = One(u"/r/v");
  Bstr t(u"a &amp; <b> \"q\"");
  ASSERT_EQ(v->put_text(t.b), S_OK);
  Bstr back;
  v->get_text(&back.b);
  EXPECT_EQ(back.Utf8(), "a &amp; <b> \"q\"");
  std::string text = Xml();
  EXPECT_EQ(ExpatVerdict(text), "ok");
  EXPECT_EQ(text, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r><v>a &amp;amp; &lt;b&gt; \"q\"</v></r>\n");
}

TEST_F(Dom, CreatedNodesJoinTheDocumentUnderItsPrefixes) {
  ASSERT_TRUE(Load(u"<p:r xmlns:p='urn:p'/>"));
  Bstr name(u"p:Feature"), uri(u"urn:p"), other(u"q:Other"), ouri(u"urn:q");
  ComPtr<IXMLDOMNode> f, o;
  ASSERT_EQ(doc->createNode(IntVariant(NODE_ELEMENT), name.b, uri.b, f.Put()), S_OK);
  ASSERT_EQ(doc->createNode(IntVariant(NODE_ELEMENT), other.b, ouri.b, o.Put()), S_OK);
  ASSERT_EQ(f->appendChild(o.Get(), nullptr), S_OK);
  ASSERT_EQ(Root()->appendChild(f.Get(), nullptr), S_OK);
  EXPECT_EQ(Xml(Root().Get()),
            "<p:r xmlns:p=\"urn:p\"><p:Feature><q:Other xmlns:q=\"urn:q\"/></p:Feature></p:r>");
  EXPECT_EQ(Root()->appendChild(Root().Get(), nullptr), E_INVALIDARG);
  Bstr prefixWithoutUri(u"p:x"), empty;
  ComPtr<IXMLDOMNode> bad;
  EXPECT_EQ(doc->createNode(IntVariant(NODE_ELEMENT), prefixWithoutUri.b, empty.b, bad.Put()), E_INVALIDARG);
}

TEST_F(Dom, SelectionUsesTheBoundPrefixesAndDocumentOrder) {
  ASSERT_TRUE(Load(u"<a:r xmlns:a='urn:f'><a:F n='1'><a:O/></a:F><a:F n='2'/><a:V>t</a:V></a:r>"));
  Bstr lang(u"SelectionLanguage"), xpath(u"XPath"), xsl(u"XSLPattern");
  EXPECT_EQ(doc->setProperty(lang.b, BstrVariant(xpath.b)), S_OK);
  EXPECT_EQ(doc->setProperty(lang.b, BstrVariant(xsl.b)), E_FAIL);
  Bind(u"xmlns:psf='urn:f'");
  EXPECT_EQ(Count(u"//psf:F"), 2);
  EXPECT_EQ(Count(u"//a:F"), -1);  // only bound prefixes resolve
  EXPECT_EQ(Count(u"//psf:V | //psf:F[@n = \"1\"]/psf:O"), 2);
  auto first = One(u"//psf:V | //psf:F[@n = \"1\"]/psf:O");
  Bstr name;
  first->get_nodeName(&name.b);
  EXPECT_EQ(name.Utf8(), "a:O");
  EXPECT_FALSE(One(u"//psf:Missing"));
  Bstr broken(u"//psf:F[");
  ComPtr<IXMLDOMNode> n;
  EXPECT_EQ(doc->selectSingleNode(broken.b, n.Put()), E_FAIL);
  auto root = One(u"/");
  DOMNodeType type;
  root->get_nodeType(&type);
  EXPECT_EQ(type, NODE_DOCUMENT);
}

// An element may carry at most 1024 attributes: past that the load fails at once (the parser
// would spend minutes comparing them) with a reason that names the limit.
TEST_F(Dom, AttributesPerElementAreBounded) {
  auto element = [](int count) {
    std::u16string text = u"<r";
    for (int i = 0; i < count; ++i) text += u" a" + win::Utf8ToUtf16(std::to_string(i)) + u"='1'";
    return text + u"/>";
  };
  EXPECT_TRUE(Load(element(1024).c_str()));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(Load(element(200000).c_str()));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  ComPtr<IXMLDOMParseError> error;
  ASSERT_EQ(doc->get_parseError(error.Put()), S_OK);
  BSTR reason = nullptr;
  error->get_reason(&reason);
  EXPECT_NE(win::Utf16ToUtf8(reason ? reason : u"").find("more than 1024 attributes"), std::string::npos);
  SysFreeString(reason);
  EXPECT_NE(plat::ParseFailureText().find("line 1, column"), std::string::npos) << plat::ParseFailureText();
}

TEST_F(Dom, ChildListIsLiveAndRemovedNodesStayUsable) {
  ASSERT_TRUE(Load(u"<r><a/><b/><c/></r>"));
  ComPtr<IXMLDOMNodeList> children;
  Root()->get_childNodes(children.Put());
  ComPtr<IXMLDOMNode> b;
  children->get_item(1, b.Put());
  ASSERT_EQ(Root()->removeChild(b.Get(), nullptr), S_OK);
  LONG n = 0;
  children->get_length(&n);
  EXPECT_EQ(n, 2);
  ComPtr<IXMLDOMNode> parent;
  EXPECT_EQ(b->get_parentNode(parent.Put()), S_FALSE);
  EXPECT_EQ(Xml(b.Get()), "<b/>");
  EXPECT_EQ(Root()->removeChild(b.Get(), nullptr), E_INVALIDARG);
  ASSERT_TRUE(Load(u"<other/>"));  // the old tree lives on while its nodes are held
  EXPECT_EQ(Xml(b.Get()), "<b/>");
}

// A live list walked by index gives what the tree holds now, also after edits between steps
// (its remembered place must not outlive an edit).
TEST_F(Dom, LiveListWalkSeesEditsBetweenSteps) {
  ASSERT_TRUE(Load(u"<r><a/><b/><c/><d/></r>"));
  ComPtr<IXMLDOMNodeList> children;
  Root()->get_childNodes(children.Put());
  auto nameAt = [&](LONG i) {
    ComPtr<IXMLDOMNode> n;
    if (children->get_item(i, n.Put()) != S_OK) return std::string("-");
    Bstr name;
    n->get_nodeName(&name.b);
    return name.Utf8();
  };
  EXPECT_EQ(nameAt(2), "c");
  ComPtr<IXMLDOMNode> a;
  children->get_item(0, a.Put());
  ASSERT_EQ(Root()->removeChild(a.Get(), nullptr), S_OK);  // before the remembered place
  EXPECT_EQ(nameAt(2), "d");
  EXPECT_EQ(nameAt(0), "b");
  ASSERT_EQ(Root()->appendChild(a.Get(), nullptr), S_OK);
  EXPECT_EQ(nameAt(3), "a");
  EXPECT_EQ(nameAt(4), "-");
  children->reset();
  std::string walk;
  for (ComPtr<IXMLDOMNode> n; children->nextNode(n.Put()) == S_OK && n;) {
    Bstr name;
    n->get_nodeName(&name.b);
    walk += name.Utf8();
  }
  EXPECT_EQ(walk, "bcda");
}

TEST_F(Dom, DocumentReadsAsAStreamAndLoadsFromOne) {
  ASSERT_TRUE(Load(u"<r a='\u00e9'/>"));
  ComPtr<IStream> stream;
  ASSERT_EQ(doc.As(&stream), S_OK);
  char buf[128] = {};
  ULONG got = 0;
  stream->Read(buf, sizeof buf, &got);
  EXPECT_EQ(std::string(buf, got), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r a=\"\xC3\xA9\"/>\n");
  ComPtr<IXMLDOMDocument2> copy;
  ASSERT_EQ(CoCreateInstance(CLSID_DOMDocument60, nullptr, CLSCTX_ALL, IID_IXMLDOMDocument2, copy.PutVoid()), S_OK);
  LARGE_INTEGER zero{};
  stream->Seek(zero, STREAM_SEEK_SET, nullptr);
  VARIANT source;
  VariantInit(&source);
  source.vt = VT_UNKNOWN;
  source.punkVal = stream.Get();
  VARIANT_BOOL ok = VARIANT_FALSE;
  EXPECT_EQ(copy->load(source, &ok), S_OK);
  EXPECT_EQ(ok, VARIANT_TRUE);
  EXPECT_EQ(Xml(copy.Get()), Xml());
}

}  // namespace
