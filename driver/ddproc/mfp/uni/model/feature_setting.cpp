// The "FeatureSetting" key table and its interpreter.
//
// A row applies its rule in this order: the start value (when the row has one), the words (the
// first equal word gives its value), the numbered form (a value made by the row's format with an
// n from 1 to 255), the number rule, and finally the fallback (leave the field, or set a value).
// A key may have several rows; all of them apply, in table order. The few keys whose rule reads
// other fields or writes a non-numeric field have a special rule.
#include "feature_setting.h"

#include "folded_name_table.h"
#include "model_info.h"
#include "option_item.h"
#include "vpd_file.h"

#include <win/text.h>

#include <climits>
#include <iterator>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// Turns the "FeatureSetting" entries of a VpdFile into ModelInfo fields. Mdl_ReadFeatureSettings
// drives the work: it writes the defaults, lets Mdl_ForEachSetting deliver the entries in file
// order, and closes with Mdl_FinishFeatureSettings. For each entry Mdl_ApplyFeatureSetting finds
// the key's rows through an index built once, and ApplyRule runs them; keys without a row go to
// the caller's callback. The ModelInfo is the state the rules share, so an entry's place in the
// file matters where a rule reads another field.
struct WordValue {
  std::string_view word;  // empty: no word
  DWORD value;
};

// Says what a matched number does to the field. "TYPE5" gives 5 under kGivesN, 1 under kGivesOne
// and 4 under kN4or6. An n of 0 means no match and does not get this far.
enum class Numbered : BYTE {
  kNone,
  kGivesN,     // the value gives n
  kGivesOne,   // the value gives 1
  kN4or6,      // n when n is 4 or 6, else 4
};
// Either number rule ends the row, so a fallback in the same row would not be reached.
enum class Number : BYTE {
  kNone,
  kInRange,    // a number within [min, max] is taken, anything else leaves the field
  kClamp,      // the number limited to [min, max] (saturating decimal reading)
};

using SpecialRule = void (*)(ModelInfo&, const char* value);

// A row needs either a field or a special rule, because ApplyRule goes through the field pointer
// of every row without a special rule. Designated initializers must follow the order of the
// members here, so moving a member means reordering the rows that name it.
struct KeyRule {
  const char* key;
  DWORD ModelInfo::*field = nullptr;
  // Written before any entry is read, so it is what a missing key leaves behind.
  // "Watermark_DrawType" has default 0 and start 1: without the key the field is 0, with the key
  // and an unknown value it is 1.
  DWORD defaultValue = 0;
  // Needed because 0 is a valid start value: several rows set start to 0 on purpose.
  bool hasStart = false;
  DWORD start = 0;
  // Filled from the front, since ApplyRule stops at the first empty word. A fifth word needs a
  // larger array.
  WordValue words[4] = {};
  const char* format = nullptr;  // numbered form, e.g. "TYPE%d"
  Numbered numbered = Numbered::kNone;
  Number number = Number::kNone;
  LONG numberMin = 0, numberMax = 0;
  // Tells "set the field to 0" from "leave the field alone", which a fallback of 0 could not do by
  // itself.
  bool fallbackSets = false;
  DWORD fallback = 0;
  // Replaces the whole rule: when it is set, ApplyRule looks at no other member of the row.
  SpecialRule special = nullptr;
};

using MI = ModelInfo;

// "Enable" gives 1, anything else 0.
constexpr KeyRule Switch(const char* key, DWORD MI::*field, DWORD def = 0) {
  // The default counts only while the key is missing. "ColAdj_DLMgr" has default 1, yet an entry
  // with an unknown value sets it to 0.
  return {.key = key, .field = field, .defaultValue = def, .words = {{"Enable", 1}},
          .fallbackSets = true, .fallback = 0};
}
// One word gives 1, anything else 0.
constexpr KeyRule Word(const char* key, DWORD MI::*field, const char* word) {
  return {.key = key, .field = field, .words = {{word, 1}}, .fallbackSets = true, .fallback = 0};
}
// "Disable" gives 0, anything else 1.
constexpr KeyRule NotDisable(const char* key, DWORD MI::*field, DWORD def) {
  // An empty or misspelt value also gives 1, even where the default is 0, as for
  // "CustomMediaType": naming the key is enough to turn it on.
  return {.key = key, .field = field, .defaultValue = def, .words = {{"Disable", 0}},
          .fallbackSets = true, .fallback = 1};
}
// Only the word changes the field.
constexpr KeyRule Only(const char* key, DWORD MI::*field, DWORD def, const char* word, DWORD value) {
  // With no fallback, another value keeps what the field held, be it the default or the result of
  // an earlier entry with the same key.
  return {.key = key, .field = field, .defaultValue = def, .words = {{word, value}}};
}
// The start value, then "TYPE<n>" gives n.
constexpr KeyRule Typed(const char* key, DWORD MI::*field, DWORD def, DWORD start) {
  // The start value is written each time the key appears. "TYPE3" followed by a second entry
  // "TYPE0" ends at the start value, not at 3, because 0 is outside the numbered form.
  return {.key = key, .field = field, .defaultValue = def, .hasStart = true, .start = start,
          .format = "TYPE%d", .numbered = Numbered::kGivesN};
}
// "TypeColor" 1, "Disable" 0, anything else leaves the field.
constexpr KeyRule ColorOrDisable(const char* key, DWORD MI::*field) {
  return {.key = key, .field = field, .defaultValue = 1, .words = {{"TypeColor", 1}, {"Disable", 0}}};
}

