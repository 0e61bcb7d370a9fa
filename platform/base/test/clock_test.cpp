// The clock's test control: Sleep under a virtual clock returns at once, advances the virtual
// time and runs what is due.
#include <win/sync.h>
#include <plat/clock_testing.h>
#include <plat/testing.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

TEST(VirtualClock, SleepAdvancesTimeAndRunsCallbacksInTimeOrder) {
  std::string order;
  const auto started = std::chrono::steady_clock::now();
  {
    plat::testing::VirtualClock clock(100);
    clock.At(2100, [&] { order += "b"; });
    clock.At(1100, [&] { order += "a"; });
    clock.At(2100, [&] { order += "c"; });  // same time: in the order they were set
    clock.At(50, [&] { order += "0"; });   // already due: runs on the next Sleep
    Sleep(1000);
    EXPECT_EQ(order, "0a");
    EXPECT_EQ(clock.Now(), 1100u);
    Sleep(5000);
    EXPECT_EQ(order, "0abc");
    EXPECT_EQ(clock.Now(), 6100u);
    EXPECT_EQ(clock.Sleeps(), 2u);
    // A callback may set a further one.
    clock.At(7000, [&] { clock.At(7000, [&] { order += "e"; }); order += "d"; });
    Sleep(1000);
    EXPECT_EQ(order, "0abcde");
    clock.At(99999, [&] { order += "never"; });
  }
  EXPECT_FALSE(plat::testing::VirtualClockActive());
  EXPECT_FALSE(plat::testing::AtVirtualTime(0, [] {}));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
  Sleep(1);  // the real clock again; the pending callback was dropped with its clock
  EXPECT_EQ(order, "0abcde");
}

TEST(VirtualClock, TimeGetTimeReadsTheVirtualTimeAndWraps) {
  {
    plat::testing::VirtualClock clock(0xFFFFFF00u);
    EXPECT_EQ(timeGetTime(), 0xFFFFFF00u);
    Sleep(0x100);
    EXPECT_EQ(timeGetTime(), 0u);
    Sleep(3000);
    EXPECT_EQ(timeGetTime(), 3000u);
    // The setting gives way to a living virtual clock.
    plat::testing::ScopedSetting fixed("TIMEGETTIME", "7");
    EXPECT_EQ(timeGetTime(), 3000u);
  }
  const DWORD tick = GetTickCount();
  EXPECT_LT(timeGetTime() - tick, 1000u);
}

TEST(VirtualClock, TimeGetTimeFixedBySetting) {
  const struct {
    const char* text;
    bool fixed;
    DWORD value;
  } cases[] = {{"12345", true, 12345},        {"0xFFFFFFFF", true, 0xFFFFFFFFu}, {"4294967295", true, 0xFFFFFFFFu},
               {"0", true, 0},                {"4294967296", false, 0},         {"0x100000000", false, 0},
               {"12a", false, 0},             {"", false, 0},                   {"-1", false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    plat::testing::ScopedSetting fixed("TIMEGETTIME", c.text);
    if (c.fixed) {
      EXPECT_EQ(timeGetTime(), c.value);
    } else {
      EXPECT_LT(timeGetTime() - GetTickCount(), 1000u);
    }
  }
}

}  // namespace
