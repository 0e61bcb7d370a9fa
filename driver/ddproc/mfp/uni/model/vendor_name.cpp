// The vendor display name buffer.
#include "vendor_name.h"

#include <win/text.h>

// Stores the vendor name, empty until first set.
WCHAR VendorDisplayName[kVendorDisplayNameLength] = {};

void Vendor_SetBuiltInName() {
  // Leaves no tail of a longer earlier name.
  for (auto& unit : VendorDisplayName) unit = 0;
  win::StrCopy(VendorDisplayName, kVendorDisplayNameLength, kBuiltInVendorName);
}
