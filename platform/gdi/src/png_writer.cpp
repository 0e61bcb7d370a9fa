// Pictures of bitmaps for people and tests: an 8-bit RGB PNG file (libpng) of a bitmap's pixels.
#include <plat/gdi_raster.h>
#include <plat/gdi_testing.h>

#include <png.h>

#include <cstdio>
#include <memory>

namespace plat::gdi::testing {

// Fetches the bitmap's pixels and writes them row by row through libpng, returning false when
// there are no pixels, the file cannot be opened or libpng reports an error.
bool WritePng(HBITMAP handle, const std::string& path) {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels = PixelsOf(handle, &width, &height);
  if (pixels.empty()) return false;
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Constructed before setjmp, so the error return below still destroys it properly.
  std::vector<png_byte> row(static_cast<size_t>(width) * 3);
  // libpng reports errors by jumping back here, which makes this the cleanup path for all the png
  // calls below.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
      // Red sits in the high byte: 0x123456 is written as 12, 34, 56.
      row[static_cast<size_t>(x) * 3] = static_cast<png_byte>(p >> 16);
      row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(p >> 8);
      row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Flushing here brings out late write errors, which the closing of the file would drop.
  return std::fflush(file.get()) == 0;
}

}  // namespace plat::gdi::testing
