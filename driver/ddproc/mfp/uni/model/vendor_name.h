// The vendor display name: the first component of every per-user registry path
// (Software\<vendor name>\<driver name>\<printer name>). It is a writable buffer of 256 UTF-16
// units that holds the built-in "VELDRANE WORKS" from attach until the model data names another
// vendor.
#pragma once

#include <win/types.h>

constexpr size_t kVendorDisplayNameLength = 256;
constexpr const char16_t* kBuiltInVendorName = u"VELDRANE WORKS";

// The process-wide name (NUL-terminated within its 256 units).
extern WCHAR VendorDisplayName[kVendorDisplayNameLength];

// Puts the built-in name into the buffer (attach).
void Vendor_SetBuiltInName();
