// TextRunCache: runs by name, the faces they share, simulation, copies handed out, the font
// resource's subset, and the errors of the interface.
#include "text_run_cache.h"
#include "text_fixture.h"

#include "core/com_bstr.h"

#include <cstdlib>

namespace xpswmk {
namespace {

using test::TextServices;

// Adds named runs to a TextRunCache and checks what comes back by name: glyphs, size, simulation,
// extents and the embedder of the face. The tests use real lookups in the fixture's font set, so
// the expected faces and styles depend on which fonts it holds. Glyphs fetches a run's malloc
// copy, moves it into a vector and frees it, which lets a second call show that the cache's own
// data is intact.
std::vector<USHORT> Glyphs(TextRuns& runs, const char16_t* name) {
  USHORT* glyphs = nullptr;
  LONG n = 0;
  EXPECT_EQ(runs.GetGlyphIndices(name, &glyphs, &n), S_OK);
  std::vector<USHORT> copy(glyphs, glyphs + n);
  std::free(glyphs);
  return copy;
}

TEST_F(TextServices, RunsKeepTheFirstOfANameAndShareTheEntryOfTheirFace) {
  TextRunCache cache;
  ASSERT_EQ(cache.AddRun(u"WATERMARK", u"Hello", u"DejaVu Sans", 36, 0, 0), S_OK);
  std::vector<USHORT> first = Glyphs(cache, u"WATERMARK");
  // The repeated name answers S_OK although its text, font, size and style are dropped, so the
  // result code does not tell whether a run was added.
  ASSERT_EQ(cache.AddRun(u"WATERMARK", u"Other", u"DejaVu Serif", 12, 1, 0), S_OK);
  EXPECT_EQ(Glyphs(cache, u"WATERMARK"), first);  // freed copies leave the run intact
  LONG size = 0;
  cache.GetFontSize(u"WATERMARK", &size);
  EXPECT_EQ(size, 36);
  // Same face and style (the key folds A-Z): one entry holding both runs.
  ASSERT_EQ(cache.AddRun(u"SECOND", u"World", u"dejavu SANS", 20, 0, 0), S_OK);
  // The dropped "Other" run left no serif entry either, because the cache returns before it
  // reaches the fonts.
  EXPECT_EQ(cache.Fonts().EntryCount(), 1u);
  EXPECT_TRUE(cache.Fonts().LastFound());
  FontEmbedder* embedder = nullptr;
  ASSERT_EQ(cache.GetFontResource(u"SECOND", &embedder), S_OK);
  xpsfw::ComBstr name;
  ASSERT_EQ(embedder->GetCacheName(name.Put()), S_OK);
  // The name joins the face found, its style and the texts of both runs in the order they were
  // added, although only SECOND was asked for.
  EXPECT_EQ(std::u16string(name.Text()), u"DejaVu Sans_0_HelloWorld");
  PageResource* part = nullptr;
  BSTR face = nullptr;
  // Starting at -1 shows that the 0 checked below was really written.
  LONG style = -1;
  ASSERT_EQ(cache.GetFontPart(u"SECOND", &part, &face, &style), S_OK);
  EXPECT_EQ(part, static_cast<PageResource*>(embedder));
  EXPECT_EQ(std::u16string(face), u"DejaVu Sans");
  EXPECT_EQ(style, 0);
  SysFreeString(face);
  std::vector<BYTE> subset;
  ASSERT_EQ(embedder->GetFontBytes(&subset), S_OK);
  std::vector<USHORT> both = first;
  for (USHORT g : Glyphs(cache, u"SECOND")) both.push_back(g);
  std::string ids;
  for (USHORT g : both) ids += std::to_string(g) + ",";
  std::string path = ::testing::TempDir() + "runs-subset.ttf";
  FILE* out = std::fopen(path.c_str(), "wb");
  std::fwrite(subset.data(), 1, subset.size(), out);
  std::fclose(out);
  // The subset's glyphs are looked up by the ids from shaping, so the subset must keep the
  // original numbering. Letters have contours, and neither text holds a space, whose empty outline
  // would fail the check.
  EXPECT_EQ(plat::testfonts::FontTools("s = TTFont(\"" + path + "\"); g = s[\"glyf\"]; n = s.getGlyphOrder()\n"
                                       "print(all(g[n[i]].numberOfContours > 0 for i in (" + ids + ")))"),
            "True\n");
}

TEST_F(TextServices, StylesFoundAndSimulated) {
  // The serif asked for in bold is answered by its regular face, so it is simulated. The sans
  // family has real bold and italic faces, which need no simulation.
  struct Case {
    const char16_t* font;
    LONG style;
    LONG foundStyle, simulated;
  } cases[] = {{u"DejaVu Serif", 1, 0, 1}, {u"DejaVu Sans", 1, 1, 0}, {u"DejaVu Sans", 2, 2, 0},
               {u"sans-serif", 0, 0, 0}};
  for (const Case& c : cases) {
    TextRunCache cache;
    ASSERT_EQ(cache.AddRun(u"R", u"Text", c.font, 24, c.style, 0), S_OK);
    LONG simulated = -1;
    cache.GetSimulation(u"R", &simulated);
    EXPECT_EQ(simulated, c.simulated) << win::Utf16ToUtf8(c.font) << c.style;
    FontEmbedder* embedder = nullptr;
    ASSERT_EQ(cache.GetFontResource(u"R", &embedder), S_OK);
    LONG style = -1;
    embedder->GetStyle(&style);
    EXPECT_EQ(style, c.foundStyle);
    double extent[2], offset[2];
    // Only the result code is checked, for simulated and real styles alike.
    EXPECT_EQ(cache.Measure(u"R", kMeasureFullHeight, extent, offset), S_OK);
  }
  // The default family ends as the face substituted for it.
  TextRunCache cache;
  ASSERT_EQ(cache.AddRun(u"R", u"Text", u"sans-serif", 24, 0, 0), S_OK);
  FontEmbedder* embedder = nullptr;
  ASSERT_EQ(cache.GetFontResource(u"R", &embedder), S_OK);
  xpsfw::ComBstr face;
  embedder->GetFaceName(face.Put());
  EXPECT_EQ(std::u16string(face.Text()), u"DejaVu Sans");
}

TEST_F(TextServices, RunCacheErrors) {
  TextRunCache cache;
  EXPECT_EQ(cache.AddRun(u"", u"x", u"DejaVu Sans", 12, 0, 0), E_INVALIDARG);
  EXPECT_EQ(cache.AddRun(u"R", nullptr, u"DejaVu Sans", 12, 0, 0), E_INVALIDARG);
  EXPECT_EQ(cache.AddRun(u"R", u"x", u"", 12, 0, 0), E_INVALIDARG);
  // A lookup that fails leaves no run: the page goes without watermark (E_PENDING).
  plat::testing::ScopedSetting icon("ICON_TITLE_FONT", "Fixture Restricted");
  EXPECT_EQ(cache.AddRun(u"R", u"x", u"Fixture Restricted", 12, 0, 0), E_PENDING);
  LONG size = 0;
  // The failed add did not store the name, so it counts as unknown.
  EXPECT_EQ(cache.GetFontSize(u"R", &size), E_INVALIDARG);
  ASSERT_EQ(cache.AddRun(u"OK", u"x", u"DejaVu Sans", 12, 0, 0), S_OK);
  // The pointer checks use a name that exists, so that E_POINTER cannot be confused with the
  // answer for an unknown run.
  EXPECT_EQ(cache.GetFontSize(u"OK", nullptr), E_POINTER);
  double extent[2];
  EXPECT_EQ(cache.Measure(u"OK", kMeasureFullHeight, extent, nullptr), E_POINTER);
  USHORT* glyphs = nullptr;
  LONG n = 0;
  EXPECT_EQ(cache.GetGlyphIndices(u"OK", nullptr, &n), E_POINTER);
  EXPECT_EQ(cache.GetGlyphIndices(u"NONE", &glyphs, &n), E_INVALIDARG);
}

}  // namespace
}  // namespace xpswmk
