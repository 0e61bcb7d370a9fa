// Utf8Converter: the UTF-8 bytes of a WideStringBuffer, as they go into part streams. The bytes
// (no terminator) stay owned by the converter until the next conversion or its destruction.
#pragma once

#include "core/wide_string_buffer.h"

#include <win/hresult.h>

#include <vector>

namespace xpsfw {

class Utf8Converter {
 public:
  // Throws CXDException(E_POINTER) for a null buffer. The buffer is not owned.
  explicit Utf8Converter(WideStringBuffer* source);
  virtual ~Utf8Converter() = default;
  Utf8Converter(const Utf8Converter&) = delete;
  Utf8Converter& operator=(const Utf8Converter&) = delete;

  // Converts the buffer's text. E_POINTER for null out-pointers; E_FAIL for an empty text or a
  // failed conversion; E_OUTOFMEMORY when the bytes cannot be allocated.
  HRESULT Convert(const BYTE** bytes, ULONG* count);

  // Writes the UTF-8 form of length UTF-16 units to out, which holds at least kMostBytesPerUnit
  // bytes per unit; returns the byte count. Lone surrogates become U+FFFD, as in Convert.
  static constexpr size_t kMostBytesPerUnit = 3;
  static ULONG Encode(const char16_t* text, size_t length, BYTE* out);

 private:
  WideStringBuffer* source_;
  std::vector<BYTE> bytes_;
};

}  // namespace xpsfw
