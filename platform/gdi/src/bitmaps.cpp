// Bitmaps: compatible bitmaps, plain bitmaps of 1 or 32 bits and 32-bit DIB sections, all held
// as 32-bit BGRX pixels; the initial 1×1 monochrome bitmap of every memory context; injected
// creation failures for tests.
#include <win/error.h>
#include <win/gdi_drawing.h>
#include <plat/gdi_raster.h>
#include <plat/gdi_testing.h>

#include <cstring>
#include <limits>
#include <mutex>

namespace plat::gdi {
namespace {

// Larger bitmaps are refused: 16384 × 16384 pixels is beyond any picture of the system.
constexpr int kMaxSide = 16384;

// Guards g_failBitmap, which a test thread may set while other threads create bitmaps.
std::mutex g_failLock;
unsigned g_failBitmap = 0;

// Counts down one creation and answers true when it is the one to fail. With g_failBitmap at 3 the
// first two calls leave 2 and 1, and the third reaches 0 and fails. Zero also means disarmed, so
// later creations succeed again.
bool ConsumeBitmapFailure() {
  std::lock_guard<std::mutex> g(g_failLock);
  if (g_failBitmap == 0) return false;
  return --g_failBitmap == 0;
}

std::shared_ptr<BitmapObject> MakeBitmap(int width, int height, int bpp) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The countdown comes after the size check, so a request refused for its size does not use up a
  // count.
  if (ConsumeBitmapFailure()) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return std::make_shared<BitmapObject>(width, height, bpp);
}

// Built without MakeBitmap, so creating it never takes part in the injected failures.
HGDIOBJ InitialBitmap() {
  auto bitmap = std::make_shared<BitmapObject>(1, 1, 1);
  bitmap->stock = true;  // shared by every memory context, like the system's own
  return RegisterObject(bitmap);
}

// The static is initialised once, even with threads racing, so each call answers the same handle.
HGDIOBJ SharedInitialBitmap() {
  static HGDIOBJ shared = InitialBitmap();
  return shared;
}

// Runs when the library is loaded and hands over only the function; the bitmap itself is made at
// the first call of it.
__attribute__((constructor)) void InstallInitialBitmap() { SetDefaultBitmapFactory(&SharedInitialBitmap); }

}  // namespace

int BitmapObject::Describe(int size, void* buffer) const {
  if (!buffer) return sizeof(BITMAP);
  if (size < static_cast<int>(sizeof(BITMAP))) return 0;
  BITMAP bm{};
  bm.bmWidth = width;
  bm.bmHeight = height;
  // Describes rows as packed bits would need them, not the 32-bit pixels held here. Monochrome
  // rows are padded to 16 bits: width 17 gives (32 / 16) * 2 = 4 bytes.
  bm.bmWidthBytes = bpp == 1 ? ((width + 15) / 16) * 2 : width * 4;
  bm.bmPlanes = 1;
  bm.bmBitsPixel = static_cast<WORD>(bpp);
  std::memcpy(buffer, &bm, sizeof bm);
  return sizeof(BITMAP);
}

}  // namespace plat::gdi

using namespace plat::gdi;

// The depth follows what is selected: a memory context without a surface that still holds a
// monochrome bitmap, such as its initial one, gets a monochrome result; otherwise it is 32 bits.
HBITMAP WINAPI CreateCompatibleBitmap(HDC handle, int width, int height) {
  std::shared_ptr<DeviceContext> dc = LookupDc(handle);
  if (!dc) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  int bpp = 32;
  if (dc->IsMemory() && !StateOf(*dc).surface) {
    std::lock_guard<std::recursive_mutex> g(dc->lock);
    auto current = LookupAs<BitmapObject>(dc->selected[static_cast<int>(Slot::Bitmap)], OBJ_BITMAP);
    if (current && current->bpp == 1) bpp = 1;
  }
  auto bitmap = MakeBitmap(width, height, bpp);
  if (!bitmap) return nullptr;
  if (bpp == 32) std::fill(bitmap->pixels.begin(), bitmap->pixels.end(), 0u);
  return static_cast<HBITMAP>(RegisterObject(bitmap));
}

HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto bitmap = MakeBitmap(width, height, static_cast<int>(bitsPerPixel));
  if (!bitmap) return nullptr;
  if (bits) {
    const BYTE* src = static_cast<const BYTE*>(bits);
    if (bitsPerPixel == 32) {
      // The caller's buffer must hold as many 32-bit pixels as the bitmap, without row padding.
      std::memcpy(bitmap->pixels.data(), src, bitmap->pixels.size() * 4);
      for (uint32_t& p : bitmap->pixels) p &= 0xFFFFFF;
    } else {
      const size_t stride = static_cast<size_t>((width + 15) / 16) * 2;  // rows of whole words
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 7 - 2 =
          // 5.
          const bool set = (src[static_cast<size_t>(y) * stride + static_cast<size_t>(x / 8)] >> (7 - x % 8)) & 1;
          bitmap->Row(y)[x] = set ? 0xFFFFFFu : 0u;
        }
    }
  }
  return static_cast<HBITMAP>(RegisterObject(bitmap));
}

HBITMAP WINAPI CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
  // Cleared first, so that a refused call leaves the caller a null pointer.
  if (bits) *bits = nullptr;
  // The smallest LONG is refused because its negation below would overflow.
  if (!info || usage != DIB_RGB_COLORS || section || info->bmiHeader.biBitCount != 32 ||
      info->bmiHeader.biCompression != BI_RGB || info->bmiHeader.biHeight == std::numeric_limits<LONG>::min()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const LONG height = info->bmiHeader.biHeight;
  auto bitmap = MakeBitmap(info->bmiHeader.biWidth, height < 0 ? -height : height, 32);
  if (!bitmap) return nullptr;
  bitmap->bottomUp = height > 0;
  // The caller writes straight into the bitmap's own storage, so the pointer lasts no longer than
  // the bitmap.
  if (bits) *bits = bitmap->pixels.data();
  return static_cast<HBITMAP>(RegisterObject(bitmap));
}

namespace plat::gdi::testing {

// Arms the nth creation from now to fail; 0 disarms it.
void FailBitmapCreation(unsigned nth) {
  std::lock_guard<std::mutex> g(g_failLock);
  g_failBitmap = nth;
}

// An unknown handle gives an empty vector and leaves width and height untouched. The top byte is
// masked off because the owner of a DIB section can write anything there.
std::vector<uint32_t> PixelsOf(HBITMAP handle, int* width, int* height) {
  auto bitmap = LookupAs<BitmapObject>(handle, OBJ_BITMAP);
  if (!bitmap) return {};
  if (width) *width = bitmap->width;
  if (height) *height = bitmap->height;
  std::vector<uint32_t> out;
  out.reserve(bitmap->pixels.size());
  for (int y = 0; y < bitmap->height; ++y)
    for (int x = 0; x < bitmap->width; ++x) out.push_back(bitmap->Row(y)[x] & 0xFFFFFF);
  return out;
}

}  // namespace plat::gdi::testing
