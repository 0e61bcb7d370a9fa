// The steps of the default private DEVMODE build, in their fixed order.
//
// Most steps take an option default (the value of the section's title record read in one of the
// record forms of the model data), a range default, or a default key translated through an option
// list; they are held as tables and run by one interpreter per kind. The steps with rules of
// their own (paper, watermark, resolution, copy guard, binding edge and the derived fields) are
// written out in order between them. Where a step's list is not one of the library's built-in
// lists, its keys and values are given here.
#include "default_devmode_builder.h"

#include "builtin_option_lists.h"
#include "default_value_readers.h"
#include "devmode_template.h"
#include "feature_table.h"
#include "model_info.h"
#include "paper_records.h"
#include "private_devmode.h"
#include "tray_table.h"
#include "vpd_file.h"

#include <array>
#include <cstring>
#include <span>

namespace {

using namespace pdm;

// Record forms of the model data's option sections.
constexpr DWORD kNumbers = 28, kStandard = 148, kTray = 156, kOutputPaper = 324, kMedia = 200;
constexpr DWORD kWatermarkRecordSize = 80;
constexpr DWORD kResolutionRecordSize = 40;

// A destination of any width.
struct Dest {
  uint16_t offset;
  uint8_t width;
};
template <typename T>
constexpr Dest D(PdmScalar<T> field) {
  return {field.offset, static_cast<uint8_t>(sizeof(T))};
}
void Put(BYTE* t, Dest d, LONG value) {
  for (unsigned i = 0; i < d.width; ++i) t[d.offset + i] = static_cast<BYTE>(static_cast<DWORD>(value) >> (8 * i));
}

struct OptionStep {
  const char* section;
  DWORD form;
  Dest dest;
};
struct RangeStep {
  const char* section;
  Dest dest;
};
struct KeyValue {
  const char* key;
  LONG value;
};
// A key default through a list: the built-in list of `list`, or the pairs of `pairs`.
struct KeyStep {
  const char* section;
  const char* list;
  std::span<const KeyValue> pairs;
  Dest dest;
};

void RunOptions(VpdFile* file, BYTE* t, std::span<const OptionStep> steps) {
  for (const OptionStep& s : steps) {
    LONG v;
    if (Dm_ReadOptionDefault(file, s.section, s.form, &v)) Put(t, s.dest, v);
  }
}
void RunRanges(VpdFile* file, BYTE* t, std::span<const RangeStep> steps) {
  for (const RangeStep& s : steps) {
    LONG v;
    if (Dm_ReadRangeDefault(file, s.section, &v)) Put(t, s.dest, v);
  }
}

// The built-in lists of a step table, one per step (null where the step names none), looked up by
// name on first use: the lists keep their addresses for the life of the process, and a look-up by
// name would cost more than the rest of the step.
template <const auto& kSteps>
std::span<BYTE* const> BuiltinListsOf() {
  static const auto lists = [] {
    std::array<BYTE*, std::size(kSteps)> found{};
    for (size_t i = 0; i < found.size(); ++i) found[i] = kSteps[i].list ? Opt_BuiltinList(kSteps[i].list) : nullptr;
    return found;
  }();
  return lists;
}

// The step's value: its default item in `list` (the step's built-in list) when the step names a
// list, else the value paired with its default key.
bool KeyDefault(VpdFile* file, const KeyStep& s, BYTE* list, LONG* value) {
  if (s.list) {
    BYTE* item = Dm_FindDefaultItem(file, s.section, OptionList{list, 0, 0});
    if (item) *value = Opt_ItemValue(item);
    return item != nullptr;
  }
  char key[kDefaultKeyCapacity];
  if (!Dm_ReadDefaultKey(file, s.section, key)) return false;
  for (const KeyValue& kv : s.pairs)
    if (Vpd_TextEqualNoCase(kv.key, key)) {
      *value = kv.value;
      return true;
    }
  return false;
}
template <const auto& kSteps>
void RunKeys(VpdFile* file, BYTE* t) {
  const std::span<BYTE* const> lists = BuiltinListsOf<kSteps>();
  for (size_t i = 0; i < std::size(kSteps); ++i) {
    LONG v;
    if (KeyDefault(file, kSteps[i], lists[i], &v)) Put(t, kSteps[i].dest, v);
  }
}
// The default key compared with one word: 1 when it is `on`, 0 for any other key, nothing
// without a key.
void KeyIs(VpdFile* file, BYTE* t, const char* section, const char* on, Dest dest) {
  char key[kDefaultKeyCapacity];
  if (Dm_ReadDefaultKey(file, section, key)) Put(t, dest, Vpd_TextEqualNoCase(key, on) ? 1 : 0);
}

// conv(v) of the custom-size inch fields: hundredths of an inch, or thousandths on models with
// the figure-type flag; v is a signed 16-bit number.
LONG InchUnits(WORD v, bool thousandths) {
  LONG s = static_cast<SHORT>(v);
  return thousandths ? (s * 1000 + 127) / 254 : (s * 100 + 127) / 254;
}
WORD ThousandthInch(WORD v) { return static_cast<WORD>((static_cast<SHORT>(v) * 1000 + 127) / 254); }

// --- Step tables ------------------------------------------------------------------------------

constexpr OptionStep kMediaSteps[] = {
    {"MediaWeight", kStandard, D(Pdm_TrayField(0, tray::kMediaWeight))},
    {"MediaColor", kStandard, D(Pdm_TrayField(0, tray::kMediaColor))},
    {"MediaPrePunched", kStandard, D(Pdm_TrayField(0, tray::kPrePunched))},
    {"InTray", kTray, D(kInTray)},
};
constexpr OptionStep kPaperOptionSteps[] = {
    {"PaperOption1", kNumbers, D(kPaperOption1)},
    {"PaperOption2", kNumbers, D(kPaperOption2)},
};
constexpr OptionStep kFinishingSteps[] = {
    {"Staple", kStandard, D(kStaple)},       {"HolePunch", kStandard, D(kHolePunch)},
    {"Folding", kStandard, D(kFolding)},     {"Combination", kStandard, D(kCombination)},
    {"OutputTray", kStandard, D(kOutputTray)}, {"OutputOrder", kStandard, D(kOutputOrder)},
};
constexpr RangeStep kDivideSteps[] = {
    {"DivideFinish", D(kDivideFinish)},
    {"FoldPageFinish", D(kFoldPageFinish)},
};
constexpr RangeStep kInsertPageSteps[] = {
    {"PIFInsertPage", D(kPiFrontInsertPage)},
    {"PIBInsertPage", D(kPiBackInsertPage)},
};
struct TrayColumnStep {
  const char* column;
  PdmScalar<WORD> dest;
};
constexpr TrayColumnStep kCoverTraySteps[] = {
    {"FCoverTray", kFrontCoverTray},     {"BCoverTray", kBackCoverTray},
    {"PIFrontCover", kPiFrontCoverTray}, {"PIBackCover", kPiBackCoverTray},
    {"OHPIntTray", kOhpInterleaveTray},
};
constexpr RangeStep kStampRangeSteps[] = {
    {"NME_StartNumber", D(kNumberingStart)},
    {"CPE_CP_Density", D(kCopyGuardDensity)},
    {"CPE_SS_Density", D(kStampDensity)},
};
constexpr KeyValue kEdgeTypeOpKeys[] = {{"EdgeB", 0}, {"EdgeC", 1}, {"EdgeD", 2}};
// A step whose value is the default item of the built-in list named like its section.
constexpr KeyStep B(const char* section, Dest dest) { return {section, section, {}, dest}; }
constexpr KeyStep kColorKeySteps1[] = {B("ColorSetting", D(kColorSetting))};
constexpr KeyStep kTextImageSteps[] = {
    B("Text_RGBColorMatch", D(kTextRgbColorMatch)), B("Text_Halftone", D(kTextHalftone)),
    B("Text_RGBGray", D(kTextRgbGray)),             B("Img_RGBColorMatch", D(kImgRgbColorMatch)),
    B("Img_Halftone", D(kImgHalftone)),             B("Img_RGBGray", D(kImgRgbGray)),
};
constexpr KeyStep kGraphicsSteps[] = {
    B("Graph_RGBColorMatch", D(kGraphRgbColorMatch)),
    B("Graph_Halftone", D(kGraphHalftone)),
    B("Graph_RGBGray", D(kGraphRgbGray)),
};
constexpr KeyStep kRgbProfSteps[] = {B("RGBProf", D(kRgbProfile))};
// The object profiles also take the first 40 units of their item's display text as the name of
// their profile slot.
struct ProfileStep {
  const char* section;
  const char* list;
  PdmScalar<WORD> dest;
  uint16_t slot;
};
constexpr ProfileStep kRgbProfileSteps[] = {
    {"Text_RGBProf", "Text_RGBProf", kTextRgbProfile, kTextRgbProfileSlot},
    {"Img_RGBProf", "Img_RGBProf", kImgRgbProfile, kImgRgbProfileSlot},
    {"Graph_RGBProf", "Graph_RGBProf", kGraphRgbProfile, kGraphRgbProfileSlot},
};
constexpr KeyStep kDestinationSteps[] = {
    B("Text_Destination", D(kTextDestination)),
    B("Img_Destination", D(kImgDestination)),
    B("Graph_Destination", D(kGraphDestination)),
};
// The simulation profile, and its section and list on models that order simulation with the
// colour adjustments.
constexpr KeyStep kSimulationSteps[] = {B("SimulationProf", D(kSimulationProfile))};
constexpr KeyStep kCombinedSimulationSteps[] = {B("ColAdj_SimulationProf", D(kSimulationProfile))};
constexpr KeyStep kProfileKeySteps[] = {B("DestinationProf", D(kDestinationProfile))};
constexpr KeyStep kCmykGraySteps[] = {B("Simu_CMYKGray", D(kSimuCmykGray))};
constexpr KeyStep kEdgeTypeOpSteps[] = {{"EdgeType_op", nullptr, kEdgeTypeOpKeys, D(kEdgeTypeOp)}};

// Copy guard of driver-printed models.
constexpr KeyValue kCpdeString[] = {
    {"CPDE_String1", 1}, {"CPDE_String2", 2}, {"CPDE_String3", 3}, {"CPDE_String4", 4},
    {"CPDE_String5", 5}, {"CPDE_String6", 6}, {"CPDE_String7", 7}, {"CPDE_String8", 8},
    {"CPDE_Custom", 100},
};
constexpr KeyValue kCpdePattern[] = {
    {"CPDE_Pattern1", 1}, {"CPDE_Pattern2", 2}, {"CPDE_Pattern3", 3}, {"CPDE_Pattern4", 4},
    {"CPDE_Pattern5", 5}, {"CPDE_Pattern6", 6}, {"CPDE_Pattern7", 7}, {"CPDE_Pattern8", 8},
};
// Copy guard strings of device-printed models of dialog type 3: a fixed string (extra word 0)
// or a string registered in the device (extra word 1).
struct GuardString {
  const char* key;
  BYTE value;
  bool deviceRegistered;
};
constexpr GuardString kCpeStringType3[] = {
    {"CPE_InvalidCopy", 1, false},     {"CPE_COPY", 2, false},          {"CPE_Invalid", 3, false},
    {"CPE_InternalUse", 4, false},     {"CPE_Confidential", 5, false},  {"CPE_DRAFT", 6, false},
    {"CPE_TopSecret", 7, false},       {"CPE_IllegalCopy", 8, false},
    {"CPE_MachineSetting1", 1, true},  {"CPE_MachineSetting2", 2, true}, {"CPE_MachineSetting3", 3, true},
    {"CPE_MachineSetting4", 4, true},  {"CPE_MachineSetting5", 5, true}, {"CPE_MachineSetting6", 6, true},
    {"CPE_MachineSetting7", 7, true},  {"CPE_MachineSetting8", 8, true},
};
constexpr KeyValue kCpeCpPattern[] = {
    {"CPE_CP_Pattern1", 1}, {"CPE_CP_Pattern2", 2}, {"CPE_CP_Pattern3", 3}, {"CPE_CP_Pattern4", 4},
    {"CPE_CP_Pattern5", 5}, {"CPE_CP_Pattern6", 6}, {"CPE_CP_Pattern7", 7}, {"CPE_CP_Pattern8", 8},
};
constexpr KeyValue kCseCpPattern[] = {
    {"CSE_CP_Pattern1", 1}, {"CSE_CP_Pattern2", 2}, {"CSE_CP_Pattern3", 3}, {"CSE_CP_Pattern4", 4},
    {"CSE_CP_Pattern5", 5}, {"CSE_CP_Pattern6", 6}, {"CSE_CP_Pattern7", 7}, {"CSE_CP_Pattern8", 8},
};
constexpr KeyValue kHeaderPositionKeys[] = {{"HFE_HeaderLeft", 1}, {"HFE_HeaderCenter", 2}, {"HFE_HeaderRight", 3}};
constexpr KeyValue kFooterPositionKeys[] = {{"HFE_FooterLeft", 1}, {"HFE_FooterCenter", 2}, {"HFE_FooterRight", 3}};
constexpr KeyValue kCopyProtectOpKeys[] = {
    {"CP_CopyGuard", 1}, {"CP_PasswordCopy", 2}, {"CP_CopyProtect", 3}, {"CP_RepeatableStamp", 4},
};
constexpr KeyStep kDriverGuardSteps[] = {
    {"CPDE_String", nullptr, kCpdeString, D(kCopyGuardFixedString)},
    {"CPDE_Pattern", nullptr, kCpdePattern, D(kCopyGuardPattern)},
};
// Both patterns write the same byte: the stamp pattern, when the model data names one, wins.
constexpr KeyStep kDeviceGuardSteps[] = {
    {"CPE_CP_Pattern", nullptr, kCpeCpPattern, D(kCopyGuardPattern)},
    {"HFE_HeaderPosition", nullptr, kHeaderPositionKeys, D(kHeaderPosition)},
    {"HFE_FooterPosition", nullptr, kFooterPositionKeys, D(kFooterPosition)},
    {"CopyProtect_op", nullptr, kCopyProtectOpKeys, D(kCopyProtectOp)},
    {"CSE_CP_Pattern", nullptr, kCseCpPattern, D(kCopyGuardPattern)},
};

constexpr RangeStep kDensitySteps[] = {
    {"Dnst_Density", D(kDensity)},
    {"ColAdj_Brightness", D(kBrightness)},
    {"ColAdj_Contrast", D(kContrast)},
};
constexpr OptionStep kEdgeSteps[] = {
    {"Img_Edge", kNumbers, D(kImgEdge)},     {"Text_Edge", kNumbers, D(kTextEdge)},
    {"Graph_Edge", kNumbers, D(kGraphEdge)}, {"EdgeType", kNumbers, D(kEdgeType)},
};
constexpr KeyValue kPrintWithBlackKeys[] = {{"PrnBk_Text", 2}, {"PrnBk_TextAndGraphics", 0}, {"PrnBk_All", 1}};
constexpr KeyStep kPrintWithBlackSteps[] = {{"PrintWithBlack_op", nullptr, kPrintWithBlackKeys, D(kPrintWithBlack)}};
constexpr OptionStep kTrappingSteps[] = {
    {"AutoTrapping", kNumbers, D(kAutoTrapping)},
    {"BlackOverPrint", kNumbers, D(kBlackOverPrint)},
};
constexpr KeyValue kBlackOverPrintOpKeys[] = {{"BlackOverPrintText", 0}, {"BlackOverPrintTextAndGraphics", 1}};
constexpr KeyStep kBlackOverPrintSteps[] = {{"BlackOverPrint_op", nullptr, kBlackOverPrintOpKeys, D(kBlackOverPrintOp)}};
constexpr KeyValue kPureBlackKeys[] = {{"OT_Auto", 0}, {"OT_PureBlack_OFF", 1}, {"OT_PureBlack_ON", 2}};

constexpr OptionStep kJobSteps[] = {
    {"RectOutMode", kNumbers, D(kRectOutMode)},
    {"2ColorGradation", kNumbers, D(kTwoColorGradation)},
};
constexpr KeyValue kBlankRatioOp[] = {{"ChkBlankRatio_75", 75}, {"ChkBlankRatio_50", 50}};
constexpr KeyValue kPortraitEdge[] = {
    {"LongEdgeLeft", 0}, {"LongEdgeRight", 1}, {"ShortEdgeTop", 6}, {"ShortEdgeBottom", 7},
};
constexpr KeyValue kLandscapeEdge[] = {
    {"LongEdgeTop", 2}, {"LongEdgeBottom", 3}, {"ShortEdgeLeft", 4}, {"ShortEdgeRight", 5},
};
constexpr KeyValue kMfpEdge[] = {{"AutoBinding", 14}, {"LeftBinding", 15}, {"RightBinding", 16}, {"TopBinding", 17}};
constexpr KeyStep kBlankRatioSteps[] = {{"ChkBlankRatio_op", nullptr, kBlankRatioOp, D(kCheckBlankRatioOp)}};
constexpr KeyStep kPortraitEdgeStep{"BindingEdge_PRN_Portrait", nullptr, kPortraitEdge, {}};
constexpr KeyStep kLandscapeEdgeStep{"BindingEdge_PRN_Landscape", nullptr, kLandscapeEdge, {}};
constexpr KeyStep kMfpEdgeSteps[] = {{"BindingEdge_MFP", nullptr, kMfpEdge, D(kBindingEdge)}};
constexpr KeyStep kPureBlackStep{"ColAdj_PureBlack", nullptr, kPureBlackKeys, {}};

// --- Steps with rules of their own -----------------------------------------------------------

// Steps 1 and 2: the document paper and the output paper.
void BuildPaper(VpdFile* file, BYTE* t) {
  LONG value = 0;
  BYTE record[kPaperFileRecordSize] = {};
  if (Mdl_ReadPaperRecord(file, nullptr, &value, record)) {
    auto word = [&](size_t at) {
      DWORD w;
      std::memcpy(&w, record + at, 4);
      return static_cast<WORD>(w);
    };
    Pdm_Set(t, kPaperCode, static_cast<WORD>(value));
    Pdm_Set(t, kPaperWidth, word(24));
    Pdm_Set(t, kPaperLength, word(28));
    for (size_t i = 0; i < 4; ++i) Pdm_Set(t, kPaperBlockC[i], word(136 + 4 * i));
  }
  VpdSectionHeader header;
  if (Vpd_OpenSectionHeader(file, "OutPaperSize", &header) && header.titleOffset != 0) {
    BYTE out[kOutputPaper] = {};
    if (Vpd_ReadRecord324(file, header.titleOffset, out)) {
      auto u16 = [&](size_t at) { return static_cast<WORD>(out[at] | out[at + 1] << 8); };
      WORD size = u16(16);
      Pdm_Set(t, kOutPaperSize, size);
      bool same = size == kOutPaperSameAsDocument;
      Pdm_Set(t, kOutPaperWidth, same ? Pdm_Get(t, kPaperWidth) : u16(24));
      Pdm_Set(t, kOutPaperLength, same ? Pdm_Get(t, kPaperLength) : u16(28));
    }
  }
}

// Step 11: the custom paper sizes follow the default paper.
void BuildCustomSize(const ModelInfo* model, BYTE* t) {
  bool thousandths = model && model->PaperSizeFigureMFP;
  WORD w = Pdm_Get(t, kPaperWidth), l = Pdm_Get(t, kPaperLength);
  Pdm_Set(t, kCustomWidth, w);
  Pdm_Set(t, kOutCustomWidth, w);
  Pdm_Set(t, kCustomLength, l);
  Pdm_Set(t, kOutCustomLength, l);
  Pdm_Set(t, kCustomWidthInch, InchUnits(w, thousandths));
  Pdm_Set(t, kOutCustomWidthInch, InchUnits(w, thousandths));
  Pdm_Set(t, kCustomLengthInch, InchUnits(l, thousandths));
  Pdm_Set(t, kOutCustomLengthInch, InchUnits(l, thousandths));
}

// Step 16 and 18: shifts with their converted forms.
void BuildShifts(VpdFile* file, BYTE* t) {
  struct Shift {
    const char* section;
    PdmScalar<WORD> value, converted;
    WORD scale;
  };
  static constexpr Shift kBindShifts[] = {
      {"BindShift_Front", kBindShiftFront, kBindShiftFrontInch, 1},
      {"BindShift_Back", kBindShiftBack, kBindShiftBackInch, 1},
  };
  static constexpr Shift kImageShifts[] = {
      {"ImgShiftMFP_FrontH", kImageShiftFrontH, kImageShiftFrontHInch, 10},
      {"ImgShiftMFP_FrontV", kImageShiftFrontV, kImageShiftFrontVInch, 10},
      {"ImgShiftMFP_BackH", kImageShiftBackH, kImageShiftBackHInch, 10},
      {"ImgShiftMFP_BackV", kImageShiftBackV, kImageShiftBackVInch, 10},
  };
  auto run = [&](std::span<const Shift> shifts) {
    for (const Shift& s : shifts) {
      LONG v;
      if (!Dm_ReadRangeDefault(file, s.section, &v)) continue;
      WORD scaled = static_cast<WORD>(v * s.scale);
      Pdm_Set(t, s.value, scaled);
      Pdm_Set(t, s.converted, ThousandthInch(scaled));
    }
  };
  run(kBindShifts);
  LONG v;
  if (Dm_ReadOptionDefault(file, "DoubleSides", kStandard, &v)) Pdm_Set(t, kDoubleSides, static_cast<BYTE>(v));
  run(kImageShifts);
}

// Visits, in index-table order, every record of `section` (read as `size` bytes) whose key (the
// text at the record's u32 at 0) equals the section's default key; `visit` returns false to stop.
template <typename Visit>
void ForEachDefaultRecord(VpdFile* file, const char* section, BYTE* record, DWORD size, Visit visit) {
  char title[kDefaultKeyCapacity];
  VpdSectionHeader header;
  if (!Vpd_OpenSectionHeader(file, section, &header) || !Dm_ReadTitleKey(file, header, title) || !header.indexOffset)
    return;
  DWORD count = Vpd_BoundCount(file, header.indexOffset, 4, header.count);
  for (DWORD i = 0; i < count; ++i) {
    DWORD at = 0;
    std::memset(record, 0, size);
    if (!Vpd_ReadDword(file, header.indexOffset + 4 * i, &at) || !at || !Vpd_ReadRecord(file, at, record, size)) continue;
    DWORD keyAt;
    std::memcpy(&keyAt, record, 4);
    char key[kDefaultKeyCapacity] = {};
    if (!Vpd_ReadText(file, keyAt, key, sizeof key) || !Vpd_TextEqualNoCase(key, title)) continue;
    if (!visit(i, key)) return;
  }
}

DWORD U32At(const BYTE* r, size_t o) {
  DWORD w;
  std::memcpy(&w, r + o, 4);
  return w;
}

bool IsMonochromeWatermark(const ModelInfo* model) {
  return model && (model->DevInfo.ColorDevice == 0 || model->WatermarkColor == 2);
}

// Steps 24 and 25: the watermark record whose key is the section's default, and its colour on
// monochrome output. The record's texts are cut to their fields.
void BuildWatermark(VpdFile* file, const ModelInfo* model, BYTE* t) {
  BYTE r[kWatermarkRecordSize];
  ForEachDefaultRecord(file, "Watermark", r, sizeof r, [&](DWORD i, const char* key) {
    Pdm_Set(t, kWatermarkIndex, static_cast<WORD>(i));
    if (Vpd_TextEqualNoCase(key, "WM_None")) return true;
    const PdmWideText texts[3] = {kWatermarkText1, kWatermarkText2, kWatermarkText3};
    const size_t textAt[3] = {20, 32, 44};
    for (int n = 0; n < 3; ++n) {
      char16_t text[kVpdMaxText] = {};
      Vpd_ReadWideText(file, U32At(r, textAt[n]), text, kVpdMaxText);
      Pdm_SetWideText(t, texts[n], text);
    }
    Pdm_Set(t, kWatermarkWord48, static_cast<WORD>(U32At(r, 48)));
    Pdm_Set(t, kWatermarkWord52, static_cast<WORD>(U32At(r, 52)));
    Pdm_Set(t, kWatermarkColor, IsMonochromeWatermark(model) ? 0x808080u : U32At(r, 56));
    Pdm_Set(t, kWatermarkWord60, static_cast<WORD>(U32At(r, 60)));
    Pdm_Set(t, kWatermarkWord64, U32At(r, 64));
    Pdm_Set(t, kWatermarkWord68, U32At(r, 68));
    Pdm_Set(t, kWatermarkWord72, static_cast<WORD>(U32At(r, 72)));
    return true;
  });
  if (!IsMonochromeWatermark(model)) return;
  LONG d;
  if (Dm_ReadRangeDefault(file, "WM_TextDensity", &d)) {
    d = d < 0 ? 0 : d > 255 ? 255 : d;
    DWORD g = static_cast<DWORD>(255 - d);
    Pdm_Set(t, kWatermarkColor, g + 256 * g + 65536 * g);
  } else {
    Pdm_Set(t, kWatermarkColor, 0x808080u);
  }
}

// Step 33: the resolution record whose key is the section's default.
void BuildResolution(VpdFile* file, BYTE* t) {
  BYTE r[kResolutionRecordSize];
  ForEachDefaultRecord(file, "Resolution", r, sizeof r, [&](DWORD i, const char*) {
    Pdm_Set(t, kResolutionIndex, static_cast<BYTE>(i));
    Pdm_Set(t, kResolutionX, static_cast<WORD>(U32At(r, 20)));
    Pdm_Set(t, kResolutionY, static_cast<WORD>(U32At(r, 24)));
    Pdm_Set(t, kResolutionThird, static_cast<WORD>(U32At(r, 28)));
    Pdm_Set(t, kBitsPerPixel, static_cast<WORD>(U32At(r, 32) == 1 ? 1 : 24));
    return false;  // the first matching record
  });
}

// Steps 34 to 44: profiles, locations, simulation and the model's own lists.
void BuildProfiles(VpdFile* file, const ModelInfo* model, BYTE* t) {
  RunKeys<kRgbProfSteps>(file, t);
  const std::span<BYTE* const> profileLists = BuiltinListsOf<kRgbProfileSteps>();
  for (size_t i = 0; i < std::size(kRgbProfileSteps); ++i) {
    const ProfileStep& s = kRgbProfileSteps[i];
    WORD w;
    char16_t text[kDefaultTextUnits];
    if (!Dm_DefaultOptionWord(file, s.section, OptionList{profileLists[i], 0, 0}, &w, text)) continue;
    Pdm_Set(t, s.dest, w);
    Pdm_SetWidePrefix(t, Pdm_ProfileName(s.slot), text, kDefaultTextUnits);
  }
  OptionList locations = model ? Mdl_ListView(model->ProfLocationList) : OptionList{};
  Dm_DefaultLocation(file, "Prof_Location", locations, t);
  RunKeys<kDestinationSteps>(file, t);
  if (model && model->ColAdj_Simu_Order == 1)
    RunKeys<kCombinedSimulationSteps>(file, t);
  else
    RunKeys<kSimulationSteps>(file, t);
  RunKeys<kProfileKeySteps>(file, t);
  if (BYTE* item = Dm_FindDefaultItem(file, "Prof_Location", locations))
    Pdm_Set(t, kProfileLocation, static_cast<DWORD>(Opt_ItemValue(item)));
  KeyIs(file, t, "MatchPaperColor", "MatchPaperColorON", D(kMatchPaperColor));
  RunKeys<kCmykGraySteps>(file, t);
  if (model) {
    Dm_DefaultOptionByte(file, "NME_Density", Mdl_ListView(model->NmeDensityList), t + kNumberingDensity.offset);
    Dm_DefaultOptionByte(file, "Smoothing_op", Mdl_ListView(model->SmoothingList), t + kSmoothing.offset);
    Dm_DefaultOptionByte(file, "Thinning_op", Mdl_ListView(model->ThinningList), t + kThinning.offset);
  }
  RunKeys<kEdgeTypeOpSteps>(file, t);
}

// Step 45: copy guard, stamps, header and footer.
void BuildCopyGuard(VpdFile* file, const ModelInfo* model, BYTE* t) {
  constexpr DWORD kCopyProtectByDriver = 256;
  if (model && model->CopyProtect == kCopyProtectByDriver) {
    RunKeys<kDriverGuardSteps>(file, t);
    return;
  }
  char key[kDefaultKeyCapacity];
  if (model && model->CopyProtect_DlgType == 3 && Dm_ReadDefaultKey(file, "CPE_StringTYPE3_op", key)) {
    for (const GuardString& g : kCpeStringType3) {
      if (!Vpd_TextEqualNoCase(g.key, key)) continue;
      Pdm_Set(t, kCopyGuardStringKind, static_cast<BYTE>(g.deviceRegistered ? 1 : 0));
      Pdm_Set(t, g.deviceRegistered ? kCopyGuardDeviceString : kCopyGuardFixedString, g.value);
      break;
    }
  }
  RunKeys<kDeviceGuardSteps>(file, t);
}

// Step 60: the binding edge.
void BuildBindingEdge(VpdFile* file, const ModelInfo* model, BYTE* t) {
  LONG v;
  if (model && model->BindingEdge != 0) {
    LONG p = 0, q = 2;
    if (KeyDefault(file, kPortraitEdgeStep, nullptr, &v)) p = v;
    if (KeyDefault(file, kLandscapeEdgeStep, nullptr, &v)) q = v;
    Pdm_Set(t, kBindingEdge, static_cast<BYTE>(Pdm_Get(t, kOrientation) == 1 ? p : q));
    return;
  }
  BYTE edge = Pdm_Get(t, kBindingEdge);
  if (edge < 14 || edge > 17) Pdm_Set(t, kBindingEdge, 14);
  RunKeys<kMfpEdgeSteps>(file, t);
}

}  // namespace

