// The Winsock subset on BSD sockets (bsd_socket.cpp does the POSIX calls): the process-wide
// start-up count, the sockets of the subset, select over Winsock's fd_set, dotted addresses and
// host names, and the loopback redirect of the SNMP agent port.
#include "bsd_socket.h"

#include <win/error.h>
#include <win/winsock.h>
#include <plat/net.h>
#include <plat/settings.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::atomic<LONG> g_startups{0};

// The highest version the layer offers (setting WINSOCK_VERSION "major.minor", default 2.2): a
// test can offer less to see how a caller handles it.
WORD HighestVersion() {
  unsigned major = 2, minor = 2;
  std::string v = plat::SettingOr("WINSOCK_VERSION", "2.2");
  if (std::sscanf(v.c_str(), "%u.%u", &major, &minor) < 1) major = 2, minor = 2;
  return MAKEWORD(major, minor);
}

// Versions compare major first (WORD: low byte major, high byte minor).
unsigned Rank(WORD v) { return (LOBYTE(v) << 8) | HIBYTE(v); }

bool Started() {
  if (g_startups.load() > 0) return true;
  SetLastError(WSANOTINITIALISED);
  return false;
}

int Fd(SOCKET s) { return static_cast<int>(s); }

template <typename T>
T Failed(long error, T result) {
  SetLastError(static_cast<DWORD>(error));
  return result;
}

constexpr bool IsLoopback(uint32_t hostOrder) { return (hostOrder >> 24) == 127; }

struct HostRecord {
  static constexpr int kMaxAddresses = 16;
  char name[256];
  uint32_t addresses[kMaxAddresses];
  char* list[kMaxAddresses + 1];
  char* aliases[1];
  hostent entry;
};
thread_local HostRecord t_host;

}  // namespace

namespace plat {

uint16_t RedirectedUdpPort(uint32_t address, uint16_t port) {
  if (port != 161 || !IsLoopback(address)) return port;
  auto v = Setting("LOOPBACK_SNMP_PORT");
  if (!v || v->empty()) return port;
  char* end = nullptr;
  unsigned long p = std::strtoul(v->c_str(), &end, 10);
  if (*end != '\0' || p == 0 || p > 65535) return port;
  return static_cast<uint16_t>(p);
}

bool ResolveIpv4(const char* text, uint32_t* address) {
  if (!text) return false;
  if (net_bsd::ParseDotted(text, address)) return true;
  long error = 0;
  return net_bsd::ResolveIpv4(text, address, 1, &error) == 1;
}

namespace testing {
LONG WinsockStartupCount() { return g_startups.load(); }
}  // namespace testing

}  // namespace plat

