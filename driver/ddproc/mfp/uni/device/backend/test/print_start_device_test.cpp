// Print start through VLDRPROC.DLL beside the Tessera and Bdc stand-ins, on both roads: the
// capability asked, the credentials verified and the job key stored in one conversation;
// credentials that OpenSSL enciphered into the DEVMODE (DES and AES) reach the stand-in's login
// as the right UTF-8 (its login rules are the check, since it logs no password), and the stored
// key deciphers with OpenSSL to the device's key cut to 20 characters.
#include "backend/print_start_capability.h"
#include "backend/print_start_credentials.h"
#include "backend/printer_event.h"
#include "backend/property_sheets.h"
#include "auth/user_auth_settings.h"
#include "vendor_name.h"
#include "bdc_fixture.h"
#include "device_settings.h"
#include "model_fixture.h"
#include "private_devmode.h"
#include "tessera/tsra_context.h"
#include "test/machine_seed.h"
#include "test/openssl_support.h"
#include "test/test_support.h"

#include <plat/ports.h>
#include <plat/registry_testing.h>
#include <plat/testing.h>
#include <plat/clock_testing.h>
#include <plat/ui_testing.h>
#include <win/user.h>
#include <win/module.h>
#include <win/spooler.h>
#include <win/text.h>

#include <gtest/gtest.h>
#include <openssl/provider.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using device::testing::Bytes;

// Machines: "Machine50" takes the Tessera road, "MachineBdc" (the same API, no cache) the Bdc road.
const char kModel[] = R"(
section FeatureSetting
  list setting
  row DeviceInfoCache Enable
  row EncryptionKey Enable
  row UserAuthentication Enable
end
section UI_Encryption
  list setting
  row Encryption AES
  row EncKeyID   0
  row ModelID    0
end
section MachineInfo
  records machinegroup
  row name=Machine50 count=2 entries={ TSRAVersion "VERSION_5_0"; Cache "Enable" }
  row name=MachineBdc count=2 entries={ TSRAVersion "VERSION_5_0"; Cache "Disable" }
end
)" R"(
section DeviceOption
  records devoption
  row name=OpMachine text="Machine"
  row name=DevUserAuthentication text="User authentication"
  row name=DevAccountTrack text="Account track"
  row name=DevPublicUser text="Public user"
  row name=DevSingleSignOn text="Single sign-on"
end
section OpMachine
  title Machine50
  string Machine50 "Tessera"
  string MachineBdc "Bdc"
end
section DevUserAuthentication
  title DevUserAuthentic_Dis
  string DevUserAuthentic_Dis "Off"
  string DevUserAuthentic_Engin "Device"
  string DevUserAuthentic_GeneralSV "Server"
end
section DevAccountTrack
  title DevAccountTrack_Dis
  string DevAccountTrack_Dis "Off"
  string DevAccountTrack_Ena "On"
end
section DevPublicUser
  title DevPublicUserAccess_OK
  string DevPublicUserAccess_OK "Allowed"
  string DevPublicUserAccess_NG "Not allowed"
end
section DevSingleSignOn
  title DevSSO_Dis
  string DevSSO_Ena "On"
  string DevSSO_Dis "Off"
end
section MessageStr
  strings
  string MSG_0543 "Reading the settings of the printer.\\nPlease wait."
end
)";
enum Slot : unsigned { kMachine = 0, kUserAuth = 1 };

// The device: authenticates on the device itself, a user-defined key of 24 characters, and the
// logins it takes ("jörg" with "pässwort", "alice" with "secret"; UTF-8 as the request carries them).
const char kDeviceSections[] = R"(
[bdc.paper-name]
row number=1 name="Letterhead" media=1
[bdc.memory]
row slot=1 size=512 type=1
[bdc.input-tray]
row tray=1 size=4 media=1 value=1 name="Tray 1"
[bdc.finisher]
row name=Finisher mask=1
[tessera.config]
row port=50443 secure=1 refused=0
[tessera.auth]
row place=Device account=None public=0 extra=7
[tessera.encryption]
row kind=UserDefined key=ABCDEFGHIJKLMNOPQRSTUVWX
[tessera.permanent]
row name=HF header="Confidential" footer="Page"
[tessera.file-info]
row name=Overlays file="letterhead.ovl"
[tessera.login]
row user="j\xc3\xb6rg" password="p\xc3\xa4sswort"
row user=alice password=secret
row user=mallory password=x result=4 detail="account locked"
)";

