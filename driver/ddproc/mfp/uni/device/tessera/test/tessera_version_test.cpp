// The Tessera API version and road of a machine and phase: the version and enabled flag over the
// model's lists, the selection of machine and phase in a caller's settings, the current-version
// test, the inquiry levels and the queue names of the road.
#include "auth/user_auth_settings.h"
#include "road_fixture.h"
#include "tessera/tessera_version.h"
#include "test/machine_seed.h"

#include <plat/registry_testing.h>
#include <plat/testing.h>
#include <win/memory.h>
#include <win/spooler.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using roadtest::RoadTest;

class TesseraVersion : public RoadTest {};

TEST_F(TesseraVersion, VersionAndFlagPerMachineAndPhase) {
  const struct {
    const char* machine;
    const char* phase;  // null: no phase selected
    double version;
    DWORD enabled;
  } cases[] = {
      {"Machine42", "Phase0", 4.2, 0},
      {"Machine42", "Phase1", 5.0, 1},
      {"Machine42", "Phase2", 0.0, 0},  // past the list
      {"Machine42", nullptr, 4.2, 0},   // no phase: the first
      {"Machine50", "Phase0", 5.0, 1},  // one element answers every phase
      {"Machine50", "Phase2", 5.0, 1},
      {"Machine50", nullptr, 5.0, 1},
      {"MachineOne", "Phase1", 5.0, 0},  // no "Cache" item: never enabled
      {"MachineBlank", "Phase0", 4.2, 1},  // blanks cut, names and "Enable" in any case
      {"MachineBlank", "Phase1", 5.21, 1},
      {"MachineShort", "Phase0", 4.2, 1},
      {"MachineShort", "Phase1", 5.0, 0},  // the "Cache" text ends before this phase
      {"MachineShort", "Phase2", 5.21, 0},
      {"MachineOdd", "Phase0", 0.0, 1},  // a name close to one of the table is no version
      {"MachineOdd", "Phase1", 0.0, 1},
      {"Machine521", "Phase1", 5.21, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.machine) + " " + (c.phase ? c.phase : "no phase"));
    DWORD enabled = 77;
    EXPECT_EQ(SelectTsraVersion(model_, table(), c.machine, c.phase, &enabled), c.version);
    EXPECT_EQ(enabled, c.enabled);
    EXPECT_EQ(Tsra_GetApiVersionFor(model_, table(), c.machine, c.phase), c.version);

    Select("OpMachine", c.machine);
    if (c.phase) Select("OpMachinePhase", c.phase);
    else SelectIndex("OpMachinePhase", 3);  // past the phase list: no phase
    EXPECT_EQ(Tsra_GetApiVersion(model_, settings(), table()), c.version);
    EXPECT_EQ(IsTsraSupported(settings(), nullptr), c.enabled == 1 ? TRUE : FALSE);
  }
}

TEST_F(TesseraVersion, NoListLeavesTheFlagAlone) {
  for (const char* machine : {"MachineNone", "NoSuchMachine", static_cast<const char*>(nullptr)}) {
    DWORD enabled = 77;
    EXPECT_EQ(SelectTsraVersion(model_, table(), machine, "Phase0", &enabled), 0.0);
    EXPECT_EQ(enabled, 77u);
  }
  DWORD enabled = 77;
  EXPECT_EQ(SelectTsraVersion(nullptr, table(), "Machine50", "Phase0", &enabled), 0.0);
  EXPECT_EQ(enabled, 77u);
  // Machine names are found without regard to case.
  EXPECT_EQ(SelectTsraVersion(model_, table(), "machine50", nullptr, &enabled), 5.0);
  EXPECT_EQ(enabled, 1u);
}

TEST_F(TesseraVersion, WithoutTheCacheSwitchTheRoadIsClosedButTheVersionStands) {
  Select("OpMachine", "Machine42");
  Select("OpMachinePhase", "Phase1");
  ASSERT_TRUE(IsTsraSupported(settings(), nullptr));
  model_->DeviceInfoCache = 0;
  EXPECT_FALSE(IsTsraSupported(settings(), nullptr));
  EXPECT_EQ(Tsra_GetApiVersion(model_, settings(), table()), 5.0);
}

TEST_F(TesseraVersion, NoMachineSelected) {
  // A stored index past the machine list is no selection.
  SelectIndex("OpMachine", 8);
  EXPECT_EQ(Opt_GetSelectedMachine(settings(), table()), nullptr);
  EXPECT_EQ(Tsra_GetApiVersion(model_, settings(), table()), 0.0);
  EXPECT_FALSE(IsTsraSupported(settings(), nullptr));
  SelectIndex("OpMachine", 0xFFFFFFFF);
  EXPECT_EQ(Opt_GetSelectedMachine(settings(), table()), nullptr);

  // A table without "OpMachine"; the option names are found without regard to case.
  roadtest::OptionTable other({{"opmachinephase", {"Phase0"}}, {"OpWLAN", {"DisOpWLAN"}}});
  g_DeviceOptionTable = other.get();
  Pdm_Set(settings(), Dev_OptionSlot(0), DWORD{0});
  EXPECT_EQ(Opt_GetSelectedMachine(settings(), other.get()), nullptr);
  EXPECT_STREQ(Opt_GetSelectedMachinePhase(settings(), other.get()), "Phase0");
  EXPECT_FALSE(IsTsraSupported(settings(), nullptr));
  EXPECT_EQ(Tsra_GetApiVersion(model_, settings(), other.get()), 0.0);
  EXPECT_EQ(Opt_GetSelectedMachine(nullptr, table()), nullptr);
  EXPECT_EQ(Opt_GetSelectedMachine(settings(), nullptr), nullptr);
}

