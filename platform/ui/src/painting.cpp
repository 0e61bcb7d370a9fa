// Painting: the contexts of windows (GetDC, BeginPaint) draw into their top-level window's
// surface, moved to the window's client area and clipped to it; a picture paints the window
// frame, caption and every visible window from the top down (parents before children).
#include "window_table.h"

#include <win/gdi_drawing.h>
#include <plat/gdi_raster.h>
#include <plat/gdi_testing.h>
#include <plat/ui_testing.h>

#include <algorithm>

namespace plat::ui {
namespace {

// The surface of a top-level window, made (or remade at a new size) on demand.
HBITMAP SurfaceOf(Window& top) {
  // A window of zero width or height still gets a surface one pixel across that way, so
  // CreateBitmap is not asked for an empty bitmap.
  const int width = std::max<LONG>(top.rect.right - top.rect.left, 1);
  const int height = std::max<LONG>(top.rect.bottom - top.rect.top, 1);
  if (top.surface) {
    BITMAP bm{};
    // The surface is kept from one paint to the next while its size matches the window's. After a
    // resize it is deleted and made anew, so a handle taken earlier from here must not be kept
    // across a size change. The window owns the bitmap, and DestroyWindow deletes it.
    if (GetObjectW(top.surface, sizeof bm, &bm) && bm.bmWidth == width && bm.bmHeight == height) return top.surface;
    DeleteObject(top.surface);
    top.surface = nullptr;
  }
  top.surface = CreateBitmap(width, height, 1, 32, nullptr);
  return top.surface;
}

// The client area of a window, cut by every ancestor's client area, in surface pixels.
RECT VisibleClient(const Window& w) {
  RECT r = ClientInTopLevel(w);
  // The climb goes on while the window just reached is itself WS_CHILD, so the top-level window's
  // client area makes the last cut. A client of {10,10,110,60} under a parent client of
  // {3,25,83,200} leaves {10,25,83,60}.
  for (auto p = (w.style & WS_CHILD) ? Find(w.parent) : nullptr; p; p = (p->style & WS_CHILD) ? Find(p->parent) : nullptr) {
    const RECT c = ClientInTopLevel(*p);
    r = {std::max(r.left, c.left), std::max(r.top, c.top), std::min(r.right, c.right), std::min(r.bottom, c.bottom)};
  }
  // A child that lies wholly outside an ancestor comes out with its edges crossed, such as left 50
  // and right 40. It is closed to an empty rectangle at 50, so the clip lets nothing through.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

// Draws in window coordinates with the clip open to the whole window, since the frame and caption
// lie outside the client area. It covers every pixel with the face colour, which also wipes what
// an earlier picture left on the reused surface, so it has to run before the windows paint.
void PaintFrame(Window& top, HBITMAP surface) {
  HDC dc = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
  if (!dc) return;
  const int width = top.rect.right - top.rect.left, height = top.rect.bottom - top.rect.top;
  plat::gdi::SetWindowSurface(dc, surface, {0, 0}, {0, 0, width, height});
  RECT all{0, 0, width, height};
  FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
  if (FrameWidth(top)) FrameRect(dc, &all, GetSysColorBrush(COLOR_WINDOWFRAME));
  if (const int caption = CaptionHeight(top)) {
    const int f = FrameWidth(top);
    // With a frame of 3, a caption of 22 and a width of 200 the band is {3,3,197,25}.
    RECT band{f, f, width - f, f + caption};
    FillRect(dc, &band, GetSysColorBrush(COLOR_ACTIVECAPTION));
    LOGFONTW lf{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    lf.lfWeight = FW_BOLD;
    HFONT bold = CreateFontIndirectW(&lf);
    HGDIOBJ old = SelectObject(dc, bold);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
    // Moved only after the band is filled, so the indent shifts the title and not the background.
    band.left += 6;
    DrawTextW(dc, top.text.c_str(), static_cast<int>(top.text.size()), &band, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    // The bold font has to leave the context before it is deleted, because GDI does not free a
    // font that is still selected.
    SelectObject(dc, old);
    DeleteObject(bold);
  }
  DeleteDC(dc);
}

// The root is painted even when hidden, so a picture can be taken of a window never shown. A
// hidden child ends the walk for its whole subtree.
void PaintTree(HWND window, bool root) {
  auto w = Find(window);
  if (!w || (!root && !(w->style & WS_VISIBLE))) return;
  // Sent as a message so that the window's procedure paints, on its own thread where that has a
  // message loop. Its BeginPaint reaches the surface PaintAll has prepared, through SurfaceOf.
  SendMessageW(window, WM_PAINT, 0, 0);
  // The walk runs over a copy, because a paint handler may add or destroy children. The handle of
  // one destroyed meanwhile fails in Find and is passed over.
  for (HWND child : std::vector<HWND>(w->children)) PaintTree(child, false);
}

// The shown lists of dropped combo boxes, over everything else.
void PaintDroppedLists(Window& top, HBITMAP surface, HWND window) {
  auto w = Find(window);
  if (!w || (w.get() != &top && !(w->style & WS_VISIBLE))) return;
  if (w->dropped && w->className == u"COMBOBOX") {
    if (HDC dc = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr)) {
      const RECT client = ClientInTopLevel(*w);
      // The origin is the combo box's client corner, but the clip is the top-level client area and
      // not VisibleClient, which would cut the list off at the combo box's own edges.
      plat::gdi::SetWindowSurface(dc, surface, {client.left, client.top}, ClientInTopLevel(top));
      PaintDroppedList(*w, dc);
      DeleteDC(dc);
    }
  }
  for (HWND child : std::vector<HWND>(w->children)) PaintDroppedLists(top, surface, child);
}

// The order is what stacks the layers: frame, windows, then dropped lists. The bitmap returned
// still belongs to the window, so callers read it and do not delete it.
HBITMAP PaintAll(HWND window) {
  auto top = TopLevel(window);
  if (!top) return nullptr;
  HBITMAP surface = SurfaceOf(*top);
  if (!surface) return nullptr;
  PaintFrame(*top, surface);
  PaintTree(top->handle, true);
  PaintDroppedLists(*top, surface, top->handle);
  return surface;
}

}  // namespace
}  // namespace plat::ui

using namespace plat::ui;

HDC WINAPI GetDC(HWND window) {
  auto w = Find(window);
  auto top = TopLevel(window);
  if (!w || !top) return nullptr;
  HDC dc = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
  if (!dc) return nullptr;
  if (HBITMAP surface = SurfaceOf(*top)) {
    const RECT client = ClientInTopLevel(*w);
    // The first point makes the client corner the context's (0,0); the clip is in surface pixels.
    // A frameless child at (10,20) in a top-level window with frame 3 and caption 22 gets its
    // origin at (13,45).
    plat::gdi::SetWindowSurface(dc, surface, {client.left, client.top}, VisibleClient(*w));
  }
  return dc;
}

// GetDC makes a new context for each call, so releasing one means deleting it.
int WINAPI ReleaseDC(HWND, HDC dc) { return DeleteDC(dc) ? 1 : 0; }

HDC WINAPI BeginPaint(HWND window, PAINTSTRUCT* paint) {
  if (!paint) return nullptr;
  *paint = PAINTSTRUCT{};
  // No update region is kept, so the whole client area is reported as due for painting and fErase
  // is set each time. For an unknown window hdc is null and rcPaint stays zero, and EndPaint then
  // has nothing to release.
  paint->hdc = GetDC(window);
  GetClientRect(window, &paint->rcPaint);
  paint->fErase = TRUE;
  return paint->hdc;
}

BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (paint && paint->hdc) ReleaseDC(window, paint->hdc);
  return TRUE;
}

int WINAPI DrawTextW(HDC dc, LPCWSTR text, int length, RECT* rect, UINT format) {
  if (!text || !rect) return 0;
  std::u16string shown;
  const size_t n = length < 0 ? std::char_traits<char16_t>::length(text) : static_cast<size_t>(length);
  for (size_t i = 0; i < n; ++i) {
    // A single & marks the next character's mnemonic; && stands for itself.
    if (!(format & DT_NOPREFIX) && text[i] == u'&') {
      // "&Open" is drawn as "Open" and "A && B" as "A & B"; the extra step of i skips the second
      // sign. A lone & at the very end is dropped.
      if (i + 1 < n && text[i + 1] == u'&') shown += text[++i];
      continue;
    }
    shown += text[i];
  }
  SIZE extent{};
  GetTextExtentPoint32W(dc, shown.c_str(), static_cast<int>(shown.size()), &extent);
  int x = rect->left, y = rect->top;
  // Placed by the extent measured after the prefixes were removed. Text 40 wide in a rectangle
  // from 0 to 100 starts at 30.
  if (format & DT_CENTER) x = (rect->left + rect->right - extent.cx) / 2;
  else if (format & DT_RIGHT) x = rect->right - extent.cx;
  if ((format & DT_SINGLELINE) && (format & DT_VCENTER)) y = (rect->top + rect->bottom - extent.cy) / 2;
  // The text is cut at the rectangle unless DT_NOCLIP says otherwise; the context's own clip is
  // put back afterwards.
  std::shared_ptr<plat::gdi::DeviceContext> context = plat::gdi::LookupDc(dc);
  plat::gdi::DrawingState saved;
  if (context && !(format & DT_NOCLIP)) {
    // Saved before the cut, because IntersectClipRect narrows the context's clip for good. Only
    // the two clip fields are put back later, including the case where there was no clip before.
    saved = plat::gdi::StateOf(*context);
    IntersectClipRect(dc, rect->left, rect->top, rect->right, rect->bottom);
  }
  TextOutW(dc, x, y, shown.c_str(), static_cast<int>(shown.size()));
  if (context && !(format & DT_NOCLIP)) {
    plat::gdi::DrawingState& now = plat::gdi::StateOf(*context);
    now.hasUserClip = saved.hasUserClip;
    now.userClip = saved.userClip;
  }
  return extent.cy;
}

namespace plat::ui::testing {

std::vector<uint32_t> Paint(HWND window, int* width, int* height) {
  HBITMAP surface = PaintAll(window);
  // Without a window or a surface the result is empty and width and height are left as they were.
  return surface ? plat::gdi::testing::PixelsOf(surface, width, height) : std::vector<uint32_t>{};
}

bool Snapshot(HWND window, const std::string& pngPath) {
  HBITMAP surface = PaintAll(window);
  return surface && plat::gdi::testing::WritePng(surface, pngPath);
}

}  // namespace plat::ui::testing
