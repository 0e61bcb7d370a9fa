// The raster side of the GDI object table, shared with the windowing layer: bitmaps as 32-bit
// BGRX pixels, solid brushes and pens, and the drawing state of a context (colours, background
// mode, the surface a window's context draws into with its origin and clip rectangle).
#pragma once

#include <win/gdi_drawing.h>
#include <plat/gdi_object.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace plat::gdi {

class BitmapObject : public GdiObject {
 public:
  BitmapObject(int w, int h, int bitsPerPixel)
      : width(w), height(h), bpp(bitsPerPixel),
        pixels(static_cast<size_t>(w) * static_cast<size_t>(h), 0u) {}
  DWORD Type() const override { return OBJ_BITMAP; }
  int Describe(int size, void* buffer) const override;

  // Row y counted from the top of the picture.
  uint32_t* Row(int y) {
    const int stored = bottomUp ? height - 1 - y : y;
    return pixels.data() + static_cast<size_t>(stored) * static_cast<size_t>(width);
  }

  const int width;
  const int height;
  const int bpp;  // 1 or 32: what GetObjectW reports; pixels are 32-bit BGRX either way
  std::vector<uint32_t> pixels;
  // A DIB section whose caller-visible rows run bottom-up (its pixels are then kept that way).
  bool bottomUp = false;
};

class BrushObject : public GdiObject {
 public:
  explicit BrushObject(COLORREF c, bool hollow = false) : colour(c), null(hollow) {}
  DWORD Type() const override { return OBJ_BRUSH; }
  int Describe(int size, void* buffer) const override;
  const COLORREF colour;
  const bool null;
};

class PenObject : public GdiObject {
 public:
  PenObject(int s, int w, COLORREF c) : style(s), width(w), colour(c) {}
  DWORD Type() const override { return OBJ_PEN; }
  const int style;
  const int width;
  const COLORREF colour;
};

// Per-context drawing state (DeviceContext::drawingState).
struct DrawingState {
  COLORREF textColour = 0;
  COLORREF backColour = 0xFFFFFF;
  int backMode = OPAQUE;
  // A window's context: the surface it draws into, its origin and clip in surface pixels.
  std::shared_ptr<BitmapObject> surface;
  POINT origin{0, 0};
  RECT clip{0, 0, 0, 0};
  // The context's own clip rectangle in its coordinates (IntersectClipRect), when it has one.
  bool hasUserClip = false;
  RECT userClip{0, 0, 0, 0};
};

// The drawing state of a context (made on first use).
PLATAPI DrawingState& StateOf(DeviceContext& dc);
// Points a context at a window surface: drawing at (0, 0) lands at `origin`, clipped to `clip`.
PLATAPI void SetWindowSurface(HDC dc, HBITMAP surface, POINT origin, RECT clip);

// The colour a brush fills with (stock brushes included); false for a hollow or unknown brush.
PLATAPI bool BrushColour(HBRUSH brush, COLORREF* colour);
inline uint32_t ToPixel(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }
inline COLORREF FromPixel(uint32_t p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); }

// Reads a bitmap file (BITMAPFILEHEADER, BITMAPINFOHEADER, colour table, rows) of 1, 4, 8, 24
// or 32 bits, bottom-up or top-down, uncompressed; every size and offset is checked against the
// bytes given. Null for anything else.
PLATAPI HBITMAP BitmapFromBmp(const BYTE* bytes, size_t size);

}  // namespace plat::gdi
