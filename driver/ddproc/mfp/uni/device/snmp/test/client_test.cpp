// The built-in client against a scripted UDP peer that sends what no agent sends: replies to
// other requests, other communities, cut and malformed datagrams, silence, and nobody at all.
// After every failure the session still works and every block it allocated is gone.
#include "snmp_test_support.h"
#include "oid_text.h"
#include "snmp_util.h"
#include "snmp_v1_client.h"

#include <win/error.h>
#include <win/memory.h>
#include <win/sync.h>
#include <plat/net.h>
#include <plat/testing.h>
#include <plat/udp_responder.h>

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <string>

namespace {

using namespace snmptest;
using plat::testing::Datagram;
using plat::testing::ScopedSetting;
using plat::testing::UdpResponder;

// Builds the replies to one request from its id.
using Reply = std::function<std::vector<Bytes>(uint32_t id)>;

// The peer runs the current script for each datagram it receives, passing the request's id, and
// sends back whatever datagrams the script returns, possibly none. A test changes the script with
// Answer and then sends a request with Get.
class ScriptedAgent : public ::testing::Test {
 protected:
  ScriptedAgent()
      : peer_([this](const Datagram& request, int) {
          // Answer may replace the script while the peer is serving, so both sides take the same
          // lock.
          std::lock_guard<std::mutex> g(lock_);
          return reply_(RequestId(request));
        }),
        redirect_("LOOPBACK_SNMP_PORT", std::to_string(peer_.Port())) {}

  void Answer(Reply r) {
    std::lock_guard<std::mutex> g(lock_);
    reply_ = std::move(r);
  }

  // One GetRequest of sysObjectID.0; the value left in the binding is returned through `value`.
  BOOL Get(void* session, SnmpValue* value, LONG* status = nullptr, LONG* index = nullptr) {
    SnmpVarBind binding{};
    std::string name = "1.3.6.1.2.1.1.2.0";
    EXPECT_TRUE(SnmpStrToOid(name.data(), &binding.name));
    binding.value.asnType = kAsnNull;
    SnmpVarBindList list{&binding, 1};
    BOOL ok = SnmpV1Request(session, kSnmpPduGetRequest, &list, status, index);
    // The frees below may change the last error, so it is saved here and put back before
    // returning.
    DWORD error = GetLastError();
    *value = binding.value;
    // The caller now owns whatever the value points to. Resetting the binding to NULL keeps
    // Snmp_VarBindFree from releasing that storage, and it frees only the name.
    binding.value = SnmpValue{kAsnNull, {}};
    Snmp_VarBindFree(&binding);
    SetLastError(error);
    return ok;
  }

  static Reply Good(const std::string& community = "public") {
    // The community is captured by value, because the script runs long after this call has
    // returned.
    return [community](uint32_t id) { return std::vector<Bytes>{Response(community, id, Str("TX-63"))}; };
  }

