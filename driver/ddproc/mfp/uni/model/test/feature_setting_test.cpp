// The "FeatureSetting" interpreter: rows of {entries in file order -> field}.
#include "feature_setting.h"
#include "model_info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Runs the three steps over entries given as texts (each put into 32-byte fields).
ModelInfo Read(const Entries& entries) {
  ModelInfo m{};
  Mdl_WriteFeatureDefaults(m);
  for (const auto& [k, v] : entries) {
    char key[32] = {}, value[32] = {};
    std::memcpy(key, k.data(), std::min<size_t>(k.size(), 32));
    std::memcpy(value, v.data(), std::min<size_t>(v.size(), 32));
    Mdl_ApplyFeatureSetting(m, key, value);
  }
  Mdl_FinishFeatureSettings(m);
  return m;
}

struct Row {
  const char* what;
  Entries entries;
  std::function<DWORD(const ModelInfo&)> field;
  DWORD expected;
};

#define F(name) [](const ModelInfo& m) { return static_cast<DWORD>(m.name); }

const Row kRows[] = {
    // Defaults with no entries.
    {"SelectColorUI default", {}, F(SelectColorUI), 2},
    {"ColorSettingDlgType default", {}, F(ColorSettingDlgType), 4},
    {"ChapterMaxCnt default", {}, F(ChapterMaxCnt), 30},
    {"PPS_LVEditLines default", {}, F(PPS_LVEditLines), 20},
    {"Pattern default 1", {}, F(Pattern), 1},
    {"Collate default 1", {}, F(Collate), 1},
    {"Watermark_DrawType default 0", {}, F(Watermark_DrawType), 0},
    {"ColorAdjustDlgType default 1", {}, F(ColorAdjustDlgType), 1},
    // Plain switches.
    {"switch Enable", {{"Staple", "Enable"}}, F(Staple), 1},
    {"switch other word", {{"Pattern", "Yes"}}, F(Pattern), 0},
    {"key in lower case", {{"staple", "enable"}}, F(Staple), 1},
    {"key with trailing blank", {{"Staple ", "Enable"}}, F(Staple), 0},
    {"later entry wins", {{"Staple", "Enable"}, {"Staple", "Disable"}}, F(Staple), 0},
    {"2ColorGradation", {{"2ColorGradation", "Enable"}}, F(TwoColorGradation), 1},
    {"UserAuthentication sets its twin", {{"UserAuthentication", "Enable"}}, F(UserAuthentication2), 1},
    // One word gives 1.
    {"FCoverPrint Driver", {{"FCoverPrint", "driver"}}, F(FCoverPrint), 1},
    {"FCoverPrint Enable", {{"FCoverPrint", "Enable"}}, F(FCoverPrint), 0},
    {"BindingEdge 4Bind", {{"BindingEdge", "4Bind"}}, F(BindingEdge), 1},
    {"ColorProfileSource Tessera", {{"ColorProfileSource", "Tessera"}}, F(ColorProfileSource), 1},
    // Disable 0, else 1; only one word changes.
    {"Separator_HostName Disable", {{"Separator_HostName", "Disable"}}, F(Separator_HostName), 0},
    {"BookletCentering anything", {{"BookletCentering", "x"}}, F(BookletCentering), 1},
    {"JobRetention other leaves", {{"JobRetention", "Enable"}}, F(JobRetention), 1},
    {"JobRetention Disable", {{"JobRetention", "Disable"}}, F(JobRetention), 0},
    {"UseLongLengthPaper other leaves", {{"UseLongLengthPaper", "Disable"}}, F(UseLongLengthPaper), 0},
    {"UseLongLengthPaper Enable", {{"UseLongLengthPaper", "Enable"}}, F(UseLongLengthPaper), 1},
    // Own rules.
    {"SeparatePagePrint Driver", {{"SeparatePagePrint", "Driver"}}, F(SeparatePageByDriver), 1},
    {"SeparatePagePrint Printer", {{"SeparatePagePrint", "Printer"}}, F(SeparatePagePrint), 1},
    {"SeparatePagePrint Printer not by driver", {{"SeparatePagePrint", "Printer"}}, F(SeparatePageByDriver), 0},
    {"SeparatePagePrint Disable", {{"SeparatePagePrint", "Disable"}}, F(SeparatePagePrint), 0},
    {"OHP_Interleave_op follows switch", {{"OHP_Interleave", "Enable"}, {"OHP_Interleave_op", "x"}}, F(OHP_Interleave_op), 1},
    {"OHP_Interleave_op Disable", {{"OHP_Interleave", "Enable"}, {"OHP_Interleave_op", "Disable"}}, F(OHP_Interleave_op), 0},
    {"Dlg_ColorAdjust TYPE3 on", {{"Dlg_ColorAdjust", "TYPE3"}}, F(ColorAdjustDlg), 1},
    {"Dlg_ColorAdjust TYPE3 type", {{"Dlg_ColorAdjust", "TYPE3"}}, F(ColorAdjustDlgType), 3},
    {"Dlg_ColorAdjust TYPE2Mono type", {{"Dlg_ColorAdjust", "TYPE2Mono"}}, F(ColorAdjustDlgType), 2},
    {"Dlg_ColorAdjust TYPE2Mono mono", {{"Dlg_ColorAdjust", "type2mono"}}, F(ColorAdjustDlgMono), 1},
    {"Dlg_ColorAdjust Enable", {{"Dlg_ColorAdjust", "Enable"}}, F(ColorAdjustDlg), 1},
    {"Dlg_ColorAdjust Disable resets", {{"Dlg_ColorAdjust", "TYPE5"}, {"Dlg_ColorAdjust", "Disable"}}, F(ColorAdjustDlgType), 1},
    {"ImageCompression Reduction", {{"ImageCompression", "Reduction"}}, F(ImageCompression), 2},
    {"ImageCompression other", {{"ImageCompression", "Enable"}, {"ImageCompression", "x"}}, F(ImageCompression), 0},
    {"Dlg_ColorSetting TYPE6", {{"Dlg_ColorSetting", "TYPE6"}}, F(ColorSettingDlgType), 6},
    {"Dlg_ColorSetting TYPE5", {{"Dlg_ColorSetting", "TYPE5"}}, F(ColorSettingDlgType), 4},
    {"Dlg_ColorSetting TYPE256", {{"Dlg_ColorSetting", "TYPE6"}, {"Dlg_ColorSetting", "TYPE256"}}, F(ColorSettingDlgType), 6},
    {"ChapterMaxCnt 99", {{"ChapterMaxCnt", "99"}}, F(ChapterMaxCnt), 99},
    {"ChapterMaxCnt 100", {{"ChapterMaxCnt", "100"}}, F(ChapterMaxCnt), 30},
    {"ChapterMaxCnt 30", {{"ChapterMaxCnt", "30"}}, F(ChapterMaxCnt), 30},
    {"PPS_TabPaperSetting TYPE7", {{"PPS_TabPaperSetting", "TYPE7"}}, F(PPS_TabPaperSetting), 7},
    {"PPS_TabPaperSetting TYPE07", {{"PPS_TabPaperSetting", "TYPE07"}}, F(PPS_TabPaperSetting), 0},
    {"FixSecurePrint Enable", {{"FixSecurePrint", "Enable"}}, F(FixSecurePrint), 1},
    {"CopyProtect Driver", {{"CopyProtect", "Driver"}}, F(CopyProtect), 256},
    {"CopyProtect TYPE2", {{"CopyProtect", "TYPE2"}}, F(CopyProtect), 2},
    {"CopyProtect TYPE3", {{"CopyProtect", "TYPE3"}}, F(CopyProtect), 0},
    {"Watermark_DrawType present", {{"Watermark_DrawType", "x"}}, F(Watermark_DrawType), 1},
    {"Watermark_DrawType TYPE4", {{"Watermark_DrawType", "TYPE4"}}, F(Watermark_DrawType), 4},
    {"HeaderFooterNumber Number", {{"HeaderFooterNumber", "Number"}}, F(NumberOnly), 1},
    {"HeaderFooterNumber HeaderFooter", {{"HeaderFooterNumber", "HeaderFooter"}}, F(HeaderFooterOnly), 1},
    {"CopyProtect_DlgType DriverTYPE3", {{"CopyProtect_DlgType", "DriverTYPE3"}}, F(CopyProtect_DlgType), 3},
    {"CopyProtect_DlgType DriverTYPE3 by driver", {{"CopyProtect_DlgType", "DriverTYPE3"}}, F(CopyProtectByDriver), 1},
    {"CopyProtect_DlgType TYPE2", {{"CopyProtect_DlgType", "TYPE2"}}, F(CopyProtect_DlgType), 2},
    {"CopyProtect_DlgType TYPE2 not by driver", {{"CopyProtect_DlgType", "TYPE2"}}, F(CopyProtectByDriver), 0},
    {"Dlg_MediaType TYPE3", {{"Dlg_MediaType", "TYPE3"}}, F(Dlg_MediaType), 3},
    {"UseEngine TYPE4", {{"UserAuthentic_UseEngine", "TYPE4"}}, F(UseEngineAuth), 1},
    {"UseEngine TYPE4 type", {{"UserAuthentic_UseEngine", "TYPE4"}}, F(UseEngineAuthType), 4},
    {"UseEngine Enable type", {{"UserAuthentic_UseEngine", "TYPE4"}, {"UserAuthentic_UseEngine", "Enable"}}, F(UseEngineAuthType), 0},
    {"ZQPJLVer 3", {{"ZQPJLVer", "3"}}, F(ZQPJLVer), 3},
    {"ZQPJLVer -3", {{"ZQPJLVer", "-3"}}, F(ZQPJLVer), 0},
    {"PPS_LVEditLines 5", {{"PPS_LVEditLines", "5"}}, F(PPS_LVEditLines), 20},
    {"PPS_LVEditLines 1000", {{"PPS_LVEditLines", "1000"}}, F(PPS_LVEditLines), 256},
    {"PPS_LVEditLines 100", {{"PPS_LVEditLines", " 100x"}}, F(PPS_LVEditLines), 100},
    {"PPS_LVEditLines overflow", {{"PPS_LVEditLines", "99999999999999999999"}}, F(PPS_LVEditLines), 256},
    {"PPS_LVEditLines negative overflow", {{"PPS_LVEditLines", "-99999999999999999999"}}, F(PPS_LVEditLines), 20},
    {"SelectColorUI ComboBox", {{"SelectColorUI", "ComboBox"}}, F(SelectColorUI), 1},
    {"SelectColorUI other leaves", {{"SelectColorUI", "Disable"}, {"SelectColorUI", "x"}}, F(SelectColorUI), 0},
    {"TargetAuth words", {{"FixUserNamePasswordTargetAuth", "Engin, GeneralSV\tEngineandISV"}}, F(FixUserNamePasswordTargetAuth), 0x13},
    {"TargetAuth unknown word", {{"FixUserNamePasswordTargetAuth", "Engine"}}, F(FixUserNamePasswordTargetAuth), 0},
    {"FixUserNamePassword without target", {{"FixUserNamePassword", "Enable"}}, F(FixUserNamePassword), 0},
    {"FixUserNamePassword unknown target", {{"FixUserNamePassword", "Enable"}, {"FixUserNamePasswordTargetAuth", "Nobody"}}, F(FixUserNamePassword), 0},
    {"FixUserNamePassword with target", {{"FixUserNamePassword", "Enable"}, {"FixUserNamePasswordTargetAuth", "EngineandGSV"}}, F(FixUserNamePassword), 1},
    {"Overlay_DlgType SoftAndPrinter2Overlay", {{"Overlay_DlgType", "SoftAndPrinter2Overlay"}}, F(Overlay_DlgType), 2},
    {"Overlay_Shared after both", {{"Overlay_DlgType", "SoftAndPrinter2Overlay"}, {"SoftOverlay_DlgType", "TYPE2"}, {"Overlay_Shared", "Enable"}}, F(Overlay_Shared), 1},
    {"Overlay_Shared before", {{"Overlay_Shared", "Enable"}, {"Overlay_DlgType", "SoftAndPrinter2Overlay"}, {"SoftOverlay_DlgType", "TYPE2"}}, F(Overlay_Shared), 0},
    {"SaveBlankPaper Printer", {{"SaveBlankPaper", "Printer"}}, F(SaveBlankPaper), 2},
    {"SnmpSetting TYPE9", {{"SnmpSetting", "TYPE9"}}, F(SnmpSetting), 9},
    {"SnmpSetting other leaves", {{"SnmpSetting", "Enable"}}, F(SnmpSetting), 1},
    {"WatermarkColor TypeMono", {{"WatermarkColor", "TypeMono"}}, F(WatermarkColor), 2},
    {"CopyProtectColor Disable", {{"CopyProtectColor", "Disable"}}, F(CopyProtectColor), 0},
    {"HeaderFooterColor TypeMono leaves", {{"HeaderFooterColor", "TypeMono"}}, F(HeaderFooterColor), 1},
    {"PPS_TabTextColor Disable", {{"PPS_TabTextColor", "Disable"}}, F(PPS_TabTextColor), 0},
    {"DAPI_PrintSupport Enable", {{"DAPI_PrintSupport", "Enable"}}, F(DAPI_PrintSupport), 1},
    {"WakeOnCall SLEEP2&ERP", {{"WakeOnCall", "SLEEP2&ERP"}}, F(WakeOnCall), 3},
    {"WakeOnCall other", {{"WakeOnCall", "SLEEP2"}, {"WakeOnCall", "SLEEP3"}}, F(WakeOnCall), 0},
};

