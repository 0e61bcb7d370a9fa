// The job-control refresh against the simulated printer, as a state table: "UpdateFlag", whether
// the stored renewal number is the device's, and whether the device answers, in both entry forms;
// then the rules of "UpdateCount" and "ResetFlag" and the conditions that keep the refresh off.
#include "auth/control_info.h"
#include "auth/control_info_refresh.h"
#include "auth/user_auth_settings.h"
#include "bdc/bdc_interface.h"
#include "control_fixture.h"
#include "middle_server_fixture.h"
#include "tessera_host.h"
#include "user_auth_fixture.h"

#include "cipher_settings.h"
#include "model_info.h"
#include "test_support.h"
#include "vendor_name.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace {

using authtest::kScenarioRenewal;
using authtest::kVendor;

constexpr const char16_t* kSetting = u"Middle Server Setting";

struct SessionDeleter {
  void operator()(TsraSession* s) const { Tsra_FreeSession(s); }
};
using Session = std::unique_ptr<TsraSession, SessionDeleter>;
using authtest::NewRecord;
using authtest::Record;

// With kAsk the refresh queries the device's authentication setting itself; with kRecord it is
// handed a capability report that already holds the place and the renewal number.
enum class Form { kAsk, kRecord };

class Refresh : public authtest::MiddleServerQueue {
 protected:
  void SetUp() override { Start({kCipherAes, 9, 0}); }
  // A stored record named `name` with RenewalFlag `renewal` (none when absent).
  void StoreOld(const char* name, std::optional<DWORD> renewal) {
    // The number goes into the image, and into "RenewalFlag" only when one is given. Without it
    // the image gets 0 and this helper writes no flag.
    Record r(Usr_AllocControlInfo());
    std::strcpy(r->name, name);
    ASSERT_EQ(Usr_WriteControlInfo(printer_, renewal.value_or(0), r.get()), TRUE);
    if (renewal) Usr_WriteRenewalFlag(printer_, kVendor, *renewal);
  }
  std::string StoredName() {
    Record r(Usr_AllocControlInfo());
    return Usr_ReadControlInfo(printer_, r.get()) ? r->name : "<none>";
  }
  std::optional<DWORD> Dword(BOOL (*read)(HANDLE, LPCWSTR, DWORD*)) {
    DWORD v = 0;
    // An absent value becomes nullopt, so it cannot pass for a stored 0.
    return read(printer_, kVendor, &v) ? std::optional<DWORD>(v) : std::nullopt;
  }
  // Runs one refresh with a new session. In the kRecord form the report is zero but for the place
  // and the renewal number, so bdcPlace_ must name the same place as the scenario, or the two
  // forms would test different devices.
  DWORD Run(Form form, DWORD allowed = 1, DWORD exclusive = 0) {
    Session s(Tsra_CreateSession());
    EXPECT_TRUE(s);
    s->apiVersion = 5.0;
    std::strcpy(s->address, "127.0.0.1");
    TsraComContext context{};
    Tsra_InitComContext(&context);
    if (form == Form::kAsk) return Usr_RefreshControlInfo(s.get(), &context, printer_, allowed, exclusive);
    BYTE report[kBdcAuthCapabilityBytes] = {};
    const DWORD place = bdcPlace_, renewal = kScenarioRenewal;
    std::memcpy(report + bdcauth::kPlace, &place, 4);
    std::memcpy(report + bdcauth::kRenewal, &renewal, 4);
    return Usr_RefreshControlInfo(s.get(), &context, printer_, allowed, report, exclusive);
  }
  // Counts the record calls made so far, so a test compares the totals before and after a run.
  size_t Asked() { return host_->folder().Calls("TSRAGetMiddleServerSetting").size(); }

  DWORD bdcPlace_ = 8;  // MiddleServer
};

