// The back ends' decisions over the authentication options: type codes and on/off tests as tables
// over the selected item and the model's switches, the single-sign-on test's exact option name,
// the mapping of a Tessera report back onto the selections, the key kinds, the state filler and
// the cached Bdc capability.
#include "backend/capability_mapping.h"
#include "cache/device_cache.h"
#include "cache/device_items.h"
#include "renewal_records.h"
#include "road_fixture.h"
#include "tessera/tessera_session.h"
#include "vendor_name.h"

#include <plat/registry_testing.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using roadtest::RoadTest;

const char* const kAuthItems[] = {"DevUserAuthentic_Dis",          "DevUserAuthentic_Engin",
                                  "DevUserAuthentic_GeneralSV",    "DevUserAuthentic_EngineandGSV",
                                  "DevUserAuthentic_InterSV",      "DevUserAuthentic_EngineandISV"};

class Capability : public RoadTest {
 protected:
  DWORD AuthSlot() const { return options_.Slot("DevUserAuthentication"); }
  DWORD Selected(const char* option) const { return Pdm_Get(settings_.data(), Dev_OptionSlot(options_.Slot(option))); }
};

TEST_F(Capability, AuthTypeOverItemsAndInterim) {
  // Per item: the type without and with the model's interim authentication; the last row is an
  // index past the list (no selection).
  const DWORD types[][2] = {{1, 1}, {3, 3}, {2, 2}, {5, 5}, {1, 4}, {3, 6}, {1, 1}};
  for (DWORD interim = 0; interim < 2; ++interim) {
    model_->InterimAuthenticSetting = interim;
    for (DWORD i = 0; i < std::size(types); ++i) {
      SCOPED_TRACE(testing::Message() << "item " << i << " interim " << interim);
      SelectIndex("DevUserAuthentication", i);
      EXPECT_EQ(Cap_GetAuthType(settings()), types[i][interim]);
    }
  }
}

TEST_F(Capability, UserAndInterimAuthenticationOverItemsAndAuthUseEngine) {
  // Per item, for (interim, AuthUseEngine) = (0,0), (0,1), (1,0), (1,1): user auth on, interim on.
  const struct {
    DWORD user[4];
    DWORD interimOn[4];
  } rows[] = {
      {{0, 0, 0, 0}, {0, 0, 0, 0}},  // Dis
      {{1, 1, 1, 1}, {0, 0, 0, 0}},  // Engin
      {{1, 1, 1, 1}, {0, 0, 0, 0}},  // GeneralSV
      {{1, 1, 1, 1}, {0, 0, 0, 0}},  // EngineandGSV
      {{0, 0, 1, 1}, {0, 0, 1, 1}},  // InterSV
      {{0, 1, 1, 1}, {0, 0, 1, 0}},  // EngineandISV
  };
  model_->UserAuthentication = 1;
  for (DWORD i = 0; i < std::size(rows); ++i) {
    Select("DevUserAuthentication", kAuthItems[i]);
    for (DWORD k = 0; k < 4; ++k) {
      SCOPED_TRACE(testing::Message() << kAuthItems[i] << " interim " << k / 2 << " engine " << k % 2);
      model_->InterimAuthenticSetting = k / 2;
      EXPECT_EQ(Cap_IsUserAuthOn(model_, settings(), table(), k % 2), rows[i].user[k]);
      EXPECT_EQ(Cap_IsInterimAuthOn(model_, settings(), table(), k % 2), rows[i].interimOn[k]);
    }
  }
  model_->UserAuthentication = 0;
  Select("DevUserAuthentication", "DevUserAuthentic_Engin");
  EXPECT_EQ(Cap_IsUserAuthOn(model_, settings(), table(), 1), 0u);
  EXPECT_EQ(Cap_IsUserAuthOn(nullptr, settings(), table(), 1), 0u);
}

TEST_F(Capability, AccountTrackAndSingleSignOn) {
  Select("DevAccountTrack", "DevAccountTrack_Ena");
  EXPECT_EQ(Cap_IsAccountTrackOn(model_, settings(), table()), 0u);  // the model has no account track
  model_->AccountTrackSetting = 1;
  EXPECT_EQ(Cap_IsAccountTrackOn(model_, settings(), table()), 1u);
  Select("DevAccountTrack", "DevAccountTrack_Dis");
  EXPECT_EQ(Cap_IsAccountTrackOn(model_, settings(), table()), 0u);

  Select("DevSingleSignOn", "DevSSO_Ena");
  EXPECT_EQ(Cap_IsSingleSignOnOn(settings()), 0u);  // the model has no single sign-on
  model_->SingleSignOn = 1;
  EXPECT_EQ(Cap_IsSingleSignOnOn(settings()), 1u);
  Select("DevSingleSignOn", "DevSSO_Dis");
  EXPECT_EQ(Cap_IsSingleSignOnOn(settings()), 0u);
  // The option's name is compared exactly.
  roadtest::OptionTable other({{"DevSingleSignon", {"DevSSO_Ena"}}, {"DEVSINGLESIGNON", {"DevSSO_Ena"}}});
  g_DeviceOptionTable = other.get();
  Pdm_Set(settings(), Dev_OptionSlot(0), DWORD{0});
  Pdm_Set(settings(), Dev_OptionSlot(1), DWORD{0});
  EXPECT_EQ(Cap_IsSingleSignOnOn(settings()), 0u);
}

