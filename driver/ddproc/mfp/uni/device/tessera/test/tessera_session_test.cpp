// Tessera sessions against the stand-in: connecting, the error text the session keeps, logging in,
// the queries' constant arguments, freeing, and calls from several threads at once.
#include "tessera/login_request.h"
#include "tessera/tessera_binding.h"
#include "tessera/tessera_session.h"
#include "tessera_host.h"

#include <win/memory.h>

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <thread>
#include <vector>

namespace {

using tsratest::TesseraHost;

std::string Value(const printer::LoggedEvent& e, const char* name) {
  const std::string* v = e.Find(name);
  return v ? *v : "<absent>";
}

// A session with an access handle, as the back ends hold one.
TsraSession* OpenSession() {
  TsraSession* s = Tsra_CreateSession();
  if (s) s->accessHandle = Tsra_CallAccessInit(s->apiVersion, "127.0.0.1", 50001, 0);
  return s;
}

TEST(TesseraSession, ConnectResults) {
  const struct {
    bool refused;
    const char* script;
    DWORD connected;
    DWORD result;
    const char* text;
    WORD port;
    BYTE secure;
  } cases[] = {
      {false, "", 1, 0, "", 50443, 1},
      {true, "", 0, 0, "", 50443, 1},
      {false, "row call=TSRAConfigurationCheck result=4 detail=\"Device busy\"\n", 0, 4, "Device busy", 50001, 0},
      {false, "row call=TSRAConfigurationCheck result=2 detail=\"unused\"\n", 0, 2, "", 50001, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    TesseraHost host;
    std::string printer = bdctest::kPrinter;
    if (c.refused) printer.replace(printer.find("refused=0"), 9, "refused=1");
    host.folder().Scenario(printer + "[script]\n" + c.script);
    TsraSession* s = Tsra_CreateSession();
    ASSERT_NE(s, nullptr);
    s->apiVersion = 5.21;
    EXPECT_EQ(Tsra_Connect(s, "127.0.0.1", 50001, 0), c.connected);
    EXPECT_EQ(s->result, c.result);
    EXPECT_STREQ(s->errorText, c.text);
    EXPECT_EQ(s->port, c.port);
    EXPECT_EQ(s->secure, c.secure);
    EXPECT_STREQ(s->address, "127.0.0.1");
    auto calls = host.folder().Calls("TSRAConfigurationCheck");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(Value(calls[0], "version"), "5.21");
    EXPECT_EQ(Value(calls[0], "constant"), "50.09");
    if (c.connected) {
      EXPECT_EQ(s->settings[2], 3u);
      EXPECT_EQ(s->settings2[0], 9u);
    }
    Tsra_FreeSession(s);
  }
}

TEST(TesseraSession, ErrorTextIsTheSessionsOwnCopy) {
  TesseraHost host;
  host.folder().Scenario(std::string(bdctest::kPrinter) +
                         "[script]\nrow call=TSRAConfigurationCheck at=1 result=4 detail=\"Toner door open\"\n");
  const size_t live = win::LiveBlockCount();
  TsraSession* s = Tsra_CreateSession();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Tsra_Connect(s, "127.0.0.1", 50001, 0), 0u);
  ASSERT_STREQ(s->errorText, "Toner door open");
  std::thread other([] {
    TsraSession* t = OpenSession();
    Tsra_Connect(t, "127.0.0.1", 50001, 0);
    Tsra_QueryEncryptionSetting(t, nullptr);
    Tsra_FreeSession(t);
  });
  other.join();
  EXPECT_STREQ(s->errorText, "Toner door open");
  // A later failure without detail gives the empty text again; the copy is freed.
  host.folder().Scenario(std::string(bdctest::kPrinter) + "[script]\nrow call=TSRAConfigurationCheck result=7\n");
  EXPECT_EQ(Tsra_Connect(s, "127.0.0.1", 50001, 0), 0u);
  EXPECT_STREQ(s->errorText, "");
  Tsra_FreeSession(s);
  EXPECT_EQ(win::LiveBlockCount(), live);
}

TEST(TesseraSession, OverLongAddressIsRefusedWithoutACall) {
  TesseraHost host;
  TsraSession* s = Tsra_CreateSession();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Tsra_Connect(s, std::string(260, 'a').c_str(), 50001, 0), 0u);
  EXPECT_EQ(Tsra_Connect(s, nullptr, 50001, 0), 0u);
  EXPECT_EQ(host.folder().Calls("TSRAConfigurationCheck").size(), 0u);
  EXPECT_EQ(Tsra_Connect(s, std::string(259, 'a').c_str(), 50001, 0), 1u);
  Tsra_FreeSession(s);
}