// "OHP_Interleave_op" starts as the current "OHP_Interleave".
void TransparencyInterleaveOption(MI& m, const char* value) {
  // The copy is taken when this entry is read. With "OHP_Interleave" enabled earlier in the file,
  // an unknown value here gives 1; if that entry comes later, the result stays 0.
  m.OHP_Interleave_op = m.OHP_Interleave;
  if (Vpd_TextEqualNoCase(value, "Enable")) m.OHP_Interleave_op = 1;
  else if (Vpd_TextEqualNoCase(value, "Disable")) m.OHP_Interleave_op = 0;
}

// Shared overlays need both overlay dialogs in their second variant, as read so far.
void SharedOverlay(MI& m, const char* value) {
  // Both dialog types default to 1, so an "Enable" that comes before either of their entries gives
  // 0 and is not evaluated again later.
  m.Overlay_Shared = Vpd_TextEqualNoCase(value, "Enable") && m.Overlay_DlgType == 2 &&
                     m.SoftOverlay_DlgType == 2;
}

// Words separated by blanks, commas, tabs and line feeds, each naming one target bit.
void TargetAuthentication(MI& m, const char* value) {
  // The bits are added to the field and never cleared here, so several entries with this key
  // accumulate. "Engin, GeneralSV" gives 0x1 | 0x2 = 0x3. Unknown words add nothing.
  static constexpr WordValue kBits[] = {
      {"Engin", 0x1}, {"GeneralSV", 0x2}, {"EngineandGSV", 0x8}, {"EngineandISV", 0x10}};
  const char* p = value;
  while (*p) {
    while (*p == ' ' || *p == ',' || *p == '\t' || *p == '\n') ++p;
    const char* start = p;
    while (*p && *p != ' ' && *p != ',' && *p != '\t' && *p != '\n') ++p;
    // Separators at the end of the text leave an empty word. p then stands on the terminator, so
    // the continue also ends the loop.
    if (p == start) continue;
    const std::string_view word(start, static_cast<size_t>(p - start));
    // Words are compared whole, so "EngineandGSV" sets 0x8 and not the bit of "Engin" as well.
    for (const WordValue& b : kBits)
      if (Vpd_TextEqualNoCase(word, b.word))
        m.FixUserNamePasswordTargetAuth = static_cast<WORD>(m.FixUserNamePasswordTargetAuth | b.value);
  }
}

// A printable text of 1 to 31 characters replaces the login control id; an empty value leaves it;
// anything else empties it.
void LoginControlId(MI& m, const char* value) {
  // Returning before any write keeps the default id from Mdl_WriteFeatureDefaults when the value
  // is empty.
  if (!*value) return;
  // A length equal to the field size means there is no room for the terminator; such a text is
  // refused and the id emptied, not cut.
  size_t n = win::StrLenBounded(value, sizeof m.UseDefaultLoginControlID);
  if (n < sizeof m.UseDefaultLoginControlID && Mdl_IsPrintableText(value))
    win::StrCopy(m.UseDefaultLoginControlID, sizeof m.UseDefaultLoginControlID, value);
  else
    std::memset(m.UseDefaultLoginControlID, 0, sizeof m.UseDefaultLoginControlID);
}

