// Model-data option lists and scalar sections, on small fixtures compiled by vpdc.
#include "model_fixture.h"

#include "model_info.h"
#include "model_option_lists.h"
#include "option_item.h"
#include "paper_records.h"
#include "scalar_sections.h"

#include <win/memory.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using modeltest::ModelFile;

// Loads sections into a fresh block and frees its lists at the end.
class Lists : public ::testing::Test {
 protected:
  ~Lists() override {
    for (size_t i = 0; i < kModelListFieldCount; ++i) Mdl_FreeList(model_.*kModelListFields[i].field);
    Mdl_FreeMachineInfo(model_);
  }
  ModelInfo model_{};
};

std::u16string Text(const BYTE* item, size_t chars = 48) {
  WCHAR t[800] = {};
  Opt_GetWide(item, option_field::kText, chars, t, 800);
  return t;
}

TEST_F(Lists, KeyDerivedValues) {
  ModelFile f(R"(
section Smoothing_op
  strings
  string Smooth_Level2 "Level 2"
  string Smooth_Level12 "Level 12"
  string Smooth_Off "Off"
end
section NME_Density
  strings
  string NME_Density_Dark "Dark"
  string NME_Density_light "Light"
  string NME_Density_Other "Other"
end
section BindingEdge_MFP
  strings
  string MFP_Left "Left"
end
section EasySet_Icon_CB
  title Icon1_5
  records icon
  row key=Icon1_5 icon=0x9001
  row key=Icon7 icon=12
end
)");
  for (const char* s : {"Smoothing_op", "NME_Density", "BindingEdge_MFP", "EasySet_Icon_CB"})
    Mdl_LoadOptionList(f.get(), model_, s);
  OptionList smooth = Mdl_ListView(model_.SmoothingList);
  EXPECT_EQ(Opt_ItemValue(Opt_FindByKey(smooth, "Smooth_Level2")), 2);
  EXPECT_EQ(Opt_ItemValue(Opt_FindByKey(smooth, "Smooth_Level12")), 2);
  EXPECT_EQ(Opt_ItemValue(Opt_FindByKey(smooth, "Smooth_Off")), 0);
  EXPECT_EQ(Text(Opt_FindByKey(smooth, "Smooth_Level12")), u"Level 12");
  OptionList density = Mdl_ListView(model_.NmeDensityList);
  EXPECT_EQ(Opt_ItemValue(Opt_FindByKey(density, "NME_Density_Dark")), 3);
  EXPECT_EQ(Opt_ItemValue(Opt_FindByKey(density, "NME_Density_Light")), 1);
  EXPECT_EQ(Opt_ItemValue(Opt_FindByKey(density, "NME_Density_Other")), 2);
  EXPECT_EQ(Opt_ItemValue(Opt_FindByKey(Mdl_ListView(model_.BindingEdgeMfpList), "MFP_Left")), 0);
  OptionList icons = Mdl_ListView(model_.EasySetIconList);
  BYTE* icon = Opt_FindByKey(icons, "Icon1_5");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(Opt_ItemValue(icon), 15);
  EXPECT_EQ(Opt_ItemSize(icon), 50u);
  EXPECT_EQ(Opt_GetU16(icon, option_field::kKind), 0);
  EXPECT_EQ(model_.EasySetIconCount, 2u);
  EXPECT_EQ(model_.EasySetDefaultIcon, static_cast<SHORT>(0x9001));
}

