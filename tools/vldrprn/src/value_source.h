// Where the data of a value being written comes from: the typed text on the command line, or
// the raw bytes of a file (--file), for records such as a stored DEVMODE.
#pragma once

#include "command_line.h"

#include <win/types.h>

#include <optional>
#include <vector>

namespace vldrprn {

constexpr size_t kMaxFileData = 4u * 1024 * 1024;

// The bytes for a value of this type: from --file when given (then no data word may follow),
// else from the word at dataWord. On failure the usage complaint is printed and *exitCode set.
std::optional<std::vector<BYTE>> ValueData(const CommandLine& line, DWORD type, size_t dataWord,
                                           int* exitCode);

}  // namespace vldrprn
