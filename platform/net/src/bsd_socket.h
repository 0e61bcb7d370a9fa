// The BSD-socket side of the Winsock subset, kept in its own translation unit because the POSIX
// headers and the Winsock declarations name the same things. Every function returns its result
// and, on failure, the Winsock error number in *error.
#pragma once

#include <cstdint>

namespace net_bsd {

constexpr int kFailed = -1;

// A datagram socket of family AF_INET; kFailed on failure.
int OpenSocket(int type, int protocol, long* error);
// Connects to an IPv4 address and port (both in network order).
int Connect(int fd, uint32_t address, uint16_t port, long* error);
// SOCK_DGRAM, SOCK_STREAM, or kFailed when fd is not a socket.
int SocketType(int fd, long* error);
int Send(int fd, const char* data, int length, int flags, long* error);
// A datagram longer than `length` fills the buffer and fails with WSAEMSGSIZE, as on Windows.
int Receive(int fd, char* buffer, int length, int flags, long* error);
int Close(int fd, long* error);
// Waits for the descriptors: events[i] in: 1 readable, 2 writable, 4 failure wanted; out: what
// is ready. timeoutMs < 0 waits without bound. Returns the number ready, 0 on time-out.
int Wait(const int* fds, int* events, int count, int timeoutMs, long* error);
// Parses a dotted IPv4 address (the forms inet_addr accepts); false when it is none.
bool ParseDotted(const char* text, uint32_t* address);
// Resolves a host name to up to `capacity` IPv4 addresses (network order); returns how many.
int ResolveIpv4(const char* name, uint32_t* addresses, int capacity, long* error);

}  // namespace net_bsd
