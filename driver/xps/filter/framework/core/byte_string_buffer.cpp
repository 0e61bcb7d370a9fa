// ByteStringBuffer and the narrowing copy of wide text into the ANSI code page.
#include "core/byte_string_buffer.h"

#include "core/text_block.h"
#include "core/wide_string_buffer.h"

#include <win/error.h>
#include <win/text.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace xpsfw {

// Keeps ANSI text in a block that text_block allocates, grows and frees, and fills it from wide or
// formatted input. Both ways of filling call Reserve before they write, since it may replace
// text_, and both need room for n bytes plus the terminator.
void CopyToNarrow(char* target, size_t capacity, const char16_t* t, size_t n) {
  if (capacity < n) throw CXDException(HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER));
  if (!target) throw CXDException(E_INVALIDARG);
  if (!t || n == 0) return;
  // The conversion takes both lengths as int, so anything above the largest int is refused before
  // the casts.
  if (n > 0x7FFFFFFF || capacity > 0x7FFFFFFF) throw CXDException(E_FAIL);
  int written = WideCharToMultiByte(CP_ACP, 0, t, static_cast<int>(n), target,
                                    static_cast<int>(capacity), nullptr, nullptr);
  // A character that needs two bytes makes the count differ from n, and n == capacity would leave
  // no byte for the terminator. The conversion gets an explicit length and adds no terminator
  // itself.
  if (written != static_cast<int>(n) || n >= capacity) throw CXDException(E_FAIL);
  target[n] = 0;
}

ByteStringBuffer::ByteStringBuffer(const char16_t* t) { AssignWideText(t); }

ByteStringBuffer::~ByteStringBuffer() { Free(); }

char* ByteStringBuffer::Reserve(size_t n) {
  text_block::Reserve(&text_, n);
  return text_;
}

void ByteStringBuffer::EnsureAllocated() {
  if (!text_) Reserve(1);
}

void ByteStringBuffer::Free() { text_block::Free(&text_); }

uint32_t ByteStringBuffer::Capacity() const {
  if (!text_) throw CXDException(E_PENDING);
  return text_block::Capacity(text_);
}

int ByteStringBuffer::Format(const char* format, ...) {
  if (!format) throw CXDException(E_INVALIDARG);
  // The formatter reports a cut text; format into a scratch area that doubles until the whole
  // text fits, then take it over (arguments may point into this buffer).
  std::vector<char> scratch;
  int n;
  try {
    scratch.resize(256);
    for (;;) {
      // Each round needs a fresh va_list, because the formatter uses up the one it is given. A
      // text of 300 characters fails at 256 and fits at 512.
      va_list args;
      va_start(args, format);
      n = win::FormatVA(scratch.data(), scratch.size(), format, args);
      va_end(args);
      if (n >= 0) break;
      if (scratch.size() >= text_block::kMaxCapacity) throw CXDException(E_OUTOFMEMORY);
      scratch.resize(scratch.size() * 2);
    }
  } catch (const std::bad_alloc&) {
    throw CXDException(E_OUTOFMEMORY);
  }
  Reserve(static_cast<size_t>(n));
  // The extra byte copies the terminator along.
  std::memcpy(text_, scratch.data(), static_cast<size_t>(n) + 1);
  return n;
}

void ByteStringBuffer::AssignWide(const char16_t* t, size_t n) {
  if (!t || n == 0) return;
  Reserve(n);
  CopyToNarrow(text_, Capacity(), t, n);
}

void ByteStringBuffer::AssignWideText(const char16_t* t) { AssignWide(t, WideLength(t)); }

}  // namespace xpsfw
