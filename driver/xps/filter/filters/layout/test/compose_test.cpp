// The composers: exact markup pieces, the rewriting handlers, N-up grids, orders, placement and
// borders, the sheet tickets, and the placement of a page on its paper.
#include "blank_page_composer.h"
#include "booklet_sheet_composer.h"
#include "border_path_builder.h"
#include "compose_fakes.h"
#include "nup_composer.h"
#include "nup_grid.h"
#include "page_composer.h"
#include "page_content_handlers.h"
#include "page_placement.h"
#include "poster_sheet_composer.h"

#include "core/number_text.h"
#include "parts/load_xml_dom.h"
#include "ticket/test/ticket_writer.h"

#include <gtest/gtest.h>
#include <win/msxml_sax.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace xpslayout {
namespace {

using testing::FakeConsumer;
using testing::FakePage;

// Relative references in the page resolve against this name: ../Resources/f.ttf becomes
// /Documents/1/Resources/f.ttf.
constexpr char16_t kPageUri[] = u"/Documents/1/Pages/1.fpage";
// Being an array, it gives its length as sizeof kXml - 1, without the terminating zero; the tests
// cut the declaration off with that.
constexpr char kXml[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
constexpr char kPlainPage[] =
    R"(<FixedPage Width="816" Height="1056" xmlns="http://schemas.microsoft.com/xps/2005/06" xml:lang="en">)"
    R"(<Path Data="M 0,0 L 10,0 L 10,10 z" Fill="#FF0000"/></FixedPage>)";

std::string Narrow(const char16_t* text) { return win::Utf16ToUtf8(text ? text : u""); }

// The text begins with the bracket that closes the tag before it and leaves the canvas's own tag
// open, so that attributes can still follow.
std::string Canvas(SheetComposer* c, int clip) {
  xpsfw::ComBstr text;
  EXPECT_EQ(c->BeginPageCanvas(text.Put(), clip), S_OK);
  return Narrow(text.Text());
}

// Gives the transform as text in the order m11, m12, m21, m22, dx, dy, with six decimals, so that
// a whole matrix can be compared in one expectation.
std::string Elements(SheetComposer* c) {
  xpsfw::Matrix2D m;
  c->GetTransform(&m);
  double e[6];
  m.GetElements(e);
  std::string out;
  for (double v : e) out += (out.empty() ? "" : ",") + Narrow(xpsfw::NumberText(v).Text());
  return out;
}

// Carries a point of the page through the composer's current transform to where it lands on the
// sheet.
PointD Map(SheetComposer* c, PointD p) {
  xpsfw::Matrix2D m;
  c->GetTransform(&m);
  double pt[2] = {p.x, p.y};
  m.TransformPoints(pt, 1, 1);
  return {pt[0], pt[1]};
}

// Copies nothing and notes the source page of each call, so the size of the list is the number of
// copies asked for. The pointers are borrowed.
class RecordingCopier final : public ResourceCopier {
 public:
  HRESULT CopyPageResources(IFixedPage* source, IFixedPage*) override {
    sources.push_back(source);
    return S_OK;
  }
  std::vector<IFixedPage*> sources;
};

// A page composer over a fake page of the size and content rectangle.
struct PageFixture {
  PageFixture(double w, double h, Rect content, std::string markup = kPlainPage, std::string ticket = {})
      : page(testing::NewPage(kPageUri, std::move(markup), std::move(ticket))) {
    const double size[2] = {w, h};
    composer = std::make_unique<PageComposer>(size, &content, page.Get());
  }
  // Declared before the composer, which gets it as a raw pointer, so that the page is destroyed
  // after the composer.
  win::ComPtr<FakePage> page;
  std::unique_ptr<PageComposer> composer;
};

TEST(SheetComposer, CanvasPieces) {
  // The rectangle is given as x, y, width and height, while the clip is written as corners: 16 +
  // 784 = 800 and 16 + 1024 = 1040.
  PageFixture f(816, 1056, {16, 16, 784, 1024});
  EXPECT_EQ(Canvas(f.composer.get(), 0),
            "><Canvas Clip=\"M 16.000000,16.000000 L 800.000000,16.000000 L 800.000000,1040.000000 L "
            "16.000000,1040.000000 z\"");
  // A clip that shares nothing with the content collapses to a point at its own corner. It still
  // gives a well-formed path, with no negative width, and hides the whole page.
  const Rect away{2000, 2000, 10, 10};
  EXPECT_EQ(f.composer->ClipTo(&away), S_OK);
  EXPECT_EQ(Canvas(f.composer.get(), 0),
            "><Canvas Clip=\"M 2000.000000,2000.000000 L 2000.000000,2000.000000 L 2000.000000,2000.000000 L "
            "2000.000000,2000.000000 z\"");
  xpsfw::ComBstr box;
  // The content box keeps the full content rectangle, although the clip set above has shrunk the
  // canvas to nothing.
  EXPECT_EQ(f.composer->FormatContentBox(box.Put()), S_OK);
  EXPECT_EQ(Narrow(box.Text()), "16.000000,16.000000,784.000000,1024.000000");
}

TEST(SheetComposer, Rotate90TurnsIntoTheExchangedArea) {
  PageFixture f(816, 1056, {10, 20, 700, 900});
  ASSERT_EQ(f.composer->Rotate90(0), S_OK);
  // The turn takes (x, y) to (1056 - y, x), so the origin lands at (1056, 0) and the far corner
  // (816, 1056) at (0, 816).
  PointD origin = Map(f.composer.get(), {0, 0}), far = Map(f.composer.get(), {816, 1056});
  EXPECT_NEAR(origin.x, 1056, 1e-9);
  EXPECT_NEAR(origin.y, 0, 1e-9);
  EXPECT_NEAR(far.x, 0, 1e-9);
  EXPECT_NEAR(far.y, 816, 1e-9);
  double w, h;
  Rect r;
  f.composer->GetSheetSize(&w, &h);
  f.composer->GetContentRect(&r);
  EXPECT_EQ(w, 1056);
  EXPECT_EQ(h, 816);
  // The content rectangle has its axes exchanged and is not mapped through the turn: {10, 20, 700,
  // 900} becomes {20, 10, 900, 700}, whereas mapping it would put x at 1056 - 920 = 136.
  EXPECT_EQ(r.x, 20);
  EXPECT_EQ(r.y, 10);
  EXPECT_EQ(r.width, 900);
  EXPECT_EQ(r.height, 700);
  // 270 degrees puts the page's origin at the bottom left.
  PageFixture g(816, 1056, {0, 0, 816, 1056});
  ASSERT_EQ(g.composer->Rotate90(1), S_OK);
  // The other direction takes (x, y) to (y, 816 - x).
  origin = Map(g.composer.get(), {0, 0});
  EXPECT_NEAR(origin.x, 0, 1e-9);
  EXPECT_NEAR(origin.y, 816, 1e-9);
}

// Handlers.

std::string InPlace(const std::string& markup, std::string* error = nullptr) {
  // Declared first so that it is destroyed last, after the fixture and the consumer.
  xpsfw::testing::ComScope com;
  PageFixture f(816, 1056, {0, 0, 816, 1056}, markup);
  FakeConsumer consumer;
  HRESULT hr = f.composer->EmitSheet(&consumer);
  if (FAILED(hr)) return "FAILED";
  EXPECT_EQ(consumer.sent.size(), 1u);
  // A sheet of a single page is rewritten into the source page itself, so the result is in that
  // page's write stream and the consumer is asked for no new page.
  std::string out = f.page->written.data;
  // The declaration is checked here once and cut off, so that the expected texts can start at the
  // root element.
  EXPECT_EQ(out.compare(0, sizeof kXml - 1, kXml), 0);
  return out.substr(sizeof kXml - 1);
}

// Runs the embedding handler alone on the page's markup, without a consumer or a sheet round it.
// The result is therefore only the fragment that a larger sheet takes in, with neither declaration
// nor root element.
std::string Embedded(const std::string& markup) {
  xpsfw::testing::ComScope com;
  PageFixture f(816, 1056, {0, 0, 816, 1056}, markup);
  xpsfw::test::FakeWriteStream out;
  win::ComPtr<IPrintReadStream> input;
  f.page->GetStream(input.Put());
  win::ComPtr<ISAXContentHandler> handler;
  handler.Attach(xpsfw::NewComObject<PageEmbedHandler>(&out, f.composer.get()));
  if (FAILED(xpsfw::ParseMarkup(input.Get(), handler.Get()))) return "FAILED";
  return out.data;
}

// The clip of a content rectangle that covers the whole 816 by 1056 page, as both handler helpers
// set it up.
constexpr char kClip[] = " Clip=\"M 0.000000,0.000000 L 816.000000,0.000000 L 816.000000,1056.000000 L 0.000000,1056.000000 z\"";

// Width, Height and ContentBox come from the composer whatever the source says: a page of 100 by
// 200 comes out as 816 by 1056, and a missing ContentBox is added. Other attributes of the root
// pass through, and the page's content moves into one clipped canvas.
TEST(PageHandlers, InPlace) {
  const std::string clip = kClip;
  struct {
    const char* what;
    const char* in;
    std::string out;
  } cases[] = {
      {"sizes from the composer, a separate end tag self-closes",
       R"(<FixedPage Width="100" Height="200" ContentBox="1,2,3,4" BleedBox="0,0,5,5" xmlns="urn:x"><Path Data="M 0,0"></Path></FixedPage>)",
       "<FixedPage Width=\"816.000000\" Height=\"1056.000000\" ContentBox=\"0.000000,0.000000,816.000000,1056.000000\" "
       "BleedBox=\"0,0,5,5\" xmlns=\"urn:x\"><Canvas" + clip + "><Path Data=\"M 0,0\"/></Canvas>\n</FixedPage>"},
      {"an empty page closes the canvas",
       R"(<FixedPage Width="100" Height="200"/>)",
       "<FixedPage Width=\"816.000000\" Height=\"1056.000000\" ContentBox=\"0.000000,0.000000,816.000000,1056.000000\">"
       "<Canvas" + clip + "></Canvas>\n</FixedPage>"},
      {"resources renamed, character data and comments dropped, UnicodeString escaped",
       "<FixedPage Width=\"1\" Height=\"1\"><FixedPage.Resources><ResourceDictionary/></FixedPage.Resources>"
       "text<!-- note --><Glyphs UnicodeString=\"a&amp;b&lt;\" FontUri=\"f.ttf\"/></FixedPage>",
       "<FixedPage Width=\"816.000000\" Height=\"1056.000000\" ContentBox=\"0.000000,0.000000,816.000000,1056.000000\">"
       "<Canvas" + clip + "><Canvas.Resources><ResourceDictionary/></Canvas.Resources>"
       "<Glyphs UnicodeString=\"a&amp;b&lt;\" FontUri=\"f.ttf\"/></Canvas>\n</FixedPage>"},
      {"decoded values are escaped again",
       R"(<FixedPage Width="1" Height="1"><Canvas FixedPage.NavigateUri="http://x.invalid/?a=1&amp;b=&quot;2&quot;" AutomationProperties.Name="a &lt; b"/></FixedPage>)",
       "<FixedPage Width=\"816.000000\" Height=\"1056.000000\" ContentBox=\"0.000000,0.000000,816.000000,1056.000000\">"
       "<Canvas" + clip + "><Canvas FixedPage.NavigateUri=\"http://x.invalid/?a=1&amp;b=&quot;2&quot;\" "
       "AutomationProperties.Name=\"a &lt; b\"/></Canvas>\n</FixedPage>"},
      {"a root that is no page", R"(<Canvas/>)", "FAILED"},
  };
  // A case whose markup is refused compares equal to the word FAILED, so refusals and results
  // share one table.
  for (const auto& c : cases) EXPECT_EQ(InPlace(c.in), c.out) << c.what;
}

// An embedded page ends up in a sheet with another name, so each relative reference must be made
// absolute against the page's own name. Fragments such as #frag, full addresses, colours and
// resource lookups in braces have to stay as they are.
TEST(PageHandlers, Embedded) {
  const std::string clip = kClip;
  struct {
    const char* what;
    const char* in;
    std::string out;
  } cases[] = {
      {"prefixed declarations and markup compatibility move to the canvas, the default one does not",
       R"(<FixedPage Width="816" Height="1056" xmlns="http://schemas.microsoft.com/xps/2005/06" xmlns:x="urn:k" )"
       R"(xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" mc:Ignorable="x" xml:lang="en">)"
       R"(<Path x:Key="k" Data="M 0,0"></Path></FixedPage>)",
       "><Canvas" + clip + " xmlns:x=\"urn:k\" xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
       "mc:Ignorable=\"x\"><Path x:Key=\"k\" Data=\"M 0,0\"/></Canvas"},
      {"an empty page", R"(<FixedPage Width="1" Height="1"/>)", "><Canvas" + clip + "></Canvas"},
      {"relative references become absolute",
       R"(<FixedPage><Canvas.Resources><ResourceDictionary Source="../Resources/r.dict"/></Canvas.Resources>)"
       R"(<Glyphs FontUri="../Resources/f.ttf" UnicodeString="a&amp;b"/>)"
       R"(<Path Fill="ContextColor ../p.icc 1,0,0,0" Stroke="#FF0000"><Path.Fill><ImageBrush ImageSource="{ColorConvertedBitmap i.png /p.icc}"/></Path.Fill></Path>)"
       R"(<Path><Path.Fill><ImageBrush ImageSource="./i.png"/></Path.Fill></Path>)"
       R"(<Canvas FixedPage.NavigateUri="2.fpage#x"/><Canvas FixedPage.NavigateUri="#frag"/>)"
       R"(<Canvas FixedPage.NavigateUri="http://x.invalid/a"/><Path Fill="{StaticResource b}"/></FixedPage>)",
       "><Canvas" + clip + "><Canvas.Resources><ResourceDictionary Source=\"/Documents/1/Resources/r.dict\"/></Canvas.Resources>"
       "<Glyphs FontUri=\"/Documents/1/Resources/f.ttf\" UnicodeString=\"a&amp;b\"/>"
       "<Path Fill=\"ContextColor /Documents/1/p.icc 1,0,0,0\" Stroke=\"#FF0000\"><Path.Fill><ImageBrush "
       "ImageSource=\"{ColorConvertedBitmap /Documents/1/Pages/i.png /p.icc}\"/></Path.Fill></Path>"
       "<Path><Path.Fill><ImageBrush ImageSource=\"/Documents/1/Pages/i.png\"/></Path.Fill></Path>"
       "<Canvas FixedPage.NavigateUri=\"/Documents/1/Pages/2.fpage#x\"/><Canvas FixedPage.NavigateUri=\"#frag\"/>"
       "<Canvas FixedPage.NavigateUri=\"http://x.invalid/a\"/><Path Fill=\"{StaticResource b}\"/></Canvas"},
      {"malformed halfway", R"(<FixedPage><Path></FixedPage>)", "FAILED"},
  };
  for (const auto& c : cases) EXPECT_EQ(Embedded(c.in), c.out) << c.what;
}

// Values that would break the markup if written as the reader delivers them: the rewritten
// page must be well-formed for an outside parser.
TEST(PageHandlers, EscapedOutputIsWellFormed) {
  // The reader delivers these values decoded, so the name attribute reaches the handler as a bare
  // less-than sign, quotation mark, apostrophe and ampersand. Written like that, it would end the
  // attribute early or break the markup.
  const std::string page =
      R"(<FixedPage Width="816" Height="1056" xmlns="http://schemas.microsoft.com/xps/2005/06">)"
      R"(<Canvas FixedPage.NavigateUri="http://x.invalid/?a=1&amp;b=2" AutomationProperties.Name="&lt;&quot;&apos;&amp;">)"
      R"(<Glyphs UnicodeString="&lt;&amp;&quot;" FontUri="f.ttf" OriginX="1" OriginY="1" FontRenderingEmSize="1"/></Canvas></FixedPage>)";
  for (int embedded = 0; embedded < 2; ++embedded) {
    // The embedded fragment starts by closing the tag before it and ends without its last bracket.
    // The wrapper therefore leaves its root tag open and supplies that bracket after the fragment.
    std::string out = embedded ? "<FixedPage xmlns=\"http://schemas.microsoft.com/xps/2005/06\" Width=\"1\" Height=\"1\"" +
                                     Embedded(page) + "></FixedPage>"
                               : std::string(kXml) + InPlace(page);
    const std::string path = ::testing::TempDir() + "escaped.xml";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the command reads it.
    std::ofstream(path) << out;
    std::string command = "xmllint --noout " + path;
    // The test needs xmllint on the search path; a command that cannot be found also gives a
    // non-zero result and fails here.
    ASSERT_EQ(std::system(command.c_str()), 0) << "xmllint (Debian package libxml2-utils) refused: " << out;
  }
}

// Grids and orders.

NupSettings Nup(LONG type, LONG order, LONG border = 0, LONG borderType = 0) {
  // The settings must be enabled, because the grid functions give 0 for settings that are off.
  NupSettings n;
  n.enabled = 1;
  n.type = type;
  n.orderType = order;
  n.border = border;
  n.borderType = borderType;
  return n;
}

TEST(NupGrid, OrderTables) {
  struct {
    LONG type, order, grid;
    // Each entry belongs to a cell, counted row by row from the upper left, and holds the number
    // of the page shown there. {3, 1, 4, 2} puts page 1 in the upper right cell, page 2 below it,
    // and pages 3 and 4 down the left column.
    std::vector<int> table;
  } cases[] = {
      {kNup2in1, kOrderLeftToRight, kPortrait, {1, 2}},
      {kNup2in1, kOrderRightToLeft, kPortrait, {2, 1}},
      {kNup2in1, kOrderTopToBottom, kLandscape, {1, 2}},
      {kNup2in1, kOrderBottomToTop, kLandscape, {2, 1}},
      {kNup4in1, kOrderUpperLeftRows, kPortrait, {1, 2, 3, 4}},
      {kNup4in1, kOrderUpperLeftColumns, kPortrait, {1, 3, 2, 4}},
      {kNup4in1, kOrderUpperRightRows, kPortrait, {2, 1, 4, 3}},
      {kNup4in1, kOrderUpperRightColumns, kPortrait, {3, 1, 4, 2}},
      {kNup6in1, kOrderUpperLeftColumns, kPortrait, {1, 3, 5, 2, 4, 6}},
      {kNup6in1, kOrderUpperLeftRows, kLandscape, {1, 2, 3, 4, 5, 6}},
      {kNup6in1, kOrderUpperRightColumns, kLandscape, {4, 1, 5, 2, 6, 3}},
      {kNup9in1, kOrderUpperRightRows, kPortrait, {3, 2, 1, 6, 5, 4, 9, 8, 7}},
      {kNup16in1, kOrderUpperLeftColumns, kPortrait, {1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16}},
      // orders the grid cannot show give short tables
      {kNup4in1, kOrderBottomToTop, kPortrait, {}},
      {kNup4in1, 8, kPortrait, {}},
  };
  for (const auto& c : cases) {
    NupSettings n = Nup(c.type, c.order);
    EXPECT_EQ(BuildOrderTable(n, GridColumns(n, c.grid), GridRows(n, c.grid)), c.table) << c.type << " " << c.order;
  }
  // Every type, order and grid against the cells a reader visits in that order, numbered as
  // visited: by rows or by columns, from the left or from the right.
  auto walked = [](LONG order, int a, int b) {
    // Works the table out a second way, by walking the cells and numbering them. With two columns,
    // three rows and columns from the right, cells 1, 3 and 5 get pages 1 to 3 and cells 0, 2 and
    // 4 get pages 4 to 6, which gives {4, 1, 5, 2, 6, 3}.
    std::vector<int> table(static_cast<size_t>(a * b));
    const bool byColumns = order == kOrderUpperLeftColumns || order == kOrderUpperRightColumns;
    const bool fromRight =
        order == kOrderRightToLeft || order == kOrderUpperRightRows || order == kOrderUpperRightColumns;
    int k = 0;
    for (int outer = 0; outer < (byColumns ? a : b); ++outer)
      for (int inner = 0; inner < (byColumns ? b : a); ++inner) {
        const int c = byColumns ? outer : inner, r = byColumns ? inner : outer;
        // The cell's index is the column count times the row plus the column; from the right the
        // column is mirrored, so with a = 3 column 0 becomes 2.
        table[static_cast<size_t>(a * r + (fromRight ? a - 1 - c : c))] = ++k;
      }
    return table;
  };
  for (LONG type = kNup2in1; type <= kNup16in1; ++type)
    for (LONG grid : {kPortrait, kLandscape})
      for (LONG order = 0; order <= 8; ++order) {
        NupSettings n = Nup(type, order);
        const int a = GridColumns(n, grid), b = GridRows(n, grid);
        // Order 8 lies beyond the orders in use and must give an empty table, not one of the known
        // walks.
        std::vector<int> want = order == 8 ? std::vector<int>{} : walked(order, a, b);
        // The walk above knows no upward direction, so this order has its expected tables written
        // out. In the single row of the portrait 2in1 grid both cells get number 1.
        if (order == kOrderBottomToTop) {
          // upwards, which only the one column of a landscape 2in1 grid shows
          want = type != kNup2in1 ? std::vector<int>{} : grid == kLandscape ? std::vector<int>{2, 1} : std::vector<int>{1, 1};
        }
        EXPECT_EQ(BuildOrderTable(n, a, b), want) << type << " " << grid << " " << order;
      }
  // Each row holds the columns and rows of the portrait grid, then those of the landscape grid,
  // and is indexed by the layout type. The 6in1 grid has three columns and two rows in portrait,
  // two columns and three rows in landscape.
  const int sizes[][4] = {{2, 1, 1, 2}, {2, 2, 2, 2}, {3, 2, 2, 3}, {3, 3, 3, 3}, {4, 4, 4, 4}};
  for (LONG t = 0; t < 5; ++t) {
    NupSettings n = Nup(t, 0);
    EXPECT_EQ(GridColumns(n, kPortrait), sizes[t][0]);
    EXPECT_EQ(GridRows(n, kPortrait), sizes[t][1]);
    EXPECT_EQ(GridColumns(n, kLandscape), sizes[t][2]);
    EXPECT_EQ(GridRows(n, kLandscape), sizes[t][3]);
  }
  // Posters have no grid of cells and report 0, as do settings that are switched off.
  EXPECT_EQ(GridColumns(Nup(kNupPoster22, 0), kPortrait), 0);
  NupSettings off = Nup(kNup4in1, 0);
  off.enabled = 0;
  EXPECT_EQ(GridRows(off, kPortrait), 0);
}

TEST(NupGrid, AdjustOrder) {
  struct {
    LONG type, grid;
    // The order expected after the call, indexed by the order put in. On a landscape 2in1 grid 0
    // becomes 2 and 1 becomes 3; on the larger grids 0 to 3 all become 4, while 4 to 7 stay.
    // Poster settings are left alone.
    LONG in[8];
  } cases[] = {
      {kNup2in1, kPortrait, {0, 1, 0, 1, 0, 0, 0, 0}},
      {kNup2in1, kLandscape, {2, 3, 2, 3, 2, 2, 2, 2}},
      {kNup4in1, kPortrait, {4, 4, 4, 4, 4, 5, 6, 7}},
      {kNup6in1, kLandscape, {4, 4, 4, 4, 4, 5, 6, 7}},
      {kNup9in1, kPortrait, {4, 4, 4, 4, 4, 5, 6, 7}},
      {kNup16in1, kLandscape, {4, 4, 4, 4, 4, 5, 6, 7}},
      {kNupPoster33, kPortrait, {0, 1, 2, 3, 4, 5, 6, 7}},
  };
  for (const auto& c : cases)
    for (LONG order = 0; order < 8; ++order) {
      NupSettings n = Nup(c.type, order);
      AdjustOrder(&n, c.grid);
      EXPECT_EQ(n.orderType, c.in[order]) << c.type << " " << c.grid << " " << order;
    }
}

// N-up sheets.

LayoutSettings Portrait(LONG type = kNup4in1, LONG order = kOrderLeftToRight) {
  LayoutSettings s;
  s.orientation = kPortrait;
  s.nup = Nup(type, order);
  return s;
}

struct NupFixture {
  // Fills a composer with equal pages on which nothing has been placed yet; a test calls
  // PlacePages or EmitSheet itself. Pages for which no orientation is given stay portrait.
  NupFixture(LONG type, int pages, Rect content = {16, 16, 784, 1024}, LONG order = kOrderLeftToRight,
             double w = 816, double h = 1056, const std::vector<LONG>& orientations = {})
      : settings(Portrait(type, order)), composer(settings.nup, &copier, &resolution) {
    for (int i = 0; i < pages; ++i) {
      sources.push_back(
          testing::NewPage(u"/Documents/1/Pages/" + win::Utf8ToUtf16(std::to_string(i + 1)) + u".fpage", kPlainPage));
      const double size[2] = {w, h};
      auto* page = new PageComposer(size, &content, sources.back().Get());
      // Each page brings its own settings, so a single page can differ in orientation from the
      // job's settings that the composer was built with.
      LayoutSettings own;
      own.CopyFrom(settings);
      if (i < static_cast<int>(orientations.size())) {
        own.orientation = orientations[static_cast<size_t>(i)];
        if (own.orientation == kLandscape) {
          // A landscape page has its size and content rectangle exchanged: 816 by 1056 becomes
          // 1056 by 816. The composer made first has not been handed over yet, so it is deleted
          // here.
          const double turned[2] = {h, w};
          const Rect turnedContent{content.y, content.x, content.height, content.width};
          delete page;
          page = new PageComposer(turned, &turnedContent, sources.back().Get());
        }
      }
      composers.push_back(page);
      // From here on the N-up composer owns the page; the list beside it only lets tests look at
      // the transforms.
      EXPECT_EQ(composer.AddPage(page, &own), S_OK);
    }
  }
  LayoutSettings settings;
  RecordingCopier copier;
  LONG resolution = 0;
  // Takes its settings from the first member and keeps the addresses of the next two, so all three
  // must stay declared before it.
  NupComposer composer;
  std::vector<win::ComPtr<FakePage>> sources;
  std::vector<SheetComposer*> composers;  // owned by the composer
};

TEST(NupComposer, FourOnLetter) {
  NupFixture f(kNup4in1, 4);
  EXPECT_EQ(f.composer.IsFull(), 1);
  // The order given was left to right, which a two by two grid does not know; the composer has
  // changed it to rows from the upper left.
  EXPECT_EQ(f.composer.Nup().orderType, kOrderUpperLeftRows);
  ASSERT_EQ(f.composer.PlacePages(), S_OK);
  // Each cell is 784 / 2 = 392 wide and 1024 / 2 = 512 high. The smaller ratio wins, 392 / 816 =
  // 0.480392, so the page is 507.294 high, and half of the remaining 4.706 moves it down from 16
  // to 18.352941.
  EXPECT_EQ(Elements(f.composers[0]), "0.480392,0.000000,0.000000,0.480392,16.000000,18.352941");
  xpsfw::Matrix2D second;
  f.composers[1]->GetTransform(&second);
  // One cell further to the right: 16 + 392.
  EXPECT_EQ(Narrow(xpsfw::NumberText(second.dx).Text()), "408.000000");
  // A fifth page does not fit; the caller keeps it.
  const double size[2] = {816, 1056};
  const Rect content{16, 16, 784, 1024};
  // This page can live on the stack because the refused call does not take it over; an accepted
  // page would be deleted by the composer.
  PageComposer extra(size, &content, f.sources[0].Get());
  EXPECT_EQ(f.composer.AddPage(&extra, &f.settings), E_FAIL);
}

TEST(NupComposer, SheetMarkupAndResources) {
  xpsfw::testing::ComScope com;
  NupFixture f(kNup2in1, 2);
  FakeConsumer consumer;
  // EmitSheet is called without PlacePages before it, so it has to place the pages itself.
  ASSERT_EQ(f.composer.EmitSheet(&consumer), S_OK);
  ASSERT_EQ(consumer.sent.size(), 1u);
  ASSERT_EQ(consumer.pages.size(), 1u);
  // A search backwards from position 0 can only match at the start, so a result of 0 means that
  // the name has this prefix.
  EXPECT_EQ(Narrow(consumer.names[0].c_str()).rfind("ZQLayout_FP_", 0), 0u);
  const std::string sheet = consumer.pages[0]->written.data;
  // Two portrait pages side by side need a turned sheet, which is why the width is 1056 and the
  // height 816.
  EXPECT_EQ(sheet.rfind(std::string(kXml) + "<FixedPage Width=\"1056.000000\" Height=\"816.000000\" "
                                            "xmlns=\"http://schemas.microsoft.com/xps/2005/06\" xml:lang=\"und\"><Canvas",
                        0),
            0u)
      << sheet;
  EXPECT_NE(sheet.find("</Canvas></Canvas></FixedPage>"), std::string::npos);
  win::ComPtr<IXMLDOMDocument2> dom;
  // Parsing the whole sheet shows that the fragments, each of which leaves brackets open, fit
  // together. The declaration names utf-8 and is left out of the UTF-16 text given here.
  EXPECT_EQ(xpsfw::LoadXmlDomFromText(win::Utf8ToUtf16(sheet.substr(sizeof kXml - 1)).c_str(), dom.Put()), S_OK) << sheet;
  // One copy for each source page, since the new sheet refers to the resources of both.
  EXPECT_EQ(f.copier.sources.size(), 2u);
  // No source ticket and no flags: the sheet has none.
  EXPECT_FALSE(consumer.pages[0]->HasTicket());
  EXPECT_TRUE(consumer.tickets.empty());
}

TEST(NupComposer, UnequalMarginsCentreEachPageInItsCell) {
  // Margins 10 left and right, 30 top and bottom; the 2in1 and 6in1 sheets are turned.
  for (LONG type : {kNup2in1, kNup4in1, kNup6in1}) {
    const Rect content{10, 30, 796, 996};
    // As many pages as the grid has cells, so every cell is checked: two, four and six.
    NupFixture f(type, GridColumns(Nup(type, 0), kPortrait) * GridRows(Nup(type, 0), kPortrait), content);
    ASSERT_EQ(f.composer.PlacePages(), S_OK);
    Rect sheet;
    f.composer.GetContentRect(&sheet);
    const int a = f.composer.Columns(), b = f.composer.Rows();
    for (int k = 0; k < a * b; ++k) {
      // With three columns, the fifth page has k = 4 and stands in column 1 of row 1, the middle
      // of the second row.
      const int i = k % a, j = k / a;  // rows first, from the upper left
      // The centre of the printable area, (10 + 398, 30 + 498) = (408, 528). The margins of 10 and
      // 30 must not pull it away from the middle of the cell once the page has been scaled and
      // turned.
      PointD centre = Map(f.composers[static_cast<size_t>(k)], {content.x + content.width / 2, content.y + content.height / 2});
      EXPECT_NEAR(centre.x, sheet.x + (i + 0.5) * sheet.width / a, 1e-9) << type << " page " << k + 1;
      EXPECT_NEAR(centre.y, sheet.y + (j + 0.5) * sheet.height / b, 1e-9) << type << " page " << k + 1;
    }
  }
}

TEST(NupComposer, PagesAgainstTheGridAreTurned) {
  // A landscape page on a portrait 4in1 grid turns by 270 degrees: its top left corner goes to
  // the bottom left of its area.
  NupFixture f(kNup4in1, 2, {0, 0, 816, 1056}, kOrderLeftToRight, 816, 1056, {kPortrait, kLandscape});
  double w, h;
  f.composers[1]->GetSheetSize(&w, &h);
  EXPECT_EQ(w, 816);
  EXPECT_EQ(h, 1056);
  // PlacePages has not run, so the transform shows only the turn made while the page was added:
  // (x, y) goes to (y, 1056 - x).
  PointD origin = Map(f.composers[1], {0, 0});
  EXPECT_NEAR(origin.x, 0, 1e-9);
  EXPECT_NEAR(origin.y, 1056, 1e-9);
  EXPECT_EQ(f.composer.IsFull(), 0);
}

TEST(NupComposer, ShortOrderTablePlacesNothing) {
  std::vector<SheetComposer*> pages;
  const double size[2] = {816, 1056};
  const Rect content{16, 16, 784, 1024};
  win::ComPtr<FakePage> source = testing::NewPage(kPageUri, kPlainPage);
  PageComposer page(size, &content, source.Get());
  pages.push_back(&page);
  // The placer is used directly, without the composer's correction of the order, so an order that
  // a two by two grid cannot show reaches it and gives an empty table.
  NupPagePlacer bad(kPortrait, 816, 1056, 816, 1056, content, Nup(kNup4in1, kOrderBottomToTop));
  EXPECT_EQ(bad.Place(pages), E_FAIL);
  // The transform is still the identity: a refused placement must not leave some pages moved and
  // others not.
  EXPECT_EQ(Elements(&page), "1.000000,0.000000,0.000000,1.000000,0.000000,0.000000");
  // A sheet without room for the grid gives no usable scale.
  NupPagePlacer cramped(kPortrait, 816, 1056, 20, 20, content, Nup(kNup4in1, kOrderUpperLeftRows));
  EXPECT_EQ(cramped.Place(pages), E_INVALIDARG);
  EXPECT_EQ(Elements(&page), "1.000000,0.000000,0.000000,1.000000,0.000000,0.000000");
  std::vector<SheetComposer*> none;
  NupPagePlacer empty(kPortrait, 816, 1056, 816, 1056, content, Nup(kNup4in1, kOrderUpperLeftRows));
  // An empty list of pages is a failure too, not a success with nothing to do.
  EXPECT_EQ(empty.Place(none), E_FAIL);
}

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  // The search goes on one character after each hit, so overlapping hits count separately.
  for (size_t i = text.find(what); i != std::string::npos; i = text.find(what, i + 1)) ++n;
  return n;
}

