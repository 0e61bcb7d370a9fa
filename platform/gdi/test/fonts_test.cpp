// The font engine on the test-font set: which face a logical font gets, what enumeration shows,
// and the metrics, widths and file bytes of the selected face, checked against fontTools'
// reading of the same files.
#include <win/gdi_fonts.h>
#include <win/text.h>
#include <plat/gdi_fonts.h>
#include <plat/gdi_testing.h>
#include <plat/test_fonts.h>
#include <plat/testing.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using plat::testfonts::FontTools;

// Reading stops at the first token that is not a number, so output such as an error text gives a
// short or empty vector instead of an exception. Callers therefore assert the size before they
// index. "12 7\n5" gives {12, 7, 5}.
std::vector<long> Numbers(const std::string& text) {
  std::istringstream in(text);
  std::vector<long> v;
  for (long x; in >> x;) v.push_back(x);
  return v;
}

// A file that cannot be opened gives an empty vector and no error.
std::vector<unsigned char> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// File puts "/files/" between the configuration's directory and the name, so the tests append bare
// file names to this prefix.
const std::string kFiles = plat::testfonts::File("");

// Holds one display context per test and at most one font of its own, the one now selected. Select
// replaces that font, and TearDown puts the context's first font back.
class Fonts : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test sets the same configuration before its first font call, since the process is
    // expected to load it only once.
    plat::testing::SetSetting("FONT_CONFIG", VLDR_TEST_FONT_CONFIG);
    dc_ = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(dc_, nullptr);
  }
  void TearDown() override {
    // The order matters: a font still selected into a context cannot be deleted, so the original
    // goes back first. old_ is null when the test never called Select.
    if (old_) SelectObject(dc_, old_);
    if (font_) DeleteObject(font_);
    DeleteDC(dc_);
  }
  // Selects a new font of the face at an em height in pixels.
  void Select(const char16_t* face, int weight = FW_NORMAL, bool italic = false, int em = 32) {
    LOGFONTW lf{};
    // A negative height asks for the em height, a positive one for the cell height, which includes
    // internal leading. The metrics test relies on em being the pixels per em.
    lf.lfHeight = -em;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    win::StrCopy(lf.lfFaceName, LF_FACESIZE, face);
    HFONT font = CreateFontIndirectW(&lf);
    // ASSERT leaves only this helper, not the test: after a failure the test goes on with the font
    // selected before.
    ASSERT_NE(font, nullptr);
    HGDIOBJ previous = SelectObject(dc_, font);
    // Only the first call sees the context's original font. Later calls get back the fixture's own
    // previous font, which is deleted next, once the new one has taken its place.
    if (!old_) old_ = previous;
    if (font_) DeleteObject(font_);
    font_ = font;
  }
  plat::gdi::SelectedFont Selected() {
    plat::gdi::SelectedFont s;
    // EXPECT is used because ASSERT needs a function that returns void.
    EXPECT_TRUE(plat::gdi::SelectedFontOf(dc_, &s));
    return s;
  }
  // Asks for the size first, then fetches the record with its texts. otmpFamilyName holds a byte
  // offset from the start of the record, not an address, so it is added to the buffer's start.
  std::u16string FamilyOfMetrics() {
    UINT size = GetOutlineTextMetricsW(dc_, 0, nullptr);
    std::vector<unsigned char> buf(size);
    auto* otm = reinterpret_cast<OUTLINETEXTMETRICW*>(buf.data());
    EXPECT_EQ(GetOutlineTextMetricsW(dc_, size, otm), size);
    return reinterpret_cast<const char16_t*>(buf.data() + reinterpret_cast<uintptr_t>(otm->otmpFamilyName));
  }

  HDC dc_ = nullptr;
  HFONT font_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

