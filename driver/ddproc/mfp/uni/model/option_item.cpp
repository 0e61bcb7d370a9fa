// Option items: field access at byte offsets, list walking and lookups.
#include "option_item.h"

#include <win/text.h>

#include <cstring>

DWORD Opt_GetU32(const BYTE* p, size_t offset) {
  const BYTE* b = p + offset;
  return static_cast<DWORD>(b[0]) | (static_cast<DWORD>(b[1]) << 8) |
         (static_cast<DWORD>(b[2]) << 16) | (static_cast<DWORD>(b[3]) << 24);
}

void Opt_SetU32(BYTE* p, size_t offset, DWORD value) {
  BYTE* b = p + offset;
  b[0] = static_cast<BYTE>(value);
  b[1] = static_cast<BYTE>(value >> 8);
  b[2] = static_cast<BYTE>(value >> 16);
  b[3] = static_cast<BYTE>(value >> 24);
}

WORD Opt_GetU16(const BYTE* p, size_t offset) {
  return static_cast<WORD>(p[offset] | (p[offset + 1] << 8));
}

void Opt_SetU16(BYTE* p, size_t offset, WORD value) {
  p[offset] = static_cast<BYTE>(value);
  p[offset + 1] = static_cast<BYTE>(value >> 8);
}

void Opt_GetChars(const BYTE* p, size_t offset, size_t field, char* dst, size_t capacity) {
  if (capacity == 0) return;
  size_t n = win::StrLenBounded(reinterpret_cast<const char*>(p + offset), field);
  if (n > capacity - 1) n = capacity - 1;
  std::memcpy(dst, p + offset, n);
  dst[n] = '\0';
}

void Opt_SetChars(BYTE* p, size_t offset, size_t field, const char* text) {
  std::memset(p + offset, 0, field);
  if (!text || field == 0) return;
  size_t n = win::StrLenBounded(text, field - 1);
  std::memcpy(p + offset, text, n);
}

void Opt_GetWide(const BYTE* p, size_t offset, size_t chars, WCHAR* dst, size_t capacity) {
  if (capacity == 0) return;
  size_t i = 0;
  for (; i < chars && i + 1 < capacity; ++i) {
    WCHAR c = static_cast<WCHAR>(Opt_GetU16(p, offset + 2 * i));
    if (c == 0) break;
    dst[i] = c;
  }
  dst[i] = 0;
}

void Opt_SetWide(BYTE* p, size_t offset, size_t chars, const WCHAR* text) {
  std::memset(p + offset, 0, chars * 2);
  if (!text || chars == 0) return;
  for (size_t i = 0; i + 1 < chars && text[i]; ++i) Opt_SetU16(p, offset + 2 * i, text[i]);
}

bool Opt_ItemKeyEmpty(const BYTE* item) { return item[option_field::kKey] == 0; }

bool Opt_ItemKeyEquals(const BYTE* item, const char* key) {
  if (!key) key = "";
  return win::FieldEqualNoCase(Opt_ItemKey(item), option_field::kKeyChars, key,
                               win::StrLenBounded(key, 0xFFFF) + 1);
}

void Opt_WriteHead(BYTE* item, DWORD size, const char* key, LONG value, WORD kind) {
  Opt_SetU32(item, option_field::kSize, size);
  Opt_SetChars(item, option_field::kKey, option_field::kKeyChars, key);
  Opt_SetU32(item, option_field::kValue, static_cast<DWORD>(value));
  Opt_SetU32(item, option_field::kReserved, 0);
  Opt_SetU16(item, option_field::kKind, kind);
  Opt_SetU16(item, option_field::kKind + 2, 0);
}

namespace {
// True when an item of the list may start at `item` (its head lies inside the list's bounds).
bool InBounds(const OptionList& list, const BYTE* item) {
  if (!list.bytes) return true;
  size_t at = static_cast<size_t>(item - list.first);
  return at + option_field::kHeadSize <= list.bytes;
}
}  // namespace

BYTE* Opt_FirstItem(const OptionList& list) {
  if (!list.first || !InBounds(list, list.first) || Opt_ItemKeyEmpty(list.first)) return nullptr;
  return list.first;
}

BYTE* Opt_NextItem(const OptionList& list, BYTE* item) {
  DWORD step = list.stride ? list.stride : Opt_ItemSize(item);
  // A built-in item never has a size below its head; such a size ends the walk.
  if (step < option_field::kHeadSize) return nullptr;
  BYTE* next = item + step;
  if (!InBounds(list, next) || Opt_ItemKeyEmpty(next)) return nullptr;
  return next;
}

BYTE* Opt_FindByKey(const OptionList& list, const char* key) {
  if (!key || !*key) return nullptr;
  for (BYTE* it = Opt_FirstItem(list); it; it = Opt_NextItem(list, it))
    if (Opt_ItemKeyEquals(it, key)) return it;
  return nullptr;
}

BYTE* Opt_FindByValue(const OptionList& list, LONG value) {
  for (BYTE* it = Opt_FirstItem(list); it; it = Opt_NextItem(list, it))
    if (Opt_ItemValue(it) == value) return it;
  return nullptr;
}

DWORD Opt_CountItems(const OptionList& list) {
  DWORD n = 0;
  for (BYTE* it = Opt_FirstItem(list); it; it = Opt_NextItem(list, it)) ++n;
  return n;
}
