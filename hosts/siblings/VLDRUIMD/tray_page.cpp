// The stand-in's property-sheet page 156 (its template holds the button 1847 that opens the
// tray-setting dialog) and the test control that opens it as the driver's property sheet does:
// the page keeps the caller's context in its DWL_USER word and hands every message to VLDRPROC's
// DDProc_DlgProc with the page's id.
#include <plat/ui_resources.h>
#include <win/module.h>
#include <win/user.h>

namespace {

constexpr int kPageId = 156;

HINSTANCE Self() {
  static const HINSTANCE self = win::ModuleFromAddress(reinterpret_cast<const void*>(&Self));
  return self;
}

plat::ui::DialogTemplate PageTemplate() {
  plat::ui::DialogTemplate t{WS_CHILD | DS_CONTROL, u"Paper", {0, 0, 240, 80}, {}};
  t.items = {{1846, u"Static", WS_VISIBLE | SS_LEFT, u"Paper per tray:", {8, 10, 120, 20}},
             {1847, u"Button", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, u"Paper source settings...", {124, 8, 232, 22}}};
  return t;
}

__attribute__((constructor)) void RegisterPage() { plat::ui::RegisterDialogTemplate(Self(), kPageId, PageTemplate()); }

using DlgProcEntry = LONG_PTR(WINAPI*)(DWORD, HWND, UINT, WPARAM, LPARAM, DWORD*);
DlgProcEntry g_pageEntry = nullptr;

INT_PTR WINAPI PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) SetWindowLongW(page, DWL_USER, static_cast<LONG>(lParam));
  DWORD handled = 0;
  const LONG_PTR result = g_pageEntry ? g_pageEntry(kPageId, page, message, wParam, lParam, &handled) : 0;
  return handled ? static_cast<INT_PTR>(result) : FALSE;
}

}  // namespace

extern "C" {

// Opens page 156 (modeless, a child of `sheet`) on `context` through `entry`, VLDRPROC's
// DDProc_DlgProc; the page window.
VLDR_EXPORT HWND WINAPI UimdTest_OpenTrayPage(FARPROC entry, HWND sheet, LPARAM context) {
  g_pageEntry = reinterpret_cast<DlgProcEntry>(reinterpret_cast<void*>(entry));
  return CreateDialogParamW(Self(), MAKEINTRESOURCEW(kPageId), sheet, &PageProc, context);
}

}  // extern "C"