// A session whose capability report holds the given texts.
struct Report {
  const char* place;
  const char* account;
  BYTE publicUser = 0;
  const char* sso = "";
};

TsraSession MakeSession(const Report& r) {
  TsraSession s{};
  std::strncpy(reinterpret_cast<char*>(s.authCapability + kTsraAuthPlace), r.place, kTsraAuthTextBytes - 1);
  std::strncpy(reinterpret_cast<char*>(s.authCapability + kTsraAuthAccountTrack), r.account, kTsraAuthTextBytes - 1);
  s.authCapability[kTsraAuthPublicUser] = r.publicUser;
  std::memcpy(s.settings, r.sso, std::strlen(r.sso));
  return s;
}

TEST_F(Capability, TesseraReportOntoTheSelections) {
  const struct {
    Report report;
    DWORD interim;
    DWORD result;
    const char* auth;  // expected selections (null: unchanged from the start)
    const char* account;
    const char* publicUser;
    const char* sso;
  } cases[] = {
      {{"Device", "None", 1, "kerberos"}, 0, 1, "DevUserAuthentic_Engin", "DevAccountTrack_Dis",
       "DevPublicUserAccess_OK", "DevSSO_Ena"},
      {{"Server", "Password", 0}, 0, 1, "DevUserAuthentic_GeneralSV", "DevAccountTrack_Ena",
       "DevPublicUserAccess_NG", "DevSSO_Dis"},
      {{"MiddleServer", "UserSelection", 2}, 0, 1, "DevUserAuthentic_Dis", "DevAccountTrack_Ena",
       "DevPublicUserAccess_NG", "DevSSO_Dis"},
      {{"MiddleServer", ""}, 1, 1, "DevUserAuthentic_InterSV", nullptr, "DevPublicUserAccess_NG", "DevSSO_Dis"},
      {{"DeviceAndExtServer", ""}, 0, 1, "DevUserAuthentic_Engin", nullptr, "DevPublicUserAccess_NG", "DevSSO_Dis"},
      {{"DeviceAndExtServer", ""}, 1, 1, "DevUserAuthentic_EngineandISV", nullptr, "DevPublicUserAccess_NG",
       "DevSSO_Dis"},
      {{"DeviceAndServer", "OnWithUserAuthentication"}, 0, 1, "DevUserAuthentic_EngineandGSV", "DevAccountTrack_Ena",
       "DevPublicUserAccess_NG", "DevSSO_Dis"},
      {{"None", "AccountPassword", 1}, 0, 1, "DevUserAuthentic_Dis", "DevAccountTrack_Ena", "DevPublicUserAccess_OK",
       "DevSSO_Dis"},
      // Only an account-track mode: the public-user and single-sign-on selections stay.
      {{"", "AccountPassword", 1, "kerberos"}, 0, 1, nullptr, "DevAccountTrack_Ena", nullptr, nullptr},
      // Texts are compared exactly: nothing follows from these.
      {{"device", "none "}, 0, 0, nullptr, nullptr, nullptr, nullptr},
      {{"", ""}, 0, 0, nullptr, nullptr, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.report.place) + "/" + c.report.account);
    model_->InterimAuthenticSetting = c.interim;
    // A start that differs from every expected selection where it can.
    Select("DevUserAuthentication", "DevUserAuthentic_GeneralSV");
    Select("DevAccountTrack", "DevAccountTrack_Dis");
    Select("DevPublicUser", "DevPublicUserAccess_NG");
    Select("DevSingleSignOn", "DevSSO_Dis");
    const std::vector<BYTE> before = settings_;
    const TsraSession s = MakeSession(c.report);
    DWORD changed = 0;
    EXPECT_EQ(Cap_ApplyTsraAuthCapability(&s, settings(), &changed), c.result);
    auto expect = [&](const char* option, const char* item, const char* start) {
      EXPECT_EQ(Selected(option), options_.Position(option, item ? item : start)) << option;
    };
    expect("DevUserAuthentication", c.auth, "DevUserAuthentic_GeneralSV");
    expect("DevAccountTrack", c.account, "DevAccountTrack_Dis");
    expect("DevPublicUser", c.publicUser, "DevPublicUserAccess_NG");
    expect("DevSingleSignOn", c.sso, "DevSSO_Dis");
    EXPECT_EQ(changed, settings_ != before ? 1u : 0u);
  }
}

