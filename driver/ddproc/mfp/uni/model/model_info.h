// ModelInfo: the process-wide capability block of the printer model.
//
// Built once at attach from the model data (Mdl_BuildModelInfo) and read without locks by every
// part of the library until detach (Mdl_FreeModelInfo). It holds the "FeatureSetting" switches and
// variants, each field named after its key; the tab permissions; the scalar sections (copies and
// custom-paper ranges, device description, machine information, country code and the other
// ranges); and the model's option lists, paper and media records and tray-key lists. The block is
// an internal record of the library: fields are reached by name, never by byte offset.
#pragma once

#include "model_list.h"

#include <win/types.h>

#include <type_traits>

struct VpdFile;


struct RangeMaxMin {
  LONG maximum;
  LONG minimum;
};
struct RangeMaxMinDefault {
  LONG maximum;
  LONG minimum;
  LONG defaultValue;
};
struct RangeU16 {
  WORD minimum;
  WORD maximum;
};

// Machine information: groups of key/value texts ("MachineInfo").
struct MachineInfoEntry {
  char key[32];
  char value[128];
};
struct MachineInfoGroup {
  char name[32];
  DWORD entryCount;  // entries in the file plus the zero terminator
  MachineInfoEntry* entries;
};
static_assert(sizeof(MachineInfoEntry) == 160 && sizeof(MachineInfoGroup) == 40);

// Device description ("DevInfo").
struct DeviceDescription {
  DWORD PrintRatePPM;
  DWORD PrintRate;
  BYTE PrintRateUnit;  // 1 default, 2 CPS, 3 LPM, 4 IPM
  DWORD PrintableWidth;
  DWORD Staple;
  DWORD ColorDevice;
  WORD PDLType[2];
  BYTE MachineEncryption;  // 1 AES, 2 other
  BYTE dmColor;            // 1 default, 2 DMCOLOR_MONOCHROME, 3 UI_SelectColor
};

// The custom paper ("UserPaper" record of "PaperSize").
struct CustomPaperInfo {
  DWORD width;
  DWORD word32;
  DWORD length;
  DWORD word36;
  DWORD blockC[4];
  DWORD blockD[30];
  DWORD blockE[4];
};

