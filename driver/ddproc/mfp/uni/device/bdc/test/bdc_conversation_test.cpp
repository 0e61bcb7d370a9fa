// Conversations: what the request block carries, the reply word, the fixed queries and what
// opening and closing leave behind.
#include "bdc/bdc_queries.h"
#include "bdc_fixture.h"

#include <win/memory.h>
#include <win/module.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using bdctest::StandInFolder;

std::string Value(const printer::LoggedEvent& e, const char* name) {
  const std::string* v = e.Find(name);
  return v ? *v : "<absent>";
}

TEST(BdcConversation, RequestBlockAndReplyWord) {
  StandInFolder folder;
  BdcSession* s = Bdc_OpenSession("127.0.0.1", nullptr, nullptr, folder.folder().c_str(), u"VLDRBDCL.DLL");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->replyInitial, 1u);
  EXPECT_STREQ(s->secondText, "");
  EXPECT_STREQ(s->community, "");
  ASSERT_EQ(Bdc_QueryName(s), 1u);
  auto calls = folder.Calls("BdcGetDevNameEx2");
  ASSERT_EQ(calls.size(), 1u);
  const printer::LoggedEvent& seen = calls[0];
  for (auto [name, expected] : {std::pair{"kind", "2"}, {"req.w0", "1"}, {"req.w1", "1"}, {"req.address", "127.0.0.1"},
                                {"req.comm", "0"}, {"req.text0", "0"}, {"req.second", ""}, {"req.community", ""},
                                {"req.other", "0"}, {"reply.in", "1"}})
    EXPECT_EQ(Value(seen, name), expected) << name;
  EXPECT_EQ(std::to_string(s->reply), Value(seen, "reply.out"));
  auto callCount = win::GetProc<DWORD(WINAPI*)(const char*)>(s->table->module, "TestCtl_BdcCallCount");
  ASSERT_NE(callCount, nullptr);
  EXPECT_EQ(callCount("BdcGetDevNameEx2"), 1u);
  EXPECT_EQ(callCount("BdcGetDevFinisherInfo2"), 0u);
  // The OID arcs of the name record, under the enterprise number.
  WORD arcs[14];
  std::memcpy(arcs, s->name + kBdcNameOidOffset, sizeof arcs);
  const WORD expected[14] = {1, 3, 6, 1, 4, 1, VLDR_SNMP_ENTERPRISE, 1, 2, 1, 2, 1, 84, 2};
  EXPECT_EQ(std::memcmp(arcs, expected, sizeof arcs), 0);
  EXPECT_EQ(Bdc_CloseSession(s), 1u);
  EXPECT_EQ(Bdc_CloseSession(nullptr), 0u);
}

TEST(BdcConversation, CommInfoWordTravelsInTheRequestBlock) {
  StandInFolder folder;
  BdcSession* s = Bdc_OpenSession("127.0.0.1", "second", "public", folder.folder().c_str(), u"VLDRBDCL.DLL");
  ASSERT_NE(s, nullptr);
  DWORD raw = 99;
  EXPECT_EQ(Bdc_QueryCommInfo(s, nullptr, "public", &raw), 0u);
  EXPECT_EQ(raw, 99u) << "no call without an address";
  ASSERT_EQ(Bdc_QueryCommInfo(s, "127.0.0.1", "public", &raw), 1u);
  EXPECT_EQ(raw, 0u);
  EXPECT_EQ(s->request.commWord, 0x2Au);
  ASSERT_EQ(Bdc_QueryEncryptionSetting(s), 1u);
  auto seen = folder.Calls("BdcGetDevEncryptionSetting").at(0);
  EXPECT_EQ(Value(seen, "req.comm"), "42");
  EXPECT_EQ(Value(seen, "req.second"), "second");
  EXPECT_EQ(Value(seen, "req.community"), "public");
  EXPECT_EQ(s->encryption[0], 2u);
  EXPECT_EQ(s->encryption[1], 1u);
  Bdc_CloseSession(s);
}