std::string Scenario(const char* encryption = nullptr, const char* auth = nullptr) {
  std::string base = bdctest::kPrinter;
  // The fixture's own Tessera sections give way to this device's.
  base = base.substr(0, base.find("[tessera.config]"));
  // Renewal stamps of every category the back ends cache under.
  const std::string option = "row name=Option stamp=20260101000000";
  base.replace(base.find(option), option.size(),
               option + "\nrow name=Equipment stamp=20260101000000\nrow name=AuthSetting stamp=20260101000000\n"
                        "row name=Overlay stamp=20260101000000");
  std::string device = kDeviceSections;
  if (encryption) {
    const size_t at = device.find("row kind=UserDefined");
    device.replace(at, device.find('\n', at) - at, encryption);
  }
  if (auth) {
    const size_t at = device.find("row place=Device");
    device.replace(at, device.find('\n', at) - at, auth);
  }
  return base + device;
}

using GetAuth = decltype(&Bidi_PrintStart_GetAuthCapability);
using Verify = decltype(&Bidi_PrintStart_VerifyAndEncryptKey);
using GetKey = decltype(&Bidi_PrintStart_GetEncryptionKey);

class PrintStartDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    vpdtest::TempFolder scratch;
    fs::copy_file(vpdtest::CompileModel(scratch, modeltest::kSchemas + std::string(modeltest::kDevOptionSchema) + kModel),
                  folder_.path() / "VLDRPROC.VPD");
    folder_.Copy("VLDRPROC.DLL", "VLDRPROC.DLL");
    folder_.Copy("VLDRNETC.DLL", "VLDRNETC.DLL");
    folder_.Copy("VLDRMODS.DLL", "VLDRMODS.DLL");
    folder_.Copy("VLDRMODR.DLL", "VLDRMODR.DLL");
    folder_.Scenario(Scenario());
    ASSERT_EQ(plat::AddPort(u"IP_127.0.0.1", u"Standard TCP/IP Port", PORT_TYPE_WRITE | PORT_TYPE_NET_ATTACHED, u""),
              ERROR_SUCCESS);
    plat::SetTransceiverAnswer(u"IP_127.0.0.1", u"IPAddress", u"127.0.0.1");
    queue_ = device_test::AddQueue(u"TX-63", u"IP_127.0.0.1", PRINTER_ATTRIBUTE_ENABLE_BIDI);
    ASSERT_NE(queue_, nullptr);
    module_ = LoadLibraryW(bdctest::Wide(folder_.path() / "VLDRPROC.DLL").c_str());
    ASSERT_NE(module_, nullptr);
    getAuth_ = win::GetProc<GetAuth>(module_, "Bidi_PrintStart_GetAuthCapability");
    verify_ = win::GetProc<Verify>(module_, "Bidi_PrintStart_VerifyAndEncryptKey");
    getKey_ = win::GetProc<GetKey>(module_, "Bidi_PrintStart_GetEncryptionKey");
    create_ = win::GetProc<decltype(&TSRACom_Create)>(module_, "TSRACom_Create");
    delete_ = win::GetProc<decltype(&TSRACom_Delete)>(module_, "TSRACom_Delete");
    ASSERT_TRUE(getAuth_ && verify_ && getKey_ && create_ && delete_);
    context_ = create_();
    Pdm_Set(settings(), dset::kAutoAcquisition, WORD{1});
    Pdm_Set(devmode(), pdm::kOutputMethod, BYTE{3});  // the job is encrypted
  }
  void TearDown() override {
    if (delete_) delete_(context_);
    if (module_) FreeLibrary(module_);
    ClosePrinter(queue_);
  }
  BYTE* settings() { return settings_.data(); }
  BYTE* devmode() { return devmode_.data(); }
  void Road(bool tessera) { Pdm_Set(settings(), Dev_OptionSlot(kMachine), DWORD{tessera ? 0u : 1u}); }
  void UserAuth(DWORD position) { Pdm_Set(settings(), Dev_OptionSlot(kUserAuth), position); }
  DWORD UserAuth() { return Pdm_Get(settings(), Dev_OptionSlot(kUserAuth)); }
  void Credentials(const char16_t* name, const Bytes& password) {
    Pdm_SetWidePrefix(devmode(), pdm::kUserName, name, std::char_traits<char16_t>::length(name));
    std::memcpy(devmode() + pdm::kUserPassword.offset, password.data(), password.size());
    Pdm_Set(devmode(), pdm::kUserPasswordLength, static_cast<WORD>(password.size()));
  }
  LONG Capability(char* address) { return getAuth_(queue_, u"TX-63", context_, settings(), address, 64, devmode()); }
  LONG VerifyWith(LONG mode, LONG keyId, LONG subId, char* error = nullptr, DWORD errorSize = 0) {
    return verify_(queue_, "127.0.0.1", context_, devmode(), settings(), error, errorSize, 0, 0, mode, keyId, subId, 1);
  }
  // The key stored at 482, deciphered by OpenSSL (AES with the default key text of the test keys).
  std::string StoredKey() {
    WORD length = 0;
    std::memcpy(&length, settings() + kStoredKeyLengthAt, 2);
    if (length == 0) return "";
    const Bytes stored(settings() + kStoredKeyAt, settings() + kStoredKeyAt + length);
    const char* text = device::testing::TestKeyValues::kDefaultKeyText;
    const device::testing::OpenSslKey k(Bytes(text, text + 20));
    Bytes plain = device::testing::OpenSsl(EVP_aes_256_cbc(), false, k.key, k.iv, stored, false);
    if (plain.empty()) return "<undecipherable>";
    plain.resize(plain.size() - (plain.back() + 1u));  // the cipher's padding
    return std::string(plain.begin(), plain.end());
  }
  size_t Calls(const char* entry) const { return folder_.Calls(entry).size(); }
  std::string LastLoginUser() const {
    auto calls = folder_.Calls("TSRALogin");
    if (calls.empty()) return "<none>";
    const std::string* u = calls.back().Find("request.user");
    return u ? *u : "<absent>";
  }
  std::string LastLoginResult() const {
    auto calls = folder_.Calls("TSRALogin");
    const std::string* r = calls.empty() ? nullptr : calls.back().Find("result");
    return r ? *r : "<none>";
  }

  plat::testing::ScopedTempRoot root_;
  plat::testing::ScopedSetting keys_{"CIPHER_KEYS", VLDR_TEST_KEYS};
  bdctest::StandInFolder folder_;
  HANDLE queue_ = nullptr;
  HMODULE module_ = nullptr;
  GetAuth getAuth_ = nullptr;
  Verify verify_ = nullptr;
  GetKey getKey_ = nullptr;
  decltype(&TSRACom_Create) create_ = nullptr;
  decltype(&TSRACom_Delete) delete_ = nullptr;
  TsraComContext* context_ = nullptr;
  std::vector<BYTE> settings_ = std::vector<BYTE>(kDeviceSettingsSize);
  std::vector<BYTE> devmode_ = std::vector<BYTE>(8088);
};

