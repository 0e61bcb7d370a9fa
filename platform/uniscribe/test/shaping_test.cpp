// Items, run order, shaping and substitution on the test-font set, checked against HarfBuzz's
// own hb-shape (libharfbuzz-bin) and fontTools' character maps.
#include <win/text.h>
#include <win/usp10.h>
#include <plat/test_fonts.h>
#include <plat/testing.h>
#include <plat/uniscribe_testing.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

namespace {

using plat::testfonts::RunTool;
const std::string kFiles = plat::testfonts::File("");

struct Shaped {
  std::vector<WORD> glyphs;
  std::vector<WORD> clusters;
};

class Shaping : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::testing::SetSetting("FONT_CONFIG", VLDR_TEST_FONT_CONFIG);
    dc_ = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
    Select(u"DejaVu Sans");
  }
  void TearDown() override {
    ScriptFreeCache(&cache_);
    SelectObject(dc_, GetStockObject(SYSTEM_FONT));
    DeleteObject(font_);
    DeleteDC(dc_);
  }
  void Select(const char16_t* face) {
    LOGFONTW lf{};
    lf.lfHeight = -40;
    lf.lfWeight = FW_NORMAL;
    win::StrCopy(lf.lfFaceName, LF_FACESIZE, face);
    HFONT font = CreateFontIndirectW(&lf);
    SelectObject(dc_, font);
    if (font_) DeleteObject(font_);
    font_ = font;
  }
  std::vector<SCRIPT_ITEM> Items(const std::u16string& text) {
    std::vector<SCRIPT_ITEM> items(text.size() + 2);
    int n = 0;
    SCRIPT_CONTROL control{};
    SCRIPT_STATE state{};
    EXPECT_EQ(ScriptItemize(text.c_str(), static_cast<int>(text.size()), static_cast<int>(items.size()) - 1,
                            &control, &state, items.data(), &n), S_OK);
    items.resize(static_cast<size_t>(n) + 1);
    return items;
  }
  HRESULT Shape(const std::u16string& text, SCRIPT_ANALYSIS a, Shaped* out, int max = 64) {
    out->glyphs.assign(static_cast<size_t>(max), 0);
    out->clusters.assign(text.size(), 0);
    std::vector<SCRIPT_VISATTR> attrs(static_cast<size_t>(max));
    int n = 0;
    HRESULT hr = ScriptShape(dc_, &cache_, text.c_str(), static_cast<int>(text.size()), max, &a,
                             out->glyphs.data(), out->clusters.data(), attrs.data(), &n);
    out->glyphs.resize(SUCCEEDED(hr) ? static_cast<size_t>(n) : 0);
    return hr;
  }

  HDC dc_ = nullptr;
  HFONT font_ = nullptr;
  SCRIPT_CACHE cache_ = nullptr;
};

bool Complex(unsigned script) {
  const SCRIPT_PROPERTIES** table = nullptr;
  int count = 0;
  EXPECT_EQ(ScriptGetProperties(&table, &count), S_OK);
  return static_cast<int>(script) < count && table[script]->fComplex;
}

TEST_F(Shaping, ItemsSplitByScriptAndLevelWithCommonCharactersJoined) {
  struct Case {
    std::u16string text;
    std::vector<int> starts;
    std::vector<int> levels;
    std::vector<bool> complex;
  } cases[] = {
      {u"Hello, world 12", {0}, {0}, {false}},
      {u"ab \u05E9\u05DC\u05D5\u05DD cd", {0, 3, 7}, {0, 1, 0}, {false, true, false}},
      {u"\u0644\u0627 \u0633 12", {0, 5}, {1, 2}, {true, true}},
      {u"\u05D0\u0301x", {0, 2}, {1, 0}, {true, false}},  // a combining mark stays with its letter
      {u"x\xD800y", {0}, {0}, {false}},                   // a lone surrogate reads as U+FFFD
  };
  for (const Case& c : cases) {
    std::vector<SCRIPT_ITEM> items = Items(c.text);
    ASSERT_EQ(items.size(), c.starts.size() + 1) << win::Utf16ToUtf8(c.text);
    for (size_t i = 0; i < c.starts.size(); ++i) {
      EXPECT_EQ(items[i].iCharPos, c.starts[i]);
      EXPECT_EQ(items[i].a.s.uBidiLevel, c.levels[i]);
      EXPECT_EQ(items[i].a.fRTL, c.levels[i] & 1);
      EXPECT_EQ(Complex(items[i].a.eScript), c.complex[i]);
    }
    EXPECT_EQ(items.back().iCharPos, static_cast<int>(c.text.size()));
  }
  // At most maxItems items, the terminating one behind them, or E_OUTOFMEMORY.
  std::u16string text = u"ab \u05E9 cd";
  SCRIPT_ITEM items[4];
  int n = 0;
  EXPECT_EQ(ScriptItemize(text.c_str(), static_cast<int>(text.size()), 2, nullptr, nullptr, items, &n), E_OUTOFMEMORY);
  EXPECT_EQ(ScriptItemize(text.c_str(), static_cast<int>(text.size()), 3, nullptr, nullptr, items, &n), S_OK);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(ScriptItemize(text.c_str(), 0, 4, nullptr, nullptr, items, &n), E_INVALIDARG);
}

