// BER of the SNMPv1 client: one encoding table (lengths, INTEGERs, identifiers, a whole request),
// the readers of numbers and identifiers, the text parser, and OpenSSL's DER parser reading the
// requests built here.
#include "ber.h"
#include "oid_text.h"
#include "snmp_test_support.h"
#include "snmp_util.h"
#include "snmp_v1_message.h"

#include <win/memory.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using namespace snmptest;

// The result borrows the vector's storage, so it must not outlive the vector or be handed to
// Snmp_OidFree. Taking a non-const reference also keeps temporaries out.
SnmpOid Arcs(std::vector<UINT>& arcs) { return SnmpOid{static_cast<UINT>(arcs.size()), arcs.data()}; }

// The 41-byte GetRequest for sysObjectID.0 with community "public" and request id 257.
Bytes GetRequest(const std::string& community, UINT id, const std::string& name = "1.3.6.1.2.1.1.2.0") {
  SnmpVarBind binding{};
  // SnmpStrToOid takes a mutable char pointer, hence the private copy of the name.
  std::string text = name;
  EXPECT_TRUE(SnmpStrToOid(text.data(), &binding.name));
  binding.value.asnType = kAsnNull;
  SnmpVarBindList list{&binding, 1};
  BerElement message;
  EXPECT_TRUE(SnmpV1_EncodeRequest(&message, community.c_str(), kSnmpPduGetRequest, id, list));
  // The parsed name is released only after the encoder has read it through the list. The value is
  // NULL and owns nothing, so freeing the name is enough.
  Snmp_OidFree(&binding.name);
  return Take(message);
}

