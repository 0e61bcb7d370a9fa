// Utilities every driver dialog shares: the Windows version and help-file choice, help requests,
// showing and enabling controls, the focus, and one-message wrappers of the combo-box and button
// calls by control id.
#pragma once

#include <win/types.h>
#include <win/user.h>

BOOL Dlg_IsVistaOrLater();
BOOL Dlg_FileExists(LPCWSTR path);
// VLDRPROC's folder with VLDRHELP.CHM (1) or VLDRHELP.HLP (0; only before version 6, and only
// when that file exists). `size` is in characters.
int Dlg_HelpFilePath(WCHAR* buffer, size_t size);
// Opens help: compiled HTML help only for HELP_CONTEXT; WinHelp for every command unless the
// current message lies on the dialog's caption.
void Dlg_ShowHelp(HWND window, UINT command, ULONG_PTR data);

// Shows and enables, or hides and disables, a control; nothing when it does not exist.
void Dlg_ShowItem(HWND dialog, int id, BOOL show);
// enable 0 disables; otherwise the window is shown and enabled, except that a hidden window stays
// hidden and disabled.
void Dlg_SetWindowEnabled(HWND window, BOOL enable);
void Dlg_EnableItem(HWND dialog, int id, BOOL enable);
// Moves the dialog's focus to the control unless it has it.
void Dlg_EnsureFocus(HWND dialog, int id);

LRESULT Dlg_ComboInsert(HWND dialog, int id, int index, LPCWSTR text);
LRESULT Dlg_ComboSetData(HWND dialog, int id, int index, LONG data);
LRESULT Dlg_ComboGetSel(HWND dialog, int id);
LRESULT Dlg_ComboCount(HWND dialog, int id);
LRESULT Dlg_ComboGetData(HWND dialog, int id, int index);
LRESULT Dlg_ComboSetSel(HWND dialog, int id, int index);
LRESULT Dlg_ComboReset(HWND dialog, int id);
LRESULT Dlg_ButtonSetCheck(HWND dialog, int id, UINT check);
LRESULT Dlg_ButtonGetCheck(HWND dialog, int id);