void Dm_BuildDefaultsInto(VpdFile* file, ModelInfo* model, BYTE* t) {
  LONG v;
  // Paper, media, input and copies (steps 1 to 12).
  BuildPaper(file, t);
  if (Dm_ReadOptionDefault(file, "MediaType2", kMedia, &v)) {
    Pdm_Set(t, kMediaType, static_cast<WORD>(v));
    Pdm_Set(t, Pdm_TrayField(0, tray::kMediaType), static_cast<WORD>(v));
  }
  RunOptions(file, t, kMediaSteps);
  if (Dm_ReadRangeDefault(file, "Copies", &v)) Pdm_Set(t, kCopies, static_cast<WORD>(v));
  if (Dm_ReadOptionDefault(file, "Collate", kTray, &v)) Pdm_Set(t, kCollate, static_cast<BYTE>(v));
  if (Dm_ReadRangeDefault(file, "Zoom", &v)) Pdm_Set(t, kZoomRatio, static_cast<WORD>(v));
  BuildCustomSize(model, t);
  RunOptions(file, t, kPaperOptionSteps);

  // Finishing and layout (steps 13 to 23).
  RunOptions(file, t, kFinishingSteps);
  BuildShifts(file, t);
  RunRanges(file, t, kDivideSteps);
  if (Dm_ReadOptionDefault(file, "OHP_Interleave", kStandard, &v)) Pdm_Set(t, kOhpInterleave, static_cast<BYTE>(v));
  for (const TrayColumnStep& s : kCoverTraySteps)
    if (Tray_DefaultBinForColumn(file, s.column, &v)) Pdm_Set(t, s.dest, static_cast<WORD>(v));
  RunRanges(file, t, kInsertPageSteps);
  Dm_DefaultLocation(file, "OvlForm_Location", model ? Mdl_ListView(model->OvlFormLocationList) : OptionList{}, t);

  // Watermark, stamps and numbering (steps 24 to 27).
  BuildWatermark(file, model, t);
  RunRanges(file, t, kStampRangeSteps);
  Pdm_Set(t, kDateTimePageType, static_cast<WORD>(model && model->DateTimePage_DlgType == 1 ? 1 : 0));

  // Colour (steps 28 to 44).
  if (Dm_ReadOptionDefault(file, "SelectColor", kStandard, &v)) Pdm_Set(t, kSelectColor, static_cast<BYTE>(v));
  if (Dm_ReadOptionDefault(file, "SelectColor2", kNumbers, &v)) Pdm_Set(t, kSelectColor, static_cast<BYTE>(v));
  RunKeys<kColorKeySteps1>(file, t);
  RunKeys<kTextImageSteps>(file, t);
  KeyIs(file, t, "Graphics", "Graph_MatchImage", D(kGraphics));
  RunKeys<kGraphicsSteps>(file, t);
  BuildResolution(file, t);
  BuildProfiles(file, model, t);

  // Copy guard, stamps, header and footer (step 45).
  BuildCopyGuard(file, model, t);

  // Density, edges, black handling, fonts (steps 46 to 52).
  RunRanges(file, t, kDensitySteps);
  RunOptions(file, t, kEdgeSteps);
  RunKeys<kPrintWithBlackSteps>(file, t);
  RunOptions(file, t, kTrappingSteps);
  RunKeys<kBlackOverPrintSteps>(file, t);
  if (KeyDefault(file, kPureBlackStep, nullptr, &v))
    for (PdmScalar<BYTE> f : kPureBlack) Pdm_Set(t, f, static_cast<BYTE>(v));
  Dm_WriteFontSubstitutionTable(t, true);

  // Job control, users and binding (steps 53 to 66).
  if (model) {
    model->ExcelJobCtrl = 1;
    if (Dm_ReadOptionDefault(file, "ExcelJobCtrl", kNumbers, &v)) model->ExcelJobCtrl = static_cast<DWORD>(v);
  }
  RunOptions(file, t, kJobSteps);
  if (model) {
    model->AuthUseEngine = 1;
    if (Dm_ReadOptionDefault(file, "AuthUseEngine", kNumbers, &v)) model->AuthUseEngine = static_cast<DWORD>(v);
  }
  if (Dm_ReadOptionDefault(file, "ChkBlankRatio", kNumbers, &v)) Pdm_Set(t, kCheckBlankRatio, static_cast<BYTE>(v));
  RunKeys<kBlankRatioSteps>(file, t);
  if (model && model->DefaultAuthTypeSetting != 0) {
    if (Dm_ReadOptionDefault(file, "PublicUser", kNumbers, &v)) Pdm_Set(t, kUserType, static_cast<BYTE>(v));
    if (Dm_ReadOptionDefault(file, "InterimPublicUser", kNumbers, &v))
      Pdm_Set(t, kMiddleServerUserType, static_cast<BYTE>(v));
  }
  if (model && model->PrintPreview != 0 && Dm_ReadOptionDefault(file, "PrintPreview", kNumbers, &v))
    Pdm_Set(t, kPrintPreview, static_cast<BYTE>(v));
  BuildBindingEdge(file, model, t);
  Pdm_Set(t, kBindShiftSame, static_cast<BYTE>(Pdm_Get(t, kBindShiftFront) == Pdm_Get(t, kBindShiftBack) ? 1 : 0));
  Pdm_Set(t, kCustomWidthCopy, Pdm_Get(t, kCustomWidth));
  Pdm_Set(t, kCustomLengthCopy, Pdm_Get(t, kCustomLength));
  if (model) Tray_FillDevmodeTraySlots(*model, t);
  Opt_SelectCoverLists(model, t);
  Dm_DefaultPaperArrangement(file, model, t);
  if (model && model->CarbonCopy != 0 && Dm_ReadOptionDefault(file, "CC_CopyOrder", kNumbers, &v))
    Pdm_Set(t, kCarbonCopyOrder, static_cast<WORD>(v));
}

void Dm_BuildDefaultDevmode(VpdFile* file, ModelInfo* model) {
  DevmodeTemplateAccess access;
  Dm_BuildDefaultsInto(file, model, access.bytes());
}
