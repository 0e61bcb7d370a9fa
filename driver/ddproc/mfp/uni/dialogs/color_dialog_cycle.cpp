// The common cycle of the colour-setting dialogs (see the header).
//
// The working DEVMODE and its backup belong to the caller and may be missing: without a working
// DEVMODE the dialog shows its controls disabled and OK and Cancel end it without touching
// anything; without a backup the dialog keeps its own copy of the working DEVMODE, taken at the
// start, for Cancel.
#include "color_dialog_cycle.h"

#include "caller_context.h"
#include "color_controls.h"
#include "default_for_context.h"
#include "dialog_globals.h"
#include "dialog_utilities.h"
#include "display_strings.h"
#include "model_info.h"
#include "uimd_binding.h"

#include <win/help.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

namespace {

// Whole-DEVMODE copies in this file use this size, so the caller's working DEVMODE and backup must
// each hold at least 8088 bytes.
constexpr size_t kPrivateDevmodeBytes = 8088;
// Both ends count as refusals in Change: an answer of 100 or 101 puts the old value back, while 99
// or 102 leaves the new one stored.
constexpr LONG kRefusedFirst = 100, kRefusedLast = 101;
// Changes of these controls answer 0 (the caller goes on with them).
constexpr int kChangesAnsweringZero[] = {1524, 1525, 1526, 1584, 1592, 1599};

// Cancel's copy for a caller that keeps no backup, per open dialog.
std::map<HWND, std::vector<BYTE>>& OwnBackups() {
  // Keyed by window handle. An entry exists only between a WM_INITDIALOG that found a working
  // DEVMODE but no caller backup and that dialog's WM_DESTROY.
  static std::map<HWND, std::vector<BYTE>> backups;
  return backups;
}

DriverContext* ContextOf(HWND dialog) { return Ctl_Context(dialog); }

ColorForms FormsOf(const ColorDialogRecord& r) {
  ColorForms forms = r.forms;
  // An empty `carried` means "same as the fill order", so a record cannot use it to say that the
  // dialog carries no controls.
  if (forms.carried.empty()) forms.carried = r.fillOrder;
  return forms;
}

bool Contains(std::span<const int> ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

void SetHandled(DWORD* handled) {
  if (handled) *handled = 1;
}

// Runs in the order of `ids`; an id without a row in the control set is skipped.
void SelectAll(const ColorDialogRecord& r, HWND dialog, std::span<const int> ids, BYTE* working) {
  const ColorForms forms = FormsOf(r);
  for (int id : ids)
    if (const ColorControl* c = Ctl_Find(id)) Ctl_Select(dialog, *c, forms, working);
}

void StoreAll(const ColorDialogRecord& r, HWND dialog, std::span<const int> ids, BYTE* working) {
  const ColorForms forms = FormsOf(r);
  for (int id : ids)
    if (const ColorControl* c = Ctl_Find(id)) Ctl_Store(dialog, *c, forms, working);
}

void FillAll(const ColorDialogRecord& r, HWND dialog) {
  const ColorForms forms = FormsOf(r);
  for (int id : r.fillOrder)
    if (const ColorControl* c = Ctl_Find(id)) Ctl_Fill(dialog, *c, forms);
}

// Cleared first, so a failed load leaves no hint window from an earlier dialog. Each export is
// optional: one that isn't found skips its own step. The hint window and the looked-up function
// pointers go into the shared globals before the conflict pass and the hint that follow them.
void StartModule(HWND dialog, DriverContext* context) {
  DialogGlobals& g = Dlg_Globals();
  g.hintWindow = nullptr;
  if (!Uimd_Load()) return;
  if (auto f = Uimd_Find<UimdReplaceCmnItem>(uimd::kReplaceCmnItem)) f(dialog, Mdl_DisplayTable(DisplayTable::Common), 0, context);
  if (auto f = Uimd_Find<UimdReplaceDispString>(uimd::kReplaceDispString)) f(dialog, Mdl_DisplayTable(DisplayTable::ColorSetting));
  if (auto f = Uimd_Find<UimdCreateToolWnd>(uimd::kCreateToolWnd)) g.hintWindow = f(dialog);
  if (auto f = Uimd_Find<UimdStoreStopIconRect>(uimd::kStoreStopIconRect)) f(dialog);
  g.doConstraints = Uimd_Find<UimdDoConstraints>(uimd::kDoConstraints);
  Uimd_DoConstraints(dialog, 0);
  g.dispHintControl = Uimd_Find<UimdDispHintControl>(uimd::kDispHintControl);
  Uimd_DispHint(dialog, context);
}

INT_PTR InitDialog(const ColorDialogRecord& r, HWND dialog, LPARAM lParam, DWORD* handled) {
  // Must come before ContextOf, which reads the context back from DWL_USER; the later messages of
  // the dialog depend on it too.
  SetWindowLongW(dialog, DWL_USER, static_cast<LONG>(lParam));
  Dlg_Globals().hintId = r.hintId;
  DriverContext* context = ContextOf(dialog);
  StartModule(dialog, context);
  BYTE* working = Drv_GetWorkingDevmode(context);
  if (working) {
    // Taken after StartModule's conflict pass, so Cancel returns to the DEVMODE as it stands here,
    // not as it was before that pass.
    if (BYTE* backup = Drv_GetBackupDevmode(context)) std::memcpy(backup, working, kPrivateDevmodeBytes);
    else OwnBackups()[dialog].assign(working, working + kPrivateDevmodeBytes);
  }
  // Lists are filled even without a working DEVMODE; selecting needs both the filled lists and the
  // working values, so it comes second.
  FillAll(r, dialog);
  if (working) SelectAll(r, dialog, r.selectOrder, working);
  // The button is disabled only when the module is loaded, has the query and answers 0; if the
  // query can't be made, it stays as it is.
  if (r.routesProfileButtons && Dlg_Globals().uiModule) {
    auto installed = Uimd_Find<UimdIsInstalledDLManager>(uimd::kIsInstalledDLManager);
    if (installed && installed() == 0) Dlg_EnableItem(dialog, kProfileDownloadButton, FALSE);
  }
  // Both cases use the same list; a null list, or one starting with 0 or less, disables nothing.
  if (!working || !Drv_IsChangeAllowed(context))
    for (const LONG* id = r.disableList; id && *id > 0; ++id) Dlg_EnableItem(dialog, *id, FALSE);
  SetHandled(handled);
  for (int id : r.hiddenAtInit) Dlg_ShowItem(dialog, id, FALSE);
  // Without model information the management controls stay visible.
  if (g_ModelInfo && g_ModelInfo->ColorSetting_MngProf == 0)
    for (int id : r.managementControls) Dlg_ShowItem(dialog, id, FALSE);
  return 0;
}

// Stores first and asks afterwards: the check gets only the dialog and the control id, so the new
// value has to be in the working DEVMODE already. On a refusal the remembered bytes go back and
// the control is selected again from them, so screen and data agree.
INT_PTR Change(const ColorDialogRecord& r, const ColorControl& control, HWND dialog, DWORD* handled) {
  DriverContext* context = ContextOf(dialog);
  BYTE* working = Drv_GetWorkingDevmode(context);
  if (!working) return 0;
  const ColorForms forms = FormsOf(r);
  // The selector and its slot are put back together, so a refused profile shows again whole.
  const ControlState old = Ctl_Remember(control, working);
  Ctl_Store(dialog, control, forms, working);
  const LONG answer = Uimd_DoConstraints(dialog, static_cast<DWORD>(control.id));
  if (answer >= kRefusedFirst && answer <= kRefusedLast) {
    Ctl_Restore(control, old, working);
    Ctl_Select(dialog, control, forms, working);
  }
  Uimd_DispHint(dialog, context);
  SetHandled(handled);
  // `handled` is set either way, so only the answer differs: 1524 gives 0, 1475 gives 1.
  return Contains(kChangesAnsweringZero, control.id) ? 0 : 1;
}

// Only the fields listed in the record are reset; the rest of the working DEVMODE keeps its
// values. The conflict pass runs between the copy and the selection, so the controls show what it
// leaves. If either DEVMODE is missing, only the focus step happens and `handled` stays untouched.
INT_PTR Default(const ColorDialogRecord& r, HWND dialog, DWORD* handled) {
  DriverContext* context = ContextOf(dialog);
  BYTE* working = Drv_GetWorkingDevmode(context);
  const BYTE* defaults = working ? Dm_LoadDefaultForContext(context) : nullptr;
  Dlg_EnsureFocus(dialog, kDefaultButton);
  if (!working || !defaults) return 0;
  for (const FieldCopy& f : r.defaultFields) std::memcpy(working + f.offset, defaults + f.offset, f.width);
  Uimd_DoConstraints(dialog, 0);
  Uimd_DispHint(dialog, context);
  SelectAll(r, dialog, r.defaultSelect, working);
  SetHandled(handled);
  return 0;
}

// Changes are written to the working DEVMODE as they happen, so Cancel has to copy the whole block
// back, preferring the caller's backup to the dialog's own. OK stores every control of the select
// order once more. The dialog ends with 1 for OK and 2 for Cancel, even without a working DEVMODE.
INT_PTR Finish(const ColorDialogRecord& r, HWND dialog, bool ok, DWORD* handled) {
  DriverContext* context = ContextOf(dialog);
  if (BYTE* working = Drv_GetWorkingDevmode(context)) {
    if (ok) {
      StoreAll(r, dialog, r.selectOrder, working);
    } else if (const BYTE* backup = Drv_GetBackupDevmode(context)) {
      std::memcpy(working, backup, kPrivateDevmodeBytes);
    } else if (auto it = OwnBackups().find(dialog); it != OwnBackups().end()) {
      std::memcpy(working, it->second.data(), kPrivateDevmodeBytes);
    }
  }
  SetHandled(handled);
  EndDialog(dialog, ok ? 1 : 2);
  return 1;
}

INT_PTR Command(const ColorDialogRecord& r, HWND dialog, WPARAM wParam, DWORD* handled) {
  const int id = LOWORD(wParam);
  const WORD code = HIWORD(wParam);
  switch (id) {
    case IDOK: return Finish(r, dialog, true, handled);
    case IDCANCEL: return Finish(r, dialog, false, handled);
    case IDHELP:
      Dlg_ShowHelp(dialog, HELP_CONTEXT, r.helpTopic);
      SetHandled(handled);
      return 0;
    case kDefaultButton: return code == BN_CLICKED ? Default(r, dialog, handled) : 0;
    case kProfileDownloadButton:
    case kProfileManagementButton:
      // The caller acts on these: answered 1, `handled` left alone.
      return r.routesProfileButtons && code == BN_CLICKED ? 1 : 0;
  }
  const ColorControl* control = Ctl_Find(id);
  // The select order is searched by order id, so a click on 1477 passes when 1475 is listed;
  // `unrouted` is searched by the raw id, so there each radio has to be listed itself.
  if (!control || !Contains(r.selectOrder, Ctl_OrderId(id)) || Contains(r.unrouted, id)) return 0;
  // Notification codes overlap between window classes (5 is BN_DOUBLECLICKED for a button but
  // CBN_EDITCHANGE for a combo), so the control's kind decides which code counts as a change.
  const bool button = control->kind == ControlKind::kRadioPair || control->kind == ControlKind::kCheckBox;
  if ((!button && code == CBN_SELENDOK) || (button && code == BN_CLICKED)) return Change(r, *control, dialog, handled);
  return 0;
}

INT_PTR DrawItem(const ColorDialogRecord& r, HWND dialog, DRAWITEMSTRUCT* item, DWORD* handled) {
  if (!item) return 0;
  const int id = static_cast<int>(item->CtlID);
  // Icon ids are tested first, so an id that is also in the fill order is drawn as an icon.
  if (Contains(r.iconControls, id)) {
    // Looked up at each draw: only while the module is loaded for this dialog.
    auto draw = Uimd_Find<UimdReqDrawStopInfoIcon>(uimd::kReqDrawStopInfoIcon);
    if (!draw) return 0;
    draw(dialog, static_cast<DWORD>(id), item);
    SetHandled(handled);
    return 1;
  }
  const ColorControl* control = Ctl_Find(id);
  if (!control || !Contains(r.fillOrder, id)) return 0;
  Ctl_Paint(dialog, *control, item);
  SetHandled(handled);
  return 1;
}

}  // namespace

// Keeps no state of its own between messages: the context comes from the dialog, the rest from the
// record, the globals and the own backups. The same record must therefore be passed for a dialog's
// whole life.
INT_PTR Dlg_RunColorCycle(const ColorDialogRecord& r, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam,
                          DWORD* handled) {
  switch (message) {
    case WM_INITDIALOG: return InitDialog(r, dialog, lParam, handled);
    case WM_COMMAND: return Command(r, dialog, wParam, handled);
    case WM_HELP:
      if (const auto* info = reinterpret_cast<const HELPINFO*>(lParam))
        Dlg_ShowHelp(static_cast<HWND>(info->hItemHandle), HELP_WM_HELP, reinterpret_cast<ULONG_PTR>(r.helpMap));
      SetHandled(handled);
      return 0;
    case WM_CONTEXTMENU:
      Dlg_ShowHelp(reinterpret_cast<HWND>(wParam), HELP_CONTEXTMENU, reinterpret_cast<ULONG_PTR>(r.helpMap));
      SetHandled(handled);
      return 0;
    // Owner-drawn combos can send this before WM_INITDIALOG, when DWL_USER isn't set yet, so it
    // must rely on the record alone and not on the context.
    case WM_MEASUREITEM: {
      auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (!item || !Contains(r.measureSet, static_cast<int>(item->CtlID))) return 0;
      item->itemHeight = 16;
      SetHandled(handled);
      return 1;
    }
    case WM_DRAWITEM: return DrawItem(r, dialog, reinterpret_cast<DRAWITEMSTRUCT*>(lParam), handled);
    case WM_ACTIVATE: {
      if (r.onActivate == Refresh::kNone) return 0;
      DriverContext* context = ContextOf(dialog);
      // Deactivation, or a missing context, refreshes nothing but still counts as handled.
      if (context && LOWORD(wParam) != WA_INACTIVE) {
        Uimd_DoConstraints(dialog, 0);
        Uimd_DispHint(dialog, context);
        BYTE* working = Drv_GetWorkingDevmode(context);
        // Filling comes before selecting, since a selection made first would be lost with the old
        // list items.
        if (r.onActivate == Refresh::kFillAndSelect) FillAll(r, dialog);
        if (working)
          SelectAll(r, dialog, r.onActivate == Refresh::kFillAndSelect ? r.selectOrder : r.activationSelect, working);
      }
      SetHandled(handled);
      return 0;
    }
    // WM_USER + 100, that is 1124. Any setting other than kNone fills and selects everything here;
    // `activationSelect` plays no part.
    case kRefreshMessage: {
      if (r.onRefreshMessage == Refresh::kNone) return 0;
      FillAll(r, dialog);
      if (BYTE* working = Drv_GetWorkingDevmode(ContextOf(dialog))) {
        SelectAll(r, dialog, r.selectOrder, working);
        // The graphics fields follow the text or image settings changed outside the dialog.
        static constexpr int kRadios[] = {kGraphMatchText};
        // Has to follow the selection: the store reads the radios, which must already show the
        // working values.
        if (r.refreshStoresGraphics) StoreAll(r, dialog, kRadios, working);
      }
      SetHandled(handled);
      return 1;
    }
    case WM_DESTROY:
      // Pairs with the load in StartModule. The own backup goes too, because Windows may give the
      // same handle to a later window.
      Uimd_Release();
      Dlg_Globals().hintWindow = nullptr;
      OwnBackups().erase(dialog);
      SetHandled(handled);
      return 0;
    default: return 0;
  }
}