// Rows with the same key run in table order, so a row with a start value must stand before the
// rows that refine the same field. "Dlg_ColorAdjust" shows it: for "TYPE3Mono" the first row sets
// ColorAdjustDlg to 0, as "TYPE%d" does not match, and the second sets it to 1; the type goes to 1
// and then 3, and the last row sets the mono flag to 1. For "TYPE3" the results are 1, 3 and 0.
// Rows sharing a field should carry the same default, since the last one written stands.
constexpr KeyRule kRules[] = {
    // Plain switches.
    Switch("OHP_Interleave", &MI::OHP_Interleave), Switch("CarbonCopy", &MI::CarbonCopy),
    Switch("CC_CopyTray1", &MI::CC_CopyTray1), Switch("CC_CopyTray2", &MI::CC_CopyTray2),
    Switch("CC_CopyTray3", &MI::CC_CopyTray3), Switch("CC_CopyTray4", &MI::CC_CopyTray4),
    Switch("CC_CopyTray5", &MI::CC_CopyTray5), Switch("CC_CopyTrayLCT", &MI::CC_CopyTrayLCT),
    Switch("CC_CopyTrayManual", &MI::CC_CopyTrayManual),
    Switch("ColorSeparation", &MI::ColorSeparation), Switch("TonerSave", &MI::TonerSave),
    Switch("Point4Character", &MI::Point4Character), Switch("DiminBarcode", &MI::DiminBarcode),
    Switch("QualityOption", &MI::QualityOption), Switch("Dnst_TonerSave", &MI::Dnst_TonerSave),
    Switch("Dnst_DraftPrint", &MI::Dnst_DraftPrint), Switch("Smoothing", &MI::Smoothing),
    Switch("Smoothing_op", &MI::Smoothing_op), Switch("Thinning", &MI::Thinning),
    Switch("Thinning_op", &MI::Thinning_op), Switch("EdgeType", &MI::EdgeType),
    Switch("EdgeType_op", &MI::EdgeType_op), Switch("Pattern", &MI::Pattern, 1),
    Switch("ColorAdjustIccProf", &MI::ColorAdjustIccProf),
    Switch("ColorSetting_DLMgr", &MI::ColorSetting_DLMgr, 1),
    Switch("ColorSetting_MngProf", &MI::ColorSetting_MngProf, 1),
    Switch("ColAdj_DLMgr", &MI::ColAdj_DLMgr, 1), Switch("ColAdj_MngProf", &MI::ColAdj_MngProf, 1),
    Switch("PaperOption1", &MI::PaperOption1), Switch("PaperOption2", &MI::PaperOption2),
    Switch("Poster", &MI::Poster), Switch("PerPageSetting", &MI::PerPageSetting),
    Switch("PICover", &MI::PICover), Switch("PICover_InsertPage", &MI::PICover_InsertPage),
    Switch("MediaTypeDetail", &MI::MediaTypeDetail), Switch("MediaWeight", &MI::MediaWeight),
    Switch("MediaColor", &MI::MediaColor), Switch("MediaPrePunched", &MI::MediaPrePunched),
    Switch("JobOffset", &MI::JobOffset), Switch("BoxSave", &MI::BoxSave),
    Switch("Engine2in1", &MI::Engine2in1), Switch("Chapter", &MI::Chapter),
    Switch("BindingShift", &MI::BindingShift), Switch("ImageShift", &MI::ImageShift),
    Switch("ImageShift_SwitchSetup", &MI::ImageShift_SwitchSetup), Switch("Staple", &MI::Staple),
    Switch("HolePunch", &MI::HolePunch), Switch("CenterStaple", &MI::CenterStaple),
    Switch("CenterErase", &MI::CenterErase), Switch("Folding", &MI::Folding),
    Switch("AdhesiveBind", &MI::AdhesiveBind), Switch("Trim", &MI::Trim),
    Switch("DivideOutput", &MI::DivideOutput), Switch("OutputTray", &MI::OutputTray),
    Switch("OutputOrder", &MI::OutputOrder), Switch("PileMode", &MI::PileMode),
    Switch("Tandem", &MI::Tandem), Switch("FoldPageFinish", &MI::FoldPageFinish),
    Switch("PerfectBinding", &MI::PerfectBinding), Switch("TABImageShift", &MI::TABImageShift),
    Switch("PaperArrangement", &MI::PaperArrangement), Switch("PPS_PaperSrc", &MI::PPS_PaperSrc),
    Switch("PPS_MediaType", &MI::PPS_MediaType), Switch("PPS_Staple", &MI::PPS_Staple),
    Switch("PPS_FinishStapling", &MI::PPS_FinishStapling),
    Switch("PPS_HolePunch", &MI::PPS_HolePunch), Switch("PPS_TabPaper", &MI::PPS_TabPaper),
    Switch("PPS_TabPosition", &MI::PPS_TabPosition),
    Switch("Dlg_MediaType_DevStatus", &MI::Dlg_MediaType_DevStatus, 1),
    Switch("PPS_InsertPage", &MI::PPS_InsertPage), Switch("PPS_PunchSetting", &MI::PPS_PunchSetting),
    Switch("PPS_StapleSetting", &MI::PPS_StapleSetting),
    Switch("PrinterOverlay_DLMgr", &MI::PrinterOverlay_DLMgr, 1),
    Switch("HeaderFooter", &MI::HeaderFooter), Switch("NumberDlg_Type", &MI::NumberDlg_Type),
    Switch("NumberDlg_Color", &MI::NumberDlg_Color), Switch("Overlay", &MI::Overlay),
    Switch("DateTimePage", &MI::DateTimePage), Switch("HeaderPosition", &MI::HeaderPosition),
    Switch("FooterPosition", &MI::FooterPosition), Switch("AutoTrapping", &MI::AutoTrapping),
    Switch("BlackOverPrint", &MI::BlackOverPrint),
    Switch("BlackOverPrint_op", &MI::BlackOverPrint_op), Switch("GlossyMode", &MI::GlossyMode),
    Switch("EMFSpool", &MI::EMFSpool),
    // "UserAuthentication" sets two fields by the same rule.
    Switch("UserAuthentication", &MI::UserAuthentication),
    Switch("UserAuthentication", &MI::UserAuthentication2),
    Switch("AccountTrack", &MI::AccountTrack),
    Switch("PaperSourceTraySetting", &MI::PaperSourceTraySetting),
    Switch("PrintPosition", &MI::PrintPosition), Switch("QMeshWebConnect", &MI::QMeshWebConnect),
    Switch("QMeshDataAdmin", &MI::QMeshDataAdmin), Switch("QMeshPrnComplete", &MI::QMeshPrnComplete),
    Switch("FirstSheetAll", &MI::FirstSheetAll), Switch("HardSecurityMode", &MI::HardSecurityMode),
    Switch("UserData", &MI::UserData), Switch("OutputMethodPreserve", &MI::OutputMethodPreserve),
    Switch("ExcelJobCtrl", &MI::ExcelJobCtrl), Switch("RectOutMode", &MI::RectOutMode),
    Switch("2ColorGradation", &MI::TwoColorGradation), Switch("ChkBlankRatio", &MI::ChkBlankRatio),
    Switch("RoundOffColorValue", &MI::RoundOffColorValue), Switch("PrintPreview", &MI::PrintPreview),
    Switch("EncryptionKey", &MI::EncryptionKey), Switch("MediaTypeInfo", &MI::MediaTypeInfo, 1),
    Switch("Paper_L_LargerThan_W", &MI::Paper_L_LargerThan_W),
    Switch("VerifyAuthentic", &MI::VerifyAuthentic, 1),
    Switch("ConfirmFaxNumber", &MI::ConfirmFaxNumber),
    Switch("UseDefaultLoginUserName", &MI::UseDefaultLoginUserName),
    Switch("AuthenticationServerSetting", &MI::AuthenticationServerSetting),
    Switch("AuthenticationVerify", &MI::AuthenticationVerify),
    Switch("AccountTrackSetting", &MI::AccountTrackSetting),
    Switch("MultiDepartmentMng", &MI::MultiDepartmentMng), Switch("EmailNotify", &MI::EmailNotify),
    Switch("TreeDomainName", &MI::TreeDomainName), Switch("ExpenseCode", &MI::ExpenseCode),
    Switch("ExpenseCodePassword", &MI::ExpenseCodePassword),
    Switch("InterimAuthenticSetting", &MI::InterimAuthenticSetting),
    Switch("UseDeviceLinkProfile", &MI::UseDeviceLinkProfile),
    Switch("AddDevInfoToRec", &MI::AddDevInfoToRec), Switch("WakeOnCall_UI", &MI::WakeOnCall_UI),
    Switch("DeviceInfoCache", &MI::DeviceInfoCache), Switch("SingleSignOn", &MI::SingleSignOn),
    Switch("ColAdj_Simu_Order", &MI::ColAdj_Simu_Order),

    // One other word gives 1.
    Word("ColorProfileSource", &MI::ColorProfileSource, "Tessera"),
    Word("BookletPrint", &MI::BookletPrint, "Driver"), Word("BindingEdge", &MI::BindingEdge, "4Bind"),
    Word("PrintWithBlack", &MI::PrintWithBlack, "Driver"),
    Word("ImageShiftPrint", &MI::ImageShiftPrint, "Driver"),
    Word("FCoverPrint", &MI::FCoverPrint, "Driver"), Word("BCoverPrint", &MI::BCoverPrint, "Driver"),
    Word("OHPPrint", &MI::OHPPrint, "Driver"),

    // "Disable" 0, anything else 1.
    NotDisable("Separator_HostName", &MI::Separator_HostName, 1),
    NotDisable("Separator_AccessNum", &MI::Separator_AccessNum, 1),
    NotDisable("BookletCentering", &MI::BookletCentering, 0),
    NotDisable("UserAuthentication_M", &MI::UserAuthentication_M, 1),
    NotDisable("ColAdj_Smoothing", &MI::ColAdj_Smoothing, 1),
    NotDisable("PopupUserSettingDlg", &MI::PopupUserSettingDlg, 0),
    NotDisable("SecurePrintModeChoice", &MI::SecurePrintModeChoice, 0),
    NotDisable("FixUserNamePassword", &MI::FixUserNamePassword, 0),
    NotDisable("DefaultAuthTypeSetting", &MI::DefaultAuthTypeSetting, 0),
    NotDisable("CustomMediaType", &MI::CustomMediaType, 0),
    NotDisable("PublicUserAuthentication", &MI::PublicUserAuthentication, 1),

    // Only one word changes them.
    Only("JobRetention", &MI::JobRetention, 1, "Disable", 0),
    Only("Collate", &MI::Collate, 1, "Disable", 0),
    Only("UseLongLengthPaper", &MI::UseLongLengthPaper, 0, "Enable", 1),
    Only("UseLargeCustomPaper", &MI::UseLargeCustomPaper, 0, "Enable", 1),
    Only("TSRADriverUserPassword", &MI::TSRADriverUserPassword, 0, "Enable", 1),

    // Keys with their own rules.
    NotDisable("SeparatePagePrint", &MI::SeparatePagePrint, 0),
    Word("SeparatePagePrint", &MI::SeparatePageByDriver, "Driver"),
    {.key = "OHP_Interleave_op", .field = &MI::OHP_Interleave_op, .special = TransparencyInterleaveOption},
    {.key = "Dlg_ColorAdjust", .field = &MI::ColorAdjustDlg, .hasStart = true, .start = 0,
     .words = {{"Enable", 1}}, .format = "TYPE%d", .numbered = Numbered::kGivesOne},
    {.key = "Dlg_ColorAdjust", .field = &MI::ColorAdjustDlg, .format = "TYPE%dMono",
     .numbered = Numbered::kGivesOne},
    {.key = "Dlg_ColorAdjust", .field = &MI::ColorAdjustDlgType, .defaultValue = 1, .hasStart = true,
     .start = 1, .format = "TYPE%d", .numbered = Numbered::kGivesN},
    {.key = "Dlg_ColorAdjust", .field = &MI::ColorAdjustDlgType, .defaultValue = 1,
     .format = "TYPE%dMono", .numbered = Numbered::kGivesN},
    {.key = "Dlg_ColorAdjust", .field = &MI::ColorAdjustDlgMono, .hasStart = true, .start = 0,
     .format = "TYPE%dMono", .numbered = Numbered::kGivesOne},
    {.key = "ImageCompression", .field = &MI::ImageCompression,
     .words = {{"Enable", 1}, {"Reduction", 2}}, .fallbackSets = true, .fallback = 0},
    {.key = "Dlg_ColorSetting", .field = &MI::ColorSettingDlgType, .defaultValue = 4,
     .format = "TYPE%d", .numbered = Numbered::kN4or6},
    Typed("ColorProfile_FileName", &MI::ColorProfileFileNameType, 1, 1),
    {.key = "ChapterMaxCnt", .field = &MI::ChapterMaxCnt, .defaultValue = 30, .hasStart = true,
     .start = 30, .number = Number::kInRange, .numberMin = 31, .numberMax = 99},
    {.key = "PPS_TabPaperSetting", .field = &MI::PPS_TabPaperSetting,
     .words = {{"Disable", 0}, {"Enable", 1}}, .format = "TYPE%d", .numbered = Numbered::kGivesN,
     .fallbackSets = true, .fallback = 0},
    {.key = "FixSecurePrint", .field = &MI::FixSecurePrint,
     .words = {{"Disable", 0}, {"Enable", 1}}, .format = "TYPE%d", .numbered = Numbered::kGivesN,
     .fallbackSets = true, .fallback = 0},
    Typed("PageNumberType", &MI::PageNumberType, 1, 1),
    {.key = "CopyProtect", .field = &MI::CopyProtect, .hasStart = true, .start = 0,
     .words = {{"Enable", 1}, {"Disable", 0}, {"Driver", 256}, {"TYPE2", 2}}},
    Typed("Watermark_DrawType", &MI::Watermark_DrawType, 0, 1),
    Typed("PrinterOverlay_MgrType", &MI::PrinterOverlay_MgrType, 0, 1),
    Typed("PrinterOverlay_FileName", &MI::PrinterOverlay_FileName, 1, 1),
    Word("HeaderFooterNumber", &MI::HeaderFooterOnly, "HeaderFooter"),
    Word("HeaderFooterNumber", &MI::NumberOnly, "Number"),
    Typed("CopyProtect_DlgType", &MI::CopyProtect_DlgType, 0, 1),
    {.key = "CopyProtect_DlgType", .field = &MI::CopyProtect_DlgType, .format = "DriverTYPE%d",
     .numbered = Numbered::kGivesN},
    {.key = "CopyProtect_DlgType", .field = &MI::CopyProtectByDriver, .format = "DriverTYPE%d",
     .numbered = Numbered::kGivesOne},
    Typed("DateTimePage_DlgType", &MI::DateTimePage_DlgType, 0, 1),
    Typed("HeaderFooter_DlgType", &MI::HeaderFooter_DlgType, 0, 1),
    Typed("Dlg_MediaType", &MI::Dlg_MediaType, 0, 1),
    {.key = "UserAuthentic_UseEngine", .field = &MI::UseEngineAuth, .hasStart = true, .start = 0,
     .words = {{"Enable", 1}, {"Disable", 0}}, .format = "TYPE%d", .numbered = Numbered::kGivesOne},
    {.key = "UserAuthentic_UseEngine", .field = &MI::UseEngineAuthType, .hasStart = true,
     .start = 0, .format = "TYPE%d", .numbered = Numbered::kGivesN},
    {.key = "ZQPJLVer", .field = &MI::ZQPJLVer, .hasStart = true, .start = 0,
     .number = Number::kInRange, .numberMin = 1, .numberMax = INT_MAX},
    {.key = "PPS_LVEditLines", .field = &MI::PPS_LVEditLines, .defaultValue = 20,
     .number = Number::kClamp, .numberMin = 20, .numberMax = 256},
    Typed("CustomPaperType", &MI::CustomPaperType, 0, 1),
    {.key = "SelectColorUI", .field = &MI::SelectColorUI, .defaultValue = 2,
     .words = {{"ComboBox", 1}, {"RadioButton", 2}, {"Disable", 0}}},
    {.key = "FixUserNamePasswordTargetAuth", .special = TargetAuthentication},
    {.key = "Overlay_DlgType", .field = &MI::Overlay_DlgType, .defaultValue = 1,
     .words = {{"SoftOverlay", 1}, {"PrinterOverlay", 0}, {"SoftAndPrinter2Overlay", 2}}},
    Typed("SoftOverlay_DlgType", &MI::SoftOverlay_DlgType, 1, 1),
    {.key = "Overlay_Shared", .field = &MI::Overlay_Shared, .special = SharedOverlay},
    {.key = "UseDefaultLoginControlID", .special = LoginControlId},
    {.key = "SaveBlankPaper", .field = &MI::SaveBlankPaper, .defaultValue = 1,
     .words = {{"Disable", 0}, {"Driver", 1}, {"Printer", 2}}},
    Typed("Dlg_EasySet", &MI::Dlg_EasySet, 1, 1),
    {.key = "SnmpSetting", .field = &MI::SnmpSetting, .defaultValue = 1, .words = {{"Disable", 0}},
     .format = "TYPE%d", .numbered = Numbered::kGivesN},
    {.key = "WatermarkColor", .field = &MI::WatermarkColor, .defaultValue = 1,
     .words = {{"TypeColor", 1}, {"TypeMono", 2}}},
    {.key = "CopyProtectColor", .field = &MI::CopyProtectColor, .defaultValue = 1,
     .words = {{"TypeColor", 1}, {"TypeMono", 2}, {"Disable", 0}}},
    ColorOrDisable("Printer2OverlayColor", &MI::Printer2OverlayColor),
    ColorOrDisable("DateTimePageColor", &MI::DateTimePageColor),
    ColorOrDisable("HeaderFooterColor", &MI::HeaderFooterColor),
    ColorOrDisable("PPS_TabTextColor", &MI::PPS_TabTextColor),
    {.key = "DAPI_PrintSupport", .field = &MI::DAPI_PrintSupport,
     .words = {{"Enable", 1}, {"Disable", 0}}},
    {.key = "WakeOnCall", .field = &MI::WakeOnCall,
     .words = {{"Enable", 1}, {"SLEEP2", 2}, {"SLEEP2&ERP", 3}}, .fallbackSets = true, .fallback = 0},
};

