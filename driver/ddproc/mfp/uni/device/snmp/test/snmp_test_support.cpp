// Helpers of the SNMP tests.
#include "snmp_test_support.h"

#include "oid_text.h"
#include "snmp_util.h"

#include <cstdio>

namespace snmptest {

// Converts between hex text and bytes, and builds and reads SNMP messages for the tests. Elements
// are built from the inside out, because a BER header carries the length of its content: the small
// builders yield byte strings, which are joined and wrapped again until a whole message stands.
// Reading goes the other way, with a cursor that moves past one element after another. Hex skips
// characters that are not hex digits, even between the two digits of a byte, and drops a last
// digit without a partner.
Bytes Hex(const std::string& text) {
  Bytes out;
  int nibble = -1;
  for (char ch : text) {
    int v = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : -1;
    if (v < 0) continue;
    if (nibble < 0) nibble = v;
    else out.push_back(static_cast<uint8_t>(nibble << 4 | v)), nibble = -1;
  }
  return out;
}

std::string ToHex(const Bytes& b) {
  std::string s;
  char two[4];
  for (size_t i = 0; i < b.size(); ++i) {
    std::snprintf(two, sizeof two, "%02X", b[i]);
    if (i) s += ' ';
    s += two;
  }
  return s;
}

Bytes Take(BerElement e) {
  Bytes b(e.data, e.data + e.size);
  Ber_Free(&e);
  return b;
}

Bytes Tlv(uint8_t tag, const Bytes& content) {
  Bytes out{tag};
  // Room for the longest length form of a 32-bit size: one lead byte and four length bytes.
  BYTE length[5];
  UINT n = Ber_WriteLength(length, static_cast<UINT>(content.size()));
  out.insert(out.end(), length, length + n);
  out.insert(out.end(), content.begin(), content.end());
  return out;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes Int(uint8_t tag, int32_t v) { return Take(Ber_Integer(tag, v)); }
Bytes Str(const std::string& s) { return Tlv(kAsnOctetString, Bytes(s.begin(), s.end())); }

Bytes Oid(const std::string& dotted) {
  SnmpOid oid{};
  // The parser wants a writable buffer, so it gets a copy. Text it refuses yields no bytes at all,
  // and a binding built with it then holds the value alone.
  std::string text = dotted;
  if (!SnmpStrToOid(text.data(), &oid)) return {};
  Bytes b = Take(Ber_Oid(oid));
  Snmp_OidFree(&oid);
  return b;
}

Bytes Response(const std::string& community, uint32_t id, const Bytes& value, uint32_t status, uint32_t index,
               const std::string& name) {
  Bytes binding = Tlv(0x30, Cat({Oid(name), value}));
  Bytes pdu = Tlv(0xA2, Cat({Int(0x02, static_cast<int32_t>(id)), Int(0x02, static_cast<int32_t>(status)),
                             Int(0x02, static_cast<int32_t>(index)), Tlv(0x30, binding)}));
  return Tlv(0x30, Cat({Int(0x02, 0), Str(community), pdu}));
}

uint32_t RequestId(const Bytes& request) {
  BerCursor c{request.data(), static_cast<UINT>(request.size())};
  BerCursor message, version, community, pdu, id;
  UINT value = 0;
  if (!Ber_Expect(&c, 0x30, &message) || !Ber_Expect(&message, 0x02, &version) ||
      !Ber_Expect(&message, 0x04, &community))
    return 0;
  BYTE tag = 0;
  UINT length = 0;
  // The PDU's tag is read but not compared, so the id is found in a get as well as in a getnext
  // request.
  if (!Ber_ReadHeader(&message, &tag, &length)) return 0;
  pdu = BerCursor{message.at, length};
  if (!Ber_Expect(&pdu, 0x02, &id) || !Ber_ReadNumber(id, &value)) return 0;
  return value;
}

}  // namespace snmptest
