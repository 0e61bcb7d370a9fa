// The vendor name of the model data ("RegistryKeySetting", entry "VendorName").
#pragma once

#include <win/types.h>

struct VpdFile;

// Converts the last "VendorName" entry's value from the ANSI code page into `dest` (256 units:
// at most 255 and a terminator); without an entry `dest` is left as it is.
void Mdl_ReadVendorName(VpdFile* file, WCHAR* dest);