// `value` is a terminated text.
void ApplyRule(MI& m, const KeyRule& rule, std::string_view value) {
  // The special rules read the value as a C string, so the view's data must be terminated at its
  // end; Mdl_ApplyFeatureSetting sees to that.
  if (rule.special) {
    rule.special(m, value.data());
    return;
  }
  DWORD& field = m.*rule.field;
  // Written before any match is tried, so an unrecognised value falls back to the start value and
  // not to what an earlier entry left.
  if (rule.hasStart) field = rule.start;
  for (const WordValue& w : rule.words) {
    if (w.word.empty()) break;
    // A matching word ends the rule. This keeps a word such as "Disable" from running on into the
    // numbered form or a fallback that would overwrite its value.
    if (Vpd_TextEqualNoCase(value, w.word)) {
      field = w.value;
      return;
    }
  }
  if (rule.numbered != Numbered::kNone) {
    // 0 means the text does not fit the format with an n from 1 to 255, and the rule goes on. For
    // "FixSecurePrint", "TYPE2" stores 2 while "TYPE0" reaches the fallback and stores 0.
    DWORD n = Mdl_ParseFormatNumber(value.data(), rule.format);
    if (n) {
      switch (rule.numbered) {
        case Numbered::kGivesN: field = n; break;
        case Numbered::kGivesOne: field = 1; break;
        // "TYPE6" gives 6 and "TYPE5" gives 4. A value outside the numbered form does not come
        // here and leaves the field at its default of 4 or its earlier value.
        case Numbered::kN4or6: field = (n == 4 || n == 6) ? n : 4; break;
        case Numbered::kNone: break;
      }
      return;
    }
  }
  // "ChapterMaxCnt" accepts 31 to 99: "50" gives 50, while "100" or "20" leaves the start value
  // 30. The return skips the fallback.
  if (rule.number == Number::kInRange) {
    LONG n = Txt_ParseInt(value.data());
    if (!value.empty() && n >= rule.numberMin && n <= rule.numberMax) field = static_cast<DWORD>(n);
    return;
  }
  // "PPS_LVEditLines" is limited to 20 to 256: "300" gives 256 and "5" gives 20. A text without
  // digits reads as 0 and so also ends at the minimum.
  if (rule.number == Number::kClamp) {
    LONG n = Mdl_ParseIntSaturating(value.data());
    field = static_cast<DWORD>(n < rule.numberMin ? rule.numberMin : n > rule.numberMax ? rule.numberMax : n);
    return;
  }
  if (rule.fallbackSets) field = rule.fallback;
}

}  // namespace

