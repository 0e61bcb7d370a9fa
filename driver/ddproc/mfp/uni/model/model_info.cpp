// ModelInfo: the builder that runs every section loader in its fixed order, the "ALL_InTray"
// reader and the release of everything the block owns.
#include "model_info.h"

#include "feature_setting.h"
#include "feature_table.h"
#include "model_option_lists.h"
#include "paper_records.h"
#include "scalar_sections.h"
#include "tray_table.h"
#include "vpd_file.h"

#include <win/memory.h>

#include <cstring>
#include <iterator>

// Builds the capability block by running the loaders of kBuildOrder one after another over a
// zeroed ModelInfo, and releases it again. Loaders share no state but the file, the block and the
// built-in tables, which are restored before each build because some loaders write into them.
// Mdl_BuildModelInfo does not set g_ModelInfo: the caller stores the result there, and clears it
// after Mdl_FreeModelInfo. The release goes through kModelListFields, so that table has to stay in
// step with the lists of the block.
ModelInfo* g_ModelInfo = nullptr;

// Pairs a section name with the member that holds its list. Mdl_FreeModelInfo frees exactly the
// lists named here, so a new ModelList member needs one row: without it the list is not released,
// and with two it is handed to Mdl_FreeList twice.
const ModelListField kModelListFields[] = {
    {"PaperSize", &ModelInfo::PaperSizeList},
    {"OutPaperSize", &ModelInfo::OutPaperSizeList},
    {"MediaType2", &ModelInfo::MediaTypeList},
    {"InTray", &ModelInfo::InTrayList},
    {"MediaTypeList_Tray", &ModelInfo::MediaTypeTrayList},
    {"OutputTray", &ModelInfo::OutputTrayList},
    {"MediaWeight", &ModelInfo::MediaWeightList},
    {"MediaColor", &ModelInfo::MediaColorList},
    {"Combination", &ModelInfo::CombinationList},
    {"Folding", &ModelInfo::FoldingList},
    {"HolePunch", &ModelInfo::HolePunchList},
    {"OutputOrder", &ModelInfo::OutputOrderList},
    {"PerPageListPrintType", &ModelInfo::PerPageListPrintTypeList},
    {"MediaPrePunched", &ModelInfo::MediaPrePunchedList},
    {"Staple", &ModelInfo::StapleList},
    {"PerPageListStaple", &ModelInfo::PerPageListStapleList},
    {"Resolution", &ModelInfo::ResolutionList},
    {"OutputMethod", &ModelInfo::OutputMethodList},
    {"Prof_Location", &ModelInfo::ProfLocationList},
    {"OvlForm_Location", &ModelInfo::OvlFormLocationList},
    {"FCoverTray", &ModelInfo::FCoverTrayList},
    {"BCoverTray", &ModelInfo::BCoverTrayList},
    {"SeparatePageTray", &ModelInfo::SeparatePageTrayList},
    {"OHPIntTray", &ModelInfo::OHPIntTrayList},
    {"PIFrontCover", &ModelInfo::PIFrontCoverList},
    {"PIBackCover", &ModelInfo::PIBackCoverList},
    {"PerPageListPaperSrc", &ModelInfo::PerPageListPaperSrcList},
    {"JobRetention", &ModelInfo::JobRetentionList},
    {"TabPaperPaperSize", &ModelInfo::TabPaperPaperSizeList},
    {"Collate", &ModelInfo::CollateList},
    {"OHP_Interleave", &ModelInfo::OHPInterleaveList},
    {"PaperArrangement", &ModelInfo::PaperArrangementList},
    {"Smoothing_op", &ModelInfo::SmoothingList},
    {"Thinning_op", &ModelInfo::ThinningList},
    {"BindingEdge_MFP", &ModelInfo::BindingEdgeMfpList},
    {"NME_Density", &ModelInfo::NmeDensityList},
    {"DoubleSides", &ModelInfo::DoubleSidesList},
    {"SelectColor", &ModelInfo::SelectColorList},
    {"CustomMediaType", &ModelInfo::CustomMediaTypeList},
    {"EasySet_Icon_CB", &ModelInfo::EasySetIconList},
};
// Exported because other files see the table as an array of unknown size and cannot count its
// rows.
const size_t kModelListFieldCount = std::size(kModelListFields);

