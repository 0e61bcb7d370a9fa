// Appends the served-call note of the SNMP manager libraries.
#include "served_note.h"

#include <plat/settings.h>

#include <cstdio>

void NoteServed(const char* library, const char* entry) {
  const auto path = plat::Setting("SNMP_SERVED_LOG");
  if (!path || path->empty()) return;
  if (std::FILE* f = std::fopen(path->c_str(), "a")) {
    std::fprintf(f, "%s %s\n", library, entry);
    std::fclose(f);
  }
}
