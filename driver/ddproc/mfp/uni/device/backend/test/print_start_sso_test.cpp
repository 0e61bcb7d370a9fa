// Bidi_PrintStart_SSO through VLDRPROC.DLL beside the sample model, the Tessera stand-in and a
// throw-away Kerberos realm: on both roads the user's ticket reaches the simulated printer, whose
// acceptor answers with its context id and a sealed challenge; the stored signature must be what
// the printer verifies. Then the paths that end early: no host, the first step only, a printer
// that refuses, no security interface, a host that fills its whole block.
#include "auth/user_auth_settings.h"
#include "call_log.h"
#include "backend/print_start_capability.h"
#include "backend/print_start_sso.h"
#include "device_option_table.h"
#include "device_settings.h"
#include "model_info.h"
#include "module_attach.h"
#include "option_item.h"
#include "bin_staple_media_caps.h"
#include "private_devmode.h"
#include "tessera/tsra_context.h"
#include "tessera/tessera_version.h"
#include "test/machine_seed.h"
#include "vendor_name.h"
#include "vpd_fixture.h"

#include <plat/ports.h>
#include <plat/registry_testing.h>
#include <plat/sspi_testing.h>
#include <plat/testing.h>
#include <win/module.h>
#include <win/spooler.h>
#include <win/text.h>

#include <gtest/gtest.h>

#include "krb5_realm.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using kerberos::testing::TestRealm;

std::string BinDir() { return std::getenv("VLDR_BIN_DIR"); }

std::string Read(const fs::path& p) {
  std::stringstream s;
  s << std::ifstream(p).rdbuf();
  return s.str();
}

// The entry points the stand-ins were called at, in order.
std::vector<std::string> CallsIn(const std::string& log) {
  std::vector<std::string> calls;
  for (const printer::LoggedEvent& e : printer::ReadCallLog(log))
    if (e.event == "call") calls.push_back(e.entry);
  return calls;
}

size_t Count(const std::vector<std::string>& calls, const char* entry) {
  return static_cast<size_t>(std::count(calls.begin(), calls.end(), entry));
}

size_t Position(const std::vector<std::string>& calls, const char* entry) {
  return static_cast<size_t>(std::find(calls.begin(), calls.end(), entry) - calls.begin());
}

using SsoFn = decltype(&Bidi_PrintStart_SSO);
using CapabilityFn = decltype(&Bidi_PrintStart_GetAuthCapability);
using ResetFn = int(WINAPI*)(BYTE*, void*, void*);
using CreateFn = TsraComContext*(WINAPI*)();
using DeleteFn = LONG(WINAPI*)(TsraComContext*);
using VerifyMicFn = DWORD(WINAPI*)(const BYTE* mic, DWORD length);

enum class Road { Bdc, Tessera };

// The sample printer's scenario with the realm's service and host, and the responder's row.
struct Printer {
  std::string host = kerberos::testing::kHost;
  std::string sso = "context=0x00012A5C challenge=\"TX-63 single sign-on challenge\"";
};

