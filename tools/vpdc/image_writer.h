// Writes the model-data container for a parsed description: header, directory entries each with
// its section header (and a record placed directly behind it), then the data area with titles,
// index tables, records and texts. Every value is written little-endian at its byte offset.
#pragma once

#include "description.h"

#include <cstdint>
#include <vector>

namespace vpdc {

// Throws Error when a value does not fit its field or a name is unknown.
std::vector<uint8_t> WriteImage(const Description& description, const std::string& fileName);

}  // namespace vpdc
