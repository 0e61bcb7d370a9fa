// Built-in option lists: the vocabulary tables and their materialised item bytes.
#include "builtin_option_lists.h"

#include "folded_name_table.h"

#include <win/text.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Turns two constant tables into option items that callers look up by list name and may write to.
// The row makers below fill kRows, where a list row owns the option and run rows up to the next
// list row; kOnOff adds features that share one two-item pattern. On first use, Store runs Build,
// which lays the lists end to end in a pristine block and copies that to a live one.
// Opt_BuiltinList hands out addresses inside the live block, and Opt_RestoreBuiltinLists copies
// the pristine bytes back over it, so neither block may change size.
constexpr BuiltinRow L(const char* name, OptionForm form) {
  return {BuiltinRow::kList, name, static_cast<LONG>(form), nullptr, 0, 0, 0, ProfileTwins::kNone, {}};
}
// An extra list is built exactly like a normal one: Build accepts both kinds and BuildList stops
// at either. The separate kind lets a reader of Opt_BuiltinRows tell the lists that are not
// features from those that are.
constexpr BuiltinRow X(const char* name, OptionForm form) {
  return {BuiltinRow::kExtraList, name, static_cast<LONG>(form), nullptr, 0, 0, 0, ProfileTwins::kNone, {}};
}
// The form is fixed because WriteItem gives twin keys to the colour-profile form alone. The three
// names stand in text, image, graphics order and are used just for items whose extra is not 0; the
// other items derive their twins from their own key by the twins rule.
constexpr BuiltinRow P(const char* name, ProfileTwins twins, const char* dlText, const char* dlImage,
                       const char* dlGraphics) {
  return {BuiltinRow::kList, name, kOptionFormColorProfile, nullptr, 0, 0, 0, twins,
          {dlText, dlImage, dlGraphics}};
}
// What text and extra do depends on the form of the list above the row. WriteItem drops text in
// the plain and duplex forms, and uses extra in the flag, extra-word and colour-profile forms
// alone; set under another form, they have no effect.
constexpr BuiltinRow O(const char* key, LONG value, const char16_t* text = nullptr, WORD extra = 0) {
  return {BuiltinRow::kOption, key, value, text, extra, 0, 0, ProfileTwins::kNone, {}};
}
// A run: format with one %d (or %02d), numbers first..last, values from firstValue on.
constexpr BuiltinRow R(const char* format, DWORD first, DWORD last, LONG firstValue, WORD extra = 0) {
  // The value moves in step with the number but starts from firstValue: R("RecordStamp_%d", 101,
  // 108, 1) makes RecordStamp_101 with value 1 up to RecordStamp_108 with value 8. Both ends are
  // included, and last must not be below first, since the count is unsigned. Run items get no
  // display text, and extra applies to each of them.
  return {BuiltinRow::kRun, format, firstValue, nullptr, extra, first, last, ProfileTwins::kNone, {}};
}

// The number of a form is also the byte size of its items: BuildList sizes the buffer and steps
// through it with this number. A list has one form and so one stride, which means its form must
// have the fields that its rows need.
constexpr OptionForm F48 = kOptionFormPlain;
constexpr OptionForm F53 = kOptionFormDuplex;
constexpr OptionForm F144 = kOptionFormText;
constexpr OptionForm F145 = kOptionFormTextFlag;
constexpr OptionForm F146 = kOptionFormTextExtra;
constexpr ProfileTwins kPer = ProfileTwins::kPerObject;
constexpr ProfileTwins kShared = ProfileTwins::kShared;