// Must run before the first entry is applied, as it overwrites every field the table can set. Rows
// with a special rule are left out of the loop and their fields are set one by one below, so a new
// special rule needs its own line here.
void Mdl_WriteFeatureDefaults(ModelInfo& m) {
  for (const KeyRule& rule : kRules)
    if (rule.field && !rule.special) m.*rule.field = rule.defaultValue;
  m.OHP_Interleave_op = 0;
  m.Overlay_Shared = 0;
  m.FixUserNamePasswordTargetAuth = 0;
  // This id stays in force when the key is missing or its value is empty; an unusable value clears
  // it.
  win::StrCopy(m.UseDefaultLoginControlID, sizeof m.UseDefaultLoginControlID, "UsrName");
}

namespace {

// The rows of each key (folded as keys compare), in table order: an entry costs one look-up
// instead of a pass over the whole table.
struct RuleIndex {
  // Maps a key to a position in groups. A position stays valid while groups grows, which a pointer
  // to a group would not.
  FoldedNameTable<size_t> groupOfKey;
  // The pointers lead into the constant table, which lives as long as the program, so the index
  // owns no rows.
  std::vector<std::vector<const KeyRule*>> groups;
};

// Built on the first call and then only read. The language runs the initialization of a local
// static once, even when several threads arrive together.
const RuleIndex& RulesByKey() {
  static const RuleIndex index = [] {
    RuleIndex built;
    built.groupOfKey.Reserve(std::size(kRules));
    for (const KeyRule& rule : kRules) {
      // A key seen before gets the row appended to its group, which keeps table order inside the
      // group; the start-then-refine rows depend on that order.
      if (const size_t* group = built.groupOfKey.Find(rule.key)) {
        built.groups[*group].push_back(&rule);
      } else {
        // The size is taken before the new group is pushed, so it is the position that group will
        // get. Swapping these two statements would leave the index one too high.
        built.groupOfKey.Insert(rule.key, built.groups.size());
        built.groups.push_back({&rule});
      }
    }
    return built;
  }();
  return index;
}

}  // namespace

