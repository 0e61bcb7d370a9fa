// The recolouring re-serialisation: markup in, markup out, through the layer's SAX reader. Every
// output is also checked to be well-formed by the reader itself.
#include "page_recolorer.h"
#include "recolor_sax_handler.h"

#include "core/com_object.h"
#include "parts/part_cache.h"
#include "parts/test/fakes.h"
#include "ticket/test/ticket_writer.h"

#include <gtest/gtest.h>
#include <win/msxml_sax.h>
#include <win/text.h>

namespace xpsblack {
namespace {

// Feeds markup through the MSXML SAX reader into RecolorSaxHandler and compares what the handler
// writes. Parse does the COM work, Recolor wraps it for one target and strips the declaration, and
// WellFormed reads an output back in. The table runs without dictionary mappings, a separate test
// records one first, and the last test calls PageRecolorer directly without a reader. kPage is the
// base for relative references in the markup.
constexpr char16_t kPage[] = u"/Documents/1/Pages/1.fpage";

// Parses the text with the layer's SAX reader into a recolouring handler writing to out.
HRESULT Parse(const std::string& markup, PageRecolorer* recolorer, xpsfw::test::FakeWriteStream* out) {
  win::ComPtr<ISAXContentHandler> handler;
  // Attach takes over the new object's reference without adding one, so the handler goes away with
  // the last pointer to it.
  handler.Attach(xpsfw::NewComObject<RecolorSaxHandler>(out, recolorer, kPage));
  win::ComPtr<ISAXXMLReader> reader;
  // Needs COM initialised on this thread, which is why the tests that parse create a ComScope
  // first.
  HRESULT hr = CoCreateInstance(CLSID_SAXXMLReader60, nullptr, CLSCTX_ALL, IID_ISAXXMLReader, reader.PutVoid());
  if (FAILED(hr)) return hr;
  reader->putContentHandler(handler.Get());
  std::u16string wide = win::Utf8ToUtf16(markup);
  VARIANT v;
  VariantInit(&v);
  // The reader's parse takes a BSTR as the document text itself, not as an address to load.
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(wide.c_str());
  hr = reader->parse(v);
  // Frees the string from SysAllocString, since vt says BSTR; hr keeps the parse result through
  // the clean-up.
  VariantClear(&v);
  reader->putContentHandler(nullptr);
  return hr;
}

// Recolours markup for the target; the output after the XML declaration, or "FAILED" with the code.
std::string Recolor(const std::string& markup, LONG target, PageRecolorer* recolorer = nullptr) {
  xpsfw::test::InertConsumer consumer;
  xpsfw::PartCache cache;
  // Declared after the cache and the consumer it is given, so it is destroyed before them. It
  // serves when no recolorer is passed in; with one, target has no effect.
  PageRecolorer own(u"Black", &cache, &consumer, 1, target);
  xpsfw::test::FakeWriteStream out;
  HRESULT hr = Parse(markup, recolorer ? recolorer : &own, &out);
  // The failure comes back as text, so a comparison with expected markup fails and prints the
  // code.
  if (FAILED(hr)) return "FAILED " + std::to_string(hr);
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
  EXPECT_EQ(out.data.compare(0, declaration.size(), declaration), 0);
  return out.data.substr(declaration.size());
}

// Whether the layer's reader takes the text as well-formed XML.
bool WellFormed(const std::string& markup) {
  xpsfw::test::InertConsumer consumer;
  xpsfw::PartCache cache;
  PageRecolorer recolorer(u"Black", &cache, &consumer, 1, kTargetText);
  xpsfw::test::FakeWriteStream sink;
  return SUCCEEDED(Parse(markup, &recolorer, &sink));
}

struct HandlerCase {
  const char* what;
  LONG target;
  const char* in;
  const char* out;
};

// The expected text is not a plain copy where the serialiser has its own form. An escaped
// greater-than sign comes back bare, which XML allows in an attribute value, while less-than,
// ampersand and both quotes stay escaped. An empty FixedPage gets a start and an end tag, whereas
// a childless Path or Glyphs closes itself.
const HandlerCase kCases[] = {
    {"graphics recoloured with TextAndGraphics", kTargetTextAndGraphics,
     R"(<FixedPage Width="816" Height="1056"><Path Fill="#FF0000" Data="M 0,0 L 1,1"/></FixedPage>)",
     R"(<FixedPage Width="816" Height="1056"><Path Fill="#FF000000" Data="M 0,0 L 1,1"/></FixedPage>)"},
    {"graphics untouched with Text", kTargetText,
     R"(<FixedPage><Path Fill="#FF0000"/><Glyphs Fill="#FF0000" UnicodeString="a"/></FixedPage>)",
     R"(<FixedPage><Path Fill="#FF0000"/><Glyphs Fill="#FF000000" UnicodeString="a"/></FixedPage>)"},
    {"a brush element under Glyphs is no Glyphs", kTargetText,
     R"(<FixedPage><Glyphs><Glyphs.Fill><SolidColorBrush Color="#00FF00"/></Glyphs.Fill></Glyphs></FixedPage>)",
     R"(<FixedPage><Glyphs><Glyphs.Fill><SolidColorBrush Color="#00FF00"/></Glyphs.Fill></Glyphs></FixedPage>)"},
    {"white, references and other attributes stay", kTargetTextAndGraphics,
     R"(<FixedPage><Path Fill="#FFFFFF" Stroke="{StaticResource b}" Opacity="0.5" OpacityMask="#FF0000"/></FixedPage>)",
     R"(<FixedPage><Path Fill="#FFFFFF" Stroke="{StaticResource b}" Opacity="0.5" OpacityMask="#FF0000"/></FixedPage>)"},
    {"malformed colours stay and the page goes on", kTargetTextAndGraphics,
     R"(<FixedPage><Path Fill="#FF00" Stroke="sc#1,x,0"/><Path Fill="#00FF00"/></FixedPage>)",
     R"(<FixedPage><Path Fill="#FF00" Stroke="sc#1,x,0"/><Path Fill="#FF000000"/></FixedPage>)"},
    {"alpha kept as written", kTargetTextAndGraphics,
     R"(<FixedPage><Path Fill="sc#0.004,1,0,0"/></FixedPage>)",
     R"(<FixedPage><Path Fill="sc#0.004,0.000000,0.000000,0.000000"/></FixedPage>)"},
    {"every attribute value escaped", kTargetTextAndGraphics,
     R"(<FixedPage><Canvas FixedPage.NavigateUri="http://x.invalid/?a=1&amp;b=&lt;2&gt;&quot;"><Glyphs UnicodeString="A&amp;B&apos;"/></Canvas></FixedPage>)",
     R"(<FixedPage><Canvas FixedPage.NavigateUri="http://x.invalid/?a=1&amp;b=&lt;2>&quot;"><Glyphs UnicodeString="A&amp;B&apos;"/></Canvas></FixedPage>)"},
    {"namespace declarations and prefixed names kept", kTargetTextAndGraphics,
     R"(<FixedPage xmlns="http://schemas.microsoft.com/xps/2005/06" xmlns:x="http://schemas.microsoft.com/xps/2005/06/resourcedictionary-key" xml:lang="en"><Canvas.Resources><ResourceDictionary><SolidColorBrush x:Key="b" Color="#123456"/></ResourceDictionary></Canvas.Resources></FixedPage>)",
     R"(<FixedPage xmlns="http://schemas.microsoft.com/xps/2005/06" xmlns:x="http://schemas.microsoft.com/xps/2005/06/resourcedictionary-key" xml:lang="en"><Canvas.Resources><ResourceDictionary><SolidColorBrush x:Key="b" Color="#FF000000"/></ResourceDictionary></Canvas.Resources></FixedPage>)"},
    {"gradient stops recoloured", kTargetTextAndGraphics,
     R"(<FixedPage><Path><Path.Fill><LinearGradientBrush><LinearGradientBrush.GradientStops><GradientStop Color="#FF0000" Offset="0"/><GradientStop Color="#FFFFFF" Offset="1"/></LinearGradientBrush.GradientStops></LinearGradientBrush></Path.Fill></Path></FixedPage>)",
     R"(<FixedPage><Path><Path.Fill><LinearGradientBrush><LinearGradientBrush.GradientStops><GradientStop Color="#FF000000" Offset="0"/><GradientStop Color="#FFFFFF" Offset="1"/></LinearGradientBrush.GradientStops></LinearGradientBrush></Path.Fill></Path></FixedPage>)"},
    {"a Source without replacement stays, later attributes too", kTargetTextAndGraphics,
     R"(<FixedPage><Canvas.Resources><ResourceDictionary Source="../Resources/other.dict" x:Key="k" xmlns:x="urn:x"/></Canvas.Resources></FixedPage>)",
     R"(<FixedPage><Canvas.Resources><ResourceDictionary Source="../Resources/other.dict" x:Key="k" xmlns:x="urn:x"/></Canvas.Resources></FixedPage>)"},
    {"an empty FixedPage", kTargetText, R"(<FixedPage/>)", R"(<FixedPage></FixedPage>)"},
};

TEST(RecolorSaxHandler, Table) {
  xpsfw::testing::ComScope com;
  for (const auto& c : kCases) {
    std::string out = Recolor(c.in, c.target);
    EXPECT_EQ(out, c.out) << c.what;
    // Reading the output back catches a broken escape or tag that the expected text might share.
    EXPECT_TRUE(WellFormed(out)) << c.what;
  }
}

// The reference ../Resources/brushes.dict is resolved against kPage to
// /Documents/1/Resources/brushes.dict, the key recorded below, and the replacement is written as
// an absolute name. Tag follows Source in the element, so it shows that attributes after a
// replaced one are still written and escaped.
TEST(RecolorSaxHandler, SourcePointsAtTheReplacementAndLaterAttributesSurvive) {
  xpsfw::testing::ComScope com;
  xpsfw::test::InertConsumer consumer;
  xpsfw::PartCache cache;
  PageRecolorer recolorer(u"Black", &cache, &consumer, 1, kTargetTextAndGraphics);
  // Must come before the parse, because the mapping is needed while the markup is read; a failure
  // ends the test since the comparison below could not hold.
  ASSERT_EQ(recolorer.RecordMapping(u"/Documents/1/Resources/brushes.dict", u"/Documents/1/Resources/ZQBlack_RD_1.xml"), S_OK);
  std::string out = Recolor(
      R"(<FixedPage><FixedPage.Resources><ResourceDictionary Source="../Resources/brushes.dict" Tag="a&amp;b"/></FixedPage.Resources><Path Fill="#FF0000"/></FixedPage>)",
      kTargetTextAndGraphics, &recolorer);
  EXPECT_EQ(out,
            R"(<FixedPage><FixedPage.Resources><ResourceDictionary Source="/Documents/1/Resources/ZQBlack_RD_1.xml" Tag="a&amp;b"/></FixedPage.Resources><Path Fill="#FF000000"/></FixedPage>)");
}

TEST(PageRecolorer, NamesAndMappings) {
  xpsfw::test::InertConsumer consumer;
  xpsfw::PartCache cache;
  // A constructor has no HRESULT to return, so a null cache or consumer is reported by an
  // exception.
  EXPECT_THROW(PageRecolorer(u"Black", nullptr, &consumer, 1, 0), xpsfw::CXDException);
  EXPECT_THROW(PageRecolorer(u"Black", &cache, nullptr, 1, 0), xpsfw::CXDException);
  PageRecolorer recolorer(u"Black", &cache, &consumer, 1, kTargetText);
  LONG target = -1;
  EXPECT_EQ(recolorer.GetTarget(&target), S_OK);
  EXPECT_EQ(target, kTargetText);
  xpsfw::ComBstr name;
  ASSERT_EQ(recolorer.NewDictionaryName(u"/Documents/1/Resources/brushes.dict", name.Put()), S_OK);
  std::u16string text = name.Text();
  // Searching backwards from position 0 can match at the start alone, so this is a prefix test:
  // the new name keeps the folder of the old one. The part between prefix and extension is left
  // open because it is generated.
  EXPECT_EQ(text.rfind(u"/Documents/1/Resources/ZQBlack_RD_", 0), 0u) << win::Utf16ToUtf8(text);
  EXPECT_EQ(text.substr(text.size() - 4), u".xml");
  EXPECT_EQ(recolorer.NewDictionaryName(u"", name.Put()), E_INVALIDARG);
  BSTR found = nullptr;
  EXPECT_EQ(recolorer.LookupNewName(u"/a.dict", &found), E_FAIL);
  EXPECT_FALSE(recolorer.IsMapped(u"/a.dict"));  // a failed lookup records nothing
  EXPECT_EQ(recolorer.RecordMapping(u"/a.dict", u"/b.xml"), S_OK);
  // A second mapping for the same name reports success but does not replace the first: the lookup
  // below still gives /b.xml, not /c.xml.
  EXPECT_EQ(recolorer.RecordMapping(u"/a.dict", u"/c.xml"), S_OK);
  ASSERT_EQ(recolorer.LookupNewName(u"/a.dict", &found), S_OK);
  EXPECT_EQ(std::u16string(found), u"/b.xml");
  // The name from a successful lookup belongs to the caller, which has to free it.
  SysFreeString(found);
  EXPECT_EQ(recolorer.LookupNewName(u"", &found), E_INVALIDARG);
  EXPECT_EQ(recolorer.Run(nullptr), E_POINTER);
}

}  // namespace
}  // namespace xpsblack
