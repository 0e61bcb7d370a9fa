// Utilities every driver dialog shares (see the header).
#include "dialog_utilities.h"

#include "focus_control.h"
#include "module_handles.h"

#include <win/file.h>
#include <win/help.h>
#include <win/module.h>
#include <win/sync.h>
#include <win/text.h>

// Gathers small Win32 helpers for dialogs: help, enabling, focus, and combo box and button
// messages. Dlg_ShowHelp lets Dlg_HelpFilePath choose the file by Windows version and file
// presence, and its answer, 1 for CHM or 0 for HLP, decides between HtmlHelpW and WinHelpW. The
// message wrappers return the control's raw answer, so callers must check for CB_ERR themselves.
BOOL Dlg_IsVistaOrLater() {
  OSVERSIONINFOW info{};
  // GetVersionExW fails unless the size is set first.
  info.dwOSVersionInfoSize = sizeof info;
  if (!GetVersionExW(&info)) return FALSE;
  return info.dwPlatformId == VER_PLATFORM_WIN32_NT && info.dwMajorVersion >= 6;
}

BOOL Dlg_FileExists(LPCWSTR path) {
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FALSE;
  CloseHandle(file);
  return TRUE;
}

// The size counts characters, not bytes. A null or empty buffer also answers 1, with nothing
// written.
int Dlg_HelpFilePath(WCHAR* buffer, size_t size) {
  if (!buffer || size == 0) return 1;
  buffer[0] = 0;
  const DWORD n = GetModuleFileNameW(Mod_GetInstance(), buffer, static_cast<DWORD>(size));
  size_t keep = 0;
  for (size_t i = 0; i < n && i < size; ++i)
    if (buffer[i] == u'\\' || buffer[i] == u'/') keep = i + 1;
  buffer[keep < size ? keep : size - 1] = 0;
  if (Dlg_IsVistaOrLater()) {
    win::StrAppend(buffer, size, u"VLDRHELP.CHM");
    return 1;
  }
  win::StrAppend(buffer, size, u"VLDRHELP.HLP");
  if (Dlg_FileExists(buffer)) return 0;
  // Removes the HLP name appended above before the other is added.
  buffer[keep < size ? keep : size - 1] = 0;
  win::StrAppend(buffer, size, u"VLDRHELP.CHM");
  return 1;
}

void Dlg_ShowHelp(HWND window, UINT command, ULONG_PTR data) {
  WCHAR path[MAX_PATH] = {};
  if (Dlg_HelpFilePath(path, MAX_PATH) == 1) {
    // Context help exists only in the WinHelp file.
    if (command == HELP_CONTEXT) HtmlHelpW(window, path, HH_HELP_CONTEXT, data);
    return;
  }
  const DWORD pos = GetMessagePos();
  // A help request over the title bar is dropped; the hit test takes the packed screen position of
  // the message.
  if (DefDlgProcW(window, WM_NCHITTEST, 0, static_cast<LPARAM>(pos)) == HTCAPTION) return;
  WinHelpW(window, path, command, data);
}

void Dlg_ShowItem(HWND dialog, int id, BOOL show) {
  HWND control = GetDlgItem(dialog, id);
  if (!control) return;
  ShowWindow(control, show ? SW_SHOW : SW_HIDE);
  EnableWindow(control, show);
}

void Dlg_SetWindowEnabled(HWND window, BOOL enable) {
  if (!window) return;
  if (!enable) {
    EnableWindow(window, FALSE);
    return;
  }
  // ShowWindow answers the window's own earlier visibility: a hidden one is put back hidden.
  const BOOL wasVisible = ShowWindow(window, SW_SHOW);
  EnableWindow(window, TRUE);
  // Asking to enable a hidden window therefore leaves it hidden and disabled.
  if (!wasVisible) {
    ShowWindow(window, SW_HIDE);
    EnableWindow(window, FALSE);
  }
}

void Dlg_EnableItem(HWND dialog, int id, BOOL enable) { Dlg_SetWindowEnabled(GetDlgItem(dialog, id), enable); }

void Dlg_EnsureFocus(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  if (control && GetFocus() != control) Dlg_SetFocusControl(dialog, static_cast<UINT>(id));
}

// An index of -1 appends the text at the end of the list.
LRESULT Dlg_ComboInsert(HWND d, int id, int index, LPCWSTR text) {
  return SendDlgItemMessageW(d, id, CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
}
LRESULT Dlg_ComboSetData(HWND d, int id, int index, LONG data) {
  return SendDlgItemMessageW(d, id, CB_SETITEMDATA, static_cast<WPARAM>(index), data);
}
LRESULT Dlg_ComboGetSel(HWND d, int id) { return SendDlgItemMessageW(d, id, CB_GETCURSEL, 0, 0); }
LRESULT Dlg_ComboCount(HWND d, int id) { return SendDlgItemMessageW(d, id, CB_GETCOUNT, 0, 0); }
LRESULT Dlg_ComboGetData(HWND d, int id, int index) {
  return SendDlgItemMessageW(d, id, CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
}
// An index of -1 clears the selection, and the answer is then CB_ERR although nothing failed.
LRESULT Dlg_ComboSetSel(HWND d, int id, int index) {
  return SendDlgItemMessageW(d, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}
LRESULT Dlg_ComboReset(HWND d, int id) { return SendDlgItemMessageW(d, id, CB_RESETCONTENT, 0, 0); }
LRESULT Dlg_ButtonSetCheck(HWND d, int id, UINT check) { return SendDlgItemMessageW(d, id, BM_SETCHECK, check, 0); }
LRESULT Dlg_ButtonGetCheck(HWND d, int id) { return SendDlgItemMessageW(d, id, BM_GETCHECK, 0, 0); }
