// Drawing into contexts: colours and background mode, block transfers with raster operations,
// rectangles, pixels and the focus frame; the logs of transfers and texts that tests read.
#include "raster_target.h"

#include <win/error.h>
#include <win/gdi_drawing.h>
#include <plat/gdi_raster.h>
#include <plat/gdi_testing.h>

#include <mutex>
#include <utility>
#include <vector>

namespace plat::gdi {
namespace {

// One lock for both logs.
std::mutex g_logLock;
// The logs are allocated and never destroyed, so drawing during program exit still finds them.
std::vector<testing::BlitRecord>& g_blits = *new std::vector<testing::BlitRecord>();
std::vector<testing::TextRecord>& g_texts = *new std::vector<testing::TextRecord>();

// Like LookupDc, but sets the last error, so the callers only need to return their own failure
// value.
std::shared_ptr<DeviceContext> Dc(HDC handle) {
  std::shared_ptr<DeviceContext> dc = LookupDc(handle);
  if (!dc) SetLastError(ERROR_INVALID_HANDLE);
  return dc;
}

// Works on 24-bit pixels, hence the mask after the inversion. SRCINVERT of 0xFF00FF with 0xFFFFFF
// gives 0x00FF00. BitBlt refuses codes outside KnownRop beforehand, so the default case is not
// reached from there.
uint32_t Apply(DWORD rop, uint32_t dest, uint32_t source, uint32_t pattern) {
  switch (rop) {
    case SRCCOPY: return source;
    case SRCAND: return dest & source;
    case SRCINVERT: return dest ^ source;
    case SRCPAINT: return dest | source;
    case DSTINVERT: return ~dest & 0xFFFFFF;
    case PATCOPY: return pattern;
    case BLACKNESS: return 0;
    case WHITENESS: return 0xFFFFFF;
    default: return dest;
  }
}

bool UsesSource(DWORD rop) { return rop == SRCCOPY || rop == SRCAND || rop == SRCINVERT || rop == SRCPAINT; }
bool KnownRop(DWORD rop) {
  return UsesSource(rop) || rop == DSTINVERT || rop == PATCOPY || rop == BLACKNESS || rop == WHITENESS;
}

// Fills a rectangle of context coordinates with one pixel value (or inverts it).
void FillPixels(const RasterTarget& t, RECT r, uint32_t value, bool invert = false) {
  // The clip is in bitmap pixels, so the rectangle is shifted by the origin before it is cut: with
  // origin (10, 20), {0, 0, 5, 5} becomes {10, 20, 15, 25}. The cut also keeps the row indexes
  // inside the bitmap.
  r = {r.left + t.origin.x, r.top + t.origin.y, r.right + t.origin.x, r.bottom + t.origin.y};
  r = Intersect(r, t.clip);
  for (int y = r.top; y < r.bottom; ++y) {
    uint32_t* row = t.bitmap->Row(y);
    for (int x = r.left; x < r.right; ++x) row[x] = invert ? (~row[x] & 0xFFFFFF) : value;
  }
}

// False means that no line is to be drawn, which covers PS_NULL pens and unknown handles. The
// white and black stock pens are recognised by their handle.
bool PenColour(HGDIOBJ pen, COLORREF* colour) {
  if (auto object = LookupAs<PenObject>(pen, OBJ_PEN)) {
    if (object->style == PS_NULL) return false;
    *colour = object->colour;
    return true;
  }
  if (pen == GetStockObject(WHITE_PEN)) {
    *colour = RGB(255, 255, 255);
    return true;
  }
  if (pen == GetStockObject(BLACK_PEN)) {
    *colour = 0;
    return true;
  }
  return false;
}

// A brush handle, or a system colour index + 1 as the windowing calls accept it.
bool FillColour(HBRUSH brush, COLORREF* colour) {
  // Small values cannot be told from handles by type, so 1 to COLOR_INFOBK + 1 are taken as
  // colours: 6 means index 5, the window colour. Zero goes on to BrushColour.
  const auto value = reinterpret_cast<uintptr_t>(brush);
  if (value >= 1 && value <= COLOR_INFOBK + 1) {
    *colour = GetSysColor(static_cast<int>(value - 1));
    return true;
  }
  return BrushColour(brush, colour);
}

}  // namespace

// Creates the state at first use; the lock keeps two threads from each creating one. The reference
// points into the context, so callers hold their shared pointer to it while they use the state.
DrawingState& StateOf(DeviceContext& dc) {
  std::lock_guard<std::recursive_mutex> g(dc.lock);
  if (!dc.drawingState) dc.drawingState = std::make_shared<DrawingState>();
  return *static_cast<DrawingState*>(dc.drawingState.get());
}

// The origin is where the context's (0, 0) lies on the surface, and the clip is in surface pixels.
// If the handle does not name a bitmap, the context is left without a surface and TargetOf falls
// back to its other cases.
void SetWindowSurface(HDC handle, HBITMAP surface, POINT origin, RECT clip) {
  std::shared_ptr<DeviceContext> dc = LookupDc(handle);
  if (!dc) return;
  DrawingState& state = StateOf(*dc);
  state.surface = LookupAs<BitmapObject>(surface, OBJ_BITMAP);
  state.origin = origin;
  state.clip = clip;
}

// Finds the pixels a context draws on: its window surface first, else the bitmap selected into a
// memory context. False means there is nothing to draw on, as for a display context without a
// surface. Most drawing calls then still report success, while the pixel and clip queries fail.
bool TargetOf(DeviceContext& dc, RasterTarget* target) {
  DrawingState& state = StateOf(dc);
  if (state.surface) {
    target->bitmap = state.surface;
    target->origin = state.origin;
    // A window may reach past its surface, so its clip is also cut to the surface's size.
    target->clip = Intersect(state.clip, RECT{0, 0, state.surface->width, state.surface->height});
  } else {
    if (!dc.IsMemory()) return false;
    std::lock_guard<std::recursive_mutex> g(dc.lock);
    target->bitmap = LookupAs<BitmapObject>(dc.selected[static_cast<int>(Slot::Bitmap)], OBJ_BITMAP);
    if (!target->bitmap) return false;
    target->origin = {0, 0};
    target->clip = {0, 0, target->bitmap->width, target->bitmap->height};
  }
  // The user clip is stored in context coordinates and shifted only here, so it follows the origin
  // when the surface is set anew. With origin (100, 50), {0, 0, 20, 10} becomes {100, 50, 120,
  // 60}.
  if (state.hasUserClip) {
    const RECT& u = state.userClip;
    target->clip = Intersect(target->clip, RECT{u.left + target->origin.x, u.top + target->origin.y,
                                                u.right + target->origin.x, u.bottom + target->origin.y});
  }
  return true;
}

// The length is in UTF-16 units and must be the real one, as it is cast to an unsigned size; the
// text needs no terminator.
void RecordText(HDC dc, int x, int y, const WCHAR* text, int length, COLORREF colour) {
  std::lock_guard<std::mutex> g(g_logLock);
  g_texts.push_back({dc, x, y, std::u16string(text, static_cast<size_t>(length)), colour});
}

}  // namespace plat::gdi

