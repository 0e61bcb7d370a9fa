// The address that a known port monitor keeps in its own configuration of the port
// (HKLM System\CurrentControlSet\Control\Print\Monitors\<monitor>\Ports\<port>), monitors tried
// in a fixed order, each with the value it keeps the address in.
#pragma once

#include <win/types.h>

// Under the buffer rule of the address sources (address_text.h).
bool ReadPortMonitorAddress(const char16_t* port, char* buffer, DWORD size, DWORD* needed);
