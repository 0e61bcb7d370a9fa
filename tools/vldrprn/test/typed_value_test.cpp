// Typed value texts: what each type's text becomes, what is refused, and how stored bytes of any
// shape are shown.
#include "src/typed_value.h"

#include <win/registry.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

std::vector<BYTE> Utf16(const std::u16string& s) {
  std::vector<BYTE> out(s.size() * 2);
  std::memcpy(out.data(), s.data(), out.size());
  return out;
}

TEST(TypedValue, TextsBecomeTheStoredBytes) {
  struct Case {
    const char* type;
    const char* text;
    std::vector<BYTE> bytes;
  } cases[] = {
      {"REG_SZ", "192.0.2.10", Utf16(std::u16string(u"192.0.2.10") + u'\0')},
      {"reg_sz", "", Utf16(std::u16string(1, u'\0'))},
      {"REG_EXPAND_SZ", "%TEMP%", Utf16(std::u16string(u"%TEMP%") + u'\0')},
      {"REG_MULTI_SZ", "a\\0bc", Utf16(std::u16string(u"a\0bc\0\0", 6))},
      {"REG_MULTI_SZ", "a\\0", Utf16(std::u16string(u"a\0\0", 3))},
      {"REG_DWORD", "3000", {0xB8, 0x0B, 0, 0}},
      {"REG_DWORD", "0xFFFFFFFF", {0xFF, 0xFF, 0xFF, 0xFF}},
      {"REG_QWORD", "0x0102030405060708", {8, 7, 6, 5, 4, 3, 2, 1}},
      {"REG_BINARY", "00ff10", {0x00, 0xFF, 0x10}},
      {"REG_BINARY", "00 FF:10", {0x00, 0xFF, 0x10}},
      {"REG_BINARY", "", {}},
  };
  for (const auto& c : cases) {
    auto type = vldrprn::ParseType(c.type);
    ASSERT_TRUE(type) << c.type;
    std::string why;
    auto bytes = vldrprn::ParseData(*type, c.text, &why);
    ASSERT_TRUE(bytes) << c.type << " " << c.text << ": " << why;
    EXPECT_EQ(*bytes, c.bytes) << c.type << " " << c.text;
  }
}

TEST(TypedValue, TextsThatDoNotFitTheirTypeAreRefused) {
  struct Case {
    DWORD type;
    const char* text;
  } cases[] = {
      {REG_DWORD, "0x100000000"}, {REG_DWORD, "-1"},         {REG_DWORD, "12ab"}, {REG_DWORD, ""},
      {REG_DWORD, "0x"},          {REG_QWORD, "18446744073709551616"},
      {REG_BINARY, "abc"},        {REG_BINARY, "zz"},        {REG_MULTI_SZ, "a\\0\\0b"},
      {REG_LINK, "x"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_FALSE(vldrprn::ParseData(c.type, c.text, &why)) << c.text;
    EXPECT_FALSE(why.empty());
  }
  EXPECT_FALSE(vldrprn::ParseType("REG_WHATEVER"));
}

TEST(TypedValue, StoredBytesOfAnyShapeAreShownBounded) {
  const std::vector<BYTE> noTerminator = Utf16(u"abc");
  const std::vector<BYTE> odd = {'a', 0, 'b'};
  const std::vector<BYTE> three = {1, 2, 3};
  const std::vector<BYTE> dword = {0xB8, 0x0B, 0, 0};
  const std::vector<BYTE> multi = Utf16(std::u16string(u"one\0two\0\0", 9));
  std::vector<BYTE> big(100000, 0xAB);
  struct Case {
    DWORD type;
    const std::vector<BYTE>* data;
    std::string shown;
  } cases[] = {
      {REG_SZ, &noTerminator, "abc"},
      {REG_SZ, &odd, "a"},
      {REG_DWORD, &three, "010203"},
      {REG_DWORD, &dword, "0xbb8 (3000)"},
      {REG_MULTI_SZ, &multi, "one\\0two"},
      {REG_BINARY, &three, "010203"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vldrprn::FormatData(c.type, c.data->data(), c.data->size()), c.shown) << c.type;
  const std::string shownBig = vldrprn::FormatData(REG_BINARY, big.data(), big.size(), 16);
  EXPECT_EQ(shownBig, "abababababababababababababababab... (100000 bytes)");
  EXPECT_LE(vldrprn::FormatData(REG_SZ, big.data(), big.size(), 16).size(), 64u);
}

}  // namespace
