// Painting of owner-drawn combo-box items (see the header).
#include "owner_draw.h"

#include <win/text.h>

// DrawFocusRect XORs its frame, so a second call on the same rectangle takes the frame away again.
void Dlg_DrawItemFocus(const DRAWITEMSTRUCT* item, int inflate) {
  RECT r = item->rcItem;
  InflateRect(&r, inflate, inflate);
  DrawFocusRect(item->hDC, &r);
}

void Dlg_FillItemBackground(const DRAWITEMSTRUCT* item, int inflate) {
  const bool selected = item->itemState & ODS_SELECTED;
  int colour = selected ? COLOR_HIGHLIGHT : COLOR_WINDOW;
  // A disabled list-box item keeps the normal colours; for other control types the disabled state
  // replaces them.
  if ((item->itemState & ODS_DISABLED) && item->CtlType != ODT_LISTBOX)
    colour = selected ? COLOR_INACTIVECAPTION : COLOR_BTNFACE;
  RECT r = item->rcItem;
  InflateRect(&r, inflate, inflate);
  HBRUSH brush = CreateSolidBrush(GetSysColor(colour));
  if (!brush) return;
  FillRect(item->hDC, &r, brush);
  DeleteObject(brush);
}

void Dlg_PaintComboItem(const DRAWITEMSTRUCT* item, WORD iconId, LPCWSTR text) {
  const RECT& r = item->rcItem;
  if (iconId) {
    if (HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(iconId))) {
      const int side = r.bottom - r.top;
      DrawIconEx(item->hDC, r.left, r.top, icon, side, side, 0, nullptr, DI_NORMAL);
      DestroyIcon(icon);
    }
  }
  if (!text || !text[0]) return;
  const int oldMode = SetBkMode(item->hDC, TRANSPARENT);
  int colour = COLOR_WINDOWTEXT;
  if (item->itemState & ODS_SELECTED) colour = COLOR_HIGHLIGHTTEXT;
  else if (item->itemState & ODS_DISABLED) colour = COLOR_GRAYTEXT;
  SetTextColor(item->hDC, GetSysColor(colour));
  // Without an icon, text moves to 4 only in the combo's edit field; a list item keeps 20, so its
  // text lines up with items that have icons.
  const int x = (!iconId && (item->itemState & ODS_COMBOBOXEDIT)) ? r.left + 4 : r.left + 20;
  TextOutW(item->hDC, x, r.top + 1, text, static_cast<int>(win::StrLenBounded(text, 1024)));
  SetBkMode(item->hDC, oldMode);
}

void Dlg_DrawOptionItem(HWND dialog, const DRAWITEMSTRUCT* item, const OptionList& list) {
  Dlg_DrawListItem(dialog, item, list, nullptr, nullptr);
}

void Dlg_DrawListItem(HWND, const DRAWITEMSTRUCT* item, const OptionList& list, ItemTextFallback fallback,
                      const void* context) {
  // Item -1 means an empty combo: there is no item data to look up, only a focus frame to draw.
  if (item->itemID == static_cast<UINT>(-1)) {
    Dlg_DrawItemFocus(item, 0);
    return;
  }
  if (item->itemAction & (ODA_DRAWENTIRE | ODA_SELECT)) {
    Dlg_FillItemBackground(item, 0);
    bool painted = false;
    // The first option with the value is painted and ends the search, so a later duplicate is
    // never drawn.
    for (BYTE* o = Opt_FirstItem(list); o; o = Opt_NextItem(list, o)) {
      if (Opt_ItemValue(o) != static_cast<LONG>(item->itemData)) continue;
      // The icon id in kKind counts only while kReserved is non-zero.
      const WORD icon = Opt_GetU32(o, option_field::kReserved) ? Opt_GetU16(o, option_field::kKind) : 0;
      WCHAR text[option_field::kTextChars + 1] = {};
      Opt_GetWide(o, option_field::kText, option_field::kTextChars, text, option_field::kTextChars + 1);
      Dlg_PaintComboItem(item, icon, text);
      painted = true;
      break;
    }
    WCHAR text[260] = {};
    if (!painted && fallback && fallback(context, item->itemData, text)) Dlg_PaintComboItem(item, 0, text);
  }
  // A pure focus change toggles the frame by XOR. After a refill the old frame is gone, so a
  // control that still has the focus needs it drawn again.
  if ((item->itemAction & ODA_FOCUS) || ((item->itemState & ODS_FOCUS) && GetFocus() == item->hwndItem))
    Dlg_DrawItemFocus(item, 0);
}