// Order carries meaning here. An option belongs to the nearest list row above it, so a row moved
// past a list row changes owner. Items keep the order of their rows, which need not follow the
// values: Ovl_FirstPageOnly, value 0, comes last in Ovl_Pages. Keys may recur in different lists,
// as Off and On do in DisplayConstMsg and UseServerForm. %02d sets a minimum width, so the
// DevOvlDevSetting runs go from 01 to 99 and then 100.
constexpr BuiltinRow kRows[] = {
    L("Orientation", F48), O("Portrait", 1), O("Landscape", 2),
    L("Zoom", F48), O("ZoomAuto", 1), O("ZoomManual", 0),
    L("JobName", F48), O("JobNameAuto", 0), O("JobNameCustom", 1),
    L("ServerSetting", F145), R("Server%02d", 1, 20, 1), O("Server101", 21),
    L("Nup_op", F146), O("2up", 1, u"2up", 64866), O("4up", 2, u"4up", 64867),
    O("6up", 3, u"6up", 64868), O("9up", 4, u"9up", 64869), O("16up", 5, u"16up", 64870),
    O("2x2", 7, u"2 x 2"), O("3x3", 8, u"3 x 3"), O("4x4", 9, u"4 x 4"),
    L("DoubleSides", F53), O("Simplex", 1), O("Duplex", 2), O("Booklet", 3),
    O("Booklet_Noreduction", 4),
    L("BindingEdge", F144), O("LongEdgeLeft", 0), O("LongEdgeRight", 1), O("LongEdgeTop", 2),
    O("LongEdgeBottom", 3), O("ShortEdgeLeft", 4), O("ShortEdgeRight", 5), O("ShortEdgeTop", 6),
    O("ShortEdgeBottom", 7), O("AutoBinding", 14), O("LeftBinding", 15), O("RightBinding", 16),
    O("TopBinding", 17), O("LongEdge", 10), O("ShortEdge", 11),
    L("NupStyle", F144), O("LeftToRight", 0), O("RightToLeft", 1), O("TopToBottom", 2),
    O("BottomToTop", 3), O("UpperLeft_Rows", 4), O("UpperLeft_Colum", 5), O("UpperRight_Rows", 6),
    O("UpperRight_Colum", 7),
    L("BorderLine_op", F144), O("BorderLine_Frame", 1), O("BorderLine_Line", 2),
    L("BindShift_Mode", F48), O("BindShift_Parallel", 0), O("BindShift_Auto", 1),
    L("BindShift_Unit", F48), O("BindShift_MM", 0), O("BindShift_Inch", 1),
    L("ImgShiftMFP_Setup", F48), O("ImgShiftMFP_Driver", 0), O("ImgShiftMFP_Printer", 1),
    L("ImgShiftMFP_FrontH_op", F48), O("ImgShiftMFP_FrontL", 0), O("ImgShiftMFP_FrontR", 1),
    L("ImgShiftMFP_FrontV_op", F48), O("ImgShiftMFP_FrontT", 0), O("ImgShiftMFP_FrontB", 1),
    L("ImgShiftMFP_BackH_op", F48), O("ImgShiftMFP_BackL", 0), O("ImgShiftMFP_BackR", 1),
    L("ImgShiftMFP_BackV_op", F48), O("ImgShiftMFP_BackT", 0), O("ImgShiftMFP_BackB", 1),
    L("ImgShiftMFP_Unit", F48), O("ImgShiftMFP_MM", 0), O("ImgShiftMFP_Inch", 1),
    L("PrintPosition", F48), O("PrnPos_TopEdge", 0), O("PrnPos_Center", 1), O("PrnPos_BackEdge", 2),
    L("PBCoverMode", F144), O("Cover_Blank", 1), O("Cover_Print_1", 2), O("Cover_Print_2", 3),
    O("Cover_Print_3", 4),
    L("PBCoverTray", F144), R("Cover_Tray_%d", 1, 5, 1), O("Cover_Tray_PI1", 9),
    O("Cover_Tray_PI2", 10), O("Cover_Tray_PB", 14),
    L("PerfectBinding_Unit", F48), O("PerfectBinding_MM", 0), O("PerfectBinding_Inch", 1),
    L("TABImageShift_Unit", F48), O("TABImageShift_MM", 0), O("TABImageShift_Inch", 1),
    L("FrontCover_op", F144), O("Blank_FCover", 1), O("Print_S_FCover", 2), O("Print_D_FCover", 3),
    L("BackCover_op", F144), O("Blank_BCover", 1), O("Print_S_BCover", 2), O("Print_D_BCover", 3),
    L("SeparatePage_op", F144), O("HeaderEachJob", 1), O("HeaderEachCopy", 2),
    O("TrailerEachCopy", 3),
    L("CC_CopyOrder", F48), O("CC_CopyOrder_Page", 0), O("CC_CopyOrder_Tray", 1),
    L("PerPageSetting", F48), O("PerPageOFF", 0), O("PerPageON", 1),
    L("PerPageListTabPaper", F144), O("PPSTabNotUse", 0), O("PPSTabUse", 1),
    L("PerPageListStapleEnd", F144), O("PPSStapling_OFF", 0), O("PPSStapling_ON", 1),
    L("PerPageListHolePunch", F144), O("PPSHolePunchSameAsBody", 255), O("PPSHolePunch_OFF", 0),
    O("PPSHolePunch_ON", 1),
    L("Overlay_op", F48), O("Ovl_None", 0),
    L("Ovl_Pages", F144), O("Ovl_AllPage", 2), O("Ovl_FirstPage", 3), O("Ovl_EvenPage", 4),
    O("Ovl_OddPage", 5), O("Ovl_FirstPageOnly", 0),
    L("Ovl_Placement", F144), O("Ovl_Back", 0), O("Ovl_Front", 1),
    L("Overlay_Switch", F144), O("Ovl_Nosetting", 0), O("Ovl_Host_CreateShare", 4),
    O("Ovl_Host_Create", 1), O("Ovl_Host_Print", 2), O("Ovl_Device_Print", 3),
    L("DevOvlSurfacePrint", F48), O("DevOvlSurfacePrint_OFF", 0), O("DevOvlSurfacePrint_ON", 1),
    L("DevOvlSurfaceSelName", F144), R("DevOvlDevSetting%02d", 1, 100, 1),
    L("DevOvlSurfaceSelColor", F144), O("DevOvlSurfaceDevSetting", 0), O("DevOvlSurfaceFull", 1),
    O("DevOvlSurfaceBlack", 2), O("DevOvlSurfaceRed", 3), O("DevOvlSurfaceGreen", 4),
    O("DevOvlSurfaceBlue", 5), O("DevOvlSurfaceYellow", 6), O("DevOvlSurfaceMagenta", 7),
    O("DevOvlSurfaceCyan", 8),
    L("DevOvlSurfaceSelPlacement", F144), O("DevOvlSurfacePlacement", 0),
    O("DevOvlSurfaceBack", 1), O("DevOvlSurfaceFront", 2),
    L("DevOvlBackPrint", F48), O("DevOvlBackPrint_OFF", 0), O("DevOvlBackPrint_ON", 1),
    L("DevOvlBackSelName", F144), R("DevOvlDevSetting%02d", 1, 100, 1),
    L("DevOvlBackSelColor", F144), O("DevOvlBackDevSetting", 0), O("DevOvlBackFull", 1),
    O("DevOvlBackBlack", 2), O("DevOvlBackRed", 3), O("DevOvlBackGreen", 4),
    O("DevOvlBackBlue", 5), O("DevOvlBackYellow", 6), O("DevOvlBackMagenta", 7),
    O("DevOvlBackCyan", 8),
    L("DevOvlBackSelPlacement", F144), O("DevOvlBackPlacement", 0), O("DevOvlBackBack", 1),
    O("DevOvlBackFront", 2),
    L("DevOvlPages", F144), O("DevOvlAllPage", 0), O("DevOvlFirstPage", 1),
    L("Watermark_op", F48), O("WM_None", 0),
    L("WM_Sharing", F48), O("WM_Public", 1), O("WM_Private", 0),
    L("WM_Style", F144), O("WM_Style_R", 1), O("WM_Style_I", 2), O("WM_Style_B", 3),
    O("WM_Style_BI", 4),
    L("WM_Color", F144), O("WM_Red", 255), O("WM_Yellow", 65535), O("WM_Blue", 16711680),
    O("WM_Green", 65280), O("WM_Magenta", 16711935), O("WM_Cyan", 16776960), O("WM_Black", 0),
    O("WM_ColorSetting", -1),
    L("WM_Box", F144), O("WM_NoBox", 1), O("WM_Circle", 2), O("WM_Square", 3),
    L("NME_Type", F144), O("NME_Type_Stamp", 0), O("NME_Type_WM", 1),
    L("NME_PagetoPrint", F144), O("NME_PTP_AllPages", 0), O("NME_PTP_1stPageOnly", 1),
    L("NME_Color", F144), O("NME_Color_Black", 0), O("NME_Color_Red", 1), O("NME_Color_Blue", 2),
    L("HF_Type", F144), O("Type_Stamp", 0), O("Type_WM", 1),
    L("HF_PagetoPrint", F144), O("NumAllPages", 0), O("1stPageOnly", 1),
    L("HF_Color", F144), O("NumberingColor_Black", 0), O("NumberingColor_Red", 1),
    O("NumberingColor_Blue", 2),
    L("HF_DatePagetoPrint", F144), O("DateAllPages", 0), O("DateFCoverOnly", 1),
    L("HF_PrintPage", F144), O("PageAllPages", 0), O("PageNotFCover", 1), O("PageNotFBCover", 2),
    L("HFE_SelectDevSetting", F145), R("HFE_DevSetting%02d", 1, 20, 1),
    L("HFE_PagetoPrint", F144), O("HFE_AllPages", 0), O("HFE_1stPageOnly", 1),
    L("HFE_TextColor", F144), O("HFE_Black", 1), O("HFE_Red", 2), O("HFE_Green", 3),
    O("HFE_Blue", 4), O("HFE_Yellow", 5), O("HFE_Magenta", 6), O("HFE_Cyan", 7),
    L("HFE_HeaderPosition", F144), O("HFE_HeaderLeft", 1), O("HFE_HeaderCenter", 2),
    O("HFE_HeaderRight", 3),
    L("HFE_FooterPosition", F144), O("HFE_FooterLeft", 1), O("HFE_FooterCenter", 2),
    O("HFE_FooterRight", 3),
    L("CP_StampType", F48), O("CP_FixedStamp", 0), O("CP_RecordStamp", 1),
    L("CP_FixedStamp_op", F144), O("FixedDuplication", 1), O("FixedCopy", 2),
    O("FixedInvalidity", 3), O("FixedSecret", 4), O("FixedConfidential", 5), O("FixedDraft", 6),
    O("FixedTopSecret", 7), O("FixedAttention", 8),
    L("CP_RegistStamp_op", F144), R("RecordStamp_%d", 101, 108, 1),
    L("CP_Date", F144), O("DateYYMMDD", 0), O("DateMDDYYYY", 1), O("DateMMDDYY", 2),
    O("DateDDMYYYY", 3), O("DateDDMMYY", 4),
    L("CP_Time", F144), O("TimeNone", 0), O("TimeHMMI", 1), O("TimeHHMM", 2),
    L("CP_Color", F144), O("ProtectBlack", 1), O("ProtectMagenta", 6), O("ProtectCyan", 7),
    L("CP_Pattern", F144), O("PatternFloat", 0), O("PatternWhiteOut", 1),
    L("CP_PatternSize", F144), O("PatternSizeS", 0), O("PatternSizeN", 1), O("PatternSizeL", 3),
    L("CP_PatternOverWrite", F144), O("PatternOW_ON", 0), O("PatternOW_OFF", 1),
    L("CP_Angle", F144), O("AngleP45", 0), O("Angle0", 1), O("AngleM45", 2),
    L("CPE_DistributionNumber", F48), O("CPE_DistributionNumOFF", 0),
    O("CPE_DistributionNumON", 1),
    L("DPE_DateTimePagetoPrint", F144), O("DPE_DateTimeAllPages", 1),
    O("DPE_DateTime1stPageOnly", 2),
    L("DPE_PN_PageNumFormat", F144), O("DPE_PN_PageNum_Pn", 0), O("DPE_PN_PageNum_n_n", 1),
    O("DPE_PN_PageNum_n", 2), O("DPE_PN_PageNum_-n-", 3), O("DPE_PN_PageNum_n-n", 4),
    L("SelectColor_RB", F48), O("FullColor", 0), O("Grayscale", 1),
    L("ColorSetting", F144), O("Color_Auto", 0), O("Color_Doc", 1), O("Color_Photo", 2),
    O("Color_Presen", 3), O("Color_DTP", 4), O("Color_Web", 5), O("Color_CAD", 6),
    O("Color_ICM", 7), O("Color_Custom", 8),
    L("PrintWithBlack_op", F144), O("PrnBk_Text", 2), O("PrnBk_TextAndGraphics", 0),
    O("PrnBk_All", 1),
    L("BlackOverPrint_op", F144), O("BlackOverPrintText", 0),
    O("BlackOverPrintTextAndGraphics", 1),
    L("TwoColors", F144), O("BlackRed", 0), O("BlackGreen", 1), O("BlackBlue", 2),
    O("BlackCyan", 3), O("BlackMagenta", 4), O("BlackYellow", 5),
    L("Pattern", F144), O("Pattern_Fine", 0), O("Pattern_Coarse", 1),
    L("ImageCompression", F144), O("Comp_DeltaRow", 3), O("Comp_JPEG", 4),
    O("Comp_Reduction", 5),
    L("ColAdj_Object", F48), O("ColAdj_AllObject", 0), O("ColAdj_EachObject", 1),
    L("ColAdj_EachObject_op", F144), O("CM_ObjectText", 0), O("CM_ObjectPhoto", 1),
    O("CM_ObjectFigure", 2),
    L("ColAdj_ColorMatchType", F144), O("CM_TypeAuto", 0), O("CM_TypeVivid", 1),
    O("CM_TypePhoto", 2), O("CM_TypeColor", 3),
    L("ColAdj_PureBlack", F144), O("OT_Auto", 0), O("OT_PureBlack_OFF", 1),
    O("OT_PureBlack_ON", 2),
    L("ColAdj_Screen", F144), O("OT_ScreenAuto", 0), O("OT_ScreenGrad", 1),
    O("OT_ScreenReso", 2), O("OT_ScreenHiReso", 3),
    L("ColAdj_Smoothing", F144), O("OT_SmoothAuto", 0), O("OT_Smooth_OFF", 1),
    O("OT_SmoothDark", 2), O("OT_SmoothMedium", 3), O("OT_SmoothLight", 4),
    L("ColAdj_MatchBalance", F144), O("Each_MB_Auto", 1), O("Each_MB_Text", 2),
    O("Each_MB_Photo", 3),
    L("ColAdj_ScreenSmooth", F144), O("Each_SS_Auto", 1), O("Each_SS_Text", 2),
    O("Each_SS_Photo", 3),
    P("ColAdj_RGBProf", kPer, "Text_RGBProfDL", "Img_RGBProfDL", "Graph_RGBProfDL"),
    O("ColAdj_DeviceRGB", 0), O("ColAdj_sRGB", 1), O("ColAdj_AppleRGB", 129),
    O("ColAdj_AdobeRGB1998", 128), O("ColAdj_ColorMatchRGB", 131), O("ColAdj_BlueAdjust", 141),
    R("ColAdj_RGBProf_DL%02d", 1, 10, 256, 1),
    P("ColAdj_DestinationProf", kPer, "Text_DestProfDL", "Img_DestProfDL", "Graph_DestProfDL"),
    O("ColAdj_DestAuto", 0), R("ColAdj_DestProf_DL%02d", 1, 10, 128, 1),
    P("ColAdj_SimulationProf", kShared, "Simu_SimProfDL", "Simu_SimProfDL", "Simu_SimProfDL"),
    O("ColAdj_Simu_None", 0), O("ColAdj_Simu_SWOP", 1), O("ColAdj_Simu_Euroscale", 2),
    O("ColAdj_Simu_CommercialPress", 3), O("ColAdj_Simu_TOYO", 4), O("ColAdj_Simu_DIC", 5),
    O("ColAdj_Simu_AUTO", 7), O("ColAdj_Simu_JapanColor2001", 8),
    R("ColAdj_SimuProf_DL%02d", 1, 10, 128, 1),
    L("ColAdj_Simu_CMYKGray", F144), O("ColAdj_Simu_4Color", 0), O("ColAdj_Simu_BandG", 1),
    O("ColAdj_Simu_BlackOnly", 2),
    L("FontDownload", F144), O("FontDownloadAuto", 0), O("OutlineDownload", 1),
    O("BitmapDownload", 2), O("NativeTTDownload", 3),
    L("FontSubstitute", F48), O("FontSubstituteOFF", 1), O("FontSubstituteON", 0),
    L("ICM_Method", F48), O("ICM_Host", 2), O("ICM_Printer", 3), O("ICM_PrinterCalib", 4),
    L("ICM_Intent", F48), O("ICM_Pictures", 2), O("ICM_Graphics", 1), O("ICM_Proof", 3),
    O("ICM_Match", 4),
    L("Img_RGBProf", F144), O("Img_DeviceRGB", 0), O("Img_sRGB", 1), O("Img_AdobeRGB1998", 128),
    O("Img_AppleRGB", 129), O("Img_CIERGB", 130), O("Img_ColorMatchRGB", 131),
    O("Img_NTSC1953", 132), O("Img_PAL", 133), O("Img_SMPTE_C", 134), O("Img_sRGB_MS", 135),
    O("Img_WideGamutRGB", 136), O("Img_SMPTE_240M", 137), O("Img_EFIRGB", 138),
    O("Img_sRGB_Standard", 139), O("Img_ProPhotoRGB", 140), O("Img_BlueAdjust", 141),
    L("Img_RGBColorMatch", F144), O("Img_Vivid", 0), O("Img_Photographic", 1), O("Img_Proof", 2),
    O("Img_Match", 3),
    L("Img_RGBGray", F144), O("Img_4Color", 0), O("Img_BandG", 1), O("Img_BlackOnly", 2),
    L("Img_Halftone", F144), O("Img_UltraDetail", 0), O("Img_Detail", 1), O("Img_Smooth", 2),
    L("Text_RGBProf", F144), O("Text_DeviceRGB", 0), O("Text_sRGB", 1),
    O("Text_AdobeRGB1998", 128), O("Text_AppleRGB", 129), O("Text_CIERGB", 130),
    O("Text_ColorMatchRGB", 131), O("Text_NTSC1953", 132), O("Text_PAL", 133),
    O("Text_SMPTE_C", 134), O("Text_sRGB_MS", 135), O("Text_WideGamutRGB", 136),
    O("Text_SMPTE_240M", 137), O("Text_EFIRGB", 138), O("Text_sRGB_Standard", 139),
    O("Text_ProPhotoRGB", 140), O("Text_BlueAdjust", 141),
    L("Text_RGBColorMatch", F144), O("Text_Vivid", 0), O("Text_Photographic", 1),
    O("Text_Proof", 2), O("Text_Match", 3),
    L("Text_RGBGray", F144), O("Text_4Color", 0), O("Text_BandG", 1), O("Text_BlackOnly", 2),
    L("Text_Halftone", F144), O("Text_UltraDetail", 0), O("Text_Detail", 1), O("Text_Smooth", 2),
    L("Graph_RGBProf", F144), O("Graph_DeviceRGB", 0), O("Graph_sRGB", 1),
    O("Graph_AdobeRGB1998", 128), O("Graph_AppleRGB", 129), O("Graph_CIERGB", 130),
    O("Graph_ColorMatchRGB", 131), O("Graph_NTSC1953", 132), O("Graph_PAL", 133),
    O("Graph_SMPTE_C", 134), O("Graph_sRGB_MS", 135), O("Graph_WideGamutRGB", 136),
    O("Graph_SMPTE_240M", 137), O("Graph_EFIRGB", 138), O("Graph_sRGB_Standard", 139),
    O("Graph_ProPhotoRGB", 140), O("Graph_BlueAdjust", 141),
    L("Graph_RGBColorMatch", F144), O("Graph_Vivid", 0), O("Graph_Photographic", 1),
    O("Graph_Proof", 2), O("Graph_Match", 3),
    L("Graph_RGBGray", F144), O("Graph_4Color", 0), O("Graph_BandG", 1), O("Graph_BlackOnly", 2),
    L("Graph_Halftone", F144), O("Graph_HalftoneText", 3, u"Same as Text Setting"),
    O("Graph_HalftoneImage", 4, u"Same as Image Setting"), O("Graph_UltraDetail", 0, u"UltraDetail"),
    O("Graph_Detail", 1, u"Detail"), O("Graph_Smooth", 2, u"Smooth"),
    L("SimulationProf", F144), O("Simu_None", 0), O("Simu_SWOP", 1), O("Simu_Euroscale", 2),
    O("Simu_CommercialPress", 3), O("Simu_TOYO", 4), O("Simu_DIC", 5), O("Simu_JapanColor", 6),
    L("DestinationProf", F144), O("Dest_Auto", 0),
    L("Simu_CMYKGray", F144), O("Simu_4Color", 0), O("Simu_BandG", 1), O("Simu_BlackOnly", 2),
    L("RGBProf", F144), O("DeviceRGB", 0), O("sRGB", 1),
    L("Img_Destination", F144), O("Img_DestAuto", 0),
    L("Text_Destination", F144), O("Text_DestAuto", 0),
    L("Graph_Destination", F144), O("Graph_DestAuto", 0),
    L("Graphics", F48), O("Graph_MatchText", 0), O("Graph_MatchImage", 1),
    L("UserAuthentication_RB", F48), O("PublicUser", 0), O("RecipientUser", 1),
    L("RoundOffColorValue", F48), O("RoundOffColorValue_OFF", 0), O("RoundOffColorValue_ON", 1),
    L("ChkBlankRatio_op", F144), O("ChkBlankRatio_75", 75), O("ChkBlankRatio_50", 50),
    L("AuthUseEngine", F48), O("AuthUseEngine_OFF", 0), O("AuthUseEngine_ON", 1),
    L("DisplayConstMsg", F48), O("Off", 0), O("On", 1),
    L("UseServerForm", F48), O("Off", 0), O("On", 1),
    L("Paper_Unit", F48), O("Paper_MM", 0), O("Paper_Inch", 1),
    L("CPE_CompositeMethod", F48), O("CPE_CopyProtect", 1), O("CPE_Stamp", 0),
    L("CPE_CP_Color", F144), O("CPE_CP_Black", 1), O("CPE_CP_Magenta", 6), O("CPE_CP_Cyan", 7),
    L("CPE_SS_Color", F144), O("CPE_SS_Black", 1), O("CPE_SS_Magenta", 6), O("CPE_SS_Cyan", 7),
    L("DPE_DateTimeColor", F144), O("DPE_DateTimeBlack", 1), O("DPE_DateTimeRed", 2),
    O("DPE_DateTimeGreen", 3), O("DPE_DateTimeBlue", 4), O("DPE_DateTimeYellow", 5),
    O("DPE_DateTimeMagenta", 6), O("DPE_DateTimeCyan", 7),
    L("DPE_PageNumColor", F144), O("DPE_PageNumBlack", 1), O("DPE_PageNumRed", 2),
    O("DPE_PageNumGreen", 3), O("DPE_PageNumBlue", 4), O("DPE_PageNumYellow", 5),
    O("DPE_PageNumMagenta", 6), O("DPE_PageNumCyan", 7),
    L("CopyProtect_op", F144), O("CP_CopyGuard", 1), O("CP_PasswordCopy", 2),
    O("CP_CopyProtect", 3), O("CP_RepeatableStamp", 4),
    L("CSE_String_op", F146), O("CSE_InvalidCopy", 1), O("CSE_COPY", 2), O("CSE_Invalid", 3),
    O("CSE_InternalUse", 4), O("CSE_Confidential", 5), O("CSE_DRAFT", 6), O("CSE_TopSecret", 7),
    O("CSE_IllegalCopy", 8), R("CSE_MachineSetting%d", 1, 8, 101, 1),
    L("CSE_DistributionNumber", F48), O("CSE_DistributionNumOFF", 0),
    O("CSE_DistributionNumON", 1),
    L("CSE_CP_Color", F144), O("CSE_CP_Black", 1), O("CSE_CP_Magenta", 6), O("CSE_CP_Cyan", 7),
    L("CSE_CP_Placement", F144), O("CSE_CP_Front", 0), O("CSE_CP_Back", 1),
    L("CSE_CP_Effect", F144), O("CSE_CP_EmbossText", 0), O("CSE_CP_EmbossBackground", 1),
    L("CSE_TextAngle", F144), O("CSE_TextAngle_P45", 0), O("CSE_TextAngle_0", 1),
    O("CSE_TextAngle_M45", 2),
    // Lists outside the feature table: the device-printed cover lists that the cover selection may
    // install, and the short RGB profile lists.
    X(kFrontCoverDeviceList, F144), O("Blank_FCover_PJL", 4), O("Print_FCover_PJL", 5),
    X(kBackCoverDeviceList, F144), O("Blank_BCover_PJL", 4), O("Print_BCover_PJL", 5),
    X(kTextRgbShortList, F144), O("Text_DeviceRGB", 0), O("Text_sRGB", 1),
    X(kImageRgbShortList, F144), O("Img_DeviceRGB", 0), O("Img_sRGB", 1),
    X(kGraphicsRgbShortList, F144), O("Graph_DeviceRGB", 0), O("Graph_sRGB", 1),
};

