// The back ends' sessions on the simulated printer, with the stand-in's call log as the assertion:
// the stored session (one configuration check per context), the session from the context or the
// Bdc report, the device session with its settings refresh from the per-user cache or the device,
// the ensure-then-call compositions; the context's exports through VLDRPROC.DLL; the language tag.
#include "auth/user_auth_settings.h"
#include "bdc/bdc_interface.h"
#include "cache/device_cache.h"
#include "cache/device_items.h"
#include "model_info.h"
#include "renewal_records.h"
#include "tessera/tessera_binding.h"
#include "tessera/tessera_language.h"
#include "tessera/tsra_context.h"
#include "tessera_host.h"
#include "test/machine_seed.h"
#include "vendor_name.h"

#include <plat/registry_testing.h>
#include <win/error.h>
#include <win/memory.h>
#include <win/module.h>
#include <win/registry.h>
#include <win/spooler.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using tsratest::TesseraHost;

// Unlike a plain GlobalFree, TSRACom_Delete also ends a live session that a test has put in the
// context.
struct ContextDeleter {
  void operator()(TsraComContext* c) const { TSRACom_Delete(c); }
};
using Context = std::unique_ptr<TsraComContext, ContextDeleter>;
struct SessionDeleter {
  void operator()(TsraSession* s) const { Tsra_FreeSession(s); }
};
using Session = std::unique_ptr<TsraSession, SessionDeleter>;

// A missing field becomes a visible text, so a failed expectation prints "<absent>" instead of
// dereferencing null.
std::string Value(const printer::LoggedEvent& e, const char* name) {
  const std::string* v = e.Find(name);
  return v ? *v : "<absent>";
}

// The printer of the Bdc fixture with its configuration's settings blocks given as the texts the
// driver reads: the single-sign-on service and the host name.
std::string Printer(const std::string& config = "row port=50443 secure=1 refused=0 sso=HTTP host=kdc.example.test",
                    const std::string& script = "") {
  // Swaps the body of the [tessera.config] section. The search for the next '[' starts one past
  // the section's own bracket; if no section follows, end is npos and replace stops at the end of
  // the string. A fixture without the section would make replace throw, because the position would
  // be npos.
  std::string p = bdctest::kPrinter;
  const size_t at = p.find("[tessera.config]");
  const size_t end = p.find('[', at + 1);
  p.replace(at, end - at, "[tessera.config]\n" + config + "\n");
  return p + "[script]\n" + script;
}

TEST(TsraSessions, StoredSessionAsksTheDeviceOncePerContext) {
  TesseraHost host;
  host.folder().Scenario(Printer());
  Context c(TSRACom_Create());
  ASSERT_TRUE(c);
  Session first(Tsra_OpenStoredSession(5.0, c.get(), "127.0.0.1"));
  ASSERT_TRUE(first);
  EXPECT_EQ(c->configurationKnown, 1u);
  // This session is built from the context's copy of the configuration but keeps its own version,
  // 5.21, so the log still shows one check.
  Session second(Tsra_OpenStoredSession(5.21, c.get(), "127.0.0.1"));
  ASSERT_TRUE(second);
  EXPECT_EQ(host.folder().Calls("TSRAConfigurationCheck").size(), 1u);
  for (const TsraSession* s : {first.get(), second.get()}) {
    EXPECT_EQ(s->port, 50443);
    EXPECT_EQ(s->secure, 1);
    EXPECT_STREQ(s->address, "127.0.0.1");
    EXPECT_EQ(Tsra_SessionSsoService(s), "HTTP");
    EXPECT_EQ(Tsra_SessionHostName(s), "kdc.example.test");
  }
  EXPECT_EQ(second->apiVersion, 5.21);
  // An address longer than the session's field is refused, also from the context.
  EXPECT_EQ(Tsra_OpenStoredSession(5.0, c.get(), std::string(260, 'a').c_str()), nullptr);
}

