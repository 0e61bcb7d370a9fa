// Key paths and names: splitting a path into its keys, the limits of names, and the case folding
// under which names are compared.
#pragma once

#include <win/types.h>

#include <string>
#include <vector>

namespace plat::reg {

constexpr size_t kMaxKeyNameLen = 255;
constexpr size_t kMaxValueNameLen = 16383;
constexpr size_t kMaxPathLen = 32767;
constexpr size_t kMaxDepth = 512;
constexpr DWORD kMaxValueSize = 4u * 1024 * 1024;

// The folded form of a name: letters of the Latin, Greek and Cyrillic alphabets in lower case,
// everything else as it is.
std::u16string Fold(const std::u16string& name);

// Splits a sub-key path at its backslashes. A null or empty path gives no parts; one trailing
// backslash is allowed. Returns ERROR_SUCCESS, ERROR_BAD_PATHNAME (a leading backslash or an
// empty key name inside the path) or ERROR_INVALID_PARAMETER (a name or path over the limits).
LONG SplitPath(LPCWSTR path, std::vector<std::u16string>* parts);

// A value name as a string (null and empty name the default value); false when over the limit.
bool ValueName(LPCWSTR name, std::u16string* out);

}  // namespace plat::reg
