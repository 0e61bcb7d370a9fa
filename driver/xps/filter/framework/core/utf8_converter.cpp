// Utf8Converter: counts the UTF-8 size of the buffer's text, then converts it (lone surrogates
// become U+FFFD, EF BF BD).
#include "core/utf8_converter.h"

#include <win/text.h>

#include <new>

namespace xpsfw {

Utf8Converter::Utf8Converter(WideStringBuffer* source) : source_(source) {
  if (!source_) throw CXDException(E_POINTER);
}

HRESULT Utf8Converter::Convert(const BYTE** bytes, ULONG* count) {
  if (!bytes || !count) return E_POINTER;
  bytes_.clear();
  bytes_.shrink_to_fit();
  return CatchXD([&]() -> HRESULT {
    int length = source_->Length();
    int size = WideCharToMultiByte(CP_UTF8, 0, source_->Text(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return E_FAIL;
    try {
      bytes_.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    int written = WideCharToMultiByte(CP_UTF8, 0, source_->Text(), length,
                                      reinterpret_cast<char*>(bytes_.data()), size, nullptr, nullptr);
    if (written <= 0) return E_FAIL;
    *bytes = bytes_.data();
    *count = static_cast<ULONG>(written);
    return S_OK;
  });
}

}  // namespace xpsfw
