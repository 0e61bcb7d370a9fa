// Resolution of part references against the referring part.
#include "parts/part_uri.h"

#include <gtest/gtest.h>
#include <win/text.h>

namespace xpsfw {
namespace {

// Each row drops the base's last segment and applies the reference to the folder that is left. For
// "../Resources/a.dict" against "/Documents/1/Pages/1.fpage", ".." takes off Pages, which gives
// "/Documents/1/Resources/a.dict". Four ".." against the same three folders stop at the root and
// give "/e.dict". A reference with a scheme comes back unchanged.
TEST(ResolveRelativeUri, Table) {
  struct {
    const char16_t* base;
    const char16_t* reference;
    const char16_t* expected;
  } cases[] = {
      {u"/Documents/1/Pages/1.fpage", u"../Resources/a.dict", u"/Documents/1/Resources/a.dict"},
      {u"/Documents/1/Pages/1.fpage", u"b.dict", u"/Documents/1/Pages/b.dict"},
      {u"/Documents/1/Pages/1.fpage", u"/Resources/c.dict", u"/Resources/c.dict"},
      {u"/Documents/1/Pages/1.fpage", u"./d.dict", u"/Documents/1/Pages/d.dict"},
      {u"/Documents/1/Pages/1.fpage", u"../../../../e.dict", u"/e.dict"},
      {u"/Documents/1/Pages/1.fpage", u"  b.dict ", u"/Documents/1/Pages/b.dict"},
      // absolute references with dot segments are read from the root
      {u"/Documents/1/Pages/1.fpage", u"/Resources/../Fonts/f.odttf", u"/Fonts/f.odttf"},
      {u"/Documents/1/Pages/1.fpage", u"/./x/./y.png", u"/x/y.png"},
      // the base is split at "/" only: blanks belong to the segment
      {u"/My Docs/1/Pages/1.fpage", u"../r.dict", u"/My Docs/1/r.dict"},
      {u"/1.fpage", u"r.dict", u"/r.dict"},
      {u"Documents/1/1.fpage", u"r.dict", u"/Documents/1/r.dict"},
      {u"/Documents/1/1.fpage", u"http://example.invalid/a", u"http://example.invalid/a"},
  };
  for (const auto& c : cases) {
    std::u16string out;
    EXPECT_EQ(ResolveRelativeUri(c.base, c.reference, &out), S_OK);
    // Both sides are compared as UTF-8 so that a mismatch prints as readable text, and the
    // reference tells which row failed.
    EXPECT_EQ(win::Utf16ToUtf8(out), win::Utf16ToUtf8(c.expected)) << win::Utf16ToUtf8(c.reference);
  }
  std::u16string out;
  EXPECT_EQ(ResolveRelativeUri(u"", u"a", &out), E_INVALIDARG);
  // Blanks around a reference are trimmed, so one made only of blanks counts as empty and is
  // refused.
  EXPECT_EQ(ResolveRelativeUri(u"/a", u"  ", &out), E_INVALIDARG);
  BSTR b = nullptr;
  EXPECT_EQ(ResolveRelativeUri(u"/D/p.fpage", u"r.dict", &b), S_OK);
  EXPECT_EQ(std::u16string(b), u"/D/r.dict");
  // The BSTR overload hands the string to the caller, who must free it.
  SysFreeString(b);
}

TEST(MakeAbsoluteUri, LeadingSlash) {
  std::u16string uri = u"Resources/a.dict";
  EXPECT_EQ(MakeAbsoluteUri(&uri), S_OK);
  EXPECT_EQ(uri, u"/Resources/a.dict");
  // A second call must change nothing: the slash is added only where it is missing.
  EXPECT_EQ(MakeAbsoluteUri(&uri), S_OK);
  EXPECT_EQ(uri, u"/Resources/a.dict");
  std::u16string empty;
  EXPECT_EQ(MakeAbsoluteUri(&empty), E_INVALIDARG);
  EXPECT_EQ(MakeAbsoluteUri(nullptr), E_POINTER);
  // The folder keeps its closing slash, so a part in the root yields "/" and not an empty string.
  EXPECT_EQ(FolderOf(u"/Documents/1/Resources/a.dict"), u"/Documents/1/Resources/");
  EXPECT_EQ(FolderOf(u"/a.dict"), u"/");
}

}  // namespace
}  // namespace xpsfw
