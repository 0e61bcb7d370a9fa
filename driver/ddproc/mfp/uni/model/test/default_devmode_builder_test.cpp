// The default private DEVMODE builder and the default-value readers, on vpdc-made model data.
#include "default_devmode_builder.h"
#include "default_value_readers.h"
#include "devmode_image.h"
#include "devmode_template.h"
#include "model_fixture.h"
#include "model_info.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <string>

namespace {

using modeltest::ModelFile;
using devmode_test::Builtin;
using devmode_test::Image;
using devmode_test::Read;
using ModelHolder = std::unique_ptr<ModelInfo, decltype(&Mdl_FreeModelInfo)>;

// Checks which bytes of the private DEVMODE the default builder writes for given model data. Each
// test writes its sections as text, parses them into a ModelFile, builds a ModelInfo from that and
// often adjusts its fields before the builder runs, because those fields select the builder's
// branches. The result is compared by raw byte offset and width, so a shifted field shows up as a
// wrong value. The last tests call the default-value readers directly, without the builder.
ModelHolder BuildModel(VpdFile* file) { return ModelHolder(Mdl_BuildModelInfo(file), &Mdl_FreeModelInfo); }

// Starts from a fresh built-in image on each call, so two builds in one test share no bytes. They
// do share the model, which the tests change between calls.
Image Build(const ModelFile& f, ModelInfo* model) {
  Image image = Builtin();
  Dm_BuildDefaultsInto(f.get(), model, image.data());
  return image;
}

// The width is in bytes and the value is compared unsigned, so a negative field is given as its
// bit pattern at that width: -50 in two bytes is 0xFFCE.
struct Expect {
  size_t offset;
  size_t width;
  DWORD value;
};
void ExpectRows(const Image& image, std::initializer_list<Expect> rows) {
  // Non-fatal, so one run reports every wrong row, each with its offset.
  for (const Expect& row : rows) EXPECT_EQ(row.value, Read(image, row.offset, row.width)) << "offset " << row.offset;
}

// A file without sections changes exactly the derived fields: the watermark colour of a model
// without colour, the date-time page type, the font sums, the binding edge and the cover options.
TEST(DefaultDevmodeBuilder, NoSectionsChangesOnlyDerivedFields) {
  ModelFile f("");
  ModelHolder model = BuildModel(f.get());
  ASSERT_TRUE(model);
  // Set before the build, since it is this zero that makes the builder derive the watermark colour
  // at 3166.
  model->DevInfo.ColorDevice = 0;
  model->DateTimePage_DlgType = 0;
  Image built = Build(f, model.get());
  Image builtin = Builtin();
  std::set<size_t> allowed;
  for (size_t o = 3166; o < 3170; ++o) allowed.insert(o);
  for (size_t o = 3430; o < 3432; ++o) allowed.insert(o);
  // Covers 27 DWORDs, bytes 7000 to 7107.
  for (size_t o = 7000; o < 7000 + 4 * 27; ++o) allowed.insert(o);
  allowed.insert({2611, 2707, 2711});
  // This loop only catches changes outside the allowed set; an allowed byte that wrongly stayed
  // the same would pass here, so the rows below pin the derived values.
  for (size_t o = 0; o < kPrivateDevmodeSize; ++o)
    if (built[o] != builtin[o]) {
      EXPECT_TRUE(allowed.count(o)) << "unexpected change at " << o;
    }
  // The sizes at 96 and 100 are hundredths of an inch made from tenths of a millimetre: (2100 *
  // 100 + 127) / 254 = 827 and (2970 * 100 + 127) / 254 = 1169.
  ExpectRows(built, {{3166, 4, 0x808080}, {3430, 2, 0}, {7000, 4, 489}, {7032, 4, 1410}, {2611, 1, 14},
                     {2707, 1, 4}, {2711, 1, 4}, {96, 4, 827}, {100, 4, 1169}});
  EXPECT_EQ(1u, model->ExcelJobCtrl);
  EXPECT_EQ(1u, model->AuthUseEngine);
}

// A section names its default either by position (title-row 2 picks A3, value 8, in OutPaperSize)
// or by key (title). The third number of a range is its default, so Copies gives 3. Some titles
// deliberately match no known key, to exercise the fallback.
const char* const kPaperAndCopies = R"(
section PaperSize
  title-row 1
  records paper
  row key=Letter text="Letter" value=1 width=2159 length=2794 c0=11 c3=14
  row key=A4 text="A4" value=9 width=2100 length=2970
end
section OutPaperSize
  title-row 2
  records outpaper
  row key=OutPaperAuto value=357
  row key=A3 value=8 w312=0
end
section MediaType2
  title-row 1
  records mediatype
  row key=Thick value=260
end
section MediaWeight
  title-row 1
  records standard
  row key=W2 value=258
end
section InTray
  title-row 1
  records tray
  row key=Tray2 value=258
end
section Copies
  range 1 999 3
end
section Zoom
  range 25 400 150
end
section BindShift_Front
  range 0 500 20
end
section BindShift_Back
  range 0 500 20
end
section ImgShiftMFP_FrontH
  range -100 100 -5
end
section SelectColor
  title-row 1
  records standard
  row key=SC2 value=2
end
section SelectColor2
  title-row 1
  records numbers
  row key=SC1 value=1
end
section Resolution
  title NoSuchResolution
  records resolution
  row key=R1200 x=1200 y=1200 z=1 bits=1
end
section Graphics
  title Graph_MatchText
end
section Text_Halftone
  title text_detail
end
section Img_Halftone
  title Img_NoSuchHalftone
end
section ColAdj_PureBlack
  title OT_PureBlack_ON
end
section EdgeType_op
  title EdgeD
end
section ChkBlankRatio_op
  title ChkBlankRatio_50
end
section ExcelJobCtrl
  title-row 1
  records numbers
  row key=ExcelOff value=0
end
)";