TEST_F(Fonts, LogicalFontsResolveToInstalledTrueTypeFacesOrTheirSubstitute) {
  struct Case {
    const char16_t* face;
    int weight;
    bool italic;
    const char16_t* family;
    bool bold, isItalic;
  } cases[] = {
      {u"DejaVu Sans", FW_NORMAL, false, u"DejaVu Sans", false, false},
      {u"DejaVu Sans", FW_BOLD, false, u"DejaVu Sans", true, false},
      {u"DejaVu Sans", FW_NORMAL, true, u"DejaVu Sans", false, true},
      {u"dejavu SANS", FW_BOLD, false, u"DejaVu Sans", true, false},      // A-Z folded
      {u"Fixture Plain", FW_BOLD, false, u"Fixture Plain", false, false},  // regular only
      {u"No Such Family", FW_BOLD, false, u"DejaVu Sans", true, false},   // the substitute
      {u"sans-serif", FW_NORMAL, false, u"DejaVu Sans", false, false},
      {u"WenQuanYi Micro Hei Mono", FW_NORMAL, false, u"WenQuanYi Micro Hei Mono", false, false},
  };
  // The expected style is that of the face found, not of the request: Fixture Plain asked for in
  // bold must report bold() as false, while the unknown family in bold must reach the substitute's
  // bold face.
  for (const Case& c : cases) {
    Select(c.face, c.weight, c.italic);
    plat::gdi::SelectedFont s = Selected();
    ASSERT_TRUE(s.face);
    EXPECT_EQ(s.face->family, c.family) << win::Utf16ToUtf8(c.face);
    EXPECT_EQ(s.face->bold(), c.bold) << win::Utf16ToUtf8(c.face);
    EXPECT_EQ(s.face->italic(), c.isItalic) << win::Utf16ToUtf8(c.face);
    EXPECT_EQ(FamilyOfMetrics(), c.family);
  }
  // Only CFF and Type 1 faces carry this family: it is not installed for GDI.
  Select(u"Nimbus Sans");
  EXPECT_NE(Selected().face->family, u"Nimbus Sans");
  // The path is checked too, so a Nimbus file reported under another family name would also fail.
  EXPECT_EQ(Selected().face->path.find("Nimbus"), std::string::npos);
}

TEST_F(Fonts, FaceNamesOf32CharactersAreRefused) {
  LOGFONTW lf{};
  // Fills all 32 units and leaves no terminator. Clearing the last one below leaves 31 characters,
  // the longest name accepted.
  for (int i = 0; i < LF_FACESIZE; ++i) lf.lfFaceName[i] = u'a';
  EXPECT_EQ(CreateFontIndirectW(&lf), nullptr);
  lf.lfFaceName[LF_FACESIZE - 1] = 0;
  HFONT font = CreateFontIndirectW(&lf);
  EXPECT_NE(font, nullptr);
  DeleteObject(font);
}

// What Collect gathers, one entry per call in each vector. A stopAfter of 0 means never stop.
struct Seen {
  std::vector<std::u16string> names;
  std::vector<DWORD> flags;
  std::vector<DWORD> types;
  int stopAfter = 0;
};

int CALLBACK Collect(const LOGFONTW* lf, const TEXTMETRICW* tm, DWORD type, LPARAM param) {
  auto* seen = reinterpret_cast<Seen*>(param);
  seen->names.push_back(lf->lfFaceName);
  seen->flags.push_back(reinterpret_cast<const NEWTEXTMETRICEXW*>(tm)->ntmTm.ntmFlags);
  seen->types.push_back(type);
  // Zero ends the enumeration and becomes its result. With stopAfter 2 the first call returns 1 (1
  // < 2) and the second 0, so exactly two names are kept.
  return seen->stopAfter == 0 || static_cast<int>(seen->names.size()) < seen->stopAfter;
}

