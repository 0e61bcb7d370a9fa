// The default private DEVMODE builder.
//
// At attach, right after the model capability block is built and before any other model table
// is loaded, the loader calls Dm_BuildDefaultDevmode once. It walks a fixed sequence of features,
// reads each feature's default from its section of the model data and writes it at the feature's
// offset in the process-wide template; a feature whose section is absent keeps its built-in
// value, so the template is always complete. The builder also sets the model's ExcelJobCtrl and
// AuthUseEngine defaults, chooses the cover lists and fills the per-tray block.
#pragma once

#include <win/types.h>

struct ModelInfo;
struct VpdFile;

// Builds the model's defaults into the template (under the template lock).
void Dm_BuildDefaultDevmode(VpdFile* file, ModelInfo* model);
// The same steps into any 8088-byte record (the template path above uses it).
void Dm_BuildDefaultsInto(VpdFile* file, ModelInfo* model, BYTE* privateDevmode);
