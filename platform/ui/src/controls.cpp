// The standard controls: buttons (push, check box, radio button, group box), static controls
// (text, icon, owner-drawn) and combo boxes (drop-down lists, owner-drawn or with strings), with
// the messages, notifications and edge answers of the system's own controls.
#include "window_table.h"

#include <win/text.h>

#include <algorithm>
#include <utility>

namespace plat::ui {
namespace {

// The type values are numbers, not flags, so callers compare the result with ==. BS_AUTOCHECKBOX
// is 3 and BS_CHECKBOX is 2, and a test with & would take the first for the second.
DWORD Kind(const Window& w, DWORD mask) { return w.style & mask; }

// The send returns only when the parent has handled the command, so the parent may change this
// control, or open another dialog, before the caller goes on.
void Notify(const Window& w, WORD code) {
  if (w.parent) SendMessageW(w.parent, WM_COMMAND, MAKEWPARAM(w.id, code), reinterpret_cast<LPARAM>(w.handle));
}

COLORREF TextColour(const Window& w) { return GetSysColor((w.style & WS_DISABLED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT); }

}  // namespace

// Sends WM_DRAWITEM for an owner-drawn control to its parent.
void DrawOwnedItem(const Window& w, HDC dc, UINT type, UINT itemId, UINT state, ULONG_PTR data, RECT item,
                   bool controlFocus) {
  DRAWITEMSTRUCT dis{};
  dis.CtlType = type;
  dis.CtlID = static_cast<UINT>(w.id);
  dis.itemID = itemId;
  dis.itemAction = ODA_DRAWENTIRE;
  // The caller's state bits are joined with what the control itself knows. PaintDroppedList passes
  // false for controlFocus, so its rows carry no ODS_FOCUS even while the combo box has the focus.
  dis.itemState = state | ((w.style & WS_DISABLED) ? ODS_DISABLED : 0) |
                  (controlFocus && GetFocus() == w.handle ? ODS_FOCUS : 0);
  dis.hwndItem = w.handle;
  dis.hDC = dc;
  dis.rcItem = item;
  dis.itemData = data;
  // The owner draws with the control's font, as the system selects it for WM_DRAWITEM.
  HGDIOBJ old = SelectObject(dc, w.font ? w.font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
  // dis lives on this stack frame. SendMessageW waits for the owner's answer, so the pointer holds
  // for the whole call, and a posted message could not be used here.
  SendMessageW(w.parent, WM_DRAWITEM, static_cast<WPARAM>(w.id), reinterpret_cast<LPARAM>(&dis));
  if (old) SelectObject(dc, old);
}

namespace {

void PaintButton(Window& w, HDC dc) {
  RECT r;
  GetClientRect(w.handle, &r);
  const DWORD kind = Kind(w, BS_TYPEMASK);
  const COLORREF ink = TextColour(w);
  if (kind == BS_OWNERDRAW) {
    DrawOwnedItem(w, dc, ODT_BUTTON, 0, 0, 0, r);
  } else if (kind == BS_GROUPBOX) {
    // The frame starts 6 pixels down so that its top edge runs behind the middle of the 14-pixel
    // label. The label's background must be filled after the frame, or the line would cross the
    // text. With a text 40 wide and r.left 0, the label covers 8 to 52 and the text 10 to 50,
    // which leaves 2 pixels free on both sides.
    RECT frame{r.left, r.top + 6, r.right, r.bottom};
    FrameRect(dc, &frame, GetSysColorBrush(COLOR_BTNSHADOW));
    SIZE extent{};
    GetTextExtentPoint32W(dc, w.text.c_str(), static_cast<int>(w.text.size()), &extent);
    RECT label{r.left + 8, r.top, r.left + 12 + extent.cx, r.top + 14};
    FillRect(dc, &label, GetSysColorBrush(COLOR_BTNFACE));
    DrawLabel(dc, w.handle, w.text, {label.left + 2, label.top, label.right, label.bottom}, DT_LEFT, ink);
  } else if (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON) {
    const int mid = (r.top + r.bottom) / 2;
    // A square of 13 by 13 around the middle: in a control 20 high, mid is 10 and the box runs
    // from 4 to 17.
    RECT box{r.left, mid - 6, r.left + 13, mid + 7};
    FillRect(dc, &box, GetSysColorBrush((w.style & WS_DISABLED) ? COLOR_BTNFACE : COLOR_WINDOW));
    FrameRect(dc, &box, GetSysColorBrush(COLOR_BTNSHADOW));
    // Only BST_CHECKED draws a mark; with another value stored by BM_SETCHECK the box stays empty.
    // The mark is 7 pixels wide for a check box (13 - 2 * 3) and 5 for a radio button (13 - 2 *
    // 4).
    if (w.check == BST_CHECKED) {
      const bool radio = kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
      RECT mark = box;
      InflateRect(&mark, radio ? -4 : -3, radio ? -4 : -3);
      FillRect(dc, &mark, GetSysColorBrush(COLOR_WINDOWTEXT));
    }
    DrawLabel(dc, w.handle, w.text, {r.left + 18, r.top, r.right, r.bottom}, DT_LEFT | DT_VCENTER, ink);
  } else {
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    FrameRect(dc, &r, GetSysColorBrush(kind == BS_DEFPUSHBUTTON ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW));
    DrawLabel(dc, w.handle, w.text, r, DT_CENTER | DT_VCENTER, ink);
  }
  // Drawn last, as the fills above would cover it. An owner-drawn button is left out because its
  // owner learns of the focus from ODS_FOCUS.
  if (GetFocus() == w.handle && kind != BS_GROUPBOX && kind != BS_OWNERDRAW) {
    RECT focus = r;
    InflateRect(&focus, -3, -3);
    DrawFocusRect(dc, &focus);
  }
}

void PaintCombo(Window& w, HDC dc) {
  RECT r;
  GetClientRect(w.handle, &r);
  // The window may be taller than the selection field, so only the field with 3 pixels above and
  // below it is painted. A fieldHeight of 16 gives a bottom of 22, and the field rectangle further
  // down is then 16 high again. PaintDroppedList starts its list at this same edge, so both sums
  // must change together.
  r.bottom = std::min<LONG>(r.bottom, static_cast<LONG>(w.fieldHeight) + 6);
  const bool disabled = (w.style & WS_DISABLED) != 0;
  FillRect(dc, &r, GetSysColorBrush(disabled ? COLOR_BTNFACE : COLOR_WINDOW));
  FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
  RECT button{r.right - 17, r.top + 1, r.right - 1, r.bottom - 1};
  FillRect(dc, &button, GetSysColorBrush(COLOR_BTNFACE));
  // The arrow: a small triangle of rows narrowing downwards.
  const int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2 - 2;
  // The rows are 8, 6, 4 and 2 pixels wide, each one pixel high and centred on cx.
  for (int i = 0; i < 4; ++i) {
    RECT line{cx - 4 + i, cy + i, cx + 4 - i, cy + i + 1};
    FillRect(dc, &line, GetSysColorBrush(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
  }
  RECT field{r.left + 3, r.top + 3, button.left - 1, r.bottom - 3};
  // A selection of -1 means none. The upper bound is checked too, as the index is used on items
  // below.
  const bool selected = w.selection >= 0 && w.selection < static_cast<int>(w.items.size());
  const bool focused = GetFocus() == w.handle;
  if (w.style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
    const UINT state = ODS_COMBOBOXEDIT | (focused ? ODS_SELECTED : 0);
    // Without a selection the owner is still asked to draw, with item -1 and data 0, so it can
    // paint an empty field. It gets the focus as ODS_SELECTED and draws the highlight itself,
    // which is why the function returns before its own highlight and text.
    DrawOwnedItem(w, dc, ODT_COMBOBOX, selected ? static_cast<UINT>(w.selection) : static_cast<UINT>(-1), state,
              selected ? w.items[static_cast<size_t>(w.selection)].data : 0, field);
    return;
  }
  if (focused) FillRect(dc, &field, GetSysColorBrush(COLOR_HIGHLIGHT));
  if (selected)
    DrawLabel(dc, w.handle, w.items[static_cast<size_t>(w.selection)].text, {field.left + 2, field.top, field.right, field.bottom},
              DT_LEFT | DT_VCENTER, GetSysColor(disabled ? COLOR_GRAYTEXT : focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
}

}  // namespace

// Paints the part below the selection field, in the client coordinates of the combo box itself. It
// does not look at the dropped flag, so the caller decides when the list is to be seen.
void PaintDroppedList(Window& w, HDC dc) {
  RECT r;
  GetClientRect(w.handle, &r);
  const LONG top = std::min<LONG>(r.bottom, static_cast<LONG>(w.fieldHeight) + 6);
  // At most 8 rows, counted from item 0. Three items of height 16 give a list 50 high: 48 for the
  // rows and 2 for the border.
  const LONG shown = static_cast<LONG>(std::min<size_t>(w.items.size(), 8));
  RECT list{r.left, top, r.right, top + shown * static_cast<LONG>(w.itemHeight) + 2};
  FillRect(dc, &list, GetSysColorBrush(COLOR_WINDOW));
  FrameRect(dc, &list, GetSysColorBrush(COLOR_WINDOWFRAME));
  const bool owned = (w.style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
  // Items draw inside the list only, as in a list box.
  IntersectClipRect(dc, list.left + 1, list.top + 1, list.right - 1, list.bottom - 1);
  for (LONG i = 0; i < shown; ++i) {
    const ComboItem& item = w.items[static_cast<size_t>(i)];
    const bool selected = i == w.selection;
    // Rows lie inside the one-pixel border and all share itemHeight: with a height of 16, row 2
    // runs from list.top + 33 to list.top + 49.
    RECT row{list.left + 1, list.top + 1 + i * static_cast<LONG>(w.itemHeight), list.right - 1,
             list.top + 1 + (i + 1) * static_cast<LONG>(w.itemHeight)};
    if (owned) {
      DrawOwnedItem(w, dc, ODT_COMBOBOX, static_cast<UINT>(i), selected ? ODS_SELECTED : 0, item.data, row, false);
      continue;
    }
    if (selected) FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
    DrawLabel(dc, w.handle, item.text, {row.left + 2, row.top, row.right, row.bottom}, DT_LEFT | DT_VCENTER,
              GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  }
}

namespace {

// Decides what the lParam of CB_ADDSTRING and CB_INSERTSTRING is: a text, or the item's data. An
// owner-drawn combo box holds texts only with CBS_HASSTRINGS; without it, treating lParam as a
// string pointer would read through an arbitrary number.
bool HasStrings(const Window& w) {
  return !(w.style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) || (w.style & CBS_HASSTRINGS);
}

}  // namespace

// Draws one line of text and puts font, background mode and text colour back, so callers can go on
// with the same DC. The background is transparent because callers have already filled it, for
// instance with the highlight colour. DT_SINGLELINE is added for every caller, as DT_VCENTER works
// only together with it. A window that is unknown or has no font gets the default GUI font.
void DrawLabel(HDC dc, HWND window, const std::u16string& text, RECT box, UINT format, COLORREF colour) {
  auto w = Find(window);
  HFONT font = w && w->font ? w->font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  HGDIOBJ old = SelectObject(dc, font);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColour = SetTextColor(dc, colour);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format | DT_SINGLELINE);
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
  SelectObject(dc, old);
}

LRESULT WINAPI ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto w = Find(window);
  if (!w) return 0;
  const DWORD kind = Kind(*w, BS_TYPEMASK);
  switch (message) {
    case BM_GETCHECK: return w->check;
    case BM_SETCHECK: w->check = static_cast<UINT>(wParam); return 0;
    case BM_GETSTATE: return w->check | (GetFocus() == window ? 0x8 : 0);
    // The check state changes before the parent is told, so a BN_CLICKED handler that asks for
    // BM_GETCHECK sees the new state. Only the two AUTO types change by themselves; for
    // BS_CHECKBOX and BS_RADIOBUTTON the parent has to send BM_SETCHECK. A disabled button neither
    // changes nor notifies.
    case BM_CLICK: {
      if (w->style & WS_DISABLED) return 0;
      if (kind == BS_AUTOCHECKBOX) w->check = w->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
      if (kind == BS_AUTORADIOBUTTON) {
        // The group: from the nearest control at or before this one with WS_GROUP up to the
        // next control with WS_GROUP.
        auto parent = Find(w->parent);
        if (parent) {
          const auto& kids = parent->children;
          auto self = std::find(kids.begin(), kids.end(), window);
          auto first = self;
          // Walks back to the start of the group; the first child counts as a start even without
          // WS_GROUP. With the children G (WS_GROUP), A, B and H (WS_GROUP), a click on B goes
          // back to G, then clears A and B going forward and stops at H.
          while (first != kids.begin()) {
            auto c = Find(*first);
            if (c && (c->style & WS_GROUP)) break;
            --first;
          }
          for (auto it = first; it != kids.end(); ++it) {
            auto c = Find(*it);
            if (!c) continue;
            // The first control usually carries WS_GROUP itself, so it must not end the loop.
            if (it != first && (c->style & WS_GROUP)) break;
            if (c->className == u"BUTTON" && Kind(*c, BS_TYPEMASK) == BS_AUTORADIOBUTTON) c->check = BST_UNCHECKED;
          }
        }
        // Comes after the loop, which has cleared the clicked button along with its group.
        w->check = BST_CHECKED;
      }
      Notify(*w, BN_CLICKED);
      return 0;
    }
    case WM_PAINT: return PaintWindow(window, [&](HDC dc) { PaintButton(*w, dc); });
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

LRESULT WINAPI StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto w = Find(window);
  if (!w) return 0;
  switch (message) {
    // Answers the icon held before. The control destroys neither the old nor the new one, so both
    // stay the caller's to free.
    case STM_SETICON: return reinterpret_cast<LRESULT>(std::exchange(w->icon, reinterpret_cast<HICON>(wParam)));
    case STM_GETICON: return reinterpret_cast<LRESULT>(w->icon);
    case WM_PAINT: return PaintWindow(window, [&](HDC dc) {
      RECT r;
      GetClientRect(window, &r);
      switch (Kind(*w, SS_TYPEMASK)) {
        case SS_OWNERDRAW: DrawOwnedItem(*w, dc, ODT_STATIC, 0, 0, 0, r); break;
        case SS_ICON:
          // Zero width and height without DI_DEFAULTSIZE draw the icon in its own size.
          if (w->icon) DrawIconEx(dc, 0, 0, w->icon, 0, 0, 0, nullptr, DI_NORMAL);
          break;
        case SS_CENTER: DrawLabel(dc, window, w->text, r, DT_CENTER, TextColour(*w)); break;
        case SS_RIGHT: DrawLabel(dc, window, w->text, r, DT_RIGHT, TextColour(*w)); break;
        default: DrawLabel(dc, window, w->text, r, DT_LEFT, TextColour(*w)); break;
      }
    });
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

LRESULT WINAPI ComboProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto w = Find(window);
  if (!w) return 0;
  // Both are worked out for every message, though wParam is an item index only for some. The cast
  // to int turns a UINT of -1, as MeasureOwnerDrawn passes it, back into -1, which the height
  // messages take as the selection field.
  const int count = static_cast<int>(w->items.size());
  const int index = static_cast<int>(wParam);
  // Fills either the text or the data and leaves the other at its default. A null text becomes an
  // empty string.
  auto itemFrom = [&](LPARAM l) {
    ComboItem item;
    if (HasStrings(*w)) item.text = l ? reinterpret_cast<LPCWSTR>(l) : u"";
    else item.data = static_cast<ULONG_PTR>(l);
    return item;
  };
  switch (message) {
    case CB_ADDSTRING:
      w->items.push_back(itemFrom(lParam));
      // count was taken before the item was added, so it is the new item's index: 0 for the first.
      return count;
    case CB_INSERTSTRING: {
      if (index < -1 || index > count) return CB_ERR;
      const int at = index == -1 ? count : index;
      w->items.insert(w->items.begin() + at, itemFrom(lParam));
      // Keeps the same item selected when one goes in at or before it: selection 2 becomes 3 after
      // an insert at 1 and stays 2 after an insert at 3. With no selection, -1 is below every
      // position and stays.
      if (w->selection >= at) ++w->selection;
      return at;
    }
    case CB_DELETESTRING:
      if (index < 0 || index >= count) return CB_ERR;
      w->items.erase(w->items.begin() + index);
      // Deleting the selected item leaves no selection. Deleting an earlier one moves the index
      // down with its item: selection 3 becomes 2 when item 1 goes.
      if (w->selection == index) w->selection = -1;
      else if (w->selection > index) --w->selection;
      return count - 1;
    case CB_RESETCONTENT:
      w->items.clear();
      w->selection = -1;
      return TRUE;
    case CB_GETCOUNT: return count;
    case CB_GETCURSEL: return w->selection;
    case CB_SETCURSEL:
      // Out of range (and -1) clears the selection and answers CB_ERR.
      if (index < 0 || index >= count) {
        w->selection = -1;
        return CB_ERR;
      }
      // No notification goes to the parent from here; SelectCombo in the test driver sends
      // CBN_SELCHANGE itself for that reason.
      w->selection = index;
      return index;
    case CB_GETITEMDATA:
      if (index < 0 || index >= count) return CB_ERR;
      return static_cast<LRESULT>(w->items[static_cast<size_t>(index)].data);
    case CB_SETITEMDATA:
      if (index < 0 || index >= count) return CB_ERR;
      w->items[static_cast<size_t>(index)].data = static_cast<ULONG_PTR>(lParam);
      return TRUE;
    case CB_GETLBTEXTLEN:
      if (index < 0 || index >= count) return CB_ERR;
      return static_cast<LRESULT>(w->items[static_cast<size_t>(index)].text.size());
    case CB_GETLBTEXT: {
      if (index < 0 || index >= count || !lParam) return CB_ERR;
      const std::u16string& t = w->items[static_cast<size_t>(index)].text;
      // No size is passed in, so the caller's buffer must have room for the CB_GETLBTEXTLEN answer
      // plus one for the closing zero.
      std::copy(t.begin(), t.end(), reinterpret_cast<LPWSTR>(lParam));
      reinterpret_cast<LPWSTR>(lParam)[t.size()] = 0;
      return static_cast<LRESULT>(t.size());
    }
    case CB_FINDSTRINGEXACT: {
      if (!lParam) return CB_ERR;
      for (int i = 0; i < count; ++i) {
        // The search starts after index, wraps round and tries index itself last: with 3 items and
        // index 1 the order is 2, 0, 1, and with index -1 it is 0, 1, 2. The whole text must
        // match, without regard to case.
        const int at = (index + 1 + i + count) % std::max(count, 1);
        if (win::StrEqualNoCase(w->items[static_cast<size_t>(at)].text.c_str(), reinterpret_cast<LPCWSTR>(lParam))) return at;
      }
      return CB_ERR;
    }
    // Heights from 1 to 255 are taken. Index -1 sets the selection field; any other index sets the
    // one height that all rows share, also for CBS_OWNERDRAWVARIABLE.
    case CB_SETITEMHEIGHT:
      if (lParam <= 0 || lParam > 255) return CB_ERR;
      (index == -1 ? w->fieldHeight : w->itemHeight) = static_cast<UINT>(lParam);
      return 0;
    case CB_SETEXTENDEDUI: w->extendedUi = wParam != 0; return CB_OKAY;
    case CB_GETEXTENDEDUI: return w->extendedUi ? TRUE : FALSE;
    case CB_GETITEMHEIGHT: return index == -1 ? w->fieldHeight : w->itemHeight;
    case CB_SHOWDROPDOWN: w->dropped = wParam != 0; return TRUE;
    case CB_GETDROPPEDSTATE: return w->dropped;
    case WM_PAINT: return PaintWindow(window, [&](HDC dc) { PaintCombo(*w, dc); });
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

}  // namespace plat::ui
