// VLDRPROC start-up and shut-down, in the order the library's parts depend on: the device
// services first (their lock must exist before anything could call into VLDRNETC), then the
// message buffer and the vendor name (the model-data loader writes into both), then the
// resource modules and the model data.
#include "module_attach.h"

#include "bin_staple_media_caps.h"

#include "snmp/snmp_binding.h"
#include "message_buffer.h"
#include "model_data_loader.h"
#include "module_handles.h"
#include "sibling_path.h"
#include "tessera/tessera_binding.h"
#include "vendor_name.h"

#include <win/module.h>

namespace {

constexpr const char16_t* kOwnFileName = u"VLDRPROC.DLL";
constexpr const char16_t* kDialogModuleName = u"VLDRMODS.DLL";
constexpr const char16_t* kAnimationModuleName = u"VLDRMODR.DLL";

// Loads a resource module from VLDRPROC's own folder; null when it is absent or its path does
// not fit.
HMODULE LoadSiblingModule(const char16_t* name) {
  WCHAR path[MAX_PATH] = {};
  if (!Mod_BuildSiblingPath(path, kOwnFileName, name)) return nullptr;
  return LoadLibraryW(path);
}

void ProcessAttach(HINSTANCE instance) {
  Mod_SetInstance(instance);
  Snmp_BindApi();
  Tsra_InitLock();
  Tsra_LoadLibrary();
  Msg_AllocBuffer();
  Vendor_SetBuiltInName();
}

void ProcessDetach() {
  Snmp_UnbindApi();
  Tsra_UnloadLibrary();
  Tsra_DeleteLock();
  if (Msg_GetBuffer()) Msg_FreeBuffer();
}

void FreeModule(HMODULE (*get)(), void (*set)(HMODULE)) {
  if (HMODULE module = get()) {
    FreeLibrary(module);
    set(nullptr);
  }
}

}  // namespace

BOOL Mod_AttachDetach(HINSTANCE instance, DWORD reason, LPVOID) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      Mod_SetInstance(instance);
      Mod_SetDialogModule(LoadSiblingModule(kDialogModuleName));
      Mod_SetAnimationModule(LoadSiblingModule(kAnimationModuleName));
      Mdl_LoadModelData(instance);
      break;
    case DLL_PROCESS_DETACH:
      Media_ReleaseUiModule();  // loaded on first use after attach
      FreeModule(Mod_GetDialogModule, Mod_SetDialogModule);
      FreeModule(Mod_GetAnimationModule, Mod_SetAnimationModule);
      Mdl_ReleaseModelData();
      Mod_SetInstance(nullptr);
      break;
    default:
      break;
  }
  return TRUE;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  DWORD why = reason & 0xFFFFu;
  if (why == DLL_PROCESS_ATTACH) ProcessAttach(instance);
  if (why == DLL_PROCESS_DETACH) ProcessDetach();
  return Mod_AttachDetach(instance, why, reserved);
}