TEST(TsraSessions, StoredSessionFailures) {
  const struct {
    const char* what;
    std::string printer;
    DWORD known;
  } cases[] = {
      {"the device refuses", Printer("row port=50443 secure=1 refused=1"), 0},
      {"a device error", Printer("row port=50443", "row call=TSRAConfigurationCheck result=4 detail=\"busy\"\n"), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TesseraHost host;
    host.folder().Scenario(c.printer);
    Context context(TSRACom_Create());
    // Counted after the context exists, so the comparison below covers only what
    // Tsra_OpenStoredSession allocates and must give back on failure.
    const size_t live = win::LiveBlockCount();
    EXPECT_EQ(Tsra_OpenStoredSession(5.0, context.get(), "127.0.0.1"), nullptr);
    EXPECT_EQ(context->configurationKnown, c.known);
    EXPECT_EQ(win::LiveBlockCount(), live) << "the session is freed";
    auto calls = host.folder().Calls("TSRAConfigurationCheck");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(Value(calls[0], "version"), "5.00");
  }
}

TEST(TsraSessions, SessionFromTheContextOrTheBdcReport) {
  TesseraHost host;
  BYTE report[kBdcTesseraConfBytes] = {};
  const DWORD secure = 1;
  const WORD port = 50123;
  std::memcpy(report + bdcconf::kSecureKind, &secure, 4);
  std::memcpy(report + bdcconf::kPort, &port, 2);

  Context c(TSRACom_Create());
  // Has to run while the context is still empty: with neither a known configuration nor a report
  // there is no source for the port, and the call returns null.
  EXPECT_EQ(Tsra_CreateSessionFromConfig(5.0, c.get(), "127.0.0.1", nullptr), nullptr);  // nothing known
  Session fromReport(Tsra_CreateSessionFromConfig(5.0, c.get(), "127.0.0.1", report));
  ASSERT_TRUE(fromReport);
  EXPECT_EQ(fromReport->port, 50123);
  EXPECT_EQ(fromReport->secure, 1);
  EXPECT_EQ(c->configurationKnown, 1u);
  // The call above made the configuration known, so passing a report as well gives two sources,
  // and that is refused just as having none is.
  EXPECT_EQ(Tsra_CreateSessionFromConfig(5.0, c.get(), "127.0.0.1", report), nullptr);  // known and a report
  // The kept configuration names the report's port, so a session from the context reaches the
  // device the same way.
  Session fromContext(Tsra_CreateSessionFromConfig(4.2, c.get(), "127.0.0.2", nullptr));
  ASSERT_TRUE(fromContext);
  EXPECT_EQ(fromContext->port, 50123);
  EXPECT_EQ(fromContext->secure, 1);
  EXPECT_STREQ(fromContext->address, "127.0.0.2");
  EXPECT_EQ(fromContext->apiVersion, 4.2);
  // Port 50123 can only have come from the report by way of the context, and the empty log below
  // confirms that the device was not asked.
  Session stored(Tsra_OpenStoredSession(5.0, c.get(), "127.0.0.1"));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->port, 50123);
  EXPECT_TRUE(host.folder().Calls("TSRAConfigurationCheck").empty());
  EXPECT_EQ(Tsra_CreateSessionFromConfig(5.0, nullptr, "127.0.0.1", report), nullptr);
}

TEST(TsraSessions, CompositionsTakeAccessFirst) {
  TesseraHost host;
  host.folder().Scenario(Printer("row port=50443", "row call=TSRAGetFileInfoForDriver result=4 detail=\"no file\"\n"));
  Context c(TSRACom_Create());
  Session s(Tsra_OpenStoredSession(5.0, c.get(), "127.0.0.1"));
  ASSERT_TRUE(s);
  BYTE record[64] = {};
  // The first composition takes the access handle and the later ones reuse it, which is why a
  // single TSRAAccessInit is expected after four different calls.
  EXPECT_EQ(Tsra_GetPermanentSettingForDriver(s.get(), 7, record), 1u);
  EXPECT_EQ(Tsra_GetEncryptionSettingForDriver(s.get(), record, sizeof record), 1u);
  // This printer offers no single sign-on (no [tessera.sso]): the call reaches the library, which
  // answers that the device does not.
  std::vector<BYTE> token(kTsraSsoTokenBufferBytes), reply(kTsraSsoReplyBufferBytes);
  DWORD replySize = kTsraSsoReplyBufferBytes;
  EXPECT_EQ(Tsra_GetSingleSignOnInfo(s.get(), token.data(), reply.data(), &replySize), 0u);
  EXPECT_EQ(host.folder().Calls("TSRAGetSingleSignOnInfo").size(), 1u);
  // With access already held, the failure comes from the call itself, so the session keeps that
  // call's code and text.
  EXPECT_EQ(Tsra_GetFileInfoForDriver(s.get(), 8, record), 0u);
  EXPECT_EQ(s->result, 4u);
  EXPECT_STREQ(s->errorText, "no file");
  EXPECT_EQ(host.folder().Calls("TSRAAccessInit").size(), 1u);
  EXPECT_EQ(Value(host.folder().Calls("TSRAGetDevicePermanentSettingForDriver").at(0), "kind"), "5");
  const auto file = host.folder().Calls("TSRAGetFileInfoForDriver").at(0);
  EXPECT_EQ(Value(file, "kind"), "9");
  EXPECT_EQ(Value(file, "file"), "0,1,100");
  EXPECT_EQ(Value(file, "value"), "8");
  // Without access nothing is asked.
  host.folder().Scenario(Printer("row port=50443", "row call=TSRAAccessInit result=0\n"));
  // The context already knows the configuration, so this session opens without a device call and
  // starts with no handle. The refusal therefore first appears when the next call tries to take
  // access.
  Session refused(Tsra_OpenStoredSession(5.0, c.get(), "127.0.0.1"));
  EXPECT_EQ(Tsra_GetPermanentSettingForDriver(refused.get(), 7, record), 0u);
  // The one entry is the successful call made earlier in this test; the refused session added
  // none, because WithAccess stops before its call.
  EXPECT_EQ(host.folder().Calls("TSRAGetDevicePermanentSettingForDriver").size(), 1u);
  EXPECT_EQ(Tsra_GetFileInfoForDriver(nullptr, 8, record), 0u);
}