TEST(DefaultDevmodeBuilder, ModelDefaultsLandAtTheirOffsets) {
  ModelFile f(kPaperAndCopies);
  ModelHolder model = BuildModel(f.get());
  ASSERT_TRUE(model);
  // Zero selects hundredths of an inch for offsets 96 and 100, hence 850 and 1100 for Letter; the
  // next test sets the flag to 1.
  model->PaperSizeFigureMFP = 0;
  Image t = Build(f, model.get());
  // The shift of 20 is stored as is and again in thousandths of an inch: (20 * 1000 + 127) / 254 =
  // 79. The image shift of -5 is stored times ten, as -50, and its inch form truncates toward
  // zero: -49873 / 254 = -196.
  ExpectRows(t, {
      {74, 2, 1}, {76, 2, 2159}, {78, 2, 2794}, {80, 2, 11}, {86, 2, 14},  // Letter
      {96, 4, 850}, {100, 4, 1100}, {89, 2, 2159}, {111, 2, 2159}, {91, 2, 2794},
      {7954, 2, 2159}, {7956, 2, 2794},
      {104, 2, 8}, {106, 2, 0}, {108, 2, 0},  // A3 output paper: its own words
      {130, 2, 260}, {171, 2, 260}, {173, 2, 258}, {128, 2, 258},
      {630, 2, 3}, {126, 2, 150},
      {2614, 2, 20}, {2616, 2, 20}, {2618, 2, 79}, {2612, 1, 1},
      {2628, 2, 0xFFCE}, {2636, 2, static_cast<WORD>((-50 * 1000 + 127) / 254)},
      {3729, 1, 1},                                   // SelectColor2 wins
      {3789, 1, 0}, {3790, 2, 600}, {3792, 2, 600}, {3796, 2, 24},  // no matching resolution
      {3829, 1, 0},                                   // Graph_MatchText
      {3822, 1, 1},                                   // "text_detail" matches "Text_Detail"
      {3818, 1, 1},                                   // unknown key: built-in value kept
      {3745, 1, 2}, {3756, 1, 2}, {3767, 1, 2}, {3780, 1, 2},
      {3813, 1, 2}, {7119, 1, 50},
  });
  // The section's default row has value 0, which replaces the 1 seen in the test without sections.
  EXPECT_EQ(0u, model->ExcelJobCtrl);
}

