// The ModelInfo builder on the shipped sample model and on a file with "FeatureSetting" alone:
// the whole block, the built-in tables restored on every attach, and a release that leaves no
// block behind.
#include "model_fixture.h"

#include "feature_table.h"
#include "media_lists.h"
#include "model_data_loader.h"
#include "model_info.h"
#include "paper_records.h"
#include "tray_table.h"

#include <win/memory.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds the model block from the shipped sample and checks its fields, its lists and the built-in
// tables that lie outside it. The fixture counts live blocks before it opens the file and again
// after freeing the block and closing the file, so each of its tests also checks for leaks. A test
// may replace the block, provided it frees the old one and leaves the new one in the member for
// the teardown. The two tests at the end work without the fixture, on a file with one section and
// with failing allocations.
class SampleModel : public ::testing::Test {
 protected:
  void SetUp() override {
    live_ = win::LiveBlockCount();
    file_ = Vpd_OpenFile(vpdtest::Wide(vpdtest::BinDir() / "VLDRPROC.VPD").c_str());
    ASSERT_NE(file_, nullptr);
    model_ = Mdl_BuildModelInfo(file_);
    ASSERT_NE(model_, nullptr);
  }
  void TearDown() override {
    Mdl_FreeModelInfo(model_);
    Vpd_CloseFile(file_);
    EXPECT_EQ(win::LiveBlockCount(), live_);
  }
  size_t live_ = 0;
  VpdFile* file_ = nullptr;
  ModelInfo* model_ = nullptr;
};

TEST_F(SampleModel, BuildsTheWholeBlock) {
  const ModelInfo& m = *model_;
  EXPECT_EQ(m.Staple, 1u);
  EXPECT_EQ(m.ColorSettingDlgType, 6u);
  EXPECT_EQ(m.SelectColorUI, 1u);
  EXPECT_EQ(m.Overlay_Shared, 1u);
  EXPECT_EQ(m.FixUserNamePassword, 1u);
  EXPECT_EQ(m.FixUserNamePasswordTargetAuth, 0x3);
  EXPECT_STREQ(m.UseDefaultLoginControlID, "LoginName");
  EXPECT_EQ(m.PPS_LVEditLines, 40u);
  EXPECT_EQ(m.MyTab_Edit, 2);
  EXPECT_EQ(m.CopiesMax, 9999);
  EXPECT_EQ(m.ZoomRange.maximum, 400);
  EXPECT_EQ(m.TabPaperTextPosRange.minimum, -100);
  EXPECT_EQ(m.DevInfo.dmColor, 3);
  EXPECT_EQ(m.MachineInfoGroupCount, 7u);
  EXPECT_EQ(m.CountryCode, 1033u);
  EXPECT_EQ(m.TwoColorMode, 1u);
  EXPECT_EQ(m.EasySetIconCount, 3u);
  EXPECT_EQ(m.EasySetDefaultIcon, 301);
  EXPECT_EQ(m.CustomPaper.word32, 3300u);  // the custom size's maximum width

  // The table of list fields drives the check, so a list added to it is covered without a change
  // here. A list whose section is absent has null items, which is tested before the items are
  // counted.
  for (size_t i = 0; i < kModelListFieldCount; ++i) {
    const ModelListField& f = kModelListFields[i];
    EXPECT_NE((m.*f.field).items, nullptr) << f.section;
    EXPECT_GT(Opt_CountItems(Mdl_ListView(m.*f.field)), 0u) << f.section;
  }
  const PaperRecord* a4 = Mdl_FindPaperByKey(m, "A4");
  ASSERT_NE(a4, nullptr);
  EXPECT_EQ(a4->secondSizeFlag, 1u);
  EXPECT_EQ(a4->countryCodes[5], 81u);
  EXPECT_EQ(Mdl_GetDefaultPaperValue(file_), 9);
  EXPECT_EQ(Opt_ItemValue(Opt_FindByKey(Mdl_ListView(m.FCoverTrayList), "FCover_LCT")), 0x3E8);
  EXPECT_EQ(Opt_ItemValue(Opt_FindByKey(Mdl_ListView(m.PerPageListPaperSrcList), "PPSPITray1")), 0x3E9);
  // Room for 128 characters and the terminator.
  char text[129];
  Tray_CopyText(Tray_Table()[4], text, sizeof text);
  EXPECT_STREQ(text, "Tray 3 (1500 sheets, tandem)");
  BYTE* custom = Opt_FindByKey(Mdl_ListView(m.CustomMediaTypeList), "Thick1");
  ASSERT_NE(custom, nullptr);
  EXPECT_EQ(Opt_ItemValue(custom), 3);

  MediaLists* lists = Media_BuildLists(file_, model_);
  ASSERT_NE(lists, nullptr);
  EXPECT_STREQ(lists->sizes[0].key, "OutA3");  // the three pseudo sizes are skipped
  EXPECT_STREQ(lists->orientations[2].key, "MediaTypeList_Orient_Unknown");
  Media_FreeLists(lists);
}