// "pässwort" as the user typed it: code page 1252 bytes.
const std::string kPassword1252 = "p\xe4sswort";

TEST_F(PrintStartDevice, OneConversationOnEachRoad) {
  for (bool tessera : {false, true}) {
    SCOPED_TRACE(tessera ? "Tessera road" : "Bdc road");
    Road(tessera);
    UserAuth(2);  // "Server" until the device says otherwise
    Credentials(u"j\u00f6rg", device::testing::OpenSslAesText(device::testing::TestKeyValues::kDefaultKeyText,
                                                                kPassword1252));
    std::memset(settings() + kStoredKeyAt, 0, kStoredKeyLengthAt + 2 - kStoredKeyAt);
    char address[64] = {};
    ASSERT_EQ(Capability(address), 1);
    EXPECT_STREQ(address, "127.0.0.1");
    EXPECT_EQ(UserAuth(), 1u);  // the device's place "Device" mapped onto the selection
    EXPECT_EQ(context_->liveSession, 1u);
    const size_t accesses = Calls("TSRAAccessInit");
    // The verify takes the live session (no new access), and frees it.
    char error[64];
    std::memset(error, 'x', sizeof error);
    EXPECT_EQ(VerifyWith(2, 0, 0, error, sizeof error), 0);
    EXPECT_EQ(error[0], '\0');
    EXPECT_EQ(Calls("TSRAAccessInit"), accesses);
    EXPECT_EQ(LastLoginUser(), "j\xc3\xb6rg");
    EXPECT_EQ(LastLoginResult(), "0");
    EXPECT_EQ(context_->liveSession, 0u);
    EXPECT_EQ(context_->session, &context_->embeddedSession);
    EXPECT_EQ(StoredKey(), "ABCDEFGHIJKLMNOPQRST");  // cut to 20
    EXPECT_EQ(Pdm_Get(settings(), dset::kEncryptionKey), 1);  // user-defined
    // The key alone, on a session of its own: the public-user login it needs is one the device
    // allows on the Tessera road (the cached Bdc report says so), not on the Bdc road's stored
    // session (the Tessera report says no).
    std::memset(settings() + kStoredKeyAt, 0, kStoredKeyLengthAt + 2 - kStoredKeyAt);
    EXPECT_EQ(getKey_(queue_, "127.0.0.1", context_, devmode(), settings(), 1), tessera ? 1 : 0);
    EXPECT_EQ(StoredKey(), tessera ? "ABCDEFGHIJKLMNOPQRST" : "");
    EXPECT_EQ(getKey_(queue_, "127.0.0.1", context_, devmode(), settings(), 0), 0);  // not asked for
  }
}