// The names are stored without a suffix; BuildOnOff joins OFF and ON straight onto them, so Staple
// gives StapleOFF and StapleON. A feature with other key spellings needs rows in kRows instead, as
// PerPageSetting has for PerPageOFF and PerPageON. Build adds these lists after those of kRows, so
// a name present in both tables would resolve to the kRows list.
constexpr const char* kOnOff[] = {
    "JobOffset", "PaperOption1", "PaperOption2", "FullBleed", "HidePassword", "Nup", "Combination",
    "AdhesiveBind", "BindingShift", "ImageShift", "Rotate180", "SaveBlankPaper", "Chapter",
    "BorderLine", "PosterMarginLine", "BookletBorder", "BindShift_Same", "ImgShiftMFP_Auto",
    "Staple", "HolePunch", "CenterStaple", "CenterErase", "Folding", "Trim", "DivideOutput",
    "PileMode", "Tandem", "PerfectBinding", "PBCoverDuplex", "PBCoverTriming", "FrontCover",
    "BackCover", "SeparatePage", "OHP_Interleave", "CarbonCopy", "CC_CopyTray1", "CC_CopyTray2",
    "CC_CopyTray3", "CC_CopyTray4", "CC_CopyTray5", "CC_CopyTrayLCT", "CC_CopyTrayManual",
    "PIFrontCover", "PIBackCover", "Overlay", "Ovl_Create", "DevOvlSameSurface", "Ovl_OtherPages",
    "Watermark", "WM_Transparent", "WM_FirstPage", "WM_Repeat", "HeaderFooter", "CopyProtect",
    "HF_Numbering", "HF_DateTime", "HF_PageNumber", "HFE_PrintHeader", "HFE_PrintFooter",
    "CP_StampText", "CP_DateTime", "CP_SerialNumber", "DPE_DateTime", "DPE_PageNumber",
    "TonerSave", "PrintWithBlack", "AutoTrapping", "BlackOverPrint", "Point4Character",
    "DiminBarcode", "ColorSeparation", "GlossyMode", "ColAdj_MatchPaperColor", "Img_Edge",
    "Text_Edge", "Graph_Edge", "MatchPaperColor", "UserAuthentication", "AccountTrack",
    "DepartmentPassword", "ExcelJobCtrl", "OverlayForPPT", "RectOutMode", "PrintPreview",
    "EmailNotify", "2ColorGradation", "ChkBlankRatio", "EncryptionKey", "EMFSpool",
    "VerifyAuthentic", "PopupAuthenticDlg", "FixSecurePrint", "PopupUserSettingDlg",
    "OutputMethodPreserve", "ChkWakeUpDevice", "DateTime", "PageNumber", "Numbering", "CSE_String",
};
// A missing comma between two names would join the two literals into one name without an error.
// The fixed count turns that into a failed build, and it has to be changed together with the
// table.
static_assert(std::size(kOnOff) == 99);

