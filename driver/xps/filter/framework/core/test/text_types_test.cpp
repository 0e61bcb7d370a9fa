// ByteStringBuffer, CopyToNarrow, ComBstr and NumberText.
#include "core/byte_string_buffer.h"
#include "core/com_bstr.h"
#include "core/number_text.h"
#include "xd_test_util.h"

#include <plat/com_testing.h>
#include <plat/testing.h>
#include <win/bstr.h>
#include <win/error.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace xpsfw {
namespace {

using test::ThrownCode;

// Tests the narrow text buffer, the bounded copy to narrow text, the BSTR holder and the
// six-decimal number text. Errors thrown as exceptions are turned into HRESULTs by ThrownCode, so
// they can sit in tables next to successful cases. Allocation failures are armed just before the
// call they should hit. Null and empty text are treated as different states throughout, and BSTR
// ownership is checked by counting live strings.
TEST(ByteStringBuffer, AnsiFormsOfWideText) {
  ByteStringBuffer b(u"Tray 1 \u00e9");  // é is one byte in code page 1252
  ASSERT_NE(b.Text(), nullptr);
  EXPECT_STREQ(b.Text(), "Tray 1 \xe9");
  EXPECT_EQ(b.Capacity(), 128u);

  ByteStringBuffer none(nullptr);
  EXPECT_EQ(none.Text(), nullptr);
  EXPECT_EQ(ThrownCode([&] { none.Capacity(); }), E_PENDING);
  // A length of 0 does not allocate, so the buffer still reports null text.
  none.AssignWide(u"abc", 0);
  EXPECT_EQ(none.Text(), nullptr);

  // 300 characters and a terminator do not fit in 128 or 256, so doubling ends at 512.
  std::u16string wide(300, u'w');
  b.AssignWideText(wide.c_str());
  EXPECT_EQ(std::string(b.Text()), std::string(300, 'w'));
  EXPECT_EQ(b.Capacity(), 512u);

  // Set after the 1252 checks, since it changes the code page for the conversions that follow. In
  // code page 932 this character takes two bytes.
  plat::testing::ScopedSetting page("ACP", "932");
  ByteStringBuffer twoBytes;
  EXPECT_EQ(ThrownCode([&] { twoBytes.AssignWideText(u"\u65e5"); }), E_FAIL);
}

TEST(ByteStringBuffer, FormatAndCopyToNarrow) {
  ByteStringBuffer b;
  // The smallest 32-bit value is written as a subtraction because 2147483648 itself does not fit a
  // 32-bit long. The length is 2 + 11 + 1 + 8 = 22.
  EXPECT_EQ(b.Format("%s:%ld:%.6f", "k", -2147483647L - 1, 0.5), 22);
  EXPECT_STREQ(b.Text(), "k:-2147483648:0.500000");
  std::string big(700, 'q');
  EXPECT_EQ(b.Format("%s!", big.c_str()), 701);
  EXPECT_EQ(std::string(b.Text()), big + "!");
  EXPECT_EQ(ThrownCode([&] { b.Format(nullptr); }), E_INVALIDARG);
  // The result of 702 also shows that the rejected null format left the 701 characters in place.
  EXPECT_EQ(b.Format("%s%s", b.Text(), "?"), 702);  // an argument inside the buffer

  // A capacity below n gives the insufficient-buffer code, while a capacity equal to n fails
  // differently because just the terminator is missing. A smaller n cuts the text, as with
  // "abcdef" and 2.
  struct Case {
    bool target;
    size_t capacity;
    const char16_t* text;
    size_t n;
    HRESULT hr;
    const char* result;
  } cases[] = {
      {true, 8, u"abc", 3, S_OK, "abc"},
      {true, 2, u"abc", 3, HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER), ""},
      {true, 3, u"abc", 3, E_FAIL, ""},  // no room for the terminator
      {false, 8, u"abc", 3, E_INVALIDARG, ""},
      {true, 8, nullptr, 3, S_OK, ""},
      {true, 8, u"abcdef", 2, S_OK, "ab"},
  };
  for (const Case& c : cases) {
    // The array has 8 elements, so no case may pass a larger capacity.
    char out[8] = {};
    EXPECT_EQ(ThrownCode([&] { CopyToNarrow(c.target ? out : nullptr, c.capacity, c.text, c.n); }), c.hr)
        << c.capacity << " " << c.n;
    if (c.hr == S_OK) {
      EXPECT_STREQ(out, c.result);
    }
  }
  EXPECT_EQ(static_cast<uint32_t>(HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER)), 0x8007007Au);
}

