// Writes the seed corpus of fuzz_snmp_reply with the SNMP tests' own encoder: replies to request
// 257 carrying each value type, a long string, an error status, stale ids and malformed forms.
#include "snmp_test_support.h"

#include <cstdio>
#include <string>

using namespace snmptest;

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string dir = argv[1];
  const struct {
    const char* name;
    Bytes datagram;
  } seeds[] = {
      {"string", Response("public", 257, Str("TX-63"))},
      {"long_string", Response("public", 257, Str(std::string(200, 's')))},
      {"integer", Response("public", 257, Int(0x02, -129))},
      {"counter_five_octets", Response("public", 257, Hex("41 05 00 FF FF FF FF"))},
      {"timeticks", Response("public", 257, Int(0x43, 123456))},
      {"oid", Response("public", 257, Oid("1.3.6.1.4.1.32473.1.1.1.1.1.10.1.1"))},
      {"ip_address", Response("public", 257, Tlv(0x40, Hex("C0 00 02 07")))},
      {"null_no_such_name", Response("public", 257, Hex("05 00"), 2, 1)},
      {"other_community", Response("private", 257, Str("x"))},
      {"stale_id", Response("public", 256, Str("x"))},
      {"zero_length_integer", Response("public", 257, Hex("02 00"))},
      {"five_length_octets", Response("public", 257, Hex("04 85 00 00 00 00 01 41"))},
  };
  for (const auto& s : seeds) {
    const std::string path = dir + "/" + s.name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 1;
    std::fwrite(s.datagram.data(), 1, s.datagram.size(), f);
    std::fclose(f);
  }
  return 0;
}
