// The feature table: every feature the private DEVMODE can hold, with its option list.
//
// `FeatureNameItemTable` has 242 features in a fixed order and a terminator whose name is empty.
// Each entry points to the feature's built-in option list; seven features (PaperSize,
// OutPaperSize, MediaType, InTray, Resolution, DeviceOption, SelectColor) take their options from
// the model data and have a null list, which every walker skips. The only changes at run time are
// the cover lists chosen for the model and the display texts the load writes into the colour
// lists; both are undone by Opt_RestoreBuiltinTables at the start of every attach.
#pragma once

#include "option_item.h"

#include <win/types.h>

struct ModelInfo;

struct FeatureNameItem {
  const char* name;  // never null; empty for the terminator
  BYTE* list;        // built-in option list, or null
};

inline constexpr size_t kFeatureCount = 242;

// The process-wide table (kFeatureCount entries and the terminator).
FeatureNameItem* Opt_FeatureTable();
// The entry whose name equals the wanted name (whole, ASCII case-insensitive), or null.
FeatureNameItem* Opt_FindFeature(const char* name);
// The option list of a feature as a walkable view (empty view for a null list).
OptionList Opt_FeatureOptions(const char* name);
// Restores the built-in lists, the feature table's list pointers and their contents.
void Opt_RestoreBuiltinTables();

// The two byte fields of the private DEVMODE template that the cover selection writes.
inline constexpr size_t kTemplateFrontCoverOp = 2707;
inline constexpr size_t kTemplateBackCoverOp = 2711;

// Chooses the cover lists for the model: the driver-printed lists when the model's "FCoverPrint"
// ("BCoverPrint") is "Driver", else the device-printed ones, and writes the blank-cover option of
// the installed list (1 or 4) into the template's FrontCover_op (BackCover_op) byte. The template
// may be null (only the lists are switched then).
void Opt_SelectCoverLists(const ModelInfo* model, BYTE* privateDevmodeTemplate);
