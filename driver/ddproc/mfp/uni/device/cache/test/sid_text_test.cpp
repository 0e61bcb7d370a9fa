// SID texts through the system folder's library and through the built-in formatter, and the
// per-user key of a thread with and without a token.
#include "cache/sid_text.h"
#include "cache/user_key.h"
#include "vpd_fixture.h"

#include <plat/identity.h>
#include <plat/registry_testing.h>
#include <plat/security_testing.h>
#include <win/error.h>
#include <win/registry.h>
#include <win/security.h>
#include <win/sync.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SidCase {
  std::vector<BYTE> bytes;
  const char16_t* text;
};

const SidCase kSids[] = {
    {{0x01, 0x02, 0, 0, 0, 0, 0, 0x05, 0x20, 0, 0, 0, 0x20, 0x02, 0, 0}, u"S-1-5-32-544"},
    {{1, 1, 0, 0, 0, 0, 0, 5, 18, 0, 0, 0}, u"S-1-5-18"},
    {{1, 1, 0, 0x12, 0, 0, 0, 5, 1, 0, 0, 0}, u"S-1-0x001200000005-1"},
    {{1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, u"S-1-4294967295"},
};

std::u16string Text(DWORD (*fn)(const BYTE*, DWORD, WCHAR*, DWORD*), const std::vector<BYTE>& sid) {
  WCHAR buffer[200] = {};
  DWORD count = 200;
  if (fn(sid.data(), static_cast<DWORD>(sid.size()), buffer, &count) != ERROR_SUCCESS) return u"<failed>";
  EXPECT_EQ(count, std::u16string(buffer).size());
  return buffer;
}

// The system folder with ADVAPI32.DLL (the build's) or an empty one (the formatter's road).
class SidText : public ::testing::TestWithParam<bool> {
 protected:
  vpdtest::TempFolder empty_;
  plat::testing::ScopedSetting system_{
      "SYSTEM_DIR", GetParam() ? (vpdtest::BinDir() / "system").string() : empty_.path().string()};
};

TEST_P(SidText, BytesGiveTheirText) {
  for (const auto& c : kSids) {
    EXPECT_EQ(Text(Sid_ToText, c.bytes), c.text);
    EXPECT_EQ(Text(Sid_FormatText, c.bytes), c.text);
  }
}

TEST_P(SidText, ShortBuffersAndBadSidsAreRefused) {
  const auto& sid = kSids[0].bytes;
  WCHAR buffer[12];
  DWORD count = 12;  // "S-1-5-32-544" is 12 characters and needs 13
  EXPECT_EQ(Sid_ToText(sid.data(), 16, buffer, &count), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(count, 13u);
  EXPECT_EQ(Sid_ToText(sid.data(), 16, buffer, nullptr), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  count = 12;
  EXPECT_EQ(Sid_ToText(sid.data(), 15, buffer, &count), static_cast<DWORD>(ERROR_INVALID_SID));  // cut
  const BYTE tooMany[8] = {1, 16, 0, 0, 0, 0, 0, 5};
  EXPECT_EQ(Sid_FormatText(tooMany, 8, buffer, &count), static_cast<DWORD>(ERROR_INVALID_SID));
}

TEST_P(SidText, TokenOfAnImpersonatingThread) {
  HANDLE token = plat::CreateUserToken(4242);
  ASSERT_NE(token, nullptr);
  WCHAR buffer[200];
  DWORD count = 200;
  ASSERT_EQ(Sid_TextFromToken(token, buffer, &count), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(std::u16string(buffer), plat::SidTextOfUid(4242));
  CloseHandle(token);
}

INSTANTIATE_TEST_SUITE_P(SystemFolder, SidText, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Library" : "Formatter"; });

bool HasKey(HKEY root, const std::u16string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

TEST(UserKey, ATokenChoosesTheHive) {
  plat::testing::ScopedTempRoot root;
  HKEY key = nullptr;
  EXPECT_EQ(Reg_OpenUserKey(TRUE, u"Software\\V\\Plain", nullptr), static_cast<LSTATUS>(ERROR_INVALID_PARAMETER));
  ASSERT_EQ(Reg_OpenUserKey(TRUE, u"Software\\V\\Plain", &key), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_TRUE(HasKey(HKEY_CURRENT_USER, u"Software\\V\\Plain"));
  {
    plat::testing::ScopedImpersonation as(4242);
    ASSERT_EQ(Reg_OpenUserKey(TRUE, u"Software\\V\\Other", &key), ERROR_SUCCESS);
    RegCloseKey(key);
    ASSERT_EQ(Reg_OpenUserKey(FALSE, nullptr, &key), ERROR_SUCCESS);  // the user's hive itself
    RegCloseKey(key);
  }
  EXPECT_TRUE(HasKey(HKEY_USERS, plat::SidTextOfUid(4242) + u"\\Software\\V\\Other"));
  EXPECT_FALSE(HasKey(HKEY_CURRENT_USER, u"Software\\V\\Other"));
  EXPECT_NE(Reg_OpenUserKey(FALSE, u"Software\\V\\Missing", &key), ERROR_SUCCESS);
}

TEST(UserKey, AccountKeysNeedBothNames) {
  plat::testing::ScopedTempRoot root;
  HKEY key = reinterpret_cast<HKEY>(1);
  EXPECT_EQ(Reg_OpenAccountKey(u"", u"D", TRUE, u"S", &key, FALSE), static_cast<LSTATUS>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(Reg_OpenAccountKey(u"u", nullptr, TRUE, u"S", &key, FALSE), static_cast<LSTATUS>(ERROR_INVALID_PARAMETER));
  const plat::UserIdentity me = plat::ProcessUser();
  const std::u16string domain = plat::DomainName();
  ASSERT_EQ(Reg_OpenAccountKeyAnyForm(me.name.c_str(), domain.c_str(), TRUE, u"Software\\Acct", &key), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_TRUE(HasKey(HKEY_USERS, plat::SidTextOfUid(me.uid) + u"\\Software\\Acct"));
  EXPECT_NE(Reg_OpenAccountKeyAnyForm(u"no-such-account-here", domain.c_str(), TRUE, u"S", &key), ERROR_SUCCESS);
}

}  // namespace