TEST_F(Lists, TraysResolutionsAndTrayMediaNames) {
  ModelFile f(R"(
section InTray
  records tray
  row key=InTrayAuto text="Auto" value=7 flag=1 text2="auto"
  row key=InTray1 text="Tray 1" value=0x101 flag=1 text2="upper"
  row key=InTray2 text="Tray 2" value=0x102 flag=0 text2="hidden"
  row key=InTray3 text="Tray 3" value=0x103 flag=1
end
section MediaTypeList_Tray
  strings
  string MediaTypeList_TrayInTray1 "Tray 1 media"
  string InTrayAuto "equal key: no change"
  string MediaTypeList_Tray_A_Very_Long_Name_InTrayAuto "Auto media"
end
section Resolution
  records resolution
  row key=Res600 text="600 dpi" x=600 y=600 z=1 bits=1 planes=8
  row key=Res1200 text="1200 dpi" x=1200 y=1200 z=2 bits=8 planes=3
end
)");
  Mdl_LoadOptionList(f.get(), model_, "InTray");
  Mdl_LoadTrayMediaTypeNames(f.get(), model_);
  Mdl_LoadOptionList(f.get(), model_, "Resolution");

  OptionList trays = Mdl_ListView(model_.InTrayList);
  EXPECT_EQ(Opt_CountItems(trays), 2u);  // the unmarked third tray ends the list
  EXPECT_EQ(model_.InTrayList.count, 4u);
  BYTE* hidden = Mdl_ListItem(model_.InTrayList, 2);
  EXPECT_TRUE(Opt_ItemKeyEmpty(hidden));
  EXPECT_EQ(Opt_ItemSize(hidden), 256u);
  char trayText[129];
  Opt_GetChars(hidden, list_item::kInTrayText, 128, trayText, sizeof trayText);
  EXPECT_STREQ(trayText, "hidden");
  EXPECT_EQ(Opt_ItemSize(Mdl_ListItem(model_.InTrayList, 4)), 256u);

  OptionList names = Mdl_ListView(model_.MediaTypeTrayList);
  ASSERT_EQ(Opt_CountItems(names), 2u);
  BYTE* renamed = Opt_FindByKey(names, "MediaTypeList_TrayInTray1");
  ASSERT_NE(renamed, nullptr);
  EXPECT_EQ(Opt_ItemValue(renamed), 0x101);
  EXPECT_EQ(Text(renamed, 32), u"Tray 1 media");
  // A longer record key keeps its first 31 characters.
  BYTE* first = Mdl_ListItem(model_.MediaTypeTrayList, 0);
  EXPECT_STREQ(Opt_ItemKey(first), "MediaTypeList_Tray_A_Very_Long_");
  EXPECT_EQ(Text(first, 32), u"Auto media");

  OptionList res = Mdl_ListView(model_.ResolutionList);
  BYTE* hi = Opt_FindByKey(res, "Res1200");
  ASSERT_NE(hi, nullptr);
  EXPECT_EQ(Opt_ItemValue(hi), 1);  // position in the list
  EXPECT_EQ(Opt_GetU16(hi, list_item::kResolutionX), 1200);
  EXPECT_EQ(Opt_GetU16(hi, list_item::kResolutionX + 4), 2);
  EXPECT_EQ(Opt_GetU16(hi, list_item::kResolutionBits), 24);
  EXPECT_EQ(Opt_GetU16(hi, list_item::kResolutionPlanes), 4);
  BYTE* lo = Opt_FindByKey(res, "Res600");
  EXPECT_EQ(Opt_GetU16(lo, list_item::kResolutionBits), 1);
  EXPECT_EQ(Opt_GetU16(lo, list_item::kResolutionPlanes), 8);
}

TEST_F(Lists, ColourModesOfSelectColor2ReplaceTheOthers) {
  ModelFile f(R"(
section SelectColor
  records standard
  row key=2Color text="Two colours" value=3
  row key=Mono text="Black" value=1
end
section SelectColor2
  records colormode
  row key=Full text="Full colour" value=2 flags="0F 01 00 00 00 00 00 00 00 08"
end
)");
  Mdl_LoadOptionList(f.get(), model_, "SelectColor");
  EXPECT_EQ(model_.TwoColorMode, 1u);
  Mdl_LoadOptionList(f.get(), model_, "SelectColor2");
  OptionList modes = Mdl_ListView(model_.SelectColorList);
  ASSERT_EQ(Opt_CountItems(modes), 1u);
  BYTE* full = Opt_FindByKey(modes, "Full");
  EXPECT_EQ(Opt_ItemSize(full), 304u);
  EXPECT_EQ(Opt_GetU16(full, option_field::kKind), 0);
  const DWORD expected[10][4] = {{1, 1, 1, 1}, {1, 0, 0, 0}, {}, {}, {}, {}, {}, {}, {}, {0, 0, 0, 1}};
  for (int j = 0; j < 10; ++j)
    for (int b = 0; b < 4; ++b)
      EXPECT_EQ(Opt_GetU32(full, list_item::kColorModeFlags + 16 * j + 4 * b), expected[j][b]) << j << b;
  EXPECT_EQ(model_.TwoColorMode, 1u);  // never cleared by the second list
}

