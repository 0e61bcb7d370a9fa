// The list rule of every list query, as one table of cases against the stand-in's scripted
// answers; then what a failed query keeps, the cleaning of renewal records and what close frees.
#include "bdc/bdc_queries.h"
#include "bdc_fixture.h"

#include <win/memory.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using bdctest::StandInFolder;

constexpr char kThreeOptions[] = "[bdc.option]\nrow type=3 name=Tray3\nrow type=6 name=Punch\nrow type=5 name=Fin\n";
constexpr char kThreeNetworks[] = "[bdc.network]\nrow type=2\nrow type=1\nrow type=3\n";

TEST(BdcListRule, SizeAndFillingCalls) {
  const struct {
    const char* what;
    DWORD (*query)(BdcSession*);
    const char* scenario;
    const char* script;
    DWORD result;
    DWORD count;  // stored records (0: nothing stored)
  } cases[] = {
      {"plain", Bdc_QueryOptionInfo, kThreeOptions, "", 1, 3},
      {"size call of 1 goes on", Bdc_QueryOptionInfo, kThreeOptions, "row call=BdcGetDevOptionInfo2 at=1 result=1\n", 1, 3},
      {"filling call of 1 fails", Bdc_QueryOptionInfo, kThreeOptions, "row call=BdcGetDevOptionInfo2 at=2 result=1\n", 0, 0},
      {"network filling call of 1 goes on", Bdc_QueryNetGeneralInfo, kThreeNetworks,
       "row call=BdcGetDevNetGeneralInfo at=2 result=1\n", 1, 3},
      {"negative size call", Bdc_QueryOptionInfo, kThreeOptions, "row call=BdcGetDevOptionInfo2 at=1 size=-2\n", 0, 0},
      {"negative filling call", Bdc_QueryNetGeneralInfo, kThreeNetworks,
       "row call=BdcGetDevNetGeneralInfo at=2 result=-2\n", 0, 0},
      {"count 0", Bdc_QueryFinisherInfo, "[bdc.finisher]\n", "", 0, 0},
      {"growing count is capped", Bdc_QueryOptionInfo, kThreeOptions, "row call=BdcGetDevOptionInfo2 at=2 grow=5\n", 1, 3},
      {"count beyond 32 bits of bytes", Bdc_QueryRenewalInfo, "[bdc.renewal]\nrow name=Option\n",
       "row call=BdcGetDevRenewalInfo count=0x10000000\n", 0, 0},
      {"input trays", Bdc_QueryInputTrayInfo, "[bdc.input-tray]\nrow tray=1 size=4\nrow tray=2\n", "", 1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StandInFolder folder;
    folder.Scenario(std::string(c.scenario) + "[script]\n" + c.script);
    BdcSession* s = Bdc_OpenSession("127.0.0.1", nullptr, "public", folder.folder().c_str(), u"VLDRBDCL.DLL");
    ASSERT_NE(s, nullptr);
    const size_t live = win::LiveBlockCount();
    EXPECT_EQ(c.query(s), c.result);
    const BdcList* lists[] = {&s->options, &s->network, &s->finishers, &s->renewal, &s->inputTrays};
    DWORD stored = 0;
    for (const BdcList* l : lists) stored += l->count;
    EXPECT_EQ(stored, c.count);
    EXPECT_EQ(win::LiveBlockCount(), live + (c.count ? 1 : 0)) << "a failed query frees its buffer";
    if (c.result) {
      EXPECT_EQ(s->reply, 0x1002u) << "the reply word of the filling call";
    }
    Bdc_CloseSession(s);
  }
}

TEST(BdcListRule, EmptyRenewalListIsStoredButFails) {
  StandInFolder folder;
  folder.Scenario("[bdc.renewal]\n[script]\nrow call=BdcGetDevRenewalInfo at=1 count=2\n");
  BdcSession* s = Bdc_OpenSession("127.0.0.1", nullptr, "public", folder.folder().c_str(), u"VLDRBDCL.DLL");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Bdc_QueryRenewalInfo(s), 0u);
  EXPECT_NE(s->renewal.records, nullptr);
  EXPECT_EQ(s->renewal.count, 0u);
  Bdc_CloseSession(s);
}

