// CreateFontPackage loaded from the system folder as its callers load it; what it writes is read
// back by fontTools (python3-fonttools): glyph ids stay, kept glyphs keep their outlines, the rest
// are empty.
#include <win/fontsub.h>
#include <win/module.h>
#include <win/text.h>
#include <plat/test_fonts.h>
#include <plat/testing.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using plat::testfonts::FontTools;
// A prefix to which the tests append bare file names, so it has to end in a path separator.
const std::string kFiles = plat::testfonts::File("");

// A file that cannot be opened gives an empty vector rather than an error; Make then passes size 0
// and gets ERR_PARAMETER0 (1100).
std::vector<unsigned char> Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FontPackage : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before LoadLibraryW so that the module name resolves in the system folder under test.
    // TearDown clears it again, so the setting does not reach later tests.
    plat::testing::SetSetting("SYSTEM_DIR", VLDR_SYSTEM_DIR);
    module_ = LoadLibraryW(u"fontsub.dll");
    ASSERT_NE(module_, nullptr);
    create_ = win::GetProc<CreateFontPackageFn>(module_, "CreateFontPackage");
    ASSERT_NE(create_, nullptr);
  }
  void TearDown() override {
    FreeLibrary(module_);
    plat::testing::ClearSetting("SYSTEM_DIR");
  }
  // Runs one call with the C heap as the package allocator and returns its result code. The
  // previous contents of out are replaced on every call, so tests can reuse one vector.
  ULONG Make(const std::vector<unsigned char>& font, USHORT flags, USHORT ttc, const std::vector<USHORT>& keep,
             std::vector<unsigned char>* out) {
    unsigned char* package = nullptr;
    ULONG size = 0, written = 0;
    ULONG r = create_(font.data(), static_cast<ULONG>(font.size()), &package, &size, &written, flags, ttc,
                      TTFCFP_SUBSET, 0, 0, TTFCFP_DONT_CARE, keep.data(), static_cast<USHORT>(keep.size()),
                      std::malloc, std::realloc, std::free, nullptr);
    // On failure package is still null and written still 0, so this range is empty and out ends up
    // cleared.
    out->assign(package, package + written);
    if (r != 0) {
      EXPECT_EQ(package, nullptr);
    }
    // Pairs with the std::malloc passed as allocator, as the package belongs to the caller; after
    // a failure it frees null, which does nothing.
    std::free(package);
    return r;
  }
  HMODULE module_ = nullptr;
  CreateFontPackageFn create_ = nullptr;
};

TEST_F(FontPackage, SubsetKeepsGlyphIdsOutlinesAndComponents) {
  std::string source = kFiles + "DejaVuSans.ttf";
  // Ids of Aacute (a composite of two glyphs) and B.
  std::string ids = FontTools("f = TTFont(\"" + source + "\")\n"
                              "print(*[f.getGlyphID(n) for n in (\"Aacute\", \"B\")])");
  unsigned aacute, b;
  ASSERT_EQ(std::sscanf(ids.c_str(), "%u %u", &aacute, &b), 2);
  std::vector<unsigned char> subset;
  // Only the composite is listed. Its components have to come in through the subsetter's own
  // closure over the glyph, which the script checks by comparing their outlines too.
  ASSERT_EQ(Make(Read(source), TTFCFP_FLAGS_SUBSET | TTFCFP_FLAGS_GLYPHLIST, 0,
                 {static_cast<USHORT>(aacute)}, &subset), 0u);
  std::string out = ::testing::TempDir() + "fontsub-subset.ttf";
  std::ofstream(out, std::ios::binary).write(reinterpret_cast<const char*>(subset.data()),
                                             static_cast<std::streamsize>(subset.size()));
  // Ids stay (the file holds at least every id up to the highest kept one); the composite and
  // each of its components keep their outlines; B, neither kept nor a component, is empty.
  std::string verdict = FontTools(
      "o = TTFont(\"" + source + "\"); s = TTFont(\"" + out + "\")\n"
      "og, sg = o[\"glyf\"], s[\"glyf\"]; on, sn = o.getGlyphOrder(), s.getGlyphOrder()\n"
      "k = " + std::to_string(aacute) + "\n"
      "parts = [o.getGlyphID(c.glyphName) for c in og[on[k]].components]\n"
      "print(len(sn) > max([k] + parts), len(parts))\n"
      "def same(i):\n"
      "  x, y = og[on[i]], sg[sn[i]]\n"
      "  return x.getCoordinates(og)[0] == y.getCoordinates(sg)[0] and x.numberOfContours == y.numberOfContours\n"
      "print(all(same(i) for i in [k] + parts))\n"
      "print(sg[sn[" + std::to_string(b) + "]].numberOfContours == 0, len(s.getBestCmap()) > 0)\n");
  EXPECT_EQ(verdict, "True 2\nTrue\nTrue True\n");
  // Retained ids still take a slot each, so the saving comes from emptied outlines and dropped
  // characters.
  EXPECT_LT(subset.size(), Read(source).size() / 2);
}

TEST_F(FontPackage, CollectionsErrorsAndTheFailingControl) {
  std::vector<unsigned char> ttc = Read(kFiles + "wqy-microhei.ttc"), out;
  // Index 1 picks the second face of the collection; index 2 below is one past the last, so the
  // two calls pin both sides of the bound.
  ASSERT_EQ(Make(ttc, TTFCFP_FLAGS_SUBSET | TTFCFP_FLAGS_GLYPHLIST | TTFCFP_FLAGS_TTC, 1, {3, 4}, &out), 0u);
  // The bytes 00 01 00 00 open a single TrueType font, where a collection would open with "ttcf".
  // The length 4 is explicit because the literal holds zero bytes.
  EXPECT_EQ(std::string(out.begin(), out.begin() + 4), std::string("\0\1\0\0", 4));
  EXPECT_EQ(Make(ttc, TTFCFP_FLAGS_SUBSET | TTFCFP_FLAGS_GLYPHLIST | TTFCFP_FLAGS_TTC, 2, {3}, &out),
            static_cast<ULONG>(ERR_INVALID_TTC_INDEX));
  std::vector<unsigned char> plain = Read(kFiles + "DejaVuSans.ttf");
  EXPECT_EQ(Make(plain, TTFCFP_FLAGS_SUBSET | TTFCFP_FLAGS_GLYPHLIST, 0, {}, &out), static_cast<ULONG>(ERR_NO_GLYPHS));
  // Id 60000 is past the font's glyph count, which stops the keep loop with ERR_PARAMETER0 + 11
  // (1111); the test asks only for some failure.
  EXPECT_NE(Make(plain, TTFCFP_FLAGS_SUBSET | TTFCFP_FLAGS_GLYPHLIST, 0, {60000}, &out), 0u);
  EXPECT_NE(Make(std::vector<unsigned char>(100, 7), TTFCFP_FLAGS_SUBSET | TTFCFP_FLAGS_GLYPHLIST, 0, {3}, &out), 0u);
  // Character codes instead of glyph ids.
  EXPECT_EQ(Make(plain, TTFCFP_FLAGS_SUBSET, 0, {u'A'}, &out), 0u);
  // Stays in force until the end of the test, so calls that need the real subsetter must come
  // before it. The forced result is returned after the outputs are zeroed, hence the empty out.
  plat::testing::ScopedSetting failing("FONTSUB_RESULT", "1005");
  EXPECT_EQ(Make(plain, TTFCFP_FLAGS_SUBSET | TTFCFP_FLAGS_GLYPHLIST, 0, {3}, &out), 1005u);
  EXPECT_TRUE(out.empty());
}

}  // namespace
