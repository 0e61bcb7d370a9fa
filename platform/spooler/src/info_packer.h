// Fills a caller's buffer with information records in the spooler's layout: the records first,
// then the strings they point to. Measures first, so a short buffer gets the needed size and no
// partial copy.
#pragma once

#include <win/error.h>
#include <win/types.h>

#include <cstring>
#include <string>

namespace plat::spool {

class StringArea {
 public:
  StringArea(BYTE* base, DWORD offset) : base_(base), offset_(offset) {}
  // Places a string (null when measuring, or for a null string).
  LPWSTR Put(const std::u16string& s) {
    const DWORD bytes = static_cast<DWORD>((s.size() + 1) * sizeof(char16_t));
    LPWSTR where = base_ ? reinterpret_cast<LPWSTR>(base_ + offset_) : nullptr;
    if (base_) std::memcpy(base_ + offset_, s.c_str(), bytes);
    offset_ += bytes;
    return where;
  }
  LPWSTR PutOrNull(const std::u16string& s) { return s.empty() ? nullptr : Put(s); }
  DWORD End() const { return offset_; }

 private:
  BYTE* base_;
  DWORD offset_;
};

// Packs count records of type Record, each made by make(index, strings). Returns TRUE when they
// fitted; otherwise FALSE with ERROR_INSUFFICIENT_BUFFER and the needed size. No record at all
// fits any buffer, even none: an empty list is an answer, not a short buffer.
template <typename Record, typename Make>
BOOL Pack(DWORD count, LPBYTE buffer, DWORD size, LPDWORD needed, Make make) {
  if (count == 0) {
    *needed = 0;
    return TRUE;
  }
  const DWORD records = static_cast<DWORD>(sizeof(Record)) * count;
  StringArea measure(nullptr, records);
  for (DWORD i = 0; i < count; ++i) make(i, measure);
  *needed = measure.End();
  if (!buffer || size < measure.End()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  StringArea fill(buffer, records);
  for (DWORD i = 0; i < count; ++i) {
    Record r = make(i, fill);
    std::memcpy(buffer + i * sizeof(Record), &r, sizeof r);
  }
  return TRUE;
}

}  // namespace plat::spool