TEST(BorderPathBuilder, FrameAgainstLine) {
  struct {
    // True draws the whole outline of each cell, false only those edges that face another cell of
    // the grid.
    bool drawAll;
    std::vector<std::pair<int, int>> cells;
    // A two by two grid has four cells of four edges, 16 in all. Four of them are shared, so a
    // frame has 12 different edges and the dividing lines are the 4 shared ones.
    int edges;
  } cases[] = {
      {true, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, 12},  // every edge once, shared ones too
      {false, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, 4},  // the dividing lines only
      {false, {{0, 0}}, 2},                          // a lone cell's inner edges
      {true, {{0, 0}}, 4},
  };
  for (const auto& c : cases) {
    BorderPathBuilder b(0, 0, 10, 20, 2, 2);
    for (auto [i, j] : c.cells) b.AddCell(c.drawAll, i, j);
    // Every edge is a segment of its own with its own move command, so counting the moves counts
    // the edges.
    EXPECT_EQ(Count(Narrow(b.Path()), "M "), c.edges);
  }
  BorderPathBuilder line(1, 2, 10, 20, 2, 1);
  line.AddCell(false, 0, 0);
  line.AddCell(false, 1, 0);
  // The edge between the two cells lies at x = 1 + 10 = 11 and runs from y = 2 to 2 + 20 = 22.
  // Both cells touch it, yet it is written once.
  EXPECT_EQ(Narrow(line.Path()), "M 11.000000,2.000000 L 11.000000,22.000000 ");
}