// The materialised lists: the item bytes of every list (its items and the terminator), one list
// after another in one block, and the pristine copy of the block that a restore writes back in
// one copy. The block is never resized once built, so the lists keep their addresses.
struct ListStore {
  struct List {
    // Points at the string constant in the table, so the store neither owns nor frees it.
    const char* name;
    // An offset and not a pointer, because the block still grows, and may move, while Build
    // appends lists. The same offset is valid in bytes and in pristine, which are laid out alike.
    size_t offset;  // in the block
  };
  std::vector<List> lists;
  // The live block: callers hold addresses in it and may write through them.
  std::vector<BYTE> bytes;
  // Filled during Build and only read afterwards. It has the same length as the live block, which
  // the restore relies on.
  std::vector<BYTE> pristine;
};

// Writes the twin keys of a colour-profile item.
void WriteTwins(BYTE* item, const BuiltinRow& list, const char* key, bool downloaded) {
  // Text, image, graphics: this order must match kOffsets and the dlTwins names of the list row,
  // because one index walks all three.
  static constexpr const char* kObjects[3] = {"Text_", "Img_", "Graph_"};
  static constexpr size_t kOffsets[3] = {option_field::kTextKey, option_field::kImageKey,
                                         option_field::kGraphicsKey};
  static constexpr const char kPrefix[] = "ColAdj_";
  // sizeof counts the closing zero, hence the - 1: seven characters are compared and skipped.
  // ColAdj_sRGB leaves sRGB, while a key without the prefix is kept whole.
  const char* rest = std::strncmp(key, kPrefix, sizeof kPrefix - 1) == 0 ? key + sizeof kPrefix - 1 : key;
  // For items that are not downloaded, the per-object rule turns ColAdj_sRGB into Text_sRGB,
  // Img_sRGB and Graph_sRGB, and the shared rule turns ColAdj_Simu_SWOP into Simu_SWOP three
  // times. These results are themselves keys of other lists, here Text_RGBProf, Img_RGBProf,
  // Graph_RGBProf and SimulationProf.
  for (int i = 0; i < 3; ++i) {
    std::string twin;
    // A downloaded profile takes the three names of its list whatever its number, so
    // ColAdj_RGBProf_DL01 to ColAdj_RGBProf_DL10 share Text_RGBProfDL, Img_RGBProfDL and
    // Graph_RGBProfDL. This test has to come first, as the rules below would keep the number and
    // give, for example, SimuProf_DL01.
    if (downloaded) twin = list.dlTwins[i];
    else if (list.twins == ProfileTwins::kShared) twin = rest;
    else twin = std::string(kObjects[i]) + rest;
    Opt_SetChars(item, kOffsets[i], option_field::kKeyChars, twin.c_str());
  }
}

