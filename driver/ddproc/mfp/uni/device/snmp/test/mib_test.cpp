// The MIB requests as one table of cases against the private agent, run through both roads: the
// built-in client (no system folder) and the system folder's manager libraries. Each case edits
// the simulated printer's MIB, calls one export and compares a summary of its answer, and where
// it matters the identifiers the printer's handler was asked for.
#include "mib_exports.h"
#include "snmp_agent.h"
#include "snmp_test_support.h"
#include "snmp_binding.h"
#include "snmp_v1_client.h"

#include "model_info.h"

#include <win/error.h>
#include <win/memory.h>
#include <plat/testing.h>
#include <plat/udp_responder.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>

namespace {

using snmptest::Agent;
using snmptest::WithEnterprise;

// The exports take mutable char pointers, so the address and community are arrays and not
// literals.
char kAddress[] = "127.0.0.1";
char kPublic[] = "public";

// These prefixes end in a dot and the cases add the rest: kLevel + "1" is the level of the first
// supply, and kOverlay + "3.1.1" the first overlay name.
const std::string kOverlay = ".1.3.6.1.4.1.32473.1.1.1.1.6.12.1.1.";
const std::string kProfile = ".1.3.6.1.4.1.32473.1.1.1.1.6.13.1.1.";
const std::string kLevel = ".1.3.6.1.2.1.43.11.1.1.9.1.";
const std::string kMaximum = ".1.3.6.1.2.1.43.11.1.1.8.1.";

// One change of the printer's MIB: a new value text ("INTEGER: 5"), or "" to remove the line.
struct Edit {
  std::string oid;
  std::string value;
};

// Each line of the sample is matched against the edits and kept, replaced or dropped. Edits that
// matched no line are added at the end, so a case can also introduce a new object. Removing an
// identifier that is not there does nothing.
std::string Edited(const std::vector<Edit>& edits) {
  std::istringstream in(snmptest::SampleMibWithExtras());
  std::string out;
  std::vector<bool> used(edits.size());
  for (std::string line; std::getline(in, line);) {
    bool replaced = false;
    for (size_t i = 0; i < edits.size(); ++i)
      if (line.rfind(edits[i].oid + " = ", 0) == 0) {
        if (!edits[i].value.empty()) out += edits[i].oid + " = " + edits[i].value + "\n";
        used[i] = replaced = true;
      }
    if (!replaced) out += line + "\n";
  }
  for (size_t i = 0; i < edits.size(); ++i)
    if (!used[i] && !edits[i].value.empty()) out += edits[i].oid + " = " + edits[i].value + "\n";
  return out;
}

// Gives the return value followed by feature=key for each item. The items start zeroed, so a key
// that the request did not fill shows as empty text.
std::string Options(std::vector<std::string> features) {
  std::vector<OptionRequestItem> items(features.size());
  for (size_t i = 0; i < features.size(); ++i) std::snprintf(items[i].feature, 32, "%s", features[i].c_str());
  std::string s = std::to_string(MIB_OptionRequest(kAddress, static_cast<DWORD>(items.size()), items.data(), kPublic));
  for (const auto& item : items) s += std::string(" ") + item.feature + "=" + item.key;
  return s;
}

std::string Supplies(std::vector<std::string> names) {
  std::vector<MarkerSupplyResult> items(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    std::snprintf(items[i].name, 32, "%s", names[i].c_str());
    // The marker separates an item the request cleared (0/0/000000) from one it did not reach,
    // which prints as 77/77/00004D since 77 is 0x4D.
    items[i].kind = items[i].value = items[i].colour = 77;  // untouched items show 77
  }
  std::string s = std::to_string(MIB_MrkSupRequest(kAddress, static_cast<DWORD>(items.size()), items.data(), kPublic));
  char one[96];
  for (const auto& item : items) {
    std::snprintf(one, sizeof one, " %s:%lu/%lu/%06lX", item.name, static_cast<unsigned long>(item.kind),
                  static_cast<unsigned long>(item.value), static_cast<unsigned long>(item.colour));
    s += one;
  }
  return s;
}

std::string Overlays(DWORD selector) {
  OverlayList* list = MIB_OverlayRequest(kAddress, selector, kPublic);
  // The error is read straight after the call and becomes part of the text, so a case can expect
  // "null 87" for a refused selector.
  if (!list) return "null " + std::to_string(GetLastError());
  std::string s = std::to_string(list->count);
  // The records must start directly behind the list header, so header and records form one stretch
  // of memory that a single free call takes.
  EXPECT_EQ(reinterpret_cast<OverlayRecord*>(list + 1), list->records);
  for (DWORD i = 0; i < list->count; ++i)
    s += std::string(" [") + list->records[i].text + "|" + list->records[i].name + "|" + list->records[i].storageKey + "]";
  MIB_FreeOverlayInfo(list);
  return s;
}

std::string Profiles() {
  ProfileList* list = MIB_ProfileRequest(kAddress, kPublic);
  if (!list) return "null " + std::to_string(GetLastError());
  std::string s;
  // All categories are printed, even empty ones, so "0: 1: 2:" stands for a list that was returned
  // without any profile.
  for (int c = 0; c < kProfileCategories; ++c) {
    s += (c ? " " : "") + std::to_string(c) + ":";
    for (DWORD i = 0; i < list->lists[c].count; ++i) {
      const ProfileRecord& r = list->lists[c].records[i];
      s += std::string("[") + r.name + "|" + r.text + "|" + r.storage + "|" + std::to_string(r.colourSpace) + "]";
    }
  }
  MIB_FreeProfileInfo(list);
  return s;
}

using Log = std::optional<std::vector<std::string>>;
// An empty list and no list mean different things: Asks({}) demands that nothing was sent, while
// leaving the field out skips the check.
Log Asks(std::vector<std::string> v) { return Log(std::move(v)); }

// The call is stored as a function because it may run only after the edited MIB is being served.
struct Case {
  const char* what;
  std::vector<Edit> edits;
  std::function<std::string()> call;
  std::string expected;
  Log asked = std::nullopt;  // when given: exactly what the handler was asked
  bool deviceLinks = false;        // the model's UseDeviceLinkProfile switch
};

// Fourteen names are asked, while the option table checked at the end of this file has 13
// features. The first case expects an empty key for OpFax and still a return value of 1.
const std::vector<std::string> kAllFeatures = {
    "OpMachine", "OpMemory", "OpMemoryCard1", "OpHDD", "OpInTray2", "OpInTray3", "OpInTray4",
    "OpInTray5", "OpDuplex", "OpOutTray1", "OpOutTray2", "OpOutTray3", "OpOutTray4", "OpFax"};

// The rows fix several rules. Names match without regard to case. OpMemory asks the same
// identifier eight times when no size matches, so answers are not reused within a request. A bad
// level zeroes only its own item, whereas an unknown supply name makes the call return 0: earlier
// items keep their values, the unknown one is cleared and later ones stay untouched. An empty
// first name ends a table after one request. Device links show up among the profiles only when the
// model's switch is on.
std::vector<Case> Cases() {
  return {
      {"every option feature of the printer", {}, [] { return Options(kAllFeatures); },
       "1 OpMachine=OpMachine1 OpMemory=640MB OpMemoryCard1=DisOpMemoryCard1 OpHDD=EnaOpHDD "
       "OpInTray2=EnaOpInTray2 OpInTray3=EnaOpInTray3 OpInTray4=DisOpInTray4 OpInTray5=DisOpInTray5 "
       "OpDuplex=EnaOpDuplex OpOutTray1=EnaOpOutTray1 OpOutTray2=DisOpOutTray2 OpOutTray3=DisOpOutTray3 "
       "OpOutTray4=DisOpOutTray4 OpFax="},
      {"OpMemory of 2048: no listed size, no fallback", {{".1.3.6.1.2.1.25.2.3.1.5.1", "INTEGER: 2048"}},
       [] { return Options({"opmemory"}); }, "1 opmemory=", Asks(std::vector<std::string>(8, "get .1.3.6.1.2.1.25.2.3.1.5.1"))},
      {"a memory card fitted at storage index 3", {{".1.3.6.1.2.1.25.2.3.1.2.3", "OID: .1.3.6.1.2.1.25.2.1.5"}},
       [] { return Options({"OpMemoryCard1", "OpHDD"}); }, "1 OpMemoryCard1=EnaOpMemoryCard1COK OpHDD=EnaOpHDD"},
      {"OpInTray2 present", {}, [] { return Options({"OpInTray2"}); }, "1 OpInTray2=EnaOpInTray2",
       Asks({"get .1.3.6.1.2.1.43.8.2.1.2.1.2"})},
      {"OpInTray2 absent", {{".1.3.6.1.2.1.43.8.2.1.2.1.2", ""}}, [] { return Options({"OpInTray2"}); },
       "1 OpInTray2=DisOpInTray2", Asks({"get .1.3.6.1.2.1.43.8.2.1.2.1.2"})},
      {"OpOutTray2 asks nothing", {}, [] { return Options({"OpOutTray2"}); }, "1 OpOutTray2=DisOpOutTray2", Asks({})},
      {"OpMachine unlisted", {{".1.3.6.1.2.1.1.2.0", "OID: .1.3.6.1.4.1.32473.1.1.1.1.1.12.1.1"}},
       [] { return Options({"OpMachine", "OpMemory"}); }, "1 OpMachine= OpMemory=640MB"},
      {"supplies as the printer reports them", {},
       [] {
         // Eight names lead to just five pairs of gets, each asking the maximum before the level.
         // Consumable6 and consumable12 are answered as 3/0/000000.
         return Supplies({"Consumable1", "Consumable2", "Consumable3", "Consumable4", "Consumable5", "Consumable6",
                          "Consumable11", "consumable12"});
       },
       "1 Consumable1:0/0/000000 Consumable2:1/25/FFFF00 Consumable3:1/13/FF00FF Consumable4:1/67/00FFFF "
       "Consumable5:1/100/000000 Consumable6:3/0/000000 Consumable11:2/5/000000 consumable12:3/0/000000",
       Asks({"get " + kMaximum + "1", "get " + kLevel + "1", "get " + kMaximum + "2", "get " + kLevel + "2",
             "get " + kMaximum + "3", "get " + kLevel + "3", "get " + kMaximum + "4", "get " + kLevel + "4",
             "get " + kMaximum + "8", "get " + kLevel + "8"})},
      {"a level above the maximum fails the item only", {{kLevel + "1", "INTEGER: 1200"}},
       [] { return Supplies({"Consumable2", "Consumable3"}); }, "1 Consumable2:0/0/000000 Consumable3:1/13/FF00FF"},
      {"a level that is no number fails the item", {{kLevel + "1", "STRING: \"full\""}},
       [] { return Supplies({"Consumable2"}); }, "1 Consumable2:0/0/000000"},
      {"status at level 0", {{kLevel + "8", "INTEGER: 0"}}, [] { return Supplies({"Consumable11"}); },
       "1 Consumable11:2/4/000000"},
      {"status at level 1", {{kLevel + "8", "INTEGER: 1"}}, [] { return Supplies({"Consumable11"}); },
       "1 Consumable11:2/3/000000"},
      {"status at level -2", {{kLevel + "8", "INTEGER: -2"}}, [] { return Supplies({"Consumable11"}); },
       "1 Consumable11:2/0/000000"},
      {"an unknown supply ends the request", {}, [] { return Supplies({"Consumable2", "Toner9", "Consumable3"}); },
       "0 Consumable2:1/25/FFFF00 Toner9:0/0/000000 Consumable3:77/77/00004D"},
      {"overlays in memory", {}, [] { return Overlays(0); },
       "2 [Letterhead|FORM01|OvlForm_HDD] [Invoice|FORM03|OvlForm_HDD]"},
      {"overlays of selector 1", {}, [] { return Overlays(1); }, "1 [Delivery note|FORM02|OvlForm_HDD]"},
      {"overlay table whose first name is empty", {{kOverlay + "3.1.1", "STRING: \"\""}}, [] { return Overlays(0); },
       "0", Asks({"get " + kOverlay + "3.1.1"})},
      {"overlay selector 2", {}, [] { return Overlays(2); }, "null 87", Asks({})},
      {"profiles without device links", {}, Profiles,
       "0:[OfficeRGB|Office RGB|Prof_Memory|6] 1:[PressCMYK|Press CMYK|Prof_MemoryCard1|10] "
       "2:[PressCMYK|Press CMYK|Prof_MemoryCard1|10]"},
      {"profiles with device links", {}, Profiles,
       "0:[OfficeRGB|Office RGB|Prof_Memory|6][ProofLink|Proof device link|Prof_HDD|10] "
       "1:[ProofLink|Proof device link|Prof_HDD|10][PressCMYK|Press CMYK|Prof_MemoryCard1|10] "
       "2:[PressCMYK|Press CMYK|Prof_MemoryCard1|10]",
       std::nullopt, true},
      {"profiles of unknown storage or colour space",
       {{kProfile + "2.1.1", "INTEGER: 9"}, {kProfile + "6.1.3", "INTEGER: 7"}}, Profiles, "0: 1: 2:"},
      {"a profile table whose first name is empty", {{kProfile + "3.1.1", "STRING: \"\""}}, Profiles, "0: 1: 2:",
       Asks({"get " + kProfile + "3.1.1"})},
  };
}

// The two roads the SNMP slots can be bound to.
enum class Road { kBuiltIn, kSystem };

// Each test runs once for each road. SetUp binds the slots and installs a blank model, and
// TearDown undoes both, so the next run can bind the other way.
class MibRequests : public ::testing::TestWithParam<Road> {
 protected:
  void SetUp() override {
    const char* bin = std::getenv("VLDR_BIN_DIR");
    ASSERT_NE(nullptr, bin);
    // The folder setting has to be in place before Snmp_BindApi, which picks the road from it. The
    // member keeps it alive through TearDown.
    if (GetParam() == Road::kSystem) {
      system_ = std::make_unique<plat::testing::ScopedSetting>("SYSTEM_DIR", std::string(bin) + "/system");
    } else {
      plat::testing::ClearSetting("SYSTEM_DIR");
    }
    ASSERT_TRUE(Snmp_BindApi());
    ASSERT_TRUE(Snmp_IsBound());
    // Without this check a failed switch would go unnoticed and both runs would test the same
    // road.
    ASSERT_EQ(GetParam() == Road::kBuiltIn, Snmp_Api().open == SnmpV1Open);
    std::memset(&model_, 0, sizeof model_);
    g_ModelInfo = &model_;
  }
  void TearDown() override {
    // The global points into this object, so it is cleared before the object goes away.
    g_ModelInfo = nullptr;
    Snmp_UnbindApi();
  }
  std::unique_ptr<plat::testing::ScopedSetting> system_;
  ModelInfo model_;
};

TEST_P(MibRequests, TableOfCases) {
  // Compared after every row and not only at the end, so a leaked block is reported with the case
  // that caused it.
  const size_t blocks = win::LiveBlockCount();
  for (const Case& c : Cases()) {
    ASSERT_TRUE(Agent().Serve(Edited(c.edits))) << c.what;
    // Set only after Serve, so that it uses the port the agent has once the edited MIB is loaded.
    plat::testing::ScopedSetting redirect("LOOPBACK_SNMP_PORT", std::to_string(Agent().Port()));
    model_.UseDeviceLinkProfile = c.deviceLinks ? 1 : 0;
    // Cleared right before the call, so the log holds only what this export asked for.
    Agent().ClearAsked();
    EXPECT_EQ(c.expected, c.call()) << c.what;
    if (c.asked) {
      std::vector<std::string> expected;
      // The expected identifiers go through WithEnterprise, as do the ones the tables are compared
      // with in the last test.
      for (const std::string& a : *c.asked) expected.push_back(WithEnterprise(a));
      EXPECT_EQ(expected, Agent().Asked()) << c.what;
    }
    EXPECT_EQ(blocks, win::LiveBlockCount()) << c.what;
  }
  // The agent is shared with other tests, so it gets the unedited sample back. The binding test,
  // for instance, expects 640MB from it.
  ASSERT_TRUE(Agent().Serve(snmptest::SampleMibWithExtras()));
}

TEST_P(MibRequests, ArgumentsAndUnreachablePrinters) {
  OptionRequestItem option{"OpMemory", ""};
  MarkerSupplyResult supply{"Consumable2", 0, 0, 0};
  // All calls are brought to one return type, with the list pointers converted to numbers, so a
  // single loop can expect 0 from each of them.
  struct Call {
    const char* what;
    std::function<long()> call;
  } nullAgent[] = {
      {"MIB_IsModelOK", [] { return MIB_IsModelOK(nullptr, kPublic); }},
      {"MIB_OptionRequest", [&] { return MIB_OptionRequest(nullptr, 1, &option, kPublic); }},
      {"MIB_OptionRequest array", [] { return MIB_OptionRequest(kAddress, 1, nullptr, kPublic); }},
      {"MIB_MrkSupRequest", [&] { return MIB_MrkSupRequest(nullptr, 1, &supply, kPublic); }},
      {"MIB_MrkSupRequest array", [] { return MIB_MrkSupRequest(kAddress, 1, nullptr, kPublic); }},
      {"MIB_OverlayRequest", [] { return static_cast<long>(reinterpret_cast<uintptr_t>(MIB_OverlayRequest(nullptr, 0, kPublic))); }},
      {"MIB_ProfileRequest", [] { return static_cast<long>(reinterpret_cast<uintptr_t>(MIB_ProfileRequest(nullptr, kPublic))); }},
  };
  for (const Call& c : nullAgent) {
    // Reset for each call, so that the code set by the previous one cannot make this check pass.
    SetLastError(0);
    EXPECT_EQ(0, c.call()) << c.what;
    EXPECT_EQ(static_cast<DWORD>(ERROR_INVALID_PARAMETER), GetLastError()) << c.what;
  }
  // The built-in model check is disabled: any printer is accepted without a request.
  plat::testing::ScopedSetting nobody("LOOPBACK_SNMP_PORT", std::to_string(plat::testing::UdpResponder::UnusedPort()));
  EXPECT_EQ(1, MIB_IsModelOK(kAddress, kPublic));
  EXPECT_EQ(0u, MIB_ModelCheckInfo()->enabled);
  // Nobody answers: the list requests give null, the walk of an option ends without a value.
  // (net-snmp does not hear the refusal and waits out every transmission: one request there.)
  EXPECT_EQ(nullptr, MIB_OverlayRequest(kAddress, 0, kPublic));
  if (GetParam() == Road::kBuiltIn) {
    // The call returns 1 even though nobody answered; only the empty key tells the caller that no
    // value was found.
    EXPECT_EQ("1 OpMemory=", Options({"OpMemory"}));
    EXPECT_EQ(nullptr, MIB_ProfileRequest(kAddress, kPublic));
  }
}

// An agent that answers with an error and no binding at all: the list requests give null.
TEST_P(MibRequests, ErrorAnswerWithoutBindings) {
  using namespace snmptest;
  // The reply repeats the request's id and community, so it is accepted as the answer, and the
  // null results come from its empty binding list and not from a reply that was skipped.
  plat::testing::UdpResponder peer([](const plat::testing::Datagram& request, int) {
    const Bytes pdu = Tlv(0xA2, Cat({Int(2, static_cast<int32_t>(RequestId(request))), Int(2, 2), Int(2, 1), Tlv(0x30, {})}));
    return std::vector<plat::testing::Datagram>{Tlv(0x30, Cat({Int(2, 0), Str("public"), pdu}))};
  });
  plat::testing::ScopedSetting redirect("LOOPBACK_SNMP_PORT", std::to_string(peer.Port()));
  EXPECT_EQ(nullptr, MIB_OverlayRequest(kAddress, 0, kPublic));
  EXPECT_EQ(nullptr, MIB_ProfileRequest(kAddress, kPublic));
  EXPECT_EQ(2u, peer.Received().size());  // one request each, answered at once
}

// The lambda names the runs. The test framework accepts only letters, digits and underscores
// there, and each name must be unique.
INSTANTIATE_TEST_SUITE_P(Roads, MibRequests, ::testing::Values(Road::kBuiltIn, Road::kSystem),
                         [](const auto& info) { return info.param == Road::kBuiltIn ? "BuiltIn" : "System"; });

TEST(MibTables, ShapesTheCallersRead) {
  const OptionRequestTable* options = MIB_OptionReqInfo();
  ASSERT_EQ(13u, options->count);
  for (DWORD i = 0; i < options->count; ++i)
    for (DWORD k = 0; k < options->features[i].count; ++k) {
      const OptionValueRecord& v = options->features[i].values[k];
      // Every asked identifier has its suffix; a fallback has neither.
      EXPECT_EQ(v.oid[0] == 0, v.suffix[0] == 0) << v.key;
      // With at most 255 characters, the joined identifier and its terminating zero fit into 256.
      EXPECT_LE(std::strlen(v.oid) + std::strlen(v.suffix), 255u) << v.key;
    }
  const MarkerSupplyTable* supplies = MIB_MrkSupReqInfo();
  EXPECT_EQ(13u, supplies->count);
  // Both exports must hand out the same array, not two equal copies.
  EXPECT_EQ(supplies->items, GET_MrkSupItemList());
  // Index 12 is the last of the 13 entries, so the count includes this entry of kind 999.
  EXPECT_EQ(999u, supplies->items[12].kind);
  EXPECT_EQ(WithEnterprise(".1.3.6.1.4.1.32473.1.1.1.1.6.12.1.1.3.1"), MIB_OvlReqInfo()->formNameOid);
  EXPECT_EQ(WithEnterprise(".1.3.6.1.4.1.32473.1.1.1.1.6.13.1.1.6.1"), MIB_CMProfReqInfo()->colourSpaceOid);
}

}  // namespace
