// Where a context's drawing lands: the bitmap, the offset of the context's origin in it and the
// clip rectangle in bitmap pixels. Shared by the drawing and text parts of the layer.
#pragma once

#include <plat/gdi_raster.h>

#include <algorithm>

namespace plat::gdi {

struct RasterTarget {
  std::shared_ptr<BitmapObject> bitmap;
  POINT origin{0, 0};
  RECT clip{0, 0, 0, 0};

  bool Contains(int x, int y) const { return x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom; }
};

// The target of a context; false when it draws nowhere (a display context, a memory context
// without a bitmap).
bool TargetOf(DeviceContext& dc, RasterTarget* target);

inline RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

void RecordText(HDC dc, int x, int y, const WCHAR* text, int length, COLORREF colour);

}  // namespace plat::gdi
