// The attach-time model-data loader: opens VLDRPROC.VPD once and hands it, section by section,
// to the builders of every process-wide model table; releases what they built at detach.
#pragma once

#include <win/types.h>

// Loads the model data of the module's folder; a missing file loads nothing.
void Mdl_LoadModelData(HINSTANCE instance);
// The same from a given file path (attach passes VLDRPROC.VPD beside the module).
void Mdl_LoadModelDataFrom(LPCWSTR path);
// Releases every table the loader built.
void Mdl_ReleaseModelData();

// Test seam: called with each step's name as the loader starts it (null: none).
using MdlStepObserver = void (*)(const char* step);
void Mdl_SetStepObserver(MdlStepObserver observer);
