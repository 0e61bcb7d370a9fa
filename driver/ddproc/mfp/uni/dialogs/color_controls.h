// The colour-setting controls that edit one byte of the working private DEVMODE with a plain
// option list (combo boxes selected by value) or a check box. One id always means the same
// feature, list, field and behaviour, whichever dialog shows it.
#pragma once

#include "option_item.h"

#include <win/types.h>
#include <win/user.h>

struct ColorControl {
  int id;
  enum Kind { kValueCombo, kCheckBox } kind;
  const char* feature;  // the option list (combo boxes)
  size_t field;         // byte offset in the private DEVMODE (u8)
};

// The control of an id, or null when the set has none.
const ColorControl* Ctl_Find(int id);
OptionList Ctl_List(const ColorControl& control);

// Fill: the combo's items from its list (reset first; data = option value).
void Ctl_Fill(HWND dialog, const ColorControl& control);
// Select from the field: the item of that value, else no selection; a check box checked when
// the field is not 0.
void Ctl_Select(HWND dialog, const ColorControl& control, const BYTE* devmode);
// Store into the field. A combo without a selection leaves the field as it is.
void Ctl_Store(HWND dialog, const ColorControl& control, BYTE* devmode);
// Paints an item of the control's combo (WM_DRAWITEM).
void Ctl_Paint(HWND dialog, const ColorControl& control, const DRAWITEMSTRUCT* item);