// The result tells whether the table knows the key, not whether the value was understood: a known
// key with a meaningless value still returns true.
bool Mdl_ApplyFeatureSetting(ModelInfo& m, const char* key, const char* value) {
  // The entry's fields need not be terminated: compare and read them within their 32 bytes.
  const RuleIndex& index = RulesByKey();
  const size_t* group = index.groupOfKey.Find(std::string_view(key, Opt_TextLength(key, 32)));
  if (!group) return false;
  // One byte more than the entry's field, so a value that fills all 32 bytes still gets its
  // terminator.
  char v[33];
  const size_t length = Opt_TextLength(value, 32);
  std::memcpy(v, value, length);
  v[length] = 0;
  // One entry may set several fields: "SeparatePagePrint" with "Driver" sets both
  // SeparatePagePrint and SeparatePageByDriver to 1.
  for (const KeyRule* rule : index.groups[*group]) ApplyRule(m, *rule, std::string_view(v, length));
  return true;
}

// A fixed user name and password without a target bit is switched off. This has to wait for the
// last entry, because the target key may come after "FixUserNamePassword" in the file.
void Mdl_FinishFeatureSettings(ModelInfo& m) {
  if (m.FixUserNamePasswordTargetAuth == 0) m.FixUserNamePassword = 0;
}

