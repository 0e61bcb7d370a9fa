// BSTR blocks (length prefix, null as empty, embedded NULs, failures) and VARIANT ownership.
#include "counted_object.h"

#include <win/com.h>
#include <plat/com_testing.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks string blocks and variants by watching what they own. Two of the tests take LiveBstrCount
// at the start and expect the same number at the end, so a string left unfreed fails them.
// FailComAllocation arms a failure just before the call under test, and a CountedThing shows how
// many references the variants hold.
TEST(Bstr, LengthPrefixTerminatorAndNullReadsAsEmpty) {
  size_t live = win::LiveBstrCount();
  struct Case {
    const char16_t* text;
    UINT length;
  } cases[] = {{u"", 0}, {u"abc", 3}, {u"a\0b", 3}, {u"\u00e9\U0001F600", 3}};
  // Lengths count UTF-16 units: the last row is one unit for U+00E9 plus a surrogate pair, so 3
  // units and 6 bytes.
  for (const Case& c : cases) {
    BSTR b = SysAllocStringLen(c.text, c.length);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(SysStringLen(b), c.length);
    EXPECT_EQ(SysStringByteLen(b), c.length * 2);
    DWORD prefix;
    std::memcpy(&prefix, reinterpret_cast<BYTE*>(b) - 4, 4);
    EXPECT_EQ(prefix, c.length * 2);
    EXPECT_EQ(std::memcmp(b, c.text, c.length * 2), 0);
    EXPECT_EQ(b[c.length], 0);
    SysFreeString(b);
  }
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_EQ(SysStringByteLen(nullptr), 0u);
  SysFreeString(nullptr);

  BSTR empty = SysAllocString(u"");
  ASSERT_NE(empty, nullptr);  // an empty BSTR is not a null one
  EXPECT_EQ(SysStringLen(empty), 0u);
  SysFreeString(empty);

  BSTR zeroed = SysAllocStringLen(nullptr, 4);
  ASSERT_NE(zeroed, nullptr);
  // Index 4 is the terminator behind the four units, hence the inclusive bound.
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(zeroed[i], 0);
  SysFreeString(zeroed);

  // Three bytes hold one whole two-byte unit, so the unit length rounds down to 1 while the byte
  // length stays 3.
  BSTR odd = SysAllocStringByteLen("xyz", 3);
  EXPECT_EQ(SysStringByteLen(odd), 3u);
  EXPECT_EQ(SysStringLen(odd), 1u);
  SysFreeString(odd);
  EXPECT_EQ(win::LiveBstrCount(), live);
}

TEST(Bstr, AllocationFailuresAndBoundsGiveNullAndKeepTheOld) {
  plat::testing::FailComAllocation(1);
  EXPECT_EQ(SysAllocString(u"x"), nullptr);
  // Here 2n + 6 is 0xFFFFFFE6, which still fits 32 bits; in the next call the sum would wrap to 4.
  EXPECT_EQ(SysAllocStringLen(nullptr, 0x7FFFFFF0u), nullptr);
  EXPECT_EQ(SysAllocStringLen(nullptr, 0xFFFFFFFFu), nullptr);  // 2n + 6 would wrap

  BSTR b = SysAllocString(u"old");
  // The armed failure is used up by one allocation: the same call succeeds right afterwards.
  plat::testing::FailComAllocation(1);
  EXPECT_FALSE(SysReAllocString(&b, u"new"));
  EXPECT_EQ(std::u16string(b), u"old");
  EXPECT_TRUE(SysReAllocString(&b, u"new"));
  EXPECT_EQ(std::u16string(b), u"new");
  SysFreeString(b);
}

TEST(Variant, ClearAndCopyOwnBstrsAndReferences) {
  size_t live = win::LiveBstrCount();
  int destroyed = 0;
  auto* thing = new comtest::CountedThing(&destroyed);

  VARIANT a, b;
  VariantInit(&a);
  VariantInit(&b);
  EXPECT_EQ(a.vt, VT_EMPTY);

  a.vt = VT_UNKNOWN;
  a.punkVal = thing;  // takes the creator's reference
  EXPECT_EQ(VariantCopy(&b, &a), S_OK);
  EXPECT_EQ(b.punkVal, thing);
  EXPECT_EQ(thing->refs(), 2u);
  EXPECT_EQ(VariantClear(&b), S_OK);
  // The one reference left belongs to a, so overwriting a below destroys the object.
  EXPECT_EQ(thing->refs(), 1u);
  EXPECT_EQ(b.vt, VT_EMPTY);

  VARIANT s;
  VariantInit(&s);
  s.vt = VT_BSTR;
  s.bstrVal = SysAllocStringLen(u"a\0b", 3);
  EXPECT_EQ(VariantCopy(&a, &s), S_OK);  // clears the interface held in a first
  EXPECT_EQ(destroyed, 1);
  EXPECT_NE(a.bstrVal, s.bstrVal);
  EXPECT_EQ(SysStringLen(a.bstrVal), 3u);
  EXPECT_EQ(std::memcmp(a.bstrVal, u"a\0b", 6), 0);

  plat::testing::FailComAllocation(1);
  EXPECT_EQ(VariantCopy(&b, &s), E_OUTOFMEMORY);
  // After the failed copy b owns nothing, which is why it needs no VariantClear at the end.
  EXPECT_EQ(b.vt, VT_EMPTY);

  VARIANT bad;
  VariantInit(&bad);
  bad.vt = 0x7F;
  EXPECT_EQ(VariantClear(&bad), DISP_E_BADVARTYPE);
  EXPECT_EQ(VariantCopy(&b, &bad), DISP_E_BADVARTYPE);

  VariantClear(&a);
  VariantClear(&s);
  EXPECT_EQ(win::LiveBstrCount(), live);
}

}  // namespace
