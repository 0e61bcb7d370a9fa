// The list view in report view and its header: rows of texts (one per column) with an image, a
// parameter and a state; owner-drawn rows (LVS_OWNERDRAWFIXED) through WM_DRAWITEM; and the
// change notices of the system's control: every state change is offered to the parent first
// (LVN_ITEMCHANGING, which may refuse it) and then reported (LVN_ITEMCHANGED); a single-selection
// list reports the item that loses the selection before the one that gains it.
#include "window_table.h"

#include <win/commctrl.h>
#include <win/text.h>

#include <algorithm>
#include <utility>

namespace plat::ui {
namespace {

// Implements the list view's messages on a ListViewData that hangs on the window's controlData.
// ListViewProc reads and changes the rows and columns; state changes go through SetState and
// SetRowState, which send the parent its notices before the message returns. Painting and hit
// testing share RowRect, so both follow topRow and the header strip. The header is a child window
// that holds just the column count, while the list paints the titles.
struct Row {
  std::vector<std::u16string> texts;
  int image = -1;
  LPARAM param = 0;
  UINT state = 0;
};

struct Column {
  std::u16string title;
  int width = 60;
};

struct ListViewData {
  std::vector<Row> rows;
  std::vector<Column> columns;
  // Set and returned by LVM_SETIMAGELIST but not destroyed here; it stays the caller's.
  HIMAGELIST smallImages = nullptr;
  DWORD extended = 0;
  HWND header = nullptr;
  int rowHeight = 16;
  COLORREF background = CLR_DEFAULT;
  bool redraw = true;
  int topRow = 0;  // the first row shown (LVM_ENSUREVISIBLE)
};

// Written by the list view when a column is inserted, and read by HDM_GETITEMCOUNT.
struct HeaderData {
  int count = 0;
};

// Makes the data on first use. The cast is unchecked, so this is for list view windows alone: a
// header keeps a HeaderData in the same field.
ListViewData& DataOf(Window& w) {
  if (!w.controlData) w.controlData = std::make_shared<ListViewData>();
  return *static_cast<ListViewData*>(w.controlData.get());
}

// The notice lives on the stack, which works because SendMessageW returns after the parent has
// handled it. Without a parent the answer is 0, which SetRowState takes as consent.
LRESULT Notify(const Window& w, UINT code, int item, UINT newState, UINT oldState, UINT changed, LPARAM param) {
  NMLISTVIEW nm{};
  nm.hdr = {w.handle, static_cast<UINT_PTR>(w.id), code};
  nm.iItem = item;
  nm.uNewState = newState;
  nm.uOldState = oldState;
  nm.uChanged = changed;
  nm.lParam = param;
  return w.parent ? SendMessageW(w.parent, WM_NOTIFY, static_cast<WPARAM>(w.id), reinterpret_cast<LPARAM>(&nm)) : 0;
}

// Changes the state bits `mask` of one row to `state`, asking and telling the parent.
bool SetRowState(Window& w, int index, UINT state, UINT mask) {
  ListViewData& d = DataOf(w);
  if (index < 0 || index >= static_cast<int>(d.rows.size())) return false;
  Row& row = d.rows[static_cast<size_t>(index)];
  // Bits outside the mask keep their value: a focused row (1) given state 2 with mask 2 becomes 3.
  const UINT next = (row.state & ~mask) | (state & mask);
  // An unchanged state counts as success and sends no notices.
  if (next == row.state) return true;
  // A nonzero answer is a refusal: the row keeps its state and LVN_ITEMCHANGED is not sent.
  if (Notify(w, LVN_ITEMCHANGING, index, next, row.state, LVIF_STATE, row.param)) return false;
  const UINT old = row.state;
  row.state = next;
  Notify(w, LVN_ITEMCHANGED, index, next, old, LVIF_STATE, row.param);
  return true;
}

// Setting the selection or focus of a row in a single-selection list takes it from the others
// first (their notices go first).
void SetState(Window& w, int index, UINT state, UINT mask) {
  ListViewData& d = DataOf(w);
  const int count = static_cast<int>(d.rows.size());
  // Index -1 stands for all rows, each asked and reported by itself.
  if (index == -1) {
    for (int i = 0; i < count; ++i) SetRowState(w, i, state, mask);
    return;
  }
  // Focus belongs to one row in either kind of list, selection just under LVS_SINGLESEL.
  const UINT exclusive = ((w.style & LVS_SINGLESEL) ? LVIS_SELECTED : 0) | LVIS_FOCUSED;
  // Bits are taken from other rows only when they are being set here. Selecting and focusing (3)
  // takes 3 in a single-selection list but 1, the focus, otherwise; clearing takes nothing.
  const UINT taken = state & mask & exclusive;
  if (taken)
    for (int i = 0; i < count; ++i)
      if (i != index) SetRowState(w, i, 0, taken);
  SetRowState(w, index, state, mask);
}

RECT RowRect(Window& w, int index) {
  RECT client;
  GetClientRect(w.handle, &client);
  ListViewData& d = DataOf(w);
  // The header strip is 4 pixels taller than a row. With rows of 16 and topRow 2, row 3 starts at
  // 20 + 16 = 36, and rows before topRow get tops above the first row's place.
  const int top = ((w.style & LVS_NOCOLUMNHEADER) ? 0 : d.rowHeight + 4) + (index - d.topRow) * d.rowHeight;
  return {0, top, client.right, top + d.rowHeight};
}

void Paint(Window& w, HDC dc) {
  ListViewData& d = DataOf(w);
  RECT client;
  GetClientRect(w.handle, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  FrameRect(dc, &client, GetSysColorBrush(COLOR_BTNSHADOW));
  int x = 0;
  if (!(w.style & LVS_NOCOLUMNHEADER)) {
    for (const Column& c : d.columns) {
      RECT cell{x, 0, x + c.width, d.rowHeight + 4};
      FillRect(dc, &cell, GetSysColorBrush(COLOR_BTNFACE));
      FrameRect(dc, &cell, GetSysColorBrush(COLOR_BTNSHADOW));
      DrawLabel(dc, w.handle, c.title, {cell.left + 4, cell.top, cell.right, cell.bottom}, DT_LEFT | DT_VCENTER,
                GetSysColor(COLOR_BTNTEXT));
      x += c.width;
    }
  }
  for (int i = std::min(d.topRow, static_cast<int>(d.rows.size())); i < static_cast<int>(d.rows.size()); ++i) {
    const Row& row = d.rows[static_cast<size_t>(i)];
    const RECT r = RowRect(w, i);
    if (w.style & LVS_OWNERDRAWFIXED) {
      // The row keeps its focus bit when the keyboard is elsewhere, but the owner is told to draw
      // focus only while the list has it.
      const bool focused = GetFocus() == w.handle;
      const UINT state = ((row.state & LVIS_SELECTED) ? ODS_SELECTED : 0) |
                         ((row.state & LVIS_FOCUSED) && focused ? ODS_FOCUS : 0) |
                         ((w.style & WS_DISABLED) ? ODS_DISABLED : 0);
      DrawOwnedItem(w, dc, ODT_LISTVIEW, static_cast<UINT>(i), state, static_cast<ULONG_PTR>(row.param), r, false);
      continue;
    }
    const bool selected = row.state & LVIS_SELECTED;
    // Filled before the image and texts, which are drawn over it.
    if (selected) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    int cx = 0;
    for (size_t c = 0; c < d.columns.size(); ++c) {
      int left = cx + 4;
      // Images appear in the first column alone. The image starts 2 pixels in, and the text moves
      // from 4 to 22 pixels, which clears an image 16 wide.
      if (c == 0 && d.smallImages && row.image >= 0) {
        ImageList_Draw(d.smallImages, row.image, dc, cx + 2, r.top, ILD_TRANSPARENT);
        left += 18;
      }
      // A row may hold fewer texts than there are columns, for one when it was inserted before
      // they were; such cells stay empty.
      if (c < row.texts.size())
        DrawLabel(dc, w.handle, row.texts[c], {left, r.top, cx + d.columns[c].width, r.bottom}, DT_LEFT | DT_VCENTER,
                  GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
      cx += d.columns[c].width;
    }
  }
}

// The capacity is in characters. A null buffer or a capacity of zero or less leaves the caller's
// memory untouched.
void CopyText(const std::u16string& text, LPWSTR out, int capacity) {
  if (out && capacity > 0) win::StrCopy(out, static_cast<size_t>(capacity), text.c_str());
}

}  // namespace

LRESULT WINAPI ListViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto w = Find(window);
  if (!w) return 0;
  ListViewData& d = DataOf(*w);
  // Taken before the message is handled, so it does not follow rows added or removed below.
  const int count = static_cast<int>(d.rows.size());
  const int index = static_cast<int>(wParam);
  switch (message) {
    case WM_CREATE:
      // Created with no size, because Paint draws the header strip. The window serves
      // LVM_GETHEADER and the column count.
      d.header = CreateWindowExW(0, WC_HEADERW, u"", WS_CHILD | ((w->style & LVS_NOCOLUMNHEADER) ? 0 : WS_VISIBLE),
                                 0, 0, 0, 0, window, nullptr, w->instance, nullptr);
      return 0;
    case LVM_GETITEMCOUNT: return count;
    case LVM_GETBKCOLOR: return static_cast<LRESULT>(d.background);
    case LVM_SETBKCOLOR: d.background = static_cast<COLORREF>(lParam); return TRUE;
    case WM_SETREDRAW: d.redraw = wParam != 0; return 0;
    case LVM_ENSUREVISIBLE: {
      if (index < 0 || index >= count) return FALSE;
      RECT client;
      GetClientRect(window, &client);
      const int header = (w->style & LVS_NOCOLUMNHEADER) ? 0 : d.rowHeight + 4;
      // Whole rows that fit, at least one: a client height of 100 with a header of 20 and rows of
      // 16 gives 5.
      const int shown = std::max(1, (client.bottom - header) / std::max(d.rowHeight, 1));
      // Scrolls no further than needed. With 5 rows shown from row 0, asking for row 7 sets topRow
      // to 3, which makes it the last one shown.
      if (index < d.topRow) d.topRow = index;
      else if (index >= d.topRow + shown) d.topRow = index - shown + 1;
      return TRUE;
    }
    case LVM_GETSTRINGWIDTHW: {
      const auto* text = reinterpret_cast<LPCWSTR>(lParam);
      if (!text) return 0;
      HDC dc = GetDC(window);
      HGDIOBJ old = SelectObject(dc, w->font ? static_cast<HGDIOBJ>(w->font) : GetStockObject(DEFAULT_GUI_FONT));
      SIZE size{};
      GetTextExtentPoint32W(dc, text, static_cast<int>(win::StrLenBounded(text, 4096)), &size);
      // The old font goes back before the context is released.
      SelectObject(dc, old);
      ReleaseDC(window, dc);
      return size.cx;
    }
    case LVM_GETHEADER: return reinterpret_cast<LRESULT>(d.header);
    case LVM_GETIMAGELIST: return wParam == LVSIL_SMALL ? reinterpret_cast<LRESULT>(d.smallImages) : 0;
    case LVM_SETIMAGELIST: {
      if (wParam != LVSIL_SMALL) return 0;
      // Returns the list that was set before, so the caller can destroy it.
      return reinterpret_cast<LRESULT>(std::exchange(d.smallImages, reinterpret_cast<HIMAGELIST>(lParam)));
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      // A wParam of 0 replaces all style bits; otherwise just the masked ones change. From 0x21,
      // mask 0x20 with value 0 leaves 0x01.
      const DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
      const DWORD old = d.extended;
      d.extended = (d.extended & ~mask) | (static_cast<DWORD>(lParam) & mask);
      return static_cast<LRESULT>(old);
    }
    case LVM_INSERTCOLUMNW: {
      const auto* c = reinterpret_cast<const LVCOLUMNW*>(lParam);
      if (!c || index < 0) return -1;
      Column column;
      if ((c->mask & LVCF_TEXT) && c->pszText) column.title = c->pszText;
      if (c->mask & LVCF_WIDTH) column.width = c->cx;
      // An index past the end appends.
      const int at = std::min(index, static_cast<int>(d.columns.size()));
      d.columns.insert(d.columns.begin() + at, column);
      // Relies on the header having handled a message already, since HeaderProc makes the
      // HeaderData on its first one.
      if (auto h = Find(d.header)) static_cast<HeaderData*>(h->controlData.get())->count = static_cast<int>(d.columns.size());
      return at;
    }
    case LVM_GETCOLUMNW: {
      auto* c = reinterpret_cast<LVCOLUMNW*>(lParam);
      if (!c || index < 0 || index >= static_cast<int>(d.columns.size())) return FALSE;
      const Column& column = d.columns[static_cast<size_t>(index)];
      if (c->mask & LVCF_WIDTH) c->cx = column.width;
      if (c->mask & LVCF_TEXT) CopyText(column.title, c->pszText, c->cchTextMax);
      return TRUE;
    }
    case LVM_GETCOLUMNWIDTH:
      return index >= 0 && index < static_cast<int>(d.columns.size()) ? d.columns[static_cast<size_t>(index)].width : 0;
    case LVM_SETCOLUMNWIDTH:
      if (index < 0 || index >= static_cast<int>(d.columns.size())) return FALSE;
      d.columns[static_cast<size_t>(index)].width = static_cast<int>(static_cast<short>(LOWORD(lParam)));
      return TRUE;
    case LVM_INSERTITEMW: {
      const auto* item = reinterpret_cast<const LVITEMW*>(lParam);
      // An insertion makes a whole row, so it must name column 0; the other texts follow through
      // LVM_SETITEMW or LVM_SETITEMTEXTW.
      if (!item || item->iItem < 0 || item->iSubItem != 0) return -1;
      Row row;
      // At least one text, so that texts[0] exists even before a column does.
      row.texts.assign(std::max<size_t>(d.columns.size(), 1), u"");
      if ((item->mask & LVIF_TEXT) && item->pszText) row.texts[0] = item->pszText;
      if (item->mask & LVIF_IMAGE) row.image = item->iImage;
      if (item->mask & LVIF_PARAM) row.param = item->lParam;
      // A position past the end appends: with 3 rows, asking for 100 inserts at 3, and 3 is
      // returned.
      const int at = std::min(item->iItem, count);
      d.rows.insert(d.rows.begin() + at, row);
      // A state given at insertion is set as a change, with its notices.
      if (item->mask & LVIF_STATE) SetState(*w, at, item->state, item->stateMask);
      return at;
    }
    case LVM_SETITEMW: {
      const auto* item = reinterpret_cast<const LVITEMW*>(lParam);
      if (!item || item->iItem < 0 || item->iItem >= count) return FALSE;
      Row& row = d.rows[static_cast<size_t>(item->iItem)];
      // A negative column counts as column 0.
      const size_t sub = static_cast<size_t>(std::max(item->iSubItem, 0));
      if ((item->mask & LVIF_TEXT) && item->pszText) {
        // The row grows to reach the column, whether or not it exists: column 3 on a row with one
        // text gives 4 texts, those between them empty.
        if (row.texts.size() <= sub) row.texts.resize(sub + 1);
        row.texts[sub] = item->pszText;
      }
      if (item->mask & LVIF_IMAGE) row.image = item->iImage;
      // A new parameter is reported afterwards without asking first, and setting the same value
      // sends nothing. Text and image changes send no notice.
      if ((item->mask & LVIF_PARAM) && row.param != item->lParam) {
        row.param = item->lParam;
        Notify(*w, LVN_ITEMCHANGED, item->iItem, row.state, row.state, LVIF_PARAM, row.param);
      }
      if (item->mask & LVIF_STATE) SetState(*w, item->iItem, item->state, item->stateMask);
      return TRUE;
    }
    case LVM_GETITEMW: {
      auto* item = reinterpret_cast<LVITEMW*>(lParam);
      if (!item || item->iItem < 0 || item->iItem >= count) return FALSE;
      const Row& row = d.rows[static_cast<size_t>(item->iItem)];
      const size_t sub = static_cast<size_t>(std::max(item->iSubItem, 0));
      if (item->mask & LVIF_TEXT) CopyText(sub < row.texts.size() ? row.texts[sub] : u"", item->pszText, item->cchTextMax);
      if (item->mask & LVIF_IMAGE) item->iImage = row.image;
      if (item->mask & LVIF_PARAM) item->lParam = row.param;
      // Just the bits asked for in stateMask are returned.
      if (item->mask & LVIF_STATE) item->state = row.state & item->stateMask;
      return TRUE;
    }
    case LVM_SETITEMTEXTW: {
      const auto* item = reinterpret_cast<const LVITEMW*>(lParam);
      if (!item || index < 0 || index >= count) return FALSE;
      Row& row = d.rows[static_cast<size_t>(index)];
      const size_t sub = static_cast<size_t>(std::max(item->iSubItem, 0));
      if (row.texts.size() <= sub) row.texts.resize(sub + 1);
      // A null text clears the cell.
      row.texts[sub] = item->pszText ? item->pszText : u"";
      return TRUE;
    }
    case LVM_GETITEMTEXTW: {
      auto* item = reinterpret_cast<LVITEMW*>(lParam);
      if (!item || index < 0 || index >= count) return 0;
      const Row& row = d.rows[static_cast<size_t>(index)];
      const size_t sub = static_cast<size_t>(std::max(item->iSubItem, 0));
      const std::u16string text = sub < row.texts.size() ? row.texts[sub] : u"";
      CopyText(text, item->pszText, item->cchTextMax);
      // The length without the terminator, limited to what the buffer can hold: a text of 10 with
      // a cchTextMax of 5 returns 4, and with 0 returns 0.
      return static_cast<LRESULT>(std::min<size_t>(text.size(), item->cchTextMax > 0 ? item->cchTextMax - 1 : 0));
    }
    case LVM_SETITEMSTATE: {
      const auto* item = reinterpret_cast<const LVITEMW*>(lParam);
      if (!item || index < -1 || index >= count) return FALSE;
      SetState(*w, index, item->state, item->stateMask);
      return TRUE;
    }
    case LVM_GETITEMSTATE:
      return index >= 0 && index < count ? static_cast<LRESULT>(d.rows[static_cast<size_t>(index)].state & lParam) : 0;
    case LVM_GETNEXTITEM: {
      const UINT flags = LOWORD(lParam);
      // The search starts after the given row, so -1 starts at the first and a result can be
      // passed back to go on. A row must meet both flags when both are set; with neither, the next
      // row is returned.
      for (int i = index + 1; i < count; ++i) {
        const UINT state = d.rows[static_cast<size_t>(i)].state;
        if ((flags & LVNI_SELECTED) && !(state & LVIS_SELECTED)) continue;
        if ((flags & LVNI_FOCUSED) && !(state & LVIS_FOCUSED)) continue;
        return i;
      }
      return -1;
    }
    case LVM_GETITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r || index < 0 || index >= count) return FALSE;
      *r = RowRect(*w, index);
      return TRUE;
    }
    case LVM_DELETEITEM:
      if (index < 0 || index >= count) return FALSE;
      d.rows.erase(d.rows.begin() + index);
      return TRUE;
    case LVM_DELETEALLITEMS:
      d.rows.clear();
      // With no rows left, the next ones inserted must show from the top.
      d.topRow = 0;
      return TRUE;
    case WM_LBUTTONDOWN: {
      // A click on a row selects and focuses it (and only it, in a single-selection list).
      const int y = GET_Y_LPARAM(lParam);
      // Only y is tested, so a click at any x along a row hits it.
      for (int i = 0; i < count; ++i) {
        const RECT r = RowRect(*w, i);
        if (y >= r.top && y < r.bottom) {
          // With multiple selection all rows are cleared first, including the clicked one, which
          // then reports losing and regaining its selection. In a single-selection list SetState
          // below clears the others itself.
          if (!(w->style & LVS_SINGLESEL)) SetState(*w, -1, 0, LVIS_SELECTED);
          SetState(*w, i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
          break;
        }
      }
      // The list takes the focus even when the click hits no row.
      SetFocus(window);
      return 0;
    }
    case WM_PAINT: return PaintWindow(window, [&](HDC dc) { Paint(*w, dc); });
    default: return DefWindowProcW(window, message, wParam, lParam);
  }
}

LRESULT WINAPI HeaderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto w = Find(window);
  if (!w) return 0;
  // Made before any message is looked at, so the count query below and LVM_INSERTCOLUMNW can use
  // it without a check.
  if (!w->controlData) w->controlData = std::make_shared<HeaderData>();
  if (message == HDM_GETITEMCOUNT) return static_cast<HeaderData*>(w->controlData.get())->count;
  if (message == HDM_GETBITMAPMARGIN) return 6;
  if (message == WM_PAINT) return 0;  // the list view paints its column titles itself
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace plat::ui