TEST_F(Capability, ChangedFlagAndItemsMissingFromALIst) {
  const TsraSession s = MakeSession({"Server", "None"});
  Select("DevUserAuthentication", "DevUserAuthentic_GeneralSV");
  Select("DevAccountTrack", "DevAccountTrack_Dis");
  Select("DevPublicUser", "DevPublicUserAccess_NG");
  Select("DevSingleSignOn", "DevSSO_Dis");
  DWORD changed = 0;
  EXPECT_EQ(Cap_ApplyTsraAuthCapability(&s, settings(), &changed), 1u);
  EXPECT_EQ(changed, 0u);  // already so
  EXPECT_EQ(Cap_ApplyTsraAuthCapability(&s, settings(), nullptr), 1u);
  EXPECT_EQ(Cap_ApplyTsraAuthCapability(nullptr, settings(), &changed), 0u);

  // An option whose list lacks the item keeps its selection; names are found without regard to case.
  roadtest::OptionTable other({{"devuserauthentication", {"DevUserAuthentic_Dis", "DevUserAuthentic_GeneralSV"}},
                               {"DevAccountTrack", {"DevAccountTrack_Ena"}}});
  g_DeviceOptionTable = other.get();
  Pdm_Set(settings(), Dev_OptionSlot(0), DWORD{0});
  Pdm_Set(settings(), Dev_OptionSlot(1), DWORD{5});
  EXPECT_EQ(Cap_ApplyTsraAuthCapability(&s, settings(), &changed), 1u);
  EXPECT_EQ(changed, 1u);
  EXPECT_EQ(Pdm_Get(settings(), Dev_OptionSlot(0)), 1u);
  EXPECT_EQ(Pdm_Get(settings(), Dev_OptionSlot(1)), 5u);
}

TEST(CapabilityCodes, KeyKindsAndStates) {
  const struct {
    const char* text;
    DWORD code;
  } kinds[] = {{"FactoryDefault", 1}, {"userdefined", 2}, {"UNIDENTIFIED", 3}, {"Unidentified ", 0},
               {"Factory", 0},        {"", 0},           {nullptr, 0}};
  for (const auto& k : kinds) EXPECT_EQ(Cap_KeyKindCode(k.text), k.code) << (k.text ? k.text : "null");

  DWORD states[25];
  for (DWORD& s : states) s = 7;
  Cap_FillStates(states, 25, kRenewalAskDevice);
  for (DWORD i = 0; i < 25; ++i) EXPECT_EQ(states[i], i < 20 ? 2u : 7u) << i;
  Cap_FillStates(states, 3, kRenewalUnchanged);
  EXPECT_EQ(states[2], 1u);
  EXPECT_EQ(states[3], 2u);
  Cap_FillStates(nullptr, 25, 1);
}

class CachedAuth : public ::testing::Test {
 protected:
  void SetUp() override {
    Vendor_SetBuiltInName();
    ASSERT_EQ(DevCache_WriteRenewalInfo(names_, 6, renewal_.data()), 1u);
  }
  void Store(DWORD place, DWORD account) {
    BYTE record[744] = {};
    std::memcpy(record + 4, &place, 4);
    std::memcpy(record + 8, &account, 4);
    ASSERT_EQ(DevCache_WriteFixed(names_, kItemAuthCapability, record), 1u);
  }
  plat::testing::ScopedTempRoot root_;
  DevCacheNames names_{VendorDisplayName, u"TX-63", u"TX-63Series"};
  std::vector<RenewalRecord> renewal_ = renewaltest::Stamped();
};

TEST_F(CachedAuth, PlaceAndAccountBitsThatNeedCredentials) {
  DWORD states[kRenewalCategoryCount] = {1, 1, 1, 1, 1, 1};
  const struct {
    DWORD place, account, needs;
  } cases[] = {{1, 1, 0},  {2, 1, 1},  {4, 0, 1}, {8, 0, 1}, {16, 0, 1}, {32, 0, 1}, {64, 0, 0}, {6, 1, 0},
               {1, 2, 1},  {0, 4, 1},  {0, 8, 1}, {0, 16, 1}, {0, 32, 0}, {0, 3, 0},  {0, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "place " << c.place << " account " << c.account);
    Store(c.place, c.account);
    EXPECT_EQ(Cap_CachedAuthNeedsCredentials(states, u"TX-63", u"TX-63Series"), c.needs);
  }
  // Asked of the device, or not cached: no.
  Store(2, 2);
  states[kCategoryAuthSetting] = kRenewalAskDevice;
  EXPECT_EQ(Cap_CachedAuthNeedsCredentials(states, u"TX-63", u"TX-63Series"), 0u);
  states[kCategoryAuthSetting] = kRenewalUnchanged;
  EXPECT_EQ(Cap_CachedAuthNeedsCredentials(nullptr, u"TX-63", u"TX-63Series"), 0u);
  EXPECT_EQ(Cap_CachedAuthNeedsCredentials(states, u"Other", u"TX-63Series"), 0u);
  // A changed stamp makes the cached value stale.
  auto changed = renewaltest::Stamped("20270101000000");
  ASSERT_EQ(DevCache_WriteRenewalInfo(names_, 6, changed.data()), 1u);
  EXPECT_EQ(Cap_CachedAuthNeedsCredentials(states, u"TX-63", u"TX-63Series"), 0u);
}

}  // namespace