TEST_F(SampleModel, EveryAttachStartsFromTheBuiltInTables) {
  const char changed[128] = "changed";
  // Changes two tables that are not part of the model block: the back-cover options and the
  // automatic tray, whose bin goes from 7 to 99. The block is read through the member at each
  // call, so the second call works on the rebuilt one.
  auto change = [&] {
    Opt_SelectCoverLists(model_, nullptr);  // "BCoverPrint" is not "Driver": device-printed list
    EXPECT_NE(Opt_FindByKey(Opt_FeatureOptions("BackCover_op"), "Blank_BCover_PJL"), nullptr);
    Tray_SetFromModelData("InTrayAuto", 99, changed);
  };
  auto expectBuiltIn = [] {
    EXPECT_EQ(Opt_FindByKey(Opt_FeatureOptions("BackCover_op"), "Blank_BCover_PJL"), nullptr);
    EXPECT_EQ(Tray_AutoBin(), 7);
  };
  change();
  // Freeing the block does not have to undo the changes; the build that follows must restore the
  // tables itself.
  Mdl_FreeModelInfo(model_);
  model_ = Mdl_BuildModelInfo(file_);  // the next attach, with the model data
  ASSERT_NE(model_, nullptr);
  expectBuiltIn();
  change();
  // With no file there is no build, yet the tables must be restored all the same. The fixture's
  // own block stays valid for the teardown.
  Mdl_LoadModelDataFrom(u"/nonexistent/VLDRPROC.VPD");  // an attach without it
  expectBuiltIn();
}

TEST(ModelInfoBuilder, FeatureSettingAloneGivesEmptyLists) {
  modeltest::ModelFile f("section FeatureSetting\n  list setting\n  row Staple Enable\nend\n");
  ModelInfo* m = Mdl_BuildModelInfo(f.get());
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Staple, 1u);
  // Settings the section does not name get defaults that need not be zero: 2 here, where the
  // sample model sets 1, and 25 for the smallest zoom.
  EXPECT_EQ(m->SelectColorUI, 2u);
  for (size_t i = 0; i < kModelListFieldCount; ++i)
    EXPECT_EQ((m->*kModelListFields[i].field).items, nullptr) << kModelListFields[i].section;
  EXPECT_EQ(m->MachineInfoGroups, nullptr);
  EXPECT_EQ(m->ZoomRange.minimum, 25);
  Mdl_FreeModelInfo(m);
}

TEST(ModelInfoBuilder, EveryFailedAllocationStillReleasesCleanly) {
  VpdFile* file = Vpd_OpenFile(vpdtest::Wide(vpdtest::BinDir() / "VLDRPROC.VPD").c_str());
  ASSERT_NE(file, nullptr);
  // Counted with the file already open, so each round must return to exactly this number.
  const size_t live = win::LiveBlockCount();
  for (unsigned nth = 1; nth <= 60; ++nth) {
    plat::testing::FailAllocation(nth);
    ModelInfo* m = Mdl_BuildModelInfo(file);
    // Turned off before the release, and also needed when the build made fewer than nth
    // allocations, since the pending failure would otherwise hit later code.
    plat::testing::FailAllocation(0);
    // Whatever the build returned goes to the release, whether it is a complete block, one with
    // lists missing or null.
    Mdl_FreeModelInfo(m);
    EXPECT_EQ(win::LiveBlockCount(), live) << nth;
  }
  Vpd_CloseFile(file);
}

}  // namespace
