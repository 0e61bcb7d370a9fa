// Bitmap files as the modules' resources hold them: 1, 4, 8, 24 and 32 bits per pixel,
// uncompressed, bottom-up or top-down, converted to the layer's 32-bit pixels at load. The file
// is outside input to the layer: every header field, the colour table and each row are checked
// against the bytes given before they are read.
#include <win/error.h>
#include <win/gdi_drawing.h>
#include <plat/gdi_raster.h>

#include <cstring>
#include <limits>

namespace plat::gdi {
namespace {

constexpr size_t kFileHeader = 14;
constexpr uint32_t kMinInfoHeader = 40;
constexpr int kMaxSide = 16384;

uint32_t U32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const BYTE* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

HBITMAP BitmapFromBmp(const BYTE* bytes, size_t size) {
  auto fail = [] {
    SetLastError(ERROR_INVALID_DATA);
    return static_cast<HBITMAP>(nullptr);
  };
  if (!bytes || size < kFileHeader + kMinInfoHeader || bytes[0] != 'B' || bytes[1] != 'M') return fail();
  const uint32_t dataOffset = U32(bytes + 10);
  const BYTE* info = bytes + kFileHeader;
  const uint32_t infoSize = U32(info);
  if (infoSize < kMinInfoHeader || infoSize > size - kFileHeader) return fail();
  const int32_t width = static_cast<int32_t>(U32(info + 4));
  const int32_t rawHeight = static_cast<int32_t>(U32(info + 8));
  const uint16_t planes = U16(info + 12);
  const uint16_t bpp = U16(info + 14);
  const uint32_t compression = U32(info + 16);
  uint32_t colours = U32(info + 32);
  if (planes != 1 || compression != BI_RGB || width <= 0 || width > kMaxSide || rawHeight == 0 ||
      rawHeight < -kMaxSide || rawHeight > kMaxSide)
    return fail();
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return fail();
  const bool topDown = rawHeight < 0;
  const int height = topDown ? -rawHeight : rawHeight;

  // Colour table: clrUsed entries (0: all 2^bpp) for the indexed depths, right after the header.
  const uint32_t tableStart = kFileHeader + infoSize;
  if (bpp <= 8) {
    const uint32_t most = 1u << bpp;
    if (colours == 0) colours = most;
    if (colours > most) return fail();
  } else {
    colours = 0;  // any table of the direct depths is not used
  }
  const uint64_t tableEnd = static_cast<uint64_t>(tableStart) + 4ull * colours;
  if (tableEnd > size || (bpp <= 8 && dataOffset < tableEnd)) return fail();

  const uint64_t stride = ((static_cast<uint64_t>(width) * bpp + 31) / 32) * 4;
  if (dataOffset < tableStart || dataOffset > size || stride * static_cast<uint64_t>(height) > size - dataOffset)
    return fail();

  HBITMAP handle = CreateBitmap(width, height, 1, 32, nullptr);
  auto bitmap = LookupAs<BitmapObject>(handle, OBJ_BITMAP);
  if (!bitmap) return nullptr;
  const BYTE* table = bytes + tableStart;
  for (int row = 0; row < height; ++row) {
    const BYTE* src = bytes + dataOffset + stride * static_cast<uint64_t>(row);
    uint32_t* out = bitmap->Row(topDown ? row : height - 1 - row);
    for (int x = 0; x < width; ++x) {
      uint32_t pixel = 0;
      if (bpp <= 8) {
        const unsigned bit = static_cast<unsigned>(x) * bpp;
        const unsigned index = (src[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
        // An index past the table draws black, as the system draws it.
        if (index < colours) pixel = U32(table + 4 * index) & 0xFFFFFF;
      } else {
        const BYTE* p = src + static_cast<size_t>(x) * (bpp / 8);
        pixel = p[0] | (p[1] << 8) | (p[2] << 16);
      }
      out[x] = pixel;
    }
  }
  return handle;
}

}  // namespace plat::gdi
