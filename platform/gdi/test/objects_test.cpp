// The GDI object table: kinds, selection, deletion rules and stale handles.
#include <win/error.h>
#include <win/gdi.h>
#include <plat/gdi_object.h>
#include <plat/gdi_testing.h>

#include <gtest/gtest.h>

namespace {

using plat::gdi::testing::LiveObjects;

// The record starts zeroed and at most 31 characters are copied, so the name stays terminated; a
// longer one is cut.
LOGFONTW Font(const char16_t* face, LONG height) {
  LOGFONTW lf{};
  lf.lfHeight = height;
  lf.lfWeight = FW_NORMAL;
  for (int i = 0; face[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = face[i];
  return lf;
}

TEST(GdiObjects, ContextsAndFontsHaveTheirKindsAndDisplayMetrics) {
  HDC display = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(display, nullptr);
  EXPECT_EQ(GetObjectType(display), static_cast<DWORD>(OBJ_DC));
  EXPECT_EQ(GetDeviceCaps(display, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(display, LOGPIXELSY), 96);
  HDC memory = CreateCompatibleDC(display);
  ASSERT_NE(memory, nullptr);
  EXPECT_EQ(GetObjectType(memory), static_cast<DWORD>(OBJ_MEMDC));
  // Only the display can be opened through this call: a printer's name gives null.
  EXPECT_EQ(CreateDCW(u"WINSPOOL", u"Some printer", nullptr, nullptr), nullptr);

  LOGFONTW lf = Font(u"DejaVu Sans", -16);
  HFONT font = CreateFontIndirectW(&lf);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
  LOGFONTW back{};
  EXPECT_EQ(GetObjectW(font, sizeof back, &back), static_cast<int>(sizeof(LOGFONTW)));
  EXPECT_EQ(back.lfHeight, -16);
  EXPECT_EQ(std::u16string(back.lfFaceName), u"DejaVu Sans");
  // Ten bytes cannot hold the record, so nothing is reported as copied.
  EXPECT_EQ(GetObjectW(font, 10, &back), 0);

  EXPECT_TRUE(DeleteObject(font));
  EXPECT_TRUE(DeleteDC(memory));
  EXPECT_TRUE(DeleteDC(display));
}

TEST(GdiObjects, SelectionReturnsThePreviousObjectAndGuardsDeletion) {
  // Counted before anything is created, because other objects may already live in the process. The
  // last check then proves that this test leaves none behind.
  unsigned baseline = LiveObjects();
  HDC dc = CreateDCW(nullptr, u"DISPLAY", nullptr, nullptr);
  ASSERT_NE(dc, nullptr);
  HGDIOBJ initial = GetCurrentObject(dc, OBJ_FONT);
  EXPECT_EQ(initial, GetStockObject(SYSTEM_FONT));

  LOGFONTW lf = Font(u"DejaVu Serif", 20);
  HFONT font = CreateFontIndirectW(&lf);
  EXPECT_EQ(SelectObject(dc, font), initial);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
  EXPECT_FALSE(DeleteObject(font));  // still selected: refused, stays valid
  EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
  // Selecting the first font again releases ours, which is what lets the next deletion succeed.
  EXPECT_EQ(SelectObject(dc, initial), font);
  EXPECT_TRUE(DeleteObject(font));

  // Stock objects survive deletion; a deleted handle stays invalid and is refused everywhere.
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), static_cast<DWORD>(OBJ_PEN));
  // Cleared so that the error read below can only come from this SelectObject.
  SetLastError(0);
  EXPECT_EQ(SelectObject(dc, font), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(GetObjectType(font), 0u);
  EXPECT_FALSE(DeleteObject(dc));  // a context is deleted with DeleteDC
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 0);
  EXPECT_EQ(LiveObjects(), baseline);
}

TEST(GdiObjects, InjectedContextFailures) {
  // The number says which creation of that kind fails, counted from now, and it fails once: with 2
  // the first works, the second gives null and the third works again. With 1, as below, the very
  // next one fails.
  plat::gdi::FailContextCreation(OBJ_MEMDC, 2);
  HDC first = CreateCompatibleDC(nullptr);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(CreateCompatibleDC(nullptr), nullptr);
  HDC third = CreateCompatibleDC(nullptr);
  EXPECT_NE(third, nullptr);
  DeleteDC(first);
  DeleteDC(third);
  plat::gdi::FailContextCreation(OBJ_DC, 1);
  EXPECT_EQ(CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr), nullptr);
  HDC display = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
  EXPECT_NE(display, nullptr);
  DeleteDC(display);
}

}  // namespace
