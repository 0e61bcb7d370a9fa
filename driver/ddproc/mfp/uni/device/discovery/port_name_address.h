// The address that a port's name carries: the host of an "http://" or "https://" port name
// whose path is an IPP path (after NT 4.0), or the server of a UNC port name ("\\server\queue").
#pragma once

#include <win/types.h>

// Under the buffer rule of the address sources (address_text.h).
bool Addr_FromPortName(const char16_t* port, char* buffer, DWORD size, DWORD* needed);