TEST_F(Lists, StandardAndNumbersForms) {
  ModelFile f(R"(
section OutputTray
  records standard
  row key=OutTop text="Top tray" value=1 text2="top"
  row key=OutSide text="Side tray" value=2
end
section JobRetention
  records standard
  row key=Store text="Store" value=4
end
section TabPaperPaperSize
  records numbers
  row key=TabA4 text="A4 tab" value=9 a=2100 b=2970 c=125
end
section Collate
  records tray
  row key=CollateOn value=1 flag=5 text2="first half"
end
section Combination
  records standard
  row key=Comb2 text="2 in 1" value=2
end
)");
  for (const char* s : {"OutputTray", "JobRetention", "TabPaperPaperSize", "Collate", "Combination"})
    Mdl_LoadOptionList(f.get(), model_, s);
  BYTE* top = Opt_FindByKey(Mdl_ListView(model_.OutputTrayList), "OutTop");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(Opt_ItemSize(top), 272u);
  EXPECT_EQ(Text(top), u"Top tray");
  char t[129];
  Opt_GetChars(top, list_item::kText2At144, 128, t, sizeof t);
  EXPECT_STREQ(t, "top");
  EXPECT_EQ(Opt_ItemSize(Mdl_ListItem(model_.OutputTrayList, 2)), 0u);  // no size on the end

  BYTE* end = Mdl_ListItem(model_.JobRetentionList, 1);
  EXPECT_EQ(Opt_ItemSize(end), 144u);
  EXPECT_EQ(Opt_GetU16(end, option_field::kKind), kOptionKind);

  BYTE* tab = Opt_FindByKey(Mdl_ListView(model_.TabPaperPaperSizeList), "TabA4");
  EXPECT_EQ(Opt_GetU32(tab, list_item::kTabPaperWords + 4), 2970u);
  EXPECT_EQ(Opt_GetU32(tab, list_item::kTabPaperWords + 8), 125u);

  BYTE* collate = Opt_FindByKey(Mdl_ListView(model_.CollateList), "CollateOn");
  EXPECT_EQ(Opt_GetU32(collate, list_item::kCollateFlag), 5u);
  Opt_GetChars(collate, list_item::kCollateFirst, 64, t, sizeof t);
  EXPECT_STREQ(t, "first half");
  EXPECT_EQ(Opt_ItemSize(Mdl_ListItem(model_.CollateList, 1)), 180u);
  EXPECT_EQ(Opt_GetU16(Mdl_ListItem(model_.CombinationList, 0), option_field::kKind), 0);
}

TEST_F(Lists, CountsTheFileCannotHoldAreRefused) {
  ModelFile f(R"(
section OutputTray
  records standard
  count 0x40000000
  row key=OutTop value=1
end
section Staple
  records standard
  count 0xFFFFFFFF
  row key=StapleOn value=1
end
section MachineInfo
  records machinegroup
  count 70000
  row name=Engine count=1 entries={ Serial "A1" }
end
)");
  const size_t live = win::LiveBlockCount();
  Mdl_LoadOptionList(f.get(), model_, "OutputTray");
  Mdl_LoadOptionList(f.get(), model_, "Staple");
  Mdl_ReadMachineInfo(f.get(), model_);
  EXPECT_EQ(model_.OutputTrayList.items, nullptr);
  EXPECT_EQ(model_.StapleList.items, nullptr);
  EXPECT_EQ(model_.MachineInfoGroups, nullptr);
  EXPECT_EQ(win::LiveBlockCount(), live);
}

