// SNMPv1 messages of the built-in client: the request encoder and the reply decoder, apart from
// the socket so that both are tested byte for byte and the decoder is fuzzed on raw datagrams.
//
//   message   30 { 02 version 0, 04 community, PDU { 02 request id, 02 error status,
//                  02 error index, 30 { 30 { 06 name, value } ... } } }
#pragma once

#include "ber.h"

#include <win/snmp.h>
#include <win/types.h>

// Encodes a request: the caller's PDU type, the request id, error status and index 0, and each
// binding as its name and, when its value type is NULL, a NULL value (any other value type: the
// name alone). False when a name cannot be encoded or memory runs out (nothing is left
// allocated then).
bool SnmpV1_EncodeRequest(BerElement* message, const char* community, BYTE pduType, UINT requestId,
                          const SnmpVarBindList& bindings);

enum class SnmpReplyStatus {
  kMatched,    // the reply to this request: status, index and the first binding's value are set
  kOtherId,    // a well-formed reply to another request id: to be dropped
  kMalformed,  // an unexpected tag, a length past the datagram, an empty number, an arc overflow
};

struct SnmpReply {
  bool communityDiffers;  // the community is not the session's (different length or bytes)
  LONG errorStatus;
  LONG errorIndex;
};

// Decodes a datagram. For a matching reply the value of the first binding is written into
// `*value` (strings and identifiers in new blocks of LocalAlloc); `value` is untouched otherwise.
SnmpReplyStatus SnmpV1_DecodeReply(const BYTE* datagram, UINT size, const char* community, UINT requestId,
                                   SnmpReply* reply, SnmpValue* value);
