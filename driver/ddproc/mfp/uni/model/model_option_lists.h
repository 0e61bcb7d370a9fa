// Model-data option lists: the options of the features whose choices depend on the model.
//
// Each section named after a feature holds records of one of five forms (16-byte string records,
// 148-byte standard, 156-byte tray, 28-byte numbers and 40-byte resolution records); its loader
// turns them into an array of equal items that begin with the option head, hung on the ModelInfo.
// One table says, per section, the record form, the item size and layout, the stop rule of the
// walk and the few extras a section has; one common loader runs it. "MediaTypeList_Tray" (names of
// the trays' media-type lists) has a loader of its own.
#pragma once

#include <win/types.h>

struct ModelInfo;
struct VpdFile;

// Loads the option list of one section into the ModelInfo (a section the table does not know is
// ignored). "SelectColor2" replaces the "SelectColor" list only when it was built.
void Mdl_LoadOptionList(VpdFile* file, ModelInfo& model, const char* section);
// Renames the input-tray items after the records of "MediaTypeList_Tray" (needs "InTray").
void Mdl_LoadTrayMediaTypeNames(VpdFile* file, ModelInfo& model);

// Item layouts the readers of the lists use.
namespace list_item {
inline constexpr size_t kInTrayText = 112;         // char[128] tray text of "InTray" items
inline constexpr size_t kText2At112 = 112;         // char[128] of the 240/288-byte items
inline constexpr size_t kText2At144 = 144;         // char[128] of the 272-byte items
inline constexpr size_t kWeightText2 = 1520;       // char[128] of "MediaWeight" items
inline constexpr size_t kWeightTextChars = 736;    // wide text of "MediaWeight" items
inline constexpr size_t kResolutionX = 112;        // u16 x3 at 112, 114, 116
inline constexpr size_t kResolutionBits = 118;
inline constexpr size_t kResolutionPlanes = 120;
inline constexpr size_t kTabPaperWords = 144;      // u32 x3
inline constexpr size_t kCollateFlag = 48;
inline constexpr size_t kCollateFirst = 52;        // char[64]
inline constexpr size_t kCollateSecond = 116;      // char[64]
inline constexpr size_t kColorModeFlags = 144;     // ten groups of four u32
inline constexpr size_t kEasySetIcon = 48;         // u16
}  // namespace list_item