TEST_F(Refresh, StateTable) {
  // The rule behind the rows: flag 0 does not fetch; flag 1, flag 2 and an absent flag fetch only
  // when the renewal numbers differ. If the device then stays silent, the old record survives,
  // except under flag 2, where it is removed.
  const struct {
    std::optional<DWORD> updateFlag;
    bool sameRenewal;
    bool deviceAnswers;
    const char* stored;  // the record afterwards
    bool asked;
  } cases[] = {
      {0, false, true, "Old", false},          {0, true, true, "Old", false},
      {1, true, true, "Old", false},           {1, false, true, "Billing", true},
      {1, false, false, "Old", true},          {std::nullopt, true, true, "Old", false},
      {std::nullopt, false, true, "Billing", true}, {std::nullopt, false, false, "Old", true},
      {2, true, true, "Old", false},           {2, false, true, "Billing", true},
      {2, false, false, "<none>", true},
  };
  for (Form form : {Form::kAsk, Form::kRecord}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(form == Form::kAsk ? "ask" : "record") + " flag " +
                   (c.updateFlag ? std::to_string(*c.updateFlag) : "absent") + (c.sameRenewal ? " same" : " new") +
                   (c.deviceAnswers ? " answers" : " silent"));
      // The cases share one queue, so the flag is deleted first; otherwise an "absent" case would
      // run with the flag of the case before.
      Usr_DeleteMiddleServerValue(printer_, kVendor, u"UpdateFlag");
      if (c.updateFlag) Usr_WriteUpdateFlag(printer_, kVendor, *c.updateFlag);
      StoreOld("Old", c.sameRenewal ? kScenarioRenewal : kScenarioRenewal - 1);
      // Known starting values: a count of 5 shows 6 after one fetch, and with both forms deleted,
      // a form found afterwards was built by this run.
      Usr_WriteUpdateCount(printer_, kVendor, 5);
      Usr_WriteResetFlag(printer_, kVendor, 1);
      Usr_DeleteInterimUI(printer_, kVendor);
      Usr_DeleteInterimUITmp(printer_, kVendor);
      // The row for a silent device fails just the record call. The capability call still answers,
      // and the refresh returns 1 in these cases too.
      Scenario(authtest::MiddleServerScenario(
          "MiddleServer", kScenarioRenewal,
          c.deviceAnswers ? "" : "row call=TSRAGetMiddleServerSetting result=2\n"));
      const size_t before = Asked();
      EXPECT_EQ(Run(form), 1u);
      EXPECT_EQ(Asked() - before, c.asked ? 1u : 0u);
      EXPECT_EQ(StoredName(), c.stored);
      const bool fetched = std::string(c.stored) == "Billing";
      // Groups as (fetched or same) ? the device's number : one less. A failed fetch keeps the old
      // number, even under flag 2 where the record is gone, so the numbers still differ
      // afterwards.
      EXPECT_EQ(Dword(Usr_ReadRenewalFlag), fetched || c.sameRenewal ? kScenarioRenewal : kScenarioRenewal - 1);
      EXPECT_EQ(Dword(Usr_ReadUpdateCount), fetched ? 6u : 5u);
      EXPECT_EQ(Has(kSetting, u"InterimUI"), fetched);
      EXPECT_EQ(Has(kSetting, u"InterimUITmp"), fetched);
      EXPECT_EQ(Dword(Usr_ReadResetFlag), 1u);
    }
  }
}

TEST_F(Refresh, FirstFetchAndTheCountsRules) {
  // Nothing stored: fetched, counted from 0.
  EXPECT_EQ(Run(Form::kAsk), 1u);
  EXPECT_EQ(StoredName(), "Billing");
  EXPECT_EQ(Dword(Usr_ReadUpdateCount), 1u);
  EXPECT_EQ(Dword(Usr_ReadResetFlag), 1u);
  EXPECT_TRUE(Has(kSetting, u"InterimUI"));
  // A second run finds the record current and changes nothing.
  const std::string image = Get(HKEY_CURRENT_USER, kSetting, u"ControlInfo");
  const size_t asked = Asked();
  EXPECT_EQ(Run(Form::kAsk), 1u);
  EXPECT_EQ(Asked(), asked);
  EXPECT_EQ(Get(HKEY_CURRENT_USER, kSetting, u"ControlInfo"), image);
  EXPECT_EQ(Dword(Usr_ReadUpdateCount), 1u);
  // The count past 0x7FFFFFFE starts again at 1.
  Usr_WriteRenewalFlag(printer_, kVendor, 1);
  // One more would be 0x7FFFFFFF; the count is expected to go back to 1 instead of reaching it.
  Usr_WriteUpdateCount(printer_, kVendor, 0x7FFFFFFE);
  Run(Form::kAsk);
  EXPECT_EQ(Dword(Usr_ReadUpdateCount), 1u);
}