TEST_F(Shaping, RunsAreReorderedByLevel) {
  struct Case {
    std::vector<BYTE> levels;
    std::vector<int> visual;
  } cases[] = {
      {{0, 1, 1, 0}, {0, 2, 1, 3}},
      {{1, 2, 1}, {2, 1, 0}},
      {{0, 1, 2, 2, 1, 0}, {0, 4, 2, 3, 1, 5}},
      {{0, 0}, {0, 1}},
  };
  for (const Case& c : cases) {
    int n = static_cast<int>(c.levels.size());
    std::vector<int> v2l(c.levels.size()), l2v(c.levels.size());
    ASSERT_EQ(ScriptLayout(n, c.levels.data(), v2l.data(), l2v.data()), S_OK);
    EXPECT_EQ(v2l, c.visual);
    for (int i = 0; i < n; ++i) EXPECT_EQ(l2v[v2l[i]], i);
  }
}

TEST_F(Shaping, TheUndefinedScriptMapsCharactersThroughTheFontsMapOnly) {
  std::string cmap = RunTool("/usr/bin/python3 -c 'from fontTools.ttLib import TTFont\n"
                         "f = TTFont(\"" + kFiles + "DejaVuSans.ttf\"); c = f.getBestCmap()\n"
                         "print(*[f.getGlyphID(c[ord(x)]) for x in \"Wax fi\"])'", "python3-fonttools");
  SCRIPT_ANALYSIS a{};
  Shaped s;
  ASSERT_EQ(Shape(u"Wax fi", a, &s), S_OK);
  std::string ids;
  for (WORD g : s.glyphs) ids += (ids.empty() ? "" : " ") + std::to_string(g);
  EXPECT_EQ(ids + "\n", cmap);  // no ligature for "fi": the map only
  EXPECT_EQ(s.clusters, (std::vector<WORD>{0, 1, 2, 3, 4, 5}));
  // A surrogate pair is one cluster of one glyph; an unmapped character gets glyph 0.
  ASSERT_EQ(Shape(u"a\xD835\xDC00\xE000", a, &s), S_OK);
  EXPECT_EQ(s.glyphs.size(), 3u);
  EXPECT_EQ(s.clusters, (std::vector<WORD>{0, 1, 1, 2}));
  EXPECT_EQ(s.glyphs[2], 0);
  EXPECT_EQ(Shape(u"abc", a, &s, 2), E_OUTOFMEMORY);
}

// hb-shape's glyphs and clusters of a text, in its output order (visual).
std::vector<std::pair<int, int>> HbShape(const std::string& font, const std::u16string& text) {
  std::string out = RunTool("hb-shape --no-glyph-names --no-positions " + font + " '" + win::Utf16ToUtf8(text) + "'",
                        "libharfbuzz-bin");
  std::vector<std::pair<int, int>> glyphs;
  std::regex entry("(\\d+)=(\\d+)");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), entry); it != std::sregex_iterator(); ++it)
    glyphs.emplace_back(std::stoi((*it)[1]), std::stoi((*it)[2]));
  return glyphs;
}