TEST(NupComposer, BorderPiece) {
  NupFixture f(kNup2in1, 2);
  std::u16string text;
  // The fixture's settings have no border; the call succeeds and leaves the text empty.
  EXPECT_EQ(f.composer.WriteBorders(&text), S_OK);
  EXPECT_TRUE(text.empty());
  NupSettings line = Nup(kNup2in1, 0, 1, 1);
  NupComposer composer(line, &f.copier, &f.resolution);
  LayoutSettings s = Portrait(kNup2in1);
  s.nup = line;
  for (int i = 0; i < 2; ++i) {
    const double size[2] = {816, 1056};
    const Rect content{16, 16, 784, 1024};
    ASSERT_EQ(composer.AddPage(new PageComposer(size, &content, f.sources[0].Get()), &s), S_OK);
  }
  // The dividing line stands at 16 + 1024 / 2 = 528. One dot is 96 / 600 = 0.16 units, so the
  // inset of 0.32 makes it run from 16.32 to 800 - 0.32 = 799.68.
  EXPECT_EQ(composer.WriteBorders(&text), S_OK);
  // The turned sheet's content (16, 16, 1024, 784) inset by 2 dots at 600 dpi.
  EXPECT_EQ(Narrow(text.c_str()),
            "><Path Stroke=\"#000000\" StrokeThickness=\"0.320000\" Data=\"M 528.000000,16.320000 L "
            "528.000000,799.680000 \"/");
}

