// Stand-in for VLDRUIMD.DLL's dialog services, as VLDRPROC's dialogs call them. Every call is
// recorded (plat::testing::ModuleCalls) as its name and its arguments in decimal, so that tests
// see what was passed even after the module is unloaded. Its behaviour follows settings:
//   UIMD_CONSTRAINTS  "id:result,..." the DoConstraints answer per changed control (else 0);
//   UIMD_MARKED       "id,..." the icon controls ReqDrawStopInfoIconExp marks with the warning sign;
//   UIMD_DL_MANAGER   IsInstalledDLManager's answer (default 1).
// The display-string calls set the text of each row's control; CreateToolWnd makes a real
// (hidden) hint window inside the dialog; MyDialogBox runs the template modally.
#include <plat/settings.h>
#include <plat/testing.h>
#include <win/module.h>
#include <win/text.h>
#include <win/user.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <sstream>
#include <string>

// The caller's records, passed through as VLDRPROC declares them, so that each entry has the
// very type VLDRPROC calls it with.
struct DisplayStringRecord;
struct DriverContext;

namespace {

void Record(const char* name, std::initializer_list<long long> args) {
  std::ostringstream text;
  text << name;
  for (long long a : args) text << ' ' << a;
  plat::testing::RecordModuleCall(text.str());
}

long long H(const void* p) { return static_cast<long long>(reinterpret_cast<uintptr_t>(p)); }

// The value the setting gives `id` in "id:value,id:value" (or "id,id" with value 1), else `fallback`.
long ListedValue(const char* setting, long id, long fallback) {
  const std::string list = plat::SettingOr(setting, "");
  std::istringstream in(list);
  std::string entry;
  while (std::getline(in, entry, ',')) {
    const size_t colon = entry.find(':');
    if (std::strtol(entry.c_str(), nullptr, 10) != id || entry.empty()) continue;
    return colon == std::string::npos ? 1 : std::strtol(entry.c_str() + colon + 1, nullptr, 10);
  }
  return fallback;
}

// The rows of a display-string table: 15 ids, 64 text units, 32 key bytes; an empty key ends it.
constexpr size_t kRowSize = 220, kTextAt = 60, kKeyAt = 188, kTextChars = 64;

void SetRowTexts(HWND dialog, const DisplayStringRecord* records) {
  for (const BYTE* row = reinterpret_cast<const BYTE*>(records); row && row[kKeyAt] != 0; row += kRowSize) {
    LONG control;
    std::memcpy(&control, row, sizeof control);
    WCHAR text[kTextChars + 1] = {};
    std::memcpy(text, row + kTextAt, kTextChars * sizeof(WCHAR));
    if (control > 0 && text[0] && GetDlgItem(dialog, control)) SetDlgItemTextW(dialog, control, text);
  }
}

}  // namespace

extern "C" {

VLDR_EXPORT LONG WINAPI ReplaceDlgDispStringCmnItem(HWND dialog, DisplayStringRecord* table, DWORD hint,
                                                     DriverContext* context) {
  Record("ReplaceDlgDispStringCmnItem", {H(dialog), H(table), hint, H(context)});
  SetRowTexts(dialog, table);
  return 1;
}

VLDR_EXPORT LONG WINAPI ReplaceDlgDispString(HWND dialog, DisplayStringRecord* table) {
  Record("ReplaceDlgDispString", {H(dialog), H(table)});
  SetRowTexts(dialog, table);
  return 1;
}

VLDR_EXPORT HWND WINAPI CreateToolWnd(HWND dialog) {
  HWND hint = CreateWindowExW(0, u"tooltips_class32", u"", WS_CHILD, 0, 0, 0, 0, dialog, nullptr, nullptr, nullptr);
  Record("CreateToolWnd", {H(dialog)});
  return hint;
}

VLDR_EXPORT LONG WINAPI StoreStopIconRectExp(HWND dialog) {
  Record("StoreStopIconRectExp", {H(dialog)});
  return 1;
}

VLDR_EXPORT LONG WINAPI DoConstraints(DWORD zero, HWND dialog, HWND hint, DWORD control, LONG minusOne, DWORD zero2) {
  Record("DoConstraints", {zero, H(dialog), H(hint), control, minusOne, zero2});
  return control ? ListedValue("UIMD_CONSTRAINTS", static_cast<long>(control), 0) : 0;
}

VLDR_EXPORT LONG WINAPI DispHintControl(HWND dialog, DriverContext* context, WORD hintId) {
  Record("DispHintControl", {H(dialog), H(context), hintId});
  return 1;
}

VLDR_EXPORT LONG WINAPI IsInstalledDLManager() {
  Record("IsInstalledDLManager", {});
  return std::strtol(plat::SettingOr("UIMD_DL_MANAGER", "1").c_str(), nullptr, 10);
}

VLDR_EXPORT LONG WINAPI ReqDrawStopInfoIconExp(HWND dialog, DWORD control, DRAWITEMSTRUCT* item) {
  Record("ReqDrawStopInfoIconExp", {H(dialog), control, H(item)});
  if (!item || !ListedValue("UIMD_MARKED", static_cast<long>(control), 0)) return 1;
  const RECT& r = item->rcItem;
  const int side = std::min(r.right - r.left, r.bottom - r.top);
  DrawIconEx(item->hDC, r.left, r.top, LoadIconW(nullptr, IDI_WARNING), side, side, 0, nullptr, DI_NORMAL);
  return 1;
}

VLDR_EXPORT INT_PTR WINAPI MyDialogBox(HINSTANCE instance, HWND parent, DWORD templateId, DLGPROC procedure,
                                       DriverContext* context) {
  Record("MyDialogBox", {H(instance), H(parent), templateId, H(reinterpret_cast<void*>(procedure)), H(context)});
  return DialogBoxParamW(instance, MAKEINTRESOURCEW(templateId), parent, procedure, reinterpret_cast<LPARAM>(context));
}

}  // extern "C"