using namespace plat::gdi;

COLORREF WINAPI SetTextColor(HDC handle, COLORREF colour) {
  auto dc = Dc(handle);
  if (!dc) return CLR_INVALID;
  DrawingState& s = StateOf(*dc);
  // Answers the previous colour. Stored colours have 24 bits, so none of those set here can be
  // mistaken for CLR_INVALID.
  return std::exchange(s.textColour, colour & 0xFFFFFF);
}
COLORREF WINAPI GetTextColor(HDC handle) {
  auto dc = Dc(handle);
  return dc ? StateOf(*dc).textColour : CLR_INVALID;
}
COLORREF WINAPI SetBkColor(HDC handle, COLORREF colour) {
  auto dc = Dc(handle);
  if (!dc) return CLR_INVALID;
  return std::exchange(StateOf(*dc).backColour, colour & 0xFFFFFF);
}
COLORREF WINAPI GetBkColor(HDC handle) {
  auto dc = Dc(handle);
  return dc ? StateOf(*dc).backColour : CLR_INVALID;
}
int WINAPI SetBkMode(HDC handle, int mode) {
  auto dc = Dc(handle);
  // Neither valid mode is 0, so 0 clearly means failure.
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  return std::exchange(StateOf(*dc).backMode, mode);
}
int WINAPI GetBkMode(HDC handle) {
  auto dc = Dc(handle);
  return dc ? StateOf(*dc).backMode : 0;
}