// Writes one item in place. The caller provides room for the whole form and clears it first,
// because bytes that the form's branch does not set are left as they were. The list row supplies
// the form and the twin rule; the other arguments come from an option row or from one step of a
// run.
void WriteItem(BYTE* item, const BuiltinRow& list, const char* key, LONG value,
               const char16_t* text, WORD extra) {
  const DWORD form = static_cast<DWORD>(list.value);
  Opt_WriteHead(item, form, key, value, kOptionKind);
  switch (form) {
    case kOptionFormDuplex:
      // A duplex item gets its value a second time here, as a 32-bit mode beside the one given to
      // the head: Booklet passes 3 to both. The byte after it is set to 1 whatever the value.
      Opt_SetU32(item, option_field::kDuplexMode, static_cast<DWORD>(value));
      item[option_field::kDuplexOne] = 1;
      break;
    case kOptionFormPlain:
      break;
    // Serves the forms that have a display text. A new form without that field needs a case of its
    // own, or the text would be written into it.
    default:
      Opt_SetWide(item, option_field::kText, option_field::kTextChars, text);
      // The one extra argument changes meaning with the form: a flag byte, a 16-bit word or the
      // downloaded mark. The flag and the mark keep just its low byte, while the word form keeps
      // it whole, as with 64866 for 2up.
      if (form == kOptionFormTextFlag) item[option_field::kFlag] = static_cast<BYTE>(extra);
      if (form == kOptionFormTextExtra) Opt_SetU16(item, option_field::kExtra, extra);
      if (form == kOptionFormColorProfile) {
        // Any extra other than 0 selects the names for downloaded profiles. The runs in the
        // colour-profile lists pass 1, and their single options leave it at 0, so ColAdj_DestAuto
        // derives Text_DestAuto, Img_DestAuto and Graph_DestAuto.
        WriteTwins(item, list, key, extra != 0);
        item[option_field::kDownloaded] = static_cast<BYTE>(extra);
      }
      break;
  }
}