// Tickets.

std::string FeatureTicket() {
  // Holds one feature that the flags used below do not write, so finding it afterwards shows that
  // the source ticket was edited and not replaced by a fresh one.
  auto w = xpsfw::testing::TicketWriter::Usual();
  return w.Ticket(w.Feature("psk:PageMediaType", w.Option("psk:Plain")));
}

TEST(SheetTickets, OnePartWithTheFlagsOnly) {
  xpsfw::testing::ComScope com;
  struct {
    const char* what;
    std::string source;
    uint32_t flags;
    bool ticket;
    std::vector<std::string> has;
  } cases[] = {
      {"no ticket, no flags", "", 0, false, {}},
      {"no ticket, flags", "", kTicketOrientation | kTicketOneSided, true,
       {"PageOrientation", "PageZQdmPaperOrientation", "PageDuplex"}},
      {"a ticket is kept and edited", FeatureTicket(), kTicketOrientation, true, {"PageMediaType", "PageOrientation"}},
  };
  for (const auto& c : cases) {
    PageFixture f(816, 1056, {0, 0, 816, 1056}, kPlainPage, c.source);
    // The flags must be added before the sheet is sent, because the ticket is made while it is
    // being sent.
    f.composer->AddTicketFlags(c.flags);
    FakeConsumer consumer;
    ASSERT_EQ(f.composer->EmitSheet(&consumer), S_OK) << c.what;
    // Even a page that already has a ticket gets one new ticket part, set on it once; with neither
    // a ticket nor flags no part is made.
    EXPECT_EQ(consumer.tickets.size(), c.ticket ? 1u : 0u) << c.what;
    EXPECT_EQ(f.page->ticketsSet, c.ticket ? 1 : 0) << c.what;
    const std::string text = f.page->TicketText();
    for (const auto& feature : c.has) EXPECT_NE(text.find(feature), std::string::npos) << c.what << ": " << feature;
    if (c.source.empty() && c.ticket) {
      // The composer has a media type value at hand but may write it only when its flag is set.
      EXPECT_EQ(text.find("PageMediaType"), std::string::npos);
    }
    if (c.ticket) {
      // The ticket part is the last one asked for, so its name stands at the end of the list.
      EXPECT_EQ(Narrow(consumer.names.back().c_str()).rfind("ZQLayout_PT_", 0), 0u);
    }
  }
}

