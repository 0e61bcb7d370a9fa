// The built-in SNMPv1 client: session open and close around the Winsock start-up, and the
// request's loop of transmissions and bounded waits around the message encoder and decoder.
#include "snmp_v1_client.h"

#include "snmp_util.h"
#include "snmp_v1_message.h"

#include <win/error.h>
#include <win/memory.h>
#include <win/winsock.h>

#include <cstring>

namespace {

// Sends SNMPv1 requests over a connected UDP socket and waits for the matching reply. Opening a
// session starts Winsock, resolves the agent and connects the socket; each request then encodes
// one message, sends it, and repeats it when a wait runs out. The session block carries the
// socket, the limits, the last request id and the receive buffer from call to call, so requests on
// one session must not overlap. Closing releases all of it, and a session pointer must not be used
// afterwards.
constexpr WORD kWinsockVersion = MAKEWORD(1, 1);
constexpr DWORD kErrorNoSession = 1;          // the session block could not be allocated
constexpr DWORD kErrorWinsockVersion = 30;   // the Winsock offered is not 1.1
constexpr DWORD kErrorMalformed = 11;        // an unexpected tag or a length past the datagram
constexpr DWORD kErrorCommunity = 5;         // the reply carries another community
constexpr DWORD kErrorStaleReplies = 3;      // only replies to other requests came
constexpr DWORD kErrorTransport = 0xFFFFFFFFu;  // sending or receiving failed
constexpr WORD kAgentPort = 161;

// Frees a session that failed to open: the socket when it exists, the Winsock start-up, the block.
void* AbandonOpen(SnmpV1Session* s, bool started, DWORD error) {
  if (s->socket != INVALID_SOCKET) closesocket(s->socket);
  if (started) WSACleanup();
  LocalFree(s);
  // Set last, because the clean-up calls above may change the last error.
  SetLastError(error);
  return nullptr;
}

bool ResolveAgent(const char* agent, DWORD* address) {
  // A dotted address needs no name lookup, and inet_addr already returns it in network byte order.
  const ULONG dotted = inet_addr(agent);
  if (dotted != INADDR_NONE) {
    *address = dotted;
    return true;
  }
  const hostent* host = gethostbyname(agent);
  if (!host || host->h_addrtype != AF_INET || host->h_length != 4 || !host->h_addr_list[0]) return false;
  std::memcpy(address, host->h_addr_list[0], 4);
  return true;
}

// Waits for a datagram for at most the session's time-out: 1 one is there, 0 none came, -1 the
// wait failed.
int WaitForDatagram(const SnmpV1Session* s) {
  win::fd_set readable;
  win::FdZero(&readable);
  win::FdSet(s->socket, &readable);
  // Split into seconds and microseconds: 1500 ms becomes 1 s and 500000 us.
  const win::timeval wait{static_cast<LONG>(s->timeoutMs / 1000), static_cast<LONG>((s->timeoutMs % 1000) * 1000)};
  // Winsock ignores the first argument of select.
  const int n = win::select(0, &readable, nullptr, nullptr, &wait);
  return n < 0 ? -1 : n > 0 ? 1 : 0;
}

BOOL Fail(DWORD error) {
  SetLastError(error);
  return FALSE;
}

}  // namespace