TEST_F(Refresh, ResetFlagRebuildsTheFormForAnUnchangedNumber) {
  // The stored record is unreadable while its number is the device's: fetched again, not counted,
  // and the form rebuilt only while "ResetFlag" is 0.
  for (DWORD reset : {0u, 1u}) {
    SCOPED_TRACE(reset);
    Usr_DeleteControlInfo(printer_);
    // Set after the delete: with the numbers equal, the missing record is the only cause left for
    // a fetch.
    Usr_WriteRenewalFlag(printer_, kVendor, kScenarioRenewal);
    Usr_WriteUpdateCount(printer_, kVendor, 9);
    Usr_WriteResetFlag(printer_, kVendor, reset);
    Usr_DeleteInterimUI(printer_, kVendor);
    Run(Form::kAsk);
    EXPECT_EQ(StoredName(), "Billing");
    EXPECT_EQ(Dword(Usr_ReadUpdateCount), 9u);
    // A flag of 0 gives a form and ends at 1. A flag of 1 gives no form, since the number has not
    // changed.
    EXPECT_EQ(Has(kSetting, u"InterimUI"), reset == 0);
    EXPECT_EQ(Dword(Usr_ReadResetFlag), 1u);
  }
}

TEST_F(Refresh, ConditionsThatKeepItOff) {
  Usr_WriteUpdateFlag(printer_, kVendor, 2);
  // place is what the simulated device reports, and bdcPlace is the same place for the kRecord
  // form: 4 for Device, 8 for MiddleServer, 32 for DeviceAndExtServer. The exclusive argument is
  // tried against the external server, where it turns a fetch into none.
  const struct {
    const char* what;
    std::string place;
    DWORD bdcPlace;
    DWORD allowed, exclusive, modelFlag;
    bool fetched;
  } cases[] = {
      {"not allowed", "MiddleServer", 8, 0, 0, 1, false},
      {"model without it", "MiddleServer", 8, 1, 0, 0, false},
      {"device authentication", "Device", 4, 1, 0, 1, false},
      {"external server", "DeviceAndExtServer", 32, 1, 0, 1, true},
      {"external server, exclusive", "DeviceAndExtServer", 32, 1, 1, 1, false},
  };
  for (Form form : {Form::kAsk, Form::kRecord}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      Usr_DeleteControlInfo(printer_);
      Usr_DeleteRenewalFlag(printer_, kVendor);
      Scenario(authtest::MiddleServerScenario(c.place));
      bdcPlace_ = c.bdcPlace;
      model_.InterimAuthenticSetting = c.modelFlag;
      // Being kept off is not a failure: the result is 1 whether the record was fetched or not.
      EXPECT_EQ(Run(form, c.allowed, c.exclusive), 1u);
      EXPECT_EQ(StoredName(), c.fetched ? "Billing" : "<none>");
    }
  }
}

TEST_F(Refresh, NoSettingNoRefresh) {
  // Here the capability call fails, not the record call. The refresh then returns 0, asks for
  // nothing more and leaves the old record, though its number is one behind.
  Scenario(authtest::MiddleServerScenario("MiddleServer", kScenarioRenewal,
                                          "row call=TSRAGetAuthCapability result=2\n"));
  StoreOld("Old", kScenarioRenewal - 1);
  EXPECT_EQ(Run(Form::kAsk), 0u);
  EXPECT_EQ(StoredName(), "Old");
  EXPECT_EQ(Asked(), 0u);
}

}  // namespace

