// The dialog dispatcher (see the header). Every id the driver's user-interface module runs is
// listed; an id whose dialog is not part of this build answers as an unknown one.
#include "dialog_dispatcher.h"

#include "color_setting_dialogs.h"
#include "halftone_dialogs.h"
#include "tray_setting_dialogs.h"

#include <iterator>

namespace {

struct DialogEntry {
  DWORD id;
  DialogProcedure procedure;
};

constexpr DialogEntry kDialogs[] = {
    {122, nullptr},  {123, nullptr},           {124, nullptr},           {125, nullptr},  {128, nullptr},
    {156, &Dlg_Proc156},  {2505, nullptr},          {2506, nullptr},          {2507, nullptr}, {2508, nullptr},
    {2529, &Dlg_Proc2529}, {2530, &Dlg_Proc2530}, {2589, nullptr}, {2590, nullptr},
};
static_assert(std::size(kDialogs) == 14);

}  // namespace

DialogProcedure Dlg_FindProcedure(DWORD dialogId) {
  for (const DialogEntry& e : kDialogs)
    if (e.id == dialogId) return e.procedure ? e.procedure : Dlg_ColorSettingProcedure(dialogId);
  return nullptr;
}

INT_PTR Dlg_Dispatch(DWORD dialogId, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, DWORD* handled) {
  DialogProcedure procedure = Dlg_FindProcedure(dialogId);
  return procedure ? procedure(dialog, message, wParam, lParam, handled) : 0;
}

extern "C" VLDR_EXPORT LONG_PTR WINAPI DDProc_DlgProc(DWORD dialogId, HWND dialog, UINT message, WPARAM wParam,
                                                      LPARAM lParam, DWORD* handled) {
  return Dlg_Dispatch(dialogId, dialog, message, wParam, lParam, handled);
}