TEST_F(Fonts, EnumerationShowsTrueTypeFamiliesSortedAndTheStylesOfOne) {
  LOGFONTW lf{};
  lf.lfCharSet = DEFAULT_CHARSET;
  Seen all;
  // The counter runs on across the tests of a process, so only its growth is compared.
  unsigned before = plat::gdi::testing::FamilyEnumerations();
  EXPECT_EQ(EnumFontFamiliesExW(dc_, &lf, Collect, reinterpret_cast<LPARAM>(&all), 0), 1);
  EXPECT_EQ(plat::gdi::testing::FamilyEnumerations(), before + 1);
  std::vector<std::u16string> expected = {
      u"@Fixture Vertical", u"DejaVu Sans", u"DejaVu Serif", u"Fixture Features",
      u"Fixture Pair One", u"Fixture Pair Two", u"Fixture Plain", u"Fixture Restricted",
      u"Fixture Whole", u"Liberation Sans", u"WenQuanYi Micro Hei", u"WenQuanYi Micro Hei Mono"};
  // Comparing whole vectors also checks the order and that no family appears twice. The name with
  // '@' (0x40) sorts before the letters.
  EXPECT_EQ(all.names, expected);
  for (DWORD type : all.types) EXPECT_EQ(type, static_cast<DWORD>(TRUETYPE_FONTTYPE));

  // With a face name the callback runs once per style of that family instead of once per family,
  // and the family counter must not move.
  win::StrCopy(lf.lfFaceName, LF_FACESIZE, u"DejaVu Sans");
  Seen family;
  EnumFontFamiliesExW(dc_, &lf, Collect, reinterpret_cast<LPARAM>(&family), 0);
  EXPECT_EQ(family.flags, (std::vector<DWORD>{NTM_REGULAR, NTM_BOLD, NTM_ITALIC}));
  EXPECT_EQ(plat::gdi::testing::FamilyEnumerations(), before + 1);

  Seen stopped;
  stopped.stopAfter = 2;
  lf.lfFaceName[0] = 0;
  EXPECT_EQ(EnumFontFamiliesExW(dc_, &lf, Collect, reinterpret_cast<LPARAM>(&stopped), 0), 0);
  EXPECT_EQ(stopped.names.size(), 2u);

  win::StrCopy(lf.lfFaceName, LF_FACESIZE, u"Nimbus Sans");
  Seen none;
  // An unknown family still returns 1 although the callback never ran, so the result alone cannot
  // tell a caller whether the family exists.
  EXPECT_EQ(EnumFontFamiliesExW(dc_, &lf, Collect, reinterpret_cast<LPARAM>(&none), 0), 1);
  EXPECT_TRUE(none.names.empty());
}

TEST_F(Fonts, OutlineMetricsCarryTextsOnlyWhenTheyFitAndTheFacesLicence) {
  Select(u"Fixture Restricted");
  UINT size = GetOutlineTextMetricsW(dc_, 0, nullptr);
  EXPECT_GT(size, sizeof(OUTLINETEXTMETRICW));
  OUTLINETEXTMETRICW bare;
  // A buffer of exactly the record's size gets the fixed part, and the name fields stay null
  // because the texts have no room. One byte less gives 0.
  EXPECT_EQ(GetOutlineTextMetricsW(dc_, sizeof bare, &bare), sizeof bare);
  EXPECT_EQ(bare.otmpFamilyName, nullptr);
  EXPECT_EQ(bare.otmfsType & 0x0002u, 0x0002u);
  EXPECT_EQ(GetOutlineTextMetricsW(dc_, sizeof bare - 1, &bare), 0u);
  EXPECT_EQ(FamilyOfMetrics(), u"Fixture Restricted");
  Select(u"Fixture Whole");
  EXPECT_EQ(GetOutlineTextMetricsW(dc_, sizeof bare, &bare), sizeof bare);
  EXPECT_EQ(bare.otmfsType, 0x0100u);
  EXPECT_EQ(bare.otmfsSelection & 0x40u, 0x40u);
}

