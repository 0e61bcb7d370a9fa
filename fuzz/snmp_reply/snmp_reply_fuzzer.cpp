// Fuzz target over the SNMPv1 reply decoder: each input is one datagram as the client receives
// it (at most its 4096-byte buffer), decoded as the reply to request 257 of community "public".
// Whatever a matching reply yields is freed again, so a leak is a finding too.
#include "snmp_util.h"
#include "snmp_v1_client.h"
#include "snmp_v1_message.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kSnmpReceiveBufferSize) size = kSnmpReceiveBufferSize;
  // A copy of exactly the received length, so that any read past it is caught.
  std::vector<BYTE> datagram(data, data + size);
  SnmpReply reply;
  SnmpValue value{};
  if (SnmpV1_DecodeReply(datagram.data(), static_cast<UINT>(datagram.size()), "public", 257, &reply, &value) ==
      SnmpReplyStatus::kMatched) {
    if (value.asnType == kAsnObjectIdentifier && value.asnValue.object.idLength) {
      volatile UINT last = value.asnValue.object.ids[value.asnValue.object.idLength - 1];
      (void)last;
    }
    Snmp_ValueFree(&value);
  }
  return 0;
}
