// Reading the vendor name: the section's first index entry points to a list header
// {count; not interpreted; offset of the entries}; entries are {char name[32]; char value[256]}.
#include "vendor_name_loader.h"

#include "vendor_name.h"
#include "vpd_file.h"

#include <win/text.h>

#include <cstring>
#include <iterator>

namespace {
struct RegistryEntry {
  char name[32];
  char value[256];
};
static_assert(sizeof(RegistryEntry) == 288);
}  // namespace

void Mdl_ReadVendorName(VpdFile* file, WCHAR* dest) {
  VpdSectionHeader header;
  if (!dest || !Vpd_OpenSectionHeader(file, "RegistryKeySetting", &header)) return;
  DWORD listAt = 0;
  VpdListHeader list;
  if (!Vpd_ReadDword(file, header.indexOffset, &listAt) || !listAt || !Vpd_ReadBytes(file, listAt, sizeof list, &list))
    return;
  DWORD count = Vpd_BoundCount(file, list.arrayOffset, sizeof(RegistryEntry), list.count);
  for (DWORD i = 0; i < count; ++i) {
    RegistryEntry e;
    if (!Vpd_ReadBytes(file, list.arrayOffset + sizeof(RegistryEntry) * i, sizeof e, &e)) break;
    if (!win::FieldEqualNoCase(e.name, sizeof e.name, "VendorName", 11)) continue;
    int bytes = static_cast<int>(win::StrLenBounded(e.value, sizeof e.value));
    WCHAR wide[sizeof e.value + 1];
    int units = bytes ? MultiByteToWideChar(CP_ACP, 0, e.value, bytes, wide, static_cast<int>(std::size(wide)) - 1) : 0;
    if (units < 0) units = 0;
    wide[static_cast<size_t>(units)] = 0;
    std::memset(dest, 0, kVendorDisplayNameLength * sizeof(WCHAR));
    win::StrCopy(dest, kVendorDisplayNameLength, wide);
  }
}
