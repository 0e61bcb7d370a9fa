// The address that a port's transceiver gives ("IPAddress" through XcvDataW of WINSPOOL.DRV
// from the system folder), or, for a port that gives none (a WSD port), the host of its WSD
// device entry. The transceiver name is "[server\],XcvPort <port>".
#pragma once

#include <win/types.h>

#include <string>

std::u16string Addr_TransceiverName(const char16_t* server, const char16_t* port);
// Under the buffer rule of the address sources (address_text.h).
bool QueryXcvIpAddress(const char16_t* transceiverName, char* buffer, DWORD size, DWORD* needed);