class PrintStartSso : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TestRealm().running());
    ASSERT_TRUE(TestRealm().Renew());
    ASSERT_EQ(plat::AddPort(u"IP_127.0.0.1", u"Standard TCP/IP Port", PORT_TYPE_WRITE | PORT_TYPE_NET_ATTACHED, u""),
              ERROR_SUCCESS);
    plat::SetTransceiverAnswer(u"IP_127.0.0.1", u"IPAddress", u"127.0.0.1");
    queue_ = device_test::AddQueue(u"TX-63", u"IP_127.0.0.1", PRINTER_ATTRIBUTE_ENABLE_BIDI);
    ASSERT_NE(queue_, nullptr);
    Scenario(Printer{});
  }
  void TearDown() override {
    if (context_) delete_(context_);
    if (module_) {
      DllMain(module_, DLL_PROCESS_DETACH, nullptr);
      FreeLibrary(module_);
    }
    if (netc_) FreeLibrary(netc_);
    if (queue_) ClosePrinter(queue_);
    const auto live = plat::testing::SspiLiveHandles();
    EXPECT_EQ(live.credentials + live.contexts + live.buffers, 0u) << "left open";
  }

  void Scenario(const Printer& p) {
    std::string text = Read(fs::path(VLDR_TEST_SOURCE_DIR) / "samples/printer/TX-63.printer");
    const std::string config = "sso=HTTP host=kdc.tx63.example.test";
    const size_t at = text.find(config);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, config.size(), std::string("sso=") + kerberos::testing::kService + " host=" + p.host);
    const size_t row = text.find("row ", text.find("[tessera.sso]"));
    ASSERT_NE(row, std::string::npos);
    text.replace(row, text.find('\n', row) - row, "row " + p.sso);
    std::ofstream(scenario_) << text;
  }

  // VLDRPROC.DLL of the build (the sample model beside it), its exports, and default device
  // settings with single sign-on on and the machine of the road.
  void Load(Road road, WORD autoAcquisition = 1, const char* singleSignOn = "DevSSO_Ena") {
    module_ = LoadLibraryW(win::Utf8ToUtf16(BinDir() + "/VLDRPROC.DLL").c_str());
    ASSERT_NE(module_, nullptr);
    DllMain(module_, DLL_PROCESS_ATTACH, nullptr);  // this program's copy reads the same model
    sso_ = win::GetProc<SsoFn>(module_, "Bidi_PrintStart_SSO");
    capability_ = win::GetProc<CapabilityFn>(module_, "Bidi_PrintStart_GetAuthCapability");
    auto reset = win::GetProc<ResetFn>(module_, "Prc_ResetDevDMode");
    auto create = win::GetProc<CreateFn>(module_, "TSRACom_Create");
    delete_ = win::GetProc<DeleteFn>(module_, "TSRACom_Delete");
    ASSERT_TRUE(sso_ && capability_ && reset && create && delete_);
    netc_ = LoadLibraryW(win::Utf8ToUtf16(BinDir() + "/VLDRNETC.DLL").c_str());
    verify_ = win::GetProc<VerifyMicFn>(netc_, "TestCtl_SsoVerifyMic");
    ASSERT_NE(verify_, nullptr);
    reset(devmode_.data(), nullptr, nullptr);
    Select("DevSingleSignOn", singleSignOn);
    Select("OpMachine", road == Road::Bdc ? "OpMachine5" : "OpMachine3");
    Pdm_Set(settings(), dset::kAutoAcquisition, autoAcquisition);
    context_ = create();
    ASSERT_NE(context_, nullptr);
  }
  void Select(const char* option, const char* item) {
    ASSERT_NE(g_DeviceOptionTable, nullptr);
    for (DWORD i = 0; g_DeviceOptionTable[i].name[0]; ++i) {
      if (std::strcmp(g_DeviceOptionTable[i].name, option) != 0) continue;
      DWORD position = 0;
      ASSERT_TRUE(Opt_FindItemPosition(g_DeviceOptionTable[i].items, item, &position)) << item;
      Pdm_Set(settings(), Dev_OptionSlot(i), position);
      return;
    }
    FAIL() << "no option " << option;
  }
  BYTE* settings() { return devmode_.data() + offsetof(DeviceDevmode, settings); }

  LONG Run(DWORD* status, DWORD* place = nullptr) { return sso_(queue_, settings(), context_, "127.0.0.1", place, status); }
  // The print start's capability call that comes first, keeping its session in the context.
  LONG Capability() {
    char address[64] = {};
    return capability_(queue_, u"TX-63", context_, settings(), address, sizeof address, nullptr);
  }

  UserAuthRecord Stored() {
    UserAuthRecord r{};
    Usr_InitUserAuthRecord(&r);
    Usr_ReadUserAuthRecord(queue_, VendorDisplayName, 0, 0, nullptr, g_ModelInfo, settings(), g_DeviceOptionTable, &r);
    return r;
  }
  DWORD UpdateFlag() {
    DWORD v = 0;
    return Usr_ReadUpdateFlag(queue_, VendorDisplayName, &v) ? v : 99;
  }
  size_t DeviceCalls() { return Count(CallsIn(log_), "TSRAGetSingleSignOnInfo"); }

  // The whole exchange succeeded: the printer's id and a signature it verifies (and refuses
  // altered), the flag back at 1 after the refresh.
  void ExpectSignedOn(LONG result, DWORD status) {
    EXPECT_EQ(result, 1);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(DeviceCalls(), 1u);
    const UserAuthRecord r = Stored();
    EXPECT_EQ(r.securityContextId, 0x2A5Cu);
    EXPECT_STREQ(r.ssoHostName, kerberos::testing::kHost);
    BYTE mic[kMicTokenBytes];
    std::memcpy(mic, r.micToken, sizeof mic);
    EXPECT_EQ(verify_(mic, sizeof mic), 1u);
    mic[3] ^= 0x10;
    EXPECT_EQ(verify_(mic, sizeof mic), 0u);
    EXPECT_EQ(UpdateFlag(), 1u);
  }

  // Values stored by an earlier sign-on; a failing exchange (status 2) must leave them, and the
  // flag, as they were.
  void ExpectExchangeFailsKeepingValues() {
    const BYTE before[kMicTokenBytes] = {1, 2, 3, 4, 5};
    ASSERT_TRUE(Usr_WriteSecurityContextId(queue_, VendorDisplayName, 0x1234));
    ASSERT_TRUE(Usr_WriteMicToken(queue_, VendorDisplayName, before, sizeof before));
    Usr_WriteUpdateFlag(queue_, VendorDisplayName, 5);
    DWORD status = 0;
    EXPECT_EQ(Run(&status), 0);
    EXPECT_EQ(status, kSsoStatusExchange);
    const UserAuthRecord r = Stored();
    EXPECT_EQ(r.securityContextId, 0x1234u);
    EXPECT_EQ(std::memcmp(r.micToken, before, sizeof before), 0);
    EXPECT_EQ(UpdateFlag(), 5u);  // no refresh
  }

  plat::testing::ScopedTempRoot root_;
  vpdtest::TempFolder scratch_;
  const std::string scenario_ = (scratch_.path() / "TX-63.printer").string();
  const std::string log_ = (scratch_.path() / "calls.log").string();
  plat::testing::ScopedSetting printer_{"PRINTER", scenario_};
  plat::testing::ScopedSetting system_{"SYSTEM_DIR", BinDir() + "/system"};
  plat::testing::ScopedSetting logSetting_{"SIBLING_LOG", (std::ofstream(log_), log_)};
  HANDLE queue_ = nullptr;
  HMODULE module_ = nullptr;
  HMODULE netc_ = nullptr;
  SsoFn sso_ = nullptr;
  CapabilityFn capability_ = nullptr;
  DeleteFn delete_ = nullptr;
  VerifyMicFn verify_ = nullptr;
  TsraComContext* context_ = nullptr;
  std::vector<BYTE> devmode_ = std::vector<BYTE>(kDeviceDevmodeSize);
};

