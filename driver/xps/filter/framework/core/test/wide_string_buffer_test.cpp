// WideStringBuffer: growth and its bound, the editing operations, comparison, and texts handed in
// that point into the buffer itself.
#include "core/wide_string_buffer.h"
#include "xd_test_util.h"

#include <plat/com_testing.h>

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace xpsfw {
namespace {

using test::ThrownCode;

// Tests the UTF-16 buffer mostly through tables that give a start text, an operation and the
// expected content or HRESULT. Content reads the buffer without allocating and returns "<null>"
// for an unallocated one, which keeps that state apart from an empty text. Tests of failing calls
// also check the text afterwards, because a refused operation must leave it unchanged. Several
// cases pass pointers into the buffer's own block, where growth or overwriting could destroy the
// source.
std::u16string Content(const WideStringBuffer& b) { return b.Text() ? b.Text() : u"<null>"; }

TEST(WideStringBuffer, GrowthDoublesFrom128) {
  // The capacity must exceed the requested length to leave room for the terminator. A request for
  // 127 therefore fits in 128, while 128 needs 256.
  struct Case {
    uint32_t start;  // 0: unallocated
    size_t reserve;
    uint32_t capacity;
  } cases[] = {{0, 0, 128}, {0, 127, 128}, {0, 128, 256}, {0, 300, 512},
               {128, 127, 128}, {128, 300, 512}, {256, 256, 512}, {256, 255, 256}};
  for (const Case& c : cases) {
    WideStringBuffer b;
    // Reserving one less than the wanted capacity yields exactly that capacity, for example 255
    // gives 256.
    if (c.start) b.Reserve(c.start - 1);
    if (c.start) b.Assign(u"keep");
    b.Reserve(c.reserve);
    EXPECT_EQ(b.Capacity(), c.capacity) << c.start << " " << c.reserve;
    EXPECT_EQ(Content(b), c.start ? u"keep" : u"");
  }
  WideStringBuffer fresh;
  // Capacity does not allocate and throws on a fresh buffer, whereas Length creates the first
  // block.
  EXPECT_EQ(ThrownCode([&] { fresh.Capacity(); }), E_PENDING);
  EXPECT_EQ(fresh.Length(), 0);  // allocates
  EXPECT_EQ(fresh.Capacity(), 128u);
  fresh.Free();
  EXPECT_EQ(fresh.Text(), nullptr);
}

TEST(WideStringBuffer, GrowthPastTheBoundAndFailedAllocationsKeepTheContent) {
  WideStringBuffer b(u"abc");
  // Requests whose doubling or byte size would wrap 32 bits are refused up front.
  for (size_t n : {size_t{WideStringBuffer::kMaxCapacity}, size_t{0x7FFFFFFF}, size_t{0xFFFFFFFF}}) {
    // The smallest of these sizes equals the bound itself, which is already refused because the
    // capacity would have to be larger.
    EXPECT_EQ(ThrownCode([&] { b.Reserve(n); }), E_OUTOFMEMORY) << n;
    EXPECT_EQ(Content(b), u"abc");
    EXPECT_EQ(b.Capacity(), 128u);
  }
  // Armed after b has its block, so the failure hits the reallocation. The old block has to
  // survive it.
  plat::testing::FailComAllocation(1);
  EXPECT_EQ(ThrownCode([&] { b.Reserve(1000); }), E_OUTOFMEMORY);
  EXPECT_EQ(Content(b), u"abc");
  EXPECT_EQ(b.Capacity(), 128u);

  WideStringBuffer none;
  plat::testing::FailComAllocation(1);
  // Length reports 0 here as it does for an empty text; the null Text below tells the two apart.
  EXPECT_EQ(none.Length(), 0);  // the failure is swallowed
  EXPECT_EQ(none.Text(), nullptr);
}

TEST(WideStringBuffer, AssignAppendAndCopies) {
  WideStringBuffer b(nullptr);
  EXPECT_EQ(b.Text(), nullptr);
  b.Assign(u"one");
  // Null means no change, both for Assign and Append; it does not clear the text.
  b.Assign(nullptr);
  b.Append(nullptr);
  EXPECT_EQ(Content(b), u"one");
  b.AssignN(u"abcdef", 3);
  EXPECT_EQ(Content(b), u"abc");
  b.AssignN(u"xy", 10);  // stops at the text's terminator
  EXPECT_EQ(Content(b), u"xy");
  std::u16string long1(200, u'a'), long2(300, u'b');
  // 200 characters take the capacity to 256, and the joined 500 take it to 512.
  b.Assign(long1.c_str());
  b.Append(long2.c_str());
  EXPECT_EQ(Content(b), long1 + long2);
  EXPECT_EQ(b.Capacity(), 512u);

  WideStringBuffer copy(b);
  EXPECT_NE(copy.Text(), b.Text());
  EXPECT_EQ(Content(copy), Content(b));
  // Copying an unallocated buffer gives an allocated empty one, so Content is "" and not "<null>".
  WideStringBuffer empty, copyOfEmpty(empty);
  EXPECT_EQ(Content(copyOfEmpty), u"");
  copy = empty;
  EXPECT_EQ(Content(copy), u"");
}

TEST(WideStringBuffer, TextsPointingIntoTheBufferStayIntactWhenTheBlockMoves) {
  std::u16string base(120, u'x');
  base += u"TAIL";
  WideStringBuffer b(base.c_str());
  // The 248 characters exceed the first capacity of 128, so the source pointer goes stale during
  // the call.
  b.Append(b.Text());  // 124 + 124 characters: the block grows and may move
  EXPECT_EQ(Content(b), base + base);
  b.Assign(base.c_str());
  b.Append(b.Text() + 120);
  EXPECT_EQ(Content(b), base + u"TAIL");

  b.Assign(base.c_str());
  // The result has 124 + 1 + 4 + 1 + 124 = 254 characters and fits the capacity of 256. The block
  // stays where it is, and the arguments survive only because the text is formatted elsewhere
  // first.
  b.Format(u"%s-%s-%s", b.Text(), b.Text() + 120, b.Text());
  EXPECT_EQ(Content(b), base + u"-TAIL-" + base);
  // Source and target overlap here, at index 2 and index 0 with a length of 5.
  b.AssignN(b.Text() + 2, 5);
  EXPECT_EQ(Content(b), u"xxxxx");
  b.Assign(u"a&b");
  // Both pointers lie in the text that the call rewrites, so they have to be copied before the
  // first replacement.
  EXPECT_EQ(b.ReplaceAll(b.Text() + 1, b.Text()), 1);  // pattern "&b", replacement "a&b"
  EXPECT_EQ(Content(b), u"aa&b");
}

TEST(WideStringBuffer, FormatReplacesTheContent) {
  WideStringBuffer b(u"old");
  EXPECT_EQ(b.Format(u"%s=%ld;%d", u"n", -5, 7), 6);
  EXPECT_EQ(Content(b), u"n=-5;7");
  std::u16string big(1000, u'z');
  EXPECT_EQ(b.Format(u"[%s]", big.c_str()), 1002);
  EXPECT_EQ(Content(b), u"[" + big + u"]");
  // The capacity must be above 1002, not equal to it, because of the terminator.
  EXPECT_GT(b.Capacity(), 1002u);
  EXPECT_EQ(ThrownCode([&] { b.Format(nullptr); }), E_INVALIDARG);
}

TEST(WideStringBuffer, CompareIsOrdinal) {
  struct Case {
    const char16_t* content;
    const char16_t* other;
    // The sign follows the unsigned value of the first differing unit. "B" (0x42) sorts before "a"
    // (0x61), and U+FFFF sorts after U+0100, which a signed comparison would reverse.
    int result;
  } cases[] = {{u"abc", u"abd", -1}, {u"ab", u"abc", -1},    {u"abc", u"ab", 1},
               {u"abc", u"abc", 0},  {u"a\u00e9", u"az", 1}, {u"", u"", 0},
               {u"B", u"a", -1},     {u"\uFFFF", u"\u0100", 1}};
  for (const Case& c : cases) {
    WideStringBuffer b(c.content);
    EXPECT_EQ(b.Compare(c.other), c.result) << test::Narrow(c.content) << " " << test::Narrow(c.other);
    EXPECT_EQ(b.Equals(c.other), c.result == 0);
    EXPECT_EQ(b.Differs(c.other), c.result != 0);
  }
  WideStringBuffer b(u"x");
  EXPECT_EQ(ThrownCode([&] { b.Compare(nullptr); }), E_FAIL);

  WideStringBuffer same(u"same"), other(u"same");
  // Remembers the address to show that assigning an equal text does not replace the block.
  const char16_t* block = same.Text();
  same.AssignBuffer(other);
  EXPECT_EQ(same.Text(), block);
  other.Assign(u"new");
  same.AssignBuffer(other);
  EXPECT_EQ(Content(same), u"new");
}

TEST(WideStringBuffer, DeleteTruncateAndCharAt) {
  // A negative start counts as 0 and a negative count as 0, so (-3, 1) removes the first
  // character. A range reaching past the end is refused and not shortened.
  struct DeleteCase {
    int start, count;
    HRESULT hr;
    const char16_t* after;
  } deletes[] = {
      {2, 5, E_INVALIDARG, u"abcd"}, {-3, 1, S_OK, u"bcd"},      {1, 2, S_OK, u"ad"},
      {0, 4, S_OK, u""},             {4, 0, S_OK, u"abcd"},      {5, 0, E_INVALIDARG, u"abcd"},
      {2, -9, S_OK, u"abcd"},        {1, 0x7FFFFFFF, E_INVALIDARG, u"abcd"},
      {0x7FFFFFFF, 0x7FFFFFFF, E_INVALIDARG, u"abcd"},  // start + count would wrap
  };
  for (const DeleteCase& c : deletes) {
    WideStringBuffer b(u"abcd");
    // Stays -1 if Delete throws, and is compared only for the successful cases.
    int length = -1;
    EXPECT_EQ(ThrownCode([&] { length = b.Delete(c.start, c.count); }), c.hr) << c.start << "," << c.count;
    EXPECT_EQ(Content(b), c.after) << c.start << "," << c.count;
    if (c.hr == S_OK) {
      EXPECT_EQ(length, static_cast<int>(std::u16string(c.after).size()));
    }
  }

  // Truncate accepts out-of-range values: an index at or past the end changes nothing, and a
  // negative one empties the text.
  struct TruncateCase {
    int index;
    const char16_t* after;
  } truncates[] = {{10, u"abcd"}, {4, u"abcd"}, {2, u"ab"}, {-1, u""}};
  for (const TruncateCase& c : truncates) {
    WideStringBuffer b(u"abcd");
    b.Truncate(c.index);
    EXPECT_EQ(Content(b), c.after) << c.index;
  }

  WideStringBuffer b(u"abcd");
  EXPECT_EQ(b.CharAt(0), u'a');
  // The index equal to the length is valid and reads the terminator; one further is an error.
  EXPECT_EQ(b.CharAt(4), 0);
  EXPECT_EQ(ThrownCode([&] { b.CharAt(-1); }), E_INVALIDARG);
  EXPECT_EQ(ThrownCode([&] { b.CharAt(5); }), E_INVALIDARG);
}

TEST(WideStringBuffer, InsertMidAndConstructN) {
  // A position past the end is ignored without an error, while a negative position or a null text
  // throws.
  struct InsertCase {
    int position;
    const char16_t* text;
    HRESULT hr;
    const char16_t* after;
  } inserts[] = {
      {0, u"/", S_OK, u"/abcd"}, {2, u"XY", S_OK, u"abXYcd"}, {4, u"!", S_OK, u"abcd!"},
      {5, u"!", S_OK, u"abcd"},  {-1, u"!", E_INVALIDARG, u"abcd"}, {1, nullptr, E_INVALIDARG, u"abcd"},
  };
  for (const InsertCase& c : inserts) {
    WideStringBuffer b(u"abcd");
    EXPECT_EQ(ThrownCode([&] { b.Insert(c.position, c.text); }), c.hr) << c.position;
    EXPECT_EQ(Content(b), c.after) << c.position;
  }
  WideStringBuffer grown(u"abcd");
  std::u16string tail(300, u'x');
  EXPECT_EQ(grown.Insert(1, tail.c_str()), 304);
  EXPECT_EQ(Content(grown), u"a" + tail + u"bcd");
  WideStringBuffer self(u"abcd");
  // The inserted text is the whole old content, so the result is "ab" + "abcd" + "cd".
  self.Insert(2, self.Text());
  EXPECT_EQ(Content(self), u"ababcdcd");

  // Mid refuses a range that goes past the end. Start 4 with count 0 is still inside and gives an
  // empty text.
  struct MidCase {
    int start, count;
    HRESULT hr;
    const char16_t* part;
  } mids[] = {{1, 2, S_OK, u"bc"}, {0, 4, S_OK, u"abcd"}, {4, 0, S_OK, u""}, {3, 2, E_INVALIDARG, u""},
              {-1, 1, E_INVALIDARG, u""}, {1, -1, E_INVALIDARG, u""}};
  for (const MidCase& c : mids) {
    WideStringBuffer b(u"abcd");
    WideStringBuffer part;
    EXPECT_EQ(ThrownCode([&] { part = b.Mid(c.start, c.count); }), c.hr) << c.start;
    if (c.hr == S_OK) {
      EXPECT_EQ(Content(part), c.part);
    }
    EXPECT_EQ(Content(b), u"abcd");
  }
  EXPECT_EQ(Content(WideStringBuffer::ConstructN(u"abcd", 2)), u"ab");
  // The count is an upper limit; copying stops at the terminator.
  EXPECT_EQ(Content(WideStringBuffer::ConstructN(u"ab", 9)), u"ab");
  EXPECT_EQ(ThrownCode([] { WideStringBuffer::ConstructN(u"ab", -1); }), E_INVALIDARG);
}

TEST(WideStringBuffer, TrimReplaceAndLower) {
  struct TrimCase {
    const char16_t* content;
    const char16_t* left;
    const char16_t* right;
  } trims[] = {
      {u" \t\r\n ", u"", u""},
      {u"", u"", u""},
      {u"  a b  ", u"a b  ", u"  a b"},
      {u"\u3000x\u00a0", u"x\u00a0", u"\u3000x"},
      {u"x", u"x", u"x"},
  };
  for (const TrimCase& c : trims) {
    // Two buffers hold the same content so that each trim is seen on its own.
    WideStringBuffer l(c.content), r(c.content);
    l.TrimLeft();
    r.TrimRight();
    EXPECT_EQ(Content(l), c.left) << test::Narrow(c.content);
    EXPECT_EQ(Content(r), c.right) << test::Narrow(c.content);
  }

  // Matches do not overlap and a replacement is not searched again. "aaaa" with "aa" to "a"
  // therefore counts 2 and gives "aa", and "&" to "&amp;" comes to an end.
  struct ReplaceCase {
    const char16_t* content;
    const char16_t* pattern;
    const char16_t* replacement;
    int count;
    const char16_t* after;
  } replaces[] = {
      {u"a&b&", u"&", u"&amp;", 2, u"a&amp;b&amp;"},
      {u"aaaa", u"aa", u"a", 2, u"aa"},
      {u"aaa", u"aa", u"b", 1, u"ba"},
      {u"xyz", u"q", u"r", 0, u"xyz"},
      {u"&&&", u"&", u"", 3, u""},
      {u"abc", u"", u"z", 0, u"abc"},
      {u"<>", u"<", u"&lt;", 1, u"&lt;>"},
  };
  for (const ReplaceCase& c : replaces) {
    WideStringBuffer b(c.content);
    EXPECT_EQ(b.ReplaceAll(c.pattern, c.replacement), c.count) << test::Narrow(c.content);
    EXPECT_EQ(Content(b), c.after) << test::Narrow(c.content);
  }
  std::u16string many;
  for (int i = 0; i < 500; ++i) many += u"&";
  // The 500 characters grow to 2500, far past the block's capacity of 512, so growth inside
  // ReplaceAll is covered.
  WideStringBuffer b(many.c_str());
  EXPECT_EQ(b.ReplaceAll(u"&", u"&amp;"), 500);
  EXPECT_EQ(b.Length(), 2500);

  WideStringBuffer lower(u"\u00c4BC xYz 09");
  lower.ToLower();
  // Just the ASCII letters change; U+00C4 keeps its case.
  EXPECT_EQ(Content(lower), u"\u00c4bc xyz 09");
}

TEST(WideStringBuffer, FreeFunctions) {
  EXPECT_EQ(WideLength(nullptr), 0u);
  EXPECT_EQ(WideLength(u"abc"), 3u);
  struct Case {
    const char16_t* text;
    const char16_t* pattern;
    // A start equal to the length is allowed, so an empty pattern is found at 3 in "abc", while
    // start 4 gives -1.
    int start;
    int result;
  } cases[] = {{u"abcabc", u"bc", 0, 1}, {u"abcabc", u"bc", 2, 4}, {u"abcabc", u"bc", 5, -1},
               {u"abc", u"", 3, 3},      {u"abc", u"a", 4, -1},    {u"abc", u"a", -1, -1},
               {nullptr, u"a", 0, -1},   {u"abc", nullptr, 0, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(FindWide(c.text, c.pattern, c.start), c.result) << test::Narrow(c.text) << c.start;
}

}  // namespace
}  // namespace xpsfw
