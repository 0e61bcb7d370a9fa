// The layer's own net services: the loopback redirect of the SNMP agent port, for every SNMP
// stack of the process (the Winsock subset and the manager libraries of the system folder).
#pragma once

#include <win/types.h>

namespace plat {
// The UDP port to use for a datagram peer: the setting LOOPBACK_SNMP_PORT when the peer is port
// 161 of a loopback address (127.0.0.0/8, address in host order) and the setting holds a port
// number; `port` itself otherwise.
PLATAPI uint16_t RedirectedUdpPort(uint32_t address, uint16_t port);
// The IPv4 address (network order) of a dotted address or a host name, as inet_addr and then
// gethostbyname find it; false when there is none. Needs no Winsock start-up.
PLATAPI bool ResolveIpv4(const char* text, uint32_t* address);
}  // namespace plat

namespace plat::testing {
// The number of live WSAStartup calls of the process (each undone by one WSACleanup).
PLATAPI LONG WinsockStartupCount();
}  // namespace plat::testing
