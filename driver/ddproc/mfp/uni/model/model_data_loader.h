// The attach-time model-data loader: opens VLDRPROC.VPD once and hands it, section by section,
// to the builders of every process-wide model table; releases what they built at detach.
#pragma once

#include <win/types.h>

// Loads the model data of the module's folder; a missing file loads nothing.
void Mdl_LoadModelData(HINSTANCE instance);
// Releases every table the loader built.
void Mdl_ReleaseModelData();
