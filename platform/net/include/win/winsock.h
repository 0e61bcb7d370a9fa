// The Winsock subset of the system: start-up and clean-up with a reference count, IPv4 UDP
// sockets, connect/send/recv, select over Winsock's fd_set, dotted addresses and host names.
//
// A SOCKET is the layer's descriptor as a 32-bit value; INVALID_SOCKET is all bits set. Every call
// but WSAStartup fails with WSANOTINITIALISED while no start-up is live, as on Windows. Errors are
// Winsock numbers (WSAGetLastError, which reads the thread's last-error slot).
//
// The SNMP agent port: a UDP socket connected to port 161 of a loopback address (127.0.0.0/8) is
// connected to the port of the setting LOOPBACK_SNMP_PORT instead, when it is set; nothing else is
// ever redirected. Tests and the main job run a private agent on a free port this way, as their
// own user.
#pragma once

#include <win/types.h>

using SOCKET = UINT_PTR;
#define INVALID_SOCKET (static_cast<SOCKET>(~0u))
#define SOCKET_ERROR (-1)

#define AF_INET 2
#define SOCK_STREAM 1
#define SOCK_DGRAM 2
#define IPPROTO_UDP 17
#define INADDR_ANY 0x00000000u
#define INADDR_NONE 0xFFFFFFFFu


#define WSADESCRIPTION_LEN 256
#define WSASYS_STATUS_LEN 128

#define WSAEINTR 10004L
#define WSAEBADF 10009L
#define WSAEACCES 10013L
#define WSAEFAULT 10014L
#define WSAEINVAL 10022L
#define WSAEMFILE 10024L
#define WSAEWOULDBLOCK 10035L
#define WSAENOTSOCK 10038L
#define WSAEMSGSIZE 10040L
#define WSAEPROTONOSUPPORT 10043L
#define WSAEAFNOSUPPORT 10047L
#define WSAEADDRINUSE 10048L
#define WSAEADDRNOTAVAIL 10049L
#define WSAENETDOWN 10050L
#define WSAENETUNREACH 10051L
#define WSAENOBUFS 10055L
#define WSAENOTCONN 10057L
#define WSAETIMEDOUT 10060L
#define WSAECONNREFUSED 10061L
#define WSAEHOSTUNREACH 10065L
#define WSASYSNOTREADY 10091L
#define WSAVERNOTSUPPORTED 10092L
#define WSANOTINITIALISED 10093L
#define WSAHOST_NOT_FOUND 11001L
#define WSATRY_AGAIN 11002L
#define WSANO_RECOVERY 11003L
#define WSANO_DATA 11004L

struct WSADATA {
  WORD wVersion;
  WORD wHighVersion;
  char szDescription[WSADESCRIPTION_LEN + 1];
  char szSystemStatus[WSASYS_STATUS_LEN + 1];
  USHORT iMaxSockets;
  USHORT iMaxUdpDg;
  char* lpVendorInfo;
};
using LPWSADATA = WSADATA*;
static_assert(sizeof(WSADATA) == 400);

struct in_addr {
  ULONG s_addr;  // network order
};
struct sockaddr {
  USHORT sa_family;
  char sa_data[14];
};
struct sockaddr_in {
  SHORT sin_family;
  USHORT sin_port;  // network order
  in_addr sin_addr;
  char sin_zero[8];
};
static_assert(sizeof(sockaddr_in) == 16 && sizeof(sockaddr) == 16);

struct hostent {
  char* h_name;
  char** h_aliases;
  SHORT h_addrtype;
  SHORT h_length;
  char** h_addr_list;
};
static_assert(sizeof(hostent) == 16);

// The names that the C library also defines are bound to symbols of their own, so that no other
// library of the process (a second SNMP stack among them) is handed these by the dynamic linker.
#define VLDR_WINSOCK_SYMBOL(name) __asm__("vldr_winsock_" #name)

extern "C" {
PLATAPI int WINAPI WSAStartup(WORD versionRequested, LPWSADATA data);
PLATAPI int WINAPI WSACleanup();
PLATAPI int WINAPI WSAGetLastError();
PLATAPI SOCKET WINAPI socket(int af, int type, int protocol) VLDR_WINSOCK_SYMBOL(socket);
PLATAPI int WINAPI connect(SOCKET s, const sockaddr* name, int length) VLDR_WINSOCK_SYMBOL(connect);
PLATAPI int WINAPI send(SOCKET s, const char* buffer, int length, int flags) VLDR_WINSOCK_SYMBOL(send);
PLATAPI int WINAPI recv(SOCKET s, char* buffer, int length, int flags) VLDR_WINSOCK_SYMBOL(recv);
PLATAPI int WINAPI closesocket(SOCKET s) VLDR_WINSOCK_SYMBOL(closesocket);
// A dotted IPv4 address in network order; INADDR_NONE for anything else.
PLATAPI ULONG WINAPI inet_addr(const char* text) VLDR_WINSOCK_SYMBOL(inet_addr);
// IPv4 addresses of a host name; the record belongs to the calling thread until its next call.
PLATAPI hostent* WINAPI gethostbyname(const char* name) VLDR_WINSOCK_SYMBOL(gethostbyname);
PLATAPI USHORT WINAPI htons(USHORT v) VLDR_WINSOCK_SYMBOL(htons);
PLATAPI USHORT WINAPI ntohs(USHORT v) VLDR_WINSOCK_SYMBOL(ntohs);
PLATAPI ULONG WINAPI htonl(ULONG v) VLDR_WINSOCK_SYMBOL(htonl);
PLATAPI ULONG WINAPI ntohl(ULONG v) VLDR_WINSOCK_SYMBOL(ntohl);
}

// fd_set, timeval and select: the C library's own headers, which every standard header brings in,
// already claim these global names, so the Winsock forms live in namespace win.
namespace win {
constexpr UINT kFdSetSize = 64;
struct fd_set {
  UINT fd_count;
  SOCKET fd_array[kFdSetSize];
};
struct timeval {
  LONG tv_sec;
  LONG tv_usec;
};
inline void FdZero(fd_set* set) { set->fd_count = 0; }
inline void FdSet(SOCKET s, fd_set* set) {
  if (set->fd_count < kFdSetSize) set->fd_array[set->fd_count++] = s;
}
// Waits for the sockets of the sets; a null time-out waits without bound. Returns how many are
// ready (the sets keep only those), 0 on time-out, SOCKET_ERROR on failure.
PLATAPI int WINAPI select(int ignored, fd_set* readable, fd_set* writable, fd_set* failed,
                          const timeval* timeout) VLDR_WINSOCK_SYMBOL(select);
}  // namespace win