  // The order of the members matters. The peer's callback uses the lock and the script, and the
  // redirect needs the peer's port, so each is built after what it depends on. Destruction runs in
  // reverse, so the peer goes before the lock and script it uses.
  std::mutex lock_;
  Reply reply_ = Good();
  UdpResponder peer_;
  ScopedSetting redirect_;
  char community_[16] = "public";
};

// Each row sends one odd reply and then a good one over the same session. There are three
// outcomes: clean success, success with last error 5 when the community differs (the value is
// still delivered), and failure. Communities both longer and shorter than "public" are tried, so
// comparing only a common prefix would not pass.
TEST_F(ScriptedAgent, RepliesThatFailOrWarn) {
  const Bytes good = Str("TX-63");
  struct Case {
    const char* what;
    Reply reply;
    BOOL result;
    DWORD error;
  } cases[] = {
      {"four stale ids, then the reply",
       [&](uint32_t id) {
         std::vector<Bytes> r;
         // Replies with a foreign id are skipped, but only up to a limit: four of them still let
         // the right reply through, while the five in the next row end the request with error 3.
         for (uint32_t k = 1; k <= 4; ++k) r.push_back(Response("public", id - k, good));
         r.push_back(Response("public", id, good));
         return r;
       },
       TRUE, 0},
      {"five stale ids", [&](uint32_t id) { return std::vector<Bytes>(5, Response("public", id + 1, good)); }, FALSE, 3},
      {"another community", [&](uint32_t id) { return std::vector<Bytes>{Response("privat", id, good)}; }, TRUE, 5},
      {"a longer community", [&](uint32_t id) { return std::vector<Bytes>{Response("public-and-more", id, good)}; }, TRUE, 5},
      {"a shorter community", [&](uint32_t id) { return std::vector<Bytes>{Response("pub", id, good)}; }, TRUE, 5},
      {"an empty community", [&](uint32_t id) { return std::vector<Bytes>{Response("", id, good)}; }, TRUE, 5},
      {"a cut datagram",
       [&](uint32_t id) {
         Bytes r = Response("public", id, good);
         // The outer length still counts the three removed bytes, so it runs past the end of the
         // datagram.
         r.resize(r.size() - 3);
         return std::vector<Bytes>{r};
       },
       FALSE, 11},
      {"an unknown value tag", [&](uint32_t id) { return std::vector<Bytes>{Response("public", id, Tlv(0x46, Hex("01")))}; },
       FALSE, 11},
      {"an identifier of 33 arcs",
       [&](uint32_t id) {
         // 0x2B stands for two arcs, so these 32 octets encode 33, one more than the reader takes.
         Bytes arcs(32, 0x01);
         arcs[0] = 0x2B;
         return std::vector<Bytes>{Response("public", id, Tlv(0x06, arcs))};
       },
       FALSE, 11},
      {"a NULL with content", [&](uint32_t id) { return std::vector<Bytes>{Response("public", id, Hex("05 02 41 42"))}; },
       FALSE, 11},
      {"a zero-length INTEGER value", [&](uint32_t id) { return std::vector<Bytes>{Response("public", id, Hex("02 00"))}; },
       FALSE, 11},
      {"a zero-length error status",
       [&](uint32_t id) {
         // The message is put together by hand, because here the error status must be an INTEGER
         // without content, while Response is given the status as a number.
         Bytes pdu = Tlv(0xA2, Cat({Int(2, static_cast<int32_t>(id)), Hex("02 00"), Int(2, 0),
                                    Tlv(0x30, Tlv(0x30, Cat({Oid("1.3.6.1.2.1.1.2.0"), good})))}));
         return std::vector<Bytes>{Tlv(0x30, Cat({Int(2, 0), Str("public"), pdu}))};
       },
       FALSE, 11},
      {"five length octets",
       [&](uint32_t id) { return std::vector<Bytes>{Response("public", id, Hex("04 85 00 00 00 00 01 41"))}; }, FALSE, 11},
      {"a GetRequest instead of a response",
       [&](uint32_t id) {
         Bytes r = Response("public", id, good);
         // The offset counts 2 octets of outer header, 3 of version (02 01 00) and 8 of community
         // (04 06 and "public"). It holds only while the message is short enough for a one-octet
         // length.
         r[2 + 3 + 8] = 0xA0;  // the PDU tag behind version and community
         return std::vector<Bytes>{r};
       },
       FALSE, 11},
      {"an empty binding list",
       [&](uint32_t id) {
         // Status 2 and index 1 are well formed, but there is no binding to take a value from, so
         // the request fails instead of reporting the status.
         Bytes pdu = Tlv(0xA2, Cat({Int(2, static_cast<int32_t>(id)), Int(2, 2), Int(2, 1), Tlv(0x30, {})}));
         return std::vector<Bytes>{Tlv(0x30, Cat({Int(2, 0), Str("public"), pdu}))};
       },
       FALSE, 11},
  };
  // Both counts are taken before the open and compared after the close, so they cover the session
  // and every failed request in between.
  const LONG startups = plat::testing::WinsockStartupCount();
  const size_t blocks = win::LiveBlockCount();
  void* session = SnmpV1Open(const_cast<char*>("127.0.0.1"), community_, 500, 0);
  ASSERT_NE(nullptr, session);
  for (const Case& c : cases) {
    Answer(c.reply);
    SnmpValue value{};
    // Cleared first so that the rows expecting 0 show that a clean success leaves no error behind.
    // Get carries the value through its own cleanup.
    SetLastError(0);
    EXPECT_EQ(c.result, Get(session, &value)) << c.what;
    EXPECT_EQ(c.error, GetLastError()) << c.what;
    if (c.result) {
      ASSERT_EQ(kAsnOctetString, value.asnType) << c.what;
      EXPECT_EQ("TX-63", std::string(reinterpret_cast<char*>(value.asnValue.string.stream), value.asnValue.string.length));
    }
    Snmp_ValueFree(&value);
    // The session still serves the next request.
    Answer(Good());
    EXPECT_TRUE(Get(session, &value)) << "after " << c.what;
    EXPECT_EQ(kAsnOctetString, value.asnType) << "after " << c.what;
    Snmp_ValueFree(&value);
  }
  EXPECT_TRUE(SnmpV1Close(session));
  EXPECT_EQ(blocks, win::LiveBlockCount());
  EXPECT_EQ(startups, plat::testing::WinsockStartupCount());
}

// An error status from the agent does not make the request fail: it returns TRUE and passes 2 and
// 1 out through the pointers. The counter arrives in five octets, 00 FF FF FF FF, and must come
// out unsigned.
TEST_F(ScriptedAgent, ValuesStatusAndIndex) {
  void* session = SnmpV1Open(const_cast<char*>("localhost"), community_, 1000, 0);
  ASSERT_NE(nullptr, session);
  Answer([](uint32_t id) { return std::vector<Bytes>{Response("public", id, Hex("41 05 00 FF FF FF FF"), 2, 1)}; });
  SnmpValue value{};
  // The value -9 is not sent by the peer, so 2 and 1 can only have been written by the request.
  LONG status = -9, index = -9;
  ASSERT_TRUE(Get(session, &value, &status, &index));
  EXPECT_EQ(kAsnCounter32, value.asnType);
  EXPECT_EQ(0xFFFFFFFFu, value.asnValue.unsignedNumber);
  EXPECT_EQ(2, status);
  EXPECT_EQ(1, index);
  Answer([](uint32_t id) { return std::vector<Bytes>{Response("public", id, Oid("1.3.6.1.4.1.32473.1"))}; });
  ASSERT_TRUE(Get(session, &value));
  ASSERT_EQ(kAsnObjectIdentifier, value.asnType);
  EXPECT_EQ((std::vector<UINT>{1, 3, 6, 1, 4, 1, 32473, 1}),
            std::vector<UINT>(value.asnValue.object.ids, value.asnValue.object.ids + value.asnValue.object.idLength));
  Snmp_ValueFree(&value);
  SnmpV1Close(session);
}

TEST_F(ScriptedAgent, SilenceGivesNoReplyAfterEveryTransmission) {
  Answer([](uint32_t) { return std::vector<Bytes>{}; });
  void* session = SnmpV1Open(const_cast<char*>("127.0.0.1"), community_, 100, 2);
  ASSERT_NE(nullptr, session);
  SnmpValue value{};
  const DWORD start = GetTickCount();
  EXPECT_FALSE(Get(session, &value));
  EXPECT_EQ(kSnmpErrorNoReply, GetLastError());
  // Three waits of 100 ms make 300 ms; the bound of 280 leaves some room for the tick clock's
  // granularity. Unsigned subtraction stays right even if the tick count wraps.
  EXPECT_GE(GetTickCount() - start, 280u);
  EXPECT_EQ(3u, peer_.Received().size());  // 1 + retries transmissions
  SnmpV1Close(session);
}

// Waiting out all four transmissions would take 4 * 2000 = 8000 ms. Finishing in under 1000 ms
// shows that the refusal from the closed port ends the request without further retries.
TEST(SnmpV1Session, NobodyListeningFailsAtOnce) {
  ScopedSetting redirect("LOOPBACK_SNMP_PORT", std::to_string(UdpResponder::UnusedPort()));
  char community[] = "public";
  void* session = SnmpV1Open(const_cast<char*>("127.0.0.1"), community, 2000, 3);
  ASSERT_NE(nullptr, session);
  SnmpVarBind binding{};
  std::string name = "1.3.6.1.2.1.1.2.0";
  ASSERT_TRUE(SnmpStrToOid(name.data(), &binding.name));
  binding.value.asnType = kAsnNull;
  SnmpVarBindList list{&binding, 1};
  const DWORD start = GetTickCount();
  EXPECT_FALSE(SnmpV1Request(session, kSnmpPduGetRequest, &list, nullptr, nullptr));
  EXPECT_EQ(0xFFFFFFFFu, GetLastError());
  EXPECT_LT(GetTickCount() - start, 1000u);
  Snmp_VarBindFree(&binding);
  SnmpV1Close(session);
}

// The opens fail for different reasons: the offered Winsock version, the agent name and a null
// argument. Each must set its own error and leave the start-up count and the blocks where they
// were, since the caller gets no session to close.
TEST(SnmpV1Session, FailedOpensUndoTheWinsockStartUp) {
  char community[] = "public";
  const LONG startups = plat::testing::WinsockStartupCount();
  const size_t blocks = win::LiveBlockCount();
  struct Case {
    const char* what;
    const char* agent;
    const char* winsock;  // offered Winsock version
    DWORD error;
  } cases[] = {
      {"Winsock 1.0 only", "127.0.0.1", "1.0", 30},
      {"an empty agent name", "", "2.2", 11001},
      {"no agent", nullptr, "2.2", ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) {
    ScopedSetting offered("WINSOCK_VERSION", c.winsock);
    EXPECT_EQ(nullptr, SnmpV1Open(const_cast<char*>(c.agent), community, 100, 0)) << c.what;
    EXPECT_EQ(c.error, GetLastError()) << c.what;
    EXPECT_EQ(startups, plat::testing::WinsockStartupCount()) << c.what;
    EXPECT_EQ(blocks, win::LiveBlockCount()) << c.what;
  }
  // Closing a null session counts as success.
  EXPECT_TRUE(SnmpV1Close(nullptr));
}

}  // namespace
