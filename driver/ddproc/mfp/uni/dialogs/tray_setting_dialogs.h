// The paper-source tray-setting dialogs: the property-sheet page 156 whose button 1847 opens them,
// the launcher that runs them through the user-interface module's MyDialogBox, and the three
// variants (templates 155, 165 and 166 of VLDRMODS) that share one procedure driven by a table.
//
// A dialog edits the caller's tray settings in place: per listed tray the paper size,
// orientation and media type and, where the model has them, the weight, colour and holes. Every
// change is offered to the user-interface module's conflict check; Cancel writes back the saved
// fields, OK keeps the edits and the launcher tells the page's parent (message 1128).
#pragma once

#include <win/types.h>
#include <win/user.h>

#include <cstddef>

struct DriverContext;

// The caller's tray-settings block is its DeviceSettings image: ten tray records of 48 bytes from
// byte 0 and twenty custom media of 258 bytes from byte 1514.
#pragma pack(push, 1)
struct TrayRecord {
  char trayKey[32];
  DWORD trayId;
  SHORT paperSize;
  SHORT orientation;
  SHORT mediaType;  // 1001 + j: custom medium j on side 1; 1021 + j: on side 2
  SHORT weight;
  SHORT color;
  BYTE hole;
  BYTE spare;
};
struct CustomMediaRecord {
  WCHAR name[128];  // empty: not defined
  SHORT baseMediaType;
};
#pragma pack(pop)
static_assert(sizeof(TrayRecord) == 48 && offsetof(TrayRecord, trayId) == 32 && offsetof(TrayRecord, paperSize) == 36 &&
              offsetof(TrayRecord, orientation) == 38 && offsetof(TrayRecord, mediaType) == 40 &&
              offsetof(TrayRecord, weight) == 42 && offsetof(TrayRecord, color) == 44 && offsetof(TrayRecord, hole) == 46);
static_assert(sizeof(CustomMediaRecord) == 258 && offsetof(CustomMediaRecord, baseMediaType) == 256);

inline constexpr size_t kTraySettingsBytes = 6676;
inline constexpr size_t kTrayDialogRecords = 10;
inline constexpr size_t kCustomMediaRecordsAt = 1514;
inline constexpr int kTrayButton = 1847;
inline constexpr int kTrayList = 1844;
inline constexpr UINT kTraySettingsChanged = WM_USER + 104;  // 1128, to the page's parent after OK
inline constexpr DWORD kTrayHelpTopic = 7300;

// Page 156's procedure, reached through DDProc_DlgProc: the button opens the tray dialog. It
// answers 0 and never sets `handled`.
INT_PTR Dlg_Proc156(HWND page, UINT message, WPARAM wParam, LPARAM lParam, DWORD* handled);
// Opens the model's tray dialog for the page's context (nothing without a tray-settings block,
// a known variant, the module or its MyDialogBox).
void Dlg_TraySettingLauncher(HWND page, DriverContext* context);

// The modal procedures of templates 155, 165 and 166.
INT_PTR WINAPI TraySettingDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR WINAPI TraySettingDlgProc165(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR WINAPI TraySettingDlgProc166(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The procedure and template of a tray-dialog variant (1, 2, 3); null / 0 for any other value.
DLGPROC Dlg_TrayProcedure(DWORD variant);
DWORD Dlg_TrayTemplate(DWORD variant);