void* WINAPI SnmpV1Open(LPSTR agent, LPSTR community, INT timeoutMs, INT retries) {
  auto* s = static_cast<SnmpV1Session*>(LocalAlloc(LPTR, sizeof(SnmpV1Session)));
  if (!s) {
    SetLastError(kErrorNoSession);
    return nullptr;
  }
  // The zero-filled block would hold socket 0, which `AbandonOpen` would take for an open one and
  // close.
  s->socket = INVALID_SOCKET;
  WSADATA data;
  // A failed start-up must not be balanced by WSACleanup, hence `started` is false here alone.
  if (const int rc = WSAStartup(kWinsockVersion, &data); rc != 0) return AbandonOpen(s, false, static_cast<DWORD>(rc));
  if (data.wVersion != kWinsockVersion) return AbandonOpen(s, true, kErrorWinsockVersion);
  s->socket = socket(AF_INET, SOCK_DGRAM, 0);
  if (s->socket == INVALID_SOCKET) return AbandonOpen(s, true, static_cast<DWORD>(WSAGetLastError()));
  DWORD address = 0;
  if (!agent || !ResolveAgent(agent, &address)) {
    const DWORD error = agent ? static_cast<DWORD>(WSAGetLastError()) : ERROR_INVALID_PARAMETER;
    // A host entry refused for its family or length may leave no socket error; the fallback keeps
    // a failed open from reporting 0.
    return AbandonOpen(s, true, error ? error : static_cast<DWORD>(WSAHOST_NOT_FOUND));
  }
  s->agent.family = AF_INET;
  s->agent.port = htons(kAgentPort);
  s->agent.address = address;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = s->agent.port;
  to.sin_addr.s_addr = address;
  // On a UDP socket this sends nothing. It fixes the peer, so send and recv need no address and
  // datagrams from other senders are not delivered.
  if (connect(s->socket, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0)
    return AbandonOpen(s, true, static_cast<DWORD>(WSAGetLastError()));
  s->community = community;
  // Zero or a negative value makes each wait a mere poll.
  s->timeoutMs = timeoutMs > 0 ? static_cast<DWORD>(timeoutMs) : 0;
  s->retries = retries > 0 ? static_cast<DWORD>(retries) : 0;
  s->requestId = kSnmpFirstRequestId;
  return s;
}

BOOL WINAPI SnmpV1Close(void* session) {
  auto* s = static_cast<SnmpV1Session*>(session);
  if (!s) return TRUE;
  if (s->socket != INVALID_SOCKET) closesocket(s->socket);
  // Winsock counts start-ups, so this ends only the one made by this session's open.
  WSACleanup();
  LocalFree(s);
  return TRUE;
}

BOOL WINAPI SnmpV1Request(void* session, BYTE pduType, SnmpVarBindList* bindings, LONG* errorStatus,
                          LONG* errorIndex) {
  auto* s = static_cast<SnmpV1Session*>(session);
  if (!s || !bindings || (bindings->len && !bindings->list)) return Fail(ERROR_INVALID_PARAMETER);
  // A fresh id per request tells late replies to earlier requests apart; the first request uses
  // 257.
  ++s->requestId;
  BerElement message;
  if (!SnmpV1_EncodeRequest(&message, s->community, pduType, s->requestId, *bindings))
    return Fail(ERROR_INVALID_PARAMETER);
  // Frees the encoded message on every return below. It has to live through the loop, since each
  // retransmission sends the same bytes with the same id, and a late answer to an earlier
  // transmission still matches.
  struct Holder {
    BerElement* e;
    ~Holder() { Ber_Free(e); }
  } hold{&message};

  // With 2 retries the message goes out at most 3 times.
  const DWORD transmissions = 1 + s->retries;
  DWORD sent = 0;
  UINT stale = 0;
  bool needSend = true;
  while (true) {
    if (needSend) {
      if (send(s->socket, reinterpret_cast<const char*>(message.data), static_cast<int>(message.size), 0) !=
          static_cast<int>(message.size))
        return Fail(kErrorTransport);
      ++sent;
      needSend = false;
    }
    const int ready = WaitForDatagram(s);
    if (ready < 0) return Fail(kErrorTransport);
    if (ready == 0) {
      if (sent >= transmissions) return Fail(kSnmpErrorNoReply);
      needSend = true;
      continue;
    }
    const int got = recv(s->socket, reinterpret_cast<char*>(s->buffer), sizeof s->buffer, 0);
    if (got < 0) return Fail(kErrorTransport);
    SnmpReply reply;
    SnmpValue value{};
    switch (SnmpV1_DecodeReply(s->buffer, static_cast<UINT>(got), s->community, s->requestId, &reply, &value)) {
      case SnmpReplyStatus::kMalformed:
        return Fail(kErrorMalformed);
      case SnmpReplyStatus::kOtherId:
        // Stale replies are counted over the whole request, and the fifth ends it. Dropping one
        // starts a new full wait without sending again.
        if (++stale >= kSnmpMaxStaleReplies) return Fail(kErrorStaleReplies);
        continue;
      case SnmpReplyStatus::kMatched:
        break;
    }
    if (errorStatus) *errorStatus = reply.errorStatus;
    if (errorIndex) *errorIndex = reply.errorIndex;
    if (bindings->len) {
      // The old value is released before it is overwritten. The binding then owns the blocks the
      // decoder allocated, and the caller frees them with it; further bindings keep their values.
      Snmp_ValueFree(&bindings->list[0].value);
      bindings->list[0].value = value;
    } else {
      // Without a binding to take the value, its blocks would leak.
      Snmp_ValueFree(&value);
    }
    // An SNMP error status still counts as a reply: the call returns TRUE and the caller must look
    // at `errorStatus`.
    SetLastError(reply.communityDiffers ? kErrorCommunity : ERROR_SUCCESS);
    return TRUE;
  }
}
