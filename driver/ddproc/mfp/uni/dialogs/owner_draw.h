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
// The same, and for an item data that no option carries, the text `fallback` writes for it
// (`text` holds 260 units; false: none), painted without an icon; when neither gives a text only
// the background is drawn.
using ItemTextFallback = bool (*)(const void* context, ULONG_PTR data, WCHAR* text);
void Dlg_DrawListItem(HWND dialog, const DRAWITEMSTRUCT* item, const OptionList& list, ItemTextFallback fallback,
                      const void* context);
