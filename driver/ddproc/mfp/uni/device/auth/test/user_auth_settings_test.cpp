// Per-user authentication settings on a queue of the spooler stand-in: where every value lands in
// the private DEVMODE, whose hive is read, the key paths, texts at their limits, the "Middle
// Server Setting" accessors and the single sign-on writers.
#include "auth/user_auth_settings.h"
#include "user_auth_fixture.h"

#include "device_settings.h"
#include "model_info.h"
#include "private_devmode.h"

#include <plat/identity.h>
#include <plat/security_testing.h>
#include <win/error.h>
#include <win/security.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using authtest::kVendor;

std::string Bytes(const void* p, size_t n) { return std::string(static_cast<const char*>(p), n); }
std::string Wide(const std::u16string& s, size_t chars) {
  std::string out(chars * 2, '\0');
  std::memcpy(out.data(), s.data(), std::min(s.size(), chars) * 2);
  return out;
}

class UserSettings : public authtest::QueueFixture {
 protected:
  void SetUp() override {
    AddQueue();
    model_ = std::make_unique<ModelInfo>();
    std::memset(model_.get(), 0, sizeof(ModelInfo));
    model_->SingleSignOn = 1;
    devmode_.assign(kPrivateDevmodeSize, 0);
    settings_.assign(kDeviceSettingsSize, 0);
  }
  // Every value of the table, under `root`.
  void SeedAll(HKEY root, const std::u16string& user) {
    auto dword = [&](const std::u16string& sub, const char16_t* name, DWORD v) {
      Set(root, sub, name, REG_DWORD, &v, 4);
    };
    auto binary = [&](const std::u16string& sub, const char16_t* name, const std::string& b) {
      Set(root, sub, name, REG_BINARY, b.data(), static_cast<DWORD>(b.size()));
    };
    dword(u"Authentication", u"UserType", 0x102);
    SetWideValue(root, u"Authentication", u"UserName", user);
    binary(u"Authentication", u"UserPass", std::string(72, '\x5A'));
    dword(u"Authentication", u"UserServerSetting", 0x10003);
    dword(u"Authentication", u"SSOSetting", 0x201);
    dword(u"Authentication", u"SecurityContexId", 0x12345678);
    binary(u"Authentication", u"MICToken", std::string(37, '\x4D'));
    binary(u"Authentication", u"SSOHostName", "kdc.example.test");
    dword(u"Middle Server Setting", u"UserType", 0x305);
    SetWideValue(root, u"AccountTrack", u"DepartmentName", u"Sales");
    binary(u"AccountTrack", u"DepartmentPass", std::string(16, '\x44'));
    SetWideValue(root, u"SecurePrint", u"ID", u"4711");
    binary(u"SecurePrint", u"Pass", std::string(32, '\x53'));
    binary(u"OutputMethod", u"OutputMethodValue", "\x02");
    SetWideValue(root, u"BoxFileName", u"BoxFileNameValue", u"report");
    SetWideValue(root, u"BoxNumber", u"BoxNumberValue", u"12");
    binary(u"PassCopy", u"Pass", std::string(48, '\x50'));
  }
  BOOL Read(DWORD* logonUsed = nullptr, DWORD serverAuth = 0, DWORD useLogon = 0) {
    return Usr_ReadUserSettings(printer_, kVendor, devmode_.data(), serverAuth, useLogon, logonUsed, model_.get(),
                                settings_.data(), nullptr);
  }
  std::string At(size_t offset, size_t size) const { return Bytes(devmode_.data() + offset, size); }

  std::unique_ptr<ModelInfo> model_;
  std::vector<BYTE> devmode_, settings_;
};

struct Landing {
  const char* what;
  size_t offset;
  std::string bytes;
};

