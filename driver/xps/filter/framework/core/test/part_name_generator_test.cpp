// PartNameGenerator: the name format, the counters per kind, argument checks, and unique names
// from many threads.
#include "core/part_name_generator.h"
#include "xd_test_util.h"

#include <plat/com_testing.h>
#include <win/sync.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>
#include <mutex>
#include <regex>
#include <set>
#include <thread>
#include <vector>

namespace xpsfw {
namespace {

// Checks the names and counters of PartNameGenerator by taking generated names apart again. Parse
// splits a name into the fields of this struct, and the tests compare them with clock values and
// counter values read around the call. The counters are read through a static method and outlive a
// single generator, so each test records the value before it starts and expects differences, not
// absolute numbers. That keeps the tests independent of the order in which they run.
struct Parsed {
  std::string stem, kind, extension;
  long long time, ticks, counter;
};

bool Parse(BSTR name, Parsed* out) {
  // The groups are stem, kind, time, ticks, counter and extension, so a name such as
  // ZQLayout_FD_1700000000_-5_0.xml gives ticks -5 and counter 0. The minus sign is needed because
  // ticks print as a signed number.
  static const std::regex pattern("ZQ([A-Za-z]+)_([A-Z]{2})_(-?[0-9]+)_(-?[0-9]+)_(-?[0-9]+)\\.(.+)");
  std::smatch m;
  std::string s = test::Narrow(name);
  if (!std::regex_match(s, m, pattern)) return false;
  *out = {m[1], m[2], m[6], std::stoll(m[3]), std::stoll(m[4]), std::stoll(m[5])};
  return true;
}

TEST(PartNameGenerator, NameFormatAndCountersPerKind) {
  PartNameGenerator layout(u"Layout");
  const char* kinds[] = {"FD", "FP", "PT", "RD", "GP"};
  for (int kind = 0; kind < 5; ++kind) {
    int before = PartNameGenerator::PeekCounter(kind);
    auto t0 = static_cast<long long>(std::time(nullptr));
    // Both clocks are read before and after the call to bracket the values in the name. The tick
    // check subtracts unsigned values, so it also holds when the counter wraps: with k0
    // 0xFFFFFFF0, k1 0x10 and ticks 5 it compares 0x15 with 0x20.
    DWORD k0 = GetTickCount();
    BSTR name = nullptr;
    ASSERT_EQ(layout.MakeName(kind, &name), S_OK);
    DWORD k1 = GetTickCount();
    auto t1 = static_cast<long long>(std::time(nullptr));
    Parsed p;
    ASSERT_TRUE(Parse(name, &p)) << test::Narrow(name);
    EXPECT_EQ(p.stem, "Layout");
    EXPECT_EQ(p.kind, kinds[kind]);
    EXPECT_EQ(p.extension, "xml");
    EXPECT_GE(p.time, t0);
    EXPECT_LE(p.time, t1);
    // The tick count is written as a signed 32-bit number.
    EXPECT_LE(static_cast<DWORD>(static_cast<LONG>(p.ticks)) - k0, k1 - k0);
    // The name carries the counter's value from before the increment.
    EXPECT_EQ(p.counter, before);
    EXPECT_EQ(PartNameGenerator::PeekCounter(kind), before + 1);
    SysFreeString(name);
  }
}

TEST(PartNameGenerator, KindsCountSeparately) {
  PartNameGenerator black(u"Black");
  BSTR a = nullptr, b = nullptr, c = nullptr;
  ASSERT_EQ(black.MakeName(kPartFixedPage, &a), S_OK);
  ASSERT_EQ(black.MakeName(kPartPrintTicket, &b), S_OK);
  // MakeNameWithExtension draws from the same counter as MakeName for the same kind.
  ASSERT_EQ(black.MakeNameWithExtension(kPartFixedPage, u"fpage", &c), S_OK);
  Parsed pa, pb, pc;
  ASSERT_TRUE(Parse(a, &pa) && Parse(b, &pb) && Parse(c, &pc));
  EXPECT_EQ(pc.counter, pa.counter + 1);  // the ticket name in between did not count here
  EXPECT_EQ(pc.extension, "fpage");
  EXPECT_EQ(pb.kind, "PT");
  SysFreeString(a);
  SysFreeString(b);
  SysFreeString(c);
}

TEST(PartNameGenerator, ArgumentChecksAndFailuresLeaveTheCounter) {
  PartNameGenerator g(u"Watermark");
  int before = PartNameGenerator::PeekCounter(kPartResourceDictionary);
  // A marker that is neither null nor a real string. It is compared but never freed or read.
  BSTR untouched = reinterpret_cast<BSTR>(0x1234);
  struct Case {
    int kind;
    const char16_t* extension;  // null: MakeName
    bool nullOut;
    HRESULT hr;
  } cases[] = {
      {5, nullptr, false, E_INVALIDARG},    {-1, nullptr, false, E_INVALIDARG},
      {3, nullptr, true, E_POINTER},        {5, u"xml", false, E_INVALIDARG},
      {-1, u"xml", false, E_INVALIDARG},    {3, u"", false, E_INVALIDARG},
      {3, u"xml", true, E_POINTER},
  };
  for (const Case& c : cases) {
    BSTR name = untouched;
    BSTR* out = c.nullOut ? nullptr : &name;
    HRESULT hr = c.extension ? g.MakeNameWithExtension(c.kind, c.extension, out) : g.MakeName(c.kind, out);
    EXPECT_EQ(hr, c.hr) << c.kind;
    EXPECT_EQ(name, untouched) << c.kind;  // no out value written
  }
  // The argument selects which coming allocation fails, counted from 1. Unlike a rejected
  // argument, a failed allocation sets the out value to null.
  plat::testing::FailComAllocation(1);  // the text buffer's block
  BSTR name = untouched;
  EXPECT_EQ(g.MakeName(kPartResourceDictionary, &name), E_OUTOFMEMORY);
  EXPECT_EQ(name, nullptr);
  plat::testing::FailComAllocation(2);  // the BSTR
  EXPECT_EQ(g.MakeName(kPartResourceDictionary, &name), E_OUTOFMEMORY);
  // Neither the rejected calls nor the two failed ones used up a number.
  EXPECT_EQ(PartNameGenerator::PeekCounter(kPartResourceDictionary), before);
}

TEST(PartNameGenerator, NamesFromManyThreadsAreUnique) {
  constexpr int kThreads = 8, kEach = 2000;
  std::mutex lock;
  std::set<std::u16string> names;
  std::vector<std::thread> threads;
  int before = PartNameGenerator::PeekCounter(kPartFixedPage);
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&] {
      // Each thread has its own generator, so uniqueness has to come from the shared counter.
      PartNameGenerator g(u"Layout");
      // Names are gathered per thread and merged once, which keeps the test's own lock from
      // serializing the calls under test.
      std::vector<std::u16string> mine;
      for (int i = 0; i < kEach; ++i) {
        BSTR name = nullptr;
        // A failed call adds nothing and shows up later as a set smaller than 8 * 2000 = 16000.
        if (g.MakeName(kPartFixedPage, &name) == S_OK) mine.emplace_back(name);
        SysFreeString(name);
      }
      std::lock_guard<std::mutex> g2(lock);
      names.insert(mine.begin(), mine.end());
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(names.size(), static_cast<size_t>(kThreads * kEach));
  EXPECT_EQ(PartNameGenerator::PeekCounter(kPartFixedPage), before + kThreads * kEach);
  // The counter values themselves are all distinct: names of one second and tick never collide.
  std::set<long long> counters;
  for (const auto& n : names) {
    Parsed p;
    BSTR b = SysAllocString(n.c_str());
    ASSERT_TRUE(Parse(b, &p));
    SysFreeString(b);
    counters.insert(p.counter);
  }
  EXPECT_EQ(counters.size(), names.size());
}

}  // namespace
}  // namespace xpsfw
