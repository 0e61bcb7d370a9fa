// BSD sockets behind the Winsock subset: descriptors, poll(2) for select, getaddrinfo for names,
// and the errno values turned into Winsock numbers.
#include "bsd_socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace net_bsd {
namespace {

struct ErrnoMap {
  int code;
  long winsock;
};
constexpr ErrnoMap kErrnoMap[] = {
    {EINTR, 10004},       {EBADF, 10038},        {EACCES, 10013},       {EFAULT, 10014},
    {EINVAL, 10022},      {EMFILE, 10024},       {ENFILE, 10024},       {EAGAIN, 10035},
    {ENOTSOCK, 10038},    {EMSGSIZE, 10040},     {EPROTONOSUPPORT, 10043}, {EAFNOSUPPORT, 10047},
    {EADDRINUSE, 10048},  {EADDRNOTAVAIL, 10049}, {ENETDOWN, 10050},     {ENETUNREACH, 10051},
    {ENOBUFS, 10055},     {ENOMEM, 10055},       {ENOTCONN, 10057},     {ETIMEDOUT, 10060},
    {ECONNREFUSED, 10061}, {EHOSTUNREACH, 10065},
};

long WinsockError(int code) {
  for (const auto& e : kErrnoMap)
    if (e.code == code) return e.winsock;
  return 10022;  // WSAEINVAL: anything else the subset does not name
}

int Fail(long* error) {
  *error = WinsockError(errno);
  return kFailed;
}

}  // namespace

int OpenSocket(int type, int protocol, long* error) {
  int fd = ::socket(AF_INET, type | SOCK_CLOEXEC, protocol);
  return fd < 0 ? Fail(error) : fd;
}

int Connect(int fd, uint32_t address, uint16_t port, long* error) {
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = port;
  to.sin_addr.s_addr = address;
  return ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0 ? 0 : Fail(error);
}

int SocketType(int fd, long* error) {
  int type = 0;
  socklen_t size = sizeof type;
  if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &size) != 0) return Fail(error);
  return type;
}

int Send(int fd, const char* data, int length, int flags, long* error) {
  ssize_t n = ::send(fd, data, static_cast<size_t>(length), flags | MSG_NOSIGNAL);
  return n < 0 ? Fail(error) : static_cast<int>(n);
}

int Receive(int fd, char* buffer, int length, int flags, long* error) {
  ssize_t n = ::recv(fd, buffer, static_cast<size_t>(length), flags | MSG_TRUNC);
  if (n < 0) return Fail(error);
  if (n > length) {
    *error = 10040;  // WSAEMSGSIZE: the buffer holds the first part of a longer datagram
    return kFailed;
  }
  return static_cast<int>(n);
}

int Close(int fd, long* error) { return ::close(fd) == 0 ? 0 : Fail(error); }

int Wait(const int* fds, int* events, int count, int timeoutMs, long* error) {
  std::vector<pollfd> polls(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    polls[i].fd = fds[i];
    polls[i].events = static_cast<short>(((events[i] & 1) ? POLLIN : 0) | ((events[i] & 2) ? POLLOUT : 0) |
                                         ((events[i] & 4) ? POLLPRI : 0));
  }
  int n;
  do {
    n = ::poll(polls.data(), static_cast<nfds_t>(count), timeoutMs);
  } while (n < 0 && errno == EINTR && timeoutMs < 0);
  if (n < 0) return Fail(error);
  int ready = 0;
  for (int i = 0; i < count; ++i) {
    const short got = polls[i].revents;
    if (got & POLLNVAL) {
      *error = 10038;  // WSAENOTSOCK
      return kFailed;
    }
    // A pending error (a refused datagram, a hang-up) makes a socket readable: the next recv
    // reports it, as Winsock does.
    int out = 0;
    if ((events[i] & 1) && (got & (POLLIN | POLLERR | POLLHUP))) out |= 1;
    if ((events[i] & 2) && (got & POLLOUT)) out |= 2;
    if ((events[i] & 4) && (got & POLLPRI)) out |= 4;
    events[i] = out;
    if (out) ++ready;
  }
  return ready;
}

bool ParseDotted(const char* text, uint32_t* address) {
  in_addr a{};
  if (!text || ::inet_aton(text, &a) == 0) return false;
  *address = a.s_addr;
  return true;
}

int ResolveIpv4(const char* name, uint32_t* addresses, int capacity, long* error) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  addrinfo* found = nullptr;
  int rc = ::getaddrinfo(name, nullptr, &hints, &found);
  if (rc != 0) {
    *error = rc == EAI_AGAIN ? 11002 : rc == EAI_FAIL ? 11003 : 11001;  // WSATRY_AGAIN, WSANO_RECOVERY, WSAHOST_NOT_FOUND
    return 0;
  }
  int n = 0;
  for (addrinfo* p = found; p && n < capacity; p = p->ai_next) {
    if (p->ai_family != AF_INET) continue;
    uint32_t a = reinterpret_cast<const sockaddr_in*>(p->ai_addr)->sin_addr.s_addr;
    bool seen = false;
    for (int i = 0; i < n; ++i) seen = seen || addresses[i] == a;
    if (!seen) addresses[n++] = a;
  }
  ::freeaddrinfo(found);
  if (n == 0) *error = 11004;  // WSANO_DATA
  return n;
}

}  // namespace net_bsd