namespace {

// A step of the builder: one loader with the file and the block.
using Loader = void (*)(VpdFile*, ModelInfo&);

// Makes a plain function with the Loader signature for each section name, so that List<kInTray>
// can stand in kBuildOrder beside the hand-written loaders. A string literal cannot be a template
// argument, hence the named arrays below.
template <const char* Section>
void List(VpdFile* f, ModelInfo& m) {
  Mdl_LoadOptionList(f, m, Section);
}

// SECTION(InTray) defines kInTray as the text "InTray". The identifier is the section name itself,
// so its spelling has to match the model data.
#define SECTION(name) constexpr char k##name[] = #name
SECTION(NME_Density); SECTION(InTray); SECTION(OutputTray); SECTION(MediaWeight);
SECTION(MediaColor); SECTION(Resolution); SECTION(Combination); SECTION(Folding);
SECTION(HolePunch); SECTION(OutputOrder); SECTION(PerPageListPrintType);
SECTION(MediaPrePunched); SECTION(Staple); SECTION(PerPageListStaple); SECTION(OutputMethod);
SECTION(JobRetention); SECTION(OvlForm_Location); SECTION(Prof_Location);
SECTION(TabPaperPaperSize); SECTION(Collate); SECTION(OHP_Interleave); SECTION(PaperArrangement);
SECTION(Smoothing_op); SECTION(Thinning_op); SECTION(BindingEdge_MFP); SECTION(DoubleSides);
SECTION(SelectColor); SECTION(SelectColor2); SECTION(CustomMediaType); SECTION(EasySet_Icon_CB);
#undef SECTION

// "FeatureSetting" holds the switches and the tab permissions, whose keys, fields and rules are
// apart: one walk of the section gives each entry to the one it belongs to, with the result of
// Mdl_ReadFeatureSettings and Mdl_ReadMyTabSettings one after the other.
void FeatureSettings(VpdFile* f, ModelInfo& m) {
  Mdl_ReadFeatureSettings(f, m, [&](const char* key, const char* value) { Mdl_ApplyMyTabSetting(m, key, value); });
}
// Fits the reader to the Loader signature; its results go to the input-tray table, not to the
// block.
void AllInTray(VpdFile* f, ModelInfo&) { Mdl_ReadAllInTray(f); }
void TabTextPosition(VpdFile* f, ModelInfo& m) {
  // The range is passed as maximum, minimum, default. This one has a default field; the ranges
  // below have none and pass null in its place.
  RangeMaxMinDefault& r = m.TabPaperTextPosRange;
  Mdl_ReadRange(f, "TabPaperTextPosRange", &r.maximum, &r.minimum, &r.defaultValue);
}
void ColourRanges(VpdFile* f, ModelInfo& m) {
  Mdl_ReadRange(f, "Dnst_Density", &m.Dnst_Density.maximum, &m.Dnst_Density.minimum, nullptr);
  Mdl_ReadRange(f, "ColAdj_Brightness", &m.ColAdj_Brightness.maximum, &m.ColAdj_Brightness.minimum, nullptr);
  Mdl_ReadRange(f, "ColAdj_Contrast", &m.ColAdj_Contrast.maximum, &m.ColAdj_Contrast.minimum, nullptr);
}
void DistributionStart(VpdFile* f, ModelInfo& m) {
  Mdl_ReadRange(f, "CPE_StartNumber", &m.CPE_StartNumber.maximum, &m.CPE_StartNumber.minimum, nullptr);
}
// Loads one key list for each paper-source column, from 0 to kTrayColumns - 1.
void TrayKeyLists(VpdFile* f, ModelInfo& m) {
  for (int column = 0; column < static_cast<int>(kTrayColumns); ++column) Tray_LoadKeyList(f, m, column);
}

// The loaders in the order the block needs: the switches first (later loaders test them),
// "ALL_InTray" after "InTray", "CustomMediaType" after the media types it copies. "MediaType2"
// is loaded once.
constexpr Loader kBuildOrder[] = {
    FeatureSettings,
    Mdl_ReadCopiesAndPaperRanges, List<kNME_Density>,
    Mdl_ReadDeviceDescription, Mdl_ReadMachineInfo, Mdl_ReadPaperSizeFigure,
    Mdl_LoadPaperSizes, Mdl_LoadOutputPaperSizes, Mdl_LoadMediaTypes,
    List<kInTray>, AllInTray,
    Mdl_LoadTrayMediaTypeNames, List<kOutputTray>, List<kMediaWeight>, List<kMediaColor>,
    List<kResolution>, Mdl_ReadCountry, List<kCombination>, List<kFolding>,
    Mdl_ReadFoldPageFinishRange,
    TabTextPosition,
    List<kHolePunch>, List<kOutputOrder>, List<kPerPageListPrintType>, List<kMediaPrePunched>,
    List<kStaple>, List<kPerPageListStaple>,
    List<kOutputMethod>, List<kJobRetention>, List<kOvlForm_Location>, List<kProf_Location>,
    TrayKeyLists,
    List<kTabPaperPaperSize>, List<kCollate>, List<kOHP_Interleave>, List<kPaperArrangement>,
    List<kSmoothing_op>, List<kThinning_op>,
    ColourRanges,
    List<kBindingEdge_MFP>, Mdl_ReadZoomRange, List<kDoubleSides>, List<kSelectColor>,
    List<kSelectColor2>,
    DistributionStart,
    List<kCustomMediaType>, Mdl_ReadRoundOffThresholdRange, List<kEasySet_Icon_CB>,
};

// The reader below takes a key offset at byte 0, a value at byte 12 and text from byte 28, which
// leaves 156 - 28 = 128 bytes for the text.
constexpr DWORD kAllInTrayRecordSize = 156;

}  // namespace