TEST(TesseraVersionList, CurrentVersionsAndLevels) {
  const struct {
    double version;
    DWORD current, level, five;
  } cases[] = {
      {0.0, 0, 0, 0}, {3.0, 0, 0, 0}, {3.1, 0, 0, 0},  {3.3, 0, 0, 0},  {4.0, 0, 0, 0},
      {51.1, 0, 0, 0}, {4.2, 1, 1, 0}, {5.0, 1, 2, 1}, {5.21, 1, 3, 1}, {5.2, 1, 0, 0},
      {4.2000001, 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    EXPECT_EQ(Tsra_IsCurrentApi(c.version), c.current);
    EXPECT_EQ(Tsra_GetInquiryLevel(c.version), c.level);
    EXPECT_EQ(Tsra_IsVersion5(c.version), c.five);
  }
  // Every name of the table gives its value; the table holds 5.21.
  for (size_t i = 0; i < kTsraVersionNameCount; ++i)
    EXPECT_EQ(Tsra_VersionOfName(kTsraVersionNames[i].name, std::strlen(kTsraVersionNames[i].name)),
              kTsraVersionNames[i].value);
  EXPECT_EQ(Tsra_VersionOfName("VERSION_5_21", 12), 5.21);
  EXPECT_EQ(Tsra_VersionOfName("VERSION_5_2", 11), 0.0);
}

TEST(TesseraVersionList, NodesTextsAndAllocationFailure) {
  const size_t live = win::LiveBlockCount();
  TsraVersionNode* list = Tsra_BuildVersionList("A, VERSION_4_2 ,,", 17, "Enable", 6);
  ASSERT_NE(list, nullptr);
  std::vector<std::string> texts;
  for (const TsraVersionNode* n = list; n; n = n->next) texts.push_back(n->text);
  EXPECT_EQ(texts, (std::vector<std::string>{"A", "VERSION_4_2", "", ""}));
  EXPECT_EQ(list->enabled, 1u);
  EXPECT_EQ(list->next->version, 4.2);
  EXPECT_EQ(win::LiveBlockCount(), live + 4);
  Tsra_FreeVersionList(list);
  EXPECT_EQ(win::LiveBlockCount(), live);

  // A node that cannot be had ends the list there.
  plat::testing::FailAllocation(2);
  list = Tsra_BuildVersionList("VERSION_4_2,VERSION_5_0,VERSION_5_21", 36, nullptr, 0);
  plat::testing::FailAllocation(0);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->next, nullptr);
  EXPECT_EQ(list->enabled, 0u);
  Tsra_FreeVersionList(list);
  plat::testing::FailAllocation(1);
  EXPECT_EQ(Tsra_BuildVersionList("VERSION_4_2", 11, nullptr, 0), nullptr);
  plat::testing::FailAllocation(0);
  EXPECT_EQ(win::LiveBlockCount(), live);
}

class QueueNames : public RoadTest {
 protected:
  plat::testing::ScopedTempRoot root_;
};

TEST_F(QueueNames, BothNamesOnTheRoadAndNoBlockLeft) {
  HANDLE queue = device_test::AddQueue(u"TX-63", u"IP_192.0.2.10");
  ASSERT_NE(queue, nullptr);
  const struct {
    const char* phase;
    DWORD result;
  } cases[] = {{"Phase1", 1}, {"Phase0", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.phase);
    Select("OpMachine", "Machine42");
    Select("OpMachinePhase", c.phase);
    const size_t live = win::LiveBlockCount();
    WCHAR* printer = nullptr;
    WCHAR* driver = nullptr;
    EXPECT_EQ(Tsra_GetQueueNames(settings(), &printer, &driver, queue), c.result);
    ASSERT_NE(printer, nullptr);
    ASSERT_NE(driver, nullptr);
    if (c.result) {
      EXPECT_EQ(std::u16string(printer), u"TX-63");
      EXPECT_EQ(std::u16string(driver), u"TX-63Series");
    } else {
      EXPECT_EQ(printer[0], 0);
    }
    EXPECT_EQ(win::LiveBlockCount(), live + 2);
    LocalFree(printer);
    LocalFree(driver);
    EXPECT_EQ(win::LiveBlockCount(), live);
  }
  ClosePrinter(queue);
  EXPECT_EQ(Tsra_GetQueueNames(settings(), nullptr, nullptr, nullptr), 0u);
}

}  // namespace
