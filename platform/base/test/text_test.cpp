// Text helpers, conversions (against glibc iconv) and the formatter (against glibc printf in the
// C locale).
#include <win/error.h>
#include <win/text.h>
#include <plat/testing.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <iconv.h>
#include <string>

namespace {

// These tests check text comparison, bounded copying, UTF-8 and code page conversion, and the
// printf-like formatter. Where glibc offers the same service its result is the reference: this
// helper converts with iconv for the UTF-8 test, and snprintf supplies the expected text for
// numbers. Other cases compare with fixed results, mostly at the edges: null text, lone
// surrogates, overlong bytes and buffers that are too short. The code page and number tests switch
// the ACP setting or the process locale for part of their run.
std::string IconvUtf16ToUtf8(const std::u16string& s) {
  iconv_t cd = iconv_open("UTF-8", "UTF-16LE");
  // A UTF-16 unit needs at most 3 bytes in UTF-8, so 4 per unit plus 4 leaves room to spare.
  // Naming the byte order in the encoding means no byte order mark is needed.
  std::string in(reinterpret_cast<const char*>(s.data()), s.size() * 2), out(s.size() * 4 + 4, '\0');
  char* ip = in.data();
  char* op = out.data();
  size_t il = in.size(), ol = out.size();
  iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  // iconv lowers ol by each byte it writes, so the size minus what is left is the length of the
  // result.
  out.resize(out.size() - ol);
  return out;
}

TEST(TextHelpers, CaseInsensitiveWholeStringFoldsAsciiOnly) {
  struct { const char16_t* a; const char16_t* b; bool equal; } cases[] = {
      {u"FeatureSetting", u"featuresetting", true},
      {u"FeatureSetting", u"FeatureSettings", false},
      {u"Feature", u"FeatureSetting", false},
      {u"\u00C4", u"\u00E4", false},  // only A-Z fold
      {nullptr, u"", true},
  };
  for (auto& c : cases) EXPECT_EQ(win::StrEqualNoCase(c.a, c.b), c.equal);
  // The first text is a field of given length, not a terminated string: with 2 only "AB" is
  // compared and matches "ab", with 3 the field is "ABC" and does not.
  EXPECT_TRUE(win::FieldEqualNoCase("ABCD", 2, "ab", 32));
  EXPECT_FALSE(win::FieldEqualNoCase("ABCD", 3, "ab", 32));
}

TEST(TextHelpers, BoundedCopyNeverWritesPastCapacity) {
  char16_t buf[6];
  // The filler shows writes beyond the capacity: the copy is told 4 although the array has 6, so
  // buf[4] must still hold '#'.
  for (auto& c : buf) c = u'#';
  EXPECT_FALSE(win::StrCopy(buf, 4, u"abcdef"));
  EXPECT_EQ(std::u16string(buf), u"abc");
  EXPECT_EQ(buf[4], u'#');
  EXPECT_TRUE(win::StrCopy(buf, 4, u"abc"));
  // With capacity 0 there is no room even for a terminator, so nothing is written and the 'a' of
  // the previous copy remains.
  EXPECT_FALSE(win::StrCopy(buf, 0, u"x"));
  EXPECT_EQ(buf[0], u'a');
}

TEST(Utf8, AgreesWithIconvAndReplacesLoneSurrogates) {
  // The samples cover UTF-8 sequences of one, two, three and four bytes; the last needs a
  // surrogate pair in UTF-16.
  std::u16string samples[] = {u"plain", u"\u00E9t\u00E9", u"\u65E5\u672C", u"\U0001F600 x"};
  for (auto& s : samples) EXPECT_EQ(win::Utf16ToUtf8(s), IconvUtf16ToUtf8(s));
  EXPECT_EQ(win::Utf16ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
  // The literal is split before "b" because a hex escape takes in every hex digit that follows,
  // and b is one.
  EXPECT_EQ(win::Utf16ToUtf8(u"a" + std::u16string(1, u'\xDC00') + u"b"), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(win::Utf8ToUtf16("\xC3\xA9"), u"\u00E9");
  // Each of the two bytes is replaced on its own, hence two replacement characters.
  EXPECT_EQ(win::Utf8ToUtf16("\xC0\xAF"), u"\uFFFD\uFFFD");  // overlong form refused
}

TEST(CodePages, TwoCallSizePatternAndAnsiSetting) {
  // A length of -1 includes the terminator in the count: h, the accented e and the NUL make 3.
  int need = MultiByteToWideChar(CP_UTF8, 0, "h\xC3\xA9", -1, nullptr, 0);
  EXPECT_EQ(need, 3);
  char16_t small[2];
  SetLastError(0);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "h\xC3\xA9", -1, small, 2), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

  char16_t wide[8];
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\x80", 1, wide, 8), 1);
  EXPECT_EQ(wide[0], u'\u20AC');  // the euro sign in 1252
  {
    plat::testing::ScopedSetting acp("ACP", "932");
    EXPECT_EQ(GetACP(), 932u);
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "\x93\xFA", 2, wide, 8), 1);
    EXPECT_EQ(wide[0], u'\u65E5');
    char narrow[8] = {};
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u65E5", 1, narrow, 8, nullptr, nullptr), 2);
    EXPECT_EQ(std::string(narrow, 2), "\x93\xFA");
  }
  char narrow[8] = {};
  BOOL usedDefault = FALSE;
  // U+65E5 has no place in 1252, so it becomes '?' and the flag is set. The same character
  // converted under 932 above, so this also shows that the setting ended with its scope.
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, u"a\u65E5", 2, narrow, 8, nullptr, &usedDefault), 2);
  EXPECT_EQ(std::string(narrow, 2), "a?");
  EXPECT_TRUE(usedDefault);
}