ModelInfo* Mdl_BuildModelInfo(VpdFile* file) {
  // Each attach starts from the built-in tables, whatever an earlier attach wrote into them.
  Opt_RestoreBuiltinTables();
  // Both restores come before the allocation, so the tables are back to their built-in contents
  // even when the build returns null.
  Tray_RestoreTable();
  auto* model = static_cast<ModelInfo*>(VirtualAlloc(nullptr, sizeof(ModelInfo), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
  if (!model) return nullptr;
  // Zero is the starting value of every field. A list whose section is never loaded stays zero,
  // and the release still visits it.
  std::memset(model, 0, sizeof(ModelInfo));
  // Loaders return nothing, so one that finds no section does not stop those after it.
  for (Loader load : kBuildOrder) load(file, *model);
  return model;
}

// Other parts read the block without locks, so nothing may still be using it when this runs.
void Mdl_FreeModelInfo(ModelInfo* model) {
  if (!model) return;
  for (const ModelListField& f : kModelListFields) Mdl_FreeList(model->*f.field);
  Mdl_FreeMachineInfo(*model);
  // Released last, because the lists and the machine information are reached through the block.
  // MEM_RELEASE requires a size of 0 and the address that VirtualAlloc returned.
  VirtualFree(model, 0, MEM_RELEASE);
}

// The section's index is an array of 4-byte record offsets: entry 2 is read at indexOffset + 8 and
// gives the place of the third record. Without a file or a section the tray table stays as it was.
void Mdl_ReadAllInTray(VpdFile* file) {
  VpdSectionHeader header{};
  if (!file || !Vpd_OpenSectionHeader(file, "ALL_InTray", &header)) return;
  // The count in the header is bounded against the file before it drives the loop.
  const DWORD count = Vpd_BoundCount(file, header.indexOffset, 4, header.count);
  for (DWORD i = 0; i < count; ++i) {
    BYTE buffer[kAllInTrayRecordSize];
    const BYTE* record =
        Vpd_RecordOrZerosAt(file, Vpd_U32At(file, header.indexOffset + 4 * i), sizeof buffer, buffer);
    char key[32] = {};
    // A key offset of 0 means no key; the record is still passed on, with an empty key.
    if (DWORD keyOffset = Opt_GetU32(record, 0)) Vpd_ReadText(file, keyOffset, key, sizeof key);
    // Only the low 16 bits of the value are used, so 0x00010007 is passed as 7.
    Tray_SetFromModelData(key, Opt_GetU32(record, 12) & 0xFFFF, reinterpret_cast<const char*>(record + 28));
  }
}