int WINAPI IntersectClipRect(HDC handle, int left, int top, int right, int bottom) {
  auto dc = Dc(handle);
  if (!dc) return ERROR;
  DrawingState& s = StateOf(*dc);
  const RECT wanted{left, top, right, bottom};
  // The clip can only shrink until SelectClipRgn removes it. The first rectangle is intersected
  // with itself so that it takes the same form as later results.
  s.userClip = s.hasUserClip ? Intersect(s.userClip, wanted) : Intersect(wanted, wanted);
  s.hasUserClip = true;
  // Judges the user clip alone; GetClipBox also takes the surface or bitmap into account.
  return s.userClip.right > s.userClip.left && s.userClip.bottom > s.userClip.top ? SIMPLEREGION : NULLREGION;
}

int WINAPI GetClipBox(HDC handle, RECT* rect) {
  auto dc = Dc(handle);
  RasterTarget t;
  if (!dc || !rect || !TargetOf(*dc, &t)) return ERROR;
  *rect = {t.clip.left - t.origin.x, t.clip.top - t.origin.y, t.clip.right - t.origin.x, t.clip.bottom - t.origin.y};
  return rect->right > rect->left && rect->bottom > rect->top ? SIMPLEREGION : NULLREGION;
}

int WINAPI SelectClipRgn(HDC handle, HRGN region) {
  auto dc = Dc(handle);
  if (!dc || region) return ERROR;  // only the removal of the clip is known
  // Only the user clip goes; the bounds of the surface or bitmap still apply in TargetOf.
  StateOf(*dc).hasUserClip = false;
  return SIMPLEREGION;
}