TEST(Formatter, IntegersAndFloatsMatchCLocalePrintf) {
  // A process locale with a decimal comma must not change what the formatter prints.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  // A copy is needed because later setlocale calls may overwrite the string the pointer leads to.
  std::string saved = old ? old : "C";
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");

  struct { const char* fmt; double v; } floats[] = {
      {"%.6f", 3.14159265}, {"%f", -0.5}, {"%.2f", 2.675}, {"%10.3f", 1e6 / 7}, {"%e", 12345.678},
      {"%g", 0.0001234}, {"%.0f", 2.5}, {"%+.1f", 7.25}};
  for (auto& c : floats) {
    char expect[64];
    // The locale is switched to C just for the reference text and back before the formatter runs,
    // so only the formatter faces the decimal comma.
    std::setlocale(LC_NUMERIC, "C");
    std::snprintf(expect, sizeof expect, c.fmt, c.v);
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    char got[64];
    win::FormatA(got, sizeof got, c.fmt, c.v);
    EXPECT_STREQ(got, expect) << c.fmt;
  }
  std::setlocale(LC_NUMERIC, saved.c_str());

  struct { const char* fmt; long v; } ints[] = {
      {"%ld", -2147483647L - 1}, {"%lu", static_cast<long>(4294967295UL)}, {"%08X", 0xBEEFL}, {"%-5d|", 42},
      {"%+d", 5}, {"%#x", 255}, {"%.3d", 7}, {"%5.3d", -7}};
  for (auto& c : ints) {
    char expect[64], got[64];
    std::snprintf(expect, sizeof expect, c.fmt, c.v);
    win::FormatA(got, sizeof got, c.fmt, c.v);
    EXPECT_STREQ(got, expect) << c.fmt;
  }
}

TEST(Formatter, WideStringsAndCutOutput) {
  char16_t buf[64];
  // The return value counts characters without the terminator: the expected name has 27.
  EXPECT_EQ(win::FormatW(buf, 64, u"ZQ%s_%s_%ld_%ld_%d.xml", u"Layout", u"Page", 1000L, -1L, 3), 27);
  EXPECT_EQ(std::u16string(buf), u"ZQLayout_Page_1000_-1_3.xml");
  win::FormatW(buf, 64, u"[%ws|%hs|%S|%c]", u"w", "n", "N", u'c');
  EXPECT_EQ(std::u16string(buf), u"[w|n|N|c]");
  // Capacity 4 keeps 3 characters and a terminator; the cut shows as -1, not as the length the
  // full text would have had.
  EXPECT_EQ(win::FormatW(buf, 4, u"%s", u"abcdef"), -1);
  EXPECT_EQ(std::u16string(buf), u"abc");
  EXPECT_EQ(win::FormatString(u"%I64d", static_cast<long long>(1) << 40), u"1099511627776");
}

}  // namespace
