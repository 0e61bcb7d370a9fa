// GdiplusSession: a running session per object, and a failed start-up that is never shut down.
#include "core/gdiplus_session.h"

#include <plat/gdiplus.h>

#include <gtest/gtest.h>

#include <optional>

namespace xpsfw {
namespace {

TEST(GdiplusSession, StartsAndEndsWithTheObject) {
  int before = plat::GdiplusSessionCount();
  {
    GdiplusSession a, b;  // several filter objects may each hold one
    EXPECT_EQ(a.status, Gdiplus::Ok);
    EXPECT_NE(a.token, 0u);
    EXPECT_NE(a.token, b.token);
    EXPECT_EQ(plat::GdiplusSessionCount(), before + 2);
  }
  EXPECT_EQ(plat::GdiplusSessionCount(), before);
}

TEST(GdiplusSession, FailedStartupIsNotShutDown) {
  int before = plat::GdiplusSessionCount();
  {
    GdiplusSession running;
    plat::testing::SetGdiplusStartupFailure(Gdiplus::GenericError);
    std::optional<GdiplusSession> failed(std::in_place);
    plat::testing::SetGdiplusStartupFailure(Gdiplus::Ok);
    EXPECT_EQ(failed->status, Gdiplus::GenericError);
    EXPECT_EQ(failed->token, 0u);
    failed->token = running.token;  // a shut-down here would end the running session
    failed.reset();
    EXPECT_EQ(plat::GdiplusSessionCount(), before + 1);
  }
  EXPECT_EQ(plat::GdiplusSessionCount(), before);
}

}  // namespace
}  // namespace xpsfw
