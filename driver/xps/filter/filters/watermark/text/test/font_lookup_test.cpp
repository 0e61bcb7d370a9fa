// Font lookup: the face and style found for a family, style and text, with the substitute,
// icon-title and covering fallbacks.
#include "font_embedder.h"
#include "font_finder.h"
#include "text_fixture.h"

#include <win/text.h>
#include <plat/gdi_fonts.h>

namespace xpswmk {
namespace {

using test::TextServices;

// Each case starts with a new locator, so no result carries over. foundStyle is the style of the
// face found, not the one asked for: Fixture Plain asked for as 1 comes back as 0.
TEST_F(TextServices, LookupFindsAnEmbeddableFaceThatMapsTheText) {
  struct Case {
    const char* note;
    std::u16string face;
    LONG style;
    std::u16string text;
    const char* iconTitle;
    HRESULT hr;
    std::u16string found;
    LONG foundStyle;
  } cases[] = {
      {"installed", u"DejaVu Sans", 0, u"Hello", nullptr, S_OK, u"DejaVu Sans", 0},
      {"bold face", u"DejaVu Sans", 1, u"Hello", nullptr, S_OK, u"DejaVu Sans", 1},
      {"regular only", u"Fixture Plain", 1, u"Hello", nullptr, S_OK, u"Fixture Plain", 0},
      {"not installed: the substitute", u"No Such Family", 0, u"Hello", nullptr, S_OK, u"DejaVu Sans", 0},
      {"the default family", u"sans-serif", 0, u"Hello", nullptr, S_OK, u"DejaVu Sans", 0},
      {"CFF and Type 1 only", u"Nimbus Sans", 0, u"Hello", nullptr, S_OK, u"DejaVu Sans", 0},
      {"restricted: icon-title font", u"Fixture Restricted", 0, u"Hello", "Liberation Sans", S_OK,
       u"Liberation Sans", 0},
      {"both restricted", u"Fixture Restricted", 0, u"Hello", "Fixture Restricted", E_FAIL, u"", 0},
      {"Hebrew: the icon-title font covers", u"Liberation Sans", 0, u"\u05E9\u05DC\u05D5\u05DD", nullptr, S_OK,
       u"sans-serif", 0},
      {"Hebrew: the first covering family, never an @ one", u"Liberation Sans", 0, u"\u05E9\u05DC\u05D5\u05DD",
       "Liberation Sans", S_OK, u"DejaVu Sans", 0},
      {"nothing covers: the requested face wins ties", u"Liberation Sans", 0, u"Hi\uE000", "Liberation Sans", S_OK,
       u"Liberation Sans", 0},
      {"32 characters", std::u16string(32, u'a'), 0, u"Hello", nullptr, HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER),
       u"", 0},
  };
  for (const Case& c : cases) {
    // The setting is set or cleared before the locator exists, so a case never inherits the
    // icon-title font of the one before.
    if (c.iconTitle) plat::testing::SetSetting("ICON_TITLE_FONT", c.iconTitle);
    else plat::testing::ClearSetting("ICON_TITLE_FONT");
    FontLocator locator;
    BSTR face = nullptr;
    // No case expects -1, so a style that was never written fails the comparison.
    LONG style = -1;
    // EXPECT keeps the loop going after a mismatch, so the remaining cases run and the setting is
    // cleared at the end.
    EXPECT_EQ(locator.Find(c.face.c_str(), c.style, 36, c.text.c_str(), &face, &style), c.hr) << c.note;
    if (SUCCEEDED(c.hr)) {
      // A null name is compared as an empty one, since a string cannot be built from null.
      EXPECT_EQ(std::u16string(face ? face : u""), c.found) << c.note;
      EXPECT_EQ(style, c.foundStyle) << c.note;
    }
    SysFreeString(face);
  }
  plat::testing::ClearSetting("ICON_TITLE_FONT");
}

TEST_F(TextServices, ACoveringFaceNeedsNoEnumerationAndFailuresAreClear) {
  FontLocator locator;
  BSTR face = nullptr;
  LONG style = 0;
  // The counter is compared with its earlier value, not with zero, because other lookups may have
  // raised it already.
  unsigned before = plat::gdi::testing::FamilyEnumerations();
  // The requested face maps both the Hebrew letter and the Latin ones, so the search through other
  // families must not start.
  ASSERT_EQ(locator.Find(u"DejaVu Sans", 0, 12, u"\u05E9 and Latin", &face, &style), S_OK);
  EXPECT_EQ(plat::gdi::testing::FamilyEnumerations(), before);
  SysFreeString(face);

  FontLocator fresh;
  std::unique_ptr<FontEmbedder> embedder;
  // An embedder can be made only after a successful Find; before that the answer is E_PENDING, as
  // for the finder's result below.
  EXPECT_EQ(fresh.CreateEmbedder(&embedder), E_PENDING);
  EXPECT_EQ(fresh.Find(u"", 0, 12, u"x", &face, &style), E_INVALIDARG);
  EXPECT_EQ(fresh.Find(u"DejaVu Sans", 0, 12, u"x", nullptr, &style), E_POINTER);
  FontFinder finder;
  EXPECT_EQ(finder.GetResult(&face, &style), E_PENDING);
  EXPECT_EQ(finder.Find(u"DejaVu Sans", 0, 12, u""), E_INVALIDARG);
}

}  // namespace
}  // namespace xpswmk
