// Option items: field access at byte offsets, list walking and lookups.
#include "option_item.h"

#include <cstring>

// The text is measured within `field` first, because a full field may hold no NUL, and then cut to
// leave room for one: with capacity 8, a 12-character text gives 7 characters and dst[7] = 0.
void Opt_GetChars(const BYTE* p, size_t offset, size_t field, char* dst, size_t capacity) {
  if (capacity == 0) return;
  size_t n = Opt_TextLength(reinterpret_cast<const char*>(p + offset), field);
  if (n > capacity - 1) n = capacity - 1;
  std::memcpy(dst, p + offset, n);
  dst[n] = '\0';
}

void Opt_SetChars(BYTE* p, size_t offset, size_t field, const char* text) {
  if (field == 0) return;
  // A null text gives n = 0, so the whole field is cleared. At most field - 1 characters count, so
  // the memset below writes at least one zero byte.
  const size_t n = text ? Opt_TextLength(text, field - 1) : 0;
  if (n) std::memcpy(p + offset, text, n);
  std::memset(p + offset + n, 0, field - n);
}

void Opt_GetWide(const BYTE* p, size_t offset, size_t chars, WCHAR* dst, size_t capacity) {
  if (capacity == 0) return;
  size_t i = 0;
  // The test i + 1 < capacity keeps one unit free for the terminator written after the loop.
  for (; i < chars && i + 1 < capacity; ++i) {
    WCHAR c = static_cast<WCHAR>(Opt_GetU16(p, offset + 2 * i));
    if (c == 0) break;
    dst[i] = c;
  }
  dst[i] = 0;
}

void Opt_SetWide(BYTE* p, size_t offset, size_t chars, const WCHAR* text) {
  size_t n = 0;
  if (text)
    while (n + 1 < chars && text[n]) ++n;
  if (n) std::memcpy(p + offset, text, n * sizeof(WCHAR));
  std::memset(p + offset + n * sizeof(WCHAR), 0, (chars - n) * sizeof(WCHAR));
}

bool Opt_ItemKeyEmpty(const BYTE* item) { return item[option_field::kKey] == 0; }

bool Opt_ItemKeyEquals(const BYTE* item, const char* key) {
  // A null key counts as empty and so equals an item whose key is empty, unlike in Opt_FindByKey.
  if (!key) key = "";
  // Measuring one character past the field makes a key of 33 or more characters a 33-character
  // view, which the comparison rejects instead of matching on its first 32.
  return Opt_FieldEqualsNoCase(Opt_ItemKey(item), option_field::kKeyChars,
                               std::string_view(key, Opt_TextLength(key, option_field::kKeyChars + 1)));
}

void Opt_WriteHead(BYTE* item, DWORD size, const char* key, LONG value, WORD kind) {
  Opt_SetChars(item, option_field::kKey, option_field::kKeyChars, key);
  Opt_WriteHeadAroundKey(item, size, value, kind);
}

void Opt_WriteHeadAroundKey(BYTE* item, DWORD size, LONG value, WORD kind) {
  Opt_SetU32(item, option_field::kSize, size);
  Opt_SetU32(item, option_field::kValue, static_cast<DWORD>(value));
  Opt_SetU32(item, option_field::kReserved, 0);
  Opt_SetU16(item, option_field::kKind, kind);
  Opt_SetU16(item, option_field::kKind + 2, 0);
}

namespace {
// True when an item of the list may start at `item` (its head lies inside the list's bounds).
bool InBounds(const OptionList& list, const BYTE* item) {
  // Without a byte bound the walk relies on the item with the empty key to stop it.
  if (!list.bytes) return true;
  size_t at = static_cast<size_t>(item - list.first);
  // The whole head must fit, not just its first byte: in a 240-byte list an item may start at 192
  // but not at 193.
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
  // The bounds test must come first, since the key test reads from `next`.
  if (!InBounds(list, next) || Opt_ItemKeyEmpty(next)) return nullptr;
  return next;
}

BYTE* Opt_FindByKey(const OptionList& list, const char* key) {
  if (!key || !*key) return nullptr;
  const std::string_view wanted(key, Opt_TextLength(key, option_field::kKeyChars + 1));
  for (BYTE* it = Opt_FirstItem(list); it; it = Opt_NextItem(list, it))
    if (Opt_FieldEqualsNoCase(Opt_ItemKey(it), option_field::kKeyChars, wanted)) return it;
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