std::vector<Landing> ExpectedLandings(const std::u16string& user) {
  return {
      {"user type", 7384, "\x02"},
      {"user name", 7386, Wide(user, 81)},
      {"user password", 7548, std::string(72, '\x5A') + std::string(90, '\0')},
      {"user password length", 7710, Bytes("\x48\x00", 2)},
      {"department name", 7712, Wide(u"Sales", 13)},
      {"department password", 7738, std::string(16, '\x44') + std::string(146, '\0')},
      {"department password length", 7900, Bytes("\x10\x00", 2)},
      {"user-server setting", 1228, Bytes("\x03\x00", 2)},
      {"secure-print id", 636, Wide(u"4711", 17)},
      {"secure-print password", 670, std::string(32, '\x53') + std::string(130, '\0')},
      {"secure-print password length", 832, Bytes("\x20\x00", 2)},
      {"pass-copy password", 3228, std::string(48, '\x50') + std::string(98, '\0')},
      {"pass-copy password length", 3374, Bytes("\x30\x00", 2)},
      {"middle-server user type", 7908, "\x05"},
      {"single sign-on", 7907, "\x01"},
      {"security-context id", 7912, Bytes("\x78\x56\x00\x00", 4)},
      {"MIC token", 7916, std::string(37, '\x4D')},
      {"box file name", 834, Wide(u"report", 31)},
      {"box number", 896, Wide(u"12", 17)},
  };
}

TEST_F(UserSettings, EveryValueLandsAtItsOffset) {
  SeedAll(HKEY_CURRENT_USER, u"alice");
  Pdm_Set(settings_.data(), dset::kOutputMethodPreserve, 1);
  ASSERT_EQ(Read(), TRUE);
  for (const Landing& l : ExpectedLandings(u"alice")) {
    SCOPED_TRACE(l.what);
    EXPECT_EQ(At(l.offset, l.bytes.size()), l.bytes);
  }
  EXPECT_EQ(devmode_[635], 2);
}

TEST_F(UserSettings, AnImpersonatingThreadReadsItsUsersHive) {
  const uint32_t uid = 4243;
  const std::u16string hive = plat::SidTextOfUid(uid);
  HKEY users = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_USERS, hive.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &users, nullptr),
            ERROR_SUCCESS);
  SeedAll(users, u"bob");
  SetWideValue(HKEY_CURRENT_USER, u"Authentication", u"UserName", u"process-user");
  {
    plat::testing::ScopedImpersonation as(uid);
    ASSERT_EQ(Read(), TRUE);
  }
  RegCloseKey(users);
  for (const Landing& l : ExpectedLandings(u"bob")) {
    SCOPED_TRACE(l.what);
    EXPECT_EQ(At(l.offset, l.bytes.size()), l.bytes);
  }
}

TEST_F(UserSettings, OutputMethodRules) {
  const struct {
    WORD preserve;
    DWORD fixModel;
    WORD fixSetting;
    BYTE expected;
  } cases[] = {
      {0, 0, 0, 0xEE},  // not preserved: the DEVMODE keeps its byte
      {1, 0, 0, 2},
      {1, 1, 1, 3},  // fixed secure print wins over the stored value
      {1, 1, 0, 2},
  };
  SeedAll(HKEY_CURRENT_USER, u"alice");
  for (const auto& c : cases) {
    devmode_[635] = 0xEE;
    model_->FixSecurePrint = c.fixModel;
    Pdm_Set(settings_.data(), dset::kOutputMethodPreserve, c.preserve);
    Pdm_Set(settings_.data(), dset::kFixSecurePrint, c.fixSetting);
    Read();
    EXPECT_EQ(devmode_[635], c.expected) << c.preserve << c.fixModel << c.fixSetting;
  }
}

TEST_F(UserSettings, MissingValuesKeepDefaultsAndFailTheRead) {
  std::memset(devmode_.data(), 0xCC, devmode_.size());
  Pdm_Set(devmode_.data(), pdm::kUserType, 7);
  Pdm_Set(devmode_.data(), pdm::kMiddleServerUserType, 9);
  EXPECT_EQ(Read(), FALSE);
  EXPECT_EQ(devmode_[7384], 7);  // taken from the DEVMODE first
  EXPECT_EQ(devmode_[7908], 9);
  EXPECT_EQ(At(1228, 2), Bytes("\x01\x00", 2));
  EXPECT_EQ(At(7386, 162), std::string(162, '\0'));
  EXPECT_EQ(At(7710, 2), Bytes("\0\0", 2));
}

