// Entry points resolved all at once: the addresses are gathered first and written only when every
// name was found, so that a failed binding leaves the table as it was.
#include "entry_points.h"

#include <win/module.h>

#include <cstring>
#include <vector>

bool Dev_BindEntryPoints(HMODULE module, void* table, std::span<const EntryPointName> names) {
  std::vector<FARPROC> found;
  found.reserve(names.size());
  for (const EntryPointName& entry : names) {
    FARPROC proc = GetProcAddress(module, entry.name);
    if (!proc) return false;
    found.push_back(proc);
  }
  auto* slots = static_cast<unsigned char*>(table);
  for (size_t i = 0; i < names.size(); ++i) std::memcpy(slots + names[i].offset, &found[i], sizeof found[i]);
  return true;
}
