// The process-wide state of the open colour-setting or tray-setting dialog: one such dialog is
// open at a time, on the caller's user-interface thread.
//
// The module slot belongs to the dialogs alone: the device-capability query keeps its own handle
// of the user-interface module under its own lock, so a dialog that frees the module at its end
// never pulls it from under another thread.
#pragma once

#include "uimd_binding.h"

#include <win/types.h>

struct DialogGlobals {
  HMODULE uiModule = nullptr;
  UimdDoConstraints doConstraints = nullptr;
  UimdDispHintControl dispHintControl = nullptr;
  DWORD hintId = 0;  // used as 16 bits
  HWND hintWindow = nullptr;
  HWND trayHintWindow = nullptr;
};

DialogGlobals& Dlg_Globals();
