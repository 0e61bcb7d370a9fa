// Painting of owner-drawn combo-box items: background, focus frame, icon and text, and the item
// of an option list.
#pragma once

#include "option_item.h"

#include <win/user.h>

void Dlg_DrawItemFocus(const DRAWITEMSTRUCT* item, int inflate);
// Fills the item rectangle (inflated) with the colour of its state; the brush is released.
void Dlg_FillItemBackground(const DRAWITEMSTRUCT* item, int inflate);
void Dlg_PaintComboItem(const DRAWITEMSTRUCT* item, WORD iconId, LPCWSTR text);
// An option-list combo's item: the option whose value is the item data.
void Dlg_DrawOptionItem(HWND dialog, const DRAWITEMSTRUCT* item, const OptionList& list);
