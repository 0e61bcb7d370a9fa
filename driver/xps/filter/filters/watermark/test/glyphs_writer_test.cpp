// The Glyphs element of the watermark text: the whole element once, then its parts in tables
// (em sizes, escaping, simulations, indices and the cluster maps that are refused).
#include "glyphs_writer.h"

#include "glyphs_text.h"

#include <win/text.h>

#include <gtest/gtest.h>

#include <vector>

namespace xpswmk {
namespace {

using xpsfw::ComBstr;

// Checks the text that GlyphsWriter produces from the font size, font part and string it is built
// with and from the values set afterwards. Markup turns a writer's present state into UTF-8, and
// the tests compare the whole element or search it for one attribute. Setters report bad input by
// their result, and a refused one must leave its attribute out of the markup. EscapeGlyphsText and
// RenderTransformText are also called directly, since each works on a string of its own.
std::string Markup(const GlyphsWriter& writer) {
  ComBstr markup;
  EXPECT_EQ(writer.GetMarkup(&markup), S_OK);
  return win::Utf16ToUtf8(markup.Text());
}

TEST(GlyphsWriter, WholeElement) {
  GlyphsWriter writer(12, u"ZQWatermark_font.ttf", u"Tab");
  const USHORT glyphs[] = {55, 68, 69};
  // One code unit to one glyph in each cluster, so Indices below is a plain list without cluster
  // prefixes.
  const ClusterEntry clusters[] = {{1, 1}, {1, 1}, {1, 1}};
  ASSERT_EQ(writer.SetFill(u"#FF0010"), S_OK);
  ASSERT_EQ(writer.SetIndices(glyphs, 3, clusters, 3), S_OK);
  // The offset turns up as the last two numbers of the transform; the first four stay those of the
  // identity.
  ASSERT_EQ(writer.SetOffset(2.5, -4), S_OK);
  ASSERT_EQ(writer.SetStyle(1), S_OK);
  EXPECT_EQ(Markup(writer),
            "<Glyphs Fill=\"#FF0010\" FontUri=\"ZQWatermark_font.ttf\" "
            "RenderTransform=\"1.000000,0.000000,0.000000,1.000000,2.500000,-4.000000\" FontRenderingEmSize=\"16\" "
            "OriginX=\"0.000000\" OriginY=\"0.000000\" IsSideways=\"false\" StyleSimulations=\"BoldSimulation\" "
            "Indices=\"55;68;69\" UnicodeString=\"Tab\" />");

  // Nothing set: the empty attributes keep their blanks, and no transform at (0, 0).
  EXPECT_EQ(Markup(GlyphsWriter(10, u"f.ttf", u"x")),
            "<Glyphs  FontUri=\"f.ttf\"  FontRenderingEmSize=\"13\" OriginX=\"0.000000\" OriginY=\"0.000000\" "
            "IsSideways=\"false\"   UnicodeString=\"x\" />");
}

TEST(GlyphsWriter, Parts) {
  // Points become 1/96 inch units, times 96/72, rounded to the nearest whole number: 10 gives
  // 13.33 and so 13, 11 gives 14.67 and so 15, 1000 gives 1333.33 and so 1333.
  const std::pair<LONG, LONG> sizes[] = {{12, 16}, {10, 13}, {11, 15}, {1, 1}, {72, 96}, {1000, 1333}};
  for (const auto& [points, em] : sizes) EXPECT_EQ(GlyphsWriter(points, u"f", u"x").GetEmSize(), em) << points;

  // A value that starts with an opening brace would be read as a markup extension, so "{}" goes in
  // front of it. Only the first character matters: "a{b}" stays as it is, and in the fifth row the
  // brace comes second and gets no prefix. The input counts as plain text, so an ampersand is
  // escaped even where it already begins an entity.
  const std::pair<const char16_t*, const char*> texts[] = {
      {u"{abc}", "{}{abc}"},
      {u"a{b}", "a{b}"},
      {u"say \"hi\" & 'bye'", "say &quot;hi&quot; &amp; &apos;bye&apos;"},
      {u"&amp;", "&amp;amp;"},
      {u"<{>", "&lt;{&gt;"},
      {u"", ""},
  };
  for (const auto& [text, escaped] : texts) {
    ComBstr t(text);
    EXPECT_EQ(EscapeGlyphsText(&t), S_OK);
    EXPECT_EQ(win::Utf16ToUtf8(t.Text()), escaped);
  }
  EXPECT_EQ(EscapeGlyphsText(nullptr), E_POINTER);

  const std::pair<LONG, const char*> styles[] = {
      {0, ""}, {1, "StyleSimulations=\"BoldSimulation\""}, {2, "StyleSimulations=\"ItalicSimulation\""},
      {3, "StyleSimulations=\"BoldItalicSimulation\""}};
  for (const auto& [code, attribute] : styles) {
    GlyphsWriter writer(12, u"f", u"x");
    ASSERT_EQ(writer.SetStyle(code), S_OK);
    std::string markup = Markup(writer);
    // For code 0 the search for an empty string below succeeds in any markup, so this line is the
    // one that proves the attribute is absent.
    EXPECT_EQ(markup.find("StyleSimulations") != std::string::npos, code != 0) << markup;
    EXPECT_NE(markup.find(attribute), std::string::npos) << markup;
  }
  // The codes run from 0 to 3; the nearest value on either side is refused.
  EXPECT_EQ(GlyphsWriter(12, u"f", u"x").SetStyle(4), E_INVALIDARG);
  EXPECT_EQ(GlyphsWriter(12, u"f", u"x").SetStyle(-1), E_INVALIDARG);
}

TEST(GlyphsWriter, IndicesAndBadClusterMaps) {
  struct Case {
    const char* what;
    const char16_t* text;
    std::vector<USHORT> glyphs;
    // Each entry holds the code units of a cluster, then its glyphs. The units must add up to the
    // text's length and the glyphs to the glyph count. In the first case 1+2+1 units match "abcd"
    // and 1+1+2 glyphs match the four indices. A prefix (units:glyphs) is written before a
    // cluster's first glyph unless it is 1:1. In "counts that wrap" 1 + 0xFFFFFFFF is 0 in 32
    // bits, so such a sum must not pass for a small one.
    std::vector<ClusterEntry> clusters;
    HRESULT hr;
    // Null where the map is refused; the markup must then have no Indices at all.
    const char* indices;
  } cases[] = {
      {"clusters", u"abcd", {10, 20, 30, 31}, {{1, 1}, {2, 1}, {1, 2}}, S_OK, "Indices=\"10;(2:1)20;(1:2)30;31\""},
      {"plain", u"abc", {1, 2, 3}, {{1, 1}, {1, 1}, {1, 1}}, S_OK, "Indices=\"1;2;3\""},
      {"largest index", u"a", {65535}, {{1, 1}}, S_OK, "Indices=\"65535\""},
      {"more glyphs than the map", u"abc", {1, 2, 3, 4}, {{1, 1}, {1, 1}, {1, 1}}, E_INVALIDARG, nullptr},
      {"fewer glyphs than the map", u"abc", {1, 2}, {{1, 1}, {1, 1}, {1, 1}}, E_INVALIDARG, nullptr},
      {"clustered past the glyphs", u"ab", {1, 2}, {{1, 1}, {1, 2}}, E_INVALIDARG, nullptr},
      {"text longer than the map", u"abcd", {1, 2}, {{1, 1}, {1, 1}}, E_INVALIDARG, nullptr},
      {"text shorter than the map", u"a", {1, 2}, {{2, 2}}, E_INVALIDARG, nullptr},
      {"zero glyphs", u"ab", {1}, {{1, 1}, {1, 0}}, E_INVALIDARG, nullptr},
      {"zero code units", u"a", {1, 2}, {{1, 1}, {0, 1}}, E_INVALIDARG, nullptr},
      {"counts that wrap", u"a", {1}, {{1, 1}, {1, 0xFFFFFFFFu}}, E_INVALIDARG, nullptr},
      {"no clusters", u"a", {1}, {}, E_INVALIDARG, nullptr},
      {"no glyphs", u"a", {}, {{1, 1}}, E_INVALIDARG, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GlyphsWriter writer(12, u"f", c.text);
    EXPECT_EQ(writer.SetIndices(c.glyphs.data(), LONG(c.glyphs.size()), c.clusters.data(), LONG(c.clusters.size())),
              c.hr);
    std::string markup = Markup(writer);
    // The blanks around the attribute make sure it is matched whole and stands apart from its
    // neighbours.
    if (c.indices) EXPECT_NE(markup.find(std::string(" ") + c.indices + " "), std::string::npos) << markup;
    else EXPECT_EQ(markup.find("Indices"), std::string::npos) << markup;
  }
}

TEST(RenderTransformText, IdentityAndRotation) {
  // Starts out filled, so the zero length below shows that the identity clears the string and does
  // not merely leave it alone.
  ComBstr text(u"x");
  EXPECT_EQ(RenderTransformText(xpsfw::Matrix2D(), &text), S_OK);
  EXPECT_EQ(text.Length(), 0u);
  xpsfw::Matrix2D m;
  m.Rotate(90, xpsfw::Matrix2D::kAppend);
  // Appended, so it applies after the rotation and 10, 20 reach the text unchanged. Put before the
  // rotation, the same shift would come out as -20, 10.
  m.Translate(10, 20, xpsfw::Matrix2D::kAppend);
  EXPECT_EQ(RenderTransformText(m, &text), S_OK);
  EXPECT_EQ(win::Utf16ToUtf8(text.Text()), "RenderTransform=\"0.000000,1.000000,-1.000000,0.000000,10.000000,20.000000\"");
  EXPECT_EQ(RenderTransformText(m, nullptr), E_POINTER);
}

}  // namespace
}  // namespace xpswmk
