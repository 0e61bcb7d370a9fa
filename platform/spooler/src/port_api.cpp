// EnumPortsW over the port store.
#include "info_packer.h"
#include "port_store.h"

#include <win/error.h>
#include <win/spooler.h>

#include <algorithm>
#include <vector>

using namespace plat::spool;

// Lists the local ports: ListPorts reads them all, they are sorted by name, and Pack writes them
// as level 1 or 2 records into the caller's buffer. Both counts are zeroed as soon as their
// pointers are known to be there, so a call that fails before packing reports 0 for both.
extern "C" BOOL WINAPI EnumPortsW(LPCWSTR name, DWORD level, LPBYTE buffer, DWORD size, LPDWORD needed,
                                  LPDWORD returned) {
  if (!needed || !returned) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *returned = 0;
  *needed = 0;
  if (name && *name) {  // only the local server is known here
    SetLastError(ERROR_INVALID_NAME);
    return FALSE;
  }
  std::vector<Port> ports;
  if (DWORD rc = ListPorts(&ports); rc != ERROR_SUCCESS) {
    SetLastError(rc);
    return FALSE;
  }
  // Names are compared by code unit, not by number: "LPT10" comes before "LPT2".
  std::sort(ports.begin(), ports.end(), [](const Port& a, const Port& b) { return a.name < b.name; });
  const DWORD n = static_cast<DWORD>(ports.size());
  BOOL ok;
  if (level == 1) {
    ok = Pack<PORT_INFO_1W>(n, buffer, size, needed, [&](DWORD i, StringArea& s) { return PORT_INFO_1W{s.Put(ports[i].name)}; });
  } else if (level == 2) {
    ok = Pack<PORT_INFO_2W>(n, buffer, size, needed, [&](DWORD i, StringArea& s) {
      PORT_INFO_2W r{};
      r.pPortName = s.Put(ports[i].name);
      r.pMonitorName = s.Put(ports[i].monitor);
      r.pDescription = s.Put(ports[i].description);
      r.fPortType = ports[i].type;
      return r;
    });
  } else {
    SetLastError(ERROR_INVALID_LEVEL);
    return FALSE;
  }
  // The count stays 0 when packing fails, so the caller does not walk records it did not get.
  if (ok) *returned = n;
  return ok;
}
