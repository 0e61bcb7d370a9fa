// ByteStringBuffer: the 8-bit twin of WideStringBuffer, for ANSI text. The same block layout
// (a 32-bit capacity in bytes, then the bytes), first capacity 128, doubling; failures throw
// CXDException.
#pragma once

#include "core/xd_exception.h"

#include <win/types.h>

#include <cstdarg>
#include <cstddef>

namespace xpsfw {

// Converts exactly n characters of t to the ANSI code page into target and terminates it at byte
// n. 0x8007007A when capacity < n; E_INVALIDARG for a null target; E_FAIL unless every character
// became exactly one byte and n < capacity. Nothing happens for a null t or n = 0.
void CopyToNarrow(char* target, size_t capacity, const char16_t* t, size_t n);

class ByteStringBuffer {
 public:
  ByteStringBuffer() = default;
  // AssignWideText(t).
  explicit ByteStringBuffer(const char16_t* t);
  ByteStringBuffer(const ByteStringBuffer&) = delete;
  ByteStringBuffer& operator=(const ByteStringBuffer&) = delete;
  ~ByteStringBuffer();

  const char* Text() const { return text_; }

  char* Reserve(size_t n);
  void EnsureAllocated();
  void Free();
  // E_PENDING while unallocated.
  uint32_t Capacity() const;

  // Replaces the content with the formatted text (the layer's 8-bit formatter); returns its
  // length. E_INVALIDARG for a null format.
  int Format(const char* format, ...);
  // The ANSI form of n characters of t; nothing for a null t or n = 0.
  void AssignWide(const char16_t* t, size_t n);
  void AssignWideText(const char16_t* t);

 private:
  char* text_ = nullptr;
};

}  // namespace xpsfw