TEST(TesseraSession, LoginRequests) {
  const char credential[] = "opaque-credential";
  const struct {
    const char* what;
    DWORD publicUser;
    BYTE devicePublic;
    BYTE userKind;
    DWORD credentialLength;
    const char* request;  // the kind sent, or "null"
    const char* credentialSent;
  } cases[] = {
      {"public user on an allowing device sends no request", 1, 1, 0, 0, "null", "null"},
      {"public user on a device that does not allow it", 1, 0, 0, 0, "2", "null"},
      {"user kind 1", 0, 1, 1, 0, "0", "null"},
      {"user kind 3", 0, 0, 3, 0, "2", "null"},
      {"credential block instead of the request", 0, 0, 1, sizeof credential, "null", "given"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TesseraHost host;
    TsraSession* s = OpenSession();
    ASSERT_NE(s, nullptr);
    s->authCapability[kTsraAuthPublicUser] = c.devicePublic;
    EXPECT_EQ(Tsra_Login(s, c.publicUser, c.userKind, "alice", "secret", 11, 12, 13, credential, c.credentialLength),
              1u);
    EXPECT_EQ(s->loggedIn, 1u);
    auto calls = host.folder().Calls("TSRALogin");
    ASSERT_EQ(calls.size(), 1u);
    const printer::LoggedEvent& seen = calls[0];
    EXPECT_EQ(Value(seen, "handle"), std::to_string(s->accessHandle));
    EXPECT_EQ(c.request == std::string("null") ? Value(seen, "request") : Value(seen, "request.kind"), c.request);
    EXPECT_EQ(Value(seen, "credential"), c.credentialSent);
    if (c.request != std::string("null")) {
      EXPECT_EQ(Value(seen, "request.user"), "alice");
      EXPECT_EQ(Value(seen, "request.password.length"), "6");
      EXPECT_EQ(Value(seen, "request.value1") + Value(seen, "request.value2") + Value(seen, "request.value3"),
                "111213");
      EXPECT_EQ(Value(seen, "request.text"), "");
    }
    Tsra_FreeSession(s);
  }
}

TEST(TesseraSession, LoginFailuresAndThePublicForm) {
  TesseraHost host;
  host.folder().Scenario(std::string(bdctest::kPrinter) +
                         "[script]\nrow call=TSRALogin at=1 result=4 detail=\"Unknown user\"\n");
  TsraSession* s = OpenSession();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Tsra_Login(s, 0, 1, "alice", "secret", 0, 0, 0, nullptr, 0), 0u);
  EXPECT_EQ(s->loggedIn, 0u);
  EXPECT_STREQ(s->errorText, "Unknown user");
  EXPECT_EQ(Tsra_Login(s, 0, 1, std::string(128, 'u').c_str(), "secret", 0, 0, 0, nullptr, 0), 0u);
  EXPECT_EQ(host.folder().Calls("TSRALogin").size(), 1u) << "an over-long name is refused without a call";
  EXPECT_EQ(Tsra_LoginPublic(s, 1, 2, 3), 1u);
  auto calls = host.folder().Calls("TSRALogin");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(Value(calls[1], "request.kind"), "2");
  EXPECT_EQ(Value(calls[1], "request.user"), "");
  EXPECT_EQ(Tsra_Logout(s), 1u);
  EXPECT_EQ(s->loggedIn, 0u);
  Tsra_Logout(s);
  EXPECT_EQ(host.folder().Calls("TSRALogout").size(), 1u);
  Tsra_FreeSession(s);
}

TEST(TesseraSession, LoginRequestIsWipedWhenItGoes) {
  alignas(WipedLoginRequest) unsigned char storage[sizeof(WipedLoginRequest)];
  auto* holder = new (storage) WipedLoginRequest;
  std::strcpy(holder->get()->password, "secret");
  std::strcpy(holder->get()->userName, "alice");
  holder->get()->value1 = 7;
  holder->~WipedLoginRequest();
  for (unsigned char b : storage) ASSERT_EQ(b, 0);
}

TEST(TesseraSession, FreeLogsOutEndsAccessAndFrees) {
  TesseraHost host;
  const size_t live = win::LiveBlockCount();
  TsraSession* s = OpenSession();
  ASSERT_NE(s, nullptr);
  const DWORD handle = s->accessHandle;
  ASSERT_NE(handle, 0u);
  ASSERT_EQ(Tsra_Login(s, 0, 1, "alice", "secret", 0, 0, 0, nullptr, 0), 1u);
  Tsra_FreeSession(s);
  EXPECT_EQ(win::LiveBlockCount(), live);
  std::vector<std::string> order;
  for (auto& e : host.folder().Log()) {
    if (e.event == "call" && (e.entry == "TSRALogout" || e.entry == "TSRAAccessEnd")) {
      order.push_back(e.entry);
      EXPECT_EQ(Value(e, "handle"), std::to_string(handle));
    }
  }
  EXPECT_EQ(order, (std::vector<std::string>{"TSRALogout", "TSRAAccessEnd"}));
}