TEST(BdcConversation, FixedQueriesFailOnNegativeAndOneAndKeepTheOldAnswer) {
  StandInFolder folder;
  BdcSession* s = Bdc_OpenSession("127.0.0.1", nullptr, "public", folder.folder().c_str(), u"VLDRBDCL.DLL");
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(Bdc_QueryTesseraConf(s, 7), 1u);
  EXPECT_EQ(Value(folder.Calls("BdcGetDevTesseraConf").at(0), "arg"), "7");
  const DWORD reply = s->reply;
  DWORD kept[5];
  std::memcpy(kept, s->tesseraConf, sizeof kept);
  for (const char* result : {"1", "-5"}) {
    folder.Scenario(std::string(bdctest::kPrinter) + "[script]\nrow call=BdcGetDevTesseraConf result=" + result + "\n");
    EXPECT_EQ(Bdc_QueryTesseraConf(s, 7), 0u) << result;
    EXPECT_EQ(std::memcmp(kept, s->tesseraConf, sizeof kept), 0);
    EXPECT_EQ(s->reply, reply);
  }
  folder.Scenario(std::string(bdctest::kPrinter) + "[script]\nrow call=BdcGetLibVersion result=1\n");
  EXPECT_EQ(Bdc_QueryLibVersion(s), 1u) << "only a negative result fails the version";
  EXPECT_EQ(s->libVersion[3], 15u);
  ASSERT_EQ(Bdc_QueryMediaPathInfo(s), 1u);
  ASSERT_EQ(Bdc_QueryMediaPathInfo(s), 1u);  // the first block is freed, not leaked
  EXPECT_EQ(static_cast<DWORD*>(s->mediaPath)[1], 7u);
  folder.Scenario(std::string(bdctest::kPrinter) + "[script]\nrow call=BdcSendWOL result=-1\n");
  EXPECT_EQ(Bdc_SendWakeOnLan(s, "0080A1B2C3D4"), 0u);
  EXPECT_EQ(Bdc_SendWakeOnLan(s, nullptr), 0u);
  Bdc_CloseSession(s);
  for (auto query : {Bdc_QueryLibVersion, Bdc_QueryName, Bdc_QueryAuthCapability, Bdc_QueryOptionInfo})
    EXPECT_EQ(query(nullptr), 0u);
}

TEST(BdcConversation, RefusedOpensKeepNothing) {
  StandInFolder folder;
  const std::u16string f = folder.folder();
  const std::string address63(63, '1'), address64(64, '1'), community31(31, 'c'), community32(32, 'c');
  const size_t live = win::LiveBlockCount();
  const struct {
    const char* address;
    const char* second;
    const char* community;
    const char16_t* folder;
    bool opens;
  } cases[] = {
      {address63.c_str(), address63.c_str(), community31.c_str(), f.c_str(), true},
      {address64.c_str(), nullptr, "public", f.c_str(), false},
      {"127.0.0.1", address64.c_str(), "public", f.c_str(), false},
      {"127.0.0.1", nullptr, community32.c_str(), f.c_str(), false},
      {nullptr, nullptr, "public", f.c_str(), false},
      {"127.0.0.1", nullptr, "public", nullptr, false},
      {"127.0.0.1", nullptr, "public", u"/nonexistent/folder", false},
  };
  for (const auto& c : cases) {
    BdcSession* s = Bdc_OpenSession(c.address, c.second, c.community, c.folder, u"VLDRBDCL.DLL");
    EXPECT_EQ(s != nullptr, c.opens);
    if (s) {
      EXPECT_EQ(std::string(s->request.address), address63);
      EXPECT_EQ(std::string(s->request.community), community31);
    }
    Bdc_CloseSession(s);
    EXPECT_EQ(win::LiveBlockCount(), live);
  }
  EXPECT_EQ(folder.Count("VLDRBDCL", "load"), 1u);
  EXPECT_EQ(folder.Count("VLDRBDCL", "unload"), 1u);
}

TEST(BdcConversation, FailedAllocationsFreeEverything) {
  StandInFolder folder;
  const size_t live = win::LiveBlockCount();
  for (unsigned nth : {1u, 2u}) {
    plat::testing::FailAllocation(nth);
    EXPECT_EQ(Bdc_OpenSession("127.0.0.1", nullptr, "public", folder.folder().c_str(), u"VLDRBDCL.DLL"), nullptr);
    plat::testing::FailAllocation(0);
    EXPECT_EQ(win::LiveBlockCount(), live);
  }
}

}  // namespace

namespace {

// The sample printer of the main job answers every query the conversation makes.
TEST(BdcConversation, SamplePrinterAnswersEveryQuery) {
  StandInFolder folder;
  plat::testing::ScopedSetting sample("PRINTER", std::string(VLDR_TEST_SOURCE_DIR) + "/samples/printer/TX-63.printer");
  BdcSession* s = Bdc_OpenSession("127.0.0.1", nullptr, "public", folder.folder().c_str(), u"VLDRBDCL.DLL");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Bdc_QueryCommInfo(s, "127.0.0.1", "public", nullptr), 1u);
  for (auto query : {Bdc_QueryLibVersion, Bdc_QueryName, Bdc_QueryFirmwareVersion, Bdc_QueryMemoryCapacity,
                     Bdc_QueryOptionInfo, Bdc_QueryInputTrayInfo, Bdc_QueryEntryPaperName, Bdc_QueryOutputTrayInfo,
                     Bdc_QueryMediaPathInfo, Bdc_QueryFinisherInfo, Bdc_QueryRenewalInfo, Bdc_QueryNetGeneralInfo,
                     Bdc_QueryAuthCapability, Bdc_QueryEncryptionSetting})
    EXPECT_EQ(query(s), 1u);
  EXPECT_EQ(Bdc_QueryTesseraConf(s, 0), 1u);
  EXPECT_EQ(s->renewal.count, 6u);
  EXPECT_EQ(s->paperNames.count, 2u);
  Bdc_CloseSession(s);
  for (auto& e : folder.Log()) EXPECT_EQ(e.Find("error"), nullptr) << e.entry;
}

}  // namespace