// Fills `out` with the items of the list that starts at rows[at] (its options up to the next list
// row) and the terminator.
void BuildList(std::span<const BuiltinRow> rows, size_t at, std::vector<BYTE>& out) {
  const BuiltinRow& list = rows[at];
  const DWORD form = static_cast<DWORD>(list.value);
  size_t items = 0;
  size_t end = at + 1;
  // A first pass finds the end of the list and counts its items, so that the buffer is sized once
  // and the write position stays valid while it is filled. A run counts for last - first + 1:
  // ServerSetting has a run of 20 and one option, so 21 items. The size test ends the last list of
  // the table.
  for (; end < rows.size() && (rows[end].kind == BuiltinRow::kOption || rows[end].kind == BuiltinRow::kRun); ++end)
    items += rows[end].kind == BuiltinRow::kRun ? rows[end].lastNumber - rows[end].firstNumber + 1 : 1;
  // The extra slot is for the terminator: Nup_op has 8 items of 146 bytes and takes (8 + 1) * 146
  // = 1314 bytes. The buffer is reused from list to list, so assign also clears what the previous
  // one left, and bytes that WriteItem skips are 0.
  out.assign((items + 1) * form, 0);
  BYTE* item = out.data();
  for (size_t r = at + 1; r < end; ++r) {
    const BuiltinRow& row = rows[r];
    if (row.kind == BuiltinRow::kOption) {
      WriteItem(item, list, row.key, row.value, row.text, row.extra);
      item += form;
      continue;
    }
    for (DWORD n = row.firstNumber; n <= row.lastNumber; ++n) {
      // As large as the key field of an item, and FormatA is told that size. A format should leave
      // room for its widest number and the closing zero.
      char key[option_field::kKeyChars];
      win::FormatA(key, sizeof key, row.key, n);
      // Subtracting firstNumber makes the step start at 0. In CSE_String_op, number 3 becomes
      // CSE_MachineSetting3 with value 101 + (3 - 1) = 103.
      WriteItem(item, list, key, row.value + static_cast<LONG>(n - row.firstNumber), nullptr, row.extra);
      item += form;
    }
  }
  // Both kinds of row have moved the position on by one form per item, so it now stands on the
  // spare last slot. The empty key is what marks the end; value 0 cannot, since real items such as
  // ZoomManual have it too.
  Opt_WriteHead(item, form, "", 0, kOptionKind);
}