// The device session of the Tessera road, in a queue's per-user state.
class DeviceSession : public ::testing::Test {
 protected:
  // Sets up the road that leads to a settings refresh: a report with secure kind 1 and port 50443,
  // and an authentication place of 2, which Tsra_IsServerAuthentication accepts. Tests change
  // single inputs from there.
  void SetUp() override {
    Vendor_SetBuiltInName();
    queue_ = device_test::AddQueue(u"TX-63", u"IP_127.0.0.1");
    ASSERT_NE(queue_, nullptr);
    host_.folder().Scenario(Printer());
    const DWORD secure = 1, place = 2;  // "Server"
    const WORD port = 50443;
    std::memcpy(conf_ + bdcconf::kSecureKind, &secure, 4);
    std::memcpy(conf_ + bdcconf::kPort, &port, 2);
    std::memcpy(auth_ + bdcauth::kPlace, &place, 4);
  }
  void TearDown() override { ClosePrinter(queue_); }

  // The fields are filled by position, so this order must follow the struct's. By default renewal
  // is used, the version is 5.0, refresh is 1 and both Bdc reports are given. The reports are
  // passed as pointers to the fixture's arrays, so a test must set auth_ or conf_ before it opens
  // the session.
  TsraDeviceSessionRequest Request(TsraComContext* c, DWORD useRenewal = 1, double version = 5.0) {
    return {queue_, c, useRenewal, u"TX-63", u"TX-63Series", version, "127.0.0.1", 1, states_, conf_, auth_};
  }
  DevCacheNames Names() const { return {VendorDisplayName, u"TX-63", u"TX-63Series"}; }
  // The cached "Configuration" with the given texts in its settings blocks.
  void Cache(const char* sso, const char* host) {
    ASSERT_EQ(DevCache_WriteRenewalInfo(Names(), 6, renewal_.data()), 1u);
    BYTE configuration[kTsraConfigurationBytes] = {};
    std::memcpy(configuration + kTsraConfigSettings, sso, std::strlen(sso));
    std::memcpy(configuration + kTsraConfigSettings2, host, std::strlen(host));
    ASSERT_EQ(DevCache_WriteFixed(Names(), kItemConfiguration, configuration), 1u);
  }
  std::string StoredHost() {
    HKEY key = nullptr;
    if (!Usr_OpenAuthenticationKey(queue_, VendorDisplayName, &key)) return "<no key>";
    char value[300] = {};
    DWORD type = 0, size = sizeof value - 1;
    const LSTATUS got = RegQueryValueExW(key, u"SSOHostName", nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    return got == ERROR_SUCCESS ? std::string(value, size) : "<none>";
  }
  // Drops the cached configuration and the stored host name.
  void Forget() {
    HKEY key = DevCache_OpenKey(nullptr, nullptr, Names());
    ASSERT_NE(key, nullptr);
    RegDeleteValueW(key, u"Configuration");
    RegCloseKey(key);
    ASSERT_TRUE(Usr_OpenAuthenticationKey(queue_, VendorDisplayName, &key));
    RegDeleteValueW(key, u"SSOHostName");
    RegCloseKey(key);
  }
  // The count runs over the whole test, so a loop takes the difference from a value read before
  // its call.
  size_t Checks() const { return host_.folder().Calls("TSRAConfigurationCheck").size(); }

  // Members are destroyed in reverse order, so the temporary root, declared first, outlasts the
  // host and the other members. TearDown closes the queue before any of them go.
  plat::testing::ScopedTempRoot root_;
  TesseraHost host_;
  HANDLE queue_ = nullptr;
  BYTE conf_[kBdcTesseraConfBytes] = {};
  BYTE auth_[kBdcAuthCapabilityBytes] = {};
  DWORD states_[kRenewalCategoryCount] = {1, 1, 1, 1, 1, 1};
  std::vector<RenewalRecord> renewal_ = renewaltest::Stamped();
};

TEST_F(DeviceSession, SettingsFromTheCacheWithoutADeviceCall) {
  Cache("HTTP", "cached.example.test");
  Context c(TSRACom_Create());
  Session s(Tsra_OpenDeviceSession(Request(c.get())));
  ASSERT_TRUE(s);
  EXPECT_EQ(Checks(), 0u);
  EXPECT_EQ(Tsra_SessionHostName(s.get()), "cached.example.test");
  EXPECT_EQ(Tsra_SessionSsoService(s.get()), "HTTP");
  // The cached record has a zero port, so 50443 shows that only the settings blocks are taken from
  // the cache while port and secure flag stay as the report gave them.
  EXPECT_EQ(s->port, 50443);
  EXPECT_EQ(Tsra_IsServerAuthentication(s.get()), 1u);
  EXPECT_EQ(StoredHost(), "cached.example.test");
  // The context now holds the session's configuration.
  EXPECT_EQ(c->configurationKnown, 1u);
  EXPECT_STREQ(reinterpret_cast<const char*>(c->configuration + kTsraConfigSettings2), "cached.example.test");
}

TEST_F(DeviceSession, SettingsFromTheDeviceAreStoredWhenTheStateAllows) {
  // All three cases ask the device, for different reasons. In the first the cache may be used but
  // is empty, so the answer is written to it. In the other two cacheUsable is false, which rules
  // out both reading and writing the cache.
  const struct {
    const char* what;
    DWORD useRenewal;
    DWORD authState;
    bool stored;
  } cases[] = {{"a usable state", 1, kRenewalUnchanged, true},
               {"the category asked of the device", 1, kRenewalAskDevice, false},
               {"renewal not used", 0, kRenewalUnchanged, false}};
  ASSERT_EQ(DevCache_WriteRenewalInfo(Names(), 6, renewal_.data()), 1u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Forget();
    states_[kCategoryAuthSetting] = c.authState;
    const size_t before = Checks();
    Context context(TSRACom_Create());
    Session s(Tsra_OpenDeviceSession(Request(context.get(), c.useRenewal)));
    ASSERT_TRUE(s);
    EXPECT_EQ(Checks() - before, 1u);
    EXPECT_EQ(Tsra_SessionHostName(s.get()), "kdc.example.test");
    // The user's host name is written in every case; the renewal state governs only the cached
    // configuration.
    EXPECT_EQ(StoredHost(), "kdc.example.test");
    BYTE cached[kTsraConfigurationBytes] = {};
    EXPECT_EQ(DevCache_ReadFixed(Names(), kItemConfiguration, cached) != 0, c.stored);
    if (c.stored) {
      EXPECT_STREQ(reinterpret_cast<const char*>(cached + kTsraConfigSettings2), "kdc.example.test");
    }
  }
}

TEST_F(DeviceSession, NoRefreshOffTheServerRoad) {
  const DWORD device = 4;
  // Each row breaks one condition of the refresh. Version 4.2 and place 4 are turned away inside
  // Tsra_RefreshServerSettings; refresh 0 and the missing capability report already stop
  // Tsra_OpenDeviceSession from calling it.
  const struct {
    const char* what;
    double version;
    DWORD refresh;
    bool withAuth;
    DWORD place;
  } cases[] = {{"API 4.2", 4.2, 1, true, 2},
               {"no refresh asked", 5.0, 0, true, 2},
               {"a device place", 5.0, 1, true, device},
               {"no capability report", 5.21, 1, false, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::memcpy(auth_ + bdcauth::kPlace, &c.place, 4);
    Context context(TSRACom_Create());
    TsraDeviceSessionRequest r = Request(context.get(), 1, c.version);
    r.refresh = c.refresh;
    if (!c.withAuth) r.bdcAuthCapability = nullptr;
    Session s(Tsra_OpenDeviceSession(r));
    ASSERT_TRUE(s);
    // The total is never reset, so zero in each pass means that no earlier case asked the device
    // either.
    EXPECT_EQ(Checks(), 0u);
    EXPECT_EQ(Tsra_SessionHostName(s.get()), "");
  }
  EXPECT_EQ(StoredHost(), "<none>");
  // Neither a known configuration nor a report: no session.
  Context empty(TSRACom_Create());
  TsraDeviceSessionRequest r = Request(empty.get());
  // With an empty context and no report, Tsra_OpenDeviceSession returns before it creates a
  // session.
  r.bdcConfiguration = nullptr;
  EXPECT_EQ(Tsra_OpenDeviceSession(r), nullptr);
}

TEST_F(DeviceSession, ADeviceErrorKeepsItsDetailAndTheLiveSessionIsUpdated) {
  host_.folder().Scenario(Printer("row port=50443", "row call=TSRAConfigurationCheck result=4 detail=\"asleep\"\n"));
  Context c(TSRACom_Create());
  // A session kept by an earlier call of the conversation.
  TsraSession* live = Tsra_CreateSession();
  ASSERT_NE(live, nullptr);
  // The live session must be a block of its own: a refresh skips the embedded session, and
  // TSRACom_Delete passes only a separate one to Tsra_FreeSession.
  c->session = live;
  c->liveSession = 1;
  Session s(Tsra_OpenDeviceSession(Request(c.get())));
  ASSERT_TRUE(s);
  // A failed check does not cost the caller the session. It is still returned with the code and
  // text of the failure, and its port still comes from the report.
  EXPECT_EQ(s->result, 4u);
  EXPECT_STREQ(s->errorText, "asleep");
  // The refresh goes on after the failed check and copies the context's configuration into the
  // live session, which had no port before.
  EXPECT_EQ(live->port, 50443);
  EXPECT_EQ(live->secure, 1);
  // Deleting the context ends the live session's access.
  live->accessHandle = Tsra_CallAccessInit(5.0, "127.0.0.1", 50443, 1);
  live->loggedIn = 1;
  const size_t blocks = win::LiveBlockCount();
  // release() hands ownership over, as the smart pointer would otherwise delete the context a
  // second time at the end of the test.
  EXPECT_EQ(TSRACom_Delete(c.release()), 1);
  EXPECT_LT(win::LiveBlockCount(), blocks);
  auto log = host_.folder().Log();
  std::vector<std::string> ends;
  for (const auto& e : log)
    if (e.event == "call" && (e.entry == "TSRALogout" || e.entry == "TSRAAccessEnd")) ends.push_back(e.entry);
  // The order matters as well as the calls: the login is closed while the access handle still
  // exists.
  EXPECT_EQ(ends, (std::vector<std::string>{"TSRALogout", "TSRAAccessEnd"}));
}

// The exports as the calling module reaches them.
TEST(TsraContextExports, CreateAndDeleteThroughTheDeliverable) {
  bdctest::StandInFolder folder("");
  folder.Copy("VLDRPROC.DLL", "VLDRPROC.DLL");
  folder.Copy("VLDRNETC.DLL", "VLDRNETC.DLL");
  HMODULE proc = LoadLibraryW(bdctest::Wide(folder.path() / "VLDRPROC.DLL").c_str());
  ASSERT_NE(proc, nullptr);
  // The context is handled as plain bytes and through fixed offsets, as a calling module that
  // knows only the layout would do, so a change to the struct shows up here.
  auto create = win::GetProc<BYTE*(WINAPI*)()>(proc, "TSRACom_Create");
  auto del = win::GetProc<LONG(WINAPI*)(void*)>(proc, "TSRACom_Delete");
  ASSERT_TRUE(create && del);
  const size_t blocks = win::LiveBlockCount();
  BYTE* c = create();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(win::LiveBlockCount(), blocks + 1);
  EXPECT_EQ(GlobalSize(GlobalHandle(c)), 2948u);
  const DWORD expected[7] = {2948, 0, static_cast<DWORD>(reinterpret_cast<uintptr_t>(c + 28)), 0,
                             static_cast<DWORD>(reinterpret_cast<uintptr_t>(c + 372)),
                             static_cast<DWORD>(reinterpret_cast<uintptr_t>(c + 1180)), 0};
  EXPECT_EQ(std::memcmp(c, expected, sizeof expected), 0);
  // Past the 28-byte header everything must be zero, including the embedded session, because the
  // caller receives the block with no further initialisation.
  size_t nonZero = 0;
  for (size_t i = sizeof expected; i < 2948; ++i) nonZero += c[i] != 0;
  EXPECT_EQ(nonZero, 0u);

  // A live session the calling module leaves in the context: logged out, then its access ended.
  auto* live = static_cast<TsraSession*>(LocalAlloc(LPTR, sizeof(TsraSession)));
  live->loggedIn = 1;
  // The handle is recognisable in the log: 0x5077 is 20599 in decimal, the number expected in both
  // end calls.
  live->accessHandle = 0x5077;
  const DWORD session = static_cast<DWORD>(reinterpret_cast<uintptr_t>(live));
  const DWORD one = 1;
  // Offset 20 holds the session pointer and offset 24 the live flag. Both are needed: with the
  // flag at zero the delete would leave the session alone.
  std::memcpy(c + 20, &session, 4);
  std::memcpy(c + 24, &one, 4);
  EXPECT_EQ(del(c), 1);
  // The count returns to its starting value only if both the context and the session left in it
  // were freed.
  EXPECT_EQ(win::LiveBlockCount(), blocks);
  std::vector<std::string> ends;
  for (const auto& e : folder.Log())
    if (e.event == "call") ends.push_back(e.entry + " " + Value(e, "handle"));
  EXPECT_EQ(ends, (std::vector<std::string>{"TSRALogout 20599", "TSRAAccessEnd 20599"}));
  EXPECT_EQ(del(nullptr), 0);
  FreeLibrary(proc);
}

TEST(TsraLanguageTag, TagsOfTheCountryId) {
  // 0x409, 0x09 and 0x42D have tags in the language table. The other ids come out as their own
  // hexadecimal digits, padded to four places, so 0xABC gives "0ABC" and 0 gives "0000".
  const struct {
    WORD id;
    const char16_t* tag;
  } cases[] = {{0x409, u"EN-US"}, {0x09, u"EN"}, {0x42D, u"EU-ES"}, {0x1234, u"1234"}, {0xABC, u"0ABC"},
               {0x0, u"0000"},    {0xFFFF, u"FFFF"}};
  for (const auto& c : cases) {
    char16_t tag[kTsraLanguageTagChars];
    Tsra_BuildLanguageTag(c.id, tag, std::size(tag));
    EXPECT_EQ(std::u16string(tag), c.tag) << c.id;
  }
  // Room for two characters and the terminator: "0ABC" is cut to "0A" and still ends properly.
  char16_t small[3];
  Tsra_BuildLanguageTag(0xABC, small, std::size(small));
  EXPECT_EQ(std::u16string(small), u"0A");
}

TEST(TsraLanguageTag, EveryThreadGetsTheOneWholeText) {
  // Needs g_ModelInfo to be null on entry and has to come before the model is set. The early
  // return leaves the static tag unbuilt, so the threads below really compete for its first
  // construction.
  EXPECT_EQ(std::u16string(Tsra_GetLanguageTag()), u"");  // before attach: no model, nothing kept
  ModelInfo model{};
  model.CountryCode = 0x409;
  ModelInfo* saved = g_ModelInfo;
  g_ModelInfo = &model;
  std::vector<std::thread> threads;
  std::vector<const char16_t*> seen(16);
  // Each thread writes only its own slot of a vector that is already full size, so the results
  // need no lock.
  for (size_t t = 0; t < seen.size(); ++t) threads.emplace_back([&seen, t] { seen[t] = Tsra_GetLanguageTag(); });
  for (auto& t : threads) t.join();
  // The pointers are compared, not the texts: one distinct address means that every thread got the
  // same object.
  EXPECT_EQ(std::set<const char16_t*>(seen.begin(), seen.end()).size(), 1u);
  EXPECT_EQ(std::u16string(seen[0]), u"EN-US");
  char code[32];
  Tsra_GetLanguageCode(code, sizeof code);
  EXPECT_STREQ(code, "EN-US");  // not in the device's table: passed on as it is
  model.CountryCode = 0x411;    // built once: a later model does not change it
  EXPECT_EQ(std::u16string(Tsra_GetLanguageTag()), u"EN-US");
  // The global is restored because model lives on this test's stack. The built tag stays for the
  // rest of the process.
  g_ModelInfo = saved;
}

}  // namespace
