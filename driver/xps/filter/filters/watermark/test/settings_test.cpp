// The watermark settings read from page tickets: defaults, each feature group, the fallbacks of
// the colour and the range checks.
#include "watermark_settings.h"

#include "watermark_parameters.h"
#include "watermark_ticket.h"

#include <gtest/gtest.h>

#include <functional>

namespace xpswmk {
namespace {

using testing::WatermarkTicket;
using xpsfw::kNotFound;
using xpsfw::testing::ComScope;
using xpsfw::testing::LoadDom;

// Turns a ticket into settings through its XML. E_UNEXPECTED for a DOM that does not load is a
// code no test below expects, so a malformed ticket cannot pass for a refusal by the settings.
HRESULT ReadTicket(const WatermarkTicket& ticket, WatermarkSettings* settings) {
  auto dom = LoadDom(ticket.Xml());
  if (!dom) return E_UNEXPECTED;
  xpsfw::PrintTicketReader reader(dom.Get());
  return WatermarkSettings::Read(reader, settings);
}

std::string Utf8(const xpsfw::ComBstr& b) { return win::Utf16ToUtf8(b.Text()); }

// Each row changes one fresh usual ticket, then compares the result code and, where the row has
// one, runs a check on the settings read from it.
TEST(WatermarkSettings, FromTickets) {
  ComScope com;
  struct Case {
    const char* what;
    std::function<void(WatermarkTicket&)> change;
    HRESULT hr;
    // Null in rows that look at the result code alone.
    std::function<void(const WatermarkSettings&)> check;
  } cases[] = {
      {"the usual ticket", [](WatermarkTicket&) {}, S_OK,
       [](const WatermarkSettings& s) {
         EXPECT_EQ(s.enabled, 1);
         EXPECT_EQ(Utf8(s.text), "DRAFT");
         EXPECT_EQ(Utf8(s.fontName), "DejaVu Sans");
         EXPECT_EQ(s.fontSizePoint, 24);
         // Two hex digits for each component: 255, 0, 16 become FF, 00, 10.
         EXPECT_EQ(Utf8(s.colour), "#FF0010");
         EXPECT_EQ(s.colourFromDensity, 0);
         EXPECT_EQ(s.frame, kFrameNone);
       }},
      {"OFF", [](WatermarkTicket& t) { t.Option("OFF").Ref("PageZQdmWatermarkAngle", 45).Text("X"); }, S_OK,
       [](const WatermarkSettings& s) {
         // OFF is a success, not a missing feature. The angle 45 and the text "X" in the ticket
         // must not come through: the settings show their defaults instead.
         EXPECT_EQ(s.enabled, 0);
         EXPECT_EQ(s.angle, 0);
         EXPECT_EQ(Utf8(s.text), "Undefined");
         EXPECT_EQ(Utf8(s.fontName), "sans-serif");
         EXPECT_EQ(Utf8(s.colour), "#FFFFFF");
         EXPECT_EQ(s.densityPercent, 100);
         EXPECT_EQ(s.fontSizePoint, 12);
       }},
      {"transparency OFF keeps its percent out",
       [](WatermarkTicket& t) { t.Ref("PageZQdmWatermarkTransparentPercent", 30); }, S_OK,
       [](const WatermarkSettings& s) { EXPECT_EQ(s.transparentPercent, 0); }},
      {"transparency ON 30",
       [](WatermarkTicket& t) {
         // Same percent as in the row before, so the switch alone decides between 0 and 30.
         t.Switch("PageZQdmWatermarkTransparent", "ON").Ref("PageZQdmWatermarkTransparentPercent", 30);
       },
       S_OK, [](const WatermarkSettings& s) { EXPECT_EQ(s.transparentPercent, 30); }},
      {"preset colour reads the plain components", [](WatermarkTicket& t) { t.Colour("Blue", 0, 0, 255); }, S_OK,
       [](const WatermarkSettings& s) { EXPECT_EQ(Utf8(s.colour), "#0000FF"); }},
      {"no colour feature: density Light 40",
       [](WatermarkTicket& t) { t.Drop("PageZQdmWatermarkTextFontColor").Density("Light", 40); }, S_OK,
       [](const WatermarkSettings& s) {
         // With the colour feature gone the density takes over, and the flag records where the
         // colour came from.
         EXPECT_EQ(s.colourFromDensity, 1);
         EXPECT_EQ(s.densityPercent, 40);
       }},
      {"R missing: density used", [](WatermarkTicket& t) { t.Colour("Custom", -1, 0, 0).Density("Custom", 70); },
       S_OK,
       [](const WatermarkSettings& s) {
         // The -1 given for R means a component left out, which is no error as long as a density
         // can stand in. The next row has no density to fall back on and ends in kNotFound.
         EXPECT_EQ(s.colourFromDensity, 1);
         EXPECT_EQ(s.densityPercent, 70);
       }},
      {"R and density missing", [](WatermarkTicket& t) { t.Colour("Custom", -1, 0, 0); }, kNotFound, nullptr},
      {"empty text", [](WatermarkTicket& t) { t.Text(""); }, kNotFound, nullptr},
      {"angle missing", [](WatermarkTicket& t) { t.Drop("PageZQdmWatermarkAngle"); }, kNotFound, nullptr},
      {"frame Circle", [](WatermarkTicket& t) { t.Frame("Circle"); }, S_OK,
       [](const WatermarkSettings& s) { EXPECT_EQ(s.frame, kFrameCircle); }},
      {"frame Square", [](WatermarkTicket& t) { t.Frame("Square"); }, S_OK,
       [](const WatermarkSettings& s) { EXPECT_EQ(s.frame, kFrameSquare); }},
      {"frame Oval", [](WatermarkTicket& t) { t.Frame("Oval"); }, E_FAIL, nullptr},
      {"Bold", [](WatermarkTicket& t) { t.Switch("PageZQdmWatermarkTextFontStyle", "Bold"); }, S_OK,
       [](const WatermarkSettings& s) { EXPECT_EQ(s.fontStyle, kFontBold); }},
      {"unknown style keeps Regular", [](WatermarkTicket& t) { t.Switch("PageZQdmWatermarkTextFontStyle", "Heavy"); },
       S_OK, [](const WatermarkSettings& s) { EXPECT_EQ(s.fontStyle, kFontRegular); }},
      {"first page only and repeat",
       [](WatermarkTicket& t) {
         t.Switch("PageZQdmWatermarkFirstPageOnly", "ON").Switch("PageZQdmWatermarkRepeat", "ON");
       },
       S_OK,
       [](const WatermarkSettings& s) {
         EXPECT_EQ(s.firstPageOnly, 1);
         EXPECT_EQ(s.repeat, 1);
       }},
      // Values out of range: no colour, opacity or size text may be built from them.
      {"R 256", [](WatermarkTicket& t) { t.Colour("Custom", 256, 0, 0); }, E_FAIL, nullptr},
      {"G 300 through a preset", [](WatermarkTicket& t) { t.Colour("Red", 255, 300, 0); }, E_FAIL, nullptr},
      {"density 101",
       [](WatermarkTicket& t) { t.Drop("PageZQdmWatermarkTextFontColor").Density("Custom", 101); }, E_FAIL,
       nullptr},
      {"density -1", [](WatermarkTicket& t) { t.Drop("PageZQdmWatermarkTextFontColor").Density("Dark", -1); },
       E_FAIL, nullptr},
      {"transparency 101",
       [](WatermarkTicket& t) {
         // The switch has to be ON here: with it OFF the percent is not taken over, as the earlier
         // row shows, and 101 would not reach the range check.
         t.Switch("PageZQdmWatermarkTransparent", "ON").Ref("PageZQdmWatermarkTransparentPercent", 101);
       },
       E_FAIL, nullptr},
      {"size 0", [](WatermarkTicket& t) { t.Ref("PageZQdmWatermarkTextFontSizePoint", 0); }, E_FAIL, nullptr},
      {"size at the maximum", [](WatermarkTicket& t) { t.Ref("PageZQdmWatermarkTextFontSizePoint", kMaxFontSizePoint); },
       S_OK, nullptr},
      {"size past the maximum",
       [](WatermarkTicket& t) { t.Ref("PageZQdmWatermarkTextFontSizePoint", kMaxFontSizePoint + 1); }, E_FAIL,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // New ticket and settings for every row, so no change carries over into the next one.
    WatermarkTicket ticket;
    c.change(ticket);
    WatermarkSettings settings;
    // EXPECT rather than ASSERT, so one failing row does not hide the rows after it.
    EXPECT_EQ(ReadTicket(ticket, &settings), c.hr);
    // Calling an empty std::function throws, so rows without a check have to be skipped here.
    if (c.check) c.check(settings);
  }
}

// The ticket's style names as the text runs' style codes (bit 0 bold, bit 1 italic).
TEST(WatermarkSettings, StyleCodes) {
  ComScope com;
  // BoldItalic sets both bits, 1 + 2 = 3. "Oblique" is no known style and falls back to Regular,
  // code 0.
  const std::pair<const char*, LONG> styles[] = {
      {"Regular", 0}, {"Italic", 2}, {"Bold", 1}, {"BoldItalic", 3}, {"Oblique", 0}};
  for (const auto& [name, code] : styles) {
    WatermarkTicket ticket;
    ticket.Switch("PageZQdmWatermarkTextFontStyle", name);
    WatermarkSettings settings;
    ASSERT_EQ(ReadTicket(ticket, &settings), S_OK) << name;
    const LONG k600 = 0;
    // Starts at a value that is no style code, so a call that succeeds without writing its result
    // is noticed.
    LONG got = -1;
    EXPECT_EQ(WatermarkParameters(settings, xpsfw::PaperInfoPair(), 1, &k600).GetStyleCode(&got), S_OK);
    EXPECT_EQ(got, code) << name;
  }
}

// A ticket without the watermark feature gives kNotFound, unlike one that has it switched OFF,
// which reads with S_OK.
TEST(WatermarkSettings, NoFeatureAndNullSettings) {
  ComScope com;
  auto dom = LoadDom(xpsfw::testing::TicketWriter::Usual().Ticket(""));
  // ASSERT, as the reader below works on this DOM and has nothing to read without it.
  ASSERT_TRUE(dom);
  xpsfw::PrintTicketReader reader(dom.Get());
  WatermarkSettings settings;
  EXPECT_EQ(WatermarkSettings::Read(reader, &settings), kNotFound);
  // The same ticket would give kNotFound, so E_POINTER shows that the missing output is reported
  // ahead of the missing feature.
  EXPECT_EQ(WatermarkSettings::Read(reader, nullptr), E_POINTER);
}

}  // namespace
}  // namespace xpswmk
