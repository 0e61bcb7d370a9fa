// The user-interface module binding (see the header).
#include "uimd_binding.h"

#include "dialog_globals.h"
#include "sibling_path.h"

#include <win/module.h>

// Keeps one loaded module and its bound functions in the shared dialog globals. Loading binds no
// function, so the two wrappers at the end pass a call on only once module and pointer are both
// set.
bool Uimd_Load() {
  DialogGlobals& g = Dlg_Globals();
  if (g.uiModule) Uimd_Release();
  WCHAR path[MAX_PATH] = {};
  if (!Mod_BuildSiblingPath(path, u"VLDRPROC.DLL", u"VLDRUIMD.DLL")) return false;
  g.uiModule = LoadLibraryW(path);
  return g.uiModule != nullptr;
}

void Uimd_Release() {
  DialogGlobals& g = Dlg_Globals();
  if (g.uiModule) FreeLibrary(g.uiModule);
  g.uiModule = nullptr;
  // Both pointers lead into the freed module, so they are cleared with it.
  g.doConstraints = nullptr;
  g.dispHintControl = nullptr;
}

FARPROC Uimd_FindRaw(const char* name) {
  HMODULE module = Dlg_Globals().uiModule;
  return module ? GetProcAddress(module, name) : nullptr;
}

LONG Uimd_DoConstraints(HWND dialog, DWORD controlId) {
  const DialogGlobals& g = Dlg_Globals();
  if (!g.uiModule || !g.doConstraints) return 0;
  return g.doConstraints(0, dialog, g.hintWindow, controlId, -1, 0);
}

void Uimd_DispHint(HWND dialog, DriverContext* context) {
  const DialogGlobals& g = Dlg_Globals();
  if (g.uiModule && g.dispHintControl) g.dispHintControl(dialog, context, static_cast<WORD>(g.hintId));
}
