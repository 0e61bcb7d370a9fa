// Page lists into page sets held as ranges: the accepted forms, every refused form, and a range
// of four billion pages that costs one range.
#include "page_set.h"

#include <gtest/gtest.h>

namespace xpslayout {
namespace {

// Pages must rise and a range must have a higher end than start, so 3-3 is refused just as 5,3 is.
// Neighbours are joined, 1-3,4 giving 1-4, and leading zeros vanish. The largest page is
// 4294967295; one more is refused.
TEST(ParsePageList, Texts) {
  struct {
    const char16_t* text;
    HRESULT result;
    const char* pages;
  } cases[] = {
      {u"1-3,5", S_OK, "1-3,5"},
      {u"7", S_OK, "7"},
      {u"1-3,4,6-9", S_OK, "1-4,6-9"},
      {u"001,4294967295", S_OK, "1,4294967295"},
      {u"1-4000000000", S_OK, "1-4000000000"},
      {u"5,3", E_INVALIDARG, ""},
      {u"3-3", E_INVALIDARG, ""},
      {u"2-4,3", E_INVALIDARG, ""},
      {u"0", E_INVALIDARG, ""},
      {u"2-", E_INVALIDARG, ""},
      {u"-3", E_INVALIDARG, ""},
      {u",1", E_INVALIDARG, ""},
      {u"1,,2", E_INVALIDARG, ""},
      {u"1,", E_INVALIDARG, ""},
      {u"1 2", E_INVALIDARG, ""},
      {u"1-2-3", E_INVALIDARG, ""},
      {u"1;2", E_INVALIDARG, ""},
      {u"", E_INVALIDARG, ""},
      {u"4294967296", E_INVALIDARG, ""},
      {u"1-99999999999999999999999", E_INVALIDARG, ""},
  };
  for (const auto& c : cases) {
    PageSet pages;
    pages.Insert(42);  // cleared first, and empty after an error
    EXPECT_EQ(ParsePageList(c.text, &pages), c.result);
    EXPECT_EQ(pages.Text(), c.pages);
  }
  PageSet pages;
  EXPECT_EQ(ParsePageList(nullptr, &pages), E_INVALIDARG);
  EXPECT_EQ(ParsePageList(u"1", nullptr), E_POINTER);
}

TEST(PageSet, RangesJoinAndSplit) {
  PageSet s;
  ASSERT_EQ(ParsePageList(u"1-4000000000", &s), S_OK);
  EXPECT_EQ(s.Ranges().size(), 1u);
  EXPECT_EQ(s.Count(), 4000000000ull);
  EXPECT_TRUE(s.Contains(3999999999u));
  EXPECT_FALSE(s.Contains(4000000001u));
  s.Erase(7);
  EXPECT_EQ(s.Text(), "1-6,8-4000000000");
  s.Insert(7);
  // The new range touches the old one at 4000000000 without overlapping it and must still join.
  // Its end is the largest 32-bit number, where adding one to look for a neighbour would wrap to
  // 0.
  s.InsertRange(4000000001u, 4294967295u);
  EXPECT_EQ(s.Text(), "1-4294967295");
  s.EraseRange(1, 4294967294u);
  EXPECT_EQ(s.Text(), "4294967295");
  s.InsertRange(10, 12);
  s.InsertRange(5, 9);
  s.InsertRange(14, 20);
  // At this point 5-12 and 14-20 are held. The range 11-15 overlaps both and closes the gap at 13,
  // which leaves 5-20.
  s.InsertRange(11, 15);
  EXPECT_EQ(s.Text(), "5-20,4294967295");
  // Erasing may start at 0, although the parser refuses 0 as a page.
  s.EraseRange(0, 4294967295u);
  EXPECT_TRUE(s.Empty());
}

}  // namespace
}  // namespace xpslayout