TEST(BerEncoding, Table) {
  // Counted before the table is built, because the rows themselves run the encoders. The vectors
  // and Bytes are still alive at the final comparison, so a difference there means that an
  // encoder, Take or GetRequest left a block behind.
  const size_t before = win::LiveBlockCount();
  std::vector<UINT> sysObjectId{1, 3, 6, 1, 2, 1, 1, 2, 0}, rsa{1, 2, 840, 113549}, firstThree{3, 1, 1},
      secondForty{1, 40, 1}, oneArc{1}, big{1, 3, 0xFFFFFFFFu};
  // The first two arcs share one octet, 1 * 40 + 3 = 43 = 0x2B, and each further arc of 1 takes
  // one octet. That makes 1 + 127 = 128 content octets here, written as length 82 00 80, and 129
  // in the next vector, which must be refused.
  std::vector<UINT> long128(2 + 127, 1);  // 1 + 127 content octets: fits exactly
  std::vector<UINT> long129(2 + 128, 1);  // 1 + 128: one octet too many
  long128[0] = long129[0] = 1;
  long128[1] = long129[1] = 3;
  // Lengths up to 127 take one octet and 128 goes straight to the form 82 00 80, without using 81.
  // INTEGERs are the shortest two's complement: 128 needs a leading 00 to stay positive, while
  // -128 fits in 80. Arcs are split into groups of seven bits: 840 = 6 * 128 + 72 gives 86 48. An
  // empty expectation means that the encoder must refuse the input and return an empty element.
  struct Case {
    const char* what;
    Bytes got;
    std::string expected;  // hex of the whole encoding, or the first bytes for long ones
  } cases[] = {
      {"length 127", Take(Ber_Octets(kAsnOctetString, Bytes(127, 'a').data(), 127)), "04 7F 61"},
      {"length 128", Take(Ber_Octets(kAsnOctetString, Bytes(128, 'a').data(), 128)), "04 82 00 80 61"},
      {"length 200", Take(Ber_Octets(kAsnOctetString, Bytes(200, 'a').data(), 200)), "04 82 00 C8 61"},
      {"length 65535", Take(Ber_Octets(kAsnOctetString, Bytes(65535, 'a').data(), 65535)), "04 82 FF FF 61"},
      {"length 65536", Take(Ber_Octets(kAsnOctetString, Bytes(65536, 'a').data(), 65536)), "04 83 01 00 00 61"},
      {"INTEGER 0", Int(2, 0), "02 01 00"},
      {"INTEGER 127", Int(2, 127), "02 01 7F"},
      {"INTEGER 128", Int(2, 128), "02 02 00 80"},
      {"INTEGER 256", Int(2, 256), "02 02 01 00"},
      {"INTEGER 257", Int(2, 257), "02 02 01 01"},
      {"INTEGER -1", Int(2, -1), "02 01 FF"},
      {"INTEGER -128", Int(2, -128), "02 01 80"},
      {"INTEGER -129", Int(2, -129), "02 02 FF 7F"},
      {"INTEGER max", Int(2, 0x7FFFFFFF), "02 04 7F FF FF FF"},
      {"NULL", Take(Ber_Null()), "05 00"},
      {"OID sysObjectID.0", Take(Ber_Oid(Arcs(sysObjectId))), "06 08 2B 06 01 02 01 01 02 00"},
      {"OID 1.2.840.113549", Take(Ber_Oid(Arcs(rsa))), "06 06 2A 86 48 86 F7 0D"},
      {"OID arc 2^32-1", Take(Ber_Oid(Arcs(big))), "06 06 2B 8F FF FF FF 7F"},
      {"OID of 128 octets", Take(Ber_Oid(Arcs(long128))), "06 82 00 80 2B 01"},
      {"OID over 128 octets", Take(Ber_Oid(Arcs(long129))), ""},
      {"OID first arc 3", Take(Ber_Oid(Arcs(firstThree))), ""},
      {"OID second arc 40", Take(Ber_Oid(Arcs(secondForty))), ""},
      {"OID of one arc", Take(Ber_Oid(Arcs(oneArc))), ""},
      {"GetRequest sysObjectID.0", GetRequest("public", 257),
       "30 27 02 01 00 04 06 70 75 62 6C 69 63 A0 1A 02 02 01 01 02 01 00 02 01 00 30 0E 30 0C 06 08 2B 06 01 02 "
       "01 01 02 00 05 00"},
  };
  for (const Case& c : cases) {
    const Bytes expected = Hex(c.expected);
    // Only the expected prefix is compared, so the long strings need just their header and first
    // content byte. A result shorter than the expectation still fails, because the two hex texts
    // then differ.
    const Bytes head(c.got.begin(), c.got.begin() + std::min(c.got.size(), expected.size()));
    EXPECT_EQ(ToHex(expected), ToHex(head)) << c.what;
    // An empty expectation cuts the head to nothing and would match any output, so refusal needs
    // this check of its own.
    if (c.expected.empty()) {
      EXPECT_TRUE(c.got.empty()) << c.what;
    }
  }
  // The prefix comparison would not notice extra bytes at the end, so the request's full size is
  // checked too: 2 header octets + 0x27 = 39 of content. The GetRequest row has to stay last for
  // this index to find it.
  EXPECT_EQ(41u, cases[std::size(cases) - 1].got.size());
  EXPECT_EQ(before, win::LiveBlockCount());
}

// The first append leaves 127 content bytes, the largest short length. The second makes 254, so
// the header grows from two octets to four and the content already written has to move back by
// two. Finding 04 7D right behind the new header shows that it did.
TEST(BerEncoding, AppendingRewritesTheHeaderAsContentGrows) {
  BerElement parent = Ber_Constructed(kAsnSequence);
  Bytes child = Hex("04 7D") ;
  child.resize(127, 'x');  // 04 7D + 125 bytes = 127 bytes
  // Only the 125 filler bytes are passed. The encoder writes its own 04 7D in front, which makes
  // the element 127 bytes long.
  BerElement c = Ber_Octets(kAsnOctetString, child.data() + 2, 125);
  ASSERT_TRUE(Ber_Append(&parent, c));
  EXPECT_EQ("30 7F", ToHex(Bytes(parent.data, parent.data + 2)));
  // The same child goes in a second time and is freed separately at the end, so appending must
  // leave it intact and in the caller's hands.
  ASSERT_TRUE(Ber_Append(&parent, c));  // 254 bytes of content: long form
  EXPECT_EQ("30 82 00 FE 04 7D", ToHex(Bytes(parent.data, parent.data + 6)));
  EXPECT_EQ(4u + 254u, parent.size);
  Ber_Free(&c);
  Ber_Free(&parent);
}