TEST_F(PrintStartSso, BdcRoadSignsOnAndRefreshes) {
  Load(Road::Bdc);
  DWORD status = 0, place = 0;
  const LONG result = Run(&status, &place);
  ExpectSignedOn(result, status);
  EXPECT_EQ(Count(CallsIn(log_), "TSRAGetMiddleServerSetting"), 1u);  // the job-control refresh ran
  EXPECT_EQ(place, 4u);  // the sample printer's intermediate server
  EXPECT_EQ(context_->liveSession, 0u);
}

TEST_F(PrintStartSso, BdcRoadTakesTheSessionTheCapabilityCallKept) {
  Load(Road::Bdc);
  // Authentication through the intermediate server: the capability call keeps its session.
  Select("DevUserAuthentication", "DevUserAuthentic_InterSV");
  ASSERT_EQ(Capability(), 1);
  ASSERT_EQ(context_->liveSession, 1u);
  ASSERT_FALSE(IsTsraSupported(settings(), queue_));
  const size_t checks = Count(CallsIn(log_), "TSRAConfigurationCheck");
  DWORD status = 0;
  const LONG result = Run(&status);
  ExpectSignedOn(result, status);
  EXPECT_EQ(Count(CallsIn(log_), "TSRAConfigurationCheck"), checks);  // no second session
  // The kept session was used and is freed: the context is back at its own.
  EXPECT_EQ(context_->liveSession, 0u);
  EXPECT_EQ(context_->session, &context_->embeddedSession);
}

