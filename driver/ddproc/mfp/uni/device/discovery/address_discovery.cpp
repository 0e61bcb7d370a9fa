// The discovery chain over a queue (address_discovery.h).
#include "address_discovery.h"

#include "address_text.h"
#include "port_monitor_address.h"
#include "port_name_address.h"
#include "xcv_address.h"
#include "../opened_printer.h"
#include "../system_module.h"

#include <win/error.h>
#include <win/registry.h>
#include <win/spooler.h>
#include <win/text.h>

#include <string>
#include <algorithm>
#include <vector>

namespace {

constexpr DWORD kMaxDataBytes = 520;  // the printer data "IPAddress", wide

// A level of GetPrinterW: size query, then the read; empty on failure.
std::vector<BYTE> PrinterInfo(HANDLE printer, DWORD level) {
  DWORD needed = 0;
  GetPrinterW(printer, level, nullptr, 0, &needed);
  if (needed == 0) return {};
  std::vector<BYTE> info(needed);
  if (!GetPrinterW(printer, level, info.data(), needed, &needed)) return {};
  return info;
}

std::u16string Text(const char16_t* s) { return s ? std::u16string(s) : std::u16string(); }

}  // namespace

DWORD Addr_IsNetAttachedPort(const char16_t* port, const char16_t* server) {
  if (!port) return 0;
  DWORD needed = 0, returned = 0;
  EnumPortsW(server, 2, nullptr, 0, &needed, &returned);
  if (needed == 0) return 0;
  std::vector<BYTE> buffer(needed);
  if (!EnumPortsW(server, 2, buffer.data(), needed, &needed, &returned)) return 0;
  const auto* ports = reinterpret_cast<const PORT_INFO_2W*>(buffer.data());
  for (DWORD i = 0; i < returned; ++i)
    if (ports[i].pPortName && win::StrEqualNoCase(ports[i].pPortName, port))
      return (ports[i].fPortType & PORT_TYPE_NET_ATTACHED) ? 1 : 0;
  return 0;
}

DWORD FindAddressFromPort(const char16_t* server, const char16_t* port, char* buffer, DWORD size, DWORD* needed) {
  if (!port || !*port) return 0;
  const OsVersion os = Os_GetVersion();
  if (os.IsNt() && os.major >= 5 &&
      QueryXcvIpAddress(Addr_TransceiverName(server, port).c_str(), buffer, size, needed))
    return 1;
  if (ReadPortMonitorAddress(port, buffer, size, needed)) return 1;
  return Addr_FromPortName(port, buffer, size, needed) ? 1 : 0;
}

DWORD Addr_FromQueue(bool allowPrinterData, HANDLE printer, char* buffer, DWORD size, DWORD* needed) {
  const std::vector<BYTE> level4 = PrinterInfo(printer, 4);
  const std::u16string server =
      level4.empty() ? std::u16string() : Text(reinterpret_cast<const PRINTER_INFO_4W*>(level4.data())->pServerName);
  const std::vector<BYTE> level2 = PrinterInfo(printer, 2);
  if (level2.empty()) return 0;
  const std::u16string port = Text(reinterpret_cast<const PRINTER_INFO_2W*>(level2.data())->pPortName);
  const char16_t* serverName = server.empty() ? nullptr : server.c_str();
  // A local port keeps no network address: its queue's printer data is not trusted for one.
  if (port.rfind(u"\\\\", 0) != 0 && !Addr_IsNetAttachedPort(port.c_str(), serverName)) allowPrinterData = false;
  if (FindAddressFromPort(serverName, port.c_str(), buffer, size, needed)) return 1;
  if (!allowPrinterData) return 0;
  char16_t data[kMaxDataBytes / 2 + 1] = {};
  DWORD type = 0, got = 0;
  if (GetPrinterDataW(printer, u"IPAddress", &type, reinterpret_cast<BYTE*>(data), kMaxDataBytes, &got) !=
          ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ))
    return 0;
  data[std::min<DWORD>(got, kMaxDataBytes) / 2] = u'\0';
  return Addr_StoreAnsi(data, buffer, size, needed) ? 1 : 0;
}

DWORD Addr_GetPrinterAddress(const char16_t* printerName, char* buffer, DWORD size, DWORD* needed) {
  if (!printerName) return 0;
  OpenedPrinter queue(printerName);
  if (!queue) return 0;
  return Addr_FromQueue(true, queue.get(), buffer, size, needed);
}