// The readers get content octets only, with tag and length already removed. Numbers are
// sign-extended from the first octet, so 80 reads as 0xFFFFFF80 and 00 80 as 128. With five octets
// the low 32 bits remain: 12 34 56 78 9A loses the 12.
TEST(BerDecoding, NumbersAndIdentifiers) {
  struct NumberCase {
    const char* content;
    bool ok;
    UINT value;
  } numbers[] = {
      {"", false, 0},           {"00", true, 0},          {"7F", true, 127},
      {"FF", true, 0xFFFFFFFF}, {"80", true, 0xFFFFFF80}, {"00 80", true, 128},
      {"FF 7F", true, 0xFFFFFF7F}, {"01 02 03 04", true, 0x01020304},
      {"00 FF FF FF FF", true, 0xFFFFFFFF},  // a Counter of 2^32-1 in five octets
      {"12 34 56 78 9A", true, 0x3456789A},
  };
  for (const NumberCase& c : numbers) {
    Bytes b = Hex(c.content);
    UINT v = 0;
    EXPECT_EQ(c.ok, Ber_ReadNumber(BerCursor{b.data(), static_cast<UINT>(b.size())}, &v)) << c.content;
    if (c.ok) {
      EXPECT_EQ(c.value, v) << c.content;
    }
  }
  // The first octet yields two arcs, so eight octets give nine arcs. In 2B 90 80 80 80 00 the
  // second group carries 0x10 shifted left by 28, which is 2^32 and no longer fits a UINT. In 2B
  // 86 the last octet still announces a continuation.
  struct OidCase {
    const char* content;
    bool ok;
    UINT count;
  } oids[] = {
      {"2B 06 01 02 01 01 02 00", true, 9}, {"", false, 0}, {"2B 8F FF FF FF 7F", true, 3},
      {"2B 90 80 80 80 00", false, 0},      // 2^32: overflow
      {"2B 86", false, 0},                  // cut-off arc
  };
  for (const OidCase& c : oids) {
    Bytes b = Hex(c.content);
    UINT arcs[kBerMaxOidArcs], n = 0;
    EXPECT_EQ(c.ok, Ber_ReadOid(BerCursor{b.data(), static_cast<UINT>(b.size())}, arcs, &n)) << c.content;
    if (c.ok) {
      EXPECT_EQ(c.count, n) << c.content;
    }
  }
  // Because 0x2B counts for two arcs, 31 octets give exactly 32 arcs and 32 octets give 33. The
  // reader must accept the first and refuse the second.
  Bytes arcs32(31, 0x01), arcs33(32, 0x01);
  arcs32[0] = arcs33[0] = 0x2B;
  UINT arcs[kBerMaxOidArcs], n = 0;
  EXPECT_TRUE(Ber_ReadOid(BerCursor{arcs32.data(), 31}, arcs, &n));
  EXPECT_EQ(32u, n);
  EXPECT_FALSE(Ber_ReadOid(BerCursor{arcs33.data(), 32}, arcs, &n));
}

// A header is accepted only if its declared length fits the bytes left behind it. The form 81 02
// is read although the encoder does not write it. With FF FF FF FF, adding the length to the
// position in 32 bits would wrap (6 + 0xFFFFFFFF = 5) and look valid.
TEST(BerDecoding, HeadersStayInsideTheBytes) {
  struct Case {
    const char* bytes;
    bool ok;
    UINT length;
  } cases[] = {
      {"04 02 61 62", true, 2},        {"04 03 61 62", false, 0},   {"04", false, 0},
      {"04 81 02 61 62", true, 2},     {"04 82 00 02 61 62", true, 2},
      {"04 80 61 62 00 00", false, 0},  // indefinite form
      {"04 85 00 00 00 00 02 61 62", false, 0},  // five length octets
      {"04 84 FF FF FF FF 61", false, 0},      // a length far past the bytes
  };
  for (const Case& c : cases) {
    Bytes b = Hex(c.bytes);
    BerCursor cur{b.data(), static_cast<UINT>(b.size())};
    BYTE tag = 0;
    UINT length = 0;
    EXPECT_EQ(c.ok, Ber_ReadHeader(&cur, &tag, &length)) << c.bytes;
    if (c.ok) {
      EXPECT_EQ(c.length, length) << c.bytes;
    }
  }
}

