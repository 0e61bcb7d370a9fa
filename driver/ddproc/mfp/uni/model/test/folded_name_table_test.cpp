// The folded name table against the plain rule it stands for: a name matches when it equals the
// stored one with A-Z folded to a-z and nothing else; the first value of a name is kept.
#include "folded_name_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FoldedNameTable, FindsUnderAsciiFoldingOnly) {
  FoldedNameTable<int> t;
  EXPECT_EQ(nullptr, t.Find("anything"));  // an empty table answers nothing
  ASSERT_TRUE(t.Insert("PaperSize", 1));
  ASSERT_TRUE(t.Insert("Media_Type2", 2));
  ASSERT_TRUE(t.Insert("", 3));
  EXPECT_FALSE(t.Insert("PAPERSIZE", 9));  // same name: the first value stays
  const struct {
    const char* name;
    int value;  // 0: absent
  } cases[] = {
      {"PaperSize", 1}, {"papersize", 1}, {"PAPERSIZE", 1}, {"media_type2", 2}, {"", 3},
      {"PaperSiz", 0},  {"PaperSizes", 0}, {"Media-Type2", 0}, {"Papersize\xC4", 0},
      {"MEDIA_TYPE2 ", 0},
  };
  for (const auto& c : cases) {
    const int* v = t.Find(c.name);
    if (c.value == 0) {
      EXPECT_EQ(nullptr, v) << c.name;
    } else {
      ASSERT_NE(nullptr, v) << c.name;
      EXPECT_EQ(c.value, *v) << c.name;
    }
  }
  // Folding is ASCII only: a byte above 0x7F never equals another.
  ASSERT_TRUE(t.Insert("\xC4x", 4));
  EXPECT_EQ(nullptr, t.Find("\xE4x"));
}

// Every pair of byte values, in names that the table reads four bytes at a time and bytewise:
// they match exactly when the bytes fold alike.
TEST(FoldedNameTable, EveryByteFoldsAsTheRuleSays) {
  auto fold = [](int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
  for (int a = 0; a < 256; ++a) {
    FoldedNameTable<int> t;
    const char ca = static_cast<char>(a);
    ASSERT_TRUE(t.Insert(std::string(5, ca), 1));
    ASSERT_TRUE(t.Insert(std::string(2, ca), 2));
    for (int b = 0; b < 256; ++b) {
      const char cb = static_cast<char>(b);
      const bool same = fold(a) == fold(b);
      EXPECT_EQ(same, t.Find(std::string(5, cb)) != nullptr) << a << " " << b;
      EXPECT_EQ(same, t.Find(std::string(2, cb)) != nullptr) << a << " " << b;
    }
  }
}

TEST(FoldedNameTable, NamesUpToThirtyTwoBytesAndGrowth) {
  FoldedNameTable<int> t;
  const std::string longest(32, 'k'), tooLong(33, 'k');
  EXPECT_TRUE(t.Insert(longest, 7));
  EXPECT_FALSE(t.Insert(tooLong, 8));
  EXPECT_EQ(nullptr, t.Find(tooLong));
  // Past several growths every name is still found with its own value.
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(t.Insert("Key" + std::to_string(i), i));
  EXPECT_EQ(1001u, t.size());
  for (int i = 0; i < 1000; ++i) {
    const int* v = t.Find("KEY" + std::to_string(i));
    ASSERT_NE(nullptr, v);
    EXPECT_EQ(i, *v);
  }
  EXPECT_EQ(7, *t.Find(std::string(32, 'K')));
}

}  // namespace
