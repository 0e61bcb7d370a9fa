// The stand-in's resources and its test control. It holds the templates of the colour-setting
// dialogs (their control ids are VLDRPROC's contract; layout and texts are the module's own) and
// the two tray icons 473 and 474 (our own drawing), registered from the module's constructor.
// UimdTest_OpenColorDialog opens a template as the driver's property sheet does: a dialog
// procedure of its own that hands every message to VLDRPROC's DDProc_DlgProc with the dialog id.
#include "color_setting_templates.h"

#include <plat/ui_resources.h>
#include <win/module.h>
#include <win/user.h>

#include <cstring>
#include <vector>

namespace {

using plat::ui::DialogItemTemplate;
using plat::ui::DialogTemplate;
using namespace uimd_templates;


// One object row: heading, label, combo box and the icon the conflict check may mark.
void AddRow(std::vector<DialogItemTemplate>& items, LONG top, int heading, const char16_t* headingText, int label,
            int combo, int icon) {
  items.push_back({heading, u"Static", kLabel, headingText, {8, top, 120, top + 10}});
  items.push_back({label, u"Static", kLabel, u"Halftone:", {16, top + 14, 84, top + 24}});
  items.push_back({combo, u"ComboBox", kCombo, u"", {86, top + 12, 226, top + 90}});
  items.push_back({icon, u"Static", kIcon, u"", {230, top + 13, 241, top + 23}});
}

DialogTemplate HalftoneTemplate() {
  DialogTemplate t{WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, u"Halftone", {0, 0, 252, 148}, {}};
  AddRow(t.items, 6, 1501, u"Image", 1471, 1332, 1505);
  AddRow(t.items, 40, 1506, u"Text", 1467, 1330, 1510);
  AddRow(t.items, 74, 1473, u"Graphics", 1520, 1522, 1521);
  t.items.push_back({1032, u"Button", kButton, u"Default", {8, 126, 58, 140}});
  t.items.push_back({IDOK, u"Button", kButton | BS_DEFPUSHBUTTON, u"OK", {86, 126, 136, 140}});
  t.items.push_back({IDCANCEL, u"Button", kButton, u"Cancel", {140, 126, 190, 140}});
  t.items.push_back({IDHELP, u"Button", kButton, u"Help", {194, 126, 244, 140}});
  return t;
}

// A 16 × 16 bitmap file of 24 bits drawn by `pixel(x, y)` (0x00RRGGBB).
template <typename Fn>
std::vector<BYTE> Bitmap16(Fn pixel) {
  constexpr int kSide = 16;
  constexpr size_t kStride = kSide * 3, kOffset = 54;
  std::vector<BYTE> f(kOffset + kStride * kSide, 0);
  auto put32 = [&](size_t at, uint32_t v) { std::memcpy(&f[at], &v, 4); };
  f[0] = 'B';
  f[1] = 'M';
  put32(2, static_cast<uint32_t>(f.size()));
  put32(10, kOffset);
  put32(14, 40);
  put32(18, kSide);
  put32(22, kSide);
  f[26] = 1;
  f[28] = 24;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      const uint32_t p = pixel(x, y);
      BYTE* out = &f[kOffset + kStride * static_cast<size_t>(kSide - 1 - y) + static_cast<size_t>(x) * 3];
      out[0] = static_cast<BYTE>(p);
      out[1] = static_cast<BYTE>(p >> 8);
      out[2] = static_cast<BYTE>(p >> 16);
    }
  return f;
}

// Icon 473: a blue sheet; icon 474: a grey sheet with a red corner (the module's tray icons).
void RegisterIcons(HINSTANCE self) {
  auto inside = [](int x, int y) { return x >= 3 && x < 13 && y >= 1 && y < 15; };
  const std::vector<BYTE> mask = Bitmap16([&](int x, int y) { return inside(x, y) ? 0u : 0xFFFFFFu; });
  const std::vector<BYTE> blue = Bitmap16([&](int x, int y) { return inside(x, y) ? 0x3070D0u : 0u; });
  const std::vector<BYTE> marked =
      Bitmap16([&](int x, int y) { return !inside(x, y) ? 0u : (x > 8 && y < 6) ? 0xD02020u : 0xA0A0A0u; });
  plat::ui::RegisterIconResource(self, 473, blue.data(), blue.size(), mask.data(), mask.size());
  plat::ui::RegisterIconResource(self, 474, marked.data(), marked.size(), mask.data(), mask.size());
}

HINSTANCE g_self = nullptr;
void Anchor() {}

__attribute__((constructor)) void RegisterResources() {
  g_self = win::ModuleFromAddress(reinterpret_cast<const void*>(&Anchor));
  for (int id : {2529, 2530}) plat::ui::RegisterDialogTemplate(g_self, id, HalftoneTemplate());
  RegisterColorSettingTemplates(g_self);
  RegisterIcons(g_self);
}

__attribute__((destructor)) void WithdrawResources() { plat::ui::UnregisterResources(g_self); }

using DlgProcEntry = LONG_PTR(WINAPI*)(DWORD, HWND, UINT, WPARAM, LPARAM, DWORD*);
DlgProcEntry g_entry = nullptr;
DWORD g_dialogId = 0;

INT_PTR WINAPI Trampoline(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD handled = 0;
  const LONG_PTR result = g_entry ? g_entry(g_dialogId, dialog, message, wParam, lParam, &handled) : 0;
  if (!handled) return FALSE;
  if (message != WM_INITDIALOG) SetWindowLongW(dialog, DWL_MSGRESULT, static_cast<LONG>(result));
  return message == WM_INITDIALOG ? result : TRUE;
}

}  // namespace

extern "C" {

VLDR_EXPORT HINSTANCE WINAPI GetImgResInst() { return g_self; }

// Opens colour-setting dialog `dialogId` on `context` through `entry` (VLDRPROC's DDProc_DlgProc):
// modal, the dialog's result; modeless, the dialog window.
VLDR_EXPORT INT_PTR WINAPI UimdTest_OpenColorDialog(DWORD dialogId, FARPROC entry, HWND parent, LPARAM context,
                                                    BOOL modal) {
  g_entry = reinterpret_cast<DlgProcEntry>(reinterpret_cast<void*>(entry));
  g_dialogId = dialogId;
  if (modal) return DialogBoxParamW(g_self, MAKEINTRESOURCEW(dialogId), parent, &Trampoline, context);
  return reinterpret_cast<INT_PTR>(CreateDialogParamW(g_self, MAKEINTRESOURCEW(dialogId), parent, &Trampoline, context));
}

}  // extern "C"
