// Utf8Converter: converts the buffer's text in one pass into a block sized for the longest
// UTF-8 form (lone surrogates become U+FFFD, EF BF BD).
#include "core/utf8_converter.h"

#include <cstring>
#include <new>

namespace xpsfw {

Utf8Converter::Utf8Converter(WideStringBuffer* source) : source_(source) {
  if (!source_) throw CXDException(E_POINTER);
}

ULONG Utf8Converter::Encode(const char16_t* text, size_t length, BYTE* out) {
  BYTE* d = out;
  for (size_t i = 0; i < length; ++i) {
    // Markup is mostly ASCII: four units at a time while all four are.
    while (i + 4 <= length) {
      uint64_t four;
      std::memcpy(&four, text + i, sizeof four);
      if (four & 0xFF80FF80FF80FF80ull) break;
      d[0] = static_cast<BYTE>(text[i]);
      d[1] = static_cast<BYTE>(text[i + 1]);
      d[2] = static_cast<BYTE>(text[i + 2]);
      d[3] = static_cast<BYTE>(text[i + 3]);
      d += 4;
      i += 4;
    }
    if (i == length) break;
    uint32_t cp = text[i];
    if (cp < 0x80) {
      *d++ = static_cast<BYTE>(cp);
      continue;
    }
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<uint32_t>(text[i + 1]) - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;  // a lone surrogate
    }
    if (cp < 0x800) {
      *d++ = static_cast<BYTE>(0xC0 | (cp >> 6));
    } else if (cp < 0x10000) {
      *d++ = static_cast<BYTE>(0xE0 | (cp >> 12));
      *d++ = static_cast<BYTE>(0x80 | ((cp >> 6) & 0x3F));
    } else {
      *d++ = static_cast<BYTE>(0xF0 | (cp >> 18));
      *d++ = static_cast<BYTE>(0x80 | ((cp >> 12) & 0x3F));
      *d++ = static_cast<BYTE>(0x80 | ((cp >> 6) & 0x3F));
    }
    *d++ = static_cast<BYTE>(0x80 | (cp & 0x3F));
  }
  return static_cast<ULONG>(d - out);
}

HRESULT Utf8Converter::Convert(const BYTE** bytes, ULONG* count) {
  if (!bytes || !count) return E_POINTER;
  return CatchXD([&]() -> HRESULT {
    int length = source_->Length();
    if (length <= 0) return E_FAIL;
    try {
      bytes_.resize(static_cast<size_t>(length) * kMostBytesPerUnit);
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    *bytes = bytes_.data();
    *count = Encode(source_->Text(), static_cast<size_t>(length), bytes_.data());
    return S_OK;
  });
}

}  // namespace xpsfw