TEST(ComBstr, OwnershipCopiesAndEquality) {
  // The inner block destroys its holders before the count is compared again, so a leaked or doubly
  // released string would change the result.
  size_t live = win::LiveBstrCount();
  {
    ComBstr null;
    EXPECT_EQ(null.Get(), nullptr);
    EXPECT_TRUE(null.Equals(nullptr));
    EXPECT_FALSE(null.Equals(u""));
    ComBstr empty{ComBstr::AllocatedEmpty{}};
    ASSERT_NE(empty.Get(), nullptr);
    EXPECT_EQ(empty.Length(), 0u);
    EXPECT_TRUE(empty.Equals(u""));
    EXPECT_FALSE(empty.Equals(nullptr));

    ComBstr a(u"text");
    ComBstr copy(a);
    EXPECT_NE(copy.Get(), a.Get());
    EXPECT_TRUE(copy.Equals(u"text"));
    EXPECT_FALSE(copy.Equals(u"tex"));
    EXPECT_FALSE(copy.Equals(u"texts"));
    EXPECT_EQ(a.Assign(a.Get()), S_OK);  // assigning the held text to itself
    EXPECT_TRUE(a.Equals(u"text"));
    EXPECT_EQ(a.Assign(nullptr), S_OK);
    EXPECT_EQ(a.Get(), nullptr);

    plat::testing::FailComAllocation(1);
    EXPECT_EQ(a.Assign(u"x"), E_OUTOFMEMORY);
    plat::testing::FailComAllocation(1);
    // A constructor cannot return an HRESULT, so a failed allocation shows as a null holder.
    ComBstr failed(u"x");
    EXPECT_EQ(failed.Get(), nullptr);

    BSTR out = nullptr;
    // CopyTo hands out a separate string that the caller frees; the holder keeps its own.
    EXPECT_EQ(copy.CopyTo(&out), S_OK);
    EXPECT_EQ(std::u16string(out), u"text");
    SysFreeString(out);
    EXPECT_EQ(copy.CopyTo(nullptr), E_POINTER);
    // Detach passes ownership to the caller and leaves the holder null, so the string is freed
    // here by hand.
    BSTR detached = copy.Detach();
    EXPECT_EQ(copy.Get(), nullptr);
    SysFreeString(detached);
  }
  EXPECT_EQ(win::LiveBstrCount(), live);
}

TEST(ComBstr, Append) {
  struct Case {
    const char16_t* start;
    const char16_t* text;
    // The number of characters to take, which may be less than the text: "cdef" with 2 adds "cd".
    // In the last case 2 + 0xFFFFFFFF would wrap to 1 in 32 bits.
    UINT n;
    HRESULT hr;
    const char16_t* after;  // null: the holder is null
  } cases[] = {
      {u"ab", u"cdef", 2, S_OK, u"abcd"},
      {nullptr, u"x", 1, S_OK, u"x"},
      {u"ab", nullptr, 0, S_OK, u"ab"},
      {u"ab", nullptr, 3, E_INVALIDARG, u"ab"},
      {nullptr, nullptr, 0, S_OK, nullptr},
      {u"ab", u"x", 0xFFFFFFFFu, E_OUTOFMEMORY, u"ab"},  // the length would wrap
  };
  for (const Case& c : cases) {
    ComBstr b(c.start);
    EXPECT_EQ(b.Append(c.text, c.n), c.hr);
    if (c.after)
      EXPECT_TRUE(b.Equals(c.after)) << test::Narrow(c.after);
    else
      EXPECT_EQ(b.Get(), nullptr);
  }
  ComBstr b(u"ab");
  plat::testing::FailComAllocation(1);
  EXPECT_EQ(b.Append(u"c", 1), E_OUTOFMEMORY);
  EXPECT_TRUE(b.Equals(u"ab"));
  // The source is the string being replaced, so it has to stay readable until the joined text is
  // built.
  EXPECT_EQ(b.AppendBstr(b.Get()), S_OK);  // the held text appended to itself
  EXPECT_TRUE(b.Equals(u"abab"));
  ComBstr tail(u"!");
  EXPECT_EQ(b.AppendComBstr(tail), S_OK);
  EXPECT_TRUE(b.Equals(u"abab!"));
  b.Empty();
  EXPECT_EQ(b.Get(), nullptr);
}

// Values are rounded to six decimals, so 0.0000015 becomes 0.000002, and a negative value that
// rounds to zero keeps its sign.
TEST(NumberText, SixDecimals) {
  struct Case {
    double value;
    const char16_t* text;
  } cases[] = {{816, u"816.000000"},           {-0.5, u"-0.500000"},   {0, u"0.000000"},
               {1056.0000004, u"1056.000000"}, {2.5e-7, u"0.000000"},  {0.0000015, u"0.000002"},
               {-1e-9, u"-0.000000"},          {123456789.125, u"123456789.125000"}};
  for (const Case& c : cases) {
    NumberText n(c.value);
    EXPECT_TRUE(n.Equals(c.text)) << c.value << " gave " << test::Narrow(n.Text());
  }
  NumberText n;
  n.SetNumber(1.5);
  n.SetNumber(2.25);  // a second value replaces the first
  EXPECT_TRUE(n.Equals(u"2.250000"));
}

}  // namespace
}  // namespace xpsfw
