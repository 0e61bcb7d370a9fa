// GlyphShaper against fontTools' character map and hb-shape: glyph ids in visual order, cluster
// pairs, merged simple items, growing buffers, vertical forms and the not-in-font retry.
#include "font_dc_holder.h"
#include "glyph_shaper.h"
#include "text_fixture.h"

#include <win/text.h>
#include <plat/uniscribe_testing.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>

namespace xpswmk {
namespace {

using test::TextServices;

// Shapes short texts in the test fonts with GlyphShaper and compares the glyph ids and cluster
// pairs with values taken from the font file by outside tools. ShapeText produces the actual
// Result. CmapIds gives the expected ids where the character map decides alone, and HbShape gives
// ids and pairs where ligatures, joining or right-to-left order matter. The shaper side names a
// face by family and the expected side by file name, so both must mean the same font.
struct Result {
  std::vector<USHORT> glyphs;
  std::vector<std::pair<ULONG, ULONG>> pairs;
};

// Leaves out untouched when the font cannot be selected or the text cannot be shaped. The holder
// is declared before the shaper, so its device context outlives the shaper that was given it.
HRESULT ShapeText(const char16_t* face, const std::u16string& text, bool vertical, Result* out) {
  FontDcHolder holder;
  if (HRESULT hr = holder.SelectStyledFont(face, 0, 36); FAILED(hr)) return hr;
  GlyphShaper shaper;
  if (HRESULT hr = shaper.Shape(holder.Dc(), text.c_str(), vertical); FAILED(hr)) return hr;
  USHORT* glyphs = nullptr;
  ClusterEntry* clusters = nullptr;
  LONG n = 0, m = 0;
  EXPECT_EQ(shaper.GetGlyphs(&glyphs, &n), S_OK);
  EXPECT_EQ(shaper.GetClusterMap(&clusters, &m), S_OK);
  // The getters hand over malloc buffers, so the values are copied into vectors before both
  // buffers are freed below.
  out->glyphs.assign(glyphs, glyphs + n);
  out->pairs.clear();
  for (LONG i = 0; i < m; ++i) out->pairs.emplace_back(clusters[i].codeUnits, clusters[i].glyphs);
  std::free(glyphs);
  std::free(clusters);
  return S_OK;
}

// Glyph ids of the characters through the face's character map (fontTools).
std::vector<USHORT> CmapIds(const std::string& file, const std::u16string& text) {
  std::string codes;
  // "Wax" becomes "87,97,120,". The trailing comma makes even a single character a Python tuple,
  // which the loop in the script needs.
  for (char16_t c : text) codes += std::to_string(static_cast<unsigned>(c)) + ",";
  std::string out = plat::testfonts::FontTools("f = TTFont(\"" + plat::testfonts::File(file) +
                                               "\"); c = f.getBestCmap()\n"
                                               "print(*[f.getGlyphID(c[x]) if x in c else 0 for x in (" + codes + ")])");
  std::vector<USHORT> ids;
  for (double x : test::Numbers(out)) ids.push_back(static_cast<USHORT>(x));
  return ids;
}

// hb-shape's glyphs in output (visual) order and its clusters as pairs in the same order.
Result HbShape(const std::string& file, const std::u16string& text) {
  // With names and positions switched off, an entry is just glyph=cluster. The clusters count
  // characters, which equals UTF-16 units for the texts used here.
  std::string out = plat::testfonts::RunTool("hb-shape --no-glyph-names --no-positions " +
                                                 plat::testfonts::File(file) + " '" + win::Utf16ToUtf8(text) + "'",
                                             "libharfbuzz-bin");
  std::vector<std::pair<int, int>> entries;
  std::regex entry("(\\d+)=(\\d+)");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), entry); it != std::sregex_iterator(); ++it)
    entries.emplace_back(std::stoi((*it)[1]), std::stoi((*it)[2]));
  // Right-to-left output lists clusters in falling order, so the entry printed next is not the
  // next cluster in the text. The sorted set of starts finds that one.
  std::set<int> starts;
  for (auto& e : entries) starts.insert(e.second);
  Result r;
  for (size_t i = 0; i < entries.size(); ++i) {
    r.glyphs.push_back(static_cast<USHORT>(entries[i].first));
    // A further glyph of the same cluster raises the glyph count of the open pair instead of
    // starting a new one.
    if (i > 0 && entries[i].second == entries[i - 1].second) {
      ++r.pairs.back().second;
      continue;
    }
    // A cluster ends where the next higher start begins, or at the end of the text. In the
    // lam-alef text, cluster 0 is followed by start 2, which gives the pair (2, 1).
    auto next = starts.upper_bound(entries[i].second);
    int end = next == starts.end() ? static_cast<int>(text.size()) : *next;
    r.pairs.emplace_back(static_cast<ULONG>(end - entries[i].second), 1);
  }
  return r;
}