TEST_F(UserSettings, ValuesOfTheWrongShapeAreNotRead) {
  SeedAll(HKEY_CURRENT_USER, u"alice");
  const uint64_t wide = 0x0000000100000004ull;
  Set(HKEY_CURRENT_USER, u"Authentication", u"UserType", REG_QWORD, &wide, 8);
  Set(HKEY_CURRENT_USER, u"Authentication", u"UserPass", REG_BINARY, std::string(163, 'x').data(), 163);
  Set(HKEY_CURRENT_USER, u"OutputMethod", u"OutputMethodValue", REG_DWORD, "\x01\0\0\0", 4);
  Pdm_Set(settings_.data(), dset::kOutputMethodPreserve, 1);
  devmode_[635] = 0xEE;
  EXPECT_EQ(Read(), FALSE);
  EXPECT_EQ(devmode_[7384], 0);
  EXPECT_EQ(At(7548, 162), std::string(162, '\0'));
  EXPECT_NE(devmode_[635], 1);
}

TEST_F(UserSettings, TextsOfMaximumLengthComeOutTerminated) {
  SeedAll(HKEY_CURRENT_USER, u"alice");
  const struct {
    const char16_t* sub;
    const char16_t* name;
    size_t chars;
    size_t offset;
  } texts[] = {
      {u"Authentication", u"UserName", 81, 7386}, {u"AccountTrack", u"DepartmentName", 13, 7712},
      {u"SecurePrint", u"ID", 17, 636},           {u"BoxFileName", u"BoxFileNameValue", 31, 834},
      {u"BoxNumber", u"BoxNumberValue", 17, 896},
  };
  for (const auto& t : texts) {
    const std::u16string full(t.chars, u'W');  // fills the field, no terminator
    Set(HKEY_CURRENT_USER, t.sub, t.name, REG_SZ, full.data(), static_cast<DWORD>(t.chars * 2));
  }
  std::string host(256, 'h');
  Set(HKEY_CURRENT_USER, u"Authentication", u"SSOHostName", REG_BINARY, host.data(), 256);
  ASSERT_EQ(Read(), TRUE);
  for (const auto& t : texts) {
    SCOPED_TRACE(t.chars);
    EXPECT_EQ(At(t.offset, t.chars * 2), Wide(std::u16string(t.chars - 1, u'W'), t.chars));
  }
  UserAuthRecord r;
  Usr_InitUserAuthRecord(&r);
  ASSERT_EQ(Usr_ReadUserAuthRecord(printer_, kVendor, 0, 0, nullptr, model_.get(), settings_.data(), nullptr, &r),
            TRUE);
  EXPECT_EQ(std::string(r.ssoHostName), std::string(255, 'h'));
}

TEST_F(UserSettings, AnEmptyNameTakesTheLogonName) {
  SeedAll(HKEY_CURRENT_USER, u"");
  char16_t me[128] = {};
  DWORD size = 128;
  ASSERT_TRUE(GetUserNameW(me, &size));
  const struct {
    DWORD serverAuth, useLogon;
    bool taken;
  } cases[] = {{0, 1, true}, {1, 1, false}, {0, 0, false}, {0, 2, false}};
  for (const auto& c : cases) {
    std::fill(devmode_.begin(), devmode_.end(), 0);
    DWORD used = 0;
    Read(&used, c.serverAuth, c.useLogon);
    EXPECT_EQ(used, c.taken ? 1u : 0u);
    EXPECT_EQ(At(7386, 162), Wide(c.taken ? std::u16string(me) : u"", 81));
  }
}

TEST_F(UserSettings, NoSingleSignOnValuesWithoutTheModelFlag) {
  SeedAll(HKEY_CURRENT_USER, u"alice");
  model_->SingleSignOn = 0;
  ASSERT_EQ(Read(), TRUE);
  EXPECT_EQ(devmode_[7907], 0);
  EXPECT_EQ(At(7916, 37), std::string(37, '\0'));
}

class KeyPaths : public authtest::QueueFixture {};

