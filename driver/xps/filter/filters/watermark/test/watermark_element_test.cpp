// The watermark element with fixed text runs: its geometry against numbers worked out by hand,
// each markup template against its text, the limits on pages and tiles, and the resource
// dictionary part it writes.
#include "watermark_element.h"

#include "core/test/xd_test_util.h"
#include "fixed_text_runs.h"
#include "letter_paper.h"
#include "parts/test/fakes.h"
#include "ticket/test/ticket_writer.h"

#include <win/text.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace xpswmk {
namespace {

using testing::FixedRun;
using testing::FixedTextRuns;
using xpsfw::ComBstr;

const LONG k600 = 0;

// Letter with 100-dot margins: printable area (16, 16) to (800, 1040), centre (408, 528).
xpsfw::PaperInfoPair Letter() { return testing::LetterPaper(); }

// 24-point "ABC" in #FF0010, upright, centred, opaque, no frame, no repeat.
WatermarkSettings Usual() {
  // The enabled flag is left at its default, which has to be on: Construction shows that an
  // element refuses settings that are off.
  WatermarkSettings s;
  s.text.Assign(u"ABC");
  s.fontName.Assign(u"sans-serif");
  s.fontSizePoint = 24;
  s.colour.Assign(u"#FF0010");
  return s;
}

// Makes elements over fixed runs. The element owns its runs; runs_ only points at those of the
// element made last and must not be used once that element is gone.
class Element : public ::testing::Test {
 protected:
  std::unique_ptr<WatermarkElement> Make(const WatermarkSettings& s, FixedRun run = {},
                                         xpsfw::PaperInfoPair paper = Letter()) {
    auto runs = std::make_unique<FixedTextRuns>(std::move(run));
    // Taken before the move below, after which the local pointer is empty.
    runs_ = runs.get();
    auto e = std::make_unique<WatermarkElement>(u"Watermark", WatermarkParameters(s, paper, 1, &k600), std::move(runs));
    EXPECT_EQ(e->SetFontPartName(u"/ZQfont.ttf"), S_OK);
    // Given without a leading slash; the page markup in Templates shows it as "/ZQdict.xml".
    EXPECT_EQ(e->SetDictionaryPartName(u"ZQdict.xml"), S_OK);
    return e;
  }
  // Runs one of the builders, named by a member pointer. A failure becomes the word "failed",
  // which keeps it apart from a builder that succeeds with empty markup, as BuildFramePath does
  // without a frame.
  static std::string Built(WatermarkElement& e, HRESULT (WatermarkElement::*build)(ComBstr*)) {
    ComBstr markup;
    HRESULT hr = (e.*build)(&markup);
    return SUCCEEDED(hr) ? win::Utf16ToUtf8(markup.Text()) : "failed";
  }