// On the Bdc road the job-control refresh asks the device for its capability; while that answer
// is slow, "UpdateFlag" stands at 2.
TEST_F(PrintStartDevice, UpdateFlagIsTwoDuringTheRefreshAndOneAfter) {
  Vendor_SetBuiltInName();  // the vendor key the library writes under
  {
    Road(false);
    UserAuth(2);
    folder_.Scenario(Scenario() + "[script]\nrow call=TSRAGetAuthCapability delay=2000\n");
    plat::testing::VirtualClock clock(1000);
    DWORD during = 0;
    bool looked = false;
    clock.At(2000, [&] { looked = Usr_ReadUpdateFlag(queue_, VendorDisplayName, &during) != FALSE; });
    char address[64];
    ASSERT_EQ(Capability(address), 1);
    EXPECT_TRUE(looked);
    EXPECT_EQ(during, 2u);
    DWORD after = 0;
    ASSERT_TRUE(Usr_ReadUpdateFlag(queue_, VendorDisplayName, &after));
    EXPECT_EQ(after, 1u);
  }
}

TEST_F(PrintStartDevice, DesCredentialsOfTheCallersCipherReachTheLogin) {
  OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
  OSSL_PROVIDER* standard = OSSL_PROVIDER_load(nullptr, "default");
  ASSERT_NE(legacy, nullptr) << "OpenSSL's legacy provider (DES) could not be loaded";
  Road(true);
  UserAuth(1);
  char address[64];
  ASSERT_EQ(Capability(address), 1);
  // DES with key record (1, 5): the text padded with '+' to 64 characters, then PKCS #5.
  const Bytes key = device::testing::Ordered("fedcba9876543210", device::testing::TestKeyValues::kDesOrder);
  std::string padded = "secret";
  padded.resize(64, '+');
  const Bytes cipher = device::testing::OpenSsl(EVP_des_ecb(), true, key.data(), nullptr,
                                                Bytes(padded.begin(), padded.end()), true);
  Credentials(u"alice", cipher);
  EXPECT_EQ(VerifyWith(1, 1, 5), 0);
  EXPECT_EQ(LastLoginUser(), "alice");
  EXPECT_EQ(LastLoginResult(), "0");
  // The same bytes taken as AES do not give the password: no login.
  ASSERT_EQ(Capability(address), 1);
  EXPECT_NE(VerifyWith(2, 0, 0), 0);
  OSSL_PROVIDER_unload(legacy);
  OSSL_PROVIDER_unload(standard);
}