TEST_F(Shaping, ComplexItemsMatchHbShapeWithLowestGlyphClusters) {
  for (std::u16string text : {std::u16string(u"\u05E9\u05DC\u05D5\u05DD"),
                              std::u16string(u"\u0644\u0627 \u0633\u0644\u0627\u0645"),
                              std::u16string(u"\u0628\u0650\u0633")}) {
    std::vector<SCRIPT_ITEM> items = Items(text);
    ASSERT_EQ(items.size(), 2u);
    Shaped s;
    ASSERT_EQ(Shape(text, items[0].a, &s), S_OK);
    auto expected = HbShape(kFiles + "DejaVuSans.ttf", text);
    ASSERT_EQ(s.glyphs.size(), expected.size()) << win::Utf16ToUtf8(text);
    for (size_t j = 0; j < expected.size(); ++j) EXPECT_EQ(s.glyphs[j], expected[j].first);
    for (size_t i = 0; i < text.size(); ++i) {
      // The cluster of character i starts at the largest cluster value not beyond i.
      int start = -1;
      for (auto& g : expected)
        if (g.second <= static_cast<int>(i)) start = std::max(start, g.second);
      size_t lowest = 0;
      while (expected[lowest].second != start) ++lowest;
      EXPECT_EQ(s.clusters[i], lowest) << i;
    }
  }
}

TEST_F(Shaping, NotInFontControlAndShortBuffers) {
  Select(u"Fixture Features");
  std::u16string alef = u"\u05D0";
  SCRIPT_ANALYSIS a = Items(alef)[0].a;
  Shaped s;
  EXPECT_EQ(Shape(alef, a, &s, 2), E_OUTOFMEMORY);  // one character, three glyphs
  ASSERT_EQ(Shape(alef, a, &s, 3), S_OK);
  EXPECT_EQ(s.glyphs.size(), 3u);
  plat::uniscribe::testing::FailScriptNotInFont(1);
  EXPECT_EQ(Shape(alef, a, &s), USP_E_SCRIPT_NOT_IN_FONT);
  EXPECT_EQ(Shape(alef, a, &s), S_OK);
  SCRIPT_FONTPROPERTIES fp{};
  EXPECT_EQ(ScriptGetFontProperties(dc_, &cache_, &fp), E_INVALIDARG);
  fp.cBytes = sizeof fp;
  EXPECT_EQ(ScriptGetFontProperties(dc_, &cache_, &fp), S_OK);
  EXPECT_EQ(fp.wgDefault, 0);
}

TEST_F(Shaping, SingleGlyphSubstitutionByFeature) {
  Select(u"Fixture Features");
  auto id = [&](char32_t c) {
    Shaped s;
    std::u16string t(1, static_cast<char16_t>(c));
    EXPECT_EQ(Shape(t, SCRIPT_ANALYSIS{}, &s), S_OK);
    return s.glyphs.at(0);
  };
  constexpr OPENTYPE_TAG kLatn = 0x6E74616C, kVrt2 = 0x32747276, kVert = 0x74726576;
  OPENTYPE_TAG tags[8];
  int n = 0;
  ASSERT_EQ(ScriptGetFontScriptTags(dc_, &cache_, nullptr, 8, tags, &n), S_OK);
  EXPECT_NE(std::find(tags, tags + n, kLatn), tags + n);
  EXPECT_EQ(ScriptGetFontScriptTags(dc_, &cache_, nullptr, 1, tags, &n), E_OUTOFMEMORY);
  ASSERT_EQ(ScriptGetFontLanguageTags(dc_, &cache_, nullptr, kLatn, 8, tags, &n), S_OK);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(tags[0], SCRIPT_TAG_UNKNOWN);
  struct Case {
    OPENTYPE_TAG feature;
    char32_t in, out;
  } cases[] = {{kVrt2, 'A', 'B'}, {kVert, 'A', 'C'}, {kVert, 'D', 'E'}, {kVrt2, 'D', 'D'}, {kVert, 'F', 'F'}};
  for (const Case& c : cases) {
    WORD out = 0;
    ASSERT_EQ(ScriptSubstituteSingleGlyph(dc_, &cache_, nullptr, kLatn, 0, c.feature, 1, id(c.in), &out), S_OK);
    EXPECT_EQ(out, id(c.out)) << static_cast<char>(c.in);
  }
}

}  // namespace