// Checks the request, logs it, cuts both rectangles to what exists, copies the source into a block
// and then combines that block with the destination.
BOOL WINAPI BitBlt(HDC destHandle, int x, int y, int width, int height, HDC sourceHandle, int sx, int sy, DWORD rop) {
  auto dest = Dc(destHandle);
  if (!dest || !KnownRop(rop)) return FALSE;
  std::shared_ptr<DeviceContext> source;
  if (UsesSource(rop)) {
    source = Dc(sourceHandle);
    if (!source) return FALSE;
  }
  {
    // Logged before the size and target checks, so tests also see transfers that draw nothing. The
    // lock is released before any drawing.
    std::lock_guard<std::mutex> g(g_logLock);
    g_blits.push_back({destHandle, x, y, width, height, sourceHandle, sx, sy, rop});
  }
  if (width <= 0 || height <= 0) return TRUE;
  RasterTarget to;
  if (!TargetOf(*dest, &to)) return TRUE;  // the display itself shows nothing here
  RasterTarget from;
  if (source && !TargetOf(*source, &from)) return TRUE;

  // Destination rectangle in bitmap pixels, cut to the clip, the source cut alike.
  int dx = x + to.origin.x, dy = y + to.origin.y;
  int srcx = source ? sx + from.origin.x : 0, srcy = source ? sy + from.origin.y : 0;
  int w = width, h = height;
  // Cuts one axis, moving destination and source together so that pixels stay paired. For d = -5,
  // s = 0, extent 20, destination range 0 to 10 and source range 0 to 100, lead is 5: d becomes 0,
  // s becomes 5, and the extent drops to 15, then 10. With nothing left the extent is zero or
  // negative, which is tested after both cuts.
  auto cut = [&](int& d, int& s, int& extent, int low, int high, int slow, int shigh) {
    int lead = std::max({0, low - d, source ? slow - s : 0});
    d += lead;
    s += lead;
    extent -= lead;
    extent = std::min(extent, high - d);
    if (source) extent = std::min(extent, shigh - s);
  };
  cut(dx, srcx, w, to.clip.left, to.clip.right, from.clip.left, from.clip.right);
  cut(dy, srcy, h, to.clip.top, to.clip.bottom, from.clip.top, from.clip.bottom);
  if (w <= 0 || h <= 0) return TRUE;

  const DrawingState& destState = StateOf(*dest);
  // The source is read completely before anything is written, so a transfer within one bitmap may
  // overlap itself. Without a source the block stays zero and the operation ignores it.
  std::vector<uint32_t> block(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  if (source) {
    const DrawingState& sourceState = StateOf(*source);
    const bool monoToColour = from.bitmap->bpp == 1 && to.bitmap->bpp != 1;
    const bool colourToMono = from.bitmap->bpp != 1 && to.bitmap->bpp == 1;
    for (int row = 0; row < h; ++row)
      for (int col = 0; col < w; ++col) {
        uint32_t p = from.bitmap->Row(srcy + row)[srcx + col];
        // Monochrome to colour: white takes the background colour, black the text colour;
        // colour to monochrome: the source's background colour becomes white, all else black.
        if (monoToColour) p = ToPixel(p ? destState.backColour : destState.textColour);
        if (colourToMono) p = p == ToPixel(sourceState.backColour) ? 0xFFFFFF : 0;
        block[static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(col)] = p;
      }
  }
  uint32_t pattern = 0;
  if (rop == PATCOPY) {
    COLORREF c = 0;
    std::lock_guard<std::recursive_mutex> g(dest->lock);
    // A hollow brush paints nothing, which counts as success.
    if (!BrushColour(static_cast<HBRUSH>(dest->selected[static_cast<int>(Slot::Brush)]), &c)) return TRUE;
    pattern = ToPixel(c);
  }
  // The mask in the inner loop keeps the unused top byte zero, even where the owner of a DIB
  // section had set it.
  for (int row = 0; row < h; ++row) {
    uint32_t* out = to.bitmap->Row(dy + row) + dx;
    for (int col = 0; col < w; ++col)
      out[col] = Apply(rop, out[col], block[static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(col)],
                       pattern) & 0xFFFFFF;
  }
  return TRUE;
}

BOOL WINAPI PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  // There is no source context to pass on, so operations that need one are refused here. The
  // others appear in the transfer log with a null source.
  if (UsesSource(rop)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return BitBlt(dc, x, y, width, height, nullptr, 0, 0, rop);
}

int WINAPI FillRect(HDC handle, const RECT* rect, HBRUSH brush) {
  auto dc = Dc(handle);
  COLORREF colour = 0;
  if (!dc || !rect) return 0;
  if (!FillColour(brush, &colour)) return 0;
  RasterTarget t;
  // Right and bottom are exclusive. A context with nothing to draw on still answers 1.
  if (TargetOf(*dc, &t)) FillPixels(t, *rect, ToPixel(colour));
  return 1;
}

int WINAPI FrameRect(HDC handle, const RECT* rect, HBRUSH brush) {
  auto dc = Dc(handle);
  COLORREF colour = 0;
  if (!dc || !rect || !FillColour(brush, &colour)) return 0;
  RasterTarget t;
  // An empty rectangle must stop here, as the strips below would otherwise paint pixels outside
  // it.
  if (!TargetOf(*dc, &t) || rect->right <= rect->left || rect->bottom <= rect->top) return 1;
  const RECT& r = *rect;
  const uint32_t p = ToPixel(colour);
  // Four strips one pixel wide, all inside the rectangle: {0, 0, 10, 5} paints rows 0 and 4 and
  // columns 0 and 9. The corners are painted twice with the same value.
  FillPixels(t, {r.left, r.top, r.right, r.top + 1}, p);
  FillPixels(t, {r.left, r.bottom - 1, r.right, r.bottom}, p);
  FillPixels(t, {r.left, r.top, r.left + 1, r.bottom}, p);
  FillPixels(t, {r.right - 1, r.top, r.right, r.bottom}, p);
  return 1;
}

// Inverts every second pixel of the border, so a second call with the same rectangle restores the
// picture. This holds only if no pixel is inverted twice in one call.
BOOL WINAPI DrawFocusRect(HDC handle, const RECT* rect) {
  auto dc = Dc(handle);
  if (!dc || !rect) return FALSE;
  RasterTarget t;
  if (!TargetOf(*dc, &t)) return TRUE;
  const RECT& r = *rect;
  auto dot = [&](int x, int y) {
    const int px = x + t.origin.x, py = y + t.origin.y;
    if (t.Contains(px, py)) t.bitmap->Row(py)[px] ^= 0xFFFFFF;
  };
  for (int x = r.left; x < r.right; x += 2) {
    dot(x, r.top);
    // In a rectangle one pixel high the bottom row is the top row, and inverting it again would
    // erase the dots.
    if (r.bottom - 1 > r.top) dot(x, r.bottom - 1);
  }
  // Skips the top and bottom rows, already dotted above. For {0, 0, 6, 5} those rows get x = 0, 2,
  // 4, and the sides get y = 2 at x = 0 and 5.
  for (int y = r.top + 2; y < r.bottom - 1; y += 2) {
    dot(r.left, y);
    if (r.right - 1 > r.left) dot(r.right - 1, y);
  }
  return TRUE;
}

BOOL WINAPI Rectangle(HDC handle, int left, int top, int right, int bottom) {
  auto dc = Dc(handle);
  if (!dc) return FALSE;
  RasterTarget t;
  if (!TargetOf(*dc, &t)) return TRUE;
  HGDIOBJ pen, brush;
  {
    // Both handles are read under one lock, so they belong to the same moment.
    std::lock_guard<std::recursive_mutex> g(dc->lock);
    pen = dc->selected[static_cast<int>(Slot::Pen)];
    brush = dc->selected[static_cast<int>(Slot::Brush)];
  }
  COLORREF colour = 0;
  // The fill comes first because it covers the border too, and the pen's lines must end up on top.
  // A hollow brush leaves the inside as it was.
  if (BrushColour(static_cast<HBRUSH>(brush), &colour)) FillPixels(t, {left, top, right, bottom}, ToPixel(colour));
  if (PenColour(pen, &colour)) {
    const uint32_t p = ToPixel(colour);
    FillPixels(t, {left, top, right, top + 1}, p);
    FillPixels(t, {left, bottom - 1, right, bottom}, p);
    FillPixels(t, {left, top, left + 1, bottom}, p);
    FillPixels(t, {right - 1, top, right, bottom}, p);
  }
  return TRUE;
}

COLORREF WINAPI SetPixel(HDC handle, int x, int y, COLORREF colour) {
  auto dc = Dc(handle);
  RasterTarget t;
  if (!dc || !TargetOf(*dc, &t)) return CLR_INVALID;
  const int px = x + t.origin.x, py = y + t.origin.y;
  if (!t.Contains(px, py)) return CLR_INVALID;
  // A monochrome bitmap holds only black and white, so any colour but black becomes white. The
  // answer is the colour stored, which can differ from the one asked for.
  t.bitmap->Row(py)[px] = t.bitmap->bpp == 1 ? ((colour & 0xFFFFFF) ? 0xFFFFFF : 0) : ToPixel(colour);
  return FromPixel(t.bitmap->Row(py)[px]);
}

COLORREF WINAPI GetPixel(HDC handle, int x, int y) {
  auto dc = Dc(handle);
  RasterTarget t;
  if (!dc || !TargetOf(*dc, &t)) return CLR_INVALID;
  const int px = x + t.origin.x, py = y + t.origin.y;
  // CLR_INVALID also covers positions outside the target, not just bad handles.
  if (!t.Contains(px, py)) return CLR_INVALID;
  return FromPixel(t.bitmap->Row(py)[px]);
}

namespace plat::gdi::testing {
// Answers a copy taken under the lock, so later transfers do not change what the test holds.
std::vector<BlitRecord> BlitLog() {
  std::lock_guard<std::mutex> g(g_logLock);
  return g_blits;
}
std::vector<TextRecord> TextLog() {
  std::lock_guard<std::mutex> g(g_logLock);
  return g_texts;
}
// Empties both logs under one lock, so no record can slip in between the two.
void ClearDrawingLogs() {
  std::lock_guard<std::mutex> g(g_logLock);
  g_blits.clear();
  g_texts.clear();
}
}  // namespace plat::gdi::testing
