// The tray-setting dialog templates of the VLDRMODS.DLL stand-in: 155, 165 and 166, whose control
// ids are VLDRPROC's contract (layout and texts are the module's own), and test template 9155,
// template 155 with the holes combo made a CBS_SIMPLE combo. Registered from the module's
// constructor under its instance, withdrawn from its destructor.
#include <plat/ui_resources.h>
#include <win/commctrl.h>
#include <win/module.h>
#include <win/user.h>

#include <vector>

namespace {

using plat::ui::DialogItemTemplate;
using plat::ui::DialogTemplate;

constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
// CBS_OWNERDRAWFIXED leaves painting the items to the dialog's owner, while CBS_HASSTRINGS makes
// the combo keep the item texts, so they can still be read back from it.
constexpr DWORD kCombo = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
constexpr DWORD kSimpleCombo = WS_VISIBLE | WS_TABSTOP | CBS_SIMPLE | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
// LVS_SHOWSELALWAYS keeps the selected tray marked while the focus is in one of the combos.
constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                        LVS_OWNERDRAWFIXED;

struct Setting {
  // Control ids of the label and its combo. They follow no common order (1859/1860, but
  // 1005/1003), so neither can be computed from the other.
  int caption, combo;
  const char16_t* text;
};
constexpr Setting kSize{1859, 1860, u"Paper size:"}, kOrientation{1861, 1862, u"Orientation:"},
    kType{1005, 1003, u"Paper type:"}, kWeight{1084, 1086, u"Paper weight:"}, kColour{1089, 1091, u"Paper colour:"},
    kHoles{1097, 1094, u"Pre-punched:"};

// The list across the top, then the settings in two columns, then the buttons.
DialogTemplate TrayTemplate(std::vector<Setting> settings, bool hiddenExtras, bool simpleHoles) {
  // Rounds up, so an odd last setting still gets a row: 6 or 5 settings give 3 rows and bottom
  // 182, 3 settings give 2 rows and bottom 164.
  const LONG rows = static_cast<LONG>((settings.size() + 1) / 2);
  const LONG bottom = 128 + rows * 18;
  DialogTemplate t{WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, u"Paper source settings", {0, 0, 400, bottom + 24}, {}};
  t.items.push_back({1845, u"Static", kLabel, u"Trays:", {7, 6, 160, 16}});
  t.items.push_back({1844, WC_LISTVIEWW, kList, u"", {7, 18, 393, 122}});
  for (size_t i = 0; i < settings.size(); ++i) {
    const Setting& s = settings[i];
    // Even indexes go left, odd ones right: i = 3 lands at left 202, top 148.
    const LONG left = i % 2 ? 202 : 7, top = 130 + static_cast<LONG>(i / 2) * 18;
    const DWORD style = simpleHoles && s.combo == kHoles.combo ? kSimpleCombo : kCombo;
    t.items.push_back({s.caption, u"Static", kLabel, s.text, {left, top + 2, left + 58, top + 12}});
    // The 80 units of height include the opened drop-down list; closed combos fit the 18-unit row
    // step.
    t.items.push_back({s.combo, u"ComboBox", style, u"", {left + 60, top, left + 190, top + 80}});
  }
  // The template creates these with WS_VISIBLE like the rest; nothing here hides them.
  if (hiddenExtras) {
    t.items.push_back({3255, u"Static", kLabel, u"Custom paper types", {7, bottom - 6, 120, bottom + 4}});
    t.items.push_back({3256, u"Static", kLabel, u"Registered:", {124, bottom - 6, 180, bottom + 4}});
    t.items.push_back({3257, u"Button", kButton, u"Register...", {184, bottom - 8, 244, bottom + 6}});
    t.items.push_back({3258, u"Static", kLabel, u"", {248, bottom - 6, 393, bottom + 4}});
  }
  t.items.push_back({IDOK, u"Button", kButton | BS_DEFPUSHBUTTON, u"OK", {229, bottom + 6, 279, bottom + 20}});
  t.items.push_back({IDCANCEL, u"Button", kButton, u"Cancel", {283, bottom + 6, 333, bottom + 20}});
  t.items.push_back({IDHELP, u"Button", kButton, u"Help", {337, bottom + 6, 387, bottom + 20}});
  return t;
}

HINSTANCE g_self = nullptr;
// Exists only for its address, which lies inside this module and so identifies its instance.
void Anchor() {}

// Runs while the module is being loaded. The settings it uses are constexpr, so they are ready
// whatever the initialisation order.
__attribute__((constructor)) void RegisterResources() {
  g_self = win::ModuleFromAddress(reinterpret_cast<const void*>(&Anchor));
  const std::vector<Setting> all{kSize, kOrientation, kType, kWeight, kColour, kHoles};
  plat::ui::RegisterDialogTemplate(g_self, 155, TrayTemplate(all, true, false));
  // Without the weight, holes moves to index 4 and stands alone in the third row.
  plat::ui::RegisterDialogTemplate(g_self, 165, TrayTemplate({kSize, kOrientation, kType, kColour, kHoles}, false, false));
  plat::ui::RegisterDialogTemplate(g_self, 166, TrayTemplate({kSize, kOrientation, kType}, false, false));
  plat::ui::RegisterDialogTemplate(g_self, 9155, TrayTemplate(all, true, true));
}

// Needs the same g_self the templates were registered under.
__attribute__((destructor)) void WithdrawResources() { plat::ui::UnregisterResources(g_self); }

}  // namespace
