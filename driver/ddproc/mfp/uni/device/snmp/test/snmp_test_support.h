// Helpers of the SNMP tests: hex text to bytes, and reply datagrams built with the client's own
// BER encoder, so that a scripted peer can send what no agent would.
#pragma once

#include "ber.h"

#include <win/snmp.h>

#include <cstdint>
#include <string>
#include <vector>

namespace snmptest {

using Bytes = std::vector<uint8_t>;

// "30 27 02 01" → bytes (spaces ignored).
Bytes Hex(const std::string& text);
std::string ToHex(const Bytes& b);
// An element's encoding as bytes (empty for an empty element); the element is freed.
Bytes Take(BerElement e);
// TLV of any tag around raw content.
Bytes Tlv(uint8_t tag, const Bytes& content);
Bytes Cat(std::initializer_list<Bytes> parts);
Bytes Int(uint8_t tag, int32_t v);
Bytes Str(const std::string& s);
Bytes Oid(const std::string& dotted);

// A GetResponse: 30 { version 0, community, A2 { id, status, index, 30 { 30 { name, value } } } }.
Bytes Response(const std::string& community, uint32_t id, const Bytes& value, uint32_t status = 0,
               uint32_t index = 0, const std::string& name = "1.3.6.1.2.1.1.2.0");
// The request id of a request datagram the client sent (0 if it does not parse).
uint32_t RequestId(const Bytes& request);

}  // namespace snmptest
