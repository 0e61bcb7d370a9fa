// Identifier text (both directions), random identifiers, comparison and task memory.
#include <win/com.h>
#include <plat/com_testing.h>

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <set>
#include <string>

namespace {

// Checks identifier text, generated identifiers, GUID comparison, task memory and the clock, each
// in a test that stands alone. The text test converts kSample to a string and then parses strings
// back against it, so both directions are held to the same value.
VLDR_DEFINE_GUID(kSample, 0x88D96A05, 0xF192, 0x11D4, 0xA6, 0x5F, 0x00, 0x40, 0x96, 0x32, 0x51, 0xE5);

TEST(Guid, TextFormsRoundTrip) {
  LPOLESTR text = nullptr;
  ASSERT_EQ(StringFromCLSID(kSample, &text), S_OK);
  EXPECT_EQ(std::u16string(text), u"{88D96A05-F192-11D4-A65F-0040963251E5}");
  CoTaskMemFree(text);

  // 32 hex digits, 4 hyphens, 2 braces and the NUL make 39; the call with room for 38 returns 0
  // because the NUL does not fit.
  OLECHAR buffer[39];
  EXPECT_EQ(StringFromGUID2(IID_IStream, buffer, 39), 39);
  EXPECT_EQ(std::u16string(buffer), u"{0000000C-0000-0000-C000-000000000046}");
  EXPECT_EQ(StringFromGUID2(IID_IStream, buffer, 38), 0);

  struct Case {
    const char16_t* text;
    HRESULT hr;
  } cases[] = {
      {u"{88d96a05-f192-11d4-a65f-0040963251e5}", S_OK},
      {u"{88D96A05-F192-11D4-A65F-0040963251E5}", S_OK},
      {u"88D96A05-F192-11D4-A65F-0040963251E5", CO_E_CLASSSTRING},
      {u"{88D96A05-F192-11D4-A65F-0040963251E}", CO_E_CLASSSTRING},
      {u"{88D96A05-F192-11D4-A65F-0040963251E5}x", CO_E_CLASSSTRING},
      {u"{88D96A0G-F192-11D4-A65F-0040963251E5}", CO_E_CLASSSTRING},
      {u"", CO_E_CLASSSTRING},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    CLSID parsed{};
    EXPECT_EQ(CLSIDFromString(c.text, &parsed), c.hr) << "case " << i;
    if (c.hr == S_OK) {
      EXPECT_TRUE(IsEqualGUID(parsed, kSample));
    }
  }
}

TEST(Guid, NewIdentifiersAreVersion4AndDistinct) {
  std::set<std::u16string> seen;
  for (int i = 0; i < 1000; ++i) {
    GUID g;
    ASSERT_EQ(CoCreateGuid(&g), S_OK);
    // The version is the top four bits of Data3, and the variant the top two bits of Data4[0],
    // which must be binary 10, so that byte lies in 0x80 to 0xBF.
    EXPECT_EQ(g.Data3 >> 12, 4);
    EXPECT_EQ(g.Data4[0] & 0xC0, 0x80);
    OLECHAR text[39];
    StringFromGUID2(g, text, 39);
    seen.insert(text);
  }
  EXPECT_EQ(seen.size(), 1000u);
}

TEST(Guid, ComparisonAndInterfaceTraits) {
  EXPECT_TRUE(IsEqualGUID(win::IidOf<IUnknown>(), IID_IUnknown));
  EXPECT_TRUE(IsEqualGUID(win::IidOf<IStream>(), IID_IStream));
  EXPECT_FALSE(IsEqualGUID(IID_IStream, IID_ISequentialStream));
  GUID g = IID_IUnknown;
  g.Data4[7] ^= 1;  // the last byte takes part in the comparison
  EXPECT_FALSE(IsEqualGUID(g, IID_IUnknown));
  // Being a static_assert, this also requires the comparison to work at compile time.
  static_assert(IsEqualGUID(IID_IUnknown, IID_IUnknown));
}

TEST(TaskMemory, ReallocKeepsContentAndFailuresAreInjectable) {
  auto* p = static_cast<char*>(CoTaskMemAlloc(4));
  ASSERT_NE(p, nullptr);
  // Four bytes include the NUL, which the string comparisons below rely on.
  std::memcpy(p, "abc", 4);
  p = static_cast<char*>(CoTaskMemRealloc(p, 4096));
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p, "abc");
  plat::testing::FailComAllocation(1);
  // The result is not assigned to p, since p still owns the old block and is freed below.
  EXPECT_EQ(CoTaskMemRealloc(p, 8192), nullptr);  // the old block stays valid
  EXPECT_STREQ(p, "abc");
  CoTaskMemFree(p);
  EXPECT_EQ(CoTaskMemAlloc(0x80000000u), nullptr);
  CoTaskMemFree(nullptr);
}

TEST(FileTime, NowIsAfter2020) {
  FILETIME t;
  ASSERT_EQ(CoFileTimeNow(&t), S_OK);
  // The high half is widened before the shift; shifting a 32-bit value by 32 would be undefined.
  // The sum counts 100 ns steps since 1601.
  uint64_t ticks = (uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime;
  EXPECT_GT(ticks, 132223104000000000ull);  // 2020-01-01
}

}  // namespace