TEST_F(KeyPaths, NetworkQueueNameGivesNestedKeys) {
  AddQueue(u"\\\\print-srv\\TX-63 Office");
  WCHAR path[kUserKeyPathChars];
  ASSERT_EQ(UserAuthSettingsKey(printer_, kVendor, path), TRUE);
  EXPECT_EQ(std::u16string(path), u"Software\\VELDRANE WORKS\\TX-63Series\\print-srv\\TX-63 Office");
  HKEY key = nullptr;
  ASSERT_EQ(Usr_OpenMiddleServerKey(printer_, kVendor, &key), TRUE);
  RegCloseKey(key);
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\VELDRANE WORKS\\TX-63Series\\print-srv", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(UserAuthSettingsKey(printer_, nullptr, path), FALSE);
  EXPECT_EQ(UserAuthSettingsKey(nullptr, kVendor, path), FALSE);
  const std::u16string longVendor(kUserKeyPathChars, u'v');
  EXPECT_EQ(UserAuthSettingsKey(printer_, longVendor.c_str(), path), FALSE);
}

TEST_F(KeyPaths, EachOpenerCreatesItsSubkey) {
  AddQueue();
  using Opener = BOOL (*)(HANDLE, LPCWSTR, HKEY*);
  const struct {
    Opener open;
    const char16_t* name;
  } openers[] = {
      {Usr_OpenAuthenticationKey, u"Authentication"}, {Usr_OpenAccountTrackKey, u"AccountTrack"},
      {Usr_OpenSecurePrintKey, u"SecurePrint"},       {Usr_OpenOutputMethodKey, u"OutputMethod"},
      {Usr_OpenBoxFileNameKey, u"BoxFileName"},       {Usr_OpenBoxNumberKey, u"BoxNumber"},
      {Usr_OpenPassCopyKey, u"PassCopy"},             {Usr_OpenMiddleServerKey, u"Middle Server Setting"},
  };
  for (const auto& o : openers) {
    HKEY key = nullptr;
    ASSERT_EQ(o.open(printer_, kVendor, &key), TRUE);
    RegCloseKey(key);
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, KeyPath(o.name).c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
    RegCloseKey(key);
  }
}

class MiddleServer : public authtest::QueueFixture {
 protected:
  void SetUp() override { AddQueue(); }
};

TEST_F(MiddleServer, NumbersNeedExactlyFourBytes) {
  using Reader = BOOL (*)(HANDLE, LPCWSTR, DWORD*);
  using Writer = void (*)(HANDLE, LPCWSTR, DWORD);
  const struct {
    const char16_t* name;
    Reader read;
    Writer write;
    DWORD type;  // as stored
  } values[] = {
      {u"UpdateFlag", Usr_ReadUpdateFlag, Usr_WriteUpdateFlag, REG_DWORD},
      {u"UpdateCount", Usr_ReadUpdateCount, Usr_WriteUpdateCount, REG_DWORD},
      {u"ResetFlag", Usr_ReadResetFlag, Usr_WriteResetFlag, REG_DWORD},
      {u"RenewalFlag", Usr_ReadRenewalFlag, Usr_WriteRenewalFlag, REG_BINARY},
  };
  for (const auto& v : values) {
    SCOPED_TRACE(std::string(v.name, v.name + std::char_traits<char16_t>::length(v.name)));
    DWORD got = 77;
    EXPECT_EQ(v.read(printer_, kVendor, &got), FALSE);
    v.write(printer_, kVendor, 0x80000002u);
    DWORD type = 0;
    EXPECT_EQ(Get(HKEY_CURRENT_USER, u"Middle Server Setting", v.name, &type), Bytes("\x02\0\0\x80", 4));
    EXPECT_EQ(type, v.type);
    EXPECT_EQ(v.read(printer_, kVendor, &got), TRUE);
    EXPECT_EQ(got, 0x80000002u);
    const uint64_t qword = 5;
    Set(HKEY_CURRENT_USER, u"Middle Server Setting", v.name, v.type == REG_DWORD ? REG_QWORD : REG_BINARY, &qword, 8);
    got = 77;
    EXPECT_EQ(v.read(printer_, kVendor, &got), FALSE);
    EXPECT_EQ(got, 77u);
  }
}

TEST_F(MiddleServer, InterimFormsNeedTheirExactSize) {
  std::vector<BYTE> form(kInterimFormBytes, 0x3C), back(kInterimFormBytes, 0);
  Usr_WriteInterimUI(printer_, kVendor, form.data());
  Usr_WriteInterimUITmp(printer_, kVendor, form.data());
  EXPECT_EQ(Usr_ReadInterimUI(printer_, kVendor, back.data()), TRUE);
  EXPECT_EQ(back, form);
  Set(HKEY_CURRENT_USER, u"Middle Server Setting", u"InterimUITmp", REG_BINARY, form.data(), kInterimFormBytes - 1);
  EXPECT_EQ(Usr_ReadInterimUITmp(printer_, kVendor, back.data()), FALSE);
  Usr_DeleteInterimUI(printer_, kVendor);
  Usr_DeleteInterimUITmp(printer_, kVendor);
  EXPECT_FALSE(Has(u"Middle Server Setting", u"InterimUI"));
  EXPECT_FALSE(Has(u"Middle Server Setting", u"InterimUITmp"));
}

