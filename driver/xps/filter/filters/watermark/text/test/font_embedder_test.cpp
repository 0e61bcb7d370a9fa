// FontEmbedder: font files (collection faces rebuilt, compared with fontTools' reading of the
// collection), subsets through the system folder's subsetter, the font part's content and names,
// and measurement against the face's own values read by fontTools.
#include "font_embedder.h"
#include "font_file.h"
#include "text_fixture.h"

#include "core/com_bstr.h"

#include <win/com.h>
#include <win/xps_parts.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>

namespace xpswmk {
namespace {

using test::Numbers;
using test::TextServices;

// The temporary stream is closed at the end of its statement, so the file is complete before
// fontTools opens the returned path. The same name overwrites the file of an earlier round.
std::string Save(const std::vector<BYTE>& bytes, const std::string& name) {
  std::string path = ::testing::TempDir() + name;
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  return path;
}

// A file that cannot be opened reads as an empty vector, so a comparison with real font bytes
// fails instead of passing.
std::vector<BYTE> Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Both faces of one collection are asked for, so a rebuild that took the wrong index would show up
// in the table comparison.
TEST_F(TextServices, CollectionFacesRebuildToStandaloneFilesTableForTable) {
  struct Case {
    const char16_t* face;
    const char* collection;
    int index;
  } cases[] = {{u"Fixture Pair One", "fixture-pair.ttc", 0},
               {u"Fixture Pair Two", "fixture-pair.ttc", 1},
               {u"WenQuanYi Micro Hei Mono", "wqy-microhei.ttc", 1}};
  for (const Case& c : cases) {
    FontEmbedder embedder(c.face, 0, 12);
    std::vector<BYTE> file;
    ASSERT_EQ(embedder.GetFontFile(&file), S_OK);
    std::string path = Save(file, "rebuilt.ttf");
    // The script prints three answers: the same set of tables, the same bytes in each table, and
    // each table starting on a multiple of 4 and ending inside the file. Table order is not
    // compared, because the tags are sorted first.
    std::string verdict = plat::testfonts::FontTools(
        "s = TTFont(\"" + path + "\", lazy=True).reader; c = TTCollection(\"" +
        plat::testfonts::File(c.collection) + "\", lazy=True).fonts[" + std::to_string(c.index) + "].reader\n"
        "print(sorted(s.keys()) == sorted(c.keys()), all(s[t] == c[t] for t in c.keys()),"
        " all(e.offset % 4 == 0 and e.offset + e.length <= " + std::to_string(file.size()) +
        " for e in s.tables.values()))");
    EXPECT_EQ(verdict, "True True True\n") << win::Utf16ToUtf8(c.face);
  }
  // A face that does not come from a collection must give back its file byte for byte.
  FontEmbedder plain(u"DejaVu Sans", 0, 12);
  std::vector<BYTE> file;
  ASSERT_EQ(plain.GetFontFile(&file), S_OK);
  EXPECT_EQ(file, Read(plat::testfonts::File("DejaVuSans.ttf")));
}

// Covers both outcomes of a subset request: a font cut down to the given glyphs, and a font whose
// rights forbid that and which is delivered whole.
TEST_F(TextServices, SubsetsKeepTheRunsGlyphsOrTheWholeFontWhenForbidden) {
  FontEmbedder embedder(u"DejaVu Sans", 0, 12);
  const USHORT glyphs[] = {36, 68};
  ASSERT_EQ(embedder.SetSubsetGlyphs(u"Aa", glyphs, 2), S_OK);
  std::vector<BYTE> bytes;
  ASSERT_EQ(embedder.GetFontBytes(&bytes), S_OK);
  // Glyphs are compared by index, not by name, so the subset must keep the original numbering. 36
  // and 68 must keep their outlines, while 37, which was not asked for, must still have its slot
  // but no contours.
  std::string verdict = plat::testfonts::FontTools(
      "s = TTFont(\"" + Save(bytes, "subset.ttf") + "\"); o = TTFont(\"" + plat::testfonts::File("DejaVuSans.ttf") +
      "\")\nsg, og = s[\"glyf\"], o[\"glyf\"]; sn, on = s.getGlyphOrder(), o.getGlyphOrder()\n"
      "print(all(sg[sn[i]].getCoordinates(sg)[0] == og[on[i]].getCoordinates(og)[0] for i in (36, 68)),"
      " sg[sn[37]].numberOfContours == 0)");
  EXPECT_EQ(verdict, "True True\n");
  BSTR name = nullptr;
  ASSERT_EQ(embedder.GetCacheName(&name), S_OK);
  // The cache name joins family, style and subset text, so subsets made for different texts get
  // different names.
  EXPECT_EQ(std::u16string(name), u"DejaVu Sans_0_Aa");
  SysFreeString(name);

  // No subsetting allowed: the whole font, and no text in the cache name.
  FontEmbedder whole(u"Fixture Whole", 0, 12);
  // Starts at 1 so that the 0 expected below must have been written by the call.
  LONG allowed = 1;
  whole.GetSubsetAllowed(&allowed);
  EXPECT_EQ(allowed, 0);
  // The request succeeds even though the glyph list has no effect on this font.
  EXPECT_EQ(whole.SetSubsetGlyphs(u"Aa", glyphs, 2), S_OK);
  ASSERT_EQ(whole.GetFontBytes(&bytes), S_OK);
  EXPECT_EQ(bytes, Read(plat::testfonts::File("fixture-whole.ttf")));
  ASSERT_EQ(whole.GetCacheName(&name), S_OK);
  EXPECT_EQ(std::u16string(name), u"Fixture Whole_0");
  SysFreeString(name);

  EXPECT_EQ(embedder.SetSubsetGlyphs(u"", glyphs, 2), E_INVALIDARG);
  EXPECT_EQ(embedder.SetSubsetGlyphs(u"Aa", nullptr, 2), E_POINTER);
}

// One embedder meets three different failures in turn. Each must give its own error and leave the
// byte vector empty where that is checked.
TEST_F(TextServices, AMissingOrFailingSubsetterGivesNoBytes) {
  FontEmbedder embedder(u"DejaVu Sans", 0, 12);
  const USHORT glyphs[] = {36};
  ASSERT_EQ(embedder.SetSubsetGlyphs(u"A", glyphs, 1), S_OK);
  std::vector<BYTE> bytes;
  {
    // The inner scope ends this setting before the next case, which needs a different cause of
    // failure.
    plat::testing::ScopedSetting failing("FONTSUB_RESULT", "1005");
    EXPECT_EQ(embedder.GetFontBytes(&bytes), E_FAIL);
    EXPECT_TRUE(bytes.empty());
  }
  // Here the system folder exists but holds no subsetter, so the module is what cannot be found;
  // with the setting cleared below, the folder itself is missing and the error changes to the
  // path.
  plat::testing::ScopedSetting empty("SYSTEM_DIR", ::testing::TempDir());
  EXPECT_EQ(embedder.GetFontBytes(&bytes), HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND));
  plat::testing::ClearSetting("SYSTEM_DIR");
  EXPECT_EQ(embedder.GetFontBytes(&bytes), HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND));
  EXPECT_TRUE(bytes.empty());
}