TEST(PageComposer, FailuresAreReportedAndThePageIsNotSent) {
  xpsfw::testing::ComScope com;
  // The Path element is never closed, so reading fails after the rewriting may already have begun.
  // A half-written page must not reach the consumer.
  PageFixture f(816, 1056, {0, 0, 816, 1056}, R"(<FixedPage><Path></FixedPage>)");
  FakeConsumer consumer;
  EXPECT_TRUE(FAILED(f.composer->EmitSheet(&consumer)));
  EXPECT_TRUE(consumer.sent.empty());
  PageFixture g(816, 1056, {0, 0, 816, 1056});
  consumer.sendResult = E_ACCESSDENIED;
  // The consumer's own error code comes back unchanged, so the caller can tell a refused page from
  // a failure in the markup.
  EXPECT_EQ(g.composer->EmitSheet(&consumer), E_ACCESSDENIED);
}

// Posters.

std::unique_ptr<PosterSheetComposer> Poster(SheetComposer* source, LONG type, RecordingCopier* copier,
                                            const LONG* resolution, LONG line = 0) {
  NupSettings n = Nup(type, 0);
  // Switches the cut line round each tile on or off.
  n.posterMarginLine = line;
  return std::make_unique<PosterSheetComposer>(source, n, copier, resolution);
}

TEST(PosterSheetComposer, TilesCoverThePageRowByRow) {
  RecordingCopier copier;
  const LONG resolution = 0;
  struct {
    LONG type;
    int f;
  } cases[] = {{kNupPoster22, 2}, {kNupPoster33, 3}, {kNupPoster44, 4}};
  for (const auto& c : cases) {
    PageFixture f(816, 1056, {16, 16, 784, 1024});
    auto poster = Poster(f.composer.get(), c.type, &copier, &resolution);
    ASSERT_EQ(poster->ArrangeTiles(), S_OK);
    // The tiles are stored row by row, so the tile in row r and column col has the index r * f +
    // col.
    ASSERT_EQ(poster->Tiles().size(), static_cast<size_t>(c.f * c.f));
    for (int r = 0; r < c.f; ++r)
      for (int col = 0; col < c.f; ++col) {
        // f times larger about the content origin, the tile's piece moved onto it
        const double e = 16 - 16.0 * c.f;
        const std::string scale = Narrow(xpsfw::NumberText(c.f).Text());
        EXPECT_EQ(Elements(poster->Tiles()[static_cast<size_t>(r * c.f + col)]),
                  scale + ",0.000000,0.000000," + scale + "," + Narrow(xpsfw::NumberText(e - 784.0 * col).Text()) +
                      "," + Narrow(xpsfw::NumberText(e - 1024.0 * r).Text()))
            << c.f << " " << r << " " << col;
      }
  }
  PageFixture f(816, 1056, {16, 16, 784, 1024});
  // A poster refers to resources of its source on every tile, so a missing copier is refused as
  // soon as the composer is built.
  EXPECT_THROW(Poster(f.composer.get(), kNupPoster22, nullptr, &resolution), xpsfw::CXDException);
}

