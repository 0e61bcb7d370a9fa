// ReadPortMonitorAddress over the table of known monitors (port_monitor_address.h).
#include "port_monitor_address.h"

#include "address_text.h"

#include <win/registry.h>

#include <string>

namespace {

struct MonitorRow {
  const char16_t* monitor;
  const char16_t* value;
};
constexpr MonitorRow kMonitors[] = {
    {u"Standard TCP/IP Port", u"IPAddress"},    {u"RVT Port", u"IPAddress"},
    {u"Brindle Port", u"IPAddress"},            {u"LPR Port", u"Server Name"},
    {u"Brindle Port+", u"IPAddress"},           {u"Digital Network Port", u"TCP/IP Address"},
    {u"HP Standard TCP/IP Port", u"IPAddress"},
};
constexpr char16_t kMonitorsKey[] = u"System\\CurrentControlSet\\Control\\Print\\Monitors\\";
constexpr size_t kMaxPathChars = 1023;
constexpr DWORD kMaxValueBytes = 512;

}  // namespace

bool ReadPortMonitorAddress(const char16_t* port, char* buffer, DWORD size, DWORD* needed) {
  if (!port || !*port) return false;
  for (const MonitorRow& row : kMonitors) {
    const std::u16string path = kMonitorsKey + std::u16string(row.monitor) + u"\\Ports\\" + port;
    if (path.size() > kMaxPathChars) continue;
    std::u16string value;
    if (Addr_ReadMachineText(path, row.value, kMaxValueBytes, KEY_QUERY_VALUE, &value) && !value.empty())
      return Addr_StoreAnsi(value, buffer, size, needed);
  }
  return false;
}
