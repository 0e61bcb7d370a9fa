// The module handles that VLDRPROC keeps from attach to detach: its own instance (whose folder
// locates the model data and the sibling modules) and the two sibling resource modules, VLDRMODS
// (dialog templates) and VLDRMODR (animations). A resource module that could not be loaded reads
// as null.
#pragma once

#include <win/types.h>

void Mod_SetInstance(HINSTANCE instance);
HINSTANCE Mod_GetInstance();
void Mod_SetDialogModule(HMODULE module);
HMODULE Mod_GetDialogModule();
void Mod_SetAnimationModule(HMODULE module);
HMODULE Mod_GetAnimationModule();