TEST(PosterSheetComposer, CutLine) {
  RecordingCopier copier;
  PageFixture f(816, 1056, {16, 16, 784, 1024});
  const LONG dpi600 = 0, dpi1200 = 1;
  // At 600 dpi one dot is 0.16 units and the line lies two dots inside the content: 16 + 0.32 and
  // 800 - 0.32.
  EXPECT_EQ(Narrow(Poster(f.composer.get(), kNupPoster22, &copier, &dpi600)->CutLine().c_str()),
            "<Path Stroke=\"#000000\" StrokeThickness=\"0.160000\" StrokeDashArray=\"2.400000 4.800000\" Data=\"M "
            "16.320000,16.320000 L 799.680000,16.320000 L 799.680000,1039.680000 L 16.320000,1039.680000 z\"/>");
  // At 1200 dpi two dots are only 0.16 units, so the line moves outwards to 16.16. The stroke
  // keeps its thickness, while the dash lengths, which count in multiples of that thickness, are
  // halved.
  EXPECT_EQ(Narrow(Poster(f.composer.get(), kNupPoster22, &copier, &dpi1200)->CutLine().c_str()),
            "<Path Stroke=\"#000000\" StrokeThickness=\"0.160000\" StrokeDashArray=\"1.200000 2.400000\" Data=\"M "
            "16.160000,16.160000 L 799.840000,16.160000 L 799.840000,1039.840000 L 16.160000,1039.840000 z\"/>");
}

TEST(PosterSheetComposer, EveryTileIsANewPageWithResourcesAndTicket) {
  xpsfw::testing::ComScope com;
  const LONG resolution = 0;
  const std::string page =
      R"(<FixedPage Width="816" Height="1056" xmlns="http://schemas.microsoft.com/xps/2005/06">)"
      R"(<Glyphs FontUri="../Resources/f.ttf" UnicodeString="a" OriginX="1" OriginY="1" FontRenderingEmSize="1"/></FixedPage>)";
  for (LONG line : {0, 1}) {
    RecordingCopier copier;
    PageFixture f(816, 1056, {16, 16, 784, 1024}, page);
    // The flags are put on the source page's composer, not on the poster, and still have to show
    // up in the ticket of each tile.
    f.composer->AddTicketFlags(kTicketOrientation);
    auto poster = Poster(f.composer.get(), kNupPoster22, &copier, &resolution, line);
    FakeConsumer consumer;
    ASSERT_EQ(poster->EmitSheet(&consumer), S_OK);
    ASSERT_EQ(consumer.sent.size(), 4u);
    EXPECT_EQ(consumer.tickets.size(), 4u);
    // The resources are copied once for each tile, not once for the poster, since each tile is a
    // page part of its own.
    EXPECT_EQ(copier.sources.size(), 4u);
    // Row by row: -16 for the first column and row, then -16 - 784 = -800 and -16 - 1024 = -1040.
    const char* offsets[] = {"-16.000000,-16.000000", "-800.000000,-16.000000", "-16.000000,-1040.000000",
                             "-800.000000,-1040.000000"};
    for (size_t t = 0; t < 4; ++t) {
      const std::string tile = consumer.sent[t]->written.data;
      EXPECT_NE(tile.find("RenderTransform=\"2.000000,0.000000,0.000000,2.000000," + std::string(offsets[t]) + "\""),
                std::string::npos)
          << tile;
      // The source says ../Resources/f.ttf; the tile has another part name, so the reference must
      // have become absolute.
      EXPECT_NE(tile.find("FontUri=\"/Documents/1/Resources/f.ttf\""), std::string::npos) << tile;
      // Only the cut line uses dashes, so this attribute tells whether the line was drawn.
      EXPECT_EQ(tile.find("StrokeDashArray") != std::string::npos, line == 1) << tile;
      EXPECT_NE(consumer.sent[t]->TicketText().find("PageOrientation"), std::string::npos);
      win::ComPtr<IXMLDOMDocument2> dom;
      EXPECT_EQ(xpsfw::LoadXmlDomFromText(win::Utf8ToUtf16(tile.substr(sizeof kXml - 1)).c_str(), dom.Put()), S_OK);
    }
  }
  // A tile that cannot be sent stops the poster with the failure.
  RecordingCopier copier;
  PageFixture f(816, 1056, {16, 16, 784, 1024});
  auto poster = Poster(f.composer.get(), kNupPoster33, &copier, &resolution);
  FakeConsumer consumer;
  consumer.sendResult = E_ACCESSDENIED;
  EXPECT_EQ(poster->EmitSheet(&consumer), E_ACCESSDENIED);
  // The consumer records a page even when it refuses it, so a count of 1 means that the other
  // eight tiles were not tried.
  EXPECT_EQ(consumer.sent.size(), 1u);
}

// Blank sheets.

TEST(BlankPageComposer, AnEmptySheetWithItsTicket) {
  xpsfw::testing::ComScope com;
  const double size[2] = {816, 1056};
  const Rect content{16, 16, 784, 1024};
  // No source page is given. The sheet is complete from the start, which is why IsFull already
  // answers 1.
  BlankPageComposer blank(size, &content);
  EXPECT_EQ(blank.IsFull(), 1);
  const double d = 5;
  // Moves are accepted and ignored, so callers can treat a blank sheet like any other while its
  // transform stays the identity.
  EXPECT_EQ(blank.Translate(&d, &d), S_OK);
  EXPECT_EQ(Elements(&blank), "1.000000,0.000000,0.000000,1.000000,0.000000,0.000000");
  blank.AddTicketFlags(kTicketBlankPage);
  FakeConsumer consumer;
  ASSERT_EQ(blank.EmitSheet(&consumer), S_OK);
  ASSERT_EQ(consumer.sent.size(), 1u);
  // The root element closes straight after its size: no canvas and no content are written.
  EXPECT_NE(consumer.sent[0]->Content().find("Width=\"816.000000\" Height=\"1056.000000\"></FixedPage>"),
            std::string::npos);
  EXPECT_NE(consumer.sent[0]->TicketText().find("BlankPage"), std::string::npos);
  // A second composer is used because the first has already sent its sheet.
  BlankPageComposer failing(size, &content);
  consumer.sendResult = E_ACCESSDENIED;
  EXPECT_EQ(failing.EmitSheet(&consumer), E_ACCESSDENIED);
}

// Booklet sides.

// A portrait A4 job at 600 dpi with the margins in dots.
LayoutSettings BookletJob(LONG binding = kBookletLeft, LONG marginX = 100, LONG marginY = 100) {
  LayoutSettings s;
  s.orientation = kPortrait;
  s.duplexType = kBooklet;
  s.bookletBinding = binding;
  // Input and output paper get the same measures, so the paper itself brings in no scaling and
  // what the tests see comes from the booklet alone.
  for (xpsfw::PaperInfo* p : {&s.paper.input, &s.paper.output}) {
    p->widthDots = 4960;
    p->heightDots = 7015;
    p->marginXDots = marginX;
    p->marginYDots = marginY;
    // With margins of 100 dots the printable width is 4960 - 200 = 4760 dots. At 6.25 dots to a
    // unit, a margin of 100 is 16 units.
    p->printableWidthDots = 4960 - 2 * marginX;
    p->printableHeightDots = 7015 - 2 * marginY;
  }
  return s;
}

struct BookletFixture {
  explicit BookletFixture(const LayoutSettings& job, LONG backSide = 0)
      : settings(job), side(job, &copier, backSide, &resolution) {}
  // A page composer of the job's paper for a fake page, placed on its paper.
  SheetComposer* Page(int n) {
    sources.push_back(testing::NewPage(u"/Documents/1/Pages/" + win::Utf8ToUtf16(std::to_string(n)) + u".fpage",
                                       kPlainPage));
    std::unique_ptr<PageComposer> page;
    EXPECT_EQ(CreatePageComposer(settings, PlacementSide{}, sources.back().Get(), &page), S_OK);
    EXPECT_EQ(PlacePage(settings, PlacementSide{}, page.get()), S_OK);
    // Ownership passes to the test, which must hand the page to Add or delete it.
    return page.release();
  }
  HRESULT Add(SheetComposer* page) {
    // The sheet takes the page over only on success; after a failure it is deleted here, so the
    // test must not use the pointer again.
    HRESULT hr = side.AddBookletPage(page, &settings);
    if (FAILED(hr)) delete page;
    return hr;
  }
  LayoutSettings settings;
  RecordingCopier copier;
  LONG resolution = 0;
  BookletSheetComposer side;
  std::vector<win::ComPtr<FakePage>> sources;
};

// The centre of the page's printable area on the sheet.
PointD PrintableCentre(SheetComposer* page) {
  // Takes the centre in the page's own coordinates and maps it to the sheet, so scaling and
  // turning are both included.
  Rect own;
  page->GetContentRect(&own);
  return Map(page, {own.x + own.width / 2, own.y + own.height / 2});
}