class FeatureSettingRows : public ::testing::TestWithParam<Row> {};

TEST_P(FeatureSettingRows, EntriesGiveField) {
  const Row& r = GetParam();
  EXPECT_EQ(r.field(Read(r.entries)), r.expected) << r.what;
}

INSTANTIATE_TEST_SUITE_P(Keys, FeatureSettingRows, ::testing::ValuesIn(kRows));

struct TextCase {
  Entries entries;
  const char* expected;
};

TEST(FeatureSetting, LoginControlIdKeepsPrintableTextsOfUpTo31Characters) {
  const TextCase cases[] = {
      {{}, "UsrName"},
      {{{"UseDefaultLoginControlID", ""}}, "UsrName"},
      {{{"UseDefaultLoginControlID", "LoginId"}}, "LoginId"},
      {{{"UseDefaultLoginControlID", std::string(31, 'x')}}, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
      {{{"UseDefaultLoginControlID", std::string(32, 'x')}}, ""},
      {{{"UseDefaultLoginControlID", "tab\there"}}, ""},
  };
  for (const TextCase& c : cases) {
    ModelInfo m = Read(c.entries);
    EXPECT_EQ(std::string(m.UseDefaultLoginControlID, strnlen(m.UseDefaultLoginControlID, 32)), c.expected);
  }
}

TEST(FeatureSetting, FullFieldsWithoutTerminatorCompareWithinTheirBytes) {
  // A 32-character key fills its field: it must match no shorter key and read nothing beyond.
  ModelInfo m = Read({{std::string("Staple") + std::string(26, 'X'), "Enable"}});
  EXPECT_EQ(m.Staple, 0u);
  m = Read({{"Staple", "Enable" + std::string(26, ' ')}});
  EXPECT_EQ(m.Staple, 0u);
}

// The attach applies each entry of the section either to the switches or, for a key the switch
// table does not know, to the tab permissions: no tab key may be a switch key.
TEST(FeatureSetting, TabPermissionKeysAreNoSwitches) {
  for (const char* key : {"MyTab_Open", "MyTab_Open_Client", "MyTab_Open_User", "MyTab_Edit",
                          "MyTab_Edit_Client", "MyTab_Edit_User", "MyTab_Management", "mytab_open"}) {
    ModelInfo m{};
    char field[32] = {};
    std::memcpy(field, key, std::strlen(key));
    EXPECT_FALSE(Mdl_ApplyFeatureSetting(m, field, "on")) << key;
  }
  ModelInfo m{};
  EXPECT_TRUE(Mdl_ApplyFeatureSetting(m, "Staple", "Enable"));
}

TEST(FeatureSetting, TypeNumbers) {
  const std::pair<const char*, DWORD> cases[] = {{"type12", 12}, {"TYPE1", 1}, {"TYPE255", 255},
                                                 {"TYPE0", 0}, {"TYPE256", 0}, {"TYPE012", 0},
                                                 {"TYPE", 0}, {"TYPE 1", 0}, {"", 0}};
  for (const auto& [text, n] : cases) EXPECT_EQ(Mdl_ParseTypeNumber(text), n) << text;
  // Every format shape against the number whose text it makes (the first n from 1 upwards).
  const struct {
    const char* text;
    const char* format;
    DWORD n;
  } formatted[] = {
      {"TYPE3Mono", "TYPE%dMono", 3}, {"type200mono", "TYPE%dMono", 200}, {"TYPE3", "TYPE%dMono", 0},
      {"TYPE3Monox", "TYPE%dMono", 0}, {"DriverTYPE2", "DriverTYPE%d", 2}, {"A15", "A%d5", 1},
      {"A155", "A%d5", 15}, {"7", "%d", 7}, {"x1%", "x%d%%", 1}, {"TYPE", "TYPE%d", 0}, {"", "TYPE%d", 0},
  };
  for (const auto& c : formatted) EXPECT_EQ(Mdl_ParseFormatNumber(c.text, c.format), c.n) << c.text << " " << c.format;
  EXPECT_EQ(Mdl_IsPrintableText(""), 0);
  EXPECT_EQ(Mdl_IsPrintableText("A b~"), 1);
  EXPECT_EQ(Mdl_IsPrintableText("caf\xE9"), 0);
}

}  // namespace
