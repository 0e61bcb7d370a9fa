// Option items: the records that name one option of a feature.
//
// Every option list of the library, built-in or read from the model data, is a run of items that
// begin with the same 48-byte head {size, key, value, reserved, kind word}. The built-in lists use
// six forms told apart by the size field (48, 53, 144, 145, 146, 241 bytes); the model-data lists
// use further fixed sizes. Items are laid end to end, so most of them are not aligned (a 53-byte
// list puts the second item's value at offset 89): every field is read and written here, at its
// byte offset, and nowhere else. A list ends with an item whose key is empty.
#pragma once

#include <win/text.h>
#include <win/types.h>

#include <bit>
#include <cstddef>
#include <cstring>
#include <string_view>

static_assert(std::endian::native == std::endian::little,
              "item fields are little-endian and are copied as they stand");

// Forms of the built-in lists.
enum OptionForm : DWORD {
  kOptionFormPlain = 48,          // head only
  kOptionFormDuplex = 53,         // head, u32 duplex mode, u8 1
  kOptionFormText = 144,          // head, WCHAR text[48]
  kOptionFormTextFlag = 145,      // text form, u8 flag
  kOptionFormTextExtra = 146,     // text form, u16 extra (icon id, or 1 for a device string)
  kOptionFormColorProfile = 241,  // text form, three twin keys, u8 downloaded
};

// Byte offsets inside an item.
namespace option_field {
inline constexpr size_t kSize = 0;
inline constexpr size_t kKey = 4;
inline constexpr size_t kKeyChars = 32;
inline constexpr size_t kValue = 36;
inline constexpr size_t kReserved = 40;
inline constexpr size_t kKind = 44;
inline constexpr size_t kHeadSize = 48;
inline constexpr size_t kText = 48;            // WCHAR text (48 characters in the text forms)
inline constexpr size_t kTextChars = 48;
inline constexpr size_t kDuplexMode = 48;      // 53-byte form
inline constexpr size_t kDuplexOne = 52;
inline constexpr size_t kFlag = 144;           // 145-byte form
inline constexpr size_t kExtra = 144;          // 146-byte form
inline constexpr size_t kTextKey = 144;        // 241-byte form: twin keys
inline constexpr size_t kImageKey = 176;
inline constexpr size_t kGraphicsKey = 208;
inline constexpr size_t kDownloaded = 240;
}  // namespace option_field

// The kind word written into every built-in item and most model-data items.
inline constexpr WORD kOptionKind = 0x7F03;

// Little-endian field access at a byte offset (items are not aligned).
inline DWORD Opt_GetU32(const BYTE* p, size_t offset) {
  DWORD value;
  std::memcpy(&value, p + offset, sizeof value);
  return value;
}
inline void Opt_SetU32(BYTE* p, size_t offset, DWORD value) { std::memcpy(p + offset, &value, sizeof value); }
inline WORD Opt_GetU16(const BYTE* p, size_t offset) {
  WORD value;
  std::memcpy(&value, p + offset, sizeof value);
  return value;
}
inline void Opt_SetU16(BYTE* p, size_t offset, WORD value) { std::memcpy(p + offset, &value, sizeof value); }
// Length of a text up to its NUL, at most `most` characters (the NUL need not lie inside).
inline size_t Opt_TextLength(const char* text, size_t most) {
  const void* nul = std::memchr(text, 0, most);
  return nul ? static_cast<size_t>(static_cast<const char*>(nul) - text) : most;
}
// Copies a fixed char field of `field` bytes into dst (capacity bytes), always terminated.
void Opt_GetChars(const BYTE* p, size_t offset, size_t field, char* dst, size_t capacity);
// Stores text into a fixed char field: at most field - 1 characters and a NUL; the rest zeroed.
void Opt_SetChars(BYTE* p, size_t offset, size_t field, const char* text);
// The same for UTF-16 fields of `chars` units.
void Opt_GetWide(const BYTE* p, size_t offset, size_t chars, WCHAR* dst, size_t capacity);
void Opt_SetWide(BYTE* p, size_t offset, size_t chars, const WCHAR* text);

// Head fields.
inline DWORD Opt_ItemSize(const BYTE* item) { return Opt_GetU32(item, option_field::kSize); }
inline LONG Opt_ItemValue(const BYTE* item) {
  return static_cast<LONG>(Opt_GetU32(item, option_field::kValue));
}
// The key field (32 chars; items written by the library always hold a terminator in it).
inline const char* Opt_ItemKey(const BYTE* item) {
  return reinterpret_cast<const char*>(item + option_field::kKey);
}
bool Opt_ItemKeyEmpty(const BYTE* item);
// Whole-text, ASCII case-insensitive comparison of a fixed char field of `field` bytes (the text
// ends at its NUL or at the field's end) with a text that holds no NUL.
inline bool Opt_FieldEqualsNoCase(const char* text, size_t field, std::string_view other) {
  // A field whose text is longer is told at once; a shorter one fails at its NUL below. Keys of
  // one family share their beginnings ("InTray1", "InTray2"), so the characters are compared from
  // the end.
  if (other.size() > field || (other.size() < field && text[other.size()] != 0)) return false;
  for (size_t i = other.size(); i-- > 0;)
    if (win::ToLowerAscii(text[i]) != win::ToLowerAscii(other[i])) return false;
  return true;
}
// Whole-string, ASCII case-insensitive comparison of the item's key with a text, bounded by the
// 32-byte key field.
bool Opt_ItemKeyEquals(const BYTE* item, const char* key);
// Writes a head: size, key (at most 31 characters), value, reserved 0, kind word (0 = none).
void Opt_WriteHead(BYTE* item, DWORD size, const char* key, LONG value, WORD kind);
// The same for an item whose key field is already filled: every field of the head but the key.
void Opt_WriteHeadAroundKey(BYTE* item, DWORD size, LONG value, WORD kind);

// A view of one option list. A built-in list is walked by each item's size field (stride 0); a
// model-data list is an array of equal items walked with the stride of its form.
struct OptionList {
  BYTE* first = nullptr;
  DWORD stride = 0;
  // Upper bound of the walk in bytes (0 = none); model-data lists know their allocation.
  DWORD bytes = 0;
};

// Next item of a list, or null at the terminator (or where the list's bounds end).
BYTE* Opt_NextItem(const OptionList& list, BYTE* item);
// The first item of the list unless the list is null or empty.
BYTE* Opt_FirstItem(const OptionList& list);
// Lookups. The key lookup compares whole strings without regard to case; an empty key finds
// nothing. The value lookup takes the first item with that value.
BYTE* Opt_FindByKey(const OptionList& list, const char* key);
BYTE* Opt_FindByValue(const OptionList& list, LONG value);
// Number of items before the terminator.
DWORD Opt_CountItems(const OptionList& list);