void Mdl_ReadFeatureSettings(VpdFile* file, ModelInfo& m,
                             const std::function<void(const char* key, const char* value)>& otherKey) {
  // The reader's two passes over the two halves of the key table come to one: every default is
  // written first, then each entry in file order meets the whole table, so that rules reading
  // other fields see exactly the values read before them.
  Mdl_WriteFeatureDefaults(m);
  // With a null file or no such section the callback does not run, and the model holds the
  // defaults as adjusted by the finishing step.
  Mdl_ForEachSetting(file, "FeatureSetting", [&](const char* key, const char* value) {
    // The callback gets just the keys the table does not know, and it may be empty. It runs in the
    // middle of the file, when later entries have not been applied yet.
    if (!Mdl_ApplyFeatureSetting(m, key, value) && otherKey) otherKey(key, value);
  });
  Mdl_FinishFeatureSettings(m);
}

// Reports each numeric field once, under the key of the first row that names it. A key can
// therefore come up more than once: "Dlg_ColorAdjust" is visited for three different fields. The
// target bits and the login control id have no field pointer in the table and are not reported.
void Mdl_ForEachFeatureField(const ModelInfo& m,
                             const std::function<void(const char* key, DWORD value)>& visit) {
  for (size_t i = 0; i < std::size(kRules); ++i) {
    const KeyRule& rule = kRules[i];
    if (!rule.field) continue;
    bool seen = false;  // a field that several rows share is visited once
    // Looks back over the earlier rows for the same member pointer. The cost grows with the square
    // of the table size.
    for (size_t j = 0; j < i && !seen; ++j) seen = kRules[j].field == rule.field;
    if (!seen) visit(rule.key, m.*rule.field);
  }
}

// Calls `apply` for each entry in file order, repeated keys included. It returns nothing, so a
// caller cannot tell a missing section from an empty one. The two texts live on the stack and are
// valid during the call alone.
void Mdl_ForEachSetting(VpdFile* file, const char* section,
                        const std::function<void(const char* key, const char* value)>& apply) {
  if (!file) return;
  VpdSectionHeader header{};
  if (!Vpd_OpenSectionHeader(file, section, &header)) return;
  DWORD listOffset = 0;
  // The section header points to a place that holds the offset of the list, so there is one more
  // step before the list header. An offset of 0 means there is no list.
  if (!Vpd_ReadDword(file, header.indexOffset, &listOffset) || listOffset == 0) return;
  VpdListHeader list{};
  if (!Vpd_ReadBytes(file, listOffset, sizeof list, &list)) return;
  // The stored count comes from the file and may be larger than the data behind it, hence the
  // bound before the loop multiplies with it.
  const DWORD count = Vpd_BoundCount(file, list.arrayOffset, sizeof(VpdSettingEntry), list.count);
  for (DWORD i = 0; i < count; ++i) {
    // The count is bounded by the file, so every entry lies inside it and no offset wraps.
    const DWORD at = list.arrayOffset + static_cast<DWORD>(sizeof(VpdSettingEntry)) * i;
    BYTE raw[sizeof(VpdSettingEntry)];
    // raw is handed over as scratch space, and the entry must be read through e, the pointer that
    // comes back. A null result ends the walk; the entries already applied stay applied.
    const BYTE* e = Vpd_RecordAt(file, at, sizeof raw, raw);
    if (!e) break;
    // The 32-byte fields may be full and unterminated, so each copy has a 33rd byte for the
    // terminator.
    char key[33], value[33];
    std::memcpy(key, e + offsetof(VpdSettingEntry, key), 32);
    std::memcpy(value, e + offsetof(VpdSettingEntry, value), 32);
    key[32] = value[32] = 0;
    apply(key, value);
  }
}