struct ModelInfo {
  // --- "FeatureSetting": plain switches ("Enable" 1, anything else 0) ----------------------------
  DWORD OHP_Interleave, CarbonCopy, CC_CopyTray1, CC_CopyTray2, CC_CopyTray3, CC_CopyTray4,
      CC_CopyTray5, CC_CopyTrayLCT, CC_CopyTrayManual, ColorSeparation, TonerSave,
      Point4Character, DiminBarcode, QualityOption, Dnst_TonerSave, Dnst_DraftPrint, Smoothing,
      Smoothing_op, Thinning, Thinning_op, EdgeType, EdgeType_op, Pattern, ColorAdjustIccProf,
      ColorSetting_DLMgr, ColorSetting_MngProf, ColAdj_DLMgr, ColAdj_MngProf, PaperOption1,
      PaperOption2, Poster, PerPageSetting, PICover, PICover_InsertPage, MediaTypeDetail,
      MediaWeight, MediaColor, MediaPrePunched, JobOffset, BoxSave, Engine2in1, Chapter,
      BindingShift, ImageShift, ImageShift_SwitchSetup, Staple, HolePunch, CenterStaple,
      CenterErase, Folding, AdhesiveBind, Trim, DivideOutput, OutputTray, OutputOrder, PileMode,
      Tandem, FoldPageFinish, PerfectBinding, TABImageShift, PaperArrangement, PPS_PaperSrc,
      PPS_MediaType, PPS_Staple, PPS_FinishStapling, PPS_HolePunch, PPS_TabPaper,
      PPS_TabPosition, Dlg_MediaType_DevStatus, PPS_InsertPage, PPS_PunchSetting,
      PPS_StapleSetting, PrinterOverlay_DLMgr, HeaderFooter, NumberDlg_Type, NumberDlg_Color,
      Overlay, DateTimePage, HeaderPosition, FooterPosition, AutoTrapping, BlackOverPrint,
      BlackOverPrint_op, GlossyMode, EMFSpool, UserAuthentication, UserAuthentication2,
      AccountTrack, PaperSourceTraySetting, PrintPosition, QMeshWebConnect, QMeshDataAdmin,
      QMeshPrnComplete, FirstSheetAll, HardSecurityMode, UserData, OutputMethodPreserve,
      ExcelJobCtrl, RectOutMode,
      TwoColorGradation,  // key "2ColorGradation"
      ChkBlankRatio, RoundOffColorValue, PrintPreview, EncryptionKey, MediaTypeInfo,
      Paper_L_LargerThan_W, VerifyAuthentic, ConfirmFaxNumber, UseDefaultLoginUserName,
      AuthenticationServerSetting, AuthenticationVerify, AccountTrackSetting, MultiDepartmentMng,
      EmailNotify, TreeDomainName, ExpenseCode, ExpenseCodePassword, InterimAuthenticSetting,
      UseDeviceLinkProfile, AddDevInfoToRec, WakeOnCall_UI, DeviceInfoCache, SingleSignOn,
      ColAdj_Simu_Order;
  // --- one word gives 1 ----------------------------------------------------------------------------
  DWORD ColorProfileSource, BookletPrint, BindingEdge, PrintWithBlack, ImageShiftPrint,
      FCoverPrint, BCoverPrint, OHPPrint;
  // --- "Disable" 0, anything else 1 ----------------------------------------------------------------
  DWORD Separator_HostName, Separator_AccessNum, BookletCentering, UserAuthentication_M,
      ColAdj_Smoothing, PopupUserSettingDlg, SecurePrintModeChoice, FixUserNamePassword,
      DefaultAuthTypeSetting, CustomMediaType, PublicUserAuthentication;
  // --- only "Disable" / only "Enable" changes them ----------------------------------------------------
  DWORD JobRetention, Collate;
  DWORD UseLongLengthPaper, UseLargeCustomPaper, TSRADriverUserPassword;
  // --- keys with their own rules ---------------------------------------------------------------------
  DWORD SeparatePagePrint, SeparatePageByDriver, OHP_Interleave_op;
  DWORD ColorAdjustDlg, ColorAdjustDlgType, ColorAdjustDlgMono;
  DWORD ImageCompression, ColorSettingDlgType, ColorProfileFileNameType, ChapterMaxCnt;
  DWORD PPS_TabPaperSetting, FixSecurePrint, PageNumberType, CopyProtect, Watermark_DrawType;
  DWORD PrinterOverlay_MgrType, PrinterOverlay_FileName, HeaderFooterOnly, NumberOnly;
  DWORD CopyProtect_DlgType, CopyProtectByDriver, DateTimePage_DlgType, HeaderFooter_DlgType;
  DWORD Dlg_MediaType, UseEngineAuth, UseEngineAuthType, ZQPJLVer, PPS_LVEditLines;
  DWORD CustomPaperType, SelectColorUI;
  WORD FixUserNamePasswordTargetAuth;  // bits: 0x1 Engin, 0x2 GeneralSV, 0x8 EngineandGSV, 0x10 EngineandISV
  DWORD Overlay_DlgType, SoftOverlay_DlgType, Overlay_Shared;
  char UseDefaultLoginControlID[32];
  DWORD SaveBlankPaper, Dlg_EasySet, SnmpSetting, WatermarkColor, CopyProtectColor;
  DWORD Printer2OverlayColor, DateTimePageColor, HeaderFooterColor, PPS_TabTextColor;
  DWORD DAPI_PrintSupport, WakeOnCall;
  // Set by the default private DEVMODE build: the "AuthUseEngine" option default (1 without it).
  DWORD AuthUseEngine;

  // --- tab permissions (the "MyTab_" keys of "FeatureSetting"): 0 off, 1 "on", 2 "only" -------------
  BYTE MyTab_Open, MyTab_Open_Client, MyTab_Open_User;
  BYTE MyTab_Edit, MyTab_Edit_Client, MyTab_Edit_User;
  // Second copies of the three open settings.
  BYTE MyTab_OpenCopy, MyTab_Open_ClientCopy, MyTab_Open_UserCopy;
  DWORD MyTab_Management;