TEST_F(PrintStartDevice, ARejectedLoginGivesTheDevicesCodeAndText) {
  Road(true);
  UserAuth(1);
  Credentials(u"mallory", device::testing::OpenSslAesText(device::testing::TestKeyValues::kDefaultKeyText, "x"));
  std::memset(settings() + kStoredKeyAt, 0, 76);
  for (DWORD size : {64u, 1u, 0u}) {
    SCOPED_TRACE(size);
    char address[64];
    ASSERT_EQ(Capability(address), 1);
    char error[64];
    std::memset(error, 'x', sizeof error);
    EXPECT_EQ(VerifyWith(2, 0, 0, error, size), 4);
    const std::string expected = size == 64 ? "account locked" : size == 1 ? "" : "x";
    EXPECT_EQ(std::string(error, expected.size() + (size ? 1 : 0)).c_str(), expected);
  }
  WORD length = 0;
  std::memcpy(&length, settings() + kStoredKeyLengthAt, 2);
  EXPECT_EQ(length, 0u);  // no key without a driver-user login
}

TEST_F(PrintStartDevice, LengthsTheFieldCannotHoldFailWithoutADeviceCall) {
  Road(true);
  UserAuth(1);
  Credentials(u"alice", device::testing::OpenSslAesText(device::testing::TestKeyValues::kDefaultKeyText, "secret"));
  char address[64];
  for (WORD length : {WORD{163}, WORD{0xFFFF}, WORD{17}}) {
    SCOPED_TRACE(length);
    ASSERT_EQ(Capability(address), 1);
    Pdm_Set(devmode(), pdm::kUserPasswordLength, length);
    const size_t logins = Calls("TSRALogin");
    EXPECT_NE(VerifyWith(2, 0, 0), 0);
    EXPECT_EQ(Calls("TSRALogin"), logins);
  }
  // A user name that fills its field without a terminator is read within the field.
  Credentials(u"alice", device::testing::OpenSslAesText(device::testing::TestKeyValues::kDefaultKeyText, "secret"));
  for (size_t i = 0; i < pdm::kUserName.chars; ++i) {
    const char16_t a = u'a';
    std::memcpy(devmode() + pdm::kUserName.offset + 2 * i, &a, 2);
  }
  ASSERT_EQ(Capability(address), 1);
  EXPECT_EQ(VerifyWith(2, 0, 0), 4);  // no such user at the device
  EXPECT_EQ(LastLoginUser(), std::string(pdm::kUserName.chars, 'a'));
}

TEST_F(PrintStartDevice, EdgesOfTheExports) {
  // Verify flag 0: 1, nothing called.
  const size_t before = folder_.Log().size();
  EXPECT_EQ(verify_(queue_, "127.0.0.1", context_, devmode(), settings(), nullptr, 0, 0, 0, 2, 0, 0, 0), 1);
  EXPECT_EQ(folder_.Log().size(), before);
  // A factory-default key sets "EncryptionKey" to 0.
  folder_.Scenario(Scenario("row kind=FactoryDefault key=0123456789"));
  Road(true);
  UserAuth(1);
  Credentials(u"alice", device::testing::OpenSslAesText(device::testing::TestKeyValues::kDefaultKeyText, "secret"));
  Pdm_Set(settings(), dset::kEncryptionKey, WORD{1});
  char address[64];
  ASSERT_EQ(Capability(address), 1);
  EXPECT_EQ(VerifyWith(2, 0, 0), 0);
  EXPECT_EQ(StoredKey(), "0123456789");
  EXPECT_EQ(Pdm_Get(settings(), dset::kEncryptionKey), 0);
}