  xpsfw::testing::ComScope com_;
  FixedTextRuns* runs_ = nullptr;
};

void ExpectRect(const xpsfw::RectD& r, double x, double y, double w, double h) {
  EXPECT_NEAR(r.x, x, 1e-9);
  EXPECT_NEAR(r.y, y, 1e-9);
  EXPECT_NEAR(r.width, w, 1e-9);
  EXPECT_NEAR(r.height, h, 1e-9);
}

TEST_F(Element, Construction) {
  auto e = Make(Usual());
  // The style is already there after construction, so the constructor itself adds the run to its
  // text runs.
  EXPECT_EQ(runs_->Style(), 0);
  WatermarkSettings bold = Usual();
  bold.fontStyle = kFontBold;
  auto boldElement = Make(bold);
  // Make has moved runs_ on to the second element's runs.
  EXPECT_EQ(runs_->Style(), 1);

  WatermarkSettings off = Usual();
  off.enabled = 0;
  // The constructor reports refusals by throwing, so the code is taken from the exception.
  auto make = [](const WatermarkSettings& s, std::unique_ptr<TextRuns> runs) {
    return xpsfw::test::ThrownCode([&] {
      WatermarkElement(u"Watermark", WatermarkParameters(s, Letter(), 1, &k600), std::move(runs));
    });
  };
  EXPECT_EQ(make(off, std::make_unique<FixedTextRuns>()), E_INVALIDARG);
  EXPECT_EQ(make(Usual(), nullptr), E_POINTER);
  WatermarkSettings noFont = Usual();
  noFont.fontName.Empty();
  EXPECT_EQ(make(noFont, std::make_unique<FixedTextRuns>()), E_INVALIDARG);  // the run refuses it
  EXPECT_EQ(xpsfw::test::ThrownCode([] { WatermarkElement(u"", WatermarkParameters(Usual(), Letter(), 1, &k600),
                                                          std::make_unique<FixedTextRuns>()); }),
            E_INVALIDARG);
}

// The cell is the box's bounds with 16 units added on every side: 60 x 20 becomes 92 x 52 from
// (-16, -16). In the turned row the box covers 0 to 20 across and -60 to 0 down, which with the
// same margin gives (-16, -76) and 52 x 92.
TEST_F(Element, Geometry) {
  struct Case {
    const char* what;
    std::function<void(WatermarkSettings&, FixedRun&)> change;
    TextBox box;
    xpsfw::RectD cell;
    PointD glyphs;
  } cases[] = {
      // Extent 60 x 20, 15 above the descent.
      {"plain", [](auto&, auto&) {}, {0, 0, 60, 20, 0}, {-16, -16, 92, 52}, {0, 15}},
      {"offset of the measurement",
       [](auto&, FixedRun& r) {
         // The above-descent offset is added to the origin (0, 15): 0 + 3 and 15 - 2 give (3, 13).
         r.offsetAbove[0] = 3;
         r.offsetAbove[1] = -2;
         r.offset[0] = 99;  // the full-height offset is not used
       },
       {0, 0, 60, 20, 0}, {-16, -16, 92, 52}, {3, 13}},
      // 25 points: stroke 4, box 1.5 x (extent + 2) starting at -1.5.
      {"square frame",
       [](WatermarkSettings& s, auto&) {
         // The box is 1.5 x 62 = 93 by 1.5 x 22 = 33. The text is centred in a frame of 90 x 30,
         // so its origin is (90 - 60) / 2 = 15 across and (30 - 20) / 2 + 15 = 20 down.
         s.frame = kFrameSquare;
         s.fontSizePoint = 25;
       },
       {-1.5, -1.5, 93, 33, 0}, {-17.5, -17.5, 125, 65}, {15, 20}},
      // Higher than wide: the box is square, the text centred in it.
      {"tall text in a circle",
       [](WatermarkSettings& s, FixedRun& r) {
         // The greater extent sets both sides: 1.5 x 62 = 93. The origin is (90 - 20) / 2 = 35
         // across and (90 - 60) / 2 + 45 = 60 down.
         s.frame = kFrameCircle;
         s.fontSizePoint = 25;
         r.extent[0] = r.extentAbove[0] = 20;
         r.extent[1] = 60;
         r.extentAbove[1] = 45;
       },
       {-1.5, -1.5, 93, 93, 0}, {-17.5, -17.5, 125, 125}, {35, 60}},
      // Turned by -90 degrees: (x, y) goes to (y, -x).
      {"angle 90", [](WatermarkSettings& s, auto&) { s.angle = 90; }, {0, 0, 60, 20, -90}, {-16, -76, 52, 92}, {0, 15}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WatermarkSettings s = Usual();
    FixedRun run;
    c.change(s, run);
    auto e = Make(s, run);
    TextBox box{};
    xpsfw::RectD cell{};
    PointD glyphs{};
    ASSERT_EQ(e->GetTextBox(&box), S_OK);
    ASSERT_EQ(e->GetCellBounds(&cell), S_OK);
    ASSERT_EQ(e->GetGlyphOrigin(&glyphs), S_OK);
    ExpectRect({box.x0, box.y0, box.width, box.height}, c.box.x0, c.box.y0, c.box.width, c.box.height);
    // Compared exactly: the angle is only negated, not computed from the measurements.
    EXPECT_EQ(box.angle, c.box.angle);
    ExpectRect(cell, c.cell.x, c.cell.y, c.cell.width, c.cell.height);
    EXPECT_NEAR(glyphs.x, c.glyphs.x, 1e-9);
    EXPECT_NEAR(glyphs.y, c.glyphs.y, 1e-9);
  }
}

TEST_F(Element, BrushAreaAndTiles) {
  // Once: the 92 x 52 cell centred on the origin.
  auto once = Make(Usual());
  BrushArea area{};
  TileCounts tiles{};
  ASSERT_EQ(once->GetBrushArea(&area), S_OK);
  ExpectRect(area.viewbox, -16, -16, 92, 52);
  // The page centre less half the cell, 92 / 2 and 52 / 2. The viewport has the viewbox's size, so
  // the text is not scaled.
  EXPECT_NEAR(area.viewport.x, 408 - 46, 1e-9);
  EXPECT_NEAR(area.viewport.y, 528 - 26, 1e-9);
  ASSERT_EQ(once->GetTileCounts(&tiles), S_OK);
  EXPECT_EQ(tiles.columns, 1);
  EXPECT_EQ(tiles.rows, 1);

  // Tiled: a 100 x 50 cell (extent 68 x 18) on the 816 x 1056 page, 10 percent up. The phase is
  // fmod(408 + 150, 100) - 100 = -42 across and fmod(528 + 75 - 5, 50) - 50 = -2 down, so
  // ceil(858 / 100) = 9 columns and ceil(1058 / 50) = 22 rows.
  WatermarkSettings s = Usual();
  s.repeat = 1;
  // The 10 percent count against the cell's height, not the page's: 5 of 50 units.
  s.positionY = 10;
  FixedRun run;
  run.extent[0] = run.extentAbove[0] = 68;
  run.extent[1] = 18;
  auto tiled = Make(s, run);
  ASSERT_EQ(tiled->GetBrushArea(&area), S_OK);
  // The viewbox starts at the cell's corner less the phase, (26, -14), and is as large as the
  // page. One brush tile then covers the page, and the repeats are drawn inside the visual.
  ExpectRect(area.viewbox, -16 + 42, -16 + 2, 816, 1056);
  EXPECT_EQ(area.viewport.x, 0);
  EXPECT_EQ(area.viewport.y, 0);
  ASSERT_EQ(tiled->GetTileCounts(&tiles), S_OK);
  EXPECT_EQ(tiles.columns, 9);
  EXPECT_EQ(tiles.rows, 22);
}

// Runs three calls on each element, since they have different limits. A single watermark counts as
// one tile even on impossible paper, while the page markup needs a usable paper size. The
// dictionary holds the text itself, so it alone fails on a measurement that is not a number or on
// two clusters for three characters.
TEST_F(Element, Limits) {
  struct Case {
    const char* what;
    std::function<void(WatermarkSettings&, FixedRun&, xpsfw::PaperInfoPair&)> change;
    HRESULT tiles, page, dictionary;
  } cases[] = {
      {"huge paper", [](auto&, auto&, auto& p) { p.input.widthDots = 2000000000; }, S_OK, E_FAIL, E_FAIL},
      {"huge paper tiled",
       [](auto& s, auto&, auto& p) {
         // Unlike the row before, the tile count now depends on the paper and fails too.
         s.repeat = 1;
         p.input.heightDots = 2000000000;
       },
       E_FAIL, E_FAIL, E_FAIL},
      {"no paper", [](auto&, auto&, auto& p) { p.input.heightDots = 0; }, S_OK, E_FAIL, E_FAIL},
      // 200 x 200 inches is allowed, but not 208 x 369 tiles of 92 x 52.
      {"too many tiles",
       [](auto& s, auto&, auto& p) {
         // 120000 dots are 200 inches or 19200 units, and 19200 / 92 and 19200 / 52 give the
         // counts above. The page markup still loads because it only refers to the dictionary and
         // holds no tiles.
         s.repeat = 1;
         p.input.widthDots = p.input.heightDots = 120000;
       },
       E_FAIL, S_OK, E_FAIL},
      // 198 tiles are allowed, but not of a text that long.
      {"tiles of a long text",
       [](auto& s, FixedRun& r, auto&) {
         // The extent stays small although the text is long, so the tile count passes by itself.
         // Glyphs and clusters match the 5000 characters, which keeps the cluster check from
         // failing first.
         s.repeat = 1;
         std::u16string text(5000, u'A');
         s.text.Assign(text.c_str());
         r.glyphs.assign(5000, 36);
         r.clusters.assign(5000, ClusterEntry{1, 1});
         r.extent[0] = 68;
         r.extent[1] = 18;
       },
       S_OK, S_OK, E_FAIL},
      {"a measurement that is not finite", [](auto&, FixedRun& r, auto&) { r.extent[0] = std::nan(""); }, S_OK, S_OK,
       E_FAIL},
      {"a cluster map that does not add up", [](auto&, FixedRun& r, auto&) { r.clusters.pop_back(); }, S_OK, S_OK,
       E_INVALIDARG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WatermarkSettings s = Usual();
    FixedRun run;
    xpsfw::PaperInfoPair paper = Letter();
    c.change(s, run, paper);
    auto e = Make(s, run, paper);
    TileCounts tiles{};
    // All three calls use the same element, so a failure in one must not change the result of the
    // next.
    EXPECT_EQ(e->GetTileCounts(&tiles), c.tiles);
    EXPECT_EQ(e->LoadPageMarkup(), c.page);
    EXPECT_EQ(e->LoadDictionaryMarkup(), c.dictionary);
  }
}

// The Glyphs element of the usual run: at (0, 15), 24 points = 32 units, indices 10, 20, 30.
const std::string kUsualGlyphs =
    "<Glyphs Fill=\"#FF0010\" FontUri=\"/ZQfont.ttf\" "
    "RenderTransform=\"1.000000,0.000000,0.000000,1.000000,0.000000,15.000000\" FontRenderingEmSize=\"32\" "
    "OriginX=\"0.000000\" OriginY=\"0.000000\" IsSideways=\"false\"  Indices=\"10;20;30\" UnicodeString=\"ABC\" />";

// Each builder's output is nested in the next: glyphs in the visual, the visual in the brush, the
// brush in the dictionary. The strings are compared whole, so spaces and the six decimals count as
// well.
TEST_F(Element, Templates) {
  auto e = Make(Usual());
  EXPECT_EQ(Built(*e, &WatermarkElement::BuildGlyphs), kUsualGlyphs);
  EXPECT_EQ(Built(*e, &WatermarkElement::BuildFramePath), "");
  const std::string visual = "<Canvas Opacity=\"1.000000\" >" + kUsualGlyphs + "</Canvas>";
  EXPECT_EQ(Built(*e, &WatermarkElement::BuildVisual), visual);
  // The key has to be the one the page's StaticResource names below, as nothing else ties the
  // page's fill to this brush.
  const std::string brush =
      "<VisualBrush x:Key=\"ZQdmWatermarkKey\" TileMode=\"None\" "
      "Viewbox=\"-16.000000,-16.000000,92.000000,52.000000\" ViewboxUnits=\"Absolute\" "
      "Viewport=\"362.000000,502.000000,92.000000,52.000000\" ViewportUnits=\"Absolute\">"
      "<VisualBrush.Visual>" + visual + "</VisualBrush.Visual></VisualBrush>";
  EXPECT_EQ(Built(*e, &WatermarkElement::BuildBrush), brush);
  EXPECT_EQ(Built(*e, &WatermarkElement::BuildDictionaryMarkup),
            "<ResourceDictionary xmlns=\"http://schemas.microsoft.com/xps/2005/06\" "
            "xmlns:x=\"http://schemas.microsoft.com/xps/2005/06/resourcedictionary-key\">" + brush +
                "</ResourceDictionary>");
  // The path covers the whole Letter page of 816 x 1056 units; the viewport in the brush, not this
  // path, places the text.
  EXPECT_EQ(Built(*e, &WatermarkElement::BuildPageMarkup),
            "<Canvas><Canvas.Resources><ResourceDictionary Source=\"/ZQdict.xml\"/></Canvas.Resources>"
            "<Path Data=\"M 0,0 L 0,1056.000000 816.000000,1056.000000 816.000000,0 z\" "
            "Fill=\"{StaticResource ZQdmWatermarkKey}\"/></Canvas>");

  // A simulated style writes the parameters' style code; an unsimulated one nothing.
  WatermarkSettings italic = Usual();
  italic.fontStyle = kFontItalic;
  FixedRun simulated;
  simulated.simulated = 1;
  // The style has to be both asked for and simulated. The element below has the same italic
  // setting with a run that is not simulated, and its attribute must be absent.
  EXPECT_NE(Built(*Make(italic, simulated), &WatermarkElement::BuildGlyphs).find("StyleSimulations=\"ItalicSimulation\""),
            std::string::npos);
  EXPECT_EQ(Built(*Make(italic), &WatermarkElement::BuildGlyphs).find("StyleSimulations"), std::string::npos);
}

TEST_F(Element, FrameTemplates) {
  WatermarkSettings square = Usual();
  square.frame = kFrameSquare;
  square.fontSizePoint = 25;
  // The points are 1.5 times the extent of 60 x 20, so 90 x 30, starting at the origin. The text
  // box in Geometry is larger, as it takes in more than the path's own corners.
  EXPECT_EQ(Built(*Make(square), &WatermarkElement::BuildFramePath),
            "<Path Stroke=\"#FF0010\" StrokeThickness=\"4.000000\" StrokeLineJoin=\"Round\"><Path.Data><PathGeometry>"
            "<PathFigure StartPoint=\"0.000000,0.000000\" IsClosed=\"true\"><PolyLineSegment "
            "Points=\"90.000000,0.000000 90.000000,30.000000 0.000000,30.000000\" /></PathFigure></PathGeometry>"
            "</Path.Data></Path>");

  WatermarkSettings circle = square;
  circle.frame = kFrameCircle;
  FixedRun tall;
  // The extent above the descent is left alone, since the frame depends on the full extent only.
  tall.extent[0] = 20;
  tall.extent[1] = 60;
  const std::string arc =
      "Size=\"45.000000,45.000000\" RotationAngle=\"0\" IsLargeArc=\"true\" SweepDirection=\"Clockwise\"/>";
  // Two half circles, from (0, 45) to (90, 45) and back, because one arc that ends at its own
  // start draws nothing. The radius 45 is half of 1.5 x 60.
  EXPECT_EQ(Built(*Make(circle, tall), &WatermarkElement::BuildFramePath),
            "<Path Stroke=\"#FF0010\" StrokeThickness=\"4.000000\"><Path.Data><PathGeometry>"
            "<PathFigure StartPoint=\"0.000000,45.000000\" IsClosed=\"true\">"
            "<ArcSegment Point=\"90.000000,45.000000\" " + arc + "<ArcSegment Point=\"0.000000,45.000000\" " + arc +
                "</PathFigure></PathGeometry></Path.Data></Path>");
}

TEST_F(Element, TiledVisual) {
  // A 100 x 50 cell at 30 percent transparency, 9 x 22 tiles, each shifted by whole cells.
  WatermarkSettings s = Usual();
  s.repeat = 1;
  s.positionY = 10;
  s.transparentPercent = 30;
  FixedRun run;
  run.extent[0] = run.extentAbove[0] = 68;
  run.extent[1] = 18;
  auto e = Make(s, run);
  // Taken from the element itself: Templates checks this text, so only the tiling around it is
  // under test here.
  const std::string glyphs = Built(*e, &WatermarkElement::BuildGlyphs);
  // 1 - 30 / 100. The opacity stands once, on the outer canvas, and not on each tile.
  std::string expected = "<Canvas Opacity=\"0.700000\">";
  // Row by row, with the columns inside: the order is part of the compared text. The last tile,
  // column 8 of row 21, is shifted by 800 and 1050.
  for (int row = 0; row < 22; ++row)
    for (int column = 0; column < 9; ++column) {
      // The first tile needs no shift and gets no transform, but the space after "<Canvas" stays.
      std::string transform =
          row == 0 && column == 0
              ? ""
              : "RenderTransform=\"1.000000,0.000000,0.000000,1.000000," + std::to_string(column * 100) + ".000000," +
                    std::to_string(row * 50) + ".000000\"";
      expected += "<Canvas " + transform + ">" + glyphs + "</Canvas>";
    }
  expected += "</Canvas>";
  EXPECT_EQ(Built(*e, &WatermarkElement::BuildVisual), expected);
}

TEST_F(Element, LoadedMarkup) {
  auto e = Make(Usual());
  ComBstr markup;
  // Nothing is loaded yet. A null output is still reported as E_POINTER in this state.
  EXPECT_EQ(e->GetMarkup(markup.Put()), E_PENDING);
  EXPECT_EQ(e->GetMarkup(nullptr), E_POINTER);
  ASSERT_EQ(e->LoadPageMarkup(), S_OK);
  ASSERT_EQ(e->GetMarkup(markup.Put()), S_OK);
  std::string page = win::Utf16ToUtf8(markup.Text());
  // A search backwards from position 0 can only match at the start, so this tests the prefix.
  EXPECT_EQ(page.rfind("<Canvas>", 0), 0u) << page;
  EXPECT_NE(page.find("Fill=\"{StaticResource ZQdmWatermarkKey}\""), std::string::npos) << page;
  // The element keeps one markup at a time: this load replaces the page's, and GetMarkup then
  // returns the dictionary.
  ASSERT_EQ(e->LoadDictionaryMarkup(), S_OK);
  ASSERT_EQ(e->GetMarkup(markup.Put()), S_OK);
  std::string dictionary = win::Utf16ToUtf8(markup.Text());
  EXPECT_EQ(dictionary.rfind("<ResourceDictionary", 0), 0u) << dictionary;
  EXPECT_NE(dictionary.find("x:Key=\"ZQdmWatermarkKey\""), std::string::npos) << dictionary;

  // A load that fails leaves no markup behind, not the markup loaded before.
  runs_->measureResult = E_UNEXPECTED;
  // The same load succeeded above, so the text is measured again for each load and not remembered
  // from the first.
  EXPECT_EQ(e->LoadDictionaryMarkup(), E_UNEXPECTED);
  EXPECT_EQ(e->GetMarkup(markup.Put()), E_PENDING);

  // Starts at neither 0 nor 1, so the 0 below must have been written by the call.
  LONG firstPageOnly = -1;
  EXPECT_EQ(e->GetFirstPageOnly(&firstPageOnly), S_OK);
  EXPECT_EQ(firstPageOnly, 0);
  EXPECT_EQ(e->GetFirstPageOnly(nullptr), E_POINTER);
}

TEST_F(Element, DictionaryResource) {
  auto e = Make(Usual());
  DictionaryResource* d = e->Dictionary();
  ComBstr name;
  ASSERT_EQ(d->GetPartName(name.Put()), S_OK);
  std::string part = win::Utf16ToUtf8(name.Text());
  EXPECT_EQ(part.rfind("ZQWatermark_RD_", 0), 0u) << part;
  EXPECT_EQ(part.substr(part.size() - 4), ".xml");
  // The part name is there from the start, but the cache name has to be set first. An empty one is
  // refused.
  EXPECT_EQ(d->GetCacheName(name.Put()), E_PENDING);
  EXPECT_EQ(d->SetCacheName(u""), E_INVALIDARG);
  ASSERT_EQ(d->SetCacheName(u"key_sans-serif_0"), S_OK);
  ASSERT_EQ(d->GetCacheName(name.Put()), S_OK);
  EXPECT_TRUE(name.Equals(u"key_sans-serif_0"));

  // The dictionary markup in UTF-8 in one write, without declaration.
  xpsfw::test::FakeWriteStream stream;
  // The fake serves as the part and as the stream; only the missing stream is refused here.
  EXPECT_EQ(d->WriteContent(&stream, nullptr), E_POINTER);
  ASSERT_EQ(d->WriteContent(&stream, &stream), S_OK);
  ASSERT_EQ(stream.writes.size(), 1u);
  ComBstr markup;
  // No load was called in this test: WriteContent loaded the dictionary markup into the element,
  // and it is still there afterwards.
  ASSERT_EQ(e->GetMarkup(markup.Put()), S_OK);
  EXPECT_EQ(stream.data, win::Utf16ToUtf8(markup.Text()));
  // The root element comes first, so neither a byte order mark nor an XML declaration precedes it.
  EXPECT_EQ(stream.data.rfind("<ResourceDictionary", 0), 0u);

  xpsfw::test::FakeWriteStream shortStream;
  // The stream reports one byte less than it was given, and a part written only partly has to
  // count as a failure.
  shortStream.shortBy = 1;
  EXPECT_EQ(d->WriteContent(&shortStream, &shortStream), E_FAIL);

  // A dictionary that cannot be built writes nothing.
  xpsfw::PaperInfoPair none = Letter();
  none.input.widthDots = 0;
  auto broken = Make(Usual(), {}, none);
  xpsfw::test::FakeWriteStream untouched;
  EXPECT_EQ(broken->Dictionary()->WriteContent(&untouched, &untouched), E_FAIL);
  // The markup is built before the stream is touched, so a failure leaves no half-written part.
  EXPECT_TRUE(untouched.writes.empty());
}

}  // namespace
}  // namespace xpswmk
