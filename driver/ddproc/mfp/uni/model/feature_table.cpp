// The feature table: the 242 feature names in table order and the cover-list selection.
#include "feature_table.h"

#include "builtin_option_lists.h"
#include "model_info.h"

#include <win/text.h>

#include <array>

namespace {

// The position of a name here is its index in the built table. The array bound is fixed, so a
// surplus name fails to compile, but a missing one leaves a null pointer at the end; the walks
// below read `name[0]` and would crash on it. Change kFeatureCount together with this list.
constexpr const char* kFeatureNames[kFeatureCount] = {
    "PaperSize", "OutPaperSize", "MediaType", "InTray", "Resolution", "DeviceOption",
    "Orientation", "Zoom", "JobOffset", "PaperOption1", "PaperOption2", "FullBleed", "JobName",
    "HidePassword", "ServerSetting", "Nup", "Nup_op", "Combination", "DoubleSides",
    "AdhesiveBind", "BindingEdge", "BindingShift", "ImageShift", "Rotate180", "SaveBlankPaper",
    "Chapter", "NupStyle", "BorderLine", "BorderLine_op", "PosterMarginLine", "BookletBorder",
    "BindShift_Mode", "BindShift_Same", "BindShift_Unit", "ImgShiftMFP_Setup",
    "ImgShiftMFP_FrontH_op", "ImgShiftMFP_FrontV_op", "ImgShiftMFP_BackH_op",
    "ImgShiftMFP_BackV_op", "ImgShiftMFP_Auto", "ImgShiftMFP_Unit", "PrintPosition", "Staple",
    "HolePunch", "CenterStaple", "CenterErase", "Folding", "Trim", "DivideOutput", "PileMode",
    "Tandem", "PerfectBinding", "PBCoverMode", "PBCoverTray", "PBCoverDuplex", "PBCoverTriming",
    "PerfectBinding_Unit", "TABImageShift_Unit", "FrontCover", "FrontCover_op", "BackCover",
    "BackCover_op", "SeparatePage", "SeparatePage_op", "OHP_Interleave", "CarbonCopy",
    "CC_CopyTray1", "CC_CopyTray2", "CC_CopyTray3", "CC_CopyTray4", "CC_CopyTray5",
    "CC_CopyTrayLCT", "CC_CopyTrayManual", "CC_CopyOrder", "PerPageSetting", "PIFrontCover",
    "PIBackCover", "PerPageListTabPaper", "PerPageListStapleEnd", "PerPageListHolePunch",
    "Overlay", "Overlay_op", "Ovl_Pages", "Ovl_Placement", "Ovl_Create", "Overlay_Switch",
    "DevOvlSurfacePrint", "DevOvlSurfaceSelName", "DevOvlSurfaceSelColor",
    "DevOvlSurfaceSelPlacement", "DevOvlBackPrint", "DevOvlBackSelName", "DevOvlBackSelColor",
    "DevOvlBackSelPlacement", "DevOvlSameSurface", "DevOvlPages", "Ovl_OtherPages", "Watermark",
    "Watermark_op", "WM_Transparent", "WM_FirstPage", "WM_Repeat", "HeaderFooter", "CopyProtect",
    "WM_Sharing", "WM_Style", "WM_Color", "WM_Box", "NME_Type", "NME_PagetoPrint", "NME_Color",
    "HF_Numbering", "HF_Type", "HF_PagetoPrint", "HF_Color", "HF_DateTime", "HF_DatePagetoPrint",
    "HF_PageNumber", "HF_PrintPage", "HFE_SelectDevSetting", "HFE_PrintHeader",
    "HFE_PrintFooter", "HFE_PagetoPrint", "HFE_TextColor", "HFE_HeaderPosition",
    "HFE_FooterPosition", "CP_StampText", "CP_StampType", "CP_FixedStamp_op", "CP_RegistStamp_op",
    "CP_DateTime", "CP_Date", "CP_Time", "CP_SerialNumber", "CP_Color", "CP_Pattern",
    "CP_PatternSize", "CP_PatternOverWrite", "CP_Angle", "CPE_DistributionNumber", "DPE_DateTime",
    "DPE_DateTimePagetoPrint", "DPE_PageNumber", "DPE_PN_PageNumFormat", "SelectColor_RB",
    "ColorSetting", "TonerSave", "PrintWithBlack", "PrintWithBlack_op", "AutoTrapping",
    "BlackOverPrint", "BlackOverPrint_op", "Point4Character", "DiminBarcode", "ColorSeparation",
    "SelectColor", "TwoColors", "Pattern", "ImageCompression", "GlossyMode", "ColAdj_Object",
    "ColAdj_EachObject_op", "ColAdj_ColorMatchType", "ColAdj_PureBlack", "ColAdj_Screen",
    "ColAdj_Smoothing", "ColAdj_MatchBalance", "ColAdj_ScreenSmooth", "ColAdj_RGBProf",
    "ColAdj_DestinationProf", "ColAdj_SimulationProf", "ColAdj_MatchPaperColor",
    "ColAdj_Simu_CMYKGray", "FontDownload", "FontSubstitute", "ICM_Method", "ICM_Intent",
    "Img_RGBProf", "Img_RGBColorMatch", "Img_RGBGray", "Img_Halftone", "Text_RGBProf",
    "Text_RGBColorMatch", "Text_RGBGray", "Text_Halftone", "Graph_RGBProf", "Graph_RGBColorMatch",
    "Graph_RGBGray", "Graph_Halftone", "Img_Edge", "Text_Edge", "Graph_Edge", "SimulationProf",
    "DestinationProf", "MatchPaperColor", "Simu_CMYKGray", "RGBProf", "Img_Destination",
    "Text_Destination", "Graph_Destination", "Graphics", "UserAuthentication", "AccountTrack",
    "DepartmentPassword", "UserAuthentication_RB", "ExcelJobCtrl", "OverlayForPPT", "RectOutMode",
    "RoundOffColorValue", "PrintPreview", "EmailNotify", "2ColorGradation", "ChkBlankRatio",
    "ChkBlankRatio_op", "AuthUseEngine", "EncryptionKey", "EMFSpool", "DisplayConstMsg",
    "UseServerForm", "VerifyAuthentic", "PopupAuthenticDlg", "FixSecurePrint",
    "PopupUserSettingDlg", "OutputMethodPreserve", "ChkWakeUpDevice", "Paper_Unit",
    "CPE_CompositeMethod", "CPE_CP_Color", "CPE_SS_Color", "DateTime", "PageNumber",
    "DPE_DateTimeColor", "DPE_PageNumColor", "Numbering", "CopyProtect_op", "CSE_String",
    "CSE_String_op", "CSE_DistributionNumber", "CSE_CP_Color", "CSE_CP_Placement",
    "CSE_CP_Effect", "CSE_TextAngle",
};

using Table = std::array<FeatureNameItem, kFeatureCount + 1>;

// The table as built: each feature with its built-in list (the lists never move).
const Table& BuiltinTable() {
  // Filled on the first call and const from then on, so it stays the reference copy that
  // Opt_RestoreBuiltinTables can return to after the working table has been changed.
  static const Table table = [] {
    Table t{};
    for (size_t i = 0; i < kFeatureCount; ++i) t[i] = {kFeatureNames[i], Opt_BuiltinList(kFeatureNames[i])};
    // The end mark at index 242 has an empty string, not a null name, because the loops stop on
    // `name[0]` being zero.
    t[kFeatureCount] = {"", nullptr};
    return t;
  }();
  return table;
}

// The working copy, which starts as a duplicate of the built table and is the one callers see and
// alter. There is no lock around it, so a change of list pointers must not run alongside readers.
Table& TheTable() {
  static Table table = BuiltinTable();
  return table;
}

}  // namespace

