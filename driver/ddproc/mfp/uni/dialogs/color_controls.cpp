// The colour-setting controls of one byte (see the header).
#include "color_controls.h"

#include "dialog_utilities.h"
#include "feature_table.h"
#include "owner_draw.h"

#include <array>

namespace {

constexpr std::array<ColorControl, 13> kControls = {{
    {1330, ColorControl::kValueCombo, "Text_Halftone", 3822},
    {1332, ColorControl::kValueCombo, "Img_Halftone", 3818},
    {1334, ColorControl::kValueCombo, "Text_RGBGray", 3823},
    {1335, ColorControl::kValueCombo, "Img_RGBGray", 3819},
    {1353, ColorControl::kValueCombo, "Text_RGBColorMatch", 3821},
    {1354, ColorControl::kValueCombo, "Img_RGBColorMatch", 3817},
    {1516, ColorControl::kValueCombo, "Graph_RGBColorMatch", 3825},
    {1519, ColorControl::kValueCombo, "Graph_RGBGray", 3827},
    {1522, ColorControl::kValueCombo, "Graph_Halftone", 3826},
    {1526, ColorControl::kCheckBox, nullptr, 5233},
    {2509, ColorControl::kCheckBox, nullptr, 5230},
    {2510, ColorControl::kCheckBox, nullptr, 5231},
    {2511, ColorControl::kCheckBox, nullptr, 5232},
}};

}  // namespace

const ColorControl* Ctl_Find(int id) {
  for (const ColorControl& c : kControls)
    if (c.id == id) return &c;
  return nullptr;
}

OptionList Ctl_List(const ColorControl& control) {
  return control.feature ? Opt_FeatureOptions(control.feature) : OptionList{};
}

void Ctl_Fill(HWND dialog, const ColorControl& control) {
  if (control.kind != ColorControl::kValueCombo) return;
  Dlg_ComboReset(dialog, control.id);
  const OptionList list = Ctl_List(control);
  int index = 0;
  for (BYTE* o = Opt_FirstItem(list); o; o = Opt_NextItem(list, o), ++index) {
    WCHAR text[option_field::kTextChars + 1] = {};
    Opt_GetWide(o, option_field::kText, option_field::kTextChars, text, option_field::kTextChars + 1);
    Dlg_ComboInsert(dialog, control.id, index, text);
    Dlg_ComboSetData(dialog, control.id, index, Opt_ItemValue(o));
  }
}

void Ctl_Select(HWND dialog, const ColorControl& control, const BYTE* devmode) {
  const BYTE value = devmode[control.field];
  if (control.kind == ColorControl::kCheckBox) {
    Dlg_ButtonSetCheck(dialog, control.id, value ? BST_CHECKED : BST_UNCHECKED);
    return;
  }
  const int count = static_cast<int>(Dlg_ComboCount(dialog, control.id));
  int at = 0;
  while (at < count && Dlg_ComboGetData(dialog, control.id, at) != value) ++at;
  Dlg_ComboSetSel(dialog, control.id, at);  // one past the last item: no selection
}

void Ctl_Store(HWND dialog, const ColorControl& control, BYTE* devmode) {
  if (control.kind == ColorControl::kCheckBox) {
    devmode[control.field] = Dlg_ButtonGetCheck(dialog, control.id) == BST_CHECKED ? 1 : 0;
    return;
  }
  // Without a selection the combo answers CB_ERR; storing that cut to 8 bits would write 0xFF,
  // a value no list carries, so the field keeps what it holds.
  const LRESULT selection = Dlg_ComboGetSel(dialog, control.id);
  if (selection < 0) return;
  const LRESULT data = Dlg_ComboGetData(dialog, control.id, static_cast<int>(selection));
  if (data == CB_ERR) return;
  devmode[control.field] = static_cast<BYTE>(data);
}

void Ctl_Paint(HWND dialog, const ColorControl& control, const DRAWITEMSTRUCT* item) {
  Dlg_DrawOptionItem(dialog, item, Ctl_List(control));
}