TEST(DefaultDevmodeBuilder, ThousandthInchesWithTheFigureFlag) {
  ModelFile f(kPaperAndCopies);
  ModelHolder model = BuildModel(f.get());
  model->PaperSizeFigureMFP = 1;
  Image t = Build(f, model.get());
  // The same Letter paper now gives 8500 and 11000, ten times finer than the 850 and 1100 of the
  // previous test.
  ExpectRows(t, {{96, 4, (2159 * 1000 + 127) / 254}, {100, 4, (2794 * 1000 + 127) / 254}});
}

// Appends the density text as a further section, so the rows of the test differ in that one input
// while the watermark record stays the same.
std::string Watermark(const std::string& density) {
  return R"(
schema watermark 80
  key   text  0
  t1    wtext 20
  t2    wtext 32
  t3    wtext 44
  w48   u32   48
  w52   u32   52
  color u32   56
  w60   u32   60
  w64   u32   64
  w68   u32   68
  w72   u32   72
end
section Watermark
  title WM_Draft
  records watermark
  row key=WM_None
  row key=WM_Draft t1="A watermark text that is longer than the thirty-two units of its field" t2="Second" t3="Third" w48=3 w52=48 color=0x0000FF w60=6 w64=7 w68=8 w72=9
end
)" + density;
}

// The watermark record's texts are cut to their fields; on a model without colour the colour
// comes from the text density (clamped to 0..255).
TEST(DefaultDevmodeBuilder, WatermarkRecordAndMonochromeColour) {
  // On a model without colour each channel is 255 minus the clamped density: 55 gives 200 (0xC8),
  // 300 clamps to 255 and gives 0, -5 clamps to 0 and gives 0xFF. With no density section the grey
  // is 0x80. A colour model keeps the record's own 0x0000FF.
  struct Row {
    const char* density;
    DWORD colorDevice;
    DWORD color;
  } rows[] = {
      {"", 1, 0x0000FF},
      {"", 0, 0x808080},
      {"section WM_TextDensity\n  range 0 255 300\nend\n", 0, 0x000000},
      {"section WM_TextDensity\n  range 0 255 -5\nend\n", 0, 0xFFFFFF},
      {"section WM_TextDensity\n  range 0 255 55\nend\n", 0, 0xC8C8C8},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.density);
    ModelFile f(Watermark(row.density));
    ModelHolder model = BuildModel(f.get());
    model->DevInfo.ColorDevice = row.colorDevice;
    model->WatermarkColor = 0;
    Image t = Build(f, model.get());
    ExpectRows(t, {{2742, 2, 1}, {3162, 2, 3}, {3164, 2, 48}, {3166, 4, row.color}, {3170, 2, 6},
                   {3172, 4, 7}, {3176, 4, 8}, {3188, 2, 9}});
    // Reads up to the first zero unit, so the length check also proves that the builder ended the
    // cut text.
    std::u16string first(reinterpret_cast<const char16_t*>(&t[2776]));
    EXPECT_EQ(31u, first.size());
    EXPECT_EQ(u"A watermark text that is longer", first);
    // The last of the field's 32 units: 31 characters plus the terminator take 64 bytes, and the
    // second text begins right after, at 2776 + 64 = 2840.
    EXPECT_EQ(0u, Read(t, 2776 + 62, 2));
    EXPECT_EQ(u"Second", std::u16string(reinterpret_cast<const char16_t*>(&t[2840])));
  }
}

TEST(DefaultDevmodeBuilder, CopyGuardOfDriverAndDeviceModels) {
  ModelFile f(R"(
section CPDE_String
  title CPDE_Custom
end
section CPDE_Pattern
  title CPDE_Pattern3
end
section CPE_StringTYPE3_op
  title CPE_MachineSetting5
end
section CPE_CP_Pattern
  title CPE_CP_Pattern4
end
section CSE_CP_Pattern
  title CSE_CP_Pattern6
end
section HFE_HeaderPosition
  title HFE_HeaderRight
end
)");
  ModelHolder model = BuildModel(f.get());
  // With 256 the pattern comes from CPDE_Pattern (3 at 3394), although the CPE and CSE sections
  // are present in the same file.
  model->CopyProtect = 256;
  ExpectRows(Build(f, model.get()), {{3378, 1, 100}, {3394, 1, 3}, {3224, 1, 2}, {3377, 1, 0}});
  // Both fields must change to reach the other branch; the byte at 3224 then becomes 3 instead of
  // 2, from the same header section.
  model->CopyProtect = 0;
  model->CopyProtect_DlgType = 3;
  // The stamp pattern writes the same byte after the copy-guard pattern and wins.
  ExpectRows(Build(f, model.get()), {{3377, 1, 1}, {3379, 1, 5}, {3378, 1, 1}, {3394, 1, 6}, {3224, 1, 3}});
}

