// Printer network-address discovery: where a queue keeps its printer's address.
//
// The queue's port is asked in a fixed order: its transceiver ("IPAddress", or the WSD device
// entries for a WSD port), the known port monitors' configuration values, then the port's own
// name (an IPP URL or a UNC name). Only a queue whose port is net-attached (or a UNC port) may
// fall back on the queue's printer data "IPAddress". The address is ANSI text in the caller's
// buffer, in the two-call size style: a short or null buffer still counts as found, with last
// error ERROR_INSUFFICIENT_BUFFER and the length needed (terminator included) in *needed.
#pragma once

#include <win/types.h>

// Opens the queue by name (no defaults) and runs the chain with the printer-data fallback
// allowed; 1 when a source gave an address (also for a short buffer), else 0.
DWORD Addr_GetPrinterAddress(const char16_t* printerName, char* buffer, DWORD size, DWORD* needed);
DWORD Addr_FromQueue(bool allowPrinterData, HANDLE printer, char* buffer, DWORD size, DWORD* needed);
// The port's sources: transceiver, port monitors, port name. 1/0.
DWORD FindAddressFromPort(const char16_t* server, const char16_t* port, char* buffer, DWORD size, DWORD* needed);
// 1 when EnumPortsW level 2 on the server lists the port (case-insensitive) with
// PORT_TYPE_NET_ATTACHED.
DWORD Addr_IsNetAttachedPort(const char16_t* port, const char16_t* server);