TEST_F(Fonts, TextMetricsAndWidthsAgreeWithFontTools) {
  std::string file = kFiles + "DejaVuSans.ttf";
  // Prints three numbers for the face, then four per character: glyph index, left bearing, ink
  // width and advance. A glyph without contours, such as the space, prints 0 for bearing and ink
  // width.
  std::vector<long> v = Numbers(FontTools(
      "f = TTFont(\"" + file + "\")\n"
      "print(f[\"head\"].unitsPerEm, f[\"OS/2\"].usWinAscent, f[\"OS/2\"].usWinDescent)\n"
      "g = f.getGlyphOrder(); c = f.getBestCmap()\n"
      "for ch in (0x41, 0x6A, 0x20, 0x5D0):\n"
      "  n = c[ch]; adv, lsb = f[\"hmtx\"][n]; gl = f[\"glyf\"][n]\n"
      "  w = (gl.xMax - gl.xMin) if hasattr(gl, \"xMax\") and gl.numberOfContours else 0\n"
      "  print(g.index(n), lsb if w else 0, w, adv)\n"));
  // 3 + 4 * 4 = 19 numbers. Stopping here keeps a failed tool run from leading to reads past the
  // end of v.
  ASSERT_EQ(v.size(), 3u + 4 * 4);
  long upem = v[0], winAscent = v[1], winDescent = v[2];
  for (int ppem : {13, 32, 100}) {
    Select(u"DejaVu Sans", FW_NORMAL, false, ppem);
    TEXTMETRICW tm;
    ASSERT_TRUE(GetTextMetricsW(dc_, &tm));
    // Ascent and descent are rounded separately, halves away from zero, and the height is the sum
    // of the rounded parts. A descent of 400 in an em of 2048 at 32 pixels is 6.25, so 6. Parts of
    // 12.5 and 3.5 would give 13 + 4 = 17, not 16.
    EXPECT_EQ(tm.tmDescent, std::lround(static_cast<double>(winDescent) * ppem / upem)) << ppem;
    EXPECT_EQ(tm.tmAscent, std::lround(static_cast<double>(winAscent) * ppem / upem)) << ppem;
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  }
  // At an em of the face's own units the ABC widths are the font's values.
  Select(u"DejaVu Sans", FW_NORMAL, false, static_cast<int>(upem));
  const char32_t chars[] = {0x41, 0x6A, 0x20, 0x5D0};
  for (size_t i = 0; i < 4; ++i) {
    // Row i starts after the three face numbers: for i = 2, the space, at v[11].
    const long* g = &v[3 + 4 * i];
    plat::gdi::SelectedFont s = Selected();
    EXPECT_EQ(static_cast<long>(s.face->GlyphOf(chars[i])), g[0]);
    WORD glyph = static_cast<WORD>(g[0]);
    ABC abc;
    ASSERT_TRUE(GetCharABCWidthsI(dc_, 0, 1, &glyph, &abc));
    EXPECT_EQ(abc.abcA, g[1]) << i;
    EXPECT_EQ(static_cast<long>(abc.abcB), g[2]) << i;
    // C has no number of its own in the script's output, so it is checked through the sum, which
    // must be the advance.
    EXPECT_EQ(abc.abcA + static_cast<long>(abc.abcB) + abc.abcC, g[3]) << i;
  }
  // A face's glyph count is a 16-bit number, so its highest possible index is 0xFFFE and this one
  // exists in no font.
  WORD beyond = 0xFFFF;
  ABC abc;
  EXPECT_FALSE(GetCharABCWidthsI(dc_, 0, 1, &beyond, &abc));
}

