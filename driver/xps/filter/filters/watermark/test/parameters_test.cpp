// The converted values of a page's watermark: texts, style codes, the geometry of the printable
// area in both orientations, the page-side limit and the cache key.
#include "watermark_parameters.h"

#include "letter_paper.h"

#include <win/error.h>
#include <win/text.h>

#include <gtest/gtest.h>

#include <functional>

namespace xpswmk {
namespace {

using xpsfw::ComBstr;

// Letter with a top margin of 200 dots: printable area (16, 32) to (800, 1024).
xpsfw::PaperInfoPair Letter() { return testing::LetterPaper(200, 6200); }

// Checks what WatermarkParameters works out from the settings, the paper, the orientation and a
// resolution code. The code is handed over by pointer: 0 stands for 600 dots per inch, 1 for 1200,
// and 2 is not known. Most tables start from default settings on Letter paper and change only what
// the row names, so a failing row points at one input. The tests cover the converted texts and
// codes, the results for a disabled watermark and null outs, the page geometry, and which inputs
// take part in the cache key.
const LONG k600 = 0;

std::string Utf8(const ComBstr& b) { return win::Utf16ToUtf8(b.Text()); }

// Takes the getter as a member pointer so that one table can check several of them. A failing
// getter gives "failed", which no row expects, so the mismatch shows up in the comparison.
std::string Text(const WatermarkParameters& p, HRESULT (WatermarkParameters::*get)(ComBstr*) const) {
  ComBstr text;
  HRESULT hr = (p.*get)(&text);
  return SUCCEEDED(hr) ? Utf8(text) : "failed";
}

TEST(WatermarkParameters, TextsAndCodes) {
  struct Case {
    const char* what;
    std::function<void(WatermarkSettings&)> change;
    const char* opacity;
    const char* colour;
    // Follows the density whether or not the colour is taken from it: 255 at the default density
    // of 100, 102 at 40.
    LONG grey;
  } cases[] = {
      {"opaque", [](WatermarkSettings&) {}, "1.000000", "#FFFFFF", 255},
      {"30 percent transparent", [](WatermarkSettings& s) { s.transparentPercent = 30; }, "0.700000", "#FFFFFF", 255},
      {"custom colour", [](WatermarkSettings& s) { s.colour.Assign(u"#FF0010"); }, "1.000000", "#FF0010", 255},
      {"density 40",
       [](WatermarkSettings& s) {
         s.colourFromDensity = 1;
         // Each colour channel is 255 * (100 - 40) / 100 = 153, or 99 in hex, while the grey level
         // is 255 * 40 / 100 = 102. The two run in opposite directions and add up to 255.
         s.densityPercent = 40;
       },
       "1.000000", "#999999", 102},
      {"density 0",
       [](WatermarkSettings& s) {
         s.colourFromDensity = 1;
         // No density gives white and grey level 0; the next row relies on the default density of
         // 100 and gives black.
         s.densityPercent = 0;
       },
       "1.000000", "#FFFFFF", 0},
      {"density 100", [](WatermarkSettings& s) { s.colourFromDensity = 1; }, "1.000000", "#000000", 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WatermarkSettings s;
    c.change(s);
    WatermarkParameters p(s, Letter(), 1, &k600);
    EXPECT_EQ(Text(p, &WatermarkParameters::GetOpacityText), c.opacity);
    EXPECT_EQ(Text(p, &WatermarkParameters::GetColourText), c.colour);
    LONG grey = -1;
    EXPECT_EQ(p.GetGreyLevel(&grey), S_OK);
    EXPECT_EQ(grey, c.grey);
  }

  // Bold counts 1 and italic 2, so both together make 3, the codes GlyphsWriter::SetStyle accepts.
  // A style outside the known four, here 7, falls back to regular.
  const LONG codes[][2] = {{kFontRegular, 0}, {kFontItalic, 2}, {kFontBold, 1}, {kFontBoldItalic, 3}, {7, 0}};
  for (const auto& [style, code] : codes) {
    WatermarkSettings s;
    s.fontStyle = style;
    LONG got = -1;
    EXPECT_EQ(WatermarkParameters(s, Letter(), 1, &k600).GetStyleCode(&got), S_OK);
    EXPECT_EQ(got, code) << "style " << style;
  }

  WatermarkSettings framed;
  // With a frame the 25 dots become 25 * 96 / 600 = 4 units. Without one the call still succeeds
  // and gives a thickness of zero, so a caller need not ask about the frame first.
  framed.frame = kFrameSquare;
  WatermarkParameters withFrame(framed, Letter(), 1, &k600);
  ComBstr stroke;
  EXPECT_EQ(withFrame.GetStrokeThicknessText(25, &stroke), S_OK);
  EXPECT_EQ(Utf8(stroke), "4.000000");
  EXPECT_EQ(WatermarkParameters(WatermarkSettings(), Letter(), 1, &k600).GetStrokeThicknessText(25, &stroke), S_OK);
  EXPECT_EQ(Utf8(stroke), "0.000000");
}

TEST(WatermarkParameters, DisabledAndNullOuts) {
  WatermarkSettings s;
  // While the watermark is off, the getters for its values refuse with ERROR_NOT_SUPPORTED instead
  // of handing out settings nobody should draw.
  s.enabled = 0;
  WatermarkParameters p(s, Letter(), 1, &k600);
  const HRESULT notSupported = HRESULT_FROM_WIN32(ERROR_NOT_SUPPORTED);
  LONG size = 0;
  ComBstr text;
  double thickness = 0;
  EXPECT_EQ(p.GetFontSize(&size), notSupported);
  EXPECT_EQ(p.GetText(&text), notSupported);
  EXPECT_EQ(p.GetFontName(&text), notSupported);
  EXPECT_EQ(p.GetColourText(&text), notSupported);
  EXPECT_EQ(p.GetStrokeThickness(10, &thickness), notSupported);
  // A null out gives E_POINTER here even though the watermark is off.
  EXPECT_EQ(p.GetEnabled(nullptr), E_POINTER);
  EXPECT_EQ(p.GetOrigin(nullptr), E_POINTER);
  EXPECT_EQ(p.GetCacheKey(nullptr), E_POINTER);
}

TEST(WatermarkParameters, Geometry) {
  struct Case {
    const char* what;
    // Positions are percentages of half the printable area, measured from its centre, with
    // positive y pointing up the page. For "60, -40" half the area is 392 by 496, so x is 408 +
    // 235.2 = 643.2 and y is 528 + 198.4 = 726.4. At 100 or -100 the origin lies exactly on an
    // edge of the printable area. Orientation 1 is portrait and 0 landscape.
    LONG positionX, positionY, orientation;
    PointD origin;
    SizeD page;
  } cases[] = {
      // Portrait: printable area (16, 32) to (800, 1024).
      {"centre", 0, 0, 1, {408, 528}, {816, 1056}},
      {"top right", 100, 100, 1, {800, 32}, {816, 1056}},
      {"bottom left", -100, -100, 1, {16, 1024}, {816, 1056}},
      {"60, -40", 60, -40, 1, {408 + 0.6 * 392, 528 + 0.4 * 496}, {816, 1056}},
      // Landscape: margins and printable sizes exchanged, area (32, 16) to (1024, 800).
      {"landscape centre", 0, 0, 0, {528, 408}, {1056, 816}},
      {"landscape top right", 100, 100, 0, {1024, 16}, {1056, 816}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WatermarkSettings s;
    s.positionX = c.positionX;
    s.positionY = c.positionY;
    WatermarkParameters p(s, Letter(), c.orientation, &k600);
    PointD origin{}, centre{};
    SizeD page{};
    ASSERT_EQ(p.GetOrigin(&origin), S_OK);
    ASSERT_EQ(p.GetCentre(&centre), S_OK);
    ASSERT_EQ(p.GetPageSize(&page), S_OK);
    EXPECT_DOUBLE_EQ(origin.x, c.origin.x);
    EXPECT_DOUBLE_EQ(origin.y, c.origin.y);
    // The centre stays that of the printable area whatever the position, so only the orientation
    // changes it.
    EXPECT_DOUBLE_EQ(centre.x, c.orientation ? 408 : 528);
    EXPECT_DOUBLE_EQ(page.width, c.page.width);
    EXPECT_DOUBLE_EQ(page.height, c.page.height);
  }

  // 1200 dots per inch halves every length.
  const LONG k1200 = 1;
  PointD centre{};
  ASSERT_EQ(WatermarkParameters(WatermarkSettings(), Letter(), 1, &k1200).GetCentre(&centre), S_OK);
  // The centre lies 100 + 4900 / 2 = 2550 dots from the left edge, and 2550 * 96 / 1200 = 204.
  EXPECT_DOUBLE_EQ(centre.x, 204);

  // Page sides outside 0 < side <= kMaxPageSide, or an unknown resolution: no geometry.
  const LONG unknown = 2;
  // The third row is one dot wider than the longest side allowed, and the fourth is far beyond it
  // yet still fits a LONG. A null resolution gives E_FAIL like an unknown code, not E_POINTER.
  struct Bad {
    LONG widthDots;
    const LONG* resolution;
  } bad[] = {{0, &k600}, {-5, &k600}, {LONG(kMaxPageSide / 96 * 600) + 1, &k600}, {2000000000, &k600},
             {5100, &unknown}, {5100, nullptr}};
  for (const Bad& b : bad) {
    xpsfw::PaperInfoPair paper = Letter();
    paper.input.widthDots = b.widthDots;
    SizeD page{};
    EXPECT_EQ(WatermarkParameters(WatermarkSettings(), paper, 1, b.resolution).GetPageSize(&page), E_FAIL)
        << b.widthDots;
  }
  xpsfw::PaperInfoPair largest = Letter();
  // The limit itself is still a valid side, which together with the row one dot above it fixes the
  // boundary exactly.
  largest.input.widthDots = LONG(kMaxPageSide / 96 * 600);
  SizeD page{};
  EXPECT_EQ(WatermarkParameters(WatermarkSettings(), largest, 1, &k600).GetPageSize(&page), S_OK);
}

TEST(WatermarkParameters, CacheKey) {
  // Applies the change before the parameters are built, then returns the key as UTF-8. The
  // resolution stays at 600 dots per inch throughout.
  auto key = [](const std::function<void(WatermarkSettings&, xpsfw::PaperInfoPair&, LONG&)>& change) {
    WatermarkSettings s;
    xpsfw::PaperInfoPair paper = Letter();
    LONG orientation = 1;
    change(s, paper, orientation);
    ComBstr k;
    EXPECT_EQ(WatermarkParameters(s, paper, orientation, &k600).GetCacheKey(&k), S_OK);
    return Utf8(k);
  };
  const std::string usual = key([](auto&, auto&, auto&) {});
  // The last seven fields are the paper's width and height, the left and top margins, the
  // printable width and height, and the orientation. Lengths go in as dots, not as converted
  // units.
  EXPECT_EQ(usual, "1_Undefined_12_100_0_0_0_0_#FFFFFF_0_0_0_5100_6600_100_200_4900_6200_1");

  struct Case {
    const char* what;
    std::function<void(WatermarkSettings&, xpsfw::PaperInfoPair&, LONG&)> change;
    // True where the input must stay out of the key, so that pages differing only in it get equal
    // keys; false where a change must give a different key.
    bool same;
  } cases[] = {
      {"font name", [](auto& s, auto&, auto&) { s.fontName.Assign(u"Serif"); }, true},
      {"first page only", [](auto& s, auto&, auto&) { s.firstPageOnly = 1; }, true},
      {"output paper", [](auto&, auto& p, auto&) { p.output.widthDots = 1; }, true},
      {"left margin", [](auto&, auto& p, auto&) { p.input.marginXDots = 150; }, false},
      {"top margin", [](auto&, auto& p, auto&) { p.input.marginYDots = 150; }, false},
      {"printable width", [](auto&, auto& p, auto&) { p.input.printableWidthDots = 4800; }, false},
      {"printable height", [](auto&, auto& p, auto&) { p.input.printableHeightDots = 6100; }, false},
      {"orientation", [](auto&, auto&, auto& o) { o = 0; }, false},
      {"density colour", [](auto& s, auto&, auto&) { s.colourFromDensity = 1; }, false},
      {"text", [](auto& s, auto&, auto&) { s.text.Assign(u"Copy"); }, false},
      {"angle", [](auto& s, auto&, auto&) { s.angle = 1; }, false},
  };
  // Compares whole keys, so a row marked false passes whichever field the change shows up in.
  for (const Case& c : cases) EXPECT_EQ(key(c.change) == usual, c.same) << c.what;
}

}  // namespace
}  // namespace xpswmk
