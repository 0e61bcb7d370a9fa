// XPS font obfuscation: the first 32 bytes of an embedded font are XORed with a 16-byte key
// that comes from the GUID forming the font part's file name (its hex digits read as bytes, in
// reverse order). The same operation undoes it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace xpspipe {

using FontKey = std::array<uint8_t, 16>;

// The key of a font part name such as "/Resources/5FBAB3E1-72E2-47C0-BC15-7A8672D8FA15.odttf"
// (braces around the GUID allowed); no value when the file name is not a GUID.
std::optional<FontKey> FontKeyFromPartName(std::string_view partName);

// XORs the bytes at stream offsets [position, position + count) that fall in the first 32.
void ApplyFontObfuscation(const FontKey& key, uint64_t position, uint8_t* bytes, size_t count);

}  // namespace xpspipe