TEST_F(PrintStartDevice, PrinterEventOnBothRoads) {
  auto event = win::GetProc<decltype(&Bidi_PrnterEvent_Initialize)>(module_, "Bidi_PrnterEvent_Initialize");
  ASSERT_NE(event, nullptr);
  // AutoAcquisition 0: nothing is asked and nothing changes.
  Pdm_Set(settings(), dset::kAutoAcquisition, WORD{0});
  UserAuth(2);
  const std::vector<BYTE> before = settings_;
  const size_t calls = folder_.Log().size();
  EXPECT_EQ(event(queue_, u"TX-63", context_, devmode(), settings()), 0);
  EXPECT_EQ(folder_.Log().size(), calls);
  EXPECT_EQ(settings_, before);

  Pdm_Set(settings(), dset::kAutoAcquisition, WORD{1});
  Credentials(u"alice", device::testing::OpenSslAesText(device::testing::TestKeyValues::kDefaultKeyText, "secret"));
  // The event logs in as the public user, whom this device lets in.
  folder_.Scenario(Scenario(nullptr, "row place=Device account=None public=1 extra=7"));
  for (bool tessera : {false, true}) {
    SCOPED_TRACE(tessera ? "Tessera road" : "Bdc road");
    Road(tessera);
    UserAuth(2);
    std::memset(settings() + kStoredKeyAt, 0, kStoredKeyLengthAt + 2 - kStoredKeyAt);
    // Output method 3: the key is fetched and stored; the mapping is applied.
    EXPECT_EQ(event(queue_, u"TX-63", context_, devmode(), settings()), 0);
    EXPECT_EQ(UserAuth(), 1u);
    EXPECT_EQ(StoredKey(), "ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(Pdm_Get(settings(), dset::kEncryptionKey), 1);
  }
  // A device whose access cannot be had after the inquiry: 15.
  folder_.Scenario(Scenario() + "[script]\nrow call=TSRAAccessInit result=0\n");
  Road(false);
  EXPECT_EQ(event(queue_, u"TX-63", context_, devmode(), settings()), kEventRefreshFailed);
}

class PropertySheets : public PrintStartDevice {
 protected:
  void SetUp() override {
    PrintStartDevice::SetUp();
    sheets_ = win::GetProc<decltype(&Bidi_DocumentPropertySheets_Init)>(module_, "Bidi_DocumentPropertySheets_Init");
    ASSERT_NE(sheets_, nullptr);
    const uint32_t address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(devmode()));
    std::memcpy(request_.data() + sheetrequest::kDevmode, &address, 4);
    devmode()[3193] = 1;  // header and footer asked for
    plat::ui::testing::ClearDestroyedWindows();
    windows_ = plat::ui::testing::LiveWindows();
  }
  LONG Sheets() { return sheets_(queue_, u"TX-63", context_, settings(), block_.data(), request_.data()); }
  DWORD Block(DWORD at) const {
    DWORD v = 0;
    std::memcpy(&v, block_.data() + at, 4);
    return v;
  }
  std::string BlockText(DWORD at) const { return reinterpret_cast<const char*>(block_.data() + at); }

  decltype(&Bidi_DocumentPropertySheets_Init) sheets_ = nullptr;
  std::vector<BYTE> block_ = std::vector<BYTE>(sheet::kBlockBytes);
  std::vector<BYTE> request_ = std::vector<BYTE>(64);
  unsigned windows_ = 0;
};

TEST_F(PropertySheets, HeaderAndFooterOnBothRoadsWithTheWindowShownMeanwhile) {
  // The sheets log in as the public user, whom this device lets in.
  folder_.Scenario(Scenario(nullptr, "row place=Device account=None public=1 extra=7"));
  for (bool tessera : {false, true}) {
    SCOPED_TRACE(tessera ? "Tessera road" : "Bdc road");
    Road(tessera);
    std::fill(block_.begin(), block_.end(), 0);
    plat::ui::testing::ClearDestroyedWindows();
    EXPECT_EQ(Sheets(), 0);
    EXPECT_EQ(BlockText(sheet::kAddress), "127.0.0.1");
    EXPECT_EQ(Block(sheet::kPermanentFetched), 1u);
    EXPECT_EQ(BlockText(sheet::kPermanent), "HF");
    EXPECT_EQ(BlockText(sheet::kPermanent + 64), "Confidential");
    EXPECT_EQ(Block(sheet::kFileInfoFetched), 0u);  // no overlay asked for
    EXPECT_EQ(Block(sheet::kUserSettingsRead), 1u);
    EXPECT_EQ(Block(sheet::kUsb), 0u);
    // The progress window was shown with the queue's name and message 543, and is gone.
    const auto shown = plat::ui::testing::DestroyedWindows();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, u"TX-63");
    EXPECT_TRUE(shown[0].exStyle & WS_EX_TOPMOST);
    bool message = false;
    for (const auto& c : shown[0].children)
      if (c.id == 3167) message = c.text == u"Reading the settings of the printer. \nPlease wait.";
    EXPECT_TRUE(message);
    EXPECT_EQ(plat::ui::testing::LiveWindows(), windows_);
  }
  // The second Tessera-road call takes the cached header and footer: no device call for them.
  const size_t asked = Calls("TSRAGetDevicePermanentSetting");
  std::fill(block_.begin(), block_.end(), 0);
  EXPECT_EQ(Sheets(), 0);
  EXPECT_EQ(BlockText(sheet::kPermanent + 64), "Confidential");
  EXPECT_EQ(Calls("TSRAGetDevicePermanentSetting"), asked);
}

