// Built-in option lists, the feature table and the option lookups.
#include "builtin_option_lists.h"
#include "feature_table.h"
#include "model_info.h"
#include "option_item.h"

#include <win/text.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

struct KeyCase {
  const char* feature;
  const char* key;
  bool found;
  LONG value;
};

class BuiltinLookup : public ::testing::TestWithParam<KeyCase> {};

// The built-in lists as attach restores them: a model loaded by an earlier test of the program
// leaves its texts in the colour lists.
struct BuiltinLists : ::testing::Test {
  void SetUp() override { Opt_RestoreBuiltinTables(); }
};

TEST_P(BuiltinLookup, FindsKeyWholeAndWithoutCase) {
  const KeyCase& c = GetParam();
  BYTE* item = Opt_FindByKey(Opt_FeatureOptions(c.feature), c.key);
  ASSERT_EQ(item != nullptr, c.found) << c.feature << " " << c.key;
  if (item) {
    EXPECT_EQ(Opt_ItemValue(item), c.value);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, BuiltinLookup,
    ::testing::Values(
        KeyCase{"Orientation", "portrait", true, 1}, KeyCase{"Orientation", "Port", false, 0},
        KeyCase{"Orientation", "Portrait2", false, 0}, KeyCase{"Orientation", "", false, 0},
        KeyCase{"FontSubstitute", "FontSubstituteOFF", true, 1},
        KeyCase{"FontSubstitute", "FontSubstituteON", true, 0},
        KeyCase{"Zoom", "ZoomAuto", true, 1}, KeyCase{"Zoom", "ZoomManual", true, 0},
        KeyCase{"PerPageListHolePunch", "PPSHolePunchSameAsBody", true, 255},
        KeyCase{"WM_Color", "WM_ColorSetting", true, -1},
        KeyCase{"JobOffset", "JobOffsetON", true, 1}, KeyCase{"JobOffset", "jobOffsetoff", true, 0},
        KeyCase{"2ColorGradation", "2ColorGradationON", true, 1},
        KeyCase{"ServerSetting", "Server07", true, 7}, KeyCase{"ServerSetting", "Server101", true, 21},
        KeyCase{"ServerSetting", "Server7", false, 0},
        KeyCase{"DevOvlSurfaceSelName", "DevOvlDevSetting100", true, 100},
        KeyCase{"DevOvlBackSelName", "DevOvlDevSetting09", true, 9},
        KeyCase{"CP_RegistStamp_op", "RecordStamp_108", true, 8},
        KeyCase{"CSE_String_op", "CSE_MachineSetting3", true, 103},
        KeyCase{"ColAdj_RGBProf", "ColAdj_RGBProf_DL10", true, 265},
        KeyCase{"ColAdj_SimulationProf", "ColAdj_SimuProf_DL01", true, 128},
        KeyCase{"PBCoverTray", "Cover_Tray_5", true, 5}, KeyCase{"PBCoverTray", "Cover_Tray_PB", true, 14},
        KeyCase{"DoubleSides", "Booklet_Noreduction", true, 4},
        KeyCase{"DisplayConstMsg", "ON", true, 1},
        KeyCase{"PaperSize", "A4", false, 0}));

TEST_F(BuiltinLists, ValueLookupFindsItemWhereverItStands) {
  OptionList edges = Opt_FeatureOptions("BindingEdge");
  BYTE* item = Opt_FindByValue(edges, 10);
  ASSERT_NE(item, nullptr);
  EXPECT_STREQ(Opt_ItemKey(item), "LongEdge");
  EXPECT_EQ(Opt_FindByValue(Opt_FeatureOptions("Ovl_Pages"), 0),
            Opt_FindByKey(Opt_FeatureOptions("Ovl_Pages"), "Ovl_FirstPageOnly"));
  EXPECT_EQ(Opt_FindByValue(edges, 99), nullptr);
}

TEST_F(BuiltinLists, FeatureTableHas242FeaturesAndSevenWithoutList) {
  std::set<std::string> withoutList;
  size_t n = 0;
  for (FeatureNameItem* e = Opt_FeatureTable(); e->name[0]; ++e, ++n)
    if (!e->list) withoutList.insert(e->name);
  EXPECT_EQ(n, kFeatureCount);
  EXPECT_EQ(Opt_FeatureTable()[kFeatureCount].list, nullptr);
  EXPECT_EQ(withoutList, (std::set<std::string>{"PaperSize", "OutPaperSize", "MediaType", "InTray",
                                                "Resolution", "DeviceOption", "SelectColor"}));
}

TEST_F(BuiltinLists, EveryTableListBelongsToOneFeatureOrIsAnExtraList) {
  std::set<std::string> features;
  for (FeatureNameItem* e = Opt_FeatureTable(); e->name[0]; ++e) features.insert(e->name);
  std::set<std::string> seen;
  for (const BuiltinRow& row : Opt_BuiltinRows()) {
    if (row.kind == BuiltinRow::kList) {
      EXPECT_TRUE(features.count(row.key)) << row.key;
      EXPECT_TRUE(seen.insert(row.key).second) << "twice: " << row.key;
    }
  }
  for (const char* name : Opt_OnOffFeatures()) {
    EXPECT_TRUE(features.count(name)) << name;
    EXPECT_TRUE(seen.insert(name).second) << "twice: " << name;
  }
  EXPECT_EQ(seen.size(), kFeatureCount - 7);
}

// Every item of a built-in list has the list's form, the kind word, and the terminator too.
TEST_F(BuiltinLists, ItemsCarryFormKindWordAndTerminator) {
  for (FeatureNameItem* e = Opt_FeatureTable(); e->name[0]; ++e) {
    if (!e->list) continue;
    const DWORD form = Opt_ItemSize(e->list);
    BYTE* item = e->list;
    size_t count = 0;
    for (; !Opt_ItemKeyEmpty(item); item += form, ++count) {
      ASSERT_EQ(Opt_ItemSize(item), form) << e->name;
      ASSERT_EQ(Opt_GetU16(item, option_field::kKind), kOptionKind) << e->name;
      ASSERT_EQ(Opt_GetU32(item, option_field::kReserved), 0u);
    }
    EXPECT_GT(count, 0u) << e->name;
    EXPECT_EQ(Opt_ItemSize(item), form) << e->name;
    EXPECT_EQ(Opt_ItemValue(item), 0);
    EXPECT_EQ(Opt_GetU16(item, option_field::kKind), kOptionKind);
    EXPECT_EQ(Opt_CountItems(OptionList{e->list, 0, 0}), count);
  }
}

TEST_F(BuiltinLists, FormsAtTheirByteOffsets) {
  // 53-byte duplex items: the second item's fields lie at unaligned offsets.
  BYTE* duplex = Opt_FeatureTable()[18].list;
  ASSERT_STREQ(Opt_FeatureTable()[18].name, "DoubleSides");
  BYTE* second = duplex + 53;
  EXPECT_STREQ(Opt_ItemKey(second), "Duplex");
  EXPECT_EQ(Opt_GetU32(second, option_field::kDuplexMode), 2u);
  EXPECT_EQ(second[option_field::kDuplexOne], 1);

  BYTE* nup = Opt_FindByKey(Opt_FeatureOptions("Nup_op"), "16up");
  ASSERT_NE(nup, nullptr);
  WCHAR text[48];
  Opt_GetWide(nup, option_field::kText, 48, text, 48);
  EXPECT_EQ(std::u16string(text), u"16up");
  EXPECT_EQ(Opt_GetU16(nup, option_field::kExtra), 64870);
  BYTE* grid = Opt_FindByKey(Opt_FeatureOptions("Nup_op"), "3x3");
  Opt_GetWide(grid, option_field::kText, 48, text, 48);
  EXPECT_EQ(std::u16string(text), u"3 x 3");
  EXPECT_EQ(Opt_GetU16(grid, option_field::kExtra), 0);

  BYTE* machine = Opt_FindByKey(Opt_FeatureOptions("CSE_String_op"), "CSE_MachineSetting8");
  EXPECT_EQ(Opt_GetU16(machine, option_field::kExtra), 1);
  EXPECT_EQ(Opt_GetU16(Opt_FindByKey(Opt_FeatureOptions("CSE_String_op"), "CSE_DRAFT"), option_field::kExtra), 0);

  BYTE* halftone = Opt_FindByKey(Opt_FeatureOptions("Graph_Halftone"), "Graph_HalftoneImage");
  Opt_GetWide(halftone, option_field::kText, 48, text, 48);
  EXPECT_EQ(std::u16string(text), u"Same as Image Setting");

  BYTE* server = Opt_FindByKey(Opt_FeatureOptions("ServerSetting"), "Server02");
  EXPECT_EQ(Opt_ItemSize(server), 145u);
  EXPECT_EQ(server[option_field::kFlag], 0);
}

struct TwinCase {
  const char* feature;
  const char* key;
  const char* text;
  const char* image;
  const char* graphics;
  BYTE downloaded;
};

class ProfileTwinsTest : public ::testing::TestWithParam<TwinCase> {};

TEST_P(ProfileTwinsTest, ColourProfileItemsNameTheirTwins) {
  const TwinCase& c = GetParam();
  BYTE* item = Opt_FindByKey(Opt_FeatureOptions(c.feature), c.key);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(Opt_ItemSize(item), 241u);
  char key[33];
  Opt_GetChars(item, option_field::kTextKey, 32, key, sizeof key);
  EXPECT_STREQ(key, c.text);
  Opt_GetChars(item, option_field::kImageKey, 32, key, sizeof key);
  EXPECT_STREQ(key, c.image);
  Opt_GetChars(item, option_field::kGraphicsKey, 32, key, sizeof key);
  EXPECT_STREQ(key, c.graphics);
  EXPECT_EQ(item[option_field::kDownloaded], c.downloaded);
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, ProfileTwinsTest,
    ::testing::Values(
        TwinCase{"ColAdj_RGBProf", "ColAdj_sRGB", "Text_sRGB", "Img_sRGB", "Graph_sRGB", 0},
        TwinCase{"ColAdj_RGBProf", "ColAdj_RGBProf_DL03", "Text_RGBProfDL", "Img_RGBProfDL",
                 "Graph_RGBProfDL", 1},
        TwinCase{"ColAdj_DestinationProf", "ColAdj_DestAuto", "Text_DestAuto", "Img_DestAuto",
                 "Graph_DestAuto", 0},
        TwinCase{"ColAdj_DestinationProf", "ColAdj_DestProf_DL10", "Text_DestProfDL",
                 "Img_DestProfDL", "Graph_DestProfDL", 1},
        TwinCase{"ColAdj_SimulationProf", "ColAdj_Simu_SWOP", "Simu_SWOP", "Simu_SWOP", "Simu_SWOP", 0},
        TwinCase{"ColAdj_SimulationProf", "ColAdj_SimuProf_DL05", "Simu_SimProfDL",
                 "Simu_SimProfDL", "Simu_SimProfDL", 1}));

TEST_F(BuiltinLists, ShortRgbListsStandOutsideTheTable) {
  OptionList shortText{Opt_BuiltinList(kTextRgbShortList), 0, 0};
  EXPECT_EQ(Opt_CountItems(shortText), 2u);
  EXPECT_EQ(Opt_ItemValue(Opt_FindByKey(shortText, "Text_sRGB")), 1);
  EXPECT_EQ(Opt_FindFeature(kTextRgbShortList), nullptr);
  EXPECT_EQ(Opt_CountItems(OptionList{Opt_BuiltinList(kGraphicsRgbShortList), 0, 0}), 2u);
}

TEST_F(BuiltinLists, RestoreUndoesTextsWrittenIntoTheLists) {
  BYTE* item = Opt_FindByKey(Opt_FeatureOptions("ColorSetting"), "Color_Photo");
  ASSERT_NE(item, nullptr);
  Opt_SetWide(item, option_field::kText, 48, u"Photo");
  Opt_RestoreBuiltinTables();
  BYTE* again = Opt_FindByKey(Opt_FeatureOptions("ColorSetting"), "Color_Photo");
  EXPECT_EQ(again, item);  // lists never move
  WCHAR text[48];
  Opt_GetWide(again, option_field::kText, 48, text, 48);
  EXPECT_EQ(text[0], 0);
}

TEST(CoverLists, FollowTheModelAndAreRestored) {
  ModelInfo model{};
  std::vector<BYTE> templ(8088, 0);
  model.FCoverPrint = 0;
  model.BCoverPrint = 1;
  Opt_SelectCoverLists(&model, templ.data());
  EXPECT_EQ(templ[kTemplateFrontCoverOp], 4);
  EXPECT_EQ(templ[kTemplateBackCoverOp], 1);
  OptionList front = Opt_FeatureOptions("FrontCover_op");
  EXPECT_EQ(Opt_CountItems(front), 2u);
  EXPECT_EQ(Opt_ItemValue(Opt_FindByKey(front, "Blank_FCover_PJL")), 4);
  EXPECT_EQ(Opt_FindByKey(front, "Blank_FCover"), nullptr);
  EXPECT_EQ(Opt_CountItems(Opt_FeatureOptions("BackCover_op")), 3u);

  Opt_RestoreBuiltinTables();
  EXPECT_NE(Opt_FindByKey(Opt_FeatureOptions("FrontCover_op"), "Print_D_FCover"), nullptr);
}

TEST(OptionItems, ModelDataListsWalkWithTheirStrideWithinBounds) {
  // Three 122-byte items (unaligned heads from the second on) and a terminator.
  std::vector<BYTE> list(4 * 122, 0);
  const char* keys[] = {"Res600", "Res1200", "Res300"};
  for (int i = 0; i < 3; ++i) Opt_WriteHead(list.data() + 122 * i, 122, keys[i], i, kOptionKind);
  OptionList view{list.data(), 122, static_cast<DWORD>(list.size())};
  EXPECT_EQ(Opt_CountItems(view), 3u);
  EXPECT_EQ(Opt_ItemValue(Opt_FindByKey(view, "RES1200")), 1);
  EXPECT_EQ(Opt_FindByKey(view, "Res12"), nullptr);
  // A list cut short (no terminator inside its bounds) ends where its bytes end.
  OptionList cut{list.data(), 122, 2 * 122};
  EXPECT_EQ(Opt_CountItems(cut), 2u);
  EXPECT_EQ(Opt_CountItems(OptionList{}), 0u);
}

TEST(OptionItems, KeyFieldsAreComparedWithinTheirBytes) {
  BYTE item[48] = {};
  std::memset(item + option_field::kKey, 'A', 32);  // a full field without terminator
  std::string key(32, 'a');
  EXPECT_TRUE(Opt_ItemKeyEquals(item, key.c_str()));
  EXPECT_FALSE(Opt_ItemKeyEquals(item, (key + "a").c_str()));
  Opt_WriteHead(item, 48, std::string(40, 'k').c_str(), 1, kOptionKind);
  EXPECT_EQ(std::strlen(Opt_ItemKey(item)), 31u);
}

// The field comparison parts texts by length first and compares from the end: every pairing of
// fields and texts below must agree with the plain rule (texts end at the NUL or the field's end).
TEST(OptionItems, FieldComparisonAgreesWithThePlainRule) {
  const std::string fields[] = {
      std::string("InTray1\0", 8), std::string("intray2\0", 8), std::string("InTray\0" "1", 8),
      std::string("\0InTray1", 8), std::string("INTRAY1X", 8), std::string(8, '\0'),
      std::string("A\0B\0", 4), std::string("\xC9t\xE9\0", 4)};
  const char* texts[] = {"", "InTray1", "INTRAY1", "intray2", "InTray", "InTray1X", "InTray1XY",
                         "A", "AB", "\xC9t\xE9", "\xE9t\xE9", "[ntray1"};
  for (const std::string& field : fields) {
    for (const char* text : texts) {
      const bool plain = win::FieldEqualNoCase(field.data(), field.size(), text, std::strlen(text) + 1);
      EXPECT_EQ(Opt_FieldEqualsNoCase(field.data(), field.size(), text), plain)
          << "field \"" << field.c_str() << "\" text \"" << text << "\"";
    }
  }
}

}  // namespace