TEST_F(PrintStartSso, TesseraRoadOpensItsSessionFromWhatTheContextKnows) {
  Load(Road::Tessera);
  // The device's configuration as an earlier call of the conversation left it in the context:
  // its port, the single-sign-on service and the host.
  BYTE* conf = context_->configuration;
  const WORD port = 50443;
  std::memcpy(conf + kTsraConfigPort, &port, sizeof port);
  conf[kTsraConfigSecure] = 1;
  std::strcpy(reinterpret_cast<char*>(conf + kTsraConfigSettings), kerberos::testing::kService);
  std::strcpy(reinterpret_cast<char*>(conf + kTsraConfigSettings2), kerberos::testing::kHost);
  context_->configurationKnown = 1;
  ASSERT_TRUE(IsTsraSupported(settings(), queue_));
  DWORD status = 0;
  const LONG result = Run(&status);
  ExpectSignedOn(result, status);
  const std::vector<std::string> calls = CallsIn(log_);
  EXPECT_EQ(Count(calls, "TSRAConfigurationCheck"), 0u);  // the context's configuration was used
  // The refresh over the device's capability record ran after the sign-on.
  ASSERT_EQ(Count(calls, "BdcGetDevAuthCapability"), 1u);
  EXPECT_LT(Position(calls, "TSRAGetSingleSignOnInfo"), Position(calls, "BdcGetDevAuthCapability"));
}

TEST_F(PrintStartSso, NoHostAndNoAcquisitionAsksNothing) {
  // With the device's single sign-on not selected the session's host is not stored, so no
  // "SSOHostName" is there to take.
  Load(Road::Bdc, 0, "DevSSO_Dis");
  DWORD status = 0;
  EXPECT_EQ(Run(&status), 0);
  EXPECT_EQ(status, kSsoStatusNoStart);
  EXPECT_EQ(DeviceCalls(), 0u);
  EXPECT_EQ(TestRealm().Tickets().find("svc/host"), std::string::npos) << "no ticket without a host";
}

TEST_F(PrintStartSso, FirstStepOnlyStartsKerberosAndReleasesEverything) {
  Load(Road::Bdc);
  DWORD status = kSsoStatusStartOnly;
  EXPECT_EQ(Run(&status), 1);
  EXPECT_EQ(status, kSsoStatusStartOnly);
  EXPECT_EQ(DeviceCalls(), 0u);
  EXPECT_NE(TestRealm().Tickets().find("svc/host"), std::string::npos);  // the start ran
  EXPECT_EQ(Stored().securityContextId, 0u);
  // Handles: TearDown asserts that none is left.
}

TEST_F(PrintStartSso, RefusalsLeaveThePerUserValuesAsTheyWere) {
  const struct {
    const char* name;
    const char* sso;
  } cases[] = {
      {"printer rejects the token", "context=7 reject=1"},
      {"printer without the service keys", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Printer p;
    p.sso = c.sso ? c.sso : "context=7 keytab=\"" + TestRealm().Folder() + "/user.keytab\"";
    Scenario(p);
    if (!module_) Load(Road::Bdc);
    ExpectExchangeFailsKeepingValues();
  }
}

TEST_F(PrintStartSso, SignatureLargerThanItsRoomStoresNothing) {
  // The printer accepts the ticket, but its sessions' signatures (40 bytes) exceed the 37-byte room.
  Printer p;
  p.host = kerberos::testing::kLargeHost;
  p.sso = "context=7 enctype=20";
  Scenario(p);
  Load(Road::Bdc);
  ExpectExchangeFailsKeepingValues();
  EXPECT_EQ(DeviceCalls(), 1u);
}

TEST_F(PrintStartSso, NoSecurityInterfaceFailsTheStart) {
  const std::string empty = (scratch_.path() / "empty-system").string();
  fs::create_directories(empty);
  plat::testing::ScopedSetting system{"SYSTEM_DIR", empty};
  Load(Road::Bdc);
  DWORD status = 0;
  EXPECT_EQ(Run(&status), 0);
  EXPECT_EQ(status, kSsoStatusNoStart);
  EXPECT_EQ(DeviceCalls(), 0u);
}

TEST_F(PrintStartSso, HostThatFillsItsWholeBlockIsRefused) {
  // 256 characters leave no room for the terminator: not cut to another host, refused.
  Printer p;
  p.host = std::string(256, 'h');
  Scenario(p);
  Load(Road::Bdc);
  DWORD status = 0;
  EXPECT_EQ(Run(&status), 0);
  EXPECT_EQ(status, kSsoStatusNoStart);
  EXPECT_EQ(DeviceCalls(), 0u);
}

}  // namespace