namespace {

// The stand-in lays the scenario's record in the layout the driver reads: each type's fields at
// the offsets of ControlInfoRecord, the count from the rows or from the head.
TEST_F(Refresh, TheSimulatedRecordHasTheDriversLayout) {
  Session s(Tsra_CreateSession());
  ASSERT_TRUE(s);
  std::strcpy(s->address, "127.0.0.1");
  ASSERT_EQ(Tsra_EnsureAccess(s.get()), 1u);
  Record r = authtest::NewRecord();
  ASSERT_EQ(Tsra_QueryMiddleServerSetting(s.get(), r.get()), 1u);
  EXPECT_STREQ(r->name, "Billing");
  EXPECT_EQ(r->count, 10);
  EXPECT_STREQ(r->trailing, "Charges are booked to the cost centre");
  const ControlInfoEntry* e = r->entries;
  EXPECT_STREQ(e[0].key, "CostCentre");
  EXPECT_STREQ(e[0].firstText, "Cost centre");
  EXPECT_STREQ(e[0].t1.text, "CC-4711-Alpha");
  EXPECT_EQ(e[1].t2.number, 3000000001u);
  EXPECT_EQ(e[1].t2.byte1, 1);
  EXPECT_EQ(e[2].t3.flag, 1);
  EXPECT_STREQ(e[2].t3.text2, "No");
  EXPECT_EQ(e[3].t4.year, 2026);
  EXPECT_STREQ(e[3].t4.zoneHours, "-5");
  // The device's record signs both zone parts, while the interim form stored from it keeps the
  // sign on the hours alone.
  EXPECT_STREQ(e[3].t4.zoneMinutes, "-30");
  EXPECT_EQ(e[3].t4.kind, 4);
  EXPECT_STREQ(e[4].t5.text, "Project Andromeda");
  EXPECT_STREQ(e[5].t6.current, "blue");
  ASSERT_EQ(e[5].t6.options.count, 2);
  EXPECT_STREQ(e[5].t6.options.items[1].name, "Blue");
  EXPECT_STREQ(e[5].t6.options.items[1].text, "Blue paper");
  EXPECT_STREQ(e[6].t7.texts[1], "second");
  EXPECT_EQ(e[6].t7.options.count, 1);
  EXPECT_EQ(e[7].type, 8);
  EXPECT_STREQ(e[8].t9.text16, "Sub");
  EXPECT_STREQ(e[9].t10.text32, "Manager");

  // A head count of 12 stands although one entry row is given. Twenty semicolons make 21 options,
  // one above the 20 that the sample record uses.
  const struct {
    const char* what;
    std::string rows;
    LONG count;  // -1: the call fails
  } cases[] = {
      {"count from the head", "[tessera.middle-server]\nrow name=N count=12\n[tessera.middle-server.entry]\nrow type=5\n", 12},
      {"no entries", "[tessera.middle-server]\nrow name=N\n", 0},
      {"21 options", "[tessera.middle-server]\nrow name=N\n[tessera.middle-server.entry]\nrow type=6 options=\"" +
                         std::string(20, ';') + "\"\n", -1},
      {"option name too long", "[tessera.middle-server]\nrow name=N\n[tessera.middle-server.entry]\nrow type=6 options=\"" +
                                   std::string(33, 'n') + "=t\"\n", -1},
      {"field of another type", "[tessera.middle-server]\nrow name=N\n[tessera.middle-server.entry]\nrow type=5 number=1\n", -1},
      {"no head", "[tessera.auth]\nrow place=MiddleServer\n", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario(c.rows);
    // Zeroed for each case, so a count left by the one before cannot pass for this one's.
    std::memset(r.get(), 0, sizeof(ControlInfoRecord));
    EXPECT_EQ(Tsra_QueryMiddleServerSetting(s.get(), r.get()), c.count >= 0 ? 1u : 0u);
    if (c.count >= 0) {
      EXPECT_EQ(r->count, c.count);
    }
  }
}

}  // namespace
