// The built-in SNMPv1 client over the Winsock subset: what serves the SNMP slots when the system
// folder offers no SNMP manager libraries. One session is one UDP socket connected to the
// agent's port 161, owned by one caller on one thread.
#pragma once

#include <win/snmp.h>
#include <win/types.h>

#include <cstddef>

constexpr UINT kSnmpReceiveBufferSize = 4096;
constexpr UINT kSnmpFirstRequestId = 256;
// Datagrams with other request ids a request drops before it gives up.
constexpr UINT kSnmpMaxStaleReplies = 5;

struct SnmpAgentAddress {  // IPv4 socket address: family 2, port 161 (network order), address
  WORD family;
  WORD port;
  DWORD address;
  BYTE zero[8];
};

struct SnmpV1Session {
  DWORD socket;
  SnmpAgentAddress agent;
  char* community;  // the caller's text, not copied: it must outlive the session
  DWORD timeoutMs;
  DWORD retries;
  DWORD requestId;  // the last id used
  BYTE buffer[kSnmpReceiveBufferSize];  // the last datagram received
};
static_assert(sizeof(SnmpAgentAddress) == 16);
static_assert(offsetof(SnmpV1Session, agent) == 4 && offsetof(SnmpV1Session, community) == 20 &&
              offsetof(SnmpV1Session, timeoutMs) == 24 && offsetof(SnmpV1Session, retries) == 28 &&
              offsetof(SnmpV1Session, requestId) == 32 && offsetof(SnmpV1Session, buffer) == 36);
static_assert(sizeof(SnmpV1Session) == 4132);

// Opens a session: a dotted address or a host name, the community, the time-out of each wait
// and the number of retransmissions. Null on failure, with last error 1 (no memory), the
// start-up's error, 30 (Winsock is not 1.1) or the socket layer's error. Every path that fails
// after the Winsock start-up undoes it.
void* WINAPI SnmpV1Open(LPSTR agent, LPSTR community, INT timeoutMs, INT retries);
// Closes the socket, undoes the start-up and frees the session; 1 (also for null).
BOOL WINAPI SnmpV1Close(void* session);
// One request of the caller's PDU type for the binding list; the reply's first value goes into
// the first binding. 1 on a reply; 0 with last error 0x1006 (no reply after 1 + retries
// transmissions), -1 (sending or receiving failed), 11 (malformed reply) or 3 (five replies to
// other requests). A reply with another community is used and leaves last error 5.
BOOL WINAPI SnmpV1Request(void* session, BYTE pduType, SnmpVarBindList* bindings, LONG* errorStatus,
                          LONG* errorIndex);
