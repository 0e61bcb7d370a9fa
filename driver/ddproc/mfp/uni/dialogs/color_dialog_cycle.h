// The cycle every colour-setting dialog runs, as one engine over a record per dialog: start
// (module, backup, fill and select, disable list), changes offered to the conflict check, Default,
// OK, Cancel, help, owner-drawn items, activation and the end.
#pragma once

#include "color_controls.h"

#include <win/types.h>
#include <win/user.h>

#include <cstddef>
#include <span>

// A field that Default copies from the default DEVMODE: its offset and width in bytes.
struct FieldCopy {
  size_t offset;
  size_t width;
};

// What a dialog does on WM_ACTIVATE (after the conflict pass and the hint) and on message 1124.
enum class Refresh {
  kNone,           // not handled
  kSelectListed,   // select the listed controls again
  kFillAndSelect,  // fill and select every control again
};

struct ColorDialogRecord {
  DWORD id;
  DWORD hintId;
  DWORD helpTopic;  // the Help button's topic
  std::span<const int> fillOrder;
  std::span<const int> selectOrder;  // also the store order of OK; 1475 stands for the radio pair
  std::span<const int> measureSet;
  std::span<const int> iconControls;
  std::span<const FieldCopy> defaultFields;
  std::span<const int> defaultSelect;
  Refresh onActivate;
  std::span<const int> activationSelect;  // kSelectListed
  Refresh onRefreshMessage;               // message 1124: kNone or kFillAndSelect
  bool routesProfileButtons;              // 1393 (download) and 1528 (management)
  const DWORD* helpMap;     // {control, help id} pairs ending with {0, 0}
  const LONG* disableList;  // ends at the first value of 0 or less
  // The RGB-source and Graphics forms; their `carried` is the fill order unless given.
  ColorForms forms = {};
  // Message 1124 stores the Graphics radios after the fill and select (dialogs of the full form).
  bool refreshStoresGraphics = false;
  // Controls of the select and store order whose clicks are not offered as changes.
  std::span<const int> unrouted = {};
  // Hidden at the end of WM_INITDIALOG; `managementControls` too when the model's
  // profile-management flag is 0.
  std::span<const int> hiddenAtInit = {};
  std::span<const int> managementControls = {};
};

// Runs one message of the dialog; writes 1 through `handled` (when given) for every message it
// acts on and answers the dialog-procedure result.
INT_PTR Dlg_RunColorCycle(const ColorDialogRecord& record, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam,
                          DWORD* handled);

// The Default button of every colour-setting dialog, the profile buttons some of them route
// to their caller, and the message that asks a dialog to show the working DEVMODE again.
inline constexpr int kDefaultButton = 1032;
inline constexpr int kProfileDownloadButton = 1393;
inline constexpr int kProfileManagementButton = 1528;
inline constexpr UINT kRefreshMessage = WM_USER + 100;
