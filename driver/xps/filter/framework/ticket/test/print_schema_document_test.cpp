// Print-schema document access: prefixes learned from the ticket, the readers under any
// prefixes, value resolution, builders and removers.
#include "ticket/print_schema_document.h"
#include "ticket/test/ticket_writer.h"

#include "core/xd_exception.h"

#include <plat/testing.h>

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace xpsfw {
namespace {

using testing::LoadDom;
using testing::TicketWriter;
using testing::XmlOf;

// Keeps the com member alive around each test body, so documents and DOM pointers declared in a
// body are released before it goes.
class SchemaDocument : public ::testing::Test {
 protected:
  testing::ComScope com;
};

// Gives the option as UTF-8 so that it compares with plain literals. When the reader finds nothing
// the text is empty, which is why the failing cases expect "" beside their code.
std::string Read(const PrintSchemaDocument& doc, const char16_t* feature, HRESULT* hr) {
  ComBstr option;
  *hr = doc.GetFeatureOption(feature, &option);
  return win::Utf16ToUtf8(option.Text());
}

TEST_F(SchemaDocument, ReadsFeaturesUnderTheTicketsOwnPrefixes) {
  TicketWriter usual = TicketWriter::Usual();
  // Declares the same three namespaces under generated-looking prefixes. The readers take names
  // without a prefix, so one call has to work on both kinds of ticket.
  TicketWriter other = TicketWriter()
                           .Declare("ns0000", TicketWriter::Utf8(kFrameworkUri))
                           .Declare("ns0001", TicketWriter::Utf8(PrivateNamespaceUri().c_str()))
                           .Declare("ns0002", TicketWriter::Utf8(kKeywordsUri));
  // In the third case the ticket still loads, because zqdm: stands inside an attribute value,
  // where XML needs no declaration. It is not found, since the lookup uses the prefix bound to the
  // namespace. The last case runs on an empty ticket: E_INVALIDARG and not kNotFound shows that
  // the name is refused before any search.
  struct Case {
    const char* what;
    std::string ticket;
    const char16_t* feature;
    HRESULT hr;
    const char* option;
  } cases[] = {
      {"usual prefixes", usual.Ticket(usual.Feature("zqdm:PageZQdmNin1", usual.Option("zqdm:ON"))),
       u"PageZQdmNin1", S_OK, "ON"},
      {"ns0000 and ns0001", other.Ticket(other.Feature("ns0001:PageZQdmNin1", other.Option("ns0001:ON"))),
       u"PageZQdmNin1", S_OK, "ON"},
      {"conventional prefix where the ticket uses another",
       other.Ticket(other.Feature("zqdm:PageZQdmNin1", other.Option("zqdm:ON"))), u"PageZQdmNin1", kNotFound, ""},
      {"option without name gives its text", usual.Ticket(usual.Feature("zqdm:JobZQdmStaple", "<psf:Option>zqdm:Left</psf:Option>")),
       u"JobZQdmStaple", S_OK, "Left"},
      {"option given as the OptionName scored property",
       usual.Ticket(usual.Feature("zqdm:JobZQdmStaple", usual.ScoredProperty("zqdm:OptionName", usual.Value("zqdm:Right", "xsd:QName")))),
       u"JobZQdmStaple", S_OK, "Right"},
      {"doubled private prefix loses one", usual.Ticket(usual.Feature("zqdm:PageZQdmNin1", usual.Option("zqdm:zqdm:ON"))),
       u"PageZQdmNin1", S_OK, "zqdm:ON"},
      {"absent feature", usual.Ticket(""), u"PageZQdmNin1", kNotFound, ""},
      {"a name that is not a qualified name", usual.Ticket(""), u"x\"] | //*[\"", E_INVALIDARG, ""},
  };
  for (const Case& c : cases) {
    auto dom = LoadDom(c.ticket);
    ASSERT_TRUE(dom) << c.what;
    PrintTicketDocument doc(dom.Get());
    HRESULT hr;
    // This line has to run before the check of hr, which has no value until Read sets it.
    EXPECT_EQ(Read(doc, c.feature, &hr), c.option) << c.what;
    EXPECT_EQ(hr, c.hr) << c.what;
  }
}

TEST_F(SchemaDocument, SubFeatureReadsOnlyNamedOptions) {
  TicketWriter w = TicketWriter::Usual();
  // Two sub-features of one parent: the first has a named option, the second gives its choice only
  // as the element's text.
  auto dom = LoadDom(w.Ticket(w.Feature("zqdm:JobZQdmFinish",
                                        w.Feature("zqdm:JobZQdmPunch", w.Option("zqdm:TwoHoles")) +
                                            w.Feature("zqdm:JobZQdmFold", "<psf:Option>zqdm:Half</psf:Option>"))));
  PrintTicketDocument doc(dom.Get());
  ComBstr option;
  EXPECT_EQ(doc.GetSubFeatureOption(u"JobZQdmFinish", u"JobZQdmPunch", &option), S_OK);
  EXPECT_TRUE(option.Equals(u"TwoHoles"));
  // The same option that GetFeatureOption returns as "Half" just below does not count here. The
  // sub-feature reader has no fallback to the element's text.
  EXPECT_EQ(doc.GetSubFeatureOption(u"JobZQdmFinish", u"JobZQdmFold", &option), kNotFound);
  // JobZQdmFold lies inside JobZQdmFinish and is found all the same, so GetFeatureOption is not
  // limited to direct children of the root.
  EXPECT_EQ(doc.GetFeatureOption(u"JobZQdmFold", &option), S_OK);
  EXPECT_TRUE(option.Equals(u"Half"));
}

TEST_F(SchemaDocument, ScoredValuesResolveParameterRefsAndReadAsIntegers) {
  TicketWriter w = TicketWriter::Usual();
  // Each property stands for one way a value can be given. The two ParameterInit elements share a
  // name on purpose, to fix which one a reference takes.
  std::string body =
      w.Feature("zqdm:PageZQdmPaperSize",
                w.Option("zqdm:A4") + w.ScoredProperty("zqdm:Ref", w.ParameterRef("psk:PaperWidth")) +
                    w.ScoredProperty("zqdm:Dangling", w.ParameterRef("psk:Nothing")) +
                    w.ScoredProperty("zqdm:Letters", w.Value("12abc")) +
                    w.ScoredProperty("zqdm:NoDigits", w.Value("abc")) +
                    w.ScoredProperty("zqdm:Huge", w.Value("99999999999")) +
                    w.ScoredProperty("zqdm:HugeNegative", w.Value("-99999999999")) +
                    w.ScoredProperty("zqdm:Spaced", w.Value(" -42 ")) +
                    w.ScoredProperty("zqdm:Empty", w.Value(""))) +
      w.ParameterInit("psk:PaperWidth", w.Value("21000")) + w.ParameterInit("psk:PaperWidth", w.Value("1"));
  auto dom = LoadDom(w.Ticket(body));
  ASSERT_TRUE(dom);
  PrintTicketDocument doc(dom.Get());
  // number stays empty where the call fails, and the test then makes no claim about the output.
  // Reading stops at the first character that is no digit, so "12abc" gives 12 and "abc" gives 0,
  // both with S_OK; a caller cannot tell "abc" from a real 0.
  struct Case {
    const char16_t* property;
    HRESULT hr;
    std::optional<LONG> number;
  } cases[] = {
      {u"Ref", S_OK, 21000},           // the first ParameterInit of that name
      {u"Dangling", kNotFound, {}},
      {u"Letters", S_OK, 12},
      {u"NoDigits", S_OK, 0},
      {u"Huge", S_OK, LONG_MAX},       // held to 32 bits
      {u"HugeNegative", S_OK, LONG_MIN},
      {u"Spaced", S_OK, -42},
      {u"Empty", S_OK, 0},
      {u"Missing", kNotFound, {}},
  };
  for (const Case& c : cases) {
    // No case expects -7, so a reader that returns S_OK without storing a number is noticed, above
    // all where 0 is expected.
    LONG v = -7;
    EXPECT_EQ(doc.GetScoredPropertyInteger(u"PageZQdmPaperSize", c.property, &v), c.hr) << win::Utf16ToUtf8(c.property);
    if (c.number) {
      EXPECT_EQ(v, *c.number) << win::Utf16ToUtf8(c.property);
    }
  }
  // Starts with a text so that the null afterwards proves that the reader cleared it. Callers must
  // be ready for a null pointer together with S_OK.
  ComBstr empty(u"x");
  EXPECT_EQ(doc.GetScoredPropertyValue(u"PageZQdmPaperSize", u"Empty", &empty), S_OK);
  EXPECT_EQ(empty.Get(), nullptr);  // an empty value is S_OK with no text
}

TEST_F(SchemaDocument, TicketWithoutPrivateNamespacesGainsBothDeclarations) {
  // Only the framework namespace is declared, so the other prefixes asked for below cannot come
  // from the ticket.
  TicketWriter w = TicketWriter().Declare("psf", TicketWriter::Utf8(kFrameworkUri));
  auto dom = LoadDom(w.Ticket(""));
  PrintTicketDocument doc(dom.Get());
  ComBstr prefix;
  EXPECT_EQ(doc.GetNamespacePrefix(kNamespacePrivate, &prefix), S_OK);
  // The colon is part of the prefix. It also keeps the two private prefixes apart, since "zq"
  // alone would match the start of "zqdm:".
  EXPECT_TRUE(prefix.Equals(u"zqdm:"));
  EXPECT_EQ(doc.GetNamespacePrefix(kNamespaceMaker, &prefix), S_OK);
  EXPECT_TRUE(prefix.Equals(u"zq:"));
  // The declarations must be in the ticket itself and not only in the reader's memory, otherwise
  // names written with these prefixes would be unbound after saving.
  std::string xml = XmlOf(dom.Get());
  EXPECT_NE(xml.find("xmlns:zq=\"" + win::Utf16ToUtf8(MakerNamespaceUri()) + "\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("xmlns:zqdm=\"" + win::Utf16ToUtf8(PrivateNamespaceUri()) + "\""), std::string::npos) << xml;
  // 4 gets E_FAIL while 5 and -1 get E_INVALIDARG, so callers can tell a kind without a prefix
  // from a number outside the range.
  EXPECT_EQ(doc.GetNamespacePrefix(4, &prefix), E_FAIL);
  EXPECT_EQ(doc.GetNamespacePrefix(5, &prefix), E_INVALIDARG);
  EXPECT_EQ(doc.GetNamespacePrefix(-1, &prefix), E_INVALIDARG);
}

TEST_F(SchemaDocument, PrivateHostIsASetting) {
  // The setting holds for this scope only. Both functions must follow it at the time of the call:
  // a value kept from an earlier test in the same process would fail here.
  plat::testing::ScopedSetting host("PRINTSCHEMA_HOST", "urn:example-host");
  EXPECT_EQ(PrivateNamespaceUri(), u"urn:example-host/windows/printing/printschema/Devmode");
  EXPECT_EQ(MakerNamespaceUri(), u"urn:example-host/windows/printing/printschema/Caldera");
}

// A default namespace alone gives no prefix to build names with, so the constructor refuses such a
// ticket. When the default and a prefix are both declared, their order must not matter.
TEST_F(SchemaDocument, FrameworkPrefixMustBeDeclared) {
  std::string fw = TicketWriter::Utf8(kFrameworkUri);
  struct Case {
    const char* what;
    TicketWriter writer;
    HRESULT thrown;  // S_OK: constructs
  } cases[] = {
      {"framework only as default namespace", TicketWriter().Declare("", fw), E_FAIL},
      {"default first, then a prefix", TicketWriter().Declare("", fw).Declare("p", fw).FrameworkPrefix("p"), S_OK},
      {"prefix first, then default", TicketWriter().Declare("p", fw).Declare("", fw), S_OK},
      {"root of another namespace", TicketWriter().Declare("psf", "urn:other"), E_FAIL},
  };
  for (const Case& c : cases) {
    auto dom = LoadDom(c.writer.Ticket(""));
    // Every ticket here is well-formed and loads, so a failure in the table comes from the
    // document's constructor and not from the parser.
    ASSERT_TRUE(dom) << c.what;
    // Stays S_OK when nothing is thrown, which is how the table writes "constructs".
    HRESULT thrown = S_OK;
    try {
      PrintTicketDocument doc(dom.Get());
    } catch (const CXDException& e) {
      thrown = e.hr;
    }
    EXPECT_EQ(thrown, c.thrown) << c.what;
  }
  // A missing DOM has a code of its own, E_PENDING, distinct from the E_FAIL of a ticket without a
  // usable framework prefix.
  HRESULT none = S_OK;
  try {
    PrintTicketDocument doc(nullptr);
  } catch (const CXDException& e) {
    none = e.hr;
  }
  EXPECT_EQ(none, E_PENDING);
}

TEST_F(SchemaDocument, NamespaceKindSkipsUndeclaredNamespaces) {
  // No keywords namespace: its empty slot must not claim every name.
  TicketWriter w = TicketWriter()
                       .Declare("psf", TicketWriter::Utf8(kFrameworkUri))
                       .Declare("zqdm", TicketWriter::Utf8(PrivateNamespaceUri().c_str()));
  auto dom = LoadDom(w.Ticket(""));
  PrintTicketDocument doc(dom.Get());
  // zq:Maker is recognised although the writer never declared it, because the document adds that
  // declaration itself. Unknown prefixes and names with none both fall back to the keywords kind,
  // so that answer does not prove the name carries the keywords prefix.
  struct Case { const char16_t* name; int kind; } cases[] = {
      {u"psf:Feature", kNamespaceFramework}, {u"zqdm:PageZQdmNin1", kNamespacePrivate},
      {u"zq:Maker", kNamespaceMaker},        {u"other:Name", kNamespaceKeywords},
      {u"Bare", kNamespaceKeywords},
  };
  for (const Case& c : cases) {
    int kind = -1;
    EXPECT_EQ(doc.GetNamespaceKind(c.name, &kind), S_OK);
    EXPECT_EQ(kind, c.kind) << win::Utf16ToUtf8(c.name);
  }
  int kind;
  // Only the empty name is an error; an unknown one is not.
  EXPECT_EQ(doc.GetNamespaceKind(u"", &kind), E_INVALIDARG);
}

TEST_F(SchemaDocument, BuildersMakeElementsTheReadersFind) {
  TicketWriter w = TicketWriter::Usual();
  auto dom = LoadDom(w.Ticket(""));
  PrintTicketDocument doc(dom.Get());
  win::ComPtr<IXMLDOMElement> feature, option, property, init;
  // The new elements belong to the document but hang nowhere yet. The option already sits in the
  // feature, while the property has to be appended by hand, and nothing is visible to the readers
  // until the feature is added to the root.
  ASSERT_EQ(doc.CreatePrivateFeature(u"PageZQdmNin1", u"ON", feature.Put(), option.Put()), S_OK);
  ASSERT_EQ(doc.CreatePrivateIntegerScoredProperty(u"PageZQdmNin1Count", 4, property.Put()), S_OK);
  ASSERT_EQ(feature->appendChild(property.Get(), nullptr), S_OK);
  // The parent is given by its local name; the document supplies the prefix.
  ASSERT_EQ(doc.AppendToElement(u"PrintTicket", feature.Get()), S_OK);
  ASSERT_EQ(doc.CreateIntegerParameterInit(u"JobCopiesAllDocuments", -3, init.Put()), S_OK);
  ASSERT_EQ(doc.AppendToElement(u"PrintTicket", init.Get()), S_OK);

  ComBstr text;
  // Reads back through the same document object, so the readers must see changes made after its
  // construction.
  EXPECT_EQ(doc.GetFeatureOption(u"PageZQdmNin1", &text), S_OK);
  EXPECT_TRUE(text.Equals(u"ON"));
  LONG count = 0;
  EXPECT_EQ(doc.GetScoredPropertyInteger(u"PageZQdmNin1", u"PageZQdmNin1Count", &count), S_OK);
  EXPECT_EQ(count, 4);
  std::string xml = XmlOf(dom.Get());
  EXPECT_NE(xml.find("<psf:ParameterInit name=\"psk:JobCopiesAllDocuments\"><psf:Value xsi:type=\"xsd:integer\">-3</psf:Value>"),
            std::string::npos) << xml;
  // The search starts at the first feature, behind the root's own declaration, so any hit would be
  // a repeated one on a new element.
  EXPECT_EQ(xml.find("xmlns:psf", xml.find("<psf:Feature")), std::string::npos) << xml;  // no redeclaration
}

TEST_F(SchemaDocument, RemoversTakeEveryFeatureButOneParameterInit) {
  TicketWriter w = TicketWriter::Usual();
  // Features and parameters alternate, so the second feature is found only by a remover that goes
  // on past other elements.
  auto dom = LoadDom(w.Ticket(w.Feature("zqdm:PageZQdmNin1", w.Option("zqdm:ON")) +
                              w.ParameterInit("psk:P", w.Value("1")) +
                              w.Feature("zqdm:PageZQdmNin1", w.Option("zqdm:OFF")) +
                              w.ParameterInit("psk:P", w.Value("2"))));
  PrintTicketDocument doc(dom.Get());
  // S_FALSE comes back although both features were removed. Callers must test with SUCCEEDED and
  // not compare with S_OK.
  EXPECT_EQ(doc.RemovePrivateFeature(u"PageZQdmNin1"), S_FALSE);
  EXPECT_EQ(doc.RemoveParameterInit(kNamespaceKeywords, u"P"), S_OK);
  std::string xml = XmlOf(dom.Get());
  EXPECT_EQ(xml.find("PageZQdmNin1"), std::string::npos);
  // The angle brackets tie the search to element text, so a 1 in an attribute such as a version
  // does not match. The first parameter is gone and the second one stays.
  EXPECT_EQ(xml.find(">1<"), std::string::npos);
  EXPECT_NE(xml.find(">2<"), std::string::npos);
}

TEST_F(SchemaDocument, PrefixStripping) {
  auto dom = LoadDom(TicketWriter::Usual().Ticket(""));
  PrintTicketDocument doc(dom.Get());
  // StripPrefix cuts through the first colon whatever stands before it, so x-zqdm:ON becomes ON.
  // StripPrivatePrefix takes out one occurrence of the private prefix and leaves others alone:
  // psk:ISOA4 stays whole. Having nothing to strip is still S_OK.
  struct Case { const char16_t* in; const char16_t* stripped; const char16_t* privateStripped; } cases[] = {
      {u"psk:ISOA4", u"ISOA4", u"psk:ISOA4"},
      {u"zqdm:zqdm:ON", u"zqdm:ON", u"zqdm:ON"},
      {u"A4", u"A4", u"A4"},
      {u"x-zqdm:ON", u"ON", u"x-ON"},  // the private prefix text is removed wherever it stands
  };
  for (const Case& c : cases) {
    // Both calls edit the text in place, so each needs a copy of its own.
    ComBstr a(c.in), b(c.in);
    EXPECT_EQ(doc.StripPrefix(&a), S_OK);
    EXPECT_EQ(doc.StripPrivatePrefix(&b), S_OK);
    EXPECT_TRUE(a.Equals(c.stripped)) << win::Utf16ToUtf8(c.in);
    EXPECT_TRUE(b.Equals(c.privateStripped)) << win::Utf16ToUtf8(c.in);
  }
}

}  // namespace
}  // namespace xpsfw
