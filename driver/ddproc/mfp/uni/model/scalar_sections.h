// Model-data scalar sections: the model's single numbers, flags and keyed settings.
//
// Ranges (a 48-byte range record behind the section header), pairs (two u32), keyed settings
// ("DevInfo", "PaperSizeFigure" and the "MyTab_" keys of "FeatureSetting"), the machine-information
// text groups and the country code. Each loader writes its ModelInfo fields and nothing else.
#pragma once

#include <win/types.h>

struct ModelInfo;
struct VpdFile;

// Clears the three outputs, then reads the section's range record when the section exists.
void Mdl_ReadRange(VpdFile* file, const char* section, LONG* maximum, LONG* minimum, LONG* defaultValue);

void Mdl_ReadMyTabSettings(VpdFile* file, ModelInfo& model);
// Applies one terminated "FeatureSetting" entry to the tab permissions (other keys are ignored).
void Mdl_ApplyMyTabSetting(ModelInfo& model, const char* key, const char* value);
// "Copies", "UserPaper_Width"/"_Length", "UserLongLengthPaper_Width"/"_Length",
// "UserLargePaper_Width"/"_Length" and "NME_StartNumber".
void Mdl_ReadCopiesAndPaperRanges(VpdFile* file, ModelInfo& model);
void Mdl_ReadDeviceDescription(VpdFile* file, ModelInfo& model);
void Mdl_ReadMachineInfo(VpdFile* file, ModelInfo& model);
void Mdl_ReadPaperSizeFigure(VpdFile* file, ModelInfo& model);
void Mdl_ReadCountry(VpdFile* file, ModelInfo& model);
// The ranges with fallbacks: "Zoom" (25 to 400), "RoundOffCol_ThresholdVal" (1 to 20),
// "FoldPageFinish" (1 to 6).
void Mdl_ReadZoomRange(VpdFile* file, ModelInfo& model);
void Mdl_ReadRoundOffThresholdRange(VpdFile* file, ModelInfo& model);
void Mdl_ReadFoldPageFinishRange(VpdFile* file, ModelInfo& model);
// Releases the machine-information groups.
void Mdl_FreeMachineInfo(ModelInfo& model);

// Largest machine-information section accepted (groups, and entries of one group).
inline constexpr DWORD kMaxMachineInfoCount = 0xFFFF;