TEST(TesseraSession, QueriesPassTheirConstants) {
  TesseraHost host;
  TsraSession* s = OpenSession();
  ASSERT_NE(s, nullptr);
  BYTE record[64] = {};
  // This printer offers no single sign-on (its scenario has no [tessera.sso]): the call reaches
  // the library and its failure comes back.
  std::vector<BYTE> token(kTsraSsoTokenBufferBytes), reply(kTsraSsoReplyBufferBytes);
  DWORD replySize = kTsraSsoReplyBufferBytes;
  EXPECT_EQ(Tsra_QueryPermanentSetting(s, record), 1u);
  EXPECT_EQ(Tsra_QueryPermanentSettingForDriver(s, 77, record), 1u);
  EXPECT_EQ(Tsra_QueryFileInfo(s, record), 1u);
  EXPECT_EQ(Tsra_QueryFileInfoForDriver(s, 78, record), 1u);
  std::vector<BYTE> middleServer(903772);  // the job-control record the library fills
  EXPECT_EQ(Tsra_QueryMiddleServerSetting(s, middleServer.data()), 1u);
  EXPECT_STREQ(reinterpret_cast<const char*>(middleServer.data()), "Fixture");
  EXPECT_EQ(Tsra_QuerySingleSignOnInfo(s, token.data(), reply.data(), &replySize), 0u);
  EXPECT_EQ(Tsra_QueryEncryptionSettingForDriver(s, record, 16), 1u);
  EXPECT_STREQ(reinterpret_cast<const char*>(record), "UserDefined");
  std::memset(record, 0, sizeof record);
  EXPECT_EQ(Tsra_QueryEncryptionSetting(s, record), 1u);
  EXPECT_STREQ(reinterpret_cast<const char*>(record + 32), "k1");
  const auto& f = host.folder();
  EXPECT_EQ(Value(f.Calls("TSRAGetDevicePermanentSetting").at(0), "kind"), "5");
  EXPECT_EQ(Value(f.Calls("TSRAGetDevicePermanentSettingForDriver").at(0), "kind"), "5");
  EXPECT_EQ(Value(f.Calls("TSRAGetDevicePermanentSettingForDriver").at(0), "value"), "77");
  for (const char* entry : {"TSRAGetFileInfo", "TSRAGetFileInfoForDriver"}) {
    EXPECT_EQ(Value(f.Calls(entry).at(0), "kind"), "9") << entry;
    EXPECT_EQ(Value(f.Calls(entry).at(0), "file"), "0,1,100") << entry;
  }
  EXPECT_EQ(Value(f.Calls("TSRAGetPrinterEncryptionSettingForDriver").at(0), "bytes"), "16");
  EXPECT_EQ(Value(f.Calls("TSRAGetMiddleServerSetting").at(0), "language"), "");
  // A failing query keeps its result for the caller; the session stays usable.
  host.folder().Scenario(std::string(bdctest::kPrinter) + "[script]\nrow call=TSRAGetFileInfo result=9\n");
  EXPECT_EQ(Tsra_QueryFileInfo(s, record), 0u);
  EXPECT_EQ(s->result, 9u);
  EXPECT_EQ(Tsra_QueryPermanentSetting(s, record), 1u);
  Tsra_CallAccessWarmUp();
  EXPECT_EQ(Tsra_CallWakeUpDevice("127.0.0.1"), 0);
  EXPECT_EQ(Value(f.Calls("TSRAWakeUpDevice").at(0), "address"), "127.0.0.1");
  Tsra_FreeSession(s);
  for (auto& e : host.folder().Log()) EXPECT_EQ(e.Find("unused"), nullptr) << e.entry << " is never called";
}

TEST(TesseraSession, ThreadsAreSerialised) {
  TesseraHost host;
  host.folder().Scenario(std::string(bdctest::kPrinter) +
                         "[script]\nrow call=TSRAConfigurationCheck delay=3\nrow call=TSRALogin delay=2\n");
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < 3; ++i) {
        TsraSession* s = OpenSession();
        Tsra_Connect(s, "127.0.0.1", 50001, 0);
        Tsra_Login(s, 0, 1, "alice", "secret", 0, 0, 0, nullptr, 0);
        Tsra_FreeSession(s);
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(host.folder().Calls("TSRAConfigurationCheck").size(), 12u);
  for (auto& e : host.folder().Log()) EXPECT_NE(e.event, "overlap") << e.entry;
}

}  // namespace