// On/off lists use the plain form, with OFF first, so the value of an item equals its index. The
// third slot is the same empty-key terminator that BuildList writes.
void BuildOnOff(const char* feature, std::vector<BYTE>& out) {
  out.assign(3 * kOptionFormPlain, 0);
  std::string off = std::string(feature) + "OFF", on = std::string(feature) + "ON";
  Opt_WriteHead(out.data(), kOptionFormPlain, off.c_str(), 0, kOptionKind);
  Opt_WriteHead(out.data() + kOptionFormPlain, kOptionFormPlain, on.c_str(), 1, kOptionKind);
  Opt_WriteHead(out.data() + 2 * kOptionFormPlain, kOptionFormPlain, "", 0, kOptionKind);
}

// Builds every list from the tables, once.
ListStore Build() {
  ListStore store;
  // One buffer serves all lists. Each builder overwrites it completely, so add has to append its
  // contents before the next list is built.
  std::vector<BYTE> list;
  auto add = [&](const char* name) {
    // The offset is taken before the append and is therefore the start of the new list.
    // Orientation gets 0, and Zoom starts three plain items later, after Portrait, Landscape and
    // the terminator.
    store.lists.push_back({name, store.pristine.size()});
    store.pristine.insert(store.pristine.end(), list.begin(), list.end());
  };
  std::span<const BuiltinRow> rows = Opt_BuiltinRows();
  for (size_t r = 0; r < rows.size(); ++r) {
    // BuildList has already consumed the option and run rows of a list, so this loop passes over
    // them. Rows placed ahead of the first list row would end up in no list.
    if (rows[r].kind != BuiltinRow::kList && rows[r].kind != BuiltinRow::kExtraList) continue;
    BuildList(rows, r, list);
    add(rows[r].key);
  }
  for (const char* name : Opt_OnOffFeatures()) {
    BuildOnOff(name, list);
    add(name);
  }
  // Copied once the last list is in, so the live block gets its final size in one step and
  // addresses can be taken from it.
  store.bytes = store.pristine;
  return store;
}