TEST(BookletSheetComposer, TwoCellsOnTheTurnedSheet) {
  BookletFixture f(BookletJob());
  double w, h;
  f.side.GetSheetSize(&w, &h);
  // A portrait job prints its booklet on a turned sheet, so the paper's height of 7015 dots
  // becomes the sheet's width.
  EXPECT_NEAR(w, 7015 / 6.25, 1e-9);  // 1122.4 x 793.6
  EXPECT_NEAR(h, 4960 / 6.25, 1e-9);
  // A cell page has the size of the unturned job page, before it is scaled down into its half.
  EXPECT_NEAR(f.side.CellPageSize()[0], 793.6, 1e-9);
  EXPECT_NEAR(f.side.CellPageSize()[1], 1122.4, 1e-9);
  SheetComposer* first = f.Page(1);
  SheetComposer* last = f.Page(8);
  ASSERT_EQ(f.Add(first), S_OK);
  ASSERT_EQ(f.Add(last), S_OK);
  EXPECT_EQ(f.side.IsFull(), 1);
  // Both halves are taken; the third page is refused and deleted by Add.
  EXPECT_EQ(f.Add(f.Page(2)), E_FAIL);
  ASSERT_EQ(f.side.Inner()->PlacePages(), S_OK);
  // Left binding, first side: the first page added stands right of the fold, the other left,
  // each centred in its half.
  Rect content;
  f.side.GetContentRect(&content);
  PointD a = PrintableCentre(first), b = PrintableCentre(last);
  // The fold is in the middle of the content, so the centres of its halves lie at one quarter and
  // three quarters of its width.
  EXPECT_NEAR(a.x, content.x + content.width * 3 / 4, 1e-6);
  EXPECT_NEAR(b.x, content.x + content.width / 4, 1e-6);
  EXPECT_NEAR(a.y, h / 2, 1e-6);
  EXPECT_NEAR(b.y, h / 2, 1e-6);
  // A landscape job gives portrait sheets with the cells stacked.
  LayoutSettings landscape = BookletJob();
  landscape.orientation = kLandscape;
  BookletFixture g(landscape);
  g.side.GetSheetSize(&w, &h);
  EXPECT_LT(w, h);
  // A column count of 0 means that the grid is not chosen yet, so it must not be used before a
  // page has been added.
  EXPECT_EQ(g.side.Inner()->Columns(), 0);  // fixed by the first page
}

TEST(BookletSheetComposer, CellOrderFollowsBindingAndSide) {
  struct {
    LONG binding, backSide;
    bool firstAfterFold;  // the first page added stands right of (below) the fold
  } cases[] = {{kBookletLeft, 0, true}, {kBookletLeft, 1, false}, {kBookletRight, 0, false},
               {kBookletRight, 1, true}};
  for (const auto& c : cases) {
    BookletFixture f(BookletJob(c.binding), c.backSide);
    SheetComposer* first = f.Page(1);
    ASSERT_EQ(f.Add(first), S_OK);
    // The blank cell fills the second half, so that the one page can be placed and its half read
    // off.
    ASSERT_EQ(f.side.AddBlankCell(), S_OK);
    ASSERT_EQ(f.side.Inner()->PlacePages(), S_OK);
    double w, h;
    f.side.GetSheetSize(&w, &h);
    // Changing either the binding or the side swaps the halves; changing both brings the first
    // order back, as the first and last cases show.
    EXPECT_EQ(PrintableCentre(first).x > w / 2, c.firstAfterFold) << c.binding << " " << c.backSide;
    EXPECT_EQ(f.side.IsAllBlank(), 0);
  }
}

TEST(BookletSheetComposer, GutterShrinksOrMovesApart) {
  const double gutter = 19.2;
  double plainScale = 0;
  // The round with -1 sets no shift and must come first, because it records the scale that the
  // other two are compared with.
  for (LONG fit : {-1, 1, 0}) {
    BookletFixture f(BookletJob());
    SheetComposer* first = f.Page(1);
    SheetComposer* second = f.Page(2);
    if (fit >= 0) f.side.SetCellShift(gutter, fit);
    ASSERT_EQ(f.Add(first), S_OK);
    // The shift is given again before the second page, so that both cells are added with it.
    if (fit >= 0) f.side.SetCellShift(gutter, fit);
    ASSERT_EQ(f.Add(second), S_OK);
    ASSERT_EQ(f.side.Inner()->PlacePages(), S_OK);
    xpsfw::Matrix2D m;
    first->GetTransform(&m);
    // The length of the matrix's first row gives the scale whether or not the page has been
    // turned.
    const double scale = std::hypot(m.m11, m.m12);
    double w, h;
    f.side.GetSheetSize(&w, &h);
    // With left binding on the front the first page stands on the right, so the difference is
    // positive.
    const double apart = PrintableCentre(first).x - PrintableCentre(second).x;
    if (fit < 0) {
      plainScale = scale;
      // Without a gutter the centres are half the content width apart: (1122.4 - 32) / 2 = 545.2.
      EXPECT_NEAR(apart, (w - 2 * 16) / 2, 1e-6);
    } else if (fit == 1) {
      EXPECT_LT(scale, plainScale);  // smaller, to leave the gutter beside the fold
      // Each half loses 19.2 beside the fold, so its middle moves outwards by 9.6 and the distance
      // grows to 564.4.
      EXPECT_NEAR(apart, (w - 2 * 16) / 2 + gutter, 1e-6);
    } else {
      EXPECT_NEAR(scale, plainScale, 1e-12);  // the same size, each moved away from the fold
      // Here each page moves by the whole 19.2, which adds 38.4 and gives 583.6.
      EXPECT_NEAR(apart, (w - 2 * 16) / 2 + 2 * gutter, 1e-6);
    }
  }
}

TEST(BookletSheetComposer, UnequalMarginsStayCentred) {
  BookletFixture f(BookletJob(kBookletLeft, 100, 300));
  SheetComposer* first = f.Page(1);
  SheetComposer* second = f.Page(2);
  ASSERT_EQ(f.Add(first), S_OK);
  ASSERT_EQ(f.Add(second), S_OK);
  ASSERT_EQ(f.side.Inner()->PlacePages(), S_OK);
  // Margins 16 across and 48 along the turned sheet: each printable area in the middle of its
  // half of the sheet's printable area.
  double w, h;
  f.side.GetSheetSize(&w, &h);
  Rect content;
  f.side.GetContentRect(&content);
  // The paper's margin of 300 dots, 48 units, runs along its height and so lies left and right on
  // the turned sheet.
  EXPECT_NEAR(content.x, 48, 1e-9);
  EXPECT_NEAR(PrintableCentre(first).x, content.x + content.width * 3 / 4, 1e-6);
  EXPECT_NEAR(PrintableCentre(second).x, content.x + content.width / 4, 1e-6);
  EXPECT_NEAR(PrintableCentre(first).y, h / 2, 1e-6);
}

TEST(BookletSheetComposer, BordersOnlyRoundPagesAndTheSheetMarkup) {
  xpsfw::testing::ComScope com;
  LayoutSettings job = BookletJob();
  job.bookletBorder = 1;
  BookletFixture f(job);
  ASSERT_EQ(f.Add(f.Page(1)), S_OK);
  ASSERT_EQ(f.side.AddBlankCell(), S_OK);
  ASSERT_EQ(f.side.Inner()->PlacePages(), S_OK);
  const std::string border = Narrow(f.side.BorderMarkup().c_str());
  // One path for two cells: the blank cell gets no border.
  EXPECT_EQ(Count(border, "<Path Stroke=\"#FF000000\" StrokeThickness=\"0.320000\""), 1) << border;
  FakeConsumer consumer;
  ASSERT_EQ(f.side.EmitSheet(&consumer), S_OK);
  ASSERT_EQ(consumer.sent.size(), 1u);
  const std::string sheet = consumer.sent[0]->written.data;
  win::ComPtr<IXMLDOMDocument2> dom;
  EXPECT_EQ(xpsfw::LoadXmlDomFromText(win::Utf8ToUtf16(sheet.substr(sizeof kXml - 1)).c_str(), dom.Put()), S_OK)
      << sheet;
  // Border paths begin with Stroke, so this text matches only the path of the source page.
  EXPECT_EQ(Count(sheet, "<Path Data"), 1);  // the one page; the blank cell writes nothing
  EXPECT_EQ(f.copier.sources.size(), 1u);
  BookletFixture blanks(job);
  ASSERT_EQ(blanks.side.AddBlankCell(), S_OK);
  ASSERT_EQ(blanks.side.AddBlankCell(), S_OK);
  EXPECT_EQ(blanks.side.IsAllBlank(), 1);
  // A side that holds nothing but blank cells draws no border even though borders are switched on.
  EXPECT_TRUE(blanks.side.BorderMarkup().empty());
}

// Placement.

LayoutSettings A4(LONG manual = 0, LONG percent = 100) {
  // Only the scaling is set here; the paper stays that of a new LayoutSettings.
  LayoutSettings s;
  s.scalingManual = manual;
  s.scalingPercent = percent;
  return s;
}

