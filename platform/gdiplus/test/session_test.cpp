// GDI+ sessions: argument checks, counted tokens and the settable start-up failure.
#include <plat/gdiplus.h>
#include <plat/testing.h>

#include <gtest/gtest.h>

namespace {

using namespace Gdiplus;

TEST(GdiplusSession, StartupChecksItsArguments) {
  GdiplusStartupOutput out;
  struct Case {
    UINT version;
    BOOL suppressThread;
    bool withOutput;
    Status status;
  } cases[] = {
      {1, FALSE, false, Ok},
      {3, FALSE, false, Ok},
      {0, FALSE, false, UnsupportedGdiplusVersion},
      {4, FALSE, false, UnsupportedGdiplusVersion},
      {1, TRUE, false, InvalidParameter},
      {1, TRUE, true, Ok},
  };
  for (const Case& c : cases) {
    GdiplusStartupInput in{c.version, nullptr, c.suppressThread, FALSE};
    ULONG_PTR token = 99;
    EXPECT_EQ(GdiplusStartup(&token, &in, c.withOutput ? &out : nullptr), c.status) << c.version;
    EXPECT_EQ(token != 0, c.status == Ok);
    GdiplusShutdown(token);
  }
  GdiplusStartupInput in{1, nullptr, FALSE, FALSE};
  EXPECT_EQ(GdiplusStartup(nullptr, &in, nullptr), InvalidParameter);
  ULONG_PTR token;
  EXPECT_EQ(GdiplusStartup(&token, nullptr, nullptr), InvalidParameter);
  EXPECT_EQ(plat::GdiplusSessionCount(), 0);
}

TEST(GdiplusSession, SessionsAreCountedPerToken) {
  GdiplusStartupInput in{1, nullptr, FALSE, FALSE};
  ULONG_PTR a = 0, b = 0;
  ASSERT_EQ(GdiplusStartup(&a, &in, nullptr), Ok);
  ASSERT_EQ(GdiplusStartup(&b, &in, nullptr), Ok);
  EXPECT_NE(a, b);
  EXPECT_EQ(plat::GdiplusSessionCount(), 2);
  GdiplusShutdown(a);
  GdiplusShutdown(a);  // a second shut-down of one token ends nothing else
  EXPECT_EQ(plat::GdiplusSessionCount(), 1);
  GdiplusShutdown(b);
  EXPECT_EQ(plat::GdiplusSessionCount(), 0);
}

TEST(GdiplusSession, StartupFailureIsSettable) {
  GdiplusStartupInput in{1, nullptr, FALSE, FALSE};
  ULONG_PTR token = 0;
  plat::testing::SetGdiplusStartupFailure(Win32Error);
  EXPECT_EQ(GdiplusStartup(&token, &in, nullptr), Win32Error);
  plat::testing::SetGdiplusStartupFailure(Ok);
  {
    plat::testing::ScopedSetting failing("GDIPLUS_STARTUP", "3");
    EXPECT_EQ(GdiplusStartup(&token, &in, nullptr), OutOfMemory);
    EXPECT_EQ(token, 0u);
  }
  EXPECT_EQ(GdiplusStartup(&token, &in, nullptr), Ok);
  GdiplusShutdown(token);
  EXPECT_EQ(plat::GdiplusSessionCount(), 0);
}

}  // namespace