TEST_F(Lists, ScalarSections) {
  ModelFile f(R"(
section Copies
  range 1 9999 1
end
section UserLargePaper_Width
  inline pair
  row 900 3300
end
section Zoom
  range 0 0 100
end
section FoldPageFinish
  range 2 0 2
end
section FeatureSetting
  list setting
  row MyTab_Open ONLY
  row MyTab_Edit On
  row MyTab_Open_User never
  row MyTab_Management Enable
end
section DevInfo
  list setting
  row PrintRateUnit ipm
  row PrintRate 45
  row ColorDevice TRUE
  row PDLType PCL6x12
  row MachineEncryption AES
end
section PaperSizeFigure
  list setting
  row FigureType MFP
end
section MachineInfo
  records machinegroup
  row name=Engine count=2 entries={ Serial "A1"; Firmware "2.10" }
  row name=Finisher count=1 entries={ Model "FS-3" }
end
section Country
  records country
  row 81
end
)");
  Mdl_ReadMyTabSettings(f.get(), model_);
  Mdl_ReadCopiesAndPaperRanges(f.get(), model_);
  Mdl_ReadDeviceDescription(f.get(), model_);
  Mdl_ReadPaperSizeFigure(f.get(), model_);
  Mdl_ReadMachineInfo(f.get(), model_);
  Mdl_ReadCountry(f.get(), model_);
  Mdl_ReadZoomRange(f.get(), model_);
  Mdl_ReadFoldPageFinishRange(f.get(), model_);
  Mdl_ReadRoundOffThresholdRange(f.get(), model_);

  EXPECT_EQ(model_.CopiesMax, 9999);
  EXPECT_EQ(model_.CopiesMin, 1);
  EXPECT_EQ(model_.UserPaperWidth.maximum, 0);  // no section: untouched
  EXPECT_EQ(model_.LargePaperWidth.minimum, 900);
  EXPECT_EQ(model_.LargePaperWidth.maximum, 3300);
  EXPECT_EQ(model_.ZoomRange.minimum, 25);
  EXPECT_EQ(model_.ZoomRange.maximum, 400);
  EXPECT_EQ(model_.FoldPageFinishRange.minimum, 2);
  EXPECT_EQ(model_.FoldPageFinishRange.maximum, 6);
  EXPECT_EQ(model_.RoundOffThresholdRange.minimum, 1);
  EXPECT_EQ(model_.RoundOffThresholdRange.maximum, 20);
  EXPECT_EQ(model_.MyTab_Open, 2);
  EXPECT_EQ(model_.MyTab_OpenCopy, 2);
  EXPECT_EQ(model_.MyTab_Edit, 1);
  EXPECT_EQ(model_.MyTab_Open_User, 0);
  EXPECT_EQ(model_.MyTab_Management, 1u);
  EXPECT_EQ(model_.DevInfo.PrintRateUnit, 4);
  EXPECT_EQ(model_.DevInfo.PrintRate, 45u);
  EXPECT_EQ(model_.DevInfo.ColorDevice, 1u);
  EXPECT_EQ(model_.DevInfo.PDLType[0], 6);
  EXPECT_EQ(model_.DevInfo.PDLType[1], 12);
  EXPECT_EQ(model_.DevInfo.MachineEncryption, 1);
  EXPECT_EQ(model_.DevInfo.dmColor, 1);
  EXPECT_EQ(model_.PaperSizeFigureMFP, 1u);
  EXPECT_EQ(model_.CountryCode, 81u);
  ASSERT_EQ(model_.MachineInfoGroupCount, 3u);
  ASSERT_NE(model_.MachineInfoGroups, nullptr);
  const MachineInfoGroup& engine = model_.MachineInfoGroups[0];
  EXPECT_STREQ(engine.name, "Engine");
  ASSERT_EQ(engine.entryCount, 3u);
  EXPECT_STREQ(engine.entries[1].key, "Firmware");
  EXPECT_STREQ(engine.entries[1].value, "2.10");
  EXPECT_EQ(engine.entries[2].key[0], 0);
  EXPECT_EQ(model_.MachineInfoGroups[2].name[0], 0);
  EXPECT_EQ(model_.MachineInfoGroups[2].entries, nullptr);
}

TEST_F(Lists, NoCopiesSectionLeavesTheMaximumZero) {
  ModelFile f("section Other\n  strings\nend\n");
  Mdl_ReadCopiesAndPaperRanges(f.get(), model_);
  Mdl_ReadDeviceDescription(f.get(), model_);
  EXPECT_EQ(model_.CopiesMax, 0);
  EXPECT_EQ(model_.DevInfo.dmColor, 1);
}

}  // namespace