TEST_F(Fonts, FontDataReadsThePlainFileOrTheFaceInsideItsCollection) {
  // GetFontData takes a table tag with its first letter in the lowest byte: 0x74 't', 0x74 't',
  // 0x63 'c', 0x66 'f'.
  constexpr DWORD kTtcf = 0x66637474;  // 'ttcf'
  constexpr DWORD kHead = 0x64616568;  // 'head'
  Select(u"DejaVu Sans");
  std::vector<unsigned char> plain = FileBytes(kFiles + "DejaVuSans.ttf");
  unsigned char four[4];
  // A plain file is no collection, so asking for the collection header must fail. Tag 0 then means
  // the whole file, and a null buffer asks for its size.
  EXPECT_EQ(GetFontData(dc_, kTtcf, 0, four, 4), GDI_ERROR);
  EXPECT_EQ(GetFontData(dc_, 0, 0, nullptr, 0), plain.size());
  std::vector<unsigned char> read(plain.size());
  EXPECT_EQ(GetFontData(dc_, 0, 0, read.data(), static_cast<DWORD>(read.size())), plain.size());
  EXPECT_EQ(read, plain);
  EXPECT_EQ(GetFontData(dc_, 0, static_cast<DWORD>(plain.size()) + 1, four, 4), GDI_ERROR);
  EXPECT_EQ(GetFontData(dc_, 0x20202020, 0, four, 4), GDI_ERROR);  // no such table

  Select(u"WenQuanYi Micro Hei Mono");
  std::string ttc = kFiles + "wqy-microhei.ttc";
  std::vector<unsigned char> file = FileBytes(ttc);
  ASSERT_EQ(GetFontData(dc_, kTtcf, 0, four, 4), 4u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(four), 4), "ttcf");
  ASSERT_EQ(GetFontData(dc_, 0, 0, four, 4), 4u);
  // Tag 0 on a collection starts at the selected face, not at the file's 'ttcf' header. The bytes
  // are big-endian: 0, 1, 0, 0 make 65536, the TrueType version 0x00010000.
  EXPECT_EQ(four[0] * 16777216u + four[1] * 65536u + four[2] * 256u + four[3], 0x00010000u);
  // fonts[1] must be the face selected above. The table's offset counts from the start of the
  // collection file, so it can index the file's bytes directly.
  std::vector<long> head = Numbers(FontTools(
      "c = TTCollection(\"" + ttc + "\")\n"
      "f = c.fonts[1]; r = f.reader.tables[\"head\"]\n"
      "print(r.offset, r.length)\n"));
  ASSERT_EQ(head.size(), 2u);
  std::vector<unsigned char> table(static_cast<size_t>(head[1]));
  ASSERT_EQ(GetFontData(dc_, kHead, 0, table.data(), static_cast<DWORD>(table.size())), table.size());
  EXPECT_TRUE(std::equal(table.begin(), table.end(), file.begin() + head[0]));
}

TEST_F(Fonts, IconTitleFontComesFromItsSetting) {
  LOGFONTW lf{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof lf, &lf, 0));
  EXPECT_EQ(std::u16string(lf.lfFaceName), u"sans-serif");
  plat::testing::ScopedSetting icon("ICON_TITLE_FONT", "Liberation Sans");
  // The second call must see the new value, so the setting may not be remembered from the first.
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof lf, &lf, 0));
  EXPECT_EQ(std::u16string(lf.lfFaceName), u"Liberation Sans");
  // An action the call does not serve is refused.
  EXPECT_FALSE(SystemParametersInfoW(0x0048, sizeof lf, &lf, 0));
}

TEST_F(Fonts, TheConfigurationIsLoadedOncePerProcess) {
  Select(u"DejaVu Sans");
  // Resolving one font first forces the load before the count is taken, so the test passes alone
  // as well as after others.
  Selected();
  unsigned loads = plat::gdi::testing::ConfigurationLoads();
  // The unknown family is included because falling back to the substitute must not load the
  // configuration again either.
  for (const char16_t* face : {u"Liberation Sans", u"No Such Family", u"DejaVu Serif"}) {
    Select(face);
    Selected();
  }
  EXPECT_EQ(plat::gdi::testing::ConfigurationLoads(), loads);
}

}  // namespace
