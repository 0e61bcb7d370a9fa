// Whole private DEVMODE images for tests: the built-in image and little-endian reads at offsets.
#pragma once

#include "devmode_template.h"

#include <array>

namespace devmode_test {

using Image = std::array<BYTE, kPrivateDevmodeSize>;

inline Image Builtin() {
  Image image;
  Dm_MakeBuiltinTemplate(image.data());
  return image;
}

inline DWORD Read(const BYTE* image, size_t offset, size_t width) {
  DWORD v = 0;
  for (size_t i = 0; i < width; ++i) v |= static_cast<DWORD>(image[offset + i]) << (8 * i);
  return v;
}
inline DWORD Read(const Image& image, size_t offset, size_t width) { return Read(image.data(), offset, width); }

}  // namespace devmode_test