namespace {

// Mdl_ParseFormatNumber for a format with one "%d" and no other directive, without making the
// 255 candidates: the text must be the format's prefix, the decimal digits of n (1..255, no
// leading zero) and the format's suffix. The shortest digit run that fits is the smallest n, as
// the candidates are tried from 1 upwards. -1 when the format is not of that shape.
int ParseSingleNumberFormat(const char* text, const char* format) {
  // Takes the format apart at its directive: "TYPE%dMono" gives a prefix of 4 characters and the
  // suffix "Mono". A second '%' anywhere after the directive, "%%" included, sends the format to
  // the general path.
  const char* directive = std::strchr(format, '%');
  if (!directive || directive[1] != 'd' || std::strchr(directive + 2, '%')) return -1;
  const size_t prefix = static_cast<size_t>(directive - format);
  const char* suffix = directive + 2;
  // Longer formats would be cut by the 48-byte candidate buffer: left to the general path.
  if (std::strlen(format) + 3 >= 48) return -1;
  // The text is cut to the prefix length for the comparison. A text shorter than the prefix fails
  // here, so the step to text + prefix below cannot go past its terminator.
  if (!Vpd_TextEqualNoCase(std::string_view(text, Opt_TextLength(text, prefix)), std::string_view(format, prefix)))
    return 0;
  const char* digits = text + prefix;
  // A formatted number has no leading zero, so "TYPE07" and "TYPE0" match nothing.
  if (digits[0] < '1' || digits[0] > '9') return 0;
  DWORD n = 0;
  // Tries one, two and three digits and compares what is left with the suffix. "TYPE12Mono": after
  // "1" the rest is "2Mono", no match; after "12" the rest is "Mono", so the result is 12.
  for (size_t length = 1; length <= 3 && digits[length - 1] >= '0' && digits[length - 1] <= '9'; ++length) {
    n = n * 10 + static_cast<DWORD>(digits[length - 1] - '0');
    // "TYPE256" stops here: at 25 the rest "6" is not the empty suffix, and 256 is out of range,
    // so the result is 0.
    if (n > 255) break;
    if (Vpd_TextEqualNoCase(digits + length, suffix)) return static_cast<int>(n);
  }
  return 0;
}

}  // namespace

// Gives the n from 1 to 255 whose formatted text equals `text` without regard to case, or 0 for no
// match or a null argument. Callers can use 0 as "no match" because it is outside the range.
DWORD Mdl_ParseFormatNumber(const char* text, const char* format) {
  if (!text || !format) return 0;
  // A result of 0 is final too: the format had the simple shape and the text did not fit. Only -1
  // leads to the loop.
  if (int n = ParseSingleNumberFormat(text, format); n >= 0) return static_cast<DWORD>(n);
  // Counting upwards returns the smallest n when several candidates come out equal, which can
  // happen when a long format is cut to the buffer.
  for (DWORD n = 1; n <= 255; ++n) {
    char made[48];
    win::FormatA(made, sizeof made, format, static_cast<int>(n));
    if (win::StrEqualNoCase(text, made)) return n;
  }
  return 0;
}

// Accepts 0x20 (space) to 0x7E (tilde) and refuses control characters and every byte from 0x7F up.
// A null or empty text counts as not printable.
BOOL Mdl_IsPrintableText(const char* text) {
  if (!text || !*text) return 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
    if (*p < 0x20 || *p > 0x7E) return 0;
  return 1;
}

// Reads blanks, an optional sign and digits, and stops at the first other character, so "25x"
// gives 25. A null text or one without digits gives 0, which a caller cannot tell from a real
// zero.
LONG Mdl_ParseIntSaturating(const char* text) {
  if (!text) return 0;
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  // The increment steps past either sign, while the comparison makes just '-' count as negative.
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  long long v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + (*p - '0');
    // Holding the value at INT_MAX + 1 keeps a long run of digits from overflowing, and leaves
    // exactly the magnitude that the smallest negative number needs.
    if (v > static_cast<long long>(INT_MAX) + 1) v = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) v = -v;
  // Applied after the sign: "99999999999" is held at 2147483648 and becomes 2147483647 here, while
  // "-99999999999" becomes -2147483648, which fits as it is.
  if (v > INT_MAX) v = INT_MAX;
  return static_cast<LONG>(v);
}