TEST_F(TextServices, ShapingMatchesTheCharacterMapAndHbShape) {
  Result r;
  ASSERT_EQ(ShapeText(u"DejaVu Sans", u"Wax", false, &r), S_OK);
  EXPECT_EQ(r.glyphs, CmapIds("DejaVuSans.ttf", u"Wax"));
  for (std::u16string text : {std::u16string(u"\u05E9\u05DC\u05D5\u05DD"),          // Hebrew
                              std::u16string(u"\u0644\u0627 \u0633\u0644\u0627\u0645")}) {  // lam-alef
    ASSERT_EQ(ShapeText(u"DejaVu Sans", text, false, &r), S_OK);
    Result expected = HbShape("DejaVuSans.ttf", text);
    EXPECT_EQ(r.glyphs, expected.glyphs) << win::Utf16ToUtf8(text);
    EXPECT_EQ(r.pairs, expected.pairs) << win::Utf16ToUtf8(text);
  }
  EXPECT_EQ(r.pairs.back(), std::make_pair(ULONG{2}, ULONG{1}));  // lam-alef, walked from the last character
}

TEST_F(TextServices, OnlyNeighbouringSimpleItemsMerge) {
  Result r;
  // Latin and Greek merge into the undefined script: the character map only, no "fi" ligature.
  ASSERT_EQ(ShapeText(u"DejaVu Sans", u"fi \u03B1\u03B2", false, &r), S_OK);
  // Five characters must give five glyphs here, since the ligature is not formed.
  EXPECT_EQ(r.glyphs, CmapIds("DejaVuSans.ttf", u"fi \u03B1\u03B2"));
  // Latin items around a Hebrew one stay apart and are shaped: "fi" becomes one glyph.
  ASSERT_EQ(ShapeText(u"DejaVu Sans", u"fi \u05E9\u05DC fi", false, &r), S_OK);
  EXPECT_EQ(r.glyphs.size(), 6u);  // "fi " 2, Hebrew 2, " fi" 2
  // The first pair is the ligature: two code units drawn by one glyph. The whole text has eight
  // units and six glyphs.
  EXPECT_EQ(r.pairs.front(), std::make_pair(ULONG{2}, ULONG{1}));
}

TEST_F(TextServices, BuffersGrowForManyItemsAndOneToThreeSubstitutions) {
  std::u16string text;
  for (int i = 0; i < 12; ++i) text += u"ab \u05D0\u05D1 ";
  Result r;
  ASSERT_EQ(ShapeText(u"DejaVu Sans", text, false, &r), S_OK);  // 24 items
  // The pairs must account for the whole text and the whole glyph list: twelve repeats of six
  // characters make 72 code units.
  ULONG characters = 0, glyphs = 0;
  for (auto& p : r.pairs) {
    EXPECT_GE(p.first, 1u);
    EXPECT_GE(p.second, 1u);
    characters += p.first;
    glyphs += p.second;
  }
  EXPECT_EQ(characters, text.size());
  EXPECT_EQ(glyphs, r.glyphs.size());
  ASSERT_EQ(ShapeText(u"Fixture Features", u"\u05D0\u05D0", false, &r), S_OK);
  EXPECT_EQ(r.glyphs.size(), 6u);
  // One character drawn by three glyphs stays one cluster, so two characters give six glyphs in
  // two pairs.
  EXPECT_EQ(r.pairs, (std::vector<std::pair<ULONG, ULONG>>{{1, 3}, {1, 3}}));
}

TEST_F(TextServices, VerticalFormsPreferVrt2AndTheNotInFontRetryRuns) {
  Result r;
  ASSERT_EQ(ShapeText(u"Fixture Features", u"ADF", true, &r), S_OK);
  // A and D are replaced by the glyphs of B and E, while F keeps its own.
  EXPECT_EQ(r.glyphs, CmapIds("fixture-features.ttf", u"BEF"));
  plat::uniscribe::testing::FailScriptNotInFont(1);
  ASSERT_EQ(ShapeText(u"DejaVu Sans", u"\u05E9\u05DC", false, &r), S_OK);
  EXPECT_EQ(r.glyphs, CmapIds("DejaVuSans.ttf", u"\u05E9\u05DC"));  // retried with the character map
  // The setting lives outside the shaper, so it is put back to 0 for the tests that run later in
  // the process.
  plat::uniscribe::testing::FailScriptNotInFont(0);
}

TEST_F(TextServices, ShaperErrors) {
  GlyphShaper shaper;
  USHORT* glyphs = nullptr;
  ClusterEntry* clusters = nullptr;
  LONG n = 0, missing = 0, mapped = 0;
  // Before a successful Shape there is nothing to hand out, and the three getters say so with
  // E_PENDING.
  EXPECT_EQ(shaper.GetGlyphs(&glyphs, &n), E_PENDING);
  EXPECT_EQ(shaper.GetClusterMap(&clusters, &n), E_PENDING);
  EXPECT_EQ(shaper.GetCoverage(&missing, &mapped), E_PENDING);
  EXPECT_EQ(shaper.Shape(nullptr, u"x", false), E_HANDLE);
  FontDcHolder holder;
  ASSERT_EQ(holder.SelectStyledFont(u"DejaVu Sans", 0, 12), S_OK);
  EXPECT_EQ(shaper.Shape(holder.Dc(), u"", false), E_INVALIDARG);
  // A character the font lacks does not make shaping fail. It is counted as missing, which gives
  // one missing and one mapped.
  ASSERT_EQ(shaper.Shape(holder.Dc(), u"a\uE000", false), S_OK);
  EXPECT_EQ(shaper.GetGlyphs(nullptr, &n), E_POINTER);
  EXPECT_EQ(shaper.GetCoverage(&missing, &mapped), S_OK);
  EXPECT_EQ(missing, 1);
  EXPECT_EQ(mapped, 1);
}

}  // namespace
}  // namespace xpswmk
