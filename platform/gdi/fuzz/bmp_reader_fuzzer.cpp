// The bitmap-file reader under libFuzzer: any bytes either load as a bitmap whose pixels match
// its described size, or are refused; nothing is read outside the input.
#include <win/gdi_drawing.h>
#include <plat/gdi_raster.h>
#include <plat/gdi_testing.h>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  HBITMAP bitmap = plat::gdi::BitmapFromBmp(data, size);
  if (!bitmap) return 0;
  BITMAP bm{};
  int w = 0, h = 0;
  const size_t pixels = plat::gdi::testing::PixelsOf(bitmap, &w, &h).size();
  if (!GetObjectW(bitmap, sizeof bm, &bm) || bm.bmWidth != w || bm.bmHeight != h ||
      pixels != static_cast<size_t>(w) * static_cast<size_t>(h))
    std::abort();
  DeleteObject(bitmap);
  return 0;
}
