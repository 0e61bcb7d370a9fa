// GDI+ text measurement on the test-font set: widths from the face's nominal advances (read by
// fontTools), trailing spaces as the format says, one line's height, font sizes in pixels and the
// family's design metrics; nothing works without a session.
#include <win/gdi_fonts.h>
#include <win/gdiplus_text.h>
#include <win/text.h>
#include <plat/test_fonts.h>
#include <plat/testing.h>

#include <gtest/gtest.h>

#include <cstdio>

using namespace Gdiplus;

namespace {

class GdiplusText : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::testing::SetSetting("FONT_CONFIG", VLDR_TEST_FONT_CONFIG);
    dc_ = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    if (old_) SelectObject(dc_, old_);
    if (font_) DeleteObject(font_);
    DeleteDC(dc_);
    if (token_) GdiplusShutdown(token_);
  }
  void Start() {
    GdiplusStartupInput input{1, nullptr, FALSE, FALSE};
    ASSERT_EQ(GdiplusStartup(&token_, &input, nullptr), Ok);
  }
  void Select(const char16_t* face, int em) {
    LOGFONTW lf{};
    lf.lfHeight = -em;
    lf.lfWeight = FW_NORMAL;
    win::StrCopy(lf.lfFaceName, LF_FACESIZE, face);
    font_ = CreateFontIndirectW(&lf);
    old_ = SelectObject(dc_, font_);
  }
  HDC dc_ = nullptr;
  HFONT font_ = nullptr;
  HGDIOBJ old_ = nullptr;
  ULONG_PTR token_ = 0;
};

TEST_F(GdiplusText, NothingWorksWithoutASession) {
  GpGraphics* graphics = nullptr;
  EXPECT_EQ(GdipCreateFromHDC(dc_, &graphics), GdiplusNotInitialized);
  GpFont* font = nullptr;
  EXPECT_EQ(GdipCreateFontFromDC(dc_, &font), GdiplusNotInitialized);
}

TEST_F(GdiplusText, MeasuresNominalAdvancesAndOneLineOfTheSelectedFace) {
  Start();
  Select(u"DejaVu Sans", 40);
  std::string v = plat::testfonts::FontTools(
      "f = TTFont(\"" + plat::testfonts::File("DejaVuSans.ttf") + "\"); c = f.getBestCmap(); h = f[\"hmtx\"]\n"
      "print(sum(h[c[ord(x)]][0] for x in \"Wax\"), h[c[32]][0], f[\"OS/2\"].usWinAscent, f[\"OS/2\"].usWinDescent,"
      " f[\"head\"].unitsPerEm)");
  double wax, space, ascent, descent, upem;
  ASSERT_EQ(std::sscanf(v.c_str(), "%lf %lf %lf %lf %lf", &wax, &space, &ascent, &descent, &upem), 5);
  GpGraphics* graphics = nullptr;
  ASSERT_EQ(GdipCreateFromHDC(dc_, &graphics), Ok);
  GpStringFormat* typographic = nullptr;
  GpStringFormat* format = nullptr;
  ASSERT_EQ(GdipStringFormatGetGenericTypographic(&typographic), Ok);
  ASSERT_EQ(GdipCloneStringFormat(typographic, &format), Ok);
  INT flags = 0;
  GdipGetStringFormatFlags(format, &flags);
  EXPECT_EQ(flags, 0x6004);
  GpFont* font = nullptr;
  ASSERT_EQ(GdipCreateFontFromDC(dc_, &font), Ok);
  REAL size = 0;
  GdipGetFontSize(font, &size);
  EXPECT_EQ(size, 40.0f);
  RectF layout{0, 0, 0, 0}, box{};
  struct Case {
    INT flags;
    double width;
  } cases[] = {{(flags & ~0x6000) | 0x0C00, (wax + 2 * space) * 40 / upem}, {flags, wax * 40 / upem}};
  for (const Case& c : cases) {
    GdipSetStringFormatFlags(format, c.flags);
    ASSERT_EQ(GdipMeasureString(graphics, u"Wax  ", -1, font, &layout, format, &box, nullptr, nullptr), Ok);
    EXPECT_NEAR(box.Width, c.width, 1e-3) << c.flags;
    EXPECT_NEAR(box.Height, (ascent + descent) * 40 / upem, 1e-3);
  }
  GpFontFamily* family = nullptr;
  ASSERT_EQ(GdipGetFamily(font, &family), Ok);
  UINT16 cellAscent = 0, em = 0;
  EXPECT_EQ(GdipGetCellAscent(family, FontStyleRegular, &cellAscent), Ok);
  EXPECT_EQ(GdipGetEmHeight(family, FontStyleRegular, &em), Ok);
  EXPECT_EQ(cellAscent, ascent);
  EXPECT_EQ(em, upem);
  GdipDeleteFontFamily(family);
  GdipDeleteFont(font);
  GdipDeleteStringFormat(format);
  GdipDeleteStringFormat(typographic);
  GdipDeleteGraphics(graphics);
}

TEST_F(GdiplusText, TheFontFromAContextIsItsSelectedFaceEvenOutsideTheCodePage) {
  Start();
  Select(u"\u6587\u6CC9\u9A7F\u5FAE\u7C73\u9ED1", 20);  // the family's Chinese name
  GpFont* font = nullptr;
  ASSERT_EQ(GdipCreateFontFromDC(dc_, &font), Ok);
  GpFontFamily* family = nullptr;
  ASSERT_EQ(GdipGetFamily(font, &family), Ok);
  WCHAR name[LF_FACESIZE_GDIPLUS];
  ASSERT_EQ(GdipGetFamilyName(family, name, 0), Ok);
  EXPECT_EQ(std::u16string(name), u"WenQuanYi Micro Hei");  // the selected face, not another font
  GdipDeleteFontFamily(family);
  GdipDeleteFont(font);
}

}  // namespace