TEST_F(PropertySheets, TheSkipFlagShowsNothing) {
  const DWORD skip = 1;
  std::memcpy(request_.data() + sheetrequest::kSkip, &skip, 4);
  const size_t calls = folder_.Log().size();
  EXPECT_EQ(Sheets(), 0);
  EXPECT_TRUE(plat::ui::testing::DestroyedWindows().empty());
  EXPECT_EQ(folder_.Log().size(), calls);
  EXPECT_EQ(Block(sheet::kPermanentFetched), 0u);
}

TEST_F(PropertySheets, DuringADelayedInquiryTheWindowIsShown) {
  Road(false);
  folder_.Scenario(Scenario() + "[script]\nrow call=BdcGetDevNameEx2 delay=5000\n");
  plat::testing::VirtualClock clock(1000);
  std::u16string title, text;
  bool seen = false;
  clock.At(3000, [&] {
    for (HWND w : plat::ui::testing::TopLevelWindows()) {
      const auto d = plat::ui::testing::Describe(w);
      if (d.className != u"#32770") continue;
      seen = d.visible;
      title = d.title;
      for (const auto& c : d.children)
        if (c.id == 3167) text = c.text;
    }
  });
  EXPECT_EQ(Sheets(), 0);
  EXPECT_TRUE(seen);
  EXPECT_EQ(title, u"TX-63");
  EXPECT_EQ(text, u"Reading the settings of the printer. \nPlease wait.");
  EXPECT_EQ(plat::ui::testing::LiveWindows(), windows_);
}

TEST_F(PropertySheets, AUsbPrinterGetsItsMarkerAndNoTesseraCall) {
  ASSERT_EQ(plat::AddPort(u"USB001", u"USB Monitor", PORT_TYPE_WRITE | PORT_TYPE_READ, u""), ERROR_SUCCESS);
  device_test::MachineText(u"SYSTEM\\CurrentControlSet\\Enum\\USBPRINT\\TX-63\\7&1&0&USB001\\Device Parameters",
                           u"PortName", u"USB001");
  HANDLE usb = device_test::AddQueue(u"TX-63 USB", u"USB001", PRINTER_ATTRIBUTE_ENABLE_BIDI);
  ASSERT_NE(usb, nullptr);
  Road(true);
  auto tessera = [&] {
    size_t n = 0;
    for (const auto& e : folder_.Log()) n += e.library == "VLDRNETC" && e.event == "call";
    return n;
  };
  const size_t before = tessera();
  plat::testing::VirtualClock clock(1000);  // the USB status job's waits pass at once
  sheets_(usb, u"TX-63 USB", context_, settings(), block_.data(), request_.data());
  EXPECT_EQ(Block(sheet::kUsb), 1u);
  EXPECT_EQ(BlockText(sheet::kAddress), "");
  EXPECT_EQ(tessera(), before);
  EXPECT_EQ(Block(sheet::kPermanentFetched), 0u);
  EXPECT_EQ(plat::ui::testing::DestroyedWindows().size(), 1u);  // the window was shown meanwhile
  ClosePrinter(usb);
}

}  // namespace
