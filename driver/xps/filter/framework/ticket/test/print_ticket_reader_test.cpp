// The shared readers: device capabilities, on/off features, and the paper, orientation and
// resolution readers with the paper records.
#include "ticket/feature_accessor.h"
#include "ticket/print_ticket_reader.h"
#include "ticket/test/ticket_writer.h"

#include <gtest/gtest.h>

namespace xpsfw {
namespace {

using testing::LoadDom;
using testing::TicketWriter;
using testing::XmlOf;

// Builds the tickets for the reader tests with the usual prefixes. The helpers add zqdm: to
// feature, property and option names themselves, so callers pass bare names; only the device name
// comes with its prefix.
class TicketReader : public ::testing::Test {
 protected:
  testing::ComScope com;
  TicketWriter w = TicketWriter::Usual();

  std::string Property(const std::string& name, const std::string& value) {
    return w.Property("zqdm:" + name, w.Value(value, "xsd:string"));
  }
  // Makes one paper feature: the option, a device name unless it is empty, and eight numbers whose
  // property names begin with the feature's own, such as PageZQdmPaperSizeWidth. With numbers
  // false the loop does not run at all.
  std::string Paper(const std::string& feature, const std::string& option, const std::string& deviceName,
                    bool numbers = true) {
    std::string body = w.Option("zqdm:" + option);
    if (!deviceName.empty())
      body += w.ScoredProperty("zqdm:ZQDevicePrintTicketName", w.Value(deviceName, "xsd:QName"));
    const char* suffixes[] = {"Width", "Height", "WidthDot", "HeightDot", "PrintableWidthDot",
                              "PrintableHeightDot", "MarginDotX", "MarginDotY"};
    // Pairs with the suffixes by position. The values are the same for every option, so a paper
    // called A4 also gets the width 14800, which the tests below expect.
    long values[] = {14800, 21000, 3496, 4960, 3296, 4760, 120, 80};
    for (int i = 0; numbers && i < 8; ++i) body += w.IntegerProperty("zqdm:" + feature + suffixes[i], values[i]);
    return w.Feature("zqdm:" + feature, body);
  }
};

TEST_F(TicketReader, CapabilitiesReadAsTextAndAbsentAsEmpty) {
  // Covers the forms a capability can take: a direct value, a reference resolved through its
  // ParameterInit ("Driver"), and a property with no content. The binding edge is left out
  // altogether.
  auto dom = LoadDom(w.Ticket(Property("ZQdmFeatureBookletPrint", "Printer") + Property("ZQdmRotate180", "printer") +
                              w.Property("zqdm:ZQdmPrintWithBlack", w.ParameterRef("zqdm:Black")) +
                              w.ParameterInit("zqdm:Black", w.Value("Driver", "xsd:string")) +
                              w.Property("zqdm:ZQdmImageShiftPrint", "")));
  PrintTicketReader reader(dom.Get());
  // Pointers to member functions let one loop run the differently named readers against the same
  // expectations.
  struct Case {
    HRESULT (PrintTicketReader::*read)(ComBstr*) const;
    const char16_t* text;
    int notPrinter;
  } cases[] = {
      {&PrintTicketReader::GetBookletCapability, u"Printer", 0},
      {&PrintTicketReader::GetRotate180Capability, u"printer", 1},  // compared exactly
      {&PrintTicketReader::GetPrintWithBlackCapability, u"Driver", 1},
      {&PrintTicketReader::GetBindingEdgeCapability, u"", 1},       // absent
      {&PrintTicketReader::GetImageShiftCapability, u"", 1},        // neither Value nor reference
  };
  for (const Case& c : cases) {
    ComBstr value;
    // S_OK is expected in every case, also for the absent property, so a caller must look at the
    // text and not at the code.
    EXPECT_EQ((reader.*c.read)(&value), S_OK);
    EXPECT_TRUE(value.Equals(c.text)) << win::Utf16ToUtf8(value.Text());
    EXPECT_EQ(IsNotPrinterValue(value), c.notPrinter);
  }
  EXPECT_EQ(IsNotPrinterValue(ComBstr()), 1);
  // An empty feature name counts as "nothing to ask for" and succeeds at once, whereas a real name
  // that the ticket lacks gives kNotFound.
  EXPECT_EQ(reader.ProbeFeature(u""), S_OK);
  EXPECT_EQ(reader.ProbeFeature(u"PageZQdmNin1"), kNotFound);
}

TEST_F(TicketReader, OnOffAccessor) {
  // Option names are compared exactly, so "On" is an invalid argument and not a form of "ON". A
  // null option stands for a ticket without the feature.
  struct Case { const char* option; HRESULT hr; int value; } cases[] = {
      {"zqdm:ON", S_OK, 1}, {"zqdm:OFF", S_OK, 0}, {"zqdm:On", E_INVALIDARG, 0}, {nullptr, kNotFound, 0},
  };
  for (const Case& c : cases) {
    auto dom = LoadDom(w.Ticket(c.option ? w.Feature("zqdm:PageZQdmNin1", w.Option(c.option)) : ""));
    FeatureAccessor nin1(u"PageZQdmNin1", dom.Get());
    // Starts at 7 while the failing cases expect 0, so GetOnOff must store 0 on an error as well.
    // A caller's default does not survive the call, unlike with the orientation reader.
    int value = 7;
    EXPECT_EQ(nin1.GetOnOff(&value), c.hr) << (c.option ? c.option : "absent");
    EXPECT_EQ(value, c.value);
  }
}

TEST_F(TicketReader, SetOnOffLeavesOneFeatureAtTheEnd) {
  // Two copies of the feature with another one between them. Setting the value must clear both
  // before it adds the new one, otherwise an old ON would remain beside the OFF.
  auto dom = LoadDom(w.Ticket(w.Feature("zqdm:PageZQdmNin1", w.Option("zqdm:ON")) +
                              w.Feature("psk:PageOrientation", w.Option("psk:Portrait")) +
                              w.Feature("zqdm:PageZQdmNin1", w.Option("zqdm:ON"))));
  FeatureAccessor nin1(u"PageZQdmNin1", dom.Get());
  ASSERT_EQ(nin1.SetOnOff(0), S_OK);
  std::string xml = XmlOf(dom.Get());
  size_t first = xml.find("PageZQdmNin1");
  EXPECT_EQ(xml.find("PageZQdmNin1", first + 1), std::string::npos) << xml;
  // The match includes the root's closing tag, which proves that the new feature is the last
  // child.
  EXPECT_NE(xml.find("<psf:Feature name=\"zqdm:PageZQdmNin1\"><psf:Option name=\"zqdm:OFF\"/></psf:Feature></psf:PrintTicket>"),
            std::string::npos) << xml;
  // Remove also answers S_FALSE after it has removed the feature; the kNotFound that follows
  // confirms that it is gone.
  EXPECT_EQ(nin1.Remove(), S_FALSE);
  int value = 0;
  EXPECT_EQ(nin1.GetOnOff(&value), kNotFound);
}

TEST_F(TicketReader, PaperSizes) {
  // UsePaperSize and PaperSizeTwice refer to the input paper, so output takes over its name and
  // width, and a flag records the relation. Only the first of them still returns kNotFound when
  // its own numbers are missing, with the pair filled nevertheless.
  struct Case {
    const char* what;
    std::string body;
    HRESULT hr;
    LONG outputIsInput, outputIsTwice;
    const char16_t* outputName;
  } cases[] = {
      {"no output paper", Paper("PageZQdmPaperSize", "A5", "psk:ISOA5"), kNotFound, 0, 0, nullptr},
      {"UsePaperSize without numbers",
       Paper("PageZQdmPaperSize", "A5", "psk:ISOA5") + Paper("PageZQdmOutputPaperSize", "UsePaperSize", "", false),
       kNotFound, 1, 0, u"A5"},
      {"PaperSizeTwice without numbers",
       Paper("PageZQdmPaperSize", "A5", "psk:ISOA5") + Paper("PageZQdmOutputPaperSize", "PaperSizeTwice", "", false),
       S_OK, 0, 1, u"A5"},
      {"an output paper of its own",
       Paper("PageZQdmPaperSize", "A5", "psk:ISOA5") + Paper("PageZQdmOutputPaperSize", "A4", "psk:ISOA4"), S_OK, 0, 0,
       u"A4"},
  };
  for (const Case& c : cases) {
    auto dom = LoadDom(w.Ticket(c.body));
    PrintTicketReader reader(dom.Get());
    PaperInfoPair pair;
    EXPECT_EQ(reader.GetPaperSizes(&pair), c.hr) << c.what;
    // The input paper is checked in all cases, also those with kNotFound: a missing output paper
    // must not cost the caller the input.
    EXPECT_TRUE(pair.input.paperName.Equals(u"A5")) << c.what;
    EXPECT_TRUE(pair.input.deviceName.Equals(u"ISOA5")) << c.what;
    EXPECT_EQ(pair.input.nameKind, kNamespaceKeywords);
    EXPECT_EQ(pair.input.width, 14800);
    EXPECT_EQ(pair.input.marginYDots, 80);
    // The far margin is what the near margin and the printable part leave over: 3496 - 120 - 3296
    // = 80 across, and 4960 - 80 - 4760 = 120 down.
    EXPECT_EQ(pair.input.farMarginXDots, 3496 - 120 - 3296);
    EXPECT_EQ(pair.input.farMarginYDots, 4960 - 80 - 4760);
    EXPECT_EQ(pair.outputIsInput, c.outputIsInput) << c.what;
    EXPECT_EQ(pair.outputIsTwiceInput, c.outputIsTwice) << c.what;
    if (c.outputName) {
      EXPECT_TRUE(pair.output.paperName.Equals(c.outputName)) << c.what;
      // Holds for the doubled paper too: output keeps the single width, and only
      // outputIsTwiceInput says that the sheet is twice the size.
      EXPECT_EQ(pair.output.width, 14800) << c.what;
    }
  }
}

TEST_F(TicketReader, InputPaperWithoutDeviceNameAndWithoutNumbers) {
  auto dom = LoadDom(w.Ticket(Paper("PageZQdmPaperSize", "FBA4TAB", "")));
  PrintTicketReader reader(dom.Get());
  PaperInfo paper;
  EXPECT_EQ(reader.ReadInputPaper(&paper), S_OK);
  EXPECT_EQ(paper.deviceName.Length(), 0u);
  EXPECT_TRUE(paper.IsValid());  // a tab paper needs no device name
  // The same record under another name becomes invalid, because an ordinary paper does need a
  // device name.
  paper.paperName.Assign(u"A4");
  EXPECT_FALSE(paper.IsValid());

  // An option alone is not enough. The read fails and leaves the record at its defaults: no name
  // stored and the width still 21000.
  auto bare = LoadDom(w.Ticket(w.Feature("zqdm:PageZQdmPaperSize", w.Option("zqdm:A4"))));
  PrintTicketReader bareReader(bare.Get());
  PaperInfo untouched;
  EXPECT_EQ(bareReader.ReadInputPaper(&untouched), kNotFound);
  EXPECT_EQ(untouched.paperName.Get(), nullptr);
  EXPECT_EQ(untouched.width, 21000);
}

TEST_F(TicketReader, PaperRecordOperations) {
  PaperInfo a4;
  PrintableArea area{};
  // The argument 1 halves the area that 0 gives: left 8.0 against 16.0, width 380.8 against 761.6.
  a4.GetPrintableArea(1, &area);
  EXPECT_DOUBLE_EQ(area.left, 8.0);
  EXPECT_DOUBLE_EQ(area.top, 8.0);
  EXPECT_DOUBLE_EQ(area.width, 380.8);
  EXPECT_DOUBLE_EQ(area.height, 545.2);
  a4.GetPrintableArea(0, &area);
  EXPECT_DOUBLE_EQ(area.left, 16.0);
  EXPECT_DOUBLE_EQ(area.width, 761.6);
  // A null area must be tolerated; the check is simply that the call returns.
  a4.GetPrintableArea(0, nullptr);

  PaperInfo turned = a4;
  // Gives the X margin a value of its own, so that finding 50 in the Y margin proves that the
  // margins change places along with the sizes.
  turned.marginXDots = 50;
  turned.SwapAxes();
  EXPECT_EQ(turned.width, 29700);
  EXPECT_EQ(turned.heightDots, 4960);
  EXPECT_EQ(turned.marginYDots, 50);
  EXPECT_FALSE(turned.SameAs(a4));
  turned.SwapAxes();
  EXPECT_TRUE(turned.SameAs(a4));  // names (both null) and sizes

  // The digit matters: "UserPaper" alone is not a user paper.
  struct Case { const char16_t* name; bool user; bool tab; } names[] = {
      {u"UserPaper1", true, false}, {u"UserPaper", false, false}, {u"FBLETTERTAB", false, true}, {u"A4", false, false}};
  for (const Case& c : names) {
    PaperInfo p;
    p.paperName.Assign(c.name);
    EXPECT_EQ(p.IsUserPaper(), c.user);
    EXPECT_EQ(p.IsTabPaper(), c.tab);
  }
  MediaSizeInfo media;
  // Ten times the default width of a PaperInfo, 21000, so widths must not be copied between the
  // two records as they are.
  EXPECT_EQ(media.width, 210000);
  EXPECT_TRUE(media.name.Equals(u"_Undefined_"));
}

TEST_F(TicketReader, OrientationAndResolutionKeepTheCallersDefault) {
  // For the known options the preset differs from the expected value, so a reader that stores
  // nothing is caught. "Sideways" keeps the preset: 1 is in range and gives S_OK, while -1 is not
  // and gives E_FAIL, still unchanged.
  struct Case {
    const char* feature;
    const char* option;
    LONG preset;
    HRESULT hr;
    LONG value;
  } cases[] = {
      {"PageZQdmPaperOrientation", "Landscape", 1, S_OK, 0},
      {"PageZQdmPaperOrientation", "Portrait", 0, S_OK, 1},
      {"PageZQdmPaperOrientation", "Sideways", 1, S_OK, 1},
      {"PageZQdmPaperOrientation", "Sideways", -1, E_FAIL, -1},
      {"JobZQdmPrintQualityResolutionForFilter", "1200dpi", 0, S_OK, 1},
      {"JobZQdmPrintQualityResolutionForFilter", "600dpi", 1, S_OK, 0},
  };
  for (const Case& c : cases) {
    auto dom = LoadDom(w.Ticket(w.Feature(std::string("zqdm:") + c.feature, w.Option(std::string("zqdm:") + c.option))));
    PrintTicketReader reader(dom.Get());
    LONG v = c.preset;
    HRESULT hr = std::string(c.feature).find("Orientation") != std::string::npos ? reader.GetPaperOrientation(&v)
                                                                                  : reader.GetFilterResolution(&v);
    EXPECT_EQ(hr, c.hr) << c.option;
    EXPECT_EQ(v, c.value) << c.option;
  }
  auto empty = LoadDom(w.Ticket(""));
  PrintTicketReader reader(empty.Get());
  LONG v = 5;
  // An absent feature is reported before the range rule applies: the preset 5 lies outside 0..1,
  // yet the code is kNotFound and not E_FAIL.
  EXPECT_EQ(reader.GetPaperOrientation(&v), kNotFound);
  EXPECT_EQ(v, 5);
}

}  // namespace
}  // namespace xpsfw
