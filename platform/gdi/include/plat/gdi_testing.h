// Test side of the GDI object table: how many objects of each kind are alive, so that tests can
// see a handle leak after many cycles of a caller's drawing.
#pragma once

#include <win/gdi.h>

namespace plat::gdi::testing {
// Live, non-stock objects of an OBJ_ type (0: of every type).
PLATAPI unsigned LiveObjects(DWORD type = 0);
}  // namespace plat::gdi::testing

#include <win/gdi_drawing.h>

#include <string>
#include <vector>

namespace plat::gdi::testing {
// The block transfers and texts drawn since the last ClearDrawingLogs.
struct BlitRecord {
  HDC dest;
  int x, y, width, height;
  HDC source;
  int sx, sy;
  DWORD rop;
};
struct TextRecord {
  HDC dc;
  int x, y;
  std::u16string text;
  COLORREF colour;
};
PLATAPI std::vector<BlitRecord> BlitLog();
PLATAPI std::vector<TextRecord> TextLog();
PLATAPI void ClearDrawingLogs();
// Makes the n-th bitmap creation from now fail (1 = the next); 0 disables.
PLATAPI void FailBitmapCreation(unsigned nth);
// The pixels of a bitmap, top row first, as 0x00RRGGBB; empty for a handle that is no bitmap.
PLATAPI std::vector<uint32_t> PixelsOf(HBITMAP bitmap, int* width, int* height);
// Writes a bitmap as an 8-bit RGB PNG file; false when the bitmap or the file fails.
PLATAPI bool WritePng(HBITMAP bitmap, const std::string& path);
}  // namespace plat::gdi::testing
