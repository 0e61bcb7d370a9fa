// The process-wide module handles; written only at attach and detach, read without locks.
#include "module_handles.h"

namespace {
HINSTANCE g_instance = nullptr;
HMODULE g_dialogModule = nullptr;
HMODULE g_animationModule = nullptr;
}  // namespace

void Mod_SetInstance(HINSTANCE instance) { g_instance = instance; }
HINSTANCE Mod_GetInstance() { return g_instance; }
void Mod_SetDialogModule(HMODULE module) { g_dialogModule = module; }
HMODULE Mod_GetDialogModule() { return g_dialogModule; }
void Mod_SetAnimationModule(HMODULE module) { g_animationModule = module; }
HMODULE Mod_GetAnimationModule() { return g_animationModule; }
