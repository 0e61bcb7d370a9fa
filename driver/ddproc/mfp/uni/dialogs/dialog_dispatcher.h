// The dialog dispatcher: the dialog id chooses the procedure of the colour-setting and
// tray-setting dialogs.
#pragma once

#include <win/types.h>

using DialogProcedure = INT_PTR (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, DWORD* handled);

// The procedure of a dialog id; null for an id outside the table and for a listed dialog whose
// procedure this build does not hold.
DialogProcedure Dlg_FindProcedure(DWORD dialogId);
// The dialog's answer, or 0 with `handled` untouched when no procedure serves the id.
INT_PTR Dlg_Dispatch(DWORD dialogId, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, DWORD* handled);

extern "C" VLDR_EXPORT LONG_PTR WINAPI DDProc_DlgProc(DWORD dialogId, HWND dialog, UINT message, WPARAM wParam,
                                                      LPARAM lParam, DWORD* handled);