TEST_F(MiddleServer, SingleSignOnWriters) {
  EXPECT_EQ(Usr_WriteSecurityContextId(printer_, kVendor, 0xABCD1234u), TRUE);
  DWORD type = 0;
  EXPECT_EQ(Get(HKEY_CURRENT_USER, u"Authentication", u"SecurityContexId", &type), Bytes("\x34\x12\0\0", 4));
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  const BYTE token[37] = {1, 2, 3};
  EXPECT_EQ(Usr_WriteMicToken(printer_, kVendor, token, 37), TRUE);
  EXPECT_EQ(Get(HKEY_CURRENT_USER, u"Authentication", u"MICToken", &type), Bytes(token, 37));
  EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
  EXPECT_EQ(Usr_WriteSsoHostName(printer_, kVendor, "kdc.example.test", 256), TRUE);
  EXPECT_EQ(Get(HKEY_CURRENT_USER, u"Authentication", u"SSOHostName"), "kdc.example.test");
  EXPECT_EQ(Usr_WriteSsoHostName(printer_, kVendor, "kdc.example.test", 3), TRUE);
  EXPECT_EQ(Get(HKEY_CURRENT_USER, u"Authentication", u"SSOHostName"), "kdc");
  EXPECT_EQ(Usr_WriteSsoHostName(nullptr, kVendor, "x", 3), FALSE);
}

TEST(ClearUnusedCredentials, WipesWhatTheRequestDoesNotUse) {
  const struct {
    DWORD notUser, userAuthUsable, accountTrack, serverAuth;
    bool userKept, departmentKept, serverKept;
  } cases[] = {
      {0, 1, 1, 1, true, true, true},   {1, 1, 1, 1, false, true, true},  {0, 0, 1, 0, false, true, false},
      {0, 1, 0, 1, true, false, true},  {1, 0, 0, 0, false, false, false},
  };
  for (const auto& c : cases) {
    char16_t name[kUserNameChars], department[kDepartmentNameChars];
    BYTE password[kCredentialBytes], departmentPassword[kCredentialBytes];
    std::fill(std::begin(name), std::end(name), u'n');
    std::fill(std::begin(department), std::end(department), u'd');
    std::memset(password, 'p', sizeof password);
    std::memset(departmentPassword, 'q', sizeof departmentPassword);
    WORD server = 3;
    Usr_ClearUnusedCredentials(c.notUser, c.userAuthUsable, c.accountTrack, c.serverAuth, name, password, department,
                               departmentPassword, &server);
    // Wiped means every byte, not only the first.
    EXPECT_EQ(std::count(std::begin(name), std::end(name), u'n'), c.userKept ? 81 : 0);
    EXPECT_EQ(std::count(std::begin(password), std::end(password), 'p'), c.userKept ? 162 : 0);
    EXPECT_EQ(std::count(std::begin(department), std::end(department), u'd'), c.departmentKept ? 13 : 0);
    EXPECT_EQ(std::count(std::begin(departmentPassword), std::end(departmentPassword), 'q'),
              c.departmentKept ? 162 : 0);
    EXPECT_EQ(server, c.serverKept ? 3 : 0);
  }
  Usr_ClearUnusedCredentials(1, 0, 0, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
}

TEST(TsraVersion, OnlyFiveAndFiveTwentyOne) {
  EXPECT_EQ(Tsra_IsVersion5(5.0), 1u);
  EXPECT_EQ(Tsra_IsVersion5(5.21), 1u);
  EXPECT_EQ(Tsra_IsVersion5(5.2), 0u);
  EXPECT_EQ(Tsra_IsVersion5(4.2), 0u);
  EXPECT_EQ(Tsra_IsVersion5(51.1), 0u);
}

}  // namespace
