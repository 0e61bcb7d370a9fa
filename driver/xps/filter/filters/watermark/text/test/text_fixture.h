// The environment of the text services' tests: the test-font set, the system folder with the
// font subsetter, a running GDI+ session, and fontTools and hb-shape as the outside parties.
#pragma once

#include <win/error.h>
#include <win/gdiplus.h>
#include <win/text.h>
#include <plat/test_fonts.h>
#include <plat/testing.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace xpswmk::test {

class TextServices : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::testing::SetSetting("FONT_CONFIG", VLDR_TEST_FONT_CONFIG);
    plat::testing::SetSetting("SYSTEM_DIR", VLDR_SYSTEM_DIR);
    Gdiplus::GdiplusStartupInput input{1, nullptr, FALSE, FALSE};
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &input, nullptr), Gdiplus::Ok);
  }
  void TearDown() override {
    Gdiplus::GdiplusShutdown(token_);
    plat::testing::ClearSetting("SYSTEM_DIR");
  }
  ULONG_PTR token_ = 0;
};

inline std::vector<double> Numbers(const std::string& text) {
  std::istringstream in(text);
  std::vector<double> v;
  for (double x; in >> x;) v.push_back(x);
  return v;
}

}  // namespace xpswmk::test