// One leading dot is optional, but empty arcs, a second leading dot, trailing characters and a
// single arc are refused. The first arc may be at most 2. These rows allow 2.39 and refuse 1.40,
// matching the encoder's refusal of a second arc of 40.
TEST(OidText, Table) {
  struct Case {
    const char* text;
    bool ok;
    std::vector<UINT> arcs;
  } cases[] = {
      {".1.3.6.1.2.1.1.2.0", true, {1, 3, 6, 1, 2, 1, 1, 2, 0}},
      {"1.3.6.1.2.1.1.2.0", true, {1, 3, 6, 1, 2, 1, 1, 2, 0}},
      {"1.3.6.1.4294967295", true, {1, 3, 6, 1, 4294967295u}},
      {"1.3.6.1.4294967296", false, {}},  // 2^32
      {"1.3.6.1.99999999999999999999", false, {}},
      {"1.3.6.a.1", false, {}},
      {"1.3.6.1 ", false, {}},
      {"-1.3", false, {}},
      {"3.1.1", false, {}},
      {"1.40.1", false, {}},
      {"2.39", true, {2, 39}},
      {"1", false, {}},
      {"", false, {}},
      {".", false, {}},
      {"1..3", false, {}},
      {"1.3.", false, {}},
      {"..1.3", false, {}},
  };
  const size_t before = win::LiveBlockCount();
  for (const Case& c : cases) {
    // The count of 77 is a marker: a failed parse must leave the output as it was. The early
    // continue is then right, since there is nothing to free.
    SnmpOid oid{77, nullptr};
    std::string text = c.text;
    EXPECT_EQ(c.ok, SnmpStrToOid(text.data(), &oid) != FALSE) << c.text;
    if (!c.ok) {
      EXPECT_EQ(77u, oid.idLength) << c.text;
      continue;
    }
    EXPECT_EQ(c.arcs, std::vector<UINT>(oid.ids, oid.ids + oid.idLength)) << c.text;
    Snmp_OidFree(&oid);
  }
  EXPECT_EQ(before, win::LiveBlockCount());
}

// OpenSSL's parser, an outside party, reads the requests built here as well-formed DER.
TEST(BerEncoding, OpenSslParsesTheRequests) {
  // A community of 200 bytes pushes its own length and that of the whole message into the long
  // form, while "public" keeps both short.
  const std::string longCommunity(200, 'c');
  for (const std::string& community : {std::string("public"), longCommunity}) {
    const Bytes request = GetRequest(community, 257, "1.3.6.1.2.1.43.11.1.1.9.1.1");
    // mkstemp overwrites the X characters in place, so the path has to be a writable array.
    char path[] = "/tmp/vldr-snmp-request-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(static_cast<ssize_t>(request.size()), write(fd, request.data(), request.size()));
    close(fd);
    const std::string command = std::string("openssl asn1parse -inform DER -in ") + path + " 2>&1";
    FILE* p = popen(command.c_str(), "r");
    ASSERT_NE(nullptr, p) << "openssl (Debian package openssl) is needed";
    std::string out;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    // The output is read to its end before pclose, so the child cannot block on a full pipe. The
    // file is removed before the status is checked, so a parse failure leaves nothing in /tmp.
    const int status = pclose(p);
    unlink(path);
    ASSERT_EQ(0, status) << "openssl asn1parse failed (Debian package openssl):\n" << out;
    EXPECT_NE(std::string::npos, out.find(":" + community)) << out;
    EXPECT_NE(std::string::npos, out.find("OBJECT            :1.3.6.1.2.1.43.11.1.1.9.1.1")) << out;
    EXPECT_NE(std::string::npos, out.find("INTEGER           :0101")) << out;
    EXPECT_NE(std::string::npos, out.find("NULL")) << out;
  }
}

}  // namespace