extern "C" {

int WINAPI WSAStartup(WORD requested, LPWSADATA data) {
  if (!data) return WSAEFAULT;
  if (LOBYTE(requested) < 1) return WSAVERNOTSUPPORTED;
  const WORD highest = HighestVersion();
  std::memset(data, 0, sizeof *data);
  data->wVersion = Rank(requested) < Rank(highest) ? requested : highest;
  data->wHighVersion = highest;
  std::snprintf(data->szDescription, sizeof data->szDescription, "BSD sockets");
  std::snprintf(data->szSystemStatus, sizeof data->szSystemStatus, "Running");
  data->iMaxUdpDg = 65467;
  ++g_startups;
  return 0;
}

int WINAPI WSACleanup() {
  LONG now = g_startups.load();
  while (now > 0 && !g_startups.compare_exchange_weak(now, now - 1)) {
  }
  if (now <= 0) return Failed(WSANOTINITIALISED, SOCKET_ERROR);
  return 0;
}

int WINAPI WSAGetLastError() { return static_cast<int>(GetLastError()); }

SOCKET WINAPI socket(int af, int type, int protocol) {
  if (!Started()) return INVALID_SOCKET;
  if (af != AF_INET) return Failed(WSAEAFNOSUPPORT, INVALID_SOCKET);
  long error = 0;
  int fd = net_bsd::OpenSocket(type, protocol, &error);
  return fd < 0 ? Failed(error, INVALID_SOCKET) : static_cast<SOCKET>(fd);
}

int WINAPI connect(SOCKET s, const sockaddr* name, int length) {
  if (!Started()) return SOCKET_ERROR;
  if (!name || length < static_cast<int>(sizeof(sockaddr_in))) return Failed(WSAEFAULT, SOCKET_ERROR);
  sockaddr_in to;
  std::memcpy(&to, name, sizeof to);
  if (to.sin_family != AF_INET) return Failed(WSAEAFNOSUPPORT, SOCKET_ERROR);
  long error = 0;
  int type = net_bsd::SocketType(Fd(s), &error);
  if (type < 0) return Failed(error, SOCKET_ERROR);
  USHORT port = to.sin_port;
  if (type == SOCK_DGRAM) port = htons(plat::RedirectedUdpPort(ntohl(to.sin_addr.s_addr), ntohs(port)));
  if (net_bsd::Connect(Fd(s), to.sin_addr.s_addr, port, &error) != 0) return Failed(error, SOCKET_ERROR);
  return 0;
}

int WINAPI send(SOCKET s, const char* buffer, int length, int flags) {
  if (!Started()) return SOCKET_ERROR;
  if (length < 0 || (!buffer && length > 0)) return Failed(WSAEFAULT, SOCKET_ERROR);
  long error = 0;
  int n = net_bsd::Send(Fd(s), buffer, length, flags, &error);
  return n < 0 ? Failed(error, SOCKET_ERROR) : n;
}

int WINAPI recv(SOCKET s, char* buffer, int length, int flags) {
  if (!Started()) return SOCKET_ERROR;
  if (length < 0 || (!buffer && length > 0)) return Failed(WSAEFAULT, SOCKET_ERROR);
  long error = 0;
  int n = net_bsd::Receive(Fd(s), buffer, length, flags, &error);
  return n < 0 ? Failed(error, SOCKET_ERROR) : n;
}

int WINAPI closesocket(SOCKET s) {
  if (!Started()) return SOCKET_ERROR;
  long error = 0;
  if (net_bsd::SocketType(Fd(s), &error) < 0) return Failed(WSAENOTSOCK, SOCKET_ERROR);
  return net_bsd::Close(Fd(s), &error) == 0 ? 0 : Failed(error, SOCKET_ERROR);
}

ULONG WINAPI inet_addr(const char* text) {
  uint32_t address = 0;
  return net_bsd::ParseDotted(text, &address) ? address : INADDR_NONE;
}

hostent* WINAPI gethostbyname(const char* name) {
  if (!Started()) return nullptr;
  if (!name) return Failed(WSAEFAULT, static_cast<hostent*>(nullptr));
  HostRecord& h = t_host;
  std::memset(&h, 0, sizeof h);
  long error = 0;
  int n = net_bsd::ResolveIpv4(name, h.addresses, HostRecord::kMaxAddresses, &error);
  if (n == 0) return Failed(error, static_cast<hostent*>(nullptr));
  std::snprintf(h.name, sizeof h.name, "%s", name);
  for (int i = 0; i < n; ++i) h.list[i] = reinterpret_cast<char*>(&h.addresses[i]);
  h.entry.h_name = h.name;
  h.entry.h_aliases = h.aliases;
  h.entry.h_addrtype = AF_INET;
  h.entry.h_length = 4;
  h.entry.h_addr_list = h.list;
  return &h.entry;
}

USHORT WINAPI htons(USHORT v) { return static_cast<USHORT>((v << 8) | (v >> 8)); }
USHORT WINAPI ntohs(USHORT v) { return htons(v); }
ULONG WINAPI htonl(ULONG v) { return __builtin_bswap32(v); }
ULONG WINAPI ntohl(ULONG v) { return __builtin_bswap32(v); }

}  // extern "C"

int WINAPI win::select(int, win::fd_set* readable, win::fd_set* writable, win::fd_set* failed, const win::timeval* timeout) {
  if (!Started()) return SOCKET_ERROR;
  win::fd_set* sets[3] = {readable, writable, failed};
  int fds[3 * win::kFdSetSize];
  int events[3 * win::kFdSetSize];
  int count = 0;
  for (int k = 0; k < 3; ++k) {
    if (!sets[k]) continue;
    if (sets[k]->fd_count > win::kFdSetSize) return Failed(WSAEINVAL, SOCKET_ERROR);
    for (UINT i = 0; i < sets[k]->fd_count; ++i) {
      fds[count] = Fd(sets[k]->fd_array[i]);
      events[count++] = 1 << k;
    }
  }
  if (count == 0) return Failed(WSAEINVAL, SOCKET_ERROR);  // as Winsock: nothing to wait for
  int ms = -1;
  if (timeout) {
    if (timeout->tv_sec < 0 || timeout->tv_usec < 0) return Failed(WSAEINVAL, SOCKET_ERROR);
    long long total = static_cast<long long>(timeout->tv_sec) * 1000 + (timeout->tv_usec + 999) / 1000;
    ms = total > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(total);
  }
  long error = 0;
  int ready = net_bsd::Wait(fds, events, count, ms, &error);
  if (ready < 0) return Failed(error, SOCKET_ERROR);
  // Each set keeps only its ready sockets, in their order.
  int at = 0;
  for (int k = 0; k < 3; ++k) {
    if (!sets[k]) continue;
    UINT kept = 0;
    const UINT n = sets[k]->fd_count;
    for (UINT i = 0; i < n; ++i, ++at)
      if (events[at]) sets[k]->fd_array[kept++] = sets[k]->fd_array[i];
    sets[k]->fd_count = kept;
  }
  return ready;
}