  // --- scalar sections -------------------------------------------------------------------------------
  WORD CopiesMax, CopiesMin;  // "Copies"; no section leaves the maximum 0
  RangeU16 UserPaperWidth, UserPaperLength;             // "UserPaper_Width", "_Length"
  RangeU16 LongPaperWidth, LongPaperLength;             // "UserLongLengthPaper_Width", "_Length"
  RangeU16 LargePaperWidth, LargePaperLength;           // "UserLargePaper_Width", "_Length"
  WORD NmeStartNumberMax, NmeStartNumberMin;            // "NME_StartNumber"
  RangeMaxMinDefault TabPaperTextPosRange;
  RangeMaxMin Dnst_Density, ColAdj_Brightness, ColAdj_Contrast, CPE_StartNumber;
  RangeMaxMin ZoomRange;              // "Zoom": 25 to 400 unless the model gives more
  RangeMaxMin RoundOffThresholdRange; // "RoundOffCol_ThresholdVal": 1 to 20 by default
  RangeMaxMin FoldPageFinishRange;    // "FoldPageFinish": 1 to 6 by default
  DeviceDescription DevInfo;
  DWORD PaperSizeFigureMFP;           // "PaperSizeFigure": "FigureType" is "MFP"
  DWORD MachineInfoGroupCount;        // groups in the file plus the zero terminator
  MachineInfoGroup* MachineInfoGroups;
  DWORD CountryCode;
  CustomPaperInfo CustomPaper;

  // --- option lists ----------------------------------------------------------------------------------
  ModelList NmeDensityList;            // "NME_Density"
  ModelList InTrayList;                // "InTray"
  ModelList MediaTypeTrayList;         // "MediaTypeList_Tray"
  ModelList OutputTrayList, MediaWeightList, MediaColorList, ResolutionList;
  ModelList CombinationList, FoldingList, HolePunchList, OutputOrderList;
  ModelList PerPageListPrintTypeList, MediaPrePunchedList, StapleList, PerPageListStapleList;
  ModelList OutputMethodList, JobRetentionList, OvlFormLocationList, ProfLocationList;
  ModelList TabPaperPaperSizeList, CollateList, OHPInterleaveList, PaperArrangementList;
  ModelList SmoothingList, ThinningList, BindingEdgeMfpList, DoubleSidesList;
  ModelList SelectColorList, CustomMediaTypeList, EasySetIconList;
  DWORD TwoColorMode;     // a colour mode keyed "2Color" exists
  DWORD EasySetIconCount;
  LONG EasySetDefaultIcon;

  // --- paper and media records -------------------------------------------------------------------------
  ModelList PaperSizeList;     // PaperRecord
  ModelList OutPaperSizeList;  // OutputPaperRecord
  ModelList MediaTypeList;     // MediaTypeRecord

  // --- tray-key lists, one per paper-source column -------------------------------------------------------
  ModelList FCoverTrayList, BCoverTrayList, SeparatePageTrayList, OHPIntTrayList;
  ModelList PIFrontCoverList, PIBackCoverList, PerPageListPaperSrcList;
};
static_assert(std::is_trivially_copyable_v<ModelInfo> && std::is_standard_layout_v<ModelInfo>);

// Every list the block owns, for the release and for walkers such as the inspector.
struct ModelListField {
  const char* section;
  ModelList ModelInfo::*field;
};
extern const ModelListField kModelListFields[];
extern const size_t kModelListFieldCount;

// The process-wide block of the attached model (null before attach and after detach).
extern ModelInfo* g_ModelInfo;

// Builds the block from the model data in the fixed loader order, first returning the built-in
// tables that an earlier load changed to their built-in contents; null when it cannot be
// allocated (nothing is read then). A null file gives the defaults.
ModelInfo* Mdl_BuildModelInfo(VpdFile* file);
// Releases every list, the machine information and the block (a null block is ignored). The
// built-in tables keep what the load wrote until the next attach restores them.
void Mdl_FreeModelInfo(ModelInfo* model);
// Applies the "ALL_InTray" section to the input-tray table.
void Mdl_ReadAllInTray(VpdFile* file);
