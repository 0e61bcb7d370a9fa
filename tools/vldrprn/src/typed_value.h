// Typed registry and printer-data values as a person writes and reads them on a command line:
// REG_SZ and REG_EXPAND_SZ as text, REG_MULTI_SZ as items separated by the two characters \0,
// REG_DWORD and REG_QWORD as decimal or 0x-hexadecimal numbers, REG_BINARY as hexadecimal bytes.
#pragma once

#include <win/types.h>

#include <optional>
#include <string>
#include <vector>

namespace vldrprn {

// The type of a name such as "REG_DWORD" (case-insensitive).
std::optional<DWORD> ParseType(const std::string& name);
std::string TypeName(DWORD type);

// The stored bytes of a value written as text; an explanation in *why when the text does not
// fit the type.
std::optional<std::vector<BYTE>> ParseData(DWORD type, const std::string& text, std::string* why);

// A stored value as one line of text. Whatever the bytes are, the text is bounded: texts stop at
// their first NUL, numbers of the wrong size are shown as bytes, at most maxBytes are shown.
std::string FormatData(DWORD type, const BYTE* data, size_t size, size_t maxBytes = 4096);

}  // namespace vldrprn