TEST(PagePlacement, FitManualAndFullBleed) {
  PlacementSide side;
  {
    PageFixture f(794, 1123, {16, 16, 761.6, 1090.4});
    ASSERT_EQ(PlacePage(A4(), side, f.composer.get()), S_OK);
    // The page already has the size of its paper, so fitting must leave it exactly as it is.
    EXPECT_EQ(Elements(f.composer.get()), "1.000000,0.000000,0.000000,1.000000,0.000000,0.000000");
  }
  {
    PageFixture f(794, 1123, {16, 16, 761.6, 1090.4});
    ASSERT_EQ(PlacePage(A4(1, 150), side, f.composer.get()), S_OK);
    Rect p, s;
    // Only the two rectangles are wanted here, so the settings without manual scaling will do.
    PrintableRects(A4(), 0, &p, &s);
    Rect visible;
    f.composer->GetVisibleBounds(&visible);
    // The visible bounds are measured on the page, not on the sheet: at 150 percent only two
    // thirds of the printable width and height still fit.
    EXPECT_NEAR(visible.width, p.width / 1.5, 1e-9);
    EXPECT_NEAR(visible.height, p.height / 1.5, 1e-9);
    PointD origin = Map(f.composer.get(), {p.x, p.y});
    EXPECT_NEAR(origin.x, s.x, 1e-9);
    EXPECT_NEAR(origin.y, s.y, 1e-9);
    // A distance of 10 on the page becomes 15 on the sheet.
    PointD far = Map(f.composer.get(), {p.x + 10, p.y + 10});
    EXPECT_NEAR(far.x - origin.x, 15, 1e-9);
  }
  {
    // Full bleed: A4 on A3 keeps its size where the enlarged page would have been centred.
    LayoutSettings s = A4();
    // Only the output paper grows; the input paper keeps its size, so an ordinary fit would
    // enlarge the page.
    s.paper.output.widthDots = 7015;
    s.paper.output.heightDots = 9920;
    s.paper.output.printableWidthDots = 6815;
    s.paper.output.printableHeightDots = 9720;
    PlacementSide bleed;
    bleed.fullBleed = 1;
    PageFixture f(794, 1123, {16, 16, 761.6, 1090.4});
    ASSERT_EQ(PlacePage(s, bleed, f.composer.get()), S_OK);
    Rect p, sheet;
    PrintableRects(s, 0, &p, &sheet);
    FitResult fit;
    // The same fit without full bleed supplies the expected offset: the full-bleed page is put
    // where the fitted one would stand, but at scale 1.
    PlacementSide plain;
    ComputeFit(p, sheet, s, plain, &fit);
    // The first 36 characters are the four scale and rotation elements with their commas, nine
    // characters each; the move that follows is checked separately.
    EXPECT_EQ(Elements(f.composer.get()).substr(0, 36), "1.000000,0.000000,0.000000,1.000000,");
    PointD origin = Map(f.composer.get(), {p.x, p.y});
    EXPECT_NEAR(origin.x, sheet.x + fit.fitOffset.x, 1e-9);
    EXPECT_NEAR(origin.y, sheet.y + fit.fitOffset.y, 1e-9);
  }
  {
    // A scale of 0 never reaches the markup.
    PageFixture f(794, 1123, {16, 16, 761.6, 1090.4});
    // The scale is refused before the page is touched, as the unchanged transform below shows.
    EXPECT_EQ(PlacePage(A4(1, 0), side, f.composer.get()), E_INVALIDARG);
    EXPECT_EQ(Elements(f.composer.get()), "1.000000,0.000000,0.000000,1.000000,0.000000,0.000000");
  }
}

TEST(PagePlacement, Shifts) {
  struct {
    const char* what;
    LONG mode, side, back, nup;
    // A positive x moves right and a positive y down, so each shift leads away from the bound
    // side. The sign turns round on the back of the sheet, and the 3x3 poster gets 19.2 / 3 = 6.4.
    double dx, dy;
  } cases[] = {
      {"parallel left", kBindShiftParallel, kSideLeft, 0, -1, 19.2, 0},
      {"parallel right", kBindShiftParallel, kSideRight, 0, -1, -19.2, 0},
      {"parallel top", kBindShiftParallel, kSideTop, 0, -1, 0, 19.2},
      {"parallel left on the back of a left binding", kBindShiftParallel, kSideLeft, 1, -1, -19.2, 0},
      {"poster 3x3 takes a third", kBindShiftParallel, kSideLeft, 0, kNupPoster33, 6.4, 0},
  };
  for (const auto& c : cases) {
    LayoutSettings s = A4();
    // A width of 200 comes out as 19.2 units, so one step is 0.096 units.
    s.bindShift = {1, 1, 200, 200, c.mode};
    s.bindingForFilter.side = c.side;
    s.binding.side = c.side;
    // A value of -1 stands for a case without N-up or poster settings.
    if (c.nup >= 0) s.nup = Nup(c.nup, 0);
    PlacementSide side;
    side.onBackSide = c.back;
    // Only a pointer to the settings is stored, so they have to outlive the call below.
    side.lastSheetBinding = &s;
    PageFixture f(794, 1123, {16, 16, 761.6, 1090.4});
    ASSERT_EQ(ApplyBindShift(s, side, f.composer.get()), S_OK) << c.what;
    // The page starts with the identity, so where its origin lands is the shift itself.
    PointD o = Map(f.composer.get(), {0, 0});
    EXPECT_NEAR(o.x, c.dx, 1e-9) << c.what;
    EXPECT_NEAR(o.y, c.dy, 1e-9) << c.what;
  }
  // Auto: the page shrinks into the width left beside the gutter and is centred there.
  LayoutSettings s = A4();
  s.bindShift = {1, 1, 200, 200, kBindShiftAuto};
  s.bindingForFilter.side = kSideLeft;
  PageFixture f(794, 1123, {16, 16, 761.6, 1090.4});
  ASSERT_EQ(ApplyBindShift(s, PlacementSide{}, f.composer.get()), S_OK);
  Rect p, sheet;
  PrintableRects(s, 0, &p, &sheet);
  // The gutter of 19.2 comes off the sheet's printable width: with 761.6 that leaves 742.4, a
  // scale of about 0.9748.
  const double scale = (sheet.width - 19.2) / p.width;
  PointD left = Map(f.composer.get(), {sheet.x, sheet.y}), right = Map(f.composer.get(), {sheet.x + p.width, sheet.y});
  EXPECT_NEAR(right.x - left.x, p.width * scale, 1e-9);
  EXPECT_NEAR(left.x, sheet.x + 19.2, 1e-9);
  // The page shrinks in height as well, and the height that becomes free is shared equally above
  // and below.
  EXPECT_NEAR(left.y, sheet.y + (sheet.height - p.height * scale) / 2, 1e-9);
  // Image shift front and back.
  LayoutSettings i = A4();
  // After the switch come x and y for the front, then x and y for the back: 100 and 200 give 9.6
  // and 19.2, while -100 and 50 give -9.6 and 4.8.
  i.imageShift = {1, 100, 200, -100, 50};
  for (LONG back : {0, 1}) {
    PageFixture g(794, 1123, {16, 16, 761.6, 1090.4});
    ASSERT_EQ(ApplyImageShift(i, g.composer.get(), back), S_OK);
    PointD o = Map(g.composer.get(), {0, 0});
    EXPECT_NEAR(o.x, back ? -9.6 : 9.6, 1e-9);
    EXPECT_NEAR(o.y, back ? 4.8 : 19.2, 1e-9);
  }
}

TEST(PagePlacement, Rotations) {
  LayoutSettings s = A4();
  s.rotate180 = 1;
  PageFixture f(816, 1056, {0, 0, 816, 1056});
  ASSERT_EQ(ApplyRotate180(s, f.composer.get()), S_OK);
  // Half a turn takes the page's origin to the opposite corner of the same sheet.
  PointD o = Map(f.composer.get(), {0, 0});
  EXPECT_NEAR(o.x, 816, 1e-9);
  EXPECT_NEAR(o.y, 1056, 1e-9);
  s.orientation = kLandscape;
  PageFixture g(816, 1056, {0, 0, 816, 1056});
  ASSERT_EQ(RotateSheet90(s, g.composer.get()), S_OK);
  // Only the quarter turn is applied to this page, although the settings still ask for half a turn
  // as well: the origin goes to the bottom left of the 1056 by 816 sheet.
  o = Map(g.composer.get(), {0, 0});
  EXPECT_NEAR(o.x, 0, 1e-9);
  EXPECT_NEAR(o.y, 816, 1e-9);
}

}  // namespace
}  // namespace xpslayout
