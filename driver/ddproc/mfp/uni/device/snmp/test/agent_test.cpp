// The built-in client against net-snmp's agent: every kind of value the printer sends, a long
// reply, noSuchName, a community the agent refuses, the 200-character community, and, for every
// value of the simulated printer, the same answer as net-snmp's own snmpget.
#include "snmp_agent.h"
#include "oid_text.h"
#include "snmp_util.h"
#include "snmp_v1_client.h"

#include <win/error.h>
#include <win/memory.h>
#include <plat/testing.h>

#include <gtest/gtest.h>

#include <sstream>

namespace {

using snmptest::Agent;

// Runs the built-in client against a live agent and compares what it reads with fixed texts and
// with snmpget. `Get` performs one complete exchange, from opening the session to closing it, and
// returns the outcome as an `Answer` whose value `Describe` has put into snmpget's notation. The
// tests thus compare plain strings and hold no SNMP memory of their own.
struct Answer {
  BOOL ok = FALSE;
  DWORD error = 0;
  LONG status = -1, index = -1;
  std::string value;  // as snmpget -On prints it
};

std::string Describe(const SnmpValue& v) {
  std::ostringstream s;
  switch (v.asnType) {
    case kAsnInteger: s << "INTEGER: " << v.asnValue.number; break;
    case kAsnCounter32: s << "Counter32: " << v.asnValue.unsignedNumber; break;
    case kAsnGauge32: s << "Gauge32: " << v.asnValue.unsignedNumber; break;
    case kAsnTimeTicks: s << "Timeticks: (" << v.asnValue.unsignedNumber << ")"; break;
    case kAsnObjectIdentifier:
      s << "OID: ";
      for (UINT i = 0; i < v.asnValue.object.idLength; ++i) s << "." << v.asnValue.object.ids[i];
      break;
    case kAsnIpAddress:
      s << "IpAddress: ";
      // The braces turn each byte into an int; streamed as it is, it would print as a character.
      for (UINT i = 0; i < v.asnValue.string.length; ++i) s << (i ? "." : "") << int{v.asnValue.string.stream[i]};
      break;
    case kAsnOctetString: {
      const std::string text(reinterpret_cast<char*>(v.asnValue.string.stream), v.asnValue.string.length);
      bool printable = true;
      // One byte outside 0x20 to 0x7E, such as a line feed, switches the whole string to
      // hexadecimal.
      for (unsigned char c : text) printable = printable && c >= 0x20 && c < 0x7F;
      if (printable) {
        s << "STRING: \"" << text << "\"";
      } else {
        s << "Hex-STRING:";
        // Room for a space, two digits and the terminator. The loop variable is unsigned, so 0xFF
        // prints as FF without sign extension.
        char two[4];
        for (unsigned char c : text) std::snprintf(two, sizeof two, " %02X", c), s << two;
      }
      break;
    }
    default: s << "type " << int{v.asnType};
  }
  return s.str();
}

Answer Get(const std::string& oid, const std::string& community = "public", INT timeout = 2000, INT retries = 1) {
  Answer a;
  // Names the agent's port for the length of this call, since the client itself asks for port 161.
  plat::testing::ScopedSetting redirect("LOOPBACK_SNMP_PORT", std::to_string(Agent().Port()));
  // The session keeps the community pointer, so the string must live until the close below.
  void* session = SnmpV1Open(const_cast<char*>("127.0.0.1"), const_cast<char*>(community.c_str()), timeout, retries);
  EXPECT_NE(nullptr, session);
  if (!session) return a;
  SnmpVarBind binding{};
  std::string text = oid;
  EXPECT_TRUE(SnmpStrToOid(text.data(), &binding.name)) << oid;
  binding.value.asnType = kAsnNull;
  SnmpVarBindList list{&binding, 1};
  // Cleared so that the error read afterwards comes from the request and not from an earlier call.
  SetLastError(0);
  a.ok = SnmpV1Request(session, kSnmpPduGetRequest, &list, &a.status, &a.index);
  a.error = GetLastError();
  // Has to come before the free, which turns the value into NULL.
  a.value = Describe(binding.value);
  // The binding lies on the stack, so only its contents are freed; `Snmp_VarBindListFree` would
  // also free the array.
  Snmp_VarBindFree(&binding);
  SnmpV1Close(session);
  return a;
}

TEST(AgentValues, EveryKindTheAgentSends) {
  // Compared again at the end: sessions, names and values of all these requests must have been
  // released.
  const size_t blocks = win::LiveBlockCount();
  const std::string e = snmptest::WithEnterprise(".1.3.6.1.4.1.32473");
  struct Case {
    std::string oid;
    std::string value;
  } cases[] = {
      {".1.3.6.1.2.1.1.1.0", "STRING: \"simulated printer\""},
      {".1.3.6.1.2.1.1.2.0", "OID: " + e + ".1.1.1.1.1.10.1.1"},
      {".1.3.6.1.2.1.25.2.3.1.5.1", "INTEGER: 640"},
      {e + ".99.2.0", "Timeticks: (123456)"},
      {e + ".99.1.0", "Counter32: 4294967295"},  // five content octets on the wire
      {e + ".99.4.0", "Gauge32: 42"},
      {e + ".99.5.0", "INTEGER: -129"},
      {e + ".99.7.0", "IpAddress: 192.0.2.7"},
  };
  for (const Case& c : cases) {
    const Answer a = Get(c.oid);
    EXPECT_TRUE(a.ok) << c.oid << " error " << a.error;
    EXPECT_EQ(0, a.status) << c.oid;
    EXPECT_EQ(c.value, a.value) << c.oid;
  }
  // A 200-byte string makes the reply longer than 128 bytes: long-form lengths, read whole.
  const Answer longText = Get(e + ".99.3.0");
  ASSERT_TRUE(longText.ok);
  // The prefix with its quote has 9 characters; with ten digits that makes 19.
  EXPECT_EQ(std::string("STRING: \"") + "0123456789", longText.value.substr(0, 19));
  EXPECT_EQ(9u + 200u + 1u, longText.value.size());
  EXPECT_EQ(blocks, win::LiveBlockCount());
}

TEST(AgentValues, NoSuchNameComesBackAsStatusAndIndex) {
  const Answer a = Get(".1.3.6.1.2.1.43.8.2.1.2.1.4");
  EXPECT_TRUE(a.ok);
  // Status 2 is noSuchName, and index 1 names the first binding, as SNMP counts them from 1. The
  // request itself succeeded, since a reply came.
  EXPECT_EQ(2, a.status);
  EXPECT_EQ(1, a.index);
  EXPECT_EQ("type 5", a.value);  // the agent echoes the NULL value
}

TEST(AgentValues, CommunitiesTheAgentAcceptsAndRefuses) {
  auto badCommunities = [] {
    const Answer a = Get(".1.3.6.1.2.1.11.4.0");  // snmpInBadCommunityNames
    EXPECT_TRUE(a.ok);
    // Skips the type name: in "Counter32: 7" the number starts after the first space.
    return std::stoul(a.value.substr(a.value.find(' ') + 1));
  };
  const unsigned long before = badCommunities();
  // Three waits of 200 ms pass before this gives up, as the agent does not answer an unknown
  // community.
  const Answer refused = Get(".1.3.6.1.2.1.1.2.0", "not-the-community", 200, 2);
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(kSnmpErrorNoReply, refused.error);
  EXPECT_EQ(before + 3, badCommunities());  // 1 + retries transmissions reached the agent

  const Answer long200 = Get(".1.3.6.1.2.1.1.2.0", snmptest::LongCommunity());
  EXPECT_TRUE(long200.ok);
  // Error 0 also shows that all 200 characters came back unchanged; a differing community would
  // leave 5.
  EXPECT_EQ(0u, long200.error);
  EXPECT_EQ(0, long200.status);
}

// For every value of the printer's data file, the client reads what net-snmp's snmpget reads.
TEST(AgentValues, SameAnswersAsSnmpget) {
  std::vector<std::string> oids;
  std::istringstream in(snmptest::WithEnterprise(snmptest::SampleMibWithExtras()));
  // Data lines start with a dot, and the identifier ends at the first space.
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] == '.') oids.push_back(line.substr(0, line.find(' ')));
  // Keeps the comparison from passing on an empty or nearly empty list.
  ASSERT_GT(oids.size(), 50u);
  // An empty MIBS loads no MIB files, so values print without symbolic names. The time-out of 2 s
  // and the single retry equal the defaults of `Get`.
  std::string command = "MIBS= snmpget -v1 -c public -On -t 2 -r 1 127.0.0.1:" + std::to_string(Agent().Port());
  for (const std::string& oid : oids) command += " " + oid;
  int status = 0;
  const std::string out = snmptest::RunCommand(command + " 2>&1", &status);
  ASSERT_EQ(0, status) << "snmpget (Debian package snmp) failed:\n" << out;
  std::istringstream lines(out);
  size_t compared = 0;
  for (std::string line; std::getline(lines, line);) {
    const size_t eq = line.find(" = ");
    // Error output is merged into the text, and lines without an assignment are not answers.
    if (eq == std::string::npos) continue;
    const std::string oid = line.substr(0, eq);
    std::string theirs = line.substr(eq + 3);
    while (!theirs.empty() && theirs.back() == ' ') theirs.pop_back();
    // Drops the readable time: "Timeticks: (123456) 0:20:34.56" is cut after the parenthesis, as
    // `Describe` prints it.
    if (theirs.rfind("Timeticks: ", 0) == 0) theirs = theirs.substr(0, theirs.find(')') + 1);
    EXPECT_EQ(theirs, Get(oid).value) << oid;
    ++compared;
  }
  // Without this, values missing from snmpget's output would go unnoticed.
  EXPECT_EQ(oids.size(), compared);
}

}  // namespace
