// The obfuscation key and the XOR of a font's head.
#include "font_obfuscation.h"

namespace xpspipe {

// Cuts a part name down to the GUID in its file name, packs the 32 hex digits two to a byte and
// reverses them into the key that is XORed over a font's head.
std::optional<FontKey> FontKeyFromPartName(std::string_view partName) {
  size_t slash = partName.rfind('/');
  std::string_view file = partName.substr(slash == std::string_view::npos ? 0 : slash + 1);
  size_t dot = file.find('.');
  std::string_view stem = file.substr(0, dot);
  if (stem.size() == 38 && stem.front() == '{' && stem.back() == '}') stem = stem.substr(1, 36);
  if (stem.size() != 36) return std::nullopt;
  uint8_t bytes[16];
  int nibbles = 0;
  for (size_t i = 0; i < stem.size(); ++i) {
    char c = stem[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return std::nullopt;
      continue;
    }
    int v = (c >= '0' && c <= '9') ? c - '0'
            : (c >= 'a' && c <= 'f') ? c - 'a' + 10
            : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                     : -1;
    if (v < 0) return std::nullopt;
    if (nibbles % 2 == 0) bytes[nibbles / 2] = static_cast<uint8_t>(v << 4);
    else bytes[nibbles / 2] = static_cast<uint8_t>(bytes[nibbles / 2] | v);
    ++nibbles;
  }
  FontKey key;
  // The last digit pair becomes key[0]: a GUID that starts with 5F and ends with 15 gives key[0] =
  // 0x15 and key[15] = 0x5F.
  for (int i = 0; i < 16; ++i) key[static_cast<size_t>(i)] = bytes[15 - i];
  return key;
}

void ApplyFontObfuscation(const FontKey& key, uint64_t position, uint8_t* bytes, size_t count) {
  // With position 30 only bytes[0] and bytes[1] change, using key[14] and key[15].
  for (size_t i = 0; i < count && position + i < 32; ++i) bytes[i] ^= key[(position + i) % 16];
}

}  // namespace xpspipe