FeatureNameItem* Opt_FeatureTable() { return TheTable().data(); }

// Walks the table from the front and returns a pointer into the working table itself, so a write
// through the result changes the feature for the whole process.
FeatureNameItem* Opt_FindFeature(const char* name) {
  // An empty name is refused up front; it could not match the terminator anyway, since the loop
  // ends before comparing it.
  if (!name || !*name) return nullptr;
  for (FeatureNameItem* e = Opt_FeatureTable(); e->name[0]; ++e)
    if (win::StrEqualNoCase(e->name, name)) return e;
  return nullptr;
}

OptionList Opt_FeatureOptions(const char* name) {
  // An unknown name and a feature without a built-in list both end as a null list here, so a
  // caller that must tell them apart needs Opt_FindFeature.
  FeatureNameItem* e = Opt_FindFeature(name);
  return OptionList{e ? e->list : nullptr, 0, 0};
}

void Opt_RestoreBuiltinTables() {
  Opt_RestoreBuiltinLists();
  // Assigns all 243 entries in place, so entry pointers handed out earlier stay valid. The cover
  // choice is lost with it, so Opt_SelectCoverLists has to run after a restore, not before.
  TheTable() = BuiltinTable();
}

// Front and back are decided separately, and a null model counts as device-printed for both. With
// FCoverPrint 1 and BCoverPrint 0, byte 2707 becomes 1 and byte 2711 becomes 4, while only the
// back cover entry switches to its device list.
void Opt_SelectCoverLists(const ModelInfo* model, BYTE* privateDevmodeTemplate) {
  const bool frontByDriver = model && model->FCoverPrint != 0;
  const bool backByDriver = model && model->BCoverPrint != 0;
  // The pointer comes without a length: a template that is not null must hold at least 2712 bytes.
  if (privateDevmodeTemplate) {
    privateDevmodeTemplate[kTemplateFrontCoverOp] = frontByDriver ? 1 : 4;
    privateDevmodeTemplate[kTemplateBackCoverOp] = backByDriver ? 1 : 4;
  }
  bool frontSet = false, backSet = false;
  // Ends as soon as both cover entries are done, or at the terminator.
  for (FeatureNameItem* e = Opt_FeatureTable(); e->name[0] && !(frontSet && backSet); ++e) {
    if (win::StrEqualNoCase(e->name, "FrontCover_op")) {
      // The list is looked up afresh by name, not derived from the entry's current pointer, so
      // calling again for another model switches correctly in either direction.
      e->list = Opt_BuiltinList(frontByDriver ? "FrontCover_op" : kFrontCoverDeviceList);
      frontSet = true;
    } else if (win::StrEqualNoCase(e->name, "BackCover_op")) {
      e->list = Opt_BuiltinList(backByDriver ? "BackCover_op" : kBackCoverDeviceList);
      backSet = true;
    }
  }
}