TEST(BdcListRule, FailedQueryKeepsWhatTheConversationHeld) {
  StandInFolder folder;
  folder.Scenario(std::string(kThreeOptions) + "[script]\nrow call=BdcGetDevOptionInfo2 at=4 result=-1\n");
  BdcSession* s = Bdc_OpenSession("127.0.0.1", nullptr, "public", folder.folder().c_str(), u"VLDRBDCL.DLL");
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(Bdc_QueryOptionInfo(s), 1u);
  void* held = s->options.records;
  const DWORD reply = s->reply;
  EXPECT_EQ(Bdc_QueryOptionInfo(s), 0u);
  EXPECT_EQ(s->options.records, held);
  EXPECT_EQ(s->options.count, 3u);
  EXPECT_EQ(s->reply, reply);
  const BYTE* first = static_cast<const BYTE*>(held);
  DWORD type;
  std::memcpy(&type, first + 4, 4);
  EXPECT_EQ(type, 3u);
  EXPECT_STREQ(reinterpret_cast<const char*>(first + 8), "Tray3");
  Bdc_CloseSession(s);
}

TEST(BdcListRule, RenewalFieldsAreClearedAfterTheirTerminator) {
  StandInFolder folder;
  const std::string fullName(256, 'N');
  folder.Scenario("[bdc.renewal]\nrow name=\"Option\\0junk\" stamp=\"2026\\0tail\"\nrow name=" + fullName +
                  " stamp=0000\n");
  BdcSession* s = Bdc_OpenSession("127.0.0.1", nullptr, "public", folder.folder().c_str(), u"VLDRBDCL.DLL");
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(Bdc_QueryRenewalInfo(s), 1u);
  ASSERT_EQ(s->renewal.count, 2u);
  const BYTE* r = static_cast<const BYTE*>(s->renewal.records);
  BYTE expectedName[kRenewalNameBytes] = {'O', 'p', 't', 'i', 'o', 'n'};
  BYTE expectedStamp[kRenewalStampBytes] = {'2', '0', '2', '6'};
  EXPECT_EQ(std::memcmp(r + kRenewalNameOffset, expectedName, sizeof expectedName), 0);
  EXPECT_EQ(std::memcmp(r + kRenewalStampOffset, expectedStamp, sizeof expectedStamp), 0);
  EXPECT_EQ(std::memcmp(r + kBdcRenewalRecordBytes + kRenewalNameOffset, fullName.data(), kRenewalNameBytes), 0) << "a full field stays whole";
  Bdc_CloseSession(s);
}

TEST(BdcListRule, CloseFreesEveryList) {
  StandInFolder folder;
  folder.Scenario(std::string(bdctest::kPrinter) +
                  "[bdc.firmware]\nrow name=main\n[bdc.memory]\nrow type=3\n[bdc.input-tray]\nrow tray=1\n"
                  "[bdc.paper-name]\nrow number=1 name=\"Plain\"\n[bdc.output-tray]\nrow number=1\n"
                  "[bdc.finisher]\nrow mask=0x56\n");
  const size_t live = win::LiveBlockCount();
  BdcSession* s = Bdc_OpenSession("127.0.0.1", nullptr, "public", folder.folder().c_str(), u"VLDRBDCL.DLL");
  ASSERT_NE(s, nullptr);
  for (auto query : {Bdc_QueryFirmwareVersion, Bdc_QueryMemoryCapacity, Bdc_QueryOptionInfo, Bdc_QueryInputTrayInfo,
                     Bdc_QueryEntryPaperName, Bdc_QueryOutputTrayInfo, Bdc_QueryMediaPathInfo, Bdc_QueryFinisherInfo,
                     Bdc_QueryRenewalInfo, Bdc_QueryNetGeneralInfo})
    EXPECT_EQ(query(s), 1u);
  EXPECT_EQ(win::LiveBlockCount(), live + 2 + 10);
  EXPECT_EQ(Bdc_CloseSession(s), 1u);
  EXPECT_EQ(win::LiveBlockCount(), live);
}

}  // namespace
