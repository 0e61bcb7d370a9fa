// Utf8Converter against glibc's iconv (UTF-16LE to UTF-8) over a table of texts and random
// well-formed text; lone surrogates, which iconv refuses, become EF BF BD on their own.
#include "core/utf8_converter.h"
#include "xd_test_util.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <random>
#include <string>

namespace xpsfw {
namespace {

// Compares Utf8Converter with iconv, which serves as an independent reference for well-formed
// UTF-16. IconvUtf8 and Convert each turn the same text into a byte string, and the first test
// compares the two over fixed and random texts. Input that iconv rejects, and the converter's
// error codes, are checked against bytes and codes written out by hand.
std::string IconvUtf8(const std::u16string& text) {
  iconv_t cd = iconv_open("UTF-8", "UTF-16LE");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  std::string in(reinterpret_cast<const char*>(text.data()), text.size() * 2);
  std::string out(text.size() * 4 + 4, '\0');
  char* src = in.data();
  char* dst = out.data();
  size_t srcLeft = in.size(), dstLeft = out.size();
  size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  iconv_close(cd);
  EXPECT_NE(r, static_cast<size_t>(-1));
  out.resize(out.size() - dstLeft);
  return out;
}

// The bytes belong to the local converter, so they are copied into a string before it is
// destroyed. The buffer is filled from a null-terminated pointer, so text with an embedded zero
// would be cut there.
std::string Convert(const std::u16string& text, HRESULT* hr) {
  WideStringBuffer buffer(text.c_str());
  Utf8Converter converter(&buffer);
  const BYTE* bytes = nullptr;
  ULONG count = 0;
  *hr = converter.Convert(&bytes, &count);
  return FAILED(*hr) ? std::string() : std::string(reinterpret_cast<const char*>(bytes), count);
}

TEST(Utf8Converter, MatchesIconv) {
  std::vector<std::u16string> texts = {
      u"\u00e9", u"<FixedPage Width=\"816\"/>", u"\u65e5\u672c\u8a9e", u"\U0001F600 face",
      u"\u007f\u0080\u07ff\u0800\uffff", u"\U00010000\U0010FFFF", std::u16string(5000, u'\u00e4')};
  // The fixed seed gives the same texts on each run, so a failure can be repeated.
  std::mt19937 random(3);
  for (int t = 0; t < 400; ++t) {
    // Half the texts are mostly ASCII, of every length, so that runs of ASCII end at every
    // position against a wider character.
    const bool mostlyAscii = t % 2 == 1;
    // Odd values of t run through the lengths 1 to 41, which covers the different remainders of
    // the converter's four-unit ASCII step.
    const int length = mostlyAscii ? 1 + t % 41 : 64;
    std::u16string s;
    for (int i = 0; i < length; ++i) {
      uint32_t cp = mostlyAscii && random() % 5 != 0 ? 1 + random() % 0x7F : random() % 0x110000;
      // Zero would end the text early and a lone surrogate would make iconv fail, so both become
      // 'A'.
      if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0x41;
      if (cp >= 0x10000) {
        // Splits the code point into a surrogate pair: U+1F600 leaves 0xF600, which gives 0xD83D
        // and 0xDE00.
        cp -= 0x10000;
        s.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        s.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
      } else {
        s.push_back(static_cast<char16_t>(cp));
      }
    }
    texts.push_back(s);
  }
  for (const std::u16string& text : texts) {
    HRESULT hr;
    EXPECT_EQ(Convert(text, &hr), IconvUtf8(text));
    EXPECT_EQ(hr, S_OK);
  }
}

TEST(Utf8Converter, SpecialCases) {
  struct Case {
    std::u16string text;
    HRESULT hr;
    // Some expected strings are written in two pieces because a hex escape would otherwise take
    // the following 'a' or 'b' as another digit.
    std::string bytes;
  } cases[] = {
      {u"\u00e9", S_OK, "\xC3\xA9"},  // two bytes, no terminator
      {u"", E_FAIL, ""},
      {std::u16string(1, char16_t(0xD800)), S_OK, "\xEF\xBF\xBD"},
      {std::u16string(1, char16_t(0xDC00)) + u"a", S_OK, "\xEF\xBF\xBD" "a"},
      {u"a" + std::u16string(1, char16_t(0xDBFF)) + u"b", S_OK, "a\xEF\xBF\xBD" "b"},
  };
  for (const Case& c : cases) {
    HRESULT hr;
    EXPECT_EQ(Convert(c.text, &hr), c.bytes);
    EXPECT_EQ(hr, c.hr);
  }

  EXPECT_EQ(test::ThrownCode([] { Utf8Converter none(nullptr); }), E_POINTER);
  WideStringBuffer buffer(u"abc");
  Utf8Converter converter(&buffer);
  const BYTE* bytes = nullptr;
  ULONG count = 0;
  EXPECT_EQ(converter.Convert(nullptr, &count), E_POINTER);
  EXPECT_EQ(converter.Convert(&bytes, nullptr), E_POINTER);
  ASSERT_EQ(converter.Convert(&bytes, &count), S_OK);
  // The converter keeps a pointer to the buffer, not a copy of its text, so the buffer must
  // outlive it and later changes are seen.
  buffer.Assign(u"\u00e9\u00e9");  // a second conversion follows the buffer
  ASSERT_EQ(converter.Convert(&bytes, &count), S_OK);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), count), "\xC3\xA9\xC3\xA9");
}

}  // namespace
}  // namespace xpsfw
