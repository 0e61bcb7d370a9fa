// What the per-user settings, the job-control refresh, the interim form and the device values
// leave in the registry: with the user's passwords stored enciphered, a device whose job-control
// texts (one of 48 characters) and job key are secrets, every file under the layer's root (hive
// databases and their journals) is searched for those texts, in 8-bit and UTF-16 form, after
// reads, a refresh, a rebuild and the device-value writer ran. None may be found. The interim
// form's layout keeps the first 32 bytes of the trailing text plain (its reader is the calling
// module), so only the rest of that text is searched. The stand-in's call log is the device's side
// and lies outside the root.
#include "auth/control_info.h"
#include "auth/control_info_refresh.h"
#include "auth/interim_form.h"
#include "auth/job_control_request.h"
#include "auth/user_auth_settings.h"
#include "cache/device_value_cache.h"
#include "control_fixture.h"
#include "middle_server_fixture.h"
#include "renewal_records.h"

#include "credential_cipher.h"
#include "device_settings.h"
#include "private_devmode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using authtest::kVendor;

const std::string kPassword = "Correct-Horse-7391";
const std::string kDepartmentPassword = "Dept-Pass-5521";
const std::string kJobKey = "JobKey-9F3A-77C1";
const std::string kTrailing = "Trailing-secret-of-exactly-forty-eight-chars-XYZ";
static_assert(sizeof("Trailing-secret-of-exactly-forty-eight-chars-XYZ") == 49);
const std::string kTexts[] = {"CC-4711-Alpha", "Account 0815-Secret", "Approver Jane Roe", "Project Andromeda"};

std::string SecretScenario() {
  return R"(
[tessera.config]
row port=50443 secure=1 refused=0
[tessera.auth]
row place=MiddleServer account=None public=0 extra=9
[tessera.encryption]
row kind=UserDefined key=")" + kJobKey + R"("
[tessera.middle-server]
row name=Billing trailing=")" + kTrailing + R"("
[tessera.middle-server.entry]
row type=1 key=CostCentre first="Cost centre" text=")" + kTexts[0] + R"("
row type=9 key=Account text=")" + kTexts[1] + R"(" text32=Ledger
row type=10 key=Approver text=")" + kTexts[2] + R"("
row type=5 key=Project text=")" + kTexts[3] + R"("
row type=2 key=Copies number=31337
[script]
)";
}

std::vector<std::string> Forms(const std::string& s) {
  std::string wide;
  for (char c : s) wide += std::string{c, '\0'};
  return {s, wide};
}

class SecretsScan : public authtest::MiddleServerQueue, public ::testing::WithParamInterface<CipherSettings> {
 protected:
  void SetUp() override { Start(GetParam(), SecretScenario()); }
  // A credential as the driver's other modules store it: enciphered, with its length.
  void StoreCredential(const std::u16string& sub, const char16_t* name, const std::string& secret) {
    char buffer[kCredentialBytes] = {};
    std::memcpy(buffer, secret.data(), secret.size());
    const int n = EncryptCredential(printer_, buffer, kCredentialBytes);
    ASSERT_GT(n, 0);
    Set(HKEY_CURRENT_USER, sub, name, REG_BINARY, buffer, static_cast<DWORD>(n));
  }
};

TEST_P(SecretsScan, NoSecretReachesTheHive) {
  StoreCredential(u"Authentication", u"UserPass", kPassword);
  StoreCredential(u"AccountTrack", u"DepartmentPass", kDepartmentPassword);
  StoreCredential(u"SecurePrint", u"Pass", kPassword);
  StoreCredential(u"PassCopy", u"Pass", kPassword);
  std::vector<BYTE> devmode(kPrivateDevmodeSize, 0), settings(kDeviceSettingsSize, 0);
  Usr_ReadUserSettings(printer_, kVendor, devmode.data(), 0, 0, nullptr, &model_, settings.data(), nullptr);

  TsraSession* s = Tsra_CreateSession();
  ASSERT_NE(s, nullptr);
  std::strcpy(s->address, "127.0.0.1");
  ASSERT_EQ(Usr_RefreshControlInfo(s, nullptr, printer_, 1, 0), 1u);
  ASSERT_TRUE(Has(u"Middle Server Setting", u"InterimUI"));
  BYTE encryption[64] = {};
  ASSERT_EQ(Tsra_QueryEncryptionSetting(s, encryption), 1u);
  Tsra_FreeSession(s);
  ASSERT_EQ(std::string(reinterpret_cast<char*>(encryption) + 32), kJobKey);

  // A second rebuild from the stored record, and a request from the stored form.
  authtest::Record record = authtest::NewRecord();
  ASSERT_EQ(Usr_ReadControlInfo(printer_, record.get()), TRUE);
  ASSERT_EQ(Usr_RebuildInterimUI(printer_, kVendor, record.get()), TRUE);
  std::vector<BYTE> form(kInterimFormBytes);
  ASSERT_EQ(Usr_ReadInterimUITmp(printer_, kVendor, form.data()), TRUE);
  JobControlRequest* request = Usr_BuildJobControlRequest(printer_, form.data());
  ASSERT_NE(request, nullptr);
  EXPECT_STREQ(request->entries[0].values[0], kTexts[0].c_str());
  Usr_FreeJobControlRequest(request);

  const DevCacheNames names{kVendor, queue_.c_str(), authtest::kDriver};
  const auto renewal = renewaltest::Stamped();
  ASSERT_EQ(DevCache_WriteRenewalInfo(names, 6, renewal.data()), 1u);
  ASSERT_EQ(DevCache_WriteEncryptionInfo(nullptr, nullptr, names.vendor, names.printer, names.driver, encryption,
                                         printer_, 64),
            1u);
  std::vector<BYTE> overlay(kOverlayValue.itemBytes, 0);
  std::memcpy(overlay.data(), kJobKey.data(), kJobKey.size());
  ASSERT_EQ(DevValue_Write(kOverlayValue, nullptr, nullptr, names, overlay.data(), printer_), 1u);

  std::vector<std::string> secrets;
  for (const std::string& s :
       {kPassword, kDepartmentPassword, kJobKey, kTrailing.substr(32), kTexts[0], kTexts[1], kTexts[2], kTexts[3]})
    for (const std::string& f : Forms(s)) secrets.push_back(f);
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root_.Path())) {
    if (!entry.is_regular_file()) continue;
    ++files;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const std::string& secret : secrets)
      EXPECT_EQ(content.find(secret), std::string::npos)
          << "a secret of " << secret.size() << " bytes is stored in " << entry.path();
  }
  EXPECT_GT(files, 0) << "the registry stand-in wrote no file";
}

INSTANTIATE_TEST_SUITE_P(Modes, SecretsScan,
                         ::testing::Values(CipherSettings{kCipherDes, 1, 0}, CipherSettings{kCipherAes, 9, 0},
                                           CipherSettings{kCipherAes, 0, 0}),
                         [](const auto& info) {
                           return std::string(info.param.mode == kCipherDes ? "Des" : "Aes") +
                                  std::to_string(info.param.keyId);
                         });

}  // namespace