// A font part and its write stream that record what they are given.
class RecordingPart : public IPartFont, public IPrintWriteStream {
 public:
  // False makes QueryInterface refuse the font interface, as a part of another kind would.
  bool isFont = true;
  // Number of bytes that each write leaves out while still returning S_OK.
  ULONG shortBy = 0;
  EXpsFontOptions options = Font_Normal;
  std::vector<BYTE> written;

  // Answers for the font interface only, not even for IUnknown. No reference is counted, because
  // the test keeps the object on its stack and Release must not delete it.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (isFont && IsEqualGUID(iid, IID_IPartFont)) {
      *out = static_cast<IPartFont*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE GetUri(BSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetStream(IPrintReadStream**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetPartCompression(EXpsCompressionOptions*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetPartCompression(EXpsCompressionOptions) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetFontProperties(BSTR*, EXpsFontOptions*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetFontContent(BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetFontOptions(EXpsFontOptions o) override {
    options = o;
    return S_OK;
  }
  // With shortBy 1, a write of 100 bytes stores 99 and reports 99 with S_OK, so the caller can
  // notice the loss only through done. The comparison avoids an unsigned wrap for small counts.
  // assign replaces earlier bytes, so written holds just the last write.
  HRESULT STDMETHODCALLTYPE WriteBytes(const void* buffer, ULONG count, ULONG* done) override {
    ULONG n = count > shortBy ? count - shortBy : 0;
    written.assign(static_cast<const BYTE*>(buffer), static_cast<const BYTE*>(buffer) + n);
    *done = n;
    return S_OK;
  }
  void STDMETHODCALLTYPE Close() override {}
};

// Also checks the error for a part that is not a font or is null, and the form of generated part
// names.
TEST_F(TextServices, TheFontPartIsMarkedForObfuscationAndShortWritesFail) {
  FontEmbedder embedder(u"Fixture Whole", 0, 12);
  RecordingPart part;
  ASSERT_EQ(embedder.WriteContent(static_cast<IPartFont*>(&part), &part), S_OK);
  EXPECT_EQ(part.options, Font_Obfusticate);
  EXPECT_EQ(part.written, Read(plat::testfonts::File("fixture-whole.ttf")));
  // The stream itself still succeeds here; E_FAIL must come from comparing the written count with
  // the requested one.
  part.shortBy = 1;
  EXPECT_EQ(embedder.WriteContent(static_cast<IPartFont*>(&part), &part), E_FAIL);
  part.isFont = false;
  EXPECT_EQ(embedder.WriteContent(static_cast<IPartFont*>(&part), &part), E_NOINTERFACE);
  EXPECT_EQ(embedder.WriteContent(nullptr, &part), E_POINTER);

  // Slash, upper-case hexadecimal groups of 8, 4, 4, 4 and 12 digits, then the extension.
  std::regex form("^/[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\.odttf$");
  xpsfw::ComBstr first, second;
  ASSERT_EQ(embedder.GetPartName(first.Put()), S_OK);
  ASSERT_EQ(embedder.GetPartName(second.Put()), S_OK);
  EXPECT_TRUE(std::regex_match(win::Utf16ToUtf8(first.Text()), form)) << win::Utf16ToUtf8(first.Text());
  // Two calls on the same embedder must not give the same name, or two parts of one package could
  // collide.
  EXPECT_FALSE(first.Equals(second.Text()));
}

// The face's values by fontTools: advance, lsb and xMax of characters, and the table values.
struct FaceValues {
  // Values are in font units; the vectors below hold one entry per character, in text order.
  double upem, winAscent, winDescent, typoAscender, typoDescender;
  std::vector<double> advance, lsb, xMax;
};

// The script prints five face values and then three numbers per character, so three characters
// give 14 numbers and the loop starts at 5, 8 and 11. Here lsb is the xMin of the glyph's outline.
FaceValues ValuesOf(const std::string& file, const std::u16string& text) {
  std::string codes;
  // The comma after each code, the last one included, keeps a one-character text a Python tuple
  // that can be looped over.
  for (char16_t c : text) codes += std::to_string(static_cast<unsigned>(c)) + ",";
  std::vector<double> v = Numbers(plat::testfonts::FontTools(
      "f = TTFont(\"" + plat::testfonts::File(file) + "\"); c = f.getBestCmap(); g = f[\"glyf\"]; o = f[\"OS/2\"]\n"
      "print(f[\"head\"].unitsPerEm, o.usWinAscent, o.usWinDescent, o.sTypoAscender, o.sTypoDescender)\n"
      "for x in (" + codes + "):\n"
      "  n = c[x]; a, l = f[\"hmtx\"][n]; print(a, g[n].xMin, g[n].xMax)\n"));
  FaceValues f{v.at(0), v.at(1), v.at(2), v.at(3), v.at(4), {}, {}, {}};
  for (size_t i = 5; i + 2 < v.size(); i += 3) {
    f.advance.push_back(v[i]);
    f.lsb.push_back(v[i + 1]);
    f.xMax.push_back(v[i + 2]);
  }
  return f;
}

// Rounds to whole pixels, for expected values that are whole pixels in the measurement: 100 units
// of 2048 give 4.69 and so 5. Unrounded expectations are scaled in place instead.
int Px(double v, double upem) { return static_cast<int>(std::lround(v * 96 / upem)); }  // 72 pt = 96 px

TEST_F(TextServices, MeasurementAlongTheLine) {
  // j overhangs to the left, f to the right in this face.
  std::u16string text = u"jHf";
  FaceValues f = ValuesOf("DejaVuSans.ttf", text);
  ASSERT_EQ(f.advance.size(), 3u);
  // These two checks make sure the face really overhangs on both sides; without that the test
  // would prove nothing about overhangs.
  ASSERT_LT(f.lsb[0], 0);
  ASSERT_GT(f.xMax[2], f.advance[2]);
  FontEmbedder embedder(u"DejaVu Sans", 0, 72);
  USHORT* glyphs = nullptr;
  ClusterEntry* clusters = nullptr;
  LONG n = 0, m = 0;
  ASSERT_EQ(embedder.Shape(text.c_str(), 0, &glyphs, &n, &clusters, &m), S_OK);
  double extent[2], offset[2];
  ASSERT_EQ(embedder.Measure(text.c_str(), glyphs, n, 72, 0, 0, kMeasureFullHeight, extent, offset), S_OK);
  // The advances are summed without rounding, unlike the bearings below.
  double width = (f.advance[0] + f.advance[1] + f.advance[2]) * 96 / f.upem;
  int a = Px(f.lsb[0], f.upem);
  // The space right of f is its advance less its left bearing less its outline width, each rounded
  // by itself. Rounding the difference once could be a pixel off.
  int c = Px(f.advance[2], f.upem) - Px(f.lsb[2], f.upem) - Px(f.xMax[2] - f.lsb[2], f.upem);
  EXPECT_NEAR(offset[0], -a, 1e-6);
  // Both bearings are negative, so subtracting them widens the extent: a width of 100 with -2 and
  // -1 gives 103. The offset above moves the line right by the left overhang.
  EXPECT_NEAR(extent[0], width - a - c, 1e-3);
  EXPECT_NEAR(extent[1], (f.winAscent + f.winDescent) * 96 / f.upem, 1e-3);
  ASSERT_EQ(embedder.Measure(text.c_str(), glyphs, n, 72, 0, 0, kMeasureAboveDescent, extent, offset), S_OK);
  // This mode takes off the descent rounded to pixels, while the full height stays unrounded.
  EXPECT_NEAR(extent[1], (f.winAscent + f.winDescent) * 96 / f.upem - Px(f.winDescent, f.upem), 1e-3);
  EXPECT_EQ(embedder.Measure(text.c_str(), glyphs, n, 72, 0, 0, kMeasureFullHeight, nullptr, offset), E_POINTER);
  EXPECT_EQ(embedder.Measure(u"", glyphs, n, 72, 0, 0, kMeasureFullHeight, extent, offset), E_INVALIDARG);
  std::free(glyphs);
  std::free(clusters);
}

// Styled measurements are compared with a plain one of the same glyphs, so advances and bearings
// cancel out and only the simulation's share remains.
TEST_F(TextServices, SimulatedStylesWidenAndHeighten) {
  std::u16string text = u"HIH";
  FaceValues f = ValuesOf("DejaVuSerif.ttf", text);
  FontEmbedder embedder(u"DejaVu Serif", 0, 72);
  USHORT* glyphs = nullptr;
  ClusterEntry* clusters = nullptr;
  LONG n = 0, m = 0;
  ASSERT_EQ(embedder.Shape(text.c_str(), 0, &glyphs, &n, &clusters, &m), S_OK);
  double plain[2], plainOffset[2], extent[2], offset[2];
  ASSERT_EQ(embedder.Measure(text.c_str(), glyphs, n, 72, 0, 0, kMeasureFullHeight, plain, plainOffset), S_OK);
  // At 72 points the em is 96 pixels. Bold adds 2 percent of it, 1.92 pixels, for each glyph, so
  // 5.76 for three, but only once to the height. Italic adds the shift of a 20 degree slant over
  // the ascent.
  const double e = 96, b = 0.02 * e, italic = std::tan(20 * M_PI / 180) * f.winAscent * e / f.upem;
  struct Case {
    LONG style;
    double wider, higher;
  } cases[] = {{kStyleBold, b * 3, b}, {kStyleItalic, italic, 0}, {kStyleBoldItalic, b * 3 + italic, b}};
  for (const Case& c : cases) {
    ASSERT_EQ(embedder.Measure(text.c_str(), glyphs, n, 72, 0, c.style, kMeasureFullHeight, extent, offset), S_OK);
    EXPECT_NEAR(extent[0] - plain[0], c.wider, 1e-3) << c.style;
    EXPECT_NEAR(extent[1] - plain[1], c.higher, 1e-3) << c.style;
  }
  // A style value outside the known ones is refused, not measured as plain.
  EXPECT_EQ(embedder.Measure(text.c_str(), glyphs, n, 72, 0, 7, kMeasureFullHeight, extent, offset), E_FAIL);
  std::free(glyphs);
  std::free(clusters);
}

TEST_F(TextServices, SidewaysLengthFromVerticalAdvancesOrTheTypoExtent) {
  // WenQuanYi Micro Hei has vertical metrics; DejaVu Sans has not.
  std::vector<double> wqy = Numbers(plat::testfonts::FontTools(
      "f = TTCollection(\"" + plat::testfonts::File("wqy-microhei.ttc") + "\").fonts[0]; c = f.getBestCmap()\n"
      "print(f[\"head\"].unitsPerEm, sum(f[\"vmtx\"][c[x]][0] for x in (0x4E2D, 0x6587)))"));
  FaceValues dejavu = ValuesOf("DejaVuSans.ttf", u"AB");
  struct Case {
    const char16_t* face;
    std::u16string text;
    // Without vertical metrics each glyph takes the typographic ascender less the negative
    // descender: 1500 and -500 on an em of 2000 would give 96 pixels a glyph, 192 for two.
    double length;
  } cases[] = {{u"WenQuanYi Micro Hei", u"\u4E2D\u6587", 96 * wqy.at(1) / wqy.at(0)},
               {u"DejaVu Sans", u"AB", 96 * 2 * (dejavu.typoAscender - dejavu.typoDescender) / dejavu.upem}};
  for (const Case& c : cases) {
    FontEmbedder embedder(c.face, 0, 72);
    USHORT* glyphs = nullptr;
    ClusterEntry* clusters = nullptr;
    LONG n = 0, m = 0;
    ASSERT_EQ(embedder.Shape(c.text.c_str(), 1, &glyphs, &n, &clusters, &m), S_OK);
    double extent[2], offset[2];
    ASSERT_EQ(embedder.Measure(c.text.c_str(), glyphs, n, 72, 1, 0, kMeasureFullHeight, extent, offset), S_OK);
    EXPECT_NEAR(extent[0], c.length, 1e-6) << win::Utf16ToUtf8(c.face);
    EXPECT_GT(extent[1], 0);
    std::free(glyphs);
    std::free(clusters);
  }
}

// The record places its table at byte 28, right after the 12-byte header and the 16-byte record,
// and claims 0xFFFFFF00 bytes where the reader below offers 16.
TEST_F(TextServices, ACollectionRecordClaimingMoreThanItsTableFails) {
  // A collection face with one table record whose length is far beyond the table's bytes.
  const BYTE header[] = {0, 1, 0, 0, 0, 1, 0, 16, 0, 0, 0, 0,  // offset table, one record
                         'h', 'e', 'a', 'd', 0, 0, 0, 0, 0, 0, 0, 28, 0xFF, 0xFF, 0xFF, 0x00};
  // Behaves like GetFontData: without a buffer it tells the size, otherwise it copies what is
  // there and returns that count. Answering for the ttcf tag marks the face as part of a
  // collection; table 0 is the header, and other tables are 16 zero bytes.
  auto read = [&](DWORD table, DWORD offset, void* buffer, DWORD size) -> DWORD {
    const DWORD available = table == 0x66637474 ? 4 : table == 0 ? sizeof header : 16;
    if (!buffer || size == 0) return available - offset;
    DWORD n = std::min(size, available - offset);
    if (table == 0x66637474) std::memcpy(buffer, "ttcf", n);
    else if (table == 0) std::memcpy(buffer, header + offset, n);
    else std::memset(buffer, 0, n);
    return n;
  };
  std::vector<BYTE> file;
  // The length must be refused with an error, and no partly built file may be left in the vector.
  EXPECT_EQ(ReadFontFile(read, &file), E_FAIL);
  EXPECT_TRUE(file.empty());
}

}  // namespace
}  // namespace xpswmk