ListStore& Store() {
  // Built on the first call. C++ makes threads that arrive during the build wait for it, so there
  // is one store and one set of addresses.
  static ListStore store = Build();
  return store;
}

}  // namespace

// The span refers to a constant table, so it stays valid for the whole run. Build reads the rows
// through this function too.
std::span<const BuiltinRow> Opt_BuiltinRows() { return kRows; }
std::span<const char* const> Opt_OnOffFeatures() { return kOnOff; }

// The result points at the first item of the live, shared list: what one caller writes is seen by
// later callers of the same name until the restore. Neither length nor form is returned, so the
// caller must know the form, step by it and stop at the empty key.
BYTE* Opt_BuiltinList(const char* name) {
  // The lists by folded name (the first of a name, as a pass in table order would find it):
  // loaders ask for lists by name many times per attach.
  static const FoldedNameTable<BYTE*> byName = [] {
    FoldedNameTable<BYTE*> index;
    ListStore& store = Store();
    // These addresses can be cached for good because the live block is not resized after Build. A
    // change that makes it grow later would leave the index pointing at freed memory.
    for (const ListStore::List& list : store.lists) index.Insert(list.name, store.bytes.data() + list.offset);
    return index;
  }();
  // A null name is looked up as an empty one, so Find is not handed a null pointer.
  if (!name) name = "";
  BYTE* const* found = byName.Find(name);
  return found ? *found : nullptr;
}

// The lists keep their addresses: the pristine bytes are copied over them in place.
void Opt_RestoreBuiltinLists() {
  ListStore& store = Store();
  // Both blocks have the same length and layout, so one copy resets the lists where they stand.
  // Pointers from Opt_BuiltinList stay valid, but whatever was written through them is lost.
  std::memcpy(store.bytes.data(), store.pristine.data(), store.bytes.size());
}