TEST(DefaultDevmodeBuilder, BindingEdgeRules) {
  ModelFile f("section BindingEdge_MFP\n  title RightBinding\nend\nsection BindingEdge_PRN_Portrait\n  title ShortEdgeTop\nend\n");
  ModelHolder model = BuildModel(f.get());
  model->BindingEdge = 0;
  Image t = Builtin();
  // A planted value that differs from the expected 16, so the check cannot pass on a byte the
  // builder left alone.
  t[2611] = 3;
  Dm_BuildDefaultsInto(f.get(), model.get(), t.data());
  EXPECT_EQ(16, t[2611]);
  model->BindingEdge = 1;
  EXPECT_EQ(6, Build(f, model.get())[2611]);  // portrait: the portrait default
  Image landscape = Builtin();
  // Byte 72 holds the orientation, which the builder reads from the image it is given, so it has
  // to be set before the call.
  landscape[72] = 2;
  Dm_BuildDefaultsInto(f.get(), model.get(), landscape.data());
  EXPECT_EQ(2, landscape[2611]);  // no landscape section: LongEdgeTop
}

// The readers on their own.
TEST(DefaultValueReaders, OptionWordCopiesFortyUnitsWithoutTerminator) {
  // The title differs in case from the item "Pick_Me" below; the lookup still finds it and returns
  // that item's value, 7.
  ModelFile f("section Pick\n  title pick_me\nend\n");
  std::array<BYTE, 3 * 144> list{};
  Opt_WriteHead(list.data(), 144, "Pick_Me", 7, kOptionKind);
  Opt_SetWide(list.data(), option_field::kText, option_field::kTextChars,
              u"123456789012345678901234567890123456789012345");
  Opt_WriteHead(list.data() + 144, 144, "", 0, kOptionKind);
  OptionList view{list.data(), 144, static_cast<DWORD>(list.size())};
  WORD w = 0;
  char16_t text[41];
  // Filled with a marker so that unit 40 shows whether anything was written past the forty copied
  // units. Unit 39 holds the fortieth character, '0', rather than a terminator.
  for (char16_t& c : text) c = u'#';
  EXPECT_EQ(TRUE, Dm_DefaultOptionWord(f.get(), "Pick", view, &w, text));
  EXPECT_EQ(7, w);
  EXPECT_EQ(u'0', text[39]);
  EXPECT_EQ(u'#', text[40]);
  // The 99 must survive: when the section is missing, the reader leaves the caller's value in
  // place.
  BYTE b = 99;
  Dm_DefaultOptionByte(f.get(), "Missing", view, &b);
  EXPECT_EQ(99, b);
  EXPECT_EQ(FALSE, Dm_DefaultOptionWord(f.get(), "Missing", view, &w, nullptr));
}

TEST(DefaultValueReaders, PaperArrangementOnlyWhenEnabled) {
  ModelFile f("section PaperArrangement\n  title-row 1\n  records standard\n  row key=PA value=3\nend\n");
  ModelHolder model = BuildModel(f.get());
  Image t = Builtin();
  model->PaperArrangement = 0;
  Dm_DefaultPaperArrangement(f.get(), model.get(), t.data());
  EXPECT_EQ(0, t[2696]);
  model->PaperArrangement = 1;
  BYTE item[2 * 144] = {};
  // The model's own pointer is kept and put back after the call, so that the holder never frees a
  // model whose list points to this stack array.
  BYTE* built = model->PaperArrangementList.items;
  model->PaperArrangementList.items = item;  // any list will do; it is only tested for presence
  Dm_DefaultPaperArrangement(f.get(), model.get(), t.data());
  model->PaperArrangementList.items = built;
  EXPECT_EQ(3, t[2696]);
}

}  // namespace
